// Sailing from the window: Run, Stop, Step and Reset, the frames, the Situation bars, the
// manoeuvre rows and the rudder-feedback gauge. Frames are driven by calling the clock's
// handler with chosen time steps; nothing waits on the real clock.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Capsize.h"
#include "FrameClock.h"
#include "InstrumentPanel.h"
#include "NeedleGauge.h"
#include "SceneViewer.h"
#include "ShipViewerFixture.h"
#include "Situation.h"

namespace {

class SimulationTest : public ShipViewerTest {
 protected:
  TdlgShipViewer& StartWithDefaultShip() {
    return Start();  // without a start-up ship: New ship, unasked
  }
  TdlgShipViewer& StartWithSample(const QString& sample) {
    CopySample(sample, QStringLiteral("Knorr.ship"));
    return Start();
  }
};

void ExpectStopped(const TdlgShipViewer& window) {
  EXPECT_FALSE(window.Simulation().Running());
  EXPECT_FALSE(window.Simulation().btRun->isChecked());
  EXPECT_TRUE(window.Simulation().btStop->isChecked());
}

// Every node's place and axes below `node` have numbers.
void ExpectFiniteScene(const tSceneNode& node) {
  const QMatrix4x4 m = node.AbsoluteMatrix();
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(std::isfinite(m.constData()[i])) << node.Name;
  for (const auto& child : node.Children()) ExpectFiniteScene(*child);
}

}  // namespace

TEST_F(SimulationTest, StartsStoppedWithTheClockOffAndTheCommandsInTheMenu) {
  TdlgShipViewer& window = StartWithDefaultShip();
  ExpectStopped(window);
  EXPECT_FALSE(window.Simulation().Cadencer->Enabled());
  EXPECT_EQ(window.Simulation().Cadencer->SleepLength, 5);
  EXPECT_EQ(window.Simulation().Cadencer->MaxDeltaTime(), 1.0);
  // The four commands first; "Polar diagram..." follows them.
  EXPECT_EQ(Find<QMenu>(window, "Simulation1")->actions().mid(0, 4), (QList<QAction*>{window.Simulation().acRun, window.Simulation().acStop, window.Simulation().acStep, window.Simulation().acReset}));
  EXPECT_EQ(window.Simulation().btReset->text(), QStringLiteral("Reset"));
  EXPECT_FALSE(window.Simulation().ckStaticShip->isChecked());
  EXPECT_EQ(window.Simulation().ckStaticShip->toolTip(), QStringLiteral("The ship position is fixed on (0,0)"));
  EXPECT_EQ(window.Simulation().TimerTrajectory->interval(), 5000);
  EXPECT_TRUE(window.Simulation().TimerTrajectory->isActive());
}

TEST_F(SimulationTest, RunMovesTheShipFrameByFrameAndStopHoldsIt) {
  TdlgShipViewer& window = StartWithDefaultShip();
  window.Simulation().tbSpeedX->setValue(4);
  window.Simulation().btRun->click();
  EXPECT_TRUE(window.Simulation().Running());
  EXPECT_TRUE(window.Simulation().btRun->isChecked());
  EXPECT_FALSE(window.Simulation().btStop->isChecked());
  EXPECT_TRUE(window.Simulation().Cadencer->Enabled());

  window.Simulation().CadencerProgress(0.1, 0.1);
  EXPECT_GT(window.Document().Ship()->WorldPosition.x, 0.3f);
  EXPECT_EQ(window.View().ShipObject->Position().z(), window.Document().Ship()->WorldPosition.x);  // the 3D ship follows

  // F10 from the focused window stops it; later frames (a camera drag) move nothing.
  ASSERT_TRUE(ShowActive(window));
  QTest::keyClick(&window, Qt::Key_F10);
  ExpectStopped(window);
  EXPECT_FALSE(window.Simulation().Cadencer->Enabled());
  const float x = window.Document().Ship()->WorldPosition.x;
  window.Simulation().CadencerProgress(0.1, 0.2);
  EXPECT_EQ(window.Document().Ship()->WorldPosition.x, x);
}

TEST_F(SimulationTest, StepFromStoppedAdvancesExactlyHalfASecondAndLeavesStopPressed) {
  TdlgShipViewer& window = StartWithDefaultShip();
  window.Simulation().tbSpeedX->setValue(3);
  window.Simulation().tbSpeedR->setValue(2);
  tWorld world;
  tShip expected(world);
  BuildDefaultShip(expected);
  ApplySituation(expected, {.SpeedX = 3.0, .RateOfTurnDeg = 2.0});
  StepInSubSteps(expected, 0.5);

  window.Simulation().acStep->trigger();
  ExpectStopped(window);
  EXPECT_FALSE(window.Simulation().Cadencer->Enabled());
  EXPECT_EQ(window.Document().Ship()->WorldPosition, expected.WorldPosition);
  EXPECT_EQ(window.Document().Ship()->Velocity, expected.Velocity);
  EXPECT_EQ(window.Document().Ship()->HeadingDeg(), expected.HeadingDeg());
  EXPECT_EQ(window.View().GLScene1.linTrajectory.NodeCount(), 1);  // Step records one point
}

// --- Simulation speed

struct tSpeedCase {
  const char* Text;
  double FrameTime;      // s of the clock
  double SimulatedTime;  // s the frame must advance
};

class SimulationSpeedTest : public SimulationTest, public ::testing::WithParamInterface<tSpeedCase> {};

// A frame advances the clock's time times the speed, in sub-steps: at x8 a whole-second frame
// after a pause stands for 8 s, which as one step would throw the leeway out of all bounds.
TEST_P(SimulationSpeedTest, AFrameAdvancesItsTimeTimesTheSpeed) {
  TdlgShipViewer& window = StartWithDefaultShip();
  const int index = window.Simulation().cbSimulationSpeed->findText(QString::fromLatin1(GetParam().Text));
  ASSERT_GE(index, 0);
  window.Simulation().cbSimulationSpeed->setCurrentIndex(index);
  window.Simulation().tbSpeedX->setValue(4);
  window.Simulation().tbSpeedY->setValue(5);
  tWorld world;
  tShip expected(world);
  BuildDefaultShip(expected);
  ApplySituation(expected, {.SpeedX = 4.0, .SpeedY = 5.0});
  StepInSubSteps(expected, GetParam().SimulatedTime);

  window.Simulation().acRun->trigger();
  window.Simulation().CadencerProgress(GetParam().FrameTime, 0.0);
  EXPECT_EQ(window.Document().Ship()->WorldPosition, expected.WorldPosition);
  EXPECT_EQ(window.Document().Ship()->Velocity, expected.Velocity);
  EXPECT_LT(std::fabs(window.Document().Ship()->Velocity.y), 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SimulationSpeedTest,
                         ::testing::Values(tSpeedCase{"x1/4", 0.08, 0.02}, tSpeedCase{"x1/2", 0.1, 0.05},
                                           tSpeedCase{"x1", 0.1, 0.1}, tSpeedCase{"x2", 0.1, 0.2},
                                           tSpeedCase{"x4", 0.1, 0.4}, tSpeedCase{"x8", 0.1, 0.8},
                                           tSpeedCase{"x8", 1.0, 8.0}));

TEST_F(SimulationTest, TheSpeedListStartsAtRealTimeAndTheHeadUpTextNamesAnyOther) {
  TdlgShipViewer& window = StartWithDefaultShip();
  QStringList items;
  for (int i = 0; i < window.Simulation().cbSimulationSpeed->count(); ++i) items << window.Simulation().cbSimulationSpeed->itemText(i);
  EXPECT_EQ(items, (QStringList{"x1/4", "x1/2", "x1", "x2", "x4", "x8"}));
  EXPECT_EQ(window.Simulation().SimulationSpeed(), 1.0);
  window.View().ckHUD->click();
  const auto firstLine = [&] { return window.View().GLScene1.hudHUD.Text.section(QChar(13), 0, 0); };
  EXPECT_EQ(firstLine(), QStringLiteral("                 X       Y       Rot     Heel"));
  window.Simulation().cbSimulationSpeed->setCurrentIndex(window.Simulation().cbSimulationSpeed->findText(QStringLiteral("x1/4")));
  EXPECT_EQ(firstLine(), QStringLiteral("                 X       Y       Rot     Heel    x1/4"));
  EXPECT_EQ(window.View().GLScene1.hudHUD.Text.count(QChar(13)), 5);  // still five lines
}

// Step is half a second of simulated time at any speed.
TEST_F(SimulationTest, StepAdvancesHalfASecondWhateverTheSpeed) {
  TdlgShipViewer& window = StartWithDefaultShip();
  window.Simulation().cbSimulationSpeed->setCurrentIndex(window.Simulation().cbSimulationSpeed->findText(QStringLiteral("x8")));
  window.Simulation().tbSpeedX->setValue(3);
  tWorld world;
  tShip expected(world);
  BuildDefaultShip(expected);
  ApplySituation(expected, {.SpeedX = 3.0});
  StepInSubSteps(expected, 0.5);
  window.Simulation().acStep->trigger();
  EXPECT_EQ(window.Document().Ship()->WorldPosition, expected.WorldPosition);
  ExpectStopped(window);
}

// --- Idle and pacing: the window's own clock on a fake time source, the event loop turned by hand

// A clock the test moves itself: a pause the cadencer asks for passes at once and is recorded.
struct tFakeFrameTime {
  double Now = 50.0;        // s
  std::vector<int> Sleeps;  // ms
  tFrameTime Time() {
    return {[this] { return Now; }, [this](int milliseconds) {
              Sleeps.push_back(milliseconds);
              Now += milliseconds * 1e-3;
            }};
  }
};

// Counts the frames the clock runs and the redraws the window asks for (update requests reaching
// the window), not what the display composes.
struct tFrameCounter : QObject {
  explicit tFrameCounter(TdlgShipViewer& window) : Window(window) {
    connect(window.Simulation().Cadencer, &tCadencer::Progress, this, [this] { ++Ticks; });
    qApp->installEventFilter(this);
  }
  ~tFrameCounter() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest && (watched == &Window || watched == Window.windowHandle())) ++Redraws;
    return false;
  }
  // Takes in what the display has sent, then turns the event loop a fixed number of times:
  // enough for a running clock to run many frames.
  void Turn() {
    Ticks = Redraws = 0;
    QGuiApplication::sync();
    for (int turn = 0; turn < 40; ++turn) QCoreApplication::processEvents();
  }
  TdlgShipViewer& Window;
  int Ticks = 0;
  int Redraws = 0;
};

// Stopped and with no button held the clock is off: no frame, no redraw; running, every frame
// first pauses the clock's 5 ms, never a busy loop, and asks for at most one redraw.
TEST_F(SimulationTest, StoppedTheWindowDrawsNothingAndRunningItsFramesArePaced) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  tFakeFrameTime time;
  tCadencer& cadencer = *window.Simulation().Cadencer;
  cadencer.SetFrameTime(time.Time());
  tFrameCounter count(window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  count.Turn();  // the first picture

  count.Turn();
  EXPECT_FALSE(cadencer.Enabled());
  EXPECT_EQ(count.Ticks, 0);
  EXPECT_EQ(count.Redraws, 0);
  EXPECT_TRUE(time.Sleeps.empty());

  window.Simulation().acRun->trigger();
  EXPECT_TRUE(cadencer.Enabled());
  count.Turn();
  window.Simulation().acStop->trigger();
  EXPECT_FALSE(cadencer.Enabled());
  EXPECT_GT(count.Ticks, 1);
  EXPECT_EQ(time.Sleeps, std::vector<int>(static_cast<std::size_t>(count.Ticks), cadencer.SleepLength));
  EXPECT_GT(count.Redraws, 0);
  EXPECT_LE(count.Redraws, count.Ticks + 1);  // and Run's own button
  count.Turn();  // the last frame's picture
  count.Turn();
  EXPECT_EQ(count.Ticks, 0);  // Stop ends the frames
  EXPECT_EQ(count.Redraws, 0);

  // A button held in the view runs the clock while stopped; released, the window is idle again.
  const QPointF inView(50, 50);
  QMouseEvent press(QEvent::MouseButtonPress, inView, inView, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  window.Cameras().glsViewerMouseDown(&press);
  EXPECT_TRUE(cadencer.Enabled());
  count.Turn();
  EXPECT_GT(count.Ticks, 0);
  QMouseEvent release(QEvent::MouseButtonRelease, inView, inView, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  window.Cameras().glsViewerMouseUp(&release);
  EXPECT_FALSE(cadencer.Enabled());
  count.Turn();
  count.Turn();
  EXPECT_EQ(count.Ticks, 0);
  EXPECT_EQ(count.Redraws, 0);
}

// Mend: 0.5 s in one step throws the default ship's 5 m/s of leeway to 1e6 m/s within four
// steps; the window's Step takes it in sub-steps.
TEST_F(SimulationTest, RepeatedStepsWithLeewayStayBounded) {
  TdlgShipViewer& window = StartWithDefaultShip();
  window.Simulation().tbSpeedY->setValue(5);
  for (int i = 0; i < 4; ++i) window.Simulation().acStep->trigger();
  EXPECT_LT(std::fabs(window.Document().Ship()->Velocity.y), 5.0f);
  // A whole-second frame after a pause, at a leeway the single step could not take.
  window.Simulation().tbSpeedY->setValue(10);
  window.Simulation().acRun->trigger();
  for (int i = 0; i < 5; ++i) window.Simulation().CadencerProgress(1.0, 1.0);
  EXPECT_LT(std::fabs(window.Document().Ship()->Velocity.y), 10.0f);
}

TEST_F(SimulationTest, ResetWhileRunningPutsTheShipAtTheOriginAtRestAndStops) {
  TdlgShipViewer& window = StartWithDefaultShip();
  window.Simulation().tbSpeedX->setValue(5);
  window.Simulation().tbHeading->setValue(90);
  window.Simulation().tbHeel->setValue(10);
  window.Simulation().acRun->trigger();
  for (int i = 0; i < 3; ++i) {
    window.Simulation().CadencerProgress(0.2, 0.0);
    window.Simulation().TimerTrajectoryTimer();
  }
  ASSERT_EQ(window.View().GLScene1.linTrajectory.NodeCount(), 3);

  window.Simulation().acReset->trigger();
  ExpectStopped(window);
  // Mend: stopped means no frames; the clock left on kept a core busy drawing a still ship.
  EXPECT_FALSE(window.Simulation().Cadencer->Enabled());
  const tShip& ship = *window.Document().Ship();
  EXPECT_EQ(ship.WorldPosition.x, 0.0f);
  EXPECT_EQ(ship.WorldPosition.y, 0.0f);
  EXPECT_EQ(ship.RollRate, 0.0);
  EXPECT_EQ(window.View().GLScene1.linTrajectory.NodeCount(), 0);
  // The run starts again from the Situation page's motion, which the bars keep.
  EXPECT_EQ(ship.Velocity.x, 5.0f);
  EXPECT_NEAR(ship.HeadingDeg(), 90.0, 1e-4);
  EXPECT_DOUBLE_EQ(ship.Heel, 10.0 * Pi / 180.0);
  EXPECT_NEAR(window.View().ShipObject->TurnAngle(), 90.0, 1e-3);
  EXPECT_EQ(window.Simulation().tbSpeedX->value(), 5);
  EXPECT_EQ(window.Simulation().tbHeading->value(), 90);
}

// Pause stops a run where it is and runs it on from there; it is in the Simulation menu.
TEST_F(SimulationTest, PauseStopsARunAndRunsItOn) {
  TdlgShipViewer& window = StartWithDefaultShip();
  tSimulationControl& simulation = window.Simulation();
  EXPECT_TRUE(Find<QMenu>(window, "Simulation1")->actions().contains(simulation.acPause));
  simulation.tbSpeedX->setValue(3);
  simulation.btPause->click();
  EXPECT_TRUE(simulation.Running());
  EXPECT_TRUE(simulation.Cadencer->Enabled());
  simulation.CadencerProgress(0.5, 0.0);
  const float x = window.Document().Ship()->WorldPosition.x;
  simulation.btPause->click();
  ExpectStopped(window);
  EXPECT_FALSE(simulation.Cadencer->Enabled());
  simulation.btPause->click();
  simulation.CadencerProgress(0.5, 0.0);
  EXPECT_GT(window.Document().Ship()->WorldPosition.x, x);  // on from where it stood
  EXPECT_EQ(simulation.RunTime(), 1.0);
}

// Mend: Step pressed while running stopped the motion but left the frames running.
TEST_F(SimulationTest, StepWhileRunningLeavesTheClockOff) {
  TdlgShipViewer& window = StartWithDefaultShip();
  window.Simulation().acRun->trigger();
  window.Simulation().acStep->trigger();
  ExpectStopped(window);
  EXPECT_FALSE(window.Simulation().Cadencer->Enabled());
}

// Mend: after Reset or a load the hull floated a draught too high and the sea grid stayed where
// it had last jumped, until the next step. The first frame shows them right, and the grid stays
// at the water line as it follows the ship.
TEST_F(SimulationTest, AfterResetOrLoadTheShipFloatsAtItsDraughtOverTheSea) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  const auto expectAfloatOverTheSea = [&window](const char* when) {
    const tShip& ship = *window.Document().Ship();
    EXPECT_EQ(ship.WorldPosition.z, static_cast<float>(-ship.Hull->Draught)) << when;
    const QVector3D shipAt = window.View().ShipObject->AbsolutePosition();
    const QVector3D seaAt = window.View().GLScene1.xyzSea.AbsolutePosition();
    EXPECT_NEAR(seaAt.x(), shipAt.x(), 1e-3) << when;
    EXPECT_NEAR(seaAt.z(), shipAt.z(), 1e-3) << when;
    EXPECT_EQ(seaAt.y(), 0.0f) << when << ": the sea at the water line";
  };
  const auto sailAway = [&window] {
    window.Simulation().tbSpeedX->setValue(15);
    window.Simulation().acRun->trigger();
    for (int i = 0; i < 20; ++i) {
      window.Simulation().CadencerProgress(1.0, 0.0);
      window.Simulation().TimerTrajectoryTimer();  // the grid jumps after the ship now and then
    }
    window.Simulation().acStop->trigger();
    ASSERT_GT(window.Document().Ship()->WorldPosition.x, 100.0f);
    // Mend: the grid jumped to the ship's own origin, below the water line.
    EXPECT_EQ(window.View().GLScene1.xyzSea.AbsolutePosition().y(), 0.0f) << "the sea followed the ship down";
  };
  sailAway();
  window.Simulation().acReset->trigger();
  expectAfloatOverTheSea("after Reset");
  sailAway();
  Load(CopySample(QStringLiteral("Cog.ship")));
  expectAfloatOverTheSea("after a load");
}

// The Knorr beam-on to 7 m/s of wind with its yard braced 30 degrees heels past 90 degrees
// within a minute: the run stops there, says so, and only Reset sails again.
TEST_F(SimulationTest, ACapsizeStopsTheRunAndSaysSoUntilReset) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Knorr.ship"));
  tSimulationControl& simulation = window.Simulation();
  simulation.tbWindDir->setValue(90);
  simulation.tbWindSpeed->setValue(7);
  simulation.tbObject1->setValue(30);
  simulation.acRun->trigger();
  for (int i = 0; i < 1200 && simulation.Running(); ++i) simulation.CadencerProgress(0.1, 0.0);

  ASSERT_TRUE(simulation.Capsized());
  ExpectStopped(window);
  EXPECT_FALSE(simulation.Cadencer->Enabled());
  const tShip& ship = *window.Document().Ship();
  EXPECT_GT(std::fabs(ship.HeelDeg()), 90.0);
  EXPECT_LT(std::fabs(ship.HeelDeg()), 100.0);  // stopped at the step that capsized
  EXPECT_LT(simulation.RunTime(), 120.0);
  const QString message = QString::fromStdString(CapsizeMessage(simulation.RunTime()));
  EXPECT_EQ(window.statusBar()->currentMessage(), message);
  EXPECT_TRUE(window.View().GLScene1.hudHUD.Visible);  // also with the HUD option off
  EXPECT_TRUE(window.View().GLScene1.hudHUD.Text.contains(message));
  EXPECT_EQ(window.View().pnlInstruments->Status(), message);
  // The export ends at the capsize.
  EXPECT_DOUBLE_EQ(simulation.TrajectoryRecord.KeptTime(), simulation.RunTime());

  // A capsized ship neither runs nor steps.
  const double heel = ship.Heel;
  simulation.acRun->trigger();
  ExpectStopped(window);
  simulation.acStep->trigger();
  EXPECT_EQ(ship.Heel, heel);

  simulation.acReset->trigger();
  EXPECT_FALSE(simulation.Capsized());
  EXPECT_EQ(ship.Heel, 0.0);
  EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
  EXPECT_FALSE(window.View().GLScene1.hudHUD.Visible);
  simulation.acRun->trigger();
  EXPECT_TRUE(simulation.Running());
}

TEST_F(SimulationTest, StaticShipTurnsAndHeelsButStaysAtTheOrigin) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  window.Simulation().tbWindSpeed->setValue(10);
  window.Simulation().tbWindDir->setValue(90);
  window.Simulation().tbSpeedX->setValue(5);
  window.Simulation().tbSpeedR->setValue(3);
  window.Simulation().ckStaticShip->setChecked(true);
  window.Simulation().acRun->trigger();
  for (int i = 0; i < 10; ++i) window.Simulation().CadencerProgress(0.1, 0.0);
  const tShip& ship = *window.Document().Ship();
  EXPECT_EQ(ship.WorldPosition, (tVector{0.0f, 0.0f, static_cast<float>(-ship.Hull->Draught), 1.0f}));
  EXPECT_GT(ship.HeadingDeg(), 1.0);
  EXPECT_NE(ship.Heel, 0.0);
  EXPECT_GT(ship.Velocity.x, 0.0f);
}

struct tBarCase {
  const char* Bar;
  int Value;
  const char* Label;
  QString Text;
};

class SituationBarTest : public SimulationTest, public ::testing::WithParamInterface<tBarCase> {};

TEST_P(SituationBarTest, SetsItsLabelAndTheModel) {
  TdlgShipViewer& window = StartWithDefaultShip();
  auto* bar = window.findChild<QSlider*>(QString::fromLatin1(GetParam().Bar));
  auto* label = window.findChild<QLabel*>(QString::fromLatin1(GetParam().Label));
  ASSERT_TRUE(bar && label);
  bar->setValue(GetParam().Value);
  EXPECT_EQ(label->text(), GetParam().Text);

  // Every bar re-applies all of them: the model holds what all bars say.
  const tShip& ship = *window.Document().Ship();
  const double degree = Pi / 180;
  EXPECT_EQ(ship.Velocity.x, static_cast<float>(window.Simulation().tbSpeedX->value()));
  EXPECT_EQ(ship.Velocity.y, static_cast<float>(window.Simulation().tbSpeedY->value()));
  EXPECT_DOUBLE_EQ(ship.YawRate, window.Simulation().tbSpeedR->value() * degree);
  EXPECT_NEAR(ship.HeadingDeg(), window.Simulation().tbHeading->value() % 360, 1e-3);
  EXPECT_DOUBLE_EQ(ship.Heel, window.Simulation().tbHeel->value() * degree);
  const double direction = window.Simulation().tbWindDir->value() * degree;
  EXPECT_NEAR(window.Document().World().Wind.x, window.Simulation().tbWindSpeed->value() * std::cos(direction), 1e-4);
  EXPECT_NEAR(window.Document().World().Wind.y, window.Simulation().tbWindSpeed->value() * std::sin(direction), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, SituationBarTest,
    ::testing::Values(tBarCase{"tbSpeedX", -7, "lblSpeedX", QStringLiteral("-7 m/s")},
                      tBarCase{"tbSpeedY", 3, "lblSpeedY", QStringLiteral("3 m/s")},
                      tBarCase{"tbSpeedR", 5, "lblSpeedR", QStringLiteral("5 \u00B0/s")},
                      tBarCase{"tbHeading", 135, "lblHeading", QStringLiteral("135 \u00B0")},
                      tBarCase{"tbHeel", -30, "lblHeel", QStringLiteral("-30 \u00B0")},
                      tBarCase{"tbWindDir", 270, "lblWindDir", QStringLiteral("270 \u00B0")},
                      tBarCase{"tbWindSpeed", 12, "lblWindSpeed", QStringLiteral("12 m/s")}));

// Mend: every bar re-applied all seven values, so a change of wind threw a sailing ship back to
// the Situation's heading, speed and heel. Once it has sailed, the wind changes alone and the
// motion bars wait for Reset.
TEST_F(SimulationTest, OnceSailingTheWindBarsChangeOnlyTheWind) {
  TdlgShipViewer& window = StartWithDefaultShip();
  tShip& ship = *window.Document().Ship();
  window.Simulation().tbSpeedX->setValue(6);
  window.Simulation().acRun->trigger();
  window.Simulation().CadencerProgress(0.5, 0.5);
  window.Simulation().tbWindSpeed->setValue(4);
  window.Simulation().CadencerProgress(0.5, 1.0);
  ship.SetHeadingDeg(195.0);
  ship.Heel = 0.1;
  const struct {
    tVector Velocity, HeadingVector, WorldPosition;
    double Heel;
  } before{ship.Velocity, ship.HeadingVector, ship.WorldPosition, ship.Heel};
  ASSERT_NE(ship.Velocity.x, 6.0f);  // water resistance slowed it
  window.Simulation().tbWindDir->setValue(45);
  EXPECT_EQ(ship.Velocity, before.Velocity);
  EXPECT_EQ(ship.HeadingVector, before.HeadingVector);
  EXPECT_EQ(ship.Heel, before.Heel);
  EXPECT_EQ(ship.WorldPosition, before.WorldPosition);
  EXPECT_NEAR(window.Document().World().Wind.x, 4 * std::cos(45 * Pi / 180), 1e-4);
  window.Simulation().tbSpeedX->setValue(2);
  window.Simulation().tbHeading->setValue(30);
  EXPECT_EQ(ship.Velocity, before.Velocity);
  EXPECT_EQ(ship.HeadingVector, before.HeadingVector);
  // Stopped is not reset: the bars still wait.
  window.Simulation().acStop->trigger();
  window.Simulation().tbHeel->setValue(20);
  EXPECT_EQ(ship.Heel, before.Heel);
  window.Simulation().acReset->trigger();
  EXPECT_EQ(ship.Velocity.x, 2.0f);
  EXPECT_NEAR(ship.HeadingDeg(), 30.0, 1e-4);
  // Until it sails again the bars act at once.
  window.Simulation().tbSpeedX->setValue(3);
  EXPECT_EQ(ship.Velocity.x, 3.0f);
  // The sea grid's dense lines run across the new wind.
  const QVector3D along = window.View().GLScene1.xyzSea.Direction();
  EXPECT_NEAR(along.x(), std::sin(45 * Pi / 180), 1e-5);  // model y -> scene x
  EXPECT_NEAR(along.z(), std::cos(45 * Pi / 180), 1e-5);  // model x -> scene z
}

// The model chosen on the Situation page is the one every ship of the window sails by: the one
// shown, one an undo reads back and one loaded later, each with that model's draught, trims and
// report; the head-up text names any but the default.
TEST_F(SimulationTest, ThePhysicsChoiceHoldsForEveryShipTheWindowSails) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Brig.ship"));
  QComboBox& physics = *window.Simulation().cbPhysics;
  QStringList items;
  for (int i = 0; i < physics.count(); ++i) items << physics.itemText(i);
  EXPECT_EQ(items, (QStringList{"simple", "calibrated"}));
  EXPECT_EQ(physics.currentText(), QStringLiteral("simple"));
  window.View().ckHUD->click();
  const auto firstLine = [&] { return window.View().GLScene1.hudHUD.Text.section(QChar(13), 0, 0); };
  const auto report = [&] { return window.Plans().mmShip->toPlainText(); };
  const QString stability = QStringLiteral("- Vanishing stability:");
  EXPECT_FALSE(report().contains(stability));
  for (auto& sail : window.Document().Ship()->Sails) TrimSail(*sail, 85.0);
  const double simpleDraught = window.Document().Ship()->Hull->Draught;

  physics.setCurrentIndex(physics.findText(QStringLiteral("calibrated")));
  const tShip& ship = *window.Document().Ship();
  EXPECT_EQ(ship.Physics, tPhysicsModel::Calibrated);
  EXPECT_NE(ship.Hull->Draught, simpleDraught);
  for (const auto& sail : ship.Sails) {
    const bool square = sail->SailKind() == skSquare || sail->SailKind() == skCourse;
    EXPECT_NEAR(sail->AngleDeg(), square ? 60.0 : 85.0, 1e-9) << sail->Name;  // yards braced in to their limit
  }
  EXPECT_TRUE(firstLine().endsWith(QStringLiteral("Heel    calibrated"))) << firstLine().toStdString();
  EXPECT_TRUE(report().contains(stability)) << report().toStdString();
  const double draught = ship.Hull->Draught;

  window.Document().Ship()->Hull->Length += 2.0;
  window.Document().Ship()->Rebuild();
  window.Document().Edited(tShipChange::Shape, QStringLiteral("Change hull length"));
  Find<QAction>(window, "Undo1")->trigger();
  const tShip& undone = *window.Document().Ship();
  ASSERT_NE(&undone, &ship);
  EXPECT_EQ(undone.Physics, tPhysicsModel::Calibrated);
  EXPECT_DOUBLE_EQ(undone.Hull->Draught, draught);

  Load(CopySample(QStringLiteral("Cog.ship")));
  EXPECT_EQ(window.Document().Ship()->Physics, tPhysicsModel::Calibrated);
  EXPECT_TRUE(report().contains(stability));

  physics.setCurrentIndex(physics.findText(QStringLiteral("simple")));
  EXPECT_EQ(window.Document().Ship()->Physics, tPhysicsModel::Simple);
  EXPECT_EQ(firstLine(), QStringLiteral("                 X       Y       Rot     Heel"));
  EXPECT_FALSE(report().contains(stability));
}

TEST_F(SimulationTest, RateOfTurnFiveGivesFiveDegreesASecondAndPinsTheGauge) {
  TdlgShipViewer& window = StartWithDefaultShip();
  window.Simulation().tbSpeedR->setValue(5);
  EXPECT_DOUBLE_EQ(window.Document().Ship()->YawRate, 5 * Pi / 180);
  EXPECT_EQ(window.Simulation().ggRudderFeedback->Progress(), -1000);  // -4000 held at the end
  window.Simulation().tbSpeedR->setValue(0);
  EXPECT_EQ(window.Simulation().ggRudderFeedback->Progress(), 0);
}

struct tGaugeCase {
  double Value;
  int Shown;
};

class NeedleGaugeTest : public ShipViewerTest, public ::testing::WithParamInterface<tGaugeCase> {};

// Mend: the value is held in floating point before it becomes an integer.
TEST_P(NeedleGaugeTest, RoundsAndHoldsTheValueInItsRange) {
  tNeedleGauge gauge;
  gauge.SetRange(-1000, 1000);
  gauge.SetProgress(GetParam().Value);
  EXPECT_EQ(gauge.Progress(), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(Values, NeedleGaugeTest,
                         ::testing::Values(tGaugeCase{0.0, 0}, tGaugeCase{499.6, 500}, tGaugeCase{-4000.0, -1000},
                                           tGaugeCase{1e300, 1000}, tGaugeCase{-INFINITY, -1000},
                                           tGaugeCase{INFINITY, 1000}, tGaugeCase{NAN, 0}, tGaugeCase{3e9, 1000}));

// --- Manoeuvre rows

TEST_F(SimulationTest, ListsHoldTheSailsThenTheGroupsAndRowsStartOnTheirGroup) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Brig.ship"));
  const tShip& ship = *window.Document().Ship();
  const int sails = ship.SailCount();
  const int groups = static_cast<int>(ship.SailGroups.size());
  ASSERT_GE(groups, 3);
  for (QComboBox* list : {window.Simulation().cbObject1, window.Simulation().cbObject2, window.Simulation().cbObject3}) {
    ASSERT_EQ(list->count(), sails + groups);
    EXPECT_EQ(list->itemText(0), QString::fromStdString(ship.Sails[0]->Name));
    // A group entry names the sails it holds.
    EXPECT_EQ(list->itemText(sails), QStringLiteral("Sail grp 0: ") + QString::fromStdString(ship.SailGroupName(0)));
    EXPECT_TRUE(list->itemText(sails + groups - 1).startsWith(QStringLiteral("Sail grp %1: ").arg(groups - 1)));
  }
  EXPECT_EQ(window.Simulation().cbObject1->currentIndex(), sails);
  EXPECT_EQ(window.Simulation().cbObject2->currentIndex(), sails + 1);
  EXPECT_EQ(window.Simulation().cbObject3->currentIndex(), sails + 2);
  EXPECT_EQ(tSimulationControl::TrimTarget(window.Simulation().tbObject1), 0);
  EXPECT_EQ(tSimulationControl::TrimTarget(window.Simulation().tbObject2), 1);
  EXPECT_EQ(tSimulationControl::TrimTarget(window.Simulation().tbObject3), 2);
}

TEST_F(SimulationTest, AGroupRowTrimsEverySailOfTheGroupUnreefed) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Brig.ship"));
  tShip& ship = *window.Document().Ship();
  for (auto& sail : ship.Sails) sail->SetTrim(1, 0.0);
  window.Simulation().tbObject2->setValue(25);
  EXPECT_EQ(window.Simulation().lblObject2->text(), QStringLiteral("25 \u00B0"));
  for (const auto& sail : ship.Sails) {
    const bool inGroup = sail->SailGroup == 1;
    EXPECT_NEAR(sail->AngleDeg(), inGroup ? 25.0 : 0.0, 1e-9) << sail->Name;
    EXPECT_EQ(sail->ReefState, inGroup ? 0 : 1) << sail->Name;
  }
  // The 3D sails show the trim.
  for (std::size_t i = 0; i < ship.Sails.size(); ++i) {
    if (ship.Sails[i]->SailGroup == 1 && ship.Sails[i]->SailKind() == skSquare) {
      EXPECT_EQ(window.View().ShipObject->SailObjects[i]->TurnAngle(), 25.0) << ship.Sails[i]->Name;
    }
  }
}

TEST_F(SimulationTest, PickingASailMovesTheBarToItsTrimAndThenTrimsThatSailOnly) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Brig.ship"));
  tShip& ship = *window.Document().Ship();
  tSail& first = *ship.Sails[0];
  first.SetTrim(0, 12.4 * Pi / 180);
  window.Simulation().cbObject3->setCurrentIndex(0);
  window.Simulation().cbObjectChange(window.Simulation().cbObject3);
  EXPECT_EQ(window.Simulation().tbObject3->value(), 12);
  EXPECT_EQ(window.Simulation().lblObject3->text(), QStringLiteral("12\u00B0"));
  EXPECT_EQ(tSimulationControl::TrimTarget(window.Simulation().tbObject3), -3);
  EXPECT_NEAR(first.AngleDeg(), 12.4, 1e-9);  // picking alone changes no sail

  window.Simulation().tbObject3->setValue(-40);
  EXPECT_NEAR(first.AngleDeg(), -40.0, 1e-9);
  for (std::size_t i = 1; i < ship.Sails.size(); ++i) EXPECT_NE(ship.Sails[i]->AngleDeg(), -40.0);

  // Picking a group entry shows the group's trim without touching the sails.
  const int other = first.SailGroup == 1 ? 0 : 1;  // a group without the first sail
  TrimSailGroup(ship, other, 17.0);
  window.Simulation().cbObject3->setCurrentIndex(ship.SailCount() + other);
  window.Simulation().cbObjectChange(window.Simulation().cbObject3);
  EXPECT_EQ(window.Simulation().tbObject3->value(), 17);
  EXPECT_EQ(tSimulationControl::TrimTarget(window.Simulation().tbObject3), other);
  EXPECT_NEAR(first.AngleDeg(), -40.0, 1e-9);
}

// Mend: the bars kept the last ship's positions, a group showed 0 whatever its trim (and the
// next key jumped the group to +-5), and a sail in two rows showed two values. A bar shows the
// true trim of what its row targets, a span when the group's sails differ, and keys move from it.
TEST_F(SimulationTest, TrimBarsShowTheTrueTrimOfWhatTheyTarget) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Brig.ship"));
  tSimulationControl& simulation = window.Simulation();
  simulation.tbObject1->setValue(40);
  Load(CopySample(QStringLiteral("Frigate.ship")));
  tShip& ship = *window.Document().Ship();
  EXPECT_EQ(simulation.tbObject1->value(), static_cast<int>(std::lround(ship.SailGroups[0].front()->AngleDeg())));

  // Row 1 on the fore topsails (three sails), trimmed apart; row 3 on the group's first sail.
  const int topsails = 5;
  const std::vector<tSail*>& group = ship.SailGroups[topsails];
  ASSERT_GE(group.size(), 2u);
  for (std::size_t i = 0; i < group.size(); ++i) TrimSail(*group[i], 10.0 + 10.0 * static_cast<double>(i));
  simulation.cbObject1->setCurrentIndex(ship.SailCount() + topsails);
  simulation.cbObjectChange(simulation.cbObject1);
  EXPECT_EQ(simulation.tbObject1->value(), 10);
  EXPECT_EQ(simulation.lblObject1->text(), QStringLiteral("10..%1 \u00B0").arg(10 * group.size()));
  // A key moves the group on from its first sail's trim.
  QKeyEvent up(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  window.Cameras().OnKeyDown(&up);
  for (const tSail* sail : group) EXPECT_NEAR(sail->AngleDeg(), 15.0, 1e-9) << sail->Name;
  EXPECT_EQ(simulation.lblObject1->text(), QStringLiteral("15 \u00B0"));

  const int firstSail = static_cast<int>(std::find_if(ship.Sails.begin(), ship.Sails.end(),
                                                      [&](const auto& sail) { return sail.get() == group.front(); }) -
                                         ship.Sails.begin());
  simulation.cbObject3->setCurrentIndex(firstSail);
  simulation.cbObjectChange(simulation.cbObject3);
  EXPECT_EQ(simulation.tbObject3->value(), 15);
  simulation.tbObject3->setValue(-30);
  EXPECT_EQ(simulation.tbObject1->value(), -30);  // the group's first sail moved with it
  EXPECT_EQ(simulation.lblObject1->text(), QStringLiteral("-30..15 \u00B0"));
}

TEST_F(SimulationTest, RudderBarTurnsTheRudderDownToMinusNinety) {
  TdlgShipViewer& window = StartWithDefaultShip();
  window.Simulation().tbRudder->setValue(-200);
  EXPECT_EQ(window.Simulation().tbRudder->value(), -90);
  EXPECT_EQ(window.Simulation().lblRudder->text(), QStringLiteral("-90 \u00B0"));
  EXPECT_DOUBLE_EQ(window.Document().Ship()->Rudder->AngleDeg(), -90.0);
  EXPECT_EQ(window.View().ShipObject->RudderObject->TurnAngle(), -90.0);
}

// Mend: a row whose target does not exist is disabled, and a group number past the present
// groups (left by regrouping sails after the lists were filled) trims nothing.
TEST_F(SimulationTest, TrimBarsWithoutTargetAreDisabledAndVanishedGroupsAreIgnored) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Knorr.ship"));
  tShip& ship = *window.Document().Ship();
  ASSERT_EQ(ship.SailGroups.size(), 1u);
  EXPECT_TRUE(window.Simulation().tbObject1->isEnabled());
  EXPECT_FALSE(window.Simulation().tbObject2->isEnabled());
  EXPECT_FALSE(window.Simulation().tbObject3->isEnabled());
  window.Simulation().tbObject2->setValue(30);  // as the trim keys would
  EXPECT_EQ(ship.Sails[0]->AngleDeg(), 0.0);

  // The only sail leaves every group, as a panel edit of its group number can do without
  // refilling the lists: row 1 still names group 0, which no longer exists.
  ship.Sails[0]->SailGroup = -1;
  ship.BuildSailGroups();
  ASSERT_TRUE(ship.SailGroups.empty());
  window.Simulation().tbObject1->setValue(20);
  EXPECT_EQ(ship.Sails[0]->AngleDeg(), 0.0);
  EXPECT_FALSE(window.Simulation().tbObject1->isEnabled());
}

TEST_F(SimulationTest, WithoutSailGroupsTheBarsIgnoreChangesUntilASailIsPicked) {
  TdlgShipViewer& window = StartWithDefaultShip();
  for (QSlider* bar : {window.Simulation().tbObject1, window.Simulation().tbObject2, window.Simulation().tbObject3}) {
    EXPECT_EQ(tSimulationControl::TrimTarget(bar), tSimulationControl::NoTrimTarget);
    EXPECT_FALSE(bar->isEnabled());
    bar->setValue(10);
  }
  EXPECT_EQ(window.Simulation().cbObject1->count(), 0);
}

TEST_F(SimulationTest, AFailedLoadKeepsTheRowsOnTheShipThatStays) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Brig.ship"));
  window.Simulation().cbObject1->setCurrentIndex(1);
  window.Simulation().cbObjectChange(window.Simulation().cbObject1);
  const QString broken = WriteFile(QStringLiteral("broken.ship"), "[Ship]\nbroken\n\n1\nmany\n");
  ASSERT_FALSE(ReaderMessage(broken).isEmpty());
  Load(broken);
  ASSERT_EQ(Prompter.Errors.size(), 1);
  window.Simulation().tbObject1->setValue(33);
  EXPECT_NEAR(window.Document().Ship()->Sails[1]->AngleDeg(), 33.0, 1e-9);

  // Loading another ship refills the rows for it.
  Load(CopySample(QStringLiteral("Cog.ship")));
  EXPECT_EQ(window.Simulation().cbObject1->count(), window.Document().Ship()->SailCount() + static_cast<int>(window.Document().Ship()->SailGroups.size()));
  window.Simulation().tbObject1->setValue(-10);
  window.Simulation().acStep->trigger();
}

// Mend: a model that diverges leaves no non-number in the scene; Reset brings it back.
TEST_F(SimulationTest, ADivergedModelStillDrawsAndResetRecovers) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Cutter.ship"));
  for (QCheckBox* box : {window.View().ckVelocity, window.View().ckAcceleration, window.View().ckWind, window.View().ckAppWind, window.View().ckHUD,
                         window.View().ckGravity, window.View().ckVelic, window.View().ckLateral})
    box->click();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.Simulation().acRun->trigger();
  window.Document().Ship()->Velocity.x = NAN;
  window.Document().Ship()->YawRate = INFINITY;
  for (int i = 0; i < 3; ++i) {
    window.Simulation().CadencerProgress(0.1, 0.0);
    window.Simulation().TimerTrajectoryTimer();
  }
  ExpectFiniteScene(window.View().GLScene1.Scene.Root());
  for (const tCone* cone : {&window.View().GLScene1.conVelocity, &window.View().GLScene1.conForce, &window.View().GLScene1.conAppWind})
    EXPECT_TRUE(std::isfinite(cone->Height()));
  EXPECT_FALSE(window.View().glsViewer->grabFramebuffer().isNull());

  window.Simulation().acResetExecute();
  window.Simulation().acRunExecute();
  window.Simulation().CadencerProgress(0.1, 0.0);
  EXPECT_TRUE(std::isfinite(window.Document().Ship()->Velocity.x));
  EXPECT_TRUE(std::isfinite(window.Document().Ship()->WorldPosition.x));
  ExpectFiniteScene(window.View().GLScene1.Scene.Root());
}

// Mend: an entry of a list filled for an earlier ship refers to a sail that is gone; the rows
// trim only sails the current ship has (under the address sanitizer a miss shows at once).
TEST_F(SimulationTest, AListFilledForAFreedShipTrimsNothing) {
  TdlgShipViewer& window = StartWithSample(QStringLiteral("Brig.ship"));
  window.Simulation().cbObject1->setCurrentIndex(1);
  window.Simulation().cbObjectChange(window.Simulation().cbObject1);
  ASSERT_EQ(tSimulationControl::TrimTarget(window.Simulation().tbObject1), -1);

  // The Brig goes; a ship is shown again before the lists are refilled.
  QObject::disconnect(&window.Document(), nullptr, &window.Simulation(), nullptr);
  window.Document().New();
  ASSERT_TRUE(window.View().ShipShown());
  window.Simulation().tbObject1->setValue(45);
  window.Simulation().cbObjectChange(window.Simulation().cbObject1);
  EXPECT_EQ(tSimulationControl::TrimTarget(window.Simulation().tbObject1), tSimulationControl::NoTrimTarget);
  EXPECT_FALSE(window.Simulation().tbObject1->isEnabled());
}
