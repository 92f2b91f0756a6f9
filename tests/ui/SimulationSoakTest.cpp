// A long run of the window on the Frigate: a hundred thousand frames driven with chosen time
// steps (no real waiting), mixed with random situation, trim, rudder and command inputs.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QSlider>
#include <cmath>
#include <random>

#include "ShipViewerFixture.h"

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
  ASSERT_TRUE(window.ShipAttached());
  for (QCheckBox* box : {window.ckGravity, window.ckVelic, window.ckLateral, window.ckHUD, window.ckVelocity,
                         window.ckAcceleration, window.ckWind})
    box->click();

  std::mt19937 random(20261215);
  const auto chance = [&](int inN) { return std::uniform_int_distribution<int>(0, inN - 1)(random) == 0; };
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const QList<QSlider*> situation = {window.tbWindDir, window.tbWindSpeed, window.tbSpeedX, window.tbSpeedY,
                                     window.tbHeading, window.tbHeel,      window.tbSpeedR};
  const QList<QSlider*> manoeuvre = {window.tbObject1, window.tbObject2, window.tbObject3, window.tbRudder};
  const QList<QComboBox*> lists = {window.cbObject1, window.cbObject2, window.cbObject3};

  constexpr int Frames = 100000;
  long residentAtHalf = 0;
  int diverged = 0;
  int fullTrajectory = 0;  // frames with the trajectory at its limit
  window.acRunExecute();
  for (int frame = 0; frame < Frames; ++frame) {
    if (chance(50)) {
      QSlider* bar = situation[pick(0, static_cast<int>(situation.size()) - 1)];
      bar->setValue(pick(bar->minimum(), bar->maximum()));
    }
    if (chance(20)) {
      QSlider* bar = manoeuvre[pick(0, static_cast<int>(manoeuvre.size()) - 1)];
      bar->setValue(pick(bar->minimum(), bar->maximum()));
    }
    if (chance(200)) {
      QComboBox* list = lists[pick(0, 2)];
      list->setCurrentIndex(pick(-1, list->count() - 1));
      window.cbObjectChange(list);
    }
    if (chance(50)) window.TimerTrajectoryTimer();
    if (chance(2000)) window.acStepExecute();
    if (chance(3000)) window.ckStaticShip->click();
    if (chance(5000)) window.acStopExecute();
    if (chance(4000) || !window.Running()) window.acRunExecute();
    if (chance(40000) || !ModelIsFinite(*window.Ship)) {
      diverged += ModelIsFinite(*window.Ship) ? 0 : 1;
      window.acResetExecute();
      window.acRunExecute();
    }

    // Mostly display-rate frames, now and then a long one after a pause.
    const double dt = chance(500) ? 1.0 : std::uniform_real_distribution<double>(0.0, 0.04)(random);
    window.CadencerProgress(dt, 0.0);

    ASSERT_LE(window.GLScene1.linTrajectory.NodeCount(), TdlgShipViewer::MaxTrajectoryPoints) << frame;
    fullTrajectory += window.GLScene1.linTrajectory.NodeCount() == TdlgShipViewer::MaxTrajectoryPoints ? 1 : 0;
    if (frame % 97 == 0 && ModelIsFinite(*window.Ship)) {
      const tSceneNode* bad = NodeWithoutNumbers(window.GLScene1.Scene.Root());
      ASSERT_EQ(bad, nullptr) << "frame " << frame << ": " << (bad ? bad->Name : std::string());
    }
    if (frame == Frames / 2) residentAtHalf = ResidentBytes();
  }
  const long residentAtEnd = ResidentBytes();
  ASSERT_GT(residentAtHalf, 0);
  EXPECT_LT(std::labs(residentAtEnd - residentAtHalf), 1024L * 1024L)
      << "resident " << residentAtHalf << " -> " << residentAtEnd << " bytes";
  EXPECT_EQ(diverged, 0);  // the sub-steps keep the model finite
  EXPECT_GT(fullTrajectory, 0);
}
