#include "ShipViewScene.h"

#include <algorithm>
#include <cmath>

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
  // Keep the window's own objects out of the ship object that is about to go.
  if (dcOnBoard.Parent() != &dcWorld) dcOnBoard.MoveTo(dcWorld);
  if (dcVectors.Parent() != &dcWorld) dcVectors.MoveTo(dcWorld);
  if (camTracking.Parent() != &dcWorld) camTracking.MoveTo(dcWorld);
  if (ShipObject) ShipObject->Detach().reset();
  ShipObject = &dcWorld.AddNewChild<tGLShip>(ShipMaterials);
  ShipObject->Name = "ShipObject";
  return *ShipObject;
}

void tShipViewScene::AttachCameras() {
  tGLShip& ship = *ShipObject;
  dcOnBoard.MoveTo(*ship.BodyFrame);
  ResetOnBoardRig();
  camTracking.SetTargetObject(&ship);
  camTracking.MoveTo(*ship.BodyFrame);
  dcVectors.MoveTo(ship);
}

void tShipViewScene::ResetFreeRig() {
  dcCamFree.SetPosition(-15.0f, 2.0f, 0.0f);
  dcCamFree.SetDirectionAndUp({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
}

void tShipViewScene::ResetTrackingCamera() { camTracking.SetPosition(10.0f, 10.0f, -15.0f); }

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
