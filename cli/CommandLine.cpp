/*
 * Turns argument text into checked values, and failures into one-line messages with an exit code.
 * A command declares its arguments on a tCommandParser and calls Parse(), which either ends the
 * command with a code or lets it go on. The value parsers print nothing: they give an empty
 * optional for bad text, and the caller reports the usage error. LoadShip and SaveShip work the
 * other way round, turning exceptions into an optional message that is empty on success.
 */
#include "CommandLine.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <ostream>

#include "FileNames.h"
#include "Ship.h"
#include "ShownText.h"
#include "Text1252.h"

void WriteText(std::ostream& stream, const QString& text) {
  // The byte count is passed along, so a NUL character inside the text does not cut the output
  // short.
  const QByteArray utf8 = text.toUtf8();
  stream.write(utf8.constData(), utf8.size());
}

namespace {
// "velaquin-cli COMMAND: message" as one line on standard error, whatever the message quotes.
void WriteErrorLine(const tCliStreams& streams, const QString& command, QString message) {
  QString line = QString::fromLatin1(ToolName);
  if (!command.isEmpty()) line += ' ' + command;
  message.replace('\n', ' ');
  WriteText(streams.Err, line + ": " + message + '\n');
}
}  // namespace

int ReportUsageError(const tCliStreams& streams, const QString& command, const QString& message) {
  WriteErrorLine(streams, command, message);
  return ExitUsage;
}

void ReportFileLine(const tCliStreams& streams, const QString& command, const QString& path, const QString& message) {
  WriteErrorLine(streams, command, ShownFileText(path, tFileTextPart::Whole) + ": " + message);
}

int ReportFileError(const tCliStreams& streams, const QString& command, const QString& path, const QString& message) {
  ReportFileLine(streams, command, path, message);
  return ExitFileError;
}

int ReportWriteError(const tCliStreams& streams, const QString& command, const QString& path, const QString& message) {
  WriteErrorLine(streams, command, "cannot write " + ShownFileText(path, tFileTextPart::Whole) + ": " + message);
  return ExitFileError;
}

tCommandParser::tCommandParser(QString command, const QString& description) : mCommand(std::move(command)) {
  mParser.setApplicationDescription(description);
  // Registered here so that every command has --help; Parse() queries this same option object.
  mParser.addOption(mHelp);
}

void tCommandParser::AddPositional(const QString& name, const QString& description, const QString& syntax) {
  const QString shown = syntax.isEmpty() ? name : syntax;
  mParser.addPositionalArgument(name, description, shown);
  // Both lists grow in the order of the calls. Parse() picks the name of a missing argument by its
  // position and joins the syntax forms for the usage line, so "SHIP..." appears in the help but
  // "SHIP" in the error.
  mPositionalNames << name;
  mPositionalSyntax << shown;
}

std::optional<int> tCommandParser::Parse(const QStringList& arguments, const tCliStreams& streams,
                                         int minPositional, int maxPositional) {
  // Help wins over anything else on the line, a bad option included.
  const bool parsed = mParser.parse(arguments);
  if (mParser.isSet(mHelp)) {
    // Qt's usage line names the running executable; ours names the tool and the command.
    QString help = mParser.helpText();
    // Cuts up to the first line break but keeps the break itself, which then ends the usage line
    // put in front.
    help.remove(0, help.indexOf('\n'));
    WriteText(streams.Out, QString("Usage: %1 %2 [options] %3").arg(ToolName, mCommand, mPositionalSyntax.join(' ')) + help);
    return ExitSuccess;
  }
  if (!parsed) return UsageError(streams, mParser.errorText());
  const QStringList positional = mParser.positionalArguments();
  if (positional.size() < minPositional) {
    // The number of arguments given is also the index of the first one missing: convert with only
    // IN has size 1 and reports OUT. The clamp repeats the last name if more arguments are
    // required than were declared.
    const QString missing = mPositionalNames.value(std::min<int>(positional.size(), mPositionalNames.size() - 1));
    return UsageError(streams, QString("missing argument %1 (see %2 %3 --help)").arg(missing, ToolName, mCommand));
  }
  // A negative maximum switches this test off. Otherwise the first surplus argument is named: with
  // a maximum of 1, "a b c" reports b.
  if (maxPositional >= 0 && positional.size() > maxPositional)
    return UsageError(streams, QString("unexpected argument '%1'").arg(positional.at(maxPositional)));
  return std::nullopt;
}

namespace {
// The finite double `text` writes in decimal, or nothing.
std::optional<double> ParseDecimal(const QString& text) {
  // Digits, one sign, one point and one exponent only: Qt would also take "nan", "inf" and blanks.
  for (QChar c : text)
    if (!(c.isDigit() && c.unicode() < 0x80) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
      return std::nullopt;
  bool ok = false;
  // The C locale keeps "." the decimal point whatever the user's settings. The filter above looks
  // at single characters only, so an empty text or "1-2" gets this far and is refused through ok.
  const double value = QLocale::c().toDouble(text, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Compares as double, before anything is narrowed. Only the upper end counts: 3.5e38 is refused,
// while 1e-50 passes although it would become 0 in single precision.
bool FitsSinglePrecision(double value) { return std::abs(value) <= std::numeric_limits<float>::max(); }
}  // namespace

std::optional<double> ParseReal(const QString& text) {
  const auto value = ParseDecimal(text);
  if (!value || !FitsSinglePrecision(*value)) return std::nullopt;
  return value;
}

QString NotARealMessage(const QString& option, const QString& text) {
  // Parses the text again to tell the two refusals apart: "1e39" is a number out of range, "1,5"
  // is no number.
  const auto value = ParseDecimal(text);
  if (value && !FitsSinglePrecision(*value))
    return QString("--%1: '%2' is out of range (-3.4e38 to 3.4e38)").arg(option, text);
  return QString("--%1: '%2' is not a number").arg(option, text);
}

std::optional<long long> ParseCount(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  // Signs and blanks are stopped here, since toLongLong would accept "+5" or " 5". What is left
  // for ok to catch is a value too large for long long.
  for (QChar c : text)
    if (!(c.unicode() >= '0' && c.unicode() <= '9')) return std::nullopt;
  bool ok = false;
  const long long value = text.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<tIndexedAngle> ParseIndexedAngle(const QString& text) {
  // Splits at the first colon: "2:-15.5" gives index 2 and angle -15.5. In "2:3:4" the rest "3:4"
  // goes to ParseReal, which refuses the second colon; an empty side fails as well.
  const qsizetype colon = text.indexOf(':');
  if (colon < 0) return std::nullopt;
  const auto index = ParseCount(text.left(colon));
  const auto angle = ParseReal(text.mid(colon + 1));
  if (!index || !angle) return std::nullopt;
  return tIndexedAngle{*index, *angle};
}

namespace {
QString ModelName(tPhysicsModel model) {
  const std::string_view name = PhysicsModelName(model);
  // The length is given because a string_view need not end in a NUL.
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}
// "simple or calibrated"
QString ModelNames() {
  QStringList names;
  for (tPhysicsModel model : PhysicsModels) names += ModelName(model);
  return names.join(" or ");
}
}  // namespace

QCommandLineOption PhysicsOption() {
  return {"physics", QString("Physics model: %1 (default %2).").arg(ModelNames(), ModelName(DefaultPhysicsModel)), "MODEL"};
}

std::optional<tPhysicsModel> ParsePhysicsOption(const QCommandLineParser& parser, QString& problem) {
  // The parser must have had PhysicsOption() added, since the option is looked up by name.
  if (!parser.isSet("physics")) return DefaultPhysicsModel;
  const QString text = parser.value("physics");
  if (const auto model = ParsePhysicsModel(text.toStdString())) return model;
  problem = QString("--physics: '%1' is not %2").arg(text, ModelNames());
  return std::nullopt;
}

std::optional<QString> MissingTrimTarget(const tShip& ship, bool wholeGroup, long long index) {
  const auto count = static_cast<long long>(wholeGroup ? ship.SailGroups.size() : ship.Sails.size());
  // Expects an index of at least 0, as ParseCount gives. With five sails, index 5 yields "the ship
  // has no sail 5 (sails 0 to 4)".
  if (index < count) return std::nullopt;
  const QString what = wholeGroup ? "sail group" : "sail";
  // An empty list is worded separately, as its range would read "0 to -1".
  const QString range = count == 0 ? QString("it has none") : QString("%1s 0 to %2").arg(what).arg(count - 1);
  return QString("the ship has no %1 %2 (%3)").arg(what).arg(index).arg(range);
}

namespace {
QString ShownMessage(const std::exception& error) { return ShownFileText(FromWindows1252(error.what())); }
}  // namespace

std::optional<QString> LoadShip(tShip& ship, const QString& path) {
  try {
    ship.LoadFromFile(LocalFileName(path));
  } catch (const std::exception& error) {
    return ShownMessage(error);
  }
  return std::nullopt;
}

std::optional<QString> SaveShip(const tShip& ship, const QString& path) {
  try {
    ship.SaveToFile(LocalFileName(path));
  } catch (const std::exception& error) {
    return ShownMessage(error);
  }
  return std::nullopt;
}
