// The tool as a whole: its help and version, every command's help, the usage errors of all
// commands, each a one-line message naming the culprit and exit status 2, and the file errors,
// each a line naming the command and the file and exit status 1.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "CliTestSupport.h"
#include "Commands.h"
#include "Ship.h"
#include "TestShips.h"

namespace {

// Walks the command table itself, so a newly added command is checked here without a change to the
// test.
TEST(CommandsTest, ToolHelpListsEveryCommand) {
  for (const QString help : {"--help", "-h"}) {
    const tCliRun run = RunTool({help});
    EXPECT_EQ(run.ExitCode, ExitSuccess);
    EXPECT_EQ(run.Err, "");
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    EXPECT_EQ(run.Out.rfind("Usage: velaquin-cli COMMAND", 0), 0u) << run.Out;
    for (const tCommand& command : Commands()) {
      // The blanks on both sides keep a command name from being found inside a longer word, such
      // as in a summary.
      EXPECT_NE(run.Out.find(std::string("  ") + command.Name + " "), std::string::npos) << command.Name;
      EXPECT_NE(run.Out.find(command.Summary), std::string::npos) << command.Name;
    }
  }
}

TEST(CommandsTest, Version) {
  const tCliRun run = RunTool({"--version"});
  EXPECT_EQ(run.ExitCode, ExitSuccess);
  // The whole output is compared, so the version must stand alone on one line with nothing after
  // it.
  EXPECT_EQ(run.Out, std::string("velaquin-cli ") + VELAQUIN_VERSION + "\n");
}

class CommandHelpTest : public testing::TestWithParam<tCommand> {};

// Runs once for each entry of Commands(). Help must succeed with exit status 0 although the first
// line gives no file and the second follows the flag with a --steps value that is not a number.
TEST_P(CommandHelpTest, PrintsUsageAndOptions) {
  const std::string name = GetParam().Name;
  // Help wins over everything else on the line, even a missing or bad argument.
  for (const QStringList& arguments : {QStringList{QString::fromStdString(name), "--help"},
                                       QStringList{QString::fromStdString(name), "-h", "--steps", "x"}}) {
    const tCliRun run = RunTool(arguments);
    EXPECT_EQ(run.ExitCode, ExitSuccess) << run.Err;
    // The trailing blank after [options] requires that the usage line goes on, with the command's
    // arguments.
    EXPECT_EQ(run.Out.rfind("Usage: velaquin-cli " + name + " [options] ", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("-h, --help"), std::string::npos);
    EXPECT_NE(run.Out.find("Arguments:"), std::string::npos);
  }
}

// Both calls to Commands() must refer to the same container, since the two iterators form one
// range. The command name becomes part of the test name, where googletest accepts only letters,
// digits and underscores; a command with a hyphen would need its name mapped first, as SampleName
// does for files.
INSTANTIATE_TEST_SUITE_P(Commands, CommandHelpTest, testing::ValuesIn(Commands().begin(), Commands().end()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CommandsTest, SimulateHelpNamesTheSituationOptionsAndColumns) {
  const tCliRun run = RunTool({"simulate", "--help"});
  // The value placeholders are part of the searched text, so renaming one, say <MS> to <KN>, fails
  // here just as removing the option does.
  for (const char* option : {"--speed-x <MS>", "--speed-y <MS>", "--rate <DEG_PER_S>", "--heading <DEG>", "--heel <DEG>",
                             "--wind-dir <DEG>", "--wind-speed <MS>", "--rudder <DEG>", "--trim <GROUP:DEG>",
                             "--trim-sail <INDEX:DEG>", "--static", "--steps <N>", "--dt <S>", "--json", "--csv"})
    EXPECT_NE(run.Out.find(option), std::string::npos) << option;
  // Searched as one string, which fixes the order of the columns as well as their names.
  EXPECT_NE(run.Out.find("t,x,y,heading_deg,heel_deg,u,v,yaw_rate_deg_s,roll_rate_deg_s"), std::string::npos);
}

// --- Usage errors --------------------------------------------------------------------------

struct tUsageCase {
  // Used as the test name's suffix and by PrintTo, so it must be unique in the list and made of
  // letters, digits and underscores only.
  const char* Name;
  // "OUT" likewise stands for out.ship in the test's own folder; both words are replaced only
  // where they are a whole argument.
  QStringList Arguments;  // "SHIP" stands for a sound three-master with 24 sails
  const char* Message;    // the whole line on standard error
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// tUsageCase. Without it a failure would show the parameter as a dump of its bytes.
void PrintTo(const tUsageCase& c, std::ostream* os) { *os << c.Name; }

class UsageErrorTest : public testing::TestWithParam<tUsageCase> {};

TEST_P(UsageErrorTest, ExitsWithOneLineNamingTheCulprit) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  tTestFolder folder;
  const QString shipPath = folder.Save(ship, "Three-master.ship");
  QStringList arguments = GetParam().Arguments;
  // The anchors restrict the match to a whole list element: "SHIP" turns into the path, while a
  // value such as "extra.ship" or "0:5" is left alone.
  arguments.replaceInStrings(QRegularExpression("^SHIP$"), shipPath);
  arguments.replaceInStrings(QRegularExpression("^OUT$"), folder.Path("out.ship"));

  const tCliRun run = RunTool(arguments);
  EXPECT_EQ(run.ExitCode, ExitUsage);
  EXPECT_EQ(run.Out, "");
  // Comparing the full stream, line feed included, also proves that no second line, such as a
  // usage text, follows the message.
  EXPECT_EQ(run.Err, std::string(GetParam().Message) + "\n");
  // This matters for the cases that pass OUT, for example ConvertUnknownOption: the bad option
  // must be noticed before the output is created.
  EXPECT_FALSE(FileExists(folder.Path("out.ship")));
}

// Several cases sit right at a limit. The ship has groups 0 to 9 and sails 0 to 23, so 10 and 24
// are the first that do not exist, and the valid 0:5 before 10:10 shows that later trims are
// checked too. 1e999 overflows even a double and counts as no number, while 1e308 fits a double
// but not a float and is out of range. The twenty-digit sail index exceeds 64 bits, so it is
// rejected for its form and not as a missing sail. The texts must match to the last character,
// including the full stop some of them end in.
INSTANTIATE_TEST_SUITE_P(Commands, UsageErrorTest, testing::Values(
    tUsageCase{"NoCommand", {}, "velaquin-cli: no command given (see velaquin-cli --help)"},
    tUsageCase{"UnknownCommand", {"sail"}, "velaquin-cli: unknown command 'sail' (see velaquin-cli --help)"},
    tUsageCase{"UnknownToolOption", {"--fast", "report"}, "velaquin-cli: Unknown option 'fast'."},
    tUsageCase{"NewWithoutFile", {"new"}, "velaquin-cli new: missing argument OUT (see velaquin-cli new --help)"},
    tUsageCase{"NewTwoFiles", {"new", "OUT", "more.ship"}, "velaquin-cli new: unexpected argument 'more.ship'"},
    tUsageCase{"CheckWithoutFile", {"check"}, "velaquin-cli check: missing argument SHIP (see velaquin-cli check --help)"},
    tUsageCase{"ConvertOneFile", {"convert", "SHIP"},
               "velaquin-cli convert: missing argument OUT (see velaquin-cli convert --help)"},
    tUsageCase{"ConvertUnknownOption", {"convert", "SHIP", "OUT", "--force"}, "velaquin-cli convert: Unknown option 'force'."},
    tUsageCase{"ReportTwoFiles", {"report", "SHIP", "extra.ship"}, "velaquin-cli report: unexpected argument 'extra.ship'"},
    tUsageCase{"ReportLocaleWithoutName", {"report", "SHIP", "--locale"},
               "velaquin-cli report: Missing value after '--locale'."},
    tUsageCase{"ReportUnknownLocale", {"report", "SHIP", "--locale", "xx_Nowhere"},
               "velaquin-cli report: --locale: unknown locale 'xx_Nowhere'"},
    tUsageCase{"SimulateWithoutShip", {"simulate", "--steps", "3"},
               "velaquin-cli simulate: missing argument SHIP (see velaquin-cli simulate --help)"},
    tUsageCase{"SimulateUnknownOption", {"simulate", "SHIP", "--wind", "3"},
               "velaquin-cli simulate: Unknown option 'wind'."},
    tUsageCase{"MissingValue", {"simulate", "SHIP", "--heading"}, "velaquin-cli simulate: Missing value after '--heading'."},
    tUsageCase{"FlagWithValue", {"simulate", "SHIP", "--static=yes"},
               "velaquin-cli simulate: Unexpected value after '--static'."},
    tUsageCase{"WordForNumber", {"simulate", "SHIP", "--speed-x", "fast"},
               "velaquin-cli simulate: --speed-x: 'fast' is not a number"},
    tUsageCase{"DecimalComma", {"simulate", "SHIP", "--wind-speed", "7,5"},
               "velaquin-cli simulate: --wind-speed: '7,5' is not a number"},
    tUsageCase{"NotANumber", {"simulate", "SHIP", "--heel", "nan"}, "velaquin-cli simulate: --heel: 'nan' is not a number"},
    tUsageCase{"Infinite", {"simulate", "SHIP", "--rate", "1e999"}, "velaquin-cli simulate: --rate: '1e999' is not a number"},
    // Finite as typed, but beyond the single precision the ship model computes in.
    tUsageCase{"BeyondSinglePrecision", {"simulate", "SHIP", "--heading", "1e308"},
               "velaquin-cli simulate: --heading: '1e308' is out of range (-3.4e38 to 3.4e38)"},
    tUsageCase{"BelowSinglePrecision", {"render", "SHIP", "-o", "OUT", "--heel", "-3.5e38"},
               "velaquin-cli render: --heel: '-3.5e38' is out of range (-3.4e38 to 3.4e38)"},
    tUsageCase{"TrimBeyondSinglePrecision", {"simulate", "SHIP", "--trim", "0:1e39"},
               "velaquin-cli simulate: --trim: '0:1e39' is not GROUP:DEG"},
    tUsageCase{"BlankInNumber", {"simulate", "SHIP", "--heading", " 90"},
               "velaquin-cli simulate: --heading: ' 90' is not a number"},
    tUsageCase{"NegativeStep", {"simulate", "SHIP", "--dt", "-0.04"}, "velaquin-cli simulate: --dt: '-0.04' is negative"},
    tUsageCase{"FractionalSteps", {"simulate", "SHIP", "--steps", "1.5"},
               "velaquin-cli simulate: --steps: '1.5' is not a whole number of at least 0"},
    tUsageCase{"NegativeSteps", {"simulate", "SHIP", "--steps=-3"},
               "velaquin-cli simulate: --steps: '-3' is not a whole number of at least 0"},
    tUsageCase{"BothOutputs", {"simulate", "SHIP", "--json", "--csv"},
               "velaquin-cli simulate: --json and --csv exclude each other"},
    tUsageCase{"TrimWithoutAngle", {"simulate", "SHIP", "--trim", "1"}, "velaquin-cli simulate: --trim: '1' is not GROUP:DEG"},
    tUsageCase{"TrimEmptyAngle", {"simulate", "SHIP", "--trim", "1:"}, "velaquin-cli simulate: --trim: '1:' is not GROUP:DEG"},
    tUsageCase{"TrimNamedGroup", {"simulate", "SHIP", "--trim", "main:10"},
               "velaquin-cli simulate: --trim: 'main:10' is not GROUP:DEG"},
    tUsageCase{"TrimNegativeGroup", {"simulate", "SHIP", "--trim", "-1:10"},
               "velaquin-cli simulate: --trim: '-1:10' is not GROUP:DEG"},
    tUsageCase{"TrimSailBadAngle", {"simulate", "SHIP", "--trim-sail", "2:ten"},
               "velaquin-cli simulate: --trim-sail: '2:ten' is not INDEX:DEG"},
    tUsageCase{"TrimMissingGroup", {"simulate", "SHIP", "--trim", "0:5", "--trim", "10:10"},
               "velaquin-cli simulate: --trim 10:10: the ship has no sail group 10 (sail groups 0 to 9)"},
    tUsageCase{"TrimMissingSail", {"simulate", "SHIP", "--trim-sail", "24:10"},
               "velaquin-cli simulate: --trim-sail 24:10: the ship has no sail 24 (sails 0 to 23)"},
    tUsageCase{"TrimHugeSail", {"simulate", "SHIP", "--trim-sail", "99999999999999999999:10"},
               "velaquin-cli simulate: --trim-sail: '99999999999999999999:10' is not INDEX:DEG"},
    tUsageCase{"SimulateUnknownPhysics", {"simulate", "SHIP", "--physics", "realistic"},
               "velaquin-cli simulate: --physics: 'realistic' is not simple or calibrated"},
    tUsageCase{"PolarPhysicsInCapitals", {"polar", "SHIP", "--physics", "Calibrated"},
               "velaquin-cli polar: --physics: 'Calibrated' is not simple or calibrated"},
    tUsageCase{"ReportEmptyPhysics", {"report", "SHIP", "--physics", ""},
               "velaquin-cli report: --physics: '' is not simple or calibrated"}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- File errors ---------------------------------------------------------------------------

struct tFileErrorCase {
  // Becomes the test name's suffix, under the same rules as in tUsageCase.
  const char* Name;
  QStringList Arguments;  // "SHIP" a sound ship, "MISSING" a file that is not there, "NOFOLDER" a missing folder
  const char* Message;    // the whole line on standard error, with the same stand-ins
};

// Needed for this type as well, since PrintTo is chosen by the parameter's type.
void PrintTo(const tFileErrorCase& c, std::ostream* os) { *os << c.Name; }

class FileErrorTest : public testing::TestWithParam<tFileErrorCase> {};

TEST_P(FileErrorTest, ExitsWithOneLineNamingCommandAndFile) {
  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  tTestFolder folder;
  const auto standIns = [&](QString text) {
    // Unlike the anchored patterns of the usage tests this replaces parts of a string, so
    // "NOFOLDER/new.ship" becomes a path inside the missing folder. The match is case-sensitive
    // and leaves the lower-case "ship" alone. Save runs on each call, whether or not the text
    // holds "SHIP"; it writes the same ship to the same path, so repeating it changes nothing.
    return text.replace("SHIP", folder.Save(ship, "sound.ship"))
        .replace("MISSING", folder.Path("missing.ship"))
        .replace("NOFOLDER", folder.Path("no folder"));
  };
  QStringList arguments;
  for (const QString& argument : GetParam().Arguments) arguments << standIns(argument);

  const tCliRun run = RunTool(arguments);
  EXPECT_EQ(run.ExitCode, ExitFileError);
  // Standard output has to stay empty, so that a caller who redirects it does not take a partial
  // result for a real one.
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, standIns(GetParam().Message).toStdString() + "\n");
}

// ConvertMissingInput and PlanMissing give a missing input together with an output in a missing
// folder. The expected message names the input, which fixes the order: the ship is read before the
// output is opened. A failed write is told apart by the words "cannot write", as the reason after
// the path is "File not found" in both directions.
INSTANTIATE_TEST_SUITE_P(Commands, FileErrorTest, testing::Values(
    tFileErrorCase{"NewIntoMissingFolder", {"new", "NOFOLDER/new.ship"}, "velaquin-cli new: cannot write NOFOLDER/new.ship: File not found"},
    tFileErrorCase{"ConvertMissingInput", {"convert", "MISSING", "NOFOLDER/out.ship"}, "velaquin-cli convert: MISSING: File not found"},
    tFileErrorCase{"ConvertIntoMissingFolder", {"convert", "SHIP", "NOFOLDER/out.ship"},
                   "velaquin-cli convert: cannot write NOFOLDER/out.ship: File not found"},
    tFileErrorCase{"ReportMissing", {"report", "MISSING"}, "velaquin-cli report: MISSING: File not found"},
    tFileErrorCase{"SimulateMissing", {"simulate", "MISSING", "--steps", "2"}, "velaquin-cli simulate: MISSING: File not found"},
    tFileErrorCase{"PolarMissing", {"polar", "MISSING", "--csv"}, "velaquin-cli polar: MISSING: File not found"},
    tFileErrorCase{"PlanMissing", {"plan", "MISSING", "-o", "NOFOLDER/plan.svg"}, "velaquin-cli plan: MISSING: File not found"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
