// The three cameras of the 3D view: the free camera flown by the navigator, the tracking camera
// riding with the ship and looking at it, the on-board camera at the stern. The "&Camera" group
// of the "3D view" page chooses between them and offers two fixed views, a-loft and satellite.

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "NamedWidget.h"
#include "SceneViewer.h"
#include "dlgShipViewerU.h"

namespace {

// The a-loft view is measured from the scene's vertical, so pressing it twice gives one view.
const QVector3D SceneVertical(0.0f, 1.0f, 0.0f);
// Seen from above, the scene's +z (the bow at heading 0) is the top of the view.
const QVector3D TopOfViewFromAbove(0.0f, 0.0f, 1.0f);

}  // namespace

void TdlgShipViewer::CreateCameraControls() {
  grpCamera = new QGroupBox(QStringLiteral("&Camera"));
  grpCamera->setObjectName(QStringLiteral("grpCamera"));
  auto* grid = new QGridLayout(grpCamera);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setVerticalSpacing(0);
  const auto radio = [this, grid](const char* name, QAction* action, int row) {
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
  btSatteliteView = new QPushButton(QStringLiteral("Sa&ttelite"));
  btSatteliteView->setObjectName(QStringLiteral("btSatteliteView"));
  btSkyView = new QPushButton(QStringLiteral("a-&loft"));
  btSkyView->setObjectName(QStringLiteral("btSkyView"));
  grid->addWidget(btSatteliteView, 0, 1);
  grid->addWidget(btSkyView, 1, 1);
  connect(btSatteliteView, &QPushButton::clicked, this, &TdlgShipViewer::btSatteliteViewClick);
  connect(btSkyView, &QPushButton::clicked, this, &TdlgShipViewer::btSkyViewClick);

  for (QAction* action : {acCamFree, acCamTracking, acCamOnBoard})
    connect(action, &QAction::triggered, this, [this, action] { acChangeCamera(action); });

  // The page holds the overlay options and this group side by side from the left, with the
  // room left over at its right end.
  auto* page = qobject_cast<QBoxLayout*>(tab3DView->layout());
  if (!page) {
    page = new QHBoxLayout(tab3DView);
    page->setContentsMargins(2, 2, 2, 2);
  }
  const int last = page->count() - 1;
  if (last >= 0 && page->itemAt(last)->spacerItem()) {
    page->insertWidget(last, grpCamera);
  } else {
    page->addWidget(grpCamera);
    page->addStretch(1);
  }

  navCamera.SetMovingObject(&GLScene1.dcCamFree);
}

void TdlgShipViewer::AttachCameras() {
  GLScene1.AttachCameras();
  glsViewer->update();
}

bool TdlgShipViewer::IsTrackingCamera() const { return acCamTracking->isChecked(); }

void TdlgShipViewer::acChangeCamera(QAction* Sender) {
  Sender->setChecked(true);
  rbCameraFree->setChecked(acCamFree->isChecked());
  rbTracking->setChecked(acCamTracking->isChecked());
  rbOnBoard->setChecked(acCamOnBoard->isChecked());
  OnCameraChange();
}

void TdlgShipViewer::OnCameraChange() {
  QVector3D seaPosition = GLScene1.xyzSea.Position();
  seaPosition.setY(0.0f);
  GLScene1.xyzSea.SetPosition(seaPosition);
  if (acCamFree->isChecked()) {
    glsViewer->SetCamera(&GLScene1.camFree);
    navCamera.SetMovingObject(&GLScene1.dcCamFree);
  } else if (acCamTracking->isChecked()) {
    // The navigator keeps its rig: mouse-look still turns it, out of view.
    glsViewer->SetCamera(&GLScene1.camTracking);
  } else if (acCamOnBoard->isChecked()) {
    glsViewer->SetCamera(&GLScene1.camOnBoard);
    navCamera.SetMovingObject(&GLScene1.dcCamOnBoard);
  }
  if (isVisible()) tbDummy->setFocus();
}

void TdlgShipViewer::btSkyViewClick() {
  const tGLShip& ship = *ShipObject;
  if (IsTrackingCamera()) {
    if (const tSceneNode* target = GLScene1.camTracking.TargetObject())
      GLScene1.camTracking.OrbitAround(*target, -180.0, 0.0, SceneVertical);
  } else {
    tSceneNode& rig = acCamFree->isChecked() ? static_cast<tSceneNode&>(GLScene1.dcCamFree) : GLScene1.dcCamOnBoard;
    rig.OrbitAround(ship, -180.0, 0.0, SceneVertical);
    rig.PointTo(ship, TopOfViewFromAbove);
  }
  RefreshOverlays();
  glsViewer->update();
  tbDummy->setFocus();
}

void TdlgShipViewer::btSatteliteViewClick() {
  const tGLShip& ship = *ShipObject;
  const QVector3D high(1.0f, static_cast<float>(500.0 * ship.Scale), 0.0f);
  if (IsTrackingCamera()) {
    // Inside the body frame: above the ship, going with it, still looking at it.
    GLScene1.camTracking.SetPosition(high);
  } else {
    // The free rig stands fixed in the scene, the on-board rig above the ship.
    tSceneNode& rig = acCamFree->isChecked() ? static_cast<tSceneNode&>(GLScene1.dcCamFree) : GLScene1.dcCamOnBoard;
    rig.SetPosition(high);
    rig.PointTo(ship, TopOfViewFromAbove);
  }
  RefreshOverlays();
  glsViewer->update();
  tbDummy->setFocus();
}

void TdlgShipViewer::ResetCurrentCamera() {
  if (acCamFree->isChecked()) {
    GLScene1.ResetFreeRig();
  } else if (IsTrackingCamera()) {
    GLScene1.ResetTrackingCamera();
  } else {
    GLScene1.ResetOnBoardRig();
  }
  RefreshOverlays();
  glsViewer->update();
}
