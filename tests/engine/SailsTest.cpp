// Sails: outlines, areas, the force model and the projection across the wind.

#include <gtest/gtest.h>

#include <cmath>

#include "Ship.h"
#include "TestShips.h"

namespace {

struct SailFixture : testing::Test {
  tWorld world;
  tShip ship{world};
  tMast* mast = nullptr;

  void SetUp() override {
    BuildDefaultShip(ship);
    mast = &ship.AddMast(nullptr);
    mast->Name = "Mast 1";
  }

  tSail& AddSail(int kind, tVector anchor, double head, double foot, double height) {
    tSail& sail = ship.AddSail(kind, *mast);
    sail.Anchor = anchor;
    sail.HeadWidth = head;
    sail.FootWidth = foot;
    sail.Heights[0] = height;
    sail.Build();
    return sail;
  }

  // The common force at a given apparent wind, upright, unmasked.
  void Blow(tSail& sail, tVector wind, double heel = 0.0) {
    ship.ApparentWind = wind;
    ship.Heel = heel;
    sail.Exposure = 1.0;
    sail.ComputeForces();
  }
};

void ExpectCorner(const tVector& actual, float x, float y, float z, const char* what) {
  EXPECT_NEAR(actual.x, x, 1e-5) << what;
  EXPECT_NEAR(actual.y, y, 1e-5) << what;
  EXPECT_NEAR(actual.z, z, 1e-5) << what;
}

}  // namespace

TEST_F(SailFixture, BuildSetsAreaMassReefTableAndName) {
  tSail& sail = AddSail(skSquare, {5, 0, 12, 0}, 4, 5, 8);
  EXPECT_DOUBLE_EQ(sail.Area, 36.0);
  EXPECT_DOUBLE_EQ(sail.Mass, 9.0);
  EXPECT_EQ(sail.Name, "Square  1 on Mast 1");
  EXPECT_DOUBLE_EQ(sail.Heights[4], 8.0 / 5);
  EXPECT_DOUBLE_EQ(sail.Heights[5], 8.0 / 6);
  EXPECT_DOUBLE_EQ(sail.Heights[6], 0.1);
  EXPECT_DOUBLE_EQ(sail.Heights[7], 0.0);
  EXPECT_DOUBLE_EQ(sail.ReefRatios[0], 1.0);
  EXPECT_DOUBLE_EQ(sail.ReefRatios[6], 0.1 / 8);
  // Build squares the yard and lets out every reef, whatever they were.
  sail.SetTrim(3, 0.5);
  sail.Build();
  EXPECT_EQ(sail.Angle, 0.0);
  EXPECT_EQ(sail.ReefState, 0);
  EXPECT_LT(sail.Corners[0].y, sail.Anchor.y);  // yard across the ship
  EXPECT_GT(sail.Corners[1].y, sail.Anchor.y);
  tSail& jib = AddSail(skJib, {5, 0, 12, 0}, 0, 6, 10);
  EXPECT_EQ(jib.Name, "Jib  2 on Mast 1");
  EXPECT_DOUBLE_EQ(jib.Area, 30.0);  // a triangle
  EXPECT_EQ(jib.KindName(), "Jib");
}

TEST_F(SailFixture, KindsAndNames) {
  const char* names[] = {"Course", "Square", "Stay", "Gaff", "Lateen", "Jib"};
  for (int kind = 0; kind < SailKindCount; ++kind) {
    tSail& sail = AddSail(kind, {5, 0, 12, 0}, 2, 3, 4);
    EXPECT_EQ(sail.SailKind(), kind);
    EXPECT_EQ(sail.KindName(), names[kind]);
  }
  EXPECT_EQ(CreateSail(6, ship, mast), nullptr);
  EXPECT_EQ(CreateSail(-1, ship, mast), nullptr);
}

// Corners A, B, C, D at trim 0 for every kind, anchor (10, 1, 20), head 4, foot 6, height 8.
TEST_F(SailFixture, OutlinesAtTrimZero) {
  struct Case {
    int kind;
    float corners[4][3];
    float centre[3];
  };
  const Case cases[] = {
      {skSquare, {{10, -1, 20}, {10, 3, 20}, {10, -2, 12}, {10, 4, 12}}, {10, 1, 16}},
      {skCourse, {{10, -1, 20}, {10, 3, 20}, {10, -2, 12}, {10, 4, 12}}, {10, 1, 16}},
      {skStay, {{16, 1, 16}, {10, 1, 20}, {16, 1, 12}, {10, 1, 12}}, {13, 1, 15}},
      {skJib, {{10, 1, 20}, {10, 1, 20}, {16, 1, 12}, {10, 1, 12}}, {11.999988f, 1, 14.666652f}},
      {skGaff, {{10, 1, 24}, {6, 1, 20}, {10, 1, 16}, {4, 1, 16}}, {7.5f, 1, 19}},
      {skLateen, {{7, 1, 24}, {7, 1, 24}, {13, 1, 16}, {7, 1, 16}}, {8.999991f, 1, 18.666648f}},
  };
  for (const Case& c : cases) {
    tSail& sail = AddSail(c.kind, {10, 1, 20, 0}, 4, 6, 8);
    const std::string kind(sail.KindName());
    for (int k = 0; k < 4; ++k)
      ExpectCorner(sail.Corners[k], c.corners[k][0], c.corners[k][1], c.corners[k][2], (kind + " corner " + "ABCD"[k]).c_str());
    ExpectCorner(sail.Position, c.centre[0], c.centre[1], c.centre[2], (kind + " centre").c_str());
    EXPECT_EQ(sail.Position.w, 1.0f) << kind;
  }
}

TEST_F(SailFixture, TrimTurnsTheOutline) {
  tSail& square = AddSail(skSquare, {10, 0, 20, 0}, 4, 6, 8);
  square.SetTrim(0, DegToRad(90));  // yard along the keel
  ExpectCorner(square.Corners[0], 12, 0, 20, "square A braced");
  tSail& lateen = AddSail(skLateen, {10, 0, 20, 0}, 0, 6, 8);
  lateen.SetTrim(0, DegToRad(90));  // a = |cos| = 0, b = 1: peak and clew swing to +y
  ExpectCorner(lateen.Corners[0], 10, 3, 24, "lateen A swung");
  ExpectCorner(lateen.Corners[2], 10, -3, 16, "lateen C swung");
  tSail& stay = AddSail(skStay, {10, 0, 20, 0}, 2, 6, 8);
  stay.SetTrim(0, DegToRad(-30));
  ExpectCorner(stay.Corners[3], 16 - 6 * std::cos(DegToRad(30)), -3, 12, "stay D swung");
}

TEST_F(SailFixture, ReefingLowersTheHeadOrRaisesTheFoot) {
  tSail& square = AddSail(skSquare, {10, 0, 20, 0}, 4, 6, 10);
  square.Heights[2] = 8;
  square.Build();
  square.SetTrim(2, 0);
  EXPECT_FLOAT_EQ(square.Corners[0].z, 18.0f);
  EXPECT_FLOAT_EQ(square.Corners[2].z, 10.0f);
  ship.ApparentWind = {5, 0, 0, 0};
  square.Exposure = 1;
  square.ComputeForces();
  const double reefed = 25 * square.Area * AirDensity * 0.8;
  EXPECT_NEAR(square.Force.x, reefed, 1e-6 * reefed);
  tSail& course = AddSail(skCourse, {10, 0, 20, 0}, 4, 6, 10);
  course.Heights[2] = 8;
  course.Build();
  course.SetTrim(2, 0);
  EXPECT_FLOAT_EQ(course.Corners[0].z, 20.0f);
  EXPECT_FLOAT_EQ(course.Corners[2].z, 12.0f);
}

TEST_F(SailFixture, WindSquareOnTheFace) {
  tSail& sail = AddSail(skSquare, {10, 0, 20, 0}, 4, 5, 8);
  Blow(sail, {5, 0, 0, 0});
  const float F = 25 * 36 * 1.293f;
  EXPECT_NEAR(sail.Force.x, F, 1e-3);
  EXPECT_EQ(sail.Force.y, 0.0f);
  EXPECT_DOUBLE_EQ(sail.Thrust, 5.0);
  // Exposure scales force and thrust alike.
  ship.ApparentWind = {5, 0, 0, 0};
  sail.Exposure = 0.4;
  sail.ComputeForces();
  EXPECT_NEAR(sail.Force.x, 0.4f * F, 1e-3);
  EXPECT_NEAR(sail.Thrust, 2.0, 1e-9);
  // The moment is taken about the centre of gravity.
  const tVector expected = CrossProduct(sail.Position - ship.GravityCentre, sail.Force);
  EXPECT_EQ(sail.Moment, expected);
}

TEST_F(SailFixture, PressureCoefficientAroundLuffingAndAback) {
  struct Case {
    double cosine, k;
  };
  // Continuous at 0.55, a jump at -0.2.
  for (const Case& c : {Case{1.0, 1.0}, Case{0.56, 1.0}, Case{0.55, 1.0}, Case{0.3, (0.3 / 0.55) * (0.3 / 0.55)},
                        Case{-0.19, (0.19 / 0.55) * (0.19 / 0.55)}, Case{-0.21, 0.9}, Case{-1.0, 0.9}}) {
    tSail& sail = AddSail(skSquare, {10, 0, 20, 0}, 4, 5, 8);
    const double sine = std::sqrt(1 - c.cosine * c.cosine);
    Blow(sail, {static_cast<float>(10 * c.cosine), static_cast<float>(10 * sine), 0, 0});
    const double c2 = 10 * c.cosine;
    const double expected = c2 * c2 * c.k * 36 * AirDensity * (c.cosine < 0 ? -1 : 1);
    EXPECT_NEAR(sail.Force.x, expected, 2e-5 * std::fabs(expected) + 1e-3) << c.cosine;
    EXPECT_EQ(sail.Force.y, 0.0f) << c.cosine;
  }
}

TEST_F(SailFixture, ForeAndAftSailsAreNeverTakenAback) {
  for (int kind : {skStay, skJib, skGaff, skLateen}) {
    tSail& sail = AddSail(kind, {10, 0, 20, 0}, 2, 6, 8);
    for (float side : {1.0f, -1.0f}) {
      Blow(sail, {0, 8 * side, 0, 0});
      EXPECT_EQ(sail.Normal.y, side) << sail.KindName();  // normal flipped downwind
      EXPECT_GT(sail.Force.y * side, 0.0f) << sail.KindName();
    }
  }
}

TEST_F(SailFixture, NoWindNoForceAndFullHeelNoForce) {
  tSail& sail = AddSail(skSquare, {10, 0, 20, 0}, 4, 5, 8);
  Blow(sail, NullVector);
  EXPECT_EQ(sail.Force, NullVector);
  EXPECT_EQ(sail.Moment, NullVector);
  EXPECT_EQ(sail.Thrust, 0.0);
  Blow(sail, {5, 0, 0, 0}, DegToRad(90));
  EXPECT_NEAR(sail.Force.x, 0.0, 1e-3);
  sail.Enabled = false;
  Blow(sail, {5, 0, 0, 0});
  EXPECT_EQ(sail.Force, NullVector);
}

TEST_F(SailFixture, ProjectedAreaOfQuadsAndTriangles) {
  // A wind from abeam (awx = 0, awy = 1) projects x onto u unchanged.
  tSail& stay = AddSail(skStay, {10, 0, 20, 0}, 4, 6, 8);
  stay.UpdateProjection(0.0f, 1.0f);
  // ((uB - uA) + (uD - uC)) / 2 * (zA - zC) = ((10 - 16) + (10 - 16)) / 2 * 4.
  EXPECT_DOUBLE_EQ(stay.ProjectedArea, 24.0);
  tSail& jib = AddSail(skJib, {10, 0, 20, 0}, 0, 6, 8);
  jib.UpdateProjection(0.0f, 1.0f);
  EXPECT_DOUBLE_EQ(jib.ProjectedArea, 6.0 / 2 * 8);  // half the projected foot times the height
  tSail& lateen = AddSail(skLateen, {10, 0, 20, 0}, 0, 6, 8);
  lateen.UpdateProjection(0.0f, 2.0f);
  EXPECT_DOUBLE_EQ(lateen.ProjectedArea, 12.0 / 2 * 8);  // u scales with the wind speed
}

// The outline is walked head, after edge, foot, fore edge (A, B, D, C). Walking A, B, C, D
// crosses itself and takes in points far above and below the sail.
TEST_F(SailFixture, ProjectedContainsOnlyPointsOfTheOutline) {
  tSail& square = AddSail(skSquare, {10, 0, 20, 0}, 8, 10, 8);
  square.UpdateProjection(5.0f, 0.0f);  // wind from astern: u = 5 y
  struct Case {
    double u, z;
    bool inside;
  };
  const Case cases[] = {
      {0, 16, true},     // centre
      {-19, 13, true},   // near the foot's end
      {0, 30, false},    // far above
      {0, 5, false},     // far below
      {0, 40, false},
      {30, 16, false},   // beside
      {-25, 12, true},   // a corner
      {-40, 16, false},
  };
  for (const Case& c : cases) EXPECT_EQ(square.ProjectedContains(c.u, c.z), c.inside) << c.u << ", " << c.z;
  // Triangles repeat a corner: the repeated pair adds nothing.
  tSail& jib = AddSail(skJib, {10, 0, 20, 0}, 0, 6, 8);
  jib.UpdateProjection(0.0f, 1.0f);
  EXPECT_TRUE(jib.ProjectedContains(12, 14));
  EXPECT_FALSE(jib.ProjectedContains(15, 19));
}
