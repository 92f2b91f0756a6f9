#pragma once
// The construction drawings of a ship, painted with QPainter: the hull seen from above, in
// cross-section and from the side, and the rig seen from the side. The views are stacked in
// bands of one height, top to bottom. They paint on any device: the window's image, or SVG and
// PDF when plans are exported.
//
// Drawing follows the rules of a pixel canvas, so that a plan comes out the same pixels whatever
// the device: no antialiasing, one-pixel lines leave out their end pixel, an ellipse given by
// the corners (x1, y1) and (x2, y2) covers x1 to x2 - 1, text is placed by its top-left corner
// on a background of the current fill colour, every position is rounded to the nearest pixel
// (ties to even).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSize>

class QPainter;
class tShip;
class tShipPart;

// One drawing of the plan page, by the codes the property panels ask for.
enum tPlanView {
  LongitudinalPlane = 0,     // the hull from above, masts in silver
  SagittalPlane = 1,         // the rig from the side, the highlighted mast in red
  HullTransversalPlane = 2,  // the hull's cross-section
  HullSagittalPlane = 3,     // the hull from the side
  SailPlane = 4,             // asked for by the sail panel; its band stays blank
};

// A band never gets lower than this, the rest scrolls.
inline constexpr int MinimumPlanBand = 150;  // px

// The size of the drawings: `Width` by `ViewCount` bands of `BandHeight`.
struct tPlanFrame {
  int Width = 0;       // px
  int BandHeight = 0;  // px
  int ViewCount = 0;
  QSize ImageSize() const { return {Width, BandHeight * ViewCount}; }
};

// Shares the height of a viewing area of `area` pixels among the views, so that the drawing
// never overflows it (the bands are rounded down). When a band would be
// lower than MinimumPlanBand it gets that height and the width leaves `scrollBarWidth` for the
// vertical scroll bar that will then appear. The width is at least 1 pixel.
tPlanFrame PlanFrame(QSize area, int viewCount, int scrollBarWidth);

// The font of the titles and labels: an italic serif, 11 pixels (8 points at 96 dpi).
QFont PlanFont();

// Paints the views on a white image of the frame's size. `highlighted` is the part the rig view
// singles out: a mast is drawn red instead of silver, a sail is outlined in red; any other part,
// or none, highlights nothing. `windowColour` fills the hull and the centre-of-gravity marks.
// The ship is only read.
QImage PaintPlanImage(const tShip& ship, const QList<tPlanView>& views, const tShipPart* highlighted,
                      const tPlanFrame& frame, const QColor& windowColour = Qt::white);

// The same on a painter whose device is already white over frame.ImageSize().
void PaintPlans(QPainter& painter, const tShip& ship, const QList<tPlanView>& views,
                const tShipPart* highlighted, const tPlanFrame& frame,
                const QColor& windowColour = Qt::white);
