// The three cameras of the 3D view: the camera actions with their radio buttons, where each
// camera starts by the ship's size, the a-loft and satellite views, Home, the level horizon, and
// the cameras' ride across ship replacements.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cmath>

#include "ScenePositions.h"
#include "SceneViewer.h"
#include "ShipBox.h"
#include "ShipViewerFixture.h"
#include "Vector.h"

namespace {

// The angle (rad) between the scene's vertical and the line from the ship to `node`.
double AngleFromVertical(const tSceneNode& node, const tSceneNode& ship) {
  const QVector3D offset = node.AbsolutePosition() - ship.AbsolutePosition();
  return std::acos(offset.y() / offset.length());
}

// Where an absolute point shows in the viewer, in normalised device coordinates.
QVector3D Seen(const TdlgShipViewer& window, const QVector3D& point) {
  const tCamera& camera = *window.View().glsViewer->Camera();
  return (camera.ProjectionMatrix(763, 655) * camera.ViewMatrix()).map(point);
}

QVector3D SeenInTheMiddle(const TdlgShipViewer& window, const QVector3D& point) {
  const QVector3D seen = Seen(window, point);
  EXPECT_NEAR(seen.x(), 0.0f, 0.05f);
  EXPECT_NEAR(seen.y(), 0.0f, 0.05f);
  return seen;
}

class CamerasTest : public ShipViewerTest {
 protected:
  TdlgShipViewer& ShowKnorr() {
    TdlgShipViewer& window = StartWithKnorr();
    EXPECT_TRUE(ShowActive(window));
    return window;
  }
};

enum class tCam { Free, Tracking, OnBoard };

struct CameraCase {
  const char* name;
  tCam camera;
  Qt::Key key;
};

class CameraChoiceTest : public CamerasTest, public ::testing::WithParamInterface<CameraCase> {};

}  // namespace

TEST_P(CameraChoiceTest, KeyAndRadioButtonShowTheCameraAndCheckBoth) {
  const CameraCase& c = GetParam();
  TdlgShipViewer& window = ShowKnorr();
  tShipViewScene& scene = window.View().GLScene1;
  const struct {
    QAction* action;
    QRadioButton* radio;
    tCamera* camera;
    tSceneNode* navigated;
  } expected[] = {{window.Cameras().acCamFree, window.Cameras().rbCameraFree, &scene.camFree, &scene.dcCamFree},
                  {window.Cameras().acCamTracking, window.Cameras().rbTracking, &scene.camTracking, &scene.dcCamFree},
                  {window.Cameras().acCamOnBoard, window.Cameras().rbOnBoard, &scene.camOnBoard, &scene.dcCamOnBoard}};
  const auto& want = expected[static_cast<int>(c.camera)];

  // Start from another camera, so that the key has something to change.
  window.Cameras().acCamTracking->trigger();
  if (c.camera == tCam::Tracking) window.Cameras().acCamFree->trigger();
  scene.xyzSea.SetPosition(3, -50, 4);
  Find<QTabWidget>(window, "PageControl2")->setFocus();  // away from the view (the tree keeps F2 for renaming)

  QTest::keyClick(static_cast<QWidget*>(nullptr), c.key);
  EXPECT_EQ(window.View().glsViewer->Camera(), want.camera);
  EXPECT_EQ(window.Cameras().navCamera.MovingObject(), want.navigated);
  for (const auto& other : expected) {
    EXPECT_EQ(other.action->isChecked(), &other == &want) << other.action->objectName().toStdString();
    EXPECT_EQ(other.radio->isChecked(), &other == &want) << other.radio->objectName().toStdString();
  }
  EXPECT_EQ(scene.xyzSea.Position(), QVector3D(3, 0, 4));  // back at sea level, not moved aside
  EXPECT_TRUE(window.View().tbDummy->hasFocus());

  // The radio buttons run the same actions.
  window.Cameras().acCamFree->trigger();
  Find<QTabWidget>(window, "PageControl2")->setCurrentWidget(Find<QWidget>(window, "tab3DView"));
  QTest::mouseClick(want.radio, Qt::LeftButton);
  EXPECT_TRUE(want.action->isChecked());
  EXPECT_EQ(window.View().glsViewer->Camera(), want.camera);
  EXPECT_EQ(window.Cameras().navCamera.MovingObject(), want.navigated);
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraChoiceTest,
                         ::testing::Values(CameraCase{"Free", tCam::Free, Qt::Key_F2},
                                           CameraCase{"Tracking", tCam::Tracking, Qt::Key_F3},
                                           CameraCase{"OnBoard", tCam::OnBoard, Qt::Key_F4}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Start and Home by the ship's size

namespace {

struct FramedShip {
  const char* sample;
  float leastScale, mostScale;  // how far the start views stand off, against a 16 m ship
};

class StartViewTest : public CamerasTest, public ::testing::WithParamInterface<FramedShip> {};

}  // namespace

// The free and tracking cameras start, and come Home, where they see the whole ship, however
// large, at distances that scale with it; the tracking camera never comes inside the hull.
TEST_P(StartViewTest, EachCameraStartsAndComesHomeSeeingTheWholeShip) {
  CopySample(QString::fromLatin1(GetParam().sample), QStringLiteral("Knorr.ship"));
  TdlgShipViewer& window = Start();
  ASSERT_TRUE(ShowActive(window));
  tShipViewScene& scene = window.View().GLScene1;
  const tGLShip& ship = *window.View().ShipObject;
  const tShipFraming& framing = scene.Framing();
  const float k = framing.Scale;
  EXPECT_GE(k, GetParam().leastScale);
  EXPECT_LE(k, GetParam().mostScale);
  const std::vector<QVector3D> corners = ShipBoxCorners(ship);
  const int width = window.View().glsViewer->width(), height = window.View().glsViewer->height();
  ASSERT_GT(width * height, 0);

  // Free: 15 k abeam to port of the ship's centre, looking along +x.
  EXPECT_EQ(window.View().glsViewer->Camera(), &scene.camFree);
  EXPECT_EQ(window.Cameras().navCamera.MovingObject(), &scene.dcCamFree);
  EXPECT_TRUE(window.Cameras().rbCameraFree->isChecked());
  const QVector3D centre = scene.ShipCentre->AbsolutePosition();
  EXPECT_NEAR(scene.dcCamFree.AbsolutePosition().x(), centre.x() - 15.0f * k, 1e-3f * k);
  EXPECT_NEAR(scene.dcCamFree.AbsolutePosition().z(), centre.z(), 1e-3f * k);
  EXPECT_TRUE(Near(scene.dcCamFree.AbsoluteDirection(), {1, 0, 0}));
  EXPECT_TRUE(SeesAll(scene.camFree, corners, width, height)) << "free";

  // Tracking: 15 k astern, 10 k to port and 10 k up in the ship's body frame, looking at its
  // centre, and no nearer than outside the hull.
  EXPECT_EQ(scene.camTracking.Parent(), ship.BodyFrame);
  EXPECT_EQ(scene.camTracking.TargetObject(), scene.ShipCentre);
  EXPECT_TRUE(Near(scene.camTracking.Position(), QVector3D(10, 10, -15) * k, 1e-3f * k));
  EXPECT_TRUE(SeesAll(scene.camTracking, corners, width, height)) << "tracking";
  EXPECT_GT(window.Cameras().TrackingNearest(), window.Document().Ship()->Hull->Length / 2 * ship.Scale);

  // On board: above the deck near the stern, looking toward the bow.
  EXPECT_EQ(scene.dcOnBoard.Parent(), ship.BodyFrame);
  EXPECT_TRUE(Near(scene.dcCamOnBoard.Position(), {0, static_cast<float>(window.Document().Ship()->Hull->Height) + 0.5f, 1}));
  EXPECT_TRUE(Near(scene.dcCamOnBoard.AbsoluteDirection(), ship.LocalVectorToAbsolute({0, 0, 1}).normalized()));

  // Home, after flying off, sees the whole ship again.
  for (Qt::Key camera : {Qt::Key_F2, Qt::Key_F3}) {
    QTest::keyClick(&window, camera);
    window.Cameras().btSatteliteView->click();
    QTest::keyClick(window.View().tbDummy, Qt::Key_Home);
    EXPECT_TRUE(SeesAll(*window.View().glsViewer->Camera(), corners, width, height)) << camera;
  }
}

INSTANTIATE_TEST_SUITE_P(Fleet, StartViewTest,
                         ::testing::Values(FramedShip{"Knorr.ship", 1.0f, 1.5f}, FramedShip{"Frigate.ship", 3.0f, 8.0f}),
                         [](const auto& info) { return std::string(info.param.sample).substr(0, std::string(info.param.sample).find('.')); });

// From above the rig and the vector cones over it: the apparent wind's cone leaves the view to
// the ship, however near the camera was.
TEST_P(CameraChoiceTest, AloftLooksDownFromAboveTheRigAndTwiceGivesTheSameView) {
  const CameraCase& c = GetParam();
  TdlgShipViewer& window = ShowKnorr();
  tShipViewScene& scene = window.View().GLScene1;
  const tGLShip& ship = *window.View().ShipObject;
  window.Simulation().tbWindSpeed->setValue(8);
  window.Simulation().tbWindDir->setValue(60);
  QTest::keyClick(&window, c.key);
  tSceneNode& moved = c.camera == tCam::Free       ? static_cast<tSceneNode&>(scene.dcCamFree)
                      : c.camera == tCam::Tracking ? static_cast<tSceneNode&>(scene.camTracking)
                                                   : static_cast<tSceneNode&>(scene.dcCamOnBoard);
  // The tracking camera orbits the ship's centre, the rigs the ship.
  const tSceneNode& centre = c.camera == tCam::Tracking ? *scene.ShipCentre : static_cast<const tSceneNode&>(ship);
  const double distance = Distance(moved, centre);
  window.Tree().treeShip->setFocus();

  QTest::mouseClick(window.Cameras().btSkyView, Qt::LeftButton);
  EXPECT_NEAR(AngleFromVertical(moved, centre), 0.025, 1e-4);
  EXPECT_GE(Distance(moved, centre), distance * (1 - 1e-4));
  EXPECT_GE(moved.AbsolutePosition().y() - ship.AbsolutePosition().y(), scene.Framing().FromAbove * 0.999f);
  EXPECT_TRUE(window.View().tbDummy->hasFocus());
  // Looking down with the scene's +z toward the top of the view.
  const QVector3D shipSeen = SeenInTheMiddle(window, centre.AbsolutePosition());
  EXPECT_GT(Seen(window, centre.AbsolutePosition() + QVector3D(0, 0, 1)).y(), shipSeen.y());
  // The cone, in front of the camera, takes less than half the view across.
  const tCone& cone = scene.conAppWind;
  ASSERT_TRUE(cone.Visible);
  ASSERT_GT(cone.Height(), 10.0f);
  const QVector3D base = Seen(window, cone.AbsolutePosition());
  const QVector3D tip = Seen(window, cone.LocalToAbsolute({0, 1, 0}));
  EXPECT_LT(base.z(), 1.0f);
  EXPECT_LT((tip - base).toVector2D().length(), 1.0f);

  const QVector3D first = moved.AbsolutePosition();
  window.Cameras().btSkyView->click();
  EXPECT_TRUE(Near(moved.AbsolutePosition(), first, 1e-3f));
  EXPECT_NEAR(AngleFromVertical(moved, centre), 0.025, 1e-4);
}

TEST_P(CameraChoiceTest, SatelliteLooksDownFromHighAndLowersTheSeaUntilTheNextCameraChange) {
  const CameraCase& c = GetParam();
  TdlgShipViewer& window = ShowKnorr();
  tShipViewScene& scene = window.View().GLScene1;
  const tGLShip& ship = *window.View().ShipObject;
  QTest::keyClick(&window, c.key);

  window.Cameras().btSatteliteView->click();
  const QVector3D high(1, 500, 0);
  switch (c.camera) {
    case tCam::Free:  // fixed in the scene, above the ship's starting place
      EXPECT_EQ(scene.dcCamFree.Parent(), &scene.dcWorld);
      EXPECT_TRUE(Near(scene.dcCamFree.Position(), high));
      break;
    case tCam::Tracking:  // above the ship, going with it
      EXPECT_EQ(scene.camTracking.Parent(), ship.BodyFrame);
      EXPECT_TRUE(Near(scene.camTracking.Position(), high));
      break;
    case tCam::OnBoard:
      EXPECT_EQ(scene.dcCamOnBoard.Parent(), &scene.dcOnBoard);
      EXPECT_TRUE(Near(scene.dcCamOnBoard.Position(), high));
      break;
  }
  SeenInTheMiddle(window, (c.camera == tCam::Tracking ? *scene.ShipCentre : static_cast<const tSceneNode&>(ship)).AbsolutePosition());
  EXPECT_EQ(scene.xyzSea.Position().y(), -50.0f);
  EXPECT_TRUE(window.View().tbDummy->hasFocus());

  QTest::keyClick(&window, c.camera == tCam::Free ? Qt::Key_F3 : Qt::Key_F2);
  EXPECT_EQ(scene.xyzSea.Position().y(), 0.0f);
}

TEST_F(CamerasTest, HomeBringsTheCameraInViewBackToItsStart) {
  TdlgShipViewer& window = ShowKnorr();
  tShipViewScene& scene = window.View().GLScene1;
  const struct {
    Qt::Key camera;
    tSceneNode* node;
    QVector3D start;
    QVector3D direction;  // in the parent's frame
  } cases[] = {{Qt::Key_F2, &scene.dcCamFree, scene.dcCamFree.Position(), {1, 0, 0}},
               {Qt::Key_F3, &scene.camTracking, scene.camTracking.Position(), scene.camTracking.Direction()},
               {Qt::Key_F4, &scene.dcCamOnBoard, scene.dcCamOnBoard.Position(), {0, 0, 1}}};
  for (const auto& c : cases) {
    QTest::keyClick(&window, c.camera);
    window.Cameras().btSatteliteView->click();
    ASSERT_TRUE(window.View().tbDummy->hasFocus());
    QTest::keyClick(window.View().tbDummy, Qt::Key_Home);
    EXPECT_TRUE(Near(c.node->Position(), c.start)) << c.node->Name;
    EXPECT_TRUE(Near(c.node->Direction(), c.direction)) << c.node->Name;
    EXPECT_EQ(scene.xyzSea.Position().y(), 0.0f);  // down again with the camera
  }
}

// "Level horizon": the tracking camera follows the ship's heading but not its heel, so a heeled
// or capsized ship shows as it lies; without it the camera rolls with the hull.
TEST_F(CamerasTest, LevelHorizonKeepsTheTrackingCameraLevelOverAHeeledOrCapsizedShip) {
  TdlgShipViewer& window = ShowKnorr();
  tShipViewScene& scene = window.View().GLScene1;
  tShip& ship = *window.Document().Ship();
  QTest::keyClick(&window, Qt::Key_F3);
  const double distance = Distance(scene.camTracking, *scene.ShipCentre);
  // The camera's bearing from the ship's centre, against the ship's heading (deg).
  const auto bearing = [&] {
    const QVector3D offset = scene.camTracking.AbsolutePosition() - scene.ShipCentre->AbsolutePosition();
    const QVector3D ahead = window.View().ShipObject->LocalVectorToAbsolute({0, 0, 1});
    return qRadiansToDegrees(std::atan2(offset.x(), offset.z()) - std::atan2(ahead.x(), ahead.z()));
  };
  const double startBearing = bearing();
  for (const bool level : {true, false}) {
    window.Cameras().ckLevelHorizon->setChecked(level);
    for (const double heelDeg : {0.0, 35.0, 120.0, -160.0}) {
      ship.Heel = DegToRad(heelDeg);
      ship.SetHeadingDeg(heelDeg == 0.0 ? 0.0 : 90.0);
      window.View().ShowMotion();
      const std::string what = (level ? "level, heel " : "rolling, heel ") + std::to_string(heelDeg);
      const QVector3D up = scene.camTracking.AbsoluteUp();
      if (level) {
        EXPECT_TRUE(Near(up, {0, 1, 0}, 1e-4f)) << what;
      } else {
        EXPECT_NEAR(up.y(), std::cos(DegToRad(heelDeg)), 0.05) << what;
      }
      SeenInTheMiddle(window, scene.ShipCentre->AbsolutePosition());
      // Level, it goes round the ship's centre with the heading.
      if (level) {
        EXPECT_NEAR(Distance(scene.camTracking, *scene.ShipCentre), distance, 1e-3 * distance) << what;
        EXPECT_NEAR(std::remainder(bearing() - startBearing, 360.0), 0.0, 0.1) << what;
      }
    }
  }
}

// --- Ship replacements: the cameras go with the ship in view and never with a freed one

namespace {

enum class tReplacement { NewShip, FailedLoad, Load };

const char* ReplacementName(tReplacement replacement) {
  switch (replacement) {
    case tReplacement::NewShip:
      return "NewShip";
    case tReplacement::FailedLoad:
      return "FailedLoad";
    case tReplacement::Load:
      break;
  }
  return "Load";
}

class CameraRideTest : public CamerasTest, public ::testing::WithParamInterface<tReplacement> {};

}  // namespace

TEST_P(CameraRideTest, CamerasHangOnTheShipInViewAndKeepTheViewSetUp) {
  const tReplacement replacement = GetParam();
  CopySample(QStringLiteral("Frigate.ship"));
  WriteFile(QStringLiteral("Broken.ship"), "[Ship]\r\nX\r\n\r\n0\r\n0\r\n[Deck]\r\n[End]\r\n");
  TdlgShipViewer& window = ShowKnorr();
  tShipViewScene& scene = window.View().GLScene1;
  QTest::keyClick(&window, Qt::Key_F3);
  for (int i = 0; i < 5; ++i) QTest::keyClick(window.View().tbDummy, Qt::Key_Left);
  QTest::keyClick(window.View().tbDummy, Qt::Key_PageDown);
  const QVector3D trackingPlace = scene.camTracking.Position();
  const tGLShip* before = window.View().ShipObject;

  switch (replacement) {
    case tReplacement::NewShip:
      window.Files().Newship1->trigger();
      break;
    case tReplacement::FailedLoad:
      Load(InFolder(QStringLiteral("Broken.ship")));
      ASSERT_EQ(Prompter.Errors.size(), 1) << Prompter.Log.join(QLatin1Char('\n')).toStdString();
      break;
    case tReplacement::Load:
      Load(InFolder(QStringLiteral("Frigate.ship")));
      break;
  }
  const tGLShip* ship = window.View().ShipObject;
  ASSERT_EQ(Prompter.Errors.size(), replacement == tReplacement::FailedLoad ? 1 : 0);
  // A new object may take the freed one's address; only a failed load must keep the object.
  if (replacement == tReplacement::FailedLoad) {
    EXPECT_EQ(ship, before);
  }
  EXPECT_EQ(ship->Ship, window.Document().Ship());
  ASSERT_TRUE(window.View().ShipShown());
  EXPECT_EQ(scene.camTracking.TargetObject(), scene.ShipCentre);
  EXPECT_EQ(scene.ShipCentre->Parent(), ship);
  EXPECT_EQ(scene.camTracking.Parent(), ship->BodyFrame);
  EXPECT_EQ(scene.dcOnBoard.Parent(), ship->BodyFrame);
  EXPECT_EQ(scene.dcVectors.Parent(), ship);
  // The view set up stays, unless it would stand inside the ship now shown: then it starts
  // afresh for her.
  const bool kept = Near(scene.camTracking.Position(), trackingPlace);
  EXPECT_TRUE(kept || Near(scene.camTracking.Position(), QVector3D(10, 10, -15) * scene.Framing().Scale, 1e-2f));
  EXPECT_TRUE(kept || replacement == tReplacement::Load);
  EXPECT_GE(Distance(scene.camTracking, *scene.ShipCentre), window.Cameras().TrackingNearest() * 0.999);
  EXPECT_EQ(window.View().glsViewer->Camera(), &scene.camTracking);

  // Every camera command works on the ship now in view.
  window.View().tbDummy->setFocus();
  const double distance = Distance(scene.camTracking, *scene.ShipCentre);
  QTest::keyClick(window.View().tbDummy, Qt::Key_PageDown);
  EXPECT_NEAR(Distance(scene.camTracking, *scene.ShipCentre), distance * 1.01, 1e-3 * distance);
  window.Cameras().btSkyView->click();
  EXPECT_NEAR(AngleFromVertical(scene.camTracking, *scene.ShipCentre), 0.025, 1e-4);
  window.Cameras().btSatteliteView->click();
  QTest::keyClick(window.View().tbDummy, Qt::Key_F4);
  QTest::keyClick(window.View().tbDummy, Qt::Key_Up);
  EXPECT_EQ(scene.dcCamOnBoard.Parent(), &scene.dcOnBoard);
  window.View().glsViewer->grabFramebuffer();  // draws through the cameras and their targets
}

INSTANTIATE_TEST_SUITE_P(Replacements, CameraRideTest,
                         ::testing::Values(tReplacement::NewShip, tReplacement::FailedLoad, tReplacement::Load),
                         [](const auto& info) { return std::string(ReplacementName(info.param)); });
