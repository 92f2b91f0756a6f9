#pragma once
// TdlgShipViewer: the main window. It owns the world, the current ship and the 3D scene that
// shows it, the ship tree, the property panels and the report, and runs the file commands.
//
//   dlgShipViewerU.cpp    layout, menus, actions, file dialogs, FormCreate
//   ShipFileCommands.cpp  RecreateShip, LoadShipFile, New / Load / Save / Save as, Rebuild 3D ship
//   ShipPanels.cpp        ShowPanel, the characteristics report, Assign sail groups
//   SimulationControl.cpp Run, Stop, Step, Reset, the frame clock, the Situation page
//   SimulationPages.cpp   the controls of the "3D view", "Situation" and "Simulation" pages
//   Overlays.cpp          the "&Options" of the view, RefreshOverlays, UpdateInstruments, trajectory
//   Manoeuvre.cpp         the trim and rudder rows, FillManoeuvreLists
//   PlanDrawings.cpp      DrawPlans
//   TreeEditor.cpp        the tree editor: popup menu, new masts and sails, delete, rename, drops
//   ShipEdits.cpp         RecordShipEdit, undo and redo, the unsaved-changes question
//   ShipRecovery.cpp      the recovery file of unsaved changes
//   WindowSettings.cpp    what the window keeps from one run to the next, recent files, dropped files
//   PolarDialog.cpp       Polar diagram...: the dialog that computes and shows the ship's polar
//   TrajectoryExport.cpp  the record of the run's frames and Export trajectory...
//   Cameras.cpp           the three cameras, the "&Camera" group, a-loft and satellite views
//   ViewerInput.cpp       mouse-look, wheel and keys of the 3D view
//
// The user is asked through a tPrompter (message boxes, file dialogs), so that tests can answer.

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <exception>
#include <memory>

#include "Navigation.h"
#include "PlanDrawings.h"
#include "ShipViewScene.h"
#include "Ship.h"
#include "TrajectoryRecord.h"
#include "World.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QKeyEvent;
class QMouseEvent;
class QRadioButton;
class QWheelEvent;
class QScrollArea;
class QSlider;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QUndoStack;
class tCadencer;
class tNeedleGauge;
class tPolarDialog;
class tPrompter;
class tRecentFiles;
class tShipRecovery;
class tSceneViewer;

class TdlgShipViewer : public QMainWindow {
  Q_OBJECT

 public:
  // `prompter` asks the user (not owned; null: the real message boxes and file dialogs). The
  // window is built and FormCreate runs before the constructor returns.
  // `openFile`, when given, is opened at start-up instead of the start-up ship.
  explicit TdlgShipViewer(tPrompter* prompter = nullptr, QWidget* parent = nullptr, const QString& openFile = {});
  ~TdlgShipViewer() override;

  // Reads the ship file into a new ship; only when that succeeds does it replace the current
  // ship, its 3D object and the tree. Throws the reader's error (tShipFileError) otherwise, with
  // everything left as it was.
  void LoadShipFile(const QString& FileName);

  // The file Save ship writes to; empty until Load ship or Save ship as sets it.
  const QString& SaveFileName() const { return mSaveFileName; }
  // True while the current ship is shown: attached to its 3D object and in the tree. Only then
  // do the commands that act on the ship run (not after a declined start-up question).
  bool ShipAttached() const;

  // --- Owned for the whole run
  tWorld World;
  std::unique_ptr<tShip> Ship;
  tShipViewScene GLScene1;         // the 3D scene with the current ship object
  tGLShip* ShipObject = nullptr;   // GLScene1's ship object, replaced together with Ship
  bool FillingControls = false;    // set while the window itself fills controls

  // --- Layout
  QWidget* Panel2;
  QTreeWidget* treeShip;
  QSplitter* Splitter1;
  QTabWidget* PageControl1;
  QWidget* tab3D;
  tSceneViewer* glsViewer;
  QSlider* tbDummy;
  QWidget* tabPlan;
  QScrollArea* scrPlan;
  QLabel* imPlan;
  QPlainTextEdit* mmShip;
  QTabWidget* PageControl2;
  QWidget* tabShip;
  QGroupBox* grpHull;
  QGroupBox* grpShip;
  QGroupBox* grpMast;
  QGroupBox* grpSail;
  QGroupBox* grpRudder;
  QPushButton* btRebuild;
  QPushButton* btSailGroups;
  QWidget* pnlNoShip;  // shown on the "Ship" page while no ship is shown
  QWidget* tab3DView;
  QWidget* tabEnvironment;
  QWidget* tabSimulation;

  // --- Menu and actions
  QMenuBar* MainMenu1;
  QMenu* File1;
  QAction* Newship1;
  QAction* Loadship1;
  QAction* Saveship1;
  QAction* Saveshipas1;
  QAction* Exit1;
  QMenu* Simulation1;
  QMenu* Camera1;
  QObject* ActionList1;  // parent of the actions below; each carries its "category" property
  QAction* acRun;
  QAction* acStop;
  QAction* acStep;
  QAction* acReset;
  QAction* acCamFree;
  QAction* acCamTracking;
  QAction* acCamOnBoard;

  // --- Cameras and viewer input: the "&Camera" group on the "3D view" page, the navigator
  // that flies the free or on-board rig, and mouse-look over it
  QGroupBox* grpCamera;
  QRadioButton* rbCameraFree;
  QRadioButton* rbTracking;
  QRadioButton* rbOnBoard;
  QPushButton* btSatteliteView;
  QPushButton* btSkyView;
  tNavigator navCamera;
  std::unique_ptr<tMouseLook> uiCamera;
  // The tracking camera's distance to the ship (m): near enough to see it whole, never inside it.
  static constexpr double TrackingMinDistance = 2.0;
  static constexpr double TrackingMaxDistance = 900.0;

  QFileDialog* dlgOpenShip = nullptr;  // made at the first Load ship
  QFileDialog* dlgSaveShip = nullptr;  // made at the first Save ship as

  // --- Simulation control, situation and manoeuvre
  // The frame clock: off at start, on while running (and while a mouse button is held in the
  // view); each frame runs CadencerProgress.
  tCadencer* Cadencer;
  QToolButton* btRun;   // down while running; Run and Stop are a radio pair
  QToolButton* btStop;
  QToolButton* btStep;
  QToolButton* btReset;
  QCheckBox* ckStaticShip;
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
  QGroupBox* grpManoeuvre;
  // Trim row N: the list (its "Tag" property is N), the bar (its "TrimTarget" property says what
  // it trims, see TrimTarget()) and the value label.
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
  // True while the simulation runs (Run is down).
  bool Running() const;
  // What a trim bar trims: NoTrimTarget nothing, -1..-3 the sail picked in list 1..3, 0 or more
  // that sail group.
  static constexpr int NoTrimTarget = -99;
  static int TrimTarget(const QSlider* bar);

  // --- Simulation speed (SimulationControl.cpp)
  // Beside Run: x1/4 .. x8, the simulated seconds a second of the frame clock stands for. Each
  // item's data is its factor. Step always advances 0.5 s of simulated time.
  QComboBox* cbSimulationSpeed;
  double SimulationSpeed() const;
  // "x2" and so on: the chosen speed as the head-up text shows it.
  QString SimulationSpeedText() const;

  // --- Scene overlays
  QGroupBox* grpOptions;  // "&Options" on the "3D view" page
  QCheckBox* ckGravity;
  QCheckBox* ckVelic;
  QCheckBox* ckLateral;
  QCheckBox* ckSailThrust;
  QCheckBox* ckWireFrame;
  QCheckBox* ckSeaGrid;
  QCheckBox* ckHUD;
  QCheckBox* ckTrajectory;
  QCheckBox* ckVelocity;
  QCheckBox* ckAcceleration;
  QCheckBox* ckWind;
  QCheckBox* ckAppWind;
  QTimer* TimerTrajectory;  // every 5 s: a trajectory point while running
  static constexpr int MaxTrajectoryPoints = 500;

 public slots:
  void FormCreate();
  void RecreateShip();
  void Newship1Click();
  void Loadship1Click();
  void Saveship1Click();
  void Saveshipas1Click();
  void btRebuildClick();
  void btSailGroupsClick();
  void ShowPanel(QGroupBox* Panel);
  void OnPictureOptionsChange();
  void RefreshOverlays();
  void UpdateInstruments();
  void FillManoeuvreLists();

  // --- Simulation control, situation and manoeuvre (SimulationControl.cpp, Manoeuvre.cpp)
  void acRunExecute();
  void acStopExecute();
  void acStepExecute();
  void acResetExecute();
  // One frame of the clock: DeltaTime (s) of motion while running, then pose and instruments.
  // NewTime (s) is not used.
  void CadencerProgress(double DeltaTime, double NewTime);
  void OnEnvironmentChange();
  void cbSimulationSpeedChange();
  void cbObjectChange(QComboBox* Sender);
  void tbObject1Change();
  void tbObject2Change();
  void tbObject3Change();
  void tbRudderChange();
  void tbObjectChange(QSlider* Sender);

  // --- Scene overlays (Overlays.cpp)
  void ckWireFrameClick();
  void ckSailThrustClick();
  void ckTrajectoryClick();
  void TimerTrajectoryTimer();

  // --- Cameras and viewer input (Cameras.cpp, ViewerInput.cpp)
  // Hangs the on-board node, the tracking camera and the vectors on the new ship object.
  void AttachCameras();
  // One of the three camera actions was run: it becomes the checked one.
  void acChangeCamera(QAction* Sender);
  // Shows the view of the checked camera and gives its rig to the navigator.
  void OnCameraChange();
  void btSkyViewClick();
  void btSatteliteViewClick();
  // Home: the camera in view back to where it started.
  void ResetCurrentCamera();
  void glsViewerMouseDown(QMouseEvent* Event);
  void glsViewerMouseMove(QMouseEvent* Event);
  void glsViewerMouseUp(QMouseEvent* Event);
  void glsViewerMouseLeave();
  // Mouse-look's part of every frame: turns the rig by the pointer's movement and records the
  // pointer anew.
  void ApplyMouseLook();
  void FormMouseWheel(QWheelEvent* Event);
  // The 3D view's keys: camera, trim and rudder. Only called while the focus is in the view.
  void OnKeyDown(QKeyEvent* Key);

  // --- Tree editor (TreeEditor.cpp)
  // A press shows the pressed node's panel (a right press opens the popup too); a drop moves the
  // dragged sail or mast; an edited text renames. Every change of the ship rebuilds it and its
  // 3D object, refreshes the overlays and the panel, and is recorded as one undo step.
  void treeShipMouseDown(Qt::MouseButton Button, const QPoint& Pos);
  void treeShipMouseUp(Qt::MouseButton Button, const QPoint& Pos);
  void treeShipEdited(QTreeWidgetItem* Node, const QString& S);
  void popNewmastClick();
  void popNewCourseClick();
  void popNewSquareSailClick();
  void popNewGaffsailClick();
  void popNewLateenSailClick();
  void popNewStaySailClick();
  void popNewJibSailClick();
  void popDeleteClick();

 public:
  // Delete a mast, every mast standing on it (directly or not) and all their sails, or one sail,
  // with their nodes; mast IDs are renumbered. Parts that are not in the ship are left alone.
  void DeleteMast(tMast* M);
  void DeleteSail(tSail* S);
  // Re-hang a sail on the mast of MastNode, or seat a mast on the mast or ship of TargetNode,
  // moving what it carries along; then rebuild. Refused moves change nothing.
  void MoveSail(QTreeWidgetItem* SailNode, QTreeWidgetItem* MastNode);
  void MoveMast(QTreeWidgetItem* MastNode, QTreeWidgetItem* TargetNode);
  // Shows the property panel of the selected node's kind, filled for it.
  void ShowSelectedPanel();

  bool DraggingSail = false;  // a sail or mast node is being dragged
  QMenu* poptreeShip;
  QAction* popNewmast;
  QMenu* popNewsail;
  QAction* popCourse;
  QAction* popSquaresail;
  QAction* N3;
  QAction* popGaffsail;
  QAction* popLateenSail;
  QAction* popStaysail;
  QAction* popJib;
  QAction* N2;
  QAction* popDelete;

 private:
  void CreateTreeEditor();
  // The popup of the selected node at `globalPos`, with its items enabled for the node's kind.
  void PopupTreeMenu(const QPoint& globalPos);
  void AddNewSail(int Kind);
  // Rebuilds the 3D ship, refreshes the overlays and the selected node's panel, records `what`.
  void ShowTreeEdit(const QString& what);

 public slots:

  // --- Property panels (ShipPanels.cpp, PropertyPanels.cpp)
  // ShowPanel fills a panel from the part of the selected node. A processed edit writes only its
  // own field into that part (typed text reaches the model only once committed and within the
  // field's range), rebuilds what the change needs, fills the panel again and records an undo step.
  void OnHullChange(QObject* Sender);
  void OnMastChange(QObject* Sender);
  void OnTrimMast(QObject* Sender);
  void OnSailChange(QObject* Sender);
  void OnTrimSail(QObject* Sender);
  void seGroupChange(QObject* Sender);
  void OnRudderChange(QObject* Sender);

 public:
  bool TrimOnly = false;  // the mast or sail change being run only moves or turns its part
  // Hull panel
  QSpinBox* seLength;
  QSpinBox* seWidth;
  QSpinBox* seHeight;
  QSpinBox* seThickness;
  QSlider* tbShape;
  QSlider* tbSternway;
  QSpinBox* seBallast;
  QSpinBox* seStores;
  QSpinBox* seStructure;
  QSpinBox* seNbDecks;
  QSpinBox* seNbGuns;
  QSpinBox* seArmament;
  // Rudder panel
  QSpinBox* seRudderArea;
  QLabel* lblRudderArea;
  // Mast panel
  QSpinBox* seMastLength;
  QSpinBox* seDiametre;
  QSpinBox* seMastAngle;
  QSpinBox* seMastPositionX;
  QSpinBox* seMastPositionZ;
  // Sail panel
  QLineEdit* edSailType;
  QSpinBox* seSailHeight;
  QLabel* lblSailHeadWidth;
  QSpinBox* seSailHeadWidth;
  QSpinBox* seSailFootWidth;
  QSpinBox* seSailPositionX;
  QSpinBox* seSailPositionZ;
  QLabel* lblNbReefs;
  QSpinBox* seNbReefs;
  QSpinBox* seGroup;
  QLineEdit* edArea;

 public slots:

  // --- Plan drawings (PlanDrawings.cpp)
  // Draws the views, top to bottom, into imPlan, sized to scrPlan; highlights Part where the view
  // shows it. A sail without the rig view leaves the image as it was.
  void DrawPlans(const QList<tPlanView>& Views, const tShipPart* Part);
  // File > Export plans...: the plans shown, as a PNG image, an SVG drawing or a PDF page.
  void Exportplans1Click();
 public:
  QAction* Exportplans1 = nullptr;        // enabled while plans are shown
  QFileDialog* dlgExportPlans = nullptr;  // made at the first export
 private:
  // Adds "Export plans..." to the File menu after "Save ship as...".
  void CreatePlanExport();
  bool PlansShown() const;
  // The part the shown plans highlight, while it still belongs to the ship.
  const tShipPart* ShownPlanPart() const;
  // Draws the shown plans again when scrPlan changes size, so that they keep filling it.
  void RefitPlans();
  QList<tPlanView> mPlanViews;           // what DrawPlans last drew
  const tShipPart* mPlanPart = nullptr;  // compared only: the part may be gone since
  tPlanFrame mPlanFrame;                 // its size
  QObject* mPlanRefit = nullptr;         // watches scrPlan's size; owned by it
 public slots:

  // --- Trajectory export (TrajectoryExport.cpp)
  // File > Export trajectory...: every frame run since the last Reset (or the ship shown), as
  // the CSV of `velaquin-cli simulate --csv`.
  void Exporttrajectory1Click();
 public:
  QAction* Exporttrajectory1 = nullptr;          // enabled while a run is recorded
  QFileDialog* dlgExportTrajectory = nullptr;    // made at the first export
  tTrajectoryRecord TrajectoryRecord;            // the frames of the run, bounded
 private:
  // Adds "Export trajectory..." to the File menu after the other exports.
  void CreateTrajectoryExport();
  // Records the state after a running frame of `SimulatedTime` seconds.
  void RecordTrajectoryFrame(double SimulatedTime);
  // A new run begins: Reset, or another ship shown.
  void ClearTrajectoryRecord();
 public slots:

  // --- Polar diagrams (PolarDialog.cpp)
  // "Polar diagram..." in the Simulation menu: a dialog computing the polar of a copy of the
  // current ship in the background. One dialog at a time: a new one replaces the open one.
  void PolarDiagram1Click();
 public:
  QAction* PolarDiagram1 = nullptr;
  QPointer<tPolarDialog> dlgPolar;  // deletes itself when closed
 public slots:

  // --- Edit history, unsaved changes, recovery and kept settings (ShipEdits.cpp,
  //     ShipRecovery.cpp, WindowSettings.cpp)
  // Records a change the user has just made to the ship as one undo step named `what` (the
  // menu shows "Undo <what>"). Consecutive steps with the same non-empty `mergeKey` (a part and
  // a field) merge into one.
  void RecordShipEdit(const QString& what, const QString& mergeKey = {});
  // True when the current ship may be replaced or the window closed: nothing unsaved, or the
  // user saved ("Save changes to ...?" answered Save and the save succeeded) or discarded it.
  bool MaybeSaveChanges();
  // Loads a file the user chose (menu, recent files, command line, drop): the caption, the save
  // file name and the recent files follow it. False, after the error box, when it cannot be read.
  bool OpenShipFile(const QString& fileName);
  void OpenRecentFile(const QString& fileName);

 public:
  QUndoStack* UndoStack;  // the ship's edits; clean while the ship is as last loaded, saved or made
  QMenu* Edit1;
  QAction* Undo1;
  QAction* Redo1;
  tRecentFiles* RecentFiles;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateLayout();
  void CreateActions();
  void CreateMenu();
  // The controls of the "3D view", "Situation" and "Simulation" pages, the frame clock and the
  // trajectory timer, wired to their handlers (SimulationPages.cpp). Needs the actions.
  void CreateSimulationPages();
  void CreateCameraControls();  // Cameras.cpp
  void InstallViewerInput();    // ViewerInput.cpp
  // Ends mouse-look (pointer shown, clock back to the running state); also when the button's
  // release never comes because the window lost the mouse or the focus.
  void EndMouseLook();
  bool IsTrackingCamera() const;
  // The trim and rudder keys: 1 2 3, Q W E, A S D, C X Y (up, zero, down).
  void MoveTrimBar(const QKeyEvent& Key);
  QFileDialog& OpenShipDialog();
  QFileDialog& SaveShipDialog();

  // RecreateShip with a given ship: the tree is emptied, the old ship and its 3D object are
  // freed (the window's cameras and vectors taken off it first), and an empty 3D object made.
  void ReplaceShip(std::unique_ptr<tShip> ship);
  // Shows the ship that has just replaced the old one: builds its 3D object, hangs the cameras
  // on it, fills the tree and the manoeuvre lists.
  void ShowNewShip();
  void SelectRootAndShowShipPanel();
  // Enables what acts on the ship and shows the "no ship" offer, by ShipAttached().
  void UpdateShipCommands();
  bool SaveShipTo(const QString& fileName);
  void ShowFileError(const std::exception& error);
  // "Velaquin - " and the name.
  void SetShipCaption(const QString& name);
  void WriteReport();

  // --- Property panels (PropertyPanels.cpp)
  void CreatePropertyPanels();
  void FillHullPanel(const tHull& hull);
  void FillRudderPanel(const tRudder& rudder);
  void FillMastPanel(const tMast& mast);
  void FillSailPanel(const tSail& sail);
  // The part the edits of Panel may change: the selected node's part when Panel shows it, else
  // none (a stale panel never writes into another part).
  tShipPart* EditedPart(const QGroupBox* Panel) const;
  const tShipPart* mPanelPart = nullptr;  // the part the shown panel was filled from; not owned

  // Simulation and overlays
  // Moves the ship by `SimulatedTime` (s) while running, in sub-steps, then its pose and the
  // instruments: the body of every frame and of Step.
  void AdvanceSimulation(double SimulatedTime);
  QSlider* TrimBar(int row) const;
  QComboBox* TrimList(int row) const;
  QLabel* TrimLabel(int row) const;
  void SetTrimTarget(QSlider* bar, int target);
  // Enables each trim bar whose row targets something.
  void UpdateTrimBars();
  // The sail the list's entry refers to, when it is one of the current ship's sails.
  tSail* ListedSail(const QComboBox& list, int index) const;
  // The sail group of a group entry, when the current ship has it; -1 otherwise.
  int ListedGroup(const QComboBox& list, int index) const;
  void UpdateSailColours();
  bool mVelicDefined = true;  // false for a ship without sail area: no velic centre

  tPrompter* mPrompter;
  std::unique_ptr<tPrompter> mOwnPrompter;
  QString mSaveFileName;

  // --- Edit history, recovery and kept settings
  void CreateEditHistory();
  void CreateRecentFiles();
  // Starts a new history at the ship now shown: an empty, clean stack.
  void ResetEditHistory();
  // Shows the ship of a file text from the history in place of the current one, keeping the
  // motion, the rudder and the trims, the selected node and its panel.
  void RestoreShipText(const std::string& text);
  void OnCleanChanged(bool clean);
  // Offers a ship left by a run that did not close; true when it was recovered and is shown.
  bool RecoverLeftShip();
  void WriteRecoveryFile();
  void DiscardRecoveryFile();
  void RestoreWindowSettings();
  void SaveWindowSettings() const;
  // Sets the folder the file dialogs open in, remembered from the last file chosen.
  void PrepareFileDialog(QFileDialog& dialog) const;
  void RememberFolder(const QString& fileName);
  friend class tShipEditCommand;

  QString mOpenFile;
  std::string mShipText;  // the file text of the ship now shown; empty while unknown
  bool mRestoring = false;
  int mEditCount = 0;
  std::unique_ptr<tShipRecovery> mRecovery;
  QTimer* mRecoveryTimer = nullptr;
  bool mRecoveryErrorShown = false;
  QString mLastFolder;
  std::unique_ptr<tPointer> mViewerPointer;
  int mWheelRemainder = 0;  // eighths of a degree not yet turned into wheel steps
  // The 3D view's event filter; goes before the members it uses, not with the widgets.
  std::unique_ptr<QObject> mViewerInputHook;
};
