/*
 * Paints a half-circle dial with five ticks and a red needle. SetRange and SetProgress keep the
 * needle's position a whole number within the range, and SetProgress asks for a repaint when that
 * number changes. paintEvent works out all the geometry from the widget's size and the stored
 * position, so nothing about the drawing is kept between paints.
 */
#include "NeedleGauge.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

tNeedleGauge::tNeedleGauge(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void tNeedleGauge::SetRange(int minValue, int maxValue) {
  mMinValue = std::min(minValue, maxValue);
  mMaxValue = std::max(minValue, maxValue);
  SetProgress(mProgress);
}

void tNeedleGauge::SetProgress(double value) {
  if (std::isnan(value)) value = 0.0;
  // The cast below is only defined for values an int can hold, so the clamp has to come first.
  const double held = std::clamp(std::round(value), static_cast<double>(mMinValue), static_cast<double>(mMaxValue));
  const int progress = static_cast<int>(held);
  if (progress == mProgress) return;
  mProgress = progress;
  update();
}

void tNeedleGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
  // A half dial standing on its centre, as large as the widget allows.
  const double radius = std::max(4.0, std::min(area.width() / 2, area.height() - 2));
  // At 100 by 60 the area is 96 by 56, the radius 48 and the centre at y = 54, which leaves 4
  // pixels free above and below.
  const QPointF centre(area.center().x(), area.top() + (area.height() + radius) / 2);
  const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

  const QPalette& colours = palette();
  painter.setPen(QPen(colours.color(QPalette::Mid), 1));
  painter.setBrush(colours.color(QPalette::Base));
  QPainterPath dial;
  dial.moveTo(centre);
  dial.arcTo(circle, 0, 180);
  dial.closeSubpath();
  painter.drawPath(dial);

  // Ticks at the ends, the quarters and the middle.
  painter.setPen(QPen(colours.color(QPalette::Text), 1));
  for (int i = 0; i <= 4; ++i) {
    const double angle = M_PI * i / 4;  // rad, from the right end
    const QPointF direction(std::cos(angle), -std::sin(angle));
    painter.drawLine(centre + direction * radius * 0.85, centre + direction * radius);
  }

  const double span = mMaxValue - mMinValue;
  // With the range -10 to 10 and the needle at 5 the share is 0.75 and the angle 45 degrees,
  // halfway between upright and right. An empty range puts the needle upright.
  const double share = span > 0 ? (mProgress - mMinValue) / span : 0.5;
  const double angle = M_PI * (1.0 - share);  // rad: the minimum points left, the maximum right
  painter.setPen(QPen(Qt::red, 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre, centre + QPointF(std::cos(angle), -std::sin(angle)) * radius * 0.92);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colours.color(QPalette::Text));
  painter.drawEllipse(centre, 2.5, 2.5);
}
