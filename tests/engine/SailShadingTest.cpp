// The fast shading must give exactly the hit counts of the straightforward algorithm.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "ReferenceShading.h"
#include "Ship.h"
#include "Situation.h"
#include "TestShips.h"

namespace {

void ExpectSameShading(const tShip& fast, const tShip& reference, const std::string& what) {
  ASSERT_EQ(fast.SailCount(), reference.SailCount());
  for (int s = 0; s < fast.SailCount(); ++s) {
    const tSail& a = *fast.Sails[static_cast<std::size_t>(s)];
    const tSail& b = *reference.Sails[static_cast<std::size_t>(s)];
    ASSERT_EQ(a.HitCount, b.HitCount) << what << ", sail " << s << " (" << a.KindName() << ")";
    ASSERT_EQ(std::memcmp(&a.Exposure, &b.Exposure, sizeof a.Exposure), 0) << what << ", sail " << s;
  }
}

// The same random ship twice, one shading with the fast count and one with the straightforward
// one; `shipRandom` moves on to the next ship.
struct tShipTwins {
  explicit tShipTwins(std::mt19937& shipRandom) {
    const std::mt19937 seed = shipRandom;
    std::mt19937 random = seed;
    BuildRandomShip(Fast, random);
    random = seed;
    BuildRandomShip(Reference, random);
    shipRandom.discard(1000);
  }
  tWorld FastWorld, ReferenceWorld;
  tShip Fast{FastWorld};
  tReferenceShadingShip Reference{ReferenceWorld};
};

}  // namespace

// Random ships (all kinds, trims, topmasts, anchors on a coarse lattice) in random winds and motions.
TEST(SailShadingTest, FastEqualsStraightforwardOnRandomShips) {
  std::mt19937 shipRandom(20261215), windRandom(7);
  std::uniform_real_distribution<double> direction(0.0, 360.0), speed(0.0, 25.0);
  std::uniform_int_distribution<int> axisAligned(0, 3);
  for (int s = 0; s < 400; ++s) {
    tShipTwins twins(shipRandom);
    auto& [fastWorld, referenceWorld, fast, reference] = twins;
    for (int w = 0; w < 8; ++w) {
      // Winds along the axes make edge-on sails and grid points on outline edges.
      // Winds along the axes with the ship at rest make vertical outlines: no wind at all, or
      // square sails seen from abeam.
      const bool aligned = axisAligned(windRandom) == 0;
      const double dir = aligned ? 90.0 * (windRandom() % 4) : direction(windRandom);
      SetWind(fastWorld, dir, w == 0 ? 0.0 : speed(windRandom));
      if (aligned) fastWorld.Wind = {std::round(fastWorld.Wind.x), std::round(fastWorld.Wind.y), 0.0f, 0.0f};
      referenceWorld.Wind = fastWorld.Wind;
      const float u = aligned || w == 0 ? 0.0f : static_cast<float>(speed(windRandom) / 5 - 2);
      fast.Velocity = reference.Velocity = {u, 0.0f, 0.0f, 0.0f};
      fast.ComputeSailShading();
      reference.ComputeSailShading();
      ExpectSameShading(fast, reference, "ship " + std::to_string(s) + ", wind " + std::to_string(w));
    }
  }
}

// The memo of the last count: trims that move some sails, and motions that move the grid, in
// every order; each count must equal a fresh straightforward one.
TEST(SailShadingTest, CountsThatTakeLeadingSailsFromTheMemoEqualFreshOnes) {
  std::mt19937 shipRandom(4242), random(99);
  std::uniform_real_distribution<double> direction(0.0, 360.0), speed(1.0, 25.0), trim(-90.0, 90.0);
  for (int s = 0; s < 150; ++s) {
    tShipTwins twins(shipRandom);
    auto& [fastWorld, referenceWorld, fast, reference] = twins;
    if (fast.SailCount() == 0) continue;
    SetWind(fastWorld, direction(random), speed(random));
    referenceWorld.Wind = fastWorld.Wind;
    for (int change = 0; change < 40; ++change) {
      switch (random() % 4) {
        case 0:  // one sail trimmed: the sails to windward of it keep their counts
        case 1: {
          const std::size_t sail = random() % static_cast<std::size_t>(fast.SailCount());
          const double angle = trim(random);
          TrimSail(*fast.Sails[sail], angle);
          TrimSail(*reference.Sails[sail], angle);
          break;
        }
        case 2: {  // another motion: another grid
          const float u = static_cast<float>(speed(random) / 5 - 2);
          fast.Velocity = reference.Velocity = {u, 0.0f, 0.0f, 0.0f};
          break;
        }
        default:  // nothing moved: every sail from the memo
          break;
      }
      fast.ComputeSailShading();
      reference.ComputeSailShading();
      ExpectSameShading(fast, reference, "ship " + std::to_string(s) + ", change " + std::to_string(change));
    }
  }
}

// Arbitrary outlines on an integer grid: folded, degenerate, repeated corners, points exactly on
// edges and corners, huge and tiny sizes.
TEST(SailShadingTest, FastEqualsStraightforwardOnArbitraryOutlines) {
  tWorld world;
  tShip ship(world);
  BuildOneSailShip(ship);
  tMast& mast = *ship.Masts[0];
  std::vector<tSail*> sails;
  for (int i = 0; i < 6; ++i) sails.push_back(&ship.AddSail(i, mast));

  std::mt19937 random(42);
  std::uniform_int_distribution<int> lattice(-4, 24), count(1, 6), mode(0, 6);
  std::uniform_real_distribution<double> real(-4.0, 24.0);
  const tShadingGrid grids[] = {{0.0, 1.0, 0.0, 1.0}, {19.0, -1.0, 0.0, 1.0}, {0.5, 0.999, -0.25, 1.0001}};
  for (int trial = 0; trial < 20000; ++trial) {
    const tShadingGrid& grid = grids[trial % 3];
    const int n = count(random);
    std::vector<tSail*> windward(sails.begin(), sails.begin() + n);
    std::shuffle(windward.begin(), windward.end(), random);
    for (tSail* sail : windward) {
      const int m = mode(random);
      for (auto& corner : sail->ProjectedCorners) {
        if (m <= 2)
          corner = {static_cast<float>(lattice(random)), static_cast<float>(lattice(random))};
        else if (m == 3)
          corner = {static_cast<float>(real(random)), static_cast<float>(real(random))};
        else
          corner = {static_cast<float>(lattice(random) * 0.5), static_cast<float>(lattice(random) * 0.5)};
      }
      if (m == 1) sail->ProjectedCorners[1] = sail->ProjectedCorners[0];  // a triangle
      if (m == 2) {                                                    // an axis-aligned box
        auto& k = sail->ProjectedCorners;
        k[1] = {k[0].u + static_cast<float>(count(random)), k[0].z};
        k[2] = {k[0].u, k[0].z - static_cast<float>(count(random))};
        k[3] = {k[1].u, k[2].z};
      }
      if (m == 6) {  // a vertical segment, often on a grid column
        const float u = (trial % 2) ? static_cast<float>(lattice(random)) : static_cast<float>(real(random));
        for (auto& corner : sail->ProjectedCorners) corner.u = u;
      }
      if (m == 5) {  // nearly collinear or enormous
        const float scale = (trial % 2) ? 1e-6f : 1e6f;
        for (auto& corner : sail->ProjectedCorners) corner = {corner.u * scale, corner.z};
      }
    }
    std::vector<int> fastHits, referenceHits;
    for (tSail* sail : windward) sail->HitCount = 0;
    CountShadingHitsFast(grid, windward);
    for (tSail* sail : windward) fastHits.push_back(sail->HitCount);
    for (tSail* sail : windward) sail->HitCount = 0;
    CountShadingHitsReference(grid, windward);
    for (tSail* sail : windward) referenceHits.push_back(sail->HitCount);
    ASSERT_EQ(fastHits, referenceHits) << "trial " << trial;
  }
}
