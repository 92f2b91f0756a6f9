// velaquin-cli report: the engine's report as UTF-8 lines, with the separators of a locale.

#include <gtest/gtest.h>

#include <QStringDecoder>

#include "CliTestSupport.h"
#include "Commands.h"
#include "Ship.h"

namespace {

// Runs the report command on ship files in a test folder or among the samples and compares its
// exit code, output and error text with what is expected. The ships come from the new command
// through NewShip, from a tShip built in memory and saved, or from the sample fleet. Fixed ships
// are checked against literal lines, padding and tabs included, while samples are checked against
// the same file loaded by the engine. NewShip only EXPECTs success, so after a failed creation the
// caller still runs its report on that path.
QString NewShip(const tTestFolder& folder) {
  const QString path = folder.Path("new.ship");
  EXPECT_EQ(RunTool({"new", path}).ExitCode, ExitSuccess);
  return path;
}

// The default new ship: no mast, no sail, no centre of effort, the helm verdict "mou".
TEST(ReportCommandTest, DefaultNewShip) {
  tTestFolder folder;
  const tCliRun run = RunTool({"report", NewShip(folder)});
  EXPECT_EQ(run.ExitCode, ExitSuccess);
  EXPECT_EQ(run.Err, "");
  // The whole text is compared, so a changed tab or digit fails. With no --locale the numbers read
  // as in the "C" row below: comma between thousands, point before decimals.
  EXPECT_EQ(run.Out,
            "Ship characteristics of the \"New ship\"\n"
            "*****************************************\n"
            "Structure:\n"
            "- Length:               \t\t20.0 m\n"
            "- Beam:                 \t\t4.0 m\n"
            "- Height:               \t\t2.0 m\n"
            "- Draught:              \t\t1.4 m\n"
            "- Capsizing heel:       \t\t4 \u00B0\n"
            "- Total weight:         \t\t14,214.33 kg\n"
            "- Barycentre height:    \t1.4 m\n"
            "- Turning inertia:      \t\t538,236.4 kg m2\n"
            "- Rolling inertia:      \t\t15,833.6 kg m2\n"
            "\n"
            "Rigging :\n"
            "- Number of masts:       \t0\n"
            "- Number of sails:       \t\t0\n"
            "- Barycentre position:   \t9.9 m\n"
            "- Velic centre position: \tNAN m\n"
            "\n"
            " => Le navire est mou.\n");
}

// The expected strings hold the number alone; the test adds label and unit. The weight exercises
// both separators, the length only the decimal one.
struct tLocaleCase {
  const char* Locale;
  const char* TotalWeight;  // UTF-8
  const char* Length;
};

class ReportLocaleTest : public testing::TestWithParam<tLocaleCase> {};

TEST_P(ReportLocaleTest, UsesTheLocaleSeparators) {
  tTestFolder folder;
  const tCliRun run = RunTool({"report", NewShip(folder), "--locale", GetParam().Locale});
  ASSERT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  const auto lines = SplitLines(run.Out);
  EXPECT_EQ(lines.at(8), std::string("- Total weight:         \t\t") + GetParam().TotalWeight + " kg");
  EXPECT_EQ(lines.at(3), std::string("- Length:               \t\t") + GetParam().Length + " m");
}

INSTANTIATE_TEST_SUITE_P(Report, ReportLocaleTest, testing::Values(
    tLocaleCase{"C", "14,214.33", "20.0"},
    tLocaleCase{"en_US", "14,214.33", "20.0"},
    tLocaleCase{"de_DE", "14.214,33", "20,0"},
    tLocaleCase{"de", "14.214,33", "20,0"},
    tLocaleCase{"de_CH", "14\u2019" "214.33", "20.0"},  // the code page has the apostrophe
    tLocaleCase{"fr_FR", "14\u00A0" "214,33", "20,0"}),  // its narrow no-break space: not, a no-break space stands in
    [](const auto& info) { return std::string(info.param.Locale); });

// A stability verdict's carriage return and line feed inside the line print as a line break.
TEST(ReportCommandTest, VerdictLinesKeepTheirLineBreak) {
  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  ship.Hull->BallastMass = 200000.0;  // sinks her below the deck
  ship.Rebuild();
  // Confirms that the ballast really puts the draught above the hull's height; otherwise the
  // missing verdict below would look like a printing error.
  ASSERT_GT(ship.Hull->Draught, ship.Hull->Height);
  tTestFolder folder;
  const tCliRun run = RunTool({"report", folder.Save(ship, "heavy.ship")});
  ASSERT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  // The newlines on both sides are part of the match, so a carriage return left beside them would
  // make the search fail.
  EXPECT_NE(run.Out.find("\n\n => Too dense ship. She is going to founder!\n\n"), std::string::npos) << run.Out;
}

TEST(ReportCommandTest, ShipNamesAreDecodedFromTheCodePage) {
  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  // The literal is split after \xE8 because a hex escape takes every hex digit that follows, and
  // the "c" of "che" is one.
  ship.Name = "Fl\xE8" "che \x80 Cur\xE6";  // Windows-1252: e grave, euro sign, ae
  tTestFolder folder;
  const tCliRun run = RunTool({"report", folder.Save(ship, "fleche.ship")});
  ASSERT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  EXPECT_EQ(SplitLines(run.Out).at(0), "Ship characteristics of the \"Fl\u00E8che \u20AC Cur\u00E6\"");
}

TEST(ReportCommandTest, UnreadableShip) {
  tTestFolder folder;
  const tCliRun run = RunTool({"report", folder.Path("missing.ship")});
  EXPECT_EQ(run.ExitCode, ExitFileError);
  // A failed read must leave standard output empty, with no partial report.
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "velaquin-cli report: " + folder.Path("missing.ship").toStdString() + ": File not found\n");
}

class ReportSampleTest : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(ReportSampleTest, ReportsTheShipRead) {
  tWorld world;
  tShip ship(world);
  ship.LoadFromFile(GetParam().string());
  const tCliRun run = RunTool({"report", ToQString(GetParam())});
  ASSERT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  QStringDecoder utf8(QStringDecoder::Utf8);
  // decode() converts only when its result is turned into a QString, so this assignment must come
  // before hasError() is asked.
  const QString text = utf8.decode(QByteArrayView(run.Out.data(), static_cast<qsizetype>(run.Out.size())));
  EXPECT_FALSE(utf8.hasError());
  const auto lines = SplitLines(run.Out);
  // The default ship's report above has exactly 20 lines, from title to verdict.
  ASSERT_GE(lines.size(), 20u);
  // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
  EXPECT_EQ(lines[0].rfind("Ship characteristics of the \"", 0), 0u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "- Number of masts:       \t" + std::to_string(ship.MastCount())),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "- Number of sails:       \t\t" + std::to_string(ship.SailCount())),
            lines.end());
  EXPECT_EQ(lines.back().rfind(" => Le navire est ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fleet, ReportSampleTest, testing::ValuesIn(SampleShips()),
                         [](const auto& info) { return SampleName(info.param); });

}  // namespace
