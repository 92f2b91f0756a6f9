// The engine's hot paths: the motion step (fast and straightforward shading side by side, and
// under the calibrated physics model), the shading alone, and a rebuild.

#include <benchmark/benchmark.h>

#include "ReferenceShading.h"
#include "Situation.h"
#include "TestShips.h"

namespace {

template <class Ship>
void SetUpSailing(tWorld& world, Ship& ship, void (*build)(tShip&)) {
  build(ship);
  SetWind(world, 60.0, 12.0);
  ship.Velocity = {2.0f, 0.2f, 0.0f, 0.0f};
  ship.Rudder->SetAngleDeg(5.0);
}

template <class Ship>
void BM_Step(benchmark::State& state, void (*build)(tShip&)) {
  tWorld world;
  Ship ship(world);
  SetUpSailing(world, ship, build);
  for (auto _ : state) {
    ship.Step(0.04);
    benchmark::DoNotOptimize(ship.WorldPosition);
  }
}

template <class Ship>
void BM_ComputeSailShading(benchmark::State& state) {
  tWorld world;
  Ship ship(world);
  SetUpSailing(world, ship, BuildThreeMaster);
  for (auto _ : state) {
    ship.ComputeSailShading();
    benchmark::DoNotOptimize(ship.Sails.front()->Exposure);
  }
}

void BM_Rebuild(benchmark::State& state) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  for (auto _ : state) {
    ship.Rebuild();
    benchmark::DoNotOptimize(ship.TotalMass);
  }
}

// The same step under the calibrated model (its hull form computed once, before the loop); it
// must stay within 1.5 times the simple model's.
void BM_StepCalibrated(benchmark::State& state, void (*build)(tShip&)) {
  tWorld world;
  tShip ship(world);
  SetUpSailing(world, ship, build);
  const tVector wind = world.Wind, velocity = ship.Velocity;
  ApplySituation(ship, {.Physics = tPhysicsModel::Calibrated});
  world.Wind = wind;
  ship.Velocity = velocity;
  for (auto _ : state) {
    ship.Step(0.04);
    benchmark::DoNotOptimize(ship.WorldPosition);
  }
}

void BM_StepFast(benchmark::State& state, void (*build)(tShip&)) { BM_Step<tShip>(state, build); }
void BM_StepStraightforward(benchmark::State& state, void (*build)(tShip&)) {
  BM_Step<tReferenceShadingShip>(state, build);
}

}  // namespace

BENCHMARK_CAPTURE(BM_StepFast, OneSail, BuildOneSailShip);
BENCHMARK_CAPTURE(BM_StepStraightforward, OneSail, BuildOneSailShip);
BENCHMARK_CAPTURE(BM_StepFast, ThreeMaster, BuildThreeMaster);
BENCHMARK_CAPTURE(BM_StepCalibrated, ThreeMaster, BuildThreeMaster);
BENCHMARK_CAPTURE(BM_StepStraightforward, ThreeMaster, BuildThreeMaster);
BENCHMARK(BM_ComputeSailShading<tShip>)->Name("ComputeSailShading/ThreeMaster_Fast");
BENCHMARK(BM_ComputeSailShading<tReferenceShadingShip>)->Name("ComputeSailShading/ThreeMaster_Straightforward");
BENCHMARK(BM_Rebuild)->Name("Rebuild/ThreeMaster");

BENCHMARK_MAIN();
