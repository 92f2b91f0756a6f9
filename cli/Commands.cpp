/*
 * Finds the command named on the command line and hands it the arguments from its name on. RunCli
 * parses only the options in front of that name, answers help and version itself, and otherwise
 * returns the exit code of the command it ran. One table drives the dispatch, the tool's help text
 * and Commands(), so they cannot disagree about which commands exist.
 */
#include "Commands.h"

#include <QCommandLineParser>

#include <array>

namespace {

// The command table: one line per command.
constexpr std::array CommandTable = {
    tCommand{"new", "Write the default new ship to a file.", RunNewCommand},
    tCommand{"check", "Read ship files and tell which ones are sound.", RunCheckCommand},
    tCommand{"convert", "Read a ship file and write it again in normal form.", RunConvertCommand},
    tCommand{"report", "Print the characteristics report of a ship.", RunReportCommand},
    tCommand{"simulate", "Set a situation, sail a ship for a number of steps and print its state.", RunSimulateCommand},
    tCommand{"render", "Draw a ship in 3D to a PNG file (needs an X display).", RunRenderCommand},
    tCommand{"polar", "Compute a ship's polar diagram: steady speed at every wind angle.", RunPolarCommand},
    tCommand{"plan", "Draw a ship's hull or rig plans to a PNG, SVG or PDF file.", RunPlanCommand},
};

QString ToolHelp() {
  QString text = QString("Usage: %1 COMMAND [options] [arguments]\n"
                         "Checks, converts, reports on and sails Velaquin ship files without the window.\n\n"
                         "Options:\n"
                         "  -h, --help     Show this help.\n"
                         "  -v, --version  Show the version.\n\n"
                         "Commands:\n")
                     .arg(ToolName);
  // Names are padded to nine characters, one more than "simulate" and the longest here, so the
  // summaries line up. A name longer than nine is not cut but pushes its summary to the right.
  for (const tCommand& command : CommandTable)
    text += QString("  %1  %2\n").arg(QString::fromLatin1(command.Name).leftJustified(9), command.Summary);
  text += QString("\nRun \"%1 COMMAND --help\" for the options and arguments of a command.\n").arg(ToolName);
  return text;
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const tCommand> Commands() { return CommandTable; }

int RunCli(const QStringList& arguments, const tCliStreams& streams) {
  QCommandLineParser parser;
  const QCommandLineOption help(QStringList{"h", "help"});
  const QCommandLineOption version(QStringList{"v", "version"});
  parser.addOptions({help, version});
  parser.addPositionalArgument("command", "The command to run.");
  // Everything from the command on belongs to the command.
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  // Qt's parser skips the first entry as the program name. The arguments come without one, so the
  // tool's name is put there; otherwise the command itself would be swallowed.
  if (!parser.parse(QStringList{ToolName} + arguments)) return ReportUsageError(streams, {}, parser.errorText());
  // True only for an option before the command: "--help render" prints the tool's help, while
  // "render --help" leaves both words in the positional arguments for the command to parse.
  if (parser.isSet(help)) {
    WriteText(streams.Out, ToolHelp());
    return ExitSuccess;
  }
  if (parser.isSet(version)) {
    WriteText(streams.Out, QString("%1 %2\n").arg(ToolName, VELAQUIN_VERSION));
    return ExitSuccess;
  }
  const QStringList rest = parser.positionalArguments();
  if (rest.isEmpty()) return ReportUsageError(streams, {}, QString("no command given (see %1 --help)").arg(ToolName));
  // The match is exact, case included. The command's name stays at the front of the list, where
  // the command's own parser expects it.
  for (const tCommand& command : CommandTable)
    if (rest.front() == QLatin1String(command.Name)) return command.Run(rest, streams);
  return ReportUsageError(streams, {}, QString("unknown command '%1' (see %2 --help)").arg(rest.front(), ToolName));
}
