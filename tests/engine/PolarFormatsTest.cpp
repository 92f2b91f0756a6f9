// Polars written for other programs and read back, and measured points read from a sea trial's
// log with their bad rows reported by line.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PolarFormats.h"
#include "Sails.h"

namespace {

// Two wind speeds by three angles: a steady point with reefs, a furl and eased sheets, one
// without way, one that heels past the limit; the rest steady.
tPolar SmallPolar() {
  tPolar polar;
  polar.WindSpeeds = {4.0, 10.0};
  polar.AnglesDeg = {45.0, 90.0, 150.0};
  polar.MaxHeelDeg = 20.0;
  const double speeds[2][3] = {{1.25, 2.5, 2.0}, {2.75, 4.125, 3.5}};
  // Points lie wind by wind, so a point's index is w * 3 + a: index 3 is 10 m/s at 45 degrees and
  // index 4 is 10 m/s at 90. The lines after the loop rely on this order.
  for (std::size_t w = 0; w < 2; ++w)
    for (std::size_t a = 0; a < 3; ++a) {
      tPolarPoint point;
      point.WindSpeed = polar.WindSpeeds[w];
      point.WindAngleDeg = polar.AnglesDeg[a];
      point.Speed = speeds[w][a];
      point.LeewayDeg = 3.25;
      // Sway is derived from speed and leeway so that the three agree: 4.125 m/s at 3.25 degrees
      // gives about 0.234 m/s.
      point.Sway = point.Speed * std::tan(DegToRad(point.LeewayDeg));
      point.HeelDeg = -12.5;
      // Two trims against three reef states: trims go by sail group, reef states by sail.
      point.Sails = {{30.0, -12.5}, {0, 0, 0}, false};
      polar.Points.push_back(point);
    }
  polar.Points[0].Status = tPolarStatus::NoWay;
  polar.Points[3].Status = tPolarStatus::HeelLimit;
  // Points that are not steady carry no numbers. These two are the 45 degree points, which leaves
  // 90 and 150 degrees steady at both wind speeds.
  for (std::size_t i : {0u, 3u})
    polar.Points[i].Speed = polar.Points[i].Sway = polar.Points[i].LeewayDeg = polar.Points[i].HeelDeg = std::nan("");
  polar.Points[4].Sails = {{55.5, 60.0}, {2, FurledReefState, 1}, true};
  // Comes last because the search takes steady points only and so needs the final statuses and
  // speeds.
  polar.Best = FindBestVelocityMadeGood(polar);
  return polar;
}

// The speed of a point, NaN unless steady.
double SteadySpeedOf(const tPolarPoint& point) {
  return point.Status == tPolarStatus::Steady ? point.Speed : std::nan("");
}

// The tolerance covers wind speeds and boat speeds, the values that unit conversion and rounding
// can move; angles must match exactly. The size checks are ASSERTs because the loops index both
// polars by the written one's size.
void ExpectSameSpeeds(const tPolar& read, const tPolar& written, double tolerance) {
  ASSERT_EQ(read.WindSpeeds.size(), written.WindSpeeds.size());
  for (std::size_t w = 0; w < written.WindSpeeds.size(); ++w)
    EXPECT_NEAR(read.WindSpeeds[w], written.WindSpeeds[w], tolerance);
  EXPECT_EQ(read.AnglesDeg, written.AnglesDeg);
  ASSERT_EQ(read.Points.size(), written.Points.size());
  for (std::size_t i = 0; i < written.Points.size(); ++i) {
    SCOPED_TRACE(i);
    const double expected = SteadySpeedOf(written.Points[i]);
    EXPECT_EQ(read.Points[i].WindAngleDeg, written.Points[i].WindAngleDeg);
    if (std::isnan(expected)) {
      // Any status but steady will do here; the test of the CSV, which names the status, compares
      // it exactly.
      EXPECT_NE(read.Points[i].Status, tPolarStatus::Steady);
    } else {
      ASSERT_EQ(read.Points[i].Status, tPolarStatus::Steady);
      EXPECT_NEAR(read.Points[i].Speed, expected, tolerance);
    }
  }
}

}  // namespace

TEST(PolarFormats, CsvListsEachPointWithItsSailSettingsAndLeavesMissingValuesEmpty) {
  const std::string csv = FormatPolarCsv(SmallPolar());
  // The inner find gives the end of the header and the outer one the end of the first row, so both
  // lines are compared whole, newlines included.
  EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n') + 1) + 1),
            "wind_speed,angle,speed,leeway_deg,heel_deg,status,trims,reefs,sheets\n"
            "4,45,,,,no way,30;-12.5,0;0;0,trimmed\n");
  // The newlines at both ends pin the whole row. Lists inside a field are parted by semicolons,
  // and F stands for the furled sail.
  EXPECT_NE(csv.find("\n10,90,4.125,3.25,-12.5,steady,55.5;60,2;F;1,eased\n"), std::string::npos);
  EXPECT_NE(csv.find("\n10,45,,,,heel limit,"), std::string::npos);
  const std::string knots = FormatPolarCsv(SmallPolar(), tSpeedUnit::Knots);
  EXPECT_EQ(knots.rfind("wind_speed_kn,angle,speed_kn,", 0), 0u);
}

// Every format read back gives the polar written: the CSV in full, bit for bit, in either unit
// up to rounding; the tables their speeds to their two decimals.
TEST(PolarFormats, EachFormatReadsBackThePolarWritten) {
  const tPolar polar = SmallPolar();
  const tPolar csv = ReadPolarCsv(FormatPolarCsv(polar));
  // A tolerance of zero still passes through EXPECT_NEAR, but only if the values are equal.
  ExpectSameSpeeds(csv, polar, 0.0);
  for (std::size_t i = 0; i < polar.Points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(csv.Points[i].Status, polar.Points[i].Status);
    EXPECT_EQ(csv.Points[i].Sails.TrimsDeg, polar.Points[i].Sails.TrimsDeg);
    EXPECT_EQ(csv.Points[i].Sails.ReefStates, polar.Points[i].Sails.ReefStates);
    EXPECT_EQ(csv.Points[i].Sails.SheetsEased, polar.Points[i].Sails.SheetsEased);
    // NaN equals nothing, itself included, so heel and leeway can be compared only where the point
    // is steady.
    if (polar.Points[i].Status == tPolarStatus::Steady) {
      EXPECT_EQ(csv.Points[i].HeelDeg, polar.Points[i].HeelDeg);
      EXPECT_EQ(csv.Points[i].LeewayDeg, polar.Points[i].LeewayDeg);
    }
  }
  ExpectSameSpeeds(ReadPolarCsv(FormatPolarCsv(polar, tSpeedUnit::Knots)), polar, 1e-12);
  // Rounding to two decimals moves a value by at most 0.005 knots, about 0.00257 m/s. The wind of
  // 4 m/s is written as 7.78 knots and comes back as about 4.0024, just within that.
  const double twoDecimalsOfAKnot = 0.005 / KnotsPerMetreSecond;
  ExpectSameSpeeds(ReadPolarPol(FormatPolarPol(polar)), polar, twoDecimalsOfAKnot + 1e-12);
  for (tSpeedUnit unit : {tSpeedUnit::Knots, tSpeedUnit::MetresPerSecond}) {
    SCOPED_TRACE(SpeedUnitText(unit));
    const tPolar orc = ReadPolarOrc(FormatPolarOrc(polar, unit));
    ExpectSameSpeeds(orc, polar, (unit == tSpeedUnit::Knots ? twoDecimalsOfAKnot : 0.005) + 1e-12);
    ASSERT_EQ(orc.Best.size(), polar.Best.size());
    for (std::size_t w = 0; w < polar.Best.size(); ++w) {
      for (auto field : {&tPolarBest::UpwindVmg, &tPolarBest::DownwindVmg}) {
        // First both sides must agree on whether there is a best value; the near comparison would
        // fail on NaN, so it runs only where there is one.
        EXPECT_EQ(std::isnan(orc.Best[w].*field), std::isnan(polar.Best[w].*field));
        if (!std::isnan(polar.Best[w].*field)) {
          EXPECT_NEAR(orc.Best[w].*field, polar.Best[w].*field, 0.01);
        }
      }
      // Needs no NaN check: 150 degrees is steady at both wind speeds, so each has a best downwind
      // point.
      EXPECT_NEAR(orc.Best[w].DownwindAngleDeg, polar.Best[w].DownwindAngleDeg, 0.05);
    }
  }
  const std::string pol = FormatPolarPol(polar);
  EXPECT_EQ(pol.substr(0, pol.find('\n')), "TWA\\TWS\t7.78\t19.44");
}

TEST(PolarFormats, AReaderNamesTheFirstLineThatDoesNotFit) {
  const struct {
    const char* name;
    tPolar (*read)(std::string_view);
    const char* text;
    int line;
  } cases[] = {
      {"csv: empty", ReadPolarCsv, "", 1},
      {"csv: another table", ReadPolarCsv, "a,b,c\n", 1},
      {"csv: a word for a speed", ReadPolarCsv,
       "wind_speed,angle,speed,leeway_deg,heel_deg,status,trims,reefs,sheets\n4,90,fast,1,2,steady,10,0,trimmed\n", 2},
      {"csv: an unknown status", ReadPolarCsv,
       "wind_speed,angle,speed,leeway_deg,heel_deg,status,trims,reefs,sheets\n\n4,90,1,1,2,adrift,10,0,trimmed\n", 3},
      {"csv: a reef state beyond 3", ReadPolarCsv,
       "wind_speed,angle,speed,leeway_deg,heel_deg,status,trims,reefs,sheets\n4,90,1,1,2,steady,10,5,trimmed\n", 2},
      {"pol: numbers for a header", ReadPolarPol, "0\t6\t8\n", 1},
      {"pol: a row short of speeds", ReadPolarPol, "TWA\\TWS\t6\t8\n52\t5.1\t6.2\n60\t5.3\n", 3},
      {"pol: an angle past 180", ReadPolarPol, "TWA\\TWS\t6\n190\t5\n", 2},
      {"orc: no header", ReadPolarOrc, "TWA,6,8\n", 1},
      {"orc: a negative speed", ReadPolarOrc, "TWA/TWS (kn),6\nBeat angle,42\n90,-3\n", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.read(c.text);
      // Reached only when the reader accepts the text; without it a missing error would pass
      // unnoticed.
      ADD_FAILURE() << "read without an error";
    } catch (const tPolarTextError& error) {
      EXPECT_EQ(error.Line, c.line) << error.what();
    }
  }
}

// A sea trial's log: a header, comments, both tacks, knots by default; each bad row is left out
// and named by its line, and the good rows around it are kept.
TEST(PolarFormats, MeasuredPointsKeepTheGoodRowsAndReportTheBadOnesByLine) {
  const tMeasuredPoints read = ReadMeasuredPoints(
      "tws,twa,bsp\r\n"      // 1
      "# morning run\n"      // 2
      "12,45,5.5\n"          // 3
      "12;-90;7\n"           // 4: the other tack
      "12,95\n"              // 5: short
      "12,abc,6\n"           // 6
      "\n"                   // 7
      "14\t300\t6.5\n"       // 8: 60 degrees on the other tack
      "14,400,6\n"           // 9
      "-1,90,3\n"            // 10
      "10,120,nan\n");       // 11
  ASSERT_EQ(read.Points.size(), 3u);
  // The line number is that of the log itself, so the header and the comment before this row
  // count.
  EXPECT_EQ(read.Points[0].Line, 3);
  EXPECT_NEAR(read.Points[0].WindSpeed, 12.0 / KnotsPerMetreSecond, 1e-12);
  EXPECT_NEAR(read.Points[0].Speed, 5.5 / KnotsPerMetreSecond, 1e-12);
  // Both tacks fold into 0 to 180 degrees: -90 becomes 90, and 300 becomes 360 - 300 = 60.
  EXPECT_EQ(read.Points[1].WindAngleDeg, 90.0);
  EXPECT_EQ(read.Points[2].WindAngleDeg, 60.0);
  std::vector<int> lines;
  for (const tPolarTextError& problem : read.Problems) lines.push_back(problem.Line);
  EXPECT_EQ(lines, (std::vector<int>{5, 6, 9, 10, 11}));

  // Units named in the header replace the default of knots, so the values come through unconverted
  // and can be compared exactly.
  const tMeasuredPoints metres = ReadMeasuredPoints("wind (m/s),angle,speed (m/s)\n6,90,2.5\n");
  ASSERT_EQ(metres.Points.size(), 1u);
  EXPECT_EQ(metres.Points[0].WindSpeed, 6.0);
  EXPECT_EQ(metres.Points[0].Speed, 2.5);
  EXPECT_TRUE(metres.Problems.empty());
}
