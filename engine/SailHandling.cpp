/*
 * Reads and changes sail trim and reefing, either through the ship's group lists or across all her
 * sails. The group readers reduce the sails to one span, state or count, and NextReefState turns
 * such a state into the next one without applying it. The caller passes that result to
 * SetSailGroupReefState, which fits it to each sail.
 */
#include "SailHandling.h"

#include <algorithm>

#include "Ship.h"
#include "Situation.h"

namespace {

// Null means the ship lacks the group, while a group without sails gives an empty list. The
// pointer looks into ship.SailGroups, so it must not be kept across a rebuild of the groups.
const std::vector<tSail*>* GroupSails(const tShip& ship, int group) {
  if (group < 0 || static_cast<std::size_t>(group) >= ship.SailGroups.size()) return nullptr;
  return &ship.SailGroups[static_cast<std::size_t>(group)];
}

int TrimWhere(tShip& ship, bool squareRigged, double angleDeg) {
  int count = 0;
  // Walks all the ship's sails rather than her groups, so a sail belonging to no group is trimmed
  // too.
  for (auto& sail : ship.Sails) {
    if (IsSquareRigged(*sail) != squareRigged) continue;
    TrimSail(*sail, angleDeg, tTrimReefing::Keep);
    ++count;
  }
  return count;
}

}  // namespace

tGroupTrim SailGroupTrim(const tShip& ship, int group) {
  tGroupTrim trim;
  const auto* sails = GroupSails(ship, group);
  if (!sails || sails->empty()) return trim;
  trim.FirstDeg = trim.MinDeg = trim.MaxDeg = sails->front()->AngleDeg();
  for (const tSail* sail : *sails) {
    trim.MinDeg = std::min(trim.MinDeg, sail->AngleDeg());
    trim.MaxDeg = std::max(trim.MaxDeg, sail->AngleDeg());
  }
  trim.Sails = static_cast<int>(sails->size());
  return trim;
}

int SailGroupReefState(const tShip& ship, int group) {
  int state = 0;
  if (const auto* sails = GroupSails(ship, group))
    for (const tSail* sail : *sails) state = std::max(state, static_cast<int>(sail->ReefState));
  return state;
}

int SailGroupReefCount(const tShip& ship, int group) {
  int count = 0;
  if (const auto* sails = GroupSails(ship, group))
    for (const tSail* sail : *sails) count = std::max(count, std::clamp(sail->ReefCount, 0, MaxReefCount));
  return count;
}

bool SetSailGroupReefState(tShip& ship, int group, int state) {
  const auto* sails = GroupSails(ship, group);
  if (!sails || (state != FurledReefState && (state < 0 || state > MaxReefCount))) return false;
  // The state was checked above, before any sail is touched. Asked for 2 reefs, a sail with a
  // ReefCount of 1 takes 1.
  for (tSail* sail : *sails)
    SetSailReefState(*sail, state == FurledReefState ? state : std::min(state, std::clamp(sail->ReefCount, 0, MaxReefCount)));
  return true;
}

int NextReefState(int state, int most, int direction) {
  // With `most` at 2, repeated steps up from 0 give 1, 2, furled, and steps down from furled give
  // 2, 1, 0.
  if (direction > 0) return state == FurledReefState ? state : state >= most ? FurledReefState : state + 1;
  if (direction < 0) return state == FurledReefState ? most : std::max(state - 1, 0);
  return state;
}

int NextSailGroupReefState(const tShip& ship, int group, int direction) {
  // A group with sails at 0 and 2 reefs steps from 2, so reefing never starts from its least
  // reefed sail.
  return NextReefState(SailGroupReefState(ship, group), SailGroupReefCount(ship, group), direction);
}

int NextSailReefState(const tSail& sail, int direction) {
  return NextReefState(sail.ReefState, std::clamp(sail.ReefCount, 0, MaxReefCount), direction);
}

bool IsSquareRigged(const tSail& sail) { return dynamic_cast<const tSquareSail*>(&sail) != nullptr; }

int BraceAllYards(tShip& ship, double angleDeg) { return TrimWhere(ship, true, angleDeg); }

int EaseAllSheets(tShip& ship, double angleDeg) { return TrimWhere(ship, false, angleDeg); }
