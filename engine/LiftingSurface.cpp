#include "LiftingSurface.h"

#include <algorithm>
#include <cmath>

tLiftDrag LiftAndDrag(const tLiftCurve& curve, double attack, double inducedDrag) {
  const double luff = DegToRad(curve.LuffDeg), stall = DegToRad(curve.StallDeg);
  if (attack <= stall) {
    const double lift = curve.MaxLift * std::max(0.0, attack - luff) / (stall - luff);
    return {lift, curve.ProfileDrag + inducedDrag * lift * lift};
  }
  // Past the stall the flow leaves the surface: from what it gave at the stall, smoothly
  // (a cubic step in the angle) to the flat plate's normal force.
  const double t = std::min(1.0, (attack - stall) / DegToRad(curve.BlendDeg));
  const double w = t * t * (3.0 - 2.0 * t);
  const double s = std::sin(attack), c = std::cos(attack);
  const tLiftDrag atStall{curve.MaxLift, curve.ProfileDrag + inducedDrag * curve.MaxLift * curve.MaxLift};
  const tLiftDrag plate{curve.NormalForce * s * c, curve.NormalForce * s * s + curve.ProfileDrag * c * c};
  return {(1.0 - w) * atStall.Lift + w * plate.Lift, (1.0 - w) * atStall.Drag + w * plate.Drag};
}

tPlateForce PlateForce(const tLiftCurve& curve, double inducedDrag, const tVector& flow, const tVector& normal,
                       double area, double density) {
  const double fx = flow.x, fy = flow.y, fz = flow.z;
  const double speed = std::sqrt(fx * fx + fy * fy + fz * fz);
  if (!(speed > 0.0) || !(area > 0.0)) return {};
  const double wx = fx / speed, wy = fy / speed, wz = fz / speed;
  double nx = normal.x, ny = normal.y, nz = normal.z;
  double along = wx * nx + wy * ny + wz * nz;  // sine of the angle of attack
  if (along < 0.0) {  // the stream meets the other face
    nx = -nx;
    ny = -ny;
    nz = -nz;
    along = -along;
  }
  const double attack = std::asin(std::min(along, 1.0));
  // Lift lies across the stream, on the side the downstream face looks to.
  double lx = nx - along * wx, ly = ny - along * wy, lz = nz - along * wz;
  const double across = std::sqrt(lx * lx + ly * ly + lz * lz);
  if (across > 0.0) {
    lx /= across;
    ly /= across;
    lz /= across;
  }
  const tLiftDrag coefficients = LiftAndDrag(curve, attack, inducedDrag);
  const double q = 0.5 * density * speed * speed * area;  // N per unit coefficient
  const double l = q * coefficients.Lift, d = q * coefficients.Drag;
  return {{static_cast<float>(l * lx + d * wx), static_cast<float>(l * ly + d * wy), static_cast<float>(l * lz + d * wz), 0.0f},
          attack, std::hypot(coefficients.Lift, coefficients.Drag)};
}
