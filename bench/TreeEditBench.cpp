// Tree edits of the main window on the Frigate, the largest sample ship: each command from the
// model change through the rebuild of the ship and of its 3D object, the overlays and the
// panel of the selected node. The frame the view draws afterwards is not counted.
//
// Needs a display: run under xvfb-run (LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include "FrigateWindow.h"
#include "Prompter.h"

namespace {

// Says yes to every question, discards what is unsaved or left over, and chooses no file.
class tYesPrompter final : public tPrompter {
 public:
  QMessageBox::StandardButton Confirm(QWidget*, const QString&) override { return QMessageBox::Yes; }
  void ShowError(QWidget*, const QString&) override {}
  std::optional<QString> ChooseFile(QFileDialog&) override { return std::nullopt; }
  QMessageBox::StandardButton AskSaveChanges(QWidget*, const QString&) override { return QMessageBox::Discard; }
  QMessageBox::StandardButton AskRecover(QWidget*, const QString&) override { return QMessageBox::Discard; }
  std::optional<qsizetype> ChooseStartShip(QWidget*, const QStringList&) override { return std::nullopt; }
};

struct tFrigateTree {
  tFrigateTree() {
    Window.show();
    QApplication::processEvents();
  }
  QTreeWidgetItem* Node(const tShipPart* part) const { return Frigate.Node(part); }
  void Select(const tShipPart* part) { Frigate.Select(part); }

  tYesPrompter Prompter;
  tFrigateWindow Frigate{&Prompter};
  TdlgShipViewer& Window = *Frigate.Window;
};

// New square sail on the mainmast, then Delete of it: two edits per iteration.
void BM_NewSailThenDelete(benchmark::State& state) {
  tFrigateTree frigate;
  tMast* main = frigate.Window.Document().Ship()->Masts[5].get();
  const int sails = frigate.Window.Document().Ship()->SailCount();
  for (auto _ : state) {
    frigate.Select(main);
    frigate.Window.Tree().popNewSquareSailClick();
    frigate.Window.Tree().popDeleteClick();
  }
  if (frigate.Window.Document().Ship()->SailCount() != sails) state.SkipWithError("the sail count changed");
}

// New mast on the ship, then Delete of it: two edits per iteration.
void BM_NewMastThenDelete(benchmark::State& state) {
  tFrigateTree frigate;
  const int masts = frigate.Window.Document().Ship()->MastCount();
  for (auto _ : state) {
    frigate.Window.Tree().treeShip->setCurrentItem(frigate.Window.Tree().treeShip->topLevelItem(0));
    frigate.Window.Tree().popNewmastClick();
    frigate.Window.Tree().popDeleteClick();
  }
  if (frigate.Window.Document().Ship()->MastCount() != masts) state.SkipWithError("the mast count changed");
}

// A sail of the mainmast dropped on the foremast and back: one move per iteration.
void BM_MoveSail(benchmark::State& state) {
  tFrigateTree frigate;
  tShip& ship = *frigate.Window.Document().Ship();
  tSail* sail = nullptr;
  for (const auto& s : ship.Sails)
    if (s->Mast == ship.Masts[5].get()) sail = s.get();
  frigate.Select(sail);
  QTreeWidgetItem* masts[2] = {frigate.Node(ship.Masts[2].get()), frigate.Node(ship.Masts[5].get())};
  int step = 0;
  for (auto _ : state) frigate.Window.Tree().MoveSail(frigate.Node(sail), masts[++step & 1]);
  if (sail->Mast != ship.Masts[static_cast<std::size_t>(step & 1 ? 5 : 2)].get()) state.SkipWithError("the sail did not move");
}

BENCHMARK(BM_NewSailThenDelete)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_NewMastThenDelete)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_MoveSail)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
