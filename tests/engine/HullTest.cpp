// The hull: geometry of the default hull and the force model.

#include <gtest/gtest.h>

#include <cmath>

#include "Ship.h"
#include "SizeChecks.h"

namespace {

// Gives each test a freshly built default ship and a way to ask her hull for its forces in a
// chosen state, without stepping the model. The world is declared before the ship because the ship
// is constructed from it. The tests that need a hull of other dimensions do without the fixture:
// they put a bare hull into a ship, set its sizes and then build it, since the derived values
// follow from the sizes only at a build.
struct HullFixture : testing::Test {
  tWorld world;
  tShip ship{world};
  tHull* hull = nullptr;

  // The pointer does not own the hull; it is taken after the build and would dangle if a test
  // replaced ship.Hull.
  void SetUp() override {
    BuildDefaultShip(ship);
    hull = ship.Hull.get();
  }

  // Forces of the hull alone for a given motion and apparent wind.
  void Forces(double u, double v, double r = 0.0, double p = 0.0, tVector wind = NullVector, double heel = 0.0) {
    // Every argument is written on each call, so no motion, wind or heel is left over from the
    // call before. Properties set on the hull itself, such as SternwayFactor or Draught, do carry
    // over.
    ship.Velocity = {static_cast<float>(u), static_cast<float>(v), 0, 0};
    ship.YawRate = r;
    ship.RollRate = p;
    ship.ApparentWind = wind;
    ship.Heel = heel;
    hull->ComputeForces();
  }
};

}  // namespace

TEST_F(HullFixture, DefaultHullGeometry) {
  // The area is that of an ellipse with axes of 20 m and 4 m: Pi / 4 * 20 * 4 = 62.83.
  EXPECT_NEAR(hull->DeckArea, 62.83, 0.01);
  EXPECT_NEAR(hull->StructureMass, 14074.33, 0.01);
  EXPECT_EQ(hull->Position.x, 10.0f);
  EXPECT_EQ(hull->Position.y, 0.0f);
  EXPECT_NEAR(hull->Position.z, 1.41421, 1e-5);
  EXPECT_NEAR(hull->SectionFactor, 0.332742, 1e-6);
  EXPECT_NEAR(hull->StabilityFactor, 0.0091325, 1e-7);
  EXPECT_NEAR(hull->YawInertia, 538236.0, 1.0);
  // 1.5 squared * 0.5 * 14074.33 kg, where 1.5 m is the mean of half the beam and half the height.
  EXPECT_NEAR(hull->RollInertia, 15833.6, 0.1);
  EXPECT_EQ(hull->Name, "Hull");
  EXPECT_EQ(hull->ProfileShape, 1.7);
  EXPECT_EQ(hull->BallastPoint, (tVector{10, 0, 0.02f, 0}));
  EXPECT_EQ(hull->StoresPoint, (tVector{10, 0, 0.5f, 0}));
}

TEST_F(HullFixture, AtRestOnlyTheRestoringMomentActs) {
  Forces(0, 0);
  EXPECT_EQ(hull->Force, NullVector);
  EXPECT_EQ(hull->Moment, NullVector);
  const double heel = 0.2;
  Forces(0, 0, 0, 0, NullVector, heel);
  EXPECT_EQ(hull->Force, NullVector);
  // The moment goes with the sine of twice the heel, so it is exactly zero upright, greatest at 45
  // degrees and changes sign past 90. It has the sign of the heel, as roll damping has that of the
  // roll rate. The tolerance is relative because the moment is held in single precision.
  const double restoring = ship.TotalMass * Gravity * hull->StabilityFactor * std::sin(2 * heel);
  EXPECT_NEAR(hull->Moment.x, restoring, 1e-4 * restoring);
  EXPECT_EQ(hull->Moment.z, 0.0f);
}

TEST_F(HullFixture, ResistanceOpposesMotion) {
  Forces(3, 0);
  EXPECT_LT(hull->Force.x, 0.0f);
  Forces(0, 2);
  EXPECT_LT(hull->Force.y, 0.0f);
  Forces(0, -2);
  EXPECT_GT(hull->Force.y, 0.0f);
  Forces(0, 0, 0.1);
  EXPECT_LT(hull->Moment.z, 0.0f);
  Forces(0, 0, 0, 0.1);
  EXPECT_GT(hull->Moment.x, 0.0f);  // roll damping: the step turns it into a negative roll acceleration
}

TEST_F(HullFixture, SternwayFactorScalesOnlyMotionAstern) {
  hull->SternwayFactor = 3.0;
  Forces(2, 0);
  const float ahead = hull->Force.x;
  Forces(-2, 0);
  // Drag ahead is negative and drag astern positive, hence the minus sign.
  EXPECT_FLOAT_EQ(hull->Force.x, -3.0f * ahead);
  hull->SternwayFactor = 1.0;
  Forces(2, 0);
  EXPECT_FLOAT_EQ(hull->Force.x, ahead);
}

// A new hull holds a sternway factor of 0; moving astern it must still meet at least the
// resistance of moving ahead.
TEST_F(HullFixture, SternwayFactorBelowOneCountsAsOne) {
  // Taken literally, 0 would leave the ship without resistance astern and 0.5 would halve it; the
  // factor is raised to 1 where it is applied.
  for (double factor : {0.0, 0.5, 1.0}) {
    hull->SternwayFactor = factor;
    Forces(2, 0);
    const float ahead = hull->Force.x;
    Forces(-2, 0);
    EXPECT_FLOAT_EQ(hull->Force.x, -ahead) << factor;
    EXPECT_EQ(hull->SternwayFactor, factor);  // the stored value is kept
  }
}

TEST_F(HullFixture, ExtraResistanceScalesResistanceNotWindageOrRestoring) {
  // Two runs per sample: moving in still air and upright for resistance and damping, then at rest,
  // heeled and in a beam wind for windage. The first results are copied because the second run
  // overwrites them.
  const tVector wind{0, 8, 0, 0};
  auto sample = [&](double extra) {
    hull->ExtraResistance = extra;
    Forces(2, 0, 0.1, 0.1, NullVector, 0.0);
    const tVector resistance = hull->Force, damping = hull->Moment;
    Forces(0, 0, 0, 0, wind, 0.3);
    return std::array<tVector, 3>{resistance, damping, hull->Force};
  };
  const auto plain = sample(0.0);
  const auto extra = sample(0.5);
  EXPECT_FLOAT_EQ(extra[0].x, 1.5f * plain[0].x);
  EXPECT_FLOAT_EQ(extra[1].z, 1.5f * plain[1].z);
  // Upright matters here: the restoring moment shares the x component and does not scale, so with
  // any heel the ratio would not be 1.5.
  EXPECT_FLOAT_EQ(extra[1].x, 1.5f * plain[1].x);  // roll damping at zero heel
  EXPECT_FLOAT_EQ(extra[2].y, plain[2].y);          // windage
  hull->ExtraResistance = 0.5;
  Forces(0, 0, 0, 0, NullVector, 0.3);
  const float restoringExtra = hull->Moment.x;
  hull->ExtraResistance = 0.0;
  Forces(0, 0, 0, 0, NullVector, 0.3);
  EXPECT_FLOAT_EQ(restoringExtra, hull->Moment.x);
}

TEST_F(HullFixture, WindagePushesTowardsTheWindsSide) {
  Forces(0, 0, 0, 0, {8, 0, 0, 0});
  EXPECT_EQ(hull->Force.y, 0.0f);
  Forces(0, 0, 0, 0, {0, 8, 0, 0});
  // Half the air density times the square of the 8 m/s wind times the side above water, freeboard
  // by length. Only the wind's component across the ship counts, so the wind along x gave no side
  // force.
  const double expected = 64 * 0.5 * (hull->Height - hull->Draught) * hull->Length * AirDensity;
  EXPECT_NEAR(hull->Force.y, expected, 1e-4 * expected);
  Forces(0, 0, 0, 0, {0, -8, 0, 0});
  EXPECT_NEAR(hull->Force.y, -expected, 1e-4 * expected);
  // A foundering hull (draught above height) has negative freeboard: the windage reverses.
  hull->Draught = hull->Height + 1.0;
  // The draught was set by hand, with no rebuild to replace it, so the freeboard is now -1 m.
  Forces(0, 0, 0, 0, {0, 8, 0, 0});
  EXPECT_LT(hull->Force.y, 0.0f);
}

TEST_F(HullFixture, DisabledHullProducesNothing) {
  hull->Enabled = false;
  // Motion, both rates, wind and heel are all non-zero, so that no term is zero merely for lack of
  // input.
  Forces(3, 2, 0.1, 0.1, {0, 8, 0, 0}, 0.2);
  EXPECT_EQ(hull->Force, NullVector);
  EXPECT_EQ(hull->Moment, NullVector);
}

TEST(HullTest, FormFactorOfOneGivesNoRestoringMoment) {
  // With B = 2 and n = 2 the section factor is H/2 and k = ((1 + H)/2)^2 * 1.5707963 / H^2 * H/2;
  // find the height where k is 1.
  tWorld world;
  tShip ship(world);
  ship.Hull = std::make_unique<tHull>(ship, 0);
  tHull& hull = *ship.Hull;
  hull.Length = 10;
  hull.Beam = 2;
  hull.ProfileShape = 2;
  auto k = [](double h) { return (1 + h) / 2 * ((1 + h) / 2) * 1.5707963 / (h * h) * (h / 2); };
  double low = 1.0, high = 10.0;  // k rises from 0.785 at H = 1
  // Bisection: low stays where k is below 1 and high where it is not. Both close in on a height of
  // about 2.726 m, and 200 halvings of a 9 m interval exhaust double precision.
  for (int i = 0; i < 200; ++i) {
    const double mid = (low + high) / 2;
    (k(mid) < 1.0 ? low : high) = mid;
  }
  // Taking low keeps k at or just under 1.
  hull.Height = low;
  hull.Build();
  EXPECT_NEAR(hull.StabilityFactor, 0.0, 1e-12);
  EXPECT_GE(hull.StabilityFactor, 0.0);
}

TEST(HullTest, DecksCountAsSurfacesButTheirHeightsDoNot) {
  tWorld world;
  tShip ship(world);
  ship.Hull = std::make_unique<tHull>(ship, 3);
  tHull& hull = *ship.Hull;
  hull.Length = 20;
  hull.Beam = 4;
  hull.Height = 2;
  hull.Thickness = 0.1;
  hull.Build();
  const double deck = hull.DeckArea * hull.Thickness * WoodDensity;
  // The girth is taken as Pi times the sum of the half axes, (10 + 2) * Pi = 37.7 m, times the
  // height of 2 m and the plank thickness.
  const double sides = (20.0 + 4.0) * Pi / 2 * 2 * 0.1 * WoodDensity;
  // Three decks give five surfaces: the hull has two of its own even without any deck.
  EXPECT_NEAR(hull.StructureMass, 5 * deck + sides, 1e-9);
  const double mass = hull.Mass;
  // Two of these heights lie above the 2 m hull, yet nothing changes. The second build also shows
  // that mass is worked out anew and not added to the old.
  hull.DeckHeights = {1.0, 5.0, 9.0};
  hull.Build();
  EXPECT_EQ(hull.Mass, mass);
}

TEST(HullTest, MassPointsWeighBallastStoresAndArmament) {
  tWorld world;
  tShip ship(world);
  ship.Hull = std::make_unique<tHull>(ship, 0);
  tHull& hull = *ship.Hull;
  hull.Length = 20;
  hull.Beam = 4;
  hull.Height = 2;
  hull.Thickness = 0.1;
  hull.BallastMass = 5000;
  hull.StoresMass = 3000;
  hull.ArmamentMass = 2000;
  hull.Build();
  const double total = hull.StructureMass + 10000;
  EXPECT_DOUBLE_EQ(hull.Mass, total);
  // The armament weighs at the ship-frame origin.
  const double x = (10.0 * hull.StructureMass + 10.0 * 5000 + 0.0 * 2000 + 10.0 * 3000) / total;
  EXPECT_NEAR(hull.Position.x, x, 1e-5);
  // Mean of half the beam and half the height, 1.5 m. The whole mass counts at this one radius,
  // wherever its points lie.
  const double rho = (2.0 + 1.0) / 2;
  EXPECT_NEAR(hull.RollInertia, rho * rho * 0.5 * total, 1e-6);
}

// Sizes the model takes but no ship has, as the editor warns of them.
struct tOddHullCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* Name;
  double Beam, Height, Thickness, BallastMass;  // m, kg
  bool Founders, PlankingFills;
};

class OddHullTest : public testing::TestWithParam<tOddHullCase> {};

TEST_P(OddHullTest, FoundersAndPlankingFillingTheHullAreTold) {
  const tOddHullCase& c = GetParam();
  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  tHull& hull = *ship.Hull;
  hull.Beam = c.Beam;
  hull.Height = c.Height;
  hull.Thickness = c.Thickness;
  hull.BallastMass = c.BallastMass;
  // Comes after all four sizes are set, so that the draught belongs to the new hull and not to the
  // default one.
  ship.Rebuild();
  EXPECT_EQ(Founders(hull), c.Founders) << "draught " << hull.Draught << " m";
  EXPECT_EQ(PlankingFillsHull(hull), c.PlankingFills);
}

// Planking fills the hull once it reaches half the beam or the full height: 2.0 m does so in a
// beam of 4 m, whereas 1.99 m stays under both limits. Heavy ballast founders a hull whose
// planking leaves room, so the two answers are independent.
INSTANTIATE_TEST_SUITE_P(Hulls, OddHullTest,
                         testing::Values(tOddHullCase{"Default", 4, 2, 0.1, 0, false, false},
                                         tOddHullCase{"HeavyBallast", 4, 2, 0.1, 100000, true, false},
                                         tOddHullCase{"PlankThickerThanTheHullIsHigh", 4, 0.1, 1.0, 0, true, true},
                                         tOddHullCase{"PlankHalfTheBeam", 4, 6, 2.0, 0, true, true},
                                         tOddHullCase{"PlankJustInside", 4, 2, 1.99, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });
