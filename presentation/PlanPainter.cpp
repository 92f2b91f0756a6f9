// The construction drawings, band by band.
//
//   canvas         pen, brush, lines, ellipses, arcs and text with pixel-canvas rules
//   band layout    margins, PlanScale and the mapping from metres to pixels
//   elements       hull profile, "Stern" label, centre of gravity, waterline, scale bar
//   views          the four drawings

#include "PlanPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "PlanGeometry.h"
#include "Ship.h"
#include "Text1252.h"

namespace {

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Silver(192, 192, 192);

// Beyond this a position is not drawn: it would not fit an int nor the raster engine's
// fixed-point coordinates, and lies far outside any image anyway.
constexpr double PixelLimit = 1 << 20;  // px

// The nearest pixel (ties to even); nothing for a value that is not finite or lies beyond
// PixelLimit, so that no drawing ever converts such a value.
std::optional<int> ToPixel(double value) {
  if (!(std::abs(value) <= PixelLimit)) return std::nullopt;
  return static_cast<int>(std::nearbyint(value));
}

using tPixelPoint = std::optional<QPoint>;

// The hull's dimensions as the drawings read them; all 0 for a ship without a hull.
struct tHullSize {
  bool Present = false;
  double Length = 0.0;     // m
  double Beam = 0.0;       // m
  double Height = 0.0;     // m
  double Thickness = 0.0;  // m
  double Draught = 0.0;    // m
};

tHullSize HullSizeOf(const tShip& ship) {
  if (!ship.Hull) return {};
  const tHull& hull = *ship.Hull;
  return {true, hull.Length, hull.Beam, hull.Height, hull.Thickness, hull.Draught};
}

class tPlanPainter {
 public:
  tPlanPainter(QPainter& painter, const tShip& ship, const tShipPart* highlighted, const tPlanFrame& frame,
               const QColor& windowColour)
      : mPainter(painter),
        mShip(ship),
        mHull(HullSizeOf(ship)),
        mHighlighted(highlighted),
        mFrame(frame),
        mWindowColour(windowColour),
        mMetrics(PlanFont(), painter.device()) {
    mPainter.setRenderHint(QPainter::Antialiasing, false);
    mPainter.setFont(PlanFont());
    // The image has just been cleared with a white pen and brush.
    SetPen(White, 1);
    SetBrush(White);
  }

  void PaintBand(int index, tPlanView view);

 private:
  // --- canvas
  void SetPen(const QColor& colour, int width, Qt::PenStyle style = Qt::SolidLine);
  void SetPenWidth(int width) { SetPen(mPen.color(), width, mPen.style()); }
  void SetBrush(const QColor& colour);
  void Line(const tPixelPoint& from, const tPixelPoint& to);
  void Ellipse(const tPixelPoint& corner1, const tPixelPoint& corner2);
  void Arc(const tPixelPoint& corner1, const tPixelPoint& corner2, QPointF start, QPointF end);
  void Text(int x, int y, const QString& text);
  int TextWidth(const QString& text) const { return mMetrics.horizontalAdvance(text); }
  int TextHeight() const { return mMetrics.height(); }

  // --- band layout
  // Fits extents of ex by ey metres between the margins; false when no positive finite
  // PlanScale and centre come out, and the band then keeps only its title.
  bool SetScale(double ex, double ey);
  bool SetCentre(double centreX, double centreY);
  // The same for the views seen from the side or in section: heights drawn upwards, the drawing
  // centred across the band, `origin` (m) drawn at its centre.
  // `place`: where a drawing the width limits goes in the band's height.
  enum class tPlace { Top, Centred };
  bool FitSideView(int leftMargin, int rightMargin, double origin, double ex, double ey, tPlace place = tPlace::Top);
  // The pixel of a point of the view: horizontal along the ship or across it, vertical a height
  // (drawn upwards) or, seen from above, an athwartship y (drawn downwards).
  tPixelPoint At(double horizontal, double vertical) const;
  // Not rounded: a direction for an arc's rays.
  QPointF ExactlyAt(double horizontal, double vertical) const;
  // A pen width of `metres` less `less` pixels, at least one pixel.
  int PenWidth(double metres, double less = 0.0) const;

  // --- elements
  void UseHullPen();
  void HullSideProfile();
  void LowerHalfHull(double left, double right, double height);
  void SternLabel(const tPixelPoint& onLine);
  void GravityMark(double horizontal, double vertical);
  void Waterline();
  void ScaleBar(double metres, const QString& label);
  void SailOutline(const QPolygonF& outline);
  // From `left` to `right` (m) widened to every spar's foot and head and the outline's corners;
  // a bound that is not a number stays so.
  std::pair<double, double> Along(double left, double right, const QPolygonF& outline = {}) const;
  void MastSection(const tMast& mast);

  // --- views
  void LongitudinalView();
  void SagittalView();
  void TransversalView();
  void HullSideView();

  QPainter& mPainter;
  const tShip& mShip;
  const tHullSize mHull;
  const tShipPart* mHighlighted;
  const tPlanFrame mFrame;
  const QColor mWindowColour;
  const QFontMetrics mMetrics;
  QPen mPen;
  QColor mBrush;

  // Layout of the band being drawn (px, PlanScale px/m).
  int BandTop = 0;
  int BandBottom = 0;
  int BandLeft = 0;
  int LeftMargin = 0;
  int TopMargin = 0;
  int RightMargin = 0;
  int BottomMargin = 0;
  float PlanScale = 0.0f;
  int CentreX = 0;
  int CentreY = 0;
  double HorizontalOrigin = 0.0;  // m, the model value drawn at CentreX
  double VerticalSense = -1.0;    // -1: heights upwards; +1: athwartship y downwards
  double mSpareHeight = 0.0;       // px the scale leaves below the drawing
};

// --- canvas ---------------------------------------------------------------------------------

void tPlanPainter::SetPen(const QColor& colour, int width, Qt::PenStyle style) {
  // One-pixel lines are drawn with both ends included and shortened in Line; wider ones have
  // round ends.
  mPen = QPen(colour, width, style, width > 1 ? Qt::RoundCap : Qt::SquareCap, Qt::RoundJoin);
  mPen.setCosmetic(true);
  mPainter.setPen(mPen);
}

void tPlanPainter::SetBrush(const QColor& colour) {
  mBrush = colour;
  mPainter.setBrush(colour);
}

// From `from` to `to`, leaving out the end pixel of a one-pixel line.
void tPlanPainter::Line(const tPixelPoint& from, const tPixelPoint& to) {
  if (!from || !to || *from == *to) return;
  if (mPen.width() > 1) {
    mPainter.drawLine(*from, *to);
    return;
  }
  const QPoint a = *from;
  const QPoint d = *to - a;
  QPoint last;
  if (std::abs(d.x()) >= std::abs(d.y())) {
    const int step = d.x() > 0 ? 1 : -1;
    last = {to->x() - step, a.y() + static_cast<int>(std::nearbyint(d.y() * double(d.x() - step) / d.x()))};
  } else {
    const int step = d.y() > 0 ? 1 : -1;
    last = {a.x() + static_cast<int>(std::nearbyint(d.x() * double(d.y() - step) / d.y())), to->y() - step};
  }
  if (last == a)
    mPainter.drawPoint(a);
  else
    mPainter.drawLine(a, last);
}

// What QPainter outlines for the ellipse inscribed in the rectangle of two corners, right and
// bottom edges excluded: QPainter's outline reaches one pixel beyond a QRect's width.
std::optional<QRect> EllipseOutline(const tPixelPoint& corner1, const tPixelPoint& corner2) {
  if (!corner1 || !corner2) return std::nullopt;
  const int left = std::min(corner1->x(), corner2->x());
  const int right = std::max(corner1->x(), corner2->x());
  const int top = std::min(corner1->y(), corner2->y());
  const int bottom = std::max(corner1->y(), corner2->y());
  if (right - left < 1 || bottom - top < 1) return std::nullopt;
  return QRect(left, top, right - left - 1, bottom - top - 1);
}

void tPlanPainter::Ellipse(const tPixelPoint& corner1, const tPixelPoint& corner2) {
  if (const std::optional<QRect> outline = EllipseOutline(corner1, corner2)) mPainter.drawEllipse(*outline);
}

// The arc of the ellipse of Ellipse, anticlockwise on screen from the ray through `start` to the
// ray through `end` (both rays from the ellipse's centre).
void tPlanPainter::Arc(const tPixelPoint& corner1, const tPixelPoint& corner2, QPointF start, QPointF end) {
  const std::optional<QRect> box = EllipseOutline(corner1, corner2);
  if (!box) return;
  const QRect outline = *box;
  const double radiusX = outline.width() / 2.0;
  const double radiusY = outline.height() / 2.0;
  if (radiusX <= 0.0 || radiusY <= 0.0) return;
  const QPointF centre(outline.left() + radiusX, outline.top() + radiusY);
  // QPainter measures arcs on the circle the ellipse is stretched from, anticlockwise with y up.
  const auto angle = [&](QPointF through) {
    return std::atan2(-(through.y() - centre.y()) / radiusY, (through.x() - centre.x()) / radiusX) * 180.0 / M_PI;
  };
  const double from = angle(start);
  double span = angle(end) - from;
  while (span <= 0.0) span += 360.0;
  mPainter.drawArc(outline, static_cast<int>(std::lround(from * 16.0)), static_cast<int>(std::lround(span * 16.0)));
}

// Text with its top-left corner at (x, y), on the fill colour.
void tPlanPainter::Text(int x, int y, const QString& text) {
  mPainter.setPen(Black);
  mPainter.setBackground(mBrush);
  mPainter.setBackgroundMode(Qt::OpaqueMode);
  mPainter.drawText(QPoint(x, y + mMetrics.ascent()), text);
  mPainter.setBackgroundMode(Qt::TransparentMode);
  mPainter.setPen(mPen);
}

// --- band layout ----------------------------------------------------------------------------

bool tPlanPainter::SetScale(double ex, double ey) {
  const double byHeight = (mFrame.BandHeight - TopMargin - BottomMargin) / ey;
  const double byWidth = (mFrame.Width - LeftMargin - RightMargin) / ex;
  if (std::isnan(byHeight) || std::isnan(byWidth)) return false;
  PlanScale = static_cast<float>(std::min(byHeight, byWidth));
  mSpareHeight = byWidth < byHeight ? (mFrame.BandHeight - TopMargin - BottomMargin) - ey * PlanScale : 0.0;
  return std::isfinite(PlanScale) && PlanScale > 0.0f;
}

bool tPlanPainter::SetCentre(double centreX, double centreY) {
  const std::optional<int> x = ToPixel(centreX);
  const std::optional<int> y = ToPixel(centreY);
  if (!x || !y) return false;
  CentreX = *x;
  CentreY = *y;
  return true;
}

bool tPlanPainter::FitSideView(int leftMargin, int rightMargin, double origin, double ex, double ey, tPlace place) {
  LeftMargin = leftMargin;
  TopMargin = TextHeight() + 20;
  RightMargin = rightMargin;
  BottomMargin = 20;
  HorizontalOrigin = origin;
  VerticalSense = -1.0;
  return SetScale(ex, ey) &&
         SetCentre((mFrame.Width - LeftMargin - RightMargin) / 2.0 + LeftMargin,
                   ey * PlanScale + BandTop + TopMargin + (place == tPlace::Centred ? mSpareHeight / 2 : 0.0));
}

QPointF tPlanPainter::ExactlyAt(double horizontal, double vertical) const {
  return {(horizontal - HorizontalOrigin) * PlanScale + CentreX, VerticalSense * vertical * PlanScale + CentreY};
}

tPixelPoint tPlanPainter::At(double horizontal, double vertical) const {
  const QPointF exact = ExactlyAt(horizontal, vertical);
  const std::optional<int> x = ToPixel(exact.x());
  const std::optional<int> y = ToPixel(exact.y());
  if (!x || !y) return std::nullopt;
  return QPoint(*x, *y);
}

int tPlanPainter::PenWidth(double metres, double less) const {
  const std::optional<int> width = ToPixel(std::max(metres * PlanScale - less, 1.0));
  // NaN passes std::max as its first argument; such a width and an absurd one draw thin.
  return width && *width >= 1 ? std::min(*width, mFrame.Width + mFrame.BandHeight) : 1;
}

// --- elements -------------------------------------------------------------------------------

void tPlanPainter::UseHullPen() {
  SetPen(Black, PenWidth(mHull.Thickness));
  SetBrush(mWindowColour);
}

// The hull from the side: the bottom as the lower half of an ellipse from end to end at
// mid-height, then the ends up to the deck and the deck.
void tPlanPainter::HullSideProfile() { LowerHalfHull(0.0, mHull.Length, mHull.Height); }

void tPlanPainter::LowerHalfHull(double left, double right, double height) {
  const double middle = height / 2;
  Arc(At(left, 0.0), At(right, height), ExactlyAt(-100.0, middle), ExactlyAt(100.0, middle));
  Line(At(right, middle), At(right, height));
  Line(At(right, height), At(left, height));
  Line(At(left, height), At(left, middle));
}

// "Stern" at the band's left, centred on the height of a drawn line.
void tPlanPainter::SternLabel(const tPixelPoint& onLine) {
  if (!onLine) return;
  Text(BandLeft, onLine->y() - static_cast<int>(std::nearbyint(TextHeight() / 2.0)), QStringLiteral("Stern"));
}

void tPlanPainter::GravityMark(double horizontal, double vertical) {
  const tPixelPoint centre = At(horizontal, vertical);
  if (!centre) return;
  const int x = centre->x();
  const int y = centre->y();
  SetPen(Blue, 1);
  SetBrush(mWindowColour);
  Ellipse(QPoint(x - 5, y - 5), QPoint(x + 6, y + 6));
  Line(QPoint(x - 5, y), QPoint(x + 5, y));
  Line(QPoint(x, y - 5), QPoint(x, y + 5));
}

void tPlanPainter::Waterline() {
  const std::optional<int> y = ToPixel(VerticalSense * mHull.Draught * PlanScale + CentreY);
  if (!y) return;
  SetPen(Blue, 1, Qt::DotLine);
  Line(QPoint(LeftMargin, *y), QPoint(mFrame.Width - RightMargin, *y));
}

// A bar of `metres` in the band's lower right corner with its label above it.
void tPlanPainter::ScaleBar(double metres, const QString& label) {
  const std::optional<int> length = ToPixel(metres * PlanScale);
  if (!length) return;
  SetPen(Black, 1);
  const int right = mFrame.Width - 10;
  const int left = right - *length;
  Line(QPoint(right, BandBottom - 10), QPoint(left, BandBottom - 10));
  Line(QPoint(right, BandBottom - 12), QPoint(right, BandBottom - 8));
  Line(QPoint(left, BandBottom - 12), QPoint(left, BandBottom - 8));
  Text(right - TextWidth(label), BandBottom - 15 - TextHeight(), label);
}

// The sail's edges seen from the side as the sail plan shows them: head, after edge, foot and
// fore edge.
void tPlanPainter::SailOutline(const QPolygonF& outline) {
  SetPen(Red, 1);
  for (qsizetype i = 0; i < outline.size(); ++i)
    Line(At(outline[i].x(), outline[i].y()), At(outline[(i + 1) % outline.size()].x(), outline[(i + 1) % outline.size()].y()));
}

std::pair<double, double> tPlanPainter::Along(double left, double right, const QPolygonF& outline) const {
  const auto include = [&](double x) {
    if (!std::isfinite(x)) return;
    left = std::min(left, x);
    right = std::max(right, x);
  };
  for (const auto& mast : mShip.Masts) {
    include(mast->Foot.x);
    include(MastHead(*mast).x());
  }
  for (QPointF corner : outline) include(corner.x());
  return {left, right};
}

// An upright mast seen from above: a silver disc of its diameter, never less than five pixels
// across, centred on its foot.
void tPlanPainter::MastSection(const tMast& mast) {
  const tPixelPoint centre = At(mast.Foot.x, mast.Foot.y);
  if (!centre) return;
  const int radius = std::max((PenWidth(mast.Diameter) + 1) / 2, 2);
  SetPen(Silver, 1);
  SetBrush(Silver);
  Ellipse(*centre - QPoint(radius, radius), *centre + QPoint(radius + 1, radius + 1));
}

// --- views ----------------------------------------------------------------------------------

void tPlanPainter::PaintBand(int index, tPlanView view) {
  static const char* const suffixes[] = {": longitudinal plane", ": sagittal plane", " : Hull, transversal plane",
                                         " : Hull, sagittal plane"};
  if (view < LongitudinalPlane || view > HullSagittalPlane) return;
  BandTop = index * mFrame.BandHeight;
  BandBottom = BandTop + mFrame.BandHeight - 1;
  BandLeft = 0;
  Text(BandLeft, BandTop, FromWindows1252(mShip.Name) + QLatin1String(suffixes[view]));
  switch (view) {
    case LongitudinalPlane: LongitudinalView(); break;
    case SagittalPlane: SagittalView(); break;
    case HullTransversalPlane: TransversalView(); break;
    case HullSagittalPlane: HullSideView(); break;
    default: break;
  }
}

// The hull from above, stern on the left, port downwards.
void tPlanPainter::LongitudinalView() {
  LeftMargin = TextWidth(QStringLiteral("Stern  "));
  TopMargin = TextHeight();
  RightMargin = 10;
  BottomMargin = 20;
  HorizontalOrigin = mHull.Length / 2;
  VerticalSense = 1.0;
  // Along the ship the drawing holds the hull and every spar beyond it.
  const auto [left, right] = Along(0.0, mHull.Length);
  if (!SetScale(right - left, mHull.Beam)) return;
  if (!SetCentre((mHull.Length / 2 - left) * PlanScale + LeftMargin, mHull.Beam / 2 * PlanScale + BandTop + TopMargin))
    return;
  if (mHull.Present) {
    UseHullPen();
    Ellipse(At(0.0, -mHull.Beam / 2), At(mHull.Length, mHull.Beam / 2));
  }
  SetPenWidth(1);
  SternLabel(At(0.0, 0.0));
  SetPen(Blue, 1, Qt::DotLine);
  Line(At(0.0, 0.0), At(mHull.Length, 0.0));
  for (const auto& mast : mShip.Masts) {
    SetPen(Silver, PenWidth(mast->Diameter, 2.0));
    Line(At(mast->Foot.x, mast->Foot.y), At(MastHead(*mast).x(), mast->Foot.y));
    if (IsUprightMast(*mast)) MastSection(*mast);
  }
  GravityMark(mShip.GravityCentre.x, mShip.GravityCentre.y);
  ScaleBar(10.0, QStringLiteral("10 m"));
}

// The rig from the side over the hull, the highlighted mast in red.
void tPlanPainter::SagittalView() {
  const double length = mHull.Length;
  const double height = mHull.Height;
  float top = static_cast<float>(height);
  for (const auto& mast : mShip.Masts) {
    const auto mastTop = static_cast<float>(MastHead(*mast).y());
    if (mastTop > top) top = mastTop;
  }
  // An outlined sail may reach above its mast.
  const auto* sail = dynamic_cast<const tSail*>(mHighlighted);
  const QPolygonF outline = sail ? SailSideOutline(*sail) : QPolygonF();
  for (QPointF corner : outline)
    if (corner.y() > top) top = static_cast<float>(corner.y());
  // Along the ship the drawing holds the hull and everything beyond it: a bowsprit, a boom.
  const auto [left, right] = Along(0.0, length, outline);
  // A rig lower than the band allows is centred in it, not left at its top.
  if (!FitSideView(TextWidth(QStringLiteral("Stern  ")), 20, (left + right) / 2, right - left, top, tPlace::Centred))
    return;
  for (const auto& mast : mShip.Masts) {
    SetPen(mast.get() == mHighlighted ? Red : Silver, PenWidth(mast->Diameter, 2.0));
    SetBrush(Silver);
    double foot;  // m, where the drawn mast starts
    if (mast->Foot.z != 0.0f) {
      foot = mast->Foot.z - 3.0 / PlanScale;  // on another mast
    } else {
      // On the hull's bottom. A foot beyond the hull's ends (or a hull of no length) starts
      // at mid-height, where the bottom ends.
      const double along = (mast->Foot.x - length / 2) * 2 / length;
      foot = std::abs(along) <= 1.0 ? height - (std::sin(std::acos(along)) * height / 2 + height / 2) : height / 2;
    }
    tPixelPoint from = At(mast->Foot.x, foot);
    if (from) from->ry() -= 3;
    Line(from, At(MastHead(*mast).x(), MastHead(*mast).y()));
  }
  if (mHull.Present) {
    UseHullPen();
    HullSideProfile();
  }
  SetPenWidth(1);
  SternLabel(At(0.0, height));
  if (sail) SailOutline(outline);
  GravityMark(mShip.GravityCentre.x, mShip.GravityCentre.z);
  Waterline();
  ScaleBar(10.0, QStringLiteral("10 m"));
}

// The hull's cross-section, port on the right.
void tPlanPainter::TransversalView() {
  if (!FitSideView(50, 10, 0.0, mHull.Beam, mHull.Height)) return;
  if (mHull.Present) {
    UseHullPen();
    LowerHalfHull(-mHull.Beam / 2, mHull.Beam / 2, mHull.Height);
  }
  SetPenWidth(1);
  GravityMark(mShip.GravityCentre.y, mShip.GravityCentre.z);
  Waterline();
  ScaleBar(1.0, QStringLiteral("1 m"));
}

// The hull from the side, stern on the left.
void tPlanPainter::HullSideView() {
  if (!FitSideView(TextWidth(QStringLiteral("Poupe  ")), 20, mHull.Length / 2, mHull.Length, mHull.Height)) return;
  if (mHull.Present) {
    UseHullPen();
    HullSideProfile();
  }
  SetPenWidth(1);
  SternLabel(At(0.0, mHull.Height));
  GravityMark(mShip.GravityCentre.x, mShip.GravityCentre.z);
  Waterline();
  ScaleBar(10.0, QStringLiteral("10 m"));
}

}  // namespace

tPlanFrame PlanFrame(QSize area, int viewCount, int scrollBarWidth) {
  tPlanFrame frame;
  frame.ViewCount = std::max(viewCount, 0);
  frame.Width = area.width();
  if (frame.ViewCount > 0) {
    // Rounded down: a band rounded up would make the drawing a pixel or two taller than the area,
    // and scroll bars would appear for nothing.
    frame.BandHeight = area.height() / frame.ViewCount;
    if (frame.BandHeight < MinimumPlanBand) {
      frame.BandHeight = MinimumPlanBand;
      frame.Width -= scrollBarWidth;
    }
  }
  frame.Width = std::max(frame.Width, 1);
  return frame;
}

QFont PlanFont() {
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setItalic(true);
  font.setPixelSize(11);
  return font;
}

QImage PaintPlanImage(const tShip& ship, const QList<tPlanView>& views, const tShipPart* highlighted,
                      const tPlanFrame& frame, const QColor& windowColour) {
  QImage image(frame.ImageSize(), QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(White);
  QPainter painter(&image);
  PaintPlans(painter, ship, views, highlighted, frame, windowColour);
  return image;
}

void PaintPlans(QPainter& painter, const tShip& ship, const QList<tPlanView>& views, const tShipPart* highlighted,
                const tPlanFrame& frame, const QColor& windowColour) {
  tPlanPainter planPainter(painter, ship, highlighted, frame, windowColour);
  for (int k = 0; k < views.size() && k < frame.ViewCount; ++k) planPainter.PaintBand(k, views[k]);
}
