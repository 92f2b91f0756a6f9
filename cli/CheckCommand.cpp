// velaquin-cli check SHIP...: reads every file and says whether it is a sound ship file.

#include "Commands.h"
#include "Ship.h"

// Results and failures alike go to standard output, one line per file in the order given.
int RunCheckCommand(const QStringList& arguments, const tCliStreams& streams) {
  tCommandParser parser("check", "Reads each ship file and prints \"SHIP: ok\" or \"SHIP: \" followed by the reader's\n"
                                 "message. Exits with 1 if any file could not be read.");
  parser.AddPositional("SHIP", "Ship files to read.", "SHIP...");
  if (const auto done = parser.Parse(arguments, streams, 1, -1)) return *done;

  int exitCode = ExitSuccess;
  for (const QString& path : parser.Parser().positionalArguments()) {
    // Each file gets its own world and ship, so nothing read from one can colour the verdict on
    // the next.
    tWorld world;
    tShip ship(world);
    const auto message = LoadShip(ship, path);
    WriteText(streams.Out, path + ": " + message.value_or("ok") + '\n');
    // The loop goes on after a failure: with one bad file among three, all three lines are printed
    // and the result is still 1.
    if (message) exitCode = ExitFileError;
  }
  return exitCode;
}
