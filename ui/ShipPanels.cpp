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

namespace {

// The report is 8-bit text: a separator the code page lacks (French puts a narrow no-break space
// between thousands) is replaced, the thousands one by a no-break space, the decimal one by ".".
tNumberSeparators SeparatorsOf(const QLocale& locale) {
  tNumberSeparators separators;
  const QString decimal = locale.decimalPoint();
  const QString group = locale.groupSeparator();
  if (decimal.size() == 1) separators.Decimal = ToWindows1252(decimal.front()).value_or('.');
  const char noBreakSpace = '\xA0';
  separators.Thousands = group.size() == 1 ? ToWindows1252(group.front()).value_or(noBreakSpace) : noBreakSpace;
  if (separators.Thousands == separators.Decimal) separators.Thousands = noBreakSpace;
  return separators;
}

}  // namespace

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
  for (const std::string& line : CharacteristicsReport(*Ship, SeparatorsOf(QLocale::system()))) {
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
