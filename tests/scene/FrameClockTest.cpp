// The frame clock: time steps between frames, capped at the largest step with the rest dropped,
// and the cadencer's switching on and off and its pacing, on a clock the test moves.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "FrameClock.h"

namespace {

struct StepCase {
  const char* name;
  std::vector<double> frameTimes;  // s; the clock restarts at 0
  std::vector<double> steps;       // s
};

class FrameClockTest : public ::testing::TestWithParam<StepCase> {};

}  // namespace

TEST_P(FrameClockTest, ReportsTheTimeSinceThePreviousFrameCapped) {
  const StepCase& c = GetParam();
  tFrameClock clock;
  clock.Restart(0.0);
  double total = 0;
  for (size_t i = 0; i < c.frameTimes.size(); ++i) {
    const double step = clock.Frame(c.frameTimes[i]);
    EXPECT_NEAR(step, c.steps[i], 1e-12) << "frame " << i;
    total += step;
  }
  EXPECT_NEAR(clock.CurrentTime(), total, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FrameClockTest,
    ::testing::Values(StepCase{"Regular", {0.02, 0.04, 0.05}, {0.02, 0.02, 0.01}},
                      StepCase{"LongPauseIsCappedAndTheRestDropped", {0.5, 3.5, 3.6},
                               {0.5, 1.0, 0.1}},
                      StepCase{"ExactlyOneSecond", {1.0}, {1.0}},
                      StepCase{"ClockGoingBackwards", {2.0, 1.5, 1.7}, {1.0, 0.0, 0.2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameClockTest, FirstFrameWithoutRestartIsZeroAndRestartForgetsThePause) {
  tFrameClock clock;
  EXPECT_EQ(clock.Frame(100.0), 0.0);
  EXPECT_DOUBLE_EQ(clock.Frame(100.25), 0.25);
  clock.Restart(500.0);  // switched back on after a long stop
  EXPECT_NEAR(clock.Frame(500.01), 0.01, 1e-12);
  clock.MaxDeltaTime = 0.1;
  EXPECT_DOUBLE_EQ(clock.Frame(501.0), 0.1);
}

namespace {

// A clock the test moves itself: a pause the cadencer asks for passes at once and is recorded.
struct tFakeTime {
  double Now = 100.0;       // s
  std::vector<int> Sleeps;  // ms
  tFrameTime Time() {
    return {[this] { return Now; }, [this](int milliseconds) {
              Sleeps.push_back(milliseconds);
              Now += milliseconds * 1e-3;
            }};
  }
};

void TurnEventLoop() {
  for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
}

}  // namespace

TEST(CadencerTest, RunsPacedFramesFromTheEventLoopOnlyWhileEnabled) {
  int argc = 1;
  char name[] = "scene_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  tFakeTime time;
  tCadencer cadencer(nullptr, time.Time());
  std::vector<double> steps;
  QObject::connect(&cadencer, &tCadencer::Progress,
                   [&](double deltaTime, double) { steps.push_back(deltaTime); });
  EXPECT_FALSE(cadencer.Enabled());
  TurnEventLoop();
  EXPECT_TRUE(steps.empty());
  cadencer.FrameNow();  // runs even while disabled, and at once
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_TRUE(time.Sleeps.empty());

  time.Now += 60.0;  // a minute off is no step
  cadencer.SetEnabled(true);
  EXPECT_TRUE(cadencer.Enabled());
  TurnEventLoop();
  ASSERT_GT(steps.size(), 1u);
  // Every idle frame paused first, so its step is the pause: never a busy loop.
  EXPECT_EQ(time.Sleeps.size(), steps.size() - 1);
  for (const int sleep : time.Sleeps) EXPECT_EQ(sleep, cadencer.SleepLength);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i], cadencer.SleepLength * 1e-3, 1e-9) << i;

  cadencer.SetEnabled(false);
  const size_t frames = steps.size();
  TurnEventLoop();
  EXPECT_EQ(steps.size(), frames);
}

TEST(CadencerTest, ANewTimeSourceStartsTheStepsAfresh) {
  tFakeTime first;
  tCadencer cadencer(nullptr, first.Time());
  std::vector<double> steps;
  QObject::connect(&cadencer, &tCadencer::Progress,
                   [&](double deltaTime, double) { steps.push_back(deltaTime); });
  cadencer.FrameNow();
  first.Now += 0.25;
  cadencer.FrameNow();
  tFakeTime second;  // another origin, behind the first clock
  second.Now = 7.0;
  cadencer.SetFrameTime(second.Time());
  second.Now += 0.5;
  cadencer.FrameNow();
  EXPECT_EQ(steps, (std::vector<double>{0.0, 0.25, 0.5}));
}
