// Polar diagrams of the Frigate: the full default polar (3 wind speeds x 16 angles, with the
// trim search) on one thread and on every core, under each physics model (the calibrated one
// within 2 s on two cores); the 186-point polar from 2 to 12 m/s (within 4 s on two cores); the
// cost of a point at 4 and at 12 m/s; and the steady-state solver's steps per second.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Polar.h"
#include "Ship.h"
#include "ShipFile.h"
#include "Situation.h"

namespace {

std::string FrigateText() {
  std::ifstream in(std::string(VELAQUIN_SOURCE_DIR) + "/ships/Frigate.ship", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

tPolarRequest DefaultRequest(int threads, tPhysicsModel physics = DefaultPhysicsModel) {
  tPolarRequest request;
  request.Physics = physics;
  request.WindSpeeds = {2.0, 4.0, 6.0};
  for (int angle = 30; angle <= 180; angle += 10) request.AnglesDeg.push_back(angle);
  request.Threads = threads;
  return request;
}

// Items are points of the polar.
void BM_FrigatePolarOf(benchmark::State& state, tPhysicsModel physics) {
  const std::string text = FrigateText();
  const tPolarRequest request = DefaultRequest(static_cast<int>(state.range(0)), physics);
  for (auto _ : state) {
    const tPolar polar = ComputePolar(text, request);
    benchmark::DoNotOptimize(polar.Points.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(request.WindSpeeds.size() * request.AnglesDeg.size()));
}

void BM_FrigatePolar(benchmark::State& state) { BM_FrigatePolarOf(state, tPhysicsModel::Simple); }

// The Frigate from a light air to a near gale, 2 to 12 m/s, 30 to 180 degrees by 5 (186 points,
// de-powering included). Items are points.
void BM_FrigateFullPolar(benchmark::State& state) {
  const std::string text = FrigateText();
  tPolarRequest request = DefaultRequest(static_cast<int>(state.range(0)));
  request.WindSpeeds = {2.0, 4.0, 6.0, 8.0, 10.0, 12.0};
  request.AnglesDeg.clear();
  for (int angle = 30; angle <= 180; angle += 5) request.AnglesDeg.push_back(angle);
  for (auto _ : state) {
    const tPolar polar = ComputePolar(text, request);
    benchmark::DoNotOptimize(polar.Points.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(request.WindSpeeds.size() * request.AnglesDeg.size()));
}

// The cost of a point by wind speed: the Frigate at one wind speed, 30 to 180 degrees by 5, on
// one thread (the argument is the wind in m/s). Items are points.
void BM_FrigatePointsAtWind(benchmark::State& state) {
  const std::string text = FrigateText();
  tPolarRequest request = DefaultRequest(1);
  request.WindSpeeds = {static_cast<double>(state.range(0))};
  request.AnglesDeg.clear();
  for (int angle = 30; angle <= 180; angle += 5) request.AnglesDeg.push_back(angle);
  for (auto _ : state) {
    const tPolar polar = ComputePolar(text, request);
    benchmark::DoNotOptimize(polar.Points.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(request.AnglesDeg.size()));
}

// One steady state of the Frigate at 4 m/s on a beam reach, from rest with the yards braced 30
// degrees (a long run: the speed builds up from nothing). Items are motion steps.
void BM_FrigateSteadyState(benchmark::State& state) {
  const std::string text = FrigateText();
  tWorld world;
  tShip ship(world);
  std::istringstream in(text);
  LoadShipFromStream(ship, in);
  long long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ship.ResetMotion();
    tSituation situation;
    situation.WindDirectionDeg = 90.0;
    situation.WindSpeed = 4.0;
    ApplySituation(ship, situation);
    for (int group = 0; group < static_cast<int>(ship.SailGroups.size()); ++group) TrimSailGroup(ship, group, 30.0);
    state.ResumeTiming();
    steps += SailToSteadyState(ship).Steps;
  }
  state.SetItemsProcessed(steps);
}

}  // namespace

BENCHMARK(BM_FrigatePolar)->Arg(1)->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_FrigatePolarOf, Calibrated, tPhysicsModel::Calibrated)->Arg(2)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_FrigateFullPolar)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_FrigatePointsAtWind)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrigateSteadyState)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
