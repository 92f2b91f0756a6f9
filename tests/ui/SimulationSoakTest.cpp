// A long run of the window on the Frigate: a hundred thousand frames driven with chosen time
// steps (no real waiting), mixed with random situation, trim, rudder, speed and command inputs,
// reefing, furling and setting from the keys and the Sails page, pauses, wind changes while
// running, camera changes, fixed views, wheel turns, presses in the view and the view's keys.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <cmath>
#include <random>

#include "SailHandling.h"
#include "SailsPanel.h"
#include "ShipViewerFixture.h"
#include "Situation.h"

namespace {

// Resident memory of this process (bytes), from the kernel's view of it.
long ResidentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong() * 1024;
  return -1;
}

bool ModelIsFinite(const tShip& ship) {
  for (const float v : {ship.WorldPosition.x, ship.WorldPosition.y, ship.Velocity.x, ship.Velocity.y, ship.HeadingVector.x,
                        ship.HeadingVector.y})
    if (!std::isfinite(v)) return false;
  return std::isfinite(ship.Heel) && std::isfinite(ship.YawRate) && std::isfinite(ship.RollRate);
}

// The first node below `node` (itself included) whose frame has a non-number; null when none.
const tSceneNode* NodeWithoutNumbers(const tSceneNode& node) {
  const QMatrix4x4 m = node.AbsoluteMatrix();
  for (int i = 0; i < 16; ++i)
    if (!std::isfinite(m.constData()[i])) return &node;
  for (const auto& child : node.Children())
    if (const tSceneNode* found = NodeWithoutNumbers(*child)) return found;
  return nullptr;
}

}  // namespace

class SimulationSoakTest : public ShipViewerTest {};

TEST_F(SimulationSoakTest, AHundredThousandRandomFramesOnTheFrigate) {
  CopySample(QStringLiteral("Frigate.ship"), QStringLiteral("Knorr.ship"));
  TdlgShipViewer& window = Start();
  ASSERT_TRUE(window.View().ShipShown());
  for (QCheckBox* box : {window.View().ckGravity, window.View().ckVelic, window.View().ckLateral, window.View().ckHUD, window.View().ckVelocity,
                         window.View().ckAcceleration, window.View().ckWind})
    box->click();

  std::mt19937 random(20261215);
  const auto chance = [&](int inN) { return std::uniform_int_distribution<int>(0, inN - 1)(random) == 0; };
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const QList<QSlider*> situation = {window.Simulation().tbWindDir, window.Simulation().tbWindSpeed, window.Simulation().tbSpeedX, window.Simulation().tbSpeedY,
                                     window.Simulation().tbHeading, window.Simulation().tbHeel,      window.Simulation().tbSpeedR};
  const QList<QSlider*> manoeuvre = {window.Simulation().tbObject1, window.Simulation().tbObject2, window.Simulation().tbObject3, window.Simulation().tbRudder};
  const QList<QComboBox*> lists = {window.Simulation().cbObject1, window.Simulation().cbObject2, window.Simulation().cbObject3};
  const QList<QAction*> cameras = {window.Cameras().acCamFree, window.Cameras().acCamTracking, window.Cameras().acCamOnBoard};
  const QList<Qt::Key> keys = {Qt::Key_1,    Qt::Key_2,     Qt::Key_3,    Qt::Key_Q,    Qt::Key_W,      Qt::Key_E,
                               Qt::Key_A,    Qt::Key_S,     Qt::Key_D,    Qt::Key_C,    Qt::Key_X,      Qt::Key_Y,
                               Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,   Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                               Qt::Key_Home, Qt::Key_R,     Qt::Key_T,    Qt::Key_F,    Qt::Key_G,      Qt::Key_Space};
  const QPointF inView(100, 100);
  // The record of the run is bounded; kept small here, it is full within the first half, and
  // the memory check below holds it to its bound.
  constexpr std::size_t RecordLimit = 5000;
  window.Simulation().TrajectoryRecord.SetLimit(RecordLimit);

  constexpr int Frames = 100000;
  long residentAtHalf = 0;
  int diverged = 0;
  int fullTrajectory = 0;  // frames with the trajectory at its limit
  window.Simulation().acRunExecute();
  for (int frame = 0; frame < Frames; ++frame) {
    if (chance(50)) {
      // Mostly weather she carries all sail in; now and then a gale or a knock-down, which
      // capsizes her until the Reset below. Capsizing at every turn would clear the run before
      // its record fills, and the memory check needs a full record.
      QSlider* bar = situation[pick(0, static_cast<int>(situation.size()) - 1)];
      const bool extreme = chance(20);
      if (bar == window.Simulation().tbWindSpeed && !extreme)
        bar->setValue(pick(bar->minimum(), bar->maximum() / 3));
      else if (bar == window.Simulation().tbHeel && !extreme)
        bar->setValue(pick(-20, 20));
      else
        bar->setValue(pick(bar->minimum(), bar->maximum()));
    }
    if (chance(20)) {
      QSlider* bar = manoeuvre[pick(0, static_cast<int>(manoeuvre.size()) - 1)];
      bar->setValue(pick(bar->minimum(), bar->maximum()));
    }
    if (chance(200)) {
      QComboBox* list = lists[pick(0, 2)];
      list->setCurrentIndex(pick(-1, list->count() - 1));
      window.Simulation().cbObjectChange(list);
    }
    if (chance(20)) {
      QKeyEvent key(QEvent::KeyPress, keys[pick(0, static_cast<int>(keys.size()) - 1)], Qt::NoModifier);
      window.Cameras().OnKeyDown(&key);
    }
    if (chance(300)) {
      // A group reefed, furled or set from the Sails page.
      const std::vector<tSailsPanel::tGroupRow>& rows = window.Sails().Rows();
      QComboBox& reef = *rows[static_cast<std::size_t>(pick(0, static_cast<int>(rows.size()) - 1))].Reef;
      const int index = pick(0, reef.count() - 1);
      reef.setCurrentIndex(index);
      emit reef.activated(index);
    }
    if (chance(1000)) (chance(2) ? window.Sails().tbBraceAll : window.Sails().tbEaseAll)->setValue(pick(-90, 90));
    if (chance(500) && window.Simulation().Running()) {
      // Paused, the ship lies still through the frames until it runs on.
      window.Simulation().acPause->trigger();
      ASSERT_FALSE(window.Simulation().Running()) << frame;
      const double time = window.Simulation().RunTime();
      const tVector place = window.Document().Ship()->WorldPosition;
      window.Simulation().CadencerProgress(0.02, 0.0);
      ASSERT_EQ(window.Simulation().RunTime(), time) << frame;
      ASSERT_EQ(window.Document().Ship()->WorldPosition.x, place.x) << frame;
      window.Simulation().acPause->trigger();
      ASSERT_TRUE(window.Simulation().Running() || window.Simulation().Capsized()) << frame;
    }
    if (chance(100) && window.Simulation().Running() && window.Simulation().RunTime() > 0.0) {
      // The wind changes while she sails: the wind alone, the ship where she was.
      const tShip& ship = *window.Document().Ship();
      const tVector place = ship.WorldPosition;
      const double heading = ship.HeadingDeg(), heel = ship.Heel;
      (chance(2) ? window.Simulation().tbWindDir : window.Simulation().tbWindSpeed)->setValue(pick(0, chance(2) ? 360 : 10));
      ASSERT_EQ(ship.WorldPosition.x, place.x) << frame;
      ASSERT_EQ(ship.WorldPosition.y, place.y) << frame;
      ASSERT_EQ(ship.HeadingDeg(), heading) << frame;
      ASSERT_EQ(ship.Heel, heel) << frame;
    }
    if (chance(100)) {
      // Whole notches and the parts of a notch a fine-grained wheel sends.
      const int delta = (chance(2) ? 120 : 15) * (chance(2) ? 1 : -1);
      QWheelEvent wheel(inView, inView, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      window.Cameras().FormMouseWheel(&wheel);
    }
    if (chance(300)) cameras[pick(0, 2)]->trigger();
    if (chance(1000)) window.Cameras().btSkyView->click();
    if (chance(1000)) window.Cameras().btSatteliteView->click();
    if (chance(1000)) {
      // A drag in the view: mouse-look for a moment, the clock on while it lasts. Released away
      // from the press, it is no click: a click would select a part and show its panel, whose
      // first showing is no steady cost of running.
      QMouseEvent press(QEvent::MouseButtonPress, inView, inView, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      window.Cameras().glsViewerMouseDown(&press);
      window.Simulation().CadencerProgress(0.01, 0.0);
      const QPointF dragged = inView + QPointF(40, 0);
      QMouseEvent release(QEvent::MouseButtonRelease, dragged, dragged, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      window.Cameras().glsViewerMouseUp(&release);
    }
    if (chance(3000)) {
      // Half the changes go back to real time, so the run is not mostly at x8.
      QComboBox& speed = *window.Simulation().cbSimulationSpeed;
      speed.setCurrentIndex(chance(2) ? speed.findText(QStringLiteral("x1")) : pick(0, speed.count() - 1));
    }
    if (chance(10)) window.Simulation().TimerTrajectoryTimer();
    if (chance(2000)) window.Simulation().acStepExecute();
    if (chance(3000)) window.Simulation().ckStaticShip->click();
    if (chance(5000)) window.Simulation().acStopExecute();
    if (chance(4000) || !window.Simulation().Running()) window.Simulation().acRunExecute();
    // A capsized ship sails again only after Reset.
    if (chance(40000) || !ModelIsFinite(*window.Document().Ship()) || window.Simulation().Capsized()) {
      diverged += ModelIsFinite(*window.Document().Ship()) ? 0 : 1;
      window.Simulation().acResetExecute();
      window.Simulation().acRunExecute();
    }

    // Mostly display-rate frames, now and then a long one after a pause.
    const double dt = chance(500) ? 1.0 : std::uniform_real_distribution<double>(0.0, 0.04)(random);
    window.Simulation().CadencerProgress(dt, 0.0);

    ASSERT_LE(window.View().GLScene1.linTrajectory.NodeCount(), tShipView::MaxTrajectoryPoints) << frame;
    ASSERT_LE(window.Simulation().TrajectoryRecord.Size(), RecordLimit) << frame;
    fullTrajectory += window.View().GLScene1.linTrajectory.NodeCount() == tShipView::MaxTrajectoryPoints ? 1 : 0;
    if (frame % 97 == 0 && ModelIsFinite(*window.Document().Ship())) {
      const tSceneNode* bad = NodeWithoutNumbers(window.View().GLScene1.Scene.Root());
      ASSERT_EQ(bad, nullptr) << "frame " << frame << ": " << (bad ? bad->Name : std::string());
      // Every sail in a state of its own reefs, and the Sails page showing each group's.
      const tShip& ship = *window.Document().Ship();
      for (const auto& sail : ship.Sails) ASSERT_TRUE(IsValidReefState(*sail, sail->ReefState)) << frame << " " << sail->Name;
      for (const tSailsPanel::tGroupRow& row : window.Sails().Rows())
        ASSERT_EQ(row.Reef->currentData().toInt(), SailGroupReefState(ship, row.Group)) << frame << " group " << row.Group;
      // The wheel and the keys keep the tracking camera between its near and far limits.
      const tCamera& tracking = window.View().GLScene1.camTracking;
      if (const tSceneNode* target = tracking.TargetObject()) {
        const float distance = (tracking.AbsolutePosition() - target->AbsolutePosition()).length();
        ASSERT_GE(distance, tCameras::TrackingMinDistance * 0.999) << frame;
        ASSERT_LE(distance, tCameras::TrackingMaxDistance * 1.001) << frame;
      }
    }
    if (frame == Frames / 2) residentAtHalf = ResidentBytes();
  }
  ASSERT_GT(residentAtHalf, 0);
#ifndef VELAQUIN_ADDRESS_SANITIZER
  // The address sanitizer holds freed memory back to catch its use, so the resident size grows
  // there by design; its leak check at exit stands in for this one.
  const long residentAtEnd = ResidentBytes();
  EXPECT_LT(std::labs(residentAtEnd - residentAtHalf), 1024L * 1024L)
      << "resident " << residentAtHalf << " -> " << residentAtEnd << " bytes";
#endif
  EXPECT_EQ(diverged, 0);  // the sub-steps keep the model finite
  EXPECT_GT(fullTrajectory, 0);
}
