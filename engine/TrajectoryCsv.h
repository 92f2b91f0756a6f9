#pragma once
// A run's trajectory as CSV text, one line per motion step: what `velaquin-cli simulate --csv`
// prints and the window's "Export trajectory..." writes, so both give the same bytes. Each line
// holds the motion and, beside it, the controls the ship was sailed with.

#include <optional>
#include <string>
#include <vector>

#include "PhysicsModel.h"

class tShip;

// The ship's place, attitude and motion at the end of a step, each in the precision the model
// keeps it in; the CSV prints the shortest text that reads back to that very value.
struct tTrajectorySample {
  double Time;          // s since the start of the run
  float X, Y;           // m, world
  double HeadingDeg;    // deg
  double HeelDeg;       // deg, within [-180, 180]
  float U, V;           // m/s, ship frame: forward, leeway
  double YawRateDegS;   // deg/s
  double RollRateDegS;  // deg/s
};

tTrajectorySample TrajectorySampleOf(const tShip& ship, double time);

// How a sail group is set.
struct tSailGroupSetting {
  float TrimDeg = 0.0f;  // the trim of the group's first sail
  int ReefState = 0;     // the largest reef state among its sails (FurledReefState: furled)
  friend bool operator==(const tSailGroupSetting&, const tSailGroupSetting&) = default;
};

// The controls at a step: the helm, the sails and the wind as the user set them, and the model.
// They change far less often than the motion, so a record keeps them only when they change.
struct tTrajectoryControls {
  float RudderDeg = 0.0f;         // not a number without a rudder
  double WindSpeed = 0.0;         // m/s, as set
  double WindDirectionDeg = 0.0;  // deg, where the air moves to, as set
  tPhysicsModel Physics = DefaultPhysicsModel;
  std::vector<std::optional<tSailGroupSetting>> Groups;  // by group number; none for a group without sails
  friend bool operator==(const tTrajectoryControls&, const tTrajectoryControls&) = default;
};

// The rudder, the sail groups and the model of `ship` under the true wind as set.
tTrajectoryControls TrajectoryControlsOf(const tShip& ship, double windSpeed, double windDirectionDeg);

// The sail groups a CSV has columns for, in increasing order: a run whose groups changed has the
// columns of all of them.
using tGroupColumns = std::vector<int>;
// Adds the groups of `controls` that hold a sail.
void AddGroupColumns(tGroupColumns& columns, const tTrajectoryControls& controls);

// "t,x,y,heading_deg,heel_deg,u,v,yaw_rate_deg_s,roll_rate_deg_s,rudder_deg,wind_speed,
// wind_dir_deg,model", then "gN_trim_deg,gN_reef" for each group N of `columns`, and a line feed.
void AppendTrajectoryCsvHeader(std::string& text, const tGroupColumns& columns);
// One line, ended by a line feed; non-finite values print as nan, inf and -inf, and a group of
// `columns` that `controls` lacks leaves its two fields empty.
void AppendTrajectoryCsvLine(std::string& text, const tTrajectorySample& sample, const tTrajectoryControls& controls,
                             const tGroupColumns& columns);
