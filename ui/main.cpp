// Velaquin: the main window and the message loop. A ship file named on the command line (the
// desktop opens .ship files this way) is opened instead of the start-up ship.

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include "dlgShipViewerU.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Where QSettings and the recovery files live.
  QApplication::setOrganizationName(QStringLiteral("Velaquin"));
  QApplication::setApplicationName(QStringLiteral("Velaquin"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Design historical sailing ships and sail them."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A ship file to open (.ship)."), QStringLiteral("[file]"));
  parser.process(application);
  const QStringList files = parser.positionalArguments();
  // Made absolute now, whatever the program does with its current folder later.
  const QString openFile = files.isEmpty() ? QString() : QFileInfo(files.front()).absoluteFilePath();

  TdlgShipViewer dlgShipViewer(nullptr, nullptr, openFile);
  dlgShipViewer.show();
  return application.exec();
}
