// The calibrated model's hull form: its hydrostatics and its resistance behave as a ship's do.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HullForm.h"
#include "Vector.h"

namespace {

// A hull like the Knorr's: 16 m by 4.8 m by 2.1 m, profile 2, 15.5 t, centre of gravity 0.9 m up.
tHullFormInput KnorrLike() { return {16.0, 4.8, 2.1, 2.0, 15500.0, 0.9}; }

}  // namespace

TEST(HullFormTest, FloatsDeeperAsTheLoadGrowsAndStaysWithinItsDimensions) {
  for (double profile : {0.7, 1.0, 1.7, 3.0}) {
    tHullFormInput input = KnorrLike();
    input.ProfileShape = profile;
    double previousDraught = 0.0, previousDeckEdge = 90.0;
    for (double mass : {5000.0, 10000.0, 20000.0, 30000.0}) {
      input.Mass = mass;
      const tHullForm form = ComputeHullForm(input);
      ASSERT_TRUE(form.Afloat) << profile << " " << mass;
      EXPECT_DOUBLE_EQ(form.Volume, mass / SeaWaterDensity);
      EXPECT_GT(form.Draught, previousDraught) << profile << " " << mass;
      EXPECT_LT(form.Draught, input.Height);
      EXPECT_LT(form.DeckEdgeHeelDeg, previousDeckEdge) << "less freeboard, the deck edge goes under sooner";
      EXPECT_LE(form.WaterlineLength, input.Length);
      EXPECT_LE(form.WaterlineBeam, input.Beam);
      for (double coefficient : {form.MidshipCoefficient, form.PrismaticCoefficient, form.WaterplaneCoefficient}) {
        EXPECT_GT(coefficient, 0.0);
        EXPECT_LT(coefficient, 1.0);
      }
      // The displaced volume fits in the box of the waterline.
      EXPECT_LT(form.Volume, form.WaterlineLength * form.WaterlineBeam * form.Draught);
      previousDraught = form.Draught;
      previousDeckEdge = form.DeckEdgeHeelDeg;
    }
  }
}

// The righting lever of the heeled body (its centre of buoyancy) and the metacentric height from
// the waterplane are computed independently; at small heels they must agree.
TEST(HullFormTest, RightingLeverStartsWithTheMetacentricHeight) {
  for (double gravityHeight : {0.6, 0.9, 1.2}) {
    tHullFormInput input = KnorrLike();
    input.GravityHeight = gravityHeight;
    const tHullForm form = ComputeHullForm(input);
    const double heel = DegToRad(RightingLeverStepDeg);
    EXPECT_NEAR(form.RightingLeverAt(heel) / std::sin(heel), form.MetacentricHeight, 0.03 * std::fabs(form.MetacentricHeight) + 0.01)
        << gravityHeight;
  }
  // Raising the centre of gravity lowers the metacentric height by as much.
  tHullFormInput higher = KnorrLike();
  higher.GravityHeight += 0.25;
  EXPECT_NEAR(ComputeHullForm(KnorrLike()).MetacentricHeight - ComputeHullForm(higher).MetacentricHeight, 0.25, 1e-9);
}

TEST(HullFormTest, RightsTheShipUntilTheAngleOfVanishingStability) {
  const tHullForm form = ComputeHullForm(KnorrLike());
  ASSERT_GT(form.MetacentricHeight, 0.0);
  EXPECT_EQ(form.RightingLeverAt(0.0), 0.0);
  const double vanishing = form.VanishingStabilityDeg;
  EXPECT_GT(vanishing, form.DeckEdgeHeelDeg);
  for (double heelDeg = 1.0; heelDeg < 180.0; heelDeg += 1.0) {
    const double lever = form.RightingLeverAt(DegToRad(heelDeg));
    if (heelDeg < vanishing - 1.0) {
      EXPECT_GT(lever, 0.0) << heelDeg;
    } else if (heelDeg > vanishing + 1.0) {
      EXPECT_LT(lever, 0.0) << heelDeg;
    }
    // A heel to starboard is the mirror of one to port, and a full turn is upright again.
    EXPECT_DOUBLE_EQ(form.RightingLeverAt(-DegToRad(heelDeg)), -lever) << heelDeg;
    EXPECT_NEAR(form.RightingLeverAt(DegToRad(heelDeg + 360.0)), lever, 1e-6) << heelDeg;
  }
  // The lever falls off past deck-edge immersion: its greatest value lies beyond it, well before
  // the angle of vanishing stability.
  double largestDeg = 0.0, largest = 0.0;
  for (double heelDeg = 0.0; heelDeg <= 180.0; heelDeg += 1.0)
    if (const double lever = form.RightingLeverAt(DegToRad(heelDeg)); lever > largest) {
      largest = lever;
      largestDeg = heelDeg;
    }
  EXPECT_GT(largestDeg, form.DeckEdgeHeelDeg);
  EXPECT_LT(largestDeg, vanishing - 20.0);
}

// With a slightly negative metacentric height the flaring sides right her once heeled: she lolls
// to one side and capsizes only far beyond.
TEST(HullFormTest, ATenderShipLollsAndDoesNotCapsize) {
  tHullFormInput tender = KnorrLike();
  const tHullForm upright = ComputeHullForm(tender);
  tender.GravityHeight += upright.MetacentricHeight + 0.05;
  const tHullForm form = ComputeHullForm(tender);
  EXPECT_NEAR(form.MetacentricHeight, -0.05, 1e-9);
  EXPECT_LT(form.RightingLeverAt(DegToRad(4.0)), 0.0);
  EXPECT_GT(form.RightingLeverAt(DegToRad(40.0)), 0.0);
  EXPECT_GT(form.VanishingStabilityDeg, 60.0);
}

TEST(HullFormTest, ACrankShipAndAFounderingShipHaveNoRangeOfStability) {
  tHullFormInput crank = KnorrLike();
  crank.GravityHeight = 3.0;  // above the deck
  const tHullForm upset = ComputeHullForm(crank);
  EXPECT_LT(upset.MetacentricHeight, 0.0);
  EXPECT_EQ(upset.VanishingStabilityDeg, 0.0);
  EXPECT_LT(upset.RightingLeverAt(DegToRad(4.0)), 0.0);

  tHullFormInput overloaded = KnorrLike();
  overloaded.Mass = 200000.0;  // more than the closed hull displaces
  const tHullForm sunk = ComputeHullForm(overloaded);
  EXPECT_FALSE(sunk.Afloat);
  EXPECT_GT(sunk.Draught, overloaded.Height);
  EXPECT_EQ(sunk.VanishingStabilityDeg, 0.0);
  EXPECT_EQ(sunk.RightingLeverAt(DegToRad(30.0)), 0.0);
}

TEST(HullFormTest, DimensionsThatDescribeNoBodyGiveNoNumbersAndNoHang) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (tHullFormInput input : {tHullFormInput{0.0, 4.8, 2.1, 2.0, 15500.0, 0.9}, tHullFormInput{16.0, 4.8, 2.1, 0.0, 15500.0, 0.9},
                               tHullFormInput{16.0, 4.8, 2.1, 2.0, 0.0, 0.9}, tHullFormInput{16.0, nan, 2.1, 2.0, 15500.0, 0.9},
                               tHullFormInput{16.0, 4.8, 2.1, 2.0, 15500.0, nan}}) {
    const tHullForm form = ComputeHullForm(input);
    EXPECT_FALSE(form.Afloat);
    EXPECT_TRUE(std::isnan(form.Draught));
    EXPECT_TRUE(std::isnan(form.RightingLeverAt(0.3)));
  }
}

TEST(HullFormTest, FrictionFollowsTheCorrelationLine) {
  EXPECT_NEAR(FrictionCoefficient(1e7), 0.075 / 25.0, 1e-15);
  EXPECT_NEAR(FrictionCoefficient(1e9), 0.075 / 49.0, 1e-15);
  for (double reynolds = 1e5; reynolds < 1e10; reynolds *= 3.0)
    EXPECT_GT(FrictionCoefficient(reynolds), FrictionCoefficient(reynolds * 3.0)) << reynolds;
  // Slower flows keep the value at 1e5 instead of growing without bound towards 100.
  EXPECT_EQ(FrictionCoefficient(50.0), FrictionCoefficient(1e5));
}

// Resistance grows with speed, slowly (with the square of the speed, from friction) at low
// Froude numbers and steeply past hull speed, where wave making takes over and speed saturates.
TEST(HullFormTest, ResistanceGrowsWithSpeedAndSteeplyPastHullSpeed) {
  for (tHullFormInput input : {KnorrLike(), tHullFormInput{45.7, 12.2, 7.0, 1.7, 1232000.0, 3.3},
                               tHullFormInput{17.3, 2.6, 1.1, 1.8, 7000.0, 0.6}}) {
    const tHullForm form = ComputeHullForm(input);
    const double L = form.WaveMakingLength;
    double previous = 0.0;
    for (double fn = 0.02; fn < 0.7; fn += 0.01) {
      const double resistance = HullResistance(form, fn * std::sqrt(Gravity * L));
      EXPECT_GT(resistance, previous) << input.Length << " Fn " << fn;
      previous = resistance;
    }
    const auto perSpeedSquared = [&](double fn) {
      const double speed = fn * std::sqrt(Gravity * L);
      return HullResistance(form, speed) / (speed * speed);
    };
    // Friction alone: resistance over speed squared stays nearly flat.
    EXPECT_LT(perSpeedSquared(0.2) / perSpeedSquared(0.1), 1.2) << input.Length;
    // Past hull speed it grows, faster and faster.
    EXPECT_GT(perSpeedSquared(0.45) / perSpeedSquared(0.35), 1.4) << input.Length;
    for (double fn = 0.4; fn < 0.7; fn += 0.05)
      EXPECT_GT(perSpeedSquared(fn + 0.05) / perSpeedSquared(fn), 1.2) << input.Length << " Fn " << fn;
    // Wave making has no step where the published formula ends.
    EXPECT_NEAR(WaveResistance(form, 0.4 + 1e-9) / WaveResistance(form, 0.4 - 1e-9), 1.0, 1e-6) << input.Length;
  }
}
