// Cameras: where they look (target or own direction), the projection's view angle from the
// focal length, and the distance-to-target operation.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Camera.h"
#include "SceneTestUtil.h"

namespace {

// Normalised device coordinates of an absolute point seen through `camera` in a w x h view.
QVector3D Project(const tCamera& camera, const QVector3D& point, int w = 763, int h = 655) {
  return (camera.ProjectionMatrix(w, h) * camera.ViewMatrix()).map(point);
}

// The window's free camera rig: a rig at (-15, 2, 0) looking along +x, its camera one unit
// behind it with the rig as its target.
struct FreeRigFixture : ::testing::Test {
  FreeRigFixture() {
    Rig.SetPosition(-15, 2, 0);
    Rig.SetDirection({1, 0, 0});
    Camera.SetPosition(0, 0, -1);
    Camera.SetTargetObject(&Rig);
  }
  tDummyNode World;
  tSceneNode& Rig = World.AddNewChild<tDummyNode>();
  tCamera& Camera = Rig.AddNewChild<tCamera>();
};

}  // namespace

TEST_F(FreeRigFixture, CameraSitsBehindItsRigAndLooksThroughIt) {
  EXPECT_TRUE(Near(Camera.AbsolutePosition(), {-16, 2, 0}));
  EXPECT_TRUE(Near(Project(Camera, {0, 2, 0}), {0, 0, Project(Camera, {0, 2, 0}).z()}));
  // Scene up is screen up; looking along +x, +z (where the ship's bow points) is to the right.
  EXPECT_GT(Project(Camera, {0, 3, 0}).y(), 0.0f);
  EXPECT_GT(Project(Camera, {0, 2, 1}).x(), 0.0f);
}

TEST_F(FreeRigFixture, TurningTheRigTurnsTheView) {
  Rig.Rotate(Rig.Up(), -90);  // towards the rig's right: now looking along +z
  EXPECT_TRUE(Near(Camera.AbsolutePosition(), {-15, 2, -1}));
  const QVector3D ahead = Project(Camera, {-15, 2, 10});
  EXPECT_NEAR(ahead.x(), 0.0f, 1e-5f);
  EXPECT_NEAR(ahead.y(), 0.0f, 1e-5f);
}

TEST_F(FreeRigFixture, FreedTargetFallsBackToTheOwnDirection) {
  auto target = std::make_unique<tDummyNode>();
  target->SetPosition(0, 50, 0);
  Camera.SetTargetObject(target.get());
  target.reset();
  EXPECT_EQ(Camera.TargetObject(), nullptr);
  const QVector3D ahead = Project(Camera, Camera.AbsolutePosition() + QVector3D(5, 0, 0));
  EXPECT_NEAR(ahead.x(), 0.0f, 1e-5f);
}

TEST(CameraTest, FocalLengthSetsTheAngleAcrossTheShorterSide) {
  tCamera camera;
  camera.FocalLength = 50;
  EXPECT_NEAR(camera.ViewAngleDeg(), 60.0, 1e-9);
  camera.FocalLength = 30;
  EXPECT_NEAR(camera.ViewAngleDeg(), 2 * std::atan(std::tan(M_PI / 6) * 50 / 30) * 180 / M_PI,
              1e-9);
  EXPECT_GT(camera.ViewAngleDeg(), 60.0);
  // A point on the edge of the angle lands on the edge of the shorter side, landscape or not.
  camera.FocalLength = 50;
  const QVector3D edge(0, float(std::tan(M_PI / 6)) * 10, 10);
  EXPECT_NEAR(Project(camera, edge, 763, 655).y(), 1.0f, 1e-5f);
  const QVector3D side(-float(std::tan(M_PI / 6)) * 10, 0, 10);
  EXPECT_NEAR(Project(camera, side, 400, 800).x(), 1.0f, 1e-5f);
}

TEST(CameraTest, DepthOfViewIsTheFarLimit) {
  tCamera camera;
  camera.DepthOfView = 1000;
  EXPECT_LT(Project(camera, {0, 0, 999}).z(), 1.0f);
  EXPECT_GT(Project(camera, {0, 0, 1001}).z(), 1.0f);
}

TEST(CameraTest, LookingStraightDownAlongUpStaysDefined) {
  tDummyNode world;
  tDummyNode& ship = world.AddNewChild<tDummyNode>();
  tCamera& camera = world.AddNewChild<tCamera>();
  camera.SetPosition(0, 500, 0);
  camera.SetTargetObject(&ship);
  const QMatrix4x4 view = camera.ViewMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(view.constData()[i]));
  EXPECT_TRUE(Near(view.map(QVector3D(0, 0, 0)), {0, 0, -500}, 1e-3f));
}

TEST(CameraTest, DistanceToTargetScalesAlongTheLineInAbsoluteTerms) {
  // The tracking camera rides in the ship's turned frame and looks at the ship.
  tDummyNode world;
  tDummyNode& ship = world.AddNewChild<tDummyNode>();
  ship.SetPosition(5, -1, 7);
  ship.SetTurnAngle(70);
  tDummyNode& body = ship.AddNewChild<tDummyNode>();
  body.SetPosition(0, 0, -10);
  body.SetRollAngle(-15);
  tCamera& camera = body.AddNewChild<tCamera>();
  camera.SetPosition(10, 10, -15);
  camera.SetTargetObject(&ship);
  const QVector3D before = camera.AbsolutePosition() - ship.AbsolutePosition();
  for (int i = 0; i < 10; ++i) camera.AdjustDistanceToTarget(1.01);
  const QVector3D after = camera.AbsolutePosition() - ship.AbsolutePosition();
  EXPECT_NEAR(after.length() / before.length(), std::pow(1.01, 10), 1e-5);
  EXPECT_TRUE(Near(after.normalized(), before.normalized()));
  camera.AdjustDistanceToTarget(0.9);
  EXPECT_NEAR((camera.AbsolutePosition() - ship.AbsolutePosition()).length(),
              before.length() * std::pow(1.01, 10) * 0.9, 1e-3);
  camera.SetTargetObject(nullptr);
  const QVector3D still = camera.Position();
  camera.AdjustDistanceToTarget(2);
  EXPECT_EQ(camera.Position(), still);
}

TEST(CameraTest, LimitedDistanceStaysWithinItsBoundsAndComesBack) {
  tDummyNode world;
  tDummyNode& ship = world.AddNewChild<tDummyNode>();
  ship.SetPosition(5, -1, 7);
  tCamera& camera = world.AddNewChild<tCamera>();
  camera.SetTargetObject(&ship);
  const QVector3D start(10, 10, -15);
  camera.SetPosition(ship.Position() + start);
  const auto distance = [&] { return (camera.AbsolutePosition() - ship.AbsolutePosition()).length(); };

  for (int i = 0; i < 100; ++i) camera.AdjustDistanceToTarget(0.9, 2, 900);
  EXPECT_NEAR(distance(), 2.0, 1e-4);
  EXPECT_TRUE(Near((camera.Position() - ship.Position()).normalized(), start.normalized()));
  camera.AdjustDistanceToTarget(1.1, 2, 900);  // and back out again
  EXPECT_NEAR(distance(), 2.2, 1e-4);
  for (int i = 0; i < 100; ++i) camera.AdjustDistanceToTarget(1.1, 2, 900);
  EXPECT_NEAR(distance(), 900.0, 1e-2);
  camera.AdjustDistanceToTarget(1.01, 2, 900);
  EXPECT_NEAR(distance(), 900.0, 1e-2);
  EXPECT_TRUE(Near((camera.Position() - ship.Position()).normalized(), start.normalized()));

  camera.SetPosition(ship.Position());  // on the target: no line to move along
  camera.AdjustDistanceToTarget(1.1, 2, 900);
  EXPECT_EQ(camera.Position(), ship.Position());
}
