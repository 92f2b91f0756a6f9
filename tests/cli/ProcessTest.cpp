// The built executable: exit status and the bytes it writes on its standard streams.

#include <gtest/gtest.h>

#include <QProcess>

#include <utility>
#include <vector>

#include "CliTestSupport.h"

namespace {

// Runs the built executable as a separate process and checks what the caller of a command gets:
// the exit status and the exact bytes on each stream. RunProcess does this for every test, with an
// optional file for standard output and an optional environment, and returns a tProcessRun. The
// first tests cover encoding, exit codes, long output through a pipe, silence in a bare
// environment and an output device that is full. The rest feed ship files with control characters
// or very long lines to several commands, and ControlCharacterIn looks through the bytes that come
// back.
struct tProcessRun {
  int ExitCode = -1;
  QByteArray Out;
  QByteArray Err;
};

// The checks inside use EXPECT, so a run that hangs or crashes is recorded as a failure while the
// caller still gets a result. When outputFile is set, the tool's standard output goes to that file
// and Out stays empty.
tProcessRun RunProcess(const QStringList& arguments, const QString& outputFile = {},
                       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  if (!outputFile.isEmpty()) process.setStandardOutputFile(outputFile);
  process.start(VELAQUIN_CLI_EXECUTABLE, arguments);
  EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
  // An exit code means something only after a normal exit, so a crash is reported here before any
  // test compares the code.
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
  // The bytes C2 B0 are the degree sign in UTF-8. In Latin-1 it would be B0 alone, and the search
  // would fail.
  EXPECT_TRUE(run.Out.contains("- Capsizing heel:       \t\t4 \xC2\xB0\n"));
  EXPECT_TRUE(run.Out.endsWith("\n\n => Le navire est mou.\n"));
}

TEST(ProcessTest, ExitStatusAndStreams) {
  tTestFolder folder;
  const tProcessRun missing = RunProcess({"check", folder.Path("missing.ship")});
  EXPECT_EQ(missing.ExitCode, 1);
  // For check, the state of the file is the result asked for, so it goes to standard output. The
  // report command below has no result to give, so the same problem goes to standard error and its
  // output stays empty.
  EXPECT_TRUE(missing.Out.endsWith("missing.ship: File not found\n"));

  const tProcessRun unreadable = RunProcess({"report", folder.Path("missing.ship")});
  EXPECT_EQ(unreadable.ExitCode, 1);
  EXPECT_TRUE(unreadable.Out.isEmpty());
  EXPECT_EQ(unreadable.Err, "velaquin-cli report: " + folder.Path("missing.ship").toUtf8() + ": File not found\n");

  // Both the ship and the step count are bad here. The answer is 2 with the message about --steps,
  // which shows that arguments are judged before the file is opened.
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
  // Long enough to show whether all output arrives when standard output is a pipe. 5000 steps must
  // give exactly 5001 line feeds, so a lost tail or a doubled line changes the count.
  const tProcessRun run = RunProcess({"simulate", path, "--csv", "--steps", "5000", "--speed-x", "3"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out.count('\n'), 5001);
  EXPECT_TRUE(run.Out.endsWith('\n'));
}

// Nothing but the tool's own output: Qt's notes stay off standard error, also under cron or CI,
// where XDG_RUNTIME_DIR is unset and there is no display.
TEST(ProcessTest, EveryCommandIsQuietWithoutRuntimeFolderOrDisplay) {
  tTestFolder folder;
  const QString ship = VELAQUIN_SOURCE_DIR "/ships/Knorr.ship";
  QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
  bare.remove("XDG_RUNTIME_DIR");
  // Copied after XDG_RUNTIME_DIR is removed and before the display variables are, so this order
  // matters: render also runs without a runtime folder but keeps its display.
  QProcessEnvironment withDisplay = bare;  // render alone needs one
  bare.remove("DISPLAY");
  bare.remove("WAYLAND_DISPLAY");
  std::vector<std::pair<QStringList, QProcessEnvironment>> commands = {
      {{"--version"}, bare},
      {{"new", folder.Path("new.ship")}, bare},
      {{"check", ship}, bare},
      {{"convert", ship, folder.Path("out.ship")}, bare},
      {{"report", ship}, bare},
      {{"simulate", ship, "--steps", "2"}, bare},
      {{"polar", ship, "--wind-speeds", "4", "--angles", "90", "-o", folder.Path("polar.svg")}, bare},
      {{"plan", ship, "-o", folder.Path("plan.png")}, bare},
  };
  // Without DISPLAY in the caller's environment the render command is left out and the others are
  // still checked.
  if (withDisplay.contains("DISPLAY"))
    commands.push_back({{"render", ship, "-o", folder.Path("ship.png"), "--width", "64", "--height", "48"}, withDisplay});
  for (const auto& [arguments, environment] : commands) {
    const tProcessRun run = RunProcess(arguments, {}, environment);
    EXPECT_EQ(run.ExitCode, 0) << arguments.join(' ').toStdString();
    // Comparing with an empty string, rather than asking isEmpty, makes a failure print the
    // unwanted text.
    EXPECT_EQ(run.Err, "") << arguments.join(' ').toStdString();
  }
}

// Output that cannot be written is a failure, not a silent success.
TEST(ProcessTest, FullOutputDevice) {
  // On Linux, /dev/full accepts being opened but fails every write for lack of space, which makes
  // it a sure way to get a write error. Other systems may lack it, so the test is skipped there.
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  tTestFolder folder;
  const QString path = folder.Path("new.ship");
  ASSERT_EQ(RunProcess({"new", path}).ExitCode, 0);
  const tProcessRun run = RunProcess({"report", path}, "/dev/full");
  // Output is commonly buffered, so such an error may show up only when the buffer is flushed. The
  // exit code has to reflect that late failure too.
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "velaquin-cli: could not write to standard output\n");
}

// --- Text from a ship file on the terminal ------------------------------------------------

// Where `bytes` holds a control character other than line feed (and tab where allowed), C1
// ones in UTF-8 included; empty when it holds none.
std::string ControlCharacterIn(const QByteArray& bytes, bool tabAllowed) {
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    // Plain char may be signed, and then a byte such as C2 would be negative and count as below
    // 0x20.
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // In UTF-8 the C1 characters U+0080 to U+009F are C2 followed by 80 to 9F. The degree sign, C2
    // B0, has a second byte above 9F and passes. The length is checked before the next byte is
    // read.
    const bool c1 = byte == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) <= 0x9F;
    if ((byte < 0x20 && byte != '\n' && !(byte == '\t' && tabAllowed)) || byte == 0x7F || c1)
      return "byte " + std::to_string(byte) + " at " + std::to_string(i) + " in: " + bytes.left(300).toStdString();
  }
  return {};
}

// One ship file and the text expected from it. Name also becomes part of the test's name, where
// GoogleTest accepts only letters, digits and underscores.
struct tHostileCase {
  const char* Name;
  std::string Contents;
  QByteArray Shown;  // what check or report prints of it
};

// GoogleTest finds this function by the parameter's type and uses it to print the case. Without it
// the object would be dumped as raw bytes.
void PrintTo(const tHostileCase& c, std::ostream* os) { *os << c.Name; }

std::string ShipNamed(const std::string& name) { return "[Ship]\r\n" + name + "\r\n\r\n0\r\n0\r\n[End]\r\n"; }
// The extra line is the sixth of the file, after [Ship], the name, an empty line and two zeros.
// The case with an overlong line relies on that number in its message.
std::string ShipWithLine(const std::string& line) { return "[Ship]\r\nNef\r\n\r\n0\r\n0\r\n" + line + "\r\n[End]\r\n"; }

class HostileTextTest : public testing::TestWithParam<tHostileCase> {};

// A received file's names and stray lines can neither steer the terminal nor flood it: every
// command's bytes hold no control character but line feed (and tab in the report).
TEST_P(HostileTextTest, NoCommandWritesItRaw) {
  tTestFolder folder;
  const QString ship = folder.Write("hostile.ship", GetParam().Contents);
  const QString out = folder.Path("out");
  // Exit codes are not compared, since some of these files are refused and render may have no
  // display. What counts is that each run ends normally and writes nothing raw, whether it
  // succeeds or fails.
  const QStringList commands[] = {
      {"check", ship},
      {"convert", ship, out},
      {"report", ship},
      {"simulate", ship},
      {"simulate", ship, "--csv", "--steps", "2"},
      {"render", ship, "-o", out + ".png", "--width", "8", "--height", "8"},
  };
  // Collects the output of check and report together, as the expected text may come from either.
  QByteArray shown;
  for (const QStringList& arguments : commands) {
    const tProcessRun run = RunProcess(arguments);
    const std::string command = arguments.join(' ').toStdString();
    const bool report = arguments.front() == "report";
    EXPECT_EQ(ControlCharacterIn(run.Out, report), "") << command;
    EXPECT_EQ(ControlCharacterIn(run.Err, false), "") << command;
    EXPECT_LT(run.Err.size(), 1024) << command;
    if (arguments.front() == "check" || report) {
      // With names cut to 200 characters, even one written wholly as four-character escapes takes
      // 800, well within this limit, while a name of 60000 copied in full would exceed it.
      EXPECT_LT(run.Out.size(), 2048) << command;
      shown += run.Out;
    }
  }
  EXPECT_TRUE(shown.contains(GetParam().Shown)) << shown.toStdString();
}

// Defined ahead of the test cases that use it: objects in one source file are initialised in the
// order they are written.
const std::string Controls = "\x1b]0;owned\x07\x1b[2J\r\x7f\x81\x9d";  // title, clear screen, CR, DEL, C1
// The doubled backslashes stand for real ones, so the expected text holds the four visible
// characters \x1b where the file held one byte.
const QByteArray ControlsShown = "\\x1b]0;owned\\x07\\x1b[2J\\x7f\\x81\\x9d";  // the reader drops CR

// The limits are tried from both sides. 60000 characters fit in a line of 65536 bytes, so the text
// is read and then cut to 200 characters and an ellipsis; the cut counts characters before
// escaping, hence 200 repeats of the escape. A line of 70 * 1024 = 71680 bytes is over the limit
// and is reported by its number, without its contents.
INSTANTIATE_TEST_SUITE_P(Files, HostileTextTest, testing::Values(
    tHostileCase{"ControlsInName", ShipNamed(Controls), "Ship characteristics of the \"" + ControlsShown + "\"\n"},
    tHostileCase{"ControlsInLine", ShipWithLine(Controls),
                 "File error: unknown keyword: \"" + ControlsShown + "\"\n"},
    tHostileCase{"LongName", ShipNamed(std::string(60000, '\x1b')),
                 "the \"" + QByteArray("\\x1b").repeated(200) + "\u2026\"\n"},
    tHostileCase{"LongLine", ShipWithLine(std::string(60000, 'x')),
                 "keyword: \"" + QByteArray(200, 'x') + "\u2026\"\n"},
    tHostileCase{"SeventyKiBLine", ShipWithLine(std::string(70 * 1024, '\x07')), "Line 6 is longer than 65536 bytes\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
