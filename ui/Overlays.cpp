// The scene overlays around the ship: the "&Options" of the 3D view, the centre markers, the
// vector cones, the head-up text, the sail colours by thrust, the trajectory and the sea grid.

#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "NeedleGauge.h"
#include "SceneViewer.h"
#include "dlgShipViewerU.h"

namespace {

bool IsFinite(const QVector3D& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

QVector3D SceneVector(const tGLShip& ship, const tVector& v) {
  const tVector scene = ship.ModelToSceneVector(v);
  return {scene.x, scene.y, scene.z};
}

// Points the cone along `direction` with a height of `height` (scene units). A zero or
// undefined vector gives height 0 and leaves the cone's axis as it was.
void SetCone(tCone& cone, const QVector3D& direction, double height) {
  if (!IsFinite(direction) || !std::isfinite(height) || direction.isNull()) {
    cone.SetHeight(0.0f);
    return;
  }
  cone.SetUp(direction);
  cone.SetHeight(static_cast<float>(height));
}

// "%7.3f" with the decimal separator of the user's locale.
void AppendNumber(QString& text, double value, QChar decimalPoint) {
  QString number = QString::asprintf("%7.3f", value);
  if (decimalPoint != QLatin1Char('.')) number.replace(QLatin1Char('.'), decimalPoint);
  text += QLatin1Char(' ');
  text += number;
}

}  // namespace

void TdlgShipViewer::OnPictureOptionsChange() {
  GLScene1.xyzSea.Visible = ckSeaGrid->isChecked();
  GLScene1.ptGravity.Visible = ckGravity->isChecked();
  GLScene1.ptVelic.Visible = ckVelic->isChecked() && mVelicDefined;
  GLScene1.ptLateral.Visible = ckLateral->isChecked();
  GLScene1.conVelocity.Visible = ckVelocity->isChecked();
  GLScene1.conWind.Visible = ckWind->isChecked();
  GLScene1.conAppWind.Visible = ckAppWind->isChecked();
  GLScene1.conForce.Visible = ckAcceleration->isChecked();
  GLScene1.hudHUD.Visible = ckHUD->isChecked();
  // What has just been switched on shows the present state, also while stopped.
  if (ShipAttached()) UpdateInstruments();
  glsViewer->update();
}

void TdlgShipViewer::ckWireFrameClick() {
  if (!ShipAttached()) return;
  ShipObject->SetWireFrame(ckWireFrame->isChecked());
  ShipObject->BuildScene();
  ShipObject->UpdateParts();  // the new objects show the rudder angle and the trims
  RefreshOverlays();
}

void TdlgShipViewer::ckSailThrustClick() {
  if (!ShipAttached()) return;
  if (ckSailThrust->isChecked()) {
    for (tPolygon* sail : ShipObject->SailObjects) {
      sail->DetachLibMaterial();
      sail->Material.Unlit = true;
      sail->Material.Front.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
      sail->Material.Back.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    UpdateInstruments();
  } else {
    ShipObject->BuildScene();
    ShipObject->UpdateParts();
  }
  glsViewer->update();
}

void TdlgShipViewer::ckTrajectoryClick() {
  GLScene1.linTrajectory.Visible = ckTrajectory->isChecked();
  if (!ckTrajectory->isChecked()) GLScene1.linTrajectory.ClearNodes();
  glsViewer->update();
}

void TdlgShipViewer::TimerTrajectoryTimer() {
  if (!Running() || !ShipAttached()) return;
  const QVector3D shipPosition = ShipObject->Position();
  if (ckTrajectory->isChecked() && IsFinite(shipPosition)) {
    tLines& line = GLScene1.linTrajectory;
    line.AddNode(shipPosition);
    if (line.NodeCount() > MaxTrajectoryPoints) line.DeleteNode(0);
  }
  if (ckSeaGrid->isChecked()) {
    // The grid follows the ship once it nears the grid's edge (0.9 of its half-width of 100).
    tXYZGrid& sea = GLScene1.xyzSea;
    const QVector3D shipAbsolute = ShipObject->AbsolutePosition();
    if (IsFinite(shipAbsolute) && (shipAbsolute - sea.AbsolutePosition()).length() > 0.9f * sea.XSampling().Max)
      sea.SetAbsolutePosition(shipAbsolute);
  }
  glsViewer->update();
}

void TdlgShipViewer::RefreshOverlays() {
  if (!ShipAttached()) return;
  Ship->ComputeMassProperties();
  const QVector3D gravity = ShipObject->ModelToScenePosition(Ship->GravityCentre);
  const QVector3D velic = ShipObject->ModelToScenePosition(Ship->GetVelicCentre());
  GLScene1.ptGravity.SetPoint(0, gravity);
  // A ship without sail area has no velic centre: no marker, and the cones stand on G instead.
  mVelicDefined = IsFinite(velic);
  if (mVelicDefined) GLScene1.ptVelic.SetPoint(0, velic);
  GLScene1.ptVelic.Visible = ckVelic->isChecked() && mVelicDefined;
  GLScene1.ptLateral.SetPoint(0, ShipObject->ModelToScenePosition(Ship->LateralCentre));

  // The cones stand above the ship's reference point at twice the velic height, the
  // acceleration a little higher.
  const float height = mVelicDefined ? velic.y() : IsFinite(gravity) ? gravity.y() : 0.0f;
  const QVector3D conePosition(0.0f, 2.0f * height, 0.0f);
  for (tCone* cone : {&GLScene1.conWind, &GLScene1.conAppWind, &GLScene1.conVelocity, &GLScene1.conForce})
    cone->SetPosition(conePosition);
  GLScene1.conForce.SetPosition(conePosition + QVector3D(0.0f, 0.25f * static_cast<float>(ShipObject->Scale), 0.0f));

  // Every rebuild gives the sails their library material again.
  if (ckSailThrust->isChecked()) ckSailThrustClick();

  // Seen from high above, the grid is lowered out of the way.
  const tCamera* camera = glsViewer->Camera();
  QVector3D seaPosition = GLScene1.xyzSea.Position();
  seaPosition.setY(camera && camera->AbsolutePosition().y() > 100.0f ? -50.0f : 0.0f);
  GLScene1.xyzSea.SetPosition(seaPosition);
  glsViewer->update();
}

void TdlgShipViewer::UpdateInstruments() {
  if (!ShipAttached()) {
    ggRudderFeedback->SetProgress(0.0);
    return;
  }
  tShip& ship = *Ship;
  const double scale = ShipObject->Scale;
  if (ckAcceleration->isChecked() || ckAppWind->isChecked() || ckHUD->isChecked() || ckSailThrust->isChecked())
    ship.ComputeTotalForces();

  if (ckVelocity->isChecked()) {
    const QVector3D v = SceneVector(*ShipObject, ship.Velocity);
    SetCone(GLScene1.conVelocity, v, v.length() * scale * 3);
  }
  if (ckAcceleration->isChecked()) {
    const QVector3D a = SceneVector(*ShipObject, ship.GetAcceleration());
    SetCone(GLScene1.conForce, a, a.length() * scale * 3);
  }
  if (ckWind->isChecked()) {
    // The cones hang on the ship object, which is turned by the heading: the true wind is
    // given to them in that frame.
    const QVector3D w = ShipObject->AbsoluteVectorToLocal(SceneVector(*ShipObject, World.Wind));
    SetCone(GLScene1.conWind, w, VectorLength3(World.Wind) * scale * 3);
  }
  if (ckAppWind->isChecked()) {
    const QVector3D a = SceneVector(*ShipObject, ship.ApparentWind);
    SetCone(GLScene1.conAppWind, a, VectorLength3(ship.ApparentWind) * scale * 3);
  }

  if (ckHUD->isChecked()) {
    const QChar point = QLocale::system().decimalPoint().at(0);
    const QChar cr(13);
    QString text;
    text.reserve(200);
    text += QStringLiteral("                 X       Y       Rot     Heel");
    // Any speed but real time is named at the end of the first line.
    if (SimulationSpeed() != 1.0) {
      text += QStringLiteral("    ");
      text += SimulationSpeedText();
    }
    text += cr;
    text += QStringLiteral("Speed       :");
    AppendNumber(text, ship.Velocity.x, point);
    AppendNumber(text, ship.Velocity.y, point);
    AppendNumber(text, RadToDeg(ship.YawRate), point);
    AppendNumber(text, RadToDeg(ship.RollRate), point);
    text += cr;
    text += QStringLiteral("Acceleration:");
    AppendNumber(text, ship.TotalForce.x / ship.TotalMass, point);
    AppendNumber(text, ship.TotalForce.y / ship.TotalMass, point);
    AppendNumber(text, RadToDeg(ship.TotalMoment.z / ship.TurningInertia), point);
    AppendNumber(text, RadToDeg(ship.TotalMoment.x / ship.RollingInertia), point);
    text += cr;
    text += QStringLiteral("Apparnt wind:");
    AppendNumber(text, ship.ApparentWind.x, point);
    AppendNumber(text, ship.ApparentWind.y, point);
    text += cr;
    text += QStringLiteral("Position    :");
    AppendNumber(text, ship.WorldPosition.x, point);
    AppendNumber(text, ship.WorldPosition.y, point);
    AppendNumber(text, ship.HeadingDeg(), point);
    AppendNumber(text, ship.HeelDeg(), point);
    text += cr;
    GLScene1.hudHUD.Text = text;
  }

  // Full deflection at 1.25 deg/s; turning to port swings the needle left.
  ggRudderFeedback->SetProgress(-RadToDeg(ship.YawRate) * 800.0);

  if (ckSailThrust->isChecked()) UpdateSailColours();
}

void TdlgShipViewer::UpdateSailColours() {
  const std::size_t count = std::min(ShipObject->SailObjects.size(), Ship->Sails.size());
  for (std::size_t i = 0; i < count; ++i) {
    const tColor colour = SailThrustColour(Ship->Sails[i]->Thrust);
    tMaterial& material = ShipObject->SailObjects[i]->Material;
    material.Front.Diffuse = colour;
    material.Back.Diffuse = colour;
  }
}
