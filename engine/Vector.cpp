/*
 * Raises a float to a float power: integral exponents go through repeated squaring, fractional
 * ones through exp and ln, where a negative base gives NaN.
 */
#include "Vector.h"

#include <cstdint>

float Power(float base, float exponent) {
  if (exponent == 0.0f) return 1.0f;
  if (base == 0.0f && exponent > 0.0f) return 0.0f;
  if (std::trunc(exponent) == exponent && std::fabs(exponent) <= 2147483647.0f) {
    std::int64_t count = static_cast<std::int64_t>(exponent);
    const bool reciprocal = count < 0;
    if (reciprocal) count = -count;
    // Square-and-multiply keeps huge integral exponents from looping for ages.
    float result = 1.0f;
    float factor = base;
    while (count > 0) {
      // Exponent 5 is binary 101, so the base and its fourth power are multiplied in.
      if (count & 1) result *= factor;
      factor *= factor;
      count >>= 1;
    }
    return reciprocal ? 1.0f / result : result;
  }
  return std::exp(exponent * std::log(base));
}
