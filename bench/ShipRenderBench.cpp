// One frame of the largest sample ship as the window draws it: the view scene at 763 x 655, the
// ship posed as after a simulation step, drawn offscreen by the viewer's routine; and the pose
// update alone, with its heap allocations counted.
//
// Needs a display: run under xvfb-run (LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "AllocationCounter.h"
#include "OffscreenRenderer.h"
#include "ShipViewScene.h"
#include "Situation.h"


namespace {

struct tSailingView {
  tWorld World;
  tShip Ship{World};
  tShipViewScene View;

  tSailingView() {
    Ship.LoadFromFile(VELAQUIN_SOURCE_DIR "/ships/Frigate.ship");
    ApplySituation(Ship, tSituation{.SpeedX = 3.0, .HeadingDeg = 30.0, .WindDirectionDeg = 100.0, .WindSpeed = 8.0});
    View.ShipObject->AttachShip(Ship);
    View.AttachCameras();
  }
};

void BM_FrigateFrame(benchmark::State& state, const char* cameraName) {
  tSailingView sailing;
  tCamera& camera = std::string(cameraName) == "tracking" ? sailing.View.camTracking : sailing.View.camFree;
  tOffscreenRenderer renderer;
  QString error;
  if (!renderer.RenderFrame(sailing.View.Scene, &camera, {763, 655}, tShipViewScene::BackgroundColor, &error)) {
    state.SkipWithError(error.toStdString().c_str());
    return;
  }
  for (auto _ : state) {
    sailing.Ship.Step(0.04);
    sailing.View.ShipObject->UpdatePose();
    renderer.RenderFrame(sailing.View.Scene, &camera, {763, 655}, tShipViewScene::BackgroundColor);
  }
}

void BM_UpdatePose(benchmark::State& state) {
  tSailingView sailing;
  const long before = AllocationCount();
  for (auto _ : state) {
    sailing.Ship.Heel += 1e-4;
    sailing.View.ShipObject->UpdatePose();
  }
  state.counters["allocations_per_update"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK_CAPTURE(BM_FrigateFrame, Tracking, "tracking")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FrigateFrame, Free, "free")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UpdatePose);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::unique_ptr<QGuiApplication> app;
  if (const QString problem = tOffscreenRenderer::DisplayProblem(); !problem.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(problem));
    return 1;
  }
  app = std::make_unique<QGuiApplication>(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
