#pragma once
// The sail plan printed to scale: the ship from the side and from above at 1:N, a 10 m scale
// bar, and the column of sails, dimensions and title block, laid out on one sheet in
// millimetres. A sheet larger than the paper is tiled over several pages that overlap by
// TileOverlap, with cut lines and registration crosses in the overlaps and each page's place in
// its bottom margin, so the pages can be trimmed and glued into the whole drawing.
//
//   paper and scale     A4, A3, A2; the usual model scales and custom ones
//   tiling              how many pages, turned which way, and where each one starts
//   tPlanSheet          the layout in millimetres, painted on any device
//   pages and files     every page of a paged device (a PDF or a printer); PDF and SVG files

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <optional>

#include "SailPlanPainter.h"

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class tShip;
class tShipPart;

// --- paper and scale ------------------------------------------------------------------------

enum class tPaper { A4, A3, A2 };

// "A4", "A3", "A2", in that order.
QStringList PaperNames();
std::optional<tPaper> PaperByName(const QString& name);  // case does not matter
QString PaperName(tPaper paper);
QPageSize::PageSizeId PaperPageSize(tPaper paper);
QSizeF PaperSize(tPaper paper);  // mm, upright

// The scales a model builder usually prints at: 1:25 ... 1:100.
const QList<double>& StandardScales();
// "1:50" or "50" to 50; any scale from 1:1 to 1:100000 with a finite number. None otherwise.
std::optional<double> ParseScale(const QString& text);

// --- tiling ---------------------------------------------------------------------------------

inline constexpr double PageMargin = 10.0;   // mm left blank at each edge of the paper
inline constexpr double TileOverlap = 10.0;  // mm that neighbouring pages both print
inline constexpr int MaximumSheetPages = 500;

struct tTiling {
  bool Landscape = false;
  QSizeF Page;       // mm, the paper as turned
  QSizeF Printable;  // mm, the page less its margins
  int Columns = 0;
  int Rows = 0;
  int PageCount() const { return Columns * Rows; }
  // The point of the sheet (mm) printed at the top-left of the printable area of a page.
  QPointF Origin(int row, int column) const;
};

// The pages a sheet of `sheet` mm takes on pages of `page` mm as they are turned; none when
// the sheet has no finite size.
std::optional<tTiling> TileSheetOnPage(QSizeF sheet, QSizeF page);
// The same on `paper`, turned the way that takes fewer pages (landscape when both take as many).
std::optional<tTiling> TileSheet(QSizeF sheet, QSizeF paperUpright);

// --- the sheet ------------------------------------------------------------------------------

class tPlanSheet {
 public:
  // `device` measures the texts; the sheet is painted on it or on one of the same resolution.
  tPlanSheet(const tShip& ship, const tShipPart* highlighted, double scaleDenominator, const tPlanTitle& title,
             const QPaintDevice& device);
  QSizeF Size() const { return mSize; }  // mm
  // The left end of the 10 m scale bar's measured edge, in mm from the sheet's top-left.
  QPointF ScaleBarStart() const { return mScaleBar; }
  double ScaleBarLength() const { return 10.0 * mMmPerMetre; }  // mm
  // Paints the whole sheet with its top-left corner at `origin` (device units).
  void Paint(QPainter& painter, QPointF origin) const;

 private:
  tSailPlanGeometry mSide;
  tDeckPlanGeometry mTop;
  tPlanInfoColumn mColumn;
  const tShipPart* mHighlighted;
  double mPerMm;        // device units per mm
  double mMmPerMetre;   // of the drawing: 1000 / N
  double mLeft = 0.0;   // m, the x drawn at the drawings' left edge
  QPointF mSideTopLeft, mTopTopLeft;  // mm
  double mSideTop = 0.0, mTopTop = 0.0;  // m, the z and y drawn at those corners
  QPointF mScaleBar;    // mm
  QPointF mColumnTopLeft;  // mm
  QSizeF mSize;         // mm
};

// --- pages and files ------------------------------------------------------------------------

// What a to-scale file holds.
struct tScaledPlan {
  double Scale = 50.0;  // the N of 1:N
  tPaper Paper = tPaper::A4;
};

// Paints the sail plan at 1:`scale` over as many pages of `device` as it takes, on its paper as
// set (size and orientation); the device's own margins are not used, its painting origin must be
// the paper's corner (a printer set to full page). Returns an error message, empty on success;
// a sheet needing more than MaximumSheetPages pages paints nothing.
QString PrintScaledPlans(QPagedPaintDevice& device, const tShip& ship, const tShipPart* highlighted, double scale,
                         const tPlanTitle& title);

// Sets `device` to the plan's paper with no margins, turned the way that takes fewer pages of
// the sheet at the plan's scale (as a PDF is written); the tiling it then takes. None, and the
// device as it was, when the drawing has no size.
std::optional<tTiling> SetScaledPlanPage(QPagedPaintDevice& device, const tShip& ship, const tShipPart* highlighted,
                                         const tScaledPlan& plan, const tPlanTitle& title);

// Writes the sail plan to scale: a PDF tiled over pages of the paper, or an SVG of the whole
// sheet at its true size (the paper does not apply). The file is replaced only once complete.
// Returns an error message for the user, empty on success; a sheet needing more than
// MaximumSheetPages pages is refused.
QString SaveScaledPlans(const QString& fileName, const tShip& ship, const tShipPart* highlighted,
                        const tScaledPlan& plan, const tPlanTitle& title);

// The extensions SaveScaledPlans writes: "pdf", "svg".
QStringList ScaledPlanFileSuffixes();

// The message for a sheet that takes too many pages of `paper` at 1:`scale`, empty when it does not.
QString TooManyPagesMessage(const tTiling& tiling, double scale, const QString& paper);
