// Polar diagrams: the steady-state solver, the trim search, a point, and the pool of threads.
//
// Sections: helpers, steady state, trim search, one point, the whole polar, CSV.

#include "Polar.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <charconv>
#include <cmath>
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
constexpr int MaxTrimPasses = 4;        // over all groups, while a trim still moves
constexpr double PassSettledDeg = 0.1;
// The price of heel that eases the sails just enough, to within a step of PriceStep.
constexpr double MinHeelPrice = 1e-3;  // N per N m
constexpr int MaxPriceDoublings = 40;
constexpr double PriceStep = 1.25;       // from the last price found, up or down
constexpr int MaxPriceSteps = 3;
constexpr int MaxPriceBisections = 3;
constexpr double PriceTolerance = 0.1;   // of the price
constexpr int MaxPricedPasses = 2;       // passes of a run at a new price: the runs go on anyway
constexpr double StalledShare = 0.01;    // of the heeling moment: less gained by a doubled price
constexpr int MaxTrimRounds = 5;        // trims and the balance estimate, alternately
constexpr int MaxSailingRounds = 4;     // trim, sail to steady state, trim again, ...

bool HasCapsized(const tShip& ship) {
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

void ApplyTrims(tShip& ship, const std::vector<double>& trimsDeg) {
  for (std::size_t group = 0; group < trimsDeg.size(); ++group)
    TrimSailGroup(ship, static_cast<int>(group), trimsDeg[group]);
}

double LargestChange(const std::vector<double>& a, const std::vector<double>& b) {
  double largest = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::fabs(a[i] - b[i]));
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

// What a set of trims gives, upright and not rolling, at the present velocity.
struct tTrimTrial {
  double ForwardForce = 0.0;   // N
  double HeelingMoment = 0.0;  // N m
};

class tTrimSearch {
 public:
  tTrimSearch(tShip& ship, double maxHeelDeg)
      : Ship(ship), MaxHeelingMoment(HeldHeelingMoment(ship, maxHeelDeg)) {}

  // The climbs of successive passes and prices often come back to trims already tried: those
  // are taken from the trials seen, which hold while the motion state stays as it is.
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
    // What the trims on the ship give: each group's search starts from it.
    tTrimTrial current = Evaluate();
    for (int pass = 0; pass < maxPasses; ++pass) {
      double moved = 0.0;
      for (std::size_t group = 0; group < trimsDeg.size(); ++group) {
        if (Ship.SailGroups[group].empty()) continue;
        const double trim = SearchGroup(static_cast<int>(group), trimsDeg[group], current, sweep && pass == 0);
        moved = std::max(moved, std::fabs(trim - trimsDeg[group]));
        trimsDeg[group] = trim;
      }
      if (moved < PassSettledDeg) break;
    }
    return current;
  }

  double Price = 0.0;  // N of forward force given up per N m of heeling moment

  // The best trim of one group, the others held; set on the ship, and `best` becomes what it
  // gives. `best` comes in as what the ship gives with the group at `startDeg`. With `sweep` the
  // whole range is tried first; without, the search only climbs from `startDeg`.
  double SearchGroup(int group, double startDeg, tTrimTrial& best, bool sweep) {
    double bestDeg = startDeg;
    const tTrimRange range = SailGroupTrimRange(Ship, group);
    const double limitDeg = std::min(PolarTrimLimitDeg, range.MaxDeg);
    const auto improves = [&](double deg) {
      // On a grid of a tenth of a degree, so that the trims found print as written.
      deg = LimitTrimDeg(range, std::round(std::clamp(deg, -limitDeg, limitDeg) * 10.0) / 10.0);
      if (deg == bestDeg) return false;
      TrimSailGroup(Ship, group, deg);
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
    TrimSailGroup(Ship, group, bestDeg);
    return bestDeg;
  }

 private:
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

// The steady motion the present trims lead to, estimated from the forces alone: the forward
// force vanishes at the speed u and the side force at the leeway speed v, with the ship heeled
// as the sails hold it. The simulation then starts there instead of from rest, where a light wind
// would take a heavy ship many minutes to gather way. Each speed in turn is found by bracketing
// its force's change of sign and closing in with the Illinois method, which copes with the jumps
// of the shading; the simulation settles whatever is left.
class tBalanceEstimate {
 public:
  explicit tBalanceEstimate(tShip& ship) : Ship(ship), Capacity(RightingCapacity(ship)) {}

  void Run() {
    const float startU = Ship.Velocity.x, startV = Ship.Velocity.y;
    const double startHeel = Ship.Heel, startRollRate = Ship.RollRate;
    double u = Ship.Velocity.x, v = Ship.Velocity.y;
    for (int sweep = 0; sweep < MaxSweeps; ++sweep) {
      const double newU = Root([&](double x) { return Residual(x, v).X; }, u);
      const double newV = Root([&](double y) { return Residual(newU, y).Y; }, v);
      const double moved = std::max(std::fabs(newU - u), std::fabs(newV - v));
      u = newU;
      v = newV;
      if (!(moved > SettledSpeed)) break;
    }
    Residual(u, v);  // leaves the ship at (u, v), heeled as the sails hold it
    // Sails that would heel the ship past 90 degrees have no steady heel: the "balance" found
    // there, on its beam ends with no drive, is none. The simulation starts where it was.
    if (!(std::fabs(RadToDeg(Ship.Heel)) < 89.0)) {
      Ship.Velocity.x = startU;
      Ship.Velocity.y = startV;
      Ship.Heel = startHeel;
      Ship.RollRate = startRollRate;
    }
  }

 private:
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
    if (Capacity <= 0.0 || !Ship.Hull) return r;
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

void AppendNumber(std::string& text, double value) {
  if (!std::isfinite(value)) return;  // left empty
  char digits[32];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);  // shortest round trip
}

}  // namespace

const char* PolarStatusText(tPolarStatus status) {
  switch (status) {
    case tPolarStatus::Steady: return "steady";
    case tPolarStatus::NotSteady: return "not steady";
    case tPolarStatus::Capsizes: return "capsizes";
  }
  return "";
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
    if (HasCapsized(ship)) return {tPolarStatus::Capsizes, step};
    const float speed = ship.Velocity.x;
    low = std::min(low, speed);
    high = std::max(high, speed);
    if (step % windowSteps != 0) continue;
    if (high - low <= PolarSteadyTolerance * std::fabs(speed)) return {tPolarStatus::Steady, step};
    low = high = speed;
  }
  return {tPolarStatus::NotSteady, maxSteps};
}

void EstimateSteadyMotion(tShip& ship) { tBalanceEstimate(ship).Run(); }

// --- Trim search -------------------------------------------------------------------------------

std::vector<double> FindBestTrims(tShip& ship, std::vector<double> trimsDeg, double maxHeelDeg, bool sweep,
                                  double& heelPrice, bool& withinLimit) {
  trimsDeg.resize(ship.SailGroups.size(), 0.0);
  for (std::size_t group = 0; group < trimsDeg.size(); ++group)
    trimsDeg[group] = LimitTrimDeg(SailGroupTrimRange(ship, static_cast<int>(group)), trimsDeg[group]);
  tTrimSearch search(ship, maxHeelDeg);
  withinLimit = Upright(ship, [&] {
    ApplyTrims(ship, trimsDeg);
    // The least price within the limit found so far, with its trims, and the greatest beyond it.
    double within = -1.0, beyond = -1.0;
    std::vector<double> withinTrims;
    int runs = 0;
    const auto run = [&](double price, bool sweepNow) {
      search.Price = price;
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
    const tTrimTrial first = run(heelPrice, sweep);
    if (within == 0.0) return true;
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
      if (within < 0.0) return false;  // no trim keeps the heel within the limit
    } else {
      // Within the limit at the last point's price: the price may be a little lower here, or
      // none may be needed any more.
      run(within / PriceStep, false);
      if (beyond < 0.0) run(0.0, false);
    }
    for (int k = 0; k < MaxPriceBisections && beyond >= 0.0 && within - beyond > PriceTolerance * within; ++k)
      run(0.5 * (within + beyond), false);
    trimsDeg = withinTrims;
    ApplyTrims(ship, trimsDeg);
    heelPrice = within;
    return true;
  });
  return trimsDeg;
}

// --- One point ---------------------------------------------------------------------------------

namespace {

// Trims and steady states in turn, from the ship at rest in the point's wind: trims from the
// forces alone, then sailing to a steady state, trimming again at the new apparent wind, and so
// on until the trims settle. Starts from `trims`; with `sweeps` every group first tries its whole
// range, at rest and again once the ship has way on.
tPolarStatus TrimAndSail(tShip& ship, std::vector<double>& trims, bool sweeps, double maxHeelDeg) {
  bool withinLimit = false;
  double heelPrice = 0.0;
  trims = FindBestTrims(ship, trims, maxHeelDeg, sweeps, heelPrice, withinLimit);
  tPolarStatus status = withinLimit ? tPolarStatus::Steady : tPolarStatus::Capsizes;
  for (int round = 0; status == tPolarStatus::Steady; ++round) {
    // Trims and speed settled together from the forces alone first: the simulation that follows
    // then mostly confirms a steady state instead of seeking it round after round.
    for (int estimate = 0; estimate < MaxTrimRounds && withinLimit; ++estimate) {
      EstimateSteadyMotion(ship);
      // Trims found at another speed may heel the ship past the limit at this one.
      const bool heelWithin = std::fabs(ship.HeelDeg()) <= maxHeelDeg + PolarTrimSettledDeg;
      // The whole range again once the ship has way on: the apparent wind has moved forward.
      std::vector<double> next = FindBestTrims(ship, trims, maxHeelDeg, sweeps && estimate == 0, heelPrice, withinLimit);
      const double moved = LargestChange(next, trims);
      trims = std::move(next);
      if (moved < PolarTrimSettledDeg && heelWithin) break;
    }
    if (!withinLimit) return tPolarStatus::Capsizes;
    EstimateSteadyMotion(ship);
    status = SailToSteadyState(ship).Status;
    if (status != tPolarStatus::Steady || round + 1 == MaxSailingRounds) break;
    std::vector<double> next = FindBestTrims(ship, trims, maxHeelDeg, false, heelPrice, withinLimit);
    if (!withinLimit) return tPolarStatus::Capsizes;
    if (LargestChange(next, trims) < PolarTrimSettledDeg) {
      ApplyTrims(ship, trims);  // the trims the steady state was sailed with
      break;
    }
    trims = std::move(next);
  }
  return status;
}

// The ship at rest in the point's wind, the rudder amidships.
void StartPoint(tShip& ship, double windSpeed, double windAngleDeg) {
  ship.ResetMotion();
  if (ship.Rudder) ship.Rudder->Angle = 0.0;  // steered perfectly: the rudder adds no drag
  tSituation situation;
  situation.WindDirectionDeg = 180.0 - windAngleDeg;  // the air moves from starboard to port
  situation.WindSpeed = windSpeed;
  situation.Physics = ship.Physics;
  ApplySituation(ship, situation);
}

// Every group at one trim of the coarse sweep: the trim whose estimated balance makes the most
// way ahead within the heel limit; empty when none does.
std::vector<double> BestCommonTrim(tShip& ship, double windSpeed, double windAngleDeg, double maxHeelDeg) {
  std::vector<double> best;
  float bestSpeed = 0.0f;  // m/s: sternway is what is being escaped
  const int steps = static_cast<int>(std::lround(2.0 * PolarTrimLimitDeg / CoarseTrimStepDeg));
  for (int k = 0; k <= steps; ++k) {
    const std::vector<double> trims(ship.SailGroups.size(), -PolarTrimLimitDeg + CoarseTrimStepDeg * k);
    StartPoint(ship, windSpeed, windAngleDeg);
    ApplyTrims(ship, trims);
    EstimateSteadyMotion(ship);
    if (std::fabs(ship.HeelDeg()) <= maxHeelDeg && ship.Velocity.x > bestSpeed) {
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

tPolarPoint PointOf(const tShip& ship, double windSpeed, double windAngleDeg, tPolarStatus status,
                    std::vector<double> trims) {
  tPolarPoint point;
  point.WindSpeed = windSpeed;
  point.WindAngleDeg = windAngleDeg;
  point.Status = status;
  point.TrimsDeg = std::move(trims);
  if (status == tPolarStatus::Steady) {
    point.Speed = ship.Velocity.x;
    point.Sway = ship.Velocity.y;
    point.LeewayDeg = RadToDeg(std::atan2(static_cast<double>(ship.Velocity.y), static_cast<double>(ship.Velocity.x)));
    point.HeelDeg = ship.HeelDeg();
  } else {
    point.Speed = point.Sway = point.LeewayDeg = point.HeelDeg = NotANumber;
  }
  return point;
}

}  // namespace

tPolarPoint SolvePolarPoint(tShip& ship, double windSpeed, double windAngleDeg, double maxHeelDeg) {
  StartPoint(ship, windSpeed, windAngleDeg);
  std::vector<double> trims;
  const tPolarStatus status = TrimAndSail(ship, trims, true, maxHeelDeg);
  tPolarPoint point = PointOf(ship, windSpeed, windAngleDeg, status, trims);
  if (!(status == tPolarStatus::Steady && point.Speed < 0.0)) return point;

  // A search that ends going astern has climbed to the wrong side of the wind's force: it starts
  // again from the common trim that drives the ship ahead best, without jumping back by a sweep.
  const std::vector<double> restart = BestCommonTrim(ship, windSpeed, windAngleDeg, maxHeelDeg);
  if (restart.empty()) return point;
  tPolarPoint second = SolvePolarPointFrom(ship, windSpeed, windAngleDeg, maxHeelDeg, restart);
  return Faster(second, point) ? second : point;
}

tPolarPoint SolvePolarPointFrom(tShip& ship, double windSpeed, double windAngleDeg, double maxHeelDeg,
                                std::vector<double> trimsDeg) {
  StartPoint(ship, windSpeed, windAngleDeg);
  trimsDeg.resize(ship.SailGroups.size(), 0.0);
  ApplyTrims(ship, trimsDeg);
  EstimateSteadyMotion(ship);
  const tPolarStatus status = TrimAndSail(ship, trimsDeg, false, maxHeelDeg);
  return PointOf(ship, windSpeed, windAngleDeg, status, std::move(trimsDeg));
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

// A point that makes less than this share of the way its two neighbours' speeds suggest has
// found poorer trims than they did.
constexpr double DipShare = 0.9;

struct tRetry {
  std::size_t Index = 0;           // of the point
  std::vector<double> StartTrims;  // a neighbour's, degrees
};

// The steady points of a complete first pass that dip below their steady neighbours (in order of
// angle, at the same wind speed), each with both neighbours' trims to start again from.
std::vector<tRetry> FindDips(const std::vector<tPolarPoint>& points, const tPolarRequest& request) {
  std::vector<tRetry> retries;
  const std::size_t angleCount = request.AnglesDeg.size();
  std::vector<std::size_t> byAngle(angleCount);
  std::iota(byAngle.begin(), byAngle.end(), std::size_t{0});
  std::stable_sort(byAngle.begin(), byAngle.end(),
                   [&](std::size_t a, std::size_t b) { return request.AnglesDeg[a] < request.AnglesDeg[b]; });
  for (std::size_t wind = 0; wind < request.WindSpeeds.size(); ++wind) {
    for (std::size_t k = 1; k + 1 < angleCount; ++k) {
      const tPolarPoint& before = points[wind * angleCount + byAngle[k - 1]];
      const tPolarPoint& point = points[wind * angleCount + byAngle[k]];
      const tPolarPoint& after = points[wind * angleCount + byAngle[k + 1]];
      if (before.Status != tPolarStatus::Steady || point.Status != tPolarStatus::Steady ||
          after.Status != tPolarStatus::Steady || !(after.WindAngleDeg > before.WindAngleDeg))
        continue;
      const double share = (point.WindAngleDeg - before.WindAngleDeg) / (after.WindAngleDeg - before.WindAngleDeg);
      const double expected = before.Speed + share * (after.Speed - before.Speed);
      if (!(expected > 0.0 && point.Speed < DipShare * expected)) continue;
      for (const tPolarPoint* neighbour : {&before, &after})
        retries.push_back({wind * angleCount + byAngle[k], neighbour->TrimsDeg});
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
  // took it. Stronger winds need more easing of the sails and cost the most: they go first, so
  // that no long point is left to run alone at the end.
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

  // Second pass, from the first pass's results only, so still the same whatever the threads: a
  // point that dips below its neighbours is solved again from each neighbour's trims, and the
  // fastest answer kept.
  if (done == total) {
    const std::vector<tRetry> retries = FindDips(points, request);
    std::vector<tPolarPoint> again(retries.size());
    RunOnPool(static_cast<int>(retries.size()), threads, cancelled, [&](int r) {
      const tRetry& retry = retries[static_cast<std::size_t>(r)];
      tWorld world;
      tShip ship(world);
      ReadShip(ship, shipFileText, request.Physics);
      again[static_cast<std::size_t>(r)] =
          SolvePolarPointFrom(ship, windOf(retry.Index), angleOf(retry.Index), request.MaxHeelDeg, retry.StartTrims);
    });
    if (!cancelled())
      for (std::size_t r = 0; r < retries.size(); ++r)
        if (Faster(again[r], points[retries[r].Index])) points[retries[r].Index] = std::move(again[r]);
  }

  for (std::size_t i = 0; i < points.size(); ++i)
    if (solved[i]) polar.Points.push_back(std::move(points[i]));
  polar.Cancelled = done < total || cancelled();
  if (!polar.Cancelled) polar.Best = FindBestVelocityMadeGood(polar);
  return polar;
}

// --- CSV ---------------------------------------------------------------------------------------

std::string FormatPolarCsv(const tPolar& polar) {
  std::string text = "wind_speed,angle,speed,leeway_deg,heel_deg,status,trims\n";
  for (const tPolarPoint& point : polar.Points) {
    for (double value : {point.WindSpeed, point.WindAngleDeg, point.Speed, point.LeewayDeg, point.HeelDeg}) {
      AppendNumber(text, value);
      text += ',';
    }
    text += PolarStatusText(point.Status);
    text += ',';
    for (std::size_t i = 0; i < point.TrimsDeg.size(); ++i) {
      if (i > 0) text += ';';
      AppendNumber(text, point.TrimsDeg[i]);
    }
    text += '\n';
  }
  return text;
}
