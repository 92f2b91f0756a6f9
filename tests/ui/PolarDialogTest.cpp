// "Polar diagram...": the dialog computes in the background, shows progress and the chart,
// exports, and cancels cleanly however it is stopped.

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <set>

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
  // The tables for other programs read back to the same speeds, and a saved polar reads back
  // into the dialog as a comparison.
  Prompter.Files.push_back(InFolder("knorr.pol"));
  dialog->btExportPol->click();
  Prompter.Files.push_back(InFolder("knorr-orc.csv"));
  dialog->btExportOrc->click();
  for (const tPolar& read : {ReadPolarPol(ReadBytes(InFolder("knorr.pol"))), ReadPolarOrc(ReadBytes(InFolder("knorr-orc.csv")))}) {
    ASSERT_EQ(read.Points.size(), 48u);
    for (std::size_t i = 0; i < 48; ++i)
      if (dialog->Result()->Points[i].Status == tPolarStatus::Steady) {
        EXPECT_NEAR(read.Points[i].Speed, dialog->Result()->Points[i].Speed, 0.003);
      }
  }
  EXPECT_TRUE(Prompter.Errors.isEmpty());
  ASSERT_EQ(Prompter.Dialogs.size(), 5u);
  EXPECT_EQ(Prompter.Dialogs[0].DefaultSuffix, "csv");
  EXPECT_EQ(Prompter.Dialogs[0].AcceptMode, QFileDialog::AcceptSave);
  Prompter.Files.push_back(InFolder("knorr.csv"));
  dialog->btOpenPolar->click();
  ASSERT_NE(dialog->Comparison(), nullptr);
  EXPECT_EQ(FormatPolarCsv(*dialog->Comparison()), FormatPolarCsv(*dialog->Result()));
  EXPECT_TRUE(dialog->lblCompare->text().startsWith("Dashed: knorr.csv."));
}

// A second ship is computed beside the first and laid over it, dashed; while both compute the
// old chart is gone and nothing can be exported. Measured points are plotted, and the rows that
// are no measurement are named by their lines.
TEST_F(ShipViewerTest, PolarDialogOverlaysASecondShipAndMeasuredPoints) {
  TdlgShipViewer& window = StartWithKnorr();
  window.Simulation().PolarDiagram1->trigger();
  tPolarDialog& dialog = *window.Simulation().dlgPolar;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Computing(); }, 120000));
  const QSize size = dialog.size();

  Prompter.Files.push_back(CopySample("Cutter.ship"));
  dialog.btCompareShip->click();
  ASSERT_TRUE(dialog.Computing());
  EXPECT_EQ(dialog.pbProgress->maximum(), 96);
  EXPECT_TRUE(dialog.chartView->chart()->series().isEmpty());
  EXPECT_EQ(dialog.lwLegend->count(), 0);
  for (QPushButton* exporter : {dialog.btExportPng, dialog.btExportSvg, dialog.btExportCsv, dialog.btExportPol, dialog.btExportOrc})
    EXPECT_FALSE(exporter->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Computing(); }, 240000));
  ASSERT_NE(dialog.Comparison(), nullptr);
  EXPECT_EQ(dialog.Comparison()->Points.size(), 48u);
  int dashed = 0;
  for (QAbstractSeries* series : dialog.chartView->chart()->series())
    if (auto* line = qobject_cast<QLineSeries*>(series)) dashed += line->pen().style() == Qt::DashLine;
  EXPECT_GT(dashed, 0);
  EXPECT_TRUE(dialog.btExportCsv->isEnabled());

  const QString log = WriteFile("trial.csv",
                                "tws,twa,bsp\n"
                                "8,60,3.1\n"
                                "8,abc,3\n"
                                "9,90\n"
                                "10,-120,4.2\n");
  Prompter.Files.push_back(log);
  const int before = static_cast<int>(dialog.chartView->chart()->series().size());
  dialog.btMeasured->click();
  EXPECT_EQ(dialog.Measured().Points.size(), 2u);
  EXPECT_GT(static_cast<int>(dialog.chartView->chart()->series().size()), before);
  EXPECT_TRUE(dialog.lblCompare->text().contains("trial.csv: 2 measured points."));
  EXPECT_TRUE(dialog.lblCompare->text().contains("line 3: 'abc' is not a number"));
  EXPECT_TRUE(dialog.lblCompare->text().contains("line 4: 2 fields"));
  EXPECT_EQ(dialog.size(), size);

  // A file that is no polar is refused with its line, and the comparison shown stays.
  Prompter.Files.push_back(log);
  dialog.btOpenPolar->click();
  ASSERT_EQ(Prompter.Errors.size(), 1);
  EXPECT_TRUE(Prompter.Errors[0].contains("line 1")) << Prompter.Errors[0].toStdString();
  EXPECT_NE(dialog.Comparison(), nullptr);
}

// Twenty wind speeds get twenty colours and twenty labelled lines in the legend, and the dialog
// does not grow for them.
TEST_F(ShipViewerTest, PolarDialogGivesTwentyWindSpeedsTheirOwnColoursAtTheSameSize) {
  TdlgShipViewer& window = StartWithKnorr();
  window.Simulation().PolarDiagram1->trigger();
  tPolarDialog& dialog = *window.Simulation().dlgPolar;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Computing(); }, 120000));
  const QSize size = dialog.size();
  QByteArray table = "TWA\\TWS";
  for (int wind = 1; wind <= 20; ++wind) table += "\t" + QByteArray::number(wind);
  table += "\n";
  for (int angle = 40; angle <= 180; angle += 20) {
    table += QByteArray::number(angle);
    for (int wind = 1; wind <= 20; ++wind) table += "\t" + QByteArray::number(0.3 * wind + angle / 60.0);
    table += "\n";
  }
  Prompter.Files.push_back(WriteFile("twenty.pol", table));
  dialog.btOpenPolar->click();
  ASSERT_NE(dialog.Comparison(), nullptr);
  ASSERT_EQ(dialog.Comparison()->WindSpeeds.size(), 20u);
  std::set<QRgb> colours;
  for (QAbstractSeries* series : dialog.chartView->chart()->series())
    if (auto* line = qobject_cast<QLineSeries*>(series); line && line->pen().style() == Qt::DashLine)
      colours.insert(line->pen().color().rgb());
  EXPECT_EQ(colours.size(), 20u);
  int labelled = 0;
  for (int i = 0; i < dialog.lwLegend->count(); ++i) labelled += dialog.lwLegend->item(i)->text().contains(" kn)");
  EXPECT_GE(labelled, 20);  // the ship's own wind speeds are among the twenty
  EXPECT_EQ(dialog.size(), size);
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
