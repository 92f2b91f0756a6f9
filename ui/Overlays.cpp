// The scene overlays around the ship: which are shown, and where the centre markers, the vector
// cones and the sea grid stand.

#include <cmath>

#include "SceneViewer.h"
#include "dlgShipViewerU.h"

namespace {

// The velic centre of a ship without sail area has no numbers; its marker and the cones then
// stand at the ship frame's origin in that coordinate.
QVector3D Defined(const QVector3D& point) {
  const auto defined = [](float value) { return std::isfinite(value) ? value : 0.0f; };
  return {defined(point.x()), defined(point.y()), defined(point.z())};
}

}  // namespace

void TdlgShipViewer::OnPictureOptionsChange() {
  // The start-up choice of the overlays: the sea grid shown, the centre markers, the vector cones
  // and the head-up text hidden. The "&Options" check boxes will drive this once they exist.
  GLScene1.xyzSea.Visible = true;
  for (tPoints* marker : {&GLScene1.ptGravity, &GLScene1.ptVelic, &GLScene1.ptLateral}) marker->Visible = false;
  for (tCone* cone : {&GLScene1.conVelocity, &GLScene1.conWind, &GLScene1.conAppWind, &GLScene1.conForce})
    cone->Visible = false;
  GLScene1.hudHUD.Visible = false;
}

void TdlgShipViewer::RefreshOverlays() {
  if (!ShipAttached()) return;
  Ship->ComputeMassProperties();
  GLScene1.ptGravity.SetPoint(0, ShipObject->ModelToScenePosition(Ship->GravityCentre));
  const QVector3D velic = Defined(ShipObject->ModelToScenePosition(Ship->GetVelicCentre()));
  GLScene1.ptVelic.SetPoint(0, velic);
  GLScene1.ptLateral.SetPoint(0, ShipObject->ModelToScenePosition(Ship->LateralCentre));

  // The cones stand above the ship's reference point at twice the velic height, the
  // acceleration a little higher.
  const QVector3D conePosition(0.0f, 2.0f * velic.y(), 0.0f);
  for (tCone* cone : {&GLScene1.conWind, &GLScene1.conAppWind, &GLScene1.conVelocity, &GLScene1.conForce})
    cone->SetPosition(conePosition);
  GLScene1.conForce.SetPosition(conePosition + QVector3D(0.0f, 0.25f * static_cast<float>(ShipObject->Scale), 0.0f));

  // Sail colouring by thrust comes with the overlay options.

  // Seen from high above, the grid is lowered out of the way.
  const tCamera* camera = glsViewer->Camera();
  QVector3D seaPosition = GLScene1.xyzSea.Position();
  seaPosition.setY(camera && camera->AbsolutePosition().y() > 100.0f ? -50.0f : 0.0f);
  GLScene1.xyzSea.SetPosition(seaPosition);
  glsViewer->update();
}

void TdlgShipViewer::UpdateInstruments() {
  // The cones, the head-up text and the gauge follow the ship once they are built.
}
