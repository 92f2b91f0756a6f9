#pragma once
// The "Polar diagram" dialog: computes the polar of a copy of the current ship in the background,
// with a progress bar and Cancel, and shows it as a polar chart (both tacks, one colour per wind
// speed, gaps where a point is not steady, the best speeds made good ringed) beside a legend.
// A second polar can be laid over it, dashed: another ship file or the same ship under the other
// physics model (computed with it), or a polar file saved earlier; and measured points read from
// a sea trial's log. Exports the chart as PNG or SVG and the points as CSV, ".pol" or ORC-style
// table.

#include <QDialog>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "PhysicsModel.h"
#include "Polar.h"
#include "PolarFormats.h"

class QChartView;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;
class tPrompter;

class tPolarDialog final : public QDialog {
  Q_OBJECT

 public:
  // `shipFileText` is the ship as its file holds it: the computation reads its own copies from
  // it and never touches the window's ship. `prompter` asks for file names (not owned).
  tPolarDialog(std::string shipFileText, const QString& shipName, tPrompter& prompter, QWidget* parent = nullptr,
               tPhysicsModel physics = DefaultPhysicsModel);
  // Cancels a running computation and waits for the points already started.
  ~tPolarDialog() override;

  bool Computing() const { return mWorker.joinable() && !mFinished; }
  const tPolar* Result() const { return mPolar.get(); }
  // The polar laid over the ship's, computed or read; null when there is none.
  const tPolar* Comparison() const { return mCompare.get(); }
  const tMeasuredPoints& Measured() const { return mMeasured; }

  QLineEdit* edWindSpeeds;
  QSpinBox* seMaxHeel;
  QPushButton* btCompute;
  QProgressBar* pbProgress;
  QPushButton* btCancel;
  QLabel* lblStatus;
  QWidget* wChart;  // the chart and its legend, as exported
  QChartView* chartView;
  QListWidget* lwLegend;
  QLabel* lblBest;
  QPushButton* btCompareShip;
  QPushButton* btCompareModel;
  QPushButton* btOpenPolar;
  QPushButton* btMeasured;
  QPushButton* btClearCompare;
  QLabel* lblCompare;  // what is laid over the chart, and the measured rows left out
  QPushButton* btExportPng;
  QPushButton* btExportSvg;
  QPushButton* btExportCsv;
  QPushButton* btExportPol;
  QPushButton* btExportOrc;

 public slots:
  // Starts computing with the wind speeds and heel limit shown (and the comparison ship or
  // model chosen, if any).
  void btComputeClick();
  void btCancelClick();
  // Asks for another ship file and computes its polar beside this one's.
  void btCompareShipClick();
  // Computes this ship's polar under the other physics model beside this one's.
  void btCompareModelClick();
  // Asks for a polar file (CSV, .pol or ORC-style) and lays it over the chart.
  void btOpenPolarClick();
  // Asks for a CSV of measured points and plots them.
  void btMeasuredClick();
  void btClearCompareClick();
  void btExportPngClick();
  void btExportSvgClick();
  void btExportCsvClick();
  void btExportPolClick();
  void btExportOrcClick();

 private:
  // What the comparison polar is computed from, when it is computed.
  struct tComparisonSource {
    std::string ShipText;
    tPhysicsModel Physics = DefaultPhysicsModel;
  };

  void StopWorker();
  void OnProgress(int generation, int done, int total);
  void OnFinished(int generation, std::shared_ptr<tPolar> polar, std::shared_ptr<tPolar> compare, QString error);
  // Draws what there is: the polar, the comparison and the measured points.
  void ShowPolar();
  // An empty chart while a new polar is computed: the old one is no longer what the fields say.
  void ClearChart(const QString& title);
  void SetExportsEnabled(bool enabled);
  // Asks for a file to write with the given filter and suffix; empty when cancelled.
  QString ChooseExportFile(const QString& title, const QString& filter, const QString& suffix);
  // Asks for a file to read; empty when cancelled.
  QString ChooseOpenFile(const QString& title, const QString& filter);
  // The bytes of a file to read, or the error shown; nothing when it cannot be read.
  std::optional<std::string> ReadFileShown(const QString& path);
  void ExportText(const QString& title, const QString& filter, const QString& suffix, const std::string& text);

  std::string mShipText;
  QString mShipName;
  tPhysicsModel mPhysics;
  tPrompter& mPrompter;
  std::thread mWorker;
  std::atomic<bool> mCancel{false};
  bool mFinished = true;
  int mGeneration = 0;  // results of an earlier computation are ignored
  std::shared_ptr<tPolar> mPolar;
  std::optional<tComparisonSource> mCompareSource;  // computed with the next polar
  std::shared_ptr<tPolar> mCompare;
  QString mCompareName;
  tMeasuredPoints mMeasured;
  QString mMeasuredName;
};
