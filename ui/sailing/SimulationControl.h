#pragma once
// tSimulationControl: sailing the ship. Owns the Run, Stop, Step and Reset actions and the frame
// clock that drives the ship's motion, the "Situation" page (wind and the ship's motion), the
// "Simulation" page (the commands, "Static ship", the simulation speed, the manoeuvre rows and
// the rudder feedback), the trajectory timer, the record of the run with File > Export
// trajectory..., and Simulation > Polar diagram....
//
//   SimulationControl.cpp  the commands, CadencerProgress, the Situation page's OnEnvironmentChange
//   SimulationPages.cpp    the pages' controls, wired to their handlers
//   Manoeuvre.cpp          the trim and rudder rows, FillManoeuvreLists, the trim keys
//   TrajectoryExport.cpp   the record of the run and Export trajectory...
//
// It reads and moves the document's ship and shows it through the 3D view; every command that
// starts the motion first commits what is typed in a field.

#include <QObject>
#include <QPointer>
#include <QString>

#include "ShipDocument.h"
#include "Situation.h"
#include "TrajectoryRecord.h"

struct tViewKey;
class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QSlider;
class QTimer;
class QToolButton;
class QWidget;
class tCadencer;
class tDialogFolder;
class tNeedleGauge;
class tPolarDialog;
class tPrompter;
class tShipView;

class tSimulationControl final : public QObject {
  Q_OBJECT

 public:
  // Builds the controls into the two pages; `window` parents the dialogs.
  tSimulationControl(tShipDocument& document, tShipView& view, tPrompter& prompter, tDialogFolder& folder,
                     QWidget& situationPage, QWidget& simulationPage, QWidget& window);
  ~tSimulationControl() override;

  // True while the simulation runs (Run is down).
  bool Running() const;
  // Simulated time since the last Reset or the ship shown (s).
  double RunTime() const { return mRunTime; }
  // The run ended with the heel past the angle of vanishing stability: Run and Step do nothing
  // until Reset (or another ship) starts afresh.
  bool Capsized() const { return mCapsized; }
  double SimulationSpeed() const;
  // "x2" and so on: the chosen speed as the head-up text shows it.
  QString SimulationSpeedText() const;
  tPhysicsModel PhysicsModel() const;
  // What a trim bar trims: NoTrimTarget nothing, -1..-3 the sail picked in list 1..3, 0 or more
  // that sail group.
  static constexpr int NoTrimTarget = -99;
  static int TrimTarget(const QSlider* bar);
  // A sailing key of the key table (ViewKeys.h) that is no camera key: a trim or rudder bar up,
  // to zero or down; the key row's sails reefed, furled or set; the run paused or run on.
  void OnSailingKey(const tViewKey& Key);
  // The trim row (1..3) the reef and furl keys work: the last one trimmed or picked. Its list
  // shows bold.
  int KeyRow() const { return mKeyRow; }
  // Frames run while a mouse button is held in the view, also when stopped; the release gives
  // the clock back to Run's state.
  void HoldFrames(bool held);

  QAction* acRun;
  QAction* acStop;
  QAction* acStep;
  QAction* acReset;
  QAction* acPause;  // Stop while running, Run while stopped
  QAction* PolarDiagram1;      // for the Simulation menu
  QAction* Exporttrajectory1;  // for the File menu; enabled while a run is recorded

  // The frame clock: off at start, on while running (and while a mouse button is held in the
  // view); each frame runs CadencerProgress.
  tCadencer* Cadencer;
  QTimer* TimerTrajectory;  // every 5 s: a trajectory point while running
  tTrajectoryRecord TrajectoryRecord;  // the frames of the run, bounded
  QPointer<tPolarDialog> dlgPolar;     // deletes itself when closed
  QFileDialog* dlgExportTrajectory = nullptr;  // made at the first export

  QToolButton* btRun;  // down while running; Run and Stop are a radio pair
  QToolButton* btStop;
  QToolButton* btStep;
  QToolButton* btReset;
  QToolButton* btPause;
  QCheckBox* ckStaticShip;
  // Beside Run: x1/4 .. x8, the simulated seconds a second of the frame clock stands for. Each
  // item's data is its factor. Step always advances 0.5 s of simulated time.
  QComboBox* cbSimulationSpeed;
  QGroupBox* grpWind;
  QGroupBox* grpShipMotion;  // "&Ship" on the Situation page
  QSlider* tbWindDir;        // deg
  QSlider* tbWindSpeed;      // m/s
  QSlider* tbSpeedX;         // m/s
  QSlider* tbSpeedY;         // m/s
  QSlider* tbHeading;        // deg
  QSlider* tbHeel;           // deg
  QSlider* tbSpeedR;         // deg/s
  QLabel* lblWindDir;
  QLabel* lblWindSpeed;
  QLabel* lblSpeedX;
  QLabel* lblSpeedY;
  QLabel* lblHeading;
  QLabel* lblHeel;
  QLabel* lblSpeedR;
  // The physics model on the Situation page: "simple" (the default) or "calibrated"; each
  // item's data is the model. The document gives it to every ship it takes.
  QComboBox* cbPhysics;
  QGroupBox* grpManoeuvre;
  // Trim row N: the list (its "Tag" property is N), the bar (its "TrimTarget" property says what
  // it trims) and the value label.
  QComboBox* cbObject1;
  QComboBox* cbObject2;
  QComboBox* cbObject3;
  QSlider* tbObject1;  // deg
  QSlider* tbObject2;  // deg
  QSlider* tbObject3;  // deg
  QLabel* lblObject1;
  QLabel* lblObject2;
  QLabel* lblObject3;
  QSlider* tbRudder;  // deg
  QLabel* lblRudder;
  QGroupBox* grpRudderFeedback;
  tNeedleGauge* ggRudderFeedback;  // -1000 .. 1000: the rate of turn

 signals:
  // A frame begins: mouse-look turns the camera first.
  void FrameStarted();
  // What the status bar says of the run ("Capsized at t = 41.28 s"); empty when there is nothing.
  void RunStatusChanged(const QString& status);
  // Sails were trimmed, reefed or furled from the manoeuvre rows or the keys.
  void TrimsChanged();

 public slots:
  void acRunExecute();
  void acStopExecute();
  void acStepExecute();
  void acResetExecute();
  void acPauseExecute();
  // One frame of the clock: DeltaTime (s) of motion while running, then pose and instruments.
  // NewTime (s) is not used.
  void CadencerProgress(double DeltaTime, double NewTime);
  void OnEnvironmentChange();
  void cbSimulationSpeedChange();
  void FillManoeuvreLists();
  void cbObjectChange(QComboBox* Sender);
  void tbObject1Change();
  void tbObject2Change();
  void tbObject3Change();
  void tbRudderChange();
  void tbObjectChange(QSlider* Sender);
  // Moves each trim bar and its label to the true trim of what its row targets (a group's span
  // when its sails differ), without trimming anything.
  void ShowTrueTrims();
  // Every 5 s while running: a trajectory point, the sea grid moved along.
  void TimerTrajectoryTimer();
  // The instruments outside the scene: the rudder-feedback gauge (the ship's rate of turn) and
  // the instrument panel with the run's time.
  void UpdateGauge();
  // File > Export trajectory...: every frame run since the last Reset (or the ship shown), as
  // the CSV of `velaquin-cli simulate --csv`.
  void Exporttrajectory1Click();
  // "Polar diagram...": a dialog computing the polar of a copy of the current ship in the
  // background. One dialog at a time: a new one replaces the open one.
  void PolarDiagram1Click();

 private:
  void CreatePages(QWidget& situationPage, QWidget& simulationPage);
  void OnShipReplaced(tShipDocument::tReplace how);
  void OnShipChanged(tShipChanges changes);
  // Moves the ship by `SimulatedTime` (s) while running, in sub-steps, then its pose and the
  // instruments: the body of every frame and of Step.
  void AdvanceSimulation(double SimulatedTime);
  QSlider* TrimBar(int row) const;
  QComboBox* TrimList(int row) const;
  QLabel* TrimLabel(int row) const;
  static void SetTrimTarget(QSlider* bar, int target);
  // A trim or rudder key: its bar up, to zero or down.
  void MoveTrimBar(const tViewKey& Key);
  // A reef, furl or set key on what the key row targets, through the ship's reef states.
  void ReefKeyRow(const tViewKey& Key);
  void SetKeyRow(int row);
  // The view, the instruments and the other sail controls after the sails were worked here.
  void ShowSailsWorked();
  // Enables each trim bar whose row targets something.
  void UpdateTrimBars();
  // The sail the list's entry refers to, when it is one of the current ship's sails.
  tSail* ListedSail(const QComboBox& list, int index) const;
  // The sail group of a group entry, when the current ship has it; -1 otherwise.
  int ListedGroup(const QComboBox& list, int index) const;
  // Records the state after a running frame of `SimulatedTime` seconds.
  void RecordTrajectoryFrame(double SimulatedTime);
  // A new run begins: Reset, or another ship shown.
  void ClearTrajectoryRecord();
  // The run since Reset forgotten: its time, record, capsize and status.
  void StartAfresh();
  // Stops the run at a capsize and says so.
  void EndRunCapsized();
  // The Situation page's bars as a situation for the model.
  tSituation SituationOfBars() const;

  tShipDocument& mDocument;
  tShipView& mView;
  tPrompter& mPrompter;
  tDialogFolder& mFolder;
  QWidget& mWindow;
  bool mFillingControls = false;  // set while the manoeuvre rows are moved by the program
  double mRunTime = 0.0;          // s of simulated time since the run began
  // The ship has sailed since the run began: the Situation's motion bars wait for Reset.
  bool mMoved = false;
  bool mCapsized = false;
  int mKeyRow = 1;
};
