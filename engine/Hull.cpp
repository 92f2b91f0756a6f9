#include "Hull.h"

#include <cmath>

#include "CalibratedModel.h"
#include "Ship.h"

tHull::tHull(tShip& ship, int deckCount) : tShipPart(ship), DeckHeights(static_cast<std::size_t>(deckCount), 0.0) {}

void tHull::Build() {
  const double L = Length;
  const double B = Beam;
  const double H = Height;
  const double n = ProfileShape;

  BallastPoint = {static_cast<float>(L / 2), 0.0f, static_cast<float>(0.01 * H), 0.0f};
  StoresPoint = {static_cast<float>(L / 2), 0.0f, static_cast<float>(0.25 * H), 0.0f};

  const float twoToN = Power(2.0f, static_cast<float>(n));
  const float beamToN = Power(static_cast<float>(B), static_cast<float>(n));
  SectionFactor = twoToN * 2.0 * H / beamToN / (n + 2.0);

  const double halfGirth = (B / 2 + H) / 2;
  double k = halfGirth * halfGirth * HalfPi / (H * H) * SectionFactor;
  if (k < 1.0) k = 1.0 / k;
  StabilityFactor = (k - 1.0) / 100.0;

  if (Name.empty()) Name = "Hull";
  tShipPart::Build();
}

void tHull::UpdateGeometry() {
  const double L = Length;
  const double B = Beam;
  const double H = Height;
  const double t = Thickness;
  const double D = DeckCount();

  DeckArea = Pi * L / 2 * B / 2;
  StructurePoint = {static_cast<float>(L / 2), 0.0f, static_cast<float>(H * (1.0 / std::sqrt(2.0))), 0.0f};
  // The decks plus bottom and upper deck, then the side planking with the perimeter pi*(L+B)/2.
  StructureMass = (D + 2) * DeckArea * t * WoodDensity + (L + B) * Pi / 2 * H * t * WoodDensity;
  Mass = StructureMass + BallastMass + ArmamentMass + StoresMass;

  auto centre = [&](float tVector::*axis) {
    return static_cast<float>((StructurePoint.*axis * StructureMass + BallastPoint.*axis * BallastMass +
                               ArmamentPoint.*axis * ArmamentMass + StoresPoint.*axis * StoresMass) /
                              Mass);
  };
  Position = {centre(&tVector::x), centre(&tVector::y), centre(&tVector::z), 0.0f};

  // Side planking: the quarter outline from (L, 0) to (0, B) in 50 segments, mirrored four times.
  double planking = 0.0;
  for (int i = 0; i < 50; ++i) {
    const double theta0 = i * 0.031415926;
    const double theta1 = (i + 1) * 0.031415926;
    const double x0 = L * std::cos(theta0), y0 = B * std::sin(theta0);
    const double x1 = L * std::cos(theta1), y1 = B * std::sin(theta1);
    const double segment = std::hypot(x1 - x0, y1 - y0);
    const double segmentMass = segment * H * t * WoodDensity;
    const double dx = (x0 + x1) / 2 - Position.x;
    const double dy = (y0 + y1) / 2;
    planking += 4 * segmentMass * (dx * dx + dy * dy);
  }
  const double rho = (B / 2 + H / 2) / 2;
  const double pointInertia = rho * rho * 0.25 + L * L / 12;
  YawInertia = planking + pointInertia * BallastMass + pointInertia * StoresMass + pointInertia * ArmamentMass;
  RollInertia = rho * rho * (0.5 * Mass);
}

void tHull::ComputeForces() {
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
  const double phi = state.Heel;
  const double u = state.Velocity.x;
  const double v = state.Velocity.y;
  const double r = state.YawRate;
  const double p = state.RollRate;
  const tVector& W = state.ApparentWind;
  const double L = Length;
  const double B = Beam;
  const double T = Draught;
  const double E = 1.0 + ExtraResistance;

  const double heelTerm = -std::sin(2 * phi) * StabilityFactor;

  const double windageArea = (Height - T) * L;
  const double windage = static_cast<double>(W.y) * W.y * 0.5 * windageArea * AirDensity;

  double forward = (1 + heelTerm) * (0.5 * Sign(u) * u * u) * (T * T * SectionFactor) * (0.24 * B / L) * E * WaterDensity;
  // A new hull holds a SternwayFactor of 0, which would leave a ship moving astern without any
  // forward resistance; the editor's range starts at 1, so that is the floor here too.
  if (u < 0) forward *= std::fmax(SternwayFactor, 1.0);

  const double lateral = (0.5 * Sign(v) * v * v) * (T * L) * (0.24 * L / B) * E * WaterDensity;
  const double yawDamping = -(0.5 * Sign(r) * r * r) * LateralPlaneMoment * (2 * 0.24 * L / B) * E * WaterDensity;
  const double roll = state.TotalMass * (-heelTerm) * Gravity + state.RollingInertia * (Sign(p) * p * p * E * 5);

  Moment = {static_cast<float>(roll), 0.0f, static_cast<float>(yawDamping), 0.0f};
  Force = {static_cast<float>(-forward), static_cast<float>(Sign(W.y) * windage - lateral), 0.0f, 0.0f};
}

// --- The calibrated model --------------------------------------------------------------------

void tHull::UpdateForm(double mass, double gravityHeight) {
  const tHullFormInput input{Length, Beam, Height, ProfileShape, mass, gravityHeight};
  if (!(input == Form.Input)) Form = ComputeHullForm(input);
}

void tHull::ComputeCalibratedForces(const tShipState& state) {
  const double u = state.Velocity.x, v = state.Velocity.y;
  const double r = state.YawRate, p = state.RollRate;
  const double speed = std::hypot(u, v);  // m/s through the water
  const double T = Form.Draught;
  const double E = 1.0 + ExtraResistance;
  const double rho = SeaWaterDensity;

  // Resistance along the motion: friction, form and waves, and the drag the side force induces.
  // The side force itself: slender-body lift across the motion, cross-flow drag across the hull.
  double fx = 0.0, fy = 0.0;
  if (speed > 0.0) {
    double resistance = E * HullResistance(Form, speed);
    if (u < 0) resistance *= std::fmax(SternwayFactor, 1.0);
    const double lift = HalfPi * rho * T * T;  // N per (m/s)^2 of u*v/speed*speed
    const double induced = E * Pi / (4.0 * HullSpanEfficiency) * rho * T * T * (u * v / speed) * (u * v / speed);
    fx = lift * u * v * v / speed - (resistance + induced) * u / speed;
    fy = -lift * u * u * v / speed - (resistance + induced) * v / speed;
  }
  fy -= E * 0.5 * rho * HullCrossFlowDrag * Form.WaterlineLength * T * v * std::fabs(v);
  const tVector water{static_cast<float>(fx), static_cast<float>(fy), 0.0f, 0.0f};

  // Windage as the simple model has it, acting at mid-height of the freeboard.
  const tVector& W = state.ApparentWind;
  const double windage = static_cast<double>(W.y) * W.y * 0.5 * (Height - T) * Length * StandardAirDensity;
  const tVector air{0.0f, static_cast<float>(Sign(W.y) * windage), 0.0f, 0.0f};
  const tVector windageCentre{static_cast<float>(Length / 2), 0.0f, static_cast<float>((T + Height) / 2), 0.0f};

  Force = water + air;
  Moment = CrossProduct(state.LateralCentre - state.GravityCentre, water) +
           CrossProduct(windageCentre - state.GravityCentre, air);

  // Righting from the hull form, roll damping (quadratic as the simple model's, and linear),
  // yaw damping (quadratic as the simple model's, and the linear term of a ship under way).
  const double weight = state.TotalMass * Gravity;
  const double rollStiffness = weight * std::fmax(Form.MetacentricHeight, 0.0);  // N m per rad
  const double rollDamping = state.RollingInertia * (Sign(p) * p * p * E * 5) +
                             E * 2.0 * RollDampingRatio * std::sqrt(state.RollingInertia * rollStiffness) * p;
  const double Lw = Form.WaterlineLength, Bw = Form.WaterlineBeam;
  const double scale = Pi * (T / Lw) * (T / Lw);
  const double yawDerivative = -scale * (0.25 + 0.039 * Bw / T - 0.56 * Bw / Lw);
  const double yawDamping = -(0.5 * Sign(r) * r * r) * LateralPlaneMoment * (2 * 0.24 * Length / Beam) * E * rho +
                            E * 0.5 * rho * Lw * Lw * Lw * Lw * speed * yawDerivative * r;
  Moment.x += static_cast<float>(weight * Form.RightingLeverAt(state.Heel) + rollDamping);
  Moment.y = 0.0f;
  Moment.z += static_cast<float>(yawDamping);
}
