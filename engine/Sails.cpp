#include "Sails.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CalibratedModel.h"
#include "Mast.h"
#include "Ship.h"

// --- Build and trim -------------------------------------------------------------------------

void tSail::Build() {
  const double H = Heights[0];
  Heights[4] = H / 5;
  Heights[5] = H / 6;
  Heights[6] = 0.1;
  Heights[7] = 0.0;
  for (std::size_t i = 0; i < Heights.size(); ++i) ReefRatios[i] = Heights[i] / H;
  Area = (HeadWidth + FootWidth) / 2 * H;
  Mass = Area * 0.25;  // 0.25 kg of canvas per m^2
  if (Name.empty()) {
    // Numbered by the sail count at the time of the build.
    const std::string kind(KindName());
    const std::string mastName = Mast ? Mast->Name : std::string();
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%2d", Ship->SailCount());
    Name = kind + " " + std::string(text, static_cast<std::size_t>(length)) + " on " + mastName;
  }
  // Every build squares the yards and centres the booms again.
  SetTrim(0, 0.0);
}

void tSail::SetTrim(int reefState, double angle) {
  ReefState = static_cast<unsigned char>(std::clamp(reefState, 0, 7));
  Angle = angle;
  UpdateGeometry();
}

// --- Outlines --------------------------------------------------------------------------------

namespace {

tVector Point(double x, double y, double z) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 0.0f};
}

// Centre of effort of a four-cornered outline, w = 1.
tVector QuadCentre(const std::array<tVector, 4>& k) {
  tVector centre = (k[0] + k[1] + k[2] + k[3]) * 0.25f;
  centre.w = 1.0f;
  return centre;
}

// Centre of effort of a triangle whose corner A is repeated as B, w = 1.
tVector TriangleCentre(const std::array<tVector, 4>& k) {
  tVector centre = (k[0] + k[2] + k[3]) * 0.333333f;
  centre.w = 1.0f;
  return centre;
}

}  // namespace

void tSquareSail::UpdateGeometry() {
  const tVector& P = Anchor;
  const double s = std::sin(Angle), c = std::cos(Angle);
  const double H = Heights[0], h = CurrentHeight();
  // Reefed by lowering the head.
  Corners[0] = Point(P.x + s * HeadWidth / 2, P.y - c * HeadWidth / 2, P.z - H + h);
  Corners[1] = Point(P.x - s * HeadWidth / 2, P.y + c * HeadWidth / 2, P.z - H + h);
  Corners[2] = Point(P.x + s * FootWidth / 2, P.y - c * FootWidth / 2, P.z - H);
  Corners[3] = Point(P.x - s * FootWidth / 2, P.y + c * FootWidth / 2, P.z - H);
  Position = {P.x, P.y, (Corners[1].z + Corners[3].z) / 2, 1.0f};
}

void tCourse::UpdateGeometry() {
  const tVector& P = Anchor;
  const double s = std::sin(Angle), c = std::cos(Angle);
  const double h = CurrentHeight();
  // Reefed by raising the foot.
  Corners[0] = Point(P.x + s * HeadWidth / 2, P.y - c * HeadWidth / 2, P.z);
  Corners[1] = Point(P.x - s * HeadWidth / 2, P.y + c * HeadWidth / 2, P.z);
  Corners[2] = Point(P.x + s * FootWidth / 2, P.y - c * FootWidth / 2, P.z - h);
  Corners[3] = Point(P.x - s * FootWidth / 2, P.y + c * FootWidth / 2, P.z - h);
  Position = {P.x, P.y, (Corners[1].z + Corners[3].z) / 2, 1.0f};
}

void tStaySail::UpdateGeometry() {
  const tVector& P = Anchor;
  const double a = std::fabs(std::cos(Angle)), b = std::sin(Angle);
  const double H = Heights[0], F = FootWidth;
  // Head at P, tack F forward at the foot, fore edge rising HeadWidth; the clew swings about the tack.
  Corners[0] = Point(P.x + F, P.y, P.z - H + HeadWidth);
  Corners[1] = P;
  Corners[2] = Point(P.x + F, P.y, P.z - H);
  Corners[3] = Point(P.x + F - F * a, P.y + F * b, P.z - H);
  Position = QuadCentre(Corners);
}

void tJibSail::UpdateGeometry() {
  const tVector& P = Anchor;
  const double a = std::fabs(std::cos(Angle)), b = std::sin(Angle);
  const double H = Heights[0], F = FootWidth;
  Corners[0] = P;
  Corners[1] = P;
  Corners[2] = Point(P.x + F, P.y, P.z - H);
  Corners[3] = Point(P.x + F - F * a, P.y + F * b, P.z - H);
  Position = TriangleCentre(Corners);
}

void tGaffSail::UpdateGeometry() {
  const tVector& P = Anchor;
  const double a = std::fabs(std::cos(Angle)), b = std::sin(Angle);
  const double H = Heights[0], h = CurrentHeight();
  const double Hd = HeadWidth, F = FootWidth;
  // Luff on the mast line through P; peak and clew swing aft.
  Corners[0] = Point(P.x, P.y, P.z - Hd + h);
  Corners[1] = Point(P.x - Hd * a, P.y + Hd * b, P.z - H + h);
  Corners[2] = Point(P.x, P.y, P.z - Hd);
  Corners[3] = Point(P.x - F * a, P.y + F * b, P.z - Hd);
  Position = QuadCentre(Corners);
}

void tLateenSail::UpdateGeometry() {
  const tVector& P = Anchor;
  const double a = std::fabs(std::cos(Angle)), b = std::sin(Angle);
  const double H = Heights[0], F = FootWidth;
  // A triangle centred on P: peak and clew aft, tack forward.
  Corners[0] = Point(P.x - F * a / 2, P.y + F * b / 2, P.z + H / 2);
  Corners[1] = Corners[0];
  Corners[2] = Point(P.x + F * a / 2, P.y - F * b / 2, P.z - H / 2);
  Corners[3] = Point(P.x - F * a / 2, P.y + F * b / 2, P.z - H / 2);
  Position = TriangleCentre(Corners);
}

// --- Forces ----------------------------------------------------------------------------------

void tSail::ComputeCommonForce() {
  tShipState state;
  GetShipState(state);
  const tVector& W = state.ApparentWind;
  const double m = std::sqrt(static_cast<double>(W.x) * W.x + static_cast<double>(W.y) * W.y +
                             static_cast<double>(W.z) * W.z);
  const double dot = static_cast<double>(W.x) * Normal.x + static_cast<double>(W.y) * Normal.y +
                     static_cast<double>(W.z) * Normal.z;
  const double c = m == 0.0 ? 0.0 : dot / m;

  double k;  // pressure coefficient
  if (c > 0.55)
    k = 1.0;
  else if (c >= -0.2)
    k = (std::fabs(c) / 0.55) * (std::fabs(c) / 0.55);  // luffing
  else
    k = 0.9;  // a square sail taken aback

  const double e = std::fabs(std::cos(state.Heel)) * Exposure;  // heel and shading
  const double F = (m * c) * (m * c) * k * Area * AirDensity * e * ReefRatios[ReefState];

  Force = Normal * static_cast<float>(Sign(c) * F);
  Moment = CrossProduct(Position - state.GravityCentre, Force);
  Thrust = std::fabs(m * c * e * k);
  if (Force.x < 0.0f) Thrust = -Thrust;
}

void tSail::ComputeCalibratedForce(const tLiftCurve& curve) {
  tShipState state;
  GetShipState(state);
  const double area = Area * ReefRatios[ReefState];  // m^2 set
  const double height = CurrentHeight();               // m
  // The induced drag of a sail of this aspect ratio; a sail of no height sets no area.
  const double induced = SailInducedDragOffset + (height > 0.0 ? area / (Pi * height * height) : 0.0);
  const tPlateForce plate = PlateForce(curve, induced, state.ApparentWind, Normal, area, StandardAirDensity);
  const double e = std::fabs(std::cos(state.Heel)) * Exposure;  // heel and shading, as in the simple model
  Force = plate.Force * static_cast<float>(e);
  Moment = CrossProduct(Position - state.GravityCentre, Force);
  // For display: the wind's speed, less what heel, shading and the angle of attack take from it.
  Thrust = VectorLength3(state.ApparentWind) * e * plate.Coefficient / curve.NormalForce;
  if (Force.x < 0.0f) Thrust = -Thrust;
}

void tSquareSail::ComputeForces() {
  if (!Enabled) {
    Force = NullVector;
    Moment = NullVector;
    return;
  }
  const float angle = static_cast<float>(Angle);
  Normal = {std::cos(angle), std::sin(angle), 0.0f, 0.0f};
  if (Ship->Physics == tPhysicsModel::Calibrated)
    ComputeCalibratedForce(SquareSailCurve);
  else
    ComputeCommonForce();
}

void tForeAftSail::ComputeForces() {
  if (!Enabled) {
    Force = NullVector;
    Moment = NullVector;
    return;
  }
  Normal = {static_cast<float>(std::sin(Angle)), static_cast<float>(std::cos(Angle)), 0.0f, 0.0f};
  tShipState state;
  GetShipState(state);
  // Always present the normal downwind.
  if (DotProduct3(Normal, state.ApparentWind) < 0.0f) Normal = Normal * -1.0f;
  if (Ship->Physics == tPhysicsModel::Calibrated)
    ComputeCalibratedForce(ForeAftSailCurve);
  else
    ComputeCommonForce();
}

// --- Projection across the wind --------------------------------------------------------------

void tSail::UpdateProjection(float windX, float windY) {
  for (std::size_t k = 0; k < Corners.size(); ++k)
    ProjectedCorners[k] = {Corners[k].x * windY + Corners[k].y * windX, Corners[k].z};
  const auto& [A, B, C, D] = ProjectedCorners;
  ProjectedArea = std::fabs((static_cast<double>(B.u - A.u) + static_cast<double>(D.u - C.u)) / 2 *
                            static_cast<double>(A.z - C.z));
}

bool tSail::ProjectedContains(double u, double z) const {
  // Head edge, after edge, foot edge, fore edge: A, B, D, C walks round the outline. (A, B, C, D
  // would cross itself, since head and foot both run from A's side to B's side.)
  static constexpr std::size_t order[4] = {0, 1, 3, 2};
  double pu[4], pz[4], length[4];
  for (std::size_t k = 0; k < 4; ++k) {
    pu[k] = static_cast<double>(ProjectedCorners[order[k]].u) - u;
    pz[k] = static_cast<double>(ProjectedCorners[order[k]].z) - z;
    length[k] = std::sqrt(pu[k] * pu[k] + pz[k] * pz[k]);
    if (length[k] == 0.0) return true;  // on a corner
  }
  double angleSum = 0.0;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t next = (k + 1) % 4;
    const double cosine = (pu[k] * pu[next] + pz[k] * pz[next]) / (length[k] * length[next]);
    angleSum += std::acos(std::clamp(cosine, -1.0, 1.0));
  }
  return angleSum - 6.2831852 >= -0.000001;
}

// --- Factory ---------------------------------------------------------------------------------

std::unique_ptr<tSail> CreateSail(int kind, tShip& ship, tMast* mast) {
  switch (kind) {
    case skCourse: return std::make_unique<tCourse>(ship, mast);
    case skSquare: return std::make_unique<tSquareSail>(ship, mast);
    case skStay: return std::make_unique<tStaySail>(ship, mast);
    case skGaff: return std::make_unique<tGaffSail>(ship, mast);
    case skLateen: return std::make_unique<tLateenSail>(ship, mast);
    case skJib: return std::make_unique<tJibSail>(ship, mast);
    default: return nullptr;
  }
}
