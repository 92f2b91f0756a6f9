// The rudder's forces and the masts' geometry.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "Ship.h"
#include "SizeChecks.h"

namespace {

// Steers the default ship's rudder through chosen angles, speeds and yaw rates and checks the
// resulting force and moment, then checks how masts get their mass, centre and name. The rudder
// tests share this fixture, which sets the motion on the ship and the angle on the rudder before
// the forces are computed and read back from the rudder. The mast tests build their own ships and
// read the derived values after a build.
struct RudderFixture : testing::Test {
  tWorld world;
  tShip ship{world};
  // Borrowed from ship, which owns the rudder.
  tRudder* rudder = nullptr;

  void SetUp() override {
    BuildDefaultShip(ship);
    rudder = ship.Rudder.get();
  }

  // Replaces angle, velocity and yaw rate together, so a test can call it repeatedly; Enabled
  // keeps its last value.
  void Forces(double angleDeg, double u, double r = 0.0) {
    rudder->SetAngleDeg(angleDeg);
    ship.Velocity = {static_cast<float>(u), 0, 0, 0};
    ship.YawRate = r;
    rudder->ComputeForces();
  }
};

}  // namespace

TEST_F(RudderFixture, NewRudder) {
  EXPECT_DOUBLE_EQ(rudder->Mass, 140.0);
  EXPECT_EQ(rudder->Position, NullVector);
  EXPECT_EQ(rudder->Name, "Rudder");
}

TEST_F(RudderFixture, NoForceAtZeroAngleOrAtRest) {
  Forces(0, 5, 0.3);
  EXPECT_EQ(rudder->Force, NullVector);
  EXPECT_EQ(rudder->Moment, NullVector);
  Forces(25, 0, 0.3);
  EXPECT_EQ(rudder->Force.x, 0.0f);
  EXPECT_EQ(rudder->Force.y, 0.0f);
}

TEST_F(RudderFixture, PositiveAngleAheadPushesTheSternToPort) {
  const double delta = DegToRad(20);
  Forces(20, 4);
  // The normal force grows with the squares of speed (4 * 4 = 16) and of sin(delta); its cosine
  // share steers and its sine share drags.
  const double lift = 0.5 * WaterDensity * 1.32 * 2.0 * std::sin(delta) * std::sin(delta) * 16;
  EXPECT_NEAR(rudder->Force.y, lift * std::cos(delta), 1e-4 * lift);
  EXPECT_NEAR(rudder->Force.x, -lift * std::sin(delta), 1e-4 * lift);
  EXPECT_GT(rudder->Force.y, 0.0f);
  // The rudder sits at x = 0, so the lever is the centre of gravity's x, and a push to port gives
  // a negative moment.
  EXPECT_NEAR(rudder->Moment.z, -ship.GravityCentre.x * rudder->Force.y, 1e-3 * std::fabs(rudder->Moment.z));
  EXPECT_LT(rudder->Moment.z, 0.0f);
  // Astern the steering force reverses and the drag still opposes the motion.
  Forces(20, -4);
  EXPECT_LT(rudder->Force.y, 0.0f);
  EXPECT_GT(rudder->Force.x, 0.0f);
}

TEST_F(RudderFixture, HardOverIsAllDrag) {
  Forces(90, 3);
  EXPECT_NEAR(rudder->Force.y, 0.0, 1e-3);
  const double lift = 0.5 * WaterDensity * 1.32 * 2.0 * 9;
  EXPECT_NEAR(rudder->Force.x, -lift, 1e-4 * lift);
}

TEST_F(RudderFixture, TurningReducesTheNormalForce) {
  Forces(20, 4, 0.0);
  const float straight = rudder->Force.y;
  Forces(20, 4, 0.2);
  EXPECT_LT(rudder->Force.y, straight);
  // The previous call left a force behind, so a null result shows that a disabled rudder clears
  // it.
  rudder->Enabled = false;
  Forces(20, 4, 0.2);
  EXPECT_EQ(rudder->Force, NullVector);
}

TEST(MastTest, MassAndCentre) {
  struct Case {
    double angleDeg;
    float x, z;
  };
  // The centre lies half the length from the foot, along the angle: at 45 degrees, x = 5 + 5 * cos
  // 45 = 8.54.
  for (const Case& c : {Case{90, 5.0f, 5.0f}, Case{45, 5 + 3.5355339f, 3.5355339f}, Case{10, 5 + 4.9240388f, 0.8682409f}}) {
    tWorld world;
    tShip ship(world);
    tMast& mast = ship.AddMast(nullptr);
    mast.Foot = {5, 2, 0, 0};
    mast.Length = 10;
    mast.Diameter = 0.3;
    mast.SetAngleDeg(c.angleDeg);
    mast.Build();
    // A full cylinder: 0.0225 is the radius 0.15 squared, giving about 494.8 kg.
    EXPECT_NEAR(mast.Mass, 0.0225 * 3.1415926 * 10 * 700, 1e-9);
    EXPECT_NEAR(mast.Position.x, c.x, 1e-5) << c.angleDeg;
    EXPECT_EQ(mast.Position.y, 0.0f);  // Foot.y is not used
    EXPECT_NEAR(mast.Position.z, c.z, 1e-5) << c.angleDeg;
    mast.ComputeForces();
    EXPECT_EQ(mast.Force, NullVector);
  }
}

TEST(MastTest, NamesAndIDsFollowTheMastCount) {
  tWorld world;
  tShip ship(world);
  tMast& first = ship.AddMast(nullptr);
  EXPECT_EQ(first.ID, 0);
  EXPECT_DOUBLE_EQ(first.AngleDeg(), 90.0);
  first.Build();
  EXPECT_EQ(first.Name, "Mast 1");
  tMast& second = ship.AddMast(&first);
  EXPECT_EQ(second.ID, 1);
  EXPECT_EQ(second.SupportingMast, &first);
  second.Build();
  EXPECT_EQ(second.Name, "Mast 2");
  // Nameless masts built together all take the final count.
  for (int i = 0; i < 10; ++i) ship.AddMast(nullptr);
  // Only an empty name is filled in, so the second mast keeps its own.
  ship.Masts[0]->Name.clear();
  ship.Masts[11]->Name.clear();
  ship.Rebuild();
  EXPECT_EQ(ship.Masts[0]->Name, "Mast12");
  EXPECT_EQ(ship.Masts[11]->Name, "Mast12");
  EXPECT_EQ(ship.Masts[1]->Name, "Mast 2");
}

TEST(MastTest, ASparAtLeastAsThickAsLongIsTold) {
  tWorld world;
  tShip ship(world);
  tMast& mast = ship.AddMast(nullptr);
  // Equal length and diameter already count as odd.
  for (const auto& [length, diameter, odd] : {std::tuple{10.0, 0.3, false}, std::tuple{0.5, 0.5, true}, std::tuple{0.1, 1.0, true}}) {
    mast.Length = length;
    mast.Diameter = diameter;
    EXPECT_EQ(ThickerThanLong(mast), odd) << length << " m long, " << diameter << " m thick";
  }
}
