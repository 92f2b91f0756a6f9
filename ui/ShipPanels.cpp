// The "Ship" page: one property panel at a time, and the characteristics report that the ship
// panel writes into the memo of the "Plan" page.

#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTreeWidget>

#include "Report.h"
#include "ShipTree.h"
#include "Text1252.h"
#include "dlgShipViewerU.h"

void TdlgShipViewer::ShowPanel(QGroupBox* Panel) {
  const QScopedValueRollback<bool> filling(FillingControls, true);
  const QTreeWidgetItem* node = treeShip->currentItem();
  tShipPart* part = NodeObject(node).Part;
  // The panel shown always belongs to the selected node, whichever panel was asked for.
  if (dynamic_cast<tHull*>(part)) Panel = grpHull;
  else if (dynamic_cast<tRudder*>(part)) Panel = grpRudder;
  else if (dynamic_cast<tMast*>(part)) Panel = grpMast;
  else if (dynamic_cast<tSail*>(part)) Panel = grpSail;
  else Panel = grpShip;
  mPanelPart = part;

  // The panel keeps showing while it is refilled, so a field being edited keeps the focus.
  for (QGroupBox* panel : {grpHull, grpShip, grpMast, grpSail, grpRudder})
    if (panel != Panel) panel->hide();
  Panel->setTitle(node ? node->text(0) : QString());
  Panel->show();
  mmShip->hide();
  if (Panel == grpShip) {
    mmShip->show();
    imPlan->hide();
    WriteReport();
  } else if (Panel == grpHull) {
    FillHullPanel(static_cast<const tHull&>(*part));
    DrawPlans({LongitudinalPlane, HullTransversalPlane, HullSagittalPlane}, nullptr);
  } else if (Panel == grpRudder) {
    FillRudderPanel(static_cast<const tRudder&>(*part));
  } else if (Panel == grpMast) {
    FillMastPanel(static_cast<const tMast&>(*part));
    DrawPlans({SagittalPlane}, part);
  } else {
    FillSailPanel(static_cast<const tSail&>(*part));
    // The rig seen from the side, with the sail outlined.
    DrawPlans({SagittalPlane}, part);
  }
}

void TdlgShipViewer::WriteReport() {
  QString text;
  for (const std::string& line : CharacteristicsReport(*Ship, ReportSeparators(QLocale::system()))) {
    // A verdict ends in its own line break, which leaves an empty line after it.
    text += FromWindows1252(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text += QLatin1Char('\n');
  }
  text.chop(1);
  mmShip->setPlainText(text);
}

void TdlgShipViewer::btSailGroupsClick() {
  if (!ShipAttached()) return;
  Ship->AssignSailGroups();
  FillManoeuvreLists();
  RecordShipEdit(QStringLiteral("Assign sail groups"));
}
