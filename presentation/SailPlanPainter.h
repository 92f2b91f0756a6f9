#pragma once
// The sail plan painted with QPainter: the ship from the side with every sail, and beside it a
// column with each sail's area, the principal dimensions and a title block. The drawing maps
// metres to the device through a transform; lines and texts are sized in millimetres of the
// device (its logical resolution), so the same code paints a window at 96 dpi and a sheet of
// paper at the printer's resolution. Antialiased, unlike the pixel-exact construction drawings.
//
//   tPlanTitle           what the title block says
//   tPlanViewport        zoom and pan of the drawing on screen, and the transform they give
//   tSailPlanScreen      the window's layout: drawing on the left, column on the right
//   Paint...Drawing      the side and top views, at any transform (used by the sheet too)

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <optional>

#include "PlanGeometry.h"

class QPainter;
class QPaintDevice;
class tShip;
class tShipPart;

struct tPlanTitle {
  QString FileName;  // the ship's file, shown by its name alone; empty: not saved
  QString Scale;     // "1:50", or "not to scale" on screen
  QDate Date;        // when it is drawn (given, so that tests need no clock)
};

// The font of the sail plan's texts: the construction drawings' italic serif, sized in points so
// that it keeps its size on paper.
QFont PlanSheetFont(bool bold = false);

// The text of a scale 1:N, e.g. "1:50" or "1:87.1".
QString ScaleText(double denominator);

// --- the drawings, at any transform -------------------------------------------------------

// The side view: hull, spars, sails (furled ones dashed), waterline, centres of effort and
// lateral resistance. `toDevice` maps metres (x along, z up) to device coordinates; the
// highlighted part, a spar or a sail, is drawn red.
void PaintSailPlanDrawing(QPainter& painter, const tSailPlanGeometry& plan, const QTransform& toDevice,
                          const tShipPart* highlighted);

// The top view: hull outline, centre line, upright masts as circles, raked spars, sails from
// above. `toDevice` maps metres (x along, y across) to device coordinates.
void PaintDeckPlanDrawing(QPainter& painter, const tDeckPlanGeometry& plan, const QTransform& toDevice,
                          const tShipPart* highlighted);

// A bar of `metres` with a tick each metre, its left end at `leftEnd` (device), `deviceLength`
// long; labelled "0", the middle and "<metres> m".
void PaintScaleBar(QPainter& painter, QPointF leftEnd, double deviceLength, int metres);

// --- the column beside the drawing ---------------------------------------------------------

// The sail table, the dimensions and the title block, laid out for one device.
class tPlanInfoColumn {
 public:
  tPlanInfoColumn(const tShip& ship, const tSailPlanGeometry& plan, const tPlanTitle& title,
                  const QPaintDevice& device);
  QSizeF Size() const { return mSize; }  // device units
  // Paints the column with its top-left corner at `topLeft`; sail rows that do not fit within
  // `height` are summed up in one line.
  void Paint(QPainter& painter, QPointF topLeft, double height) const;

 private:
  struct tRow {
    QString Cells[3];
  };
  double mPerMm;
  double mLine;  // device units, one row
  QList<tRow> mSails;
  QString mSailTotal;
  QList<tRow> mDimensions;
  QList<QString> mTitle;
  double mColumnWidths[3] = {};
  double mTitleWidth = 0.0;
  QSizeF mSize;
};

// --- the window ----------------------------------------------------------------------------

// Zoom and pan of the drawing within its area.
struct tPlanViewport {
  double Zoom = 1.0;              // times the scale that fits the whole drawing in the area
  std::optional<QPointF> Centre;  // m, drawn at the area's centre; none: the drawing's centre
};

inline constexpr double MinimumPlanZoom = 0.25;
inline constexpr double MaximumPlanZoom = 200.0;

// Metres to device for the viewport; none for an empty drawing or an area too small to hold it.
std::optional<QTransform> ViewportTransform(const tPlanViewport& viewport, const tPlanBox& extents,
                                            const QRectF& area);
// Zoomed by `factor` (held within the limits) keeping the point under `at` (device) where it is.
tPlanViewport ZoomedAt(const tPlanViewport& viewport, const tPlanBox& extents, const QRectF& area, QPointF at,
                       double factor);
// Moved by `by` device units, the drawing following the pointer.
tPlanViewport PannedBy(const tPlanViewport& viewport, const tPlanBox& extents, const QRectF& area, QPointF by);

// The sail plan on screen: the drawing fills the area left of the column.
class tSailPlanScreen {
 public:
  tSailPlanScreen(const tShip& ship, const tPlanTitle& title, QSize size, const QPaintDevice& device);
  const tSailPlanGeometry& Geometry() const { return mGeometry; }
  QRectF DrawingArea() const { return mArea; }
  std::optional<QTransform> Transform(const tPlanViewport& viewport) const {
    return ViewportTransform(viewport, mGeometry.Extents, mArea);
  }
  // Paints on a white ground.
  void Paint(QPainter& painter, const tPlanViewport& viewport, const tShipPart* highlighted) const;
  // The mast or sail under a point of the device, within a few pixels of a spar.
  const tShipPart* PartAt(QPointF point, const tPlanViewport& viewport) const;

 private:
  tSailPlanGeometry mGeometry;
  tPlanInfoColumn mColumn;
  QSize mSize;
  QRectF mArea;
};

// The sail plan of the window painted on an image of `size` at 96 dpi.
QImage PaintSailPlanImage(const tShip& ship, const tShipPart* highlighted, QSize size, const tPlanTitle& title,
                          const tPlanViewport& viewport = {});
