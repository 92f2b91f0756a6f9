#include "Capsize.h"

#include <charconv>
#include <cmath>

#include "Ship.h"

double VanishingStabilityAngleDeg(const tShip&) { return 90.0; }

bool HasCapsized(const tShip& ship) { return std::fabs(ship.HeelDeg()) > VanishingStabilityAngleDeg(ship); }

std::string CapsizeMessage(double timeS) {
  char digits[512];  // room for any double in fixed notation
  const auto end = std::to_chars(digits, digits + sizeof digits, timeS, std::chars_format::fixed, 2).ptr;
  return "Capsized at t = " + std::string(digits, end) + " s";
}
