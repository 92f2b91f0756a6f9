#pragma once
// The situation and the manoeuvre the user sets from outside the model: the ship's motion state
// and the true wind, the rudder and sail trims, and the "static ship" hold. The window and the
// command line both go through these, so they apply a situation in the same order.
// Degrees and m/s at this edge; the model keeps radians.

#include "PhysicsModel.h"
#include "Sails.h"

class tShip;

struct tSituation {
  double SpeedX = 0.0;            // m/s, ship frame, forward
  double SpeedY = 0.0;            // m/s, ship frame, leeway
  double RateOfTurnDeg = 0.0;     // degrees per second
  double HeadingDeg = 0.0;        // degrees
  double HeelDeg = 0.0;           // degrees, positive to port
  double WindDirectionDeg = 0.0;  // degrees, where the air moves to
  double WindSpeed = 0.0;         // m/s
  tPhysicsModel Physics = DefaultPhysicsModel;
};

// Sets the physics model, velocity, rate of turn, heading and heel, recomputes the mass
// properties, sets the true wind of the ship's world and recomputes the apparent wind. Position
// and roll rate are kept. A model that limits the rig brings every sail's trim within its range.
void ApplySituation(tShip& ship, const tSituation& situation);

// Puts the ship under `model` and leaves its motion as it is: a model that limits the rig brings
// every sail's trim within its range, and the mass properties (the draught) and the forces are
// recomputed as that model gives them. For a ship that changes model between runs.
void ApplyPhysicsModel(tShip& ship, tPhysicsModel model);

// Sets the true wind of the ship's world (degrees where the air moves to, m/s) and recomputes the
// apparent wind; the ship's motion is kept. The wind part of ApplySituation.
void ApplyWind(tShip& ship, double directionDeg, double speed);

// What a trim does to the reef state: the window's trim controls set the sail full again, the
// polar's search keeps the sail as it was reefed or furled.
enum class tTrimReefing { Unreef, Keep };

// Sets the sail's trim angle, the nearest the ship's model allows (the simple model takes any
// angle; its controls offer -90..90); unreefs the sail unless told to keep its reef state.
void TrimSail(tSail& sail, double angleDeg, tTrimReefing reefing = tTrimReefing::Unreef);

// Trims every sail of sail group `group` in group order; false when the ship has no such group.
bool TrimSailGroup(tShip& ship, int group, double angleDeg, tTrimReefing reefing = tTrimReefing::Unreef);

// The most reefs a sail has.
inline constexpr int MaxReefCount = 3;

// The reef states a sail can be set to: 0 (full), 1 .. its ReefCount (reefs taken in, at most
// MaxReefCount) and FurledReefState. States 4 to 6 of the reef table are never set.
bool IsValidReefState(const tSail& sail, int state);

// Sets a valid reef state and keeps the trim angle; any other state changes nothing and gives
// false. A furled sail gives no drive and takes no part in the shading of the others.
bool SetSailReefState(tSail& sail, int state);

// Puts the ship back at the world origin, afloat at its draught; motion and attitude are kept.
void HoldAtOrigin(tShip& ship);

// The longest motion step the window takes at once (s). The step's explicit integration
// diverges on long steps (a 0.5 s step with 5 m/s of leeway swings the sway speed to 1e6 m/s
// within four steps), so a frame's time is split into equal sub-steps no longer than this.
inline constexpr double MaxSubStep = 0.02;  // s

enum class tStepStop {
  Never,      // every sub-step
  AtCapsize,  // after the sub-step whose heel passes the angle of vanishing stability
};

// Advances the motion by `dt` seconds in the fewest equal steps of at most MaxSubStep; a step
// of 0 (or less) is one Step(0), which brings the forces up to date and moves nothing. Gives the
// time stepped (s): `dt`, or less when told to stop at a capsize and it came.
double StepInSubSteps(tShip& ship, double dt, tStepStop stop = tStepStop::Never);
