#include "Situation.h"

#include <algorithm>
#include <cmath>

#include "Ship.h"

void ApplySituation(tShip& ship, const tSituation& situation) {
  ship.Physics = situation.Physics;
  if (ship.Physics != tPhysicsModel::Simple)
    for (auto& sail : ship.Sails) {
      const double trimDeg = sail->AngleDeg();
      const double limitedDeg = LimitTrimDeg(SailTrimRange(*sail), trimDeg);
      if (limitedDeg != trimDeg) sail->SetTrim(sail->ReefState, DegToRad(limitedDeg));
    }
  ship.Velocity.x = static_cast<float>(situation.SpeedX);
  ship.Velocity.y = static_cast<float>(situation.SpeedY);
  ship.YawRate = DegToRad(situation.RateOfTurnDeg);
  ship.SetHeadingDeg(situation.HeadingDeg);
  ship.Heel = DegToRad(situation.HeelDeg);
  ship.ComputeMassProperties();

  // In single precision, as the wind vector is; z and w stay as they are.
  const float direction = static_cast<float>(DegToRad(situation.WindDirectionDeg));  // rad
  const float speed = static_cast<float>(situation.WindSpeed);                      // m/s
  ship.World->Wind.x = speed * std::cos(direction);
  ship.World->Wind.y = speed * std::sin(direction);
  ship.ComputeApparentWind();
}

void TrimSail(tSail& sail, double angleDeg) {
  if (sail.Ship->Physics != tPhysicsModel::Simple) angleDeg = LimitTrimDeg(SailTrimRange(sail), angleDeg);
  sail.SetTrim(0, DegToRad(angleDeg));
}

bool TrimSailGroup(tShip& ship, int group, double angleDeg) {
  if (group < 0 || static_cast<std::size_t>(group) >= ship.SailGroups.size()) return false;
  for (tSail* sail : ship.SailGroups[static_cast<std::size_t>(group)]) TrimSail(*sail, angleDeg);
  return true;
}

void HoldAtOrigin(tShip& ship) {
  ship.WorldPosition = {0.0f, 0.0f, static_cast<float>(ship.Hull ? -ship.Hull->Draught : 0.0), 1.0f};
}

void StepInSubSteps(tShip& ship, double dt) {
  if (!(dt > 0.0)) {
    ship.Step(0.0);
    return;
  }
  // The small allowance keeps 0.5 s at 25 steps despite rounding in the division; the bound
  // keeps an absurd request from stalling the caller (the window's frames never exceed 1 s).
  const double count = std::min(std::ceil(dt / MaxSubStep - 1e-9), 1e6);
  const int steps = std::max(1, static_cast<int>(count));
  const double h = dt / steps;
  for (int i = 0; i < steps; ++i) ship.Step(h);
}
