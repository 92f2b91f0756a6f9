// The plan drawings of the Frigate as a panel edit redraws them: the three hull views and the
// rig view, each on a white image the size of the window's "Plan" page; the sail plan as the
// window shows it; and the sail plan printed to scale. Runs on the offscreen platform, no
// display needed.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "PlanPainter.h"
#include "PlanSheet.h"
#include "SailPlanPainter.h"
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

const tPlanTitle Title{VELAQUIN_SOURCE_DIR "/ships/Frigate.ship", "not to scale", QDate(2026, 12, 15)};

// Everything a repaint of the window's sail plan does: the geometry, the column's layout and
// the painting, a sail highlighted. Target: at most 20 ms.
void SailPlanScreen(benchmark::State& state) {
  tFrigate frigate;
  const tShipPart* highlighted = frigate.Ship.Sails[6].get();
  for (auto _ : state)
    benchmark::DoNotOptimize(PaintSailPlanImage(frigate.Ship, highlighted, {1200, 900}, Title));
}
BENCHMARK(SailPlanScreen)->Unit(benchmark::kMillisecond);

// The sail plan at 1:48 on A3 written to a PDF file, every page. Target: at most 1 s.
void SailPlanPdf(benchmark::State& state) {
  tFrigate frigate;
  QTemporaryDir folder;
  const QString path = folder.filePath("Frigate.pdf");
  for (auto _ : state) {
    const QString error = SaveScaledPlans(path, frigate.Ship, nullptr, {48.0, tPaper::A3}, Title);
    if (!error.isEmpty()) state.SkipWithError(error.toStdString().c_str());
  }
}
BENCHMARK(SailPlanPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
