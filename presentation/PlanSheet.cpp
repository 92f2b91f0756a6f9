// The sail plan to scale on paper.
//
//   paper and scale
//   tiling
//   sheet layout and painting
//   pages: the sheet clipped to each page, overlap marks, the page's place
//   files: PDF and SVG

#include "PlanSheet.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "Ship.h"
#include "Text1252.h"

// --- paper and scale ------------------------------------------------------------------------

namespace {

// One row ties a paper's enum value to its printed name, Qt's page size id and its dimensions, so
// the lookups below read the same table.
struct tPaperEntry {
  tPaper Paper;
  const char* Name;
  QPageSize::PageSizeId Id;
  QSizeF Size;  // mm, upright
};

// The order here is the order PaperNames returns.
const tPaperEntry Papers[] = {
    {tPaper::A4, "A4", QPageSize::A4, {210.0, 297.0}},
    {tPaper::A3, "A3", QPageSize::A3, {297.0, 420.0}},
    {tPaper::A2, "A2", QPageSize::A2, {420.0, 594.0}},
};

// The result of the search is dereferenced without a test, so a value added to tPaper needs its
// row in Papers before it is passed here.
const tPaperEntry& Entry(tPaper paper) {
  return *std::find_if(std::begin(Papers), std::end(Papers), [paper](const tPaperEntry& e) { return e.Paper == paper; });
}

// Both bounds are allowed. They limit the denominator, so the largest drawing has the smallest
// number: 1:1 is the upper end and 1:100000 the lower.
constexpr double LargestScale = 1.0, SmallestScale = 100000.0;  // the N of 1:N

// An empty string means the scale can be used. NaN and infinity fail the isfinite test, zero and
// negative values fall below LargestScale.
QString ScaleProblem(double scale) {
  if (std::isfinite(scale) && scale >= LargestScale && scale <= SmallestScale) return {};
  return QStringLiteral("%1 is not a scale to print at").arg(ScaleText(scale));
}

}  // namespace

QStringList PaperNames() {
  QStringList names;
  for (const tPaperEntry& entry : Papers) names << QLatin1String(entry.Name);
  return names;
}

// Case is ignored but blanks are not: "a3" finds A3, " A3" finds nothing.
std::optional<tPaper> PaperByName(const QString& name) {
  for (const tPaperEntry& entry : Papers)
    if (name.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0) return entry.Paper;
  return std::nullopt;
}

QString PaperName(tPaper paper) { return QLatin1String(Entry(paper).Name); }
QPageSize::PageSizeId PaperPageSize(tPaper paper) { return Entry(paper).Id; }
QSizeF PaperSize(tPaper paper) { return Entry(paper).Size; }

const QList<double>& StandardScales() {
  static const QList<double> scales = {25.0, 48.0, 50.0, 72.0, 96.0, 100.0};
  return scales;
}

// Takes "1:50", "1: 50" or plain "50", each giving 50. The C locale makes the decimal sign a point
// whatever the user's settings, and a number outside the printable range gives nothing, just like
// text that is no number.
std::optional<double> ParseScale(const QString& text) {
  QString number = text.trimmed();
  if (number.startsWith(QLatin1String("1:"))) number = number.mid(2).trimmed();
  bool ok = false;
  const double denominator = QLocale::c().toDouble(number, &ok);
  if (!ok || !ScaleProblem(denominator).isEmpty()) return std::nullopt;
  return denominator;
}

// --- tiling ---------------------------------------------------------------------------------

namespace {

// The cap keeps the casts to int in Turned within range. The product of two capped sides can still
// reach 1e12, which is why pages are counted in doubles until the limit has been checked.
constexpr double LargestCount = 1e6;  // pages along one side counted at most

// Pages along one side: one when the sheet fits, else as many as the overlapping steps need.
double PagesAlong(double sheet, double printable) {
  // Needed apart from the formula, which would give zero pages or fewer for a sheet no longer than
  // the overlap. Beyond it, n pages cover n steps plus one overlap: if 200 mm were printable with
  // 10 mm overlapping, 390 mm would take 380 / 190 = 2 pages and 391 mm would take 3.
  if (sheet <= printable) return 1.0;
  return std::min(std::ceil((sheet - TileOverlap) / (printable - TileOverlap)), LargestCount);
}

// `page` must already be turned the way it will be printed; `landscape` is merely recorded and
// swaps nothing here.
tTiling Turned(QSizeF sheet, QSizeF page, bool landscape) {
  tTiling tiling;
  tiling.Landscape = landscape;
  tiling.Page = page;
  tiling.Printable = page - QSizeF(2 * PageMargin, 2 * PageMargin);
  tiling.Columns = static_cast<int>(PagesAlong(sheet.width(), tiling.Printable.width()));
  tiling.Rows = static_cast<int>(PagesAlong(sheet.height(), tiling.Printable.height()));
  return tiling;
}

}  // namespace

// The result is in the sheet's millimetres: the point that falls on the top-left corner of that
// page's printable area. Rows and columns count from 0, and a step is one overlap shorter than the
// printable side, so neighbours repeat that strip.
QPointF tTiling::Origin(int row, int column) const {
  return {column * (Printable.width() - TileOverlap), row * (Printable.height() - TileOverlap)};
}

// Zero is a valid size and tiles as one page; negative, infinite and NaN sizes are refused before
// they reach the page arithmetic.
bool IsSheetSize(QSizeF sheet) {
  return std::isfinite(sheet.width()) && std::isfinite(sheet.height()) && sheet.width() >= 0.0 && sheet.height() >= 0.0;
}

// Keeps the page as the device has it, unlike TileSheet, which picks the orientation. A square
// page counts as upright.
std::optional<tTiling> TileSheetOnPage(QSizeF sheet, QSizeF page) {
  if (!IsSheetSize(sheet)) return std::nullopt;
  return Turned(sheet, page, page.width() > page.height());
}

std::optional<tTiling> TileSheet(QSizeF sheet, QSizeF paperUpright) {
  if (!IsSheetSize(sheet)) return std::nullopt;
  const tTiling landscape = Turned(sheet, paperUpright.transposed(), true);
  const tTiling upright = Turned(sheet, paperUpright, false);
  // Counted in doubles: a huge sheet's count does not fit an int.
  const auto count = [](const tTiling& t) { return double(t.Columns) * t.Rows; };
  // The strict comparison gives a tie to landscape: a sheet that fits on one page either way is
  // printed landscape.
  return count(upright) < count(landscape) ? upright : landscape;
}

// Returns an empty string when the count is acceptable. Counts from LargestCount up are worded as
// "millions of", because a side may have been capped there and the exact figure would be false.
QString TooManyPagesMessage(const tTiling& tiling, double scale, const QString& paper) {
  const double pages = double(tiling.Columns) * tiling.Rows;
  if (pages <= MaximumSheetPages) return {};
  return QStringLiteral("the drawing at %1 would take %2 pages of %3, more than the %4 it may take; choose a smaller "
                        "scale or a larger paper")
      .arg(ScaleText(scale), pages >= LargestCount ? QStringLiteral("millions of") : QString::number(pages, 'f', 0), paper)
      .arg(MaximumSheetPages);
}

// --- sheet ----------------------------------------------------------------------------------

namespace {

constexpr double SheetPadding = 2.0;   // mm around the sheet's content
constexpr double ViewGap = 8.0;        // mm between the views and before the scale bar
constexpr double ColumnGap = 10.0;     // mm between the drawings and the column
constexpr double BarHeight = 1.2;      // mm, as PaintScaleBar draws it

}  // namespace

// Lays the sheet out once, in millimetres from its top-left corner; Paint just reads the result.
// Text is measured on `device`, so the sheet must be painted at that device's resolution. mColumn
// is built from mSide, so mSide has to be declared before it in the class. At 1:50, mMmPerMetre is
// 1000 / 50 = 20.
tPlanSheet::tPlanSheet(const tShip& ship, const tShipPart* highlighted, double scaleDenominator, const tPlanTitle& title,
                       const QPaintDevice& device)
    : mSide(SailPlanGeometry(ship)),
      mTop(DeckPlanGeometry(ship)),
      mColumn(ship, mSide, title, device),
      mHighlighted(highlighted),
      mPerMm(device.logicalDpiX() / 25.4),
      mMmPerMetre(1000.0 / scaleDenominator) {
  const double line = QFontMetricsF(PlanSheetFont(), &device).height() * 1.4 / mPerMm;  // mm
  // Both views are placed from one common left edge and width, so a point along the ship lies at
  // the same distance across the paper in the sail plan and in the deck plan.
  tPlanBox across = mSide.Extents;
  across.Include(mTop.Extents);
  mLeft = across.IsEmpty() ? 0.0 : across.Left;
  const double drawingWidth = across.Width() * mMmPerMetre;
  double y = SheetPadding;
  // A view without extents gets neither room nor caption. Paint repeats these tests, so the two
  // must stay in step.
  if (!mSide.Extents.IsEmpty()) {
    // The caption's line is added first: the stored corner is that of the drawing, and the caption
    // stands above it.
    y += line;
    mSideTopLeft = {SheetPadding, y};
    mSideTop = mSide.Extents.Top;
    y += mSide.Extents.Height() * mMmPerMetre + ViewGap;
  }
  if (!mTop.Extents.IsEmpty()) {
    y += line;
    mTopTopLeft = {SheetPadding, y};
    mTopTop = mTop.Extents.Top;
    y += mTop.Extents.Height() * mMmPerMetre + ViewGap;
  }
  mScaleBar = {SheetPadding, y + BarHeight};
  const double leftHeight = mScaleBar.y() + line + SheetPadding;
  // With no drawing, or a very narrow one, the scale bar sets the width, so the column cannot
  // overlap it.
  const double leftWidth = std::max(drawingWidth, ScaleBarLength());
  const QSizeF column = mColumn.Size() / mPerMm;
  mColumnTopLeft = {SheetPadding + leftWidth + ColumnGap, SheetPadding};
  // leftHeight already holds the top padding because y started from it; the column's height does
  // not, hence the two paddings added there. Paint subtracts the same two when it passes the
  // column its height.
  mSize = {mColumnTopLeft.x() + column.width() + SheetPadding, std::max(leftHeight, column.height() + 2 * SheetPadding)};
}

// `origin` is in device units and is where the sheet's top-left corner falls. It may lie outside
// the page: PaintSheetPages calls this once per page with a shifted origin and lets the clip
// select the part.
void tPlanSheet::Paint(QPainter& painter, QPointF origin) const {
  const auto at = [&](QPointF mm) { return origin + mm * mPerMm; };
  const double unit = mMmPerMetre * mPerMm;  // device units per metre
  const auto viewTransform = [&](QPointF topLeft, double top) {
    const QPointF corner = at(topLeft);
    // Maps the model point (mLeft, top) to the view's corner and turns the vertical axis over, as
    // the model's grows upwards and the device's downwards. With top = 12, a height of 12 lands on
    // corner.y() and a height of 2 lands 10 * unit below it.
    return QTransform(unit, 0.0, 0.0, -unit, corner.x() - mLeft * unit, corner.y() + top * unit);
  };
  painter.save();
  painter.setFont(PlanSheetFont());
  painter.setPen(Qt::black);
  // drawText takes a baseline, so the font's descent is added to keep the lowest strokes 1.5 mm
  // clear of the drawing.
  const double captionLift = 1.5 * mPerMm + QFontMetricsF(painter.font(), painter.device()).descent();
  if (!mSide.Extents.IsEmpty()) {
    painter.drawText(at(mSideTopLeft) - QPointF(0.0, captionLift), QStringLiteral("Sail plan, %1").arg(ScaleText(1000.0 / mMmPerMetre)));
    PaintSailPlanDrawing(painter, mSide, viewTransform(mSideTopLeft, mSideTop), mHighlighted);
  }
  if (!mTop.Extents.IsEmpty()) {
    // The sail plan has been drawn with this painter in between, so the caption's font and pen are
    // set again.
    painter.setFont(PlanSheetFont());
    painter.setPen(Qt::black);
    painter.drawText(at(mTopTopLeft) - QPointF(0.0, captionLift), QStringLiteral("Deck plan, %1").arg(ScaleText(1000.0 / mMmPerMetre)));
    PaintDeckPlanDrawing(painter, mTop, viewTransform(mTopTopLeft, mTopTop), mHighlighted);
  }
  PaintScaleBar(painter, at(mScaleBar), ScaleBarLength() * mPerMm, 10);
  mColumn.Paint(painter, at(mColumnTopLeft), (mSize.height() - 2 * SheetPadding) * mPerMm);
  painter.restore();
}

// --- pages ----------------------------------------------------------------------------------

namespace {

constexpr double CrossArm = 3.0;   // mm
constexpr double CrossInset = 15.0;  // mm from a page's edge along the overlap

// Cut lines at both edges of every overlap and registration crosses along its middle, in the
// sheet's millimetres; the crosses lie where both pages print them.
void PaintOverlapMarks(QPainter& painter, const tTiling& tiling, QPointF sheetOrigin, double perMm) {
  // The same step as in tTiling::Origin; if one changes without the other, the marks no longer lie
  // on the overlaps.
  const QSizeF step = tiling.Printable - QSizeF(TileOverlap, TileOverlap);
  const double width = (tiling.Columns - 1) * step.width() + tiling.Printable.width();
  const double height = (tiling.Rows - 1) * step.height() + tiling.Printable.height();
  const auto at = [&](double x, double y) { return sheetOrigin + QPointF(x, y) * perMm; };
  // At least one device unit wide: 0.15 mm is about 7 units at 1200 dpi but would be 0.57 at 96
  // dpi.
  QPen cut(QColor(128, 128, 128), std::max(0.15 * perMm, 1.0), Qt::DashLine);
  const QPen cross(Qt::black, std::max(0.15 * perMm, 1.0));
  const auto crossAt = [&](double x, double y) {
    painter.setPen(cross);
    painter.drawLine(at(x - CrossArm, y), at(x + CrossArm, y));
    painter.drawLine(at(x, y - CrossArm), at(x, y + CrossArm));
  };
  // Overlap c lies between columns c - 1 and c, so a single column has none. `from` is where page
  // c starts printing and `to` is where page c - 1 stops.
  for (int c = 1; c < tiling.Columns; ++c) {
    const double from = c * step.width(), to = from + TileOverlap;
    painter.setPen(cut);
    for (double x : {from, to}) painter.drawLine(at(x, 0.0), at(x, height));
    // Crosses are placed relative to each row's page, not to the whole height, so that every pair
    // of neighbouring pages shares three of them to line up by.
    for (int r = 0; r < tiling.Rows; ++r)
      for (double y : {CrossInset, tiling.Printable.height() / 2, tiling.Printable.height() - CrossInset})
        crossAt((from + to) / 2, r * step.height() + y);
  }
  for (int r = 1; r < tiling.Rows; ++r) {
    const double from = r * step.height(), to = from + TileOverlap;
    painter.setPen(cut);
    for (double y : {from, to}) painter.drawLine(at(0.0, y), at(width, y));
    for (int c = 0; c < tiling.Columns; ++c)
      for (double x : {CrossInset, tiling.Printable.width() / 2, tiling.Printable.width() - CrossInset})
        crossAt(c * step.width() + x, (from + to) / 2);
  }
}

// Every page of the tiling, the first on the device's current page, then a new page each.
void PaintSheetPages(QPainter& painter, QPagedPaintDevice& device, const tPlanSheet& sheet, const tTiling& tiling,
                     const QString& shipName) {
  const double perMm = device.logicalDpiX() / 25.4;
  // Painting starts at the corner of the device's paint area; the margins are measured from the
  // paper's. (Moved by hand, not by a painter transform: a PDF then keeps plain strokes.)
  const QPointF paper = -QPointF(device.pageLayout().paintRectPixels(device.logicalDpiX()).topLeft());
  const QRectF printable(paper + QPointF(PageMargin, PageMargin) * perMm, tiling.Printable * perMm);
  QFont labelFont = PlanSheetFont();
  labelFont.setPointSizeF(7.0);
  for (int r = 0; r < tiling.Rows; ++r) {
    for (int c = 0; c < tiling.Columns; ++c) {
      if (r > 0 || c > 0) device.newPage();
      // Shifts the sheet up and left until this page's part lies under the printable area, which
      // itself stays put.
      const QPointF origin = printable.topLeft() - tiling.Origin(r, c) * perMm;
      painter.save();
      painter.setClipRect(printable);
      sheet.Paint(painter, origin);
      // Draws the marks of the whole sheet each time; the clip, still in force here, keeps those
      // of this page.
      PaintOverlapMarks(painter, tiling, origin, perMm);
      // Lifts the clip before the label is drawn, since the label stands in the bottom margin,
      // outside the printable area.
      painter.restore();
      if (tiling.PageCount() > 1) {
        painter.setFont(labelFont);
        painter.setPen(Qt::black);
        painter.drawText(paper + QPointF(PageMargin, tiling.Page.height() - PageMargin / 3) * perMm,
                         QStringLiteral("%1  ·  page %2 of %3: row %4 of %5, column %6 of %7")
                             .arg(shipName)
                             .arg(r * tiling.Columns + c + 1)
                             .arg(tiling.PageCount())
                             .arg(r + 1)
                             .arg(tiling.Rows)
                             .arg(c + 1)
                             .arg(tiling.Columns));
      }
    }
  }
}

}  // namespace

// Returns an empty string on success, otherwise the reason. The device's current page layout is
// used as it is, so a caller wanting a certain paper or orientation sets it first, as
// SaveScaledPlans does through SetScaledPlanPage.
QString PrintScaledPlans(QPagedPaintDevice& device, const tShip& ship, const tShipPart* highlighted, double scale,
                         const tPlanTitle& title) {
  if (const QString problem = ScaleProblem(scale); !problem.isEmpty()) return problem;
  const tPlanSheet sheet(ship, highlighted, scale, title, device);
  const QPageLayout layout = device.pageLayout();
  // The full paper is passed, not the device's paint area, because the tiling takes off PageMargin
  // itself.
  const std::optional<tTiling> tiling = TileSheetOnPage(sheet.Size(), layout.fullRect(QPageLayout::Millimeter).size());
  if (!tiling) return QStringLiteral("the drawing has no size");
  // Tested before the painter begins, so a refused drawing puts out no page, and before the page
  // count is used as an int.
  if (const QString tooMany = TooManyPagesMessage(*tiling, scale, layout.pageSize().name()); !tooMany.isEmpty())
    return tooMany;
  QPainter painter;
  if (!painter.begin(&device)) return QStringLiteral("the drawing could not be started");
  PaintSheetPages(painter, device, sheet, *tiling, FromWindows1252(ship.Name));
  return painter.end() ? QString() : QStringLiteral("the drawing could not be finished");
}

// Builds a sheet just to measure it. The device's resolution must be set beforehand, because the
// text sizes depend on it, and plan.Scale must already have been checked.
std::optional<tTiling> SetScaledPlanPage(QPagedPaintDevice& device, const tShip& ship, const tShipPart* highlighted,
                                         const tScaledPlan& plan, const tPlanTitle& title) {
  // Turned the way that takes fewer pages.
  const std::optional<tTiling> tiling =
      TileSheet(tPlanSheet(ship, highlighted, plan.Scale, title, device).Size(), PaperSize(plan.Paper));
  if (!tiling) return std::nullopt;
  // The device's own margins are zero, leaving PageMargin as the one margin that counts.
  // TileSheetOnPage later reads the orientation back from this page's proportions.
  device.setPageLayout(QPageLayout(QPageSize(PaperPageSize(plan.Paper)),
                                   tiling->Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
  return tiling;
}

// --- files ----------------------------------------------------------------------------------

namespace {

constexpr int PdfDpi = 1200;
constexpr int SvgDpi = 96;

QString WriteError(const QString& fileName, const QString& reason) {
  return QStringLiteral("Could not write \"%1\": %2").arg(fileName, reason);
}

}  // namespace

QStringList ScaledPlanFileSuffixes() { return {QStringLiteral("pdf"), QStringLiteral("svg")}; }

// Returns an empty string on success. QSaveFile writes to a temporary file and replaces the target
// at commit, so each early return below leaves an existing file as it was.
QString SaveScaledPlans(const QString& fileName, const tShip& ship, const tShipPart* highlighted,
                        const tScaledPlan& plan, const tPlanTitle& title) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (!ScaledPlanFileSuffixes().contains(suffix))
    return WriteError(fileName, QStringLiteral("plans to scale are written as .pdf or .svg files, by the name's extension"));
  if (const QString problem = ScaleProblem(plan.Scale); !problem.isEmpty()) return WriteError(fileName, problem);
  const QString shipName = FromWindows1252(ship.Name);
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return WriteError(fileName, file.errorString());
  if (suffix == QLatin1String("pdf")) {
    // Lives in this inner block so that it is destroyed, and done with the file, before the
    // commit.
    QPdfWriter pdf(&file);
    // Has to come before SetScaledPlanPage, which measures the sheet at this resolution.
    pdf.setResolution(PdfDpi);
    pdf.setCreator(QStringLiteral("Velaquin"));
    pdf.setTitle(QStringLiteral("%1, sail plan %2").arg(shipName, ScaleText(plan.Scale)));
    if (!SetScaledPlanPage(pdf, ship, highlighted, plan, title))
      return WriteError(fileName, QStringLiteral("the drawing has no size"));
    if (const QString error = PrintScaledPlans(pdf, ship, highlighted, plan.Scale, title); !error.isEmpty())
      return WriteError(fileName, error);
  } else {
    QSvgGenerator svg;
    // Set before the sheet is built, which takes its units per millimetre from the device.
    svg.setResolution(SvgDpi);
    const tPlanSheet sheet(ship, highlighted, plan.Scale, title, svg);
    const QSizeF size = sheet.Size() * (SvgDpi / 25.4);
    // An SVG is one drawing; a sheet as large as the PDF may be is already more than any reader opens.
    if (!(size.width() < 1e6 && size.height() < 1e6))
      return WriteError(fileName, QStringLiteral("the drawing at %1 is too large for one SVG drawing").arg(ScaleText(plan.Scale)));
    // Rounded up so that a fraction of a pixel at the right or bottom edge is not cut off. The
    // size test above keeps both casts within an int.
    const QSize pixels(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
    svg.setOutputDevice(&file);
    // Size, view box and title must be set before the painter begins, as QSvgGenerator does not
    // accept changes while it is being painted on. With the view box equal to the size, one
    // drawing unit is one pixel at SvgDpi.
    svg.setSize(pixels);
    svg.setViewBox(QRect(QPoint(), pixels));
    svg.setTitle(QStringLiteral("%1, sail plan %2").arg(shipName, ScaleText(plan.Scale)));
    QPainter painter;
    if (!painter.begin(&svg)) return WriteError(fileName, QStringLiteral("the drawing could not be started"));
    // An SVG has no background of its own, so the paper's white is painted first.
    painter.fillRect(QRect(QPoint(), pixels), Qt::white);
    sheet.Paint(painter, QPointF());
    if (!painter.end()) return WriteError(fileName, QStringLiteral("the drawing could not be finished"));
  }
  // Errors in writing that went unnoticed earlier surface here, so success is reported only after
  // this call.
  if (!file.commit()) return WriteError(fileName, file.errorString());
  return {};
}
