#pragma once

#include <vector>

#include "HullForm.h"
#include "ShipPart.h"

// The hull: planking, decks, ballast, stores and armament. Derives its mass, centre, inertias
// and form coefficients from a few dimensions, and produces the water resistance, the windage
// on the freeboard, the heel-restoring moment and the yaw and roll damping.
class tHull final : public tShipPart {
 public:
  tHull(tShip& ship, int deckCount);

  void ComputeForces() override;
  void UpdateGeometry() override;
  void Build() override;

  int DeckCount() const { return static_cast<int>(DeckHeights.size()); }

  // Brings Form up to date for the ship's mass and centre of gravity; computed only when the
  // dimensions, the mass or the centre changed. The ship calls it under the calibrated model.
  void UpdateForm(double mass, double gravityHeight);

  double Length = 0.0;           // m
  double Beam = 0.0;             // m
  double Height = 0.0;           // m, keel to deck
  double ExtraResistance = 0.0;  // fraction added to every hydrodynamic resistance term
  double Thickness = 0.0;        // m, planking and decks
  double ProfileShape = 1.7;     // exponent of the section profile
  double SternwayFactor = 0.0;   // multiplier of the forward resistance when moving astern
  // Mass point of the armament (x, y, z used). Nothing sets it: the armament weighs at the
  // ship-frame origin, which the ship files and the documented figures rely on.
  tVector ArmamentPoint;
  double ArmamentMass = 0.0;     // kg
  tVector BallastPoint;          // m
  double BallastMass = 0.0;      // kg
  tVector StoresPoint;           // m
  double StoresMass = 0.0;       // kg
  std::vector<double> DeckHeights;  // m; only their number enters the model
  tVector StructurePoint;        // m
  double StructureMass = 0.0;    // kg, planking and decks
  double YawInertia = 0.0;       // kg m^2
  double RollInertia = 0.0;      // kg m^2
  double DeckArea = 0.0;         // m^2, one deck
  double SectionFactor = 0.0;    // squared draught -> immersed midship section
  double StabilityFactor = 0.0;  // coefficient of sin(2*heel) in the restoring moment
  double LateralPlaneMoment = 0.0;  // m^4, set by the ship
  double Draught = 0.0;          // m, set by the ship
  tHullForm Form;                // the calibrated model's body, set by UpdateForm

 private:
  // The calibrated model's water and air forces, righting and damping.
  void ComputeCalibratedForces(const tShipState& state);
};
