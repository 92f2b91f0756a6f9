// Rebuild, apparent wind, sail shading, total forces and the motion step.

#include <gtest/gtest.h>

#include <cmath>

#include "Ship.h"
#include "TestShips.h"

namespace {

struct MotionFixture : testing::Test {
  tWorld world;
  tShip ship{world};
  tMast* mast = nullptr;

  void SetUp() override {
    BuildDefaultShip(ship);
    mast = &ship.AddMast(nullptr);
    mast->Foot = {10, 0, 2, 0};
    mast->Length = 20;
    mast->Diameter = 0.4;
  }

  tSail& Add(int kind, tVector anchor, double head, double foot, double height) {
    tSail& sail = ship.AddSail(kind, *mast);
    sail.Anchor = anchor;
    sail.HeadWidth = head;
    sail.FootWidth = foot;
    sail.Heights[0] = height;
    return sail;
  }
};

}  // namespace

TEST_F(MotionFixture, ApparentWindIsTheTrueWindInTheShipFrameLessTheVelocity) {
  world.Wind = {10, 0, 0, 0};
  ship.ComputeApparentWind();
  EXPECT_EQ(ship.ApparentWind, (tVector{10, 0, 0, 0}));
  ship.SetHeadingDeg(90);
  ship.ComputeApparentWind();
  EXPECT_NEAR(ship.ApparentWind.x, 0.0, 1e-5);
  EXPECT_NEAR(ship.ApparentWind.y, -10.0, 1e-5);
  world.Wind = NullVector;
  ship.SetHeadingDeg(0);
  ship.Velocity = {5, 0, 0, 0};
  ship.ComputeApparentWind();
  EXPECT_EQ(ship.ApparentWind, (tVector{-5, 0, 0, 0}));
  ship.YawRate = 1.0;  // turning adds nothing
  ship.ComputeApparentWind();
  EXPECT_EQ(ship.ApparentWind, (tVector{-5, 0, 0, 0}));
}

TEST_F(MotionFixture, SingleSailIsUnmaskedWithoutTheGrid) {
  tSail& sail = Add(skSquare, {10, 0, 20, 0}, 8, 10, 8);
  ship.Rebuild();
  sail.HitCount = 77;
  sail.ProjectedArea = -1;
  world.Wind = {0, 6, 0, 0};
  ship.ComputeSailShading();
  EXPECT_EQ(sail.Exposure, 1.0);
  EXPECT_EQ(sail.HitCount, 77);
  EXPECT_EQ(sail.ProjectedArea, -1);
}

TEST_F(MotionFixture, TheWindwardSailMasksTheOneBehindIt) {
  tSail& aft = Add(skSquare, {6, 0, 20, 0}, 8, 10, 8);
  tSail& fore = Add(skSquare, {14, 0, 20, 0}, 8, 10, 8);
  ship.Rebuild();
  // The grid spans the beam across the wind, narrower than these yards: an unmasked sail shows 0.8.
  world.Wind = {8, 0, 0, 0};  // from astern: the aft sail is first
  ship.ComputeSailShading();
  EXPECT_EQ(aft.Exposure, 0.8);
  EXPECT_EQ(fore.Exposure, 0.0);
  world.Wind = NullVector;
  ship.Velocity = {5, 0, 0, 0};  // calm, sailing ahead: the wind comes from the bow
  ship.ComputeSailShading();
  EXPECT_EQ(fore.Exposure, 0.8);
  EXPECT_EQ(aft.Exposure, 0.0);
}

// Two square sails one above the other on one mast, wind from astern: each keeps its own share.
// Walking the corners A, B, C, D made the lower sail claim the points above and below it.
TEST_F(MotionFixture, SailsAboveEachOtherEachKeepTheirWind) {
  tSail& lower = Add(skSquare, {10, 0, 12, 0}, 10, 12, 8);
  tSail& upper = Add(skSquare, {10, 0, 21, 0}, 8, 10, 8);
  ship.Rebuild();
  world.Wind = {8, 0.5f, 0, 0};
  ship.ComputeSailShading();
  EXPECT_GE(lower.Exposure, 0.8);
  EXPECT_GE(upper.Exposure, 0.8);
  EXPECT_LE(lower.Exposure, 1.0);
  EXPECT_LE(upper.Exposure, 1.0);
}

// The projected-area estimate undercounts stay sails; an unmasked one must still show 1, not 2 to 4.
TEST_F(MotionFixture, ExposureNeverExceedsOne) {
  tSail& stay = Add(skStay, {10, 0, 20, 0}, 3, 9, 12);
  Add(skSquare, {2, 0, 12, 0}, 3, 4, 4);
  ship.Rebuild();
  world.Wind = {0, 8, 0, 0};
  ship.ComputeSailShading();
  EXPECT_EQ(stay.Exposure, 1.0);
  tWorld frigateWorld;
  tShip frigate(frigateWorld);
  BuildThreeMaster(frigate);
  for (double direction = 0; direction < 360; direction += 15) {
    SetWind(frigateWorld, direction, 12);
    frigate.ComputeSailShading();
    for (const auto& sail : frigate.Sails) {
      EXPECT_GE(sail->Exposure, 0.0) << sail->Name << " at " << direction;
      EXPECT_LE(sail->Exposure, 1.0) << sail->Name << " at " << direction;
    }
  }
}

TEST_F(MotionFixture, EdgeOnAndTinySails) {
  tSail& big = Add(skSquare, {10, 0, 20, 0}, 8, 10, 8);
  tSail& tiny = Add(skSquare, {10.2f, 0.3f, 15.1f, 0}, 0.05, 0.05, 0.05);
  ship.Rebuild();
  world.Wind = {0.3f, 6, 0, 0};
  ship.ComputeSailShading();
  EXPECT_EQ(tiny.HitCount, 0);
  EXPECT_EQ(tiny.Exposure, 1.0);  // its projection is below 0.01: counted as edge-on
  tiny.HeadWidth = tiny.FootWidth = 0.5;
  tiny.Heights[0] = 0.3;
  ship.Rebuild();
  world.Wind = {6, 0.3f, 0, 0};
  ship.ComputeSailShading();
  EXPECT_GE(tiny.ProjectedArea, 0.01);
  EXPECT_EQ(tiny.HitCount, 0);
  EXPECT_EQ(tiny.Exposure, 0.0);  // no grid point fell on it
  // A square sail seen along the keel from abeam has no projected width.
  world.Wind = {0, 6, 0, 0};
  ship.ComputeSailShading();
  EXPECT_LT(big.ProjectedArea, 0.01);
  EXPECT_EQ(big.Exposure, 1.0);
}

TEST_F(MotionFixture, TotalForcesAreTheSumOfThePartsForces) {
  Add(skSquare, {10, 0, 20, 0}, 8, 10, 8);
  Add(skJib, {12, 0, 20, 0}, 0, 6, 10);
  ship.Rebuild();
  world.Wind = {4, 7, 0, 0};
  ship.Velocity = {2, 0.5f, 0, 0};
  ship.YawRate = 0.05;
  ship.Rudder->SetAngleDeg(10);
  ship.ComputeTotalForces();
  tVector force = ship.Hull->Force + ship.Rudder->Force + ship.Masts[0]->Force;
  tVector moment = ship.Hull->Moment + ship.Rudder->Moment + ship.Masts[0]->Moment;
  for (const auto& sail : ship.Sails) {
    force += sail->Force;
    moment += sail->Moment;
  }
  EXPECT_EQ(ship.TotalForce, force);
  EXPECT_EQ(ship.TotalMoment, moment);
  const tVector acceleration = ship.GetAcceleration();
  EXPECT_FLOAT_EQ(acceleration.x, force.x * static_cast<float>(1.0 / ship.TotalMass));
}

TEST_F(MotionFixture, StepOfZeroOnlyRecomputes) {
  Add(skSquare, {10, 0, 20, 0}, 8, 10, 8);
  ship.Rebuild();
  world.Wind = {0, 7, 0, 0};
  ship.SetHeadingDeg(30);
  ship.Velocity = {1.5f, 0.2f, 0, 0};
  ship.YawRate = 0.1;
  ship.RollRate = 0.05;
  ship.Heel = 0.1;
  ship.WorldPosition = {3, 4, 9, 0};
  const tShipState before = ship;
  ship.Step(0.0);
  EXPECT_EQ(ship.WorldPosition.x, 3.0f);
  EXPECT_EQ(ship.WorldPosition.y, 4.0f);
  EXPECT_FLOAT_EQ(ship.WorldPosition.z, static_cast<float>(-ship.Hull->Draught));
  EXPECT_EQ(ship.WorldPosition.w, 1.0f);
  EXPECT_NEAR(ship.HeadingDeg(), 30.0, 1e-4);
  EXPECT_EQ(ship.Velocity, before.Velocity);
  EXPECT_EQ(ship.YawRate, before.YawRate);
  EXPECT_EQ(ship.RollRate, before.RollRate);
  EXPECT_EQ(ship.Heel, before.Heel);
  EXPECT_NE(ship.TotalForce, NullVector);
  EXPECT_NE(ship.ApparentWind, NullVector);
}

// With every part disabled nothing pushes: the ship drifts with its velocity, rotated by the heading.
TEST_F(MotionFixture, DriftMovesAlongTheHeading) {
  struct Case {
    double headingDeg;
    float u, v, dx, dy;
  };
  for (const Case& c : {Case{90, 1, 0, 0, 1}, Case{0, 0, 1, 0, 1}, Case{90, 0, 1, -1, 0}, Case{0, 2, 0, 2, 0}}) {
    ship.Hull->Enabled = false;
    ship.Rudder->Enabled = false;
    ship.ResetMotion();
    ship.SetHeadingDeg(c.headingDeg);
    ship.Velocity = {c.u, c.v, 0, 0};
    ship.Step(1.0);
    EXPECT_NEAR(ship.WorldPosition.x, c.dx, 1e-6) << c.headingDeg;
    EXPECT_NEAR(ship.WorldPosition.y, c.dy, 1e-6) << c.headingDeg;
    EXPECT_EQ(ship.Velocity.x, c.u);
    EXPECT_EQ(ship.Velocity.y, c.v);
  }
}

TEST_F(MotionFixture, StepIntegratesAccelerationsOverTheStep) {
  ship.ResetMotion();
  ship.Velocity = {3, 0, 0, 0};
  ship.Heel = 0.2;
  ship.Step(0.5);
  // Forces from the state at the start of the step.
  const double ax = ship.TotalForce.x / ship.TotalMass;
  EXPECT_NEAR(ship.Velocity.x, 3 + ax * 0.5, 1e-5);
  EXPECT_NEAR(ship.WorldPosition.x, 3 * 0.5 + 0.5 * ax * 0.25, 1e-5);
  const double rollAcceleration = -ship.TotalMoment.x / ship.RollingInertia;
  EXPECT_LT(rollAcceleration, 0.0);  // the restoring moment rights the ship
  EXPECT_NEAR(ship.Heel, 0.2 + 0.5 * rollAcceleration * 0.25, 1e-9);
  EXPECT_NEAR(ship.RollRate, rollAcceleration * 0.5, 1e-9);
}

// The default ship has a sternway factor of 0: moving astern it must slow down all the same.
TEST_F(MotionFixture, NewShipMovingAsternSlowsDown) {
  ship.Masts.clear();
  ship.Rebuild();
  ship.Velocity = {-2, 0, 0, 0};
  double previous = -2;
  for (int i = 0; i < 50; ++i) {
    ship.Step(0.1);
    EXPECT_GT(ship.Velocity.x, previous) << i;
    EXPECT_LT(ship.Velocity.x, 0.0f) << i;
    previous = ship.Velocity.x;
  }
}

// A sail square to a wind from astern pushes the ship ahead, and the rudder turns it.
TEST_F(MotionFixture, SailingAndSteering) {
  Add(skSquare, {10, 0, 20, 0}, 8, 10, 8);
  ship.Rebuild();
  world.Wind = {8, 0, 0, 0};
  for (int i = 0; i < 250; ++i) ship.Step(0.04);
  EXPECT_GT(ship.Velocity.x, 1.0f);
  EXPECT_GT(ship.WorldPosition.x, 5.0f);
  ship.Rudder->SetAngleDeg(20);
  const double heading = ship.Heading();
  for (int i = 0; i < 100; ++i) ship.Step(0.04);
  EXPECT_LT(ship.Heading(), heading);  // a positive rudder angle turns the bow to starboard
}
