#pragma once
// TdlgShipViewer: the main window. It makes the ship document and the parts of the window, lays
// their widgets out, builds the menus from their actions and wires the parts together; it does
// no work of its own beyond the caption, the Edit menu, the window's settings and closing.
//
//   part                 folder     owns
//   tShipDocument        document/  the ship, its file, modified state, undo history, recovery file
//   tFileCommands        shell/     the File menu's ship commands, start-up, unsaved-changes question
//   tTreeEditor          design/    the ship tree treeShip and its popup menu
//   tPropertyPanels      design/    the "Ship" page: the hull, rudder, mast, sail and ship panels
//   tPlanDrawings        design/    the "Plan" page: the drawings or the report, Export plans...
//   tShipView            view/      the 3D view, the scene and the ship object, the "&Options" overlays
//   tCameras             view/      the cameras, the "&Camera" group, mouse-look, wheel and keys
//   tSimulationControl   sailing/   Run/Stop/Step/Reset, the "Situation" and "Simulation" pages,
//                                   the frame clock, the trajectory, Export trajectory..., Polar diagram...
//   tSailsPanel          sailing/   the "Sails" page: every sail group's trim and reef state
//   tHelpMenu            shell/     the Help menu: Keys and mouse, User guide, About Velaquin
//
// Parts read the ship from the document and report their edits to it; the document's signals
// (ShipReplaced, ShipChanged) keep the others in step. The few calls between parts go through
// the window's wiring: a tree selection shows its panel, a key of the view that is no camera key
// moves a trim bar, mouse-look holds the frame clock.
//
// The user is asked through a tPrompter (message boxes, file dialogs), so that tests can answer.

#include <QMainWindow>
#include <QString>
#include <memory>

#include "DialogFolder.h"

class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QSplitter;
class QTabWidget;
class tCameras;
class tFileCommands;
class tHelpMenu;
class tPlanDrawings;
class tPrompter;
class tPropertyPanels;
class tSailsPanel;
class tShipDocument;
class tShipView;
class tSimulationControl;
class tTreeEditor;

class TdlgShipViewer : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int BottomPagesHeight = 121;  // px, the pages' height at the first start and their least
  // `prompter` asks the user (not owned; null: the real message boxes and file dialogs). The
  // window is built and FormCreate runs before the constructor returns.
  // `openFile`, when given, is opened at start-up instead of the start-up ship. `sampleFolder`:
  // the sample ships offered by File > Open sample ship and at start-up (empty: none).
  explicit TdlgShipViewer(tPrompter* prompter = nullptr, QWidget* parent = nullptr, const QString& openFile = {},
                          const QString& sampleFolder = {});
  ~TdlgShipViewer() override;

  // The parts, for the tests and benchmarks that drive them.
  tShipDocument& Document() const { return *mDocument; }
  tFileCommands& Files() const { return *mFiles; }
  tTreeEditor& Tree() const { return *mTree; }
  tPropertyPanels& Panels() const { return *mPanels; }
  tPlanDrawings& Plans() const { return *mPlans; }
  tShipView& View() const { return *mView; }
  tCameras& Cameras() const { return *mCameras; }
  tSimulationControl& Simulation() const { return *mSimulation; }
  tHelpMenu& Help() const { return *mHelp; }
  tSailsPanel& Sails() const { return *mSails; }

 public slots:
  // The start-up: the ship left by a run that did not close, the file named on the command line,
  // the start-up ship or New ship; then the ship's node and panel.
  void FormCreate();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateLayout();
  void CreateParts();
  void CreateMenus();
  void WireParts();
  // "Brig.ship - Velaquin", with the modified mark: the file's name, or the ship's while it has
  // no file; "Velaquin" without a ship.
  void UpdateCaption();
  void OnShipReplaced();
  void RestoreWindowSettings();
  void SaveWindowSettings() const;

  std::unique_ptr<tPrompter> mOwnPrompter;
  tPrompter* mPrompter;
  QString mOpenFile;
  QString mSampleFolder;
  tDialogFolder mDialogFolder;

  // The frame: the tree left, the upper pages right, the lower pages below both.
  QWidget* Panel2;
  QSplitter* Splitter1;  // the tree beside the views
  QSplitter* Splitter2;  // the tree and views above the pages
  QTabWidget* PageControl1;
  QWidget* tab3D;
  QWidget* tabPlan;
  QTabWidget* PageControl2;
  QWidget* tabShip;
  QWidget* tab3DView;
  QWidget* tabEnvironment;
  QWidget* tabSimulation;
  QWidget* tabSails;
  QMenu* File1;
  QMenu* Edit1;
  QMenu* Simulation1;
  QMenu* Camera1;
  QAction* Undo1;
  QAction* Redo1;

  // Declared in the order they are made; freed in the reverse order, the document last.
  std::unique_ptr<tShipDocument> mDocument;
  std::unique_ptr<tShipView> mView;
  std::unique_ptr<tCameras> mCameras;
  std::unique_ptr<tPlanDrawings> mPlans;
  std::unique_ptr<tTreeEditor> mTree;
  std::unique_ptr<tPropertyPanels> mPanels;
  std::unique_ptr<tSimulationControl> mSimulation;
  std::unique_ptr<tSailsPanel> mSails;
  std::unique_ptr<tFileCommands> mFiles;
  std::unique_ptr<tHelpMenu> mHelp;
};
