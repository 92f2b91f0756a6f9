#include "ShipViewScene.h"

#include <algorithm>
#include <cmath>

#include "PlanGeometry.h"
#include "qvGLShipPrimitives.h"

namespace {

tPoints& AddMarker(tSceneNode& parent, const tColor& color) {
  tPoints& marker = parent.AddNewChild<tPoints>();
  marker.SetPositions({QVector3D(0, 0, 0)});
  marker.SetColors({color});
  marker.Size = 10.0f;
  marker.Style = tPointStyle::Round;
  marker.Visible = false;
  return marker;
}

tCone& AddVectorCone(tSceneNode& parent, const tColor& color) {
  tCone& cone = parent.AddNewChild<tCone>();
  cone.SetBottomRadius(0.2f);
  cone.SetHeight(1.0f);
  cone.SetTessellation(6, 1, true);
  cone.Material.Unlit = true;
  cone.Material.Front.Diffuse = color;
  cone.Material.Back.Diffuse = color;
  cone.Visible = false;
  return cone;
}

tCamera& AddCamera(tSceneNode& parent, float focalLength) {
  tCamera& camera = parent.AddNewChild<tCamera>();
  camera.FocalLength = focalLength;
  camera.DepthOfView = 1000.0f;
  return camera;
}

}  // namespace

const QColor tShipViewScene::BackgroundColor{0, 0, 128};

tColor SailThrustColour(double thrust) {
  const float share = std::isnan(thrust) ? 0.0f : static_cast<float>(std::clamp(thrust / 10.0, -1.0, 1.0));
  return share > 0.0f ? tColor{0.0f, share, 0.0f, 0.0f} : tColor{-share, 0.0f, 0.0f, 0.0f};
}

tShipViewScene::tShipViewScene()
    : ShipMaterials(CreateShipMaterials(Scene)),
      dcWorld(Scene.Root().AddNewChild<tDummyNode>()),
      lsSun(dcWorld.AddNewChild<tDirectionalLight>()),
      xyzSea(dcWorld.AddNewChild<tXYZGrid>()),
      linTrajectory(dcWorld.AddNewChild<tLines>()),
      dcCamFree(dcWorld.AddNewChild<tDummyNode>()),
      camFree(AddCamera(dcCamFree, 50.0f)),
      dcOnBoard(dcWorld.AddNewChild<tDummyNode>()),
      ptGravity(AddMarker(dcOnBoard, {1.0f, 0.0f, 0.0f, 1.0f})),
      ptVelic(AddMarker(dcOnBoard, {1.0f, 1.0f, 1.0f, 1.0f})),
      ptLateral(AddMarker(dcOnBoard, {0.749020f, 0.847059f, 0.847059f, 1.0f})),
      dcCamOnBoard(dcOnBoard.AddNewChild<tDummyNode>()),
      camOnBoard(AddCamera(dcCamOnBoard, 30.0f)),
      camTracking(AddCamera(dcOnBoard, 50.0f)),
      dcVectors(dcWorld.AddNewChild<tDummyNode>()),
      conVelocity(AddVectorCone(dcVectors, {1.0f, 0.0f, 0.0f, 1.0f})),
      conForce(AddVectorCone(dcVectors, {0.6f, 0.8f, 0.196078f, 1.0f})),
      conWind(AddVectorCone(dcVectors, {0.0f, 1.0f, 1.0f, 1.0f})),
      conAppWind(AddVectorCone(dcVectors, {1.0f, 0.5f, 0.0f, 1.0f})),
      hudHUD(Scene.Root().AddNewChild<tHUDText>()) {
  dcWorld.Name = "dcWorld";
  lsSun.SetDirection({-1.0f, 1.0f, 1.0f});  // the light comes from there, from above

  xyzSea.SetSampling({-100.0f, 100.0f, 5.0f}, {-100.0f, 100.0f, 1.0f});
  xyzSea.SetLineColor({0.439216f, 0.576471f, 0.858824f, 1.0f});

  linTrajectory.SetLineColor({1.0f, 0.0f, 0.0f, 1.0f});
  linTrajectory.LineWidth = 3.0f;
  linTrajectory.SetNodeMarker(tNodeMarker::Axes, 3.0f);

  // The free camera sits one unit behind its rig and looks along the rig's direction.
  ResetFreeRig();
  camFree.SetPosition(0.0f, 0.0f, -1.0f);
  camFree.SetTargetObject(&dcCamFree);

  dcCamOnBoard.SetPosition(0.0f, 2.0f, 0.0f);
  camOnBoard.SetPosition(0.0f, 0.0f, -1.0f);
  camOnBoard.SetTargetObject(&dcCamOnBoard);

  ResetTrackingCamera();

  hudHUD.Text = QStringLiteral("HUD text");
  hudHUD.FontFamily = QStringLiteral("DejaVu Sans Mono");  // monospaced, shipped with Debian
  hudHUD.FontPixelSize = 11;
  hudHUD.Color = {0.0f, 1.0f, 0.0f, 1.0f};  // lime
  hudHUD.ModulateColor = {0.0f, 1.0f, 0.0f, 1.0f};
  hudHUD.Visible = false;

  RecreateShipObject();
}

tGLShip& tShipViewScene::RecreateShipObject() {
  // Keep the window's own objects out of the ship object that is about to go. The tracking
  // camera keeps its place in the body frame's terms while it waits.
  if (dcOnBoard.Parent() != &dcWorld) dcOnBoard.MoveTo(dcWorld);
  if (dcVectors.Parent() != &dcWorld) dcVectors.MoveTo(dcWorld);
  if (camTracking.Parent() != &dcWorld) {
    const QVector3D offset = camTracking.Parent() == ShipObject ? BodyFrameOffset() : QVector3D();
    camTracking.MoveTo(dcWorld);
    camTracking.SetPosition(camTracking.Position() - offset);
  }
  if (ShipObject) ShipObject->Detach().reset();
  ShipCentre = nullptr;  // went with it
  mFraming = {};
  ShipObject = &dcWorld.AddNewChild<tGLShip>(ShipMaterials);
  ShipObject->Name = "ShipObject";
  return *ShipObject;
}

void tShipViewScene::AttachCameras() {
  tGLShip& ship = *ShipObject;
  dcOnBoard.MoveTo(*ship.BodyFrame);
  ResetOnBoardRig();
  mFraming = MeasureFraming();
  const tShipFraming& framing = mFraming;
  if (!ShipCentre) {
    ShipCentre = &ship.AddNewChild<tDummyNode>();
    ShipCentre->Name = "ShipCentre";
  }
  ShipCentre->SetPosition(framing.Centre);
  camTracking.SetTargetObject(ShipCentre);
  camTracking.MoveTo(TrackingParent());
  if (&TrackingParent() == &ship) camTracking.SetPosition(camTracking.Position() + BodyFrameOffset());
  dcVectors.MoveTo(ship);
  if (!ship.Ship) return;
  if (!mFramed) {
    ResetFreeRig();
    ResetTrackingCamera();
    mFramed = true;
  } else if (camTracking.AbsolutePosition().distanceToPoint(ShipCentre->AbsolutePosition()) < framing.NearestTracking) {
    ResetTrackingCamera();  // a view kept from a smaller ship would stand inside this one
  }
}

tShipFraming tShipViewScene::MeasureFraming() const {
  tShipFraming framing;
  const tShip* ship = ShipObject ? ShipObject->Ship : nullptr;
  if (!ship) return framing;
  const tPlanBox side = SailPlanGeometry(*ship).Extents;
  if (side.IsEmpty()) return framing;
  const double scale = ShipObject->Scale;
  const double halfLength = side.Width() / 2, halfHeight = side.Height() / 2;  // m
  const double halfBeam = ship->Hull ? ship->Hull->Beam / 2 : 0.0;              // m
  const double reference = ship->Hull ? ship->Hull->Length / 2 : 0.0;           // m, the object's origin
  // A 50 mm camera sees 60 degrees across the view's shorter side: tan 30 = 0.57735.
  const double fit = std::max(halfLength, halfHeight) / 0.57735 * 1.1 + halfBeam;  // m
  framing.Scale = static_cast<float>(std::max(1.0, fit / 16.0));
  const double draught = ship->Hull ? ship->Hull->Draught : 0.0;
  framing.Centre = ShipObject->ModelToScenePosition(
      {static_cast<float>(side.Left + halfLength - reference), 0.0f, static_cast<float>(side.Bottom + halfHeight), 1.0f});
  framing.NearestTracking = static_cast<float>(std::max(2.0, 0.55 * std::max(side.Width(), side.Height())) * scale);
  const double top = side.Top - draught;  // m above the sea
  framing.FromAbove =
      static_cast<float>(std::max(2.0 * top, top + std::max(halfLength, halfBeam) / 0.57735 * 1.1) * scale);
  return framing;
}

void tShipViewScene::ResetFreeRig() {
  // Abeam to port of the ship's centre where it starts: at the world origin, heading 0.
  const tShipFraming framing = Framing();
  const QVector3D centre = ShipObject && ShipObject->Ship ? ShipObject->Position() + framing.Centre : QVector3D();
  dcCamFree.SetPosition(centre.x() - 15.0f * framing.Scale, std::max(2.0f, centre.y()), centre.z());
  dcCamFree.SetDirectionAndUp({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
}

void tShipViewScene::ResetTrackingCamera() {
  const float k = Framing().Scale;
  const QVector3D place(10.0f * k, 10.0f * k, -15.0f * k);  // in the body frame
  camTracking.SetPosition(camTracking.Parent() == ShipObject ? place + BodyFrameOffset() : place);
}

tSceneNode& tShipViewScene::TrackingParent() const {
  return mTrackingLevel ? static_cast<tSceneNode&>(*ShipObject) : *ShipObject->BodyFrame;
}

QVector3D tShipViewScene::BodyFrameOffset() const {
  // BodyFrame sits at HeelFrame's origin, which is placed in the ship object.
  return ShipObject->HeelFrame->Position() + ShipObject->BodyFrame->Position();
}

void tShipViewScene::SetTrackingHorizonLevel(bool level) {
  if (level == mTrackingLevel) return;
  mTrackingLevel = level;
  if (camTracking.Parent() == &dcWorld) return;  // no ship: it takes its parent when one comes
  const QVector3D place = camTracking.Parent() == ShipObject ? camTracking.Position() - BodyFrameOffset()
                                                             : camTracking.Position();
  camTracking.MoveTo(TrackingParent());
  camTracking.SetPosition(level ? place + BodyFrameOffset() : place);
}

void tShipViewScene::ResetOnBoardRig() {
  const tGLShip& ship = *ShipObject;
  const float deck = ship.Ship && ship.Ship->Hull ? static_cast<float>(ship.Ship->Hull->Height) : 0.0f;
  dcCamOnBoard.SetPosition(0.0f, deck + 0.5f, 1.0f);
  // Toward the bow in the ship's own frame: for a ship just attached (heading 0) that is the
  // ship object's own direction and up, and Home finds the bow again at any heading.
  dcCamOnBoard.SetDirectionAndUp({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
}

void tShipViewScene::TurnSeaGridToWind(const tWorld& world) {
  const tVector wind = ShipObject->ModelToSceneVector(world.Wind);
  const QVector3D direction(wind.x, wind.y, wind.z);
  if (direction.isNull())
    xyzSea.ResetRotations();
  else
    xyzSea.SetDirection(direction);
}
