// Numbers for JSON and CSV: shortest round trip in the field's own precision, non-finite words.

#include <gtest/gtest.h>

#include <limits>

#include "NumberText.h"

namespace {

// Each call starts from an empty string, so the result is just what one AppendNumber call adds.
// The argument keeps its own type, float or double, and that type sets the precision.
template <class tReal>
std::string Text(tReal value, tNonFinite style) {
  std::string text;
  AppendNumber(text, value, style);
  return text;
}

TEST(NumberTextTest, ShortestInTheFieldsPrecision) {
  EXPECT_EQ(Text(0.1, tNonFinite::Bare), "0.1");
  EXPECT_EQ(Text(0.1f, tNonFinite::Bare), "0.1");
  // The same stored value as the float above, but the nearest double to 0.1 is a different number,
  // so 17 digits are needed to tell them apart.
  EXPECT_EQ(Text(static_cast<double>(0.1f), tNonFinite::Bare), "0.10000000149011612");
  EXPECT_EQ(Text(14214.334848000002, tNonFinite::Bare), "14214.334848000002");
  EXPECT_EQ(Text(-1.4131161f, tNonFinite::Bare), "-1.4131161");
  EXPECT_EQ(Text(1e21, tNonFinite::Bare), "1e+21");
  EXPECT_EQ(Text(5e-324, tNonFinite::Bare), "5e-324");
  // Zero keeps its sign, or the round trip would lose a bit.
  EXPECT_EQ(Text(-0.0f, tNonFinite::Bare), "-0");
  EXPECT_EQ(Text(2.0, tNonFinite::Quoted), "2");
}

TEST(NumberTextTest, NonFiniteAsWords) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Text(nan, tNonFinite::Bare), "nan");
  // A NaN drops its sign, while an infinity below keeps it.
  EXPECT_EQ(Text(-nan, tNonFinite::Bare), "nan");
  EXPECT_EQ(Text(inf, tNonFinite::Bare), "inf");
  EXPECT_EQ(Text(-inf, tNonFinite::Bare), "-inf");
  EXPECT_EQ(Text(nan, tNonFinite::Quoted), "\"nan\"");
  EXPECT_EQ(Text(-inf, tNonFinite::Quoted), "\"-inf\"");
}

TEST(NumberTextTest, Integers) {
  std::string text;
  // The literal 9223372036854775808 does not fit a long long, so the smallest value is reached by
  // subtracting one.
  AppendNumber(text, -9223372036854775807LL - 1);
  EXPECT_EQ(text, "-9223372036854775808");
}

}  // namespace
