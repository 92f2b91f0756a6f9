#pragma once
// tInstrumentPanel: a helmsman's instruments over the 3D view: a compass card with the heading
// and the course over ground, a wind vane with the true and the apparent wind, and the log's
// figures (speed through the water and over the ground, speed made good to windward, wind
// speeds, heel, leeway, rate of turn, the simulated time). Drawn on a translucent dark panel, so
// it reads over the sea, the sails and the sky alike; it lets every mouse event through to the
// view. Speeds in knots or m/s, as the user chose.

#include <QString>
#include <QStringList>
#include <QWidget>

#include "Instruments.h"
#include "PolarFormats.h"  // tSpeedUnit

// The log's lines, each of a fixed width whatever the values (no field overflows, no zero
// carries a sign), with `decimalPoint` as the user's locale writes it; `timeS` is the simulated
// time since Reset.
QStringList InstrumentLines(const tInstrumentReadings& readings, double timeS, tSpeedUnit unit, QChar decimalPoint);

class tInstrumentPanel final : public QWidget {
  Q_OBJECT

 public:
  explicit tInstrumentPanel(QWidget* parent = nullptr);

  void Show(const tInstrumentReadings& readings, double timeS);
  void SetSpeedUnit(tSpeedUnit unit);
  tSpeedUnit SpeedUnit() const { return mUnit; }
  // A warning shown under the figures in red ("Capsized at t = 63.68 s"); empty: none.
  void SetStatus(const QString& status);
  const QString& Status() const { return mStatus; }
  const QStringList& Lines() const { return mLines; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintCompass(class QPainter& painter, const QRectF& card) const;
  void PaintWindVane(class QPainter& painter, const QRectF& vane) const;

  tInstrumentReadings mReadings;
  double mTime = 0.0;  // s
  tSpeedUnit mUnit = tSpeedUnit::Knots;
  QString mStatus;
  QStringList mLines;
};
