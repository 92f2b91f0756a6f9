// velaquin-cli: headless commands over the ship engine. Everything but the process lives in
// velaquin_cli_lib (Commands.h).

#include <QCoreApplication>

#include <iostream>

#include "Commands.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(ToolName);
  QCoreApplication::setApplicationVersion(VELAQUIN_VERSION);
  std::ios::sync_with_stdio(false);

  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  const tCliStreams streams{std::cout, std::cerr};
  int exitCode = RunCli(arguments, streams);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << ToolName << ": could not write to standard output\n";
    if (exitCode == ExitSuccess) exitCode = ExitFileError;
  }
  return exitCode;
}
