// The ship scene object: structure, rebuilds, part placement and the ship's pose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PlanGeometry.h"
#include "ShipBox.h"
#include "Situation.h"
#include "qvGLShipPrimitives.h"
#include "ShipViewScene.h"
#include "TestShips.h"
#include "qvGLShip.h"

namespace {

struct GLShipFixture : testing::Test {
  tShipViewScene view;
  tWorld world;
  tShip ship{world};

  tGLShip& Show(void (*build)(tShip&)) {
    build(ship);
    tGLShip& object = *view.ShipObject;
    object.AttachShip(ship);
    return object;
  }
};

void ExpectNear(const QVector3D& actual, const QVector3D& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
  EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
  EXPECT_NEAR(actual.z(), expected.z(), tolerance) << what;
}

// The top of a mast in absolute scene coordinates.
QVector3D MastTop(const tCylinder& mast) { return mast.LocalToAbsolute({0, mast.Shape().Height, 0}); }

}  // namespace

TEST_F(GLShipFixture, ModelFramesMapToTheScene) {
  const tGLShip& object = *view.ShipObject;
  EXPECT_EQ(object.ModelToScenePoint({1, 2, 3, 0}), (tVector{2, 3, 1, 1}));
  EXPECT_EQ(object.ModelToSceneVector({1, 2, 3, 1}), (tVector{2, 3, 1, 0}));
}

TEST_F(GLShipFixture, AShipWithoutMastsOrSailsHasOnlyHullAndRudder) {
  tGLShip& object = Show(BuildDefaultShip);
  EXPECT_TRUE(object.MastObjects.empty());
  EXPECT_TRUE(object.SailObjects.empty());
  ASSERT_NE(object.HullObject, nullptr);
  ASSERT_NE(object.RudderObject, nullptr);
  EXPECT_EQ(object.HeelFrame->ChildCount(), 3);  // BodyFrame, hull, rudder
  EXPECT_EQ(ship.Hull->SceneObject, object.HullObject);
  EXPECT_EQ(ship.Rudder->SceneObject, object.RudderObject);
  EXPECT_EQ(object.HeelFrame->Position(), QVector3D(0, 0, -10));
  // The keel line at mid-length is drawn at the world position, the draught below the sea.
  EXPECT_NEAR(object.Position().y(), -ship.Hull->Draught, 1e-6);
}

TEST_F(GLShipFixture, RebuildKeepsBodyFrameAndFreesThePreviousParts) {
  tGLShip& object = Show(BuildThreeMaster);
  tDummyNode& rider = object.BodyFrame->AddNewChild<tDummyNode>();
  const tNodeRef oldSail = object.SailObjects[3]->Ref();
  const tNodeRef oldHull = object.HullObject->Ref();
  const int parts = 2 + ship.MastCount() + ship.SailCount();
  EXPECT_EQ(object.HeelFrame->ChildCount(), 1 + parts);
  object.BuildScene();
  EXPECT_FALSE(oldSail);
  EXPECT_FALSE(oldHull);
  EXPECT_EQ(object.HeelFrame->ChildCount(), 1 + parts);
  EXPECT_EQ(object.BodyFrame->Parent(), object.HeelFrame);
  ASSERT_EQ(object.BodyFrame->ChildCount(), 1);
  EXPECT_EQ(&object.BodyFrame->Child(0), &rider);
  EXPECT_EQ(object.SailObjects.size(), ship.Sails.size());
  EXPECT_EQ(ship.Sails[3]->SceneObject, object.SailObjects[3]);
}

TEST_F(GLShipFixture, ProvisionalDraughtForAShipNeverWeighed) {
  ship.Hull = std::make_unique<tHull>(ship, 0);
  ship.Hull->Length = 12;
  ship.Hull->Beam = 3;
  ship.Hull->Height = 1.6;
  ship.Rudder = std::make_unique<tRudder>(ship);
  ship.Rudder->Area = 1.2;
  tGLShip& object = *view.ShipObject;
  object.Ship = &ship;
  object.BuildScene();
  EXPECT_DOUBLE_EQ(ship.Hull->Draught, 0.8);
  EXPECT_NEAR(object.RudderObject->Nodes()[2].z(), -1.5f, 1e-6);  // chord = area / draught
}

TEST_F(GLShipFixture, HeadingTurnsTheBow) {
  tGLShip& object = Show(BuildOneSailShip);
  struct Case {
    double headingDeg;
    QVector3D bow;
  };
  for (const Case& c : {Case{0, {0, 0, 1}}, Case{90, {1, 0, 0}}, Case{180, {0, 0, -1}}, Case{270, {-1, 0, 0}}}) {
    ship.SetHeadingDeg(c.headingDeg);
    object.UpdatePose();
    ExpectNear(object.AbsoluteDirection(), c.bow, 1e-5f, "heading " + std::to_string(c.headingDeg));
    // The scene image of the heading vector.
    const tVector h = object.ModelToSceneVector(ship.HeadingVector);
    ExpectNear(object.AbsoluteDirection(), {h.x, h.y, h.z}, 1e-5f, "heading vector");
  }
}

TEST_F(GLShipFixture, HeelLeansTheMastsToPort) {
  tGLShip& object = Show(BuildOneSailShip);
  const tCylinder& mast = *object.MastObjects[0];
  const float upright = MastTop(mast).x();
  ship.Heel = DegToRad(10);
  object.UpdatePose();
  EXPECT_GT(MastTop(mast).x(), upright + 1.0f);  // the ship's +y is the scene's +x
  EXPECT_NEAR(object.HeelFrame->AbsoluteUp().x(), std::sin(DegToRad(10)), 1e-5);
  ship.Heel = DegToRad(-10);
  object.UpdatePose();
  EXPECT_LT(MastTop(mast).x(), upright - 1.0f);
}

TEST_F(GLShipFixture, MastRake) {
  tGLShip& object = Show(BuildOneSailShip);
  tMast& mast = *ship.Masts[0];
  const tCylinder& cylinder = *object.MastObjects[0];
  const QVector3D foot(0, mast.Foot.z, mast.Foot.x);
  ExpectNear(cylinder.Position(), foot, 1e-6f, "foot");
  ExpectNear(cylinder.Up(), {0, 1, 0}, 1e-6f, "upright");
  mast.SetAngleDeg(10);
  object.UpdatePartPositions();
  // Nearly flat, pointing forward like a bowsprit: the axis is (0, sin a, cos a).
  const float a = static_cast<float>(DegToRad(10));
  ExpectNear(cylinder.Up(), {0, std::sin(a), std::cos(a)}, 1e-6f, "raked");
  ExpectNear(cylinder.Position(), foot, 1e-6f, "foot after rake");
}

TEST_F(GLShipFixture, RudderSwingsItsTrailingEdgeToStarboard) {
  tGLShip& object = Show(BuildDefaultShip);
  ship.Rudder->SetAngleDeg(20);
  object.UpdateParts();
  const tPolygon& rudder = *object.RudderObject;
  const QVector3D trailing = rudder.LocalMatrix().map(rudder.Nodes()[2]);  // aft corner
  EXPECT_LT(trailing.x(), -0.1f);  // the ship's -y
  EXPECT_LT(trailing.z(), 0.0f);
}

TEST_F(GLShipFixture, SailTrimIsAbsolute) {
  tGLShip& object = Show(BuildThreeMaster);
  for (std::size_t i = 0; i < ship.Sails.size(); ++i) {
    tSail& sail = *ship.Sails[i];
    tPolygon& polygon = *object.SailObjects[i];
    const QMatrix4x4 neutral = polygon.LocalMatrix();
    sail.SetTrim(0, DegToRad(30));
    object.UpdateParts();
    const QMatrix4x4 trimmed = polygon.LocalMatrix();
    object.UpdateParts();
    EXPECT_EQ(polygon.LocalMatrix(), trimmed) << sail.Name;  // repeating changes nothing
    EXPECT_NE(trimmed, neutral) << sail.Name;
    sail.SetTrim(0, 0.0);
    object.UpdateParts();
    EXPECT_EQ(polygon.LocalMatrix(), neutral) << sail.Name;  // exactly back to neutral
  }
}

// Every sail of the three-master furled is drawn as a band no deeper than a rolled sail, on the
// same spar and turned as before; set again, it has its whole outline back. A reefed square sail
// is drawn shorter.
TEST_F(GLShipFixture, FurledSailsAreDrawnFurledAndSetOnesWhole) {
  tGLShip& object = Show(BuildThreeMaster);
  const auto depth = [](const tPolygon& polygon) {
    float top = -1e9f, bottom = 1e9f;
    for (const QVector3D& node : polygon.Nodes()) {
      top = std::max(top, node.y());
      bottom = std::min(bottom, node.y());
    }
    return top - bottom;
  };
  std::vector<std::vector<QVector3D>> set;
  for (const tPolygon* polygon : object.SailObjects) set.push_back(polygon->Nodes());
  for (auto& sail : ship.Sails) {
    sail->SetTrim(FurledReefState, DegToRad(20));
  }
  object.UpdateParts();
  // A band: no more cloth than its depth along its longest edge (a lateen's yard runs aslant).
  const auto area = [](const std::vector<QVector3D>& nodes) {
    QVector3D twice;
    for (std::size_t i = 0; i < nodes.size(); ++i) twice += QVector3D::crossProduct(nodes[i], nodes[(i + 1) % nodes.size()]);
    return twice.length() / 2;
  };
  const auto longestEdge = [](const std::vector<QVector3D>& nodes) {
    float longest = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) longest = std::max(longest, (nodes[(i + 1) % nodes.size()] - nodes[i]).length());
    return longest;
  };
  for (std::size_t i = 0; i < ship.Sails.size(); ++i) {
    const tSail& sail = *ship.Sails[i];
    const std::vector<QVector3D>& nodes = object.SailObjects[i]->Nodes();
    EXPECT_LE(area(nodes), FurledSailDepth(static_cast<float>(sail.Heights[0])) * longestEdge(nodes) * 1.001f) << sail.Name;
    EXPECT_LE(area(nodes), 0.5f * area(set[i])) << sail.Name;
  }
  for (auto& sail : ship.Sails) sail->SetTrim(0, 0.0);
  object.UpdateParts();
  for (std::size_t i = 0; i < ship.Sails.size(); ++i) EXPECT_EQ(object.SailObjects[i]->Nodes(), set[i]) << i;

  // Fore topsail (sail 5), a square sail of 11 m: with two reefs of 0.8 of its height.
  tSail& topsail = *ship.Sails[5];
  topsail.Heights[2] = 0.8 * topsail.Heights[0];
  topsail.ReefCount = 2;
  ASSERT_TRUE(SetSailReefState(topsail, 2));
  object.UpdateParts();
  EXPECT_NEAR(depth(*object.SailObjects[5]), 0.8 * topsail.Heights[0], 1e-4);
}

TEST_F(GLShipFixture, TrimmedSquareSailTurnsWithItsYard) {
  tGLShip& object = Show(BuildOneSailShip);
  tSail& sail = *ship.Sails[0];
  sail.SetTrim(0, DegToRad(30));
  object.UpdateParts();
  // The polygon's head corner on the ship's starboard side lands where the model puts corner A.
  const tPolygon& polygon = *object.SailObjects[0];
  const QVector3D head = polygon.LocalMatrix().map(polygon.Nodes()[3]);
  const tVector a = sail.Corners[0];
  ExpectNear(head, {a.y, a.z, a.x}, 1e-4f, "corner A");
}

TEST_F(GLShipFixture, VisibilityFollowsEnabled) {
  tGLShip& object = Show(BuildThreeMaster);
  ship.Sails[2]->Enabled = false;
  ship.Masts[1]->Enabled = false;
  ship.Rudder->Enabled = false;
  object.UpdateParts();
  EXPECT_FALSE(object.SailObjects[2]->Visible);
  EXPECT_TRUE(object.SailObjects[1]->Visible);
  EXPECT_FALSE(object.MastObjects[1]->Visible);
  EXPECT_FALSE(object.RudderObject->Visible);
  object.BuildScene();  // a rebuild comes out visible and neutral
  EXPECT_TRUE(object.SailObjects[2]->Visible);
}

TEST_F(GLShipFixture, WireFrameTakesEffectAtTheNextRebuild) {
  tGLShip& object = Show(BuildOneSailShip);
  const tMaterial* wire = view.ShipMaterials.Find("matGreenWire");
  object.SetWireFrame(true);
  EXPECT_NE(object.HullObject->LibMaterial(), wire);
  object.BuildScene();
  EXPECT_EQ(object.HullObject->LibMaterial(), wire);
  EXPECT_EQ(object.SailObjects[0]->LibMaterial(), wire);
}

TEST_F(GLShipFixture, CamerasFollowTheShipObject) {
  tGLShip& first = Show(BuildOneSailShip);
  view.AttachCameras();
  EXPECT_EQ(view.dcOnBoard.Parent(), first.BodyFrame);
  EXPECT_EQ(view.camTracking.Parent(), first.BodyFrame);
  EXPECT_EQ(view.dcVectors.Parent(), &first);
  EXPECT_EQ(view.camTracking.TargetObject(), view.ShipCentre);
  EXPECT_EQ(view.ShipCentre->Parent(), &first);
  EXPECT_EQ(view.dcCamOnBoard.Position(), QVector3D(0, static_cast<float>(ship.Hull->Height) + 0.5f, 1));
  view.camTracking.SetPosition(30, 40, 50);
  tGLShip& second = view.RecreateShipObject();
  EXPECT_EQ(view.dcOnBoard.Parent(), &view.dcWorld);
  EXPECT_EQ(view.camTracking.Parent(), &view.dcWorld);
  EXPECT_EQ(view.camTracking.Position(), QVector3D(30, 40, 50));  // a set-up view survives
  EXPECT_EQ(&view.dcWorld.Child(view.dcWorld.ChildCount() - 1), &second);
  second.AttachShip(ship);
  view.AttachCameras();
  EXPECT_EQ(view.camTracking.Parent(), second.BodyFrame);
  EXPECT_EQ(view.camTracking.Position(), QVector3D(30, 40, 50));
  // One that would stand inside the ship goes back to its start place.
  view.camTracking.SetPosition(1, 1, 1);
  view.RecreateShipObject().AttachShip(ship);
  view.AttachCameras();
  EXPECT_GE(view.camTracking.AbsolutePosition().distanceToPoint(view.ShipCentre->AbsolutePosition()),
            view.Framing().NearestTracking);
}

TEST_F(GLShipFixture, FreeCameraStartsBroadsideLookingAlongX) {
  ExpectNear(view.camFree.AbsolutePosition(), {-16, 2, 0}, 1e-6f, "free camera");
  ExpectNear(view.dcCamFree.AbsoluteDirection(), {1, 0, 0}, 1e-6f, "free rig direction");
}

namespace {

struct tFramingCase {
  const char* Ship;
  float LeastScale, MostScale;
};

class ShipFramingTest : public testing::TestWithParam<tFramingCase> {};

// The free and tracking cameras start, and come Home, where they see the whole ship, however
// large; the tracking camera may not come nearer than outside the hull, the a-loft view stands
// above the rig.
TEST_P(ShipFramingTest, StartViewsSeeTheWholeShip) {
  tShipViewScene view;
  tWorld world;
  tShip ship(world);
  ship.LoadFromFile(std::string(VELAQUIN_SOURCE_DIR "/ships/") + GetParam().Ship + ".ship");
  view.ShipObject->AttachShip(ship);
  view.AttachCameras();
  const tShipFraming framing = view.Framing();
  EXPECT_GE(framing.Scale, GetParam().LeastScale);
  EXPECT_LE(framing.Scale, GetParam().MostScale);
  const std::vector<QVector3D> corners = ShipBoxCorners(*view.ShipObject);
  EXPECT_TRUE(SeesAll(view.camFree, corners)) << "free";
  EXPECT_TRUE(SeesAll(view.camTracking, corners)) << "tracking";
  EXPECT_GT(framing.NearestTracking, ship.Hull->Length / 2);
  float top = 0.0f;  // over the ship object
  for (const QVector3D& corner : corners) top = std::max(top, corner.y() - view.ShipObject->AbsolutePosition().y());
  EXPECT_GT(framing.FromAbove, top);

  // Home after the user flew away gives the same places.
  const QVector3D free = view.camFree.AbsolutePosition(), tracking = view.camTracking.AbsolutePosition();
  view.dcCamFree.SetPosition(500, 3, 2);
  view.camTracking.SetPosition(0, 0, 0);
  view.ResetFreeRig();
  view.ResetTrackingCamera();
  EXPECT_EQ(view.camFree.AbsolutePosition(), free);
  EXPECT_EQ(view.camTracking.AbsolutePosition(), tracking);
}

INSTANTIATE_TEST_SUITE_P(Fleet, ShipFramingTest,
                         testing::Values(tFramingCase{"Knorr", 1.0f, 1.5f}, tFramingCase{"Cutter", 1.0f, 3.0f},
                                         tFramingCase{"Frigate", 3.0f, 8.0f}),
                         [](const auto& info) { return std::string(info.param.Ship); });

// Horizon-level, the tracking camera follows the ship's place and heading but not its heel.
TEST(TrackingCameraTest, HorizonLevelFollowsTheHeadingButNotTheHeel) {
  tShipViewScene view;
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  view.ShipObject->AttachShip(ship);
  view.AttachCameras();
  const QVector3D upright = view.camTracking.AbsolutePosition();
  view.SetTrackingHorizonLevel(true);
  EXPECT_EQ(view.camTracking.Parent(), view.ShipObject);
  ExpectNear(view.camTracking.AbsolutePosition(), upright, 1e-4f, "switched upright: in place");

  ship.Heel = DegToRad(40.0);
  ship.SetHeadingDeg(90.0);
  view.ShipObject->UpdatePose();
  ExpectNear(view.camTracking.AbsoluteUp(), {0, 1, 0}, 1e-5f, "level");
  view.SetTrackingHorizonLevel(false);
  EXPECT_EQ(view.camTracking.Parent(), view.ShipObject->BodyFrame);
  EXPECT_LT(view.camTracking.AbsoluteUp().y(), 0.8f) << "rolls with the hull";

  // Back upright and level again across a new ship object: the same place in the ship's terms.
  view.SetTrackingHorizonLevel(true);
  ship.Heel = 0.0;
  ship.SetHeadingDeg(0.0);
  view.ShipObject->UpdatePose();
  view.RecreateShipObject().AttachShip(ship);
  view.AttachCameras();
  EXPECT_EQ(view.camTracking.Parent(), view.ShipObject);
  ExpectNear(view.camTracking.AbsolutePosition(), upright, 1e-4f, "kept across ships");
}

}  // namespace
