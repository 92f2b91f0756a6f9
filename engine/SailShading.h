#pragma once
// The shading grid: 20 x 20 points over the sail plan, seen across the apparent wind. Each point
// goes to the first sail, in windward order, whose projected outline contains it; a sail's share
// of points measures how much of it the wind still reaches.

#include <array>
#include <cstdint>
#include <vector>

#include "Sails.h"

inline constexpr int ShadingGridSize = 20;

struct tShadingGrid {
  double U0 = 0.0;      // first column, m * m/s
  double DU = 0.0;      // column step
  double Bottom = 0.0;  // first row, m
  double DZ = 0.0;      // row step, m

  double PointU(int i) const { return U0 + i * DU; }
  double PointZ(int j) const { return Bottom + j * DZ; }
};

// What one count left behind after each sail, in windward order. A sail's hits depend only on
// the grid, its projected outline and the points the sails before it took, so the next count
// over the same grid takes the hits of the leading sails whose outlines have not moved from here
// and counts from the first that has: trimming one group leaves the sails to windward of it as
// they were.
struct tShadingMemo {
  struct tStep {
    std::array<tProjectedPoint, 4> Corners;
    int Hits = 0;
    int RemainingAfter = 0;  // grid points still free after this sail
    std::array<std::uint32_t, ShadingGridSize> FreeAfter{};  // per column, bit j: point free
  };
  bool Valid = false;
  tShadingGrid Grid;
  std::vector<tStep> Steps;
};

// Adds to each sail's HitCount the grid points it takes, sails tested in `windward` order. Gives
// exactly the counts of testing every point against every sail with tSail::ProjectedContains,
// but decides most points from each outline's bounding box and edges, which are cheap, and runs
// the angle-sum test only where those cannot decide. With a memo, the leading sails unchanged
// since the memo's count are taken from it, and the memo is brought up to date.
void CountShadingHitsFast(const tShadingGrid& grid, const std::vector<tSail*>& windward,
                          tShadingMemo* memo = nullptr);
