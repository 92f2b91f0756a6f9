#include "Mast.h"

#include <cmath>
#include <cstdio>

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
}
