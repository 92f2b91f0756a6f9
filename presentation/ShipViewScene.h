#pragma once
// The window's 3D scene around the ship: the world node with the sun, the sea grid and the
// trajectory, the three cameras and their rigs, the centre markers, the vector cones, the
// head-up text, the ship materials and the current ship object. Built once, in its start-up
// state; the main window and `velaquin-cli render` both use it, so a ship looks the same in
// both.
//
//   root
//     dcWorld                 world origin
//       lsSun                 the sun, from (-1, 1, 1)
//       xyzSea                sea grid, its z axis turned to the wind
//       linTrajectory
//       dcCamFree             free camera rig at (-15, 2, 0) looking along +x
//         camFree
//       dcOnBoard             -> ShipObject.BodyFrame once a ship is attached
//         ptGravity, ptVelic, ptLateral
//         dcCamOnBoard        on-board camera rig
//           camOnBoard
//         camTracking         -> ShipObject.BodyFrame
//       dcVectors             -> ShipObject
//         conVelocity, conForce, conWind, conAppWind
//       ShipObject            the last child
//     hudHUD

#include <QColor>

#include "Camera.h"
#include "HUDText.h"
#include "Light.h"
#include "Primitives.h"
#include "Scene.h"
#include "qvGLShip.h"

// The colour of a sail by its thrust: green ahead, red astern, black at none, full at 10 (and
// beyond); an undefined thrust shows black.
tColor SailThrustColour(double thrust);

class tShipViewScene {
 public:
  tShipViewScene();
  tShipViewScene(const tShipViewScene&) = delete;
  tShipViewScene& operator=(const tShipViewScene&) = delete;

  // Takes the on-board node, the tracking camera and the vectors back under dcWorld, frees the
  // ship object and makes a new, empty one as the last child of dcWorld.
  tGLShip& RecreateShipObject();
  // Hangs the on-board node and the tracking camera on the ship object's BodyFrame and the
  // vectors on the ship object, and puts the on-board rig above the deck near the stern.
  void AttachCameras();
  // The cameras' start places: the free rig at (-15, 2, 0) looking along +x; the tracking
  // camera 15 m astern, 10 m to port and 10 m up; the on-board rig 0.5 m above the deck and 1 m
  // forward of the stern, looking toward the bow.
  void ResetFreeRig();
  void ResetTrackingCamera();
  void ResetOnBoardRig();
  // Turns the sea grid's local z axis to the true wind (a calm leaves it along +z).
  void TurnSeaGridToWind(const tWorld& world);

  static const QColor BackgroundColor;  // navy

  tScene Scene;
  tMaterialLibrary& ShipMaterials;
  tDummyNode& dcWorld;
  tDirectionalLight& lsSun;
  tXYZGrid& xyzSea;
  tLines& linTrajectory;
  tDummyNode& dcCamFree;
  tCamera& camFree;
  tDummyNode& dcOnBoard;
  tPoints& ptGravity;
  tPoints& ptVelic;
  tPoints& ptLateral;
  tDummyNode& dcCamOnBoard;
  tCamera& camOnBoard;
  tCamera& camTracking;
  tDummyNode& dcVectors;
  tCone& conVelocity;
  tCone& conForce;
  tCone& conWind;
  tCone& conAppWind;
  tHUDText& hudHUD;
  tGLShip* ShipObject = nullptr;  // owned by dcWorld
};
