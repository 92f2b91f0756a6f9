/*
 * Appends numbers to the caller's string through stack buffers; the two real overloads share one
 * template, instantiated per type so a float is not widened.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace {

template <class tReal>
void AppendReal(std::string& text, tReal value, tNonFinite style) {
  if (!std::isfinite(value)) {
    // NaN is tested first: it compares false with 0 and would otherwise print as inf.
    const char* word = std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    if (style == tNonFinite::Quoted) text += '"';
    text += word;
    if (style == tNonFinite::Quoted) text += '"';
    return;
  }
  // The longest double, such as -2.2250738585072014e-308, takes 24 characters.
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);  // shortest round trip
  text.append(digits, result.ptr);
}

}  // namespace

void AppendNumber(std::string& text, double value, tNonFinite style) { AppendReal(text, value, style); }
void AppendNumber(std::string& text, float value, tNonFinite style) { AppendReal(text, value, style); }

void AppendNumber(std::string& text, long long value) {
  // The longest value, -9223372036854775808, takes 20 characters.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}
