// Run, Stop, Step and Reset, the frames of the simulation and their speed, and the Situation page.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <cmath>

#include "FrameClock.h"
#include "SceneViewer.h"
#include "Situation.h"
#include "dlgShipViewerU.h"

namespace {

// The ship's pose has numbers: a diverged model keeps its last pose on the screen.
bool PoseIsFinite(const tShip& ship) {
  return std::isfinite(ship.WorldPosition.x) && std::isfinite(ship.WorldPosition.y) &&
         std::isfinite(ship.WorldPosition.z) && std::isfinite(ship.HeadingVector.x) &&
         std::isfinite(ship.HeadingVector.y) && std::isfinite(ship.Heel);
}

}  // namespace

bool TdlgShipViewer::Running() const { return acRun->isChecked(); }

void TdlgShipViewer::acRunExecute() {
  if (!ShipAttached()) {
    acStop->setChecked(true);
    return;
  }
  acRun->setChecked(true);
  Cadencer->SetEnabled(true);
}

void TdlgShipViewer::acStopExecute() {
  acStop->setChecked(true);
  Cadencer->SetEnabled(false);
}

void TdlgShipViewer::acStepExecute() {
  if (!ShipAttached()) return;
  acRun->setChecked(true);
  // Half a second of simulated time whatever the speed: a step is a unit the user can count on.
  AdvanceSimulation(0.5);
  TimerTrajectoryTimer();
  acStop->setChecked(true);
  glsViewer->update();
}

void TdlgShipViewer::acResetExecute() {
  acStop->setChecked(true);
  if (!ShipAttached()) return;
  Ship->ResetMotion();
  GLScene1.linTrajectory.ClearNodes();
  ClearTrajectoryRecord();
  ShipObject->UpdatePose();
  UpdateInstruments();
  glsViewer->update();
}

void TdlgShipViewer::CadencerProgress(double DeltaTime, double /*NewTime*/) {
  // The mouse-look step of the camera comes first.
  ApplyMouseLook();
  // At x8 a frame capped at 1 s stands for 8 s: the sub-steps keep every step short.
  AdvanceSimulation(DeltaTime * SimulationSpeed());
}

void TdlgShipViewer::AdvanceSimulation(double SimulatedTime) {
  if (!ShipAttached()) return;
  if (Running()) {
    StepInSubSteps(*Ship, SimulatedTime);
    if (ckStaticShip->isChecked()) HoldAtOrigin(*Ship);
    if (SimulatedTime > 0.0) RecordTrajectoryFrame(SimulatedTime);
  }
  if (PoseIsFinite(*Ship)) ShipObject->UpdatePose();
  UpdateInstruments();
}

void TdlgShipViewer::OnEnvironmentChange() {
  const QChar degree(0x00B0);
  lblSpeedX->setText(QStringLiteral("%1 m/s").arg(tbSpeedX->value()));
  lblSpeedY->setText(QStringLiteral("%1 m/s").arg(tbSpeedY->value()));
  lblSpeedR->setText(QStringLiteral("%1 %2/s").arg(tbSpeedR->value()).arg(degree));
  lblHeading->setText(QStringLiteral("%1 %2").arg(tbHeading->value()).arg(degree));
  lblHeel->setText(QStringLiteral("%1 %2").arg(tbHeel->value()).arg(degree));
  lblWindDir->setText(QStringLiteral("%1 %2").arg(tbWindDir->value()).arg(degree));
  lblWindSpeed->setText(QStringLiteral("%1 m/s").arg(tbWindSpeed->value()));
  if (!ShipAttached()) return;

  ApplySituation(*Ship, {.SpeedX = static_cast<double>(tbSpeedX->value()),
                         .SpeedY = static_cast<double>(tbSpeedY->value()),
                         .RateOfTurnDeg = static_cast<double>(tbSpeedR->value()),
                         .HeadingDeg = static_cast<double>(tbHeading->value()),
                         .HeelDeg = static_cast<double>(tbHeel->value()),
                         .WindDirectionDeg = static_cast<double>(tbWindDir->value()),
                         .WindSpeed = static_cast<double>(tbWindSpeed->value())});
  ShipObject->UpdatePose();
  GLScene1.TurnSeaGridToWind(World);
  UpdateInstruments();
  glsViewer->update();
}

double TdlgShipViewer::SimulationSpeed() const {
  const double speed = cbSimulationSpeed->currentData().toDouble();
  return speed > 0.0 ? speed : 1.0;
}

QString TdlgShipViewer::SimulationSpeedText() const { return cbSimulationSpeed->currentText(); }

void TdlgShipViewer::cbSimulationSpeedChange() {
  // The head-up text names the speed; the next frame measures its time afresh anyway.
  if (ShipAttached() && ckHUD->isChecked()) {
    UpdateInstruments();
    glsViewer->update();
  }
}
