// velaquin-cli simulate: the situation applied in the window's order and units, trims in
// command-line order, the JSON state and the CSV track.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "CliTestSupport.h"
#include "Commands.h"
#include "Ship.h"
#include "Situation.h"
#include "TestShips.h"

namespace {

// A three-master of 24 sails in ten groups, written to a file for the tool to read.
class SimulateCommandTest : public testing::Test {
 protected:
  SimulateCommandTest() {
    tWorld world;
    tShip ship(world);
    BuildThreeMaster(ship);
    ShipPath = Folder.Save(ship, "three-master.ship");
  }

  tCliRun Simulate(const QStringList& options) const { return RunTool(QStringList{"simulate", ShipPath} + options); }

  QJsonObject SimulateJson(const QStringList& options) const {
    const tCliRun run = Simulate(options);
    EXPECT_EQ(run.ExitCode, ExitSuccess) << run.Err;
    EXPECT_EQ(run.Err, "");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.Out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << run.Out;
    return document.object();
  }

  tTestFolder Folder;
  QString ShipPath;
};

// Single-precision fields print in their own shortest form, so they read back exactly.
void ExpectVector(const QJsonValue& json, const tVector& v, const char* what) {
  const QJsonArray array = json.toArray();
  ASSERT_EQ(array.size(), 4) << what;
  EXPECT_EQ(static_cast<float>(array[0].toDouble()), v.x) << what;
  EXPECT_EQ(static_cast<float>(array[1].toDouble()), v.y) << what;
  EXPECT_EQ(static_cast<float>(array[2].toDouble()), v.z) << what;
  EXPECT_EQ(static_cast<float>(array[3].toDouble()), v.w) << what;
}

// The nine numbers of the motion at the start of a CSV line.
std::vector<double> CsvFields(const std::string& line) {
  std::istringstream stream(line);
  std::vector<double> fields;
  for (std::string field; fields.size() < 9 && std::getline(stream, field, ',');) fields.push_back(std::stod(field));
  EXPECT_EQ(fields.size(), 9u) << line;
  return fields;
}

// The fields after the motion: rudder, wind, model and the sail groups.
std::string CsvControls(const std::string& line) {
  std::size_t at = 0;
  for (int i = 0; i < 9 && at != std::string::npos; ++i) at = line.find(',', at + 1);
  return at == std::string::npos ? std::string() : line.substr(at + 1);
}

// The keys of the object that starts at `indent` blanks, in the order they were printed.
QStringList KeysAtIndent(const std::string& text, int indent) {
  QStringList keys;
  const QRegularExpression key(QString("^ {%1}\"(\\w+)\": ").arg(indent), QRegularExpression::MultilineOption);
  for (auto match = key.globalMatch(QString::fromStdString(text)); match.hasNext();) keys << match.next().captured(1);
  return keys;
}

TEST_F(SimulateCommandTest, JsonKeepsTheModelsKeysAndOrder) {
  const tCliRun run = Simulate({"--wind-speed", "8"});
  ASSERT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  EXPECT_EQ(KeysAtIndent(run.Out, 2),
            QStringList({"Name", "TotalMass", "GravityCentre", "LateralCentre", "TurningInertia", "RollingInertia",
                         "CapsizeHeel", "VelicCentre", "Hull", "Rudder", "SailPlan", "SailsAscendingX", "SailGroups",
                         "WorldPosition", "HeadingDeg", "Heel", "Velocity", "YawRate", "RollRate", "ApparentWind",
                         "TotalForce", "TotalMoment", "Masts", "Sails"}));
  // Hull, Rudder and SailPlan are the objects printed at the next level, in this order.
  EXPECT_EQ(KeysAtIndent(run.Out, 4),
            QStringList({"Mass", "Position", "Draught", "SectionFactor", "StabilityFactor", "LateralPlaneMoment", "Force",
                         "Moment", "Mass", "Position", "Force", "Moment", "Front", "Back", "Top", "Bottom"}));
  // Masts and sails are one object per line.
  const QRegularExpression sailLine("^    \\{\"Kind\": .*$", QRegularExpression::MultilineOption);
  const auto sail = sailLine.match(QString::fromStdString(run.Out));
  ASSERT_TRUE(sail.hasMatch());
  QStringList sailKeys;
  for (auto match = QRegularExpression("\"(\\w+)\": ").globalMatch(sail.captured(0)); match.hasNext();)
    sailKeys << match.next().captured(1);
  EXPECT_EQ(sailKeys, QStringList({"Kind", "Name", "SailGroup", "Area", "Mass", "Position", "Corners", "Exposure",
                                   "HitCount", "ProjectedArea", "Force", "Moment", "Thrust"}));
}

// With no steps the tool computes the forces of the situation once: a replica of the window's
// sequence (situation, rudder, trims, forces) gives the same numbers to the last bit.
TEST_F(SimulateCommandTest, NoStepsGivesTheForcesOfTheSituation) {
  const QJsonObject json = SimulateJson({"--speed-x", "2", "--speed-y", "-0.5", "--rate", "1.5", "--heading", "30",
                                         "--heel", "4", "--wind-dir", "120", "--wind-speed", "12", "--rudder", "5",
                                         "--trim", "2:15", "--trim-sail", "12:-20"});
  tWorld world;
  tShip ship(world);
  ship.LoadFromFile(ShipPath.toStdString());
  ApplySituation(ship, {.SpeedX = 2, .SpeedY = -0.5, .RateOfTurnDeg = 1.5, .HeadingDeg = 30, .HeelDeg = 4,
                        .WindDirectionDeg = 120, .WindSpeed = 12});
  ship.Rudder->SetAngleDeg(5);
  TrimSailGroup(ship, 2, 15);
  TrimSail(*ship.Sails[12], -20);
  ship.ComputeTotalForces();

  EXPECT_EQ(json["TotalMass"].toDouble(), ship.TotalMass);
  EXPECT_EQ(json["HeadingDeg"].toDouble(), ship.HeadingDeg());
  EXPECT_EQ(json["Heel"].toDouble(), ship.Heel);
  EXPECT_EQ(json["YawRate"].toDouble(), ship.YawRate);
  ExpectVector(json["Velocity"], ship.Velocity, "Velocity");
  ExpectVector(json["ApparentWind"], ship.ApparentWind, "ApparentWind");
  ExpectVector(json["TotalForce"], ship.TotalForce, "TotalForce");
  ExpectVector(json["TotalMoment"], ship.TotalMoment, "TotalMoment");
  ExpectVector(json["Rudder"]["Force"], ship.Rudder->Force, "Rudder force");
  const QJsonArray sails = json["Sails"].toArray();
  ASSERT_EQ(sails.size(), ship.SailCount());
  for (int i = 0; i < ship.SailCount(); ++i) {
    const tSail& sail = *ship.Sails[static_cast<std::size_t>(i)];
    EXPECT_EQ(sails[i]["Exposure"].toDouble(), sail.Exposure) << i;
    EXPECT_EQ(sails[i]["HitCount"].toInt(), sail.HitCount) << i;
    ExpectVector(sails[i]["Force"], sail.Force, "sail force");
    for (int c = 0; c < 4; ++c) ExpectVector(sails[i]["Corners"][c], sail.Corners[static_cast<std::size_t>(c)], "corner");
  }
  EXPECT_NE(ship.TotalForce, NullVector);
}

// The documented case: at rest, heading 90 degrees, a wind of 10 m/s along world x comes from
// starboard in the ship frame. The heading is set before the wind is turned into the ship frame.
TEST_F(SimulateCommandTest, HeadingIsAppliedBeforeTheApparentWind) {
  const QJsonObject json = SimulateJson({"--heading", "90", "--wind-dir", "0", "--wind-speed", "10"});
  const QJsonArray wind = json["ApparentWind"].toArray();
  EXPECT_NEAR(wind[0].toDouble(), 0.0, 1e-5);
  EXPECT_NEAR(wind[1].toDouble(), -10.0, 1e-5);
  EXPECT_EQ(wind[2].toDouble(), 0.0);
  EXPECT_NEAR(json["HeadingDeg"].toDouble(), 90.0, 1e-4);
}

TEST_F(SimulateCommandTest, DegreesAtTheEdgeRadiansInTheModel) {
  const QJsonObject json = SimulateJson({"--rate", "5", "--heel", "-12"});
  EXPECT_EQ(json["YawRate"].toDouble(), DegToRad(5.0));
  EXPECT_EQ(json["Heel"].toDouble(), DegToRad(-12.0));
}

// Later trims win: a sail trimmed alone after its group keeps its own angle, and before its group
// takes the group's.
TEST_F(SimulateCommandTest, TrimsApplyInCommandLineOrder) {
  auto corners = [&](const QStringList& options, int sail) { return SimulateJson(options)["Sails"][sail]["Corners"]; };
  const QJsonValue sixAtMinus10 = corners({"--trim-sail", "6:-10"}, 6);
  const QJsonValue sixAt20 = corners({"--trim-sail", "6:20"}, 6);
  ASSERT_NE(sixAtMinus10, sixAt20);
  EXPECT_EQ(corners({"--trim", "3:20", "--trim-sail", "6:-10"}, 6), sixAtMinus10);
  EXPECT_EQ(corners({"--trim-sail", "6:-10", "--trim", "3:20"}, 6), sixAt20);
  // The controls columns show the trims as set, the group's by its first sail.
  const tCliRun csv = Simulate({"--csv", "--steps", "1", "--rudder", "-7", "--wind-speed", "3.5", "--wind-dir", "300",
                                "--trim", "3:20", "--trim-sail", "6:-10", "--trim-sail", "0:12.5"});
  ASSERT_EQ(csv.ExitCode, ExitSuccess) << csv.Err;
  EXPECT_EQ(CsvControls(SplitLines(csv.Out).at(1)), "-7,3.5,300,simple,12.5,0,0,0,0,0,20,0,0,0,0,0,0,0,0,0,0,0,0,0");
  // Group 3 is the fore topsail, topgallant and royal (sails 5 to 7), no other sail.
  const QJsonObject trimmed = SimulateJson({"--trim", "3:20"});
  const QJsonObject square = SimulateJson({});
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(trimmed["Sails"][i]["Corners"] != square["Sails"][i]["Corners"], i >= 5 && i <= 7) << i;
}

TEST_F(SimulateCommandTest, CsvPrintsOneLinePerStepAfterTheStep) {
  const tCliRun run = Simulate({"--csv", "--steps", "25", "--dt", "0.1", "--speed-x", "3", "--wind-dir", "90",
                                "--wind-speed", "10", "--rudder", "10"});
  ASSERT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  const auto lines = SplitLines(run.Out);
  ASSERT_EQ(lines.size(), 26u);
  // The three-master's ten groups, each with its trim and reef state after the wind and the model.
  std::string header = "t,x,y,heading_deg,heel_deg,u,v,yaw_rate_deg_s,roll_rate_deg_s,rudder_deg,wind_speed,wind_dir_deg,model";
  for (int g = 0; g < 10; ++g) header += ",g" + std::to_string(g) + "_trim_deg,g" + std::to_string(g) + "_reef";
  EXPECT_EQ(lines[0], header);

  tWorld world;
  tShip ship(world);
  ship.LoadFromFile(ShipPath.toStdString());
  ApplySituation(ship, {.SpeedX = 3, .WindDirectionDeg = 90, .WindSpeed = 10});
  ship.Rudder->SetAngleDeg(10);
  for (std::size_t step = 1; step <= 25; ++step) {
    ship.Step(0.1);
    const std::vector<double> fields = CsvFields(lines[step]);
    ASSERT_EQ(fields.size(), 9u);
    EXPECT_EQ(fields[0], static_cast<double>(step) * 0.1);
    EXPECT_EQ(static_cast<float>(fields[1]), ship.WorldPosition.x) << step;
    EXPECT_EQ(static_cast<float>(fields[2]), ship.WorldPosition.y) << step;
    EXPECT_EQ(fields[3], ship.HeadingDeg()) << step;
    EXPECT_EQ(fields[4], ship.HeelDeg()) << step;
    EXPECT_EQ(static_cast<float>(fields[5]), ship.Velocity.x) << step;
    EXPECT_EQ(static_cast<float>(fields[6]), ship.Velocity.y) << step;
    EXPECT_EQ(fields[7], RadToDeg(ship.YawRate)) << step;
    EXPECT_EQ(fields[8], RadToDeg(ship.RollRate)) << step;
    EXPECT_EQ(CsvControls(lines[step]), "10,10,90,simple,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0") << step;
  }
  EXPECT_GT(ship.WorldPosition.x, 5.0f);  // she went somewhere
}

TEST_F(SimulateCommandTest, JsonIsTheStateAfterTheLastStep) {
  const QStringList situation{"--steps", "40", "--speed-x", "2", "--wind-dir", "45", "--wind-speed", "9"};
  const tCliRun csv = Simulate(situation + QStringList{"--csv"});
  const QJsonObject json = SimulateJson(situation);
  std::istringstream last(SplitLines(csv.Out).back());
  std::vector<std::string> fields;
  for (std::string field; std::getline(last, field, ',');) fields.push_back(field);
  ASSERT_EQ(fields.size(), 13u + 2 * 10);
  EXPECT_EQ(std::stof(fields[1]), static_cast<float>(json["WorldPosition"][0].toDouble()));
  EXPECT_EQ(std::stof(fields[2]), static_cast<float>(json["WorldPosition"][1].toDouble()));
  EXPECT_EQ(std::stod(fields[3]), json["HeadingDeg"].toDouble());
}

TEST_F(SimulateCommandTest, StaticShipStaysAtTheOrigin) {
  const tCliRun run = Simulate({"--static", "--csv", "--steps", "50", "--speed-x", "4", "--heading", "30",
                                "--rudder", "25", "--wind-dir", "90", "--wind-speed", "12"});
  ASSERT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  const auto lines = SplitLines(run.Out);
  ASSERT_EQ(lines.size(), 51u);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<double> fields = CsvFields(lines[i]);
    EXPECT_EQ(fields[1], 0.0) << lines[i];
    EXPECT_EQ(fields[2], 0.0) << lines[i];
  }
  // She still turns and heels under the forces.
  const std::vector<double> last = CsvFields(lines.back());
  EXPECT_GT(std::fabs(last[3] - 30.0), 0.01);
  EXPECT_NE(last[4], 0.0);
}

// The Knorr, yard braced 30 degrees in a 7 m/s beam wind, lays over within about a minute: the run
// stops at the step that passes 90 degrees of heel, says so last (naming the file) and fails;
// --keep-going sails on as before. No heel outside [-180, 180] is printed either way.
TEST(SimulateCapsizeTest, StopsAtTheCapsizeUnlessToldToKeepGoing) {
  const QStringList knorr{"simulate", VELAQUIN_SOURCE_DIR "/ships/Knorr.ship", "--wind-dir", "90", "--wind-speed", "7",
                          "--trim", "0:30", "--steps", "3000", "--csv"};
  const auto heels = [](const std::vector<std::string>& lines) {
    std::vector<double> heel;
    for (std::size_t i = 1; i < lines.size(); ++i) heel.push_back(CsvFields(lines[i])[4]);
    return heel;
  };

  const tCliRun stopped = RunTool(knorr);
  EXPECT_EQ(stopped.ExitCode, ExitCapsized);
  const auto lines = SplitLines(stopped.Out);
  ASSERT_GT(lines.size(), 3u);
  ASSERT_LT(lines.size(), 3001u);
  const std::vector<double> heel = heels(lines);
  EXPECT_GT(std::fabs(heel.back()), 90.0);
  for (std::size_t i = 0; i + 1 < heel.size(); ++i) ASSERT_LE(std::fabs(heel[i]), 90.0) << i;
  char expected[64];
  std::snprintf(expected, sizeof expected, ": Capsized at t = %.2f s\n", CsvFields(lines.back())[0]);
  EXPECT_EQ(stopped.Err, "velaquin-cli simulate: " + knorr[1].toStdString() + expected);

  const tCliRun kept = RunTool(knorr + QStringList{"--keep-going"});
  EXPECT_EQ(kept.ExitCode, ExitSuccess);
  EXPECT_EQ(kept.Err, "");
  const auto allLines = SplitLines(kept.Out);
  ASSERT_EQ(allLines.size(), 3001u);
  EXPECT_EQ(std::vector<std::string>(allLines.begin(), allLines.begin() + static_cast<long>(lines.size())), lines);
  const std::vector<double> allHeel = heels(allLines);
  EXPECT_GT(*std::max_element(allHeel.begin(), allHeel.end()), 170.0) << "she goes on over";
  for (double h : allHeel) ASSERT_LE(std::fabs(h), 180.0);

  // The JSON state is the one at the capsize, with its heel within half a turn.
  const tCliRun json = RunTool(knorr.mid(0, knorr.size() - 1));
  EXPECT_EQ(json.ExitCode, ExitCapsized);
  EXPECT_EQ(json.Err, stopped.Err);
  const QJsonObject state = QJsonDocument::fromJson(QByteArray::fromStdString(json.Out)).object();
  EXPECT_NEAR(std::fabs(RadToDeg(state["Heel"].toDouble())), std::fabs(heel.back()), 1e-9);
}

// A ship with no sail has no centre of effort: JSON has no literal for that, so it is a string.
TEST(SimulateCommandNewShipTest, NonFiniteNumbersAreStrings) {
  tTestFolder folder;
  const QString path = folder.Path("new.ship");
  ASSERT_EQ(RunTool({"new", path}).ExitCode, ExitSuccess);
  const tCliRun run = RunTool({"simulate", path});
  ASSERT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  EXPECT_NE(run.Out.find("\"VelicCentre\": [\"nan\", \"nan\", \"nan\", \"nan\"]"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\"Masts\": [],\n  \"Sails\": []\n}\n"), std::string::npos) << run.Out;
  EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(run.Out)).isObject());
}

TEST(SimulateCommandNewShipTest, UnreadableShip) {
  tTestFolder folder;
  const QString bad = folder.Write("bad.ship", "[Ship]\r\nNef\r\n\r\n0\r\n0\r\n[Hull]\r\n20\r\n4\r\nwide\r\n[End]\r\n");
  const tCliRun run = RunTool({"simulate", bad, "--steps", "10", "--csv"});
  EXPECT_EQ(run.ExitCode, ExitFileError);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "velaquin-cli simulate: " + bad.toStdString() + ": Invalid numeric input\n");
}

// Every sample ship sails a few hundred steps in a beam wind and stays a number, even those that
// lay over with their sails square and centred (the Caravel and the Cutter).
class SimulateSampleTest : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(SimulateSampleTest, SailsInABeamWind) {
  const tCliRun run = RunTool({"simulate", ToQString(GetParam()), "--steps", "300", "--speed-x", "2", "--wind-dir", "90",
                               "--wind-speed", "10", "--keep-going"});
  ASSERT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.Out)).object();
  for (const char* key : {"WorldPosition", "Velocity", "TotalForce"})
    for (const QJsonValue component : json[key].toArray()) EXPECT_TRUE(component.isDouble()) << key;
  EXPECT_TRUE(json["HeadingDeg"].isDouble());
}

INSTANTIATE_TEST_SUITE_P(Fleet, SimulateSampleTest, testing::ValuesIn(SampleShips()),
                         [](const auto& info) { return SampleName(info.param); });

}  // namespace
