// The construction drawings of the "Plan" page.

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <functional>

#include "dlgShipViewerU.h"

namespace {

// Calls back when the watched widget has changed size.
class tResizeWatch final : public QObject {
 public:
  tResizeWatch(QWidget& watched, std::function<void()> resized) : QObject(&watched), mResized(std::move(resized)) {
    watched.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) mResized();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> mResized;
};

// The drawing's size for `views` bands on the page, its area taken as if no scroll bar were
// shown: a scroll bar left by a taller drawing would otherwise narrow the next one.
tPlanFrame PageFrame(const QScrollArea& page, qsizetype views) {
  return PlanFrame(page.maximumViewportSize(), static_cast<int>(views), page.verticalScrollBar()->sizeHint().width());
}

}  // namespace

void TdlgShipViewer::DrawPlans(const QList<tPlanView>& Views, const tShipPart* Part) {
  // A sail has no drawing of its own: the plan keeps what it showed, unless the rig view is
  // asked for, which then outlines the sail.
  if (dynamic_cast<const tSail*>(Part) && !Views.contains(SagittalPlane)) return;
  if (Views.isEmpty() || !Ship) return;
  const tPlanFrame frame = PageFrame(*scrPlan, Views.size());
  const QImage image = PaintPlanImage(*Ship, Views, Part, frame, scrPlan->palette().color(QPalette::Base));
  imPlan->setPixmap(QPixmap::fromImage(image));
  imPlan->setFixedSize(frame.ImageSize());
  imPlan->show();
  mPlanViews = Views;
  mPlanPart = Part;
  if (!mPlanRefit) mPlanRefit = new tResizeWatch(*scrPlan, [this] { RefitPlans(); });
}

void TdlgShipViewer::RefitPlans() {
  if (imPlan->isHidden() || mPlanViews.isEmpty() || !Ship) return;
  if (PageFrame(*scrPlan, mPlanViews.size()).ImageSize() == imPlan->size()) return;
  // Highlight the part only while it still belongs to the ship.
  const auto isPart = [this](const auto& part) { return part.get() == mPlanPart; };
  const bool present = std::any_of(Ship->Masts.begin(), Ship->Masts.end(), isPart) ||
                       std::any_of(Ship->Sails.begin(), Ship->Sails.end(), isPart);
  DrawPlans(mPlanViews, present ? mPlanPart : nullptr);
}
