/*
 * Adds one hit per grid point to the first containing sail; HitCount is not reset here, so earlier
 * counts remain included.
 */
#include "ReferenceShading.h"

void CountShadingHitsReference(const tShadingGrid& grid, const std::vector<tSail*>& windward) {
  for (int i = 0; i < ShadingGridSize; ++i) {
    for (int j = 0; j < ShadingGridSize; ++j) {
      const double u = grid.PointU(i), z = grid.PointZ(j);
      for (tSail* sail : windward) {
        if (sail->ProjectedContains(u, z)) {
          ++sail->HitCount;
          break;
        }
      }
    }
  }
}
