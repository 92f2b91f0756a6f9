/*
 * Turns polars into text and back over one set of small helpers for numbers, fields and lines.
 * Speeds stay in m/s inside the program: the writers convert as they print, the readers as they
 * store. A reader cuts the text into numbered lines and fields and throws with the line number at
 * the first misfit, while measured points collect their bad rows and go on. The table readers take
 * the wind speeds from the header first, since the rows are checked against them and the final
 * sort ranks by them. Lines and fields are views into the caller's text, which must outlive them.
 */
#include "PolarFormats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "NumberText.h"
#include "Sails.h"
#include "Situation.h"
#include "Vector.h"

// Sections: numbers and lines, the writers, the readers, measured points.

namespace {

// Stands for "no value" throughout: the writers leave a cell empty for it, and the readers store
// it where a cell gave nothing.
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// --- Numbers and lines -------------------------------------------------------------------------

// The shortest text that reads back to `value`; nothing for a value that is not a number.
void AppendShortest(std::string& text, double value) {
  // The finite test comes first, so the non-finite option handed on never comes into play and a
  // missing value leaves the text untouched.
  if (std::isfinite(value)) AppendNumber(text, value, tNonFinite::Bare);
}

// `value` with `decimals` decimals, trailing zeros dropped ("3.9", "12"); nothing for a value
// that is not a number.
void AppendFixed(std::string& text, double value, int decimals) {
  // Returning without output still leaves the caller's separator in place, so the columns of a row
  // stay aligned.
  if (!std::isfinite(value)) return;
  char digits[400];  // room for any double in fixed notation
  char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
  // Zeros are dropped only behind a decimal point; without this test 120 at 0 decimals would
  // shrink to "12". The point itself stops the loop, so it can't run past the start.
  if (std::find(digits, end, '.') != end) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  std::string_view shown(digits, static_cast<std::size_t>(end - digits));
  // A small negative value rounds to a signed zero: -0.004 at 2 decimals gives "-0.00", is cut to
  // "-0" and ends as "0".
  if (shown == "-0") shown = "0";
  text += shown;
}

// 10 m/s becomes about 19.44 in knots. A value that is not a number passes through unchanged, so
// callers convert first and leave the empty cell to the writers.
double InUnit(double metresPerSecond, tSpeedUnit unit) {
  return unit == tSpeedUnit::Knots ? metresPerSecond * KnotsPerMetreSecond : metresPerSecond;
}

// The inverse of InUnit. Multiplying and then dividing can change the last bits of a value, so
// only m/s text is sure to read back exactly.
double FromUnit(double value, tSpeedUnit unit) { return unit == tSpeedUnit::Knots ? value / KnotsPerMetreSecond : value; }

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A whole field as a finite number; a leading '+' is taken.
std::optional<double> ParseNumber(std::string_view text) {
  text = Trimmed(text);
  // std::from_chars takes a minus sign but no plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text such as "12kn", which would otherwise read as 12. The
  // finite test is needed because std::from_chars also accepts "inf" and "nan".
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Keeps empty fields, so a field's index is its column: "a,,b," gives "a", "", "b" and "". Even an
// empty text gives one empty field, so the result's first element can be used without a check.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// Fields separated by any run of the given characters.
std::vector<std::string_view> SplitAny(std::string_view text, std::string_view separators) {
  // Unlike Split, this never yields an empty field: separators at either end and doubled ones
  // vanish, and a text of nothing else gives an empty list. A blank cell between two tabs is
  // therefore lost, and the later ones move up.
  std::vector<std::string_view> fields;
  std::size_t start = text.find_first_not_of(separators);
  while (start != std::string_view::npos) {
    const std::size_t end = text.find_first_of(separators, start);
    fields.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    start = end == std::string_view::npos ? end : text.find_first_not_of(separators, end);
  }
  return fields;
}

// The lines of a text, numbered from 1, without their line ends.
struct tLine {
  int Number = 0;
  std::string_view Text;
};

std::vector<tLine> Lines(std::string_view text) {
  std::vector<tLine> lines;
  int number = 0;
  for (std::string_view line : Split(text, '\n')) {
    // Counted before any line is skipped, so the number matches what an editor shows, blank lines
    // included.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({number, line});
  }
  // Split gives an empty field after a final line feed. Only that one is removed; further blank
  // lines stay, and the readers skip them.
  if (!lines.empty() && lines.back().Text.empty()) lines.pop_back();  // after the last line end
  return lines;
}

bool IsBlank(std::string_view line) { return Trimmed(line).empty(); }

// The points of `polar` at one wind speed and one angle, as the polar lists them.
const tPolarPoint* FindPoint(const tPolar& polar, double windSpeed, double angleDeg) {
  // Exact comparison is enough because the axes hold copies of the points' own values, not
  // recomputed ones. The first match wins when a point is listed twice, and a cancelled polar may
  // have no match at all.
  for (const tPolarPoint& point : polar.Points)
    if (point.WindSpeed == windSpeed && point.WindAngleDeg == angleDeg) return &point;
  return nullptr;
}

// Merges the two ways of having no speed, a point that is absent and one that is not steady, into
// one value the table writers can test.
double SteadySpeed(const tPolarPoint* point) {
  return point && point->Status == tPolarStatus::Steady ? point->Speed : NotANumber;
}

// A polar of wind speeds and angles in the order they first appear, with its best speeds made good.
void AddAxes(tPolar& polar) {
  // The linear search keeps the order of first appearance instead of sorting. Values already on an
  // axis stay, so wind speeds taken from a table header survive even when no row follows. Best is
  // not touched here; the callers set it.
  for (const tPolarPoint& point : polar.Points) {
    if (std::find(polar.WindSpeeds.begin(), polar.WindSpeeds.end(), point.WindSpeed) == polar.WindSpeeds.end())
      polar.WindSpeeds.push_back(point.WindSpeed);
    if (std::find(polar.AnglesDeg.begin(), polar.AnglesDeg.end(), point.WindAngleDeg) == polar.AnglesDeg.end())
      polar.AnglesDeg.push_back(point.WindAngleDeg);
  }
}

tPolar ReadPolarStart() {
  tPolar polar;
  // Replaces the default of 20 degrees, which would pass for a limit the polar was computed with.
  polar.MaxHeelDeg = NotANumber;  // not stored in these formats
  return polar;
}

tPolarPoint SpeedOnlyPoint(double windSpeed, double angleDeg, double speed) {
  tPolarPoint point;
  point.WindSpeed = windSpeed;
  point.WindAngleDeg = angleDeg;
  // Zero, which an empty cell also arrives as, takes the other branch. The status stays at its
  // default, Steady, on this one.
  if (speed > 0.0) {
    point.Speed = speed;
    point.LeewayDeg = point.HeelDeg = NotANumber;
  } else {
    point.Status = tPolarStatus::NoWay;
    point.Speed = point.Sway = point.LeewayDeg = point.HeelDeg = NotANumber;
  }
  return point;
}

// Names of the columns from the second on, so column c is at c - 1. The speed's entry is empty
// because its name depends on the unit and is checked apart.
constexpr std::string_view CsvColumns[] = {"angle", "", "leeway_deg", "heel_deg", "status", "trims", "reefs", "sheets"};

// The rows of an ORC-style polar that give the best speeds made good.
struct tBestRow {
  std::string_view Name;
  // A pointer to member lets the writer and the reader share one table, so a row's name always
  // goes with the same value in both directions.
  double tPolarBest::*Field;
  bool Speed;  // else an angle, degrees
};
// Written above the angle rows, with RunRows below them. Both tables must keep the same length, as
// the reader loops over pointers to the two arrays and these need one common type.
constexpr tBestRow BeatRows[] = {{"Beat angle", &tPolarBest::UpwindAngleDeg, false}, {"Beat VMG", &tPolarBest::UpwindVmg, true}};
constexpr tBestRow RunRows[] = {{"Run VMG", &tPolarBest::DownwindVmg, true}, {"Gybe angle", &tPolarBest::DownwindAngleDeg, false}};

}  // namespace

const char* SpeedUnitText(tSpeedUnit unit) { return unit == tSpeedUnit::Knots ? "kn" : "m/s"; }

std::optional<tSpeedUnit> ParseSpeedUnit(std::string_view text) {
  // Comparing against the writer's own texts keeps both directions in step. The match is exact, so
  // "KN" or " kn" gives nothing.
  for (tSpeedUnit unit : {tSpeedUnit::MetresPerSecond, tSpeedUnit::Knots})
    if (text == SpeedUnitText(unit)) return unit;
  return std::nullopt;
}

const char* PolarFormatName(tPolarFormat format) {
  switch (format) {
    case tPolarFormat::Csv: return "csv";
    case tPolarFormat::Json: return "json";
    case tPolarFormat::Pol: return "pol";
    case tPolarFormat::Orc: return "orc";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

std::optional<tPolarFormat> ParsePolarFormat(std::string_view text) {
  // A new format has to be added to this list as well as to the switch above, or its name will be
  // written but not recognised.
  for (tPolarFormat format : {tPolarFormat::Csv, tPolarFormat::Json, tPolarFormat::Pol, tPolarFormat::Orc})
    if (text == PolarFormatName(format)) return format;
  return std::nullopt;
}

// --- The writers -------------------------------------------------------------------------------

std::string FormatPolarCsv(const tPolar& polar, tSpeedUnit unit) {
  const bool knots = unit == tSpeedUnit::Knots;
  std::string text = knots ? "wind_speed_kn,angle,speed_kn" : "wind_speed,angle,speed";
  text += ",leeway_deg,heel_deg,status,trims,reefs,sheets\n";
  for (const tPolarPoint& point : polar.Points) {
    // The order here is that of the first five columns, and the reader fills its values in the
    // same order.
    for (double value : {InUnit(point.WindSpeed, unit), point.WindAngleDeg, InUnit(point.Speed, unit), point.LeewayDeg,
                         point.HeelDeg}) {
      AppendShortest(text, value);
      text += ',';
    }
    text += PolarStatusText(point.Status);
    text += ',';
    // The separator goes before every entry but the first, so no trailing ';' appears. A point
    // without settings leaves the field empty, which the reader takes as no trims.
    for (std::size_t i = 0; i < point.Sails.TrimsDeg.size(); ++i) {
      if (i > 0) text += ';';
      AppendShortest(text, point.Sails.TrimsDeg[i]);
    }
    text += ',';
    for (std::size_t i = 0; i < point.Sails.ReefStates.size(); ++i) {
      if (i > 0) text += ';';
      const int state = point.Sails.ReefStates[i];
      // Written as a letter, not as the constant's number, so the text does not depend on that
      // number.
      text += state == FurledReefState ? std::string("F") : std::to_string(state);
    }
    text += ',';
    text += point.Sails.SheetsEased ? "eased" : "trimmed";
    text += '\n';
  }
  return text;
}

std::string FormatPolarPol(const tPolar& polar) {
  std::string text = "TWA\\TWS";
  for (double windSpeed : polar.WindSpeeds) {
    text += '\t';
    AppendFixed(text, windSpeed * KnotsPerMetreSecond, 2);
  }
  text += '\n';
  for (double angle : polar.AnglesDeg) {
    AppendShortest(text, angle);
    for (double windSpeed : polar.WindSpeeds) {
      text += '\t';
      const double speed = SteadySpeed(FindPoint(polar, windSpeed, angle));
      // Zero is written out because the reader joins runs of separators: an empty cell would
      // disappear and shift the speeds after it under the wrong wind.
      AppendFixed(text, std::isfinite(speed) ? speed * KnotsPerMetreSecond : 0.0, 2);
    }
    text += '\n';
  }
  return text;
}

std::string FormatPolarOrc(const tPolar& polar, tSpeedUnit unit) {
  std::string text = std::string("TWA/TWS (") + SpeedUnitText(unit) + ")";
  for (double windSpeed : polar.WindSpeeds) {
    text += ',';
    AppendFixed(text, InUnit(windSpeed, unit), 2);
  }
  text += '\n';
  // The rows below need one entry per wind speed to line up with the header, so the best speeds
  // are worked out again when the polar does not hold that many, as after a cancelled computation.
  const std::vector<tPolarBest> best = polar.Best.size() == polar.WindSpeeds.size() ? polar.Best : FindBestVelocityMadeGood(polar);
  const auto rows = [&](const auto& table) {
    for (const tBestRow& row : table) {
      text += row.Name;
      for (const tPolarBest& entry : best) {
        text += ',';
        // Only speeds are converted, to 2 decimals; angles go out as they are with 1. A NaN angle
        // leaves its cell empty.
        AppendFixed(text, row.Speed ? InUnit(entry.*row.Field, unit) : entry.*row.Field, row.Speed ? 2 : 1);
      }
      text += '\n';
    }
  };
  rows(BeatRows);
  for (double angle : polar.AnglesDeg) {
    AppendShortest(text, angle);
    for (double windSpeed : polar.WindSpeeds) {
      text += ',';
      // An empty cell is enough here, unlike in the .pol table, because the reader splits at each
      // comma and keeps empty fields.
      AppendFixed(text, InUnit(SteadySpeed(FindPoint(polar, windSpeed, angle)), unit), 2);
    }
    text += '\n';
  }
  rows(RunRows);
  return text;
}

// --- The readers -------------------------------------------------------------------------------

tPolar ReadPolarCsv(std::string_view text) {
  const std::vector<tLine> lines = Lines(text);
  if (lines.empty()) throw tPolarTextError(1, "the file is empty, not a polar CSV");
  const std::vector<std::string_view> header = Split(lines.front().Text, ',');
  tSpeedUnit unit = tSpeedUnit::MetresPerSecond;
  if (!header.empty() && header[0] == "wind_speed_kn") unit = tSpeedUnit::Knots;
  // Older polars end after the trims.
  const std::size_t columns = header.size();
  // The column count is tested first, which makes header[2] valid to read. The first column has
  // set the unit and the speed column must agree, so "wind_speed_kn" beside "speed" is refused
  // rather than read in mixed units.
  bool known = (columns == 9 || columns == 7) && (header[0] == "wind_speed" || header[0] == "wind_speed_kn") &&
               header[2] == (unit == tSpeedUnit::Knots ? "speed_kn" : "speed");
  for (std::size_t c = 1; known && c < columns; ++c) known = c == 2 || header[c] == CsvColumns[c - 1];
  if (!known) throw tPolarTextError(lines.front().Number, "not the header of a polar CSV (wind_speed,angle,speed,...)");

  tPolar polar = ReadPolarStart();
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const tLine& line = lines[l];
    if (IsBlank(line.Text)) continue;
    const std::vector<std::string_view> fields = Split(line.Text, ',');
    // Must hold before the fields are used by index below.
    if (fields.size() != columns)
      throw tPolarTextError(line.Number, std::to_string(fields.size()) + " fields where the header has " + std::to_string(columns));
    tPolarPoint point;
    // Read ahead of the numbers because it decides which of them may be empty.
    const auto status = ParsePolarStatus(fields[5]);
    if (!status) throw tPolarTextError(line.Number, "'" + std::string(fields[5]) + "' is not a status");
    point.Status = *status;
    double* const values[] = {&point.WindSpeed, &point.WindAngleDeg, &point.Speed, &point.LeewayDeg, &point.HeelDeg};
    for (std::size_t c = 0; c < 5; ++c) {
      const auto value = ParseNumber(fields[c]);
      // Wind speed and angle are required of every point, the other three only of a steady one:
      // "6,0,,,,no way,,," passes this step, the same row with "steady" does not. A number given
      // for a point that is not steady is kept.
      const bool mayBeEmpty = c >= 2 && point.Status != tPolarStatus::Steady;
      if (!value && !(mayBeEmpty && Trimmed(fields[c]).empty()))
        throw tPolarTextError(line.Number, "'" + std::string(fields[c]) + "' is not a number of " + std::string(header[c]));
      *values[c] = value ? *value : NotANumber;
    }
    point.WindSpeed = FromUnit(point.WindSpeed, unit);
    point.Speed = FromUnit(point.Speed, unit);
    // The sway is what the leeway gives at the forward speed.
    point.Sway = point.Speed * std::tan(DegToRad(point.LeewayDeg));
    // Without this test an empty field would split into one empty trim and be refused.
    if (!Trimmed(fields[6]).empty())
      for (std::string_view trim : Split(fields[6], ';')) {
        const auto value = ParseNumber(trim);
        if (!value) throw tPolarTextError(line.Number, "'" + std::string(trim) + "' is not a trim in degrees");
        point.Sails.TrimsDeg.push_back(*value);
      }
    // With 7 columns the reef states stay empty and the sheets keep their default, not eased.
    if (columns == 9) {
      if (!Trimmed(fields[7]).empty())
        for (std::string_view reef : Split(fields[7], ';')) {
          const auto value = ParseNumber(reef);
          // Whole numbers only: 2 passes, 2.5 fails the floor test. As "F" is not a number, a
          // valid entry without a value further down can only be a furled sail.
          const bool valid = Trimmed(reef) == "F" || (value && *value >= 0 && *value <= MaxReefCount && *value == std::floor(*value));
          if (!valid) throw tPolarTextError(line.Number, "'" + std::string(reef) + "' is not a reef state (0 to 3, or F)");
          point.Sails.ReefStates.push_back(value ? static_cast<int>(*value) : FurledReefState);
        }
      const std::string_view sheets = Trimmed(fields[8]);
      if (sheets != "eased" && sheets != "trimmed")
        throw tPolarTextError(line.Number, "'" + std::string(sheets) + "' is neither \"eased\" nor \"trimmed\"");
      point.Sails.SheetsEased = sheets == "eased";
    }
    polar.Points.push_back(std::move(point));
  }
  AddAxes(polar);
  polar.Best = FindBestVelocityMadeGood(polar);
  return polar;
}

namespace {

// The header of a table: its first cell (a label) and the wind speeds after it.
std::vector<double> ReadWindHeader(const tLine& line, const std::vector<std::string_view>& cells, tSpeedUnit unit) {
  // Starts at the second cell; the label is the caller's to check. Columns keep the order of the
  // text, which need not be ascending.
  std::vector<double> windSpeeds;
  for (std::size_t c = 1; c < cells.size(); ++c) {
    const auto value = ParseNumber(cells[c]);
    if (!value || *value < 0.0) throw tPolarTextError(line.Number, "'" + std::string(cells[c]) + "' is not a wind speed");
    windSpeeds.push_back(FromUnit(*value, unit));
  }
  if (windSpeeds.empty()) throw tPolarTextError(line.Number, "no wind speeds after the first cell");
  return windSpeeds;
}

// A row of boat speeds at one angle under the table's wind speeds; an empty or zero cell is a
// point without a speed.
void ReadSpeedRow(tPolar& polar, const tLine& line, const std::vector<std::string_view>& cells,
                  const std::vector<double>& windSpeeds, tSpeedUnit unit) {
  const auto angle = ParseNumber(cells[0]);
  if (!angle || *angle < 0.0 || *angle > 180.0)
    throw tPolarTextError(line.Number, "'" + std::string(cells[0]) + "' is not a true wind angle from 0 to 180 degrees");
  // The loop below reads one cell per wind speed by index, so a short row must stop here.
  if (cells.size() != windSpeeds.size() + 1)
    throw tPolarTextError(line.Number, std::to_string(cells.size() - 1) + " speeds under " + std::to_string(windSpeeds.size()) +
                                           " wind speeds");
  for (std::size_t w = 0; w < windSpeeds.size(); ++w) {
    const std::string_view cell = Trimmed(cells[w + 1]);
    const auto speed = ParseNumber(cell);
    // An empty cell passes and goes on as speed 0. Anything else that does not parse is an error,
    // not a missing speed.
    if (!cell.empty() && (!speed || *speed < 0.0))
      throw tPolarTextError(line.Number, "'" + std::string(cell) + "' is not a boat speed");
    polar.Points.push_back(SpeedOnlyPoint(windSpeeds[w], *angle, speed ? FromUnit(*speed, unit) : 0.0));
  }
}

// The points of a table read row by row, ordered wind speed after wind speed as a computed polar is.
void OrderByWind(tPolar& polar) {
  // A table read by rows gives 40 degrees at 6 and 8 knots, then 50 degrees at 6 and 8; afterwards
  // both points at 6 come first, then both at 8. Stability is what keeps the angles in row order
  // within each wind speed.
  std::stable_sort(polar.Points.begin(), polar.Points.end(), [&](const tPolarPoint& a, const tPolarPoint& b) {
    // Ranks by place in the header, not by size, so a header that is not ascending keeps its
    // order.
    const auto rank = [&](double windSpeed) {
      return std::find(polar.WindSpeeds.begin(), polar.WindSpeeds.end(), windSpeed) - polar.WindSpeeds.begin();
    };
    return rank(a.WindSpeed) < rank(b.WindSpeed);
  });
}

}  // namespace

tPolar ReadPolarPol(std::string_view text) {
  const std::vector<tLine> lines = Lines(text);
  std::size_t l = 0;
  while (l < lines.size() && IsBlank(lines[l].Text)) ++l;
  if (l == lines.size()) throw tPolarTextError(1, "the file is empty, not a polar table");
  tPolar polar = ReadPolarStart();
  const std::vector<std::string_view> header = SplitAny(lines[l].Text, "\t ;");
  // A number in the first cell means the table starts with a data row. A label with a space in it
  // splits in two, and its second part is then refused as a wind speed.
  if (header.empty() || ParseNumber(header[0]))
    throw tPolarTextError(lines[l].Number, "not the header of a polar table (TWA\\TWS and the wind speeds in knots)");
  polar.WindSpeeds = ReadWindHeader(lines[l], header, tSpeedUnit::Knots);
  for (++l; l < lines.size(); ++l) {
    if (IsBlank(lines[l].Text)) continue;
    ReadSpeedRow(polar, lines[l], SplitAny(lines[l].Text, "\t ;"), polar.WindSpeeds, tSpeedUnit::Knots);
  }
  AddAxes(polar);
  OrderByWind(polar);
  polar.Best = FindBestVelocityMadeGood(polar);
  return polar;
}

tPolar ReadPolarOrc(std::string_view text) {
  const std::vector<tLine> lines = Lines(text);
  std::size_t l = 0;
  while (l < lines.size() && IsBlank(lines[l].Text)) ++l;
  if (l == lines.size()) throw tPolarTextError(1, "the file is empty, not an ORC-style polar");
  const std::vector<std::string_view> header = Split(lines[l].Text, ',');
  const std::string_view label = Trimmed(header[0]);
  tSpeedUnit unit;
  // An unknown label is refused instead of assuming a unit, since a wrong one would put every
  // speed out by a factor of about 1.94.
  if (label == "TWA/TWS (kn)")
    unit = tSpeedUnit::Knots;
  else if (label == "TWA/TWS (m/s)")
    unit = tSpeedUnit::MetresPerSecond;
  else
    throw tPolarTextError(lines[l].Number, "not the header of an ORC-style polar (TWA/TWS (kn) and the wind speeds)");
  tPolar polar = ReadPolarStart();
  polar.WindSpeeds = ReadWindHeader(lines[l], header, unit);
  // One entry per header column, made before the rows are read because the best rows may come
  // anywhere among the angles and write straight into it.
  polar.Best.resize(polar.WindSpeeds.size());
  for (std::size_t w = 0; w < polar.WindSpeeds.size(); ++w) polar.Best[w].WindSpeed = polar.WindSpeeds[w];
  for (++l; l < lines.size(); ++l) {
    if (IsBlank(lines[l].Text)) continue;
    const std::vector<std::string_view> cells = Split(lines[l].Text, ',');
    const std::string_view name = Trimmed(cells[0]);
    const tBestRow* row = nullptr;
    for (const auto* table : {&BeatRows, &RunRows})
      for (const tBestRow& each : *table)
        if (name == each.Name) row = &each;
    // A first cell that names no best row has to be an angle; ReadSpeedRow refuses it otherwise.
    if (!row) {
      ReadSpeedRow(polar, lines[l], cells, polar.WindSpeeds, unit);
      continue;
    }
    if (cells.size() != polar.WindSpeeds.size() + 1)
      throw tPolarTextError(lines[l].Number, std::to_string(cells.size() - 1) + " values under " +
                                                 std::to_string(polar.WindSpeeds.size()) + " wind speeds");
    for (std::size_t w = 0; w < polar.WindSpeeds.size(); ++w) {
      const std::string_view cell = Trimmed(cells[w + 1]);
      const auto value = ParseNumber(cell);
      if (!cell.empty() && !value) throw tPolarTextError(lines[l].Number, "'" + std::string(cell) + "' is not a number");
      // The arrow binds tighter than ".*", so this picks the row's member in the entry of column
      // w. The best values are taken from the text, not worked out from the points as the other
      // readers do.
      polar.Best[w].*row->Field = value ? (row->Speed ? FromUnit(*value, unit) : *value) : NotANumber;
    }
  }
  AddAxes(polar);
  OrderByWind(polar);
  return polar;
}

// --- Measured points ---------------------------------------------------------------------------

tMeasuredPoints ReadMeasuredPoints(std::string_view text) {
  tMeasuredPoints measured;
  tSpeedUnit unit = tSpeedUnit::Knots;
  bool first = true;
  for (const tLine& line : Lines(text)) {
    const std::string_view content = Trimmed(line.Text);
    if (content.empty() || content.front() == '#') continue;
    const std::vector<std::string_view> fields = SplitAny(content, ",;\t ");
    std::vector<double> values;
    // Gathers only the fields that parse, so a count below that of the fields shows that some text
    // is among them.
    for (std::string_view field : fields)
      if (const auto value = ParseNumber(field)) values.push_back(*value);
    // Tested before the flag is cleared. Blank and '#' lines do not use up the flag, so a header
    // may follow them; a later line without numbers is reported as a problem.
    const bool header = first && values.empty();
    first = false;
    if (header) {
      if (content.find("m/s") != std::string_view::npos) unit = tSpeedUnit::MetresPerSecond;
      continue;
    }
    const auto problem = [&](const std::string& message) { measured.Problems.emplace_back(line.Number, message); };
    if (fields.size() != 3) {
      problem(std::to_string(fields.size()) + " fields, not wind speed, wind angle and boat speed");
      continue;
    }
    if (values.size() != 3) {
      // Names only the first bad field, so a row gives one problem at most.
      for (std::string_view field : fields)
        if (!ParseNumber(field)) {
          problem("'" + std::string(field) + "' is not a number");
          break;
        }
      continue;
    }
    if (values[0] < 0.0 || values[2] < 0.0) {
      problem("a speed below 0");
      continue;
    }
    // Dropping the sign and folding at 180 bring both tacks together: -45 and 315 both become 45,
    // and 200 becomes 160. The limit is tested in between, as folding an angle beyond 360 would
    // give a negative one.
    double angle = std::fabs(values[1]);
    if (angle > 360.0) {
      problem("the wind angle " + std::string(fields[1]) + " is beyond 360 degrees");
      continue;
    }
    if (angle > 180.0) angle = 360.0 - angle;  // the other tack
    measured.Points.push_back({FromUnit(values[0], unit), angle, FromUnit(values[2], unit), line.Number});
  }
  return measured;
}
