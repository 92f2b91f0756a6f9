#pragma once
// The shading grid: 20 x 20 points over the sail plan, seen across the apparent wind. Each point
// goes to the first sail, in windward order, whose projected outline contains it; a sail's share
// of points measures how much of it the wind still reaches.

#include <vector>

class tSail;

inline constexpr int ShadingGridSize = 20;

struct tShadingGrid {
  double U0 = 0.0;      // first column, m * m/s
  double DU = 0.0;      // column step
  double Bottom = 0.0;  // first row, m
  double DZ = 0.0;      // row step, m

  double PointU(int i) const { return U0 + i * DU; }
  double PointZ(int j) const { return Bottom + j * DZ; }
};

// Adds to each sail's HitCount the grid points it takes, sails tested in `windward` order. Gives
// exactly the counts of testing every point against every sail with tSail::ProjectedContains,
// but decides most points from each outline's bounding box and edges, which are cheap, and runs
// the angle-sum test only where those cannot decide.
void CountShadingHitsFast(const tShadingGrid& grid, const std::vector<tSail*>& windward);
