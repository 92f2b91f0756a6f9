// Scene nodes: ownership and re-parenting, the angle senses the ship's scene object relies on,
// axis rotations, frames, and the "point at" and "orbit" camera operations.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "SceneNode.h"
#include "SceneTestUtil.h"

namespace {

using std::numbers::pi;

QVector3D Polar(double degrees, float y = 0.0f) {
  const double a = degrees * pi / 180.0;
  return {static_cast<float>(std::sin(a)), y, static_cast<float>(std::cos(a))};
}

// Three nodes a, b, c under a root, in that order.
struct FamilyFixture : ::testing::Test {
  tDummyNode Root;
  tSceneNode& A = Root.AddNewChild<tDummyNode>();
  tSceneNode& B = Root.AddNewChild<tDummyNode>();
  tSceneNode& C = Root.AddNewChild<tDummyNode>();
};

}  // namespace

// --- Tree

TEST_F(FamilyFixture, DetachHandsOverOwnershipAndKeepsTheOthersInOrder) {
  tSceneNode& grandChild = B.AddNewChild<tDummyNode>();
  std::unique_ptr<tSceneNode> detached = B.Detach();
  ASSERT_EQ(detached.get(), &B);
  EXPECT_EQ(B.Parent(), nullptr);
  EXPECT_EQ(grandChild.Parent(), &B);  // its children go with it
  ASSERT_EQ(Root.ChildCount(), 2);
  EXPECT_EQ(&Root.Child(0), &A);
  EXPECT_EQ(&Root.Child(1), &C);
  EXPECT_EQ(Root.IndexOf(B), -1);
  EXPECT_EQ(Root.Detach(), nullptr);  // no parent, nothing to detach from
}

TEST_F(FamilyFixture, FreeingANodeFreesEverythingBelowIt) {
  const tNodeRef grandChild = B.AddNewChild<tDummyNode>().Ref();
  const tNodeRef b = B.Ref();
  B.Detach().reset();
  EXPECT_FALSE(b);
  EXPECT_FALSE(grandChild);
  Root.DeleteChildren();
  EXPECT_EQ(Root.ChildCount(), 0);
}

TEST_F(FamilyFixture, MoveToKeepsTheLocalTransformAndAppends) {
  B.SetPosition(1, 2, 3);
  B.SetTurnAngle(30);
  B.SetScaling({2, 3, 4});
  C.SetPosition(10, 0, 0);
  C.SetRollAngle(45);
  const QMatrix4x4 local = B.LocalMatrix();
  tSceneNode& grandChild = B.AddNewChild<tDummyNode>();

  ASSERT_TRUE(B.MoveTo(C));
  EXPECT_EQ(B.Parent(), &C);
  EXPECT_EQ(B.LocalMatrix(), local);
  EXPECT_EQ(B.TurnAngle(), 30.0);
  EXPECT_EQ(grandChild.Parent(), &B);
  EXPECT_EQ(Root.IndexOf(B), -1);

  ASSERT_TRUE(B.MoveTo(Root));
  EXPECT_EQ(Root.IndexOf(B), 2);  // last
  EXPECT_EQ(B.LocalMatrix(), local);
}

TEST_F(FamilyFixture, MoveToRefusesLoopsAndNodesWithoutParent) {
  tSceneNode& grandChild = B.AddNewChild<tDummyNode>();
  EXPECT_FALSE(B.MoveTo(B));
  EXPECT_FALSE(B.MoveTo(grandChild));
  EXPECT_FALSE(Root.MoveTo(A));
  EXPECT_EQ(B.Parent(), &Root);
  EXPECT_EQ(Root.IndexOf(B), 1);
}

// --- Angle senses

struct AngleCase {
  const char* what;
  void (tSceneNode::*setter)(double);
  double degrees;
  QVector3D direction;
  QVector3D up;
};

class AngleSenseTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleSenseTest, CarriesTheAxesAsStated) {
  const AngleCase& c = GetParam();
  tDummyNode node;
  (node.*c.setter)(c.degrees);
  EXPECT_TRUE(Near(node.Direction(), c.direction)) << c.what;
  EXPECT_TRUE(Near(node.Up(), c.up)) << c.what;
  EXPECT_TRUE(Near(node.LocalX(), QVector3D::crossProduct(node.Up(), node.Direction())));
}

const double Sin10 = std::sin(10 * pi / 180), Cos10 = std::cos(10 * pi / 180);

INSTANTIATE_TEST_SUITE_P(
    Senses, AngleSenseTest,
    ::testing::Values(
        // Heading: +z (the bow) goes to (sin psi, 0, cos psi).
        AngleCase{"heading 0", &tSceneNode::SetTurnAngle, 0, {0, 0, 1}, {0, 1, 0}},
        AngleCase{"heading 90", &tSceneNode::SetTurnAngle, 90, {1, 0, 0}, {0, 1, 0}},
        AngleCase{"heading 200", &tSceneNode::SetTurnAngle, 200, Polar(200), {0, 1, 0}},
        // Mast rake: PitchAngle = angle - 90 gives the axis (0, sin a, cos a).
        AngleCase{"mast 90", &tSceneNode::SetPitchAngle, 0, {0, 0, 1}, {0, 1, 0}},
        AngleCase{"mast 10", &tSceneNode::SetPitchAngle, -80,
                  {0, float(-Cos10), float(Sin10)}, {0, float(Sin10), float(Cos10)}},
        AngleCase{"nose up", &tSceneNode::SetPitchAngle, 90, {0, 1, 0}, {0, 0, -1}},
        // Heel: RollAngle = -heel carries up to (sin h, cos h, 0).
        AngleCase{"heel plus 10", &tSceneNode::SetRollAngle, -10, {0, 0, 1},
                  {float(Sin10), float(Cos10), 0}},
        AngleCase{"heel minus 10", &tSceneNode::SetRollAngle, 10, {0, 0, 1},
                  {float(-Sin10), float(Cos10), 0}}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(SceneNodeTest, PositiveTurnSwingsATrailingEdgeTowardsMinusX) {
  // The rudder's trailing edge lies aft of its origin.
  tDummyNode rudder;
  rudder.SetTurnAngle(20);
  const QVector3D trailingEdge = rudder.LocalMatrix().map(QVector3D(0, 0, -2));
  EXPECT_LT(trailingEdge.x(), 0.0f);
  EXPECT_TRUE(Near(trailingEdge, -2 * Polar(20)));
}

TEST(SceneNodeTest, AnglesAreAbsoluteAndZeroRestoresTheBaseExactly) {
  tDummyNode node;
  node.SetDirection({1, 0, 1});
  const tAxes base = node.Axes();
  node.SetTurnAngle(30);
  const tAxes turned = node.Axes();
  node.SetTurnAngle(30);
  EXPECT_EQ(node.Axes(), turned);
  node.SetPitchAngle(-45);
  node.SetRollAngle(12.5);
  node.SetTurnAngle(0);
  node.SetPitchAngle(0);
  node.SetRollAngle(0);
  EXPECT_EQ(node.Axes(), base);
}

TEST(SceneNodeTest, PitchAppliesAboutTheTurnedAxis) {
  tDummyNode node;
  node.SetTurnAngle(90);
  node.SetPitchAngle(45);
  const float h = std::sqrt(0.5f);
  EXPECT_TRUE(Near(node.Direction(), {h, h, 0}));
}

TEST(SceneNodeTest, RotateAboutAnAxisIsRightHandedAndKeepsTheAxisFixed) {
  // A stay sail turned about its luff.
  tDummyNode sail;
  const QVector3D luff(0, -3, 2);
  sail.Rotate(luff, 30);
  EXPECT_TRUE(Near(sail.LocalMatrix().map(luff), luff));
  tDummyNode node;
  node.Rotate({0, 1, 0}, 90);  // same sense as a turn
  EXPECT_TRUE(Near(node.Direction(), {1, 0, 0}));
}

TEST(SceneNodeTest, ResetAndRotateByZeroIsExactlyNeutral) {
  tDummyNode sail;
  sail.SetPosition(1, 5, 2);
  const QVector3D luff(0, -3, 2);
  sail.ResetRotations();
  sail.Rotate(luff, 30);
  sail.ResetRotations();
  sail.Rotate(luff, 0);
  EXPECT_EQ(sail.Axes(), tAxes{});
  EXPECT_EQ(sail.Position(), QVector3D(1, 5, 2));
}

TEST(SceneNodeTest, RotateKeepsTheAnglesOnTop) {
  tDummyNode node;
  node.SetTurnAngle(90);
  node.Rotate({1, 0, 0}, 90);  // turns the whole node: up goes to +z
  EXPECT_EQ(node.TurnAngle(), 90.0);
  EXPECT_TRUE(Near(node.Up(), {0, 0, 1}));
  EXPECT_TRUE(Near(node.Direction(), {1, 0, 0}));
}

// --- Direction and up

TEST(SceneNodeTest, SetDirectionKeepsUpAsCloseAsPossible) {
  tDummyNode node;
  node.SetTurnAngle(40);
  node.SetDirection({1, 1, 0});
  const float h = std::sqrt(0.5f);
  EXPECT_TRUE(Near(node.Direction(), {h, h, 0}));
  EXPECT_TRUE(Near(node.Up(), {-h, h, 0}));
  EXPECT_EQ(node.TurnAngle(), 0.0);  // the axes now say it all
}

TEST(SceneNodeTest, ZeroVectorsChangeNothing) {
  tDummyNode node;
  node.SetDirection({0, 0, 2});
  node.SetUp({1, 1, 0});
  const tAxes before = node.Axes();
  node.SetDirection({0, 0, 0});
  node.SetUp({0, 0, 0});
  EXPECT_EQ(node.Axes(), before);
}

TEST(SceneNodeTest, SetUpAlongTheDirectionBringsTheOldUpDown) {
  // A cone pointed along its own direction: the frame stays continuous.
  tDummyNode cone;
  cone.SetUp({0, 0, 1});
  EXPECT_TRUE(Near(cone.Up(), {0, 0, 1}));
  EXPECT_TRUE(Near(cone.Direction(), {0, -1, 0}));
  tDummyNode rig;
  rig.SetDirection({0, 1, 0});
  EXPECT_TRUE(Near(rig.Up(), {0, 0, -1}));
}

// --- Frames

TEST(SceneNodeTest, ScalingActsBeforeRotationAndPosition) {
  tDummyNode node;
  node.SetPosition(0, 2, 5);
  node.SetScaling({4, 4, 10});
  node.SetTurnAngle(90);
  EXPECT_TRUE(Near(node.LocalMatrix().map(QVector3D(0, -0.5f, 0.5f)), {5, 0, 5}));
}

TEST(SceneNodeTest, AbsoluteAndLocalFramesAreInverse) {
  tDummyNode root;
  tSceneNode& ship = root.AddNewChild<tDummyNode>();
  ship.SetPosition(10, 0, 20);
  ship.SetTurnAngle(90);
  tSceneNode& heel = ship.AddNewChild<tDummyNode>();
  heel.SetPosition(0, 0, -5);
  heel.SetRollAngle(-10);
  tSceneNode& marker = heel.AddNewChild<tDummyNode>();
  marker.SetPosition(0, 3, 0);

  // The ship's keel point 5 aft of its origin lies at -x after a 90 degree heading.
  EXPECT_TRUE(Near(heel.AbsolutePosition(), {5, 0, 20}));
  const QVector3D p = marker.AbsolutePosition();
  EXPECT_TRUE(Near(p, {5, float(3 * Cos10), 20 - float(3 * Sin10)}, 1e-4f));
  EXPECT_TRUE(Near(heel.AbsoluteToLocal(p), {0, 3, 0}, 1e-4f));
  marker.SetAbsolutePosition({0, 0, 0});
  EXPECT_TRUE(Near(marker.AbsolutePosition(), {0, 0, 0}, 1e-4f));
  EXPECT_TRUE(Near(ship.AbsoluteVectorToLocal({1, 0, 0}), {0, 0, 1}));
  EXPECT_TRUE(Near(ship.LocalVectorToAbsolute({0, 0, 1}), {1, 0, 0}));
}

// --- Point at and orbit

TEST(SceneNodeTest, PointToAimsInAbsoluteTermsInsideATurnedParent) {
  tDummyNode root;
  tSceneNode& parent = root.AddNewChild<tDummyNode>();
  parent.SetTurnAngle(90);
  parent.SetPosition(0, 0, 5);
  tSceneNode& rig = parent.AddNewChild<tDummyNode>();
  rig.SetPosition(0, 500, 0);  // high above
  tSceneNode& ship = root.AddNewChild<tDummyNode>();
  rig.PointTo(ship, {0, 0, 1});
  EXPECT_TRUE(Near(rig.AbsoluteDirection(), (ship.AbsolutePosition() - rig.AbsolutePosition())
                                                .normalized()));
  // Up is the given vector made perpendicular to the view.
  EXPECT_GT(QVector3D::dotProduct(rig.AbsoluteUp(), {0, 0, 1}), 0.99f);
  EXPECT_NEAR(QVector3D::dotProduct(rig.AbsoluteUp(), rig.AbsoluteDirection()), 0.0f, 1e-5f);
}

struct OrbitCase {
  double pitch;
  double turn;
  double expectedAngle;  // rad, from the up vector
};

class OrbitTest : public ::testing::TestWithParam<OrbitCase> {};

TEST_P(OrbitTest, KeepsDistanceAndClampsTheAngleFromUp) {
  const OrbitCase& c = GetParam();
  tDummyNode root;
  tSceneNode& object = root.AddNewChild<tDummyNode>();
  object.SetPosition(3, 1, 2);
  tSceneNode& camera = root.AddNewChild<tDummyNode>();
  camera.SetPosition(QVector3D(3, 1, 2) + QVector3D(10, 10, -15));
  const tAxes axes = camera.Axes();
  const float distance = (camera.Position() - object.Position()).length();

  camera.OrbitAround(object, c.pitch, c.turn);
  const QVector3D offset = camera.Position() - object.Position();
  EXPECT_NEAR(offset.length(), distance, 1e-4f);
  EXPECT_NEAR(std::acos(offset.y() / offset.length()), c.expectedAngle, 1e-5);
  EXPECT_EQ(camera.Axes(), axes);  // only the position moves
  if (c.turn == 0) {
    // Without a turn the camera stays on its side of the up axis.
    EXPECT_NEAR(std::atan2(offset.x(), offset.z()), std::atan2(10.0, -15.0), 1e-5);
  }
}

const double StartAngle = std::acos(10 / std::sqrt(425.0));

INSTANTIATE_TEST_SUITE_P(Orbit, OrbitTest,
                         ::testing::Values(OrbitCase{-180, 0, 0.025},
                                           OrbitCase{180, 0, pi - 0.025},
                                           OrbitCase{-1, 0, StartAngle - pi / 180},
                                           OrbitCase{1, 0, StartAngle + pi / 180},
                                           OrbitCase{0, 90, StartAngle}));

TEST(SceneNodeTest, OrbitTurnsRightHandedAboutUp) {
  tDummyNode root;
  tSceneNode& camera = root.AddNewChild<tDummyNode>();
  camera.SetPosition(0, 0, 10);
  camera.OrbitAround(QVector3D(0, 0, 0), 0, 90);
  EXPECT_TRUE(Near(camera.Position(), {10, 0, 0}, 1e-4f));
  camera.OrbitAround(QVector3D(0, 0, 0), 0, -90);
  EXPECT_TRUE(Near(camera.Position(), {0, 0, 10}, 1e-4f));
}

TEST(SceneNodeTest, OrbitUsesTheNodesAbsoluteUpInsideAHeeledFrame) {
  // The tracking camera rides in the heeled body frame and orbits the ship.
  tDummyNode root;
  tSceneNode& ship = root.AddNewChild<tDummyNode>();
  tSceneNode& body = ship.AddNewChild<tDummyNode>();
  body.SetRollAngle(-30);
  tSceneNode& camera = body.AddNewChild<tDummyNode>();
  camera.SetPosition(10, 10, -15);
  camera.OrbitAround(ship, -180, 0);
  const QVector3D offset = camera.AbsolutePosition() - ship.AbsolutePosition();
  const double angle = std::acos(QVector3D::dotProduct(offset.normalized(), camera.AbsoluteUp()));
  EXPECT_NEAR(angle, 0.025, 1e-5);
}

TEST(SceneNodeTest, OrbitFromAGivenUpIgnoresHowTheNodeIsTurned) {
  // A rig already pointed straight down (its up along +z) is orbited from the scene's vertical:
  // twice to the top gives the same place.
  tDummyNode root;
  tSceneNode& object = root.AddNewChild<tDummyNode>();
  object.SetPosition(3, 1, 2);
  tSceneNode& rig = root.AddNewChild<tDummyNode>();
  rig.SetPosition(-15, 2, 0);
  const QVector3D vertical(0, 1, 0);
  rig.OrbitAround(object, -180, 0, vertical);
  rig.PointTo(object, {0, 0, 1});
  const QVector3D first = rig.Position();
  const QVector3D offset = first - object.Position();
  EXPECT_NEAR(std::acos(offset.y() / offset.length()), 0.025, 1e-5);
  rig.OrbitAround(object, -180, 0, vertical);
  EXPECT_TRUE(Near(rig.Position(), first, 1e-4f));
  rig.OrbitAround(object, 0, 90, {0, 0, 0});  // no up: nothing to orbit about
  EXPECT_TRUE(Near(rig.Position(), first, 1e-4f));
}
