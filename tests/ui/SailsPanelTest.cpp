// The "Sails" page: every sail group of the ship as a row by mast, its trim bar on the true
// trim, its reef state, and the whole rig braced or eased at once.

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <cmath>

#include "SailHandling.h"
#include "SailsPanel.h"
#include "ShipViewerFixture.h"
#include "Situation.h"

namespace {

class SailsPanelTest : public ShipViewerTest {
 protected:
  TdlgShipViewer& StartWithFrigate() {
    CopySample(QStringLiteral("Frigate.ship"), QStringLiteral("Knorr.ship"));
    return Start();
  }
  static void Pick(QComboBox& list, int state) {
    const int index = list.findData(state);
    ASSERT_GE(index, 0) << state;
    list.setCurrentIndex(index);
    emit list.activated(index);
  }
};

}  // namespace

TEST_F(SailsPanelTest, EveryGroupOfTheFrigateIsARowUnderItsMastAndTheRowsScroll) {
  TdlgShipViewer& window = StartWithFrigate();
  const tShip& ship = *window.Document().Ship();
  const tSailsPanel& panel = window.Sails();
  ASSERT_EQ(ship.SailGroups.size(), 19u);
  ASSERT_EQ(panel.Rows().size(), 19u);
  int previousMast = -1;
  for (const tSailsPanel::tGroupRow& row : panel.Rows()) {
    const std::vector<tSail*>& sails = ship.SailGroups[static_cast<std::size_t>(row.Group)];
    EXPECT_EQ(row.Name->text(), QString::fromStdString(ship.SailGroupName(row.Group)));
    for (const tSail* sail : sails)
      EXPECT_TRUE(row.Name->toolTip().contains(QString::fromStdString(sail->Name))) << sail->Name;
    // Rows come mast by mast, fore to aft as the ship lists its masts.
    int mast = 0;
    while (mast < ship.MastCount() && ship.Masts[static_cast<std::size_t>(mast)].get() != sails.front()->Mast) ++mast;
    EXPECT_GE(mast, previousMast) << row.Group;
    previousMast = mast;
    // Set, the reefs of its most reefed sail, furled.
    EXPECT_EQ(row.Reef->count(), SailGroupReefCount(ship, row.Group) + 2) << row.Group;
    EXPECT_EQ(row.Reef->itemText(row.Reef->count() - 1), QStringLiteral("Furled"));
  }

  window.resize(1100, 800);
  ASSERT_TRUE(ShowActive(window));
  Find<QTabWidget>(window, "PageControl2")->setCurrentWidget(Find<QWidget>(window, "tabSails"));
  EXPECT_GT(panel.scrGroups->verticalScrollBar()->maximum(), 0);
}

TEST_F(SailsPanelTest, ARowTrimsAndReefsItsGroupAndTheManoeuvreRowsFollow) {
  TdlgShipViewer& window = StartWithFrigate();
  tShip& ship = *window.Document().Ship();
  const tSailsPanel& panel = window.Sails();
  // The fore topsail (three reefs) and its studding sails (none), on row 1.
  const int topsails = 5;
  const tSailsPanel::tGroupRow& row = *panel.RowOfGroup(topsails);
  const std::vector<tSail*>& sails = ship.SailGroups[topsails];
  ASSERT_GT(SailGroupReefCount(ship, topsails), 0);
  ASSERT_GE(sails.size(), 2u);
  window.Simulation().cbObject1->setCurrentIndex(ship.SailCount() + topsails);
  window.Simulation().cbObjectChange(window.Simulation().cbObject1);

  Pick(*row.Reef, 1);
  for (const tSail* sail : sails) EXPECT_EQ(sail->ReefState, std::min(1, sail->ReefCount)) << sail->Name;
  row.Trim->setValue(35);
  for (const tSail* sail : sails) {
    EXPECT_NEAR(sail->AngleDeg(), 35.0, 1e-9) << sail->Name;
    EXPECT_EQ(sail->ReefState, std::min(1, sail->ReefCount)) << sail->Name;  // trimming keeps the reef
  }
  EXPECT_EQ(row.Value->text(), QStringLiteral("35 \u00B0"));
  EXPECT_EQ(window.Simulation().tbObject1->value(), 35);

  // Furled, the group drives nothing; then it is set again.
  window.Simulation().tbWindSpeed->setValue(10);
  window.Simulation().tbWindDir->setValue(0);
  Pick(*row.Reef, FurledReefState);
  for (const tSail* sail : sails) EXPECT_TRUE(sail->Furled()) << sail->Name;
  window.Simulation().acStep->trigger();
  for (const tSail* sail : sails) EXPECT_EQ(sail->Thrust, 0.0) << sail->Name;
  Pick(*row.Reef, 0);
  for (const tSail* sail : sails) EXPECT_EQ(sail->ReefState, 0) << sail->Name;

  // A trim from the manoeuvre row shows in the panel, a span when the sails differ.
  window.Simulation().tbObject1->setValue(-20);
  EXPECT_EQ(row.Trim->value(), -20);
  TrimSail(*sails.back(), 10.0);
  window.Simulation().tbRudder->setValue(1);  // any change of the manoeuvre refreshes
  EXPECT_EQ(row.Value->text(), QStringLiteral("-20..10 \u00B0"));
}

TEST_F(SailsPanelTest, BraceAllYardsTrimsTheSquareSailsAndEaseAllSheetsTheOthers) {
  TdlgShipViewer& window = StartWithFrigate();
  tShip& ship = *window.Document().Ship();
  for (auto& sail : ship.Sails) sail->SetTrim(IsValidReefState(*sail, 1) ? 1 : 0, 0.0);
  window.Sails().tbBraceAll->setValue(25);
  EXPECT_EQ(window.Sails().lblBraceAll->text(), QStringLiteral("25 \u00B0"));
  window.Sails().tbEaseAll->setValue(-40);
  int square = 0;
  for (const auto& sail : ship.Sails) {
    square += IsSquareRigged(*sail) ? 1 : 0;
    EXPECT_NEAR(sail->AngleDeg(), IsSquareRigged(*sail) ? 25.0 : -40.0, 1e-9) << sail->Name;
    EXPECT_EQ(sail->ReefState, IsValidReefState(*sail, 1) ? 1 : 0) << sail->Name;
  }
  EXPECT_GT(square, 0);
  EXPECT_LT(square, ship.SailCount());
}
