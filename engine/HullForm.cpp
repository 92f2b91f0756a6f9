#include "HullForm.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "RootFinding.h"
#include "Vector.h"

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double FullPi = 3.14159265358979323846;  // geometry of the body, not the simple model's pi
constexpr int SideSegments = 24;  // of the midship section, keel to deck edge
constexpr int Stations = 24;      // along the length, at their mid-points
constexpr int WaterplaneStrips = 400;
constexpr int MaxLevelSteps = 60;

struct tPoint {
  double y = 0.0, z = 0.0;
};

// Area and centroid of the part of a polygon below a line.
struct tSection {
  double Area = 0.0, Y = 0.0, Z = 0.0;
};

// The midship section, starboard deck edge, down to the keel, up to the port deck edge; the deck
// closes it. Points spaced evenly along whichever of breadth and height changes slower.
std::vector<tPoint> MidshipSection(double beam, double height, double n) {
  std::vector<tPoint> side;
  for (int k = 0; k <= SideSegments; ++k) {
    const double t = static_cast<double>(k) / SideSegments;
    side.push_back(n >= 1.0 ? tPoint{beam / 2 * t, height * std::pow(t, n)} : tPoint{beam / 2 * std::pow(t, 1.0 / n), height * t});
  }
  std::vector<tPoint> outline;
  for (int k = SideSegments; k > 0; --k) outline.push_back({-side[k].y, side[k].z});
  outline.insert(outline.end(), side.begin(), side.end());
  return outline;
}

// The part of `outline` where c * z - s * y < level (below a waterline of a ship heeled by the
// angle of sine s and cosine c), its area and centroid.
tSection Immersed(const std::vector<tPoint>& outline, double s, double c, double level) {
  double twiceArea = 0.0, sy = 0.0, sz = 0.0;
  tPoint first, previous;
  bool any = false;
  const auto add = [&](const tPoint& p) {
    if (!any) {
      first = previous = p;
      any = true;
      return;
    }
    const double cross = previous.y * p.z - p.y * previous.z;
    twiceArea += cross;
    sy += (previous.y + p.y) * cross;
    sz += (previous.z + p.z) * cross;
    previous = p;
  };
  const std::size_t count = outline.size();
  for (std::size_t i = 0; i < count; ++i) {
    const tPoint& p = outline[i];
    const tPoint& q = outline[(i + 1) % count];
    const double hp = c * p.z - s * p.y - level, hq = c * q.z - s * q.y - level;
    if (hp <= 0.0) add(p);
    if ((hp < 0.0) != (hq < 0.0) && hp != hq) {
      const double t = hp / (hp - hq);
      add({p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)});
    }
  }
  if (!any) return {};
  add(first);  // closes the polygon
  if (twiceArea == 0.0) return {};
  return {twiceArea / 2, sy / (3 * twiceArea), sz / (3 * twiceArea)};
}

// The body's stations: each the midship section scaled by its factor towards the deck's centre line.
class tBody {
 public:
  explicit tBody(const tHullFormInput& input)
      : Length(input.Length), Height(input.Height), Outline(MidshipSection(input.Beam, input.Height, input.ProfileShape)) {
    for (int i = 0; i < Stations; ++i) {
      const double xi = -1.0 + (2.0 * i + 1.0) / Stations;
      Scales[static_cast<std::size_t>(i)] = std::sqrt(1.0 - xi * xi);
    }
  }

  // Volume (m^3) and centre of the body below the waterline `level` of a ship heeled by `heel`.
  tSection Below(double heel, double level) const {
    const double s = std::sin(heel), c = std::cos(heel);
    const double deckLevel = c * Height;  // of the deck's centre line, which every station shares
    tSection body;
    for (double scale : Scales) {
      const tSection part = Immersed(Outline, s, c, deckLevel + (level - deckLevel) / scale);
      const double volume = part.Area * scale * scale * Length / Stations;
      body.Area += volume;
      body.Y += volume * scale * part.Y;
      body.Z += volume * (Height + scale * (part.Z - Height));
    }
    if (body.Area > 0.0) {
      body.Y /= body.Area;
      body.Z /= body.Area;
    }
    return body;
  }

  // Lowest and highest waterline levels that touch the body at this heel.
  std::pair<double, double> LevelRange(double heel) const {
    const double s = std::sin(heel), c = std::cos(heel);
    double low = c * Height, high = c * Height;
    for (const tPoint& p : Outline) {
      low = std::min(low, c * p.z - s * p.y);
      high = std::max(high, c * p.z - s * p.y);
    }
    return {low, high};
  }

  // The waterline level at which the body displaces `volume`, by the Illinois method: from a
  // bracket of `spread` round `guess` when that holds the level, else from the whole body's.
  double Level(double heel, double volume, double guess, double spread) const {
    const auto excess = [&](double level) { return Below(heel, level).Area - volume; };
    auto [low, high] = LevelRange(heel);
    double fLow = -volume, fHigh = excess(high);
    if (guess - spread > low && guess + spread < high) {
      const double fBelow = excess(guess - spread), fAbove = excess(guess + spread);
      if (fBelow < 0.0 && fAbove > 0.0) {
        low = guess - spread;
        high = guess + spread;
        fLow = fBelow;
        fHigh = fAbove;
      }
    }
    return IllinoisRoot(excess, low, fLow, high, fHigh, MaxLevelSteps, 1e-9 * Height,
                        [&](double f) { return std::fabs(f) <= 1e-9 * volume; });
  }

  double Length, Height;
  std::vector<tPoint> Outline;
  std::array<double, Stations> Scales{};
};

// Holtrop's formula for these hulls holds up to this Froude number.
constexpr double LastHoltropFroude = 0.40;

// Holtrop's wave making of the form (N) at Froude number `froude`, for Fn <= 0.40.
double HoltropWaveResistance(const tHullForm& form, double froude) {
  const double weight = form.Volume * SeaWaterDensity * Gravity;  // N
  const double m4 = 0.4 * form.WaveC15 * std::exp(-0.034 * std::pow(froude, -3.29));
  return form.WaveC1 * weight * std::exp(form.WaveM1 * std::pow(froude, -0.9) + m4 * std::cos(form.WaveLambda * std::pow(froude, -2.0)));
}

bool Usable(const tHullFormInput& input) {
  for (double value : {input.Length, input.Beam, input.Height, input.ProfileShape, input.Mass})
    if (!(value > 0.0 && std::isfinite(value))) return false;
  return std::isfinite(input.GravityHeight);
}

// Holtrop's coefficients of wave making for a body of these dimensions (lcb amidships, no bulb,
// no transom).
void SetWaveCoefficients(tHullForm& form) {
  const double L = form.WaterlineLength, B = form.WaterlineBeam, T = form.Draught, V = form.Volume;
  const double CP = form.PrismaticCoefficient, CWP = form.WaterplaneCoefficient;
  const double lengthOfRun = L * (1.0 - CP);  // lcb amidships
  const double entrance = 1.0 + 89.0 * std::exp(-std::pow(L / B, 0.80856) * std::pow(1.0 - CWP, 0.30484) *
                                                 std::pow(1.0 - CP, 0.6367) * std::pow(lengthOfRun / B, 0.34574) *
                                                 std::pow(100.0 * V / (L * L * L), 0.16302));
  const double BL = B / L;
  const double c7 = BL < 0.11 ? 0.229577 * std::cbrt(BL) : (BL < 0.25 ? BL : 0.5 - 0.0625 * L / B);
  form.WaveC1 = 2223105.0 * std::pow(c7, 3.78613) * std::pow(T / B, 1.07961) * std::pow(90.0 - entrance, -1.37565);
  const double c16 = CP < 0.8 ? 8.07981 * CP - 13.8673 * CP * CP + 6.984388 * CP * CP * CP : 1.73014 - 0.7067 * CP;
  form.WaveM1 = 0.0140407 * L / T - 1.75254 * std::cbrt(V) / L - 4.79323 * BL - c16;
  const double fullness = L * L * L / V;
  form.WaveC15 = fullness < 512.0 ? -1.69385 : (fullness < 1726.91 ? -1.69385 + (L / std::cbrt(V) - 8.0) / 2.36 : 0.0);
  form.WaveLambda = L / B < 12.0 ? 1.446 * CP - 0.03 * L / B : 1.446 * CP - 0.36;
  form.FormFactor = 0.93 + 0.487118 * std::pow(BL, 1.06806) * std::pow(T / L, 0.46106) * std::pow(L / lengthOfRun, 0.121563) *
                               std::pow(fullness, 0.36486) * std::pow(1.0 - CP, -0.604247);
  form.CorrelationAllowance = 0.006 * std::pow(L + 100.0, -0.16) - 0.00205;
  form.WaveMakingLength = form.Input.Length;
  form.WaveExponent = 0.0;
  const double below = HoltropWaveResistance(form, LastHoltropFroude - 0.005), at = HoltropWaveResistance(form, LastHoltropFroude);
  if (below > 0.0 && at > 0.0)
    form.WaveExponent = std::log(at / below) / std::log(LastHoltropFroude / (LastHoltropFroude - 0.005));
}

}  // namespace

double tHullForm::RightingLeverAt(double heel) const {
  if (!std::isfinite(heel)) return NotANumber;
  // One turn is upright again; a heel to starboard is the mirror of one to port.
  double angle = std::remainder(heel, 2.0 * FullPi);
  const double sign = angle < 0.0 ? -1.0 : 1.0;
  const double index = std::fabs(RadToDeg(angle)) / RightingLeverStepDeg;
  const std::size_t i = std::min(static_cast<std::size_t>(index), RightingLever.size() - 2);
  const double t = index - static_cast<double>(i);
  return sign * (RightingLever[i] * (1.0 - t) + RightingLever[i + 1] * t);
}

tHullForm ComputeHullForm(const tHullFormInput& input) {
  tHullForm form;
  form.Input = input;
  if (!Usable(input)) {
    for (double* value : {&form.Volume, &form.Draught, &form.WaterlineLength, &form.WaterlineBeam, &form.WettedSurface,
                          &form.MetacentricHeight, &form.CentreOfBuoyancy, &form.MetacentricRadius})
      *value = NotANumber;
    form.RightingLever.fill(NotANumber);
    return form;
  }
  const double L = input.Length, B = input.Beam, H = input.Height, n = input.ProfileShape;
  const tBody body(input);
  form.Volume = input.Mass / SeaWaterDensity;
  const double wholeBody = body.Below(0.0, H).Area;
  form.Afloat = form.Volume < wholeBody;
  if (!form.Afloat) {
    // She founders: the draught passes the deck in proportion, nothing rights her.
    form.Draught = H * form.Volume / wholeBody;
    form.WaterlineLength = L;
    form.WaterlineBeam = B;
    form.WettedSurface = 1.7 * L * form.Draught + form.Volume / form.Draught;
    form.MidshipCoefficient = form.PrismaticCoefficient = form.WaterplaneCoefficient = 1.0;
    SetWaveCoefficients(form);
    form.CentreOfBuoyancy = H / 2;
    form.MetacentricHeight = form.CentreOfBuoyancy - input.GravityHeight;
    return form;
  }

  // Upright: the draught amidships, the waterline, the form coefficients and the metacentre.
  const double T = body.Level(0.0, form.Volume, 0.0, 0.0);
  form.Draught = T;
  const double keelRise = 1.0 - T / H;  // stations with a smaller scale stand clear of the water
  form.WaterlineLength = L * std::sqrt(1.0 - keelRise * keelRise);
  form.WaterlineBeam = B * std::pow(T / H, 1.0 / n);
  const double midshipArea = form.WaterlineBeam * T * n / (n + 1.0);
  form.MidshipCoefficient = n / (n + 1.0);
  form.PrismaticCoefficient = form.Volume / (midshipArea * form.WaterlineLength);
  // The waterplane: each station's half-breadth at the waterline, the scaled section cut at its
  // own level; its area and its second moment about the centre line.
  double waterplaneArea = 0.0, secondMoment = 0.0;
  for (int i = 0; i < WaterplaneStrips; ++i) {
    const double xi = -1.0 + (2.0 * i + 1.0) / WaterplaneStrips;
    const double scale = std::sqrt(1.0 - xi * xi);
    const double level = H + (T - H) / scale;  // in the midship section
    if (level <= 0.0) continue;
    const double halfBreadth = scale * B / 2 * std::pow(level / H, 1.0 / n);
    waterplaneArea += 2.0 * halfBreadth * L / WaterplaneStrips;
    secondMoment += 2.0 / 3.0 * halfBreadth * halfBreadth * halfBreadth * L / WaterplaneStrips;
  }
  form.WaterplaneCoefficient = waterplaneArea / (form.WaterlineLength * form.WaterlineBeam);
  form.CentreOfBuoyancy = body.Below(0.0, T).Z;
  form.MetacentricRadius = secondMoment / form.Volume;
  form.MetacentricHeight = form.CentreOfBuoyancy + form.MetacentricRadius - input.GravityHeight;
  form.WettedSurface = 1.7 * form.WaterlineLength * T + form.Volume / T;  // Denny-Mumford
  SetWaveCoefficients(form);

  // Righting lever: the centre of buoyancy of the heeled body against the centre of gravity,
  // measured across the heeled ship, with the deck taken as closed.
  std::array<double, RightingLeverCount> levels{};
  form.DeckEdgeHeelDeg = NotANumber;
  for (int i = 0; i < RightingLeverCount; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const double heel = DegToRad(i * RightingLeverStepDeg);
    const double s = std::sin(heel), c = std::cos(heel);
    // Each heel's waterline lies near the last one's.
    levels[k] = i == 0 ? T : body.Level(heel, form.Volume, levels[k - 1], 0.1 * H);
    const tSection centre = body.Below(heel, levels[k]);
    form.RightingLever[k] = i == 0 ? 0.0 : centre.Y * c + (centre.Z - input.GravityHeight) * s;
    // The port deck edge amidships goes under when it falls below the waterline.
    const auto clearance = [&](std::size_t j) {
      const double h = DegToRad(static_cast<double>(j) * RightingLeverStepDeg);
      return std::cos(h) * H - std::sin(h) * B / 2 - levels[j];
    };
    if (i > 0 && std::isnan(form.DeckEdgeHeelDeg) && clearance(k) <= 0.0) {
      const double before = clearance(k - 1), after = clearance(k);
      form.DeckEdgeHeelDeg = (i - 1 + before / (before - after)) * RightingLeverStepDeg;
    }
  }
  // The heel past which the lever no longer rights her: where it last turns from positive to
  // negative (a ship with a negative metacentric height lolls to one side first); 0 when it
  // never rights her, 180 when it does all the way round.
  form.VanishingStabilityDeg = 0.0;
  const std::size_t last = form.RightingLever.size() - 1;
  for (std::size_t i = last; i >= 1; --i) {
    const double lever = form.RightingLever[i];
    if (!(lever > 0.0)) continue;
    const double after = i == last ? lever : form.RightingLever[i + 1];
    form.VanishingStabilityDeg =
        i == last ? 180.0 : (static_cast<double>(i) + lever / (lever - after)) * RightingLeverStepDeg;
    break;
  }
  return form;
}

double FrictionCoefficient(double reynolds) {
  // Below a Reynolds number of 1e5 the line is not used (it would grow without bound towards
  // 100); the flow there is too slow for the friction to matter.
  const double x = std::log10(std::max(reynolds, 1e5)) - 2.0;
  return 0.075 / (x * x);
}

double WaveResistance(const tHullForm& form, double froude) {
  // Below this the waves are too short to matter, and the formula's powers of 1/Fn overflow.
  if (!(froude > 0.05)) return 0.0;
  if (froude <= LastHoltropFroude) return HoltropWaveResistance(form, froude);
  // Past it these heavy hulls sit in the trough of their own bow wave: the resistance keeps
  // rising as steeply as it did, and the speed saturates.
  return HoltropWaveResistance(form, LastHoltropFroude) * std::pow(froude / LastHoltropFroude, form.WaveExponent);
}

double HullResistance(const tHullForm& form, double speed) {
  const double L = form.WaterlineLength;
  const double friction = form.FormFactor * FrictionCoefficient(speed * L / SeaWaterViscosity) + form.CorrelationAllowance;
  return 0.5 * SeaWaterDensity * speed * speed * form.WettedSurface * friction +
         WaveResistance(form, speed / std::sqrt(Gravity * form.WaveMakingLength));
}
