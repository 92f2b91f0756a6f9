#pragma once
// Sizes the model computes with but no ship has. The editor takes them and warns beside the
// field; the report gives its verdict on a ship that founders.

class tHull;
class tMast;

// The ship floats no more: her draught (set by the ship) reaches above her deck.
bool Founders(const tHull& hull);
// The planking is as thick as half the beam or the whole height: no room is left inside.
bool PlankingFillsHull(const tHull& hull);
// A spar at least as thick as it is long.
bool ThickerThanLong(const tMast& mast);
