// velaquin-cli new: the default new ship, written by the engine's writer.

#include <gtest/gtest.h>

#include "CliTestSupport.h"
#include "Commands.h"
#include "Ship.h"

namespace {

// The ship file of the default new ship, line for line as the file format documents it.
constexpr char DefaultShipFile[] =
    "[Ship]\r\nNew ship\r\n\r\n0\r\n0\r\n"
    "[Hull]\r\n"
    " 2.00000000000000E+0001\r\n 4.00000000000000E+0000\r\n 2.00000000000000E+0000\r\n"
    " 1.00000000000000E-0001\r\n 1.70000000000000E+0000\r\n 0.00000000000000E+0000\r\n"
    " 0.00000000000000E+0000\r\n 0.00000000000000E+0000\r\n 0.00000000000000E+0000\r\n"
    " 0.00000000000000E+0000\r\n0\r\n"
    "[Rudder]\r\n 2.00000000000000E+0000\r\n"
    "[End]\r\n";

// Checks the file twice: first its exact bytes, then what the reader makes of them, so writer and
// reader must agree on the default ship.
TEST(NewCommandTest, WritesTheDefaultNewShip) {
  tTestFolder folder;
  const QString path = folder.Path("new.ship");
  const tCliRun run = RunTool({"new", path});
  EXPECT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "");
  // ReadFile does no line-end translation, so the carriage returns and the number format count
  // too.
  EXPECT_EQ(ReadFile(path), DefaultShipFile);

  // The world is declared first and therefore destroyed after the ship built on it.
  tWorld world;
  tShip ship(world);
  ship.LoadFromFile(path.toStdString());
  EXPECT_EQ(ship.Name, "New ship");
  EXPECT_EQ(ship.MastCount(), 0);
  EXPECT_EQ(ship.SailCount(), 0);
  // The file has no line with this figure; it is worked out from the hull values, hence the
  // tolerance.
  EXPECT_NEAR(ship.TotalMass, 14214.33, 0.01);
}

// The old content is no valid ship, so the command must succeed without being able to read it, and
// the comparison shows that none of it remains.
TEST(NewCommandTest, ReplacesAnExistingFile) {
  tTestFolder folder;
  const QString path = folder.Write("old.ship", "not a ship at all");
  const tCliRun run = RunTool({"new", path});
  EXPECT_EQ(run.ExitCode, ExitSuccess) << run.Err;
  EXPECT_EQ(ReadFile(path), DefaultShipFile);
}

// The parent folder does not exist and must not be created: the command reports the failure with
// the path as given, and no file appears.
TEST(NewCommandTest, UnwritableTargetGivesTheWritersMessage) {
  tTestFolder folder;
  const QString path = folder.Path("no such folder/new.ship");
  const tCliRun run = RunTool({"new", path});
  EXPECT_EQ(run.ExitCode, ExitFileError);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "velaquin-cli new: cannot write " + path.toStdString() + ": File not found\n");
  EXPECT_FALSE(FileExists(path));
}

}  // namespace
