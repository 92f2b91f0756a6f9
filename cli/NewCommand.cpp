// velaquin-cli new OUT: the ship the window's New ship command builds, written to a file.

#include "Commands.h"
#include "Ship.h"

int RunNewCommand(const QStringList& arguments, const tCliStreams& streams) {
  tCommandParser parser("new", "Writes the default new ship to a ship file: hull 20 m x 4 m x 2 m, planking 0.1 m,\n"
                               "rudder 2 m2, no masts or sails.");
  parser.AddPositional("OUT", "The ship file to write (replaced if it exists).");
  if (const auto done = parser.Parse(arguments, streams, 1, 1)) return *done;

  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  const QString path = parser.Parser().positionalArguments().front();
  if (const auto message = SaveShip(ship, path)) return parser.WriteError(streams, path, *message);
  return ExitSuccess;
}
