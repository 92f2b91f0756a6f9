// Sailing from the window: Run, Stop, Step and Reset, the frames, the Situation bars, the
// manoeuvre rows and the rudder-feedback gauge. Frames are driven by calling the clock's
// handler with chosen time steps; nothing waits on the real clock.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <vector>

#include "FrameClock.h"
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
  EXPECT_TRUE(window.Simulation().Cadencer->Enabled());  // the clock is left as it was
  const tShip& ship = *window.Document().Ship();
  EXPECT_EQ(ship.WorldPosition.x, 0.0f);
  EXPECT_EQ(ship.WorldPosition.y, 0.0f);
  EXPECT_EQ(ship.Velocity, NullVector);
  EXPECT_EQ(ship.HeadingDeg(), 0.0);
  EXPECT_EQ(ship.Heel, 0.0);
  EXPECT_EQ(window.View().GLScene1.linTrajectory.NodeCount(), 0);
  EXPECT_EQ(window.View().ShipObject->TurnAngle(), 0.0);
  // The bars keep their positions.
  EXPECT_EQ(window.Simulation().tbSpeedX->value(), 5);
  EXPECT_EQ(window.Simulation().tbHeading->value(), 90);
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

TEST_F(SimulationTest, TheWindBarReappliesTheMotionBarsAlsoWhileRunning) {
  TdlgShipViewer& window = StartWithDefaultShip();
  window.Simulation().tbSpeedX->setValue(6);
  window.Simulation().acRun->trigger();
  window.Simulation().CadencerProgress(0.5, 0.5);
  window.Simulation().tbWindSpeed->setValue(4);
  window.Simulation().CadencerProgress(0.5, 1.0);
  const float x = window.Document().Ship()->WorldPosition.x;
  ASSERT_NE(window.Document().Ship()->Velocity.x, 6.0f);  // water resistance slowed it
  window.Simulation().tbWindDir->setValue(45);
  EXPECT_EQ(window.Document().Ship()->Velocity.x, 6.0f);
  EXPECT_EQ(window.Document().Ship()->WorldPosition.x, x);  // the position is not touched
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
    EXPECT_EQ(list->itemText(sails), QStringLiteral("Sail grp 0"));
    EXPECT_EQ(list->itemText(sails + groups - 1), QStringLiteral("Sail grp %1").arg(groups - 1));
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

  // Picking a group entry puts the bar back to 0 without touching the sails.
  window.Simulation().cbObject3->setCurrentIndex(ship.SailCount() + 1);
  window.Simulation().cbObjectChange(window.Simulation().cbObject3);
  EXPECT_EQ(window.Simulation().tbObject3->value(), 0);
  EXPECT_EQ(tSimulationControl::TrimTarget(window.Simulation().tbObject3), 1);
  EXPECT_NEAR(first.AngleDeg(), -40.0, 1e-9);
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
