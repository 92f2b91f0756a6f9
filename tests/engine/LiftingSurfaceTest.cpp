// Lift and drag of the calibrated model's sails and rudder: the curves have no steps, luff, stall
// and turn into a flat plate's normal force; the force of a stream lies where it should.

#include <gtest/gtest.h>

#include <cmath>

#include "CalibratedModel.h"
#include "LiftingSurface.h"

namespace {

struct tNamedCurve {
  const char* Name;
  tLiftCurve Curve;
};

const tNamedCurve Curves[] = {{"square", SquareSailCurve}, {"fore-and-aft", ForeAftSailCurve}, {"rudder", RudderCurve}};

constexpr double Induced = 0.3;  // per lift coefficient squared

}  // namespace

TEST(LiftingSurfaceTest, CurvesAreContinuousLuffStallAndEndAsAFlatPlate) {
  for (const auto& [name, curve] : Curves) {
    tLiftDrag previous = LiftAndDrag(curve, 0.0, Induced);
    EXPECT_EQ(previous.Lift, 0.0) << name;
    EXPECT_EQ(previous.Drag, curve.ProfileDrag) << name;
    double largestLift = 0.0, largestAtDeg = 0.0;
    for (int step = 1; step <= 9000; ++step) {
      const double attackDeg = step * 0.01;
      const tLiftDrag now = LiftAndDrag(curve, DegToRad(attackDeg), Induced);
      // The steepest part, the climb to the stall, moves lift by about 0.001 per hundredth of a degree.
      EXPECT_LT(std::fabs(now.Lift - previous.Lift), 0.005) << name << " at " << attackDeg;
      EXPECT_LT(std::fabs(now.Drag - previous.Drag), 0.005) << name << " at " << attackDeg;
      EXPECT_GE(now.Drag, 0.0) << name << " at " << attackDeg;
      if (attackDeg < curve.LuffDeg) {
        EXPECT_EQ(now.Lift, 0.0) << name << " luffs at " << attackDeg;
      }
      if (now.Lift > largestLift) {
        largestLift = now.Lift;
        largestAtDeg = attackDeg;
      }
      previous = now;
    }
    EXPECT_NEAR(largestLift, curve.MaxLift, 1e-9) << name;
    EXPECT_NEAR(largestAtDeg, curve.StallDeg, 0.011) << name;
    // Square to the stream: no lift, the plate's whole normal force as drag.
    const tLiftDrag square = LiftAndDrag(curve, DegToRad(90.0), Induced);
    EXPECT_NEAR(square.Lift, 0.0, 1e-6) << name;
    EXPECT_NEAR(square.Drag, curve.NormalForce, 1e-6) << name;
  }
}

// A plate of 2 m^2 in air at 10 m/s: q A = 122.5 N per unit coefficient.
TEST(LiftingSurfaceTest, PlateForceIsDragAlongTheStreamAndLiftAcrossIt) {
  const double qa = 0.5 * 1.225 * 100.0 * 2.0;
  const tLiftCurve& curve = SquareSailCurve;
  // Square to the stream, from either face: the normal force along the stream.
  for (float face : {1.0f, -1.0f}) {
    const tPlateForce square = PlateForce(curve, Induced, {10.0f, 0.0f, 0.0f, 0.0f}, {face, 0.0f, 0.0f, 0.0f}, 2.0, 1.225);
    EXPECT_NEAR(square.Force.x, qa * curve.NormalForce, 1e-3);
    EXPECT_NEAR(square.Force.y, 0.0, 1e-3);
    EXPECT_NEAR(square.Attack, HalfPi, 1e-6);
  }
  // Edge on: the profile drag alone.
  const tPlateForce edge = PlateForce(curve, Induced, {10.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 2.0, 1.225);
  EXPECT_NEAR(edge.Force.x, qa * curve.ProfileDrag, 1e-3);
  EXPECT_NEAR(edge.Force.y, 0.0, 1e-3);
  // At the stall, the stream along +x meeting a plate whose downstream face looks to +x and +y:
  // lift across the stream towards +y, drag along it.
  const double stall = DegToRad(curve.StallDeg);
  const tVector normal{static_cast<float>(std::sin(stall)), static_cast<float>(std::cos(stall)), 0.0f, 0.0f};
  const tLiftDrag coefficients = LiftAndDrag(curve, stall, Induced);
  for (float face : {1.0f, -1.0f}) {
    const tPlateForce plate = PlateForce(curve, Induced, {10.0f, 0.0f, 0.0f, 0.0f}, normal * face, 2.0, 1.225);
    EXPECT_NEAR(plate.Force.x, qa * coefficients.Drag, 1e-2);
    EXPECT_NEAR(plate.Force.y, qa * coefficients.Lift, 1e-2);
    EXPECT_NEAR(plate.Attack, stall, 1e-6);
  }
  // The mirror stream gives the mirror force.
  const tPlateForce mirrored = PlateForce(curve, Induced, {10.0f, 0.0f, 0.0f, 0.0f}, {normal.x, -normal.y, 0.0f, 0.0f}, 2.0, 1.225);
  EXPECT_NEAR(mirrored.Force.y, -qa * coefficients.Lift, 1e-2);
  // No stream, no area: no force.
  EXPECT_EQ(PlateForce(curve, Induced, NullVector, normal, 2.0, 1.225).Force, NullVector);
  EXPECT_EQ(PlateForce(curve, Induced, {10.0f, 0.0f, 0.0f, 0.0f}, normal, 0.0, 1.225).Force, NullVector);
}
