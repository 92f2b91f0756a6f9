// Run, Stop, Step and Reset, the frames of the simulation and their speed, and the Situation page.

#include "SimulationControl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "FrameClock.h"
#include "InstrumentPanel.h"
#include "Instruments.h"
#include "NeedleGauge.h"
#include "PolarDialog.h"
#include "Capsize.h"
#include "Prompter.h"
#include "SceneViewer.h"
#include "ShipFile.h"
#include "ShipView.h"
#include "ShownText.h"
#include "Text1252.h"

tSimulationControl::tSimulationControl(tShipDocument& document, tShipView& view, tPrompter& prompter,
                                       tDialogFolder& folder, QWidget& situationPage, QWidget& simulationPage,
                                       QWidget& window)
    : mDocument(document), mView(view), mPrompter(prompter), mFolder(folder), mWindow(window) {
  setObjectName(QStringLiteral("SimulationControl"));
  CreatePages(situationPage, simulationPage);
  connect(&mDocument, &tShipDocument::ShipReplaced, this, &tSimulationControl::OnShipReplaced);
  connect(&mDocument, &tShipDocument::ShipChanged, this, &tSimulationControl::OnShipChanged);
  connect(&mView, &tShipView::InstrumentsUpdated, this, &tSimulationControl::UpdateGauge);
  for (QAction* command : {acRun, acStep, acReset, acPause, PolarDiagram1}) command->setEnabled(mDocument.HasShip());
}

tSimulationControl::~tSimulationControl() {
  // No frame or timer tick may run into a half-destroyed window.
  Cadencer->SetEnabled(false);
  TimerTrajectory->stop();
  delete dlgPolar;  // cancels and waits for its computation
}

bool tSimulationControl::Running() const { return acRun->isChecked(); }

void tSimulationControl::HoldFrames(bool held) { Cadencer->SetEnabled(held || btRun->isChecked()); }

void tSimulationControl::OnShipReplaced(tShipDocument::tReplace how) {
  // Undo and redo keep the ship's motion, and so its run; any other new ship starts afresh.
  if (how != tShipDocument::tReplace::Restored && mDocument.HasShip()) {
    StartAfresh();
    // A new ship floats at its draught from the first frame, with the sea under it.
    HoldAtOrigin(*mDocument.Ship());
    mView.StartAfresh();
  } else if (how != tShipDocument::tReplace::Restored) {
    StartAfresh();
  }
  const bool shown = mDocument.HasShip();
  for (QAction* command : {acRun, acStep, acReset, acPause, PolarDiagram1}) command->setEnabled(shown);
  FillManoeuvreLists();
}

void tSimulationControl::OnShipChanged(tShipChanges changes) {
  if (changes.testFlag(tShipChange::Sails)) FillManoeuvreLists();
}

void tSimulationControl::acRunExecute() {
  // What is typed in a field belongs to the ship that sails; a capsized ship sails again after Reset.
  if (!mView.ShipShown() || mCapsized || !mDocument.CommitPendingEdits()) {
    acStop->setChecked(true);
    return;
  }
  acRun->setChecked(true);
  Cadencer->SetEnabled(true);
}

void tSimulationControl::acStopExecute() {
  acStop->setChecked(true);
  Cadencer->SetEnabled(false);
}

void tSimulationControl::acStepExecute() {
  if (!mView.ShipShown() || mCapsized || !mDocument.CommitPendingEdits()) return;
  acRun->setChecked(true);
  // Half a second of simulated time whatever the speed: a step is a unit the user can count on.
  AdvanceSimulation(0.5);
  TimerTrajectoryTimer();
  acStop->setChecked(true);
  HoldFrames(false);
  mView.glsViewer->update();
}

void tSimulationControl::acResetExecute() {
  acStop->setChecked(true);
  // Stopped means no frames: a clock left running would keep a core busy drawing a still ship.
  HoldFrames(false);
  if (!mView.ShipShown()) return;
  tShip& ship = *mDocument.Ship();
  ship.ResetMotion();
  StartAfresh();
  // The run starts from the Situation page's motion, at the origin afloat at its draught.
  ApplySituation(ship, SituationOfBars());
  HoldAtOrigin(ship);
  mView.StartAfresh();
  mView.ShowMotion();
}

void tSimulationControl::acPauseExecute() {
  if (Running())
    acStopExecute();
  else
    acRunExecute();
}

void tSimulationControl::StartAfresh() {
  ClearTrajectoryRecord();
  mRunTime = 0.0;
  mMoved = false;
  if (mCapsized) {
    mCapsized = false;
    mView.SetStatusText({});
    emit RunStatusChanged({});
  }
}

void tSimulationControl::EndRunCapsized() {
  mCapsized = true;
  acStop->setChecked(true);
  HoldFrames(false);
  const QString message = QString::fromStdString(CapsizeMessage(mRunTime));
  mView.SetStatusText(message);
  emit RunStatusChanged(message);
}

void tSimulationControl::CadencerProgress(double DeltaTime, double /*NewTime*/) {
  // The mouse-look step of the camera comes first.
  emit FrameStarted();
  // At x8 a frame capped at 1 s stands for 8 s: the sub-steps keep every step short.
  AdvanceSimulation(DeltaTime * SimulationSpeed());
}

void tSimulationControl::AdvanceSimulation(double SimulatedTime) {
  if (!mView.ShipShown()) return;
  tShip& ship = *mDocument.Ship();
  if (Running()) {
    const double stepped = StepInSubSteps(ship, SimulatedTime, tStepStop::AtCapsize);  // s
    if (ckStaticShip->isChecked()) HoldAtOrigin(ship);
    mRunTime += stepped;
    mMoved = true;
    if (stepped > 0.0) RecordTrajectoryFrame(stepped);
    if (HasCapsized(ship)) EndRunCapsized();
  }
  mView.ShowMotion();
}

void tSimulationControl::UpdateGauge() {
  const tShip* ship = mDocument.Ship();
  // Full deflection at 1.25 deg/s; turning to port swings the needle left.
  ggRudderFeedback->SetProgress(mView.ShipShown() ? -RadToDeg(ship->YawRate) * 800.0 : 0.0);
  if (mView.ShipShown() && mView.ckInstruments->isChecked()) mView.pnlInstruments->Show(ReadInstruments(*ship), mRunTime);
}

void tSimulationControl::TimerTrajectoryTimer() {
  if (!Running()) return;
  mView.AddTrajectoryPoint();
}

void tSimulationControl::OnEnvironmentChange() {
  const QChar degree(0x00B0);
  lblSpeedX->setText(QStringLiteral("%1 m/s").arg(tbSpeedX->value()));
  lblSpeedY->setText(QStringLiteral("%1 m/s").arg(tbSpeedY->value()));
  lblSpeedR->setText(QStringLiteral("%1 %2/s").arg(tbSpeedR->value()).arg(degree));
  lblHeading->setText(QStringLiteral("%1 %2").arg(tbHeading->value()).arg(degree));
  lblHeel->setText(QStringLiteral("%1 %2").arg(tbHeel->value()).arg(degree));
  lblWindDir->setText(QStringLiteral("%1 %2").arg(tbWindDir->value()).arg(degree));
  lblWindSpeed->setText(QStringLiteral("%1 m/s").arg(tbWindSpeed->value()));
  // The document keeps the model for the ships to come, also while none is shown.
  const tPhysicsModel physics = PhysicsModel();
  mDocument.SetPhysics(physics);
  if (!mView.ShipShown()) return;

  // Once the ship has sailed, the wind (and the model) change alone: the motion bars set where
  // the next run starts (at Reset), and must not throw a sailing ship back to them.
  const tSituation situation = SituationOfBars();
  if (mMoved) {
    ApplyPhysicsModel(*mDocument.Ship(), situation.Physics);
    ApplyWind(*mDocument.Ship(), situation.WindDirectionDeg, situation.WindSpeed);
  } else {
    ApplySituation(*mDocument.Ship(), situation);
  }
  mView.ShipObject->UpdatePose();
  mView.GLScene1.TurnSeaGridToWind(mDocument.World());
  mView.UpdateInstruments();
  mView.glsViewer->update();
}

tSituation tSimulationControl::SituationOfBars() const {
  return {.SpeedX = static_cast<double>(tbSpeedX->value()),
          .SpeedY = static_cast<double>(tbSpeedY->value()),
          .RateOfTurnDeg = static_cast<double>(tbSpeedR->value()),
          .HeadingDeg = static_cast<double>(tbHeading->value()),
          .HeelDeg = static_cast<double>(tbHeel->value()),
          .WindDirectionDeg = static_cast<double>(tbWindDir->value()),
          .WindSpeed = static_cast<double>(tbWindSpeed->value()),
          .Physics = PhysicsModel()};
}

double tSimulationControl::SimulationSpeed() const {
  const double speed = cbSimulationSpeed->currentData().toDouble();
  return speed > 0.0 ? speed : 1.0;
}

QString tSimulationControl::SimulationSpeedText() const { return cbSimulationSpeed->currentText(); }

tPhysicsModel tSimulationControl::PhysicsModel() const {
  return static_cast<tPhysicsModel>(cbPhysics->currentData().toInt());
}

void tSimulationControl::cbSimulationSpeedChange() {
  // The head-up text names any speed but real time; the next frame measures its time afresh anyway.
  mView.SetSpeedText(SimulationSpeed() != 1.0 ? SimulationSpeedText() : QString());
}

void tSimulationControl::PolarDiagram1Click() {
  if (!mView.ShipShown() || !mDocument.CommitPendingEdits()) return;
  // The dialog computes on the ship as its file would hold it: a copy of its own, untouched by
  // edits, a new ship or the window closing meanwhile.
  const tShip& ship = *mDocument.Ship();
  std::string text;
  try {
    text = FormatShipFile(ship);
  } catch (const tShipFileError& error) {
    mPrompter.ShowError(&mWindow, ShownFileText(FromWindows1252(error.what())));
    return;
  }
  if (dlgPolar) dlgPolar->close();
  dlgPolar = new tPolarDialog(std::move(text), ShownFileText(FromWindows1252(ship.Name), tFileTextPart::Whole), mPrompter,
                              &mWindow, ship.Physics);
  dlgPolar->setAttribute(Qt::WA_DeleteOnClose);
  dlgPolar->show();
  dlgPolar->btComputeClick();
}
