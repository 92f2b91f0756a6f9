// The calibrated model on whole ships: it leaves the simple model's results as they were, floats
// and rights the ship by its hull form, steers, and sails to a steady state.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsModel.h"
#include "Ship.h"
#include "Situation.h"
#include "TestShips.h"

namespace {

void Calibrate(tShip& ship) { ApplySituation(ship, {.Physics = tPhysicsModel::Calibrated}); }

bool SameState(const tShip& a, const tShip& b) {
  return a.WorldPosition == b.WorldPosition && a.Velocity == b.Velocity && a.HeadingVector == b.HeadingVector &&
         a.Heel == b.Heel && a.YawRate == b.YawRate && a.RollRate == b.RollRate && a.TotalForce == b.TotalForce &&
         a.TotalMoment == b.TotalMoment && a.Hull->Draught == b.Hull->Draught;
}

}  // namespace

// A ship that has sailed under the calibrated model and comes back to the simple one computes
// exactly what a ship that never left it does.
TEST(CalibratedModelTest, TheSimpleModelGivesTheSameResultsAfterACalibratedRun) {
  tWorld world, otherWorld;
  tShip simple(world), detour(otherWorld);
  BuildThreeMaster(simple);
  BuildThreeMaster(detour);
  const tSituation situation{.SpeedX = 3.0, .HeadingDeg = 20.0, .WindDirectionDeg = 120.0, .WindSpeed = 9.0};
  tSituation calibrated = situation;
  calibrated.Physics = tPhysicsModel::Calibrated;
  ApplySituation(detour, calibrated);
  for (int step = 0; step < 50; ++step) detour.Step(0.02);
  EXPECT_NE(detour.Hull->Draught, simple.Hull->Draught);

  // Back to the simple model, then the same trims before the same situation: the mass
  // properties see the sails where they are.
  detour.ResetMotion();
  ApplySituation(detour, situation);
  for (int group = 0; group < static_cast<int>(simple.SailGroups.size()); ++group) {
    TrimSailGroup(simple, group, 75.0);
    TrimSailGroup(detour, group, 75.0);
  }
  ApplySituation(detour, situation);
  ApplySituation(simple, situation);
  for (int step = 0; step < 200; ++step) {
    simple.Step(0.02);
    detour.Step(0.02);
    ASSERT_TRUE(SameState(simple, detour)) << "after step " << step;
  }
}

TEST(CalibratedModelTest, FloatsAndRightsTheShipByItsHullForm) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  EXPECT_EQ(VanishingStabilityDeg(ship), 90.0);
  Calibrate(ship);
  const tHullForm& form = ship.Hull->Form;
  ASSERT_TRUE(form.Afloat);
  EXPECT_EQ(ship.Hull->Draught, form.Draught);
  EXPECT_DOUBLE_EQ(form.Volume, ship.TotalMass / SeaWaterDensity);
  EXPECT_EQ(form.Input.GravityHeight, ship.GravityCentre.z);
  EXPECT_EQ(VanishingStabilityDeg(ship), form.VanishingStabilityDeg);
  EXPECT_GT(form.MetacentricHeight, 0.0);

  // At rest, upright or heeled either way, the hull's moment is the weight times the lever.
  for (double heelDeg : {0.0, 10.0, -25.0, 60.0}) {
    ship.Heel = DegToRad(heelDeg);
    ship.ComputeTotalForces();
    const double expected = RightingMoment(ship, ship.Heel);
    EXPECT_NEAR(ship.Hull->Moment.x, expected, 1e-4 * std::fabs(expected) + 1e-3) << heelDeg;
    EXPECT_NEAR(expected, ship.TotalMass * Gravity * form.RightingLeverAt(ship.Heel), 1e-6 * std::fabs(expected)) << heelDeg;
  }
}

// The steady heel a heeling moment gives balances it, in both models, on either side.
TEST(CalibratedModelTest, SteadyHeelBalancesTheHeelingMoment) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  for (tPhysicsModel model : PhysicsModels) {
    ApplySituation(ship, {.Physics = model});
    const double capacity = RightingMoment(ship, DegToRad(30.0)) / std::cos(DegToRad(30.0));
    for (double share : {0.0, 0.1, 0.5, 1.0, -0.7}) {
      const double moment = share * capacity;
      const double heel = SteadyHeel(ship, moment);
      EXPECT_LT(std::fabs(heel), DegToRad(30.0) + 1e-6) << PhysicsModelName(model) << " " << share;
      EXPECT_NEAR(RightingMoment(ship, heel), moment * std::cos(heel), 1e-6 * capacity) << PhysicsModelName(model) << " " << share;
    }
    // A moment no heel holds lays her on her beam ends.
    EXPECT_EQ(SteadyHeel(ship, 1e12), HalfPi) << PhysicsModelName(model);
    EXPECT_EQ(SteadyHeel(ship, -1e12), -HalfPi) << PhysicsModelName(model);
  }
}

TEST(CalibratedModelTest, TheRudderSteersAndTheMastsCatchTheWind) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  ApplySituation(ship, {.SpeedX = 3.0, .Physics = tPhysicsModel::Calibrated});
  ship.Rudder->SetAngleDeg(10.0);
  ship.Rudder->ComputeForces();
  // Moving ahead, a positive angle pushes the stern to port and turns the bow to starboard.
  EXPECT_GT(ship.Rudder->Force.y, 0.0f);
  EXPECT_LT(ship.Rudder->Force.x, 0.0f);
  EXPECT_LT(ship.Rudder->Moment.z, 0.0f);
  ship.Rudder->SetAngleDeg(-10.0);
  ship.Rudder->ComputeForces();
  EXPECT_LT(ship.Rudder->Force.y, 0.0f);
  ship.Rudder->SetAngleDeg(0.0);
  ship.Rudder->ComputeForces();
  EXPECT_EQ(ship.Rudder->Force.y, 0.0f);
  // Turning, the blade resists the stern's swing.
  ship.YawRate = 0.1;
  ship.Rudder->ComputeForces();
  EXPECT_LT(ship.Rudder->Moment.z, 0.0f);

  // The mast in a wind from abeam: pushed to leeward, nothing along the keel; nothing in the
  // simple model.
  ApplySituation(ship, {.WindDirectionDeg = 90.0, .WindSpeed = 10.0, .Physics = tPhysicsModel::Calibrated});
  tMast& mast = *ship.Masts.front();
  mast.ComputeForces();
  EXPECT_GT(mast.Force.y, 0.0f);
  EXPECT_NEAR(mast.Force.x, 0.0f, 1e-3f);
  ApplySituation(ship, {.WindDirectionDeg = 90.0, .WindSpeed = 10.0});
  mast.ComputeForces();
  EXPECT_EQ(mast.Force, NullVector);
}

// Under sail in a beam wind, with the yard braced, the ship gathers way and settles at a speed
// well below the wind's, heeled to leeward within her range of stability.
TEST(CalibratedModelTest, SailsToASteadySpeedInABeamWind) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  ApplySituation(ship, {.WindDirectionDeg = 90.0, .WindSpeed = 8.0, .Physics = tPhysicsModel::Calibrated});
  TrimSailGroup(ship, 0, 45.0);
  float speedAt60 = 0.0f;
  for (int second = 1; second <= 90; ++second) {
    StepInSubSteps(ship, 1.0);
    ASSERT_TRUE(std::isfinite(ship.Velocity.x) && std::isfinite(ship.Heel)) << second;
    if (second == 60) speedAt60 = ship.Velocity.x;
  }
  EXPECT_GT(ship.Velocity.x, 1.5f);
  EXPECT_LT(ship.Velocity.x, 8.0f * 0.6f);
  EXPECT_NEAR(ship.Velocity.x, speedAt60, 0.05f * speedAt60);
  EXPECT_GT(ship.HeelDeg(), 0.0);
  EXPECT_LT(ship.HeelDeg(), VanishingStabilityDeg(ship));
}
