#pragma once
// Polar diagrams: the steady speed of a ship at each true wind angle, for a few wind speeds.
//
//   SailToSteadyState   sails at a fixed heading until the forward speed settles
//   FindBestTrims       the sail-group trims of most forward force, from the forces alone
//   SolvePolarPoint     trims and steady state, alternately, until the trims settle
//   ComputePolar        every point of a request on a pool of threads, deterministically
//
// A point is sailed on heading 0 with the true wind coming over the starboard side (the ship
// heels to port, positive), so one tack stands for both.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "PhysicsModel.h"

class tShip;

inline constexpr double PolarSubStep = 0.02;          // s, the motion step of the solver
inline constexpr double PolarSteadyWindow = 10.0;     // s, over which the speed must settle
inline constexpr double PolarSteadyTolerance = 0.001;  // share of the forward speed
inline constexpr double PolarGiveUpTime = 600.0;      // s of simulated time
inline constexpr double PolarTrimSettledDeg = 1.0;    // trims closer than this end the search
inline constexpr double PolarTrimLimitDeg = 90.0;     // trims lie in -90..90 degrees, within the model's range
inline constexpr double KnotsPerMetreSecond = 3600.0 / 1852.0;

enum class tPolarStatus { Steady, NotSteady, Capsizes };

// "steady", "not steady", "capsizes"
const char* PolarStatusText(tPolarStatus status);

struct tPolarPoint {
  double WindSpeed = 0.0;     // m/s, true
  double WindAngleDeg = 0.0;  // degrees, true: 0 from dead ahead, 180 from astern
  tPolarStatus Status = tPolarStatus::Steady;
  // Not a number unless the point is steady.
  double Speed = 0.0;      // m/s, forward, ship frame
  double Sway = 0.0;       // m/s, sideways, ship frame, positive to port
  double LeewayDeg = 0.0;  // degrees, the course made good off the heading, positive to port
  double HeelDeg = 0.0;    // degrees, positive to port
  std::vector<double> TrimsDeg;  // one per sail group, degrees; 0 for a group without sails

  // The speed made good towards the true wind (negative: away from it), m/s; NaN unless steady.
  double VelocityMadeGood() const;
};

// The best speed made good towards and away from the wind at one wind speed, among the steady
// points that make way ahead. An angle is NaN when no such point makes way in that direction.
struct tPolarBest {
  double WindSpeed = 0.0;      // m/s
  double UpwindAngleDeg = 0.0;
  double UpwindVmg = 0.0;      // m/s
  double DownwindAngleDeg = 0.0;
  double DownwindVmg = 0.0;    // m/s, away from the wind
};

struct tPolarRequest {
  std::vector<double> WindSpeeds;  // m/s, each at least 0
  std::vector<double> AnglesDeg;   // degrees, each in 0..180
  double MaxHeelDeg = 20.0;        // the steady heel the trims may give, 0 <= limit < 90
  int Threads = 0;                 // 0: one per core
  tPhysicsModel Physics = DefaultPhysicsModel;
};

// Thread-safe hooks of a running computation.
struct tPolarControl {
  // Set from any thread to stop: points already started finish, no new point starts.
  const std::atomic<bool>* Cancel = nullptr;
  // Called after each point with the count of points done and the total, from the worker that
  // finished it; calls never overlap and the counts only grow.
  std::function<void(int done, int total)> Progress;
};

struct tPolar {
  std::vector<double> WindSpeeds;
  std::vector<double> AnglesDeg;
  double MaxHeelDeg = 20.0;
  tPhysicsModel Physics = DefaultPhysicsModel;
  // Wind speed after wind speed, angles in request order; only computed points when cancelled.
  std::vector<tPolarPoint> Points;
  std::vector<tPolarBest> Best;  // one per wind speed; empty when cancelled
  bool Cancelled = false;
};

// Sails from the ship's present motion state at its present heading with the yaw rate held at 0,
// in steps of PolarSubStep, until the forward speed varies by no more than PolarSteadyTolerance of
// itself over PolarSteadyWindow; NotSteady after PolarGiveUpTime, Capsizes as soon as the heel
// leaves (-90, 90) degrees or the motion is no longer finite.
struct tSteadyRun {
  tPolarStatus Status = tPolarStatus::Steady;
  long Steps = 0;  // motion steps sailed
};
tSteadyRun SailToSteadyState(tShip& ship);

// Sets the velocity and heel at which the forces of the present trims balance, estimated from the
// forces alone (no simulation); SailToSteadyState from there mostly confirms a steady state.
void EstimateSteadyMotion(tShip& ship);

// Trims each sail group, group after group and pass after pass, to the angle in -90..90 degrees
// (within the group's range under the ship's model) that gives the most forward force at the ship's present velocity and apparent wind, less
// `heelPrice` (N per N m) times the heeling moment: the least price that keeps the steady heel
// those forces give within `maxHeelDeg`. The price eases the sails towards the wind, each by how
// much heel its drive costs; the search for it starts at `heelPrice`, which is updated (0 when
// the limit needs no easing). Starts from `trimsDeg` (one per sail group): with `sweep` each
// group first tries the whole range in coarse steps, without it the search refines from the
// given trims. Returns the new trims, which are also set on the ship; `withinLimit` tells whether
// any trims keep the heel within the limit. The motion state is left as it was.
std::vector<double> FindBestTrims(tShip& ship, std::vector<double> trimsDeg, double maxHeelDeg, bool sweep,
                                  double& heelPrice, bool& withinLimit);

// The steady state of one point searched from `trimsDeg` (one per sail group), without sweeps:
// the second try at a point, from trims that served elsewhere.
tPolarPoint SolvePolarPointFrom(tShip& ship, double windSpeed, double windAngleDeg, double maxHeelDeg,
                                std::vector<double> trimsDeg);

// One point of a polar on a ship read afresh: applies the wind, trims, sails to a steady state,
// trims again at the new apparent wind, and so on until the trims move less than
// PolarTrimSettledDeg. A point that ends going astern is solved once more, from the common trim
// of every group whose balance drives the ship ahead best, and the faster answer kept. The ship
// is left in the motion state of the last search, which need not be the answer's.
tPolarPoint SolvePolarPoint(tShip& ship, double windSpeed, double windAngleDeg, double maxHeelDeg);

// The best upwind and downwind speeds made good of each wind speed of a complete polar.
std::vector<tPolarBest> FindBestVelocityMadeGood(const tPolar& polar);

// Computes a polar of the ship held in `shipFileText` (the text of a .ship file, as FormatShipFile
// gives it): each point on its own freshly read ship, so the results are the same, bit for bit,
// whatever the number of threads. A second pass solves again, from its neighbours' trims, each
// point that dips well below the speeds of the angles either side. Throws tShipFileError when
// the text cannot be read.
tPolar ComputePolar(std::string_view shipFileText, const tPolarRequest& request, const tPolarControl& control = {});

// One line per point: wind_speed,angle,speed,leeway_deg,heel_deg,status,trims; the trims are
// separated by ';'. Values that are not numbers are left empty.
std::string FormatPolarCsv(const tPolar& polar);
