// Number formatting for user texts: rounding, separators, general format and non-numbers.

#include <gtest/gtest.h>

#include <limits>

#include "Format.h"

namespace {

// The tables also negate these two: -NaN must still print as plain NAN, while -Inf keeps its minus
// sign.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
// The first character is the decimal separator, the second parts groups of three digits. Only
// FormatNumber is expected to use the second.
constexpr tNumberSeparators Dot{'.', ','};
constexpr tNumberSeparators Comma{',', '.'};

struct tCase {
  double Value;
  // Decimals in the fixed and number tables, significant digits in the general one.
  int Digits;
  tNumberSeparators Separators;
  const char* Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of tCase;
// without it a failing case would be shown as raw bytes.
void PrintTo(const tCase& c, std::ostream* os) { *os << c.Value << " with " << c.Digits << " -> " << c.Expected; }

// One class per formatter, because a TEST_P runs on every value given to its suite and the three
// tables expect different texts.
class FixedTest : public testing::TestWithParam<tCase> {};
class NumberTest : public testing::TestWithParam<tCase> {};
class GeneralTest : public testing::TestWithParam<tCase> {};

TEST_P(FixedTest, Formats) {
  EXPECT_EQ(FormatFixed(GetParam().Value, GetParam().Digits, GetParam().Separators), GetParam().Expected);
}
TEST_P(NumberTest, Formats) {
  EXPECT_EQ(FormatNumber(GetParam().Value, GetParam().Digits, GetParam().Separators), GetParam().Expected);
}
TEST_P(GeneralTest, Formats) {
  EXPECT_EQ(FormatGeneral(GetParam().Value, GetParam().Digits, GetParam().Separators), GetParam().Expected);
}

// Decimals are padded with zeros (123.456 with 5 gives 123.45600), and digits are never grouped.
INSTANTIATE_TEST_SUITE_P(Format, FixedTest, testing::Values(
    tCase{0.0, 0, Dot, "0"},
    tCase{0.0, 2, Dot, "0.00"},
    tCase{4.196, 0, Dot, "4"},
    tCase{0.5, 0, Dot, "1"},           // halves round away from zero
    tCase{-2.5, 0, Dot, "-3"},
    tCase{0.125, 2, Dot, "0.13"},      // exactly representable half
    tCase{1.005, 2, Dot, "1.00"},      // 1.00499999999999989...
    tCase{9.96, 1, Dot, "10.0"},       // the carry adds a digit
    tCase{-0.04, 1, Dot, "0.0"},       // no minus sign on a zero
    tCase{-0.0, 1, Dot, "0.0"},
    tCase{1234567.891, 1, Dot, "1234567.9"},
    tCase{1234567.891, 1, Comma, "1234567,9"},
    tCase{123.456, 5, Dot, "123.45600"},
    tCase{1e20, 0, Dot, "100000000000000000000"},
    tCase{1e-300, 2, Dot, "0.00"},
    tCase{0.0051, 2, Dot, "0.01"},
    tCase{NaN, 1, Dot, "NAN"},
    tCase{-NaN, 1, Dot, "NAN"},
    tCase{Inf, 1, Dot, "INF"},
    tCase{-Inf, 0, Dot, "-INF"}));

// In the case with \xA0 the literals are split on purpose: a hex escape takes in all hex digits
// that follow, so "\xA0456" would be read as one character out of range.
INSTANTIATE_TEST_SUITE_P(Format, NumberTest, testing::Values(
    tCase{0.0, DefaultNumberDecimals, Dot, "0.00"},
    tCase{14214.33, DefaultNumberDecimals, Dot, "14,214.33"},
    tCase{14214.33, DefaultNumberDecimals, Comma, "14.214,33"},
    tCase{100.0, 1, Dot, "100.0"},
    tCase{1000.0, 0, Dot, "1,000"},
    tCase{999.95, 1, Dot, "1,000.0"},  // the carry reaches a new group
    tCase{-1234567.5, 0, Dot, "-1,234,568"},
    tCase{123456789.0, 1, tNumberSeparators{'.', '\xA0'}, "123\xA0" "456\xA0" "789.0"},
    tCase{NaN, 1, Dot, "NAN"},
    tCase{Inf, 2, Comma, "INF"},
    tCase{-Inf, 1, Dot, "-INF"}));

// The form is chosen after rounding: 9.96 to 2 digits becomes 10, whose two integer digits still
// fit, whereas 10.0 to 1 digit needs an exponent. Exponents have a sign and at least two digits.
INSTANTIATE_TEST_SUITE_P(Format, GeneralTest, testing::Values(
    tCase{0.0, 1, Dot, "0"},
    tCase{2.0, 1, Dot, "2"},
    tCase{0.15, 1, Dot, "0.1"},        // 0.1499999999999999944...
    tCase{0.25, 1, Dot, "0.3"},
    tCase{0.5, 1, Comma, "0,5"},
    tCase{-0.25, 1, Dot, "-0.3"},
    tCase{0.01, 1, Dot, "0.01"},
    tCase{1.2e-5, 1, Dot, "0.00001"},  // still fixed at 1e-5
    tCase{1.2e-6, 1, Dot, "1E-06"},
    tCase{10.0, 1, Dot, "1E+01"},      // more integer digits than significant digits
    tCase{9.96, 2, Dot, "10"},
    tCase{99.96, 3, Dot, "100"},
    tCase{123456.0, 3, Comma, "1,23E+05"},
    tCase{1.5e300, 2, Dot, "1.5E+300"},
    tCase{3.0, 0, Dot, "3"},           // at least one significant digit
    tCase{NaN, 1, Dot, "NAN"},
    tCase{-Inf, 1, Dot, "-INF"}));

// A display field keeps its width: decimals give way first, then the general format.
TEST(FormatFixedInWidthTest, NeverOverflowsItsField) {
  // -814.872 with 3 decimals takes 8 characters, one too many for a width of 7, so one decimal
  // goes and -814.87 fits. -9999999 takes 8 even without decimals, so it turns into -1E+07, padded
  // on the left to 7. 12345678 keeps as many significant digits as fit: 1.2E+07.
  const struct {
    double Value;
    int Width, Decimals;
    const char* Expected;
  } cases[] = {{3.14159, 7, 3, "  3.142"},   {-814.872, 7, 3, "-814.87"},  {-0.0004, 7, 3, "  0.000"},
               {-0.0, 7, 3, "  0.000"},       {123456.7, 7, 3, " 123457"},  {-9999999.0, 7, 3, " -1E+07"},
               {12345678.0, 7, 3, "1.2E+07"}, {2.5, 3, 1, "2.5"},           {NaN, 7, 3, "    NAN"},
               {-1e300, 7, 3, "-1E+300"},     {0.125, 6, 2, "  0.13"}};
  for (const auto& c : cases) {
    const std::string text = FormatFixedInWidth(c.Value, c.Width, c.Decimals, Dot);
    EXPECT_EQ(text, c.Expected) << c.Value;
    EXPECT_LE(static_cast<int>(text.size()), c.Width) << c.Value;
  }
  // A decimal comma takes one place, just as the point does.
  EXPECT_EQ(FormatFixedInWidth(-814.872, 7, 3, Comma), "-814,87");
}

}  // namespace
