// One running frame of the Frigate, the largest sample ship, in the main window with every
// overlay on, in an 8 m/s beam wind:
//
//   BM_RunningFrame          the frame's motion (sub-steps), pose and instruments, and the
//                            drawing of the view (a 60th of a second per frame)
//   BM_FrameWithoutDrawing   the same without the drawing
//   BM_InstrumentsHUDHidden  UpdateInstruments with the head-up text off; reports the heap
//                            allocations per call, which should be 0
//
// Needs a display: run under xvfb-run (LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSlider>
#include <QTimer>

#include "AllocationCounter.h"
#include "FrameClock.h"
#include "FrigateWindow.h"
#include "SceneViewer.h"

namespace {

// The window with the Frigate as its start-up ship, shown, running, every overlay on.
struct tRunningFrigate : tFrigateWindow {
  tRunningFrigate() {
    TdlgShipViewer& w = *Window;
    for (QCheckBox* box : {w.View().ckGravity, w.View().ckVelic, w.View().ckLateral, w.View().ckSailThrust, w.View().ckSeaGrid, w.View().ckHUD, w.View().ckTrajectory,
                           w.View().ckVelocity, w.View().ckAcceleration, w.View().ckWind, w.View().ckAppWind})
      if (!box->isChecked()) box->click();
    w.Simulation().tbWindDir->setValue(90);
    w.Simulation().tbWindSpeed->setValue(8);
    // Shown and drawn once, so that the view has its context and its buffers.
    QEventLoop loop;
    QObject::connect(w.View().glsViewer, &QOpenGLWidget::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    w.show();
    loop.exec();
    w.Simulation().acRunExecute();
    w.Simulation().Cadencer->SetEnabled(false);  // frames come from the benchmark alone
  }
};

constexpr double FrameTime = 1.0 / 60;  // s

void BM_RunningFrame(benchmark::State& state) {
  tRunningFrigate frigate;
  TdlgShipViewer& window = *frigate.Window;
  for (auto _ : state) {
    window.Simulation().CadencerProgress(FrameTime, 0.0);
    window.View().glsViewer->RedrawNow();
    // The software renderer works in its own threads: the frame is done when they are.
    window.View().glsViewer->makeCurrent();
    window.View().glsViewer->context()->functions()->glFinish();
    window.View().glsViewer->doneCurrent();
  }
  if (!window.View().glsViewer->RenderError().isEmpty()) state.SkipWithError(qPrintable(window.View().glsViewer->RenderError()));
}

void BM_FrameWithoutDrawing(benchmark::State& state) {
  tRunningFrigate frigate;
  TdlgShipViewer& window = *frigate.Window;
  for (auto _ : state) window.Simulation().CadencerProgress(FrameTime, 0.0);
}

void BM_InstrumentsHUDHidden(benchmark::State& state) {
  tRunningFrigate frigate;
  TdlgShipViewer& window = *frigate.Window;
  window.View().ckHUD->click();
  window.View().UpdateInstruments();
  const long before = AllocationCount();
  long calls = 0;
  for (auto _ : state) {
    window.View().UpdateInstruments();
    ++calls;
  }
  state.counters["allocations_per_call"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(calls);
}

BENCHMARK(BM_RunningFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_FrameWithoutDrawing)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_InstrumentsHUDHidden)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
