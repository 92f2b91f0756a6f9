// One edit in a property panel of the main window on the Frigate, the largest sample ship: from
// the field's new value through the handler, the rebuild of the ship and of its 3D object, the
// overlays, the plans and the refilled panel, as holding a spin arrow repeats it. The frame the
// view draws afterwards is not counted.
//
// Needs a display: run under xvfb-run (LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "ShipTree.h"
#include "dlgShipViewerU.h"

namespace {

// The window with the Frigate as its start-up ship, shown.
struct tFrigateWindow {
  tFrigateWindow() {
    QFile::copy(QStringLiteral(VELAQUIN_SOURCE_DIR "/ships/Frigate.ship"), Folder.filePath(QStringLiteral("Knorr.ship")));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(Folder.path());
    Window = std::make_unique<TdlgShipViewer>();
    QDir::setCurrent(previous);
    Window->show();
    QApplication::processEvents();
  }

  void Select(const tShipPart* part, QGroupBox* panel) {
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* node) -> QTreeWidgetItem* {
      if (NodeObject(node).Part == part) return node;
      for (int i = 0; i < node->childCount(); ++i)
        if (QTreeWidgetItem* found = find(node->child(i))) return found;
      return nullptr;
    };
    Window->treeShip->setCurrentItem(find(Window->treeShip->topLevelItem(0)));
    Window->ShowPanel(panel);
  }

  QTemporaryDir Folder;
  std::unique_ptr<TdlgShipViewer> Window;
};

// Steps `field` up and down by one, one edit per iteration.
void StepField(benchmark::State& state, tFrigateWindow& frigate, QSpinBox* field) {
  const int value = field->value();
  const double mass = frigate.Window->Ship->TotalMass;
  field->setValue(value + 1);
  if (frigate.Window->Ship->TotalMass == mass && field != frigate.Window->seMastPositionX) {
    state.SkipWithError("the edit did not reach the ship");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    field->setValue(value + (++step & 1));
    benchmark::DoNotOptimize(frigate.Window->Ship->TotalMass);
  }
  QApplication::processEvents();
}

void BM_HullLengthEdit(benchmark::State& state) {
  tFrigateWindow frigate;
  frigate.Select(frigate.Window->Ship->Hull.get(), frigate.Window->grpHull);
  StepField(state, frigate, frigate.Window->seLength);
}

void BM_MastLengthEdit(benchmark::State& state) {
  tFrigateWindow frigate;
  frigate.Select(frigate.Window->Ship->Masts[5].get(), frigate.Window->grpMast);  // the main mast
  StepField(state, frigate, frigate.Window->seMastLength);
}

void BM_MastPositionEdit(benchmark::State& state) {
  tFrigateWindow frigate;
  frigate.Select(frigate.Window->Ship->Masts[5].get(), frigate.Window->grpMast);
  StepField(state, frigate, frigate.Window->seMastPositionX);
}

void BM_SailHeightEdit(benchmark::State& state) {
  tFrigateWindow frigate;
  frigate.Select(frigate.Window->Ship->Sails[5].get(), frigate.Window->grpSail);
  StepField(state, frigate, frigate.Window->seSailHeight);
}

BENCHMARK(BM_HullLengthEdit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_MastLengthEdit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_MastPositionEdit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SailHeightEdit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
