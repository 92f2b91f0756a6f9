#pragma once
// A run's trajectory as CSV text, one line per motion step: what `velaquin-cli simulate --csv`
// prints and the window's "Export trajectory..." writes, so both give the same bytes.

#include <string>

class tShip;

// The ship's place, attitude and motion at the end of a step, each in the precision the model
// keeps it in; the CSV prints the shortest text that reads back to that very value.
struct tTrajectorySample {
  double Time;          // s since the start of the run
  float X, Y;           // m, world
  double HeadingDeg;    // deg
  double HeelDeg;       // deg
  float U, V;           // m/s, ship frame: forward, leeway
  double YawRateDegS;   // deg/s
  double RollRateDegS;  // deg/s
};

tTrajectorySample TrajectorySampleOf(const tShip& ship, double time);

// "t,x,y,heading_deg,heel_deg,u,v,yaw_rate_deg_s,roll_rate_deg_s" and a line feed.
void AppendTrajectoryCsvHeader(std::string& text);
// One line, ended by a line feed; non-finite values print as nan, inf and -inf.
void AppendTrajectoryCsvLine(std::string& text, const tTrajectorySample& sample);
