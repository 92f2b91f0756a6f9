#pragma once
// Lifting surfaces of the calibrated model: a sail or a rudder blade as a plate in a stream,
// with lift and drag by angle of attack. One curve set serves the square sails, one the
// fore-and-aft sails, one the rudder (docs/PHYSICS.md gives the values and their sources).

#include "Vector.h"

// Lift and drag coefficients by angle of attack alpha (0..90 degrees): no lift while the sail
// luffs (alpha below LuffDeg), then lift rising linearly to MaxLift at StallDeg; past the stall
// the force turns over BlendDeg into that of a flat plate, normal to the surface with the
// coefficient NormalForce. Drag is ProfileDrag plus the induced drag of the lift.
struct tLiftCurve {
  double LuffDeg = 0.0;
  double StallDeg = 0.0;
  double MaxLift = 0.0;
  double ProfileDrag = 0.0;
  double NormalForce = 0.0;
  double BlendDeg = 0.0;
};

struct tLiftDrag {
  double Lift = 0.0;
  double Drag = 0.0;
};

// The coefficients at angle of attack `attack` (rad, 0..pi/2); `inducedDrag` is the induced
// drag per lift coefficient squared, 1 / (pi e AR) for a surface of effective aspect ratio AR.
tLiftDrag LiftAndDrag(const tLiftCurve& curve, double attack, double inducedDrag);

// The force of a stream on a plate, ship frame (N, w = 0).
struct tPlateForce {
  tVector Force;
  double Attack = 0.0;       // rad, 0..pi/2
  double Coefficient = 0.0;  // length of (lift, drag) coefficients
};

// The plate of `area` (m^2) with unit normal `normal` in a stream `flow` (m/s: where the fluid
// goes, relative to the plate) of `density` (kg/m^3): the force along the flow is the drag, the
// force across it, towards the plate's downstream face, the lift. Either face may meet the
// stream. No stream, no force.
tPlateForce PlateForce(const tLiftCurve& curve, double inducedDrag, const tVector& flow, const tVector& normal,
                       double area, double density);
