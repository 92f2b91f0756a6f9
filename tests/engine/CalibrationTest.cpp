// The calibrated model against sea trials: each figure of docs/VALIDATION.md within its band, the
// pointing of square and fore-and-aft rigs, and no sample ship faster than the wind or beyond
// Froude number 0.5 in a breeze. A few well-chosen polar points each.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "Polar.h"
#include "Ship.h"
#include "ShipFile.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path Ships = fs::path(VELAQUIN_SOURCE_DIR) / "ships";

std::string ShipText(const std::string& file) { return ReadBytes(Ships / file); }

tPolar CalibratedPolar(const std::string& file, std::vector<double> windSpeeds, std::vector<double> angles) {
  tPolarRequest request;
  request.WindSpeeds = std::move(windSpeeds);
  request.AnglesDeg = std::move(angles);
  request.Physics = tPhysicsModel::Calibrated;
  return ComputePolar(ShipText(file), request);
}

std::vector<tPolarPoint> Steady(const tPolar& polar) {
  std::vector<tPolarPoint> points;
  for (const tPolarPoint& point : polar.Points)
    if (point.Status == tPolarStatus::Steady) points.push_back(point);
  return points;
}

double Knots(double speed) { return speed * KnotsPerMetreSecond; }

// What a figure takes from its polar.
double MeanSpeedKnots(const tPolar& polar) {
  const std::vector<tPolarPoint> points = Steady(polar);
  double sum = 0.0;
  for (const tPolarPoint& point : points) sum += point.Speed;
  return points.size() == polar.Points.size() ? Knots(sum / static_cast<double>(points.size())) : 0.0;
}
double BestSpeedKnots(const tPolar& polar) {
  double best = 0.0;
  for (const tPolarPoint& point : Steady(polar)) best = std::max(best, point.Speed);
  return Knots(best);
}
double UpwindVmgKnots(const tPolar& polar) { return Knots(polar.Best.front().UpwindVmg); }
double UpwindVmgShare(const tPolar& polar) { return polar.Best.front().UpwindVmg / polar.Best.front().WindSpeed; }

struct tFigure {
  const char* Ship;
  const char* What;
  std::vector<double> WindSpeeds;  // m/s
  std::vector<double> AnglesDeg;
  std::function<double(const tPolar&)> Measure;
  double Low, High;  // the band
};

// A single figure x gets the band 0.8 x .. 1.2 x; a range a..b the band 0.8 a .. 1.2 b.
constexpr double Below = 0.8, Above = 1.2;
const std::vector<double> FairWind = {90.0, 120.0, 150.0};
const std::vector<double> Reaching = {90.0, 110.0, 130.0, 150.0};
const std::vector<double> Upwind = {50.0, 55.0, 60.0, 65.0, 70.0, 75.0, 80.0};

const tFigure Figures[] = {
    {"replicas/Ottar.ship", "average in a fair wind, 5-7 kn", {5.0}, FairWind, MeanSpeedKnots, 5.0 * Below, 7.0 * Above},
    {"replicas/Ottar.ship", "top speed, about 13 kn", {16.0}, Reaching, BestSpeedKnots, 13.0 * Below, 13.0 * Above},
    {"replicas/Skuldelev1-second-copy.ship", "average in a fair wind, 5-7 kn", {5.0}, FairWind, MeanSpeedKnots, 5.0 * Below,
     7.0 * Above},
    {"replicas/Skuldelev1-second-copy.ship", "top speed, about 13 kn", {16.0}, Reaching, BestSpeedKnots, 13.0 * Below,
     13.0 * Above},
    {"replicas/RoarEge.ship", "average in a fair wind, 4-5 kn", {5.0}, FairWind, MeanSpeedKnots, 4.0 * Below, 5.0 * Above},
    {"replicas/RoarEge.ship", "top speed, 8-10 kn", {16.0}, Reaching, BestSpeedKnots, 8.0 * Below, 10.0 * Above},
    {"replicas/Skuldelev5.ship", "beam and quarter wind, 5-6 kn", {5.0}, {90.0, 135.0}, MeanSpeedKnots, 5.0 * Below, 6.0 * Above},
    {"replicas/Skuldelev5.ship", "made good beating in a strong wind, just under 2 kn", {12.0}, Upwind, UpwindVmgKnots,
     1.9 * Below, 1.9 * Above},
    {"Knorr.ship", "made good to windward, 0.1 of the wind speed", {6.0}, Upwind, UpwindVmgShare, 0.1 * Below, 0.1 * Above},
    {"replicas/Ottar.ship", "made good to windward, 0.1 of the wind speed", {6.0}, Upwind, UpwindVmgShare, 0.1 * Below,
     0.1 * Above},
    {"replicas/Niagara.ship", "top speed, about 12 kn", {12.0}, Reaching, BestSpeedKnots, 12.0 * Below, 12.0 * Above},
    {"replicas/Leda.ship", "large, 13 kn", {12.0}, {110.0, 130.0, 150.0}, BestSpeedKnots, 13.0 * Below, 13.0 * Above},
    {"replicas/Leda.ship", "close-hauled, 10 kn", {12.0}, {70.0}, MeanSpeedKnots, 10.0 * Below, 10.0 * Above},
};

class CalibrationTest : public testing::TestWithParam<tFigure> {};

}  // namespace

TEST_P(CalibrationTest, FigureLiesInItsBand) {
  const tFigure& figure = GetParam();
  const tPolar polar = CalibratedPolar(figure.Ship, figure.WindSpeeds, figure.AnglesDeg);
  const double value = figure.Measure(polar);
  EXPECT_GE(value, figure.Low) << figure.Ship << ": " << figure.What;
  EXPECT_LE(value, figure.High) << figure.Ship << ": " << figure.What;
}

INSTANTIATE_TEST_SUITE_P(SeaTrials, CalibrationTest, testing::ValuesIn(Figures), [](const testing::TestParamInfo<tFigure>& info) {
  return "Figure" + std::to_string(info.index);
});

// Square rigs lie 60 to 75 degrees off the wind at their best speed made good, fore-and-aft rigs
// 45 to 60, in a moderate and in a fresh breeze. Each is tried from 10 degrees closer than its
// band to 5 beyond it.
TEST(CalibrationPointingTest, BestSpeedMadeGoodLiesWhereTheRigPoints) {
  struct tRig {
    const char* Ship;
    double LowDeg, HighDeg;
  };
  const tRig rigs[] = {{"Knorr.ship", 60.0, 75.0},   {"Cog.ship", 60.0, 75.0},     {"Brig.ship", 60.0, 75.0},
                       {"Frigate.ship", 60.0, 75.0}, {"Cutter.ship", 45.0, 60.0},  {"Caravel.ship", 45.0, 60.0},
                       {"Xebec.ship", 45.0, 60.0}};
  for (const tRig& rig : rigs) {
    std::vector<double> angles;
    for (double angle = rig.LowDeg - 10.0; angle <= rig.HighDeg + 5.0; angle += 5.0) angles.push_back(angle);
    const tPolar polar = CalibratedPolar(rig.Ship, {6.0, 10.0}, angles);
    for (const tPolarBest& best : polar.Best) {
      EXPECT_GE(best.UpwindAngleDeg, rig.LowDeg) << rig.Ship << " at " << best.WindSpeed << " m/s";
      EXPECT_LE(best.UpwindAngleDeg, rig.HighDeg) << rig.Ship << " at " << best.WindSpeed << " m/s";
    }
  }
}

// In a breeze and in a near gale no sample ship sails faster than the wind, and none passes
// Froude number 0.5 on her length: her own waves hold her back. Reaching, where she is fastest.
TEST(CalibrationPointingTest, NoSampleShipOutrunsTheWindOrItsWaves) {
  for (const auto& entry : fs::directory_iterator(Ships)) {
    if (entry.path().extension() != ".ship") continue;
    const std::string file = entry.path().filename().string();
    tWorld world;
    tShip ship(world);
    ship.LoadFromFile(entry.path().string());
    const double hullSpeed = 0.5 * std::sqrt(Gravity * ship.Hull->Length);  // m/s at Froude number 0.5
    const tPolar polar = CalibratedPolar(file, {8.0, 16.0}, {90.0, 120.0, 150.0});
    for (const tPolarPoint& point : Steady(polar)) {
      EXPECT_LT(point.Speed, point.WindSpeed) << file << " " << point.WindSpeed << " m/s at " << point.WindAngleDeg;
      EXPECT_LT(point.Speed, hullSpeed) << file << " " << point.WindSpeed << " m/s at " << point.WindAngleDeg;
    }
  }
}

// The replicas are files of the writer's own form, and the calibrated body floats each at the
// draught she was recorded at (0: none recorded).
TEST(ReplicaTest, KeepTheirBytesAndFloatAtTheirDraught) {
  struct tReplica {
    const char* File;
    double DraughtM;  // m
  };
  const tReplica replicas[] = {{"replicas/Ottar.ship", 1.0},   {"replicas/Skuldelev1-second-copy.ship", 1.3},
                               {"replicas/RoarEge.ship", 0.9}, {"replicas/Skuldelev5.ship", 0.6},
                               {"replicas/Niagara.ship", 0.0}, {"replicas/Leda.ship", 0.0}};
  for (const tReplica& replica : replicas) {
    const std::string bytes = ShipText(replica.File);
    tWorld world;
    tShip ship(world);
    ship.Physics = tPhysicsModel::Calibrated;
    std::istringstream in(bytes);
    LoadShipFromStream(ship, in);
    EXPECT_EQ(FormatShipFile(ship), bytes) << replica.File;
    if (replica.DraughtM > 0.0) {
      EXPECT_NEAR(ship.Hull->Draught, replica.DraughtM, 0.05 * replica.DraughtM) << replica.File;
    }
  }
}
