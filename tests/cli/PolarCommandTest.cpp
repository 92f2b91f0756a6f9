// velaquin-cli polar: the points as CSV and JSON, refused arguments, and the diagram drawn by
// the built executable (which starts Qt's offscreen platform for it) to SVG, PNG and PDF.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "CliTestSupport.h"
#include "PolarFormats.h"

namespace {

// Tests the polar command by its printed tables, its refusals and its diagram files. Most tests
// call RunTool and examine the exit code, standard output and standard error it returns; the
// tables are split into lines, parsed as JSON, or read back with the readers from PolarFormats.h.
// The CSV in m/s serves as the reference that the other table formats are compared with, point by
// point. The diagrams come from the built executable, started with QProcess, and are opened from a
// tTestFolder afterwards. All runs that compute something use the Knorr, a ship with one sail.
const QString Knorr = VELAQUIN_SOURCE_DIR "/ships/Knorr.ship";

// One refused command line: Name labels a failure, Arguments follow "polar" and the ship, and
// Message is the error text without the command prefix and the final line feed.
struct tUsageCase {
  const char* Name;
  QStringList Arguments;
  const char* Message;
};

}  // namespace

TEST(PolarCommand, CsvHasAHeaderAndOneRowPerPointInRequestOrder) {
  // Two wind speeds and the angles 60, 120 and 180 (the end of the range is included) make 6
  // points, so 7 lines with the header.
  const tCliRun run = RunTool({"polar", Knorr, "--wind-speeds", "3,6", "--angles", "60:180:60", "--threads", "2"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Err, "");  // no progress when standard error is no terminal
  const std::vector<std::string> lines = SplitLines(run.Out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "wind_speed,angle,speed,leeway_deg,heel_deg,status,trims,reefs,sheets");
  // The wind speed is the outer order and the angle the inner one, however the points are shared
  // among threads. The comma at the end closes the angle field, so "3,60," cannot match an angle
  // of 600.
  const char* starts[] = {"3,60,", "3,120,", "3,180,", "6,60,", "6,120,", "6,180,"};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(lines[i + 1]);
    EXPECT_EQ(lines[i + 1].rfind(starts[i], 0), 0u);
    EXPECT_NE(lines[i + 1].find(",steady,"), std::string::npos);
  }
  // The same with one thread, byte for byte.
  const tCliRun one = RunTool({"polar", Knorr, "--wind-speeds", "3,6", "--angles", "60:180:60", "--threads", "1"});
  EXPECT_EQ(one.Out, run.Out);
}

TEST(PolarCommand, JsonHoldsThePointsAndTheBestSpeedsMadeGood) {
  // One wind speed with four angles, given as a list rather than a range, leads to 4 points and a
  // single entry in "best".
  const tCliRun run = RunTool({"polar", Knorr, "--json", "--wind-speeds", "5", "--angles", "45,90,135,180", "--max-heel", "15"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  QJsonParseError error;
  // For text that is not JSON, fromJson returns a null document and object() an empty object, so
  // this line is harmless before the error is checked.
  const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(run.Out), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << run.Out;
  EXPECT_EQ(root["max_heel_deg"].toDouble(), 15.0);
  const QJsonArray points = root["points"].toArray();
  ASSERT_EQ(points.size(), 4);
  for (const QJsonValue& value : points) {
    const QJsonObject point = value.toObject();
    EXPECT_EQ(point["status"].toString(), "steady");
    EXPECT_GT(point["speed"].toDouble(), 0.0);
    // Heel has a sign, so its size is compared. The limit asked for is 15 degrees, and half a
    // degree is allowed beyond it.
    EXPECT_LE(std::abs(point["heel_deg"].toDouble()), 15.5);
    EXPECT_EQ(point["trims"].toArray().size(), 1);
    EXPECT_EQ(point["reefs"].toArray().size(), 1);  // one per sail: the Knorr has one
    EXPECT_TRUE(point["sheets"].toString() == "eased" || point["sheets"].toString() == "trimmed");
  }
  const QJsonArray best = root["best"].toArray();
  // "best" holds one entry per wind speed, not per point.
  ASSERT_EQ(best.size(), 1);
  EXPECT_EQ(best[0].toObject()["wind_speed"].toDouble(), 5.0);
  EXPECT_GT(best[0].toObject()["downwind_vmg"].toDouble(), 0.0);
}

// Each format the tool prints reads back to the speeds of the CSV in m/s, within its rounding.
TEST(PolarCommand, EveryFormatReadsBackToTheSameSpeeds) {
  // Shared by every run below; the cases only append options to it, so all formats describe the
  // same 6 points.
  const QStringList request{"polar", Knorr, "--wind-speeds", "4,11", "--angles", "60:180:60", "--threads", "2"};
  const tCliRun csv = RunTool(request);
  ASSERT_EQ(csv.ExitCode, 0) << csv.Err;
  const tPolar reference = ReadPolarCsv(csv.Out);
  ASSERT_EQ(reference.Points.size(), 6u);
  const struct {
    QStringList Options;
    // The reader that belongs to the format. All three share this signature and return a tPolar in
    // m/s, which is what lets one loop compare them.
    tPolar (*Read)(std::string_view);
    // Half a unit of the second decimal is the most that rounding can shift a value. For tables in
    // knots it is converted: 0.005 kn is about 0.0026 m/s. The 1e-9 added covers floating-point
    // error in the conversion, and is all the CSV is allowed.
    double Tolerance;  // m/s
  } cases[] = {
      {{"--format", "csv", "--units", "kn"}, ReadPolarCsv, 1e-9},
      {{"--format", "pol"}, ReadPolarPol, 0.005 / KnotsPerMetreSecond + 1e-9},
      {{"--format", "orc"}, ReadPolarOrc, 0.005 / KnotsPerMetreSecond + 1e-9},
      {{"--format", "orc", "--units", "m/s"}, ReadPolarOrc, 0.005 + 1e-9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Options.join(' ').toStdString());
    const tCliRun run = RunTool(request + c.Options);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const tPolar read = c.Read(run.Out);
    ASSERT_EQ(read.Points.size(), reference.Points.size());
    for (std::size_t i = 0; i < read.Points.size(); ++i) {
      // Wind speeds need the tolerance too, as they are converted as well: 4 m/s is 7.775 kn, and
      // rounded to 7.78 it reads back as about 4.0024 m/s. Angles are not converted and must be
      // equal.
      EXPECT_NEAR(read.Points[i].WindSpeed, reference.Points[i].WindSpeed, c.Tolerance);
      EXPECT_EQ(read.Points[i].WindAngleDeg, reference.Points[i].WindAngleDeg);
      // Compares only whether a point is steady, not which other status it has. Speeds are
      // compared for steady points alone.
      EXPECT_EQ(read.Points[i].Status == tPolarStatus::Steady, reference.Points[i].Status == tPolarStatus::Steady);
      if (reference.Points[i].Status == tPolarStatus::Steady) {
        EXPECT_NEAR(read.Points[i].Speed, reference.Points[i].Speed, c.Tolerance);
      }
    }
  }
}

TEST(PolarCommand, BadArgumentsAreRefusedWithAClearMessage) {
  // Ranges and lists are both tried, since each has its own ways to go wrong: a range can have a
  // step of 0 or below or run backwards, a list can have an empty item. Angles of 0 and 180 and a
  // wind of 0 m/s are inside the limits the messages state. The last cases are options valid alone
  // that clash when combined.
  const tUsageCase cases[] = {
      {"empty angle list", {"--angles", ""}, "--angles: '' is not FROM:TO:STEP nor a list of angles"},
      {"no angle in the range", {"--angles", "90:30:10"}, "--angles: '90:30:10' gives no angle (FROM is above TO)"},
      {"step 0", {"--angles", "30:180:0"}, "--angles: the step '0' must be above 0 degrees"},
      {"negative step", {"--angles", "30:180:-10"}, "--angles: the step '-10' must be above 0 degrees"},
      {"angle above 180", {"--angles", "30:190:10"}, "--angles: '190' is outside 0..180 degrees"},
      {"negative angle in a list", {"--angles", "-10,90"}, "--angles: '-10' is outside 0..180 degrees"},
      {"negative wind speed", {"--wind-speeds", "2,-4"}, "--wind-speeds: '-4' is negative: wind speeds are at least 0 m/s"},
      {"empty wind speed", {"--wind-speeds", "2,,4"}, "--wind-speeds: '2,,4' is not a list of numbers such as 2,4,6"},
      {"heel limit of 90", {"--max-heel", "90"}, "--max-heel: '90' is not a number of degrees from 0 to below 90"},
      {"no threads", {"--threads", "0"}, "--threads: '0' is not a whole number from 1 to 1024"},
      {"both formats", {"--csv", "--json"}, "--json and --csv exclude each other"},
      {"--format beside --json", {"--format", "pol", "--json"}, "--format excludes --csv and --json"},
      {"unknown format", {"--format", "xml"}, "--format: 'xml' is not csv, json, pol or orc"},
      {"unknown unit", {"--units", "mph"}, "--units: 'mph' is neither m/s nor kn"},
      {"JSON in knots", {"--format", "json", "--units", "kn"}, "--units: JSON is always in m/s"},
      {"pol in m/s", {"--format", "pol", "--units", "m/s"}, "--units: the pol table is always in knots"},
      {"unknown picture type", {"-o", "polar.gif"}, "-o: 'polar.gif' does not end in .svg, .png or .pdf"},
  };
  for (const tUsageCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const tCliRun run = RunTool(QStringList{"polar", Knorr} + c.Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    // A refused command prints no table, not even a header, so a script reading standard output
    // gets nothing it could take for data.
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, std::string("velaquin-cli polar: ") + c.Message + "\n");
  }
  const tCliRun missing = RunTool({"polar"});
  EXPECT_EQ(missing.ExitCode, 2);
}

TEST(PolarCommand, AnUnreadableShipIsAFileError) {
  tTestFolder folder;
  const tCliRun run = RunTool({"polar", folder.Path("missing.ship")});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "velaquin-cli polar: " + folder.Path("missing.ship").toStdString() + ": File not found\n");
}

// The built executable draws without any display: each kind of file is complete and readable.
TEST(PolarCommand, TheToolDrawsTheDiagramToSvgPngAndPdf) {
  tTestFolder folder;
  for (const QString name : {"polar.svg", "polar.png", "polar.pdf"}) {
    SCOPED_TRACE(name.toStdString());
    const QString path = folder.Path(name);
    // A new process object for each file, so output and exit code cannot carry over from the run
    // before.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    process.setProcessEnvironment(environment);
    // The range gives the angles 60, 100, 140 and 180 at one wind speed, which keeps the
    // computation short.
    process.start(VELAQUIN_CLI_EXECUTABLE, {"polar", Knorr, "--wind-speeds", "4", "--angles", "60:180:40", "-o", path});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());  // -o alone prints nothing
    const std::string bytes = ReadFile(path);
    if (name.endsWith("svg")) {
      EXPECT_NE(bytes.find("<svg"), std::string::npos);
      EXPECT_NE(bytes.find("</svg>"), std::string::npos);
    } else if (name.endsWith("png")) {
      const QImage image(path);
      ASSERT_FALSE(image.isNull());
      // The default size of the diagram, as no size is given.
      EXPECT_EQ(image.size(), QSize(640, 900));
      // A pixel near the corner lies outside the drawing, so it shows that the background is
      // filled with opaque white instead of left transparent.
      EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    } else {
      EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
      EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
    }
  }
}
