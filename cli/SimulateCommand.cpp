// velaquin-cli simulate SHIP [situation] [--steps N] [--dt S] [--json | --csv] [--keep-going]: sets
// the situation and the manoeuvre the way the window does, runs motion steps until the last or a
// capsize and prints the track or the state.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Capsize.h"
#include "Commands.h"
#include "Ship.h"
#include "ShipJson.h"
#include "Situation.h"
#include "TrajectoryCsv.h"

namespace {

// One --trim or --trim-sail argument. Parsing alone cannot tell whether Index exists; that is
// checked once the ship is loaded.
struct tTrimOrder {
  bool WholeGroup = true;  // a sail group, or one sail
  long long Index = 0;     // group number or index in the ship's sail list
  double AngleDeg = 0.0;
  QString Argument;        // as typed, for messages
};

// The whole request of the command line, filled before the ship is read. RudderSet tells a typed
// "--rudder 0" from the default, which RudderDeg alone cannot.
struct tSimulation {
  tSituation Situation;
  double RudderDeg = 0.0;
  bool RudderSet = false;
  std::vector<tTrimOrder> Trims;  // in command-line order
  bool Static = false;
  long long Steps = 0;
  double Dt = 0.04;  // s
  bool Csv = false;
  bool KeepGoing = false;  // sail on past a capsize
};

// Runs the simulation on a loaded ship and writes its output. Gives the time of the capsize that
// ended the run early, if one did.
std::optional<double> Simulate(tShip& ship, const tSimulation& simulation, std::ostream& out) {
  ApplySituation(ship, simulation.Situation);
  // A missing rudder is no error here: the command has already refused an explicit --rudder for
  // such a ship.
  if (ship.Rudder) ship.Rudder->SetAngleDeg(simulation.RudderDeg);
  // The casts and the unchecked index rely on RunSimulateCommand having passed each order through
  // MissingTrimTarget. The order matters where a group trim and a trim of one of its sails meet.
  for (const tTrimOrder& trim : simulation.Trims) {
    if (trim.WholeGroup)
      TrimSailGroup(ship, static_cast<int>(trim.Index), trim.AngleDeg);
    else
      TrimSail(*ship.Sails[static_cast<std::size_t>(trim.Index)], trim.AngleDeg);
  }
  // The loop below does not run in this case, so without this call the JSON would show forces that
  // were not computed for the situation.
  if (simulation.Steps == 0) ship.ComputeTotalForces();  // forces and apparent wind of the situation

  std::string text;
  // CSV text is collected and written in blocks of 64 KiB. The 256 extra characters leave room for
  // the line that crosses the mark; a longer line just makes the string grow.
  constexpr std::size_t flushSize = 1 << 16;
  text.reserve(flushSize + 256);
  // The controls stay as set for the whole run.
  const tTrajectoryControls controls =
      TrajectoryControlsOf(ship, simulation.Situation.WindSpeed, simulation.Situation.WindDirectionDeg);
  // The header and the lines use the same columns object, which keeps their group columns in step.
  tGroupColumns columns;
  AddGroupColumns(columns, controls);
  // The header does not depend on the loop: with --csv and 0 steps it is the entire output.
  if (simulation.Csv) AppendTrajectoryCsvHeader(text, columns);
  std::optional<double> capsized;
  // The capsize is tested at the top of the next round, so the step that capsized the ship still
  // gets its CSV line.
  for (long long step = 1; step <= simulation.Steps && !capsized; ++step) {
    ship.Step(simulation.Dt);
    // Held before the capsize test and the sample, so both see the ship as it stands after being
    // put back.
    if (simulation.Static) HoldAtOrigin(ship);
    // Multiplying the step number avoids the rounding error that adding Dt again and again would
    // build up: step 1032 at 0.04 s gives 41.28.
    const double time = static_cast<double>(step) * simulation.Dt;  // s
    if (!simulation.KeepGoing && HasCapsized(ship)) capsized = time;
    if (!simulation.Csv) continue;
    AppendTrajectoryCsvLine(text, TrajectorySampleOf(ship, time), controls, columns);
    if (text.size() >= flushSize) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
      // A failed stream is noticed at a flush, not at each line. The value returned still carries
      // a capsize found in this same step.
      if (!out) return capsized;  // nobody reads any more: the caller reports the failed write
    }
  }
  // The JSON describes the ship once, after the last step run, which is the capsizing step if the
  // run ended early. AppendShipJson leaves out the final line break, so it is added here.
  if (!simulation.Csv) {
    AppendShipJson(text, ship);
    text += '\n';
  }
  // Writes the JSON, or the CSV lines left since the last flush.
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return capsized;
}

}  // namespace

// Checks go from cheap to costly: first the options by themselves, then the ship file, then the
// options that need the ship. Simulate starts after all of them have passed, so a usage error
// never follows part of a track.
int RunSimulateCommand(const QStringList& arguments, const tCliStreams& streams) {
  tCommandParser parser("simulate",
                        "Reads a ship, sets the situation in the order the window applies it (speed, leeway,\n"
                        "rate of turn, heading, heel, then the wind), then the rudder and the sail trims, runs\n"
                        "motion steps and prints the ship's state as JSON after the last step, or with --csv a\n"
                        "header and one line per step:\n"
                        "  t,x,y,heading_deg,heel_deg,u,v,yaw_rate_deg_s,roll_rate_deg_s,\n"
                        "  rudder_deg,wind_speed,wind_dir_deg,model, and for each sail group N gN_trim_deg,gN_reef\n"
                        "(the trim of the group's first sail, the largest reef state of its sails: 7 furled).\n"
                        "Every value defaults to 0. With 0 steps the forces of the situation are computed once.\n"
                        "The run stops at the step where the heel passes the angle of vanishing stability (90\n"
                        "degrees in the simple model): the output ends with that step, \"Capsized at t = ... s\"\n"
                        "ends standard error and the exit status is 3. --keep-going sails on regardless.");
  parser.AddPositional("SHIP", "The ship file to read.");
  QCommandLineParser& options = parser.Parser();
  tSimulation simulation;
  tSituation& situation = simulation.Situation;
  // Ties an option to the variable it fills, so that one loop registers and another parses all the
  // real-valued options. The pointers lead into the local simulation object, which must therefore
  // not be moved or replaced while the table is in use.
  struct tRealOption {
    QCommandLineOption Option;
    double* Target;
  };
  const tRealOption realOptions[] = {
      {{"speed-x", "Forward speed (m/s, ship frame).", "MS"}, &situation.SpeedX},
      {{"speed-y", "Leeway, sideways speed (m/s, positive to port).", "MS"}, &situation.SpeedY},
      {{"rate", "Rate of turn (degrees per second).", "DEG_PER_S"}, &situation.RateOfTurnDeg},
      {{"heading", "Heading (degrees from world x towards world y).", "DEG"}, &situation.HeadingDeg},
      {{"heel", "Heel (degrees, positive to port).", "DEG"}, &situation.HeelDeg},
      {{"wind-dir", "Direction the true wind blows to (degrees from world x towards world y).", "DEG"},
       &situation.WindDirectionDeg},
      {{"wind-speed", "True wind speed (m/s).", "MS"}, &situation.WindSpeed},
      {{"rudder", "Rudder angle (degrees).", "DEG"}, &simulation.RudderDeg},
      {{"dt", "Time step (s, default 0.04).", "S"}, &simulation.Dt},
  };
  for (const tRealOption& real : realOptions) options.addOption(real.Option);
  const QCommandLineOption trimOption("trim", "Trim every sail of sail group GROUP to DEG degrees (repeatable).",
                                      "GROUP:DEG");
  const QCommandLineOption trimSailOption("trim-sail", "Trim sail INDEX (0 = first in the file) to DEG degrees "
                                                       "(repeatable; trims apply in command-line order).",
                                          "INDEX:DEG");
  const QCommandLineOption staticOption("static", "Hold the ship at the origin after every step (\"Static ship\").");
  const QCommandLineOption stepsOption("steps", "Number of motion steps (default 0).", "N");
  const QCommandLineOption jsonOption("json", "Print the ship's state after the last step as JSON (the default).");
  const QCommandLineOption csvOption("csv", "Print a CSV header and one line per step.");
  const QCommandLineOption keepGoingOption("keep-going", "Run every step even after the ship has capsized.");
  options.addOptions(
      {trimOption, trimSailOption, staticOption, stepsOption, PhysicsOption(), jsonOption, csvOption, keepGoingOption});
  if (const auto done = parser.Parse(arguments, streams, 1, 1)) return *done;

  QString problem;
  if (const auto physics = ParsePhysicsOption(options, problem))
    situation.Physics = *physics;
  else
    return parser.UsageError(streams, problem);

  // Options that were not given are skipped, which leaves the defaults of the structs in force,
  // such as 0.04 for Dt.
  for (const tRealOption& real : realOptions) {
    if (!options.isSet(real.Option)) continue;
    const QString text = options.value(real.Option);
    const auto value = ParseReal(text);
    if (!value) return parser.UsageError(streams, NotARealMessage(real.Option.names().front(), text));
    *real.Target = *value;
  }
  // Zero is accepted: the steps then run with every time at 0.
  if (simulation.Dt < 0) return parser.UsageError(streams, QString("--dt: '%1' is negative").arg(options.value("dt")));
  simulation.RudderSet = options.isSet("rudder");
  if (options.isSet(stepsOption)) {
    const auto steps = ParseCount(options.value(stepsOption));
    if (!steps) return parser.UsageError(streams, QString("--steps: '%1' is not a whole number of at least 0").arg(options.value(stepsOption)));
    simulation.Steps = *steps;
  }
  // JSON is the default, so --json changes nothing by itself; it is looked at just to refuse the
  // contradiction.
  if (options.isSet(jsonOption) && options.isSet(csvOption))
    return parser.UsageError(streams, "--json and --csv exclude each other");
  simulation.Csv = options.isSet(csvOption);
  simulation.Static = options.isSet(staticOption);
  simulation.KeepGoing = options.isSet(keepGoingOption);

  // Group and sail trims in the order they were given.
  QStringList groupTrims = options.values(trimOption), sailTrims = options.values(trimSailOption);
  // Qt keeps the values of each option in a separate list, which loses the order between the two
  // options, but optionNames repeats a name for each time it was given. Taking the front value of
  // the matching list at each name restores the order: "--trim 1:30 --trim-sail 4:10 --trim 2:20"
  // yields 1:30, 4:10, 2:20.
  for (const QString& name : options.optionNames()) {
    const bool wholeGroup = name == "trim";
    if (!wholeGroup && name != "trim-sail") continue;
    // Cannot run dry: both options require a value, so each occurrence of a name has its entry in
    // the list.
    const QString argument = (wholeGroup ? groupTrims : sailTrims).takeFirst();
    const auto trim = ParseIndexedAngle(argument);
    if (!trim)
      return parser.UsageError(streams, QString("--%1: '%2' is not %3:DEG").arg(name, argument, wholeGroup ? "GROUP" : "INDEX"));
    simulation.Trims.push_back({wholeGroup, trim->Index, trim->AngleDeg, argument});
  }

  tWorld world;
  tShip ship(world);
  const QString shipPath = options.positionalArguments().front();
  if (const auto message = LoadShip(ship, shipPath)) return parser.FileError(streams, shipPath, *message);
  // Needs the loaded ship, hence not part of the parsing above. The argument kept as typed lets
  // the message quote it.
  for (const tTrimOrder& trim : simulation.Trims) {
    if (const auto missing = MissingTrimTarget(ship, trim.WholeGroup, trim.Index))
      return parser.UsageError(streams, QString("--%1 %2: %3").arg(trim.WholeGroup ? "trim" : "trim-sail", trim.Argument, *missing));
  }
  // An explicit angle of 0 is refused too, since the test is whether the option was given.
  if (simulation.RudderSet && !ship.Rudder) return parser.UsageError(streams, "--rudder: the ship has no rudder");

  // No value means that the run was not ended by a capsize, which includes any run with
  // --keep-going. Failed writes are not examined here; main tests std::cout after the command
  // returns.
  if (const auto capsized = Simulate(ship, simulation, streams.Out)) {
    streams.Out.flush();  // the message comes last on a terminal too
    ReportFileLine(streams, parser.Command(), shipPath, QString::fromStdString(CapsizeMessage(*capsized)));
    return ExitCapsized;
  }
  return ExitSuccess;
}
