// One edit in a property panel of the main window on the Frigate, the largest sample ship: from
// the field's new value through the handler, the rebuild of the ship and of its 3D object, the
// overlays, the plans and the refilled panel, as holding a spin arrow repeats it. The frame the
// view draws afterwards is not counted.
//
// Needs a display: run under xvfb-run (LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSpinBox>

#include "FrigateWindow.h"

namespace {

// The window with the Frigate as its start-up ship, shown.
struct tShownFrigate : tFrigateWindow {
  tShownFrigate() {
    Window->show();
    QApplication::processEvents();
  }
};

// Steps `field` up and down by one, one edit per iteration.
void StepField(benchmark::State& state, tShownFrigate& frigate, QSpinBox* field) {
  const int value = field->value();
  const double mass = frigate.Window->Document().Ship()->TotalMass;
  field->setValue(value + 1);
  if (frigate.Window->Document().Ship()->TotalMass == mass && field != frigate.Window->Panels().seMastPositionX) {
    state.SkipWithError("the edit did not reach the ship");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    field->setValue(value + (++step & 1));
    benchmark::DoNotOptimize(frigate.Window->Document().Ship()->TotalMass);
  }
  QApplication::processEvents();
}

void BM_HullLengthEdit(benchmark::State& state) {
  tShownFrigate frigate;
  frigate.Select(frigate.Window->Document().Ship()->Hull.get());
  StepField(state, frigate, frigate.Window->Panels().seLength);
}

void BM_MastLengthEdit(benchmark::State& state) {
  tShownFrigate frigate;
  frigate.Select(frigate.Window->Document().Ship()->Masts[5].get());  // the main mast
  StepField(state, frigate, frigate.Window->Panels().seMastLength);
}

void BM_MastPositionEdit(benchmark::State& state) {
  tShownFrigate frigate;
  frigate.Select(frigate.Window->Document().Ship()->Masts[5].get());
  StepField(state, frigate, frigate.Window->Panels().seMastPositionX);
}

void BM_SailHeightEdit(benchmark::State& state) {
  tShownFrigate frigate;
  frigate.Select(frigate.Window->Document().Ship()->Sails[5].get());
  StepField(state, frigate, frigate.Window->Panels().seSailHeight);
}

BENCHMARK(BM_HullLengthEdit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_MastLengthEdit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_MastPositionEdit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SailHeightEdit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
