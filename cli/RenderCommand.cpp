// velaquin-cli render SHIP -o OUT.png: draws a ship offscreen through one of the window's three
// cameras, placed as at start-up, on the navy sky with the sun and the sea grid.

#include <QGuiApplication>
#include <QSaveFile>

#include <vector>

#include "Commands.h"
#include "OffscreenRenderer.h"
#include "Ship.h"
#include "ShipViewScene.h"
#include "Situation.h"

namespace {

// Gathers the checked options before the ship is read. Fields whose option is absent keep the
// defaults given here.
struct tRenderOrder {
  int Width = 763;   // pixels: the window's 3D view at start-up
  int Height = 655;
  tSituation Situation;  // heading and heel only
  double RudderDeg = 0.0;
  // Tells "--rudder 0" from no --rudder at all, which RudderDeg cannot, being 0 in both cases.
  // Only the first is an error for a ship without a rudder.
  bool RudderSet = false;
  std::vector<std::pair<tIndexedAngle, QString>> GroupTrims;  // with the argument as typed
  QString Camera = "free";
  bool WireFrame = false;
};

// The reference points into `view`, so it is valid only as long as the view lives. A name other
// than the first two gives the free camera; the command has refused unknown names by then.
tCamera& ChooseCamera(tShipViewScene& view, const QString& name) {
  if (name == "tracking") return view.camTracking;
  if (name == "onboard") return view.camOnBoard;
  return view.camFree;
}

}  // namespace

int RunRenderCommand(const QStringList& arguments, const tCliStreams& streams) {
  tCommandParser parser("render",
                        "Reads a ship and draws it as the window's 3D view shows it at start-up: through the\n"
                        "free camera (broadside, from (-15, 2, 0) along +x), the tracking camera (astern, to\n"
                        "port and above, riding with the ship) or the on-board camera (above the deck near the\n"
                        "stern, looking forward), on a navy sky with the sun and the sea grid. The heading, heel,\n"
                        "rudder and sail trims are applied as the window applies them. Writes a PNG file.\n"
                        "Needs an X display (run it under xvfb-run on a machine without one).");
  parser.AddPositional("SHIP", "The ship file to read.");
  QCommandLineParser& options = parser.Parser();
  const QCommandLineOption outputOption(QStringList{"o", "output"}, "The PNG file to write.", "OUT.png");
  const QCommandLineOption widthOption("width", "Image width in pixels (default 763).", "W");
  const QCommandLineOption heightOption("height", "Image height in pixels (default 655).", "H");
  const QCommandLineOption headingOption("heading", "Heading (degrees from world x towards world y).", "DEG");
  const QCommandLineOption heelOption("heel", "Heel (degrees, positive to port).", "DEG");
  const QCommandLineOption rudderOption("rudder", "Rudder angle (degrees).", "DEG");
  const QCommandLineOption trimOption("trim", "Trim every sail of sail group GROUP to DEG degrees (repeatable).",
                                      "GROUP:DEG");
  const QCommandLineOption cameraOption("camera", "free (default), tracking or onboard.", "CAMERA");
  const QCommandLineOption wireFrameOption("wireframe", "Draw the ship as green edges.");
  options.addOptions({outputOption, widthOption, heightOption, headingOption, heelOption, rudderOption, trimOption,
                      cameraOption, wireFrameOption});
  if (const auto done = parser.Parse(arguments, streams, 1, 1)) return *done;

  tRenderOrder order;
  if (!options.isSet(outputOption)) return parser.UsageError(streams, "no output file given (-o OUT.png)");
  // Each option is paired with the field it fills, so one loop body serves both. The size is
  // checked against 1 to 16384 before it is narrowed to int.
  for (const auto& [option, target] : {std::pair{&widthOption, &order.Width}, std::pair{&heightOption, &order.Height}}) {
    if (!options.isSet(*option)) continue;
    const auto value = ParseCount(options.value(*option));
    if (!value || *value < 1 || *value > 16384)
      return parser.UsageError(streams, QString("--%1: '%2' is not a size from 1 to 16384 pixels")
                                            .arg(option->names().front(), options.value(*option)));
    *target = static_cast<int>(*value);
  }
  // The same pattern for the three angles, with no range check: a readable number is taken as it
  // is, and an absent option leaves its field at the default.
  for (const auto& [option, target] : {std::pair{&headingOption, &order.Situation.HeadingDeg},
                                       std::pair{&heelOption, &order.Situation.HeelDeg},
                                       std::pair{&rudderOption, &order.RudderDeg}}) {
    if (!options.isSet(*option)) continue;
    const auto value = ParseReal(options.value(*option));
    if (!value) return parser.UsageError(streams, NotARealMessage(option->names().front(), options.value(*option)));
    *target = *value;
  }
  order.RudderSet = options.isSet(rudderOption);
  // values() returns each occurrence of the repeatable option in the order typed, and the trims
  // are later applied in that order.
  for (const QString& argument : options.values(trimOption)) {
    const auto trim = ParseIndexedAngle(argument);
    if (!trim) return parser.UsageError(streams, QString("--trim: '%1' is not GROUP:DEG").arg(argument));
    order.GroupTrims.push_back({*trim, argument});
  }
  if (options.isSet(cameraOption)) {
    order.Camera = options.value(cameraOption);
    if (order.Camera != "free" && order.Camera != "tracking" && order.Camera != "onboard")
      return parser.UsageError(streams, QString("--camera: '%1' is not free, tracking or onboard").arg(order.Camera));
  }
  order.WireFrame = options.isSet(wireFrameOption);

  // Without a display the tool runs on a plain core application (see main.cpp).
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // The reason can come back empty although there is no graphical application, hence the
    // fallback text "no display".
    const QString problem = tOffscreenRenderer::DisplayProblem();
    WriteText(streams.Err, QString("%1 render: %2\n").arg(ToolName, problem.isEmpty() ? "no display" : problem));
    return ExitFileError;
  }

  tWorld world;
  tShip ship(world);
  const QString shipPath = options.positionalArguments().front();
  if (const auto message = LoadShip(ship, shipPath)) return parser.FileError(streams, shipPath, *message);
  // Whether a sail group or a rudder exists is known only once the ship is loaded, so these usage
  // errors come late. They are all settled before the first change to the ship.
  for (const auto& [trim, argument] : order.GroupTrims)
    if (const auto missing = MissingTrimTarget(ship, true, trim.Index))
      return parser.UsageError(streams, QString("--trim %1: %2").arg(argument, *missing));
  if (order.RudderSet && !ship.Rudder) return parser.UsageError(streams, "--rudder: the ship has no rudder");

  ApplySituation(ship, order.Situation);
  // Runs without --rudder as well: a ship that has a rudder then gets 0 degrees, whatever angle it
  // had after loading.
  if (ship.Rudder) ship.Rudder->SetAngleDeg(order.RudderDeg);
  // The cast to int relies on the check above, which has already turned away an index with no
  // matching sail group.
  for (const auto& [trim, argument] : order.GroupTrims) TrimSailGroup(ship, static_cast<int>(trim.Index), trim.AngleDeg);

  // Created after the ship has been posed, and declared after it too, so the scene is destroyed
  // first and does not outlive the ship attached to it.
  tShipViewScene view;
  view.ShipObject->SetWireFrame(order.WireFrame);
  view.ShipObject->AttachShip(ship);
  view.AttachCameras();
  view.TurnSeaGridToWind(world);

  tOffscreenRenderer renderer;
  QString error;
  const QImage image = renderer.Render(view.Scene, &ChooseCamera(view, order.Camera), QSize(order.Width, order.Height),
                                       tShipViewScene::BackgroundColor, &error);
  // A null image is the sign of failure, and `error` then holds the text to show. Nothing has been
  // opened for writing yet, so an earlier picture at the output path is untouched.
  if (image.isNull()) {
    WriteText(streams.Err, QString("%1 render: %2\n").arg(ToolName, error));
    return ExitFileError;
  }
  // Written in full to a temporary file first: a failed write leaves no partial image behind.
  const QString path = options.value(outputOption);
  QSaveFile file(path);
  // The steps run left to right and stop at the first failure, so commit, which puts the new file
  // in place of the old, is reached only after the whole PNG has been encoded.
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
    return parser.WriteError(streams, path, file.errorString());
  }
  return ExitSuccess;
}
