#pragma once
// The straightforward shading: every grid point tested against the sails in windward order with
// the angle-sum test until one contains it. The ship's fast shading must match it bit for bit.

#include "Ship.h"

void CountShadingHitsReference(const tShadingGrid& grid, const std::vector<tSail*>& windward);

// A ship that shades its sails with the straightforward algorithm.
class tReferenceShadingShip final : public tShip {
 public:
  using tShip::tShip;

 protected:
  void CountShadingHits(const tShadingGrid& grid, const std::vector<tSail*>& windward) override {
    CountShadingHitsReference(grid, windward);
  }
};
