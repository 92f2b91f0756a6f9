/*
 * Takes snapshots of a ship's motion and controls and prints them as CSV rows. The controls of the
 * whole run go through AddGroupColumns first; the header and every line then need the same
 * finished columns, or the rows would not line up when groups come or go. The Append functions add
 * to the text and keep what it holds.
 */
#include "TrajectoryCsv.h"

#include <algorithm>
#include <limits>

#include "NumberText.h"
#include "SailHandling.h"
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

tTrajectoryControls TrajectoryControlsOf(const tShip& ship, double windSpeed, double windDirectionDeg) {
  tTrajectoryControls controls;
  // Angles set in whole or simple degrees come back as them in single precision.
  controls.RudderDeg =
      ship.Rudder ? static_cast<float>(ship.Rudder->AngleDeg()) : std::numeric_limits<float>::quiet_NaN();
  // The wind comes from the caller because the world keeps it only as single-precision components,
  // which do not give back the exact speed and direction.
  controls.WindSpeed = windSpeed;
  controls.WindDirectionDeg = windDirectionDeg;
  controls.Physics = ship.Physics;
  controls.Groups.resize(ship.SailGroups.size());
  for (std::size_t g = 0; g < ship.SailGroups.size(); ++g) {
    const std::vector<tSail*>& sails = ship.SailGroups[g];
    // An empty group stays without a value, so AddGroupColumns makes no column for it.
    if (sails.empty()) continue;
    controls.Groups[g] = tSailGroupSetting{.TrimDeg = static_cast<float>(sails.front()->AngleDeg()),
                                           .ReefState = SailGroupReefState(ship, static_cast<int>(g))};
  }
  return controls;
}

void AddGroupColumns(tGroupColumns& columns, const tTrajectoryControls& controls) {
  for (std::size_t g = 0; g < controls.Groups.size(); ++g) {
    if (!controls.Groups[g]) continue;
    const int group = static_cast<int>(g);
    // The insertion point keeps the list sorted and free of duplicates: adding 2 to {1, 4} gives
    // {1, 2, 4}, and adding 4 again changes nothing.
    const auto at = std::lower_bound(columns.begin(), columns.end(), group);
    if (at == columns.end() || *at != group) columns.insert(at, group);
  }
}

void AppendTrajectoryCsvHeader(std::string& text, const tGroupColumns& columns) {
  // The names stand in the order AppendTrajectoryCsvLine writes its values; a new column has to go
  // into both at the same place.
  text += "t,x,y,heading_deg,heel_deg,u,v,yaw_rate_deg_s,roll_rate_deg_s,rudder_deg,wind_speed,wind_dir_deg,model";
  for (const int group : columns) {
    const std::string prefix = ",g" + std::to_string(group);
    text += prefix + "_trim_deg" + prefix + "_reef";
  }
  text += '\n';
}

void AppendTrajectoryCsvLine(std::string& text, const tTrajectorySample& sample, const tTrajectoryControls& controls,
                             const tGroupColumns& columns) {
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
  field(controls.RudderDeg);
  field(controls.WindSpeed);
  field(controls.WindDirectionDeg);
  text += ',';
  text += PhysicsModelName(controls.Physics);
  for (const int group : columns) {
    const auto g = static_cast<std::size_t>(group);
    // The columns may come from other records of the run, so the group can lie past the end here
    // or hold no sail.
    if (g < controls.Groups.size() && controls.Groups[g]) {
      field(controls.Groups[g]->TrimDeg);
      text += ',';
      AppendNumber(text, static_cast<long long>(controls.Groups[g]->ReefState));
    } else {
      // Two commas make two empty fields, keeping later groups under their headings.
      text += ",,";
    }
  }
  text += '\n';
}
