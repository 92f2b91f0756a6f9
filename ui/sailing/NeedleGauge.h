#pragma once
// tNeedleGauge: a dial with one needle and no text, painted with QPainter. The window's
// rudder-feedback gauge shows the ship's rate of turn on it.

#include <QWidget>

class tNeedleGauge : public QWidget {
  Q_OBJECT

 public:
  explicit tNeedleGauge(QWidget* parent = nullptr);

  int MinValue() const { return mMinValue; }
  int MaxValue() const { return mMaxValue; }
  void SetRange(int minValue, int maxValue);
  // The needle's position, always within the range.
  int Progress() const { return mProgress; }
  // Rounds to the nearest integer and clamps to the range in floating point, so that an
  // infinite or huge value pins the needle at an end; not-a-number counts as 0.
  void SetProgress(double value);

  QSize sizeHint() const override { return {100, 60}; }
  QSize minimumSizeHint() const override { return {40, 24}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int mMinValue = 0;
  int mMaxValue = 100;
  int mProgress = 0;
};
