// The sail plan: windward orderings, extents, sail groups and the velic centre.

#include <gtest/gtest.h>

#include <cmath>

#include "Ship.h"
#include "TestShips.h"

namespace {

// Gives the default ship small sets of sails and checks what it derives from them: the orderings
// along x, the extents of the plan, the group lists and names, and the velic centre. Sails go in
// through the fixture with their geometry and group number, and a rebuild then refreshes the
// orderings and lists. Tests that change a sail afterwards either call the narrower update
// themselves or read a value worked out on request.
struct SailPlanFixture : testing::Test {
  tWorld world;
  tShip ship{world};

  void SetUp() override { BuildDefaultShip(ship); }

  // Only stores the inputs; the caller must rebuild the ship before reading anything derived from
  // them. The head is fixed at 2 m.
  tSail& Add(int kind, tMast& mast, tVector anchor, double foot, double height, int group = 0) {
    tSail& sail = ship.AddSail(kind, mast);
    sail.Anchor = anchor;
    sail.HeadWidth = 2;
    sail.FootWidth = foot;
    sail.Heights[0] = height;
    sail.SailGroup = group;
    return sail;
  }
};

}  // namespace

TEST_F(SailPlanFixture, OrdersSailsByPositionAndMeasuresThePlan) {
  tMast& mast = ship.AddMast(nullptr);
  // Added out of order along x, so the orderings cannot pass by keeping the list order.
  tSail& at12 = Add(skSquare, mast, {12, 0, 20, 0}, 3, 16);
  tSail& at4 = Add(skSquare, mast, {4, 0, 12, 0}, 2, 6);
  tSail& at8 = Add(skSquare, mast, {8, 0, 10, 0}, 1, 2);
  ship.Rebuild();
  EXPECT_EQ(ship.SailsAscendingX, (std::vector<tSail*>{&at4, &at8, &at12}));
  EXPECT_EQ(ship.SailsDescendingX, (std::vector<tSail*>{&at12, &at8, &at4}));
  EXPECT_EQ(ship.SailPlanTop, 20.0f);
  EXPECT_EQ(ship.SailPlanBottom, 4.0f);  // min(20 - 16, 12 - 6, 10 - 2)
  EXPECT_EQ(ship.SailPlanFront, 15.0f);  // the foremost sail's anchor plus its foot
  EXPECT_EQ(ship.SailPlanBack, 2.0f);
}

TEST_F(SailPlanFixture, NoSailsLeavesTheExtentsAlone) {
  // Marker values: without sails the orderings are emptied but the extents keep whatever they
  // held.
  ship.SailPlanFront = 7.0f;
  ship.SailPlanTop = 9.0f;
  ship.UpdateSailPlan();
  EXPECT_TRUE(ship.SailsAscendingX.empty());
  EXPECT_TRUE(ship.SailsDescendingX.empty());
  EXPECT_EQ(ship.SailPlanFront, 7.0f);
  EXPECT_EQ(ship.SailPlanTop, 9.0f);
}

TEST_F(SailPlanFixture, AssignSailGroupsByMastAndFamily) {
  tMast& first = ship.AddMast(nullptr);
  tMast& second = ship.AddMast(nullptr);
  // Every sail starts in group 9, so the numbers checked below must come from the assignment.
  // Numbering goes by mast first, which puts this sail in group 3 although it was added first.
  tSail& square1 = Add(skSquare, second, {4, 0, 10, 0}, 2, 4, 9);
  tSail& jib = Add(skJib, first, {8, 0, 10, 0}, 2, 4, 9);
  tSail& course = Add(skCourse, first, {8, 0, 10, 0}, 2, 4, 9);
  tSail& lateen = Add(skLateen, first, {8, 0, 10, 0}, 2, 4, 9);
  tSail& square2 = Add(skSquare, second, {4, 0, 14, 0}, 2, 4, 9);
  ship.Rebuild();
  ship.AssignSailGroups();
  EXPECT_EQ(jib.SailGroup, 0);
  EXPECT_EQ(course.SailGroup, 1);
  EXPECT_EQ(lateen.SailGroup, 2);
  EXPECT_EQ(square1.SailGroup, 3);
  EXPECT_EQ(square2.SailGroup, 3);
  // The lists are refreshed by the assignment itself, with no further rebuild.
  ASSERT_EQ(ship.SailGroups.size(), 4u);
  EXPECT_EQ(ship.SailGroups[3], (std::vector<tSail*>{&square1, &square2}));  // in Sails order
  EXPECT_EQ(ship.SailGroups[0], (std::vector<tSail*>{&jib}));
}

TEST_F(SailPlanFixture, UnusedGroupNumbersLeaveEmptyLists) {
  tMast& mast = ship.AddMast(nullptr);
  tSail& zero = Add(skSquare, mast, {4, 0, 10, 0}, 2, 4, 0);
  tSail& three = Add(skSquare, mast, {4, 0, 14, 0}, 2, 4, 3);
  ship.Rebuild();
  // The highest number in use sets the size: 3 + 1 = 4 lists.
  ASSERT_EQ(ship.SailGroups.size(), 4u);
  EXPECT_EQ(ship.SailGroups[0], (std::vector<tSail*>{&zero}));
  EXPECT_TRUE(ship.SailGroups[1].empty());
  EXPECT_TRUE(ship.SailGroups[2].empty());
  EXPECT_EQ(ship.SailGroups[3], (std::vector<tSail*>{&three}));
  // A negative group joins no list rather than indexing before the first.
  three.SailGroup = -2;
  // With -2 ignored, the highest group is 0 and the four lists shrink to one.
  ship.BuildSailGroups();
  EXPECT_EQ(ship.SailGroups.size(), 1u);
}

TEST_F(SailPlanFixture, VelicCentreOfTheEnabledSails) {
  tMast& mast = ship.AddMast(nullptr);
  tSail& enabled = ship.AddSail(skSquare, mast);
  enabled.Anchor = {5, 0, 16, 0};
  enabled.HeadWidth = 4;
  enabled.FootWidth = 5;
  // Area is (4 + 5) / 2 * 8 = 36; the centre is taken at mid-height, 16 - 8 / 2 = 12, not at the
  // trapezoid's centroid.
  enabled.Heights[0] = 8;  // 36 m^2 centred at (5, 0, 12)
  // Placed far off in x, y and z, so counting it would visibly shift the centre.
  tSail& disabled = Add(skGaff, mast, {20, 3, 30, 0}, 5, 9);
  disabled.Enabled = false;
  ship.Rebuild();
  const tVector centre = ship.GetVelicCentre();
  EXPECT_FLOAT_EQ(centre.x, 5.0f);
  EXPECT_FLOAT_EQ(centre.y, 0.0f);
  EXPECT_FLOAT_EQ(centre.z, 12.0f);
  // No rebuild is needed: the flag is read when the centre is asked for.
  enabled.Enabled = false;
  EXPECT_TRUE(std::isnan(ship.GetVelicCentre().x));  // no enabled sail: no centre
}

// A group is named after its sails, in sail-list order; a number that holds no sail keeps a number.
TEST_F(SailPlanFixture, GroupNamesComeFromTheirSails) {
  tMast& mast = ship.AddMast(nullptr);
  Add(skCourse, mast, {4, 0, 10, 0}, 2, 4, 2).Name = "Fore course";
  Add(skJib, mast, {8, 0, 10, 0}, 2, 4, 0).Name = "Jib";
  Add(skSquare, mast, {4, 0, 14, 0}, 2, 4, 2).Name = "Fore topsail";
  ship.Rebuild();
  // Group 1 is an empty list, 3 lies just past the last list and -1 before the first; all three
  // fall back to the number.
  const struct {
    int Group;
    const char* Name;
  } cases[] = {{2, "Fore course + Fore topsail"}, {0, "Jib"}, {1, "Group 1"}, {3, "Group 3"}, {-1, "Group -1"}};
  for (const auto& c : cases) EXPECT_EQ(ship.SailGroupName(c.Group), c.Name) << c.Group;
}
