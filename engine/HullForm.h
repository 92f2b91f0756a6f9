#pragma once
// The calibrated model's hull form: the body the hull's few dimensions describe, its
// hydrostatics (draught, form coefficients, metacentric height, righting lever) and its water
// resistance (ITTC-1957 friction with a form factor, Holtrop's wave resistance). Equations and
// sources: docs/PHYSICS.md.
//
// The body: the deck outline is the ellipse of the hull's length and beam (as the deck area is);
// the midship section is bounded by z = H (2|y|/B)^n, n the profile shape, and closed by the
// deck at the hull's height H; every other section is the midship section scaled towards the
// deck's centre line by sqrt(1 - xi^2), xi running from -1 at the stern to 1 at the bow. The keel
// thus rises in an ellipse to stem and stern post, and a section of the ends stands clear of the
// water: the waterline is shorter than the hull.

#include <array>

inline constexpr double SeaWaterDensity = 1025.0;      // kg/m^3
inline constexpr double SeaWaterViscosity = 1.19e-6;   // m^2/s, kinematic
inline constexpr double StandardAirDensity = 1.225;    // kg/m^3

// The righting lever is tabulated at every RightingLeverStepDeg from upright to capsized.
inline constexpr int RightingLeverStepDeg = 2;
inline constexpr int RightingLeverCount = 180 / RightingLeverStepDeg + 1;

// What the form is computed from.
struct tHullFormInput {
  double Length = 0.0;          // m
  double Beam = 0.0;            // m
  double Height = 0.0;          // m, keel to deck
  double ProfileShape = 0.0;    // exponent n of the section
  double Mass = 0.0;            // kg, the whole ship's
  double GravityHeight = 0.0;   // m, the centre of gravity above the keel

  friend bool operator==(const tHullFormInput&, const tHullFormInput&) = default;
};

struct tHullForm {
  tHullFormInput Input;
  bool Afloat = false;           // the body can carry the mass; otherwise it founders
  double Volume = 0.0;           // m^3, displaced
  double Draught = 0.0;          // m, keel to waterline amidships
  double WaterlineLength = 0.0;  // m
  double WaterlineBeam = 0.0;    // m
  double WettedSurface = 0.0;    // m^2
  double MidshipCoefficient = 0.0;
  double PrismaticCoefficient = 0.0;
  double WaterplaneCoefficient = 0.0;
  double FormFactor = 1.0;       // 1 + k of the frictional resistance
  double CentreOfBuoyancy = 0.0;   // m above the keel (KB)
  double MetacentricRadius = 0.0;  // m (BM)
  double MetacentricHeight = 0.0;  // m (GM = KB + BM - KG)
  double DeckEdgeHeelDeg = 0.0;    // heel at which the deck edge amidships meets the water
  double VanishingStabilityDeg = 0.0;  // heel past which the righting lever no longer rights her
  std::array<double, RightingLeverCount> RightingLever{};  // m, GZ at i * RightingLeverStepDeg

  // Holtrop's wave-resistance coefficients of the form (docs/PHYSICS.md).
  double WaveC1 = 0.0, WaveM1 = 0.0, WaveC15 = 0.0, WaveLambda = 0.0;
  // The length that makes the waves: the hull's, whose rising ends the bow and stern waves
  // climb at speed (m).
  double WaveMakingLength = 0.0;
  // How steeply wave making grows at Froude number 0.40 (d ln R / d ln Fn), kept beyond it.
  double WaveExponent = 0.0;
  double CorrelationAllowance = 0.0;  // C_A

  // GZ (m) at any heel (rad), either side: positive rights a ship heeled to port.
  double RightingLeverAt(double heel) const;
};

tHullForm ComputeHullForm(const tHullFormInput& input);

// ITTC-1957 model-ship correlation line at Reynolds number `reynolds`.
double FrictionCoefficient(double reynolds);
// Wave-making resistance (N) of the form at Froude number `froude` on its WaveMakingLength:
// Holtrop's up to 0.40, growing beyond as steeply as it does there.
double WaveResistance(const tHullForm& form, double froude);
// Friction with its form factor, the correlation allowance and wave making (N) at `speed` (m/s).
double HullResistance(const tHullForm& form, double speed);
