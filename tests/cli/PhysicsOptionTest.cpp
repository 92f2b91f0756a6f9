// --physics on simulate, polar and report: the default is the simple model, byte for byte; the
// calibrated model sails, trims and reports differently.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

#include "CliTestSupport.h"
#include "Commands.h"
#include "PhysicsModel.h"
#include "Ship.h"
#include "TestShips.h"

namespace {

// The macro must expand to a string literal, because the compiler joins it with the path that
// follows.
const QString Knorr = VELAQUIN_SOURCE_DIR "/ships/Knorr.ship";

// Label starts that the report must contain under the calibrated model and must lack under the
// simple one.
const char* const CalibratedLines[] = {"- Metacentric height:", "- Deck edge immersed:", "- Vanishing stability:"};

// Compares only the beginning of each line, so a label can be checked without fixing the value
// behind it.
bool HasLine(const std::string& text, const char* start) {
  const std::vector<std::string> lines = SplitLines(text);
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// A failed run is recorded but does not stop the test; output that is not a JSON object comes back
// as an empty object.
QJsonObject Json(const tCliRun& run) {
  EXPECT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  return QJsonDocument::fromJson(QByteArray::fromStdString(run.Out)).object();
}

}  // namespace

TEST(PhysicsOptionTest, ReportShowsTheCalibratedStabilityOnlyUnderThatModel) {
  const tCliRun simple = RunTool({"report", Knorr});
  // Naming the default model explicitly must not change a single byte.
  EXPECT_EQ(RunTool({"report", Knorr, "--physics", "simple"}).Out, simple.Out);
  const tCliRun calibrated = RunTool({"report", Knorr, "--physics", "calibrated"});
  ASSERT_EQ(calibrated.ExitCode, ExitSuccess) << calibrated.Err;
  for (const char* line : CalibratedLines) {
    EXPECT_FALSE(HasLine(simple.Out, line)) << line;
    EXPECT_TRUE(HasLine(calibrated.Out, line)) << line;
  }
  // The calibrated hull floats the Knorr at her own draught.
  EXPECT_TRUE(HasLine(simple.Out, "- Draught:              \t\t1.0 m"));
  // The padding and tabs belong to the searched prefix, so the column layout is checked along with
  // the drop from 1.0 m to 0.9 m.
  EXPECT_TRUE(HasLine(calibrated.Out, "- Draught:              \t\t0.9 m"));
}

TEST(PhysicsOptionTest, SimulateSailsAndTrimsWithTheChosenModel) {
  tTestFolder folder;
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  const QString path = folder.Save(ship, "three-master.ship");
  const QStringList situation{"simulate", path, "--wind-dir", "120", "--wind-speed", "9", "--steps", "25", "--trim", "3:75"};
  const tCliRun simple = RunTool(situation);
  EXPECT_EQ(RunTool(situation + QStringList{"--physics", "simple"}).Out, simple.Out);
  const QJsonObject calibrated = Json(RunTool(situation + QStringList{"--physics", "calibrated"}));
  EXPECT_NE(calibrated["Velocity"], Json(simple)["Velocity"]);
  // Group 3 holds square sails: braced to 75 degrees they stop at 60 under the calibrated model.
  const int sail = 5;  // the fore topsail
  // Guards the comparisons below: --trim 3:... says something about this sail only if it belongs
  // to group 3.
  ASSERT_EQ(ship.Sails[sail]->SailGroup, 3);
  const QJsonObject at60 = Json(RunTool({"simulate", path, "--trim", "3:60", "--physics", "calibrated"}));
  const QJsonObject at75 = Json(RunTool({"simulate", path, "--trim", "3:75", "--physics", "calibrated"}));
  // Equal corners for 75 and 60 degrees show the limit at work.
  EXPECT_EQ(at75["Sails"][sail]["Corners"], at60["Sails"][sail]["Corners"]);
  // The simple model turns the same sail further than that, so the limit belongs to the calibrated
  // model alone.
  EXPECT_NE(Json(RunTool({"simulate", path, "--trim", "3:75"}))["Sails"][sail]["Corners"], at60["Sails"][sail]["Corners"]);
}

TEST(PhysicsOptionTest, PolarTrimsWithinTheRigLimits) {
  const tCliRun run = RunTool({"polar", Knorr, "--physics", "calibrated", "--wind-speeds", "6", "--angles", "60,120", "--json"});
  const QJsonObject polar = Json(run);
  const QJsonArray points = polar["points"].toArray();
  // Two angles must give two points; without this check an empty list would pass the loop
  // untested.
  ASSERT_EQ(points.size(), 2);
  for (const QJsonValue& point : points) {
    EXPECT_EQ(point["status"].toString(), "steady");
    // Trims can have either sign, so the limit is applied to the absolute value.
    EXPECT_LE(std::fabs(point["trims"][0].toDouble()), CalibratedYardLimitDeg);
  }
}
