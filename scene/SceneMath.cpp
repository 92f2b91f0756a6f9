/*
 * Rotates vectors and builds orthonormal frames. AxesFromDirectionAndUp tries the given up, then
 * the fallback, and finally AnyPerpendicular, so a non-zero direction still gets a frame when both
 * ups are parallel to it.
 */
#include "SceneMath.h"

#include <algorithm>
#include <cmath>

QVector3D RotateAboutAxis(const QVector3D& v, const QVector3D& axis, double angleRad) {
  if (angleRad == 0.0) return v;  // keeps the vector bit for bit
  const double c = std::cos(angleRad);
  const double s = std::sin(angleRad);
  const double kx = axis.x(), ky = axis.y(), kz = axis.z();
  const double vx = v.x(), vy = v.y(), vz = v.z();
  const double dot = kx * vx + ky * vy + kz * vz;
  // Rodrigues: v cos + (k x v) sin + k (k . v)(1 - cos)
  const double rx = vx * c + (ky * vz - kz * vy) * s + kx * dot * (1.0 - c);
  const double ry = vy * c + (kz * vx - kx * vz) * s + ky * dot * (1.0 - c);
  const double rz = vz * c + (kx * vy - ky * vx) * s + kz * dot * (1.0 - c);
  return {static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz)};
}

QVector3D AnyPerpendicular(const QVector3D& v) {
  // Cross with the coordinate axis least parallel to v.
  const float ax = std::fabs(v.x()), ay = std::fabs(v.y()), az = std::fabs(v.z());
  QVector3D other(0.0f, 0.0f, 1.0f);
  // Ties go to x first: v = (0, 0, 5) is crossed with the x axis and gives (0, 1, 0).
  if (ax <= ay && ax <= az) {
    other = QVector3D(1.0f, 0.0f, 0.0f);
  } else if (ay <= az) {
    other = QVector3D(0.0f, 1.0f, 0.0f);
  }
  return QVector3D::crossProduct(v, other).normalized();
}

tAxes AxesFromDirectionAndUp(const QVector3D& direction, const QVector3D& up,
                             const QVector3D& fallbackUp) {
  const QVector3D z = direction.normalized();
  QVector3D y = up - z * QVector3D::dotProduct(up, z);
  // What is left of up after removing its part along z is too short to normalise reliably. The
  // limit grows with long ups: length 1000 gives 0.001.
  if (y.length() < 1e-6f * std::max(1.0f, up.length())) {
    y = fallbackUp - z * QVector3D::dotProduct(fallbackUp, z);
    if (y.length() < 1e-6f) y = AnyPerpendicular(z);
  }
  y.normalize();
  // The order y x z makes the frame right-handed; x needs no normalising because y and z are
  // perpendicular unit vectors.
  return {QVector3D::crossProduct(y, z), y, z};
}
