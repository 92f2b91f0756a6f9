// The sail plan on the "Plan" page: painted, zoomed, panned and clicked.

#include "SailPlanView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "ShipDocument.h"

namespace {

// The zoom of one notch of the wheel (120 eighths of a degree); finer wheels zoom in proportion.
constexpr double NotchZoom = 1.25;

}  // namespace

// The view keeps only a reference to the document, so the document must outlive it.
tSailPlanView::tSailPlanView(tShipDocument& document, std::function<const tShipPart*()> highlighted, QWidget* parent)
    : QWidget(parent), mDocument(document), mHighlighted(std::move(highlighted)) {
  setObjectName(QStringLiteral("pbSailPlan"));
  setMinimumSize(200, 150);
  setCursor(Qt::OpenHandCursor);
  setToolTip(QStringLiteral("Wheel: zoom. Drag: pan. Double click: fit. Click a mast or sail to select it."));
}

// The date is read at each call, so a view left open past midnight shows the new day at its next
// repaint.
tPlanTitle tSailPlanView::Title() const {
  return {mDocument.FileName(), QStringLiteral("not to scale"), QDate::currentDate()};
}

std::optional<tSailPlanScreen> tSailPlanView::Screen() const {
  const tShip* ship = mDocument.Ship();
  if (!ship) return std::nullopt;
  return std::make_optional<tSailPlanScreen>(*ship, Title(), size(), *this);
}

// Uses the same layout and viewport as paintEvent, so a click still hits what is drawn under it
// after zooming or panning.
const tShipPart* tSailPlanView::PartAt(QPointF point) const {
  const std::optional<tSailPlanScreen> screen = Screen();
  return screen ? screen->PartAt(point, mViewport) : nullptr;
}

void tSailPlanView::Fit() {
  mViewport = {};
  update();
}

void tSailPlanView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // mHighlighted may be empty, and calling an empty std::function throws, hence the test before
  // the call.
  if (const std::optional<tSailPlanScreen> screen = Screen())
    screen->Paint(painter, mViewport, mHighlighted ? mHighlighted() : nullptr);
  else
    painter.fillRect(rect(), Qt::white);
}

void tSailPlanView::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  const std::optional<tSailPlanScreen> screen = Screen();
  if (delta == 0 || !screen) return;
  // As a power, the steps multiply: 120 gives 1.25, 60 about 1.118 and -120 gives 0.8, so the
  // factors of a notch in and a notch out cancel.
  const double factor = std::pow(NotchZoom, delta / 120.0);
  mViewport = ZoomedAt(mViewport, screen->Geometry().Extents, screen->DrawingArea(), event->position(), factor);
  event->accept();
  update();
}

void tSailPlanView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  mPressAt = event->position();
  mLastAt = event->position();
  mPanning = false;
}

void tSailPlanView::mouseMoveEvent(QMouseEvent* event) {
  if (!mPressAt || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  // Small movements still count as a click: with a drag distance of 10, a move of 6 by 3 (9 in
  // all) does not pan. Until then mLastAt stays at the press point, so the first pan covers the
  // whole way from there.
  if (!mPanning && (event->position() - *mPressAt).manhattanLength() < QApplication::startDragDistance()) return;
  if (!mPanning) setCursor(Qt::ClosedHandCursor);
  mPanning = true;
  if (const std::optional<tSailPlanScreen> screen = Screen())
    mViewport = PannedBy(mViewport, screen->Geometry().Extents, screen->DrawingArea(), event->position() - mLastAt);
  mLastAt = event->position();
  update();
}

void tSailPlanView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !mPressAt) return QWidget::mouseReleaseEvent(event);
  const bool clicked = !mPanning;
  // The drag state is cleared before PartClicked goes out, so no receiver finds the view in the
  // middle of a press.
  mPressAt.reset();
  mPanning = false;
  setCursor(Qt::OpenHandCursor);
  if (!clicked) return;
  if (const tShipPart* part = PartAt(event->position())) emit PartClicked(part);
}

// Qt sends this event in place of the second press, so mPressAt stays empty and the release that
// follows reports no second click.
void tSailPlanView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  Fit();
}
