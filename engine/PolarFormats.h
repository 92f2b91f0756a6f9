#pragma once
// Polars as text other programs read, and back: the point-by-point CSV, the tab-separated ".pol"
// table of routing programs, an ORC-style CSV; and measured points (a sea trial's log) to lay over
// a polar. Numbers are written and read with std::to_chars / std::from_chars, never through the
// user's locale.
//
//   CSV   one row per point: wind_speed,angle,speed,leeway_deg,heel_deg,status,trims,reefs,sheets
//         (wind_speed_kn and speed_kn in knots); trims per sail group and reefs per sail separated
//         by ';', a furled sail "F"; sheets "eased" or "trimmed"; the values of a point that is
//         not steady left empty
//   .pol  "TWA\TWS" and the wind speeds in knots, then a row per true wind angle with the boat
//         speeds in knots, tab-separated; 0 where the point is not steady
//   ORC   "TWA/TWS (kn)" (or "(m/s)") and the wind speeds, the best beat angle and speed made
//         good, a row per angle, the best run speed made good and gybe angle; empty where the
//         point is not steady

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Polar.h"

enum class tSpeedUnit { MetresPerSecond, Knots };

// "m/s" or "kn".
const char* SpeedUnitText(tSpeedUnit unit);
std::optional<tSpeedUnit> ParseSpeedUnit(std::string_view text);

// The texts a polar is written as; JSON is written by the tool itself (through Qt).
enum class tPolarFormat { Csv, Json, Pol, Orc };

// "csv", "json", "pol", "orc".
const char* PolarFormatName(tPolarFormat format);
std::optional<tPolarFormat> ParsePolarFormat(std::string_view text);

std::string FormatPolarCsv(const tPolar& polar, tSpeedUnit unit = tSpeedUnit::MetresPerSecond);
std::string FormatPolarPol(const tPolar& polar);
std::string FormatPolarOrc(const tPolar& polar, tSpeedUnit unit = tSpeedUnit::Knots);

// A line a reader could not take: its number (from 1) and why.
class tPolarTextError : public std::runtime_error {
 public:
  tPolarTextError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), Line(line) {}
  int Line;
};

// The polar a text written by the formatter of the same name holds (speeds back in m/s). What the
// format does not carry is left out: the .pol table and the ORC-style CSV give no leeway, heel,
// sway or settings, and a point they do not give a speed for reads as "no way". Throws
// tPolarTextError at the first line that does not fit the format.
tPolar ReadPolarCsv(std::string_view text);
tPolar ReadPolarPol(std::string_view text);
tPolar ReadPolarOrc(std::string_view text);

// A point measured under sail, such as a line of a sea trial's GPS log.
struct tMeasuredPoint {
  double WindSpeed = 0.0;     // m/s, true
  double WindAngleDeg = 0.0;  // degrees, 0..180 (either tack)
  double Speed = 0.0;         // m/s, through the water or over the ground
  int Line = 0;               // in the text, from 1
};

struct tMeasuredPoints {
  std::vector<tMeasuredPoint> Points;
  std::vector<tPolarTextError> Problems;  // the rows left out, by line
};

// Rows of true wind speed, true wind angle and boat speed, separated by commas, semicolons, tabs
// or spaces; blank lines and lines starting with '#' are skipped, and a first line without a
// number is a header. Speeds are in knots unless the header says "m/s". Angles may be signed or
// go round to 360 degrees (either tack). A row that is not three finite numbers, a negative speed
// or an angle beyond 360 degrees is left out and reported by its line.
tMeasuredPoints ReadMeasuredPoints(std::string_view text);
