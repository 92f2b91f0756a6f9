#pragma once
// The main window on the Frigate, the largest sample ship, for the benchmarks that drive it.

#include <QTemporaryDir>
#include <memory>

#include "PropertyPanels.h"
#include "ShipDocument.h"
#include "ShipView.h"
#include "SimulationControl.h"
#include "TreeEditor.h"
#include "dlgShipViewerU.h"

class QTreeWidgetItem;
class tPrompter;
class tShipPart;

// The window started in a temporary folder where the Frigate stands as the start-up ship's file,
// asking `prompter` (the real boxes when none); not shown yet.
struct tFrigateWindow {
  explicit tFrigateWindow(tPrompter* prompter = nullptr);

  // The tree node that carries `part`.
  QTreeWidgetItem* Node(const tShipPart* part) const;
  // Makes the node of `part` current and shows its panel.
  void Select(const tShipPart* part);

  QTemporaryDir Folder;
  std::unique_ptr<TdlgShipViewer> Window;
};
