// The choice of physics model: its names, where the ship holds it, and the rig limits the
// controls and the polar's trim search keep to.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "PhysicsModel.h"
#include "Polar.h"
#include "Ship.h"
#include "ShipFile.h"
#include "Situation.h"
#include "TestShips.h"

TEST(PhysicsModelTest, NamesReadBackAndNothingElseParses) {
  EXPECT_EQ(DefaultPhysicsModel, tPhysicsModel::Simple);
  for (tPhysicsModel model : PhysicsModels) EXPECT_EQ(ParsePhysicsModel(PhysicsModelName(model)), model);
  EXPECT_EQ(PhysicsModelName(tPhysicsModel::Simple), "simple");
  EXPECT_EQ(PhysicsModelName(tPhysicsModel::Calibrated), "calibrated");
  for (const char* text : {"", "Simple", "calibrated ", "calib", "simple\n", "realistic"})
    EXPECT_FALSE(ParsePhysicsModel(text)) << '"' << text << '"';
}

TEST(PhysicsModelTest, LimitTrimGivesTheNearestAllowedTrim) {
  struct tCase {
    tTrimRange Range;
    double TrimDeg, LimitedDeg;
  };
  const tCase cases[] = {
      {{0.0, 90.0}, 45.0, 45.0},    {{0.0, 90.0}, -90.0, -90.0}, {{0.0, 90.0}, 120.0, 90.0},
      {{0.0, 60.0}, 75.0, 60.0},    {{0.0, 60.0}, -75.0, -60.0}, {{0.0, 60.0}, -12.5, -12.5},
      {{10.0, 90.0}, 4.0, 10.0},    {{10.0, 90.0}, -4.0, -10.0}, {{10.0, 90.0}, 0.0, 10.0},
      {{10.0, 90.0}, -0.0, 10.0},   {{10.0, 90.0}, 35.0, 35.0},  {{10.0, 60.0}, -70.0, -60.0},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(LimitTrimDeg(c.Range, c.TrimDeg), c.LimitedDeg) << c.Range.MinDeg << ".." << c.Range.MaxDeg << " " << c.TrimDeg;
  // An allowed trim comes back bit for bit, the sign of a zero included.
  EXPECT_TRUE(std::signbit(LimitTrimDeg({0.0, 90.0}, -0.0)));
  EXPECT_TRUE(std::isnan(LimitTrimDeg({0.0, 60.0}, std::numeric_limits<double>::quiet_NaN())));
}

TEST(PhysicsModelTest, RangesFollowTheKindAndTheModel) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  for (tPhysicsModel model : PhysicsModels) {
    ship.Physics = model;
    for (const auto& sail : ship.Sails) {
      const bool square = sail->SailKind() == skSquare || sail->SailKind() == skCourse;
      const tTrimRange range = SailTrimRange(*sail);
      const bool calibrated = model == tPhysicsModel::Calibrated;
      EXPECT_EQ(range.MinDeg, calibrated && !square ? CalibratedSheetLimitDeg : 0.0) << sail->Name;
      EXPECT_EQ(range.MaxDeg, calibrated && square ? CalibratedYardLimitDeg : 90.0) << sail->Name;
    }
  }
  // A group takes what all its sails allow; a missing group the whole range.
  ship.Physics = tPhysicsModel::Calibrated;
  ship.Sails[0]->SailGroup = 1;  // a course among the jibs and the staysail
  ship.BuildSailGroups();
  const tTrimRange mixed = SailGroupTrimRange(ship, 1);
  EXPECT_EQ(mixed.MinDeg, CalibratedSheetLimitDeg);
  EXPECT_EQ(mixed.MaxDeg, CalibratedYardLimitDeg);
  const tTrimRange missing = SailGroupTrimRange(ship, static_cast<int>(ship.SailGroups.size()));
  EXPECT_EQ(missing.MinDeg, 0.0);
  EXPECT_EQ(missing.MaxDeg, 90.0);
}

// The yards stop at the limit whichever way they are trimmed: alone, by group, or by a situation
// that changes the model under trims already set. The simple model takes any trim.
TEST(PhysicsModelTest, YardsAndBoomsStopAtTheLimitsOfTheCalibratedModel) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  for (auto& sail : ship.Sails) TrimSail(*sail, 85.0);
  for (auto& sail : ship.Sails) EXPECT_DOUBLE_EQ(sail->AngleDeg(), 85.0) << sail->Name;

  ApplySituation(ship, {.WindSpeed = 5.0, .Physics = tPhysicsModel::Calibrated});
  EXPECT_EQ(ship.Physics, tPhysicsModel::Calibrated);
  for (const auto& sail : ship.Sails) {
    const bool square = sail->SailKind() == skSquare || sail->SailKind() == skCourse;
    EXPECT_NEAR(sail->AngleDeg(), square ? 60.0 : 85.0, 1e-9) << sail->Name;
  }
  for (int group = 0; group < static_cast<int>(ship.SailGroups.size()); ++group) TrimSailGroup(ship, group, -2.0);
  for (const auto& sail : ship.Sails) {
    const bool square = sail->SailKind() == skSquare || sail->SailKind() == skCourse;
    EXPECT_NEAR(sail->AngleDeg(), square ? -2.0 : -10.0, 1e-9) << sail->Name;
  }

  ApplySituation(ship, {});  // back to the default: trims stay where they are
  EXPECT_EQ(ship.Physics, tPhysicsModel::Simple);
  TrimSail(*ship.Sails[4], 120.0);
  EXPECT_DOUBLE_EQ(ship.Sails[4]->AngleDeg(), 120.0);
}

// A ship that changes model between runs keeps its motion, and takes the trims and draught a
// ship under that model has: the same as one given that model by a situation.
TEST(PhysicsModelTest, ApplyingAModelKeepsTheMotionAndGivesTheModelsTrimsAndDraught) {
  tWorld world, otherWorld;
  tShip ship(world), reference(otherWorld);
  BuildThreeMaster(ship);
  BuildThreeMaster(reference);
  const tSituation situation{.SpeedX = 3.0, .HeadingDeg = 20.0, .WindDirectionDeg = 120.0, .WindSpeed = 9.0};
  ApplySituation(ship, situation);
  for (auto& sail : ship.Sails) TrimSail(*sail, 85.0);
  for (int step = 0; step < 20; ++step) ship.Step(0.05);
  const tVector velocity = ship.Velocity, position = ship.WorldPosition, heading = ship.HeadingVector;
  const double heel = ship.Heel, yawRate = ship.YawRate, rollRate = ship.RollRate;

  for (const tPhysicsModel model : {tPhysicsModel::Calibrated, tPhysicsModel::Simple}) {
    ApplyPhysicsModel(ship, model);
    EXPECT_EQ(ship.Physics, model);
    EXPECT_EQ(ship.Velocity, velocity);
    EXPECT_EQ(ship.WorldPosition, position);
    EXPECT_EQ(ship.HeadingVector, heading);
    EXPECT_EQ(ship.Heel, heel);
    EXPECT_EQ(ship.YawRate, yawRate);
    EXPECT_EQ(ship.RollRate, rollRate);
    for (std::size_t i = 0; i < ship.Sails.size(); ++i) TrimSail(*reference.Sails[i], ship.Sails[i]->AngleDeg());
    ApplySituation(reference, {.Physics = model});
    EXPECT_EQ(ship.Hull->Draught, reference.Hull->Draught) << PhysicsModelName(model);
  }
  for (const auto& sail : ship.Sails) {
    const bool square = sail->SailKind() == skSquare || sail->SailKind() == skCourse;
    EXPECT_NEAR(sail->AngleDeg(), square ? 60.0 : 85.0, 1e-9) << sail->Name;
  }
}

// A ship file does not carry the model: loading keeps the ship's choice, and a saved ship is the
// same text under either model.
TEST(PhysicsModelTest, TheShipFileDoesNotCarryTheModel) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  const std::string text = FormatShipFile(ship);
  ship.Physics = tPhysicsModel::Calibrated;
  EXPECT_EQ(FormatShipFile(ship), text);
  std::istringstream in(text);
  LoadShipFromStream(ship, in);
  EXPECT_EQ(ship.Physics, tPhysicsModel::Calibrated);
}

TEST(PhysicsModelTest, PolarTrimsKeepToTheRangesOfTheChosenModel) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  tPolarRequest request;
  request.WindSpeeds = {6.0};
  request.AnglesDeg = {60.0, 150.0};
  request.Threads = 1;
  request.Physics = tPhysicsModel::Calibrated;
  const tPolar polar = ComputePolar(FormatShipFile(ship), request);
  EXPECT_EQ(polar.Physics, tPhysicsModel::Calibrated);
  ASSERT_EQ(polar.Points.size(), 2u);
  for (const tPolarPoint& point : polar.Points) {
    ASSERT_EQ(point.Sails.TrimsDeg.size(), 1u);
    EXPECT_LE(std::fabs(point.Sails.TrimsDeg[0]), CalibratedYardLimitDeg) << point.WindAngleDeg;
  }
}
