/*
 * Turns doubles into text by way of decimal digits. ToDecimal gives sign, digits and exponent,
 * RoundDigits cuts the digits to those shown, and the formatters lay them out with the caller's
 * separators. The layout must be chosen after rounding, because a carry can raise the exponent.
 * FormatFixedInWidth builds on the other formatters and tries them until the text fits.
 */
#include "Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// 123.4 has the digits 1234... and exponent 2, so power 0 reads index 2, the '3'; power 3 gives
// index -1 and so '0'.
char tDecimal::DigitAt(int power) const {
  const int index = Exponent - power;
  return index >= 0 && index < static_cast<int>(Digits.size()) ? Digits[static_cast<std::size_t>(index)] : '0';
}

// No digits at all also count as zero, which is what RoundDigits leaves when everything is cut
// away.
bool tDecimal::IsZero() const {
  return std::all_of(Digits.begin(), Digits.end(), [](char d) { return d == '0'; });
}

// The value must be finite: the text for infinity or NaN has no exponent to parse. Callers test
// this first.
tDecimal ToDecimal(double value) {
  char text[40];
  const auto result = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 17);
  // "d.ddddddddddddddddde+XX"
  const char* e = std::find(text, result.ptr, 'e');
  tDecimal decimal;
  decimal.Negative = std::signbit(value);
  decimal.Digits.push_back(text[0]);
  decimal.Digits.append(static_cast<const char*>(text + 2), e);
  const char* exponent = e + 1;
  // from_chars does not accept a leading plus sign.
  if (*exponent == '+') ++exponent;
  std::from_chars(exponent, result.ptr, decimal.Exponent);
  return decimal;
}

void RoundDigits(tDecimal& decimal, int keep) {
  if (keep >= static_cast<int>(decimal.Digits.size())) return;
  if (keep < 0) {  // every digit lies below the half of the last place kept
    decimal.Digits.clear();
    return;
  }
  // With keep at 0 the first digit decides: 0.006 to two decimals leaves no digits, rounds up to a
  // lone '1' and becomes 0.01.
  const bool up = decimal.Digits[static_cast<std::size_t>(keep)] >= '5';
  decimal.Digits.resize(static_cast<std::size_t>(keep));
  if (!up) return;
  // Nines turn to zeros as the carry moves left. 9.99 kept to two digits goes from "99" to "00" to
  // "100" with exponent 1, which is 10.
  int i = keep - 1;
  while (i >= 0 && decimal.Digits[static_cast<std::size_t>(i)] == '9') decimal.Digits[static_cast<std::size_t>(i--)] = '0';
  if (i >= 0) {
    ++decimal.Digits[static_cast<std::size_t>(i)];
  } else {
    decimal.Digits.insert(decimal.Digits.begin(), '1');
    ++decimal.Exponent;
  }
}

namespace {

const char* NonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

std::string FormatPositional(double value, int decimals, const tNumberSeparators& separators, bool grouped) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  decimals = std::max(decimals, 0);
  tDecimal decimal = ToDecimal(value);
  // Exponent + 1 digits stand before the separator: 1234.5 has exponent 3, so two decimals keep 6
  // digits.
  RoundDigits(decimal, decimal.Exponent + 1 + decimals);

  std::string integerPart;
  // Starting at power 0 or above gives values below one their leading zero.
  for (int power = std::max(decimal.Exponent, 0); power >= 0; --power) {
    integerPart.push_back(decimal.DigitAt(power));
    if (grouped && power > 0 && power % 3 == 0) integerPart.push_back(separators.Thousands);
  }
  // Tested after rounding, so -0.001 with two decimals gives "0.00".
  std::string text = decimal.Negative && !decimal.IsZero() ? "-" : "";
  text += integerPart;
  if (decimals > 0) {
    text.push_back(separators.Decimal);
    for (int power = -1; power >= -decimals; --power) text.push_back(decimal.DigitAt(power));
  }
  return text;
}

}  // namespace

std::string FormatFixed(double value, int decimals, const tNumberSeparators& separators) {
  return FormatPositional(value, decimals, separators, false);
}

std::string FormatNumber(double value, int decimals, const tNumberSeparators& separators) {
  return FormatPositional(value, decimals, separators, true);
}

std::string FormatGeneral(double value, int significantDigits, const tNumberSeparators& separators) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const int precision = std::max(significantDigits, 1);
  tDecimal decimal = ToDecimal(value);
  RoundDigits(decimal, precision);
  if (decimal.IsZero()) return "0";

  // Significant digits without trailing zeros.
  std::string digits = decimal.Digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = decimal.Exponent;

  std::string text = decimal.Negative ? "-" : "";
  // Uses the rounded exponent: 999.96 to three digits carries to exponent 3 and is written
  // "1E+03".
  if (exponent >= -5 && exponent < precision) {
    for (int power = std::max(exponent, 0); power >= 0; --power) text.push_back(decimal.DigitAt(power));
    // The power of the last digit left: 0.25 has digits "25" and exponent -1, so -2.
    const int lastPower = exponent - static_cast<int>(digits.size()) + 1;
    if (lastPower < 0) {
      text.push_back(separators.Decimal);
      for (int power = -1; power >= lastPower; --power) text.push_back(decimal.DigitAt(power));
    }
    return text;
  }
  text.push_back(digits[0]);
  if (digits.size() > 1) {
    text.push_back(separators.Decimal);
    text.append(digits, 1);
  }
  text += exponent < 0 ? "E-" : "E+";
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) text.push_back('0');
  text += std::to_string(magnitude);
  return text;
}

std::string FormatFixedInWidth(double value, int width, int decimals, const tNumberSeparators& separators) {
  std::string text;
  for (int shown = std::max(decimals, 0); shown >= 0; --shown) {
    text = FormatFixed(value, shown, separators);
    if (static_cast<int>(text.size()) <= width) break;
  }
  // Reached with text still too long when even no decimals fit: 12345678 in 7 characters sheds
  // digits down to "1.2E+07".
  for (int digits = width; static_cast<int>(text.size()) > width && digits >= 1; --digits)
    text = FormatGeneral(value, digits, separators);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}
