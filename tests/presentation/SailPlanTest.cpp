// The sail plan: what it holds in metres (sails as set, spars, extents, dimensions), which part
// lies under a point, the window's zoom and pan, and what it paints.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "PlanExport.h"
#include "PlanGeometry.h"
#include "QtTestFiles.h"
#include "SailPlanPainter.h"
#include "Ship.h"
#include "TestShips.h"

namespace {

// Checks the sail plan from its geometry in metres, through picking and the zoomable viewport, to
// the painted pixels and the saved files. The fixture builds a small ship and keeps pointers to
// its square and gaff sails; a test trims them or alters the ship, then takes a fresh geometry and
// compares it with figures worked out by hand. Tests of the extents load sample ships instead. In
// the side view x runs along the ship and heights are positive upwards, while on the device y
// grows downwards, so screen tests convert points with the screen's own transform. The slack in
// the box test allows for single-precision coordinates.
bool Holds(const tPlanBox& box, QPointF point, double slack = 1e-4) {
  // Comparisons with NaN are false, so a point without a real position counts as outside and fails
  // the expectation.
  return point.x() >= box.Left - slack && point.x() <= box.Right + slack && point.y() >= box.Bottom - slack &&
         point.y() <= box.Top + slack;
}

// Matches the colour exactly, so pixels blended by antialiasing are not counted.
int Count(const QImage& image, QRect area, QColor colour) {
  int count = 0;
  // Clipping keeps pixelColor inside the image when a caller has widened the area past an edge.
  // QRect's right and bottom are the last pixels inside, hence the <= in the loops.
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += image.pixelColor(x, y) == colour ? 1 : 0;
  return count;
}

// A fixed date, so that the title block can be searched for 2026-12-15.
const tPlanTitle TestTitle{QStringLiteral("/ships/Test.ship"), QStringLiteral("not to scale"), QDate(2026, 12, 15)};

// The ship with one mast, a square sail across it and a gaff sail abaft it.
class SailPlanTest : public ::testing::Test {
 protected:
  // The tests rely on this order: the square sail first, the gaff sail second. The pointers stay
  // good when a test adds sails, because the list holds pointers to the sails, not the sails
  // themselves.
  void SetUp() override {
    BuildSquareAndGaffShip(Ship);
    Square = Ship.Sails[0].get();
    Gaff = Ship.Sails[1].get();
  }
  // Hangs a sail on the first mast. The four used heights fall by a tenth each: 6 m gives 6, 5.4,
  // 4.8 and 4.2. The caller runs Ship.Rebuild() afterwards, before it touches the corners.
  tSail& AddSail(int kind, float x, float z, double head, double foot, double height) {
    tSail& sail = Ship.AddSail(kind, *Ship.Masts.front());
    sail.Anchor = {x, 0.0f, z, 0.0f};
    sail.HeadWidth = head;
    sail.FootWidth = foot;
    sail.Heights = {height, 0.9 * height, 0.8 * height, 0.7 * height, 0, 0, 0, 0};
    return sail;
  }
  // The result refers into the plan, so the plan must outlive it. A sail that was not drawn marks
  // the test as failed but still yields a valid, empty shape, and the caller's remaining checks
  // can run.
  const tSailShape& ShapeOf(const tSailPlanGeometry& plan, const tSail* sail) {
    for (const tSailShape& shape : plan.Sails)
      if (shape.Sail == sail) return shape;
    static const tSailShape none;
    ADD_FAILURE() << "sail not drawn";
    return none;
  }

  // The world is declared before the ship because the ship is constructed from it; members are
  // destroyed in reverse, so the world also outlives the ship.
  tWorld World;
  tShip Ship{World};
  tSail* Square = nullptr;
  tSail* Gaff = nullptr;
};

// Every ship of the fleet, its sails trimmed and reefed, and the code-built three-master: the
// extents hold the hull, every spar from foot to head and every corner of every sail, seen from
// the side and from above; the bowsprit reaches beyond the hull.
TEST(SailPlanExtentsTest, HoldEverySparAndSailOfEverySampleShip) {
  QStringList files = QDir(VELAQUIN_SOURCE_DIR "/ships").entryList({"*.ship"}, QDir::Files, QDir::Name);
  // Without this, a wrong folder would give an empty list and leave the sample ships untested.
  ASSERT_GE(files.size(), 7);
  files << QString();  // the three-master
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    tWorld world;
    tShip ship(world);
    if (file.isEmpty())
      BuildThreeMaster(ship);
    else
      ship.LoadFromFile(QStringLiteral(VELAQUIN_SOURCE_DIR "/ships/%1").arg(file).toStdString());
    // The first pass takes the sails as built or loaded. The second puts sails 0, 3, 6 and so on
    // at reef state 1, the others at 0, and turns them all to 35 degrees.
    for (int trimmed = 0; trimmed < 2; ++trimmed) {
      if (trimmed)
        for (std::size_t k = 0; k < ship.Sails.size(); ++k) ship.Sails[k]->SetTrim(k % 3 == 0 ? 1 : 0, DegToRad(35.0));
      const tSailPlanGeometry side = SailPlanGeometry(ship);
      // The loops below run over what was drawn, so a dropped sail would go unnoticed there; equal
      // counts rule that out.
      ASSERT_EQ(side.Spars.size(), ship.Masts.size());
      ASSERT_EQ(side.Sails.size(), ship.Sails.size());
      EXPECT_TRUE(Holds(side.Extents, {0.0, 0.0}) && Holds(side.Extents, {ship.Hull->Length, ship.Hull->Height}));
      for (const auto& mast : ship.Masts) {
        EXPECT_TRUE(Holds(side.Extents, {mast->Foot.x, mast->Foot.z})) << mast->Name;
        EXPECT_TRUE(Holds(side.Extents, MastHead(*mast))) << mast->Name;
      }
      for (const tSailShape& sail : side.Sails) {
        for (QPointF corner : sail.Outline) EXPECT_TRUE(Holds(side.Extents, corner)) << sail.Sail->Name;
        // Only the height of the real corners is compared: the side view draws square sails spread
        // along the ship, so their drawn x differs from the corner's x.
        for (const tVector& corner : sail.Sail->Corners)
          EXPECT_TRUE(corner.z >= side.Extents.Bottom && corner.z <= side.Extents.Top) << sail.Sail->Name;
      }
      const tDeckPlanGeometry top = DeckPlanGeometry(ship);
      for (const auto& mast : ship.Masts) EXPECT_TRUE(Holds(top.Extents, {mast->Foot.x, mast->Foot.y})) << mast->Name;
      for (const auto& sail : ship.Sails)
        for (const tVector& corner : sail->Corners) EXPECT_TRUE(Holds(top.Extents, {corner.x, corner.y})) << sail->Name;
    }
    const double bowspritEnd = MastHead(*ship.Masts.front()).x();
    // The first mast counts as a bowsprit when it stands on no other mast and is not upright; for
    // other ships the check is skipped.
    if (!ship.Masts.front()->SupportingMast && !IsUprightMast(*ship.Masts.front())) {
      EXPECT_GT(bowspritEnd, ship.Hull->Length) << "the bowsprit reaches beyond the bow";
    }
  }
}

// The window's fitted drawing leaves a blank border round its area: nothing runs off an edge.
TEST(SailPlanExtentsTest, FittedDrawingStaysInsideItsArea) {
  for (const char* file : {"Brig", "Cutter", "Frigate"}) {
    tWorld world;
    tShip ship(world);
    ship.LoadFromFile(QStringLiteral(VELAQUIN_SOURCE_DIR "/ships/%1.ship").arg(file).toStdString());
    const QImage image(1000, 700, QImage::Format_RGB32);
    // Laid out at the size of the painted image, so that its drawing area can be laid over the
    // painted pixels.
    const tSailPlanScreen screen(ship, TestTitle, image.size(), image);
    const QImage painted = PaintSailPlanImage(ship, nullptr, image.size(), TestTitle);
    const QRect area = screen.DrawingArea().toAlignedRect();
    // Guards against a tiny or empty area, whose edges would be blank without proving anything.
    ASSERT_GT(area.width(), 500) << file;
    // The scale bar sits in the lower left corner; look at the other three edges and the top.
    int ink = 0;
    for (int x = area.left(); x < area.right(); ++x)
      for (int y : {area.top(), area.top() + 1}) ink += painted.pixelColor(x, y) != Qt::white;
    // The side columns stop 60 pixels above the bottom to stay clear of the scale bar.
    for (int y = area.top(); y < area.bottom() - 60; ++y)
      for (int x : {area.left(), area.left() + 1, area.right() - 1, area.right()}) ink += painted.pixelColor(x, y) != Qt::white;
    EXPECT_EQ(ink, 0) << file;
  }
}

TEST_F(SailPlanTest, SquareSailsAreSpreadAndForeAndAftSailsSeenAsTrimmed) {
  struct tCase {
    const char* Name;
    bool SquareSail;
    double TrimDeg;
    int Reef;
    double Width;   // m, along the ship as drawn
    double Height;  // m
    tSailSetting Setting;
  };
  // A square sail keeps its 10 m width however it is braced, and two reefs take its height from 8
  // m to 6.4 m. The gaff sail is foreshortened by the cosine of its angle: 9 m at 60 degrees is
  // seen as 4.5 m.
  const tCase cases[] = {
      {"square, yard across", true, 0.0, 0, 10.0, 8.0, tSailSetting::Full},
      {"square, braced", true, 30.0, 0, 10.0, 8.0, tSailSetting::Full},
      {"square, two reefs: the head lowered", true, 0.0, 2, 10.0, 6.4, tSailSetting::Reefed},
      {"square, furled", true, 0.0, FurledReefState, 10.0, 0.0, tSailSetting::Furled},
      {"gaff, amidships", false, 0.0, 0, 9.0, 8.0, tSailSetting::Full},
      {"gaff, sheeted out: seen shorter", false, 60.0, 0, 9.0 * 0.5, 8.0, tSailSetting::Full},
  };
  for (const tCase& c : cases) {
    tSail& sail = c.SquareSail ? *Square : *Gaff;
    sail.SetTrim(c.Reef, DegToRad(c.TrimDeg));
    // Taken after SetTrim, since the geometry holds the outline and area of that moment.
    const tSailPlanGeometry plan = SailPlanGeometry(Ship);
    const tSailShape& shape = ShapeOf(plan, &sail);
    const QRectF bounds = shape.Outline.boundingRect();
    EXPECT_NEAR(bounds.width(), c.Width, 1e-4) << c.Name;
    EXPECT_NEAR(bounds.height(), c.Height, 1e-4) << c.Name;
    EXPECT_EQ(shape.Setting, c.Setting) << c.Name;
    EXPECT_NEAR(shape.AreaSet, sail.Area * sail.ReefRatios[c.Reef], 1e-9) << c.Name;
    if (c.SquareSail) {
      EXPECT_NEAR(bounds.center().x(), 15.0, 1e-4) << c.Name << ": spread about the yard's middle";
    }
    // Cases share the two sails, so each one hands its sail back full and amidships.
    sail.SetTrim(0, 0.0);
  }
}

TEST_F(SailPlanTest, DimensionsOfTheThreeMaster) {
  // A second ship in the fixture's world; the fixture's own ship plays no part here.
  tShip ship(World);
  BuildThreeMaster(ship);
  const tSailPlanGeometry plan = SailPlanGeometry(ship);
  const tShipDimensions dimensions = ShipDimensions(ship, plan);
  const double draught = ship.Hull->Draught;
  // With a draught of zero, heights above the waterline would equal heights above the base and the
  // mast check below could not tell them apart.
  ASSERT_GT(draught, 0.0);
  EXPECT_DOUBLE_EQ(*dimensions.LengthOnDeck, 45.0);
  EXPECT_DOUBLE_EQ(*dimensions.Beam, 12.0);
  EXPECT_DOUBLE_EQ(*dimensions.Draught, draught);
  // Over all: from the aftmost sail's edge to the bowsprit's end or the spritsail, whichever reaches further.
  EXPECT_DOUBLE_EQ(*dimensions.LengthOverAll, plan.Extents.Width());
  // The bowsprit's end lies at 42 + 16 cos 20°, about 57.04 m, so a length that stopped at the 45
  // m deck would fail.
  EXPECT_GT(*dimensions.LengthOverAll, 42.0 + 16.0 * std::cos(DegToRad(20.0)));
  // The bowsprit is no mast; each mast stands as high as its topgallant or topmast.
  ASSERT_EQ(dimensions.MastHeights.size(), 3u);
  // Heights above the base, 44, 51 and 32 m, in the order of MastHeights; the draught is taken off
  // to measure from the waterline.
  const double tops[] = {34.0 + 10.0, 40.0 + 11.0, 20.0 + 12.0};
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(dimensions.MastHeights[k].AboveWaterline, tops[k] - draught, 1e-3) << k;
  double area = 0.0;
  // Sums the full areas, not the areas as set.
  for (const auto& sail : ship.Sails) area += sail->Area;
  EXPECT_DOUBLE_EQ(*dimensions.SailArea, area);
}

TEST_F(SailPlanTest, PicksTheSparBeforeTheSailAndTheSailUnderThePoint) {
  const tSailPlanGeometry plan = SailPlanGeometry(Ship);
  struct tCase {
    const char* Name;
    QPointF At;  // m
    const tShipPart* Expected;
  };
  // The mast stands at x = 15 and the square sail covers x 10 to 20 at heights 14 to 22. So (15.1,
  // 18) lies on both and the mast must win, while (15.5, 23) is above the sail and half a metre
  // from the mast's line, beyond the 0.1 m reach.
  const tCase cases[] = {
      {"the mast above its sails", {15.05, 23.0}, Ship.Masts.front().get()},
      {"the mast where it crosses the square sail", {15.1, 18.0}, Ship.Masts.front().get()},
      {"the square sail beside the mast", {18.0, 18.0}, Square},
      {"the gaff sail abaft the mast", {11.0, 9.0}, Gaff},
      {"sky", {25.0, 20.0}, nullptr},
      {"beside the mast, out of reach", {15.5, 23.0}, nullptr},
  };
  for (const tCase& c : cases) EXPECT_EQ(PickInSailPlan(plan, c.At, 0.1), c.Expected) << c.Name;
  // A point that is not a number picks nothing.
  EXPECT_EQ(PickInSailPlan(plan, {std::nan(""), 9.0}, 0.1), nullptr);
}

// On screen a click goes through the viewport's transform, zoomed and panned alike.
TEST_F(SailPlanTest, ScreenPicksThePartDrawnUnderThePointer) {
  const QImage device(900, 600, QImage::Format_RGB32);
  const tSailPlanScreen screen(Ship, TestTitle, device.size(), device);
  // The same viewport goes to Transform and to PartAt; picking with another one would look under a
  // different point of the ship.
  for (const tPlanViewport& viewport : {tPlanViewport{}, tPlanViewport{3.0, QPointF(18.0, 16.0)}}) {
    const QTransform toDevice = *screen.Transform(viewport);
    EXPECT_EQ(screen.PartAt(toDevice.map(QPointF(18.0, 18.0)), viewport), Square);
    // The 3 is added after mapping, so it is in pixels at either zoom. The point also lies on the
    // square sail, so this checks again that the spar comes first.
    EXPECT_EQ(screen.PartAt(toDevice.map(QPointF(15.0, 20.0)) + QPointF(3.0, 0.0), viewport), Ship.Masts.front().get())
        << "within a few pixels of the mast";
    EXPECT_EQ(screen.PartAt(toDevice.map(QPointF(25.0, 20.0)), viewport), nullptr);
  }
  EXPECT_EQ(screen.PartAt(QPointF(screen.DrawingArea().right() + 20, 300), {}), nullptr) << "the column picks nothing";
}

TEST(PlanViewportTest, FitsZoomsAboutThePointerAndPans) {
  tPlanBox extents;
  extents.Include(QPointF(-5.0, 0.0));
  extents.Include(QPointF(45.0, 30.0));
  const QRectF area(0.0, 0.0, 800.0, 400.0);
  // The extents are 50 by 30 m. Margins of 16 pixels leave 768 by 368, which allows 15.36 pixels
  // per metre across but only 12.27 upwards, so the smaller scale is used.
  const QTransform fit = *ViewportTransform({}, extents, area);
  // The height limits: the drawing spans the area's height less its margins, centred across.
  const QPointF bottomLeft = fit.map(QPointF(-5.0, 0.0)), topRight = fit.map(QPointF(45.0, 30.0));
  EXPECT_NEAR(bottomLeft.y() - topRight.y(), 400.0 - 2 * 16.0, 1e-9);
  EXPECT_NEAR((bottomLeft.x() + topRight.x()) / 2, 400.0, 1e-9);
  EXPECT_LT(topRight.y(), bottomLeft.y()) << "heights upwards";

  const QPointF pointer(600.0, 100.0);
  const tPlanViewport zoomed = ZoomedAt({}, extents, area, pointer, 2.5);
  EXPECT_DOUBLE_EQ(zoomed.Zoom, 2.5);
  const QTransform zoomedMap = *ViewportTransform(zoomed, extents, area);
  EXPECT_NEAR(zoomedMap.m11(), 2.5 * fit.m11(), 1e-9);
  // The ship's point under the pointer before zooming, about (36.3, 23.2) m. The zoomed map must
  // send it back to pixel (600, 100).
  const QPointF under = fit.inverted().map(pointer);
  EXPECT_NEAR(QLineF(zoomedMap.map(under), pointer).length(), 0.0, 1e-9) << "the point under the pointer stays";

  // The shift is in pixels whatever the zoom: the same point moves from (600, 100) to (630, 88).
  const tPlanViewport panned = PannedBy(zoomed, extents, area, {30.0, -12.0});
  EXPECT_NEAR(QLineF(ViewportTransform(panned, extents, area)->map(under), pointer + QPointF(30.0, -12.0)).length(), 0.0, 1e-9);

  // Extreme factors are held to the zoom limits.
  EXPECT_DOUBLE_EQ(ZoomedAt({}, extents, area, pointer, 1e9).Zoom, MaximumPlanZoom);
  EXPECT_DOUBLE_EQ(ZoomedAt({}, extents, area, pointer, 1e-9).Zoom, MinimumPlanZoom);
  EXPECT_FALSE(ViewportTransform({}, tPlanBox{}, area)) << "nothing to fit";
  // Two margins of 16 pixels need 32, more than the 20 there are.
  EXPECT_FALSE(ViewportTransform({}, extents, QRectF(0, 0, 20, 20))) << "no room inside the margins";
}

TEST_F(SailPlanTest, HighlightedPartIsRedAndNothingElse) {
  const QSize size(900, 600);
  const QImage plain = PaintSailPlanImage(Ship, nullptr, size, TestTitle);
  // The plain drawing has no pure red, so any found below comes from the highlight.
  EXPECT_EQ(Count(plain, plain.rect(), Qt::red), 0);
  const tSailPlanScreen screen(Ship, TestTitle, size, plain);
  const QTransform toDevice = *screen.Transform({});
  // The casts give both pointers the common base type that the braced list needs.
  for (const tShipPart* part : {static_cast<const tShipPart*>(Square), static_cast<const tShipPart*>(Ship.Masts.front().get())}) {
    const QImage image = PaintSailPlanImage(Ship, part, size, TestTitle);
    // Red round the part, none far from it.
    const QRect around = toDevice.mapRect(part == Square ? QRectF(10.0, 14.0, 10.0, 8.0) : QRectF(14.0, 0.0, 2.0, 24.0)).toAlignedRect();
    // The part's box, mapped from metres to pixels, is widened by 3 pixels to take in the
    // highlight's line width.
    EXPECT_GT(Count(image, around.adjusted(-3, -3, 3, 3), Qt::red), 30);
    // Equal counts over the whole image and round the part mean there is no red elsewhere, the
    // column included.
    EXPECT_EQ(Count(image, image.rect(), Qt::red), Count(image, around.adjusted(-3, -3, 3, 3), Qt::red));
  }
}

// The column lists each sail with its area as set, the dimensions and the title block.
TEST_F(SailPlanTest, SheetListsSailAreasDimensionsAndTitle) {
  QTemporaryDir folder;
  // One reef on the square sail makes its listed area differ from its full area; the gaff sail
  // stays fully set, so both kinds of row are checked.
  Square->SetTrim(1, 0.0);
  const QString path = folder.filePath("plan.svg");
  ASSERT_EQ(SaveSailPlan(path, Ship, nullptr, {1000, 700}, TestTitle), QString());
  const QString svg = QString::fromUtf8(Contents(path));
  // Numbers are formatted with the current locale, so the search does not depend on the machine's
  // decimal sign.
  const QString expected[] = {
      "Square and gaff", "Test.ship",  "not to scale",      "2026-12-15",
      "Square",      "1 reef",     QLocale().toString(Square->Area * Square->ReefRatios[1], 'f', 1),
      "Gaff",        "set",        QLocale().toString(Gaff->Area, 'f', 1),
      "Total set",   "Length over all", "Length on deck", QLocale().toString(30.0, 'f', 2) + " m",
      "Mast",        "above water", "Sail area",
  };
  for (const QString& text : expected) EXPECT_TRUE(svg.contains(text)) << text.toStdString();
}

// Parts without a finite position are left out, the rest drawn; no such number reaches a file.
TEST_F(SailPlanTest, NothingIsDrawnFromNonFiniteValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The new mast and sail are rebuilt while their values are finite and spoiled only afterwards,
  // so the plan functions meet the bad numbers directly. The sail hangs on the first mast, not on
  // the spoiled one, so its infinite corner alone must exclude it.
  tMast& lost = Ship.AddMast(nullptr);
  lost.Foot = {20.0f, 0.0f, 0.0f, 0.0f};
  lost.Length = 10.0;
  tSail& adrift = AddSail(skStay, 20.0f, 10.0f, 1.0, 4.0, 6.0);
  Ship.Rebuild();
  lost.Length = nan;
  lost.Diameter = nan;
  adrift.Corners[1].x = inf;
  Ship.Hull->Draught = nan;
  const tSailPlanGeometry side = SailPlanGeometry(Ship);
  // Two masts less the spoiled one, and three sails less the one adrift.
  EXPECT_EQ(side.Spars.size(), 1u);
  EXPECT_EQ(side.Sails.size(), 2u);
  EXPECT_TRUE(std::isfinite(side.Extents.Width()) && std::isfinite(side.Extents.Height()));
  const tDeckPlanGeometry top = DeckPlanGeometry(Ship);
  EXPECT_TRUE(std::isfinite(top.Extents.Width()) && std::isfinite(top.Extents.Height()));

  QTemporaryDir folder;
  // The lookarounds match nan or inf only when no letter adjoins, so a word such as Info in a PDF
  // does not count.
  const QRegularExpression notANumber(R"((?<![A-Za-z])(nan|inf)(?![A-Za-z]))", QRegularExpression::CaseInsensitiveOption);
  for (const QString& name : {QStringLiteral("plan.svg"), QStringLiteral("plan.pdf")}) {
    const QString path = folder.filePath(name);
    // The part to highlight is itself one that is left out of the drawing; saving must still
    // succeed.
    ASSERT_EQ(SaveSailPlan(path, Ship, &adrift, {800, 600}, TestTitle), QString());
    const QString written = QString::fromLatin1(Contents(path));
    EXPECT_FALSE(written.contains(notANumber)) << name.toStdString() << ": " << notANumber.match(written).captured().toStdString();
  }
  // The ship's dimensions say what they do not know.
  EXPECT_FALSE(ShipDimensions(Ship, side).Draught);
}

}  // namespace
