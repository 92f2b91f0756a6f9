/*
 * Fills a page with sliders and reef lists that act on the document's ship and then show what it
 * holds. A control moved by the user goes through TrimGroup, ReefGroup or BraceAll into the sail
 * handling functions, and a result other than false or 0 leads to ShowWorked, which reads the ship
 * back, refreshes the view and emits SailsWorked. Rebuild makes the group rows anew when the ship
 * is replaced or its sails or shape change, and ends in ShowTrueValues. While that method moves
 * the controls, mFilling keeps their signals from being taken for the user's.
 */
#include "SailsPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "NamedWidget.h"
#include "PageLayout.h"
#include "PhysicsModel.h"
#include "SailHandling.h"
#include "SceneViewer.h"
#include "ShipView.h"
#include "Situation.h"
#include "Text1252.h"

namespace {

QString Degrees(long value) { return QStringLiteral("%1 \u00B0").arg(value); }

// The range of ±90 is final for the two whole-rig bars; Rebuild sets each group's bar to that
// group's own range.
QSlider* TrimBar(const char* name) {
  auto* bar = Named<QSlider>(name, Qt::Horizontal);
  bar->setRange(-90, 90);
  bar->setPageStep(15);
  bar->setTickInterval(5);
  bar->setMinimumWidth(120);
  return bar;
}

// The furled state is tested first so that it is not read as a number of reefs; 0 gives "Set", 1
// "1 reef" and 2 "2 reefs".
QString ReefStateText(int state) {
  if (state == FurledReefState) return QStringLiteral("Furled");
  if (state == 0) return QStringLiteral("Set");
  return state == 1 ? QStringLiteral("1 reef") : QStringLiteral("%1 reefs").arg(state);
}

}  // namespace

QString GroupTrimText(const tGroupTrim& trim) {
  if (trim.Uniform()) return Degrees(std::lround(trim.FirstDeg));
  return QStringLiteral("%1..%2 \u00B0").arg(std::lround(trim.MinDeg)).arg(std::lround(trim.MaxDeg));
}

tSailsPanel::tSailsPanel(tShipDocument& document, tShipView& view, QWidget& page)
    : mDocument(document), mView(view) {
  setObjectName(QStringLiteral("SailsPanel"));
  auto* layout = new QHBoxLayout(&page);
  Tighten(*layout);

  // The whole rig at once, at the left.
  auto* all = new QGridLayout;
  Tighten(*all);
  tbBraceAll = TrimBar("tbBraceAll");
  tbEaseAll = TrimBar("tbEaseAll");
  lblBraceAll = Named<QLabel>("lblBraceAll", Degrees(0));
  lblEaseAll = Named<QLabel>("lblEaseAll", Degrees(0));
  all->addWidget(new QLabel(QStringLiteral("Brace all yards:")), 0, 0);
  all->addWidget(tbBraceAll, 0, 1);
  all->addWidget(lblBraceAll, 0, 2);
  all->addWidget(new QLabel(QStringLiteral("Ease all sheets:")), 1, 0);
  all->addWidget(tbEaseAll, 1, 1);
  all->addWidget(lblEaseAll, 1, 2);
  all->setRowStretch(2, 1);
  layout->addLayout(all);
  // ShowTrueValues does not move these two bars: they keep the last angle asked for, whatever
  // single groups are trimmed to afterwards.
  connect(tbBraceAll, &QSlider::valueChanged, this, [this](int value) { BraceAll(true, value); });
  connect(tbEaseAll, &QSlider::valueChanged, this, [this](int value) { BraceAll(false, value); });

  // The groups, scrolling when the rig is large.
  scrGroups = Named<QScrollArea>("scrGroups");
  scrGroups->setWidgetResizable(true);
  scrGroups->setFrameShape(QFrame::NoFrame);
  mRowsWidget = new QWidget;
  mGrid = new QGridLayout(mRowsWidget);
  Tighten(*mGrid);
  mGrid->setHorizontalSpacing(6);
  scrGroups->setWidget(mRowsWidget);
  layout->addWidget(scrGroups, 1);

  connect(&mDocument, &tShipDocument::ShipReplaced, this, &tSailsPanel::Rebuild);
  connect(&mDocument, &tShipDocument::ShipChanged, this, [this](tShipChanges changes) {
    if (changes.testFlag(tShipChange::Sails) || changes.testFlag(tShipChange::Shape)) Rebuild();
  });
  // A ship already in the document sends no signal, so its rows are made here.
  Rebuild();
}

// Rows stand in mast order and empty groups have none, so a group's number is not its index. The
// pointer is good only until the next Rebuild.
const tSailsPanel::tGroupRow* tSailsPanel::RowOfGroup(int group) const {
  const auto row = std::find_if(mRows.begin(), mRows.end(), [group](const tGroupRow& r) { return r.Group == group; });
  return row == mRows.end() ? nullptr : &*row;
}

void tSailsPanel::Rebuild() {
  mRows.clear();
  while (QLayoutItem* item = mGrid->takeAt(0)) {
    // Taking an item from the layout hands over the item but not its widget, so both are deleted.
    // This happens at once, so a row's own signal must not lead here.
    delete item->widget();
    delete item;
  }
  const tShip* ship = mDocument.Ship();
  if (!ship) return;

  // Groups by the mast of their first sail, in the ship's mast order; groups of sails on no mast last.
  const auto mastOf = [ship](int group) -> int {
    // front() needs a group with sails; the loop below passes no empty one.
    const tSail* first = ship->SailGroups[static_cast<std::size_t>(group)].front();
    for (std::size_t m = 0; m < ship->Masts.size(); ++m)
      if (ship->Masts[m].get() == first->Mast) return static_cast<int>(m);
    // One past the last mast, so these groups sort behind the others: 3 with masts 0 to 2.
    return static_cast<int>(ship->Masts.size());
  };
  std::vector<std::pair<int, int>> order;  // mast, group
  for (std::size_t g = 0; g < ship->SailGroups.size(); ++g)
    if (!ship->SailGroups[g].empty()) order.emplace_back(mastOf(static_cast<int>(g)), static_cast<int>(g));
  // Stable, so groups on one mast keep their numerical order: groups 0, 1 and 2 on masts 1, 0 and
  // 1 come out as 1, 0, 2.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  int line = 0;
  // Matches no mast, so the first row gets a heading too.
  int lastMast = -1;
  for (const auto& [mast, groupOfRow] : order) {
    const int group = groupOfRow;  // the slots capture it, and Clang 14 captures no structured binding
    if (mast != lastMast) {
      const QString name = mast < static_cast<int>(ship->Masts.size())
                               ? FromWindows1252(ship->Masts[static_cast<std::size_t>(mast)]->Name)
                               : QStringLiteral("Not on a mast");
      // The bold tag makes the label rich text, so the name is escaped to keep a "<" in it from
      // being read as markup.
      auto* heading = new QLabel(QStringLiteral("<b>%1</b>").arg(name.toHtmlEscaped()));
      mGrid->addWidget(heading, line++, 0, 1, 4);
      lastMast = mast;
    }
    tGroupRow row{group, new QLabel(FromWindows1252(ship->SailGroupName(group))), TrimBar(""), new QLabel,
                  new QComboBox};
    QStringList sails;
    for (const tSail* sail : ship->SailGroups[static_cast<std::size_t>(group)])
      sails << QStringLiteral("%1 (%2, %3 reefs)")
                   .arg(FromWindows1252(sail->Name))
                   .arg(QString::fromLatin1(sail->KindName().data(), static_cast<qsizetype>(sail->KindName().size())))
                   .arg(std::clamp(sail->ReefCount, 0, MaxReefCount));
    row.Name->setToolTip(QStringLiteral("Sail group %1:\n").arg(group) + sails.join(QLatin1Char('\n')));
    const tTrimRange range = SailGroupTrimRange(*ship, group);
    row.Trim->setRange(-static_cast<int>(range.MaxDeg), static_cast<int>(range.MaxDeg));
    row.Trim->setToolTip(row.Name->toolTip());
    // Room for the longest span, so the bars keep their width as the values change.
    row.Value->setMinimumWidth(row.Value->fontMetrics().horizontalAdvance(QStringLiteral("-90..-90 \u00B0")));
    // The state travels as item data because the index of "Furled" depends on the group: with two
    // reefs it is 3, with none it is 1.
    for (int state = 0; state <= SailGroupReefCount(*ship, group); ++state) row.Reef->addItem(ReefStateText(state), state);
    row.Reef->addItem(ReefStateText(FurledReefState), FurledReefState);
    mGrid->addWidget(row.Name, line, 0);
    mGrid->addWidget(row.Trim, line, 1);
    mGrid->addWidget(row.Value, line, 2);
    mGrid->addWidget(row.Reef, line, 3);
    ++line;
    connect(row.Trim, &QSlider::valueChanged, this, [this, group](int value) { TrimGroup(group, value); });
    // activated comes only from the user's choice, whereas a slider's valueChanged also follows
    // setValue.
    connect(row.Reef, &QComboBox::activated, this, [this, group, reef = row.Reef](int index) {
      ReefGroup(group, reef->itemData(index).toInt());
    });
    mRows.push_back(row);
  }
  mGrid->setColumnStretch(1, 1);
  // The empty row below the last takes the spare height and keeps the rows together at the top.
  mGrid->setRowStretch(line, 1);
  ShowTrueValues();
}

void tSailsPanel::ShowTrueValues() {
  const tShip* ship = mDocument.Ship();
  if (!ship) return;
  // Without this, moving a bar would trim the ship: a group with its first sail at -30 and another
  // at 15 would have both set to -30.
  mFilling = true;
  for (const tGroupRow& row : mRows) {
    const tGroupTrim trim = SailGroupTrim(*ship, row.Group);
    row.Trim->setValue(static_cast<int>(std::lround(trim.FirstDeg)));
    row.Value->setText(GroupTrimText(trim));
    const QSignalBlocker quiet(row.Reef);
    // A state missing from the list gives index -1, which leaves nothing selected.
    row.Reef->setCurrentIndex(row.Reef->findData(SailGroupReefState(*ship, row.Group)));
  }
  mFilling = false;
}

// ShipShown is asked before the ship is dereferenced. On success the bar is set again from the
// ship, so it ends on the trim the sails really have.
void tSailsPanel::TrimGroup(int group, int angleDeg) {
  if (mFilling || !mView.ShipShown()) return;
  if (!TrimSailGroup(*mDocument.Ship(), group, angleDeg, tTrimReefing::Keep)) return;
  ShowWorked();
}

void tSailsPanel::ReefGroup(int group, int state) {
  if (mFilling || !mView.ShipShown()) return;
  if (!SetSailGroupReefState(*mDocument.Ship(), group, state)) return;
  ShowWorked();
}

// The label is set ahead of the checks, so it follows the bar even when no ship is shown.
void tSailsPanel::BraceAll(bool squareRigged, int angleDeg) {
  (squareRigged ? lblBraceAll : lblEaseAll)->setText(Degrees(angleDeg));
  if (mFilling || !mView.ShipShown()) return;
  tShip& ship = *mDocument.Ship();
  if ((squareRigged ? BraceAllYards(ship, angleDeg) : EaseAllSheets(ship, angleDeg)) == 0) return;
  ShowWorked();
}

// The signal goes out last, when the rows and the view already match the ship and mFilling is
// false again.
void tSailsPanel::ShowWorked() {
  ShowTrueValues();
  mView.ShipObject->UpdateParts();
  mView.RefreshOverlays();
  mView.UpdateInstruments();
  mView.glsViewer->update();
  emit SailsWorked();
}
