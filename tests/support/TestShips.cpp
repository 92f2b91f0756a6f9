/*
 * Fills a given ship with a hull, a rudder, masts and sails, either with fixed dimensions or with
 * values drawn from a random generator. Each builder starts with Clear, so the same ship object
 * can be built again, and calls Rebuild once the dimensions are set. Masts come before sails,
 * because a sail is added to an existing mast. The wind is set separately, on the world.
 */
#include "TestShips.h"

#include <cmath>

namespace {

// A null on means that the mast stands on no other mast. The ship holds its masts through
// pointers, so the returned reference stays valid while more are added, which BuildThreeMaster
// relies on.
tMast& Mast(tShip& ship, tMast* on, float x, float z, double length, double diameter, double angleDeg = 90.0) {
  tMast& mast = ship.AddMast(on);
  mast.Foot = {x, 0.0f, z, 0.0f};
  mast.Length = length;
  mast.Diameter = diameter;
  mast.SetAngleDeg(angleDeg);
  return mast;
}

tSail& Sail(tShip& ship, int kind, tMast& mast, float x, float z, double head, double foot, double height, int group = 0) {
  tSail& sail = ship.AddSail(kind, mast);
  sail.Anchor = {x, 0.0f, z, 0.0f};
  sail.HeadWidth = head;
  sail.FootWidth = foot;
  // The first entry is the full height and the next three shrink by a tenth of it each: 10 gives
  // 10, 9, 8 and 7. The last four stay zero.
  sail.Heights = {height, 0.9 * height, 0.8 * height, 0.7 * height, 0, 0, 0, 0};
  sail.SailGroup = group;
  return sail;
}

// Creates the hull object, so it must run before a builder sets BallastMass or StoresMass through
// ship.Hull.
void Hull(tShip& ship, double length, double beam, double height, double thickness) {
  ship.Hull = std::make_unique<tHull>(ship, 0);
  ship.Hull->Length = length;
  ship.Hull->Beam = beam;
  ship.Hull->Height = height;
  ship.Hull->Thickness = thickness;
  ship.Hull->SternwayFactor = 2.0;
}

}  // namespace

void SetWind(tWorld& world, double directionDeg, double speed) {
  const double direction = DegToRad(directionDeg);
  // Direction 0 lies along +x and 90 along +y: 90 degrees at speed 10 gives about (0, 10). The
  // vertical part stays zero.
  world.Wind = {static_cast<float>(speed * std::cos(direction)), static_cast<float>(speed * std::sin(direction)), 0.0f, 0.0f};
}

void BuildOneSailShip(tShip& ship) {
  ship.Clear();
  ship.Name = "One-sail";
  Hull(ship, 16.0, 4.8, 2.1, 0.04);
  ship.Hull->BallastMass = 3000.0;
  ship.Rudder = std::make_unique<tRudder>(ship);
  ship.Rudder->Area = 1.0;
  // The upright mast reaches from z = 1 to 13, so the sail's anchor at 12 is just below its top.
  tMast& mast = Mast(ship, nullptr, 8.0f, 1.0f, 12.0, 0.3);
  Sail(ship, skSquare, mast, 8.0f, 12.0f, 9.0, 10.0, 9.0);
  ship.Rebuild();
}

void BuildSquareAndGaffShip(tShip& ship) {
  ship.Clear();
  ship.Name = "Square and gaff";
  Hull(ship, 30.0, 6.0, 3.0, 0.1);
  ship.Rudder = std::make_unique<tRudder>(ship);
  ship.Rudder->Area = 2.0;
  tMast& mast = Mast(ship, nullptr, 15.0f, 0.0f, 24.0, 0.4);
  Sail(ship, skSquare, mast, 15.0f, 22.0f, 8.0, 10.0, 8.0);
  Sail(ship, skGaff, mast, 14.8f, 14.0f, 5.0, 9.0, 8.0);
  ship.Rebuild();
}

void BuildThreeMaster(tShip& ship) {
  ship.Clear();
  ship.Name = "Three-master";
  Hull(ship, 45.0, 12.0, 6.0, 0.25);
  ship.Hull->BallastMass = 150000.0;
  ship.Hull->StoresMass = 80000.0;
  ship.Rudder = std::make_unique<tRudder>(ship);
  ship.Rudder->Area = 6.0;

  tMast& bowsprit = Mast(ship, nullptr, 42.0f, 5.5f, 16.0, 0.6, 20.0);
  tMast& fore = Mast(ship, nullptr, 36.0f, 2.0f, 22.0, 0.7);
  // Each upper mast starts 2 units below the top of the one carrying it: the foremast ends at 2 +
  // 22 = 24 and this one starts at 22. Keep the overlap when changing a length.
  tMast& foreTop = Mast(ship, &fore, 36.0f, 22.0f, 14.0, 0.45);
  tMast& foreGallant = Mast(ship, &foreTop, 36.0f, 34.0f, 10.0, 0.3);
  tMast& main = Mast(ship, nullptr, 24.0f, 2.0f, 26.0, 0.8);
  tMast& mainTop = Mast(ship, &main, 24.0f, 26.0f, 16.0, 0.5);
  tMast& mainGallant = Mast(ship, &mainTop, 24.0f, 40.0f, 11.0, 0.32);
  tMast& mizzen = Mast(ship, nullptr, 10.0f, 2.0f, 20.0, 0.6);
  tMast& mizzenTop = Mast(ship, &mizzen, 10.0f, 20.0f, 12.0, 0.38);

  Sail(ship, skCourse, bowsprit, 50.0f, 9.0f, 9.0, 9.0, 5.0, 0);           // spritsail
  Sail(ship, skJib, foreTop, 36.5f, 34.0f, 0.0, 17.0, 24.0, 1);            // flying jib
  Sail(ship, skJib, foreTop, 36.5f, 30.0f, 0.0, 14.0, 20.0, 1);            // jib
  Sail(ship, skStay, fore, 36.5f, 21.0f, 1.5, 9.0, 12.0, 1);               // fore topmast staysail
  Sail(ship, skCourse, fore, 36.0f, 21.0f, 16.0, 18.0, 9.0, 2);            // fore course
  Sail(ship, skSquare, foreTop, 36.0f, 33.0f, 12.0, 15.0, 11.0, 3);        // fore topsail
  Sail(ship, skSquare, foreGallant, 36.0f, 42.0f, 8.5, 11.5, 8.0, 3);      // fore topgallant
  Sail(ship, skSquare, foreGallant, 36.0f, 43.5f, 6.0, 8.0, 1.4, 3);       // fore royal
  Sail(ship, skStay, main, 24.5f, 25.0f, 1.0, 10.0, 10.0, 4);              // main staysail
  Sail(ship, skStay, mainTop, 24.5f, 39.0f, 1.0, 10.0, 11.0, 4);           // main topmast staysail
  Sail(ship, skStay, mainGallant, 24.5f, 50.0f, 0.5, 9.0, 9.0, 4);         // main topgallant staysail
  Sail(ship, skCourse, main, 24.0f, 25.0f, 18.0, 20.0, 10.0, 5);           // main course
  Sail(ship, skSquare, mainTop, 24.0f, 38.0f, 14.0, 17.0, 12.0, 6);        // main topsail
  Sail(ship, skSquare, mainGallant, 24.0f, 49.0f, 9.5, 13.0, 10.0, 6);     // main topgallant
  Sail(ship, skSquare, mainGallant, 24.0f, 50.5f, 7.0, 9.0, 1.4, 6);       // main royal
  Sail(ship, skStay, mizzen, 10.5f, 19.0f, 1.0, 9.0, 9.0, 7);              // mizzen staysail
  Sail(ship, skStay, mizzenTop, 10.5f, 31.0f, 0.5, 8.0, 9.0, 7);           // mizzen topmast staysail
  Sail(ship, skGaff, mizzen, 9.5f, 19.5f, 9.0, 12.0, 14.0, 8);             // spanker
  Sail(ship, skSquare, mizzenTop, 10.0f, 31.0f, 9.0, 11.0, 10.0, 9);       // mizzen topsail
  Sail(ship, skCourse, mizzen, 10.0f, 19.5f, 12.0, 13.0, 7.0, 9);          // crossjack
  // A strip only 0.5 high that continues the fore course: 21 less that sail's height of 9 gives
  // the anchor at 12, and the width of 18 equals its foot. The main course bonnet follows the same
  // pattern with 25 - 10 = 15.
  Sail(ship, skSquare, fore, 36.0f, 12.0f, 18.0, 18.0, 0.5, 2);            // fore course bonnet
  Sail(ship, skSquare, main, 24.0f, 15.0f, 20.0, 20.0, 0.5, 5);            // main course bonnet
  Sail(ship, skLateen, mizzen, 10.0f, 12.0f, 0.0, 10.0, 7.0, 8);           // lateen driver
  Sail(ship, skStay, bowsprit, 44.0f, 10.0f, 0.5, 6.0, 4.0, 0);            // sprit topsail staysail
  ship.Rebuild();
}

// The ship depends on the order of the draws, so adding or removing one changes everything drawn
// after it for a given seed.
void BuildRandomShip(tShip& ship, std::mt19937& random) {
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  // Both ends are included, so integer(0, 3) == 0 holds in one case out of four on average.
  auto integer = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

  ship.Clear();
  const double length = uniform(6.0, 60.0);
  Hull(ship, length, uniform(2.0, 14.0), uniform(1.0, 8.0), uniform(0.02, 0.3));
  ship.Rudder = std::make_unique<tRudder>(ship);
  ship.Rudder->Area = uniform(0.5, 8.0);

  const int mastCount = integer(1, 5);
  for (int m = 0; m < mastCount; ++m) {
    // The first mast has none to stand on, and testing m > 0 first also avoids drawing from the
    // empty range 0 to -1. Later masts stand on an earlier one about one time in three, so no loop
    // can arise.
    tMast* on = (m > 0 && integer(0, 2) == 0) ? ship.Masts[static_cast<std::size_t>(integer(0, m - 1))].get() : nullptr;
    Mast(ship, on, static_cast<float>(uniform(0.0, length)), static_cast<float>(uniform(0.0, 30.0)), uniform(3.0, 30.0),
         uniform(0.1, 1.0), uniform(10.0, 170.0));
  }
  const int sailCount = integer(2, 28);
  for (int s = 0; s < sailCount; ++s) {
    tMast& mast = *ship.Masts[static_cast<std::size_t>(integer(0, mastCount - 1))];
    // Anchors on a coarse grid make coinciding edges and corners, where the shortcuts are weakest.
    const bool coarse = integer(0, 3) == 0;
    // Coarse positions are even numbers from 0 to 24 whatever the ship's length; the others may
    // lie up to 5 units beyond either end.
    const float x = coarse ? static_cast<float>(integer(0, 12) * 2) : static_cast<float>(uniform(-5.0, length + 5.0));
    const float z = coarse ? static_cast<float>(integer(2, 15) * 2) : static_cast<float>(uniform(1.0, 50.0));
    const double foot = coarse ? integer(0, 6) * 2.0 : uniform(0.0, 20.0);
    // About one sail in six has no head width and so comes to a point. On the coarse grid the foot
    // can be zero too, which leaves a sail without area.
    const double head = integer(0, 5) == 0 ? 0.0 : (coarse ? integer(0, 6) * 2.0 : uniform(0.0, 20.0));
    // Unlike the widths, the height is never zero: at least 2 on the coarse grid and 0.5
    // otherwise.
    const double height = coarse ? integer(1, 8) * 2.0 : uniform(0.5, 25.0);
    tSail& sail = Sail(ship, integer(0, SailKindCount - 1), mast, x, z, head, foot, height, integer(0, 4));
    sail.Anchor.y = integer(0, 3) == 0 ? static_cast<float>(uniform(-3.0, 3.0)) : 0.0f;
    // About one sail in ten is switched off, so the random ships also cover disabled sails among
    // enabled ones.
    sail.Enabled = integer(0, 9) != 0;
  }
  ship.Rebuild();
  // Trim after the rebuild, which squares every yard.
  for (auto& sail : ship.Sails)
    if (integer(0, 1) == 0) sail->SetTrim(0, DegToRad(integer(0, 3) == 0 ? integer(-6, 6) * 15.0 : uniform(-90.0, 90.0)));
}
