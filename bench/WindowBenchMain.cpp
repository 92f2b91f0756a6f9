// The main of the benchmarks that drive the main window: they need a display, and without one
// they say so and measure nothing rather than letting Qt end the process.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

#include "OffscreenRenderer.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::unique_ptr<QApplication> app;
  const QString problem = tOffscreenRenderer::DisplayProblem();
  if (problem.isEmpty()) {
    app = std::make_unique<QApplication>(argc, argv);
    // No settings or recovered ship of the user's may change (or stop) what is measured, nor
    // may a benchmark discard them.
    QStandardPaths::setTestModeEnabled(true);
    benchmark::RunSpecifiedBenchmarks();
  } else {
    std::fprintf(stderr, "%s: %s measures nothing\n", qPrintable(problem),
                 qPrintable(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()));
  }
  benchmark::Shutdown();
  return 0;
}
