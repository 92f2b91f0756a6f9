// velaquin-cli simulate --steps 20000 --csv on the largest sample ship, run in-process through
// the very entry the tool runs, the output formatted in full and then discarded. Items are steps.

#include <benchmark/benchmark.h>

#include <QStringList>

#include <filesystem>
#include <ostream>
#include <sstream>

#include "Commands.h"
#include "Ship.h"

namespace {

class tNullBuffer final : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// The sample ship with the most sails (then masts): the costliest to step.
std::filesystem::path LargestSampleShip() {
  std::filesystem::path largest;
  int bestSails = -1, bestMasts = -1;
  const std::filesystem::path folder = std::filesystem::path(VELAQUIN_SOURCE_DIR) / "ships";
  if (!std::filesystem::is_directory(folder)) return largest;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".ship") continue;
    tWorld world;
    tShip ship(world);
    try {
      ship.LoadFromFile(entry.path().string());
    } catch (const std::exception&) {
      continue;
    }
    if (ship.SailCount() > bestSails || (ship.SailCount() == bestSails && ship.MastCount() > bestMasts)) {
      largest = entry.path();
      bestSails = ship.SailCount();
      bestMasts = ship.MastCount();
    }
  }
  return largest;
}

constexpr int Steps = 20000;

void BM_SimulateCsv(benchmark::State& state, QStringList situation) {
  const std::filesystem::path ship = LargestSampleShip();
  if (ship.empty()) {
    state.SkipWithError("no sample ship in ships/");
    return;
  }
  const QStringList arguments =
      QStringList{"simulate", QString::fromStdString(ship.string()), "--steps", QString::number(Steps), "--csv"} + situation;
  tNullBuffer discard;
  std::ostream out(&discard);
  std::ostringstream err;
  for (auto _ : state) {
    if (RunCli(arguments, tCliStreams{out, err}) != ExitSuccess) {
      state.SkipWithError(err.str().c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * Steps);
  state.SetLabel(ship.filename().string());
}

}  // namespace

// The command as it stands: the ship at rest in calm air.
BENCHMARK_CAPTURE(BM_SimulateCsv, Calm, QStringList{})->Unit(benchmark::kMillisecond);
// Sailing in a beam wind, every sail drawing.
BENCHMARK_CAPTURE(BM_SimulateCsv, BeamWind, QStringList({"--speed-x", "2", "--wind-dir", "90", "--wind-speed", "10"}))
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
