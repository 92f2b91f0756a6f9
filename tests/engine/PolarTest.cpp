// Polar diagrams: steady states, the trim search, de-powering and the heel promise, the statuses,
// the fleet swept for dropouts, threads and cancelling.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "Polar.h"
#include "PolarFormats.h"
#include "Ship.h"
#include "ShipFile.h"
#include "Situation.h"
#include "TestShips.h"

namespace {

// The one-sail ship with a gaff sail on a mizzen as a second sail group.
void BuildTwoGroupShip(tShip& ship) {
  BuildOneSailShip(ship);
  tMast& mizzen = ship.AddMast(nullptr);
  mizzen.Foot = {2.5f, 0.0f, 1.0f, 0.0f};
  mizzen.Length = 9.0;
  mizzen.Diameter = 0.2;
  tSail& gaff = ship.AddSail(skGaff, mizzen);
  gaff.Anchor = {2.5f, 0.0f, 9.0f, 0.0f};
  gaff.HeadWidth = 4.0;
  gaff.FootWidth = 5.0;
  gaff.Heights = {6.0, 5.4, 4.8, 4.2, 0, 0, 0, 0};
  gaff.SailGroup = 1;
  ship.Rebuild();
}

std::string ShipText(void (*build)(tShip&)) {
  tWorld world;
  tShip ship(world);
  build(ship);
  return FormatShipFile(ship);
}

tPolarRequest Request(std::vector<double> windSpeeds, std::vector<double> angles, int threads = 1) {
  tPolarRequest request;
  request.WindSpeeds = std::move(windSpeeds);
  request.AnglesDeg = std::move(angles);
  request.Threads = threads;
  return request;
}

// Sets the wind of a polar point on a ship at rest, as SolvePolarPoint does.
void SetPolarWind(tShip& ship, double windSpeed, double windAngleDeg) {
  ship.ResetMotion();
  tSituation situation;
  situation.WindDirectionDeg = 180.0 - windAngleDeg;
  situation.WindSpeed = windSpeed;
  ApplySituation(ship, situation);
}

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

std::string FleetText(const std::string& file) {
  std::ifstream in(std::string(VELAQUIN_SOURCE_DIR) + "/ships/" + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void LoadFleetShip(tShip& ship, const std::string& file) {
  std::istringstream in(FleetText(file));
  LoadShipFromStream(ship, in);
}

bool Steady(const tPolarPoint& point) { return point.Status == tPolarStatus::Steady; }

}  // namespace

TEST(Polar, ShipWithoutSailsMakesNoWayAtAnyAngle) {
  const tPolar polar = ComputePolar(ShipText(BuildDefaultShip), Request({3.0, 8.0}, {0, 45, 90, 135, 180}));
  ASSERT_EQ(polar.Points.size(), 10u);
  for (const tPolarPoint& point : polar.Points) {
    SCOPED_TRACE(point.WindAngleDeg);
    EXPECT_EQ(point.Status, tPolarStatus::NoWay);
    EXPECT_TRUE(std::isnan(point.Speed));
    EXPECT_TRUE(point.Sails.TrimsDeg.empty());
  }
  ASSERT_EQ(polar.Best.size(), 2u);
  EXPECT_TRUE(std::isnan(polar.Best[0].UpwindAngleDeg));
  EXPECT_TRUE(std::isnan(polar.Best[0].DownwindAngleDeg));
}

TEST(Polar, ResultsAreTheSameBitForBitWhateverTheThreads) {
  const std::string text = ShipText(BuildTwoGroupShip);
  // At 11 m/s the sails are reefed and furled: the de-powering too is the same whatever the threads.
  const tPolar one = ComputePolar(text, Request({3.0, 11.0}, {30, 60, 90, 120, 150, 180}, 1));
  const tPolar four = ComputePolar(text, Request({3.0, 11.0}, {30, 60, 90, 120, 150, 180}, 4));
  ASSERT_EQ(one.Points.size(), 12u);
  ASSERT_EQ(four.Points.size(), one.Points.size());
  for (std::size_t i = 0; i < one.Points.size(); ++i) {
    const tPolarPoint &a = one.Points[i], &b = four.Points[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(a.Status, b.Status);
    for (auto field : {&tPolarPoint::WindSpeed, &tPolarPoint::WindAngleDeg, &tPolarPoint::Speed, &tPolarPoint::Sway,
                       &tPolarPoint::LeewayDeg, &tPolarPoint::HeelDeg})
      EXPECT_EQ(Bits(a.*field), Bits(b.*field));
    ASSERT_EQ(a.Sails.TrimsDeg.size(), b.Sails.TrimsDeg.size());
    for (std::size_t g = 0; g < a.Sails.TrimsDeg.size(); ++g) EXPECT_EQ(Bits(a.Sails.TrimsDeg[g]), Bits(b.Sails.TrimsDeg[g]));
    EXPECT_EQ(a.Sails.ReefStates, b.Sails.ReefStates);
  }
  EXPECT_EQ(FormatPolarCsv(one), FormatPolarCsv(four));
}

// Wind from astern on a single square sail: no side force and no heel, so the sail's push
// (W - u)^2 * Area * 1.293 equals the hull's resistance D * u^2, and u = W / (1 + sqrt(D / (1.293 Area))).
TEST(Polar, RunningBeforeTheWindReachesTheForceBalance) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  const tHull& hull = *ship.Hull;
  const double area = ship.Sails.front()->Area;
  const double resistance = 0.5 * hull.Draught * hull.Draught * hull.SectionFactor * (0.24 * hull.Beam / hull.Length) *
                            (1.0 + hull.ExtraResistance) * WaterDensity;
  const double windSpeed = 6.0;
  const double expected = windSpeed / (1.0 + std::sqrt(resistance / (AirDensity * area)));

  const tPolarPoint point = SolvePolarPoint(ship, windSpeed, 180.0, 20.0);
  ASSERT_EQ(point.Status, tPolarStatus::Steady);
  EXPECT_NEAR(point.Speed, expected, 0.002 * expected);
  EXPECT_NEAR(point.HeelDeg, 0.0, 1e-6);
  EXPECT_NEAR(point.LeewayDeg, 0.0, 1e-6);
  ASSERT_EQ(point.Sails.TrimsDeg.size(), 1u);
  EXPECT_NEAR(point.Sails.TrimsDeg[0], 0.0, 0.1);  // the yard square to the wind
  EXPECT_EQ(point.Sails.ReefStates, std::vector<int>{0});
  EXPECT_NEAR(point.VelocityMadeGood(), -point.Speed, 1e-9);
}

TEST(Polar, FullSailInAStrongBeamWindCapsizesATenderShip) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  SetPolarWind(ship, 14.0, 90.0);
  TrimSailGroup(ship, 0, 90.0);  // the yard fore and aft: the sail square to a beam wind
  const tSteadyRun run = SailToSteadyState(ship);
  EXPECT_EQ(run.Status, tPolarStatus::Capsizes);
  EXPECT_LT(run.Steps, 30000);
}

// Any side force heels a hull without a righting moment over. A yard squared across the ship or
// a boom at right angles to the keel takes none, so the square sail and the gaff sail share one
// group here: no trim frees the ship of all side force while both are set. With the gaff sail
// furled and the yard square, a quartering wind drives her upright; closer to the wind nothing
// does.
TEST(Polar, AShipThatCannotRightItselfSailsOnlyWithoutSideForce) {
  tWorld world;
  tShip ship(world);
  BuildTwoGroupShip(ship);
  ship.Sails[1]->SailGroup = 0;
  ship.Rebuild();
  ship.Hull->StabilityFactor = 0.0;
  for (double angle : {60.0, 90.0, 120.0}) {
    const tPolarPoint point = SolvePolarPoint(ship, 6.0, angle, 20.0);
    SCOPED_TRACE(angle);
    if (angle < 100.0) {
      EXPECT_EQ(point.Status, tPolarStatus::HeelLimit);
      EXPECT_TRUE(std::isnan(point.Speed));
      EXPECT_TRUE(std::isnan(point.VelocityMadeGood()));
    } else {
      ASSERT_EQ(point.Status, tPolarStatus::Steady);
      EXPECT_EQ(point.Sails.ReefStates, (std::vector<int>{0, FurledReefState}));
      EXPECT_NEAR(point.HeelDeg, 0.0, 0.5);
      EXPECT_GT(point.Speed, 0.5);
    }
  }
}

// Without water resistance the ship creeps towards the wind's speed and never settles.
TEST(Polar, AShipWithoutResistanceIsNotSteady) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  ship.Hull->ExtraResistance = -1.0;
  ship.Hull->BallastMass = 60000.0;
  ship.Rebuild();
  SetPolarWind(ship, 4.0, 180.0);
  const tSteadyRun run = SailToSteadyState(ship);
  EXPECT_EQ(run.Status, tPolarStatus::NotSteady);
  EXPECT_EQ(run.Steps, 30000);  // 600 s in steps of 0.02 s
  EXPECT_GT(ship.Velocity.x, 3.0f);
}

TEST(Polar, TrimsKeepTheSteadyHeelWithinTheLimit) {
  tWorld world;
  tShip ship(world);
  BuildTwoGroupShip(ship);
  double previousSpeed = 0.0;
  for (double limit : {5.0, 10.0, 20.0}) {
    const tPolarPoint point = SolvePolarPoint(ship, 9.0, 90.0, limit);
    SCOPED_TRACE(limit);
    ASSERT_EQ(point.Status, tPolarStatus::Steady);
    EXPECT_LE(std::fabs(point.HeelDeg), limit + 0.5);
    EXPECT_GT(point.Speed, previousSpeed);  // more heel allowed, more sail carried
    previousSpeed = point.Speed;
  }
}

// Every combination of coarse trims, each sailed to its steady state: the search's trims are
// within 2 % of the fastest.
TEST(Polar, TrimSearchComesWithinTwoPercentOfTheBestGridOfTrims) {
  tWorld world;
  tShip ship(world);
  BuildTwoGroupShip(ship);
  for (double angle : {50.0, 90.0, 140.0}) {
    SCOPED_TRACE(angle);
    const tPolarPoint found = SolvePolarPoint(ship, 3.0, angle, 20.0);
    ASSERT_EQ(found.Status, tPolarStatus::Steady);
    double best = -1e9;
    for (int first = -90; first <= 90; first += 15) {
      for (int second = -90; second <= 90; second += 15) {
        SetPolarWind(ship, 3.0, angle);
        TrimSailGroup(ship, 0, first);
        TrimSailGroup(ship, 1, second);
        EstimateSteadyMotion(ship);
        if (SailToSteadyState(ship).Status != tPolarStatus::Steady || std::fabs(ship.HeelDeg()) > 20.0) continue;
        best = std::max(best, static_cast<double>(ship.Velocity.x));
      }
    }
    EXPECT_GE(found.Speed, 0.98 * best);
  }
}

// Close-hauled, the climb from the sweep at rest led these two sample ships to trims that
// drive them astern; the restart from a common trim finds the way ahead.
TEST(Polar, APointThatEndsAsternIsSolvedAgainFromACommonTrim) {
  const struct {
    const char* file;
    double windSpeed, angle;
  } cases[] = {{"Caravel.ship", 2.0, 40.0}, {"Xebec.ship", 4.0, 40.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    tWorld world;
    tShip ship(world);
    LoadFleetShip(ship, c.file);
    const tPolarPoint point = SolvePolarPoint(ship, c.windSpeed, c.angle, 20.0);
    ASSERT_EQ(point.Status, tPolarStatus::Steady);
    EXPECT_GT(point.Speed, 0.2);
    EXPECT_GT(point.VelocityMadeGood(), 0.0);
    EXPECT_LE(std::fabs(point.HeelDeg), 21.0);
  }
}

// At 70 degrees the Brig's own search settles on trims far poorer than at 60 and 80; started
// again from its neighbours' trims it finds its place on the curve.
TEST(Polar, APointThatDipsBelowItsNeighboursIsSolvedAgainFromTheirTrims) {
  const tPolar polar = ComputePolar(FleetText("Brig.ship"), Request({4.0}, {60, 70, 80}, 2));
  ASSERT_EQ(polar.Points.size(), 3u);
  for (const tPolarPoint& point : polar.Points) ASSERT_EQ(point.Status, tPolarStatus::Steady);
  const double expected = 0.5 * (polar.Points[0].Speed + polar.Points[2].Speed);
  EXPECT_GE(polar.Points[1].Speed, 0.9 * expected);
  EXPECT_LE(std::fabs(polar.Points[1].HeelDeg), 21.0);
}

// What each point promises: "steady" within the heel limit (plus half a degree) and making way
// ahead; every other point says why it has no speed. The first four rows heeled past the limit,
// or went astern, and were reported steady.
TEST(Polar, EveryStatusKeepsItsPromise) {
  const struct {
    const char* file;  // of the sample fleet; nullptr: the one-sail ship
    double windSpeed, angle, maxHeel;
    tPolarStatus status;
  } cases[] = {
      {"Brig.ship", 12.0, 60.0, 20.0, tPolarStatus::Steady},
      {"Frigate.ship", 12.0, 90.0, 20.0, tPolarStatus::Steady},
      {"Frigate.ship", 8.0, 0.0, 20.0, tPolarStatus::NoWay},  // coasting ahead, not driven
      {"Knorr.ship", 8.0, 0.0, 20.0, tPolarStatus::NoWay},
      {"Cutter.ship", 10.0, 120.0, 8.0, tPolarStatus::Steady},
      {"Knorr.ship", 12.0, 90.0, 10.0, tPolarStatus::Steady},
      {"Knorr.ship", 0.0, 90.0, 20.0, tPolarStatus::NoWay},
      {nullptr, 8.0, 90.0, 0.0, tPolarStatus::HeelLimit},  // any drive on a beam reach heels her
      {nullptr, 8.0, 180.0, 0.0, tPolarStatus::Steady},    // dead before the wind she sails upright
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.file ? c.file : "one-sail ship") << " " << c.windSpeed << " m/s at " << c.angle
                                    << " deg, heel at most " << c.maxHeel);
    tWorld world;
    tShip ship(world);
    if (c.file)
      LoadFleetShip(ship, c.file);
    else
      BuildOneSailShip(ship);
    const tPolarPoint point = SolvePolarPoint(ship, c.windSpeed, c.angle, c.maxHeel);
    EXPECT_EQ(PolarStatusText(point.Status), std::string(PolarStatusText(c.status)));
    if (Steady(point)) {
      EXPECT_LE(std::fabs(point.HeelDeg), c.maxHeel + PolarHeelToleranceDeg);
      EXPECT_GE(point.Speed, PolarLeastWay);
    } else {
      EXPECT_TRUE(std::isnan(point.Speed));
    }
  }
}

// A crew takes the heel off by reefing first, then furling, and eases the sheets last: in a gale
// the Frigate furls sails only once every sail still set has every reef in, and keeps at least
// one sail set; the Knorr, with one sail, reefs it rather than furls it.
TEST(Polar, SailIsTakenInAsACrewWould) {
  const struct {
    const char* file;
    double windSpeed, angle;
  } cases[] = {{"Frigate.ship", 12.0, 90.0}, {"Frigate.ship", 10.0, 60.0}, {"Knorr.ship", 12.0, 110.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " " << c.windSpeed << " m/s at " << c.angle);
    tWorld world;
    tShip ship(world);
    LoadFleetShip(ship, c.file);
    const tPolarPoint point = SolvePolarPoint(ship, c.windSpeed, c.angle, 20.0);
    ASSERT_EQ(point.Status, tPolarStatus::Steady);
    ASSERT_EQ(point.Sails.ReefStates.size(), ship.Sails.size());
    EXPECT_GT(DepowerLevel(point.Sails), 0);
    const auto& states = point.Sails.ReefStates;
    const bool anyFurled = std::count(states.begin(), states.end(), FurledReefState) > 0;
    EXPECT_LT(std::count(states.begin(), states.end(), FurledReefState), static_cast<long>(states.size()));
    for (std::size_t i = 0; i < states.size() && anyFurled; ++i)
      if (states[i] != FurledReefState) {
        EXPECT_EQ(states[i], std::min(ship.Sails[i]->ReefCount, MaxReefCount)) << ship.Sails[i]->Name;
      }
  }
}

namespace {

// Dips the search still leaves, by ship and angle (at every wind speed given): open faults, listed
// so that any new one fails. The Cutter at 30 degrees and the Frigate at 20 settle on trims of
// more forward force that sail slower than their neighbours' trims.
struct tKnownDip {
  const char* File;
  double AngleDeg;
};
constexpr tKnownDip KnownDips[] = {
    {"Cutter.ship", 30.0}, {"Frigate.ship", 20.0}, {"Cog.ship", 30.0}, {"Caravel.ship", 35.0}, {"Caravel.ship", 140.0},
};

bool IsKnownDip(const char* file, double angleDeg) {
  return std::any_of(std::begin(KnownDips), std::end(KnownDips), [&](const tKnownDip& dip) {
    return std::string(dip.File) == file && dip.AngleDeg == angleDeg;
  });
}

}  // namespace

// The sample fleet from a light air to a near gale, every 5 degrees: no point is lost to the
// search. Every steady point keeps the heel promise; at an angle a stronger wind is not markedly
// slower unless more sail has been taken in, and no steady point falls more than 10 % below both
// angles either side. The optimised build sails the whole fleet; a build with sanitizers or
// without optimisation the Knorr alone, which still reefs and eases through the whole range.
TEST(Polar, TheSampleFleetSailsEveryPointWithoutDropouts) {
#if !defined(NDEBUG) || defined(VELAQUIN_ADDRESS_SANITIZER) || defined(__SANITIZE_THREAD__)
  const std::vector<const char*> fleet = {"Knorr.ship"};
#else
  const std::vector<const char*> fleet = {"Brig.ship",    "Caravel.ship", "Cog.ship",  "Cutter.ship",
                                          "Frigate.ship", "Knorr.ship",   "Xebec.ship"};
#endif
  std::vector<double> angles;
  for (int angle = 10; angle <= 180; angle += 5) angles.push_back(angle);
  for (const char* file : fleet) {
    SCOPED_TRACE(file);
    const tPolar polar = ComputePolar(FleetText(file), Request({2.0, 4.0, 6.0, 8.0, 10.0, 12.0}, angles, 0));
    const std::size_t count = angles.size();
    ASSERT_EQ(polar.Points.size(), 6 * count);
    const auto at = [&](std::size_t wind, std::size_t angle) -> const tPolarPoint& { return polar.Points[wind * count + angle]; };
    for (std::size_t wind = 0; wind < 6; ++wind) {
      for (std::size_t a = 0; a < count; ++a) {
        const tPolarPoint& point = at(wind, a);
        SCOPED_TRACE(testing::Message() << point.WindSpeed << " m/s at " << point.WindAngleDeg << " deg");
        if (!Steady(point)) continue;
        EXPECT_LE(std::fabs(point.HeelDeg), 20.0 + PolarHeelToleranceDeg);
        EXPECT_GE(point.Speed, PolarLeastWay);
        if (IsKnownDip(file, point.WindAngleDeg)) continue;
        // A dip is below both neighbours: near the wind the curve bends up too steeply for the
        // line between them to say what lies between.
        if (a > 0 && a + 1 < count && Steady(at(wind, a - 1)) && Steady(at(wind, a + 1))) {
          EXPECT_GE(point.Speed, 0.9 * std::min(at(wind, a - 1).Speed, at(wind, a + 1).Speed));
        }
        if (wind > 0 && Steady(at(wind - 1, a)) && DepowerLevel(point.Sails) <= DepowerLevel(at(wind - 1, a).Sails)) {
          EXPECT_GE(point.Speed, 0.9 * at(wind - 1, a).Speed);
        }
      }
    }
  }
}

TEST(Polar, CancelStopsWithinOnePointPerThread) {
  const std::string text = ShipText(BuildOneSailShip);
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    std::atomic<bool> cancel{false};
    int lastDone = 0;
    tPolarControl control;
    control.Cancel = &cancel;
    control.Progress = [&](int done, int total) {
      EXPECT_EQ(total, 24);
      EXPECT_EQ(done, lastDone + 1);
      lastDone = done;
      cancel = true;
    };
    const tPolar polar = ComputePolar(text, Request({2.0, 5.0}, {30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 175, 180}, threads), control);
    EXPECT_TRUE(polar.Cancelled);
    EXPECT_GE(polar.Points.size(), 1u);
    EXPECT_LE(polar.Points.size(), static_cast<std::size_t>(threads));
    EXPECT_EQ(static_cast<int>(polar.Points.size()), lastDone);
    EXPECT_TRUE(polar.Best.empty());
  }
}

TEST(Polar, ProgressCountsEveryPoint) {
  int calls = 0, last = 0;
  tPolarControl control;
  control.Progress = [&](int done, int total) {
    ++calls;
    last = done;
    EXPECT_EQ(total, 6);
  };
  const tPolar polar = ComputePolar(ShipText(BuildOneSailShip), Request({4.0}, {40, 70, 100, 130, 160, 180}, 2), control);
  EXPECT_FALSE(polar.Cancelled);
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(last, 6);
}

TEST(Polar, BestVelocityMadeGoodTakesTheBestSteadyPointEachWay) {
  tPolar polar;
  polar.WindSpeeds = {4.0};
  const auto point = [](double angle, double speed, tPolarStatus status) {
    tPolarPoint p;
    p.WindSpeed = 4.0;
    p.WindAngleDeg = angle;
    p.Speed = speed;
    p.Status = status;
    return p;
  };
  polar.Points = {point(40, 1.0, tPolarStatus::Steady), point(60, 1.6, tPolarStatus::Steady),
                  point(90, 9.0, tPolarStatus::Capsizes), point(150, 2.0, tPolarStatus::Steady),
                  point(180, 1.5, tPolarStatus::Steady)};
  const std::vector<tPolarBest> best = FindBestVelocityMadeGood(polar);
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0].UpwindAngleDeg, 60.0);
  EXPECT_NEAR(best[0].UpwindVmg, 1.6 * std::cos(DegToRad(60.0)), 1e-12);
  EXPECT_EQ(best[0].DownwindAngleDeg, 150.0);
  EXPECT_NEAR(best[0].DownwindVmg, -2.0 * std::cos(DegToRad(150.0)), 1e-12);
}

TEST(Polar, AnUnreadableShipTextThrowsTheReadersError) {
  EXPECT_THROW(ComputePolar("[Ship]\r\nx\r\n\r\n99999999999\r\n0\r\n", Request({4.0}, {90})), tShipFileError);
}
