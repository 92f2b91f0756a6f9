// The plan drawings measured in pixels: scales, margins, outlines, colours and scale bars.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "PlanPainter.h"
#include "Ship.h"

namespace {

const QColor Blue(0, 0, 255);
const QColor Silver(192, 192, 192);

using tPixelTest = std::function<bool(QColor)>;

bool IsInk(QColor c) { return c != Qt::white; }
bool IsBlack(QColor c) { return c == Qt::black; }
tPixelTest Is(QColor colour) {
  return [colour](QColor c) { return c == colour; };
}

// The smallest rectangle holding every pixel of `area` that passes `test` (null when none).
QRect Bounds(const QImage& image, QRect area, const tPixelTest& test) {
  QRect bounds;
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (test(image.pixelColor(x, y))) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

int Count(const QImage& image, QRect area, const tPixelTest& test) {
  int count = 0;
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
  return count;
}

// Where a view puts the points of the model, worked out from its extents and margins as the
// drawings are specified (px, px per metre).
struct tMapping {
  float Scale = 0.0f;
  int CentreX = 0;
  int CentreY = 0;
  double Origin = 0.0;  // m, drawn at CentreX
  double Sense = -1.0;  // heights upwards; +1 for the view from above
  int X(double horizontal) const { return static_cast<int>(std::nearbyint((horizontal - Origin) * Scale + CentreX)); }
  int Y(double vertical) const { return static_cast<int>(std::nearbyint(Sense * vertical * Scale + CentreY)); }
};

QFontMetrics Metrics() { return QFontMetrics(PlanFont()); }

// A text drawn alone at the top-left of a white image of `size`.
QImage TextAlone(const QString& text, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(PlanFont());
  painter.drawText(QPoint(0, Metrics().ascent()), text);
  return image;
}

double RigTop(const tShip& ship) {
  float top = static_cast<float>(ship.Hull->Height);
  for (const auto& mast : ship.Masts)
    top = std::max(top, static_cast<float>(mast->Foot.z + std::sin(mast->Angle) * mast->Length));
  return top;
}

// The rig view and the view from above hold, along the ship, the hull and every spar's foot and
// head (m).
std::pair<double, double> Along(const tShip& ship) {
  double left = 0.0, right = ship.Hull->Length;
  for (const auto& mast : ship.Masts)
    for (double x : {double(mast->Foot.x), mast->Foot.x + std::cos(mast->Angle) * mast->Length})
      if (std::isfinite(x)) left = std::min(left, x), right = std::max(right, x);
  return {left, right};
}

// `outlinedTop`: the height of an outlined sail's head (m), which may raise the rig view's top.
tMapping Expected(tPlanView view, const tShip& ship, const tPlanFrame& frame, int band, float outlinedTop = 0.0f) {
  const tHull& hull = *ship.Hull;
  const int textHeight = Metrics().height();
  int left = Metrics().horizontalAdvance(QStringLiteral("Stern  ")), top = textHeight + 20, right = 20;
  double ex = hull.Length, ey = hull.Height;
  const auto [fore, aft] = Along(ship);
  tMapping m;
  m.Origin = hull.Length / 2;
  switch (view) {
    case LongitudinalPlane: top = textHeight, right = 10, ex = aft - fore, ey = hull.Beam, m.Sense = 1.0; break;
    case SagittalPlane:
      ex = aft - fore, ey = std::max(static_cast<float>(RigTop(ship)), outlinedTop), m.Origin = (fore + aft) / 2;
      break;
    case HullTransversalPlane: left = 50, right = 10, ex = hull.Beam, m.Origin = 0.0; break;
    default: left = Metrics().horizontalAdvance(QStringLiteral("Poupe  ")); break;
  }
  const double byHeight = (frame.BandHeight - top - 20) / ey, byWidth = (frame.Width - left - right) / ex;
  m.Scale = static_cast<float>(std::min(byHeight, byWidth));
  const double bandTop = band * frame.BandHeight;
  if (view == LongitudinalPlane) {
    m.CentreX = static_cast<int>(std::nearbyint((hull.Length / 2 - fore) * m.Scale + left));
    m.CentreY = static_cast<int>(std::nearbyint(hull.Beam / 2 * m.Scale + bandTop + top));
  } else {
    // A rig the width limits is centred in the band's height.
    const double spare = view == SagittalPlane && byWidth < byHeight ? (frame.BandHeight - top - 20) - ey * m.Scale : 0.0;
    m.CentreX = static_cast<int>(std::nearbyint((frame.Width - left - right) / 2.0 + left));
    m.CentreY = static_cast<int>(std::nearbyint(ey * m.Scale + bandTop + top + spare / 2));
  }
  return m;
}

class PlanPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ship.Name = "Test ship";
    Ship.Hull = std::make_unique<tHull>(Ship, 0);
    SetHull(30.0, 6.0, 3.0, 0.01);
    Ship.Rudder = std::make_unique<tRudder>(Ship);
    Ship.Rudder->Area = 2.0;
  }
  void SetHull(double length, double beam, double height, double thickness) {
    Ship.Hull->Length = length;
    Ship.Hull->Beam = beam;
    Ship.Hull->Height = height;
    Ship.Hull->Thickness = thickness;
  }
  tMast& AddMast(float x, float z, double length, double diameter = 0.02, tMast* on = nullptr) {
    tMast& mast = Ship.AddMast(on);
    mast.Foot = {x, 0.0f, z, 0.0f};
    mast.Length = length;
    mast.Diameter = diameter;
    mast.SetAngleDeg(90.0);
    return mast;
  }
  QImage Paint(const QList<tPlanView>& views, const tPlanFrame& frame, const tShipPart* highlighted = nullptr) {
    Ship.Rebuild();
    return PaintPlanImage(Ship, views, highlighted, frame);
  }

  tWorld World;
  tShip Ship{World};
};

struct tFrameCase {
  QSize Area;
  int Views;
  tPlanFrame Expected;
};

TEST(PlanFrameTest, BandsShareTheHeightDownToTheMinimumThenLeaveRoomForTheScrollBar) {
  const tFrameCase cases[] = {
      {{600, 460}, 3, {600, 153, 3}},  // 459 pixels high, no scroll bar
      {{600, 440}, 3, {585, 150, 3}},  // 450 high: the vertical scroll bar takes 15
      {{600, 460}, 1, {600, 460, 1}},
      {{600, 300}, 2, {600, 150, 2}},  // exactly the minimum
      {{600, 485}, 3, {600, 161, 3}},  // 161.7 rounded down: 483 high, inside the area
      {{600, 303}, 2, {600, 151, 2}},
      {{10, 100}, 1, {1, 150, 1}},     // narrower than the scroll bar: one pixel stays
      {{600, 460}, 0, {600, 0, 0}},
  };
  for (const tFrameCase& c : cases) {
    const tPlanFrame frame = PlanFrame(c.Area, c.Views, 15);
    EXPECT_EQ(frame.Width, c.Expected.Width) << c.Area.height() << " / " << c.Views;
    EXPECT_EQ(frame.BandHeight, c.Expected.BandHeight) << c.Area.height() << " / " << c.Views;
    EXPECT_EQ(frame.ImageSize(), QSize(c.Expected.Width, c.Expected.BandHeight * c.Expected.ViewCount));
  }
}

TEST_F(PlanPainterTest, ImageHasOneBandPerViewAndEachTitleAtItsBandsTopLeft) {
  const tPlanFrame frame{640, 160, 3};
  const QImage image = Paint({LongitudinalPlane, HullTransversalPlane, HullSagittalPlane}, frame);
  ASSERT_EQ(image.size(), QSize(640, 480));
  const QStringList titles = {"Test ship: longitudinal plane", "Test ship : Hull, transversal plane",
                              "Test ship : Hull, sagittal plane"};
  const int textHeight = Metrics().height();
  for (int k = 0; k < 3; ++k) {
    // The title is the only ink of its lines: compare them with the title alone.
    EXPECT_EQ(image.copy(0, k * 160, 640, textHeight), TextAlone(titles[k], {640, textHeight})) << titles[k].toStdString();
  }
}

TEST_F(PlanPainterTest, HullFromAboveFillsItsRectangleAtTheScaleThatFitsTheBand) {
  struct tCase {
    tPlanFrame Frame;
    const char* LimitedBy;
  };
  for (const tCase& c : {tCase{{700, 153, 1}, "height"}, tCase{{400, 300, 1}, "width"}}) {
    const QImage image = Paint({LongitudinalPlane}, c.Frame);
    const tMapping m = Expected(LongitudinalPlane, Ship, c.Frame, 0);
    // Right and bottom edges of the ellipse's rectangle are left out.
    const QRect hull(QPoint(m.X(0), m.Y(-3)), QPoint(m.X(30) - 1, m.Y(3) - 1));
    const int left = Metrics().horizontalAdvance(QStringLiteral("Stern  "));
    const QRect drawing(left - 2, Metrics().height(), c.Frame.Width, hull.bottom() + 2 - Metrics().height());
    EXPECT_EQ(Bounds(image, drawing, IsBlack), hull) << c.LimitedBy;
    EXPECT_NEAR(hull.width(), 30 * m.Scale, 1.5) << c.LimitedBy;
    // Limited by one extent, the drawing fills the band between its margins that way.
    if (c.LimitedBy == std::string("height"))
      EXPECT_EQ(hull.bottom() + 1, c.Frame.BandHeight - 20);
    else
      EXPECT_EQ(hull.right() + 1, c.Frame.Width - 10);
  }
}

TEST_F(PlanPainterTest, HullPenIsThePlankingAtScale) {
  SetHull(30.0, 6.0, 3.0, 0.2);
  const tPlanFrame frame{700, 200, 1};
  const QImage image = Paint({LongitudinalPlane}, frame);
  const tMapping m = Expected(LongitudinalPlane, Ship, frame, 0);
  const int expected = static_cast<int>(std::nearbyint(0.2 * m.Scale));
  ASSERT_GT(expected, 2);
  // Across the side at mid-length: one run of black as wide as the pen.
  const QRect side(m.CentreX, m.Y(-3) - expected, 1, 2 * expected);
  EXPECT_EQ(Count(image, side, IsBlack), expected);
}

TEST_F(PlanPainterTest, GivenMastIsRedInTheRigViewOnlyAndEveryOtherSilver) {
  tMast& fore = AddMast(22.0f, 0.0f, 20.0, 0.3);
  tMast& main = AddMast(12.0f, 0.0f, 24.0, 0.3);
  const tPlanFrame frame{700, 300, 1};
  const tMapping m = Expected(SagittalPlane, Ship, frame, 0);
  const auto around = [&](float x) { return QRect(m.X(x) - 6, 0, 13, 300); };

  const QImage rig = Paint({SagittalPlane}, frame, &main);
  EXPECT_GT(Count(rig, around(12), Is(Qt::red)), 100);
  EXPECT_EQ(Count(rig, around(22), Is(Qt::red)), 0);
  EXPECT_GT(Count(rig, around(22), Is(Silver)), 100);
  // Width: the diameter at scale less two pixels.
  const int width = static_cast<int>(std::nearbyint(0.3 * m.Scale - 2));
  EXPECT_EQ(Bounds(rig, QRect(0, m.Y(10), 700, 1), Is(Qt::red)).width(), width);

  EXPECT_EQ(Count(Paint({SagittalPlane}, frame, &fore), around(12), Is(Qt::red)), 0);
  EXPECT_EQ(Count(Paint({SagittalPlane}, frame), QRect(0, 0, 700, 300), Is(Qt::red)), 0);
  const QImage above = Paint({LongitudinalPlane}, frame, &main);
  EXPECT_EQ(Count(above, above.rect(), Is(Qt::red)), 0);
  EXPECT_GT(Count(above, above.rect(), Is(Silver)), 0);
}

TEST_F(PlanPainterTest, MastOnTheHullStartsOnItsBottomThreePixelsUp) {
  struct tCase {
    float FootX;
    double DrawnFrom;  // m
    int Tolerance;     // px: where the bottom slopes, the hull drawn over the mast may hide its foot
  };
  const tCase cases[] = {
      {15.0f, 0.0, 0},  // mid-length: the keel
      {7.5f, 3.0 - (std::sin(std::acos(-0.5)) * 1.5 + 1.5), 1},
      {-4.0f, 1.5, 0},  // beyond the stern: as at the stern end, mid-height
      {34.0f, 1.5, 0},  // beyond the bow
  };
  const tPlanFrame frame{700, 300, 1};
  for (const tCase& c : cases) {
    Ship.Masts.clear();
    tMast& mast = AddMast(c.FootX, 0.0f, 20.0);
    const QImage image = Paint({SagittalPlane}, frame, &mast);
    const tMapping m = Expected(SagittalPlane, Ship, frame, 0);
    const QRect red = Bounds(image, image.rect(), Is(Qt::red));
    EXPECT_NEAR(red.bottom(), m.Y(c.DrawnFrom) - 3, c.Tolerance) << c.FootX;
    EXPECT_EQ(red.top(), m.Y(20.0) + 1) << c.FootX;  // the end pixel is not drawn
    EXPECT_EQ(red.left(), m.X(c.FootX)) << c.FootX;
  }
}

// At the hull's ends the end lines are drawn over a mast's foot: a mast three pixels wide shows
// beside them, its round end a pixel or two off the foot.
TEST_F(PlanPainterTest, MastAtTheHullsEndsStartsAtMidHeight) {
  const tPlanFrame frame{700, 300, 1};
  for (float footX : {0.0f, 30.0f}) {
    Ship.Masts.clear();
    tMast& mast = AddMast(footX, 0.0f, 20.0);
    Ship.Rebuild();
    mast.Diameter = 5.0 / Expected(SagittalPlane, Ship, frame, 0).Scale;  // 3 px
    const QImage image = Paint({SagittalPlane}, frame, &mast);
    const tMapping m = Expected(SagittalPlane, Ship, frame, 0);
    const int outside = footX == 0.0f ? m.X(0) - 1 : m.X(30) + 1;
    const QRect red = Bounds(image, QRect(outside, 0, 1, 300), Is(Qt::red));
    ASSERT_GT(m.Y(0) - m.Y(1.5), 10) << "the keel would be far below";
    EXPECT_NEAR(red.bottom(), m.Y(1.5) - 3, 2) << footX;
  }
}

TEST_F(PlanPainterTest, MastOnAMastStartsAtItsFoot) {
  tMast& lower = AddMast(15.0f, 0.0f, 12.0);
  tMast& top = AddMast(15.0f, 11.0f, 9.0, 0.02, &lower);
  const tPlanFrame frame{700, 300, 1};
  const QImage image = Paint({SagittalPlane}, frame, &top);
  const tMapping m = Expected(SagittalPlane, Ship, frame, 0);
  const QRect red = Bounds(image, image.rect(), Is(Qt::red));
  EXPECT_NEAR(red.bottom(), m.Y(11.0), 1);
  EXPECT_EQ(red.top(), m.Y(20.0) + 1);
}

TEST_F(PlanPainterTest, ScaleBarIsTenMetresOrOneInTheCrossSection) {
  struct tCase {
    tPlanView View;
    double Metres;
    QString Label;
  };
  const tCase cases[] = {{LongitudinalPlane, 10, "10 m"}, {SagittalPlane, 10, "10 m"},
                         {HullTransversalPlane, 1, "1 m"}, {HullSagittalPlane, 10, "10 m"}};
  AddMast(15.0f, 0.0f, 20.0);
  const tPlanFrame frame{700, 220, 1};
  const int bottom = frame.BandHeight - 1;
  for (const tCase& c : cases) {
    const QImage image = Paint({c.View}, frame);
    const tMapping m = Expected(c.View, Ship, frame, 0);
    const int length = static_cast<int>(std::nearbyint(c.Metres * m.Scale));
    // The bar with its two ticks, the line's left end pixel covered by the left tick.
    EXPECT_EQ(Bounds(image, QRect(0, bottom - 10, 700, 1), IsBlack), QRect(690 - length, bottom - 10, length + 1, 1))
        << c.Label.toStdString();
    for (int x : {690 - length, 690})
      EXPECT_EQ(Bounds(image, QRect(x, bottom - 14, 1, 10), IsBlack), QRect(x, bottom - 12, 1, 4)) << x;
    // The label ends at the bar's right end, above it, and reads as drawn alone.
    const QRect labelBox(690 - Metrics().horizontalAdvance(c.Label), bottom - 15 - Metrics().height(),
                         Metrics().horizontalAdvance(c.Label), Metrics().height());
    EXPECT_EQ(image.copy(labelBox), TextAlone(c.Label, labelBox.size())) << c.Label.toStdString();
  }
}

TEST_F(PlanPainterTest, SideViewsShowWaterlineAndCentreOfGravity) {
  const tPlanFrame frame{700, 220, 1};
  for (tPlanView view : {SagittalPlane, HullSagittalPlane, HullTransversalPlane}) {
    const QImage image = Paint({view}, frame);
    const tMapping m = Expected(view, Ship, frame, 0);
    const int left = view == HullTransversalPlane ? 50 : view == SagittalPlane
                                                             ? Metrics().horizontalAdvance(QStringLiteral("Stern  "))
                                                             : Metrics().horizontalAdvance(QStringLiteral("Poupe  "));
    const int right = view == HullTransversalPlane ? 10 : 20;
    const int water = m.Y(Ship.Hull->Draught);
    const QRect waterline = Bounds(image, QRect(0, water, 700, 1), Is(Blue));
    EXPECT_EQ(waterline.left(), left) << view;
    EXPECT_GE(waterline.right(), 700 - right - 3) << view;
    EXPECT_LT(Count(image, QRect(0, water, 700, 1), Is(Blue)), waterline.width() * 3 / 4) << "dotted " << view;
    // The centre of gravity: a blue circle of 11 pixels with a cross.
    const double across = view == HullTransversalPlane ? Ship.GravityCentre.y : Ship.GravityCentre.x;
    const QPoint g(m.X(across), m.Y(Ship.GravityCentre.z));
    EXPECT_EQ(Bounds(image, QRect(g - QPoint(8, 8), QSize(17, 17)), Is(Blue)), QRect(g - QPoint(5, 5), QSize(11, 11)))
        << view;
    EXPECT_EQ(image.pixelColor(g), Blue) << view;
  }
}

TEST_F(PlanPainterTest, SternLabelIsCentredOnTheDeckOrCentreLineAtTheLeft) {
  const tPlanFrame frame{700, 220, 1};
  for (tPlanView view : {LongitudinalPlane, HullSagittalPlane}) {
    const QImage image = Paint({view}, frame);
    const tMapping m = Expected(view, Ship, frame, 0);
    const int line = view == LongitudinalPlane ? m.Y(0) : m.Y(3.0);
    const int top = line - static_cast<int>(std::nearbyint(Metrics().height() / 2.0));
    const int width = Metrics().horizontalAdvance(QStringLiteral("Stern"));
    EXPECT_EQ(image.copy(0, top, width, Metrics().height()), TextAlone(QStringLiteral("Stern"), {width, Metrics().height()})) << view;
  }
  const QImage section = Paint({HullTransversalPlane}, frame);
  EXPECT_EQ(Count(section, QRect(0, 30, 40, 150), IsInk), 0) << "no label in the cross-section";
}

TEST_F(PlanPainterTest, SelectedSailIsOutlinedInRedInTheRigView) {
  tMast& mast = AddMast(15.0f, 0.0f, 20.0);
  tSail& sail = Ship.AddSail(skGaff, mast);
  sail.Anchor = {15.0f, 0.0f, 18.0f, 0.0f};
  sail.HeadWidth = 6.0;
  sail.FootWidth = 10.0;
  sail.Heights = {12.0, 10.0, 8.0, 6.0, 0, 0, 0, 0};
  const tPlanFrame frame{700, 300, 1};
  const QImage image = Paint({SagittalPlane}, frame, &sail);
  // The sail reaches above the mast: its head sets the top of the drawing.
  ASSERT_GT(sail.Corners[0].z, 20.0f);
  const tMapping m = Expected(SagittalPlane, Ship, frame, 0, sail.Corners[0].z);
  QRect corners;
  for (const tVector& corner : sail.Corners) corners |= QRect(m.X(corner.x), m.Y(corner.z), 1, 1);
  ASSERT_GT(corners.width(), 50);
  ASSERT_GT(corners.height(), 50);
  const QRect red = Bounds(image, image.rect(), Is(Qt::red));
  EXPECT_LE((red.topLeft() - corners.topLeft()).manhattanLength(), 1);
  EXPECT_LE((red.bottomRight() - corners.bottomRight()).manhattanLength(), 1);
  EXPECT_GT(Count(image, image.rect(), Is(Silver)), 0) << "the mast stays silver";
}

// A ship or a band that gives no scale leaves its band with the title alone; nothing is
// computed from an infinite or undefined position.
TEST_F(PlanPainterTest, WithoutAScaleEachBandKeepsOnlyItsTitle) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct tCase {
    const char* Name;
    double Length, Beam, Height;
    int Width;
    bool CrossSectionDrawn;  // the cross-section needs no length
  };
  const tCase cases[] = {
      {"hull of no size", 0, 0, 0, 640, false},   {"undefined length", nan, 6, 3, 640, true},
      {"undefined beam", 30, nan, nan, 640, false}, {"infinite size", inf, inf, inf, 640, false},
      {"negative size", -30, -6, -3, 640, false}, {"band narrower than its margins", 30, 6, 3, 40, false},
  };
  const QList<tPlanView> views = {LongitudinalPlane, HullTransversalPlane, HullSagittalPlane};
  for (const tCase& c : cases) {
    SetHull(c.Length, c.Beam, c.Height, 0.1);
    const tPlanFrame frame{c.Width, 160, 3};
    const QImage image = Paint(views, frame);
    for (int k = 0; k < 3; ++k) {
      const QRect band(0, k * 160, c.Width, 160);
      EXPECT_GT(Count(image, band.adjusted(0, 0, 0, Metrics().height() - 160), IsInk), 0) << c.Name;
      const int drawing = Count(image, band.adjusted(0, Metrics().height(), 0, 0), IsInk);
      if (k == 1 && c.CrossSectionDrawn)
        EXPECT_GT(drawing, 0) << c.Name;
      else
        EXPECT_EQ(drawing, 0) << c.Name << " band " << k;
    }
  }
}

TEST_F(PlanPainterTest, PartsWithoutAPositionAreLeftOutAndTheRestDrawn) {
  tMast& good = AddMast(10.0f, 0.0f, 20.0);
  tMast& lost = AddMast(20.0f, 0.0f, 20.0);
  Ship.Rebuild();
  lost.Foot.x = std::numeric_limits<float>::quiet_NaN();
  const tPlanFrame frame{700, 300, 1};
  const QImage image = PaintPlanImage(Ship, {SagittalPlane}, &lost, frame);
  EXPECT_EQ(Count(image, image.rect(), Is(Qt::red)), 0);
  const tMapping m = Expected(SagittalPlane, Ship, frame, 0);
  // Only the good mast is silver (outside the text, whose grey edges may be any grey).
  EXPECT_EQ(Bounds(image, image.rect().adjusted(0, 40, 0, -40), Is(Silver)).left(), m.X(10.0));
  EXPECT_GT(Count(image, image.rect(), IsBlack), 200) << "the hull is drawn";
  (void)good;
}

// A hull of no length still has a height to scale the rig by; its masts start at mid-height.
TEST_F(PlanPainterTest, RigOfAHullWithoutLengthIsDrawn) {
  SetHull(0.0, 6.0, 3.0, 0.1);
  tMast& mast = AddMast(0.0f, 0.0f, 20.0);
  mast.SetAngleDeg(45.0);  // off the hull's end lines, which are drawn over its foot
  const tPlanFrame frame{700, 300, 1};
  const QImage image = Paint({SagittalPlane}, frame, &mast);
  const tMapping m = Expected(SagittalPlane, Ship, frame, 0);
  const QRect red = Bounds(image, image.rect(), Is(Qt::red));
  EXPECT_NEAR(red.top(), m.Y(20 * std::sin(DegToRad(45.0))) + 1, 1);
  // Its foot lies under the centre-of-gravity mark.
  EXPECT_LE(red.bottom(), m.Y(1.5) - 3);
  EXPECT_GE(red.bottom(), m.Y(1.5) - 3 - 7);
}

// A bowsprit and a jib-boom beyond the bow stay inside the rig view and the view from above, a
// low rig is centred in the band's height, and upright masts are discs from above.
TEST_F(PlanPainterTest, RigAndViewFromAboveHoldSparsBeyondTheHull) {
  AddMast(15.0f, 0.0f, 20.0, 0.3);
  tMast& bowsprit = AddMast(29.0f, 2.5f, 12.0, 0.4);
  bowsprit.SetAngleDeg(15.0);
  const double end = 29.0 + 12.0 * std::cos(DegToRad(15.0));
  const tPlanFrame frame{700, 300, 1};
  for (tPlanView view : {SagittalPlane, LongitudinalPlane}) {
    const QImage image = Paint({view}, frame, &bowsprit);
    const tMapping m = Expected(view, Ship, frame, 0);
    const QRect silver = Bounds(image, image.rect().adjusted(0, Metrics().height(), 0, -40), Is(Silver));
    const QRect red = Bounds(image, image.rect(), Is(Qt::red));
    const QRect spars = view == SagittalPlane ? red : silver;
    // Within the right margin, but for a thick line's round end.
    EXPECT_LE(spars.right(), 700 - (view == SagittalPlane ? 20 : 10) + 2) << view;
    EXPECT_NEAR(spars.right(), m.X(end), 2) << view;
    EXPECT_GT(m.X(end), m.X(30.0) + 50) << view << ": beyond the bow";
  }
  // From above, the mainmast is a silver disc of its diameter about its foot.
  const QImage above = Paint({LongitudinalPlane}, {700, 300, 1});
  const tMapping m = Expected(LongitudinalPlane, Ship, {700, 300, 1}, 0);
  const int radius = std::max((static_cast<int>(std::nearbyint(0.3 * m.Scale)) + 1) / 2, 2);
  EXPECT_EQ(Bounds(above, QRect(m.X(15.0) - 10, m.Y(0.0) - 10, 21, 21), Is(Silver)),
            QRect(m.X(15.0) - radius, m.Y(0.0) - radius, 2 * radius + 1, 2 * radius + 1));

  // A rig the width limits sits in the middle of the band's height, not at its top.
  Ship.Masts.clear();
  AddMast(15.0f, 0.0f, 2.0);
  const tPlanFrame wide{700, 460, 1};
  const QImage low = Paint({SagittalPlane}, wide);
  const QRect hull = Bounds(low, low.rect().adjusted(60, Metrics().height() + 1, 0, -30), IsBlack);
  const int over = hull.top() - (Metrics().height() + 20), under = (460 - 20) - hull.bottom();
  EXPECT_NEAR(over, under, 4) << hull.top() << " " << hull.bottom();
}

TEST_F(PlanPainterTest, SailPlaneBandStaysBlank) {
  const QImage image = Paint({SailPlane}, {300, 150, 1});
  EXPECT_EQ(Count(image, image.rect(), IsInk), 0);
}

}  // namespace
