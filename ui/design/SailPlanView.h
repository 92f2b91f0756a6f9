#pragma once
// tSailPlanView: the sail plan on the "Plan" page, as tSailPlanScreen lays it out: the drawing
// left, the sail table, the dimensions and the title block right. The wheel zooms about the
// pointer, a drag with the left button pans, a double click (or Fit) shows the whole drawing
// again, and a click on a mast or a sail reports it (PartClicked). Every repaint draws the
// document's ship as it is then; nothing of the ship is kept between repaints.

#include <QWidget>
#include <functional>
#include <optional>

#include "SailPlanPainter.h"

class tShipDocument;
class tShipPart;

class tSailPlanView final : public QWidget {
  Q_OBJECT

 public:
  // `highlighted` gives the part drawn red at each repaint: a part of the document's ship or none.
  tSailPlanView(tShipDocument& document, std::function<const tShipPart*()> highlighted, QWidget* parent = nullptr);

  const tPlanViewport& Viewport() const { return mViewport; }
  // The mast or sail under a point of the widget; none when nothing is there.
  const tShipPart* PartAt(QPointF point) const;
  // What the title block says: the document's file, "not to scale", today.
  tPlanTitle Title() const;

 public slots:
  // The whole drawing in view, as at first.
  void Fit();

 signals:
  // A click (press and release without a drag) on a mast or a sail.
  void PartClicked(const tShipPart* part);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The layout for the widget's size; none without a ship.
  std::optional<tSailPlanScreen> Screen() const;

  tShipDocument& mDocument;
  std::function<const tShipPart*()> mHighlighted;
  tPlanViewport mViewport;
  std::optional<QPointF> mPressAt;  // where the left button went down, while it is held
  QPointF mLastAt;                  // the pointer's last place in a drag
  bool mPanning = false;            // the held button has moved past the drag distance
};
