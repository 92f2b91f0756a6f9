#pragma once
// The model's four-component single-precision vector and the handful of numeric helpers the
// ship model is written in terms of. Everything here is single precision on purpose: the
// model's vectors are stored as floats and its documented results depend on that.

#include <cmath>

// Written as the model writes it; not replaced by a full-precision value.
inline constexpr double Pi = 3.1415926;
inline constexpr double HalfPi = 1.5707963;

inline constexpr double WoodDensity = 700.0;   // kg/m^3
inline constexpr double WaterDensity = 998.0;  // kg/m^3
inline constexpr double AirDensity = 1.293;    // kg/m^3
inline constexpr double Gravity = 9.81;        // m/s^2

struct tVector {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  friend bool operator==(const tVector&, const tVector&) = default;
};

inline constexpr tVector NullVector{};

// Addition and subtraction act on all four components.
inline tVector operator+(const tVector& a, const tVector& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline tVector operator-(const tVector& a, const tVector& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline tVector& operator+=(tVector& a, const tVector& b) { return a = a + b; }

// Scales all four components by a single-precision factor.
inline tVector operator*(const tVector& v, float factor) {
  return {v.x * factor, v.y * factor, v.z * factor, v.w * factor};
}

inline float DotProduct3(const tVector& a, const tVector& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline float VectorLength3(const tVector& v) { return std::sqrt(DotProduct3(v, v)); }

// Cosine of the angle between the first three components of two vectors.
inline float AngleCosine(const tVector& a, const tVector& b) {
  return DotProduct3(a, b) / (VectorLength3(a) * VectorLength3(b));
}

// Cross product of the first three components; w is 0.
inline tVector CrossProduct(const tVector& a, const tVector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

inline double DegToRad(double degrees) { return degrees * Pi / 180.0; }
inline double RadToDeg(double radians) { return radians * 180.0 / Pi; }

// -1, 0 or +1 by the sign of the argument taken in single precision, so that values too small
// for a float count as zero. NaN gives 0.
inline int Sign(double value) {
  const float f = static_cast<float>(value);
  return f > 0.0f ? 1 : (f < 0.0f ? -1 : 0);
}

// The model's general power function on single-precision numbers: a zero exponent gives 1, a
// zero base with a positive exponent 0, an integral exponent repeated multiplication, any other
// exp and ln.
float Power(float base, float exponent);
