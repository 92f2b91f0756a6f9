// The sail plan painted with QPainter.
//
//   units and pens     millimetres of the device, colours
//   side view          sails, spars, hull, waterline, centre marks
//   top view           hull, centre line, sails from above, spars, mast sections
//   scale bar
//   info column        sail table, dimensions, title block
//   viewport           fit, zoom and pan
//   screen             the window's layout and picking

#include "SailPlanPainter.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "PlanPainter.h"
#include "Ship.h"
#include "Text1252.h"

namespace {

// --- units and pens -------------------------------------------------------------------------

const QColor Ink(0, 0, 0);
const QColor Canvas(243, 236, 214);     // a sail's fill
const QColor CanvasEdge(70, 60, 50);    // a sail's outline
const QColor Spar(120, 120, 120);
const QColor Highlight(255, 0, 0);
const QColor HighlightFill(255, 214, 214);
const QColor Water(0, 0, 255);
const QColor CentreLine(0, 0, 255);

constexpr double TextPoints = 8.25;   // 11 pixels at 96 dpi, as the construction drawings
constexpr double ThinLine = 0.18;     // mm
constexpr double SailLine = 0.25;     // mm
constexpr double StrongLine = 0.5;    // mm
constexpr double LeastSpar = 0.35;    // mm, a spar thinner than this at scale
constexpr double CentreMark = 2.0;    // mm, radius of the centre marks

// Horizontal resolution stands for both axes. At 96 dpi this gives about 3.78 units per
// millimetre, so every size kept in millimetres goes through here before it reaches the painter.
double PerMm(const QPaintDevice& device) { return device.logicalDpiX() / 25.4; }

// Device units per metre of a drawing's transform.
double DeviceScale(const QTransform& toDevice) { return std::hypot(toDevice.m11(), toDevice.m12()); }

// A pen of `mm` millimetres, never thinner than a device pixel on screen.
QPen Pen(const QPaintDevice& device, const QColor& colour, double mm, Qt::PenStyle style = Qt::SolidLine) {
  // At 96 dpi a ThinLine of 0.18 mm would be 0.68 of a unit, so it is raised to 1; on a 1200 dpi
  // device it comes to about 8.5 units and is kept. The flat cap stops a line exactly at its end
  // points, which lines meant to be measured depend on.
  QPen pen(colour, std::max(mm * PerMm(device), 1.0), style, Qt::FlatCap, Qt::MiterJoin);
  return pen;
}

bool IsFinite(const QPolygonF& polygon) {
  return std::all_of(polygon.begin(), polygon.end(), [](QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); });
}

// Beyond this a device coordinate is not drawn: the raster engine's fixed-point numbers would
// overflow, and it lies far outside any page.
constexpr double DeviceLimit = 1 << 22;

// One point out of range rejects the whole polygon; nothing is clipped to the limit. An empty
// polygon passes, since there is no point to fail the test.
bool IsDrawable(const QPolygonF& polygon) {
  return IsFinite(polygon) &&
         std::all_of(polygon.begin(), polygon.end(), [](QPointF p) { return std::abs(p.x()) < DeviceLimit && std::abs(p.y()) < DeviceLimit; });
}

// Uses whatever pen and brush the caller has set, so one helper serves both the fills without
// outline and the outlines without fill. A polygon that cannot be drawn is left out silently and
// the rest of the plan still appears.
void DrawPolygon(QPainter& painter, const QPolygonF& polygon) {
  if (IsDrawable(polygon)) painter.drawPolygon(polygon);
}

// The user's locale sets the decimal sign. The area text carries no unit because the sail table
// names it in its heading; a place without such a heading has to append it. A missing value
// becomes a dash, not a zero.
QString Metres(double value) { return QLocale().toString(value, 'f', 2) + QStringLiteral(" m"); }
QString SquareMetres(double value) { return QLocale().toString(value, 'f', 1); }
QString Metres(const std::optional<double>& value) { return value ? Metres(*value) : QStringLiteral("–"); }

// A spar as a thick line of its diameter at scale.
void PaintSpar(QPainter& painter, QPointF foot, QPointF head, double diameter, const QTransform& toDevice, bool highlighted) {
  const QPolygonF line = toDevice.map(QPolygonF{foot, head});
  if (!IsDrawable(line)) return;
  // A mast of 0.3 m at 1:50 is drawn 6 mm wide, while a yard of 0.01 m would be 0.2 mm and is
  // widened to 0.35 mm so that it stays visible on paper.
  const double least = LeastSpar * PerMm(*painter.device());
  QPen pen(highlighted ? Highlight : Spar, std::max(diameter * DeviceScale(toDevice), least), Qt::SolidLine, Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(line[0], line[1]);
}

// The classic centre symbol: a circle with two opposite quarters filled, and its name.
void PaintCentreMark(QPainter& painter, QPointF at, const QString& name) {
  // A NaN passes every "greater than" test, so finiteness has to be checked separately before the
  // limit.
  if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || std::abs(at.x()) > DeviceLimit || std::abs(at.y()) > DeviceLimit)
    return;
  const QPaintDevice& device = *painter.device();
  const double r = CentreMark * PerMm(device);
  const QRectF box(at - QPointF(r, r), QSizeF(2 * r, 2 * r));
  painter.setPen(Pen(device, Ink, ThinLine));
  painter.setBrush(Qt::white);
  painter.drawEllipse(box);
  painter.setBrush(Ink);
  // Pie angles count in sixteenths of a degree, anticlockwise from three o'clock. The two calls
  // fill the upper right and the lower left quarter over the white disc.
  painter.drawPie(box, 0, 90 * 16);
  painter.drawPie(box, 180 * 16, 90 * 16);
  painter.setBrush(Qt::NoBrush);
  painter.setFont(PlanSheetFont());
  painter.drawText(at + QPointF(1.5 * r, -0.5 * r), name);
}

}  // namespace

// The size is in points, so the text keeps its physical size on any device. Metrics must therefore
// be built with the device painted on, otherwise measured widths and drawn text disagree.
QFont PlanSheetFont(bool bold) {
  QFont font = PlanFont();
  font.setPointSizeF(TextPoints);
  font.setBold(bold);
  return font;
}

// Six significant digits without trailing zeros: 50 gives "1:50" and 33.33333333 gives
// "1:33.3333". The C locale keeps the decimal point whatever the user's language.
QString ScaleText(double denominator) { return QStringLiteral("1:") + QLocale::c().toString(denominator, 'g', 6); }

// --- side view ------------------------------------------------------------------------------

void PaintSailPlanDrawing(QPainter& painter, const tSailPlanGeometry& plan, const QTransform& toDevice,
                          const tShipPart* highlighted) {
  const QPaintDevice& device = *painter.device();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);

  // Every fill first, the highlighted one last, then every outline: no sail hides another's edge.
  const tSailShape* highlightedSail = nullptr;
  painter.setPen(Qt::NoPen);
  painter.setBrush(Canvas);
  for (const tSailShape& sail : plan.Sails) {
    // Parts are matched by address, so `highlighted` must point into the same ship the geometry
    // was made from. The sail is remembered even when furled, because its red edge is drawn later
    // in either case.
    if (sail.Sail == highlighted) highlightedSail = &sail;
    if (sail.Setting != tSailSetting::Furled && sail.Sail != highlighted) DrawPolygon(painter, toDevice.map(sail.Outline));
  }
  painter.setBrush(HighlightFill);
  if (highlightedSail && highlightedSail->Setting != tSailSetting::Furled)
    DrawPolygon(painter, toDevice.map(highlightedSail->Outline));
  painter.setBrush(Qt::NoBrush);
  for (const tSailShape& sail : plan.Sails) {
    // A furled sail gets no fill above and a dashed outline here, so its place in the rig shows
    // without hiding what is behind it.
    painter.setPen(Pen(device, CanvasEdge, SailLine, sail.Setting == tSailSetting::Furled ? Qt::DashLine : Qt::SolidLine));
    DrawPolygon(painter, toDevice.map(sail.Outline));
  }

  // Spars come after the canvas so that masts and yards stay visible across the sails. The test is
  // on the mast a spar belongs to, so highlighting a mast colours all spars that name it.
  for (const tSparShape& spar : plan.Spars)
    PaintSpar(painter, spar.Foot, spar.Head, spar.Diameter, toDevice, spar.Mast == highlighted);

  if (plan.HasHull) {
    // The bottom as the lower half of an ellipse from end to end, then the ends and the deck.
    const double length = plan.HullLength, height = plan.HullHeight;
    // Coordinates are metres with z upwards, while arcTo assumes y downwards, so the negative
    // sweep runs through z = 0, the keel. For a hull 20 m long and 4 m high the path starts at (0,
    // 2), dips to (10, 0), rises to (20, 2), then goes to (20, 4) and (0, 4) and closes.
    QPainterPath hull(QPointF(0.0, height / 2));
    hull.arcTo(QRectF(0.0, 0.0, length, height), 180.0, -180.0);
    hull.lineTo(length, height);
    hull.lineTo(0.0, height);
    hull.closeSubpath();
    const QPainterPath drawn = toDevice.map(hull);
    const QRectF bounds = drawn.boundingRect();
    // The bounding box stands in for the curve: if its corners are drawable, so is everything
    // inside it.
    if (IsDrawable(QPolygonF(bounds))) {
      painter.setPen(QPen(Ink, std::max(plan.HullThickness * DeviceScale(toDevice), LeastSpar * PerMm(device)),
                          Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
      // The white fill covers the parts of spars and sails that lie within the hull, which is why
      // the hull must be painted after them.
      painter.setBrush(Qt::white);
      painter.drawPath(drawn);
    }
  }

  // The highlighted sail's edge over everything in front of it.
  if (highlightedSail) {
    painter.setPen(Pen(device, Highlight, StrongLine));
    painter.setBrush(Qt::NoBrush);
    DrawPolygon(painter, toDevice.map(highlightedSail->Outline));
  }

  // Draught is a height above the keel at z = 0, so the waterline has no meaning without a hull.
  // The line runs 3 mm beyond the drawing on both sides, a length on paper that does not change
  // with the scale.
  if (!plan.Extents.IsEmpty() && plan.HasHull) {
    const double reach = 3.0 * PerMm(device);
    const QPolygonF water = toDevice.map(QPolygonF{QPointF(plan.Extents.Left, plan.Draught), QPointF(plan.Extents.Right, plan.Draught)});
    if (IsDrawable(water)) {
      painter.setPen(Pen(device, Water, ThinLine, Qt::DashLine));
      painter.drawLine(water[0] - QPointF(reach, 0.0), water[1] + QPointF(reach, 0.0));
      painter.setFont(PlanSheetFont());
      const QFontMetricsF metrics(painter.font(), &device);
      painter.setPen(Water);
      // The text ends flush with the right end of the extended line. Lifting it by the descent and
      // one more unit keeps the letters clear of the dashes.
      painter.drawText(water[1] + QPointF(reach - metrics.horizontalAdvance(QStringLiteral("WL")), -metrics.descent() - 1.0),
                       QStringLiteral("WL"));
    }
  }
  // The centre marks come last so that neither hull nor sails cover them. They keep their size in
  // millimetres at any scale; a centre that is not known is left out.
  if (plan.CentreOfEffort) PaintCentreMark(painter, toDevice.map(*plan.CentreOfEffort), QStringLiteral("CE"));
  if (plan.CentreOfLateralResistance)
    PaintCentreMark(painter, toDevice.map(*plan.CentreOfLateralResistance), QStringLiteral("CLR"));
  painter.restore();
}

// --- top view -------------------------------------------------------------------------------

void PaintDeckPlanDrawing(QPainter& painter, const tDeckPlanGeometry& plan, const QTransform& toDevice,
                          const tShipPart* highlighted) {
  const QPaintDevice& device = *painter.device();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (plan.HasHull) {
    QPainterPath hull;
    hull.addEllipse(QRectF(0.0, -plan.Beam / 2, plan.HullLength, plan.Beam));
    const QPainterPath drawn = toDevice.map(hull);
    // This check also covers the centre line, whose two ends lie on the ellipse itself.
    if (IsDrawable(QPolygonF(drawn.boundingRect()))) {
      painter.setPen(Pen(device, Ink, 2 * ThinLine));
      painter.setBrush(Qt::white);
      painter.drawPath(drawn);
      const QPolygonF centre = toDevice.map(QPolygonF{QPointF(0.0, 0.0), QPointF(plan.HullLength, 0.0)});
      painter.setPen(Pen(device, CentreLine, ThinLine, Qt::DashDotLine));
      painter.drawLine(centre[0], centre[1]);
    }
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(Pen(device, CanvasEdge, ThinLine));
  // Seen from above the sails are outlines without fill, so the hull and its centre line stay
  // readable beneath them.
  for (const QPolygonF& sail : plan.Sails) DrawPolygon(painter, toDevice.map(sail));
  for (const tSparShape& spar : plan.Spars)
    PaintSpar(painter, spar.Foot, spar.Head, spar.Diameter, toDevice, spar.Mast == highlighted);
  // Halved because it is compared with a radius: a mast section is at least LeastSpar across, the
  // same lower limit as for a spar's width.
  const double least = LeastSpar * PerMm(device) / 2;
  for (const tDeckPlanGeometry::tMastSection& mast : plan.Masts) {
    const QPointF centre = toDevice.map(mast.Centre);
    if (!IsDrawable(QPolygonF{centre})) continue;
    const double radius = std::max(mast.Diameter / 2 * DeviceScale(toDevice), least);
    painter.setPen(Pen(device, Ink, ThinLine));
    painter.setBrush(mast.Mast == highlighted ? Highlight : Spar);
    painter.drawEllipse(centre, radius, radius);
  }
  painter.restore();
}

// --- scale bar ------------------------------------------------------------------------------

void PaintScaleBar(QPainter& painter, QPointF leftEnd, double deviceLength, int metres) {
  // Written as a negated comparison so that a NaN length is refused as well. At least one metre is
  // needed because the length is divided by `metres` below.
  if (!(deviceLength > 0.0) || deviceLength > DeviceLimit || metres < 1) return;
  const QPaintDevice& device = *painter.device();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  const double height = 1.2 * PerMm(device);
  const double step = deviceLength / metres;
  painter.setPen(Qt::NoPen);
  painter.setBrush(Ink);
  // Every second metre is filled, beginning with the first: for 10 m those starting at 0, 2, 4, 6
  // and 8. The bar stands on `leftEnd`, so that point is its lower left corner.
  for (int m = 0; m < metres; m += 2) painter.drawRect(QRectF(leftEnd.x() + m * step, leftEnd.y() - height, step, height));
  painter.setPen(Pen(device, Ink, ThinLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(leftEnd.x(), leftEnd.y() - height, deviceLength, height));
  // The bar's measured edge, from 0 to its length.
  painter.drawLine(leftEnd, leftEnd + QPointF(deviceLength, 0.0));
  painter.setFont(PlanSheetFont());
  const QFontMetricsF metrics(painter.font(), &device);
  const double below = leftEnd.y() + metrics.ascent() + 0.8 * PerMm(device);
  const auto label = [&](double x, const QString& text) {
    painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2, below), text);
  };
  label(leftEnd.x(), QStringLiteral("0"));
  // The middle is labelled when it falls on a whole metre: a bar of 10 gets a 5, a bar of 5 gets
  // no middle label.
  if (metres % 2 == 0) label(leftEnd.x() + deviceLength / 2, QString::number(metres / 2));
  // Centred by the width of the number alone, so the digits sit under the bar's end and the unit
  // hangs out to the right.
  painter.drawText(QPointF(leftEnd.x() + deviceLength - metrics.horizontalAdvance(QString::number(metres)) / 2, below),
                   QStringLiteral("%1 m").arg(metres));
  painter.restore();
}

// --- info column ----------------------------------------------------------------------------

namespace {

QString SettingText(const tSailShape& sail) {
  switch (sail.Setting) {
    case tSailSetting::Full: return QStringLiteral("set");
    case tSailSetting::Furled: return QStringLiteral("furled");
    case tSailSetting::Reefed: break;
  }
  // Reached by reefed sails, whose case leaves the switch instead of returning.
  return sail.Reefs == 1 ? QStringLiteral("1 reef") : QStringLiteral("%1 reefs").arg(sail.Reefs);
}

constexpr double CellGap = 3.0;     // mm between columns
constexpr double BlockGap = 1.0;    // lines between the blocks
constexpr double TitlePadding = 2.0;  // mm inside the title block's frame

}  // namespace

tPlanInfoColumn::tPlanInfoColumn(const tShip& ship, const tSailPlanGeometry& plan, const tPlanTitle& title,
                                 const QPaintDevice& device)
    : mPerMm(PerMm(device)) {
  // Widths are measured for the device here and reused when painting, so the column must be
  // painted on a device of the same resolution.
  const QFontMetricsF metrics(PlanSheetFont(), &device);
  const QFontMetricsF bold(PlanSheetFont(true), &device);
  mLine = metrics.height() * 1.35;
  double total = 0.0;
  for (const tSailShape& sail : plan.Sails) {
    mSails.push_back({{FromWindows1252(sail.Sail->Name), SettingText(sail), SquareMetres(sail.AreaSet)}});
    // The total adds unrounded areas and can differ from the sum of the printed figures: two sails
    // of 10.04 show as 10.0 each and 20.1 together.
    total += sail.AreaSet;
  }
  mSailTotal = SquareMetres(total);

  const tShipDimensions dimensions = ShipDimensions(ship, plan);
  mDimensions = {{{QStringLiteral("Length over all"), {}, Metres(dimensions.LengthOverAll)}},
                 {{QStringLiteral("Length on deck"), {}, Metres(dimensions.LengthOnDeck)}},
                 {{QStringLiteral("Beam"), {}, Metres(dimensions.Beam)}},
                 {{QStringLiteral("Draught"), {}, Metres(dimensions.Draught)}}};
  for (const auto& mast : dimensions.MastHeights)
    mDimensions.push_back({{mast.Name + QStringLiteral(" above water"), {}, Metres(mast.AboveWaterline)}});
  mDimensions.push_back({{QStringLiteral("Sail area"), {},
                          dimensions.SailArea ? SquareMetres(*dimensions.SailArea) + QStringLiteral(" m²") : QStringLiteral("–")}});

  // The first entry is measured and painted in bold by its index, so the ship's name must stay in
  // front.
  mTitle = {FromWindows1252(ship.Name),
            QStringLiteral("File  ") + (title.FileName.isEmpty() ? QStringLiteral("not saved") : QFileInfo(title.FileName).fileName()),
            QStringLiteral("Scale  ") + title.Scale,
            QStringLiteral("Date  ") + title.Date.toString(Qt::ISODate), QStringLiteral("Velaquin")};

  const QList<tRow> headers = {{{QStringLiteral("Sail"), QStringLiteral("Set"), QStringLiteral("Area m²")}},
                               {{QStringLiteral("Total set"), {}, mSailTotal}}};
  // Heading and total row share the columns with the sails, so they are measured with them. The
  // cast gives both pointers the same const type, which the braced list needs.
  for (const QList<tRow>* rows : {&headers, static_cast<const QList<tRow>*>(&mSails)})
    for (const tRow& row : *rows)
      for (int c = 0; c < 3; ++c) mColumnWidths[c] = std::max(mColumnWidths[c], metrics.horizontalAdvance(row.Cells[c]));
  const double gap = CellGap * mPerMm;
  double width = mColumnWidths[0] + mColumnWidths[1] + mColumnWidths[2] + 2 * gap;
  // A dimension row has an empty middle cell, so its label may run across the second column. It
  // needs room for label, gap and value, not for the three table columns.
  for (const tRow& row : mDimensions)
    width = std::max(width, metrics.horizontalAdvance(row.Cells[0]) + gap + metrics.horizontalAdvance(row.Cells[2]));
  for (int k = 0; k < mTitle.size(); ++k)
    mTitleWidth = std::max(mTitleWidth, (k == 0 ? bold : metrics).horizontalAdvance(mTitle[k]));
  mTitleWidth += 2 * TitlePadding * mPerMm;
  width = std::max(width, mTitleWidth);
  // Heading, rows, total; a gap; heading, rows; a gap; the title block.
  const double lines = 1 + mSails.size() + 1 + BlockGap + 1 + mDimensions.size() + BlockGap;
  // The height at which nothing has to be left out. With 5 sails and one mast there are 6
  // dimension rows, so 1 + 5 + 1 + 1 + 1 + 6 + 1 = 16 lines, then the title's 5 lines and its
  // padding above and below.
  mSize = {width, lines * mLine + mTitle.size() * mLine + 2 * TitlePadding * mPerMm};
}

void tPlanInfoColumn::Paint(QPainter& painter, QPointF topLeft, double height) const {
  const QPaintDevice& device = *painter.device();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setFont(PlanSheetFont());
  const QFontMetricsF metrics(painter.font(), &device);
  const double width = mSize.width();
  const double gap = CellGap * mPerMm;
  const QPen rule = Pen(device, Ink, ThinLine);
  // Both helpers below share this cursor. A row moves it down one line and a rule is drawn where
  // it stands, so calling ruleAbove after a row puts the rule between that row and the next.
  double y = topLeft.y();
  // Text of a row sits on a baseline a little above the row's bottom.
  const auto row = [&](const QString cells[3]) {
    // Centres the text's ascent and descent in the line. For a line of 20, ascent 12 and descent 4
    // the baseline is 14 down and the text fills 2 to 18.
    const double baseline = y + (mLine + metrics.ascent() - metrics.descent()) / 2;
    painter.drawText(QPointF(topLeft.x(), baseline), cells[0]);
    painter.drawText(QPointF(topLeft.x() + mColumnWidths[0] + gap, baseline), cells[1]);
    painter.drawText(QPointF(topLeft.x() + width - metrics.horizontalAdvance(cells[2]), baseline), cells[2]);
    y += mLine;
  };
  const auto ruleAbove = [&] {
    painter.setPen(rule);
    painter.drawLine(QPointF(topLeft.x(), y), QPointF(topLeft.x() + width, y));
    // Text is drawn with the pen's colour, so the pen goes back to plain ink for the rows that
    // follow.
    painter.setPen(Ink);
  };
  painter.setPen(Ink);

  // Sail rows that do not fit above the dimensions and the title block are summed up.
  const double fixedLines = 1 + 1 + BlockGap + 1 + mDimensions.size() + BlockGap + mTitle.size();
  const double titleFrame = 2 * TitlePadding * mPerMm;
  const auto room = static_cast<qsizetype>(std::floor((height - titleFrame) / mLine - fixedLines));
  qsizetype shown = mSails.size();
  // One line is given up for the "more" row. With room for 4 lines and 6 sails, 3 are listed and
  // the fourth line reads "… 3 more". A negative room lists none.
  if (room < mSails.size()) shown = std::max<qsizetype>(room - 1, 0);

  const QString header[3] = {QStringLiteral("Sail"), QStringLiteral("Set"), QStringLiteral("Area m²")};
  row(header);
  ruleAbove();
  for (qsizetype k = 0; k < shown; ++k) row(mSails[k].Cells);
  if (shown < mSails.size()) {
    const QString more[3] = {QStringLiteral("… %1 more").arg(mSails.size() - shown), {}, {}};
    row(more);
  }
  ruleAbove();
  // The total comes from the constructor and still includes the sails summed up above.
  const QString total[3] = {QStringLiteral("Total set"), {}, mSailTotal};
  row(total);
  y += BlockGap * mLine;

  const QString dimensionsHeader[3] = {QStringLiteral("Dimensions"), {}, {}};
  row(dimensionsHeader);
  ruleAbove();
  for (const tRow& dimension : mDimensions) row(dimension.Cells);
  y += BlockGap * mLine;

  // The title block at the foot of the column, framed.
  const double titleHeight = mTitle.size() * mLine + titleFrame;
  // Normally the block ends at the foot of the given height. If the rows already reach further
  // down, it follows them and runs past that height instead of covering them.
  y = std::max(y, topLeft.y() + height - titleHeight);
  const QRectF frame(topLeft.x() + width - mTitleWidth, y, mTitleWidth, titleHeight);
  painter.setPen(Pen(device, Ink, 2 * ThinLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame);
  painter.setPen(Ink);
  double baseline = y + TitlePadding * mPerMm + (mLine + metrics.ascent() - metrics.descent()) / 2;
  for (int k = 0; k < mTitle.size(); ++k) {
    painter.setFont(PlanSheetFont(k == 0));
    painter.drawText(QPointF(frame.left() + TitlePadding * mPerMm, baseline), mTitle[k]);
    baseline += mLine;
  }
  painter.restore();
}

// --- viewport -------------------------------------------------------------------------------

namespace {

// A drawing of no width or height still gets a scale: it is fitted as if a metre each way.
tPlanBox Padded(const tPlanBox& extents) {
  tPlanBox box = extents;
  const QPointF centre((box.Left + box.Right) / 2, (box.Bottom + box.Top) / 2);
  box.Include(centre, 0.5);
  return box;
}

constexpr double FitMargin = 16.0;  // device units around the fitted drawing

}  // namespace

// Maps metres to device units. The tighter direction decides the fit: an area of 832 by 632 leaves
// 800 by 600 inside the margins, so a drawing of 40 by 20 m gets min(20, 30) = 20 units per metre
// before the zoom is applied. Callers must handle the empty result.
std::optional<QTransform> ViewportTransform(const tPlanViewport& viewport, const tPlanBox& extents, const QRectF& area) {
  if (extents.IsEmpty() || !std::isfinite(extents.Width()) || !std::isfinite(extents.Height())) return std::nullopt;
  const tPlanBox box = Padded(extents);
  const double fit = std::min((area.width() - 2 * FitMargin) / box.Width(), (area.height() - 2 * FitMargin) / box.Height());
  const double scale = fit * std::clamp(viewport.Zoom, MinimumPlanZoom, MaximumPlanZoom);
  // An area no larger than its two margins gives a scale of zero or less, and there is then
  // nothing sensible to draw or invert.
  if (!std::isfinite(scale) || !(scale > 0.0)) return std::nullopt;
  // With no centre set the view follows the middle of the drawing, even when its extents change.
  // Once zoomed or panned, the centre is a fixed point in metres.
  const QPointF centre = viewport.Centre.value_or(QPointF((box.Left + box.Right) / 2, (box.Bottom + box.Top) / 2));
  if (!std::isfinite(centre.x()) || !std::isfinite(centre.y())) return std::nullopt;
  // Heights upwards: z is drawn at -z.
  return QTransform(scale, 0.0, 0.0, -scale, area.center().x() - scale * centre.x(), area.center().y() + scale * centre.y());
}

tPlanViewport ZoomedAt(const tPlanViewport& viewport, const tPlanBox& extents, const QRectF& area, QPointF at,
                       double factor) {
  const std::optional<QTransform> before = ViewportTransform(viewport, extents, area);
  if (!before || !std::isfinite(factor) || !(factor > 0.0)) return viewport;
  tPlanViewport zoomed = viewport;
  // The clamped value is what gets stored, so turning the wheel on past a limit does not pile up
  // zoom that must be undone later.
  zoomed.Zoom = std::clamp(viewport.Zoom * factor, MinimumPlanZoom, MaximumPlanZoom);
  // The old scale already contains the clamped old zoom, so that same clamped value is divided out
  // before the new one goes in.
  const double scale = DeviceScale(*before) * zoomed.Zoom / std::clamp(viewport.Zoom, MinimumPlanZoom, MaximumPlanZoom);
  // The point under `at` stays there: the centre moves towards it by what the zoom takes away.
  const QPointF under = before->inverted().map(at);
  const QPointF offset = at - area.center();  // device, y down
  // With the area's centre at 400, the view centred on 20 m and the scale going from 20 to 40, a
  // cursor at 600 is over 30 m. The new centre is 30 - 200 / 40 = 25, and 400 + 40 * (30 - 25) is
  // 600 again. The vertical sign is reversed because z points up.
  zoomed.Centre = QPointF(under.x() - offset.x() / scale, under.y() + offset.y() / scale);
  return zoomed;
}

tPlanViewport PannedBy(const tPlanViewport& viewport, const tPlanBox& extents, const QRectF& area, QPointF by) {
  const std::optional<QTransform> transform = ViewportTransform(viewport, extents, area);
  if (!transform || !std::isfinite(by.x()) || !std::isfinite(by.y())) return viewport;
  tPlanViewport panned = viewport;
  // The point that was `by` before the middle becomes the new middle, so the drawing follows the
  // pointer: at 20 units per metre a drag of 100 to the right moves the centre 5 m to the left.
  panned.Centre = transform->inverted().map(area.center() - by);
  return panned;
}

// --- screen ---------------------------------------------------------------------------------

namespace {

constexpr double ColumnMargin = 10.0;  // device units around the column

}  // namespace

tSailPlanScreen::tSailPlanScreen(const tShip& ship, const tPlanTitle& title, QSize size, const QPaintDevice& device)
    : mGeometry(SailPlanGeometry(ship)), mColumn(ship, mGeometry, title, device), mSize(size) {
  // A window of 1000 with a column of 230 leaves 750 for the drawing. One narrower than the column
  // leaves no width, so no transform exists and the column is painted alone.
  const double columnLeft = std::max(0.0, size.width() - mColumn.Size().width() - 2 * ColumnMargin);
  mArea = QRectF(0.0, 0.0, columnLeft, size.height());
}

void tSailPlanScreen::Paint(QPainter& painter, const tPlanViewport& viewport, const tShipPart* highlighted) const {
  painter.fillRect(QRect(QPoint(), mSize), Qt::white);
  if (const std::optional<QTransform> toDevice = Transform(viewport)) {
    painter.save();
    // A drawing zoomed beyond its area would otherwise run under the info column.
    painter.setClipRect(mArea);
    PaintSailPlanDrawing(painter, mGeometry, *toDevice, highlighted);
    const double perMm = PerMm(*painter.device());
    // The bar stands for 10 m at the current zoom, so its length is taken from the transform,
    // while its distance from the corner stays at 8 mm.
    PaintScaleBar(painter, mArea.bottomLeft() + QPointF(8 * perMm, -8 * perMm), 10.0 * DeviceScale(*toDevice), 10);
    painter.restore();
  }
  mColumn.Paint(painter, QPointF(mArea.right() + ColumnMargin, ColumnMargin), mSize.height() - 2 * ColumnMargin);
}

const tShipPart* tSailPlanScreen::PartAt(QPointF point, const tPlanViewport& viewport) const {
  const std::optional<QTransform> toDevice = Transform(viewport);
  if (!toDevice || !mArea.contains(point)) return nullptr;
  constexpr double reach = 4.0;  // device units around a spar
  // The point goes back to metres through the transform used for painting, so picking matches the
  // screen as long as both get the same viewport. The reach is divided by the scale to stay 4
  // units on screen: 0.2 m at 20 units per metre.
  return PickInSailPlan(mGeometry, toDevice->inverted().map(point), reach / DeviceScale(*toDevice));
}

QImage PaintSailPlanImage(const tShip& ship, const tShipPart* highlighted, QSize size, const tPlanTitle& title,
                          const tPlanViewport& viewport) {
  QImage image(size, QImage::Format_RGB32);
  // An empty size or a failed allocation gives a null image, which a painter cannot be opened on;
  // the caller receives it as it is.
  if (image.isNull()) return image;
  QPainter painter(&image);
  tSailPlanScreen(ship, title, size, image).Paint(painter, viewport, highlighted);
  return image;
}
