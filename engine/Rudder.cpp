#include "Rudder.h"

#include <cmath>

#include "Ship.h"

void tRudder::Build() {
  Mass = 0.1 * Area * WoodDensity;  // a blade 0.1 m thick
  Position = NullVector;            // stern post at keel level
  if (Name.empty()) Name = "Rudder";
  tShipPart::Build();
}

void tRudder::ComputeForces() {
  if (!Enabled) {
    Force = NullVector;
    Moment = NullVector;
    return;
  }
  tShipState state;
  GetShipState(state);
  const double delta = Angle;
  const double u = state.Velocity.x;
  const double r = state.YawRate;
  const double lift = RudderLiftFactor(delta);

  const double liftTerm = Sign(delta) * (u * u * std::fabs(std::sin(delta)) * Area * WaterDensity * lift / 2);
  const double yawTerm = (0.5 * std::fabs(std::cos(delta)) * Area * r * r) * state.GravityCentre.x * WaterDensity * lift / 2;
  const double normal = liftTerm - yawTerm;

  // The x component always opposes the motion; the steering force reverses when moving astern.
  Force = {static_cast<float>(-std::fabs(normal) * std::fabs(std::sin(delta)) * Sign(u)),
           static_cast<float>(normal * std::cos(delta) * Sign(u)), 0.0f, 0.0f};
  Moment = CrossProduct(Position - state.GravityCentre, Force);
}
