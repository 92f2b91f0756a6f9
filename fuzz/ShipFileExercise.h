#pragma once
// What the fuzzer asks of every input, and the test suite of every seed of the corpus: reading
// never crashes, a failed load leaves an empty ship that still works, and a ship that loads
// saves to a file that loads again to the same text.

#include <sstream>
#include <string>
#include <string_view>

#include "Ship.h"
#include "ShipFile.h"

// Returns what went wrong, or an empty text when the input was handled soundly.
inline std::string ExerciseShipFile(std::string_view bytes) {
  tWorld world;
  world.Wind = {3.0f, -4.0f, 0.0f, 0.0f};  // m/s
  tShip ship(world);
  std::istringstream in{std::string(bytes)};
  try {
    LoadShipFromStream(ship, in);
  } catch (const tShipFileError&) {
    if (ship.Hull || ship.Rudder || ship.MastCount() != 0 || ship.SailCount() != 0)
      return "a failed load left parts in the ship";
    ship.Rebuild();
    ship.Step(0.1);
    return {};
  }

  std::string saved;
  try {
    saved = FormatShipFile(ship);
  } catch (const tShipFileError& error) {
    return std::string("a loaded ship cannot be saved: ") + error.what();
  }
  tShip again(world);
  std::istringstream savedIn(saved);
  try {
    LoadShipFromStream(again, savedIn);
    if (FormatShipFile(again) != saved) return "save, load, save changed the file";
  } catch (const tShipFileError& error) {
    return std::string("a saved ship does not load again: ") + error.what();
  }
  ship.Step(0.1);
  return {};
}
