#include "Instruments.h"

#include <cmath>

#include "Ship.h"

namespace {

// The angle of (x, y) from x towards y, in (-180, 180] degrees; 0 for a null vector.
double AngleDeg(double x, double y) { return RadToDeg(std::atan2(y, x)); }

// Where a wind blowing along (x, y) comes from, off the bow: the opposite direction, in
// (-180, 180] (dead astern is 180, never -180).
double FromAngleDeg(double x, double y) {
  if (x == 0.0 && y == 0.0) return 0.0;
  const double angle = AngleDeg(-x, -y);
  return angle <= -180.0 ? 180.0 : angle;
}

double FullTurnDeg(double degrees) {
  const double wrapped = std::fmod(degrees + 360.0, 360.0);
  return wrapped >= 360.0 ? 0.0 : wrapped;
}

}  // namespace

tInstrumentReadings ReadInstruments(const tShip& ship) {
  tInstrumentReadings readings;
  readings.HeadingDeg = ship.HeadingDeg();
  const double u = ship.Velocity.x, v = ship.Velocity.y;  // m/s, ship frame
  readings.SpeedThroughWater = u;
  readings.SpeedOverGround = std::hypot(u, v);
  readings.LeewayDeg = u == 0.0 && v == 0.0 ? 0.0 : AngleDeg(u, v);
  if (readings.LeewayDeg <= -180.0) readings.LeewayDeg = 180.0;
  // Over the ground: the velocity turned into the world, as the motion step moves the ship.
  const double hx = ship.HeadingVector.x, hy = ship.HeadingVector.y;
  const double vx = hx * u - hy * v, vy = hy * u + hx * v;  // m/s, world
  readings.CourseOverGroundDeg =
      readings.SpeedOverGround > 0.0 ? FullTurnDeg(AngleDeg(vx, vy)) : readings.HeadingDeg;

  const tVector trueWind = ship.GetShipFrameWind();
  readings.TrueWindSpeed = std::hypot(trueWind.x, trueWind.y);
  readings.TrueWindAngleDeg = FromAngleDeg(trueWind.x, trueWind.y);
  const double awx = static_cast<double>(trueWind.x) - u, awy = static_cast<double>(trueWind.y) - v;
  readings.ApparentWindSpeed = std::hypot(awx, awy);
  readings.ApparentWindAngleDeg = FromAngleDeg(awx, awy);

  const tVector& wind = ship.World->Wind;  // world, blowing towards
  const double windSpeed = std::hypot(wind.x, wind.y);
  readings.VelocityMadeGood = windSpeed > 0.0 ? -(vx * wind.x + vy * wind.y) / windSpeed : 0.0;
  readings.HeelDeg = ship.HeelDeg();
  readings.RateOfTurnDegS = RadToDeg(ship.YawRate);
  return readings;
}
