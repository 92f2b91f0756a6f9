// velaquin-cli: headless commands over the ship engine. Everything but the process lives in
// velaquin_cli_lib (Commands.h).

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <cstring>
#include <iostream>
#include <memory>

#include "Commands.h"
#include "OffscreenRenderer.h"

int main(int argc, char* argv[]) {
  // The tool prints nothing but its own output: Qt's notes (XDG_RUNTIME_DIR unset under cron, a
  // font substituted) are not the user's business. QT_LOGGING_RULES still shows them to a developer.
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
  // Only render draws, and only it needs a display; Qt's platform plugin would end the process
  // without one, so the render command itself says what is missing instead.
  const bool draws = argc > 1 && std::strcmp(argv[1], "render") == 0 && tOffscreenRenderer::DisplayProblem().isEmpty();
  // polar and plan draw with QPainter alone, which Qt's offscreen platform serves anywhere.
  const bool drawsOffscreen = argc > 1 && (std::strcmp(argv[1], "polar") == 0 || std::strcmp(argv[1], "plan") == 0);
  if (drawsOffscreen) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::unique_ptr<QCoreApplication> app =
      draws || drawsOffscreen ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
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
