/*
 * Checks numeric helpers against values worked by hand: powers, signs, vector products and degree
 * conversion. A table of cases feeds one parameterised body for the powers. The remaining checks
 * are plain tests that each call the helpers directly and share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Vector.h"

struct PowerCase {
  float base, exponent, expected;
};

class PowerTest : public testing::TestWithParam<PowerCase> {};

TEST_P(PowerTest, FollowsTheModelsRules) {
  const PowerCase& c = GetParam();
  EXPECT_FLOAT_EQ(Power(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
}

INSTANTIATE_TEST_SUITE_P(Cases, PowerTest,
                         testing::Values(PowerCase{0.0f, 0.0f, 1.0f},     // zero exponent
                                         PowerCase{5.0f, 0.0f, 1.0f},
                                         PowerCase{0.0f, 1.7f, 0.0f},     // zero base, positive exponent
                                         PowerCase{3.0f, 4.0f, 81.0f},    // integral: multiplication
                                         PowerCase{-2.0f, 3.0f, -8.0f},   // integral works for negative bases
                                         PowerCase{2.0f, -2.0f, 0.25f},
                                         PowerCase{2.0f, 1.7f, 3.2490096f},  // exp and ln
                                         PowerCase{4.0f, 1.7f, 10.556063f}));

// Kept out of the table because EXPECT_FLOAT_EQ fails whenever either side is NaN, so this result
// needs isnan.
TEST(PowerTest, NonIntegralPowerOfANegativeBaseIsNotANumber) {
  EXPECT_TRUE(std::isnan(Power(-2.0f, 1.5f)));
}

TEST(SignTest, TakesTheArgumentInSinglePrecision) {
  EXPECT_EQ(Sign(2.5), 1);
  // -1e-30 still fits a float and keeps its sign, whereas 1e-50 rounds to zero.
  EXPECT_EQ(Sign(-1e-30), -1);
  EXPECT_EQ(Sign(1e-50), 0);  // below the smallest float: zero
  EXPECT_EQ(Sign(0.0), 0);
  EXPECT_EQ(Sign(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(VectorTest, CrossProductAndAngleCosineUseTheFirstThreeComponents) {
  const tVector x{1, 0, 0, 7}, y{0, 1, 0, 9};
  EXPECT_EQ(CrossProduct(x, y), (tVector{0, 0, 1, 0}));
  // The first three components give 25 / (5 * 5) = 1; letting the fourth in would add 100 * -5 and
  // turn the cosine negative. The + and * operators below do cover all four.
  EXPECT_FLOAT_EQ(AngleCosine({3, 4, 0, 100}, {3, 4, 0, -5}), 1.0f);
  EXPECT_NEAR(AngleCosine(x, {1, 1, 0, 0}), std::sqrt(0.5), 1e-7);
  EXPECT_EQ((tVector{1, 2, 3, 4}) + (tVector{1, 1, 1, 1}), (tVector{2, 3, 4, 5}));
  EXPECT_EQ((tVector{1, 2, 3, 4}) * 2.0f, (tVector{2, 4, 6, 8}));
}

TEST(VectorTest, DegreesConvertByTheModelsPi) {
  EXPECT_DOUBLE_EQ(DegToRad(180.0), 3.1415926);
  EXPECT_DOUBLE_EQ(RadToDeg(3.1415926), 180.0);
}
