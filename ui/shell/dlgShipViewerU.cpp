/*
 * Builds the main window in a fixed order and then leaves it to signals. The layout makes empty
 * pages, the parts fill them, the menus take the parts' actions, and the wiring joins the parts;
 * only then is the first ship loaded and the stored settings applied. Each step uses pointers set
 * by the one before, so the steps cannot change places. Afterwards the document's signals keep the
 * caption and the modified mark current. Closing asks about unsaved changes first, then stores the
 * settings and drops the recovery file.
 */
#include "dlgShipViewerU.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include "Cameras.h"
#include "FieldUndoKeys.h"
#include "FileCommands.h"
#include "HelpMenu.h"
#include "FrameClock.h"
#include "NamedWidget.h"
#include "PlanDrawings.h"
#include "Prompter.h"
#include "PropertyPanels.h"
#include "SailsPanel.h"
#include "ShipDocument.h"
#include "ShipView.h"
#include "ShownText.h"
#include "SimulationControl.h"
#include "Text1252.h"
#include "TreeEditor.h"

namespace {

// The location depends on the organization and application names, which main sets before it makes
// the window. When Qt finds no location the result stays empty, since appending to it would give
// "/recovery" at the root of the file system.
QString RecoveryFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return data.isEmpty() ? QString() : data + QStringLiteral("/recovery");
}

// The Edit menu's undo or redo action: named after the step it would undo or redo.
QAction* HistoryAction(QUndoStack& stack, bool undo, const char* name, const QString& prefix, QObject* parent) {
  auto* action = Named<QAction>(name, prefix, parent);
  // Captured by value, because the connection calls this long after the function has returned.
  // With the prefix "&Undo" a step called "Move mast" gives "&Undo Move mast"; an empty step gives
  // the bare prefix.
  const auto show = [action, prefix](const QString& step) {
    action->setText(step.isEmpty() ? prefix : prefix + QLatin1Char(' ') + step);
  };
  if (undo) {
    QObject::connect(&stack, &QUndoStack::canUndoChanged, action, &QAction::setEnabled);
    QObject::connect(&stack, &QUndoStack::undoTextChanged, action, show);
    // The stack signals only changes, so the state at creation has to be read once here.
    action->setEnabled(stack.canUndo());
  } else {
    QObject::connect(&stack, &QUndoStack::canRedoChanged, action, &QAction::setEnabled);
    QObject::connect(&stack, &QUndoStack::redoTextChanged, action, show);
    action->setEnabled(stack.canRedo());
  }
  return action;
}

}  // namespace

TdlgShipViewer::TdlgShipViewer(tPrompter* prompter, QWidget* parent, const QString& openFile, const QString& sampleFolder)
    : QMainWindow(parent), mPrompter(prompter), mOpenFile(openFile), mSampleFolder(sampleFolder) {
  // Settled before CreateParts, which hands *mPrompter to several parts by reference.
  if (!mPrompter) {
    mOwnPrompter = std::make_unique<tDialogPrompter>();
    mPrompter = mOwnPrompter.get();
  }
  setObjectName(QStringLiteral("dlgShipViewer"));
  setWindowTitle(QStringLiteral("Velaquin[*]"));  // "[*]": where the modified mark shows
  CreateLayout();
  CreateParts();
  CreateMenus();
  WireParts();
  setAcceptDrops(true);
  // The size and place of a first start; CreateLayout reckons its splitter sizes from the same 763
  // by 655.
  resize(763, 655);
  move(243, 104);
  FormCreate();
  // Last, so that stored geometry replaces the defaults above, the clicked check boxes find their
  // handlers connected, and the stored physics model reaches a ship already loaded. Without a
  // stored splitter state it also reads the window's width, which resize has set by now.
  RestoreWindowSettings();
}

// Defaulted here and not in the header, where the parts are only forward-declared: unique_ptr
// needs the complete types to delete them.
TdlgShipViewer::~TdlgShipViewer() = default;

void TdlgShipViewer::CreateLayout() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setCentralWidget(central);

  // Above, the tree and the views; below, the pages, which the user may pull taller (the
  // Frigate's Sails page has 19 rows).
  Splitter2 = Named<QSplitter>("Splitter2", Qt::Vertical);
  // The 6 px of the handle are taken off again wherever the sizes of a splitter are set below.
  Splitter2->setHandleWidth(6);
  Splitter2->setChildrenCollapsible(false);
  layout->addWidget(Splitter2, 1);

  Splitter1 = Named<QSplitter>("Splitter1", Qt::Horizontal);
  Splitter1->setHandleWidth(6);
  Splitter1->setChildrenCollapsible(false);
  Splitter2->addWidget(Splitter1);

  // Left: the ship tree.
  Panel2 = Named<QWidget>("Panel2");
  Splitter1->addWidget(Panel2);

  // Right: the 3D view and the plan.
  PageControl1 = Named<QTabWidget>("PageControl1");
  Splitter1->addWidget(PageControl1);
  // Extra width goes to the views, while the tree keeps its own.
  Splitter1->setStretchFactor(1, 1);
  // 121 for the tree, 636 for the views and 6 for the handle make 763. RestoreWindowSettings
  // replaces this split later.
  Splitter1->setSizes({121, 763 - 121 - 6});
  tab3D = Named<QWidget>("tab3D");
  PageControl1->addTab(tab3D, QStringLiteral("3D view"));
  tabPlan = Named<QWidget>("tabPlan");
  PageControl1->addTab(tabPlan, QStringLiteral("Plan"));

  // Bottom, full width: the property panels and the controls of the view and the simulation.
  PageControl2 = Named<QTabWidget>("PageControl2");
  PageControl2->setMinimumHeight(BottomPagesHeight);
  Splitter2->addWidget(PageControl2);
  Splitter2->setStretchFactor(0, 1);
  Splitter2->setStretchFactor(1, 0);  // a taller window gives its height to the views
  // 528 above, 121 below and 6 for the handle make 655. The menu and status bars also need room,
  // so the splitter fits these sizes to the height it really gets.
  Splitter2->setSizes({655 - BottomPagesHeight - 6, BottomPagesHeight});
  tabShip = Named<QWidget>("tabShip");
  PageControl2->addTab(tabShip, QStringLiteral("Ship"));
  tab3DView = Named<QWidget>("tab3DView");
  PageControl2->addTab(tab3DView, QStringLiteral("3D view"));
  tabEnvironment = Named<QWidget>("tabEnvironment");
  PageControl2->addTab(tabEnvironment, QStringLiteral("Situation"));
  tabSimulation = Named<QWidget>("tabSimulation");
  PageControl2->addTab(tabSimulation, QStringLiteral("Simulation"));
  tabSails = Named<QWidget>("tabSails");
  PageControl2->addTab(tabSails, QStringLiteral("Sails"));
}

// The order follows the references: each constructor is given parts that must already exist, as
// the panels need the plans and the tree. The file commands and the Help menu wait for
// CreateMenus, because they need a menu to work on.
void TdlgShipViewer::CreateParts() {
  mDocument = std::make_unique<tShipDocument>(RecoveryFolder());
  mView = std::make_unique<tShipView>(*mDocument, *tab3D, *tab3DView);
  // Shares the tab3DView page with the view: the camera group goes into the layout found there,
  // ahead of a spacer at its end.
  mCameras = std::make_unique<tCameras>(*mView, *tab3DView, *this);
  mPlans = std::make_unique<tPlanDrawings>(*mDocument, *mPrompter, *tabPlan, *this);
  mTree = std::make_unique<tTreeEditor>(*mDocument, *mPrompter, *this);
  auto* treeLayout = new QVBoxLayout(Panel2);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->addWidget(mTree->treeShip);
  mPanels = std::make_unique<tPropertyPanels>(*mDocument, *mPlans, *mTree->treeShip, *tabShip);
  mSimulation = std::make_unique<tSimulationControl>(*mDocument, *mView, *mPrompter, mDialogFolder, *tabEnvironment,
                                                     *tabSimulation, *this);
  mSails = std::make_unique<tSailsPanel>(*mDocument, *mView, *tabSails);
}

void TdlgShipViewer::CreateMenus() {
  QMenuBar* MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

  File1 = Named<QMenu>("File1", QStringLiteral("&File"), this);
  MainMenu1->addMenu(File1);
  mFiles = std::make_unique<tFileCommands>(*mDocument, *mPrompter, mDialogFolder, *File1, *this, mSampleFolder);
  // The exports after "Save ship as...".
  const QList<QAction*> items = File1->actions();
  // With "Save ship as..." at index 3 of 5, `before` is item 4 and the four actions land between
  // them in the order of the calls. If it is missing (-1) or last, `before` is null and
  // insertAction appends.
  const qsizetype after = items.indexOf(mFiles->Saveshipas1);
  QAction* before = after >= 0 && after + 1 < items.size() ? items[after + 1] : nullptr;
  File1->insertAction(before, mPlans->Exportplans1);
  File1->insertAction(before, mPlans->Exportscaled1);
  File1->insertAction(before, mPlans->Printplans1);
  File1->insertAction(before, mSimulation->Exporttrajectory1);
  connect(File1, &QMenu::aboutToShow, mPlans.get(), &tPlanDrawings::UpdateExportCommand);

  Edit1 = Named<QMenu>("Edit1", QStringLiteral("&Edit"), this);
  MainMenu1->addMenu(Edit1);
  Undo1 = HistoryAction(mDocument->UndoStack(), true, "Undo1", QStringLiteral("&Undo"), this);
  Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Redo1 = HistoryAction(mDocument->UndoStack(), false, "Redo1", QStringLiteral("&Redo"), this);
  Redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  Edit1->addActions({Undo1, Redo1});
  // The actions take their names and enabled state from the stack, but run through the document.
  connect(Undo1, &QAction::triggered, mDocument.get(), &tShipDocument::Undo);
  connect(Redo1, &QAction::triggered, mDocument.get(), &tShipDocument::Redo);

  Simulation1 = Named<QMenu>("Simulation1", QStringLiteral("&Simulation"), this);
  MainMenu1->addMenu(Simulation1);
  Simulation1->addActions({mSimulation->acRun, mSimulation->acStop, mSimulation->acStep, mSimulation->acReset});
  Simulation1->addAction(mSimulation->acPause);
  Simulation1->addSeparator();
  Simulation1->addAction(mSimulation->PolarDiagram1);

  Camera1 = Named<QMenu>("Camera1", QStringLiteral("&Camera"), this);
  MainMenu1->addMenu(Camera1);
  Camera1->addActions({mCameras->acCamFree, mCameras->acCamTracking, mCameras->acCamOnBoard});

  // Last, so that Help stays the last menu.
  const QList<tHelpMenu::tPopupMenu> popups{{QStringLiteral("Ship tree (right click)"), mTree->poptreeShip}};
  // The tree's popup menu is not on the menu bar, so it is handed over separately with a title.
  mHelp = std::make_unique<tHelpMenu>(*MainMenu1, popups, *mPrompter, *this);

  // The "no ship" offer on the Ship page runs the same two commands as the menu.
  auto* offer = new QHBoxLayout(mPanels->pnlNoShip);
  offer->addWidget(new QLabel(QStringLiteral("There is no ship yet.")));
  for (QAction* command : {mFiles->Newship1, mFiles->Loadship1}) {
    auto* button = new QToolButton;
    // The button takes its text and enabled state from the action and triggers it, so it cannot
    // drift from the menu entry.
    button->setDefaultAction(command);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    offer->addWidget(button);
  }
  offer->addStretch(1);
}

// Runs once all parts exist and before FormCreate, so that signals sent while the first ship loads
// already have their receivers.
void TdlgShipViewer::WireParts() {
  // The lambdas below that capture these names refer to the parts themselves, not to the locals,
  // and stay valid as long as the parts do.
  tPropertyPanels& panels = *mPanels;
  tSimulationControl& simulation = *mSimulation;
  // PanelRequested is connected twice; Qt calls the slots in the order of connection, so the panel
  // is shown before the plan marks the part.
  connect(mTree.get(), &tTreeEditor::PanelRequested, &panels, &tPropertyPanels::ShowSelectedPanel);
  // What is typed in a panel's field is committed (or refused) before any command goes on.
  mDocument->AddPendingEdits([&panels] { return panels.CommitPendingEdit(); });
  for (QWidget* page : {tabShip, tabEnvironment, tabSimulation}) RouteFieldUndoKeys(*page);
  // The sail plan draws the selected part red; a mast or sail clicked there or in the 3D view is selected.
  connect(mTree.get(), &tTreeEditor::PanelRequested, mPlans.get(),
          [this] { mPlans->SelectPart(NodeObject(mTree->treeShip->currentItem()).Part); });
  connect(mPlans.get(), &tPlanDrawings::PartClicked, mTree.get(), &tTreeEditor::SelectPart);
  connect(mCameras.get(), &tCameras::PartClicked, mTree.get(), &tTreeEditor::SelectPart);
  connect(panels.btRebuild, &QAbstractButton::clicked, mView.get(), &tShipView::btRebuildClick);
  connect(mCameras.get(), &tCameras::SailingKey, &simulation, &tSimulationControl::OnSailingKey);
  // On these pages the pause key works even while a button or check box has the focus. On the Ship
  // and 3D view pages it is left to the focused control.
  for (QWidget* page : {tabEnvironment, tabSimulation, tabSails}) mCameras->AddSailingControls(*page);
  // Start and end do not strictly pair: releasing a button under the tracking camera sends
  // MouseLookEnded although no look began, so HoldFrames(false) can come without a true before it.
  connect(mCameras.get(), &tCameras::MouseLookStarted, &simulation, [&simulation] { simulation.HoldFrames(true); });
  connect(mCameras.get(), &tCameras::MouseLookEnded, &simulation, [&simulation] { simulation.HoldFrames(false); });
  connect(mCameras.get(), &tCameras::FrameWanted, simulation.Cadencer, &tCadencer::FrameNow);
  // Mouse moves only ask for a frame; the turn is applied here, as the frame starts.
  connect(&simulation, &tSimulationControl::FrameStarted, mCameras.get(), &tCameras::ApplyMouseLook);
  connect(mDocument.get(), &tShipDocument::FileNameChanged, this, &TdlgShipViewer::UpdateCaption);
  // A new ship name shows in the caption only while the ship has no file; otherwise the file's
  // name stands there.
  connect(mDocument.get(), &tShipDocument::ShipChanged, this, [this](tShipChanges changes) {
    if (changes.testFlag(tShipChange::Name)) UpdateCaption();
  });
  // Trims can change from either side, so each of the two tells the other.
  connect(&simulation, &tSimulationControl::TrimsChanged, mSails.get(), &tSailsPanel::ShowTrueValues);
  connect(mSails.get(), &tSailsPanel::SailsWorked, &simulation, &tSimulationControl::ShowTrueTrims);
  connect(&simulation, &tSimulationControl::RunStatusChanged, statusBar(), [this](const QString& status) {
    if (status.isEmpty())
      statusBar()->clearMessage();
    else
      statusBar()->showMessage(status);
  });
  // Shows only where the title holds "[*]", which is why each title set in UpdateCaption carries
  // it.
  connect(mDocument.get(), &tShipDocument::ModifiedChanged, this, &QWidget::setWindowModified);
  connect(mDocument.get(), &tShipDocument::ShipReplaced, this, &TdlgShipViewer::OnShipReplaced);
  connect(mDocument.get(), &tShipDocument::Failed, this, [this](const QString& message) { mPrompter->ShowError(this, message); });
}

void TdlgShipViewer::FormCreate() {
  // The ship materials and the centre markers' points and colours are made with the scene.
  mView->OnPictureOptionsChange();
  mFiles->StartUp(mOpenFile);
  // Called directly as well, so that the caption and the "no ship" panel are right even if
  // start-up replaced no ship and sent no signal.
  OnShipReplaced();
}

void TdlgShipViewer::OnShipReplaced() {
  // Nothing is shown here when there is a ship: its panel comes through the tree's PanelRequested.
  if (!mDocument->HasShip()) mPanels->ShowNoShip();
  UpdateCaption();
}

void TdlgShipViewer::UpdateCaption() {
  // Must come first, since the ship is dereferenced below when it has no file name.
  if (!mDocument->HasShip()) {
    setWindowTitle(QStringLiteral("Velaquin[*]"));
    return;
  }
  // The file's name, as desktop editors show it; a ship saved nowhere shows its own name.
  const QString& fileName = mDocument->FileName();
  QString shown = ShownFileText(fileName.isEmpty() ? FromWindows1252(mDocument->Ship()->Name) : QFileInfo(fileName).fileName(),
                                tFileTextPart::Whole);
  // Qt reads "[*]" in a title as the modified-document mark; doubled it shows as written.
  shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  // Added after the doubling, which would otherwise turn the real mark into plain text. A file
  // "a[*].ship" becomes "a[*][*].ship[*] - Velaquin" and reads "a[*].ship - Velaquin" while
  // unmodified.
  setWindowTitle(shown + QStringLiteral("[*] - Velaquin"));
}

void TdlgShipViewer::closeEvent(QCloseEvent* event) {
  // On false the window stays open, with neither the settings stored nor the recovery file
  // dropped.
  if (!mFiles->MaybeSaveChanges()) {
    event->ignore();
    return;
  }
  SaveWindowSettings();
  // Only after the question is settled: a recovery file still there at the next start stands for a
  // run that did not close.
  mDocument->DiscardRecoveryFile();
  event->accept();
}
