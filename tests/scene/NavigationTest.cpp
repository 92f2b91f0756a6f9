// The navigator's moves and turns, and the mouse-look controller driven by a fake pointer.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Navigation.h"
#include "SceneTestUtil.h"

namespace {

// A rig looking along +x with up +y, so that its right vector (direction x up) is +z.
std::unique_ptr<tDummyNode> Rig() {
  auto rig = std::make_unique<tDummyNode>();
  rig->SetPosition(-15, 2, 0);
  rig->SetDirection({1, 0, 0});
  return rig;
}

// A move with the position expected afterwards. The member pointer lets one test body drive all
// three move methods.
struct MoveCase {
  const char* name;
  void (tNavigator::*operation)(double);
  double amount;
  QVector3D position;
};

class NavigatorMoveTest : public ::testing::TestWithParam<MoveCase> {};

}  // namespace

TEST_P(NavigatorMoveTest, MovesAlongTheRigsOwnAxes) {
  const MoveCase& c = GetParam();
  auto rig = Rig();
  tNavigator navigator;
  navigator.SetMovingObject(rig.get());
  (navigator.*c.operation)(c.amount);
  EXPECT_TRUE(Near(rig->Position(), c.position)) << c.name;
  // A move must shift the rig without turning it.
  EXPECT_TRUE(Near(rig->Direction(), {1, 0, 0}));
}

// The sign of the amount picks the way along an axis: from x = -15, MoveForward by -3 ends at -18.
// Sideways moves change z because the right vector is +z.
INSTANTIATE_TEST_SUITE_P(
    Moves, NavigatorMoveTest,
    ::testing::Values(MoveCase{"Forward", &tNavigator::MoveForward, 1, {-14, 2, 0}},
                      MoveCase{"WheelBack", &tNavigator::MoveForward, -3, {-18, 2, 0}},
                      MoveCase{"StrafeRight", &tNavigator::StrafeHorizontal, 1, {-15, 2, 1}},
                      MoveCase{"StrafeLeft", &tNavigator::StrafeHorizontal, -1, {-15, 2, -1}},
                      MoveCase{"StrafeUp", &tNavigator::StrafeVertical, 1, {-15, 3, 0}},
                      MoveCase{"StrafeDown", &tNavigator::StrafeVertical, -1, {-15, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavigatorTest, TurnsFollowTheRightAndUpVectors) {
  auto rig = Rig();
  tNavigator navigator;
  navigator.SetMovingObject(rig.get());
  navigator.TurnHorizontal(90);  // towards the right vector (+z)
  EXPECT_TRUE(Near(rig->Direction(), {0, 0, 1}));
  EXPECT_TRUE(Near(rig->Up(), {0, 1, 0}));
  // Up turns along with the direction: it ends up opposite to the old direction +z, so the axes
  // stay perpendicular.
  navigator.TurnVertical(90);  // direction towards up
  EXPECT_TRUE(Near(rig->Direction(), {0, 1, 0}));
  EXPECT_TRUE(Near(rig->Up(), {0, 0, -1}));
  // Forward is now +y, so y goes from 2 to 4.
  navigator.MoveForward(2);  // moves follow the turned axes
  EXPECT_TRUE(Near(rig->Position(), {-15, 4, 0}));
}

// The navigator must not keep its object alive and must notice when it is gone. The calls before
// an object is set and after it is destroyed have no result to compare; they pass by returning
// normally.
TEST(NavigatorTest, DoesNothingWithoutALiveMovingObject) {
  tNavigator navigator;
  navigator.MoveForward(1);
  navigator.TurnVertical(10);
  auto rig = Rig();
  navigator.SetMovingObject(rig.get());
  rig.reset();
  EXPECT_EQ(navigator.MovingObject(), nullptr);
  navigator.StrafeHorizontal(1);
  navigator.TurnHorizontal(1);
}

// --- Mouse look

namespace {

// Stands in for the system pointer. Tests write At directly to play the user's hand, so Moves
// counts only placements made through SetPosition.
class FakePointer final : public tPointer {
 public:
  QPoint Position() const override { return At; }
  void SetPosition(const QPoint& position) override {
    At = position;
    ++Moves;
  }
  void SetVisible(bool visible) override { Visible = visible; }
  // The expected centre is half the size, (640, 512). QRect::center() would give (639, 511),
  // because it works from the last pixel inside.
  QRect ScreenGeometry() const override { return {0, 0, 1280, 1024}; }

  QPoint At{10, 10};
  bool Visible = true;
  int Moves = 0;
};

struct MouseLookFixture : ::testing::Test {
  MouseLookFixture() { Navigator.SetMovingObject(RigNode.get()); }
  std::unique_ptr<tDummyNode> RigNode = Rig();
  tNavigator Navigator;
  FakePointer Pointer;
  // Built from Navigator and Pointer, so it has to be declared after them; members are created in
  // order and destroyed in reverse.
  tMouseLook Look{Navigator, Pointer};
};

// Degrees from +x towards +z, so a turn to the right is positive for this rig.
double HorizontalAngle(const QVector3D& d) { return std::atan2(d.z(), d.x()) * 180 / M_PI; }
// Holds only for a unit direction, whose y is the sine of the elevation.
double VerticalAngle(const QVector3D& d) { return std::asin(d.y()) * 180 / M_PI; }

}  // namespace

TEST_F(MouseLookFixture, OnHidesAndCentresThePointerOffShowsIt) {
  Look.MouseLookOn();
  EXPECT_TRUE(Look.IsOn());
  EXPECT_FALSE(Pointer.Visible);
  EXPECT_EQ(Pointer.At, QPoint(640, 512));
  Look.MouseLookOff();
  EXPECT_FALSE(Look.IsOn());
  EXPECT_TRUE(Pointer.Visible);
}

TEST_F(MouseLookFixture, StepTurnsByTheRecordedOffsetOnce) {
  Look.MouseLookOn();
  // Screen y grows downwards, so 10 pixels less means up. At 0.05 degrees per pixel the offset
  // (20, -10) becomes 1 degree right and 0.5 degrees up.
  Pointer.At = QPoint(640 + 20, 512 - 10);  // right and up
  Look.MouseLookUpdate();
  Look.MouseLookStep();
  // MouseSpeed 5: 0.05 degrees per pixel.
  EXPECT_NEAR(HorizontalAngle(RigNode->Direction()), 1.0, 1e-3);
  EXPECT_NEAR(VerticalAngle(RigNode->Direction()), 0.5, 1e-3);
  EXPECT_EQ(Pointer.At, QPoint(640, 512));
  const tAxes after = RigNode->Axes();
  // The first step must have used up the recorded offset, or every further frame would keep
  // turning.
  Look.MouseLookStep();  // nothing new recorded
  EXPECT_EQ(RigNode->Axes(), after);
}

TEST_F(MouseLookFixture, InvertMouseTurnsTheOtherWayUpAndDown) {
  Look.InvertMouse = true;
  Look.MouseLookOn();
  Pointer.At = QPoint(640, 512 - 10);
  Look.MouseLookUpdate();
  Look.MouseLookStep();
  EXPECT_NEAR(VerticalAngle(RigNode->Direction()), -0.5, 1e-3);
}

TEST_F(MouseLookFixture, NothingHappensWhileOff) {
  Pointer.At = QPoint(0, 0);
  Look.MouseLookUpdate();
  Look.MouseLookStep();
  EXPECT_TRUE(Near(RigNode->Direction(), {1, 0, 0}));
  // While off, the pointer belongs to the user and must not be pulled to the centre.
  EXPECT_EQ(Pointer.Moves, 0);
}

TEST_F(MouseLookFixture, PointerAlreadyCentredIsNotMoved) {
  Look.MouseLookOn();
  // Read after switching on, since that already moves the pointer from (10, 10) to the centre.
  const int moves = Pointer.Moves;
  Look.MouseLookUpdate();
  Look.MouseLookStep();
  EXPECT_EQ(Pointer.Moves, moves);
}

TEST_F(MouseLookFixture, FramesOfStepThenUpdateLoseNoMovementOfThePointer) {
  // Every frame steps, then updates; the user moves the pointer between frames, also between
  // an update and the next step.
  Look.MouseLookOn();
  // Each move comes after the update, so the next step runs with the pointer beyond what was
  // recorded. Putting it back to the centre without allowing for that part would lose movement.
  for (int frame = 0; frame < 3; ++frame) {
    Look.MouseLookStep();
    Look.MouseLookUpdate();
    Pointer.At += QPoint(20, 0);  // right, after the frame
  }
  // The third move is still unrecorded after the loop. This step, update and step use it up,
  // bringing the total to 60 pixels, or 3 degrees.
  Look.MouseLookStep();
  Look.MouseLookUpdate();
  Look.MouseLookStep();
  // Three moves of 20 pixels at 0.05 degrees per pixel, each used once, and the pointer home.
  EXPECT_NEAR(HorizontalAngle(RigNode->Direction()), 3.0, 1e-3);
  EXPECT_EQ(Pointer.At, QPoint(640, 512));
}
