// File > Export trajectory...: every frame of the run since the last Reset, written as the CSV of
// `velaquin-cli simulate --csv`, through a save dialog, bounded, with failures reported.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QSlider>
#include <sstream>

#include "Commands.h"
#include "QtTestFiles.h"
#include "ShipViewerFixture.h"

namespace {

// What the command line prints for `options` on `ship`.
QByteArray CliCsv(const QString& ship, const QStringList& options) {
  std::ostringstream out, err;
  const int exitCode = RunCli(QStringList{"simulate", ship, "--csv"} + options, {out, err});
  EXPECT_EQ(exitCode, ExitSuccess) << err.str();
  return QByteArray::fromStdString(out.str());
}

class TrajectoryExportTest : public ShipViewerTest {
 protected:
  // The Knorr in an 8 m/s beam wind at 3 m/s, rudder 5 and its yard braced 30 degrees.
  TdlgShipViewer& StartSailing() {
    TdlgShipViewer& window = StartWithKnorr();
    window.Simulation().tbWindDir->setValue(90);
    window.Simulation().tbWindSpeed->setValue(8);
    window.Simulation().tbSpeedX->setValue(3);
    window.Simulation().tbRudder->setValue(5);
    EXPECT_EQ(tSimulationControl::TrimTarget(window.Simulation().tbObject1), 0);
    window.Simulation().tbObject1->setValue(30);
    return window;
  }
  const QStringList Sailing{"--wind-dir", "90", "--wind-speed", "8", "--speed-x", "3", "--rudder", "5", "--trim", "0:30"};

  // Exports to `fileName` through the scripted save dialog.
  void Export(TdlgShipViewer& window, const QString& fileName) {
    Prompter.Files = {fileName};
    window.Simulation().Exporttrajectory1->trigger();
  }
};

struct tRecordCase {
  const char* Speed;
  double FrameTime;  // s of the clock; times the speed, 1/64 s of simulated time
  bool Static;
};

class TrajectoryExportCliTest : public TrajectoryExportTest, public ::testing::WithParamInterface<tRecordCase> {};

// The window's frames, at any speed, give the very bytes the command line prints for steps of
// the same simulated length (1/64 s: one sub-step, and times that add up exactly).
TEST_P(TrajectoryExportCliTest, GivesTheCommandLinesBytesForTheSameSteps) {
  TdlgShipViewer& window = StartSailing();
  window.Simulation().cbSimulationSpeed->setCurrentIndex(window.Simulation().cbSimulationSpeed->findText(QString::fromLatin1(GetParam().Speed)));
  window.Simulation().ckStaticShip->setChecked(GetParam().Static);
  window.Simulation().acRun->trigger();
  constexpr int Frames = 40;
  for (int i = 0; i < Frames; ++i) window.Simulation().CadencerProgress(GetParam().FrameTime, 0.0);
  window.Simulation().acStop->trigger();
  EXPECT_TRUE(window.Simulation().Exporttrajectory1->isEnabled());

  const QString file = InFolder(QStringLiteral("run.csv"));
  Export(window, file);
  EXPECT_TRUE(Prompter.Errors.isEmpty()) << Prompter.Errors.join('\n').toStdString();
  const QByteArray exported = Contents(file);
  EXPECT_EQ(exported.count('\n'), Frames + 1);
  QStringList options = Sailing + QStringList{"--steps", QString::number(Frames), "--dt", "0.015625"};
  if (GetParam().Static) options << "--static";
  EXPECT_EQ(exported, CliCsv(InFolder(QStringLiteral("Knorr.ship")), options));
}

INSTANTIATE_TEST_SUITE_P(Speeds, TrajectoryExportCliTest,
                         ::testing::Values(tRecordCase{"x1", 1.0 / 64, false}, tRecordCase{"x2", 1.0 / 128, false},
                                           tRecordCase{"x1/4", 1.0 / 16, false}, tRecordCase{"x1", 1.0 / 64, true}));

// Each line holds the controls of its frame: a trim or rudder change mid-run shows from the
// frame after it on.
TEST_F(TrajectoryExportTest, EachLineHoldsTheControlsOfItsFrame) {
  TdlgShipViewer& window = StartSailing();
  window.Simulation().acRun->trigger();
  for (int i = 0; i < 3; ++i) window.Simulation().CadencerProgress(0.04, 0.0);
  window.Simulation().tbObject1->setValue(45);
  window.Simulation().tbRudder->setValue(-3);
  for (int i = 0; i < 2; ++i) window.Simulation().CadencerProgress(0.04, 0.0);
  EXPECT_EQ(window.Simulation().TrajectoryRecord.ControlChanges().size(), 2u);

  const QString file = InFolder(QStringLiteral("changes.csv"));
  Export(window, file);
  const QList<QByteArray> lines = Contents(file).split('\n');
  ASSERT_EQ(lines.size(), 7);
  EXPECT_TRUE(lines[0].endsWith(",rudder_deg,wind_speed,wind_dir_deg,model,g0_trim_deg,g0_reef")) << lines[0].toStdString();
  for (int i = 1; i <= 5; ++i)
    EXPECT_TRUE(lines[i].endsWith(i <= 3 ? ",5,8,90,simple,30,0" : ",-3,8,90,simple,45,0")) << lines[i].toStdString();
}

TEST_F(TrajectoryExportTest, TheDialogSavesCsvNamedForTheShipAndStepRecordsHalfASecond) {
  TdlgShipViewer& window = StartSailing();
  const QList<QAction*> items = Find<QMenu>(window, "File1")->actions();
  ASSERT_TRUE(items.contains(window.Simulation().Exporttrajectory1));
  EXPECT_EQ(items.indexOf(window.Simulation().Exporttrajectory1), items.indexOf(window.Plans().Printplans1) + 1);
  EXPECT_EQ(window.Simulation().Exporttrajectory1->text(), QStringLiteral("Export &trajectory..."));
  EXPECT_FALSE(window.Simulation().Exporttrajectory1->isEnabled());  // nothing run yet

  window.Simulation().acStep->trigger();
  window.Simulation().acStep->trigger();
  ASSERT_TRUE(window.Simulation().Exporttrajectory1->isEnabled());
  const QString file = InFolder(QStringLiteral("steps.csv"));
  Export(window, file);
  ASSERT_EQ(Prompter.Dialogs.size(), 1u);
  EXPECT_EQ(Prompter.Dialogs[0].Title, QStringLiteral("Export trajectory"));
  EXPECT_EQ(Prompter.Dialogs[0].AcceptMode, QFileDialog::AcceptSave);
  EXPECT_EQ(Prompter.Dialogs[0].DefaultSuffix, QStringLiteral("csv"));
  EXPECT_EQ(Prompter.Dialogs[0].NameFilters, QStringList{QStringLiteral("Comma-separated values (*.csv)")});
  EXPECT_EQ(window.Simulation().dlgExportTrajectory->selectedFiles().value(0).section('/', -1), QStringLiteral("Knorr trajectory.csv"));
  const QList<QByteArray> lines = Contents(file).split('\n');
  ASSERT_EQ(lines.size(), 4);  // the header, two steps, and the end of the last line
  EXPECT_TRUE(lines[1].startsWith("0.5,"));
  EXPECT_TRUE(lines[2].startsWith("1,"));
}

// A new run starts at Reset and with every other ship shown; undo keeps the motion and the run.
TEST_F(TrajectoryExportTest, ResetAndAnotherShipStartANewRecord) {
  TdlgShipViewer& window = StartSailing();
  window.Simulation().acRun->trigger();
  for (int i = 0; i < 5; ++i) window.Simulation().CadencerProgress(0.04, 0.0);
  EXPECT_EQ(window.Simulation().TrajectoryRecord.Size(), 5u);
  window.Simulation().acReset->trigger();
  EXPECT_TRUE(window.Simulation().TrajectoryRecord.Empty());
  EXPECT_FALSE(window.Simulation().Exporttrajectory1->isEnabled());
  window.Simulation().Exporttrajectory1Click();  // not from the menu: told so, no dialog
  ASSERT_EQ(Prompter.Errors.size(), 1);
  EXPECT_TRUE(Prompter.Errors[0].startsWith(QStringLiteral("There is no trajectory to export yet")));
  EXPECT_TRUE(Prompter.Dialogs.empty());

  window.Simulation().acRun->trigger();
  window.Simulation().CadencerProgress(0.04, 0.0);
  window.Simulation().CadencerProgress(0.0, 0.0);  // a frame of no time records nothing
  EXPECT_EQ(window.Simulation().TrajectoryRecord.Size(), 1u);
  EXPECT_EQ(window.Simulation().TrajectoryRecord[0].Time, 0.04);  // time counts from the Reset
  window.Document().Ship()->Hull->Length += 1.0;
  window.Document().Ship()->Rebuild();
  window.Document().Edited(tShipChange::Shape, QStringLiteral("Change hull length"));
  Find<QAction>(window, "Undo1")->trigger();
  EXPECT_EQ(window.Simulation().TrajectoryRecord.Size(), 1u);

  Load(CopySample(QStringLiteral("Cog.ship")));
  EXPECT_TRUE(window.Simulation().TrajectoryRecord.Empty());
  EXPECT_FALSE(window.Simulation().Exporttrajectory1->isEnabled());
}

// Past its limit the record keeps the first frames; the export writes them and says what is missing.
TEST_F(TrajectoryExportTest, TheBoundKeepsTheFirstFramesAndTheExportSaysSo) {
  TdlgShipViewer& window = StartSailing();
  window.Simulation().TrajectoryRecord.SetLimit(2000);
  window.Simulation().acRun->trigger();
  for (int i = 0; i < 2500; ++i) window.Simulation().CadencerProgress(0.01, 0.0);
  EXPECT_EQ(window.Simulation().TrajectoryRecord.Size(), 2000u);
  EXPECT_EQ(window.Simulation().TrajectoryRecord.Dropped(), 500u);
  const tTrajectorySample last = window.Simulation().TrajectoryRecord[1999];

  const QString file = InFolder(QStringLiteral("long.csv"));
  Export(window, file);
  EXPECT_TRUE(Prompter.Errors.isEmpty());
  const QList<QByteArray> lines = Contents(file).split('\n');
  ASSERT_EQ(lines.size(), 2002);
  std::string expected;
  AppendTrajectoryCsvLine(expected, last, window.Simulation().TrajectoryRecord.ControlChanges().back().Controls, {0});
  EXPECT_EQ(lines[2000].toStdString() + '\n', expected);
  ASSERT_EQ(Prompter.Warnings.size(), 1);
  EXPECT_TRUE(Prompter.Warnings[0].contains(QStringLiteral("first 2000 frames"))) << Prompter.Warnings[0].toStdString();
  EXPECT_TRUE(Prompter.Warnings[0].contains(QStringLiteral("500 frames after them are missing")));
}

// A file that cannot be written is reported with its reason, and what stands in its place stays.
TEST_F(TrajectoryExportTest, AFileThatCannotBeWrittenIsReportedWithItsReason) {
  TdlgShipViewer& window = StartSailing();
  window.Simulation().acStep->trigger();
  const QString missing = InFolder(QStringLiteral("no such folder/run.csv"));
  Export(window, missing);
  ASSERT_EQ(Prompter.Errors.size(), 1);
  EXPECT_TRUE(Prompter.Errors[0].startsWith(QStringLiteral("Could not write \"%1\": ").arg(missing)))
      << Prompter.Errors[0].toStdString();

  // A folder in the file's place: the save cannot replace it, and nothing of it is lost.
  const QString folder = InFolder(QStringLiteral("taken.csv"));
  ASSERT_TRUE(QDir().mkdir(folder));
  WriteFile(QStringLiteral("taken.csv/keep.txt"), "kept");
  Export(window, folder);
  EXPECT_EQ(Prompter.Errors.size(), 2);
  EXPECT_EQ(Contents(InFolder(QStringLiteral("taken.csv/keep.txt"))), QByteArray("kept"));
}

}  // namespace
