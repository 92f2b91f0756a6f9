#include "dlgShipViewerU.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include "FrameClock.h"
#include "NamedWidget.h"
#include "Prompter.h"
#include "SceneViewer.h"
#include "TreeEditor.h"
#include "ShipRecovery.h"

namespace {

const QString ShipFileFilter = QStringLiteral("Ship definition file (*.ship)");
const QString ShipFileSuffix = QStringLiteral("ship");

QGroupBox* AddPropertyPanel(QGridLayout& page, const char* name, const QString& caption) {
  auto* panel = Named<QGroupBox>(name, caption);
  panel->hide();
  page.addWidget(panel, 0, 0);  // all panels share the page; one is shown at a time
  return panel;
}

}  // namespace

TdlgShipViewer::TdlgShipViewer(tPrompter* prompter, QWidget* parent, const QString& openFile)
    : QMainWindow(parent), mPrompter(prompter), mOpenFile(openFile) {
  if (!mPrompter) {
    mOwnPrompter = std::make_unique<tDialogPrompter>();
    mPrompter = mOwnPrompter.get();
  }
  setObjectName(QStringLiteral("dlgShipViewer"));
  setWindowTitle(QStringLiteral("Velaquin[*]"));  // "[*]": where the modified mark shows
  CreateLayout();
  CreateActions();
  CreateMenu();
  CreateSimulationPages();
  CreatePlanExport();
  CreateTrajectoryExport();
  CreateEditHistory();
  CreateRecentFiles();
  CreateCameraControls();
  InstallViewerInput();
  resize(763, 655);
  move(243, 104);
  FormCreate();
  RestoreWindowSettings();
}

TdlgShipViewer::~TdlgShipViewer() {
  // The viewer is a child widget and outlives the members; it must not see the scene go.
  glsViewer->SetScene(nullptr);
  // Nor may a frame or a timer tick run into a half-destroyed window.
  Cadencer->SetEnabled(false);
  TimerTrajectory->stop();
  // The stack says it leaves its clean state as it goes, when the members it would touch are gone.
  UndoStack->disconnect(this);
}

bool TdlgShipViewer::ShipAttached() const { return Ship && ShipObject && ShipObject->Ship == Ship.get(); }

void TdlgShipViewer::CreateLayout() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setCentralWidget(central);

  Splitter1 = Named<QSplitter>("Splitter1", Qt::Horizontal);
  Splitter1->setHandleWidth(6);
  Splitter1->setChildrenCollapsible(false);
  layout->addWidget(Splitter1, 1);

  // Left: the ship tree.
  Panel2 = Named<QWidget>("Panel2");
  auto* treeLayout = new QVBoxLayout(Panel2);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeShip = Named<tShipTreeWidget>("treeShip");
  treeShip->setHeaderHidden(true);
  treeShip->setColumnCount(1);
  treeShip->setIndentation(19);
  // Long names scroll sideways instead of being cut short.
  treeShip->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  treeShip->header()->setStretchLastSection(false);
  treeLayout->addWidget(treeShip);
  CreateTreeEditor();
  Splitter1->addWidget(Panel2);

  // Right: the 3D view and the plan.
  PageControl1 = Named<QTabWidget>("PageControl1");
  Splitter1->addWidget(PageControl1);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({121, 763 - 121 - 6});

  tab3D = Named<QWidget>("tab3D");
  // The focus holder of the 3D view lies under the viewer and is never seen.
  tbDummy = Named<QSlider>("tbDummy", Qt::Horizontal, tab3D);
  tbDummy->setGeometry(0, 0, 16, 16);
  tbDummy->setFocusPolicy(Qt::StrongFocus);
  glsViewer = Named<tSceneViewer>("glsViewer", tab3D);
  auto* viewLayout = new QVBoxLayout(tab3D);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  viewLayout->addWidget(glsViewer);
  glsViewer->raise();
  glsViewer->SetScene(&GLScene1.Scene);
  glsViewer->SetCamera(&GLScene1.camFree);
  glsViewer->SetBackgroundColor(tShipViewScene::BackgroundColor);
  PageControl1->addTab(tab3D, QStringLiteral("3D view"));

  tabPlan = Named<QWidget>("tabPlan");
  auto* planLayout = new QVBoxLayout(tabPlan);
  planLayout->setContentsMargins(0, 0, 0, 0);
  scrPlan = Named<QScrollArea>("scrPlan");
  scrPlan->setWidgetResizable(true);
  scrPlan->setBackgroundRole(QPalette::Base);
  auto* planContents = new QWidget;
  auto* contentsLayout = new QVBoxLayout(planContents);
  contentsLayout->setContentsMargins(0, 0, 0, 0);
  imPlan = Named<QLabel>("imPlan");
  imPlan->setMinimumHeight(150);
  imPlan->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  imPlan->hide();
  contentsLayout->addWidget(imPlan);
  mmShip = Named<QPlainTextEdit>("mmShip");
  mmShip->setReadOnly(true);
  mmShip->setFrameShape(QFrame::NoFrame);
  mmShip->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmShip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmShip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The report lines its values up with blanks and tabs: a fixed-pitch font keeps the columns.
  mmShip->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  mmShip->setTabStopDistance(8 * QFontMetricsF(mmShip->font()).horizontalAdvance(QLatin1Char(' ')));
  mmShip->hide();
  contentsLayout->addWidget(mmShip);
  scrPlan->setWidget(planContents);
  planLayout->addWidget(scrPlan);
  PageControl1->addTab(tabPlan, QStringLiteral("Plan"));

  // Bottom, full width: the property panels and the controls of the view and the simulation.
  PageControl2 = Named<QTabWidget>("PageControl2");
  PageControl2->setFixedHeight(121);
  layout->addWidget(PageControl2);

  tabShip = Named<QWidget>("tabShip");
  auto* shipPage = new QGridLayout(tabShip);
  shipPage->setContentsMargins(2, 1, 2, 1);
  grpHull = AddPropertyPanel(*shipPage, "grpHull", QStringLiteral("Hull"));
  grpShip = AddPropertyPanel(*shipPage, "grpShip", QStringLiteral("Ship"));
  grpMast = AddPropertyPanel(*shipPage, "grpMast", QStringLiteral("Mast"));
  grpSail = AddPropertyPanel(*shipPage, "grpSail", QStringLiteral("Sail"));
  grpRudder = AddPropertyPanel(*shipPage, "grpRudder", QStringLiteral("Rudder"));
  CreatePropertyPanels();
  auto* shipButtons = new QHBoxLayout(grpShip);
  btRebuild = Named<QPushButton>("btRebuild", QStringLiteral("&Rebuild 3D ship"));
  btSailGroups = Named<QPushButton>("btSailGroups", QStringLiteral("Assign sail &groups"));
  shipButtons->addWidget(btRebuild);
  shipButtons->addWidget(btSailGroups);
  shipButtons->addStretch(1);
  connect(btRebuild, &QPushButton::clicked, this, &TdlgShipViewer::btRebuildClick);
  connect(btSailGroups, &QPushButton::clicked, this, &TdlgShipViewer::btSailGroupsClick);

  pnlNoShip = Named<QWidget>("pnlNoShip");
  pnlNoShip->hide();
  shipPage->addWidget(pnlNoShip, 0, 0);
  PageControl2->addTab(tabShip, QStringLiteral("Ship"));

  tab3DView = Named<QWidget>("tab3DView");
  PageControl2->addTab(tab3DView, QStringLiteral("3D view"));
  tabEnvironment = Named<QWidget>("tabEnvironment");
  PageControl2->addTab(tabEnvironment, QStringLiteral("Situation"));
  tabSimulation = Named<QWidget>("tabSimulation");
  PageControl2->addTab(tabSimulation, QStringLiteral("Simulation"));
}

void TdlgShipViewer::CreateActions() {
  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  const auto action = [this](const char* name, const QString& caption, const QKeySequence& shortcut,
                             const QString& category) {
    auto* result = Named<QAction>(name, caption, ActionList1);
    result->setShortcut(shortcut);
    result->setProperty("category", category);
    return result;
  };
  const QString simulation = QStringLiteral("Simulation");
  acRun = action("acRun", QStringLiteral("&Run"), Qt::Key_F9, simulation);
  acStop = action("acStop", QStringLiteral("&Stop"), Qt::Key_F10, simulation);
  acStep = action("acStep", QStringLiteral("Ste&p"), Qt::Key_F8, simulation);
  acReset = action("acReset", QStringLiteral("R&eset"), QKeySequence(Qt::CTRL | Qt::Key_F9), simulation);
  // Run and Stop are one radio group; Stop is down at start.
  auto* runGroup = new QActionGroup(ActionList1);
  for (QAction* a : {acRun, acStop}) {
    a->setCheckable(true);
    runGroup->addAction(a);
  }
  acStop->setChecked(true);

  const QString camera = QStringLiteral("Camera");
  acCamFree = action("acCamFree", QStringLiteral("&Free"), Qt::Key_F2, camera);
  acCamTracking = action("acCamTracking", QStringLiteral("&Tracking"), Qt::Key_F3, camera);
  acCamOnBoard = action("acCamOnBoard", QStringLiteral("On &board"), Qt::Key_F4, camera);
  auto* cameraGroup = new QActionGroup(ActionList1);
  for (QAction* a : {acCamFree, acCamTracking, acCamOnBoard}) {
    a->setCheckable(true);
    cameraGroup->addAction(a);
  }
  acCamFree->setChecked(true);
}

void TdlgShipViewer::CreateMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

  File1 = MainMenu1->addMenu(QStringLiteral("&File"));
  File1->setObjectName(QStringLiteral("File1"));
  const auto item = [this](const char* name, const QString& caption, const QKeySequence& shortcut) {
    QAction* result = File1->addAction(caption);
    result->setObjectName(QString::fromLatin1(name));
    result->setShortcut(shortcut);
    return result;
  };
  Newship1 = item("Newship1", QStringLiteral("&New ship"), QKeySequence(Qt::CTRL | Qt::Key_N));
  Loadship1 = item("Loadship1", QStringLiteral("L&oad ship..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  Saveship1 = item("Saveship1", QStringLiteral("&Save ship..."), QKeySequence(Qt::CTRL | Qt::Key_S));
  Saveshipas1 = item("Saveshipas1", QStringLiteral("Save ship as..."), QKeySequence());
  File1->addSeparator()->setObjectName(QStringLiteral("N1"));
  Exit1 = item("Exit1", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(Newship1, &QAction::triggered, this, &TdlgShipViewer::Newship1Click);
  connect(Loadship1, &QAction::triggered, this, &TdlgShipViewer::Loadship1Click);
  connect(Saveship1, &QAction::triggered, this, &TdlgShipViewer::Saveship1Click);
  connect(Saveshipas1, &QAction::triggered, this, &TdlgShipViewer::Saveshipas1Click);
  connect(Exit1, &QAction::triggered, this, &QWidget::close);

  Simulation1 = MainMenu1->addMenu(QStringLiteral("&Simulation"));
  Simulation1->setObjectName(QStringLiteral("Simulation1"));
  Simulation1->addActions({acRun, acStop, acStep, acReset});
  Simulation1->addSeparator();
  PolarDiagram1 = Simulation1->addAction(QStringLiteral("Polar diagram..."));
  PolarDiagram1->setObjectName(QStringLiteral("PolarDiagram1"));
  connect(PolarDiagram1, &QAction::triggered, this, &TdlgShipViewer::PolarDiagram1Click);

  Camera1 = MainMenu1->addMenu(QStringLiteral("&Camera"));
  Camera1->setObjectName(QStringLiteral("Camera1"));
  Camera1->addActions({acCamFree, acCamTracking, acCamOnBoard});

  // The "no ship" offer on the Ship page runs the same two commands as the menu.
  auto* offer = new QHBoxLayout(pnlNoShip);
  auto* text = new QLabel(QStringLiteral("There is no ship yet."));
  offer->addWidget(text);
  for (QAction* command : {Newship1, Loadship1}) {
    auto* button = new QToolButton;
    button->setDefaultAction(command);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    offer->addWidget(button);
  }
  offer->addStretch(1);
}

// The file dialogs are made when first needed: building them costs more than the rest of the
// window together, and start-up needs neither.
QFileDialog& TdlgShipViewer::OpenShipDialog() {
  if (!dlgOpenShip) {
    dlgOpenShip = Named<QFileDialog>("dlgOpenShip", this, QStringLiteral("Open ship file"));
    dlgOpenShip->setAcceptMode(QFileDialog::AcceptOpen);
    dlgOpenShip->setFileMode(QFileDialog::ExistingFile);
    dlgOpenShip->setNameFilter(ShipFileFilter);
    dlgOpenShip->setDefaultSuffix(ShipFileSuffix);
  }
  return *dlgOpenShip;
}

QFileDialog& TdlgShipViewer::SaveShipDialog() {
  if (!dlgSaveShip) {
    // Qt's save dialog has no read-only box to hide; it asks before overwriting unless told not to.
    dlgSaveShip = Named<QFileDialog>("dlgSaveShip", this, QStringLiteral("Save ship file"));
    dlgSaveShip->setAcceptMode(QFileDialog::AcceptSave);
    dlgSaveShip->setFileMode(QFileDialog::AnyFile);
    dlgSaveShip->setOption(QFileDialog::DontConfirmOverwrite, false);
    dlgSaveShip->setNameFilter(ShipFileFilter);
    dlgSaveShip->setDefaultSuffix(ShipFileSuffix);
    dlgSaveShip->setSizeGripEnabled(true);
  }
  return *dlgSaveShip;
}

void TdlgShipViewer::FormCreate() {
  // The ship materials and the centre markers' points and colours are made with GLScene1, and
  // World with the window.
  OnPictureOptionsChange();
  RecreateShip();
  const QString startUpShip = QStringLiteral("Knorr.ship");
  // A ship left unsaved by a run that did not close comes first, then a file to open.
  if (RecoverLeftShip() || (!mOpenFile.isEmpty() && OpenShipFile(mOpenFile))) {
  } else if (QFileInfo::exists(startUpShip)) {
    try {
      LoadShipFile(startUpShip);
    } catch (const std::exception& error) {
      ShowFileError(error);
      Newship1Click();
    }
  } else {
    Newship1Click();
  }
  if (ShipAttached()) SelectRootAndShowShipPanel();
}
