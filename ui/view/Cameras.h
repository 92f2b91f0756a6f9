#pragma once
// tCameras: the three cameras of the 3D view and the view's input. The free camera is flown by
// the navigator, the tracking camera rides with the ship and looks at it, the on-board camera
// stands at the stern. Owns the camera actions (F2, F3, F4), the "&Camera" group of the lower
// "3D view" page with the a-loft and satellite views, mouse-look while a button is held in the
// view, the wheel, and the keys of the view.
//
// The sailing keys (ViewKeys.h) act wherever in the window the keyboard focus is not in a text
// entry (a line edit, a spin box, an editable list, the tree's name editor): camera keys here,
// the others go out as SailingKey (the window hands them to the simulation). A slider, a list, a
// tab bar or a radio button keeps the arrow, page and Home/End keys it moves by (the view's own
// focus holder excepted); Space pauses only from the view or a sailing control. Keys held with
// Ctrl, Alt or Meta, and Tab, are left to the shortcuts and the focus chain.

#include <QObject>
#include <QPointF>
#include <memory>
#include <vector>

#include "Navigation.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QMouseEvent;
class QPushButton;
class QRadioButton;
class QWheelEvent;
class QWidget;
class tShipPart;
class tShipView;
struct tViewKey;

class tCameras final : public QObject {
  Q_OBJECT

 public:
  // Adds the "&Camera" group to `optionsPage` (beside the view's options) and watches the view
  // and `window` (whose deactivation ends mouse-look).
  tCameras(tShipView& view, QWidget& optionsPage, QWidget& window);
  ~tCameras() override;

  bool IsTrackingCamera() const;
  // The tracking camera's least distance to the ship's centre for the ship shown (scene units):
  // outside the ship, however large.
  double TrackingNearest() const;

  // The tracking camera's distance to the ship (m): near enough to see it whole, never inside it.
  // A ship larger than a few metres keeps it farther: TrackingNearest.
  static constexpr double TrackingMinDistance = 2.0;
  static constexpr double TrackingMaxDistance = 900.0;

  QAction* acCamFree;
  QAction* acCamTracking;
  QAction* acCamOnBoard;
  QGroupBox* grpCamera;
  QRadioButton* rbCameraFree;
  QRadioButton* rbTracking;
  QRadioButton* rbOnBoard;
  QPushButton* btSatteliteView;
  QPushButton* btSkyView;
  QCheckBox* ckLevelHorizon;  // the tracking camera follows the heading but not the heel
  tNavigator navCamera;
  std::unique_ptr<tMouseLook> uiCamera;
  // Mouse-look moves the screen's pointer; a test hands in one of its own, so that no test moves
  // the real pointer. Ends mouse-look if it is on.
  void SetViewerPointer(std::unique_ptr<tPointer> pointer);
  // A page of sailing controls (the Situation, Simulation and Sails pages): Space pauses from
  // any control on it that is no text entry, as from the view.
  void AddSailingControls(QWidget& page);

 signals:
  // Mouse-look began: frames must run while the button is held, also when stopped.
  void MouseLookStarted();
  // Mouse-look ended: the frames go back to the simulation's running state.
  void MouseLookEnded();
  // The view must follow the mouse at once, without waiting for the idle loop.
  void FrameWanted();
  // A sailing key that is no camera key: trim, rudder, reef, furl and pause.
  void SailingKey(const tViewKey& key);
  // A click (the left button pressed and released without moving past the drag distance) on a
  // part of the ship in the view.
  void PartClicked(const tShipPart* part);

 public slots:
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
  // A sailing key, by the key table: camera keys here, the others out as SailingKey.
  void OnKeyDown(QKeyEvent* Key);

 private:
  // Ends mouse-look (pointer shown, frames back to the running state); also when the button's
  // release never comes because the window lost the mouse or the focus.
  void EndMouseLook();

  tShipView& mView;
  QWidget& mWindow;
  std::unique_ptr<tPointer> mViewerPointer;
  int mWheelRemainder = 0;  // eighths of a degree not yet turned into wheel steps
  bool mLeftPressed = false;  // the left button went down in the view and is held
  QPointF mLeftPressAt;       // where it went down
  std::vector<QWidget*> mSailingPages;  // children of the window, as long-lived as it
  // Whether a key pressed in `focus` is a sailing key that acts there.
  bool ActsIn(const QWidget& focus, const QKeyEvent& key) const;
  // The view's event filter and the application's key filter; go before the members they use.
  std::unique_ptr<QObject> mInputHook;
  std::unique_ptr<QObject> mKeyHook;
};
