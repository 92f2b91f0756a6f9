// velaquin-cli report SHIP [--locale NAME] [--physics MODEL]: the characteristics report the window's ship panel shows.

#include <QLocale>

#include <string>

#include "Commands.h"
#include "Report.h"
#include "Ship.h"
#include "ShownText.h"
#include "Text1252.h"

int RunReportCommand(const QStringList& arguments, const tCliStreams& streams) {
  tCommandParser parser("report", "Prints the characteristics report of a ship, line by line as the window shows it.\n"
                                  "Numbers use \".\" and \",\" unless a locale is named. The calibrated physics model\n"
                                  "also reports the metacentric height and the heels of deck-edge immersion and of\n"
                                  "vanishing stability.");
  parser.AddPositional("SHIP", "The ship file to read.");
  const QCommandLineOption localeOption("locale", "Decimal and thousands separators of locale NAME (\"de_DE\", "
                                                  "\"fr\", \"system\" for the user's own).", "NAME");
  parser.Parser().addOptions({localeOption, PhysicsOption()});
  if (const auto done = parser.Parse(arguments, streams, 1, 1)) return *done;
  QString problem;
  const auto physics = ParsePhysicsOption(parser.Parser(), problem);
  if (!physics) return parser.UsageError(streams, problem);

  tNumberSeparators separators;
  if (parser.Parser().isSet(localeOption)) {
    const QString name = parser.Parser().value(localeOption);
    const QLocale locale = name == "system" ? QLocale::system() : QLocale(name);
    // QLocale falls back to "C" for names it does not know.
    if (locale.language() == QLocale::C && name != "C" && name != "POSIX" && name != "system")
      return parser.UsageError(streams, QString("--locale: unknown locale '%1'").arg(name));
    separators = ReportSeparators(locale);
  }

  tWorld world;
  tShip ship(world);
  const QString shipPath = parser.Parser().positionalArguments().front();
  if (const auto message = LoadShip(ship, shipPath)) return parser.FileError(streams, shipPath, *message);
  ship.Physics = *physics;
  ship.ComputeMassProperties();  // the draught and stability of that model
  // The ship's name is shown as any file text is; a verdict's own CR LF becomes a line break.
  QString text;
  for (const std::string& line : CharacteristicsReport(ship, separators))
    for (const QString& part : FromWindows1252(line).split(QStringLiteral("\r\n")))
      text += ShownFileText(part) + '\n';
  WriteText(streams.Out, text);
  return ExitSuccess;
}
