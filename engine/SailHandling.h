#pragma once
// Working the sails as a crew does, group by group: a group's trim as its sails show it, reefing
// and shaking out reefs a group at a time as far as each sail's own reefs go, furling and setting,
// bracing all yards and easing all sheets. The window's sails panel and keys go through these;
// every trim here keeps the sails as they are reefed or furled.

class tShip;
class tSail;

// The trims of a group's sails (degrees): equal when the group is trimmed as one, a span when a
// sail was trimmed apart. Empty (Sails 0) for a group without sails.
struct tGroupTrim {
  double MinDeg = 0.0;
  double MaxDeg = 0.0;
  double FirstDeg = 0.0;  // of the group's first sail: where a key moves the group from
  int Sails = 0;
  bool Uniform() const { return MinDeg == MaxDeg; }
};
tGroupTrim SailGroupTrim(const tShip& ship, int group);

// A group's reef state: the largest of its sails' (FurledReefState once one is furled), 0 for a
// group without sails.
int SailGroupReefState(const tShip& ship, int group);
// The most reefs any sail of the group can take (its own reef count, at most MaxReefCount).
int SailGroupReefCount(const tShip& ship, int group);
// Sets every sail of the group: 0 to MaxReefCount gives each sail that many reefs as far as its
// own reef count goes (a sail without reefs stays full), FurledReefState furls them all. The
// trims are kept. False, changing nothing, for a group the ship lacks or another state.
bool SetSailGroupReefState(tShip& ship, int group, int state);
// One step along full, one reef, ... `most` reefs, furled (`direction` > 0: reef one more; < 0:
// shake one out, a furled sail setting at its most reefs). The same state at the end.
int NextReefState(int state, int most, int direction);
// NextReefState for a group: from its reef state, as far as its most reefed sail goes.
int NextSailGroupReefState(const tShip& ship, int group, int direction);
// NextReefState for one sail, as far as its own reefs go.
int NextSailReefState(const tSail& sail, int direction);

// Square-rigged sails (courses and square sails) turn with their yards; the others are sheeted.
bool IsSquareRigged(const tSail& sail);
// Trims every square-rigged sail ("brace all yards") or every fore-and-aft sail ("ease all
// sheets") to `angleDeg`, as near as the model allows, keeping reefs; the number trimmed.
int BraceAllYards(tShip& ship, double angleDeg);
int EaseAllSheets(tShip& ship, double angleDeg);
