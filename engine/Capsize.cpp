/*
 * Compares a ship's heel with the limit of its physics model and words the time of a capsize.
 */
#include "Capsize.h"

#include <charconv>
#include <cmath>

#include "PhysicsModel.h"
#include "Ship.h"

// A heel exactly at the limit does not count yet.
bool HasCapsized(const tShip& ship) { return std::fabs(ship.HeelDeg()) > VanishingStabilityDeg(ship); }

std::string CapsizeMessage(double timeS) {
  char digits[512];  // room for any double in fixed notation
  // to_chars ignores the locale, so the separator is a point.
  const auto end = std::to_chars(digits, digits + sizeof digits, timeS, std::chars_format::fixed, 2).ptr;
  return "Capsized at t = " + std::string(digits, end) + " s";
}
