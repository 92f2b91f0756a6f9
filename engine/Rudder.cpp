#include "Rudder.h"

#include <cmath>

#include "CalibratedModel.h"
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
  if (Ship->Physics == tPhysicsModel::Calibrated) {
    ComputeCalibratedForces(state);
    return;
  }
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

void tRudder::ComputeCalibratedForces(const tShipState& state) {
  // The water passes the blade with the ship's speed and against the stern's own sideways speed
  // as the ship turns. A positive angle turns the blade's trailing edge to starboard.
  const double arm = static_cast<double>(Position.x) - state.GravityCentre.x;  // m
  const tVector flow{-state.Velocity.x, static_cast<float>(-state.YawRate * arm), 0.0f, 0.0f};
  const tVector normal{static_cast<float>(std::sin(Angle)), static_cast<float>(-std::cos(Angle)), 0.0f, 0.0f};
  const double induced = 1.0 / (Pi * RudderSpanEfficiency * RudderEffectiveAspectRatio);
  Force = PlateForce(RudderCurve, induced, flow, normal, Area, SeaWaterDensity).Force;
  Moment = CrossProduct(Position - state.GravityCentre, Force);
}
