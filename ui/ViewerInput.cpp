// The 3D view's input: mouse-look while a button is held, the wheel, and the keys that fly the
// camera and work the trim and rudder bars.
//
// Keys reach the handler only while the keyboard focus is in the view (its focus holder
// tbDummy): in an edit field, a spin box, a list or the tree every key does what it does there.
// Keys held with Ctrl or Alt, and Tab, are left to the window's shortcuts and focus chain.

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

#include "FrameClock.h"
#include "SceneViewer.h"
#include "dlgShipViewerU.h"

namespace {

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

constexpr int WheelStep = 120;  // eighths of a degree: one notch of an ordinary wheel

}  // namespace

void TdlgShipViewer::InstallViewerInput() {
  mViewerPointer = std::make_unique<tScreenPointer>(glsViewer);
  uiCamera = std::make_unique<tMouseLook>(navCamera, *mViewerPointer);
  uiCamera->MouseSpeed = 5.0;
  uiCamera->InvertMouse = false;
  connect(glsViewer, &tSceneViewer::MouseDown, this, &TdlgShipViewer::glsViewerMouseDown);
  connect(glsViewer, &tSceneViewer::MouseMove, this, &TdlgShipViewer::glsViewerMouseMove);
  connect(glsViewer, &tSceneViewer::MouseUp, this, &TdlgShipViewer::glsViewerMouseUp);
  connect(glsViewer, &tSceneViewer::MouseLeave, this, &TdlgShipViewer::glsViewerMouseLeave);

  mViewerInputHook = std::make_unique<tEventHook>([this](QObject* watched, QEvent* event) {
    switch (event->type()) {
      case QEvent::KeyPress: {
        if (watched != tbDummy && watched != glsViewer) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!IsViewKey(*key)) return false;
        OnKeyDown(key);
        return true;  // no control of the view reacts to the key itself
      }
      case QEvent::KeyRelease:
        return (watched == tbDummy || watched == glsViewer) && IsViewKey(*static_cast<QKeyEvent*>(event));
      case QEvent::Wheel:
        // Turns elsewhere scroll what they are over; the event goes on unhandled.
        if (watched == glsViewer) FormMouseWheel(static_cast<QWheelEvent*>(event));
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
  for (QObject* watched : {static_cast<QObject*>(glsViewer), static_cast<QObject*>(tbDummy), static_cast<QObject*>(this)})
    watched->installEventFilter(mViewerInputHook.get());
}

// --- Mouse

void TdlgShipViewer::glsViewerMouseDown(QMouseEvent* /*Event*/) {
  if (!ShipAttached()) return;
  uiCamera->MouseLookOn();
  Cadencer->SetEnabled(true);  // frames run while the button is held, also when stopped
  tbDummy->setFocus();
}

void TdlgShipViewer::glsViewerMouseMove(QMouseEvent* /*Event*/) {
  if (!uiCamera->IsOn()) return;
  uiCamera->MouseLookStep();
  Cadencer->FrameNow();  // the view follows the mouse without waiting for the idle loop
}

void TdlgShipViewer::glsViewerMouseUp(QMouseEvent* /*Event*/) {
  if (!ShipAttached() && !uiCamera->IsOn()) return;
  EndMouseLook();
  tbDummy->setFocus();
}

void TdlgShipViewer::glsViewerMouseLeave() {}

void TdlgShipViewer::EndMouseLook() {
  uiCamera->MouseLookOff();
  Cadencer->SetEnabled(btRun->isChecked());
}

void TdlgShipViewer::ApplyMouseLook() {
  uiCamera->MouseLookStep();
  uiCamera->MouseLookUpdate();
}

void TdlgShipViewer::FormMouseWheel(QWheelEvent* Event) {
  const int delta = Event->angleDelta().y();
  if (delta == 0) return;
  // Fine-grained wheels send parts of a notch: they add up to whole steps.
  if ((delta > 0) != (mWheelRemainder > 0)) mWheelRemainder = 0;
  mWheelRemainder += delta;
  const int steps = mWheelRemainder / WheelStep;
  mWheelRemainder -= steps * WheelStep;
  // Turning the wheel away from the user (a positive delta) moves the camera back.
  const double scale = ShipObject->Scale;
  for (int i = 0; i < std::abs(steps); ++i) {
    if (IsTrackingCamera()) {
      GLScene1.camTracking.AdjustDistanceToTarget(steps > 0 ? 1.1 : 0.9, TrackingMinDistance, TrackingMaxDistance);
    } else {
      navCamera.MoveForward(steps > 0 ? -3.0 * scale : 3.0 * scale);
    }
  }
  if (steps != 0) glsViewer->update();
}

// --- Keys

void TdlgShipViewer::OnKeyDown(QKeyEvent* Key) {
  const double scale = ShipObject->Scale;  // one key press moves a rig one unit
  tCamera& tracking = GLScene1.camTracking;
  const tSceneNode* target = tracking.TargetObject();
  const bool orbit = IsTrackingCamera();
  const auto orbitBy = [&](double pitchDeg, double turnDeg) {
    if (target) tracking.OrbitAround(*target, pitchDeg, turnDeg);
  };
  switch (Key->key()) {
    case Qt::Key_PageUp:
      if (orbit)
        tracking.AdjustDistanceToTarget(0.99, TrackingMinDistance, TrackingMaxDistance);
      else
        navCamera.StrafeVertical(scale);
      break;
    case Qt::Key_PageDown:
      if (orbit)
        tracking.AdjustDistanceToTarget(1.01, TrackingMinDistance, TrackingMaxDistance);
      else
        navCamera.StrafeVertical(-scale);
      break;
    case Qt::Key_Left:
      if (orbit)
        orbitBy(0.0, -1.0);
      else
        navCamera.StrafeHorizontal(-scale);
      break;
    case Qt::Key_Right:
      if (orbit)
        orbitBy(0.0, 1.0);
      else
        navCamera.StrafeHorizontal(scale);
      break;
    case Qt::Key_Up:
      if (orbit)
        orbitBy(-1.0, 0.0);  // higher
      else
        navCamera.MoveForward(scale);
      break;
    case Qt::Key_Down:
      if (orbit)
        orbitBy(1.0, 0.0);
      else
        navCamera.MoveForward(-scale);
      break;
    case Qt::Key_Home:
      ResetCurrentCamera();
      break;
    default:
      MoveTrimBar(*Key);
      return;
  }
  glsViewer->update();
}

void TdlgShipViewer::MoveTrimBar(const QKeyEvent& Key) {
  if (!ShipAttached()) return;
  // The digits of the main keyboard only; the bar's range clamps, its change handler applies.
  const bool keypad = Key.modifiers() & Qt::KeypadModifier;
  const struct {
    Qt::Key Up, Zero, Down;
    QSlider* Bar;
    int Step;  // deg
  } rows[] = {{Qt::Key_1, Qt::Key_2, Qt::Key_3, tbObject3, 5},
              {Qt::Key_Q, Qt::Key_W, Qt::Key_E, tbObject2, 5},
              {Qt::Key_A, Qt::Key_S, Qt::Key_D, tbObject1, 5},
              {Qt::Key_C, Qt::Key_X, Qt::Key_Y, tbRudder, 1}};
  for (const auto& row : rows) {
    if (!row.Bar->isEnabled()) continue;  // its row trims nothing
    if (keypad && row.Up == Qt::Key_1) continue;
    if (Key.key() == row.Up) row.Bar->setValue(row.Bar->value() + row.Step);
    if (Key.key() == row.Zero) row.Bar->setValue(0);
    if (Key.key() == row.Down) row.Bar->setValue(row.Bar->value() - row.Step);
  }
}
