#pragma once
// tShipTreeWidget: the ship tree as the user handles it. It turns mouse and keys into the
// editor's gestures and leaves every outcome to the window (TreeEditor.cpp):
//
//   left press            selects the node, then MousePressed
//   right press           selects the node under the pointer, then MousePressed
//   press and move        on a mast or sail node, past the platform's drag distance: a drag; the
//                         node it would go under is outlined and the pointer shows whether it may;
//                         near the top or bottom edge the tree scrolls
//   release               ends the drag with DragDropped (Escape cancels it: DragCancelled)
//   F2, slow second click renames in place (not the hull and rudder); the text goes to NodeEdited
//   Delete                DeletePressed
//   menu key              ContextMenuRequested at the selected node

#include <QPersistentModelIndex>
#include <QPoint>
#include <QTimer>
#include <QTreeWidget>

class tShipTreeWidget final : public QTreeWidget {
  Q_OBJECT

 public:
  explicit tShipTreeWidget(QWidget* parent = nullptr);

  bool Dragging() const { return mDrag == tDrag::Dragging; }

 signals:
  // `pos` in viewport coordinates; the press has already selected the node under it.
  void MousePressed(Qt::MouseButton button, const QPoint& pos);
  void DragStarted();
  void DragDropped(Qt::MouseButton button, const QPoint& pos);
  void DragCancelled();
  void NodeEdited(QTreeWidgetItem* node, const QString& text);
  void DeletePressed();
  void KeySelected();  // the keyboard made another node current
  void ContextMenuRequested(const QPoint& globalPos);

 protected:
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  friend class tNodeNameDelegate;
  enum class tDrag { None, Armed, Dragging };

  void CommitName(const QModelIndex& index, const QString& text);
  void ShowDropTarget(const QPoint& pos);
  void ScrollWhileDragging();
  void EndDrag();

  tDrag mDrag = tDrag::None;
  QPoint mPressPos;                   // viewport coordinates
  QPoint mDragPos;                    // viewport coordinates, the pointer's last place in a drag
  QTimer mDragScroll;
  QPersistentModelIndex mDropTarget;  // outlined while dragging
};
