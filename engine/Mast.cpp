#include "Mast.h"

#include <cmath>
#include <cstdio>

#include "CalibratedModel.h"
#include "HullForm.h"
#include "Ship.h"

tMast::tMast(tShip& ship, tMast* supportingMast) : tShipPart(ship), SupportingMast(supportingMast) {
  SetAngleDeg(90.0);
  ID = ship.MastCount() - 1;
}

void tMast::UpdateGeometry() {
  const double radius = Diameter / 2;
  Mass = radius * radius * Pi * Length * WoodDensity;
  // The centre lies in the centre plane: Foot.y is not used.
  Position = {static_cast<float>(Foot.x + std::cos(Angle) * Length / 2), 0.0f,
              static_cast<float>(Foot.z + std::sin(Angle) * Length / 2), 0.0f};
}

void tMast::Build() {
  tShipPart::Build();
  if (Name.empty()) {
    // Numbered by the mast count at the time of the build, not by ID.
    char text[32];
    std::snprintf(text, sizeof text, "Mast%2d", Ship->MastCount());
    Name = text;
  }
}

void tMast::ComputeForces() {
  Force = NullVector;
  Moment = NullVector;
  if (Ship->Physics != tPhysicsModel::Calibrated || !Enabled) return;
  // The calibrated model: the spar and its rigging as a cylinder in the wind across it.
  tShipState state;
  GetShipState(state);
  const double ax = std::cos(Angle), az = std::sin(Angle);  // the spar's axis
  const tVector& W = state.ApparentWind;
  const double along = W.x * ax + W.z * az;
  const double nx = W.x - along * ax, ny = W.y, nz = W.z - along * az;
  const double across = std::sqrt(nx * nx + ny * ny + nz * nz);
  const double e = std::fabs(std::cos(state.Heel));
  const double drag = 0.5 * StandardAirDensity * SparDrag * RiggingFactor * Diameter * Length * across * e;  // N per m/s
  Force = {static_cast<float>(drag * nx), static_cast<float>(drag * ny), static_cast<float>(drag * nz), 0.0f};
  Moment = CrossProduct(Position - state.GravityCentre, Force);
}
