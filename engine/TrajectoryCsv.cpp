#include "TrajectoryCsv.h"

#include "NumberText.h"
#include "Ship.h"

tTrajectorySample TrajectorySampleOf(const tShip& ship, double time) {
  return {.Time = time,
          .X = ship.WorldPosition.x,
          .Y = ship.WorldPosition.y,
          .HeadingDeg = ship.HeadingDeg(),
          .HeelDeg = ship.HeelDeg(),
          .U = ship.Velocity.x,
          .V = ship.Velocity.y,
          .YawRateDegS = RadToDeg(ship.YawRate),
          .RollRateDegS = RadToDeg(ship.RollRate)};
}

void AppendTrajectoryCsvHeader(std::string& text) {
  text += "t,x,y,heading_deg,heel_deg,u,v,yaw_rate_deg_s,roll_rate_deg_s\n";
}

void AppendTrajectoryCsvLine(std::string& text, const tTrajectorySample& sample) {
  // Each in its own type: a float prints as the float it is, not its double widening.
  const auto field = [&text](auto value) {
    text += ',';
    AppendNumber(text, value, tNonFinite::Bare);
  };
  AppendNumber(text, sample.Time, tNonFinite::Bare);
  field(sample.X);
  field(sample.Y);
  field(sample.HeadingDeg);
  field(sample.HeelDeg);
  field(sample.U);
  field(sample.V);
  field(sample.YawRateDegS);
  field(sample.RollRateDegS);
  text += '\n';
}
