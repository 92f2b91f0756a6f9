// velaquin-cli: headless commands over the ship engine.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "qvNavigationEngine.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("velaquin-cli");
  QCoreApplication::setApplicationVersion("0.1");
  QCommandLineParser parser;
  parser.setApplicationDescription("Velaquin ship engine from the command line.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.process(app);

  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  std::printf("%s: %.2f kg, draught %.4f m, capsizing heel %.5f rad\n", ship.Name.c_str(), ship.TotalMass,
              ship.Hull->Draught, ship.CapsizeHeel);
  return 0;
}
