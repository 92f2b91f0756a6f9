/*
 * Formats one set of readings into text lines and paints them beside a compass and a wind vane.
 * Show stores the readings and rebuilds the lines, and a later repaint takes the text from those
 * lines and the dials straight from the readings. A change of speed unit runs through Show again,
 * while the status is kept apart and needs only a repaint. Angles count positive to port
 * throughout, in the P and S letters as on the dials.
 */
#include "InstrumentPanel.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Format.h"
#include "Polar.h"

namespace {

const QColor PanelColour(0, 0, 0, 160);
const QColor TextColour(255, 255, 255);
const QColor CourseColour(255, 215, 0);         // course over ground
const QColor TrueWindColour(110, 190, 255);     // true wind
const QColor ApparentWindColour(255, 150, 40);  // apparent wind
const QColor WarningColour(255, 80, 80);

// toLatin1 gives 0 for a decimal separator outside Latin-1, and a plain point then takes its
// place.
QString Field(double value, int width, int decimals, QChar decimalPoint) {
  const tNumberSeparators separators{decimalPoint.toLatin1() ? decimalPoint.toLatin1() : '.', ' '};
  return QString::fromStdString(FormatFixedInWidth(value, width, decimals, separators));
}

// Whether an angle rounds to a whole number of degrees at all: a diverged model's angles may be
// not a number, or too large for a long.
bool Roundable(double degrees) { return std::fabs(degrees) < 1e15; }

// A whole-degree angle off the bow with its side: "45° P", "12° S", "0°  ", "180°  ".
QString SideAngle(double degrees, QChar decimalPoint) {
  // NaN fails the comparison in Roundable and so ends here too, before lround. The two blanks
  // stand in for the blank and side letter below, so the text keeps its length.
  if (!Roundable(degrees)) return Field(degrees, 3, 0, decimalPoint) + QStringLiteral("\u00B0  ");
  const long rounded = std::lround(degrees);
  // The side comes from the rounded angle, so it agrees with the figure shown: -12.3 gives "12°
  // S", but -0.4 rounds to 0 and gets no letter.
  const QChar side = rounded == 0 || std::labs(rounded) == 180 ? QChar(' ') : rounded > 0 ? QChar('P') : QChar('S');
  return Field(static_cast<double>(std::labs(rounded)), 3, 0, decimalPoint) + QStringLiteral("\u00B0 ") + side;
}

// A bearing in whole degrees, 0 to 359.
QString Bearing(double degrees, QChar decimalPoint) {
  if (!Roundable(degrees)) return Field(degrees, 3, 0, decimalPoint) + QChar(0x00B0);
  // Rounding goes before the remainder, so 359.7 becomes 360 and then 0. The remainder keeps its
  // sign: -10.4 gives -10, which the next line turns into 350.
  const long rounded = std::lround(degrees) % 360;
  return Field(static_cast<double>(rounded < 0 ? rounded + 360 : rounded), 3, 0, decimalPoint) + QChar(0x00B0);
}

QString Speed(double metresPerSecond, tSpeedUnit unit, QChar decimalPoint) {
  const bool knots = unit == tSpeedUnit::Knots;
  return Field(knots ? metresPerSecond * KnotsPerMetreSecond : metresPerSecond, 6, 2, decimalPoint) +
         (knots ? QStringLiteral(" kn") : QStringLiteral(" m/s"));
}

// A point on a circle at `degrees` anticlockwise from the top, as the model's angles turn.
QPointF OnCircle(const QPointF& centre, double radius, double degrees) {
  const double a = degrees * 3.1415926 / 180.0;
  // Screen y grows downwards, hence the minus on both terms: 0 gives the top of the circle, 90 its
  // left side, which is port with the bow up.
  return centre + QPointF(-radius * std::sin(a), -radius * std::cos(a));
}

void Arrow(QPainter& painter, const QPointF& from, const QPointF& to, const QColor& colour) {
  painter.setPen(QPen(colour, 2.5));
  painter.drawLine(from, to);
  // Runs backwards from the tip, so both wings start at the tip and open 25 degrees to either side
  // of the shaft.
  const QLineF line(to, from);
  QLineF wing = line;
  wing.setLength(8.0);
  for (const double turn : {-25.0, 25.0}) {
    wing.setAngle(line.angle() + turn);
    painter.drawLine(wing);
  }
}

// The ring of a round gauge filling `dial`; gives its radius.
double DialRing(QPainter& painter, const QRectF& dial) {
  // The inset of 2 pixels keeps the pen's width inside the dial: 96 pixels give a radius of 46.
  // The pen set here stays on the painter, and the callers draw the compass marks and the hull's
  // outline with it.
  const double radius = dial.width() / 2 - 2;
  painter.setPen(QPen(TextColour, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(dial.center(), radius, radius);
  return radius;
}

}  // namespace

QStringList InstrumentLines(const tInstrumentReadings& r, double timeS, tSpeedUnit unit, QChar point) {
  const QString degreesPerSecond = QStringLiteral("\u00B0/s");
  // Rounded to hundredths like the figure itself: 0.004 shows as 0.00 without a side, -0.006 as
  // 0.01 with S.
  const long turnSide = std::lround(r.RateOfTurnDegS * 100.0);
  return {
      QStringLiteral("HDG  %1   COG  %2").arg(Bearing(r.HeadingDeg, point), Bearing(r.CourseOverGroundDeg, point)),
      QStringLiteral("STW %1").arg(Speed(r.SpeedThroughWater, unit, point)),
      QStringLiteral("SOG %1").arg(Speed(r.SpeedOverGround, unit, point)),
      QStringLiteral("VMG %1").arg(Speed(r.VelocityMadeGood, unit, point)),
      QStringLiteral("TWA %1  TWS %2").arg(SideAngle(r.TrueWindAngleDeg, point), Speed(r.TrueWindSpeed, unit, point)),
      QStringLiteral("AWA %1  AWS %2")
          .arg(SideAngle(r.ApparentWindAngleDeg, point), Speed(r.ApparentWindSpeed, unit, point)),
      QStringLiteral("Heel   %1  Leeway %2").arg(SideAngle(r.HeelDeg, point), SideAngle(r.LeewayDeg, point)),
      QStringLiteral("Turn %1%2 %3")
          .arg(Field(std::fabs(r.RateOfTurnDegS), 5, 2, point), degreesPerSecond,
               turnSide == 0 ? QChar(' ') : turnSide > 0 ? QChar('P') : QChar('S')),
      QStringLiteral("t = %1 s").arg(Field(timeS, 9, 2, point)),
  };
}

tInstrumentPanel::tInstrumentPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("InstrumentPanel"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  QFont mono(QStringLiteral("DejaVu Sans Mono"));
  mono.setPixelSize(12);
  setFont(mono);
  // The lines must exist before the resize, because sizeHint counts them.
  mLines = InstrumentLines(mReadings, mTime, mUnit, QLocale().decimalPoint().at(0));
  resize(sizeHint());
}

QSize tInstrumentPanel::sizeHint() const {
  const QFontMetrics metrics(font());
  const int text = metrics.horizontalAdvance(QString(26, QChar('0')));
  const int lines = static_cast<int>(mLines.size()) + 1;  // and the status
  const int dial = 96;
  // The two dials need 216 pixels. Nine lines and the status outgrow that only from a line spacing
  // of 21 (10 * 21 + 12 = 222).
  return {8 + dial + 8 + text + 8, std::max(2 * dial + 24, lines * metrics.lineSpacing() + 12)};
}

void tInstrumentPanel::Show(const tInstrumentReadings& readings, double timeS) {
  mReadings = readings;
  mTime = timeS;
  mLines = InstrumentLines(mReadings, mTime, mUnit, QLocale().decimalPoint().at(0));
  update();
}

// The unit is part of the finished text, so the lines are built again from the stored readings;
// otherwise the old unit would stay until the next Show.
void tInstrumentPanel::SetSpeedUnit(tSpeedUnit unit) {
  mUnit = unit;
  Show(mReadings, mTime);
}

void tInstrumentPanel::SetStatus(const QString& status) {
  mStatus = status;
  update();
}

void tInstrumentPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(PanelColour);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

  const double dial = 96;
  PaintCompass(painter, QRectF(8, 8, dial, dial));
  // The vane ends at 16 + 96 + 96 = 208, which leaves a margin of 8 in the height from sizeHint.
  // The dial size here has to match the one there.
  PaintWindVane(painter, QRectF(8, 16 + dial, dial, dial));

  const QFontMetrics metrics(font());
  painter.setPen(TextColour);
  // drawText takes the baseline, so the first line starts one ascent below the margin.
  double y = 8 + metrics.ascent();
  const double x = 8 + dial + 10;
  for (const QString& line : mLines) {
    painter.drawText(QPointF(x, y), line);
    y += metrics.lineSpacing();
  }
  // By now y is one line past the last figure, on the spare line that sizeHint reserves.
  if (!mStatus.isEmpty()) {
    painter.setPen(WarningColour);
    painter.drawText(QPointF(x, y), mStatus);
  }
}

void tInstrumentPanel::PaintCompass(QPainter& painter, const QRectF& card) const {
  const QPointF centre = card.center();
  const double radius = DialRing(painter, card);
  // The card turns under the fixed lubber line at the top: the heading is up.
  QFont small = font();
  small.setPixelSize(9);
  painter.setFont(small);
  for (int mark = 0; mark < 360; mark += 10) {
    // With a heading of 90 the mark 90 comes to 0, the top, and the mark 0 to -90, the right side.
    const double at = mark - mReadings.HeadingDeg;
    // Multiples of 90 are also multiples of 30, so the longest mark has to be tested first.
    const double inner = mark % 90 == 0 ? radius - 9 : mark % 30 == 0 ? radius - 6 : radius - 3;
    painter.drawLine(OnCircle(centre, inner, at), OnCircle(centre, radius, at));
    if (mark % 90 == 0) {
      const QString label = QString::number(mark);
      const QPointF place = OnCircle(centre, radius - 18, at);
      const QFontMetrics metrics(small);
      // Moves the baseline's start left by half the label's width and down by about half its
      // ascent, which centres the upright label on its place.
      painter.drawText(place - QPointF(metrics.horizontalAdvance(label) / 2.0, -metrics.ascent() / 2.0 + 1), label);
    }
  }
  // paintEvent writes the figures with this same painter afterwards; without this they would come
  // out in the small font.
  painter.setFont(font());
  painter.setPen(QPen(TextColour, 2.5));
  painter.drawLine(OnCircle(centre, radius + 1, 0), OnCircle(centre, radius - 12, 0));  // lubber line
  // At next to no speed the course has no useful direction, so the arrow is left out. Otherwise it
  // is drawn relative to the heading: course 100 on heading 90 points 10 degrees to port.
  if (mReadings.SpeedOverGround > 0.05)
    Arrow(painter, centre, OnCircle(centre, radius - 12, mReadings.CourseOverGroundDeg - mReadings.HeadingDeg),
          CourseColour);
}

void tInstrumentPanel::PaintWindVane(QPainter& painter, const QRectF& vane) const {
  const QPointF centre = vane.center();
  const double radius = DialRing(painter, vane);
  // The ship seen from above, bow up.
  QPainterPath hull;
  // The bow reaches 0.45 of the radius, short of both wind arrows, whose tips stop at 0.5 and
  // 0.55.
  hull.moveTo(centre + QPointF(0, -radius * 0.45));
  hull.quadTo(centre + QPointF(radius * 0.18, -radius * 0.1), centre + QPointF(radius * 0.12, radius * 0.4));
  hull.lineTo(centre + QPointF(-radius * 0.12, radius * 0.4));
  hull.quadTo(centre + QPointF(-radius * 0.18, -radius * 0.1), centre + QPointF(0, -radius * 0.45));
  painter.setBrush(QColor(255, 255, 255, 90));
  painter.drawPath(hull);
  // Each wind as an arrow from where it comes from towards the ship.
  if (mReadings.TrueWindSpeed > 0.0)
    Arrow(painter, OnCircle(centre, radius - 2, mReadings.TrueWindAngleDeg),
          OnCircle(centre, radius * 0.5, mReadings.TrueWindAngleDeg), TrueWindColour);
  // Drawn last, it covers the true wind's arrow when the angles agree, but the true wind's tip
  // still shows, as it reaches further in.
  if (mReadings.ApparentWindSpeed > 0.0)
    Arrow(painter, OnCircle(centre, radius - 2, mReadings.ApparentWindAngleDeg),
          OnCircle(centre, radius * 0.55, mReadings.ApparentWindAngleDeg), ApparentWindColour);
}
