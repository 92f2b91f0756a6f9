// The polar diagram dialog: the background computation, the chart and the exports.

#include "PolarDialog.h"

#include <QChartView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPolarChart>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

#include "Prompter.h"
#include "ShipFile.h"
#include "ShownText.h"
#include "Text1252.h"

namespace {

QColor CurveColour(std::size_t index) {
  static const QColor colours[] = {QColor(31, 119, 180), QColor(214, 39, 40), QColor(44, 160, 44),
                                   QColor(148, 103, 189), QColor(255, 127, 14), QColor(23, 190, 207)};
  return colours[index % std::size(colours)];
}

QString Knots(double metresPerSecond) { return QString::number(metresPerSecond * KnotsPerMetreSecond, 'f', 1); }

// "2,4,6" in m/s, each at least 0; nothing when the text is no such list.
std::optional<std::vector<double>> ParseWindSpeeds(const QString& text) {
  std::vector<double> speeds;
  for (const QString& item : text.split(',')) {
    bool ok = false;
    const double speed = QLocale::c().toDouble(item.trimmed(), &ok);
    if (!ok || !std::isfinite(speed) || speed < 0.0 || speed > 100.0) return std::nullopt;
    speeds.push_back(speed);
  }
  return speeds;
}

}  // namespace

tPolarDialog::tPolarDialog(std::string shipFileText, const QString& shipName, tPrompter& prompter, QWidget* parent)
    : QDialog(parent), mShipText(std::move(shipFileText)), mShipName(shipName), mPrompter(prompter) {
  setObjectName(QStringLiteral("dlgPolar"));
  setWindowTitle(QStringLiteral("Polar diagram - %1").arg(shipName));
  resize(760, 820);

  edWindSpeeds = new QLineEdit(QStringLiteral("2,4,6"));
  edWindSpeeds->setObjectName(QStringLiteral("edWindSpeeds"));
  edWindSpeeds->setToolTip(QStringLiteral("True wind speeds in m/s, separated by commas"));
  seMaxHeel = new QSpinBox;
  seMaxHeel->setObjectName(QStringLiteral("seMaxHeel"));
  seMaxHeel->setRange(0, 89);
  seMaxHeel->setValue(20);
  seMaxHeel->setSuffix(QStringLiteral("\u00B0"));
  seMaxHeel->setToolTip(QStringLiteral("Sails are eased so that the steady heel stays within this"));
  btCompute = new QPushButton(QStringLiteral("&Compute"));
  btCompute->setObjectName(QStringLiteral("btCompute"));
  auto* request = new QHBoxLayout;
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("&Wind speeds (m/s):"), edWindSpeeds);
  fields->addRow(QStringLiteral("Most &heel:"), seMaxHeel);
  request->addLayout(fields, 1);
  request->addWidget(btCompute, 0, Qt::AlignBottom);

  pbProgress = new QProgressBar;
  pbProgress->setObjectName(QStringLiteral("pbProgress"));
  pbProgress->setFormat(QStringLiteral("%v / %m points"));
  btCancel = new QPushButton(QStringLiteral("Cancel"));
  btCancel->setObjectName(QStringLiteral("btCancel"));
  lblStatus = new QLabel;
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  auto* progress = new QHBoxLayout;
  progress->addWidget(pbProgress, 1);
  progress->addWidget(btCancel);

  auto* chart = new QPolarChart;
  chart->setTitle(QStringLiteral("%1: speed through the water").arg(shipName));
  chartView = new QChartView(chart);
  chartView->setObjectName(QStringLiteral("chartView"));
  chartView->setRenderHint(QPainter::Antialiasing);
  chartView->setMinimumSize(480, 480);
  lblBest = new QLabel;
  lblBest->setObjectName(QStringLiteral("lblBest"));
  lblBest->setWordWrap(true);
  lblBest->setTextInteractionFlags(Qt::TextSelectableByMouse);

  btExportPng = new QPushButton(QStringLiteral("Export &PNG..."));
  btExportPng->setObjectName(QStringLiteral("btExportPng"));
  btExportSvg = new QPushButton(QStringLiteral("Export &SVG..."));
  btExportSvg->setObjectName(QStringLiteral("btExportSvg"));
  btExportCsv = new QPushButton(QStringLiteral("Export C&SV..."));
  btExportCsv->setObjectName(QStringLiteral("btExportCsv"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  buttons->addButton(btExportPng, QDialogButtonBox::ActionRole);
  buttons->addButton(btExportSvg, QDialogButtonBox::ActionRole);
  buttons->addButton(btExportCsv, QDialogButtonBox::ActionRole);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(request);
  layout->addLayout(progress);
  layout->addWidget(lblStatus);
  layout->addWidget(chartView, 1);
  layout->addWidget(lblBest);
  layout->addWidget(buttons);

  connect(btCompute, &QPushButton::clicked, this, &tPolarDialog::btComputeClick);
  connect(btCancel, &QPushButton::clicked, this, &tPolarDialog::btCancelClick);
  connect(btExportPng, &QPushButton::clicked, this, &tPolarDialog::btExportPngClick);
  connect(btExportSvg, &QPushButton::clicked, this, &tPolarDialog::btExportSvgClick);
  connect(btExportCsv, &QPushButton::clicked, this, &tPolarDialog::btExportCsvClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  for (QPushButton* exporter : {btExportPng, btExportSvg, btExportCsv}) exporter->setEnabled(false);
  btCancel->setEnabled(false);
}

tPolarDialog::~tPolarDialog() { StopWorker(); }

void tPolarDialog::StopWorker() {
  mCancel = true;
  if (mWorker.joinable()) mWorker.join();
}

void tPolarDialog::btComputeClick() {
  if (Computing()) return;
  const auto windSpeeds = ParseWindSpeeds(edWindSpeeds->text());
  if (!windSpeeds) {
    lblStatus->setText(QStringLiteral("The wind speeds must be numbers of m/s from 0 to 100, separated by commas."));
    return;
  }
  StopWorker();  // the previous computation has ended: only its thread is left to join
  tPolarRequest request;
  request.WindSpeeds = *windSpeeds;
  for (int angle = 30; angle <= 180; angle += 10) request.AnglesDeg.push_back(angle);
  request.MaxHeelDeg = seMaxHeel->value();

  const int generation = ++mGeneration;
  mCancel = false;
  mFinished = false;
  pbProgress->setRange(0, static_cast<int>(request.WindSpeeds.size() * request.AnglesDeg.size()));
  pbProgress->setValue(0);
  lblStatus->setText(QStringLiteral("Computing..."));
  btCompute->setEnabled(false);
  btCancel->setEnabled(true);
  // The thread only posts to this dialog, whose destructor joins it first: nothing it posts can
  // reach a dialog that is gone, and it reads nothing of the window's.
  mWorker = std::thread([this, generation, request, text = mShipText] {
    tPolarControl control;
    control.Cancel = &mCancel;
    control.Progress = [this, generation](int done, int total) {
      QMetaObject::invokeMethod(this, [this, generation, done, total] { OnProgress(generation, done, total); },
                                Qt::QueuedConnection);
    };
    std::shared_ptr<tPolar> polar;
    QString error;
    try {
      polar = std::make_shared<tPolar>(ComputePolar(text, request, control));
    } catch (const std::exception& failure) {
      error = QString::fromLocal8Bit(failure.what());
    }
    QMetaObject::invokeMethod(this, [this, generation, polar, error] { OnFinished(generation, polar, error); },
                              Qt::QueuedConnection);
  });
}

void tPolarDialog::btCancelClick() {
  if (!Computing()) return;
  mCancel = true;
  btCancel->setEnabled(false);
  lblStatus->setText(QStringLiteral("Cancelling: the points under way finish first..."));
}

void tPolarDialog::OnProgress(int generation, int done, int total) {
  if (generation != mGeneration) return;
  pbProgress->setRange(0, total);
  pbProgress->setValue(done);
}

void tPolarDialog::OnFinished(int generation, std::shared_ptr<tPolar> polar, QString error) {
  if (generation != mGeneration) return;
  mFinished = true;
  btCompute->setEnabled(true);
  btCancel->setEnabled(false);
  if (!polar) {
    lblStatus->setText(QStringLiteral("The polar could not be computed: %1").arg(error));
    return;
  }
  mPolar = std::move(polar);
  int steady = 0;
  for (const tPolarPoint& point : mPolar->Points) steady += point.Status == tPolarStatus::Steady;
  const int failed = static_cast<int>(mPolar->Points.size()) - steady;
  QString status = mPolar->Cancelled ? QStringLiteral("Cancelled after %1 points.").arg(mPolar->Points.size())
                                     : QStringLiteral("Done: %1 points.").arg(mPolar->Points.size());
  if (failed > 0) status += QStringLiteral(" %1 not steady or capsizing (gaps in the curves).").arg(failed);
  lblStatus->setText(status);
  ShowPolar();
  for (QPushButton* exporter : {btExportPng, btExportSvg, btExportCsv}) exporter->setEnabled(true);
}

void tPolarDialog::ShowPolar() {
  auto* chart = new QPolarChart;
  chart->setTitle(QStringLiteral("%1: speed through the water, heel at most %2\u00B0").arg(mShipName).arg(mPolar->MaxHeelDeg));
  auto* angular = new QValueAxis;
  angular->setRange(0, 360);
  angular->setTickCount(13);
  angular->setLabelFormat(QStringLiteral("%.0f"));  // the chart's printf would garble a degree sign
  angular->setTitleText(QStringLiteral("true wind angle, degrees"));
  chart->addAxis(angular, QPolarChart::PolarOrientationAngular);
  double topKnots = 1.0;
  for (const tPolarPoint& point : mPolar->Points)
    if (point.Status == tPolarStatus::Steady) topKnots = std::max(topKnots, point.Speed * KnotsPerMetreSecond);
  auto* radial = new QValueAxis;
  radial->setRange(0, std::ceil(topKnots));
  radial->applyNiceNumbers();
  radial->setLabelFormat(QStringLiteral("%.0f kn"));
  chart->addAxis(radial, QPolarChart::PolarOrientationRadial);

  const auto add = [&](QXYSeries* series, bool inLegend) {
    chart->addSeries(series);
    series->attachAxis(angular);
    series->attachAxis(radial);
    if (!inLegend)
      for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
  };
  QStringList best;
  for (std::size_t w = 0; w < mPolar->WindSpeeds.size(); ++w) {
    const double windSpeed = mPolar->WindSpeeds[w];
    const QColor colour = CurveColour(w);
    // Starboard tack as computed, port tack mirrored; a point that is not steady breaks the line.
    for (const bool port : {false, true}) {
      QLineSeries* line = nullptr;
      bool named = false;
      for (const tPolarPoint& point : mPolar->Points) {
        if (point.WindSpeed != windSpeed) continue;
        if (point.Status != tPolarStatus::Steady) {
          line = nullptr;
          continue;
        }
        if (!line) {
          line = new QLineSeries;
          line->setPen(QPen(colour, 2.5));
          line->setName(QStringLiteral("%1 m/s (%2 kn)").arg(windSpeed).arg(Knots(windSpeed)));
          add(line, !port && !named);
          named = true;
        }
        const double angle = port ? 360.0 - point.WindAngleDeg : point.WindAngleDeg;
        line->append(angle, std::max(point.Speed, 0.0) * KnotsPerMetreSecond);
      }
    }
    if (w >= mPolar->Best.size()) continue;
    const tPolarBest& entry = mPolar->Best[w];
    auto* marks = new QScatterSeries;
    marks->setColor(Qt::transparent);
    marks->setBorderColor(colour);
    marks->setMarkerSize(14);
    marks->setName(QStringLiteral("best VMG"));
    QStringList line;
    for (const auto& [angle, vmg, way] : {std::tuple{entry.UpwindAngleDeg, entry.UpwindVmg, QStringLiteral("upwind")},
                                          std::tuple{entry.DownwindAngleDeg, entry.DownwindVmg, QStringLiteral("downwind")}}) {
      if (!std::isfinite(angle)) continue;
      for (const tPolarPoint& point : mPolar->Points)
        if (point.WindSpeed == windSpeed && point.WindAngleDeg == angle) {
          marks->append(angle, point.Speed * KnotsPerMetreSecond);
          marks->append(360.0 - angle, point.Speed * KnotsPerMetreSecond);
        }
      line << QStringLiteral("%1 at %2\u00B0, VMG %3 kn (%4 m/s)").arg(way).arg(angle).arg(Knots(vmg)).arg(vmg, 0, 'f', 2);
    }
    add(marks, w == 0);
    best << QStringLiteral("Wind %1 m/s (%2 kn): %3").arg(windSpeed).arg(Knots(windSpeed)).arg(line.isEmpty() ? QStringLiteral("no way made") : line.join(QStringLiteral("; ")));
  }
  lblBest->setText(best.join('\n'));
  QChart* old = chartView->chart();
  chartView->setChart(chart);
  delete old;
}

QString tPolarDialog::ChooseExportFile(const QString& title, const QString& filter, const QString& suffix) {
  QFileDialog dialog(this, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(QString(mShipName).replace('/', '_') + QStringLiteral(" polar.") + suffix);
  return mPrompter.ChooseFile(dialog).value_or(QString());
}

void tPolarDialog::btExportPngClick() {
  const QString path = ChooseExportFile(QStringLiteral("Export the polar diagram as PNG"), QStringLiteral("PNG image (*.png)"), QStringLiteral("png"));
  if (path.isEmpty()) return;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !chartView->grab().save(&file, "PNG") || !file.commit())
    mPrompter.ShowError(this, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void tPolarDialog::btExportSvgClick() {
  const QString path = ChooseExportFile(QStringLiteral("Export the polar diagram as SVG"), QStringLiteral("SVG drawing (*.svg)"), QStringLiteral("svg"));
  if (path.isEmpty()) return;
  QSaveFile file(path);
  bool written = file.open(QIODevice::WriteOnly);
  if (written) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(chartView->size());
    svg.setViewBox(chartView->rect());
    svg.setTitle(windowTitle());
    QPainter painter;
    written = painter.begin(&svg);
    if (written) {
      chartView->render(&painter);
      written = painter.end();
    }
  }
  if (!written || !file.commit()) mPrompter.ShowError(this, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void tPolarDialog::btExportCsvClick() {
  if (!mPolar) return;
  const QString path = ChooseExportFile(QStringLiteral("Export the polar points as CSV"), QStringLiteral("CSV table (*.csv)"), QStringLiteral("csv"));
  if (path.isEmpty()) return;
  const std::string csv = FormatPolarCsv(*mPolar);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size()) ||
      !file.commit())
    mPrompter.ShowError(this, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}
