// The manoeuvre rows of the "Simulation" page.

#include "dlgShipViewerU.h"

void TdlgShipViewer::FillManoeuvreLists() {
  // Not built yet: the "Simulation" page has no manoeuvre lists to refill. Callers already call
  // this wherever the sails or the sail groups change, so the lists will follow the ship.
}
