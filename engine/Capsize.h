#pragma once
// Capsizing: the heel past which a ship cannot come back, and how a run says it ended there.

#include <string>

class tShip;

// The angle of vanishing stability (deg): the heel where the righting moment changes sign. The
// simple model's righting moment goes with sin(2 * heel), so there it is 90 degrees, whatever
// the ship; the report's "capsizing heel" is a much smaller, practical limit.
double VanishingStabilityAngleDeg(const tShip& ship);

// Whether the heel has passed that angle to either side. A heel that is not a number (a model
// that has diverged) is no capsize.
bool HasCapsized(const tShip& ship);

// "Capsized at t = 41.28 s": the time since the start of the run, to the hundredth of a second.
std::string CapsizeMessage(double timeS);
