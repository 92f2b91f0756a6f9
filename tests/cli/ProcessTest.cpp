// The built executable: exit status and the bytes it writes on its standard streams.

#include <gtest/gtest.h>

#include <QProcess>

#include "CliTestSupport.h"

namespace {

struct tProcessRun {
  int ExitCode = -1;
  QByteArray Out;
  QByteArray Err;
};

tProcessRun RunProcess(const QStringList& arguments, const QString& outputFile = {}) {
  QProcess process;
  if (!outputFile.isEmpty()) process.setStandardOutputFile(outputFile);
  process.start(VELAQUIN_CLI_EXECUTABLE, arguments);
  EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(ProcessTest, ReportIsUtf8) {
  tTestFolder folder;
  const QString path = folder.Path("new.ship");
  ASSERT_EQ(RunProcess({"new", path}).ExitCode, 0);
  const tProcessRun run = RunProcess({"report", path});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.Err.isEmpty());
  EXPECT_TRUE(run.Out.contains("- Capsizing heel:       \t\t4 \xC2\xB0\n"));
  EXPECT_TRUE(run.Out.endsWith("\n\n => Le navire est mou.\n"));
}

TEST(ProcessTest, ExitStatusAndStreams) {
  tTestFolder folder;
  const tProcessRun missing = RunProcess({"check", folder.Path("missing.ship")});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_TRUE(missing.Out.endsWith("missing.ship: File not found\n"));

  const tProcessRun unreadable = RunProcess({"report", folder.Path("missing.ship")});
  EXPECT_EQ(unreadable.ExitCode, 1);
  EXPECT_TRUE(unreadable.Out.isEmpty());
  EXPECT_EQ(unreadable.Err, "File not found\n");

  const tProcessRun usage = RunProcess({"simulate", folder.Path("missing.ship"), "--steps", "many"});
  EXPECT_EQ(usage.ExitCode, 2);
  EXPECT_TRUE(usage.Out.isEmpty());
  EXPECT_EQ(usage.Err, "velaquin-cli simulate: --steps: 'many' is not a whole number of at least 0\n");

  const tProcessRun help = RunProcess({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_TRUE(help.Out.startsWith("Usage: velaquin-cli COMMAND"));
}

TEST(ProcessTest, CsvThroughAPipe) {
  tTestFolder folder;
  const QString path = folder.Path("new.ship");
  ASSERT_EQ(RunProcess({"new", path}).ExitCode, 0);
  const tProcessRun run = RunProcess({"simulate", path, "--csv", "--steps", "5000", "--speed-x", "3"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out.count('\n'), 5001);
  EXPECT_TRUE(run.Out.endsWith('\n'));
}

// Output that cannot be written is a failure, not a silent success.
TEST(ProcessTest, FullOutputDevice) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  tTestFolder folder;
  const QString path = folder.Path("new.ship");
  ASSERT_EQ(RunProcess({"new", path}).ExitCode, 0);
  const tProcessRun run = RunProcess({"report", path}, "/dev/full");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "velaquin-cli: could not write to standard output\n");
}

}  // namespace
