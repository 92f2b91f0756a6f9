// Polar diagrams: the steady-state solver, the trim search, de-powering, a point, and the pool
// of threads.
//
// Sections: helpers, balance estimate, steady state, trim search, de-powering, one point, the
// whole polar.

#include "Polar.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <numeric>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "RootFinding.h"
#include "Ship.h"
#include "ShipFile.h"
#include "Situation.h"

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// Trim search: a sweep in coarse steps, then a climb in finer and finer steps from the best angle.
constexpr double CoarseTrimStepDeg = 10.0;
constexpr double RefineTrimStepsDeg[] = {2.0, 0.5, 0.1};
constexpr int MaxTrimPasses = 3;        // over all groups, while a trim still moves
constexpr int ClassPasses = 2;          // over the classes of groups trimmed as one
constexpr double PassSettledDeg = 0.1;
// The price of heel that eases the sheets just enough, to within a step of PriceStep.
constexpr double MinHeelPrice = 1e-3;  // N per N m
constexpr int MaxPriceDoublings = 40;
constexpr double PriceStep = 1.25;       // from the last price found, up or down
constexpr int MaxPriceSteps = 3;
constexpr int MaxPriceBisections = 3;
constexpr double PriceTolerance = 0.1;   // of the price
constexpr int MaxPricedPasses = 2;       // passes of a run at a new price: the runs go on anyway
constexpr double StalledShare = 0.01;    // of the heeling moment: less gained by a doubled price
constexpr std::size_t SweptEaseGroups = 4;
constexpr int MaxTrimRounds = 4;         // trims and the balance estimate, alternately
constexpr int MaxSailingRounds = 6;      // sail to steady state, trim again or take in sail, ...
constexpr int MaxDepowerRounds = 3;      // take in sail, trim again, take in more, ...
constexpr double HeelMarginDeg = 0.25;   // aimed below the limit once a sailed heel went past it
constexpr double EaseInsteadDeg = 2.0;    // below the limit: the last sail taken in may be too much
constexpr double RoundGainShare = 0.001;  // of the speed: a sailing round that gains less is the last

bool Overturned(const tShip& ship) {
  const bool finite = std::isfinite(ship.Velocity.x) && std::isfinite(ship.Velocity.y) && std::isfinite(ship.Heel) &&
                      std::isfinite(ship.RollRate);
  return !finite || std::fabs(RadToDeg(ship.Heel)) >= std::min(90.0, VanishingStabilityDeg(ship));
}

// One sub-step on a course held perfectly: no yaw rate going in, the heading restored coming out.
void StepOnCourse(tShip& ship, double heading) {
  ship.YawRate = 0.0;
  ship.Step(PolarSubStep);
  ship.YawRate = 0.0;
  ship.SetHeading(heading);
  HoldAtOrigin(ship);
}

// Trims keep each sail as the crew reefed or furled it.
void ApplyTrims(tShip& ship, const std::vector<double>& trimsDeg) {
  for (std::size_t group = 0; group < trimsDeg.size(); ++group)
    TrimSailGroup(ship, static_cast<int>(group), trimsDeg[group], tTrimReefing::Keep);
}

void ApplyReefs(tShip& ship, const std::vector<int>& reefStates) {
  for (std::size_t i = 0; i < reefStates.size() && i < ship.Sails.size(); ++i)
    SetSailReefState(*ship.Sails[i], reefStates[i]);
}

std::vector<int> ReefStatesOf(const tShip& ship) {
  std::vector<int> states;
  for (const auto& sail : ship.Sails) states.push_back(sail->ReefState);
  return states;
}

double LargestChange(const std::vector<double>& a, const std::vector<double>& b) {
  double largest = 0.0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) largest = std::max(largest, std::fabs(a[i] - b[i]));
  return largest;
}

// The hull's greatest righting moment (N m), at 45 degrees of heel. The sails' heeling moment
// shrinks with the cosine of the heel and the righting moment grows with the sine of twice the
// heel, so a sail moment S taken upright heels the ship steadily to asin(-S / (2 * this)).
double RightingCapacity(tShip& ship) {
  if (!ship.Hull) return 0.0;
  const double heel = ship.Heel, rollRate = ship.RollRate;
  ship.Heel = DegToRad(45.0);
  ship.RollRate = 0.0;
  ship.Hull->ComputeForces();
  const double capacity = ship.Hull->Moment.x;
  ship.Heel = heel;
  ship.RollRate = rollRate;
  return capacity;
}

// The heeling moment (N m, taken upright) that heels the ship steadily to `heelDeg`.
double HeldHeelingMoment(tShip& ship, double heelDeg) {
  const double heel = DegToRad(heelDeg);
  if (ship.Physics == tPhysicsModel::Simple) return 2.0 * RightingCapacity(ship) * std::sin(heel);
  return RightingMoment(ship, heel) / std::cos(heel);
}

// Runs `work` with the ship upright and not rolling, then puts its heel and roll rate back.
template <class tWork>
auto Upright(tShip& ship, tWork work) {
  const double heel = ship.Heel, rollRate = ship.RollRate;
  ship.Heel = 0.0;
  ship.RollRate = 0.0;
  auto result = work();
  ship.Heel = heel;
  ship.RollRate = rollRate;
  return result;
}

// What the crew has set while a point is solved: the sail settings and the price of heel the
// trims were eased at (0: trimmed for the most drive).
struct tSailing {
  std::vector<double> TrimsDeg;  // one per sail group
  std::vector<int> ReefStates;   // one per sail
  double HeelPrice = 0.0;        // N of forward force given up per N m of heeling moment

  tSailSettings Settings() const { return {TrimsDeg, ReefStates, HeelPrice > 0.0}; }
};

void ApplySailing(tShip& ship, const tSailing& sailing) {
  ApplyReefs(ship, sailing.ReefStates);
  ApplyTrims(ship, sailing.TrimsDeg);
}

// --- Balance estimate ---------------------------------------------------------------------------

// The steady motion the present sail settings lead to, estimated from the forces alone: the forward
// force vanishes at the speed u and the side force at the leeway speed v, with the ship heeled
// as the sails hold it. The simulation then starts there instead of from rest, where a light wind
// would take a heavy ship many minutes to gather way. Each speed in turn is found by bracketing
// its force's change of sign and closing in with the Illinois method, which copes with the jumps
// of the shading; the simulation settles whatever is left.
class tBalanceEstimate {
 public:
  explicit tBalanceEstimate(tShip& ship) : Ship(ship), Capacity(RightingCapacity(ship)) {}

  // False, the motion state as it was, when no steady heel exists.
  bool Run() {
    const float startU = Ship.Velocity.x, startV = Ship.Velocity.y;
    const double startHeel = Ship.Heel, startRollRate = Ship.RollRate;
    if (Balance(startU, startV)) return true;
    // Slow, the sails of a tender ship lay her on her beam ends, where they drive no more: that
    // "balance" is none. Under way the apparent wind may heel her less: the search starts again
    // from half the wind's speed ahead.
    const tVector wind = Ship.GetShipFrameWind();
    const double windSpeed = std::sqrt(static_cast<double>(wind.x) * wind.x + static_cast<double>(wind.y) * wind.y);
    if (startU < 0.5 * windSpeed && Balance(0.5 * windSpeed, startV)) return true;
    Ship.Velocity.x = startU;
    Ship.Velocity.y = startV;
    Ship.Heel = startHeel;
    Ship.RollRate = startRollRate;
    return false;
  }

 private:
  // Closes in on the forward and leeway speeds from (u, v), each in turn, and leaves the ship
  // there, heeled as the sails hold it; false when that heel is on the beam ends.
  bool Balance(double u, double v) {
    for (int sweep = 0; sweep < MaxSweeps; ++sweep) {
      const double newU = Root([&](double x) { return Residual(x, v).X; }, u);
      const double newV = Root([&](double y) { return Residual(newU, y).Y; }, v);
      const double moved = std::max(std::fabs(newU - u), std::fabs(newV - v));
      u = newU;
      v = newV;
      if (!(moved > SettledSpeed)) break;
    }
    Residual(u, v);
    return std::fabs(RadToDeg(Ship.Heel)) < 89.0;
  }

  static constexpr int MaxSweeps = 12;
  static constexpr int MaxBracketSteps = 12;
  static constexpr int MaxRootSteps = 40;
  static constexpr double SettledSpeed = 1e-4;  // m/s

  struct tResidual {
    double X = 0.0, Y = 0.0;  // N
  };

  // Where `force` of a speed (decreasing as the water resists) changes sign, starting from
  // `start`; `start` itself when no change of sign is found.
  template <class tForce>
  static double Root(tForce force, double start) {
    double a = start, fa = force(a);
    if (fa == 0.0 || !std::isfinite(fa)) return start;
    // Step towards the sign change in growing steps until the force changes sign.
    const double direction = fa > 0.0 ? 1.0 : -1.0;
    double step = std::max(0.25, 0.25 * std::fabs(start));  // m/s
    double b = a, fb = fa;
    for (int k = 0; k < MaxBracketSteps && (fb > 0.0) == (fa > 0.0); ++k, step *= 2.0) {
      a = b;
      fa = fb;
      b = a + direction * step;
      fb = force(b);
      if (!std::isfinite(fb)) return start;
    }
    if ((fb > 0.0) == (fa > 0.0)) return start;
    return IllinoisRoot(force, a, fa, b, fb, MaxRootSteps, SettledSpeed, [](double fc) { return fc == 0.0; });
  }

  // Sets the velocity, upright and not rolling, and gives the forces with the ship heeled as
  // the sails hold it. Heel only scales the sails' forces by its cosine and changes the hull's
  // resistance, so one evaluation of every part and one of the hull suffice.
  tResidual Residual(double u, double v) {
    Ship.Velocity.x = static_cast<float>(u);
    Ship.Velocity.y = static_cast<float>(v);
    Ship.RollRate = 0.0;
    Ship.Heel = 0.0;
    Ship.ComputeTotalForces();
    tResidual r{Ship.TotalForce.x, Ship.TotalForce.y};
    if (!Ship.Hull) return r;
    if (Capacity <= 0.0) {
      // A hull that cannot right itself is laid over by any heeling moment.
      if (Ship.TotalMoment.x != 0.0f) Ship.Heel = Ship.TotalMoment.x < 0.0f ? HalfPi : -HalfPi;
      return r;
    }
    Ship.Heel = Ship.Physics == tPhysicsModel::Simple
                    ? std::asin(std::clamp(-Ship.TotalMoment.x / (2.0 * Capacity), -1.0, 1.0))
                    : SteadyHeel(Ship, -Ship.TotalMoment.x);
    const double keep = std::cos(Ship.Heel);
    for (const auto& sail : Ship.Sails) {
      r.X -= (1.0 - keep) * sail->Force.x;
      r.Y -= (1.0 - keep) * sail->Force.y;
    }
    r.X -= Ship.Hull->Force.x;
    r.Y -= Ship.Hull->Force.y;
    Ship.Hull->ComputeForces();
    r.X += Ship.Hull->Force.x;
    r.Y += Ship.Hull->Force.y;
    return r;
  }

  tShip& Ship;
  double Capacity;  // N m
};

void ReadShip(tShip& ship, std::string_view shipFileText, tPhysicsModel physics = DefaultPhysicsModel) {
  std::istringstream in{std::string(shipFileText)};
  ship.Physics = physics;
  LoadShipFromStream(ship, in);
}

}  // namespace

const char* PolarStatusText(tPolarStatus status) {
  switch (status) {
    case tPolarStatus::Steady: return "steady";
    case tPolarStatus::HeelLimit: return "heel limit";
    case tPolarStatus::NoWay: return "no way";
    case tPolarStatus::NotSteady: return "not steady";
    case tPolarStatus::Capsizes: return "capsizes";
  }
  return "";
}

std::optional<tPolarStatus> ParsePolarStatus(std::string_view text) {
  for (tPolarStatus status : {tPolarStatus::Steady, tPolarStatus::HeelLimit, tPolarStatus::NoWay,
                              tPolarStatus::NotSteady, tPolarStatus::Capsizes})
    if (text == PolarStatusText(status)) return status;
  return std::nullopt;
}

int DepowerLevel(const tSailSettings& settings) {
  int level = settings.SheetsEased ? 1 : 0;
  for (int state : settings.ReefStates) level += state == FurledReefState ? MaxReefCount + 1 : std::max(state, 0);
  return level;
}

double tPolarPoint::VelocityMadeGood() const {
  if (Status != tPolarStatus::Steady) return NotANumber;
  const double angle = DegToRad(WindAngleDeg);
  // The wind comes from (cos, -sin) in the ship frame: over the starboard side.
  return Speed * std::cos(angle) - Sway * std::sin(angle);
}

// --- Steady state ------------------------------------------------------------------------------

tSteadyRun SailToSteadyState(tShip& ship) {
  const double heading = ship.Heading();
  const long windowSteps = std::lround(PolarSteadyWindow / PolarSubStep);
  const long maxSteps = std::lround(PolarGiveUpTime / PolarSubStep);
  float low = ship.Velocity.x, high = ship.Velocity.x;  // m/s, over the present window
  for (long step = 1; step <= maxSteps; ++step) {
    StepOnCourse(ship, heading);
    if (Overturned(ship)) return {tPolarStatus::Capsizes, step};
    const float speed = ship.Velocity.x;
    low = std::min(low, speed);
    high = std::max(high, speed);
    if (step % windowSteps != 0) continue;
    if (high - low <= PolarSteadyTolerance * std::fabs(speed)) return {tPolarStatus::Steady, step};
    low = high = speed;
  }
  return {tPolarStatus::NotSteady, maxSteps};
}

bool EstimateSteadyMotion(tShip& ship) { return tBalanceEstimate(ship).Run(); }

// --- Trim search -------------------------------------------------------------------------------

namespace {

// What a set of trims gives, upright and not rolling, at the present velocity.
struct tTrimTrial {
  double ForwardForce = 0.0;   // N
  double HeelingMoment = 0.0;  // N m
};

// Groups whose sails turn alike (square-rigged, fore-and-aft, or both) share one best trim
// wherever no sail shades another, so a first guess trims each such class as one.
std::vector<std::vector<int>> GroupClasses(const tShip& ship) {
  std::vector<int> kinds;  // per class: bit 0 square-rigged sails, bit 1 fore-and-aft sails
  std::vector<std::vector<int>> classes;
  for (std::size_t group = 0; group < ship.SailGroups.size(); ++group) {
    int kind = 0;
    for (const tSail* sail : ship.SailGroups[group])
      kind |= dynamic_cast<const tSquareSail*>(sail) ? 1 : 2;
    if (kind == 0) continue;
    const auto found = std::find(kinds.begin(), kinds.end(), kind);
    if (found == kinds.end()) {
      kinds.push_back(kind);
      classes.push_back({static_cast<int>(group)});
    } else {
      classes[static_cast<std::size_t>(found - kinds.begin())].push_back(static_cast<int>(group));
    }
  }
  return classes;
}

// Coordinate search over the sail groups' trims at the ship's present velocity, upright: the
// most forward force less `Price` times the heeling moment.
class tTrimSearch {
 public:
  tTrimSearch(tShip& ship, double price, double maxHeelingMoment)
      : Price(price), Ship(ship), MaxHeelingMoment(maxHeelingMoment) {}

  // The climbs of successive passes and prices often come back to trims already tried: those
  // are taken from the trials seen, which hold while the motion state and the reefs stay as they
  // are.
  tTrimTrial Evaluate() {
    Key.clear();
    for (const auto& sail : Ship.Sails) Key.push_back(sail->Angle);
    if (const auto seen = Seen.find(Key); seen != Seen.end()) return seen->second;
    Ship.ComputeTotalForces();
    const tTrimTrial trial{Ship.TotalForce.x, Ship.TotalMoment.x};
    Seen.emplace(Key, trial);
    return trial;
  }

  bool WithinLimit(const tTrimTrial& trial) const { return std::fabs(trial.HeelingMoment) <= MaxHeelingMoment; }

  // Forward force less the price of heel: the price eases every sail by how much heel its drive costs.
  double Score(const tTrimTrial& trial) const { return trial.ForwardForce - Price * std::fabs(trial.HeelingMoment); }

  // Group after group, pass after pass, until no trim moves PassSettledDeg; with `sweep` the
  // first pass tries each group's whole range.
  tTrimTrial Run(std::vector<double>& trimsDeg, bool sweep, int maxPasses) {
    tTrimTrial current = Evaluate();  // what the trims on the ship give: each search starts from it
    for (int pass = 0; pass < maxPasses; ++pass) {
      double moved = 0.0;
      for (std::size_t group = 0; group < trimsDeg.size(); ++group) {
        if (Ship.SailGroups[group].empty()) continue;
        const std::vector<int> one{static_cast<int>(group)};
        const double before = trimsDeg[group];
        Search(one, trimsDeg, current, sweep && pass == 0);
        moved = std::max(moved, std::fabs(trimsDeg[group] - before));
      }
      if (moved < PassSettledDeg) break;
    }
    return current;
  }

  // Each class of groups at one common trim, class after class: the first guess of a point.
  tTrimTrial RunClasses(std::vector<double>& trimsDeg) {
    tTrimTrial current = Evaluate();
    for (int pass = 0; pass < ClassPasses; ++pass)
      for (const std::vector<int>& groups : GroupClasses(Ship)) Search(groups, trimsDeg, current, pass == 0);
    return current;
  }

  double Price = 0.0;  // N of forward force given up per N m of heeling moment

 private:
  // The best common trim of `groups`, the others held; set on the ship and in `trimsDeg`, and
  // `best` becomes what it gives. `best` comes in as what the ship gives now. With `sweep` the
  // whole range is tried first; without, the search only climbs from the first group's trim.
  void Search(const std::vector<int>& groups, std::vector<double>& trimsDeg, tTrimTrial& best, bool sweep) {
    double limitDeg = PolarTrimLimitDeg;
    for (int group : groups) limitDeg = std::min(limitDeg, SailGroupTrimRange(Ship, group).MaxDeg);
    const auto set = [&](double deg) {
      for (int group : groups) {
        const double allowed = LimitTrimDeg(SailGroupTrimRange(Ship, group), deg);
        TrimSailGroup(Ship, group, allowed, tTrimReefing::Keep);
        trimsDeg[static_cast<std::size_t>(group)] = allowed;
      }
    };
    double bestDeg = trimsDeg[static_cast<std::size_t>(groups.front())];
    set(bestDeg);  // a class may come in at several trims
    best = Evaluate();
    const auto improves = [&](double deg) {
      // On a grid of a tenth of a degree, so that the trims found print as written.
      deg = std::round(std::clamp(deg, -limitDeg, limitDeg) * 10.0) / 10.0;
      if (deg == bestDeg) return false;
      set(deg);
      const tTrimTrial trial = Evaluate();
      if (!(Score(trial) > Score(best))) return false;
      best = trial;
      bestDeg = deg;
      return true;
    };
    if (sweep) {
      const int coarseSteps = static_cast<int>(std::lround(2.0 * limitDeg / CoarseTrimStepDeg));
      for (int k = 0; k <= coarseSteps; ++k) improves(-limitDeg + CoarseTrimStepDeg * k);
    }
    for (double step : RefineTrimStepsDeg) {
      if (!improves(bestDeg + step))
        while (improves(bestDeg - step)) {}
      else
        while (improves(bestDeg + step)) {}
    }
    set(bestDeg);
  }

  struct tKeyHash {
    std::size_t operator()(const std::vector<double>& angles) const {
      std::size_t hash = 0;
      for (double angle : angles) hash = (hash ^ std::bit_cast<std::uint64_t>(angle)) * 0x100000001b3u;
      return hash;
    }
  };

  tShip& Ship;
  double MaxHeelingMoment;  // N m, upright
  std::vector<double> Key;  // the sails' trims, rad
  std::unordered_map<std::vector<double>, tTrimTrial, tKeyHash> Seen;
};

enum class tSweep { None, Classes, Groups };

// What a trim search gained: trims that move less than PolarTrimSettledDeg, or that gain less
// than SettledGain of the hull's resistance (about a thousandth of the speed), change nothing a
// polar shows; downwind, where many trims drive alike, the search would otherwise wander.
constexpr double SettledGain = 0.002;

struct tTrimGain {
  double MovedDeg = 0.0;  // the largest change of a group's trim
  double Gain = 0.0;      // N of score
  double Resistance = 0.0;  // N, the hull's at the present velocity

  bool Settled() const { return MovedDeg < PolarTrimSettledDeg || Gain <= SettledGain * Resistance; }
};

// Trims the groups for the most forward force less the sailing's price of heel, at the present
// velocity, upright, the reefs as they are. The motion state is left as it was.
tTrimGain SearchTrims(tShip& ship, tSailing& sailing, tSweep sweep, int maxPasses = MaxTrimPasses) {
  sailing.TrimsDeg.resize(ship.SailGroups.size(), 0.0);
  for (std::size_t group = 0; group < sailing.TrimsDeg.size(); ++group)
    sailing.TrimsDeg[group] = LimitTrimDeg(SailGroupTrimRange(ship, static_cast<int>(group)), sailing.TrimsDeg[group]);
  const std::vector<double> before = sailing.TrimsDeg;
  return Upright(ship, [&] {
    ApplyTrims(ship, sailing.TrimsDeg);
    tTrimSearch search(ship, sailing.HeelPrice, 0.0);
    tTrimGain gain;
    const tTrimTrial start = search.Evaluate();
    gain.Resistance = ship.Hull ? std::fabs(ship.Hull->Force.x) : 0.0;
    if (sweep == tSweep::Classes) search.RunClasses(sailing.TrimsDeg);
    const tTrimTrial end = search.Run(sailing.TrimsDeg, sweep == tSweep::Groups, maxPasses);
    gain.MovedDeg = LargestChange(before, sailing.TrimsDeg);
    gain.Gain = search.Score(end) - search.Score(start);
    return gain;
  });
}

// Eases the sheets: the least price of heel whose trims keep the steady heel those forces give
// within `maxHeelDeg`, with those trims, from the sailing's price and trims. False when no price
// does. The price eases the sails towards the wind, each by how much heel its drive costs, so the
// heel allowed goes to the sails that drive best for it.
bool EaseSheets(tShip& ship, tSailing& sailing, double maxHeelDeg) {
  std::vector<double>& trimsDeg = sailing.TrimsDeg;
  trimsDeg.resize(ship.SailGroups.size(), 0.0);
  tTrimSearch search(ship, 0.0, HeldHeelingMoment(ship, std::max(maxHeelDeg, 0.0)));
  const double heelPrice = sailing.HeelPrice;
  // With few groups every run tries each group's whole range: that costs little, and a new price
  // can move the best trim far from the last one.
  const bool fewGroups = ship.SailGroups.size() <= SweptEaseGroups;
  return Upright(ship, [&] {
    ApplyTrims(ship, trimsDeg);
    // The least price within the limit found so far, with its trims, and the greatest beyond it.
    double within = -1.0, beyond = -1.0;
    std::vector<double> withinTrims;
    int runs = 0;
    const auto run = [&](double price, bool sweepNow) {
      search.Price = price;
      sweepNow = sweepNow || fewGroups;
      const int maxPasses = runs++ == 0 ? MaxTrimPasses : MaxPricedPasses;
      const tTrimTrial trial = search.Run(trimsDeg, sweepNow, maxPasses);
      if (search.WithinLimit(trial)) {
        if (within < 0.0 || price < within) {
          within = price;
          withinTrims = trimsDeg;
        }
      } else {
        beyond = std::max(beyond, price);
      }
      return trial;
    };
    const tTrimTrial first = run(heelPrice, fewGroups);
    if (within < 0.0) {
      // Raise the price until the sails are eased enough: from the last price in small steps,
      // from none in doublings from a start in proportion to the drive, then halve the bracket.
      const bool warm = heelPrice > 0.0;
      double price = warm ? heelPrice * PriceStep
                          : std::max(MinHeelPrice, std::fabs(first.ForwardForce / first.HeelingMoment));
      // A climb can stall where easing one sail further first heels the ship more: then the whole
      // range of every group is tried again.
      double heeling = std::fabs(first.HeelingMoment);
      bool sweepNext = false;
      for (int k = 0; k < MaxPriceDoublings && within < 0.0; ++k, price *= warm && k < MaxPriceSteps ? PriceStep : 2.0) {
        const double next = std::fabs(run(price, sweepNext).HeelingMoment);
        sweepNext = next > (1.0 - StalledShare) * heeling;
        heeling = next;
      }
      if (within < 0.0) {  // no trim keeps the heel within the limit
        ApplyTrims(ship, trimsDeg);
        return false;
      }
    } else if (within > 0.0) {
      // Within the limit at the last price: the price may be a little lower here, or none may be
      // needed any more.
      run(within / PriceStep, false);
      if (beyond < 0.0) run(0.0, false);
    }
    for (int k = 0; k < MaxPriceBisections && beyond >= 0.0 && within - beyond > PriceTolerance * within; ++k)
      run(0.5 * (within + beyond), false);
    trimsDeg = withinTrims;
    ApplyTrims(ship, trimsDeg);
    sailing.HeelPrice = within;
    return true;
  });
}

// Trims at the present velocity and the balance estimate in turn, the reefs as they are, until
// the trims settle. The first search sweeps as asked. False when the estimate finds no steady
// heel for the trims.
bool SettleTrims(tShip& ship, tSailing& sailing, tSweep sweep) {
  bool balanced = false;
  for (int round = 0; round < MaxTrimRounds; ++round) {
    const bool settled = SearchTrims(ship, sailing, round == 0 ? sweep : tSweep::None).Settled();
    balanced = EstimateSteadyMotion(ship);
    if (settled && (round > 0 || sweep == tSweep::None)) break;
  }
  return balanced;
}

}  // namespace

// --- De-powering -------------------------------------------------------------------------------

namespace {

// The estimate's steady heel holds within `targetDeg`.
bool HeelHolds(const tShip& ship, bool balanced, double targetDeg) {
  return balanced && std::fabs(RadToDeg(ship.Heel)) <= targetDeg;
}

// One change a crew makes to take the heel off: a sail to a reef state.
struct tSailChange {
  std::size_t Sail = 0;
  int State = 0;
};

// The changes a crew goes through from the present settings, one at a time: every reef first,
// one reef of one sail at a time, then furling, until one sail is left set. Sails are taken in
// the order of the heel they give for their drive at the present velocity (upper sails, whose
// lever is longest, and sails that heel without driving come first); sails that give nothing now
// are left as they are.
std::vector<tSailChange> DepowerLadder(tShip& ship) {
  struct tRanked {
    std::size_t Sail;
    double HeelPerDrive;  // m; infinite for a sail that does not drive
    double Heeling;       // N m
  };
  std::vector<tRanked> ranked;
  Upright(ship, [&] {
    ship.ComputeTotalForces();
    for (std::size_t i = 0; i < ship.Sails.size(); ++i) {
      const tSail& sail = *ship.Sails[i];
      const double drive = sail.Force.x, heeling = std::fabs(sail.Moment.x);
      if (sail.Furled() || (drive == 0.0 && heeling == 0.0)) continue;
      ranked.push_back({i, drive > 0.0 ? heeling / drive : std::numeric_limits<double>::infinity(), heeling});
    }
    return 0;
  });
  std::stable_sort(ranked.begin(), ranked.end(), [](const tRanked& a, const tRanked& b) {
    return a.HeelPerDrive != b.HeelPerDrive ? a.HeelPerDrive > b.HeelPerDrive : a.Heeling > b.Heeling;
  });
  std::vector<tSailChange> ladder;
  for (int reef = 1; reef <= MaxReefCount; ++reef)
    for (const tRanked& entry : ranked)
      if (IsValidReefState(*ship.Sails[entry.Sail], reef) && ship.Sails[entry.Sail]->ReefState < reef)
        ladder.push_back({entry.Sail, reef});
  for (std::size_t k = 0; k + 1 < ranked.size(); ++k) ladder.push_back({ranked[k].Sail, FurledReefState});
  return ladder;
}

// The sailing's reefs with the first `count` changes of the ladder made.
std::vector<int> ReefsAfter(std::vector<int> reefs, const std::vector<tSailChange>& ladder, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) reefs[ladder[k].Sail] = ladder[k].State;
  return reefs;
}

// Eases the sheets until the estimated steady heel holds within `targetDeg`, estimating again at
// each new price; false when no price holds it.
bool EaseToHold(tShip& ship, tSailing& sailing, double targetDeg, bool balanced) {
  for (int estimate = 0; estimate < MaxTrimRounds && !HeelHolds(ship, balanced, targetDeg); ++estimate) {
    if (!EaseSheets(ship, sailing, targetDeg)) return false;
    balanced = EstimateSteadyMotion(ship);
  }
  return HeelHolds(ship, balanced, targetDeg);
}

// Takes sail in until the estimated steady heel holds within `targetDeg`, as a crew would: reefs
// first, then furls, along DepowerLadder, the fewest changes that hold it. Each count of changes
// tried is trimmed again (a pass of climbs) and estimated, as the sails left set draw better than
// the trims of full sail suggest; the count is found by halving. When the last change leaves the
// heel well below the limit, one change fewer with the sheets eased is tried too, and the faster
// kept: one sail less is a large step on a ship of few sails. Once one sail is left with every
// reef in, only the sheets are eased. Starts from the balance estimate of the present settings.
// False when nothing holds the heel.
bool Depower(tShip& ship, tSailing& sailing, double targetDeg, bool balanced) {
  if (targetDeg < 0.0) return false;
  for (int round = 0; round < MaxDepowerRounds && !HeelHolds(ship, balanced, targetDeg); ++round) {
    const std::vector<tSailChange> ladder = DepowerLadder(ship);
    if (ladder.empty()) break;
    const tSailing base = sailing;
    const float startU = ship.Velocity.x, startV = ship.Velocity.y;
    const auto start = [&](const tSailing& settings) {
      ApplySailing(ship, settings);
      ship.Velocity.x = startU;
      ship.Velocity.y = startV;
    };
    tSailing held;  // the settings of the fewest changes found to hold
    const auto holdsAfter = [&](std::size_t count) {
      tSailing probe = base;
      probe.ReefStates = ReefsAfter(base.ReefStates, ladder, count);
      start(probe);
      SearchTrims(ship, probe, tSweep::None, 1);
      const bool holds = HeelHolds(ship, EstimateSteadyMotion(ship), targetDeg);
      if (holds) held = std::move(probe);
      return holds;
    };
    if (!holdsAfter(ladder.size())) {
      sailing.ReefStates = ReefsAfter(base.ReefStates, ladder, ladder.size());
      break;
    }
    // The heel falls as sail comes in: the fewest changes that hold it, by halving.
    std::size_t low = 0, high = ladder.size();  // `low` does not hold, `high` does
    while (high - low > 1) {
      const std::size_t middle = low + (high - low) / 2;
      (holdsAfter(middle) ? high : low) = middle;
    }
    sailing = held;
    start(sailing);
    EstimateSteadyMotion(ship);
    // Trimmed in full, the sails left may heel more: then the next round takes in more.
    balanced = SettleTrims(ship, sailing, tSweep::None);
    if (!HeelHolds(ship, balanced, targetDeg) || std::fabs(ship.HeelDeg()) > targetDeg - EaseInsteadDeg) continue;
    tSailing eased = base;
    eased.ReefStates = ReefsAfter(base.ReefStates, ladder, low);
    const float heldSpeed = ship.Velocity.x;
    start(eased);
    if (EaseToHold(ship, eased, targetDeg, EstimateSteadyMotion(ship)) && ship.Velocity.x > heldSpeed) {
      sailing = std::move(eased);
      return true;
    }
    start(sailing);
    balanced = EstimateSteadyMotion(ship);
  }
  if (HeelHolds(ship, balanced, targetDeg)) return true;

  // Everything taken in that a crew would take in: ease the sheets of what is left.
  const std::vector<tSailChange> ladder = DepowerLadder(ship);
  sailing.ReefStates = ReefsAfter(sailing.ReefStates, ladder, ladder.size());
  ApplySailing(ship, sailing);
  return EaseToHold(ship, sailing, targetDeg, SettleTrims(ship, sailing, tSweep::None));
}

}  // namespace

// --- One point ---------------------------------------------------------------------------------

namespace {

// The ship at rest in the point's wind, the rudder amidships; sails and trims as they are.
void StartPoint(tShip& ship, double windSpeed, double windAngleDeg) {
  ship.ResetMotion();
  if (ship.Rudder) ship.Rudder->Angle = 0.0;  // steered perfectly: the rudder adds no drag
  tSituation situation;
  situation.WindDirectionDeg = 180.0 - windAngleDeg;  // the air moves from starboard to port
  situation.WindSpeed = windSpeed;
  situation.Physics = ship.Physics;
  ApplySituation(ship, situation);
}

// Every group at one trim of the coarse sweep, under full sail: the trim whose estimated balance
// makes the most way ahead within the heel limit; empty when none does.
std::vector<double> BestCommonTrim(tShip& ship, double windSpeed, double windAngleDeg, double maxHeelDeg) {
  ApplyReefs(ship, std::vector<int>(ship.Sails.size(), 0));
  std::vector<double> best;
  float bestSpeed = 0.0f;  // m/s: no way is what is being escaped
  const int steps = static_cast<int>(std::lround(2.0 * PolarTrimLimitDeg / CoarseTrimStepDeg));
  for (int k = 0; k <= steps; ++k) {
    const std::vector<double> trims(ship.SailGroups.size(), -PolarTrimLimitDeg + CoarseTrimStepDeg * k);
    StartPoint(ship, windSpeed, windAngleDeg);
    ApplyTrims(ship, trims);
    if (EstimateSteadyMotion(ship) && std::fabs(ship.HeelDeg()) <= maxHeelDeg && ship.Velocity.x > bestSpeed) {
      bestSpeed = ship.Velocity.x;
      best = trims;
    }
  }
  return best;
}

// Steady and faster ahead than `other` (or `other` not steady).
bool Faster(const tPolarPoint& point, const tPolarPoint& other) {
  return point.Status == tPolarStatus::Steady && (other.Status != tPolarStatus::Steady || point.Speed > other.Speed);
}

// Way ahead that the sails keep up: at least PolarLeastWay, and the sails driving with at least
// half the force the water and the air take (as much, in a steady state). A ship the sails do not
// drive coasts, slowing ever more slowly: that is no way, however slowly the speed changes.
bool MakesWay(const tShip& ship) {
  double drive = 0.0;  // N, the sails' forward force at the last step
  for (const auto& sail : ship.Sails) drive += sail->Force.x;
  const double resistance = drive - ship.TotalForce.x;  // N, of everything else
  return ship.Velocity.x >= PolarLeastWay && drive >= 0.5 * resistance;
}

tPolarPoint PointOf(const tShip& ship, double windSpeed, double windAngleDeg, tPolarStatus status,
                    const tSailing& sailing) {
  tPolarPoint point;
  point.WindSpeed = windSpeed;
  point.WindAngleDeg = windAngleDeg;
  point.Sails = sailing.Settings();
  point.Status = status;
  if ((status == tPolarStatus::Steady || status == tPolarStatus::NotSteady) && !MakesWay(ship))
    point.Status = DepowerLevel(point.Sails) > 0 ? tPolarStatus::HeelLimit : tPolarStatus::NoWay;
  if (point.Status == tPolarStatus::Steady) {
    point.Speed = ship.Velocity.x;
    point.Sway = ship.Velocity.y;
    point.LeewayDeg = RadToDeg(std::atan2(static_cast<double>(ship.Velocity.y), static_cast<double>(ship.Velocity.x)));
    point.HeelDeg = ship.HeelDeg();
  } else {
    point.Speed = point.Sway = point.LeewayDeg = point.HeelDeg = NotANumber;
  }
  return point;
}

// Sails the point from the settings on the ship and their balance estimate: takes in sail until
// the estimated heel holds, sails to a steady state, and trims again at its apparent wind; a
// steady state (or a capsize) past the heel limit aims lower and takes in more. Round after round
// while the speed grows: the steps of the shading can make trims that drive better at one speed
// sail slower.
tPolarPoint SailPoint(tShip& ship, double windSpeed, double windAngleDeg, double maxHeelDeg, tSailing sailing,
                      bool balanced) {
  double targetDeg = maxHeelDeg;
  if (!Depower(ship, sailing, targetDeg, balanced)) return PointOf(ship, windSpeed, windAngleDeg, tPolarStatus::HeelLimit, sailing);
  tPolarPoint best;
  double bestSpeed = -std::numeric_limits<double>::infinity();  // m/s, of the steady states within the limit
  for (int round = 0; round < MaxSailingRounds; ++round) {
    const tPolarStatus status = SailToSteadyState(ship).Status;
    const double excessDeg = std::fabs(ship.HeelDeg()) - maxHeelDeg;
    if (status == tPolarStatus::Steady && !(excessDeg > PolarHeelToleranceDeg)) {
      const double speed = ship.Velocity.x;
      const bool grew = speed > bestSpeed + RoundGainShare * std::fabs(bestSpeed);
      if (speed > bestSpeed) {
        best = PointOf(ship, windSpeed, windAngleDeg, status, sailing);
        bestSpeed = speed;
      }
      if (!grew) break;
      // The trims for the steady state's apparent wind; the answer once they no longer move.
      // Sheets eased for the heel of a slower start give back what the heel now allows: eased
      // once, a ship can settle slow and upright where the same sails drive her fast within the
      // limit.
      tSailing next = sailing;
      if (sailing.HeelPrice > 0.0 && std::fabs(ship.HeelDeg()) < maxHeelDeg - EaseInsteadDeg) {
        if (!EaseSheets(ship, next, targetDeg) ||
            (next.HeelPrice >= sailing.HeelPrice && LargestChange(next.TrimsDeg, sailing.TrimsDeg) < PolarTrimSettledDeg))
          break;
      } else if (SearchTrims(ship, next, tSweep::None).Settled()) {
        break;
      }
      sailing = std::move(next);
      if (!Depower(ship, sailing, targetDeg, SettleTrims(ship, sailing, tSweep::None))) break;
      continue;
    }
    const bool haveAnswer = bestSpeed > -std::numeric_limits<double>::infinity();
    if (status == tPolarStatus::NotSteady) {
      if (!haveAnswer) best = PointOf(ship, windSpeed, windAngleDeg, status, sailing);
      break;
    }
    // The estimate let the heel run past the limit: aim lower by as much and take in more. A
    // capsize aims at half the heel aimed at.
    if (!haveAnswer)
      best = PointOf(ship, windSpeed, windAngleDeg, status == tPolarStatus::Capsizes ? status : tPolarStatus::HeelLimit, sailing);
    if (status == tPolarStatus::Capsizes) {
      targetDeg *= 0.5;
      StartPoint(ship, windSpeed, windAngleDeg);
    } else {
      targetDeg = std::min(targetDeg - HeelMarginDeg, maxHeelDeg - excessDeg);
    }
    if (!Depower(ship, sailing, targetDeg, EstimateSteadyMotion(ship))) break;
  }
  return best;
}

}  // namespace

tPolarPoint SolvePolarPoint(tShip& ship, double windSpeed, double windAngleDeg, double maxHeelDeg) {
  StartPoint(ship, windSpeed, windAngleDeg);
  tSailing sailing;
  sailing.ReefStates.assign(ship.Sails.size(), 0);  // every sail set
  ApplyReefs(ship, sailing.ReefStates);
  // A first guess at rest, each class of groups as one; the whole range of each group again once
  // the ship has way on and the apparent wind has moved forward.
  SearchTrims(ship, sailing, tSweep::Classes);
  EstimateSteadyMotion(ship);
  const bool balanced = SettleTrims(ship, sailing, tSweep::Groups);
  tPolarPoint point = SailPoint(ship, windSpeed, windAngleDeg, maxHeelDeg, sailing, balanced);
  if (point.Status != tPolarStatus::NoWay) return point;

  // A search that ends without way has climbed to the wrong side of the wind's force: it starts
  // again from the common trim that drives the ship ahead best, without jumping back by a sweep.
  std::vector<double> restart = BestCommonTrim(ship, windSpeed, windAngleDeg, maxHeelDeg);
  if (restart.empty()) return point;
  tPolarPoint second =
      SolvePolarPointFrom(ship, windSpeed, windAngleDeg, maxHeelDeg, {std::move(restart), ReefStatesOf(ship), false});
  return Faster(second, point) ? second : point;
}

tPolarPoint SolvePolarPointFrom(tShip& ship, double windSpeed, double windAngleDeg, double maxHeelDeg,
                                const tSailSettings& start, double startSpeed) {
  StartPoint(ship, windSpeed, windAngleDeg);
  // Eased sheets balance at two speeds, slow and upright or fast and heeled; from rest the
  // estimate finds the slow one.
  if (startSpeed > 0.0) ship.Velocity.x = static_cast<float>(startSpeed);
  tSailing sailing;
  sailing.TrimsDeg = start.TrimsDeg;
  sailing.TrimsDeg.resize(ship.SailGroups.size(), 0.0);
  sailing.ReefStates = ReefStatesOf(ship);
  if (start.ReefStates.size() == ship.Sails.size())
    for (std::size_t i = 0; i < ship.Sails.size(); ++i)
      if (IsValidReefState(*ship.Sails[i], start.ReefStates[i])) sailing.ReefStates[i] = start.ReefStates[i];
  ApplySailing(ship, sailing);
  // The given trims are sailed as they are first: the trims of most forward force at one speed
  // need not sail fastest, and the rounds after keep whichever is faster.
  const bool balanced = EstimateSteadyMotion(ship);
  return SailPoint(ship, windSpeed, windAngleDeg, maxHeelDeg, std::move(sailing), balanced);
}

// --- The whole polar ---------------------------------------------------------------------------

std::vector<tPolarBest> FindBestVelocityMadeGood(const tPolar& polar) {
  std::vector<tPolarBest> best;
  for (double windSpeed : polar.WindSpeeds) {
    tPolarBest entry;
    entry.WindSpeed = windSpeed;
    entry.UpwindAngleDeg = entry.UpwindVmg = entry.DownwindAngleDeg = entry.DownwindVmg = NotANumber;
    for (const tPolarPoint& point : polar.Points) {
      if (point.WindSpeed != windSpeed) continue;
      // A hull drifting to leeward makes no way of its own.
      const double vmg = point.Speed > 0.0 ? point.VelocityMadeGood() : NotANumber;
      if (vmg > 0.0 && !(vmg <= entry.UpwindVmg)) {
        entry.UpwindVmg = vmg;
        entry.UpwindAngleDeg = point.WindAngleDeg;
      }
      if (-vmg > 0.0 && !(-vmg <= entry.DownwindVmg)) {
        entry.DownwindVmg = -vmg;
        entry.DownwindAngleDeg = point.WindAngleDeg;
      }
    }
    best.push_back(entry);
  }
  return best;
}

namespace {

// Runs job(0) .. job(count - 1) on `threads` threads, each index once, until `stopped` says so;
// the first exception thrown stops the rest and is thrown again here.
template <class tJob>
void RunOnPool(int count, int threads, const std::function<bool()>& stopped, tJob job) {
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex mutex;
  std::exception_ptr failure;
  const auto work = [&] {
    try {
      while (!failed.load() && !stopped()) {
        const int index = next.fetch_add(1);
        if (index >= count) return;
        job(index);
      }
    } catch (...) {
      const std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      failed = true;
    }
  };
  threads = std::clamp(threads, 1, std::max(count, 1));
  {
    std::vector<std::jthread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
  }
  if (failure) std::rethrow_exception(failure);
}

// A point that makes less than this share of the way its neighbours suggest has found poorer
// settings than they did.
constexpr double DipShare = 0.9;
constexpr int MaxRetryPasses = 3;

struct tRetry {
  std::size_t Index = 0;   // of the point
  std::size_t Source = 0;  // of the point whose settings it starts from
};

// From a complete pass: each point that falls short of its steady neighbours in angle (at the
// same wind speed: well below the speed between theirs, or not steady) with both neighbours as
// sources of settings to start again from; and each point that falls well short of the next
// lighter wind's steady speed at its angle without more sail taken in, with that point. Only
// sources marked `fresh` are taken.
std::vector<tRetry> FindShortfalls(const std::vector<tPolarPoint>& points, const tPolarRequest& request,
                                   const std::vector<char>& fresh) {
  std::vector<tRetry> retries;
  const std::size_t angleCount = request.AnglesDeg.size(), windCount = request.WindSpeeds.size();
  const auto sortedIndices = [](const std::vector<double>& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    return order;
  };
  const std::vector<std::size_t> byAngle = sortedIndices(request.AnglesDeg), byWind = sortedIndices(request.WindSpeeds);
  const auto steady = [](const tPolarPoint& point) { return point.Status == tPolarStatus::Steady; };
  for (std::size_t wind = 0; wind < windCount; ++wind) {
    for (std::size_t k = 1; k + 1 < angleCount; ++k) {
      const std::size_t index = wind * angleCount + byAngle[k];
      const tPolarPoint& before = points[wind * angleCount + byAngle[k - 1]];
      const tPolarPoint& point = points[index];
      const tPolarPoint& after = points[wind * angleCount + byAngle[k + 1]];
      if (!steady(before) || !steady(after) || !(after.WindAngleDeg > before.WindAngleDeg)) continue;
      const double share = (point.WindAngleDeg - before.WindAngleDeg) / (after.WindAngleDeg - before.WindAngleDeg);
      const double expected = before.Speed + share * (after.Speed - before.Speed);
      if (steady(point) && !(expected > 0.0 && point.Speed < DipShare * expected)) continue;
      for (std::size_t source : {wind * angleCount + byAngle[k - 1], wind * angleCount + byAngle[k + 1]})
        if (fresh[source]) retries.push_back({index, source});
    }
  }
  for (std::size_t k = 1; k < windCount; ++k) {
    for (std::size_t angle = 0; angle < angleCount; ++angle) {
      const std::size_t source = byWind[k - 1] * angleCount + angle;
      const tPolarPoint& lighter = points[source];
      const std::size_t index = byWind[k] * angleCount + angle;
      const tPolarPoint& point = points[index];
      if (!steady(lighter) || !(point.WindSpeed > lighter.WindSpeed)) continue;
      const bool shortfall = steady(point) ? point.Speed < DipShare * lighter.Speed &&
                                                 DepowerLevel(point.Sails) <= DepowerLevel(lighter.Sails)
                                           : point.Status != tPolarStatus::HeelLimit;
      if (shortfall && fresh[source]) retries.push_back({index, source});
    }
  }
  return retries;
}

}  // namespace

tPolar ComputePolar(std::string_view shipFileText, const tPolarRequest& request, const tPolarControl& control) {
  {
    // Read once here, so that a text the reader refuses throws on the caller's thread.
    tWorld world;
    tShip ship(world);
    ReadShip(ship, shipFileText);
  }
  tPolar polar;
  polar.WindSpeeds = request.WindSpeeds;
  polar.AnglesDeg = request.AnglesDeg;
  polar.MaxHeelDeg = request.MaxHeelDeg;
  polar.Physics = request.Physics;
  const int angleCount = static_cast<int>(request.AnglesDeg.size());
  const int total = static_cast<int>(request.WindSpeeds.size()) * angleCount;
  const int threads = request.Threads > 0 ? request.Threads : static_cast<int>(std::thread::hardware_concurrency());
  const std::function<bool()> cancelled = [&] { return control.Cancel && control.Cancel->load(); };
  const auto windOf = [&](std::size_t index) { return request.WindSpeeds[index / static_cast<std::size_t>(angleCount)]; };
  const auto angleOf = [&](std::size_t index) { return request.AnglesDeg[index % static_cast<std::size_t>(angleCount)]; };

  // First pass: each point read afresh and solved alone, so no result depends on which thread
  // took it. Stronger winds need more sail taken in and cost the most: they go first, so that no
  // long point is left to run alone at the end.
  std::vector<int> order(static_cast<std::size_t>(total));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return windOf(static_cast<std::size_t>(a)) > windOf(static_cast<std::size_t>(b));
  });
  std::vector<tPolarPoint> points(static_cast<std::size_t>(total));
  std::vector<char> solved(static_cast<std::size_t>(total), 0);
  std::mutex mutex;  // guards solved, done and the progress calls
  int done = 0;
  RunOnPool(total, threads, cancelled, [&](int taken) {
    const std::size_t index = static_cast<std::size_t>(order[static_cast<std::size_t>(taken)]);
    tWorld world;
    tShip ship(world);
    ReadShip(ship, shipFileText, request.Physics);
    tPolarPoint point = SolvePolarPoint(ship, windOf(index), angleOf(index), request.MaxHeelDeg);
    const std::lock_guard lock(mutex);
    points[index] = std::move(point);
    solved[index] = 1;
    ++done;
    if (control.Progress) control.Progress(done, total);
  });

  // Further passes, each from the last one's results only, so still the same whatever the
  // threads: a point that falls short of its neighbours is solved again from their settings, and
  // the fastest answer kept. A point improved may help its own neighbours in the next pass.
  std::vector<char> fresh(points.size(), 1);  // points whose settings are new to the retries
  for (int pass = 0; pass < MaxRetryPasses && done == total && !cancelled(); ++pass) {
    const std::vector<tRetry> retries = FindShortfalls(points, request, fresh);
    if (retries.empty()) break;
    std::vector<tPolarPoint> again(retries.size());
    RunOnPool(static_cast<int>(retries.size()), threads, cancelled, [&](int r) {
      const tRetry& retry = retries[static_cast<std::size_t>(r)];
      tWorld world;
      tShip ship(world);
      ReadShip(ship, shipFileText, request.Physics);
      again[static_cast<std::size_t>(r)] = SolvePolarPointFrom(ship, windOf(retry.Index), angleOf(retry.Index),
                                                               request.MaxHeelDeg, points[retry.Source].Sails,
                                                               points[retry.Source].Speed);
    });
    if (cancelled()) break;
    std::fill(fresh.begin(), fresh.end(), 0);
    for (std::size_t r = 0; r < retries.size(); ++r)
      if (Faster(again[r], points[retries[r].Index])) {
        points[retries[r].Index] = std::move(again[r]);
        fresh[retries[r].Index] = 1;
      }
  }

  for (std::size_t i = 0; i < points.size(); ++i)
    if (solved[i]) polar.Points.push_back(std::move(points[i]));
  polar.Cancelled = done < total || cancelled();
  if (!polar.Cancelled) polar.Best = FindBestVelocityMadeGood(polar);
  return polar;
}
