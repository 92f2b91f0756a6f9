#include "PhysicsModel.h"

#include <algorithm>
#include <cmath>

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

double VanishingStabilityDeg(const tShip& ship) {
  (void)ship;
  return 90.0;
}
