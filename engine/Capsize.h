#pragma once
// Capsizing: the heel past which a ship cannot come back, and how a run says it ended there.

#include <string>

class tShip;

// Whether the heel has passed the angle of vanishing stability of the ship's physics model
// (VanishingStabilityDeg: 90 degrees in the simple model; the report's "capsizing heel" is a far
// smaller, practical limit) to either side. A heel that is not a number (a model that has
// diverged) is no capsize.
bool HasCapsized(const tShip& ship);

// "Capsized at t = 41.28 s": the time since the start of the run, to the hundredth of a second.
std::string CapsizeMessage(double timeS);
