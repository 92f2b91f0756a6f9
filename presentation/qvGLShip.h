#pragma once
// tGLShip: the scene node that shows one tShip. It builds a primitive for every part, places it
// from the part's dimensions and positions, shows the rudder angle and the sail trims, and
// follows the ship's position, heading and heel. It holds no physics.
//
//   tGLShip          position and heading of the ship (origin: keel line at mid-length)
//     HeelFrame      at the stern end of the keel line, rolled by the heel
//       BodyFrame    survives every rebuild; carries what rides with the heeled hull
//       hull, rudder, masts, sails
//
// Model vectors (x forward, y to port, z up) are shown at (y, z, x) * Scale.

#include <vector>

#include "Primitives.h"
#include "SceneNode.h"
#include "Ship.h"

class tGLShip : public tSceneNode {
 public:
  // `materials` is the ship material library; it must outlive the object.
  explicit tGLShip(const tMaterialLibrary& materials);

  // Shows `ship` (not owned): builds the parts, applies rudder and trims, brings the forces and
  // the ship's height up to date with a zero step, and poses the object.
  void AttachShip(tShip& ship);
  // Recreates every part object from the attached ship, neutral and visible.
  void BuildScene();
  // Applies visibility, the rudder angle, the sail trims and reef states (a reefed sail drawn
  // shorter where its outline reefs, a furled one as a band on its spar), and re-places the sails.
  void UpdateParts();
  // Re-places the masts (position and rake) and the sails (position) without recreating them.
  void UpdatePartPositions();
  // Follows the ship's world position, heading and heel. Allocates nothing.
  void UpdatePose();
  // Takes effect at the next BuildScene.
  void SetWireFrame(bool value) { WireFrame = value; }

  tVector ModelToScenePoint(const tVector& v) const;
  tVector ModelToSceneVector(const tVector& v) const;
  QVector3D ModelToScenePosition(const tVector& v) const;  // the point as a QVector3D

  const double Scale = 1.0;  // scene units per metre
  bool WireFrame = false;
  tShip* Ship = nullptr;  // not owned
  tDummyNode* BodyFrame;  // owned by HeelFrame
  tDummyNode* HeelFrame;  // owned by this node
  tSphere* HullObject = nullptr;
  std::vector<tCylinder*> MastObjects;  // same index as the ship's Masts
  tPolygon* RudderObject = nullptr;
  std::vector<tPolygon*> SailObjects;  // same index as the ship's Sails

 private:
  void PlaceMast(int index);
  // The sail's outline for its present reef state.
  void ReshapeSail(std::size_t index);
  const tMaterialLibrary& mMaterials;
  std::vector<unsigned char> mSailShapeStates;  // the reef state each sail object is drawn in
};
