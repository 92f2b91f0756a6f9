// The ship's view of its sails as a whole: windward orderings, sail-plan extents, sail groups
// and the centre of effort.

#include <algorithm>
#include <utility>

#include "Ship.h"

void tShip::UpdateSailPlan() {
  SailsAscendingX.resize(Sails.size());
  SailsDescendingX.resize(Sails.size());
  if (Sails.empty()) return;  // the extents keep their previous values

  for (std::size_t i = 0; i < Sails.size(); ++i) SailsAscendingX[i] = Sails[i].get();
  // Exchange sort: sails with equal x keep no particular order, as the shading expects nothing more.
  for (std::size_t i = 0; i + 1 < SailsAscendingX.size(); ++i)
    for (std::size_t j = i + 1; j < SailsAscendingX.size(); ++j)
      if (SailsAscendingX[i]->Position.x > SailsAscendingX[j]->Position.x)
        std::swap(SailsAscendingX[i], SailsAscendingX[j]);
  std::reverse_copy(SailsAscendingX.begin(), SailsAscendingX.end(), SailsDescendingX.begin());

  // Front and back come from the first and last sails by position, not from a search.
  const tSail& aftmost = *SailsAscendingX.front();
  const tSail& foremost = *SailsAscendingX.back();
  SailPlanFront = static_cast<float>(foremost.Anchor.x + foremost.FootWidth);
  SailPlanBack = static_cast<float>(aftmost.Anchor.x - aftmost.FootWidth);
  float top = 0.0f, bottom = 1e9f;
  for (const auto& sail : Sails) {
    top = std::max(top, sail->Anchor.z);
    bottom = std::min(bottom, static_cast<float>(sail->Anchor.z - sail->Heights[0]));
  }
  SailPlanTop = top;
  SailPlanBottom = bottom;
}

namespace {

enum class tSailFamily { Stay, Square, Gaff };

tSailFamily FamilyOf(const tSail& sail) {
  if (dynamic_cast<const tStaySail*>(&sail)) return tSailFamily::Stay;  // jibs too
  if (dynamic_cast<const tSquareSail*>(&sail)) return tSailFamily::Square;  // courses too
  return tSailFamily::Gaff;  // gaff and lateen sails
}

}  // namespace

void tShip::AssignSailGroups() {
  // Every (mast, family) pair with at least one sail gets the next number: masts in list order,
  // families in the order stay, square, gaff.
  int next = 0;
  for (const auto& mast : Masts) {
    for (tSailFamily family : {tSailFamily::Stay, tSailFamily::Square, tSailFamily::Gaff}) {
      bool used = false;
      for (const auto& sail : Sails) {
        if (sail->Mast != mast.get() || FamilyOf(*sail) != family) continue;
        sail->SailGroup = next;
        used = true;
      }
      if (used) ++next;
    }
  }
  BuildSailGroups();
}

void tShip::BuildSailGroups() {
  SailGroups.clear();
  for (const auto& sail : Sails) {
    const int group = sail->SailGroup;
    if (group < 0) continue;  // belongs to no group; the file reader never lets one through
    if (SailGroups.size() <= static_cast<std::size_t>(group)) SailGroups.resize(static_cast<std::size_t>(group) + 1);
    SailGroups[static_cast<std::size_t>(group)].push_back(sail.get());
  }
}

std::string tShip::SailGroupName(int group) const {
  std::string name;
  if (group >= 0 && static_cast<std::size_t>(group) < SailGroups.size()) {
    for (const tSail* sail : SailGroups[static_cast<std::size_t>(group)]) {
      if (!name.empty()) name += " + ";
      name += sail->Name;
    }
  }
  return name.empty() ? "Group " + std::to_string(group) : name;
}

tVector tShip::GetVelicCentre() const {
  tVector centre;
  double areaSum = 0.0;
  for (const auto& sail : Sails) {
    if (!sail->Enabled) continue;
    centre += sail->Position * static_cast<float>(sail->Area);
    areaSum += sail->Area;
  }
  // No enabled sail: 0/0, a centre that is not a number.
  return centre * static_cast<float>(1.0 / areaSum);
}
