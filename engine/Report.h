#pragma once
// The characteristics report of a ship: dimensions, weight, draught, capsizing heel (and under the
// calibrated model the metacentric height and the heels of deck-edge immersion and of vanishing
// stability), inertias, centres of gravity and of effort, with the stability and helm verdicts. The window's ship
// memo and the command line show this very text.

#include <string>
#include <vector>

#include "Format.h"

class tShip;

// The report's lines, in 8-bit Windows-1252 text (the degree sign is byte 0xB0, and the ship's
// name is copied byte for byte). Value lines separate label and value by tabs; the stability
// verdicts end with their own carriage return and line feed. Reads the model as it stands, without
// rebuilding; a ship without hull reports its hull values as "NAN".
std::vector<std::string> CharacteristicsReport(const tShip& ship, const tNumberSeparators& separators);
