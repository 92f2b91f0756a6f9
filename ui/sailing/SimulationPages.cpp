// The controls of the pages "Situation" (wind and motion) and "Simulation" (Run, Stop, Step,
// Reset, the manoeuvre rows and the rudder feedback), the frame clock and the trajectory timer,
// each wired to its handler.

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "FrameClock.h"
#include "NamedWidget.h"
#include "PageLayout.h"
#include "NeedleGauge.h"
#include "SceneViewer.h"
#include "ShipView.h"
#include "SimulationControl.h"

namespace {

// Builds a horizontal bar that starts at 0, so its range has to hold 0, or Qt would move the start
// to the nearer end. No handler is connected yet, so setValue here runs nothing.
QSlider* AddBar(const char* name, int minimum, int maximum, int pageStep, int tickStep) {
  auto* bar = Named<QSlider>(name, Qt::Horizontal);
  bar->setRange(minimum, maximum);
  bar->setPageStep(pageStep);
  bar->setSingleStep(1);
  bar->setTickInterval(tickStep);
  bar->setTickPosition(QSlider::NoTicks);
  bar->setValue(0);
  bar->setMinimumWidth(60);
  return bar;
}

// A value label wide enough for its longest text, so that the bars do not jump as it changes.
QLabel* AddValueLabel(const char* name, const QString& initial, const QString& widest) {
  // The width is measured in the label's own font, plus 2 pixels to spare. It is a minimum: a text
  // longer than `widest` would still widen the label and shift the bar.
  auto* label = Named<QLabel>(name, initial);
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 2);
  return label;
}

// One row of a Situation group: caption, bar, value label.
void AddSituationRow(QGridLayout& grid, int row, int column, const QString& caption, QSlider* bar, QLabel* value) {
  // A row fills three grid columns from `column` on, so a second block in the same grid starts at
  // column + 3. The bar's column alone stretches and takes the spare width. The buddy lets a "&"
  // letter in the caption move the focus to the bar.
  auto* label = new QLabel(caption);
  label->setBuddy(bar);
  grid.addWidget(label, row, column);
  grid.addWidget(bar, row, column + 1);
  grid.addWidget(value, row, column + 2);
  grid.setColumnStretch(column + 1, 1);
}

// The default action gives the button its text, icon, enabled and checked state and follows later
// changes. That is why the icons may be set on the actions, and why the button of a checked action
// shows down.
QToolButton* AddCommandButton(const char* name, QAction* action) {
  auto* button = Named<QToolButton>(name);
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

}  // namespace

// The order matters: the actions come before the buttons that show them, and start values are set
// before the handlers are connected, so building the pages does not run a handler for a half-made
// page.
void tSimulationControl::CreatePages(QWidget& situationPage, QWidget& simulationPage) {
  const auto action = [this](const char* name, const QString& caption, const QKeySequence& shortcut) {
    auto* result = Named<QAction>(name, caption, this);
    result->setShortcut(shortcut);
    result->setProperty("category", QStringLiteral("Simulation"));
    return result;
  };
  acRun = action("acRun", QStringLiteral("&Run"), Qt::Key_F9);
  acStop = action("acStop", QStringLiteral("&Stop"), Qt::Key_F10);
  acStep = action("acStep", QStringLiteral("Ste&p"), Qt::Key_F8);
  acReset = action("acReset", QStringLiteral("R&eset"), QKeySequence(Qt::CTRL | Qt::Key_F9));
  // Stops a run or runs on, as the user presses it again; Space does the same from the view or a
  // sailing control.
  acPause = action("acPause", QStringLiteral("P&ause"), Qt::Key_Pause);
  // Run and Stop are one radio group; Stop is down at start.
  auto* runGroup = new QActionGroup(this);
  // A QActionGroup is exclusive by default: checking one of the two unchecks the other, and
  // pressing the one that is down cannot lift it.
  for (QAction* a : {acRun, acStop}) {
    a->setCheckable(true);
    runGroup->addAction(a);
  }
  // setChecked emits toggled but not triggered, so this marks the state without running
  // acStopExecute.
  acStop->setChecked(true);
  PolarDiagram1 = Named<QAction>("PolarDiagram1", QStringLiteral("Polar diagram..."), this);
  connect(PolarDiagram1, &QAction::triggered, this, &tSimulationControl::PolarDiagram1Click);
  Exporttrajectory1 = Named<QAction>("Exporttrajectory1", QStringLiteral("Export &trajectory..."), this);
  connect(Exporttrajectory1, &QAction::triggered, this, &tSimulationControl::Exporttrajectory1Click);
  // RecordTrajectoryFrame enables it at the first frame of a run, and ClearTrajectoryRecord
  // disables it again.
  Exporttrajectory1->setEnabled(false);

  // Measuring texts for the labels, at least as long as what the bars can reach: angles run to 360
  // or from -90 to 90, speeds from -15 to 30.
  const QString degrees = QStringLiteral("-360 \u00B0");
  const QString speed = QStringLiteral("-15 m/s");

  // --- "Situation": the wind, and the ship's motion in two columns
  auto* situation = new QHBoxLayout(&situationPage);
  Tighten(*situation);
  grpWind = Named<QGroupBox>("grpWind", QStringLiteral("&Wind"));
  auto* wind = new QGridLayout(grpWind);
  Tighten(*wind);
  // Both 0 and 360 can be picked and mean the same direction. Paging moves the bar by 15 degrees,
  // an arrow key by 1.
  tbWindDir = AddBar("tbWindDir", 0, 360, 15, 15);
  tbWindSpeed = AddBar("tbWindSpeed", 0, 30, 1, 1);
  lblWindDir = AddValueLabel("lblWindDir", QStringLiteral("0\u00B0"), degrees);
  lblWindSpeed = AddValueLabel("lblWindSpeed", QStringLiteral("0 m/s"), speed);
  AddSituationRow(*wind, 0, 0, QStringLiteral("Direction:"), tbWindDir, lblWindDir);
  AddSituationRow(*wind, 1, 0, QStringLiteral("Speed:"), tbWindSpeed, lblWindSpeed);
  cbPhysics = Named<QComboBox>("cbPhysics");
  cbPhysics->setToolTip(QStringLiteral("The physics model the ship sails by: simple, or calibrated against sailed replicas"));
  // The model travels as the item's data, cast to int, so the order of the entries carries no
  // meaning. Whoever looks an entry up or reads it back must use the same cast, as findData does
  // below.
  for (const tPhysicsModel model : PhysicsModels)
    cbPhysics->addItem(QString::fromLatin1(PhysicsModelName(model)), static_cast<int>(model));
  cbPhysics->setCurrentIndex(cbPhysics->findData(static_cast<int>(DefaultPhysicsModel)));
  auto* physicsCaption = new QLabel(QStringLiteral("&Physics:"));
  physicsCaption->setBuddy(cbPhysics);
  wind->addWidget(physicsCaption, 2, 0);
  wind->addWidget(cbPhysics, 2, 1, 1, 2);
  // The empty row 3 takes the spare height and keeps the rows above it together at the top.
  wind->setRowStretch(3, 1);
  // Connected after the default is selected, so that choice does not count as a change by the
  // user.
  connect(cbPhysics, &QComboBox::currentIndexChanged, this, &tSimulationControl::OnEnvironmentChange);

  grpShipMotion = Named<QGroupBox>("grpShipMotion", QStringLiteral("&Ship"));
  auto* motion = new QGridLayout(grpShipMotion);
  Tighten(*motion);
  motion->setHorizontalSpacing(6);
  tbSpeedX = AddBar("tbSpeedX", -15, 15, 1, 1);
  tbSpeedY = AddBar("tbSpeedY", -15, 15, 1, 1);
  tbHeading = AddBar("tbHeading", 0, 360, 15, 15);
  tbHeel = AddBar("tbHeel", -90, 90, 15, 5);
  tbSpeedR = AddBar("tbSpeedR", -15, 15, 1, 1);
  lblSpeedX = AddValueLabel("lblSpeedX", QStringLiteral("0 m/s"), speed);
  lblSpeedY = AddValueLabel("lblSpeedY", QStringLiteral("0 m/s"), speed);
  lblHeading = AddValueLabel("lblHeading", QStringLiteral("0\u00B0"), degrees);
  lblHeel = AddValueLabel("lblHeel", QStringLiteral("0\u00B0"), degrees);
  lblSpeedR = AddValueLabel("lblSpeedR", QStringLiteral("0 \u00B0/s"), QStringLiteral("-15 \u00B0/s"));
  // Two blocks share the grid: columns 0 to 2 hold speed, leeway and rotation, columns 3 to 5
  // heading and heel. A new row must stay above row 3, which is the stretch.
  AddSituationRow(*motion, 0, 0, QStringLiteral("Speed:"), tbSpeedX, lblSpeedX);
  AddSituationRow(*motion, 1, 0, QStringLiteral("&Leeway:"), tbSpeedY, lblSpeedY);
  AddSituationRow(*motion, 2, 0, QStringLiteral("&Rotation:"), tbSpeedR, lblSpeedR);
  AddSituationRow(*motion, 0, 3, QStringLiteral("Heading:"), tbHeading, lblHeading);
  AddSituationRow(*motion, 1, 3, QStringLiteral("&Heel:"), tbHeel, lblHeel);
  motion->setRowStretch(3, 1);
  for (QSlider* bar : {tbWindDir, tbWindSpeed, tbSpeedX, tbSpeedY, tbHeading, tbHeel, tbSpeedR})
    connect(bar, &QSlider::valueChanged, this, &tSimulationControl::OnEnvironmentChange);
  // The groups were made without a parent. Adding them to the page's layout makes them children of
  // the page, which then deletes them. The width is shared 2 to 5.
  situation->addWidget(grpWind, 2);
  situation->addWidget(grpShipMotion, 5);

  // --- "Simulation": the commands, the manoeuvre rows and the rudder feedback
  acRun->setIcon(simulationPage.style()->standardIcon(QStyle::SP_MediaPlay));
  acStop->setIcon(simulationPage.style()->standardIcon(QStyle::SP_MediaStop));
  acStep->setIcon(simulationPage.style()->standardIcon(QStyle::SP_MediaSkipForward));
  acReset->setIcon(simulationPage.style()->standardIcon(QStyle::SP_MediaSkipBackward));
  // The commands hang on triggered, which a press, a shortcut or trigger() emits and setChecked
  // does not, so the program can move the radio pair without running a command. Pressing Run while
  // it is down still calls acRunExecute.
  connect(acRun, &QAction::triggered, this, &tSimulationControl::acRunExecute);
  connect(acStop, &QAction::triggered, this, &tSimulationControl::acStopExecute);
  connect(acStep, &QAction::triggered, this, &tSimulationControl::acStepExecute);
  connect(acReset, &QAction::triggered, this, &tSimulationControl::acResetExecute);
  acPause->setIcon(simulationPage.style()->standardIcon(QStyle::SP_MediaPause));
  connect(acPause, &QAction::triggered, this, &tSimulationControl::acPauseExecute);

  auto* simulation = new QHBoxLayout(&simulationPage);
  Tighten(*simulation);
  auto* commands = new QGridLayout;
  commands->setSpacing(2);
  btRun = AddCommandButton("btRun", acRun);
  btStop = AddCommandButton("btStop", acStop);
  btStep = AddCommandButton("btStep", acStep);
  btReset = AddCommandButton("btReset", acReset);
  btReset->setText(QStringLiteral("Reset"));
  btPause = AddCommandButton("btPause", acPause);
  ckStaticShip = Named<QCheckBox>("ckStaticShip", QStringLiteral("Static ship"));
  ckStaticShip->setToolTip(QStringLiteral("The ship position is fixed on (0,0)"));
  cbSimulationSpeed = Named<QComboBox>("cbSimulationSpeed");
  cbSimulationSpeed->setToolTip(QStringLiteral("Simulation speed: simulated time per real second"));
  // The first entry spells out std::pair because the list's element type is deduced from it; the
  // plain braces after it could not give one. The factors are stored as doubles: at x4 a frame of
  // 0.02 s stands for 0.08 s of simulated time.
  for (const auto& [text, factor] : {std::pair{"x1/4", 0.25}, {"x1/2", 0.5}, {"x1", 1.0}, {"x2", 2.0}, {"x4", 4.0}, {"x8", 8.0}})
    cbSimulationSpeed->addItem(QString::fromLatin1(text), factor);
  // Looks for 1.0 among the factors and so selects "x1", wherever it stands in the list. The
  // handler is connected afterwards and does not run for this.
  cbSimulationSpeed->setCurrentIndex(cbSimulationSpeed->findData(1.0));
  connect(cbSimulationSpeed, &QComboBox::currentIndexChanged, this, &tSimulationControl::cbSimulationSpeedChange);
  commands->addWidget(btRun, 0, 0);
  commands->addWidget(btStop, 0, 1);
  commands->addWidget(cbSimulationSpeed, 0, 2);
  commands->addWidget(btStep, 1, 0);
  commands->addWidget(btReset, 1, 1);
  commands->addWidget(btPause, 1, 2);
  commands->addWidget(ckStaticShip, 2, 0, 1, 3);
  commands->setRowStretch(3, 1);
  // Until now `commands` had no parent, and neither had its buttons; adding it to the page's
  // layout makes them children of the page.
  simulation->addLayout(commands);

  grpManoeuvre = Named<QGroupBox>("grpManoeuvre", QStringLiteral("&Manoeuvre"));
  auto* manoeuvre = new QGridLayout(grpManoeuvre);
  Tighten(*manoeuvre);
  manoeuvre->setHorizontalSpacing(4);
  // Makes trim row `n` in grid row `row`. The last three parameters are references to the member
  // pointers, which the call fills in, so those members must not be used before it.
  const auto trimRow = [&](int row, int n, const char* listName, const char* barName, const char* labelName,
                           QComboBox*& list, QSlider*& bar, QLabel*& label) {
    list = Named<QComboBox>(listName);
    list->setEditable(false);
    list->setProperty("Tag", n);
    // The list's width follows from 8 characters, not from its longest entry, so a long sail name
    // does not squeeze the bar.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(8);
    bar = AddBar(barName, -90, 90, 15, 5);
    SetTrimTarget(bar, -1);  // until FillManoeuvreLists: the sail picked in its own list
    label = AddValueLabel(labelName, QStringLiteral("0\u00B0"), QStringLiteral("-90 \u00B0"));
    manoeuvre->addWidget(list, row, 0);
    manoeuvre->addWidget(bar, row, 1);
    manoeuvre->addWidget(label, row, 2);
    // activated comes from a choice by the user, also of the entry already shown, and not from
    // setCurrentIndex, so refilling a list does not run cbObjectChange. The capture copies the
    // pointer and stays valid after trimRow returns.
    connect(list, &QComboBox::activated, this, [this, list] { cbObjectChange(list); });
  };
  // The rows are numbered from the bottom: row 3 is at the top of the grid, row 1 just above the
  // rudder.
  trimRow(0, 3, "cbObject3", "tbObject3", "lblObject3", cbObject3, tbObject3, lblObject3);
  trimRow(1, 2, "cbObject2", "tbObject2", "lblObject2", cbObject2, tbObject2, lblObject2);
  trimRow(2, 1, "cbObject1", "tbObject1", "lblObject1", cbObject1, tbObject1, lblObject1);
  auto* rudderCaption = new QLabel(QStringLiteral("&Rudder:"));
  tbRudder = AddBar("tbRudder", -90, 90, 15, 5);
  rudderCaption->setBuddy(tbRudder);
  lblRudder = AddValueLabel("lblRudder", QStringLiteral("0\u00B0"), QStringLiteral("-90 \u00B0"));
  manoeuvre->addWidget(rudderCaption, 3, 0);
  manoeuvre->addWidget(tbRudder, 3, 1);
  manoeuvre->addWidget(lblRudder, 3, 2);
  manoeuvre->setColumnStretch(0, 2);
  manoeuvre->setColumnStretch(1, 3);
  // The row the user trims last is the one the reef keys work.
  for (int row = 1; row <= 3; ++row)
    connect(TrimBar(row), &QAbstractSlider::actionTriggered, this, [this, row] { SetKeyRow(row); });
  // Comes after the three trimRow calls, because the key row is shown on its list, which must
  // exist.
  SetKeyRow(1);
  // valueChanged also fires when the program calls setValue, the case mFillingControls marks.
  // actionTriggered, used above for the key row, does not, so a bar moved by the program leaves
  // the key row as it is.
  connect(tbObject1, &QSlider::valueChanged, this, &tSimulationControl::tbObject1Change);
  connect(tbObject2, &QSlider::valueChanged, this, &tSimulationControl::tbObject2Change);
  connect(tbObject3, &QSlider::valueChanged, this, &tSimulationControl::tbObject3Change);
  connect(tbRudder, &QSlider::valueChanged, this, &tSimulationControl::tbRudderChange);
  simulation->addWidget(grpManoeuvre, 1);

  // The gauge is named for what it shows: the rate of turn the rudder gives.
  grpRudderFeedback = Named<QGroupBox>("grpRudderFeedback", QStringLiteral("Rate of turn"));
  grpRudderFeedback->setToolTip(QStringLiteral("Rudder feedback: the ship's rate of turn, full deflection at 1.25 \u00B0/s"));
  auto* feedback = new QVBoxLayout(grpRudderFeedback);
  Tighten(*feedback);
  ggRudderFeedback = Named<tNeedleGauge>("ggRudderFeedback");
  // The tooltip ties the ends of this range to 1.25 °/s, so a change of range or scale has to
  // change that text as well.
  ggRudderFeedback->SetRange(-1000, 1000);
  feedback->addWidget(ggRudderFeedback);
  grpRudderFeedback->setFixedWidth(110);
  simulation->addWidget(grpRudderFeedback);

  // --- The frame clock and the trajectory timer
  Cadencer = new tCadencer(this);
  Cadencer->setObjectName(QStringLiteral("Cadencer"));
  // A pause of 5 ms a frame allows at most 1000 / 5 = 200 frames a second.
  Cadencer->SleepLength = 5;      // ms
  Cadencer->SetMaxDeltaTime(1.0);  // s
  // The clock takes the viewer from mView here, so the view must have made it before the pages are
  // built.
  Cadencer->SetViewer(mView.glsViewer);
  connect(Cadencer, &tCadencer::Progress, this, &tSimulationControl::CadencerProgress);
  TimerTrajectory = new QTimer(this);
  TimerTrajectory->setObjectName(QStringLiteral("TimerTrajectory"));
  TimerTrajectory->setInterval(5000);  // ms
  connect(TimerTrajectory, &QTimer::timeout, this, &tSimulationControl::TimerTrajectoryTimer);
  // The timer ticks from here on, before any run has begun, so its handler is also called while
  // the simulation is stopped.
  TimerTrajectory->start();
}
