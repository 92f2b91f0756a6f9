// Rebuild, the apparent wind, the sail shading, the sum of forces and the motion step.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Ship.h"

void tShip::Rebuild() {
  if (Hull) Hull->Build();
  if (Rudder) Rudder->Build();
  for (auto& mast : Masts) mast->Build();
  for (auto& sail : Sails) sail->Build();
  ComputeMassProperties();
  UpdateSailPlan();
  BuildSailGroups();
  ComputeTotalForces();
}

void tShip::ComputeApparentWind() { ApparentWind = GetShipFrameWind() - Velocity; }

void tShip::ComputeSailShading() {
  ComputeApparentWind();
  if (Sails.size() == 1) {
    Sails.front()->Exposure = Sails.front()->Furled() ? 0.0 : 1.0;
    return;
  }
  const float awx = ApparentWind.x, awy = ApparentWind.y;
  for (auto& sail : Sails) {
    sail->UpdateProjection(awx, awy);
    sail->HitCount = 0;
  }

  const double beam = Hull ? Hull->Beam : 0.0;
  const double u0 = SailPlanBack * static_cast<double>(awy) - beam * awx;
  const double u1 = SailPlanFront * static_cast<double>(awy) + beam * awx;
  tShadingGrid grid;
  grid.U0 = u0;
  grid.DU = (u1 - u0) / ShadingGridSize;
  grid.Bottom = SailPlanBottom;
  grid.DZ = (static_cast<double>(SailPlanTop) - SailPlanBottom) / ShadingGridSize;
  const double cell = std::fabs(grid.DU * grid.DZ);

  // Air moving from stern to bow meets the aftmost sails first. A furled sail is stowed on its
  // yard or boom: it takes no point from the sails behind it.
  const std::vector<tSail*>& windward = awx > 0.0f ? SailsAscendingX : SailsDescendingX;
  SetSails.clear();
  std::copy_if(windward.begin(), windward.end(), std::back_inserter(SetSails), [](const tSail* sail) { return !sail->Furled(); });
  CountShadingHits(grid, SetSails);

  for (auto& sail : Sails) {
    if (sail->Furled()) {
      sail->Exposure = 0.0;  // catches no wind
      continue;
    }
    if (sail->ProjectedArea < 0.01) {
      sail->Exposure = 1.0;  // seen edge-on
      continue;
    }
    // The share of the projected area that received grid points, to the nearest 0.2. The
    // estimate of the projected area undercounts some outlines, so the share is capped at 1.
    const float q = static_cast<float>(sail->HitCount * cell / sail->ProjectedArea * 5 + 0.5);
    sail->Exposure = std::min(std::floor(static_cast<double>(q)) / 5, 1.0);
  }
}

void tShip::CountShadingHits(const tShadingGrid& grid, const std::vector<tSail*>& windward) {
  CountShadingHitsFast(grid, windward, &ShadingMemo);
}

void tShip::ComputeTotalForces() {
  ComputeSailShading();
  TotalForce = NullVector;
  TotalMoment = NullVector;
  if (Hull) {
    Hull->ComputeForces();
    TotalForce += Hull->Force;
    TotalMoment += Hull->Moment;
  }
  if (Rudder) {
    Rudder->ComputeForces();
    TotalForce += Rudder->Force;
    TotalMoment += Rudder->Moment;
  }
  for (auto& mast : Masts) {
    mast->ComputeForces();
    TotalForce += mast->Force;
    TotalMoment += mast->Moment;
  }
  for (auto& sail : Sails) {
    sail->ComputeForces();
    TotalForce += sail->Force;
    TotalMoment += sail->Moment;
  }
}

tVector tShip::GetAcceleration() const { return TotalForce * static_cast<float>(1.0 / TotalMass); }

void tShip::Step(double dt) {
  ComputeTotalForces();

  const double ax = TotalForce.x / TotalMass;
  const double ay = TotalForce.y / TotalMass;
  const double yawAcceleration = TotalMoment.z / TurningInertia;
  // A positive heeling moment rolls the ship back towards upright.
  const double rollAcceleration = -TotalMoment.x / RollingInertia;

  const double hx = HeadingVector.x, hy = HeadingVector.y;
  const double u = Velocity.x, v = Velocity.y;
  // The velocity is rotated into the world; the accelerations are added unrotated.
  WorldPosition.x = static_cast<float>(WorldPosition.x + dt * (hx * u - hy * v) + 0.5 * ax * dt * dt);
  WorldPosition.y = static_cast<float>(WorldPosition.y + dt * (hy * u + hx * v) + 0.5 * ay * dt * dt);
  WorldPosition.z = static_cast<float>(Hull ? -Hull->Draught : 0.0);
  WorldPosition.w = 1.0f;

  SetHeading(Heading() + YawRate * dt + 0.5 * yawAcceleration * dt * dt);
  Heel += RollRate * dt + 0.5 * rollAcceleration * dt * dt;

  Velocity.x = static_cast<float>(Velocity.x + ax * dt);
  Velocity.y = static_cast<float>(Velocity.y + ay * dt);
  YawRate += yawAcceleration * dt;
  RollRate += rollAcceleration * dt;
}
