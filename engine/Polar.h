#pragma once
// Polar diagrams: the steady speed of a ship at each true wind angle, for a few wind speeds.
//
//   SailToSteadyState   sails at a fixed heading until the forward speed settles
//   EstimateSteadyMotion  the balance of the present trims, from the forces alone
//   SolvePolarPoint     trims, de-powering and steady state, in turn, until they settle
//   ComputePolar        every point of a request on a pool of threads, deterministically
//
// A point is sailed on heading 0 with the true wind coming over the starboard side (the ship
// heels to port, positive), so one tack stands for both.

#include <atomic>
#include <functional>
#include <optional>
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
inline constexpr double PolarHeelToleranceDeg = 0.5;  // a steady point heels at most this past the limit
inline constexpr double PolarLeastWay = 0.01;         // m/s ahead: less is no way
inline constexpr double KnotsPerMetreSecond = 3600.0 / 1852.0;

// Why a point has a speed or has none:
//   Steady     sailed to a steady state within the heel limit, making way ahead
//   HeelLimit  no way to hold the heel within the limit, even with every sail but one furled,
//              every reef in and the sheets eased
//   NoWay      no way ahead at this angle (head to wind, or no wind)
//   NotSteady  the speed did not settle within PolarGiveUpTime
//   Capsizes   the ship went over (or the motion stopped being finite) while sailing
enum class tPolarStatus { Steady, HeelLimit, NoWay, NotSteady, Capsizes };

// "steady", "heel limit", "no way", "not steady", "capsizes"
const char* PolarStatusText(tPolarStatus status);
// The status a text names exactly; nothing for any other text.
std::optional<tPolarStatus> ParsePolarStatus(std::string_view text);

// How a point's sails are set: what a crew would write in the log.
struct tSailSettings {
  std::vector<double> TrimsDeg;  // one per sail group, degrees; 0 for a group without sails
  std::vector<int> ReefStates;   // one per sail in file order: 0 full, 1..3 reefs, FurledReefState
  bool SheetsEased = false;      // the trims give up drive to hold the heel
};

struct tPolarPoint {
  double WindSpeed = 0.0;     // m/s, true
  double WindAngleDeg = 0.0;  // degrees, true: 0 from dead ahead, 180 from astern
  tPolarStatus Status = tPolarStatus::Steady;
  // Not a number unless the point is steady.
  double Speed = 0.0;      // m/s, forward, ship frame
  double Sway = 0.0;       // m/s, sideways, ship frame, positive to port
  double LeewayDeg = 0.0;  // degrees, the course made good off the heading, positive to port
  double HeelDeg = 0.0;    // degrees, positive to port
  // The settings sailed (the last tried when the point is not steady); empty when read from a
  // file that does not hold them.
  tSailSettings Sails;

  // The speed made good towards the true wind (negative: away from it), m/s; NaN unless steady.
  double VelocityMadeGood() const;
};

// How much sail a setting has taken in: every reef counts one, a furled sail one more than the
// most reefs, eased sheets one. Comparing two points' settings tells which was de-powered more.
int DepowerLevel(const tSailSettings& settings);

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
  double MaxHeelDeg = 20.0;        // the steady heel the crew holds, 0 <= limit < 90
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
// reaches the angle of vanishing stability (at most 90 degrees) or the motion is no longer finite.
struct tSteadyRun {
  tPolarStatus Status = tPolarStatus::Steady;
  long Steps = 0;  // motion steps sailed
};
tSteadyRun SailToSteadyState(tShip& ship);

// Sets the velocity and heel at which the forces of the present sail settings balance, estimated
// from the forces alone (no simulation); SailToSteadyState from there mostly confirms a steady
// state. False, and the motion state left as it was, when the sails would lay the ship on her beam
// ends at every speed: no steady heel exists for them.
bool EstimateSteadyMotion(tShip& ship);

// One point of a polar on a ship read afresh: trims for the most drive, takes sail in as a crew
// would until the estimated heel holds (reefs first, then furls, the sails that heel most for
// their drive first, then eases the sheets of what is left), sails to a steady state, trims
// again at the new apparent wind, and so on until the trims settle; a steady state that heels
// past the limit takes in more sail. A point that ends without way ahead is solved once more
// from the common trim of every group whose balance drives the ship ahead best. The ship is left
// in the motion state of the last search, which need not be the answer's.
tPolarPoint SolvePolarPoint(tShip& ship, double windSpeed, double windAngleDeg, double maxHeelDeg);

// The same from given sail settings (from another point), without sweeps of the whole trim
// range and without shaking out the reefs they hold; the balance estimate starts from
// `startSpeed` ahead (m/s; from rest when not above 0 or not a number).
tPolarPoint SolvePolarPointFrom(tShip& ship, double windSpeed, double windAngleDeg, double maxHeelDeg,
                                const tSailSettings& start, double startSpeed = 0.0);

// The best upwind and downwind speeds made good of each wind speed of a complete polar.
std::vector<tPolarBest> FindBestVelocityMadeGood(const tPolar& polar);

// Computes a polar of the ship held in `shipFileText` (the text of a .ship file, as FormatShipFile
// gives it): each point on its own freshly read ship, so the results are the same, bit for bit,
// whatever the number of threads. A second pass solves again, from its neighbours' settings, each
// point that falls well short of the speeds of the angles either side, or of the next lighter
// wind at its angle without more sail taken in. Throws tShipFileError when the text cannot be
// read.
tPolar ComputePolar(std::string_view shipFileText, const tPolarRequest& request, const tPolarControl& control = {});
