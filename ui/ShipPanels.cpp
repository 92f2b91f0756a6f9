// The "Ship" page: one property panel at a time, and the characteristics report that the ship
// panel writes into the memo of the "Plan" page.

#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTreeWidget>

#include "Report.h"
#include "Text1252.h"
#include "dlgShipViewerU.h"

void TdlgShipViewer::ShowPanel(QGroupBox* Panel) {
  const QScopedValueRollback<bool> filling(FillingControls, true);
  for (QGroupBox* panel : {grpHull, grpShip, grpMast, grpSail, grpRudder}) panel->hide();
  const QTreeWidgetItem* node = treeShip->currentItem();
  Panel->setTitle(node ? node->text(0) : QString());
  Panel->show();
  mmShip->hide();
  if (Panel == grpShip) {
    mmShip->show();
    imPlan->hide();
    WriteReport();
  }
  // The hull, rudder, mast and sail panels get their fields with the property editors.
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
}
