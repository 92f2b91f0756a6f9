#pragma once
// A ship's state as one JSON object: mass properties, parts, sail plan and motion, keys in the
// model's own order and names. Vectors are arrays of their four components.

#include <string>

class tShip;

// Appends the object, pretty-printed, without a final line break.
void AppendShipJson(std::string& text, const tShip& ship);
