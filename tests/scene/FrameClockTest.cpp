// The frame clock: time steps between frames, capped at the largest step with the rest dropped,
// and the cadencer's switching on and off.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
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

TEST(CadencerTest, RunsFramesFromTheEventLoopOnlyWhileEnabled) {
  int argc = 1;
  char name[] = "scene_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  tCadencer cadencer;
  std::vector<double> steps;
  QObject::connect(&cadencer, &tCadencer::Progress,
                   [&](double deltaTime, double) { steps.push_back(deltaTime); });
  EXPECT_FALSE(cadencer.Enabled());
  cadencer.FrameNow();  // runs even while disabled
  ASSERT_EQ(steps.size(), 1u);

  cadencer.SetEnabled(true);
  EXPECT_TRUE(cadencer.Enabled());
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
  cadencer.SetEnabled(false);
  ASSERT_GT(steps.size(), 1u);
  for (const double step : steps) {
    EXPECT_GE(step, 0.0);
    EXPECT_LE(step, cadencer.MaxDeltaTime());
  }
  const size_t frames = steps.size();
  QTimer::singleShot(30, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(steps.size(), frames);
}
