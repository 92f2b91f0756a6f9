// Velaquin: the main window and the message loop. A ship file named on the command line (the
// desktop opens .ship files this way) is opened instead of the start-up ship; the installed
// sample ships are offered.

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include "InstalledData.h"
#include "dlgShipViewerU.h"

namespace {
void DescribeOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral("Design historical sailing ships and sail them."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A ship file to open (.ship)."), QStringLiteral("[file]"));
}
}  // namespace

int main(int argc, char* argv[]) {
  // Where QSettings and the recovery files live; the version is the build's.
  QApplication::setOrganizationName(QStringLiteral("Velaquin"));
  QApplication::setApplicationName(QStringLiteral("Velaquin"));
  QApplication::setApplicationVersion(QStringLiteral(VELAQUIN_VERSION));
  {
    // --help and --version answer without a display: asked on a core application, before the
    // window's application needs one.
    const QCoreApplication probe(argc, argv);
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.parse(QCoreApplication::arguments());  // a bad option is reported below
    if (parser.isSet(QStringLiteral("help"))) parser.showHelp();
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  }

  QApplication application(argc, argv);
  QCommandLineParser parser;
  DescribeOptions(parser);
  parser.process(application);
  const QStringList files = parser.positionalArguments();
  // Made absolute now, whatever the program does with its current folder later.
  const QString openFile = files.isEmpty() ? QString() : QFileInfo(files.front()).absoluteFilePath();

  TdlgShipViewer dlgShipViewer(nullptr, nullptr, openFile, SampleShipsFolder());
  dlgShipViewer.show();
  return application.exec();
}
