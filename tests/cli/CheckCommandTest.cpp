// velaquin-cli check: one line per file, the reader's message for a bad one, exit 1 if any failed.

#include <gtest/gtest.h>

#include "CliTestSupport.h"
#include "Commands.h"

namespace {

TEST(CheckCommandTest, TheSampleFleetIsSound) {
  const auto ships = SampleShips();
  ASSERT_FALSE(ships.empty());
  QStringList arguments{"check"};
  std::string expected;
  for (const auto& ship : ships) {
    arguments << ToQString(ship);
    expected += ship.string() + ": ok\n";
  }
  const tCliRun run = RunTool(arguments);
  EXPECT_EQ(run.ExitCode, ExitSuccess);
  EXPECT_EQ(run.Out, expected);
  EXPECT_EQ(run.Err, "");
}

// Every file gets its line, in the order given, whatever failed before it; the messages are the
// reader's own, decoded from the file's 8-bit text.
TEST(CheckCommandTest, ReportsEachFailureAndGoesOn) {
  tTestFolder folder;
  const QString good = folder.Path("new.ship");
  ASSERT_EQ(RunTool({"new", good}).ExitCode, ExitSuccess);
  const QString missing = folder.Path("missing.ship");
  const QString keyword = folder.Write("keyword.ship", "[Ship]\r\nNef\r\n\r\n0\r\n0\r\n[Pont \xE9troit]\r\n[End]\r\n");
  const QString masts = folder.Write("masts.ship", "[Ship]\r\nNef\r\n\r\n3\r\n0\r\n[End]\r\n");

  const tCliRun run = RunTool({"check", good, missing, keyword, masts, good});
  EXPECT_EQ(run.ExitCode, ExitFileError);
  const std::vector<std::string> expected = {
      good.toStdString() + ": ok",
      missing.toStdString() + ": File not found",
      keyword.toStdString() + ": File error: unknown keyword: \"[Pont \xC3\xA9troit]\"",
      masts.toStdString() + ": 3 masts are missing",
      good.toStdString() + ": ok",
  };
  EXPECT_EQ(SplitLines(run.Out), expected);
  EXPECT_EQ(run.Err, "");
}

}  // namespace
