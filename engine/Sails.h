#pragma once
// Sails: the abstract tSail with the common force, the two families (square-rigged and
// fore-and-aft) and the six kinds, each placing its outline around the Anchor on its mast.
//
//   tSail ── tSquareSail ── tCourse
//        └── tForeAftSail ── tStaySail ── tJibSail
//                        └── tGaffSail ── tLateenSail

#include <array>
#include <memory>
#include <string_view>

#include "LiftingSurface.h"
#include "ShipPart.h"

class tMast;

enum tSailKind : int { skCourse = 0, skSquare = 1, skStay = 2, skGaff = 3, skLateen = 4, skJib = 5 };
inline constexpr int SailKindCount = 6;

// The reef state of a furled sail: height 0, so no drive; it takes no part in the shading.
inline constexpr int FurledReefState = 7;

// Indexed by kind number; also the sail-kind words of the ship file.
inline constexpr std::array<std::string_view, SailKindCount> SailKindNames = {"Course", "Square", "Stay",
                                                                             "Gaff",   "Lateen", "Jib"};

// A corner seen across the apparent wind: u = x*windY + y*windX, z the height.
struct tProjectedPoint {
  float u = 0.0f;  // m * m/s
  float z = 0.0f;  // m
};

class tSail : public tShipPart {
 public:
  tSail(tShip& ship, tMast* mast) : tShipPart(ship), Mast(mast) {}

  virtual int SailKind() const = 0;
  std::string_view KindName() const { return SailKindNames[static_cast<std::size_t>(SailKind())]; }
  double CurrentHeight() const { return Heights[ReefState]; }
  bool Furled() const { return ReefState == FurledReefState; }

  // Reef heights, areas, mass and the default name; squares the yard or centres the boom again.
  void Build() override;
  // Stores the reef state (0..7) and the trim angle (rad), then recomputes the outline.
  void SetTrim(int reefState, double angle);

  // The corners across the apparent wind and the area of that outline.
  void UpdateProjection(float windX, float windY);
  // Whether (u, z) lies inside the projected outline: the angle-sum test over the corners.
  bool ProjectedContains(double u, double z) const;

  // The force of the wind on the sail along Normal, shared by both families.
  void ComputeCommonForce();
  // The calibrated model's force: lift and drag of the sail at its angle of attack, from `curve`.
  void ComputeCalibratedForce(const tLiftCurve& curve);

  std::array<tVector, 4> Corners;  // A, B, C, D, m, ship frame (w not used)
  std::array<tProjectedPoint, 4> ProjectedCorners;
  std::array<double, 8> ReefRatios{};
  tVector Normal;              // unit normal of the sail plane
  int SailGroup = 0;
  tVector Anchor;              // m, ship frame; what it marks depends on the kind
  int ReefCount = 0;           // 0..3; stored and shown only
  tMast* Mast = nullptr;       // not owned
  double HeadWidth = 0.0;      // m; the fore height for stay and gaff sails
  double FootWidth = 0.0;      // m
  std::array<double, 8> Heights{};  // m; [0] full height, [1..3] reefed, [4..7] set by Build
  unsigned char ReefState = 0;      // 0..7
  double Area = 0.0;           // m^2, nominal
  double Exposure = 0.0;       // share not masked by sails to windward; 1 = free
  int HitCount = 0;            // shading grid points taken by this sail
  double ProjectedArea = 0.0;  // m * m/s * m
  double Thrust = 0.0;         // m/s, signed, for display
};

// Square-rigged: the yard turns about the vertical through the Anchor; the normal is never flipped.
class tSquareSail : public tSail {
 public:
  using tSail::tSail;
  int SailKind() const override { return skSquare; }
  void ComputeForces() override;
  void UpdateGeometry() override;
};

class tCourse final : public tSquareSail {
 public:
  using tSquareSail::tSquareSail;
  int SailKind() const override { return skCourse; }
  void UpdateGeometry() override;
};

// Fore-and-aft: the normal always faces downwind, so these sails are never taken aback.
class tForeAftSail : public tSail {
 public:
  using tSail::tSail;
  void ComputeForces() override;
};

class tStaySail : public tForeAftSail {
 public:
  using tForeAftSail::tForeAftSail;
  int SailKind() const override { return skStay; }
  void UpdateGeometry() override;
};

class tJibSail final : public tStaySail {
 public:
  using tStaySail::tStaySail;
  int SailKind() const override { return skJib; }
  void UpdateGeometry() override;
};

class tGaffSail : public tForeAftSail {
 public:
  using tForeAftSail::tForeAftSail;
  int SailKind() const override { return skGaff; }
  void UpdateGeometry() override;
};

class tLateenSail final : public tGaffSail {
 public:
  using tGaffSail::tGaffSail;
  int SailKind() const override { return skLateen; }
  void UpdateGeometry() override;
};

// A new sail of the given kind number (0..5); nullptr for any other number.
std::unique_ptr<tSail> CreateSail(int kind, tShip& ship, tMast* mast);
