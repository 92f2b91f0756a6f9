// The polar diagram dialog: the background computation, the chart with its legend, the
// comparison and the measured points, and the exports.

#include "PolarDialog.h"

#include <QChartView>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPolarChart>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QScrollArea>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "PolarColours.h"
#include "Prompter.h"
#include "Ship.h"
#include "ShipFile.h"
#include "ShownText.h"
#include "Text1252.h"

namespace {

// For text only, as one decimal is kept. Values that are plotted are multiplied by
// KnotsPerMetreSecond directly, so that they keep their precision.
QString Knots(double metresPerSecond) { return QString::number(metresPerSecond * KnotsPerMetreSecond, 'f', 1); }

// "2,4,6" in m/s, each at least 0; nothing when the text is no such list.
std::optional<std::vector<double>> ParseWindSpeeds(const QString& text) {
  std::vector<double> speeds;
  // An empty item fails the conversion below, so an empty field, "2,,4" and a trailing comma are
  // each refused as a whole. A returned list therefore holds at least one speed.
  for (const QString& item : text.split(',')) {
    bool ok = false;
    // The C locale keeps the point as the decimal sign whatever the user's settings, since the
    // comma already separates the items: "2.5,4" is two speeds.
    const double speed = QLocale::c().toDouble(item.trimmed(), &ok);
    // The conversion accepts "inf" and "nan", and not-a-number would pass both comparisons, hence
    // the test for a finite value.
    if (!ok || !std::isfinite(speed) || speed < 0.0 || speed > 100.0) return std::nullopt;
    speeds.push_back(speed);
  }
  // Order and duplicates stay as typed; ShowPolar sorts a list of its own for the colours.
  return speeds;
}

// A polar file by its first line: the point-by-point CSV, the ORC-style table or the .pol table.
tPolar ReadAnyPolar(std::string_view text) {
  // Leading blanks are skipped only to recognise the format; the readers get the whole text. A
  // blank text leaves the first line empty and falls through to the .pol reader.
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  const std::string_view first = start == std::string_view::npos ? std::string_view() : text.substr(start);
  if (first.rfind("wind_speed", 0) == 0) return ReadPolarCsv(text);
  if (first.rfind("TWA/TWS", 0) == 0) return ReadPolarOrc(text);
  // The .pol table has no opening word to test for, so any text not recognised above ends up here.
  // btOpenPolarClick catches tPolarTextError and reports it.
  return ReadPolarPol(text);
}

constexpr qint64 MaxReadBytes = 16 * 1024 * 1024;  // larger is no polar nor a trial's log
// Limits how many rejected rows ShowPolar quotes; the rest are only counted.
constexpr int ShownProblems = 5;

// The button is made without a parent. The layout or button box it is put into later gives it one,
// and with that its owner.
QPushButton* MakeButton(const QString& text, const char* objectName, const QString& toolTip = {}) {
  auto* button = new QPushButton(text);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setToolTip(toolTip);
  return button;
}

QIcon Swatch(const QColor& colour, Qt::PenStyle style) {
  // The legend's icon size in the constructor is the same 28 by 12; change both together, or the
  // dash pattern no longer shows at its own size.
  QPixmap pixmap(28, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(colour, 3, style));
  painter.drawLine(1, 6, 27, 6);
  return QIcon(pixmap);
}

}  // namespace

// Builds the window and leaves it as it is before any computation: exports and Cancel disabled, an
// empty chart with a title. The connections and ClearChart come last because they need the widgets
// to exist.
tPolarDialog::tPolarDialog(std::string shipFileText, const QString& shipName, tPrompter& prompter, QWidget* parent,
                           tPhysicsModel physics)
    : QDialog(parent), mShipText(std::move(shipFileText)), mShipName(shipName), mPhysics(physics), mPrompter(prompter) {
  setObjectName(QStringLiteral("dlgPolar"));
  setWindowTitle(QStringLiteral("Polar diagram - %1").arg(shipName));

  edWindSpeeds = new QLineEdit(QStringLiteral("2,4,6"));
  edWindSpeeds->setObjectName(QStringLiteral("edWindSpeeds"));
  edWindSpeeds->setToolTip(QStringLiteral("True wind speeds in m/s, separated by commas"));
  seMaxHeel = new QSpinBox;
  seMaxHeel->setObjectName(QStringLiteral("seMaxHeel"));
  seMaxHeel->setRange(0, 89);
  seMaxHeel->setValue(20);
  seMaxHeel->setSuffix(QStringLiteral("\u00B0"));
  seMaxHeel->setToolTip(QStringLiteral("Sail is reefed, furled and eased so that the steady heel stays within this"));
  btCompute = MakeButton(QStringLiteral("&Compute"), "btCompute");
  auto* request = new QHBoxLayout;
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("&Wind speeds (m/s):"), edWindSpeeds);
  fields->addRow(QStringLiteral("Most &heel:"), seMaxHeel);
  request->addLayout(fields, 1);
  request->addWidget(btCompute, 0, Qt::AlignBottom);

  pbProgress = new QProgressBar;
  pbProgress->setObjectName(QStringLiteral("pbProgress"));
  pbProgress->setFormat(QStringLiteral("%v / %m points"));
  btCancel = MakeButton(QStringLiteral("Cancel"), "btCancel");
  lblStatus = new QLabel;
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  auto* progress = new QHBoxLayout;
  progress->addWidget(pbProgress, 1);
  progress->addWidget(btCancel);

  // The chart keeps its size whatever it shows: the legend scrolls beside it, the best speeds
  // made good scroll below it.
  chartView = new QChartView(new QPolarChart);
  chartView->setObjectName(QStringLiteral("chartView"));
  chartView->setRenderHint(QPainter::Antialiasing);
  chartView->setMinimumSize(520, 520);
  // Stands in for the chart's own legend, which ClearChart hides. ShowPolar fills it.
  lwLegend = new QListWidget;
  lwLegend->setObjectName(QStringLiteral("lwLegend"));
  lwLegend->setFixedWidth(210);
  lwLegend->setSelectionMode(QAbstractItemView::NoSelection);
  lwLegend->setFocusPolicy(Qt::NoFocus);
  lwLegend->setIconSize(QSize(28, 12));
  // The PNG and SVG exports draw this widget and its children, so whatever belongs in an exported
  // picture must be inside it. The best speeds and the comparison notes lie outside and are not
  // exported.
  wChart = new QWidget;
  wChart->setObjectName(QStringLiteral("wChart"));
  wChart->setAutoFillBackground(true);
  auto* chartArea = new QHBoxLayout(wChart);
  chartArea->setContentsMargins(0, 0, 0, 0);
  chartArea->addWidget(chartView, 1);
  chartArea->addWidget(lwLegend);
  lblBest = new QLabel;
  lblBest->setObjectName(QStringLiteral("lblBest"));
  lblBest->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblBest->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* bestScroll = new QScrollArea;
  bestScroll->setWidget(lblBest);
  bestScroll->setWidgetResizable(true);
  bestScroll->setFixedHeight(72);

  btCompareShip = MakeButton(QStringLiteral("Co&mpare ship..."), "btCompareShip",
                          QStringLiteral("Compute the polar of another ship file and lay it over this one, dashed"));
  btCompareModel = MakeButton(QStringLiteral("Compare mo&del"), "btCompareModel",
                          QStringLiteral("Compute this ship's polar under the other physics model and lay it over this one"));
  btOpenPolar = MakeButton(QStringLiteral("&Open polar..."), "btOpenPolar",
                          QStringLiteral("Lay a saved polar (CSV, .pol or ORC-style table) over this one"));
  btMeasured = MakeButton(QStringLiteral("Measured poin&ts..."), "btMeasured",
                          QStringLiteral("Plot rows of true wind speed, true wind angle and boat speed (knots unless the header says m/s)"));
  btClearCompare = MakeButton(QStringLiteral("Cl&ear"), "btClearCompare",
                          QStringLiteral("Remove the comparison and the measured points"));
  auto* compare = new QHBoxLayout;
  for (QPushButton* button : {btCompareShip, btCompareModel, btOpenPolar, btMeasured, btClearCompare}) compare->addWidget(button);
  compare->addStretch(1);
  lblCompare = new QLabel;
  lblCompare->setObjectName(QStringLiteral("lblCompare"));
  lblCompare->setWordWrap(true);
  lblCompare->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* compareScroll = new QScrollArea;
  compareScroll->setWidget(lblCompare);
  // Lets the label follow the width of the scroll area, so that its text wraps there and only
  // grows downwards.
  compareScroll->setWidgetResizable(true);
  compareScroll->setFixedHeight(48);

  btExportPng = MakeButton(QStringLiteral("Export &PNG..."), "btExportPng");
  btExportSvg = MakeButton(QStringLiteral("Export &SVG..."), "btExportSvg");
  btExportCsv = MakeButton(QStringLiteral("Export CS&V..."), "btExportCsv");
  btExportPol = MakeButton(QStringLiteral("Export .po&l..."), "btExportPol",
                          QStringLiteral("Boat speeds in knots by true wind angle and speed, tab-separated, as routing programs read them"));
  btExportOrc = MakeButton(QStringLiteral("Export O&RC..."), "btExportOrc",
                          QStringLiteral("An ORC-style table in knots with the best beat and run"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // The action role keeps the dialog open after an export; the Close button is the one that ends
  // in the rejected signal connected below.
  for (QPushButton* exporter : {btExportPng, btExportSvg, btExportCsv, btExportPol, btExportOrc})
    buttons->addButton(exporter, QDialogButtonBox::ActionRole);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(request);
  layout->addLayout(progress);
  layout->addWidget(lblStatus);
  layout->addWidget(wChart, 1);
  layout->addWidget(bestScroll);
  layout->addLayout(compare);
  layout->addWidget(compareScroll);
  layout->addWidget(buttons);
  resize(880, 860);

  connect(btCompute, &QPushButton::clicked, this, &tPolarDialog::btComputeClick);
  connect(btCancel, &QPushButton::clicked, this, &tPolarDialog::btCancelClick);
  connect(btCompareShip, &QPushButton::clicked, this, &tPolarDialog::btCompareShipClick);
  connect(btCompareModel, &QPushButton::clicked, this, &tPolarDialog::btCompareModelClick);
  connect(btOpenPolar, &QPushButton::clicked, this, &tPolarDialog::btOpenPolarClick);
  connect(btMeasured, &QPushButton::clicked, this, &tPolarDialog::btMeasuredClick);
  connect(btClearCompare, &QPushButton::clicked, this, &tPolarDialog::btClearCompareClick);
  connect(btExportPng, &QPushButton::clicked, this, &tPolarDialog::btExportPngClick);
  connect(btExportSvg, &QPushButton::clicked, this, &tPolarDialog::btExportSvgClick);
  connect(btExportCsv, &QPushButton::clicked, this, &tPolarDialog::btExportCsvClick);
  connect(btExportPol, &QPushButton::clicked, this, &tPolarDialog::btExportPolClick);
  connect(btExportOrc, &QPushButton::clicked, this, &tPolarDialog::btExportOrcClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  SetExportsEnabled(false);
  btCancel->setEnabled(false);
  ClearChart(QStringLiteral("%1: no polar yet").arg(shipName));
}

// Waits for the points under way. Destroying a thread object that is still joinable would end the
// program, and the thread goes on reading mCancel until it returns.
tPolarDialog::~tPolarDialog() { StopWorker(); }

void tPolarDialog::StopWorker() {
  // Raised before the join, which would otherwise last until the whole polar is computed. It stays
  // raised, so btComputeClick has to lower it again before the next run.
  mCancel = true;
  if (mWorker.joinable()) mWorker.join();
}

void tPolarDialog::SetExportsEnabled(bool enabled) {
  for (QPushButton* exporter : {btExportPng, btExportSvg, btExportCsv, btExportPol, btExportOrc}) exporter->setEnabled(enabled);
}

// Starts one computation on a worker thread and returns at once; the results come back through
// OnProgress and OnFinished. The two compare buttons set mCompareSource and then call this, so the
// ship and its comparison are computed for the same winds, angles and heel.
void tPolarDialog::btComputeClick() {
  if (Computing()) return;
  // Checked before anything is reset, so a mistyped list leaves the polar on show as it was.
  const auto windSpeeds = ParseWindSpeeds(edWindSpeeds->text());
  if (!windSpeeds) {
    lblStatus->setText(QStringLiteral("The wind speeds must be numbers of m/s from 0 to 100, separated by commas."));
    return;
  }
  // The join is needed even though the work is done: assigning a new thread to a joinable mWorker
  // would end the program.
  StopWorker();  // the previous computation has ended: only its thread is left to join
  tPolarRequest request;
  request.WindSpeeds = *windSpeeds;
  // Sixteen angles, 30 to 180 in steps of 10. With the winds "2,4,6" that makes 48 points, or 96
  // on the progress bar when a comparison is computed too.
  for (int angle = 30; angle <= 180; angle += 10) request.AnglesDeg.push_back(angle);
  request.MaxHeelDeg = seMaxHeel->value();
  request.Physics = mPhysics;
  std::optional<tComparisonSource> compareSource = mCompareSource;
  const int pointCount = static_cast<int>(request.WindSpeeds.size() * request.AnglesDeg.size());

  // Every message the thread posts carries this number. One still queued from an earlier run no
  // longer matches, and OnProgress and OnFinished drop it.
  const int generation = ++mGeneration;
  // Must come after StopWorker, which raises the flag, and before the thread starts; otherwise the
  // new run would begin cancelled.
  mCancel = false;
  mFinished = false;
  mPolar.reset();
  // A polar opened from a file has no source, so it stays and is drawn over the new result.
  if (compareSource) mCompare.reset();  // computed anew with the ship's
  pbProgress->setRange(0, compareSource ? 2 * pointCount : pointCount);
  pbProgress->setValue(0);
  lblStatus->setText(QStringLiteral("Computing..."));
  btCompute->setEnabled(false);
  btCancel->setEnabled(true);
  // btMeasured is left out on purpose of this list: the computation does not use the measured
  // points, and btMeasuredClick leaves the drawing to OnFinished while one runs.
  for (QPushButton* button : {btCompareShip, btCompareModel, btOpenPolar, btClearCompare}) button->setEnabled(false);
  SetExportsEnabled(false);
  ClearChart(QStringLiteral("%1: computing...").arg(mShipName));
  // The thread only posts to this dialog, whose destructor joins it first: nothing it posts can
  // reach a dialog that is gone, and it reads nothing of the window's.
  mWorker = std::thread([this, generation, request, text = mShipText, compareSource, pointCount] {
    // Makes a progress callback that adds an offset, so that two computations fill one bar: with
    // 48 points each, the fifth point of the comparison shows as 53 of 96. The queued call moves
    // the update to the dialog's thread, the only one that may touch widgets.
    const auto progressFrom = [this, generation](int offset, int total) {
      return [this, generation, offset, total](int done, int) {
        QMetaObject::invokeMethod(this, [this, generation, offset, done, total] { OnProgress(generation, offset + done, total); },
                                  Qt::QueuedConnection);
      };
    };
    const int total = compareSource ? 2 * pointCount : pointCount;
    // Shared pointers, so that the message posted at the end keeps the results alive after the
    // thread's own variables are gone.
    std::shared_ptr<tPolar> polar, compare;
    QString error;
    // An exception leaving the thread's function would end the program, so its text is carried to
    // OnFinished instead. If only the comparison throws, polar is already set and is still shown.
    try {
      tPolarControl control;
      // Both computations watch the same flag, so one Cancel stops whichever is running.
      control.Cancel = &mCancel;
      control.Progress = progressFrom(0, total);
      polar = std::make_shared<tPolar>(ComputePolar(text, request, control));
      if (compareSource && !polar->Cancelled) {
        tPolarRequest other = request;
        other.Physics = compareSource->Physics;
        control.Progress = progressFrom(pointCount, total);
        compare = std::make_shared<tPolar>(ComputePolar(compareSource->ShipText, other, control));
        // Half a comparison is dropped, whereas a cancelled polar of the ship itself is kept and
        // shown with the points it has.
        if (compare->Cancelled) compare.reset();
      }
    } catch (const std::exception& failure) {
      error = QString::fromLocal8Bit(failure.what());
    }
    // Reached after success, cancelling and a caught failure alike. It has to be, since OnFinished
    // is what enables the buttons again.
    QMetaObject::invokeMethod(this, [this, generation, polar, compare, error] { OnFinished(generation, polar, compare, error); },
                              Qt::QueuedConnection);
  });
}

// Only raises the flag and does not wait, so the window stays responsive. The thread still posts
// its result, and OnFinished then restores the buttons.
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

// Ends a run on the dialog's thread. Without a polar the error says why; with one, it may be
// complete or cancelled, and an error then concerns the comparison.
void tPolarDialog::OnFinished(int generation, std::shared_ptr<tPolar> polar, std::shared_ptr<tPolar> compare, QString error) {
  if (generation != mGeneration) return;
  mFinished = true;
  btCompute->setEnabled(true);
  btCancel->setEnabled(false);
  for (QPushButton* button : {btCompareShip, btCompareModel, btOpenPolar, btClearCompare}) button->setEnabled(true);
  if (!polar) {
    lblStatus->setText(QStringLiteral("The polar could not be computed: %1").arg(error));
    // Forgotten so that the next Compute is for the ship alone. ShowPolar still draws a polar
    // opened from a file and the measured points, if there are any.
    mCompareSource.reset();
    ShowPolar();
    return;
  }
  mPolar = std::move(polar);
  // Without a source compare is null, and mCompare may hold a polar opened from a file, which must
  // not be overwritten.
  if (mCompareSource) {
    mCompare = std::move(compare);
    if (!mCompare) {  // cancelled or unreadable: asked for again, not computed with every polar
      mCompareSource.reset();
      mCompareName.clear();
    }
  }
  int steady = 0;
  // The comparison adds 1 for a steady point and 0 for any other. With 45 steady out of 48, the
  // status reports 3 gaps.
  for (const tPolarPoint& point : mPolar->Points) steady += point.Status == tPolarStatus::Steady;
  const int failed = static_cast<int>(mPolar->Points.size()) - steady;
  QString status = mPolar->Cancelled ? QStringLiteral("Cancelled after %1 points.").arg(mPolar->Points.size())
                                     : QStringLiteral("Done: %1 points.").arg(mPolar->Points.size());
  if (failed > 0) status += QStringLiteral(" %1 without a steady speed (gaps in the curves).").arg(failed);
  if (!error.isEmpty()) status += QStringLiteral(" The comparison could not be computed: %1").arg(error);
  lblStatus->setText(status);
  ShowPolar();
  SetExportsEnabled(true);
}

void tPolarDialog::ClearChart(const QString& title) {
  // A new chart replaces the old one, so no series or axis of the previous drawing can be left
  // over.
  auto* chart = new QPolarChart;
  chart->setTitle(title);
  chart->legend()->hide();
  QChart* old = chartView->chart();
  chartView->setChart(chart);
  // setChart hands the old chart back to the caller, so it is deleted here, and only once the view
  // has let go of it.
  delete old;
  lwLegend->clear();
  lblBest->clear();
}

// Draws everything anew from mPolar, mCompare and mMeasured, any of which may be absent. Handlers
// change those members first and then call this. The merged wind speeds come first because the
// curves, the marks, the measured points and the legend take their colours from them.
void tPolarDialog::ShowPolar() {
  const std::vector<const tPolar*> polars = [&] {
    std::vector<const tPolar*> shown;
    for (const tPolar* polar : {mPolar.get(), mCompare.get()})
      if (polar) shown.push_back(polar);
    return shown;
  }();
  ClearChart(mPolar ? QStringLiteral("%1: speed through the water, heel at most %2\u00B0").arg(mShipName).arg(mPolar->MaxHeelDeg)
                    : QStringLiteral("%1: no polar").arg(mShipName));
  // The cast holds because ClearChart has just put a QPolarChart into the view.
  auto* chart = static_cast<QPolarChart*>(chartView->chart());

  // One colour per wind speed over both polars, so that the same wind compares in the same colour.
  std::vector<double> windSpeeds;
  for (const tPolar* polar : polars) windSpeeds.insert(windSpeeds.end(), polar->WindSpeeds.begin(), polar->WindSpeeds.end());
  // std::unique removes only neighbours that are equal, so the list must be sorted first. Winds 2,
  // 4, 6 and 4, 8 merge into 2, 4, 6, 8. Equality is exact: 4 and 4.1 get colours of their own.
  std::sort(windSpeeds.begin(), windSpeeds.end());
  windSpeeds.erase(std::unique(windSpeeds.begin(), windSpeeds.end()), windSpeeds.end());
  const auto colourOf = [&](double windSpeed) {
    // Finds the exact entry, since each speed passed in comes from the merged list: 4 is index 1
    // of the four above.
    const auto at = std::lower_bound(windSpeeds.begin(), windSpeeds.end(), windSpeed);
    return PolarCurveColour(static_cast<std::size_t>(at - windSpeeds.begin()), windSpeeds.size());
  };

  auto* angular = new QValueAxis;
  angular->setRange(0, 360);
  // Thirteen ticks over 360 degrees put one every 30.
  angular->setTickCount(13);
  angular->setLabelFormat(QStringLiteral("%.0f"));  // the chart's printf would garble a degree sign
  angular->setTitleText(QStringLiteral("true wind angle, degrees"));
  chart->addAxis(angular, QPolarChart::PolarOrientationAngular);
  // Starts at 1 so that the radial axis keeps a length when there is nothing to plot or every
  // speed is 0.
  double topKnots = 1.0;
  for (const tPolar* polar : polars)
    for (const tPolarPoint& point : polar->Points)
      if (point.Status == tPolarStatus::Steady) topKnots = std::max(topKnots, point.Speed * KnotsPerMetreSecond);
  // Counted in so that a measured point faster than the curves still falls inside the chart.
  for (const tMeasuredPoint& point : mMeasured.Points) topKnots = std::max(topKnots, point.Speed * KnotsPerMetreSecond);
  auto* radial = new QValueAxis;
  // A top speed of 6.3 knots gives an axis to 7, which applyNiceNumbers may then widen to suit
  // round tick values.
  radial->setRange(0, std::ceil(topKnots));
  radial->applyNiceNumbers();
  radial->setLabelFormat(QStringLiteral("%.0f kn"));
  chart->addAxis(radial, QPolarChart::PolarOrientationRadial);
  const auto add = [&](QXYSeries* series) {
    // A series must belong to the chart before an axis can be attached to it. The chart also
    // becomes its owner.
    chart->addSeries(series);
    series->attachAxis(angular);
    series->attachAxis(radial);
  };

  // Starboard tack as computed, port tack mirrored; a point that is not steady breaks the line.
  const auto drawCurves = [&](const tPolar& polar, Qt::PenStyle style, double width) {
    for (double windSpeed : polar.WindSpeeds) {
      for (const bool port : {false, true}) {
        // No line yet, so the next steady point starts a new series. With steady points at 30, 40,
        // 60 and 70 and a failed one at 50, two separate pieces are drawn rather than one line
        // across the gap. Points are joined in the order the polar holds them.
        QLineSeries* line = nullptr;
        for (const tPolarPoint& point : polar.Points) {
          if (point.WindSpeed != windSpeed) continue;
          if (point.Status != tPolarStatus::Steady) {
            line = nullptr;
            continue;
          }
          if (!line) {
            line = new QLineSeries;
            line->setPen(QPen(colourOf(windSpeed), width, style));
            add(line);
          }
          // 30 degrees is mirrored to 330, while 180 stays 180, so the two halves meet dead
          // downwind.
          const double angle = port ? 360.0 - point.WindAngleDeg : point.WindAngleDeg;
          // The radial axis starts at 0, so a ship that steadily makes sternway is drawn at the
          // centre.
          line->append(angle, std::max(point.Speed, 0.0) * KnotsPerMetreSecond);
        }
      }
    }
  };
  if (mPolar) drawCurves(*mPolar, Qt::SolidLine, 2.5);
  if (mCompare) drawCurves(*mCompare, Qt::DashLine, 2.0);

  QStringList best;
  if (mPolar) {
    // Best is read in step with WindSpeeds, one entry per wind; the second bound covers a list
    // that is shorter.
    for (std::size_t w = 0; w < mPolar->WindSpeeds.size() && w < mPolar->Best.size(); ++w) {
      const double windSpeed = mPolar->WindSpeeds[w];
      const tPolarBest& entry = mPolar->Best[w];
      auto* marks = new QScatterSeries;
      // No fill, only a border, so the marks are rings like the one in the legend and the curve
      // stays visible through them.
      marks->setColor(Qt::transparent);
      marks->setBorderColor(colourOf(windSpeed));
      marks->setMarkerSize(14);
      QStringList line;
      for (const auto& [angle, vmg, way] : {std::tuple{entry.UpwindAngleDeg, entry.UpwindVmg, QStringLiteral("upwind")},
                                            std::tuple{entry.DownwindAngleDeg, entry.DownwindVmg, QStringLiteral("downwind")}}) {
        // An angle that is not finite means there is no best course in that direction. If both are
        // missing, the line below the chart says that no way was made.
        if (!std::isfinite(angle)) continue;
        // The entry holds the speed made good, but the ring has to sit on the curve, so the boat
        // speed is looked up from the point with the same wind and angle.
        for (const tPolarPoint& point : mPolar->Points)
          if (point.WindSpeed == windSpeed && point.WindAngleDeg == angle) {
            marks->append(angle, point.Speed * KnotsPerMetreSecond);
            marks->append(360.0 - angle, point.Speed * KnotsPerMetreSecond);
          }
        line << QStringLiteral("%1 at %2\u00B0, VMG %3 kn (%4 m/s)").arg(way).arg(angle).arg(Knots(vmg)).arg(vmg, 0, 'f', 2);
      }
      // Added even when it has no marks, which gives the series its owner in any case.
      add(marks);
      best << QStringLiteral("Wind %1 m/s (%2 kn): %3")
                  .arg(windSpeed)
                  .arg(Knots(windSpeed))
                  .arg(line.isEmpty() ? QStringLiteral("no way made") : line.join(QStringLiteral("; ")));
    }
  }
  lblBest->setText(best.join('\n'));

  if (!mMeasured.Points.empty()) {
    // Each measured point in the colour of the nearest wind speed of the chart.
    std::vector<QScatterSeries*> byWind(std::max<std::size_t>(windSpeeds.size(), 1), nullptr);
    for (const tMeasuredPoint& point : mMeasured.Points) {
      // With winds 2, 4 and 6 a point measured at 4.8 takes the colour of 4. So does one at
      // exactly 5, because the strict comparison keeps the lower wind on a tie.
      std::size_t nearest = 0;
      for (std::size_t w = 1; w < windSpeeds.size(); ++w)
        if (std::fabs(windSpeeds[w] - point.WindSpeed) < std::fabs(windSpeeds[nearest] - point.WindSpeed)) nearest = w;
      if (!byWind[nearest]) {
        byWind[nearest] = new QScatterSeries;
        byWind[nearest]->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        byWind[nearest]->setMarkerSize(8);
        // With no polar on show there are no winds to match: all the points fall into the single
        // slot that byWind then has and are drawn black.
        byWind[nearest]->setColor(windSpeeds.empty() ? QColor(Qt::black) : colourOf(windSpeeds[nearest]));
        byWind[nearest]->setBorderColor(Qt::black);
      }
      // Plotted once, at its own angle; unlike the curves, measured points are not mirrored to the
      // other tack.
      byWind[nearest]->append(point.WindAngleDeg, point.Speed * KnotsPerMetreSecond);
    }
    for (QScatterSeries* series : byWind)
      if (series) add(series);
  }

  // The legend: a line per wind speed, then what the line styles and marks stand for.
  for (double windSpeed : windSpeeds)
    lwLegend->addItem(new QListWidgetItem(Swatch(colourOf(windSpeed), Qt::SolidLine),
                                          QStringLiteral("%1 m/s (%2 kn)").arg(windSpeed).arg(Knots(windSpeed))));
  // Black, since colour stands for the wind and only the line style tells the two polars apart.
  if (mPolar) lwLegend->addItem(new QListWidgetItem(Swatch(Qt::black, Qt::SolidLine), mShipName));
  if (mCompare) lwLegend->addItem(new QListWidgetItem(Swatch(Qt::black, Qt::DashLine), mCompareName));
  if (mPolar) lwLegend->addItem(QStringLiteral("\u25CB best speed made good"));
  if (!mMeasured.Points.empty())
    lwLegend->addItem(QStringLiteral("\u25A0 %1 (%2 points)").arg(mMeasuredName).arg(mMeasured.Points.size()));

  QStringList notes;
  if (mCompare) notes << QStringLiteral("Dashed: %1.").arg(mCompareName);
  // Shown with a count of 0 as well when every row was rejected, so that a file that adds nothing
  // to the chart is still accounted for.
  if (!mMeasured.Points.empty() || !mMeasured.Problems.empty())
    notes << QStringLiteral("%1: %2 measured points.").arg(mMeasuredName).arg(mMeasured.Points.size());
  if (!mMeasured.Problems.empty()) {
    QStringList lines;
    // With 8 rejected rows, 5 are quoted and the text ends in "and 3 more".
    for (std::size_t i = 0; i < mMeasured.Problems.size() && i < ShownProblems; ++i)
      lines << FromWindows1252(mMeasured.Problems[i].what());
    QString left = QStringLiteral("Rows left out: %1").arg(lines.join(QStringLiteral("; ")));
    if (mMeasured.Problems.size() > ShownProblems)
      left += QStringLiteral("; and %1 more").arg(mMeasured.Problems.size() - ShownProblems);
    notes << left + '.';
  }
  lblCompare->setText(notes.join(' '));
}

// Only asks for the path and writes nothing. An empty result means that no file was chosen, and
// callers then stop without a message.
QString tPolarDialog::ChooseExportFile(const QString& title, const QString& filter, const QString& suffix) {
  QFileDialog dialog(this, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  // A slash in the ship's name would be taken for a folder, so "A/B" is offered as "A_B
  // polar.csv". The name is copied first because replace changes the string it is called on.
  dialog.selectFile(QString(mShipName).replace('/', '_') + QStringLiteral(" polar.") + suffix);
  return mPrompter.ChooseFile(dialog).value_or(QString());
}

QString tPolarDialog::ChooseOpenFile(const QString& title, const QString& filter) {
  QFileDialog dialog(this, title);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(filter);
  return mPrompter.ChooseFile(dialog).value_or(QString());
}

// Shows its own error message, so a caller that gets nothing just returns.
std::optional<std::string> tPolarDialog::ReadFileShown(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    mPrompter.ShowError(this, QStringLiteral("Cannot read %1: %2").arg(ShownFileText(path), file.errorString()));
    return std::nullopt;
  }
  // Tested before reading, so that an oversized file is not loaded into memory. Exactly 16 MB is
  // still accepted.
  if (file.size() > MaxReadBytes) {
    mPrompter.ShowError(this, QStringLiteral("Cannot read %1: it is larger than 16 MB").arg(ShownFileText(path)));
    return std::nullopt;
  }
  return file.readAll().toStdString();
}

void tPolarDialog::btCompareShipClick() {
  if (Computing()) return;
  const QString path = ChooseOpenFile(QStringLiteral("Compare with the polar of a ship"), QStringLiteral("Ship files (*.ship)"));
  if (path.isEmpty()) return;
  const auto text = ReadFileShown(path);
  if (!text) return;
  // Read here once, so that a file that is no ship is refused before anything is computed.
  tWorld world;
  // Serves only to test the file and to get the ship's name; the computation is given the text.
  tShip ship(world);
  try {
    std::istringstream in(*text);
    LoadShipFromStream(ship, in);
  } catch (const tShipFileError& error) {
    mPrompter.ShowError(this, QStringLiteral("Cannot read %1: %2").arg(ShownFileText(path), ShownFileText(FromWindows1252(error.what()))));
    return;
  }
  // Reached only when the ship has loaded, so a refused file leaves the earlier comparison alone.
  // Both ships use the dialog's physics model, so the curves differ by ship and not by model.
  mCompareSource = tComparisonSource{*text, mPhysics};
  mCompareName = ShownFileText(FromWindows1252(ship.Name), tFileTextPart::Whole);
  btComputeClick();
}

void tPolarDialog::btCompareModelClick() {
  if (Computing()) return;
  // Picks whichever of the two models the dialog does not use. The ship's text stays the same, so
  // the curves differ by model alone.
  const tPhysicsModel other = mPhysics == tPhysicsModel::Simple ? tPhysicsModel::Calibrated : tPhysicsModel::Simple;
  mCompareSource = tComparisonSource{mShipText, other};
  mCompareName = QStringLiteral("%1, %2 model").arg(mShipName, QString::fromLatin1(PhysicsModelName(other)));
  btComputeClick();
}

void tPolarDialog::btOpenPolarClick() {
  if (Computing()) return;
  const QString path = ChooseOpenFile(QStringLiteral("Lay a saved polar over the chart"),
                                      QStringLiteral("Polars (*.csv *.pol *.txt);;All files (*)"));
  if (path.isEmpty()) return;
  const auto text = ReadFileShown(path);
  if (!text) return;
  try {
    // If the reader throws, the assignment does not happen and the earlier comparison stays.
    mCompare = std::make_shared<tPolar>(ReadAnyPolar(*text));
  } catch (const tPolarTextError& error) {
    mPrompter.ShowError(this, QStringLiteral("Cannot read %1 as a polar: %2").arg(ShownFileText(path), QString::fromUtf8(error.what())));
    return;
  }
  // A polar from a file is not recomputed. With a source left in place, the next Compute would
  // replace it.
  mCompareSource.reset();
  mCompareName = ShownFileText(QFileInfo(path).fileName(), tFileTextPart::Whole);
  ShowPolar();
}

void tPolarDialog::btMeasuredClick() {
  const QString path = ChooseOpenFile(QStringLiteral("Plot measured points"), QStringLiteral("Logs (*.csv *.txt *.log);;All files (*)"));
  if (path.isEmpty()) return;
  const auto text = ReadFileShown(path);
  if (!text) return;
  // Replaces the earlier points rather than adding to them. Rejected rows come along in Problems,
  // which ShowPolar lists.
  mMeasured = ReadMeasuredPoints(*text);
  mMeasuredName = ShownFileText(QFileInfo(path).fileName(), tFileTextPart::Whole);
  // During a computation the points are only stored, and the ShowPolar call in OnFinished draws
  // them.
  if (!Computing()) ShowPolar();
}

// Drops the source too, or the next Compute would bring the comparison back. The ship's own polar
// stays.
void tPolarDialog::btClearCompareClick() {
  if (Computing()) return;
  mCompareSource.reset();
  mCompare.reset();
  mCompareName.clear();
  mMeasured = {};
  mMeasuredName.clear();
  ShowPolar();
}

void tPolarDialog::btExportPngClick() {
  const QString path = ChooseExportFile(QStringLiteral("Export the polar diagram as PNG"), QStringLiteral("PNG image (*.png)"), QStringLiteral("png"));
  if (path.isEmpty()) return;
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
  // export leaves an existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !wChart->grab().save(&file, "PNG") || !file.commit())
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
    svg.setSize(wChart->size());
    // The same size as the widget, so one unit of the drawing is one pixel on screen.
    svg.setViewBox(wChart->rect());
    svg.setTitle(windowTitle());
    QPainter painter;
    written = painter.begin(&svg);
    if (written) {
      wChart->render(&painter);
      // The SVG is completed when the painter ends, so this has to come before the commit below.
      written = painter.end();
    }
  }
  // After a failure the commit is skipped, and the target file is not replaced.
  if (!written || !file.commit()) mPrompter.ShowError(this, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void tPolarDialog::ExportText(const QString& title, const QString& filter, const QString& suffix, const std::string& text) {
  const QString path = ChooseExportFile(title, filter, suffix);
  if (path.isEmpty()) return;
  QSaveFile file(path);
  // A short write counts as a failure as well. The bytes go out as they are, without translating
  // line ends.
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
      !file.commit())
    mPrompter.ShowError(this, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void tPolarDialog::btExportCsvClick() {
  // There is no polar before the first computation or while one runs. The text exports hold the
  // ship's own polar only, not the comparison or the measured points.
  if (!mPolar) return;
  ExportText(QStringLiteral("Export the polar points as CSV"), QStringLiteral("CSV table (*.csv)"), QStringLiteral("csv"),
             FormatPolarCsv(*mPolar));
}

void tPolarDialog::btExportPolClick() {
  if (!mPolar) return;
  ExportText(QStringLiteral("Export the polar as a .pol table"), QStringLiteral("Polar table (*.pol)"), QStringLiteral("pol"),
             FormatPolarPol(*mPolar));
}

// Shares the suffix .csv with the point-by-point export, which is why ReadAnyPolar goes by the
// first line and not by the file name.
void tPolarDialog::btExportOrcClick() {
  if (!mPolar) return;
  ExportText(QStringLiteral("Export the polar as an ORC-style table"), QStringLiteral("CSV table (*.csv)"), QStringLiteral("csv"),
             FormatPolarOrc(*mPolar));
}
