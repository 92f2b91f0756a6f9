// The three cameras of the 3D view, the "&Camera" group with the a-loft and satellite views,
// and the view's input: mouse-look while a button is held, the wheel, and the keys.

#include "Cameras.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTextEdit>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "NamedWidget.h"
#include "SceneViewer.h"
#include "ShipView.h"
#include "ViewKeys.h"

namespace {

// The a-loft view is measured from the scene's vertical, so pressing it twice gives one view.
const QVector3D SceneVertical(0.0f, 1.0f, 0.0f);
// Seen from above, the scene's +z (the bow at heading 0) is the top of the view.
const QVector3D TopOfViewFromAbove(0.0f, 0.0f, 1.0f);

// Hands the events of the objects it watches to a function; true consumes the event.
class tEventHook final : public QObject {
 public:
  explicit tEventHook(std::function<bool(QObject*, QEvent*)> handler) : mHandler(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override { return mHandler(watched, event); }

 private:
  std::function<bool(QObject*, QEvent*)> mHandler;
};

bool IsViewKey(const QKeyEvent& key) {
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  return key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab;
}

// Where the user types: every key without Ctrl or Alt is text there.
bool IsTextEntry(const QWidget& widget) {
  if (const auto* list = qobject_cast<const QComboBox*>(&widget)) return list->isEditable();
  return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
         qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget) ||
         qobject_cast<const QKeySequenceEdit*>(&widget);
}

// The arrow, page and Home/End keys a slider, a list, a tab bar or a radio button moves by.
bool MovesBy(const QWidget& widget, int key) {
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return qobject_cast<const QAbstractSlider*>(&widget) || qobject_cast<const QAbstractScrollArea*>(&widget) ||
             qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QTabBar*>(&widget) ||
             qobject_cast<const QRadioButton*>(&widget);
    default:
      return false;
  }
}

constexpr int WheelStep = 120;  // eighths of a degree: one notch of an ordinary wheel

}  // namespace

tCameras::tCameras(tShipView& view, QWidget& optionsPage, QWidget& window)
    : mView(view), mWindow(window) {
  setObjectName(QStringLiteral("Cameras"));
  const auto action = [this](const char* name, const QString& caption, const QKeySequence& shortcut) {
    auto* result = Named<QAction>(name, caption, this);
    result->setShortcut(shortcut);
    result->setProperty("category", QStringLiteral("Camera"));
    result->setCheckable(true);
    return result;
  };
  acCamFree = action("acCamFree", QStringLiteral("&Free"), Qt::Key_F2);
  acCamTracking = action("acCamTracking", QStringLiteral("&Tracking"), Qt::Key_F3);
  acCamOnBoard = action("acCamOnBoard", QStringLiteral("On &board"), Qt::Key_F4);
  auto* cameraGroup = new QActionGroup(this);
  for (QAction* a : {acCamFree, acCamTracking, acCamOnBoard}) cameraGroup->addAction(a);
  acCamFree->setChecked(true);

  grpCamera = Named<QGroupBox>("grpCamera", QStringLiteral("&Camera"));
  auto* grid = new QGridLayout(grpCamera);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setVerticalSpacing(0);
  const auto radio = [grid](const char* name, QAction* action, int row) {
    auto* button = Named<QRadioButton>(name, action->text());
    button->setChecked(action->isChecked());
    // The buttons run the actions; what they show follows the actions (acChangeCamera).
    connect(button, &QRadioButton::clicked, action, &QAction::trigger);
    grid->addWidget(button, row, 0);
    return button;
  };
  rbCameraFree = radio("rbCameraFree", acCamFree, 0);
  rbTracking = radio("rbTracking", acCamTracking, 1);
  rbOnBoard = radio("rbOnBoard", acCamOnBoard, 2);
  btSatteliteView = Named<QPushButton>("btSatteliteView", QStringLiteral("Sa&ttelite"));
  btSkyView = Named<QPushButton>("btSkyView", QStringLiteral("a-&loft"));
  grid->addWidget(btSatteliteView, 0, 1);
  grid->addWidget(btSkyView, 1, 1);
  ckLevelHorizon = Named<QCheckBox>("ckLevelHorizon", QStringLiteral("Level hori&zon"));
  ckLevelHorizon->setToolTip(QStringLiteral("The tracking camera follows the ship's heading but not its heel"));
  grid->addWidget(ckLevelHorizon, 2, 1);
  connect(ckLevelHorizon, &QCheckBox::toggled, this, [this](bool level) {
    mView.GLScene1.SetTrackingHorizonLevel(level);
    mView.glsViewer->update();
  });
  connect(btSatteliteView, &QPushButton::clicked, this, &tCameras::btSatteliteViewClick);
  connect(btSkyView, &QPushButton::clicked, this, &tCameras::btSkyViewClick);
  for (QAction* a : {acCamFree, acCamTracking, acCamOnBoard})
    connect(a, &QAction::triggered, this, [this, a] { acChangeCamera(a); });

  // Beside the overlay options, with the room left over at the page's right end.
  auto* page = qobject_cast<QBoxLayout*>(optionsPage.layout());
  if (!page) page = new QHBoxLayout(&optionsPage);
  const int last = page->count() - 1;
  if (last >= 0 && page->itemAt(last)->spacerItem()) {
    page->insertWidget(last, grpCamera);
  } else {
    page->addWidget(grpCamera);
    page->addStretch(1);
  }
  navCamera.SetMovingObject(&mView.GLScene1.dcCamFree);

  tSceneViewer* viewer = mView.glsViewer;
  mViewerPointer = std::make_unique<tScreenPointer>(viewer);
  uiCamera = std::make_unique<tMouseLook>(navCamera, *mViewerPointer);
  uiCamera->MouseSpeed = 5.0;
  uiCamera->InvertMouse = false;
  connect(viewer, &tSceneViewer::MouseDown, this, &tCameras::glsViewerMouseDown);
  connect(viewer, &tSceneViewer::MouseMove, this, &tCameras::glsViewerMouseMove);
  connect(viewer, &tSceneViewer::MouseUp, this, &tCameras::glsViewerMouseUp);
  connect(viewer, &tSceneViewer::MouseLeave, this, &tCameras::glsViewerMouseLeave);

  QSlider* focusHolder = mView.tbDummy;
  mInputHook = std::make_unique<tEventHook>([this, viewer](QObject* watched, QEvent* event) {
    switch (event->type()) {
      case QEvent::Wheel:
        // Turns elsewhere scroll what they are over; the event goes on unhandled.
        if (watched == viewer) FormMouseWheel(static_cast<QWheelEvent*>(event));
        return false;
      case QEvent::WindowDeactivate:
      case QEvent::WindowBlocked:
      case QEvent::Hide:
        // The button's release may never come: the window lost the focus or the mouse.
        if (uiCamera->IsOn()) EndMouseLook();
        return false;
      default:
        return false;
    }
  });
  for (QObject* watched : {static_cast<QObject*>(viewer), static_cast<QObject*>(focusHolder), static_cast<QObject*>(&mWindow)})
    watched->installEventFilter(mInputHook.get());

  // The keys are taken before the focused control sees them, wherever it is in the window.
  mKeyHook = std::make_unique<tEventHook>([this, viewer, focusHolder](QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    bool acts = false;
    if (watched == viewer || watched == focusHolder) {
      // No control of the view reacts to a key itself.
      if (!IsViewKey(*key)) return false;
      acts = true;
    } else {
      // An unused key goes on from the focus to its parents: the focus alone decides.
      const auto* widget = qobject_cast<const QWidget*>(watched);
      if (!widget || widget != QApplication::focusWidget() || widget->window() != &mWindow) return false;
      acts = ActsIn(*widget, *key);
    }
    if (acts && event->type() == QEvent::KeyPress) OnKeyDown(static_cast<QKeyEvent*>(event));
    return acts;
  });
  QCoreApplication::instance()->installEventFilter(mKeyHook.get());
}

tCameras::~tCameras() {
  QCoreApplication::instance()->removeEventFilter(mKeyHook.get());
  for (QObject* watched : {static_cast<QObject*>(mView.glsViewer), static_cast<QObject*>(mView.tbDummy), static_cast<QObject*>(&mWindow)})
    watched->removeEventFilter(mInputHook.get());
}

void tCameras::AddSailingControls(QWidget& page) { mSailingPages.push_back(&page); }

bool tCameras::ActsIn(const QWidget& focus, const QKeyEvent& key) const {
  const tViewKey* entry = FindViewKey(key);
  if (!entry || IsTextEntry(focus) || MovesBy(focus, key.key())) return false;
  // Elsewhere Space presses the focused button or ticks the box.
  if (entry->Action == tViewKeyAction::Pause)
    return std::any_of(mSailingPages.begin(), mSailingPages.end(), [&focus](const QWidget* page) { return page->isAncestorOf(&focus); });
  return true;
}

bool tCameras::IsTrackingCamera() const { return acCamTracking->isChecked(); }

double tCameras::TrackingNearest() const {
  return std::max(TrackingMinDistance, static_cast<double>(mView.GLScene1.Framing().NearestTracking));
}

void tCameras::acChangeCamera(QAction* Sender) {
  Sender->setChecked(true);
  rbCameraFree->setChecked(acCamFree->isChecked());
  rbTracking->setChecked(acCamTracking->isChecked());
  rbOnBoard->setChecked(acCamOnBoard->isChecked());
  OnCameraChange();
}

void tCameras::OnCameraChange() {
  tShipViewScene& scene = mView.GLScene1;
  QVector3D seaPosition = scene.xyzSea.Position();
  seaPosition.setY(0.0f);
  scene.xyzSea.SetPosition(seaPosition);
  if (acCamFree->isChecked()) {
    mView.glsViewer->SetCamera(&scene.camFree);
    navCamera.SetMovingObject(&scene.dcCamFree);
  } else if (acCamTracking->isChecked()) {
    // The navigator keeps its rig: mouse-look still turns it, out of view.
    mView.glsViewer->SetCamera(&scene.camTracking);
  } else if (acCamOnBoard->isChecked()) {
    mView.glsViewer->SetCamera(&scene.camOnBoard);
    navCamera.SetMovingObject(&scene.dcCamOnBoard);
  }
  if (mWindow.isVisible()) mView.tbDummy->setFocus();
}

void tCameras::btSkyViewClick() {
  tShipViewScene& scene = mView.GLScene1;
  const tGLShip& ship = *mView.ShipObject;
  // Above the rig and the vector cones over it, however near the camera was.
  const float leastHeight = scene.Framing().FromAbove;  // over the ship object
  const auto raise = [&](tSceneNode& moved, const tSceneNode& centre) {
    const QVector3D offset = moved.AbsolutePosition() - centre.AbsolutePosition();
    const float needed = leastHeight - (centre.AbsolutePosition().y() - ship.AbsolutePosition().y());
    if (offset.y() > 0.0f && offset.y() < needed) moved.SetAbsolutePosition(centre.AbsolutePosition() + offset * (needed / offset.y()));
  };
  if (IsTrackingCamera()) {
    if (const tSceneNode* target = scene.camTracking.TargetObject()) {
      scene.camTracking.OrbitAround(*target, -180.0, 0.0, SceneVertical);
      raise(scene.camTracking, *target);
    }
  } else {
    tSceneNode& rig = acCamFree->isChecked() ? static_cast<tSceneNode&>(scene.dcCamFree) : scene.dcCamOnBoard;
    rig.OrbitAround(ship, -180.0, 0.0, SceneVertical);
    raise(rig, ship);
    rig.PointTo(ship, TopOfViewFromAbove);
  }
  mView.RefreshOverlays();
  mView.glsViewer->update();
  mView.tbDummy->setFocus();
}

void tCameras::btSatteliteViewClick() {
  tShipViewScene& scene = mView.GLScene1;
  const tGLShip& ship = *mView.ShipObject;
  const QVector3D high(1.0f, static_cast<float>(500.0 * ship.Scale), 0.0f);
  if (IsTrackingCamera()) {
    // Inside the body frame: above the ship, going with it, still looking at it.
    scene.camTracking.SetPosition(high);
  } else {
    // The free rig stands fixed in the scene, the on-board rig above the ship.
    tSceneNode& rig = acCamFree->isChecked() ? static_cast<tSceneNode&>(scene.dcCamFree) : scene.dcCamOnBoard;
    rig.SetPosition(high);
    rig.PointTo(ship, TopOfViewFromAbove);
  }
  mView.RefreshOverlays();
  mView.glsViewer->update();
  mView.tbDummy->setFocus();
}

void tCameras::ResetCurrentCamera() {
  tShipViewScene& scene = mView.GLScene1;
  if (acCamFree->isChecked()) {
    scene.ResetFreeRig();
  } else if (IsTrackingCamera()) {
    scene.ResetTrackingCamera();
  } else {
    scene.ResetOnBoardRig();
  }
  mView.RefreshOverlays();
  mView.glsViewer->update();
}

// --- Mouse

void tCameras::glsViewerMouseDown(QMouseEvent* Event) {
  if (!mView.ShipShown()) return;
  if (Event->button() == Qt::LeftButton) {
    mLeftPressed = true;
    mLeftPressAt = Event->position();
  }
  // Mouse-look turns the navigator's rig, which the tracking camera is not: a drag there would
  // turn the free camera out of view.
  if (IsTrackingCamera()) {
    mView.tbDummy->setFocus();
    return;
  }
  uiCamera->MouseLookOn();
  emit MouseLookStarted();  // frames run while the button is held, also when stopped
  mView.tbDummy->setFocus();
}

void tCameras::glsViewerMouseMove(QMouseEvent* /*Event*/) {
  if (!uiCamera->IsOn()) return;
  uiCamera->MouseLookStep();
  emit FrameWanted();  // the view follows the mouse without waiting for the idle loop
}

void tCameras::glsViewerMouseUp(QMouseEvent* Event) {
  const bool leftClick = Event->button() == Qt::LeftButton && mLeftPressed &&
                         (Event->position() - mLeftPressAt).manhattanLength() < QApplication::startDragDistance();
  if (Event->button() == Qt::LeftButton) mLeftPressed = false;
  if (!mView.ShipShown() && !uiCamera->IsOn()) return;
  EndMouseLook();
  mView.tbDummy->setFocus();
  // A press that did not look around is a click: it picks what lies under the pointer.
  if (!leftClick) return;
  if (const tShipPart* part = mView.PartAt(Event->position())) emit PartClicked(part);
}

void tCameras::glsViewerMouseLeave() {}

void tCameras::SetViewerPointer(std::unique_ptr<tPointer> pointer) {
  if (uiCamera->IsOn()) EndMouseLook();
  auto look = std::make_unique<tMouseLook>(navCamera, *pointer);
  look->MouseSpeed = uiCamera->MouseSpeed;
  look->InvertMouse = uiCamera->InvertMouse;
  uiCamera = std::move(look);
  mViewerPointer = std::move(pointer);
}

void tCameras::EndMouseLook() {
  uiCamera->MouseLookOff();
  emit MouseLookEnded();
}

void tCameras::ApplyMouseLook() {
  uiCamera->MouseLookStep();
  uiCamera->MouseLookUpdate();
}

void tCameras::FormMouseWheel(QWheelEvent* Event) {
  const int delta = Event->angleDelta().y();
  if (delta == 0) return;
  // Fine-grained wheels send parts of a notch: they add up to whole steps.
  if ((delta > 0) != (mWheelRemainder > 0)) mWheelRemainder = 0;
  mWheelRemainder += delta;
  const int steps = mWheelRemainder / WheelStep;
  mWheelRemainder -= steps * WheelStep;
  // Turning the wheel away from the user (a positive delta) moves the camera back.
  const double scale = mView.ShipObject->Scale;
  for (int i = 0; i < std::abs(steps); ++i) {
    if (IsTrackingCamera()) {
      mView.GLScene1.camTracking.AdjustDistanceToTarget(steps > 0 ? 1.1 : 0.9, TrackingNearest(), TrackingMaxDistance);
    } else {
      navCamera.MoveForward(steps > 0 ? -3.0 * scale : 3.0 * scale);
    }
  }
  if (steps != 0) mView.glsViewer->update();
}

// --- Keys

void tCameras::OnKeyDown(QKeyEvent* Key) {
  // The view acts on a key only through its table, which Help > Keys and mouse lists.
  const tViewKey* entry = FindViewKey(*Key);
  if (!entry) return;
  const double scale = mView.ShipObject->Scale;  // one key press moves a rig one unit
  tCamera& tracking = mView.GLScene1.camTracking;
  const tSceneNode* target = tracking.TargetObject();
  const bool orbit = IsTrackingCamera();
  const auto orbitBy = [&](double pitchDeg, double turnDeg) {
    if (target) tracking.OrbitAround(*target, pitchDeg, turnDeg);
  };
  switch (entry->Action) {
    case tViewKeyAction::CameraUp:
      if (orbit)
        tracking.AdjustDistanceToTarget(0.99, TrackingNearest(), TrackingMaxDistance);
      else
        navCamera.StrafeVertical(scale);
      break;
    case tViewKeyAction::CameraDown:
      if (orbit)
        tracking.AdjustDistanceToTarget(1.01, TrackingNearest(), TrackingMaxDistance);
      else
        navCamera.StrafeVertical(-scale);
      break;
    case tViewKeyAction::CameraLeft:
      if (orbit)
        orbitBy(0.0, -1.0);
      else
        navCamera.StrafeHorizontal(-scale);
      break;
    case tViewKeyAction::CameraRight:
      if (orbit)
        orbitBy(0.0, 1.0);
      else
        navCamera.StrafeHorizontal(scale);
      break;
    case tViewKeyAction::CameraForward:
      if (orbit)
        orbitBy(-1.0, 0.0);  // higher
      else
        navCamera.MoveForward(scale);
      break;
    case tViewKeyAction::CameraBack:
      if (orbit)
        orbitBy(1.0, 0.0);
      else
        navCamera.MoveForward(-scale);
      break;
    case tViewKeyAction::CameraHome:
      ResetCurrentCamera();
      break;
    default:
      emit SailingKey(*entry);
      return;
  }
  mView.glsViewer->update();
}
