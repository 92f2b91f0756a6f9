#pragma once
// The "Polar diagram" dialog: computes the polar of a copy of the current ship in the background,
// with a progress bar and Cancel, and shows it as a polar chart (both tacks, one curve per wind
// speed, gaps where a point is not steady, the best speeds made good ringed). Exports the chart
// as PNG or SVG and the points as CSV.

#include <QDialog>
#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "Polar.h"
#include "PolarFormats.h"

class QChartView;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class tPrompter;

class tPolarDialog final : public QDialog {
  Q_OBJECT

 public:
  // `shipFileText` is the ship as its file holds it: the computation reads its own copies from
  // it and never touches the window's ship. `prompter` asks for export file names (not owned).
  tPolarDialog(std::string shipFileText, const QString& shipName, tPrompter& prompter, QWidget* parent = nullptr);
  // Cancels a running computation and waits for the points already started.
  ~tPolarDialog() override;

  bool Computing() const { return mWorker.joinable() && !mFinished; }
  const tPolar* Result() const { return mPolar.get(); }

  QLineEdit* edWindSpeeds;
  QSpinBox* seMaxHeel;
  QPushButton* btCompute;
  QProgressBar* pbProgress;
  QPushButton* btCancel;
  QLabel* lblStatus;
  QChartView* chartView;
  QLabel* lblBest;
  QPushButton* btExportPng;
  QPushButton* btExportSvg;
  QPushButton* btExportCsv;

 public slots:
  // Starts computing with the wind speeds and heel limit shown.
  void btComputeClick();
  void btCancelClick();
  void btExportPngClick();
  void btExportSvgClick();
  void btExportCsvClick();

 private:
  void StopWorker();
  void OnProgress(int generation, int done, int total);
  void OnFinished(int generation, std::shared_ptr<tPolar> polar, QString error);
  void ShowPolar();
  // Asks for a file to write with the given filter and suffix; empty when cancelled.
  QString ChooseExportFile(const QString& title, const QString& filter, const QString& suffix);

  std::string mShipText;
  QString mShipName;
  tPrompter& mPrompter;
  std::thread mWorker;
  std::atomic<bool> mCancel{false};
  bool mFinished = true;
  int mGeneration = 0;  // results of an earlier computation are ignored
  std::shared_ptr<tPolar> mPolar;
};
