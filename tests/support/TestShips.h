#pragma once
// Ships built in code for the tests and the benchmarks.

#include <random>

#include "Ship.h"

// A small square-rigged cargo ship: one mast, one square sail.
void BuildOneSailShip(tShip& ship);

// A 30 m hull, one mast amidships with a square sail across it and a gaff sail abaft it: the
// sails are Sails[0] and Sails[1].
void BuildSquareAndGaffShip(tShip& ship);

// A three-masted full-rigged ship: bowsprit, three lower masts with topmasts and topgallant
// masts standing on them, 24 sails of all six kinds.
void BuildThreeMaster(tShip& ship);

// A ship of random size with random masts and sails of every kind, some trimmed, some disabled.
void BuildRandomShip(tShip& ship, std::mt19937& random);

// Sets the true wind from a direction the air moves to (degrees) and a speed (m/s).
void SetWind(tWorld& world, double directionDeg, double speed);
