// Applying the situation and the manoeuvre: units at the edge, the order of application, trims.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Situation.h"
#include "Ship.h"
#include "TestShips.h"

TEST(SituationTest, SetsMotionWindAndApparentWindInModelUnits) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  ship.WorldPosition = {5.0f, 6.0f, -1.0f, 1.0f};
  ship.RollRate = 0.25;
  ship.TotalMass = 0.0;  // stale: the situation recomputes the mass properties

  ApplySituation(ship, {.SpeedX = 3.0, .SpeedY = -1.0, .RateOfTurnDeg = 5.0, .HeadingDeg = 90.0, .HeelDeg = 10.0,
                        .WindDirectionDeg = 90.0, .WindSpeed = 10.0});

  EXPECT_EQ(ship.Velocity, (tVector{3.0f, -1.0f, 0.0f, 0.0f}));
  EXPECT_DOUBLE_EQ(ship.YawRate, 5.0 * Pi / 180.0);
  EXPECT_NEAR(ship.HeadingDeg(), 90.0, 1e-4);
  EXPECT_DOUBLE_EQ(ship.Heel, 10.0 * Pi / 180.0);
  EXPECT_GT(ship.TotalMass, 0.0);
  // Wind towards world +y seen from a ship heading +y: from astern, 10 m/s, less the ship's own speed.
  EXPECT_NEAR(world.Wind.x, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(world.Wind.y, 10.0f);
  EXPECT_EQ(world.Wind.z, 0.0f);
  EXPECT_NEAR(ship.ApparentWind.x, 7.0f, 1e-5f);
  EXPECT_NEAR(ship.ApparentWind.y, 1.0f, 1e-5f);
  // What the situation does not set stays.
  EXPECT_EQ(ship.WorldPosition, (tVector{5.0f, 6.0f, -1.0f, 1.0f}));
  EXPECT_EQ(ship.RollRate, 0.25);
}

TEST(SituationTest, TrimsAGroupInRadiansAndUnreefs) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  ASSERT_GT(ship.SailGroups.size(), 3u);
  for (auto& sail : ship.Sails) sail->SetTrim(2, 0.0);

  EXPECT_TRUE(TrimSailGroup(ship, 3, 20.0));
  for (const auto& sail : ship.Sails) {
    const bool inGroup = sail->SailGroup == 3;
    EXPECT_DOUBLE_EQ(sail->Angle, inGroup ? 20.0 * Pi / 180.0 : 0.0) << sail->Name;
    EXPECT_EQ(sail->ReefState, inGroup ? 0 : 2) << sail->Name;
  }
}

TEST(SituationTest, RefusesAGroupThatDoesNotExist) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  const int groups = static_cast<int>(ship.SailGroups.size());
  EXPECT_FALSE(TrimSailGroup(ship, groups, 20.0));
  EXPECT_FALSE(TrimSailGroup(ship, -1, 20.0));
  for (const auto& sail : ship.Sails) EXPECT_EQ(sail->Angle, 0.0) << sail->Name;
}

// The wind alone: a ship under way keeps every bit of its motion, and gets the wind the whole
// situation would have given it.
TEST(SituationTest, ApplyWindChangesOnlyTheWind) {
  tWorld world, whole;
  tShip ship(world), reference(whole);
  for (tShip* s : {&ship, &reference}) {
    BuildOneSailShip(*s);
    ApplySituation(*s, {.SpeedX = 3.0, .HeadingDeg = 195.0, .WindDirectionDeg = 90.0, .WindSpeed = 6.0});
    for (int i = 0; i < 50; ++i) s->Step(0.04);
  }
  const tVector position = ship.WorldPosition, velocity = ship.Velocity;
  const double heading = ship.Heading(), heel = ship.Heel, yawRate = ship.YawRate, rollRate = ship.RollRate;
  ApplyWind(ship, 135.0, 9.0);
  EXPECT_EQ(ship.WorldPosition, position);
  EXPECT_EQ(ship.Velocity, velocity);
  EXPECT_EQ(ship.Heading(), heading);
  EXPECT_EQ(ship.Heel, heel);
  EXPECT_EQ(ship.YawRate, yawRate);
  EXPECT_EQ(ship.RollRate, rollRate);
  ApplySituation(reference, {.WindDirectionDeg = 135.0, .WindSpeed = 9.0});
  EXPECT_EQ(world.Wind, whole.Wind);
  EXPECT_EQ(ship.ApparentWind, ship.GetShipFrameWind() - ship.Velocity);
}

TEST(SituationTest, HoldAtOriginKeepsTheShipAfloatAndItsMotion) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  SetWind(world, 90.0, 12.0);
  ship.Velocity = {2.0f, 0.0f, 0.0f, 0.0f};
  ship.Step(1.0);
  const tVector velocity = ship.Velocity;
  const double heading = ship.Heading();
  HoldAtOrigin(ship);
  EXPECT_EQ(ship.WorldPosition, (tVector{0.0f, 0.0f, static_cast<float>(-ship.Hull->Draught), 1.0f}));
  EXPECT_EQ(ship.Velocity, velocity);
  EXPECT_EQ(ship.Heading(), heading);
}

// The default new ship with 5 m/s of leeway: 0.5 s in one step throws the sway speed to -9.9,
// 48, -1344 and 1e6 m/s on the following steps; in sub-steps it decays as water resistance does.
TEST(SituationTest, LongStepsInSubStepsStayBoundedWhereOneStepDiverges) {
  const auto swayAfterFourHalfSeconds = [](bool subSteps) {
    tWorld world;
    tShip ship(world);
    BuildDefaultShip(ship);
    ship.Velocity.y = 5.0f;
    for (int i = 0; i < 4; ++i) {
      if (subSteps)
        StepInSubSteps(ship, 0.5);
      else
        ship.Step(0.5);
    }
    return std::fabs(ship.Velocity.y);
  };
  EXPECT_GT(swayAfterFourHalfSeconds(false), 1000.0f);  // the fault the sub-steps mend
  const float sway = swayAfterFourHalfSeconds(true);
  EXPECT_LT(sway, 5.0f);
  EXPECT_GE(sway, 0.0f);
}

TEST(SituationTest, SubStepsCoverExactlyTheRequestedTime) {
  // A body without parts feels no force: it drifts or turns uniformly, whatever the split.
  for (const double dt : {0.0, 0.005, 0.02, 0.021, 0.5, 1.0}) {
    tWorld world;
    tShip drifting(world), turning(world);
    for (tShip* ship : {&drifting, &turning}) ship->TotalMass = ship->TurningInertia = ship->RollingInertia = 1.0;
    drifting.Velocity.x = 2.0f;  // m/s
    turning.YawRate = 0.1;       // rad/s
    StepInSubSteps(drifting, dt);
    StepInSubSteps(turning, dt);
    EXPECT_NEAR(drifting.WorldPosition.x, 2.0 * dt, 1e-5) << dt;
    EXPECT_NEAR(turning.Heading(), 0.1 * dt, 1e-6) << dt;
  }
}

// --- Reefing and furling ------------------------------------------------------------------------

TEST(SituationTest, ASailTakesItsOwnReefsAndFurlsKeepingItsTrim) {
  const struct {
    int reefCount;
    std::vector<int> valid;
  } cases[] = {
      {0, {0, FurledReefState}},
      {2, {0, 1, 2, FurledReefState}},
      {3, {0, 1, 2, 3, FurledReefState}},
      {5, {0, 1, 2, 3, FurledReefState}},  // a file's count beyond the reef table's three reefs
      {-1, {0, FurledReefState}},
  };
  for (const auto& c : cases) {
    tWorld world;
    tShip ship(world);
    BuildOneSailShip(ship);
    tSail& sail = *ship.Sails.front();
    sail.ReefCount = c.reefCount;
    for (int state = -1; state <= 8; ++state) {
      SCOPED_TRACE(testing::Message() << "reef count " << c.reefCount << ", state " << state);
      sail.SetTrim(1, DegToRad(25.0));
      const bool valid = std::find(c.valid.begin(), c.valid.end(), state) != c.valid.end();
      EXPECT_EQ(IsValidReefState(sail, state), valid);
      EXPECT_EQ(SetSailReefState(sail, state), valid);
      EXPECT_EQ(sail.ReefState, valid ? state : 1);
      EXPECT_EQ(sail.Angle, DegToRad(25.0));
      EXPECT_EQ(sail.CurrentHeight(), sail.Heights[sail.ReefState]);  // the outline follows
    }
  }
}

TEST(SituationTest, TrimmingKeepsTheReefStateOnlyWhenAskedTo) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  for (auto& sail : ship.Sails) SetSailReefState(*sail, FurledReefState);
  EXPECT_TRUE(TrimSailGroup(ship, 1, 30.0, tTrimReefing::Keep));
  EXPECT_TRUE(TrimSailGroup(ship, 2, 40.0));
  for (const auto& sail : ship.Sails) {
    SCOPED_TRACE(sail->Name);
    if (sail->SailGroup == 1 || sail->SailGroup == 2) {
      EXPECT_EQ(sail->ReefState, sail->SailGroup == 1 ? FurledReefState : 0);
    }
  }
}

namespace {

// The one-sail ship with a second, equal square sail on a mast astern of the first, both
// squared to a wind from astern: the after sail blankets the fore sail.
void BuildTwoSquareSails(tShip& ship) {
  BuildOneSailShip(ship);
  tMast& mizzen = ship.AddMast(nullptr);
  mizzen.Foot = {3.0f, 0.0f, 1.0f, 0.0f};
  mizzen.Length = 12.0;
  mizzen.Diameter = 0.3;
  tSail& after = ship.AddSail(skSquare, mizzen);
  const tSail& fore = *ship.Sails.front();
  after.Anchor = {3.0f, 0.0f, 12.0f, 0.0f};
  after.HeadWidth = fore.HeadWidth;
  after.FootWidth = fore.FootWidth;
  after.Heights = fore.Heights;
  after.SailGroup = 1;
  ship.Rebuild();
}

}  // namespace

TEST(SituationTest, AFurledSailGivesNoDriveAndStealsNoWindFromTheSailsBehindIt) {
  tWorld world, aloneWorld;
  tShip ship(world), alone(aloneWorld);
  BuildTwoSquareSails(ship);
  BuildOneSailShip(alone);
  SetWind(world, 0.0, 8.0);  // the air moves forward: from astern
  SetWind(aloneWorld, 0.0, 8.0);
  tSail &fore = *ship.Sails[0], &after = *ship.Sails[1];

  ship.ComputeTotalForces();
  ASSERT_LT(fore.Exposure, 1.0);  // blanketed while the after sail is set

  ASSERT_TRUE(SetSailReefState(after, FurledReefState));
  ship.ComputeTotalForces();
  alone.ComputeTotalForces();
  EXPECT_EQ(after.Exposure, 0.0);
  EXPECT_EQ(after.Force, NullVector);
  EXPECT_EQ(after.Thrust, 0.0);
  EXPECT_EQ(fore.Exposure, 1.0);
  EXPECT_EQ(fore.Force, alone.Sails.front()->Force);  // as if the after sail were not there

  // Reefed, the after sail still blankets the fore sail's foot.
  ASSERT_TRUE(SetSailReefState(after, 0));
  after.ReefCount = 3;
  ASSERT_TRUE(SetSailReefState(after, 3));
  ship.ComputeTotalForces();
  EXPECT_LT(fore.Exposure, 1.0);
  EXPECT_GT(after.Force.x, 0.0f);
}

// A ship that reefed and furled and then set every sail again moves, bit for bit, as a ship
// that never did: nothing of the reefing lingers in the shading.
TEST(SituationTest, EverySailSetAgainGivesTheSameMotionBitForBit) {
  const auto sail = [](bool reefFirst) {
    tWorld world;
    tShip ship(world);
    BuildThreeMaster(ship);
    SetWind(world, 60.0, 9.0);
    for (std::size_t group = 0; group < ship.SailGroups.size(); ++group)
      TrimSailGroup(ship, static_cast<int>(group), -30.0 + 7.0 * static_cast<double>(group));
    if (reefFirst) {
      for (std::size_t i = 0; i < ship.Sails.size(); ++i) {
        tSail& each = *ship.Sails[i];
        each.ReefCount = 3;
        SetSailReefState(each, i % 3 == 0 ? FurledReefState : static_cast<int>(i % 4));
      }
      for (int step = 0; step < 50; ++step) ship.Step(0.02);
      for (auto& each : ship.Sails) SetSailReefState(*each, 0);
      ship.ResetMotion();
    }
    std::vector<float> figures;
    for (int step = 0; step < 200; ++step) {
      ship.Step(0.02);
      for (float value : {ship.TotalForce.x, ship.TotalForce.y, ship.TotalMoment.x, ship.TotalMoment.z, ship.Velocity.x,
                          ship.Velocity.y, static_cast<float>(ship.Heel), static_cast<float>(ship.Heading())})
        figures.push_back(value);
    }
    return figures;
  };
  const std::vector<float> never = sail(false), again = sail(true);
  ASSERT_EQ(never.size(), again.size());
  EXPECT_EQ(0, std::memcmp(never.data(), again.data(), never.size() * sizeof(float)));
}
