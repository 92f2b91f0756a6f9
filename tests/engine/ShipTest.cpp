// The ship aggregate: creation, clearing, mass properties, heading and frames.

#include <gtest/gtest.h>

#include <cmath>

#include "Ship.h"
#include "TestShips.h"

namespace {

// Shared by the new-ship and the Clear tests. Comparisons are exact, so every field must be
// assigned its rest value, not come near it. At rest the heading is the unit vector for angle 0,
// because a null vector would have no direction. The position is null as well, unlike after a
// Step, which puts a ship with a hull at minus its draught.
void ExpectAtRest(const tShip& ship) {
  EXPECT_EQ(ship.WorldPosition, NullVector);
  EXPECT_EQ(ship.Velocity, NullVector);
  EXPECT_EQ(ship.TotalForce, NullVector);
  EXPECT_EQ(ship.TotalMoment, NullVector);
  EXPECT_EQ(ship.ApparentWind, NullVector);
  EXPECT_EQ(ship.YawRate, 0.0);
  EXPECT_EQ(ship.RollRate, 0.0);
  EXPECT_EQ(ship.HeadingVector, (tVector{1, 0, 0, 0}));
  EXPECT_EQ(ship.Heel, 0.0);
}

}  // namespace

TEST(ShipTest, NewShipIsEmptyAndAtRest) {
  // The ship keeps using this world for its wind, so the world is declared first and outlives it.
  tWorld world;
  tShip ship(world);
  EXPECT_EQ(ship.Name, "New ship");
  EXPECT_EQ(ship.Description, "");
  EXPECT_FALSE(ship.Hull);
  EXPECT_FALSE(ship.Rudder);
  EXPECT_EQ(ship.MastCount(), 0);
  EXPECT_EQ(ship.SailCount(), 0);
  EXPECT_EQ(ship.Heading(), 0.0);
  EXPECT_EQ(ship.HeadingDeg(), 0.0);
  ExpectAtRest(ship);
}

// The figures the default new ship is documented with.
TEST(ShipTest, DefaultShipMassProperties) {
  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  // The total is the hull's 14074.33 plus the rudder's 140.
  EXPECT_NEAR(ship.TotalMass, 14214.33, 0.01);
  EXPECT_NEAR(ship.Hull->Mass, 14074.33, 0.01);
  EXPECT_NEAR(ship.Rudder->Mass, 140.0, 1e-9);
  EXPECT_NEAR(ship.GravityCentre.x, 9.9015, 1e-4);
  EXPECT_EQ(ship.GravityCentre.y, 0.0f);
  EXPECT_NEAR(ship.GravityCentre.z, 1.4003, 1e-4);
  EXPECT_NEAR(ship.Hull->Draught, 1.4131, 1e-4);
  EXPECT_NEAR(ship.CapsizeHeel, 0.07323, 1e-5);
  EXPECT_NEAR(ship.LateralCentre.x, 10.0, 1e-6);
  // Half the draught of 1.4131.
  EXPECT_NEAR(ship.LateralCentre.z, 0.7066, 1e-4);
  EXPECT_NEAR(ship.Hull->LateralPlaneMoment, 942.08, 0.01);
  EXPECT_NEAR(ship.TurningInertia, 538236.0, 1.0);
  EXPECT_NEAR(ship.RollingInertia, 15833.6, 0.1);
  // The capsizing heel halves the freeboard-to-beam ratio, not doubles it.
  const double freeboard = ship.Hull->Height - ship.Hull->Draught;
  // With 0.07323 rad the freeboard is about 0.147 of the beam. Doubling that ratio instead of
  // halving it would give about 0.285 rad.
  EXPECT_DOUBLE_EQ(ship.CapsizeHeel, std::atan(freeboard / (2 * ship.Hull->Beam)));
  // Step(0) put the keel line at the draught below the sea.
  EXPECT_FLOAT_EQ(ship.WorldPosition.z, static_cast<float>(-ship.Hull->Draught));
}

TEST(ShipTest, MastsAndSailsAddToTheMassAndInertias) {
  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  // Read before the mast exists, so the sum below shows that the mast adds only its own term.
  const double hullYaw = ship.Hull->YawInertia;
  tMast& mast = ship.AddMast(nullptr);
  mast.Foot = {5, 0, 0, 0};
  mast.Length = 10.0;
  mast.Diameter = 0.3;
  ship.Rebuild();
  EXPECT_NEAR(ship.TotalMass, 14214.33 + mast.Mass, 0.01);
  // Both positions are read after Rebuild, since the mast itself shifts the centre of gravity from
  // which its distance is measured.
  const double dx = mast.Position.x - ship.GravityCentre.x;
  EXPECT_NEAR(ship.TurningInertia, hullYaw + mast.Mass * dx * dx, 1e-6 * ship.TurningInertia);
}

TEST(ShipTest, HeadingRoundTrips) {
  struct Case {
    double setDeg, headingDeg, headingRad;
  };
  // HeadingDeg counts from 0 up to 360, while Heading is signed and stays within half a turn. So
  // 270 and -90 are the same heading, read back as 270 degrees and -1.5707963 rad.
  for (const Case& c : {Case{0, 0, 0}, Case{90, 90, 1.5707963}, Case{270, 270, -1.5707963}, Case{-90, 270, -1.5707963},
                        Case{180, 180, 3.1415926}, Case{45, 45, 0.78539815}}) {
    tWorld world;
    tShip ship(world);
    ship.SetHeadingDeg(c.setDeg);
    EXPECT_NEAR(ship.HeadingDeg(), c.headingDeg, 1e-4) << c.setDeg;
    EXPECT_NEAR(ship.Heading(), c.headingRad, 2e-6) << c.setDeg;
  }
  tWorld world;
  tShip ship(world);
  ship.SetHeadingDeg(270);
  EXPECT_NEAR(ship.HeadingVector.x, 0.0, 1e-6);
  EXPECT_NEAR(ship.HeadingVector.y, -1.0, 1e-6);
}

TEST(ShipTest, TinyHeadingsStayFiniteAndInRange) {
  tWorld world;
  tShip ship(world);
  // The single-precision cosine of 1e-4 rounds to 1, so an arc cosine could lose the angle, or
  // give no number if rounding went past 1. The negative angles check the wrap: -1e-6 rad may read
  // as just under 360 degrees, but not as 360.
  for (double angle : {1e-4, 3e-4, 1e-6, -1e-4, -1e-6}) {
    ship.SetHeading(angle);
    EXPECT_TRUE(std::isfinite(ship.Heading())) << angle;
    EXPECT_NEAR(ship.Heading(), angle, 5e-4) << angle;
    EXPECT_GE(ship.HeadingDeg(), 0.0) << angle;
    EXPECT_LT(ship.HeadingDeg(), 360.0) << angle;
  }
}

// Turning slowly from 0 or 180 degrees: each step adds less than the single-precision cosine
// of the heading can tell from 1.
TEST(ShipTest, SlowTurnsFromTheAxesAccumulate) {
  for (double startDeg : {0.0, 180.0, 90.0}) {
    tWorld world;
    tShip ship(world);
    BuildDefaultShip(ship);
    ship.Hull->Enabled = false;  // no damping: the rate of turn stays as set
    ship.SetHeadingDeg(startDeg);
    ship.YawRate = 0.002;  // rad/s
    // 500 steps of 0.04 s make 20 s, and at 0.002 rad/s that is a turn of 0.04 rad, or 0.00008 rad
    // per step.
    for (int i = 0; i < 500; ++i) ship.Step(0.04);
    // From 180 degrees the heading crosses the sign change and reads about -3.1016. Less Pi that
    // is -6.2432, which the remainder brings back to 0.04.
    const double turned = std::remainder(ship.Heading() - DegToRad(startDeg), 2 * Pi);
    EXPECT_NEAR(turned, 0.04, 1e-4) << startDeg;
  }
}

TEST(ShipTest, WorldToShipRotatesByTheHeading) {
  tWorld world;
  world.Wind = {10, 0, 0, 0};
  tShip ship(world);
  EXPECT_EQ(ship.GetShipFrameWind(), (tVector{10, 0, 0, 0}));
  ship.SetHeadingDeg(90);
  const tVector wind = ship.GetShipFrameWind();
  EXPECT_NEAR(wind.x, 0.0, 1e-5);
  EXPECT_NEAR(wind.y, -10.0, 1e-5);
  // The rotation is about the vertical axis, so the last two components must pass through exactly.
  const tVector up = ship.WorldToShip({0, 0, 3, 4});
  EXPECT_EQ(up.z, 3.0f);
  EXPECT_EQ(up.w, 4.0f);
}

TEST(ShipTest, ClearKeepsNameAndDescriptionAndResetsMotion) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  ship.Description = "A frigate";
  ship.Velocity = {3, 1, 0, 0};
  ship.YawRate = 0.2;
  // Motion and heading are made non-zero first, so that the rest check at the end proves a reset.
  ship.SetHeadingDeg(30);
  ship.Clear();
  EXPECT_EQ(ship.Name, "Three-master");
  EXPECT_EQ(ship.Description, "A frigate");
  EXPECT_FALSE(ship.Hull);
  EXPECT_FALSE(ship.Rudder);
  EXPECT_TRUE(ship.Masts.empty());
  EXPECT_TRUE(ship.Sails.empty());
  // The sorted lists and the groups are derived from the sails and must be emptied with them.
  EXPECT_TRUE(ship.SailsAscendingX.empty());
  EXPECT_TRUE(ship.SailsDescendingX.empty());
  EXPECT_TRUE(ship.SailGroups.empty());
  ExpectAtRest(ship);
}

TEST(ShipTest, RefreshGeometryMovesMastsAndSailsButNotTheHull) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  ship.Hull->Length = 99.0;  // not rebuilt by the light update
  const double hullMass = ship.Hull->Mass;
  // Mast and sail are moved separately, as each takes its position from its own input point.
  ship.Masts[0]->Foot.x = 10.0f;
  ship.Sails[0]->Anchor.x = 10.0f;
  ship.RefreshGeometry();
  EXPECT_FLOAT_EQ(ship.Masts[0]->Position.x, 10.0f);
  EXPECT_FLOAT_EQ(ship.Sails[0]->Position.x, 10.0f);
  EXPECT_EQ(ship.Hull->Mass, hullMass);
}

// A file without hull or rudder section yields such ships; nothing may crash on them.
TEST(ShipTest, OperationsAreSafeWithoutHullOrRudder) {
  // Variant 0 has neither part, 1 has only the hull and 2 only the rudder.
  for (int variant = 0; variant < 3; ++variant) {
    tWorld world;
    world.Wind = {5, 2, 0, 0};
    tShip ship(world);
    BuildThreeMaster(ship);
    if (variant != 1) ship.Hull.reset();
    if (variant != 2) ship.Rudder.reset();
    ship.Rebuild();
    ship.RefreshGeometry();
    ship.AssignSailGroups();
    for (int i = 0; i < 5; ++i) ship.Step(0.1);
    (void)ship.GetAcceleration();
    (void)ship.GetVelicCentre();
    (void)ship.HeadingDeg();
    // Without a hull there is no freeboard or draught to work from, so both figures must be
    // exactly 0.
    if (!ship.Hull) {
      EXPECT_EQ(ship.CapsizeHeel, 0.0) << variant;
      EXPECT_EQ(ship.WorldPosition.z, 0.0f) << variant;
    }
    EXPECT_TRUE(std::isfinite(ship.TotalMass)) << variant;
  }
  tWorld world;
  tShip empty(world);
  empty.Rebuild();
  empty.Step(0.04);  // no parts at all: zero mass, non-numeric motion, but no crash
  // Only the mass is compared, since a motion divided by zero mass is not a number and equals
  // nothing, not even itself.
  EXPECT_EQ(empty.TotalMass, 0.0);
}
