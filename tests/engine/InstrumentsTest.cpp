// The instruments read the model's state as a helmsman would.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Instruments.h"
#include "Ship.h"
#include "Situation.h"
#include "TestShips.h"

namespace {

struct tReadingCase {
  const char* What;
  tSituation Situation;
  tInstrumentReadings Expected;  // angles in degrees, speeds in m/s
};

// The classic cases: abeam, close-hauled with leeway, running.
class InstrumentReadingTest : public testing::TestWithParam<tReadingCase> {};

TEST_P(InstrumentReadingTest, ReadsTheState) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  ApplySituation(ship, GetParam().Situation);
  const tInstrumentReadings r = ReadInstruments(ship);
  const tInstrumentReadings& e = GetParam().Expected;
  // Angles agree round the circle (180 and -179.9999 are neighbours), within 0.001 degrees.
  const auto angle = [](double actual, double expected) { return std::fabs(std::remainder(actual - expected, 360.0)); };
  constexpr double speed = 1e-5;
  EXPECT_LT(angle(r.HeadingDeg, e.HeadingDeg), 1e-3);
  EXPECT_LT(angle(r.CourseOverGroundDeg, e.CourseOverGroundDeg), 1e-3);
  EXPECT_NEAR(r.SpeedThroughWater, e.SpeedThroughWater, speed);
  EXPECT_NEAR(r.SpeedOverGround, e.SpeedOverGround, speed);
  EXPECT_LT(angle(r.LeewayDeg, e.LeewayDeg), 1e-3);
  EXPECT_LT(angle(r.TrueWindAngleDeg, e.TrueWindAngleDeg), 1e-3);
  EXPECT_NEAR(r.TrueWindSpeed, e.TrueWindSpeed, speed);
  EXPECT_LT(angle(r.ApparentWindAngleDeg, e.ApparentWindAngleDeg), 1e-3);
  EXPECT_NEAR(r.ApparentWindSpeed, e.ApparentWindSpeed, speed);
  EXPECT_LT(angle(r.HeelDeg, e.HeelDeg), 1e-3);
  EXPECT_NEAR(r.VelocityMadeGood, e.VelocityMadeGood, speed);
  EXPECT_NEAR(r.RateOfTurnDegS, e.RateOfTurnDegS, 1e-9);
  // The ranges hold.
  for (const double a : {r.LeewayDeg, r.TrueWindAngleDeg, r.ApparentWindAngleDeg}) {
    EXPECT_GT(a, -180.0);
    EXPECT_LE(a, 180.0);
  }
  EXPECT_GE(r.CourseOverGroundDeg, 0.0);
  EXPECT_LT(r.CourseOverGroundDeg, 360.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstrumentReadingTest,
    testing::Values(
        tReadingCase{"AtRestInACalm", {}, {}},
        // Heading 90 (along world y, her port side towards world -x), the wind blowing towards
        // world x: it comes over her port beam.
        tReadingCase{"BeamReach",
                     {.SpeedX = 3, .HeadingDeg = 90, .WindDirectionDeg = 0, .WindSpeed = 4},
                     {.HeadingDeg = 90, .CourseOverGroundDeg = 90, .SpeedThroughWater = 3, .SpeedOverGround = 3,
                      .TrueWindAngleDeg = 90, .TrueWindSpeed = 4, .ApparentWindAngleDeg = 53.130102,
                      .ApparentWindSpeed = 5}},
        // Heading 0 into a wind blowing towards 180, making leeway to starboard and turning to port.
        tReadingCase{"CloseHauledWithLeeway",
                     {.SpeedX = 4, .SpeedY = -1, .RateOfTurnDeg = 2, .HeelDeg = -12, .WindDirectionDeg = 225,
                      .WindSpeed = 6},
                     {.HeadingDeg = 0, .CourseOverGroundDeg = 345.963757, .SpeedThroughWater = 4,
                      .SpeedOverGround = 4.1231056, .LeewayDeg = -14.036243, .TrueWindAngleDeg = 45,
                      .TrueWindSpeed = 6, .ApparentWindAngleDeg = 21.474591, .ApparentWindSpeed = 8.8575304,
                      .HeelDeg = -12, .VelocityMadeGood = 2.1213203, .RateOfTurnDegS = 2}},
        // Running dead before it: the speed made good to windward is negative.
        tReadingCase{"Running",
                     {.SpeedX = 2.5, .HeadingDeg = 270, .WindDirectionDeg = 270, .WindSpeed = 8},
                     {.HeadingDeg = 270, .CourseOverGroundDeg = 270, .SpeedThroughWater = 2.5, .SpeedOverGround = 2.5,
                      .TrueWindAngleDeg = 180, .TrueWindSpeed = 8, .ApparentWindAngleDeg = 180,
                      .ApparentWindSpeed = 5.5, .VelocityMadeGood = -2.5}}),
    [](const auto& info) { return std::string(info.param.What); });

}  // namespace
