// The characteristics report: its lines, paddings and formats, the separators, and the verdicts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Report.h"
#include "Ship.h"
#include "TestShips.h"

namespace {

using tLines = std::vector<std::string>;

// The default new ship as the window shows it after New ship: no mast, no sail, so no centre of
// effort; figures as documented for that ship (14214.33 kg, draught 1.4131 m, 4.2 degrees...).
TEST(ReportTest, DefaultNewShip) {
  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  const tLines expected = {
      "Ship characteristics of the \"New ship\"",
      "*****************************************",
      "Structure:",
      "- Length:               \t\t20.0 m",
      "- Beam:                 \t\t4.0 m",
      "- Height:               \t\t2.0 m",
      "- Draught:              \t\t1.4 m",
      "- Capsizing heel:       \t\t4 \xB0",
      "- Total weight:         \t\t14,214.33 kg",
      "- Barycentre height:    \t1.4 m",
      "- Turning inertia:      \t\t538,236.4 kg m2",
      "- Rolling inertia:      \t\t15,833.6 kg m2",
      "",
      "Rigging :",
      "- Number of masts:       \t0",
      "- Number of sails:       \t\t0",
      "- Barycentre position:   \t9.9 m",
      "- Velic centre position: \tNAN m",
      "",
      " => Le navire est mou.",
  };
  EXPECT_EQ(CharacteristicsReport(ship, {'.', ','}), expected);
}

TEST(ReportTest, SeparatorsComeFromTheCaller) {
  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  const tLines lines = CharacteristicsReport(ship, {',', '.'});
  EXPECT_EQ(lines[3], "- Length:               \t\t20,0 m");
  EXPECT_EQ(lines[7], "- Capsizing heel:       \t\t4 \xB0");
  EXPECT_EQ(lines[8], "- Total weight:         \t\t14.214,33 kg");
  EXPECT_EQ(lines[10], "- Turning inertia:      \t\t538.236,4 kg m2");
  EXPECT_EQ(lines[16], "- Barycentre position:   \t9,9 m");
}

TEST(ReportTest, ThreeMasterCountsItsRigAndPlacesItsCentreOfEffort) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  ship.Name = "Fl\xE8" "che d'or";  // 8-bit names are copied byte for byte
  const tLines lines = CharacteristicsReport(ship, {'.', ','});
  ASSERT_GE(lines.size(), 18u);
  EXPECT_EQ(lines[0], "Ship characteristics of the \"Fl\xE8" "che d'or\"");
  EXPECT_EQ(lines[3], "- Length:               \t\t45.0 m");
  const auto rigging = std::find(lines.begin(), lines.end(), "Rigging :");
  ASSERT_NE(rigging, lines.end());
  EXPECT_EQ(rigging[1], "- Number of masts:       \t9");
  EXPECT_EQ(rigging[2], "- Number of sails:       \t\t24");
  EXPECT_EQ(rigging[4], "- Velic centre position: \t" + FormatNumber(ship.GetVelicCentre().x, 1, {}) + " m");
  EXPECT_NE(rigging[4].find(" m"), std::string::npos);
  EXPECT_EQ(rigging[4].find("NAN"), std::string::npos);
  // Every value line keeps its label column: 24 characters in the structure block, 25 in the rigging.
  for (std::size_t i = 3; i < 12; ++i) EXPECT_EQ(lines[i].find('\t'), 24u) << lines[i];
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(rigging[i].find('\t'), 25u) << rigging[i];
}

// The verdicts read the model as it stands: a fixture sets draught, centre of gravity and the
// sails' centre directly, as a ship of those figures would have them.
struct tVerdictCase {
  double Draught;    // m; the hull is 2 m high and 20 m long
  float GravityZ;    // m
  float GravityX;    // m
  float VelicX;      // m; the one sail's centre
  tLines Verdicts;   // the lines between the structure and the rigging, then the helm line
};

class ReportVerdictTest : public testing::TestWithParam<tVerdictCase> {};

TEST_P(ReportVerdictTest, ChoosesTheVerdicts) {
  const tVerdictCase& c = GetParam();
  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  tSail& sail = ship.AddSail(skSquare, ship.AddMast(nullptr));
  sail.Position = {c.VelicX, 0.0f, 8.0f, 1.0f};
  sail.Area = 30.0;
  ship.Hull->Draught = c.Draught;
  ship.GravityCentre = {c.GravityX, 0.0f, c.GravityZ, 0.0f};

  const tLines lines = CharacteristicsReport(ship, {});
  const auto blank = std::find(lines.begin(), lines.end(), "");
  const auto rigging = std::find(lines.begin(), lines.end(), "Rigging :");
  ASSERT_NE(rigging, lines.end());
  tLines verdicts(blank + 1, rigging);
  verdicts.push_back(lines.back());
  EXPECT_EQ(verdicts, c.Verdicts);
}

INSTANTIATE_TEST_SUITE_P(Report, ReportVerdictTest, testing::Values(
    tVerdictCase{1.5, 1.0f, 10.0f, 10.0f, {" => The ship stiff.\r\n", " => Le navire est v\xE9liquement \xE9quilibr\xE9."}},
    tVerdictCase{1.5, 2.0f, 10.0f, 10.0f, {" => The ship is a crank\r\n", " => Le navire est v\xE9liquement \xE9quilibr\xE9."}},
    tVerdictCase{1.5, 1.5f, 10.0f, 10.0f, {" => Le navire est v\xE9liquement \xE9quilibr\xE9."}},
    tVerdictCase{2.5, 2.5f, 10.0f, 10.0f,
                 {" => Too dense ship. She is going to founder!\r\n", " => Le navire est v\xE9liquement \xE9quilibr\xE9."}},
    tVerdictCase{1.5, 1.5f, 10.0f, 5.0f, {" => Le navire est ardent."}},   // effort well aft of gravity
    tVerdictCase{1.5, 1.5f, 10.0f, 15.0f, {" => Le navire est mou."}},     // effort well forward
    tVerdictCase{1.5, 0.0f, 10.0f, 10.0f, {" => The ship stiff.\r\n", " => Le navire est v\xE9liquement \xE9quilibr\xE9."}}));

TEST(ReportTest, ShipWithoutHullReportsNonNumbers) {
  tWorld world;
  tShip ship(world);
  const tLines lines = CharacteristicsReport(ship, {});
  EXPECT_EQ(lines[3], "- Length:               \t\tNAN m");
  EXPECT_EQ(lines.back(), " => Le navire est mou.");
}

}  // namespace
