#include "Ship.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

tShip::tShip(tWorld& world) : World(&world) { ResetMotion(); }

tShip::~tShip() { Clear(); }

void tShip::Clear() {
  Masts.clear();
  Sails.clear();
  Rudder.reset();
  Hull.reset();
  SailsAscendingX.clear();
  SailsDescendingX.clear();
  SailGroups.clear();
  ResetMotion();
}

double tShip::NormalisedHeel() const {
  // Exact: a heel already within the range comes back bit for bit.
  return std::remainder(Heel, 2.0 * Pi);
}

void tShip::ResetMotion() {
  WorldPosition = NullVector;
  Velocity = NullVector;
  TotalForce = NullVector;
  TotalMoment = NullVector;
  ApparentWind = NullVector;
  YawRate = 0.0;
  RollRate = 0.0;
  HeadingVector = {1.0f, 0.0f, 0.0f, 0.0f};
  Heel = 0.0;
}

tMast& tShip::AddMast(tMast* supportingMast) {
  // The list grows first: the new mast takes the count minus one as its ID.
  Masts.emplace_back();
  Masts.back() = std::make_unique<tMast>(*this, supportingMast);
  return *Masts.back();
}

tSail& tShip::AddSail(int kind, tMast& mast) {
  std::unique_ptr<tSail> sail = CreateSail(kind, *this, &mast);
  if (!sail) throw std::out_of_range("AddSail: no sail kind " + std::to_string(kind));
  Sails.push_back(std::move(sail));
  return *Sails.back();
}

void tShip::RefreshGeometry() {
  for (auto& mast : Masts) mast->UpdateGeometry();
  for (auto& sail : Sails) sail->UpdateGeometry();
  ComputeMassProperties();
}

void tShip::ComputeMassProperties() {
  // Absent parts (a file may lack a hull or rudder section) contribute nothing.
  std::vector<const tShipPart*> parts;
  parts.reserve(2 + Masts.size() + Sails.size());
  if (Hull) parts.push_back(Hull.get());
  if (Rudder) parts.push_back(Rudder.get());
  for (const auto& mast : Masts) parts.push_back(mast.get());
  for (const auto& sail : Sails) parts.push_back(sail.get());

  double M = 0.0;
  float sumX = 0.0f, sumY = 0.0f, sumZ = 0.0f;  // accumulated in single precision
  for (const tShipPart* part : parts) {
    M += part->Mass;
    const float mass = static_cast<float>(part->Mass);
    sumX += mass * part->Position.x;
    sumY += mass * part->Position.y;
    sumZ += mass * part->Position.z;
  }
  TotalMass = M;
  GravityCentre.x = static_cast<float>(sumX / M);
  GravityCentre.y = static_cast<float>(sumY / M);
  GravityCentre.z = static_cast<float>(sumZ / M);

  // The hull enters the inertias through its own; hull and rudder masses take no part in the sums.
  TurningInertia = Hull ? Hull->YawInertia : 0.0;
  RollingInertia = Hull ? Hull->RollInertia : 0.0;
  const double gx = GravityCentre.x, gy = GravityCentre.y, gz = GravityCentre.z;
  auto addPointMass = [&](const tShipPart& part) {
    const double dx = part.Position.x - gx, dy = part.Position.y - gy, dz = part.Position.z - gz;
    TurningInertia += part.Mass * (dx * dx);
    RollingInertia += part.Mass * (dy * dy + dz * dz);
  };
  for (const auto& mast : Masts) addPointMass(*mast);
  for (const auto& sail : Sails) addPointMass(*sail);

  if (!Hull) {
    CapsizeHeel = 0.0;
    LateralCentre = {0.0f, 0.0f, 0.0f, LateralCentre.w};
    return;
  }
  tHull& hull = *Hull;
  const double L = hull.Length, B = hull.Beam, H = hull.Height, n = hull.ProfileShape;
  const float twoToN = Power(2.0f, static_cast<float>(n));
  const float beamToN = Power(static_cast<float>(B), static_cast<float>(n));
  double T = std::sqrt((n + 2) * 2 * M / WaterDensity / L) * twoToN * H / beamToN;
  if (Physics == tPhysicsModel::Calibrated) {
    // The draught at which the calibrated model's body floats the ship.
    hull.UpdateForm(M, GravityCentre.z);
    T = hull.Form.Draught;
  }
  hull.Draught = T;
  CapsizeHeel = std::atan((H - T) / B / 2);
  LateralCentre = {static_cast<float>(L / 2), 0.0f, static_cast<float>(T / 2), LateralCentre.w};
  hull.LateralPlaneMoment = L * L * L * (T / 12);
}

double tShip::Heading() const {
  // The angle to the ship's x axis, in single precision. Taken with atan2 rather than as the arc
  // cosine of its cosine: near 0 and 180 degrees that cosine is 1 or -1 for every angle below
  // about 2e-4 rad, and a ship turning slowly from those headings never got under way.
  const float a = std::atan2(std::fabs(HeadingVector.y), HeadingVector.x);
  return HeadingVector.y >= 0.0f ? a : -a;
}

double tShip::HeadingDeg() const {
  const double a = RadToDeg(std::fabs(Heading()));
  if (HeadingVector.y >= 0.0f) return a;
  // A tiny negative angle gives 360 - tiny, which rounds to 360: that is 0.
  const double degrees = 360.0 - a;
  return degrees >= 360.0 ? degrees - 360.0 : degrees;
}

void tShip::SetHeading(double angle) {
  const float psi = static_cast<float>(angle);
  HeadingVector.x = std::cos(psi);
  HeadingVector.y = std::sin(psi);
}

void tShip::SetHeadingDeg(double degrees) { SetHeading(DegToRad(degrees)); }

tVector tShip::WorldToShip(const tVector& v) const {
  const float hx = HeadingVector.x, hy = HeadingVector.y;
  return {hx * v.x + hy * v.y, -hy * v.x + hx * v.y, v.z, v.w};
}

tVector tShip::GetShipFrameWind() const { return WorldToShip(World->Wind); }

void BuildDefaultShip(tShip& ship) {
  ship.Hull = std::make_unique<tHull>(ship, 0);
  ship.Hull->Length = 20.0;
  ship.Hull->Beam = 4.0;
  ship.Hull->Height = 2.0;
  ship.Hull->Thickness = 0.1;
  ship.Rudder = std::make_unique<tRudder>(ship);
  ship.Rudder->Area = 2.0;
  ship.Rebuild();
  ship.Step(0.0);
}
