// velaquin-cli convert IN OUT: reads a ship and writes it again, in the writer's normal form.

#include "Commands.h"
#include "Ship.h"

int RunConvertCommand(const QStringList& arguments, const tCliStreams& streams) {
  tCommandParser parser("convert", "Reads a ship file and writes it again in normal form: every number in the\n"
                                   "writer's layout, every line ending in CR LF. OUT is written only if IN reads\n"
                                   "without error; it may be IN itself.");
  parser.AddPositional("IN", "The ship file to read.");
  parser.AddPositional("OUT", "The ship file to write (replaced if it exists).");
  if (const auto done = parser.Parse(arguments, streams, 2, 2)) return *done;

  // Parse() has made sure of exactly two arguments, so both indexes below exist.
  const QStringList paths = parser.Parser().positionalArguments();
  tWorld world;
  tShip ship(world);
  // Loading comes completely before saving: a failed read leaves OUT untouched, and when both
  // paths name one file the ship is already in memory before it is replaced.
  if (const auto message = LoadShip(ship, paths.at(0))) return parser.FileError(streams, paths.at(0), *message);
  // Both failures exit with 1, but each message names the path that caused it.
  if (const auto message = SaveShip(ship, paths.at(1))) return parser.WriteError(streams, paths.at(1), *message);
  return ExitSuccess;
}
