// The 3D view and its overlays around the ship: the "&Options" of the view, the centre markers,
// the vector cones, the head-up text, the sail colours by thrust, the trajectory and the sea grid.

#include "ShipView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLocale>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Format.h"
#include "InstrumentPanel.h"
#include "NamedWidget.h"
#include "PageLayout.h"
#include "SceneViewer.h"
#include "ShipPicking.h"

namespace {

bool IsFinite(const QVector3D& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// The ship's pose has numbers: a diverged model keeps its last pose on the screen.
bool PoseIsFinite(const tShip& ship) {
  return std::isfinite(ship.WorldPosition.x) && std::isfinite(ship.WorldPosition.y) &&
         std::isfinite(ship.WorldPosition.z) && std::isfinite(ship.HeadingVector.x) &&
         std::isfinite(ship.HeadingVector.y) && std::isfinite(ship.Heel);
}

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

// "%7.3f" with the decimal separator of the user's locale, in a field that keeps its seven
// characters for any value (fewer decimals as it grows) and shows no "-0.000".
void AppendNumber(QString& text, double value, QChar decimalPoint) {
  const char point = decimalPoint.toLatin1() ? decimalPoint.toLatin1() : '.';
  text += QLatin1Char(' ');
  text += QString::fromStdString(FormatFixedInWidth(value, 7, 3, {point, ' '}));
}

}  // namespace

tShipView::tShipView(tShipDocument& document, QWidget& viewPage, QWidget& optionsPage, QObject* parent)
    : QObject(parent), mDocument(document) {
  setObjectName(QStringLiteral("ShipView"));
  // The focus holder of the 3D view lies under the viewer and is never seen.
  tbDummy = Named<QSlider>("tbDummy", Qt::Horizontal, &viewPage);
  tbDummy->setGeometry(0, 0, 16, 16);
  tbDummy->setFocusPolicy(Qt::StrongFocus);
  glsViewer = Named<tSceneViewer>("glsViewer", &viewPage);
  auto* viewLayout = new QVBoxLayout(&viewPage);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  viewLayout->addWidget(glsViewer);
  glsViewer->raise();
  glsViewer->SetScene(&GLScene1.Scene);
  glsViewer->SetCamera(&GLScene1.camFree);
  glsViewer->SetBackgroundColor(tShipViewScene::BackgroundColor);
  pnlInstruments = new tInstrumentPanel(glsViewer);
  pnlInstruments->move(8, 8);

  // The overlay options in three columns, from the left of their page.
  auto* page = qobject_cast<QBoxLayout*>(optionsPage.layout());
  if (!page) {
    page = new QHBoxLayout(&optionsPage);
    Tighten(*page);
  }
  grpOptions = Named<QGroupBox>("grpOptions", QStringLiteral("&Options"));
  auto* options = new QGridLayout(grpOptions);
  Tighten(*options);
  options->setHorizontalSpacing(8);
  const auto option = [&](const char* name, const QString& caption, bool checked, int row, int column) {
    auto* box = Named<QCheckBox>(name, caption);
    box->setChecked(checked);
    options->addWidget(box, row, column);
    return box;
  };
  ckGravity = option("ckGravity", QStringLiteral("&Gravity centre"), false, 0, 0);
  ckVelic = option("ckVelic", QStringLiteral("Veli&c centre"), false, 1, 0);
  ckLateral = option("ckLateral", QStringLiteral("&Lateral resistance"), false, 2, 0);
  ckSailThrust = option("ckSailThrust", QStringLiteral("Sail t&hrust"), true, 3, 0);
  ckWireFrame = option("ckWireFrame", QStringLiteral("Wire &frame"), false, 0, 1);
  ckSeaGrid = option("ckSeaGrid", QStringLiteral("Sea &grid"), true, 1, 1);
  ckHUD = option("ckHUD", QStringLiteral("&HUD"), false, 2, 1);
  ckTrajectory = option("ckTrajectory", QStringLiteral("&Trajectory"), true, 3, 1);
  ckVelocity = option("ckVelocity", QStringLiteral("&Velocity vector"), false, 0, 2);
  ckAcceleration = option("ckAcceleration", QStringLiteral("A&cceleration vec."), false, 1, 2);
  ckAcceleration->setToolTip(QStringLiteral("Acceleration vector"));
  ckWind = option("ckWind", QStringLiteral("Wind vector"), false, 2, 2);
  ckAppWind = option("ckAppWind", QStringLiteral("Apparent wind vec."), true, 3, 2);
  ckInstruments = option("ckInstruments", QStringLiteral("&Instruments"), true, 0, 3);
  ckKnots = option("ckKnots", QStringLiteral("Speeds in &knots"), true, 1, 3);
  for (QCheckBox* box : {ckGravity, ckVelic, ckLateral, ckSeaGrid, ckHUD, ckVelocity, ckAcceleration, ckWind, ckAppWind,
                         ckInstruments, ckKnots})
    connect(box, &QCheckBox::clicked, this, &tShipView::OnPictureOptionsChange);
  connect(ckSailThrust, &QCheckBox::clicked, this, &tShipView::ckSailThrustClick);
  connect(ckWireFrame, &QCheckBox::clicked, this, &tShipView::ckWireFrameClick);
  connect(ckTrajectory, &QCheckBox::clicked, this, &tShipView::ckTrajectoryClick);
  page->addWidget(grpOptions);
  page->addStretch(1);

  ShipObject = &GLScene1.RecreateShipObject();
  connect(&mDocument, &tShipDocument::ShipAboutToBeReplaced, this, &tShipView::OnShipAboutToBeReplaced);
  connect(&mDocument, &tShipDocument::ShipReplaced, this, &tShipView::OnShipReplaced);
  connect(&mDocument, &tShipDocument::ShipChanged, this, &tShipView::OnShipChanged);
}

tShipView::~tShipView() {
  // The viewer is a widget of the window and may outlive the scene: it must not see it go.
  glsViewer->SetScene(nullptr);
}

bool tShipView::ShipShown() const {
  const tShip* ship = mDocument.Ship();
  return ship && ShipObject && ShipObject->Ship == ship;
}

const tShipPart* tShipView::PartAt(QPointF pixel) const {
  const tCamera* camera = glsViewer->Camera();
  if (!ShipShown() || !camera) return nullptr;
  return PartUnderPixel(*mDocument.Ship(), GLScene1.Scene.Root(), *camera, glsViewer->size(), pixel);
}

void tShipView::OnShipAboutToBeReplaced() {
  // The old object points into the old ship: it goes first, the cameras taken off it.
  ShipObject = &GLScene1.RecreateShipObject();
  glsViewer->update();
}

void tShipView::OnShipReplaced() {
  tShip* ship = mDocument.Ship();
  if (!ship) return;
  ShipObject->SetWireFrame(ckWireFrame->isChecked());  // the new object is drawn as the old one was
  ShipObject->AttachShip(*ship);
  ShipObject->Visible = true;
  AttachCameras();
  RefreshOverlays();
  ShowMotion();
}

void tShipView::OnShipChanged(tShipChanges changes) {
  if (!ShipShown()) return;
  if (changes.testFlag(tShipChange::Shape)) {
    ShipObject->BuildScene();
    ShipObject->UpdateParts();  // the new objects take the trims and the rudder angle again
  } else if (changes.testFlag(tShipChange::Positions)) {
    ShipObject->UpdatePartPositions();
  } else {
    return;
  }
  RefreshOverlays();
  ShowMotion();
}

void tShipView::ShowMotion() {
  if (!ShipShown()) return;
  if (PoseIsFinite(*mDocument.Ship())) ShipObject->UpdatePose();
  UpdateInstruments();
  glsViewer->update();
}

void tShipView::SetSpeedText(const QString& text) {
  mSpeedText = text;
  if (ShipShown() && ckHUD->isChecked()) ShowMotion();
}

void tShipView::SetStatusText(const QString& text) {
  mStatusText = text;
  OnPictureOptionsChange();
}

void tShipView::StartAfresh() {
  GLScene1.linTrajectory.ClearNodes();
  if (ShipShown()) {
    ShipObject->UpdatePose();
    CentreSeaUnderShip();
  }
  glsViewer->update();
}

void tShipView::CentreSeaUnderShip() {
  // Under the ship, at the height it has: the water line, or lowered for a camera high above.
  tXYZGrid& sea = GLScene1.xyzSea;
  const QVector3D shipAbsolute = ShipObject->AbsolutePosition();
  if (IsFinite(shipAbsolute)) sea.SetAbsolutePosition({shipAbsolute.x(), sea.AbsolutePosition().y(), shipAbsolute.z()});
}

void tShipView::AttachCameras() {
  GLScene1.AttachCameras();
  glsViewer->update();
}

void tShipView::btRebuildClick() {
  if (!ShipShown()) return;
  ShipObject->BuildScene();
  ShipObject->UpdatePose();
  RefreshOverlays();
  glsViewer->update();
}

void tShipView::OnPictureOptionsChange() {
  GLScene1.xyzSea.Visible = ckSeaGrid->isChecked();
  GLScene1.ptGravity.Visible = ckGravity->isChecked();
  GLScene1.ptVelic.Visible = ckVelic->isChecked() && mVelicDefined;
  GLScene1.ptLateral.Visible = ckLateral->isChecked();
  GLScene1.conVelocity.Visible = ckVelocity->isChecked();
  GLScene1.conWind.Visible = ckWind->isChecked();
  GLScene1.conAppWind.Visible = ckAppWind->isChecked();
  GLScene1.conForce.Visible = ckAcceleration->isChecked();
  GLScene1.hudHUD.Visible = ckHUD->isChecked() || !mStatusText.isEmpty();
  pnlInstruments->setVisible(ckInstruments->isChecked());
  pnlInstruments->SetSpeedUnit(ckKnots->isChecked() ? tSpeedUnit::Knots : tSpeedUnit::MetresPerSecond);
  pnlInstruments->SetStatus(mStatusText);
  // What has just been switched on shows the present state, also while stopped.
  if (ShipShown()) UpdateInstruments();
  glsViewer->update();
}

void tShipView::ckWireFrameClick() {
  if (!ShipShown()) return;
  ShipObject->SetWireFrame(ckWireFrame->isChecked());
  ShipObject->BuildScene();
  ShipObject->UpdateParts();  // the new objects show the rudder angle and the trims
  RefreshOverlays();
}

void tShipView::ckSailThrustClick() {
  if (!ShipShown()) return;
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

void tShipView::ckTrajectoryClick() {
  GLScene1.linTrajectory.Visible = ckTrajectory->isChecked();
  if (!ckTrajectory->isChecked()) GLScene1.linTrajectory.ClearNodes();
  glsViewer->update();
}

void tShipView::AddTrajectoryPoint() {
  if (!ShipShown()) return;
  const QVector3D shipPosition = ShipObject->Position();
  if (ckTrajectory->isChecked() && IsFinite(shipPosition)) {
    tLines& line = GLScene1.linTrajectory;
    line.AddNode(shipPosition);
    if (line.NodeCount() > MaxTrajectoryPoints) line.DeleteNode(0);
  }
  if (ckSeaGrid->isChecked()) {
    // The grid follows the ship once it nears the grid's edge (0.9 of its half-width of 100).
    const tXYZGrid& sea = GLScene1.xyzSea;
    const QVector3D shipAbsolute = ShipObject->AbsolutePosition();
    const QVector3D fromCentre = shipAbsolute - sea.AbsolutePosition();
    if (std::hypot(fromCentre.x(), fromCentre.z()) > 0.9f * sea.XSampling().Max) CentreSeaUnderShip();
  }
  glsViewer->update();
}

void tShipView::ClearTrajectory() {
  GLScene1.linTrajectory.ClearNodes();
  glsViewer->update();
}

void tShipView::RefreshOverlays() {
  if (!ShipShown()) return;
  tShip& ship = *mDocument.Ship();
  ship.ComputeMassProperties();
  const QVector3D gravity = ShipObject->ModelToScenePosition(ship.GravityCentre);
  const QVector3D velic = ShipObject->ModelToScenePosition(ship.GetVelicCentre());
  GLScene1.ptGravity.SetPoint(0, gravity);
  // A ship without sail area has no velic centre: no marker, and the cones stand on G instead.
  mVelicDefined = IsFinite(velic);
  if (mVelicDefined) GLScene1.ptVelic.SetPoint(0, velic);
  GLScene1.ptVelic.Visible = ckVelic->isChecked() && mVelicDefined;
  GLScene1.ptLateral.SetPoint(0, ShipObject->ModelToScenePosition(ship.LateralCentre));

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

void tShipView::UpdateInstruments() {
  if (!ShipShown()) {
    emit InstrumentsUpdated();
    return;
  }
  tShip& ship = *mDocument.Ship();
  const tWorld& world = mDocument.World();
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
    const QVector3D w = ShipObject->AbsoluteVectorToLocal(SceneVector(*ShipObject, world.Wind));
    SetCone(GLScene1.conWind, w, VectorLength3(world.Wind) * scale * 3);
  }
  if (ckAppWind->isChecked()) {
    const QVector3D a = SceneVector(*ShipObject, ship.ApparentWind);
    SetCone(GLScene1.conAppWind, a, VectorLength3(ship.ApparentWind) * scale * 3);
  }

  const QChar cr(13);
  QString text;
  if (ckHUD->isChecked()) {
    const QChar point = QLocale::system().decimalPoint().at(0);
    text.reserve(200);
    text += QStringLiteral("                 X       Y       Rot     Heel");
    // Any speed but real time is named at the end of the first line.
    if (!mSpeedText.isEmpty()) {
      text += QStringLiteral("    ");
      text += mSpeedText;
    }
    // So is any physics model but the default, lest its figures be read as the default's.
    if (ship.Physics != DefaultPhysicsModel) {
      text += QStringLiteral("    ");
      text += QString::fromLatin1(PhysicsModelName(ship.Physics));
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
  }
  if (!mStatusText.isEmpty()) {
    text += mStatusText;
    text += cr;
  }
  if (ckHUD->isChecked() || !mStatusText.isEmpty()) GLScene1.hudHUD.Text = text;

  if (ckSailThrust->isChecked()) UpdateSailColours();
  emit InstrumentsUpdated();
}

void tShipView::UpdateSailColours() {
  const tShip& ship = *mDocument.Ship();
  const std::size_t count = std::min(ShipObject->SailObjects.size(), ship.Sails.size());
  for (std::size_t i = 0; i < count; ++i) {
    const tColor colour = SailThrustColour(ship.Sails[i]->Thrust);
    tMaterial& material = ShipObject->SailObjects[i]->Material;
    material.Front.Diffuse = colour;
    material.Back.Diffuse = colour;
  }
}
