#pragma once
// The engine's two physics models and what the controls must know of the chosen one.
//
// "simple" is the engine's original model and the default: its forces, trims and figures never
// change. "calibrated" takes its sail, hull and stability forces from published coefficients and
// is tuned against sailed replicas (docs/PHYSICS.md). Both share the sail shading, the mass
// properties and the motion step. The model is chosen per situation (tSituation::Physics, set on
// the ship by ApplySituation) and held by the ship (tShip::Physics); ship files do not store it.

#include <array>
#include <optional>
#include <string_view>

class tShip;
class tSail;

enum class tPhysicsModel { Simple, Calibrated };

inline constexpr tPhysicsModel DefaultPhysicsModel = tPhysicsModel::Simple;
inline constexpr std::array<tPhysicsModel, 2> PhysicsModels = {tPhysicsModel::Simple, tPhysicsModel::Calibrated};

// "simple" or "calibrated": the word the command line takes and the window shows.
std::string_view PhysicsModelName(tPhysicsModel model);
// The model named exactly by `name`; nothing for any other text.
std::optional<tPhysicsModel> ParsePhysicsModel(std::string_view name);

// Rig limits of the calibrated model: the standing rigging stops a yard this far from square,
// and a boom or sheet holds its sail at least this far off the centre line.
inline constexpr double CalibratedYardLimitDeg = 60.0;   // degrees from square
inline constexpr double CalibratedSheetLimitDeg = 10.0;  // degrees off the centre line

// The trims a sail may take, on either side: MinDeg <= |trim| <= MaxDeg (degrees). The simple
// model's controls offer -90..90 (MinDeg 0); the calibrated model brace yards within
// -60..60 and keeps booms and sheeted sails out of (-10, 10).
struct tTrimRange {
  double MinDeg = 0.0;
  double MaxDeg = 90.0;
};

// The range of a sail under the model of its ship.
tTrimRange SailTrimRange(const tSail& sail);
// The trims every sail of group `group` may take (the intersection of their ranges); the full
// -90..90 for a group that does not exist or has no sails.
tTrimRange SailGroupTrimRange(const tShip& ship, int group);
// The allowed trim nearest to `trimDeg`. A trim inside the gap goes to the gap's edge on its own
// side (0 goes to +MinDeg).
double LimitTrimDeg(const tTrimRange& range, double trimDeg);

// The righting moment (N m) of the hull at `heel` (rad) with no roll rate: weight times
// StabilityFactor times sin(2 heel) in the simple model, weight times the hull form's righting
// lever in the calibrated one. Positive for a heel to port; 0 without a hull.
double RightingMoment(const tShip& ship, double heel);

// The heel (rad, on the side of `uprightMoment`) at which the righting moment holds a heeling
// moment that is `uprightMoment` (N m) upright and shrinks with the cosine of the heel, as the
// sails' does; +-pi/2 when no heel holds it.
double SteadyHeel(const tShip& ship, double uprightMoment);

// The heel (degrees, from upright, either side) beyond which the ship's righting moment is gone:
// 90 for the simple model, whose righting moment goes with sin(2 heel); for the calibrated model
// the heel past which the hull form's righting lever no longer rights her (a tender ship may
// loll to one side first). 90 for a ship without a hull.
double VanishingStabilityDeg(const tShip& ship);
