// Working the sails by groups on the Frigate: reef, shake out, furl and set as far as each
// sail's own reefs go; trims kept through it all; all yards braced, all sheets eased.

#include <gtest/gtest.h>

#include <vector>

#include "SailHandling.h"
#include "Ship.h"
#include "Situation.h"

namespace {

class SailHandlingTest : public testing::Test {
 protected:
  void SetUp() override { ship.LoadFromFile(VELAQUIN_SOURCE_DIR "/ships/Frigate.ship"); }

  std::vector<int> States(int group) const {
    std::vector<int> states;
    for (const tSail* sail : ship.SailGroups[static_cast<std::size_t>(group)]) states.push_back(sail->ReefState);
    return states;
  }

  tWorld world;
  tShip ship{world};
  // Group 5: the fore topsail (three reefs) and its two studding sails (none); group 1: the jibs.
  static constexpr int Topsails = 5, Jibs = 1;
};

TEST_F(SailHandlingTest, ReefingStepsThroughTheGroupsReefsThenFurls) {
  ASSERT_EQ(SailGroupReefCount(ship, Topsails), 3);
  const struct {
    int Group, Direction;
    std::vector<int> Walk;  // the group's state after each step
  } cases[] = {{Topsails, +1, {1, 2, 3, FurledReefState, FurledReefState}},
               {Topsails, -1, {3, 2, 1, 0, 0}},
               {Jibs, +1, {FurledReefState, FurledReefState}},
               {Jibs, -1, {0, 0}}};
  for (const auto& c : cases) {
    for (const int expected : c.Walk) {
      const int next = NextSailGroupReefState(ship, c.Group, c.Direction);
      ASSERT_TRUE(SetSailGroupReefState(ship, c.Group, next));
      EXPECT_EQ(SailGroupReefState(ship, c.Group), expected) << c.Group << " " << c.Direction;
    }
  }
}

// One sail walks its own reefs: a studding sail without reefs goes from set to furled and back.
TEST_F(SailHandlingTest, ASailAloneStepsThroughItsOwnReefs) {
  const std::vector<tSail*>& topsails = ship.SailGroups[Topsails];
  ASSERT_EQ(topsails.front()->ReefCount, 3);
  ASSERT_EQ(topsails.back()->ReefCount, 0);
  const struct {
    tSail* Sail;
    int Direction;
    std::vector<int> Walk;
  } cases[] = {{topsails.front(), +1, {1, 2, 3, FurledReefState, FurledReefState}},
               {topsails.front(), -1, {3, 2, 1, 0, 0}},
               {topsails.back(), +1, {FurledReefState, FurledReefState}},
               {topsails.back(), -1, {0, 0}}};
  for (const auto& c : cases) {
    for (const int expected : c.Walk) {
      ASSERT_TRUE(SetSailReefState(*c.Sail, NextSailReefState(*c.Sail, c.Direction)));
      EXPECT_EQ(c.Sail->ReefState, expected) << c.Sail->Name << " " << c.Direction;
    }
  }
}

TEST_F(SailHandlingTest, EachSailReefsAsFarAsItsOwnReefsGoAndKeepsItsTrim) {
  ASSERT_TRUE(TrimSailGroup(ship, Topsails, 20.0));
  ASSERT_TRUE(SetSailGroupReefState(ship, Topsails, 2));
  EXPECT_EQ(States(Topsails), (std::vector<int>{2, 0, 0}));  // the studding sails have no reefs
  ASSERT_TRUE(SetSailGroupReefState(ship, Topsails, FurledReefState));
  EXPECT_EQ(States(Topsails), (std::vector<int>(3, FurledReefState)));
  for (const tSail* sail : ship.SailGroups[Topsails]) EXPECT_NEAR(sail->AngleDeg(), 20.0, 1e-12);
  EXPECT_FALSE(SetSailGroupReefState(ship, 99, 1));
  EXPECT_FALSE(SetSailGroupReefState(ship, Topsails, 5));
  EXPECT_EQ(States(Topsails), (std::vector<int>(3, FurledReefState))) << "a refused state changes nothing";
}

TEST_F(SailHandlingTest, AGroupShowsItsSailsTrimAsASpanWhenTheyDiffer) {
  TrimSailGroup(ship, Topsails, -15.0);
  tGroupTrim trim = SailGroupTrim(ship, Topsails);
  EXPECT_TRUE(trim.Uniform());
  EXPECT_NEAR(trim.FirstDeg, -15.0, 1e-12);
  TrimSail(*ship.SailGroups[Topsails][2], 30.0);
  trim = SailGroupTrim(ship, Topsails);
  EXPECT_FALSE(trim.Uniform());
  EXPECT_NEAR(trim.MinDeg, -15.0, 1e-12);
  EXPECT_NEAR(trim.MaxDeg, 30.0, 1e-12);
  EXPECT_EQ(trim.Sails, 3);
  EXPECT_EQ(SailGroupTrim(ship, 99).Sails, 0);
}

TEST_F(SailHandlingTest, BraceAllYardsAndEaseAllSheetsKeepReefs) {
  SetSailGroupReefState(ship, Topsails, 1);
  const int yards = BraceAllYards(ship, 35.0);
  const int sheets = EaseAllSheets(ship, -25.0);
  EXPECT_EQ(yards + sheets, ship.SailCount());
  EXPECT_GT(yards, 10);
  for (const auto& sail : ship.Sails) EXPECT_NEAR(sail->AngleDeg(), IsSquareRigged(*sail) ? 35.0 : -25.0, 1e-12) << sail->Name;
  EXPECT_EQ(States(Topsails), (std::vector<int>{1, 0, 0}));
}

}  // namespace
