#pragma once

#include "ShipPart.h"

// A spar standing on the hull or on another mast. Angle is the rake from the keel line (rad):
// pi/2 upright, smaller leans the top towards the bow. Produces no force of its own in the simple
// model; in the calibrated one the drag of the spar and its rigging in the wind.
class tMast final : public tShipPart {
 public:
  // The ship's mast list must already hold the entry this mast is about to fill: its ID is the
  // current mast count minus one.
  tMast(tShip& ship, tMast* supportingMast);

  void ComputeForces() override;
  void UpdateGeometry() override;
  void Build() override;

  int ID = 0;        // index in the ship's mast list
  tVector Foot;      // m, ship frame
  double Length = 0.0;    // m
  double Diameter = 0.0;  // m
  tMast* SupportingMast = nullptr;  // none when standing on the hull; not owned
};
