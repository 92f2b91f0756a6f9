// The construction drawings of the "Plan" page.

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include "dlgShipViewerU.h"

void TdlgShipViewer::DrawPlans(const QList<tPlanView>& Views, const tShipPart* Part) {
  // A sail has no drawing of its own: the plan keeps what it showed, unless the rig view is
  // asked for, which then outlines the sail.
  if (dynamic_cast<const tSail*>(Part) && !Views.contains(SagittalPlane)) return;
  if (Views.isEmpty() || !Ship) return;
  // The page's area as if no scroll bar were shown: a scroll bar left by a taller drawing
  // would otherwise narrow the next one.
  const tPlanFrame frame =
      PlanFrame(scrPlan->maximumViewportSize(), static_cast<int>(Views.size()), scrPlan->verticalScrollBar()->sizeHint().width());
  const QImage image = PaintPlanImage(*Ship, Views, Part, frame, scrPlan->palette().color(QPalette::Base));
  imPlan->setPixmap(QPixmap::fromImage(image));
  imPlan->setFixedSize(frame.ImageSize());
  imPlan->show();
}
