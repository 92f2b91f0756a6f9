// velaquin-cli convert: reads and writes again in the writer's normal form; writes nothing when
// the input cannot be read, and never half a file.

#include <gtest/gtest.h>

#include "CliTestSupport.h"
#include "Commands.h"
#include "Ship.h"
#include "ShipFile.h"

namespace {

class ConvertSampleTest : public testing::TestWithParam<std::filesystem::path> {};

// The output is exactly what the writer makes of the ship read, and converting it again changes
// nothing.
TEST_P(ConvertSampleTest, NormalisesAndIsStable) {
  tTestFolder folder;
  const QString once = folder.Path("once.ship"), twice = folder.Path("twice.ship");
  const tCliRun run = RunTool({"convert", ToQString(GetParam()), once});
  ASSERT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "");

  tWorld world;
  tShip ship(world);
  ship.LoadFromFile(GetParam().string());
  EXPECT_EQ(ReadFile(once), FormatShipFile(ship));
  ASSERT_EQ(RunTool({"convert", once, twice}).ExitCode, ExitSuccess);
  EXPECT_EQ(ReadFile(twice), ReadFile(once));
}

INSTANTIATE_TEST_SUITE_P(Fleet, ConvertSampleTest, testing::ValuesIn(SampleShips()),
                         [](const auto& info) { return SampleName(info.param); });

TEST(ConvertCommandTest, RewritesAHandWrittenFile) {
  tTestFolder folder;
  // Line feeds alone, short numbers, a unit after a value: all of it the reader accepts.
  const QString in = folder.Write("hand.ship",
                                  "[Ship]\nSkiff\nbuilt by hand\n0\n0\n[Hull]\n6 m\n2\n1\n0.05\n1.7\n1\n0\n0\n0\n0\n0\n"
                                  "[Rudder]\n0.5\n[End]\n");
  const QString out = folder.Path("skiff.ship");
  const tCliRun run = RunTool({"convert", in, out});
  ASSERT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  const std::string text = ReadFile(out);
  EXPECT_EQ(text.rfind("[Ship]\r\nSkiff\r\nbuilt by hand\r\n0\r\n0\r\n[Hull]\r\n 6.00000000000000E+0000\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("[Rudder]\r\n 5.00000000000000E-0001\r\n[End]\r\n"), std::string::npos) << text;
}

TEST(ConvertCommandTest, InPlace) {
  tTestFolder folder;
  const QString path = folder.Write("hand.ship", "[Ship]\nSkiff\n\n0\n0\n[Hull]\n6\n2\n1\n0.05\n1.7\n1\n0\n0\n0\n0\n0\n"
                                                 "[Rudder]\n0.5\n[End]\n");
  ASSERT_EQ(RunTool({"convert", path, path}).ExitCode, ExitSuccess);
  EXPECT_EQ(ReadFile(path).rfind("[Ship]\r\nSkiff\r\n", 0), 0u);
}

// A bad input leaves the output as it was: absent, or the file it was.
TEST(ConvertCommandTest, BadInputWritesNothing) {
  tTestFolder folder;
  const QString bad = folder.Write("bad.ship", "[Ship]\r\nNef\r\n\r\n0\r\n1\r\n[Sail]\r\nSquare\r\nMain\r\n4\r\n[End]\r\n");
  const QString absent = folder.Path("absent.ship");
  const QString existing = folder.Write("existing.ship", "keep me");
  for (const QString& out : {absent, existing}) {
    const tCliRun run = RunTool({"convert", bad, out});
    EXPECT_EQ(run.ExitCode, ExitFileError);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "velaquin-cli convert: " + bad.toStdString() + ": Supporting mast ID is out of range for mast (4)\n");
  }
  EXPECT_FALSE(FileExists(absent));
  EXPECT_EQ(ReadFile(existing), "keep me");
}

TEST(ConvertCommandTest, MissingInputAndUnwritableOutput) {
  tTestFolder folder;
  const QString good = folder.Path("new.ship");
  ASSERT_EQ(RunTool({"new", good}).ExitCode, ExitSuccess);

  tCliRun run = RunTool({"convert", folder.Path("missing.ship"), folder.Path("out.ship")});
  EXPECT_EQ(run.ExitCode, ExitFileError);
  EXPECT_EQ(run.Err, "velaquin-cli convert: " + folder.Path("missing.ship").toStdString() + ": File not found\n");
  EXPECT_FALSE(FileExists(folder.Path("out.ship")));

  run = RunTool({"convert", good, folder.Path("missing folder/out.ship")});
  EXPECT_EQ(run.ExitCode, ExitFileError);
  EXPECT_EQ(run.Err, "velaquin-cli convert: cannot write " + folder.Path("missing folder/out.ship").toStdString() +
                         ": File not found\n");
}

}  // namespace
