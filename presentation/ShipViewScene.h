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
//         ShipCentre          the tracking camera's target
//     hudHUD

#include <QColor>

#include "Camera.h"
#include "HUDText.h"
#include "Light.h"
#include "Primitives.h"
#include "Scene.h"
#include "qvGLShip.h"

// Where the cameras stand for the ship shown, by its size: every view sees the whole ship
// (hull, spars and sails) and no camera comes inside it. Scene units; without a ship, the
// places made for a ship of about 16 m.
struct tShipFraming {
  float Scale = 1.0f;             // how far the start views stand off, against a 16 m ship: at least 1
  QVector3D Centre;               // of the ship's side view, in the ship object's frame
  float NearestTracking = 2.0f;   // the tracking camera's least distance to the ship's centre
  float FromAbove = 16.0f;        // the a-loft view's least height over the ship object
};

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
  // The cameras' start places, scaled by Framing().Scale k: the free rig 15k m abeam to port of
  // the ship's centre (at least 2 m up) looking along +x; the tracking camera 15k m astern, 10k
  // m to port and 10k m up; the on-board rig 0.5 m above the deck and 1 m forward of the stern,
  // looking toward the bow. The first ship attached puts the free rig and the tracking camera
  // there; later ones keep the views the user set up.
  void ResetFreeRig();
  void ResetTrackingCamera();
  void ResetOnBoardRig();
  // The ship shown, measured for the cameras when they were attached to it.
  const tShipFraming& Framing() const { return mFraming; }

  // The tracking camera rides with the hull and rolls with its heel, or, horizon-level, follows
  // the ship's place and heading but stays level. Its place relative to the upright ship is kept.
  void SetTrackingHorizonLevel(bool level);
  bool TrackingHorizonLevel() const { return mTrackingLevel; }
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
  // The centre of the ship's side view, riding with its place and heading: what the tracking
  // camera looks at and orbits. Owned by ShipObject; made by AttachCameras.
  tDummyNode* ShipCentre = nullptr;

 private:
  // The node the tracking camera hangs on for the ship object, and the offset of BodyFrame in it.
  tSceneNode& TrackingParent() const;
  QVector3D BodyFrameOffset() const;
  tShipFraming MeasureFraming() const;
  tShipFraming mFraming;  // of the ship the cameras are attached to
  bool mTrackingLevel = false;
  bool mFramed = false;  // the start places were set for an attached ship
};
