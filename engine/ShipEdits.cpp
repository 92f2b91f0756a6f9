// The ship's structural edits: deleting masts and sails with what stands on them, re-hanging a
// sail and re-seating a mast. The tree editor and the property panels run these; they keep the
// parts' references whole (no sail on a freed mast, no mast on a freed mast).

#include <algorithm>
#include <vector>

#include "Ship.h"

namespace {

// `mast` is `base` or stands on it: it goes wherever `base` goes.
bool Carries(const tMast& base, const tMast* mast) { return mast && (mast == &base || StandsOn(*mast, base)); }

template <class tPart>
bool Owns(const std::vector<std::unique_ptr<tPart>>& parts, const tPart& part) {
  return std::any_of(parts.begin(), parts.end(), [&part](const std::unique_ptr<tPart>& p) { return p.get() == &part; });
}

}  // namespace

bool StandsOn(const tMast& mast, const tMast& base) {
  // A ring of masts standing on each other is refused by the reader and never made by the
  // editors; the walk is bounded all the same.
  const int limit = mast.Ship ? mast.Ship->MastCount() : 0;
  const tMast* below = mast.SupportingMast;
  for (int step = 0; below && step <= limit; ++step, below = below->SupportingMast)
    if (below == &base) return true;
  return false;
}

tShip::tCarried tShip::CarriedBy(const tMast& mast) const {
  tCarried carried;
  for (const auto& other : Masts) carried.Masts += StandsOn(*other, mast) ? 1 : 0;
  for (const auto& sail : Sails) carried.Sails += Carries(mast, sail->Mast) ? 1 : 0;
  return carried;
}

void tShip::DeleteMast(tMast& mast) {
  if (!Owns(Masts, mast)) return;
  // Everything it carries goes with it; nothing else is looked at, whatever the list's order.
  for (std::size_t i = Sails.size(); i-- > 0;)
    if (Carries(mast, Sails[i]->Mast)) DeleteSail(*Sails[i]);
  // Chosen before any goes: the walk from a mast down to `mast` must not pass a freed one.
  std::vector<const tMast*> going;
  for (const auto& other : Masts)
    if (Carries(mast, other.get())) going.push_back(other.get());
  std::erase_if(Masts, [&going](const std::unique_ptr<tMast>& m) {
    return std::find(going.begin(), going.end(), m.get()) != going.end();
  });
  for (std::size_t i = 0; i < Masts.size(); ++i) Masts[i]->ID = static_cast<int>(i);
}

void tShip::DeleteSail(tSail& sail) {
  const auto place = std::find_if(Sails.begin(), Sails.end(), [&sail](const std::unique_ptr<tSail>& s) { return s.get() == &sail; });
  if (place == Sails.end()) return;
  // The derived lists lose it too, so the ship holds no dangling sail until its rebuild.
  std::erase(SailsAscendingX, &sail);
  std::erase(SailsDescendingX, &sail);
  for (std::vector<tSail*>& group : SailGroups) std::erase(group, &sail);
  Sails.erase(place);
}

bool tShip::MoveSail(tSail& sail, tMast& mast) {
  if (!Owns(Sails, sail) || !Owns(Masts, mast) || sail.Mast == &mast) return false;
  // The sail keeps its place relative to its mast's foot.
  const tVector from = sail.Mast ? sail.Mast->Foot : NullVector;
  sail.Anchor.z = sail.Anchor.z - from.z + mast.Foot.z;
  sail.Anchor.x = sail.Anchor.x - from.x + mast.Foot.x;
  sail.Mast = &mast;
  return true;
}

bool tShip::MoveMast(tMast& mast, tMast* onto) {
  if (!Owns(Masts, mast) || (onto && (!Owns(Masts, *onto) || Carries(mast, onto))) || onto == mast.SupportingMast)
    return false;
  const tMast* below = mast.SupportingMast;
  const tVector oldFoot = mast.Foot;
  // Its offset from the head of what it stands on (the hull's keel line for a hull mast) ...
  const double dx = below ? oldFoot.x - below->Foot.x : oldFoot.x;
  const double dz = below ? oldFoot.z - (below->Foot.z + below->Length) : oldFoot.z;
  // ... is kept on the head of the target: a mast's head straight above its foot, or the deck.
  const double bx = onto ? onto->Foot.x : 0.0;
  const double bz = onto ? onto->Foot.z + onto->Length : (Hull ? Hull->Height : 0.0);
  mast.Foot.z = static_cast<float>(bz + dz);
  mast.Foot.x = static_cast<float>(bx + dx);
  mast.SupportingMast = onto;
  MoveDependents(mast, static_cast<double>(mast.Foot.x) - oldFoot.x, static_cast<double>(mast.Foot.z) - oldFoot.z);
  return true;
}

void tShip::MoveDependents(const tMast& mast, double dx, double dz) {
  for (const auto& sail : Sails) {
    if (!Carries(mast, sail->Mast)) continue;
    sail->Anchor.x = static_cast<float>(sail->Anchor.x + dx);
    sail->Anchor.z = static_cast<float>(sail->Anchor.z + dz);
  }
  for (const auto& other : Masts) {
    if (!StandsOn(*other, mast)) continue;
    other->Foot.x = static_cast<float>(other->Foot.x + dx);
    other->Foot.z = static_cast<float>(other->Foot.z + dz);
  }
}
