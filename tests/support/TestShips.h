#pragma once
// Ships built in code for the tests and the benchmarks.

#include <random>

#include "Ship.h"

// A small square-rigged cargo ship: one mast, one square sail.
void BuildOneSailShip(tShip& ship);

// A three-masted full-rigged ship: bowsprit, three lower masts with topmasts and topgallant
// masts standing on them, 24 sails of all six kinds.
void BuildThreeMaster(tShip& ship);

// A ship of random size with random masts and sails of every kind, some trimmed, some disabled.
void BuildRandomShip(tShip& ship, std::mt19937& random);

// Sets the true wind from a direction the air moves to (degrees) and a speed (m/s).
void SetWind(tWorld& world, double directionDeg, double speed);
