#pragma once

#include "ShipPart.h"

// The steering blade at the stern post. Angle is the rudder angle (rad): positive pushes the
// stern towards +y when moving ahead.
class tRudder final : public tShipPart {
 public:
  using tShipPart::tShipPart;

  void ComputeForces() override;
  void UpdateGeometry() override {}
  void Build() override;

  double Area = 0.0;  // m^2

 private:
  // The calibrated model: the blade as a low-aspect foil in the water passing the stern.
  void ComputeCalibratedForces(const tShipState& state);
};

// Lift factor of the blade at angle delta (rad).
inline double RudderLiftFactor(double delta) { return 1.32 * std::fabs(std::sin(delta)); }
