// The trajectory CSV: the motion of a step and, beside it, the controls it was sailed with.

#include <gtest/gtest.h>

#include <limits>

#include "Ship.h"
#include "TrajectoryCsv.h"

namespace {

// Sails in groups 0 and 2 (group 1 empty): the header has columns for the groups that hold a
// sail, a group's trim is its first sail's and its reef state the largest of its sails'.
TEST(TrajectoryCsvTest, ControlsStandBesideTheMotion) {
  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  tMast& mast = ship.AddMast(nullptr);
  mast.Length = 10;
  for (const int group : {2, 0, 2}) {
    tSail& sail = ship.AddSail(skSquare, mast);
    sail.HeadWidth = sail.FootWidth = 4;
    sail.Heights[0] = 3;
    sail.SailGroup = group;
  }
  ship.Rebuild();
  ship.Rudder->SetAngleDeg(-5);
  ship.Sails[0]->SetTrim(1, DegToRad(25));
  ship.Sails[2]->SetTrim(3, DegToRad(-40));
  ship.Sails[1]->SetTrim(0, DegToRad(12.5));

  const tTrajectoryControls controls = TrajectoryControlsOf(ship, 7, 200);
  tGroupColumns columns;
  AddGroupColumns(columns, controls);
  EXPECT_EQ(columns, (tGroupColumns{0, 2}));
  std::string text;
  AppendTrajectoryCsvHeader(text, columns);
  const tTrajectorySample sample{.Time = 0.5, .X = 1.5f, .Y = -2, .HeadingDeg = 10, .HeelDeg = -3,
                                 .U = 0.25f, .V = 0, .YawRateDegS = 1, .RollRateDegS = -1};
  AppendTrajectoryCsvLine(text, sample, controls, columns);
  EXPECT_EQ(text,
            "t,x,y,heading_deg,heel_deg,u,v,yaw_rate_deg_s,roll_rate_deg_s,rudder_deg,wind_speed,wind_dir_deg,model,"
            "g0_trim_deg,g0_reef,g2_trim_deg,g2_reef\n"
            "0.5,1.5,-2,10,-3,0.25,0,1,-1,-5,7,200,simple,12.5,0,25,3\n");

  // A group the controls of a later line lack (regrouped since) leaves its fields empty; a ship
  // without a rudder has no rudder angle.
  ship.Rudder.reset();
  ship.Sails[1]->SailGroup = 2;
  ship.BuildSailGroups();
  const tTrajectoryControls regrouped = TrajectoryControlsOf(ship, 7, 200);
  tGroupColumns after = columns;
  AddGroupColumns(after, regrouped);
  EXPECT_EQ(after, columns);
  text.clear();
  AppendTrajectoryCsvLine(text, sample, regrouped, columns);
  EXPECT_EQ(text, "0.5,1.5,-2,10,-3,0.25,0,1,-1,nan,7,200,simple,,,25,3\n");
  EXPECT_NE(regrouped, controls);
}

}  // namespace
