#include "PhysicsModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Ship.h"

std::string_view PhysicsModelName(tPhysicsModel model) {
  return model == tPhysicsModel::Calibrated ? "calibrated" : "simple";
}

std::optional<tPhysicsModel> ParsePhysicsModel(std::string_view name) {
  for (tPhysicsModel model : PhysicsModels)
    if (name == PhysicsModelName(model)) return model;
  return std::nullopt;
}

tTrimRange SailTrimRange(const tSail& sail) {
  if (sail.Ship->Physics == tPhysicsModel::Simple) return {};
  // A square sail's trim is the yard's angle from square; a fore-and-aft sail's, the foot's off
  // the centre line.
  if (dynamic_cast<const tSquareSail*>(&sail)) return {0.0, CalibratedYardLimitDeg};
  return {CalibratedSheetLimitDeg, 90.0};
}

tTrimRange SailGroupTrimRange(const tShip& ship, int group) {
  tTrimRange range;
  if (group < 0 || static_cast<std::size_t>(group) >= ship.SailGroups.size()) return range;
  for (const tSail* sail : ship.SailGroups[static_cast<std::size_t>(group)]) {
    const tTrimRange own = SailTrimRange(*sail);
    range.MinDeg = std::max(range.MinDeg, own.MinDeg);
    range.MaxDeg = std::min(range.MaxDeg, own.MaxDeg);
  }
  return range;
}

double LimitTrimDeg(const tTrimRange& range, double trimDeg) {
  const double magnitude = std::clamp(std::fabs(trimDeg), range.MinDeg, range.MaxDeg);
  if (magnitude == std::fabs(trimDeg)) return trimDeg;  // allowed as it is, -0 included
  return trimDeg < 0.0 ? -magnitude : magnitude;
}

double RightingMoment(const tShip& ship, double heel) {
  if (!ship.Hull) return 0.0;
  const double weight = ship.TotalMass * Gravity;
  if (ship.Physics == tPhysicsModel::Calibrated) return weight * ship.Hull->Form.RightingLeverAt(heel);
  return weight * ship.Hull->StabilityFactor * std::sin(2.0 * heel);
}

double SteadyHeel(const tShip& ship, double uprightMoment) {
  const double side = uprightMoment < 0.0 ? -1.0 : 1.0;
  const double moment = std::fabs(uprightMoment);
  if (moment == 0.0) return 0.0;
  if (!ship.Hull || !(moment < std::numeric_limits<double>::infinity())) return side * HalfPi;
  if (ship.Physics == tPhysicsModel::Simple) {
    // 2 R45 sin(heel) cos(heel) = moment cos(heel)
    const double capacity = RightingMoment(ship, HalfPi / 2);
    return moment < 2.0 * capacity ? side * std::asin(moment / (2.0 * capacity)) : side * HalfPi;
  }
  // The righting moment over the cosine grows from 0 upright; the first heel at which it reaches
  // the moment, between two entries of the lever table and then by halving.
  const auto excess = [&](double heel) { return RightingMoment(ship, heel) - moment * std::cos(heel); };
  const double step = DegToRad(RightingLeverStepDeg);
  for (double low = 0.0; low + step < HalfPi; low += step) {
    double high = low + step;
    if (!(excess(high) >= 0.0)) continue;
    double a = low;
    for (int k = 0; k < 30; ++k) {
      const double middle = 0.5 * (a + high);
      (excess(middle) >= 0.0 ? high : a) = middle;
    }
    return side * 0.5 * (a + high);
  }
  return side * HalfPi;
}

double VanishingStabilityDeg(const tShip& ship) {
  if (ship.Physics == tPhysicsModel::Simple || !ship.Hull) return 90.0;
  return ship.Hull->Form.VanishingStabilityDeg;
}
