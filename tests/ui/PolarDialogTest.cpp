// "Polar diagram...": the dialog computes in the background, shows progress and the chart,
// exports, and cancels cleanly however it is stopped.

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "PolarDialog.h"
#include "ShipViewerFixture.h"

namespace {

std::string ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

}  // namespace

TEST_F(ShipViewerTest, PolarDialogComputesInTheBackgroundShowsTheChartAndExports) {
  TdlgShipViewer& window = StartWithKnorr();
  // Last in the Simulation menu, after a separator.
  const QList<QAction*> items = Find<QMenu>(window, "Simulation1")->actions();
  ASSERT_GE(items.size(), 2);
  EXPECT_EQ(items.back(), window.Simulation().PolarDiagram1);
  EXPECT_TRUE(items[items.size() - 2]->isSeparator());
  EXPECT_EQ(window.Simulation().PolarDiagram1->text(), "Polar diagram...");
  ASSERT_TRUE(window.Simulation().PolarDiagram1->isEnabled());
  window.Simulation().PolarDiagram1->trigger();
  QPointer<tPolarDialog> dialog = window.Simulation().dlgPolar;
  ASSERT_FALSE(dialog.isNull());
  EXPECT_TRUE(dialog->isVisible());
  // The command returned at once, the computation still under way.
  EXPECT_TRUE(dialog->Computing());
  EXPECT_EQ(dialog->pbProgress->maximum(), 48);
  EXPECT_FALSE(dialog->btExportCsv->isEnabled());

  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->Computing(); }, 120000));
  EXPECT_EQ(dialog->pbProgress->value(), 48);
  ASSERT_NE(dialog->Result(), nullptr);
  EXPECT_FALSE(dialog->Result()->Cancelled);
  EXPECT_EQ(dialog->Result()->Points.size(), 48u);
  EXPECT_TRUE(dialog->lblStatus->text().startsWith("Done: 48 points."));
  // Each wind speed has both tacks and its best speeds made good.
  EXPECT_GE(dialog->chartView->chart()->series().size(), 9);
  EXPECT_TRUE(dialog->lblBest->text().contains("Wind 4 m/s (7.8 kn): upwind at"));

  Prompter.Files.push_back(InFolder("knorr.csv"));
  dialog->btExportCsv->click();
  EXPECT_EQ(ReadBytes(InFolder("knorr.csv")), FormatPolarCsv(*dialog->Result()));
  Prompter.Files.push_back(InFolder("knorr.png"));
  dialog->btExportPng->click();
  EXPECT_FALSE(QImage(InFolder("knorr.png")).isNull());
  Prompter.Files.push_back(InFolder("knorr.svg"));
  dialog->btExportSvg->click();
  EXPECT_NE(ReadBytes(InFolder("knorr.svg")).find("</svg>"), std::string::npos);
  EXPECT_TRUE(Prompter.Errors.isEmpty());
  ASSERT_EQ(Prompter.Dialogs.size(), 3u);
  EXPECT_EQ(Prompter.Dialogs[0].DefaultSuffix, "csv");
  EXPECT_EQ(Prompter.Dialogs[0].AcceptMode, QFileDialog::AcceptSave);
}

TEST_F(ShipViewerTest, PolarDialogRefusesWindSpeedsThatAreNoList) {
  TdlgShipViewer& window = StartWithKnorr();
  window.Simulation().PolarDiagram1->trigger();
  tPolarDialog& dialog = *window.Simulation().dlgPolar;
  dialog.btCancel->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Computing(); }, 60000));
  dialog.edWindSpeeds->setText("4,-2");
  dialog.btCompute->click();
  EXPECT_FALSE(dialog.Computing());
  EXPECT_EQ(dialog.lblStatus->text(), "The wind speeds must be numbers of m/s from 0 to 100, separated by commas.");
}

TEST_F(ShipViewerTest, PolarDialogCancelStopsAfterThePointsUnderWay) {
  StartWithKnorr();
  Load(CopySample("Frigate.ship"));
  Window->Simulation().PolarDiagram1->trigger();
  tPolarDialog& dialog = *Window->Simulation().dlgPolar;
  ASSERT_TRUE(dialog.Computing());
  ASSERT_TRUE(dialog.btCancel->isEnabled());
  dialog.btCancel->click();
  EXPECT_FALSE(dialog.btCancel->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Computing(); }, 60000));
  ASSERT_NE(dialog.Result(), nullptr);
  EXPECT_TRUE(dialog.Result()->Cancelled);
  EXPECT_LT(dialog.Result()->Points.size(), 48u);
  EXPECT_TRUE(dialog.lblStatus->text().startsWith("Cancelled after"));
  EXPECT_TRUE(dialog.btCompute->isEnabled());
}

// Closing the dialog, or the whole window, while the points are being computed cancels the
// computation and waits for it: nothing runs on after, nothing reads a freed ship.
TEST_F(ShipViewerTest, ClosingThePolarDialogOrTheWindowDuringAComputationIsClean) {
  StartWithKnorr();
  Load(CopySample("Frigate.ship"));
  Window->Simulation().PolarDiagram1->trigger();
  QPointer<tPolarDialog> first = Window->Simulation().dlgPolar;
  ASSERT_TRUE(first->Computing());
  first->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 60000));

  Window->Simulation().PolarDiagram1->trigger();
  QPointer<tPolarDialog> second = Window->Simulation().dlgPolar;
  ASSERT_TRUE(second->Computing());
  // A new ship meanwhile changes nothing for the computation, which has its own copy.
  Prompter.Answers.push_back(QMessageBox::Yes);
  Window->Files().Newship1->trigger();
  EXPECT_TRUE(second->Computing());
  Window.reset();
  EXPECT_TRUE(second.isNull());
}
