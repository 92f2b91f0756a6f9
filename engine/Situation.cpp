/*
 * Turns user settings in degrees into the ship's state and drives its motion in sub-steps. New
 * trim angles are limited first unless the model is Simple, then go through SetTrim. Setting a
 * situation or the wind refreshes the apparent wind but not the forces, which the next Step
 * computes; ApplyPhysicsModel computes them at once.
 */
#include "Situation.h"

#include <algorithm>
#include <cmath>

#include "Capsize.h"
#include "Ship.h"

namespace {

void SetPhysicsModel(tShip& ship, tPhysicsModel model) {
  ship.Physics = model;
  if (ship.Physics != tPhysicsModel::Simple)
    for (auto& sail : ship.Sails) {
      const double trimDeg = sail->AngleDeg();
      const double limitedDeg = LimitTrimDeg(SailTrimRange(*sail), trimDeg);
      // An angle already in range is left alone, since converting it to degrees and back could
      // shift it by rounding.
      if (limitedDeg != trimDeg) sail->SetTrim(sail->ReefState, DegToRad(limitedDeg));
    }
}

}  // namespace

void ApplySituation(tShip& ship, const tSituation& situation) {
  SetPhysicsModel(ship, situation.Physics);
  ship.Velocity.x = static_cast<float>(situation.SpeedX);
  ship.Velocity.y = static_cast<float>(situation.SpeedY);
  ship.YawRate = DegToRad(situation.RateOfTurnDeg);
  ship.SetHeadingDeg(situation.HeadingDeg);
  ship.Heel = DegToRad(situation.HeelDeg);
  ship.ComputeMassProperties();
  // The wind goes last because the apparent wind subtracts the velocity set above.
  ApplyWind(ship, situation.WindDirectionDeg, situation.WindSpeed);
}

void ApplyPhysicsModel(tShip& ship, tPhysicsModel model) {
  SetPhysicsModel(ship, model);
  ship.ComputeMassProperties();
  ship.ComputeTotalForces();
}

void ApplyWind(tShip& ship, double directionDeg, double speed) {
  // In single precision, as the wind vector is; z and w stay as they are.
  const float direction = static_cast<float>(DegToRad(directionDeg));  // rad
  const float speedMs = static_cast<float>(speed);                     // m/s
  ship.World->Wind.x = speedMs * std::cos(direction);
  ship.World->Wind.y = speedMs * std::sin(direction);
  ship.ComputeApparentWind();
}

void TrimSail(tSail& sail, double angleDeg, tTrimReefing reefing) {
  if (sail.Ship->Physics != tPhysicsModel::Simple) angleDeg = LimitTrimDeg(SailTrimRange(sail), angleDeg);
  sail.SetTrim(reefing == tTrimReefing::Keep ? sail.ReefState : 0, DegToRad(angleDeg));
}

bool TrimSailGroup(tShip& ship, int group, double angleDeg, tTrimReefing reefing) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (group < 0 || static_cast<std::size_t>(group) >= ship.SailGroups.size()) return false;
  for (tSail* sail : ship.SailGroups[static_cast<std::size_t>(group)]) TrimSail(*sail, angleDeg, reefing);
  return true;
}

bool IsValidReefState(const tSail& sail, int state) {
  // A ReefCount of 5 is cut to MaxReefCount, so 3 passes and 4 does not.
  return state == 0 || state == FurledReefState || (state > 0 && state <= std::min(sail.ReefCount, MaxReefCount));
}

bool SetSailReefState(tSail& sail, int state) {
  if (!IsValidReefState(sail, state)) return false;
  sail.SetTrim(state, sail.Angle);
  return true;
}

void HoldAtOrigin(tShip& ship) {
  ship.WorldPosition = {0.0f, 0.0f, static_cast<float>(ship.Hull ? -ship.Hull->Draught : 0.0), 1.0f};
}

double StepInSubSteps(tShip& ship, double dt, tStepStop stop) {
  // Written as a negation so that a NaN also lands here.
  if (!(dt > 0.0)) {
    ship.Step(0.0);
    return 0.0;
  }
  // The small allowance keeps 0.5 s at 25 steps despite rounding in the division; the bound
  // keeps an absurd request from stalling the caller (the window's frames never exceed 1 s).
  const double count = std::min(std::ceil(dt / MaxSubStep - 1e-9), 1e6);
  // A dt of 0.05 gives ceil(2.5) = 3 steps; one of 1e-12 gives 0, and the minimum of 1 prevents a
  // division by zero.
  const int steps = std::max(1, static_cast<int>(count));
  const double h = dt / steps;
  for (int i = 0; i < steps; ++i) {
    ship.Step(h);
    // After the last sub-step dt itself is returned, as steps * h may differ from it by rounding.
    if (stop == tStepStop::AtCapsize && HasCapsized(ship)) return i + 1 == steps ? dt : (i + 1) * h;
  }
  return dt;
}
