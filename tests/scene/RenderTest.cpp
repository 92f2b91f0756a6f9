// Drawing with OpenGL: known scenes rendered offscreen (and once in the viewer widget), checked
// pixel by pixel. Needs a display; ctest runs it under xvfb-run with Mesa's software renderer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "Scene3D.h"

namespace {

// Builds small scenes under one root node, renders them to a QImage and compares chosen pixels
// with the expected colours. The fixture holds the scene, its camera and one offscreen renderer,
// so a test that renders several times goes through the same renderer and the geometry it has
// uploaded. Unlit materials make a pixel equal to the diffuse colour; the lighting test leaves its
// material lit. The program creates the application only when a display is usable, and the fixture
// skips each test when there is none.
const QColor Navy(0, 0, 128);
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Green(0, 128, 0);

::testing::AssertionResult Near(const QColor& actual, const QColor& expected, int tolerance = 3) {
  // The tolerance holds for each channel by itself: with the default 3, (252, 3, 3) still passes
  // for red (255, 0, 0), but (251, 0, 0) does not. Alpha is not compared.
  if (std::abs(actual.red() - expected.red()) <= tolerance &&
      std::abs(actual.green() - expected.green()) <= tolerance &&
      std::abs(actual.blue() - expected.blue()) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual.name().toStdString() << " is not "
                                       << expected.name().toStdString();
}

// Scales 0..255 channels to 0..1 and fixes alpha at 1: Green (0, 128, 0) becomes about (0, 0.502,
// 0, 1).
tColor Unit(const QColor& c) { return {float(c.redF()), float(c.greenF()), float(c.blueF()), 1}; }

// A square of side 2 * half in the plane z = depth, counter-clockwise seen from -z.
std::vector<QVector3D> Square(float half, float depth = 0) {
  // On the screen, where +x is on the left, the corners run bottom left, bottom right, top right,
  // top left. This order makes the camera see the front face; reversing it would show the back
  // material instead.
  return {{half, -half, depth}, {-half, -half, depth}, {-half, half, depth}, {half, half, depth}};
}

void MakeUnlit(tMeshObject& object, const QColor& front, const QColor& back) {
  object.Material.Unlit = true;
  object.Material.Front.Diffuse = Unit(front);
  object.Material.Back.Diffuse = Unit(back);
}

// A 160 x 120 view from (0, 0, -10) along +z; scene +x appears on the left.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's members are constructed before SetUp runs, so creating the scene, camera and
    // renderer must work without an application. The skip leaves SetUp early and the test body is
    // not run.
    if (!qApp) GTEST_SKIP() << tOffscreenRenderer::DisplayProblem().toStdString();
    Camera.SetPosition(0, 0, -10);
  }

  // Failures are recorded with EXPECT because ASSERT needs a function returning void, so a test
  // goes on after a failed render.
  QImage Render(const QSize& size = {160, 120}) {
    QString error;
    QImage image = Renderer.Render(Scene, &Camera, size, Navy, &error);
    EXPECT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), size);
    return image;
  }

  tPolygon& AddSquare(float half, float depth, const QColor& colour) {
    tPolygon& square = Scene.Root().AddNewChild<tPolygon>();
    square.SetNodes(Square(half, depth));
    MakeUnlit(square, colour, colour);
    return square;
  }

  tScene Scene;
  // Initialised from Scene, which must therefore be declared first. Members are destroyed in
  // reverse order, so the renderer goes while the scene still exists.
  tCamera& Camera = Scene.Root().AddNewChild<tCamera>();
  tOffscreenRenderer Renderer;
};

}  // namespace

TEST_F(RenderTest, PolygonOnNavyBackground) {
  // Half a side of 2 units is about 21 pixels at this distance, so the square covers roughly x 59
  // to 101 and y 39 to 81, well away from the probed corners.
  AddSquare(2, 0, Red);
  const QImage image = Render();
  EXPECT_TRUE(Near(image.pixelColor(80, 60), Red));
  EXPECT_TRUE(Near(image.pixelColor(2, 2), Navy));
  EXPECT_TRUE(Near(image.pixelColor(157, 117), Navy));
}

TEST_F(RenderTest, NonConvexPolygonLeavesItsNotchEmpty) {
  // An L seen from the camera: arms to the screen's left and down, the notch up and right.
  tPolygon& l = Scene.Root().AddNewChild<tPolygon>();
  // The inner corner at (1, -1) makes the outline non-convex. The vertical arm spans x 1 to 3 and
  // the bottom arm y -3 to -1.
  l.SetNodes({{3, -3, 0}, {-3, -3, 0}, {-3, -1, 0}, {1, -1, 0}, {1, 3, 0}, {3, 3, 0}});
  MakeUnlit(l, Red, Red);
  const QImage image = Render();
  // 60 degrees across 120 pixels at distance 10: 1 unit is about 10.4 pixels.
  const auto at = [&](float x, float y) {
    // Both offsets are subtracted, because +x appears on the left and image rows count downwards
    // while +y is up. The point (2, 2) gives 21 pixels each way, so pixel (59, 39).
    return image.pixelColor(80 - qRound(x * 10.39f), 60 - qRound(y * 10.39f));
  };
  EXPECT_TRUE(Near(at(2, 2), Red));     // up the vertical arm
  EXPECT_TRUE(Near(at(-2, -2), Red));   // along the bottom arm
  EXPECT_TRUE(Near(at(-1, 1), Navy));   // in the notch
}

TEST_F(RenderTest, LightComesFromItsDirection) {
  tPolygon& square = Scene.Root().AddNewChild<tPolygon>();
  square.SetNodes(Square(2));  // front face towards the camera
  square.Material.Front.Diffuse = {1, 1, 1, 1};
  tDirectionalLight& sun = Scene.Root().AddNewChild<tDirectionalLight>();
  // The vector points from the scene towards the light: the camera is at negative z, and so is the
  // sun.
  sun.SetDirection({0, 0, -1});  // from the camera's side
  EXPECT_GT(Render().pixelColor(80, 60).red(), 240);
  sun.SetDirection({-1, 1, 1});  // from behind the polygon: only ambient light
  const QColor shaded = Render().pixelColor(80, 60);
  // The product is 10.2, so red values from 8 to 13 pass.
  EXPECT_NEAR(shaded.red(), 0.2 * 0.2 * 255, 3);
  // Switching the sun off must give the same value as lighting from behind, since the ambient part
  // does not depend on it.
  sun.Shining = false;
  EXPECT_NEAR(Render().pixelColor(80, 60).red(), 0.2 * 0.2 * 255, 3);
}

TEST_F(RenderTest, BackFacesShowTheBackProperties) {
  tPolygon& sail = AddSquare(2, 0, Red);
  // AddSquare gave both sides the same colour, so the back needs its own before the two can be
  // told apart.
  sail.Material.Back.Diffuse = Unit(Blue);
  EXPECT_TRUE(Near(Render().pixelColor(80, 60), Red));
  // Half a turn about the vertical maps the square onto itself, so only the visible side changes.
  sail.SetTurnAngle(180);
  EXPECT_TRUE(Near(Render().pixelColor(80, 60), Blue));
}

TEST_F(RenderTest, LinePolygonModeDrawsOnlyTheOutline) {
  tMaterialLibrary& library = Scene.AddMaterialLibrary("test");
  tMaterial& wire = library.AddMaterial("matGreenWire");
  wire.Unlit = true;
  wire.PolygonMode = tPolygonMode::Lines;
  // A value of 0.5 comes out as 127 or 128, which Near accepts for Green.
  wire.Front.Diffuse = wire.Back.Diffuse = {0, 0.5f, 0, 1};
  tPolygon& sail = AddSquare(2, 0, Red);
  // The square's own material is still red, so red pixels in the frame would mean that the library
  // material did not replace it.
  ASSERT_TRUE(sail.SetLibMaterial(library, "matGreenWire"));
  const QImage image = Render();
  EXPECT_TRUE(Near(image.pixelColor(80, 60), Navy));
  int green = 0, red = 0;
  for (int x = 0; x < image.width(); ++x) {
    green += Near(image.pixelColor(x, 60), Green) ? 1 : 0;
    red += image.pixelColor(x, 60).red() > 200 ? 1 : 0;
  }
  EXPECT_GE(green, 2);  // the left and right edges
  EXPECT_EQ(red, 0);
}

TEST_F(RenderTest, NearerSurfacesHideFartherOnesWhateverTheOrder) {
  // The nearer square is added first, so drawing in tree order without a depth test would paint
  // the blue one over it.
  AddSquare(1, 0, Red);
  AddSquare(3, 5, Blue);
  const QImage image = Render();
  EXPECT_TRUE(Near(image.pixelColor(80, 60), Red));
  // The red square reaches about 10 pixels from the centre. The blue one is 15 units from the
  // camera and reaches 3 * 10.39 * 10 / 15, about 21 pixels, so 15 pixels out only blue is left.
  EXPECT_TRUE(Near(image.pixelColor(80 + 15, 60), Blue));
}

TEST_F(RenderTest, InvisibleNodesHideTheirSubtree) {
  tDummyNode& group = Scene.Root().AddNewChild<tDummyNode>();
  tPolygon& square = group.AddNewChild<tPolygon>();
  square.SetNodes(Square(2));
  MakeUnlit(square, Red, Red);
  // Only the parent is hidden; the square's own flag is untouched, so the renderer has to skip the
  // whole branch.
  group.Visible = false;
  EXPECT_TRUE(Near(Render().pixelColor(80, 60), Navy));
}

TEST_F(RenderTest, SolidsAreDrawnWhereTheirNodesAre) {
  tSphere& hull = Scene.Root().AddNewChild<tSphere>();
  tSphereShape shape;
  shape.TopDeg = 0;
  shape.TopCap = true;
  hull.SetShape(shape);
  hull.SetScaling({4, 4, 4});
  hull.SetPosition(3, 0, 0);  // left of the centre on the screen
  MakeUnlit(hull, Red, Red);
  tCylinder& mast = Scene.Root().AddNewChild<tCylinder>();
  tCylinderShape mastShape;
  mastShape.Alignment = tCylinderAlignment::Bottom;
  mastShape.Height = 3;
  mast.SetShape(mastShape);
  mast.SetPosition(-3, 0, 0);
  MakeUnlit(mast, Blue, Blue);
  tCone& cone = Scene.Root().AddNewChild<tCone>();
  cone.SetHeight(2);
  cone.SetPosition(0, -3, 0);
  MakeUnlit(cone, Green, Green);
  const QImage image = Render();
  // Three units are about 31 pixels, which puts the probe on the hull's axis, one unit below its
  // centre.
  EXPECT_TRUE(Near(image.pixelColor(80 - 31, 60 + 10), Red));   // below the hull's deck
  EXPECT_TRUE(Near(image.pixelColor(80 - 31, 60 - 10), Navy));  // above it
  EXPECT_TRUE(Near(image.pixelColor(80 + 31, 60 - 15), Blue));
  EXPECT_TRUE(Near(image.pixelColor(80 + 31, 60 + 5), Navy));   // the mast stands on its base
  EXPECT_TRUE(Near(image.pixelColor(80, 60 + 35), Green));
}

TEST_F(RenderTest, RoundPointsAreRoundAndSquarePointsSquare) {
  tPoints& marker = Scene.Root().AddNewChild<tPoints>();
  marker.AddPoint({0, 0, 0});
  marker.SetColors({{1, 1, 1, 1}});
  marker.Size = 20;
  marker.Style = tPointStyle::Round;
  QImage image = Render();
  EXPECT_TRUE(Near(image.pixelColor(80, 60), Qt::white));
  // The offset (8, 8) is 11.3 pixels from the centre: outside a circle of radius 10 but inside a
  // square reaching 10 pixels each way.
  EXPECT_TRUE(Near(image.pixelColor(80 + 8, 60 + 8), Navy));  // a corner of the square
  marker.Style = tPointStyle::Square;
  image = Render();
  EXPECT_TRUE(Near(image.pixelColor(80 + 8, 60 + 8), Qt::white));
  EXPECT_TRUE(Near(image.pixelColor(80 + 12, 60), Navy));
}

TEST_F(RenderTest, LinesHaveTheirWidthAndColour) {
  tLines& line = Scene.Root().AddNewChild<tLines>();
  line.SetNodeMarker(tNodeMarker::None, 0);
  line.SetLineColor({1, 0, 0, 1});
  line.LineWidth = 3;
  line.AddNode({5, 0, 0});
  line.AddNode({-5, 0, 0});
  const QImage image = Render();
  int red = 0;
  // Near wants the full colour, so a row blended with the background would not count. Three
  // matching rows mean that the width is in pixels.
  for (int y = 50; y < 70; ++y) red += Near(image.pixelColor(80, y), Red) ? 1 : 0;
  EXPECT_EQ(red, 3);
}

TEST_F(RenderTest, HeadUpTextStartsAtTheTopLeft) {
  tHUDText& hud = Scene.Root().AddNewChild<tHUDText>();
  hud.Text = "HUD\rtext";
  hud.FontPixelSize = 11;
  hud.Color = {0, 1, 0, 1};
  hud.ModulateColor = {0, 1, 0, 1};
  QImage image = Render();
  // Captures image by reference, so after the second render the same lambda counts in the new
  // frame.
  const auto lime = [&](int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const QColor c = image.pixelColor(x, y);
        // The limits are loose so that glyph pixels slightly blended with the navy background
        // still count.
        count += c.green() > 200 && c.red() < 60 && c.blue() < 100 ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_GT(lime(0, 0, 40, 12), 0);   // first line
  EXPECT_GT(lime(0, 12, 40, 26), 0);  // second line
  EXPECT_EQ(lime(0, 30, 160, 120), 0);
  hud.Visible = false;
  image = Render();
  EXPECT_EQ(lime(0, 0, 160, 120), 0);
}

TEST_F(RenderTest, GeometryIsUploadedOncePerBuild) {
  AddSquare(1, 0, Red);
  tPolygon& second = AddSquare(2, 2, Blue);
  tSphere& sphere = Scene.Root().AddNewChild<tSphere>();
  Render();
  // One upload for each of the two squares and the sphere.
  EXPECT_EQ(Renderer.Renderer().UploadedCount(), 3);
  second.SetPosition(1, 0, 0);
  // Position and colour are not part of the geometry, so neither change may cause another upload.
  second.Material.Front.Diffuse = {0, 1, 0, 1};
  Render();
  EXPECT_EQ(Renderer.Renderer().UploadedCount(), 3);
  tSphereShape shape;
  shape.Slices = 8;
  sphere.SetShape(shape);  // the old buffers go, the new ones come
  Render();
  // The count is of geometry held now, not a running total, which would have reached 4 after the
  // sphere was rebuilt.
  EXPECT_EQ(Renderer.Renderer().UploadedCount(), 3);
  // Detach hands over ownership and reset destroys the node, so second must not be used from here
  // on. Its buffers are gone after the next render.
  second.Detach().reset();
  Render();
  EXPECT_EQ(Renderer.Renderer().UploadedCount(), 2);
}

TEST_F(RenderTest, ImpossibleSizesAreRefusedWithAReason) {
  QString error;
  // Calls the renderer directly, because the fixture's Render would report the expected null image
  // as a failure.
  EXPECT_TRUE(Renderer.Render(Scene, &Camera, {100000, 10}, Navy, &error).isNull());
  EXPECT_TRUE(error.contains("exceeds")) << error.toStdString();
  // The renderer still works afterwards, and without a camera shows the background.
  EXPECT_TRUE(Near(Renderer.Render(Scene, nullptr, {8, 8}, Navy, &error).pixelColor(4, 4), Navy));
}

TEST_F(RenderTest, ViewerWidgetDrawsTheSameFrameAndReportsTheMouse) {
  AddSquare(2, 0, Red);
  tHUDText& hud = Scene.Root().AddNewChild<tHUDText>();
  hud.Text = "HUD";
  hud.Color = {0, 1, 0, 1};
  tSceneViewer viewer;
  viewer.SetScene(&Scene);
  viewer.SetCamera(&Camera);
  viewer.SetBackgroundColor(Navy);
  viewer.resize(160, 120);
  viewer.show();
  const QImage frame = viewer.grabFramebuffer();
  ASSERT_TRUE(viewer.RenderError().isEmpty()) << viewer.RenderError().toStdString();
  ASSERT_FALSE(frame.isNull());
  // Taken from the frame rather than the widget's 160 x 120, since a scaled display can give the
  // frame more pixels.
  const QPoint centre(frame.width() / 2, frame.height() / 2);
  EXPECT_TRUE(Near(frame.pixelColor(centre), Red));
  EXPECT_TRUE(Near(frame.pixelColor(frame.width() - 2, frame.height() - 2), Navy));
  int lime = 0;
  for (int y = 0; y < 14; ++y) {
    // Green alone is enough here: neither the navy background nor the red square has any near 200.
    for (int x = 0; x < 30; ++x) lime += frame.pixelColor(x, y).green() > 200 ? 1 : 0;
  }
  EXPECT_GT(lime, 0);  // the head-up text over the 3D frame

  int downs = 0, ups = 0;
  QObject::connect(&viewer, &tSceneViewer::MouseDown, [&](QMouseEvent*) { ++downs; });
  QObject::connect(&viewer, &tSceneViewer::MouseUp, [&](QMouseEvent*) { ++ups; });
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), viewer.mapToGlobal(QPointF(10, 10)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10),
                      viewer.mapToGlobal(QPointF(10, 10)), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // sendEvent delivers before it returns, so the counters are final without running an event loop.
  QApplication::sendEvent(&viewer, &press);
  QApplication::sendEvent(&viewer, &release);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Without a display Qt's platform plugin would end the process: the tests skip instead.
  std::unique_ptr<QApplication> app;
  // DisplayProblem has to work before an application exists. The pointer lives in main so that the
  // application outlasts all the tests.
  if (tOffscreenRenderer::DisplayProblem().isEmpty()) app = std::make_unique<QApplication>(argc, argv);
  return RUN_ALL_TESTS();
}
