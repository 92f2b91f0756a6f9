// The edit history of the ship: undo steps, unsaved changes and recovery.

#include "dlgShipViewerU.h"

void TdlgShipViewer::RecordShipEdit(const QString& what, const QString& mergeKey) {
  // No history kept yet.
  (void)what;
  (void)mergeKey;
}
