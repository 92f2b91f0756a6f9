// Capsizing: the angle of vanishing stability, the heel as shown, and the Knorr laid over by a
// beam wind on a braced yard.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Capsize.h"
#include "PhysicsModel.h"
#include "Ship.h"
#include "Situation.h"
#include "TestShips.h"

namespace {

// The heel is shown within half a turn either way; the state is never wrapped, and a heel
// already within the range is shown as it is, to the last bit.
TEST(CapsizeTest, HeelIsShownWithinHalfATurn) {
  tWorld world;
  tShip ship(world);
  const struct {
    double HeelDeg;   // set, through the model's own conversion
    double ShownDeg;  // shown
  } cases[] = {{-12, -12}, {89.5, 89.5}, {180, 180}, {-180, -180}, {190, -170}, {540, 180}, {-600, 120}, {721, 1}};
  for (const auto& c : cases) {
    ship.Heel = DegToRad(c.HeelDeg);
    EXPECT_NEAR(ship.HeelDeg(), c.ShownDeg, 1e-9) << c.HeelDeg;
    EXPECT_EQ(ship.Heel, DegToRad(c.HeelDeg)) << "the state is untouched";
    if (std::fabs(c.HeelDeg) <= 180) {
      EXPECT_EQ(ship.NormalisedHeel(), ship.Heel) << c.HeelDeg;
      EXPECT_EQ(ship.HeelDeg(), RadToDeg(ship.Heel)) << c.HeelDeg;
    }
  }
}

TEST(CapsizeTest, CapsizedPastNinetyDegreesInTheSimpleModel) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  ASSERT_EQ(ship.Physics, tPhysicsModel::Simple);
  EXPECT_EQ(VanishingStabilityDeg(ship), 90.0);
  // The report's capsizing heel is a practical limit far short of the angle of vanishing stability.
  EXPECT_LT(RadToDeg(ship.CapsizeHeel), 90.0);
  const struct {
    double HeelDeg;
    bool Capsized;
  } cases[] = {{0, false},   {89.9, false}, {-89.9, false}, {90.1, true}, {-90.1, true}, {179, true},
               {269, true},  {271, false},  {370, false},   {-450, false}};
  for (const auto& c : cases) {
    ship.Heel = DegToRad(c.HeelDeg);
    EXPECT_EQ(HasCapsized(ship), c.Capsized) << c.HeelDeg;
  }
  ship.Heel = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(HasCapsized(ship)) << "a diverged model is not a capsize";
}

TEST(CapsizeTest, MessageGivesTheTimeToTheHundredth) {
  EXPECT_EQ(CapsizeMessage(63.68), "Capsized at t = 63.68 s");
  EXPECT_EQ(CapsizeMessage(0.0), "Capsized at t = 0.00 s");
  EXPECT_EQ(CapsizeMessage(2.0 / 3.0), "Capsized at t = 0.67 s");
  EXPECT_EQ(CapsizeMessage(1e300).substr(0, 17), "Capsized at t = 1");  // no overflow, however long
}

// The Knorr with her yard braced 30 degrees in a 7 m/s beam wind lays over within about a
// minute and then turns on past upside down; the heel shown never leaves [-180, 180].
TEST(CapsizeTest, KnorrCapsizesInABeamWind) {
  tWorld world;
  tShip ship(world);
  ship.LoadFromFile(VELAQUIN_SOURCE_DIR "/ships/Knorr.ship");
  ApplySituation(ship, {.WindDirectionDeg = 90, .WindSpeed = 7});
  ASSERT_TRUE(TrimSailGroup(ship, 0, 30));
  double capsizedAt = -1;  // s
  double largestHeel = 0;  // deg, as the state holds it
  for (int step = 1; step <= 3000; ++step) {
    ship.Step(0.04);
    ASSERT_LE(std::fabs(ship.HeelDeg()), 180.0) << step;
    largestHeel = std::max(largestHeel, std::fabs(RadToDeg(ship.Heel)));
    if (capsizedAt < 0 && HasCapsized(ship)) capsizedAt = step * 0.04;
  }
  EXPECT_GT(capsizedAt, 30.0);
  EXPECT_LT(capsizedAt, 90.0);
  EXPECT_GT(largestHeel, 180.0) << "the state itself is not wrapped";
}

// The window's frames stop at the very sub-step that capsizes: the same state, bit for bit, as
// single steps of that length taken until the capsize, and the time actually sailed.
TEST(CapsizeTest, SubStepsStopAtTheCapsize) {
  tWorld world;
  tShip frames(world), steps(world);
  for (tShip* ship : {&frames, &steps}) {
    ship->LoadFromFile(VELAQUIN_SOURCE_DIR "/ships/Knorr.ship");
    ApplySituation(*ship, {.WindDirectionDeg = 90, .WindSpeed = 7});
    TrimSailGroup(*ship, 0, 30);
  }
  double sailed = 0.0;  // s, in frames of 10 s
  for (int frame = 0; frame < 20 && !HasCapsized(frames); ++frame)
    sailed += StepInSubSteps(frames, 10.0, tStepStop::AtCapsize);
  int count = 0;
  for (; count < 10000 && !HasCapsized(steps); ++count) steps.Step(0.02);
  ASSERT_TRUE(HasCapsized(frames));
  EXPECT_NEAR(sailed, count * 0.02, 1e-9);
  EXPECT_NE(std::fmod(sailed, 10.0), 0.0) << "stopped within a frame";
  EXPECT_EQ(frames.Heel, steps.Heel);
  EXPECT_EQ(frames.WorldPosition, steps.WorldPosition);
  // Without the stop a frame runs its whole time.
  EXPECT_EQ(StepInSubSteps(frames, 0.5), 0.5);
}

}  // namespace
