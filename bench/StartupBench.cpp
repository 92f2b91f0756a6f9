// Start-up to the first rendered frame: the main window built in ships/ (so the Knorr is the
// start-up ship), shown, until its 3D view has swapped its first frame.
//
//   cold start   once per process, from main() on: the application object, the window, the
//                first OpenGL context and its shaders; printed before the benchmarks
//   BM_WindowToFirstFrame  a further window each iteration, in the same process
//
// Needs a display: run under xvfb-run (LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer).
// Run the program several times for the median of the cold start.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "OffscreenRenderer.h"
#include "SceneViewer.h"
#include "ShipDocument.h"
#include "ShipView.h"
#include "dlgShipViewerU.h"

namespace {

struct tStartUp {
  double Built = 0.0;       // s: the window made and its start-up ship loaded
  double FirstFrame = 0.0;  // s: its first frame swapped; negative when none came within 30 s
};

// Builds and shows a window, timed by `clock`.
tStartUp ShowUntilFirstFrame(const QElapsedTimer& clock) {
  tStartUp times;
  TdlgShipViewer window;
  times.Built = clock.nsecsElapsed() * 1e-9;
  QEventLoop loop;
  bool swapped = false;
  QObject::connect(window.View().glsViewer, &QOpenGLWidget::frameSwapped, &loop, [&] {
    swapped = true;
    loop.quit();
  });
  QTimer::singleShot(30000, &loop, &QEventLoop::quit);
  window.show();
  loop.exec();
  times.FirstFrame = swapped ? clock.nsecsElapsed() * 1e-9 : -1.0;
  return times;
}

void BM_WindowToFirstFrame(benchmark::State& state) {
  if (!qApp) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const double seconds = ShowUntilFirstFrame(clock).FirstFrame;
    if (seconds < 0) {
      state.SkipWithError("no frame within 30 s");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_WindowToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  benchmark::Initialize(&argc, argv);
  std::unique_ptr<QApplication> app;
  const QString problem = tOffscreenRenderer::DisplayProblem();
  if (problem.isEmpty()) {
    app = std::make_unique<QApplication>(argc, argv);
    // No settings or recovered ship of the user's may change (or stop) what is measured.
    QStandardPaths::setTestModeEnabled(true);
    QDir::setCurrent(QStringLiteral(VELAQUIN_SOURCE_DIR "/ships"));
    const double application = clock.nsecsElapsed() * 1e-9;
    const tStartUp cold = ShowUntilFirstFrame(clock);
    std::printf("cold start to first frame: %.0f ms (application object %.0f ms, window built %.0f ms)\n",
                cold.FirstFrame * 1e3, application * 1e3, cold.Built * 1e3);
  } else {
    std::fprintf(stderr, "%s: start-up is not measured\n", qPrintable(problem));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
