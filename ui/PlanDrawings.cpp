// The construction drawings of the "Plan" page.

#include "dlgShipViewerU.h"

void TdlgShipViewer::DrawPlans(const QList<tPlanView>& Views, const tShipPart* Part) {
  // Not drawn yet.
  (void)Views;
  (void)Part;
}
