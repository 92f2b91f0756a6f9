#pragma once
// What every command shares: the output streams and exit codes, a parser that answers --help and
// reports usage errors in one line, reading numbers from arguments, and reading and writing ship
// files with the reader's and writer's own messages.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <iosfwd>
#include <optional>

#include "PhysicsModel.h"

class tShip;

inline constexpr char ToolName[] = "velaquin-cli";

// Standard output and standard error in the tool, string streams in the tests. Text is UTF-8.
struct tCliStreams {
  std::ostream& Out;
  std::ostream& Err;
};

enum tExitCode : int {
  ExitSuccess = 0,
  ExitFileError = 1,  // a ship file could not be read or written
  ExitUsage = 2,      // bad command line
  ExitCapsized = 3,   // simulate: the ship capsized, the run stopped there
};

void WriteText(std::ostream& stream, const QString& text);  // as UTF-8

// Prints "velaquin-cli COMMAND: message" on standard error and gives ExitUsage.
int ReportUsageError(const tCliStreams& streams, const QString& command, const QString& message);
// Prints "velaquin-cli COMMAND: FILE: message" on standard error: what befell the work on FILE.
// The name is shown as file text is (ShownFileText).
void ReportFileLine(const tCliStreams& streams, const QString& command, const QString& path, const QString& message);
// The same line for a file that could not be read, giving ExitFileError: every error about a
// file names it.
int ReportFileError(const tCliStreams& streams, const QString& command, const QString& path, const QString& message);
// The same for a file that could not be written: "velaquin-cli COMMAND: cannot write FILE: message".
int ReportWriteError(const tCliStreams& streams, const QString& command, const QString& path, const QString& message);

// One command's parser: add options to Parser(), then Parse().
class tCommandParser {
 public:
  tCommandParser(QString command, const QString& description);

  QCommandLineParser& Parser() { return mParser; }
  // Declares the next positional argument; `syntax` is how the usage line shows it ("SHIP...").
  void AddPositional(const QString& name, const QString& description, const QString& syntax = {});
  const QString& Command() const { return mCommand; }

  // Parses `arguments` (arguments[0] is the command name) and checks that between `minPositional`
  // and `maxPositional` (-1: any number) positional arguments were given. Gives the exit code when
  // the command ends here: after printing its help, or after a usage error; nothing otherwise.
  std::optional<int> Parse(const QStringList& arguments, const tCliStreams& streams, int minPositional,
                           int maxPositional);

  int UsageError(const tCliStreams& streams, const QString& message) const {
    return ReportUsageError(streams, mCommand, message);
  }
  int FileError(const tCliStreams& streams, const QString& path, const QString& message) const {
    return ReportFileError(streams, mCommand, path, message);
  }
  int WriteError(const tCliStreams& streams, const QString& path, const QString& message) const {
    return ReportWriteError(streams, mCommand, path, message);
  }

 private:
  QString mCommand;
  QStringList mPositionalNames;
  QStringList mPositionalSyntax;
  QCommandLineParser mParser;
  QCommandLineOption mHelp{QStringList{"h", "help"}, "Show this help."};
};

// A finite decimal number written with "." ("12", "-3.5", "1e3"); nothing else, no blanks. The
// ship model computes in single precision: a number beyond its range is refused too.
std::optional<double> ParseReal(const QString& text);
// The usage message for the value `text` of option --`option` that ParseReal refused.
QString NotARealMessage(const QString& option, const QString& text);
// A whole number of at least 0 written in decimal digits.
std::optional<long long> ParseCount(const QString& text);

// "INDEX:DEG", as --trim GROUP:DEG and --trim-sail INDEX:DEG take it.
struct tIndexedAngle {
  long long Index = 0;
  double AngleDeg = 0.0;
};
std::optional<tIndexedAngle> ParseIndexedAngle(const QString& text);

// --physics MODEL, as simulate, polar and report take it.
QCommandLineOption PhysicsOption();
// The model the parsed --physics names (the default when it is not given); nothing when the
// value names no model, and `problem` then holds the usage message.
std::optional<tPhysicsModel> ParsePhysicsOption(const QCommandLineParser& parser, QString& problem);

// The message for a trim that names a sail group or sail the ship lacks, or nothing when it has it.
std::optional<QString> MissingTrimTarget(const tShip& ship, bool wholeGroup, long long index);

// Reads a ship file into `ship` (the reader empties it first). On failure gives the reader's
// message, decoded from the model's 8-bit text and made safe to print (ShownFileText): it may
// quote the file.
std::optional<QString> LoadShip(tShip& ship, const QString& path);
// Writes a ship file; on failure gives the writer's message, made safe to print likewise. The
// writer replaces the file only once the whole ship is written.
std::optional<QString> SaveShip(const tShip& ship, const QString& path);
