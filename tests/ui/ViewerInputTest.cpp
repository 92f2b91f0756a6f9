// Input to the 3D view: the camera and sailing keys, the wheel and mouse-look, with the rules that
// keep them out of the way: keys act wherever the user is not typing and leave a control the keys
// it moves by, the wheel acts only over the view, mouse-look cannot stick, and with no ship shown
// a click or drag does nothing.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <memory>

#include "FrameClock.h"
#include "SailHandling.h"
#include "SailsPanel.h"
#include "ScenePositions.h"
#include "SceneViewer.h"
#include "ShipViewerFixture.h"
#include "Situation.h"

namespace {

// Mouse-look's pointer in these tests: where mouse-look puts it stays put until the test moves it.
class tFakePointer final : public tPointer {
 public:
  QPoint Position() const override { return At; }
  void SetPosition(const QPoint& position) override { At = position; }
  void SetVisible(bool visible) override { Visible = visible; }
  QRect ScreenGeometry() const override { return {0, 0, 1280, 1024}; }

  QPoint At{10, 10};
  bool Visible = true;
};

class ViewerInputTest : public ShipViewerTest {
 protected:
  TdlgShipViewer& Show(TdlgShipViewer& window) {
    auto pointer = std::make_unique<tFakePointer>();
    Pointer = pointer.get();
    window.Cameras().SetViewerPointer(std::move(pointer));
    EXPECT_TRUE(ShowActive(window));
    return window;
  }
  TdlgShipViewer& ShowKnorr() { return Show(StartWithKnorr()); }

  // A key as the user types it: to whatever has the focus.
  static void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
  }
  static void Wheel(QWidget* widget, int delta) {
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
  }
  // The pointer moved to `offset` from where mouse-look keeps it, and the viewer told so.
  void Drag(TdlgShipViewer& window, const QPoint& offset) {
    Pointer->At = window.Cameras().uiCamera->Centre() + offset;
    Move(window);
  }
  // A mouse move in the viewer with the left button held, wherever the pointer is.
  static void Move(TdlgShipViewer& window) {
    const QPointF at(window.View().glsViewer->width() / 2.0, window.View().glsViewer->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, window.View().glsViewer->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window.View().glsViewer, &move);
  }
  static QPoint ViewerCentre(const TdlgShipViewer& window) { return window.View().glsViewer->rect().center(); }

  tFakePointer* Pointer = nullptr;  // owned by the window's cameras
};

// --- Camera keys

struct KeyCase {
  const char* name;
  Qt::Key key;
  QVector3D freeRigMove;  // one press moves the free rig this much from its start
};

class CameraKeyTest : public ViewerInputTest, public ::testing::WithParamInterface<KeyCase> {};

}  // namespace

TEST_P(CameraKeyTest, MovesTheFreeRigOneUnitAlongItsOwnAxes) {
  const KeyCase& c = GetParam();
  TdlgShipViewer& window = ShowKnorr();
  window.View().tbDummy->setFocus();
  const int sliderValue = window.View().tbDummy->value();
  const QVector3D start = window.View().GLScene1.dcCamFree.Position();
  Type(c.key);
  EXPECT_TRUE(Near(window.View().GLScene1.dcCamFree.Position(), start + c.freeRigMove));
  EXPECT_TRUE(Near(window.View().GLScene1.dcCamFree.Direction(), {1, 0, 0}));
  EXPECT_EQ(window.View().tbDummy->value(), sliderValue);  // the focus holder never sees the key
}

INSTANTIATE_TEST_SUITE_P(Keys, CameraKeyTest,
                         ::testing::Values(KeyCase{"Up", Qt::Key_Up, {1, 0, 0}}, KeyCase{"Down", Qt::Key_Down, {-1, 0, 0}},
                                           KeyCase{"Left", Qt::Key_Left, {0, 0, -1}},
                                           KeyCase{"Right", Qt::Key_Right, {0, 0, 1}},
                                           KeyCase{"PageUp", Qt::Key_PageUp, {0, 1, 0}},
                                           KeyCase{"PageDown", Qt::Key_PageDown, {0, -1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerInputTest, TrackingKeysScaleTheDistanceAndOrbitTheShip) {
  TdlgShipViewer& window = ShowKnorr();
  tCamera& camera = window.View().GLScene1.camTracking;
  const QVector3D freeRig = window.View().GLScene1.dcCamFree.Position();
  Type(Qt::Key_F3);
  ASSERT_TRUE(window.View().tbDummy->hasFocus());
  const tSceneNode& centre = *camera.TargetObject();  // the ship's centre
  const double distance = Distance(camera, centre);
  for (int i = 0; i < 10; ++i) Type(Qt::Key_PageDown);
  EXPECT_NEAR(Distance(camera, centre), distance * std::pow(1.01, 10), 1e-4 * distance);
  Type(Qt::Key_PageUp);
  EXPECT_NEAR(Distance(camera, centre), distance * std::pow(1.01, 10) * 0.99, 1e-4 * distance);

  // Left and right go round opposite ways; up raises the camera; the distance stays.
  const double reach = Distance(camera, centre);
  const QVector3D start = camera.AbsolutePosition();
  Type(Qt::Key_Left);
  const QVector3D left = camera.AbsolutePosition();
  Type(Qt::Key_Right);
  Type(Qt::Key_Right);
  const QVector3D right = camera.AbsolutePosition();
  EXPECT_NEAR(left.y(), start.y(), 1e-3);
  EXPECT_GT((left - start).length(), 0.1f);
  EXPECT_TRUE(Near((left + right) / 2.0f - centre.AbsolutePosition(),
                   (start - centre.AbsolutePosition()) * float(std::cos(qDegreesToRadians(1.0))), 1e-2f));
  Type(Qt::Key_Up);
  EXPECT_GT(camera.AbsolutePosition().y(), right.y());
  EXPECT_NEAR(Distance(camera, centre), reach, 1e-4 * reach);
  EXPECT_TRUE(Near(window.View().GLScene1.dcCamFree.Position(), freeRig));  // the free rig stays
}

// --- The wheel

TEST_F(ViewerInputTest, WheelMovesTheRigOrScalesTheTrackingDistanceOnlyOverTheView) {
  TdlgShipViewer& window = ShowKnorr();
  tCamera& camera = window.View().GLScene1.camTracking;
  const QVector3D freeRig = window.View().GLScene1.dcCamFree.Position();
  Wheel(window.View().glsViewer, 120);  // away from the user: back
  EXPECT_TRUE(Near(window.View().GLScene1.dcCamFree.Position(), freeRig - QVector3D(3, 0, 0)));
  Wheel(window.View().glsViewer, -120);
  EXPECT_TRUE(Near(window.View().GLScene1.dcCamFree.Position(), freeRig));
  for (int i = 0; i < 4; ++i) Wheel(window.View().glsViewer, 30);  // a fine wheel: quarter notches
  EXPECT_TRUE(Near(window.View().GLScene1.dcCamFree.Position(), freeRig - QVector3D(3, 0, 0)));

  Type(Qt::Key_F3);
  const tSceneNode& centre = *camera.TargetObject();
  const double distance = Distance(camera, centre);
  Wheel(window.View().glsViewer, 120);
  EXPECT_NEAR(Distance(camera, centre), distance * 1.1, 1e-4 * distance);
  Wheel(window.View().glsViewer, -240);
  EXPECT_NEAR(Distance(camera, centre), distance * 1.1 * 0.81, 1e-4 * distance);

  // Over the controls below the view, turns do what they do there and nothing to the camera.
  const double before = Distance(camera, centre);
  for (QWidget* elsewhere : {static_cast<QWidget*>(window.Cameras().grpCamera), window.Tree().treeShip->viewport(),
                             static_cast<QWidget*>(Find<QTabWidget>(window, "PageControl2"))})
    Wheel(elsewhere, 120);
  EXPECT_NEAR(Distance(camera, centre), before, 1e-4);
}

// The Knorr's hull is longer than the old fixed 2 m limit: the camera stays outside it.
TEST_F(ViewerInputTest, TrackingDistanceStaysOutsideTheShipAndWithinNineHundredMetres) {
  TdlgShipViewer& window = ShowKnorr();
  tCamera& camera = window.View().GLScene1.camTracking;
  Type(Qt::Key_F3);
  const tSceneNode& centre = *camera.TargetObject();
  const double nearest = window.Cameras().TrackingNearest();
  EXPECT_GT(nearest, window.Document().Ship()->Hull->Length / 2 * window.View().ShipObject->Scale);
  for (int i = 0; i < 40; ++i) Wheel(window.View().glsViewer, -120);
  EXPECT_NEAR(Distance(camera, centre), nearest, 1e-3);
  Wheel(window.View().glsViewer, 120);  // and out again
  EXPECT_NEAR(Distance(camera, centre), nearest * 1.1, 1e-3);
  for (int i = 0; i < 100; ++i) Wheel(window.View().glsViewer, 120);
  EXPECT_NEAR(Distance(camera, centre), 900.0, 1e-2);
  for (int i = 0; i < 10; ++i) Type(Qt::Key_PageDown);
  EXPECT_NEAR(Distance(camera, centre), 900.0, 1e-2);
  for (int i = 0; i < 700; ++i) Type(Qt::Key_PageUp);
  EXPECT_NEAR(Distance(camera, centre), nearest, 1e-3);
}

// --- Trim and rudder keys

namespace {

struct TrimKeyCase {
  const char* name;
  Qt::Key key;
  int presses;
  QSlider* tSimulationControl::*bar;
  int start;     // deg, the bar's position before
  int expected;  // deg
};

class TrimKeyTest : public ViewerInputTest, public ::testing::WithParamInterface<TrimKeyCase> {};

}  // namespace

TEST_P(TrimKeyTest, MovesItsBarWhoseHandlerAppliesIt) {
  const TrimKeyCase& c = GetParam();
  CopySample(QStringLiteral("Brig.ship"), QStringLiteral("Knorr.ship"));
  TdlgShipViewer& window = Show(Start());
  ASSERT_GE(window.Document().Ship()->SailGroups.size(), 3u);  // every trim row has a group
  QSlider* bar = window.Simulation().*c.bar;
  bar->setValue(c.start);
  window.View().tbDummy->setFocus();
  for (int i = 0; i < c.presses; ++i) Type(c.key);
  EXPECT_EQ(bar->value(), c.expected);
  if (bar == window.Simulation().tbRudder) {
    EXPECT_NEAR(window.Document().Ship()->Rudder->AngleDeg(), c.expected, 1e-9);
  } else {
    const int row = bar == window.Simulation().tbObject1 ? 0 : bar == window.Simulation().tbObject2 ? 1 : 2;
    for (const tSail* sail : window.Document().Ship()->SailGroups[static_cast<std::size_t>(row)])
      EXPECT_NEAR(sail->AngleDeg(), c.expected, 1e-6) << sail->Name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TrimKeyTest,
    ::testing::Values(TrimKeyCase{"OneFiveTimes", Qt::Key_1, 5, &tSimulationControl::tbObject3, 0, 25},
                      TrimKeyCase{"TwoZeroes", Qt::Key_2, 1, &tSimulationControl::tbObject3, 25, 0},
                      TrimKeyCase{"Three", Qt::Key_3, 2, &tSimulationControl::tbObject3, 0, -10},
                      TrimKeyCase{"Q", Qt::Key_Q, 1, &tSimulationControl::tbObject2, 0, 5},
                      TrimKeyCase{"W", Qt::Key_W, 1, &tSimulationControl::tbObject2, -30, 0},
                      TrimKeyCase{"EClamped", Qt::Key_E, 3, &tSimulationControl::tbObject2, -85, -90},
                      TrimKeyCase{"AClamped", Qt::Key_A, 3, &tSimulationControl::tbObject1, 85, 90},
                      TrimKeyCase{"S", Qt::Key_S, 1, &tSimulationControl::tbObject1, 40, 0},
                      TrimKeyCase{"D", Qt::Key_D, 1, &tSimulationControl::tbObject1, 0, -5},
                      TrimKeyCase{"C", Qt::Key_C, 3, &tSimulationControl::tbRudder, 0, 3},
                      TrimKeyCase{"X", Qt::Key_X, 1, &tSimulationControl::tbRudder, 12, 0},
                      TrimKeyCase{"YNinetyFiveTimes", Qt::Key_Y, 95, &tSimulationControl::tbRudder, 0, -90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerInputTest, TrimKeysLeaveTheKeypadDigitsAndBarsThatTrimNothing) {
  TdlgShipViewer& window = ShowKnorr();
  ASSERT_TRUE(window.Simulation().tbObject1->isEnabled());
  ASSERT_FALSE(window.Simulation().tbObject3->isEnabled());  // the Knorr has one sail group
  window.View().tbDummy->setFocus();
  Type(Qt::Key_1);
  Type(Qt::Key_Q);
  EXPECT_EQ(window.Simulation().tbObject3->value(), 0);
  EXPECT_EQ(window.Simulation().tbObject2->value(), 0);
  Type(Qt::Key_A, Qt::KeypadModifier);  // a letter: the keypad flag does not matter
  EXPECT_EQ(window.Simulation().tbObject1->value(), 5);
  window.Simulation().tbObject3->setEnabled(true);
  Type(Qt::Key_1, Qt::KeypadModifier);  // the keypad's 1 is not the main keyboard's
  EXPECT_EQ(window.Simulation().tbObject3->value(), 0);
}

// --- Sailing keys act wherever the user is not typing

namespace {

QWidget* OnPage(TdlgShipViewer& window, const char* page, QWidget* control) {
  Find<QTabWidget>(window, "PageControl2")->setCurrentWidget(Find<QWidget>(window, page));
  return control;
}

struct FocusCase {
  const char* name;
  // The control the keys go to, made when the window has none such, on a page in view.
  std::function<QWidget*(TdlgShipViewer&)> focus;
  bool trims;   // A: the first manoeuvre bar 5 degrees more
  bool turns;   // Left: the free camera to the left
  bool pauses;  // Space: the stopped ship runs
};

class KeyFocusTest : public ViewerInputTest, public ::testing::WithParamInterface<FocusCase> {};

}  // namespace

TEST_P(KeyFocusTest, SailingKeysActUnlessTheFocusTypesOrMovesByThem) {
  const FocusCase& c = GetParam();
  TdlgShipViewer& window = ShowKnorr();
  tSimulationControl& simulation = window.Simulation();
  QWidget* control = c.focus(window);
  control->show();
  if (QApplication::focusWidget() != control) control->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), control);
  ASSERT_TRUE(simulation.tbObject1->isEnabled());
  const QVector3D rig = window.View().GLScene1.dcCamFree.Position();

  Type(Qt::Key_A);
  EXPECT_EQ(simulation.tbObject1->value(), c.trims ? 5 : 0);
  EXPECT_NEAR(window.Document().Ship()->SailGroups[0].front()->AngleDeg(), c.trims ? 5.0 : 0.0, 1e-9);
  Type(Qt::Key_Left);
  EXPECT_EQ(!Near(window.View().GLScene1.dcCamFree.Position(), rig), c.turns);
  // Space on the Stop button would leave the ship stopped: here it pauses, or it does nothing.
  Type(Qt::Key_Space);
  EXPECT_EQ(simulation.Running(), c.pauses);
  EXPECT_EQ(QApplication::focusWidget(), control);  // the keys took the focus nowhere
}

INSTANTIATE_TEST_SUITE_P(
    Controls, KeyFocusTest,
    ::testing::Values(
        FocusCase{"View", [](TdlgShipViewer& w) -> QWidget* { return w.View().tbDummy; }, true, true, true},
        FocusCase{"StopButton",
                  [](TdlgShipViewer& w) { return OnPage(w, "tabSimulation", w.Simulation().btStop); }, true, true, true},
        // The arrow moves the bar back by its own step: the slider's, not the camera's.
        FocusCase{"TrimBar", [](TdlgShipViewer& w) { return OnPage(w, "tabSimulation", w.Simulation().tbObject1); },
                  true, false, true},
        FocusCase{"TrimList", [](TdlgShipViewer& w) { return OnPage(w, "tabSimulation", w.Simulation().cbObject1); },
                  true, false, true},
        FocusCase{"SailsPageBar", [](TdlgShipViewer& w) { return OnPage(w, "tabSails", w.Sails().tbBraceAll); }, true,
                  false, true},
        // Away from the sailing controls Space does what it does there.
        FocusCase{"Tree", [](TdlgShipViewer& w) -> QWidget* { return w.Tree().treeShip; }, true, false, false},
        FocusCase{"EditField",
                  [](TdlgShipViewer& w) { return OnPage(w, "tabSimulation", new QLineEdit(Find<QWidget>(w, "tabSimulation"))); },
                  false, false, false},
        FocusCase{"SpinBox",
                  [](TdlgShipViewer& w) -> QWidget* {
                    auto* spin = new QSpinBox(Find<QWidget>(w, "tabShip"));
                    spin->setRange(-100, 100);
                    return spin;
                  },
                  false, false, false},
        FocusCase{"EditableList",
                  [](TdlgShipViewer& w) {
                    auto* list = new QComboBox(Find<QWidget>(w, "tabSimulation"));
                    list->setEditable(true);
                    return OnPage(w, "tabSimulation", list);
                  },
                  false, false, false},
        FocusCase{"TreeNameEditor",
                  [](TdlgShipViewer& w) -> QWidget* {
                    QTreeWidget& tree = *w.Tree().treeShip;
                    tree.setFocus();
                    tree.setCurrentItem(tree.topLevelItem(0));
                    QTest::keyClick(&tree, Qt::Key_F2);
                    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    EXPECT_NE(editor, nullptr);
                    return editor ? static_cast<QWidget*>(editor) : &tree;
                  },
                  false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerInputTest, ArrowsOnASliderMoveTheSliderAndTheLettersTrim) {
  TdlgShipViewer& window = ShowKnorr();
  QSlider& bar = *window.Simulation().tbObject1;
  OnPage(window, "tabSimulation", &bar)->setFocus();
  const QVector3D rig = window.View().GLScene1.dcCamFree.Position();
  Type(Qt::Key_Right);
  Type(Qt::Key_Right);
  EXPECT_EQ(bar.value(), 2);  // the slider's single step
  Type(Qt::Key_PageUp);
  EXPECT_EQ(bar.value(), 2 + bar.pageStep());
  Type(Qt::Key_D);
  EXPECT_EQ(bar.value(), 2 + bar.pageStep() - 5);
  EXPECT_NEAR(window.Document().Ship()->SailGroups[0].front()->AngleDeg(), bar.value(), 1e-9);
  EXPECT_TRUE(Near(window.View().GLScene1.dcCamFree.Position(), rig));
}

// --- Reef, furl and pause keys

TEST_F(ViewerInputTest, ReefAndFurlKeysWorkTheCurrentRowsSailsAndTheViewDrawsThem) {
  CopySample(QStringLiteral("Frigate.ship"), QStringLiteral("Knorr.ship"));
  TdlgShipViewer& window = Show(Start());
  tShip& ship = *window.Document().Ship();
  tSimulationControl& simulation = window.Simulation();
  // The fore topsail (three reefs) and its studding sails (none).
  const int topsails = 5;
  const std::vector<tSail*> sails = ship.SailGroups[topsails];
  const tSail& topsail = *sails.front();
  ASSERT_EQ(topsail.ReefCount, 3);
  ASSERT_GE(sails.size(), 2u);
  std::vector<const tPolygon*> drawn;
  for (const tSail* sail : sails)
    for (std::size_t i = 0; i < ship.Sails.size(); ++i)
      if (ship.Sails[i].get() == sail) drawn.push_back(window.View().ShipObject->SailObjects[i]);
  const auto drawing = [&drawn] {
    std::vector<std::vector<QVector3D>> nodes;
    for (const tPolygon* polygon : drawn) nodes.push_back(polygon->Nodes());
    return nodes;
  };
  const auto set = drawing();

  // Picking the group in the second row makes that row the keys' row.
  simulation.cbObject2->setCurrentIndex(ship.SailCount() + topsails);
  simulation.cbObjectChange(simulation.cbObject2);
  EXPECT_EQ(simulation.KeyRow(), 2);
  EXPECT_TRUE(simulation.cbObject2->font().bold());
  EXPECT_FALSE(simulation.cbObject1->font().bold());
  window.View().tbDummy->setFocus();

  struct tStep {
    Qt::Key Key;
    int State;  // the topsail's after the key
  };
  const tStep steps[] = {{Qt::Key_R, 1}, {Qt::Key_R, 2}, {Qt::Key_R, 3}, {Qt::Key_R, FurledReefState},
                         {Qt::Key_R, FurledReefState}, {Qt::Key_T, 3}, {Qt::Key_G, 0}, {Qt::Key_T, 0},
                         {Qt::Key_F, FurledReefState}, {Qt::Key_G, 0}};
  for (const tStep& step : steps) {
    const std::string what = QKeySequence(step.Key).toString().toStdString() + " to " + std::to_string(step.State);
    Type(step.Key);
    EXPECT_EQ(topsail.ReefState, step.State) << what;
    for (const tSail* sail : sails)
      EXPECT_EQ(sail->ReefState, step.State == FurledReefState ? FurledReefState : std::min(step.State, sail->ReefCount))
          << what << " " << sail->Name;
    // Drawn shorter or furled, and whole again when set; the Sails page shows the same.
    const auto now = drawing();
    EXPECT_EQ(now.front() == set.front(), step.State == 0) << what;
    EXPECT_EQ(now.back() == set.back(), step.State != FurledReefState) << what;
    EXPECT_EQ(window.Sails().RowOfGroup(topsails)->Reef->currentData().toInt(), step.State) << what;
  }

  // A trim key makes its own row the keys' row.
  Type(Qt::Key_A);
  EXPECT_EQ(simulation.KeyRow(), 1);
  Type(Qt::Key_F);
  EXPECT_EQ(SailGroupReefState(ship, tSimulationControl::TrimTarget(simulation.tbObject1)), FurledReefState);
  EXPECT_EQ(topsail.ReefState, 0);
}

TEST_F(ViewerInputTest, SpacePausesTheRunAndRunsOn) {
  TdlgShipViewer& window = ShowKnorr();
  tSimulationControl& simulation = window.Simulation();
  OnPage(window, "tabSimulation", simulation.btRun)->setFocus();
  Type(Qt::Key_Space);
  ASSERT_TRUE(simulation.Running());
  simulation.CadencerProgress(0.5, 0.0);
  const double time = simulation.RunTime();
  ASSERT_GT(time, 0.0);
  Type(Qt::Key_Space);
  EXPECT_FALSE(simulation.Running());
  EXPECT_TRUE(simulation.btStop->isChecked());
  window.View().tbDummy->setFocus();
  Type(Qt::Key_Space);
  EXPECT_TRUE(simulation.Running());
  EXPECT_EQ(simulation.RunTime(), time);  // on from where it stopped, not afresh
}

TEST_F(ViewerInputTest, KeysWithCtrlOrAltAndTabAreLeftToTheWindow) {
  TdlgShipViewer& window = ShowKnorr();
  window.View().tbDummy->setFocus();
  const QVector3D freeRig = window.View().GLScene1.dcCamFree.Position();
  Type(Qt::Key_Up, Qt::ControlModifier);
  Type(Qt::Key_Up, Qt::AltModifier);
  EXPECT_TRUE(Near(window.View().GLScene1.dcCamFree.Position(), freeRig));
  Type(Qt::Key_Tab);
  EXPECT_FALSE(window.View().tbDummy->hasFocus());
}

// --- Mouse-look

TEST_F(ViewerInputTest, DragTurnsTheRigWithThePointerHiddenUntilRelease) {
  TdlgShipViewer& window = ShowKnorr();
  window.Tree().treeShip->setFocus();
  QTest::mousePress(window.View().glsViewer, Qt::LeftButton, {}, ViewerCentre(window));
  EXPECT_TRUE(window.Cameras().uiCamera->IsOn());
  EXPECT_FALSE(Pointer->Visible);
  EXPECT_EQ(Pointer->At, window.Cameras().uiCamera->Centre());
  EXPECT_TRUE(window.View().tbDummy->hasFocus());
  EXPECT_TRUE(window.Simulation().Cadencer->Enabled());  // frames run while the button is held

  // 20 pixels right and 10 up: 1 degree right, 0.5 up (MouseSpeed 5).
  Drag(window, {20, -10});
  Move(window);  // the movement is used once and the pointer goes home
  EXPECT_EQ(Pointer->At, window.Cameras().uiCamera->Centre());
  Move(window);
  const QVector3D direction = window.View().GLScene1.dcCamFree.Direction();
  EXPECT_NEAR(qRadiansToDegrees(std::atan2(direction.z(), direction.x())), 1.0, 1e-2);
  EXPECT_NEAR(qRadiansToDegrees(std::asin(direction.y())), 0.5, 1e-2);

  QTest::mouseRelease(window.View().glsViewer, Qt::LeftButton, {}, ViewerCentre(window));
  EXPECT_FALSE(window.Cameras().uiCamera->IsOn());
  EXPECT_TRUE(Pointer->Visible);
  EXPECT_TRUE(window.View().tbDummy->hasFocus());
  EXPECT_FALSE(window.Simulation().Cadencer->Enabled());  // stopped: the frames stop again

  window.Simulation().acRun->trigger();
  QTest::mousePress(window.View().glsViewer, Qt::RightButton, {}, ViewerCentre(window));
  QTest::mouseRelease(window.View().glsViewer, Qt::RightButton, {}, ViewerCentre(window));
  EXPECT_TRUE(window.Simulation().Cadencer->Enabled());
  EXPECT_TRUE(window.Simulation().btRun->isChecked());
}

TEST_F(ViewerInputTest, DragsInTrackingModeLeaveTheTrackingCamera) {
  TdlgShipViewer& window = ShowKnorr();
  Type(Qt::Key_F3);
  const QVector3D place = window.View().GLScene1.camTracking.Position();
  const QVector3D freeDirection = window.View().GLScene1.dcCamFree.Direction();
  QTest::mousePress(window.View().glsViewer, Qt::LeftButton, {}, ViewerCentre(window));
  Drag(window, {40, 0});
  Move(window);
  QTest::mouseRelease(window.View().glsViewer, Qt::LeftButton, {}, ViewerCentre(window));
  EXPECT_EQ(window.View().GLScene1.camTracking.Position(), place);
  // Mend: the drag turned the free camera out of sight.
  EXPECT_EQ(window.View().GLScene1.dcCamFree.Direction(), freeDirection);
  EXPECT_EQ(window.View().glsViewer->Camera(), &window.View().GLScene1.camTracking);
}

TEST_F(ViewerInputTest, MouseLookEndsWhenTheReleaseCannotCome) {
  TdlgShipViewer& window = ShowKnorr();
  const std::function<void()> losses[] = {
      [&] {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&window, &deactivate);
      },
      [&] {
        QEvent blocked(QEvent::WindowBlocked);
        QApplication::sendEvent(&window, &blocked);
      },
      [&] { Find<QTabWidget>(window, "PageControl1")->setCurrentWidget(Find<QWidget>(window, "tabPlan")); }};
  for (const auto& loss : losses) {
    QApplication::setActiveWindow(&window);
    Find<QTabWidget>(window, "PageControl1")->setCurrentWidget(Find<QWidget>(window, "tab3D"));
    QTest::mousePress(window.View().glsViewer, Qt::LeftButton, {}, ViewerCentre(window));
    ASSERT_TRUE(window.Cameras().uiCamera->IsOn());
    loss();
    EXPECT_FALSE(window.Cameras().uiCamera->IsOn()) << &loss - losses;
    EXPECT_TRUE(Pointer->Visible);
    EXPECT_FALSE(window.Simulation().Cadencer->Enabled());
    QTest::mouseRelease(window.View().glsViewer, Qt::LeftButton, {}, ViewerCentre(window));
  }
}
