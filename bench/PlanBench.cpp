// The plan drawings of the Frigate as a panel edit redraws them: the three hull views and the
// rig view, each on a white image the size of the window's "Plan" page. Runs on the offscreen
// platform, no display needed.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "PlanPainter.h"
#include "Ship.h"

namespace {

struct tFrigate {
  tWorld World;
  tShip Ship{World};
  tFrigate() {
    Ship.LoadFromFile(VELAQUIN_SOURCE_DIR "/ships/Frigate.ship");
    Ship.Rebuild();
  }
};

void HullPlans(benchmark::State& state) {
  tFrigate frigate;
  const QList<tPlanView> views = {LongitudinalPlane, HullTransversalPlane, HullSagittalPlane};
  const tPlanFrame frame = PlanFrame({870, 550}, 3, 15);
  for (auto _ : state) benchmark::DoNotOptimize(PaintPlanImage(frigate.Ship, views, nullptr, frame));
}
BENCHMARK(HullPlans)->Unit(benchmark::kMillisecond);

void RigPlan(benchmark::State& state) {
  tFrigate frigate;
  const tPlanFrame frame = PlanFrame({870, 550}, 1, 15);
  for (auto _ : state)
    benchmark::DoNotOptimize(PaintPlanImage(frigate.Ship, {SagittalPlane}, frigate.Ship.Masts[5].get(), frame));
}
BENCHMARK(RigPlan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
