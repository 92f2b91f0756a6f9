// velaquin-cli plan SHIP [--view hull|rig|sail-plan] [--mast I] -o OUT.png|svg|pdf [--width W]
// [--height H] [--scale 1:N [--paper A4|A3|A2]]: the drawings of the window's "Plan" page,
// written to a file by the same painters, without a display; to scale on paper with --scale.

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>

#include "Commands.h"
#include "PlanExport.h"
#include "PlanPainter.h"
#include "PlanSheet.h"
#include "Ship.h"

namespace {

constexpr int DefaultPlanWidth = 800, DefaultPlanHeight = 600;  // px
constexpr int LargestPlanSide = 16384;                            // px

// The views the window shows for the hull and for a mast.
const QList<tPlanView> HullViews = {LongitudinalPlane, HullTransversalPlane, HullSagittalPlane};
// The number of views in a list also sets how many bands the picture is divided into: three for
// the hull, one for the rig.
const QList<tPlanView> RigViews = {SagittalPlane};
const QString SailPlanView = QStringLiteral("sail-plan");

QString StandardScaleList() {
  QStringList scales;
  for (double scale : StandardScales()) scales << ScaleText(scale);
  return scales.join(QStringLiteral(", "));
}

// "A4, A3 or A2".
QString PaperChoices() {
  // The list must not be empty, as takeLast() removes an entry, and the wording needs at least two
  // names.
  QStringList names = PaperNames();
  const QString last = names.takeLast();
  return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

}  // namespace

// Works in the order of what each check needs: first the options alone, then the ship file, then
// the mast number against the loaded ship, and last the drawing. A bad option is thus reported
// before any file is read, and nothing is written until every check has passed.
int RunPlanCommand(const QStringList& arguments, const tCliStreams& streams) {
  tCommandParser parser("plan",
                        QString("Reads a ship and draws its plans as the window's \"Plan\" page shows them, to a PNG\n"
                                "image, an SVG drawing or a PDF page chosen by the extension of OUT (no display needed).\n"
                                "The hull view stacks the hull from above, its cross-section and the hull from the side\n"
                                "in bands of equal height; the rig view shows the rig from the side, one mast in red;\n"
                                "the sail plan shows every sail as it is set, the centres of effort and of lateral\n"
                                "resistance, each sail's area, the ship's dimensions and a title block.\n"
                                "The picture is --width by --height pixels (default %1 x %2; SVG and PDF at 96 to the\n"
                                "inch). With --scale the sail plan and the deck plan are drawn to that scale instead,\n"
                                "as a PDF tiled over pages of --paper (overlapping, with marks to glue them by) or as\n"
                                "one SVG drawing of the sheet's true size.")
                            .arg(DefaultPlanWidth)
                            .arg(DefaultPlanHeight));
  parser.AddPositional("SHIP", "The ship file to read.");
  QCommandLineParser& options = parser.Parser();
  const QCommandLineOption outputOption(QStringList{"o", "output"}, "Draw the plans to OUT (.png, .svg or .pdf).", "OUT");
  const QCommandLineOption viewOption("view", "hull (default), rig or sail-plan.", "VIEW");
  const QCommandLineOption mastOption("mast", "With --view rig: the mast drawn in red, counted from 0 (default 0).", "I");
  const QCommandLineOption widthOption(
      "width", QString("Width in pixels, 1 to %1 (default %2).").arg(LargestPlanSide).arg(DefaultPlanWidth), "W");
  const QCommandLineOption heightOption(
      "height",
      QString("Height in pixels, up to %1 and at least one per view (default %2).").arg(LargestPlanSide).arg(DefaultPlanHeight),
      "H");
  const QCommandLineOption scaleOption(
      "scale", QString("With --view sail-plan and a .pdf or .svg OUT: draw to scale 1:N (%1, or any other).").arg(StandardScaleList()),
      "1:N");
  const QCommandLineOption paperOption(
      "paper", QString("With --scale: the paper of the PDF's pages, %1 (default A4).").arg(PaperChoices()), "PAPER");
  // Must come before Parse(), which reports an option that is not registered as unknown.
  options.addOptions({outputOption, viewOption, mastOption, widthOption, heightOption, scaleOption, paperOption});
  if (const auto done = parser.Parse(arguments, streams, 1, 1)) return *done;

  const QString view = options.isSet(viewOption) ? options.value(viewOption) : QStringLiteral("hull");
  if (view != "hull" && view != "rig" && view != SailPlanView)
    return parser.UsageError(streams, QString("--view: '%1' is not hull, rig or sail-plan").arg(view));
  // Holds a value exactly when a valid --scale was given, so the later tests of it also ask
  // whether the drawing is to scale.
  std::optional<tScaledPlan> scaled;
  if (options.isSet(scaleOption)) {
    if (view != SailPlanView) return parser.UsageError(streams, "--scale goes with --view sail-plan only");
    // The defaults of these two options cannot conflict with --scale, so only sizes given
    // explicitly are refused.
    if (options.isSet(widthOption) || options.isSet(heightOption))
      return parser.UsageError(streams, "--scale sizes the drawing itself: leave out --width and --height");
    const std::optional<double> scale = ParseScale(options.value(scaleOption));
    if (!scale)
      return parser.UsageError(streams, QString("--scale: '%1' is not a scale from 1:1 to 1:100000, such as 1:50")
                                            .arg(options.value(scaleOption)));
    // A4 stands unless the --paper block below replaces it.
    scaled = tScaledPlan{*scale, tPaper::A4};
  }
  // Has to follow the --scale block, which fills the value that the paper is stored in.
  if (options.isSet(paperOption)) {
    if (!scaled) return parser.UsageError(streams, "--paper goes with --scale only");
    const std::optional<tPaper> paper = PaperByName(options.value(paperOption));
    if (!paper)
      return parser.UsageError(
          streams, QString("--paper: '%1' is not %2").arg(options.value(paperOption), PaperChoices()));
    scaled->Paper = *paper;
  }
  // The sail plan is one drawing of the whole page.
  const QList<tPlanView> views = view == "hull" ? HullViews : view == "rig" ? RigViews : QList<tPlanView>{SailPlane};
  // Stays empty when --mast is not given, which differs from 0: on a ship without masts a plain
  // "--view rig" still draws, but "--mast 0" is an error.
  std::optional<long long> mastIndex;
  if (options.isSet(mastOption)) {
    if (view != "rig") return parser.UsageError(streams, "--mast goes with --view rig only");
    // Only the form of the number can be checked here; its upper limit depends on the ship and is
    // tested after loading.
    mastIndex = ParseCount(options.value(mastOption));
    if (!mastIndex)
      return parser.UsageError(streams, QString("--mast: '%1' is not a mast number (0, 1, ...)").arg(options.value(mastOption)));
  }
  const auto viewCount = static_cast<int>(views.size());
  // The default height is shared among the views: 600 / 3 gives bands of 200 for the hull, while a
  // single view gets all 600.
  tPlanFrame frame{DefaultPlanWidth, DefaultPlanHeight / viewCount, viewCount};
  if (options.isSet(widthOption)) {
    const auto width = ParseCount(options.value(widthOption));
    if (!width || *width < 1 || *width > LargestPlanSide)
      return parser.UsageError(
          streams, QString("--width: '%1' is not a size from 1 to %2 pixels").arg(options.value(widthOption)).arg(LargestPlanSide));
    // The range test above makes the narrowing lossless.
    frame.Width = static_cast<int>(*width);
  }
  if (options.isSet(heightOption)) {
    // Every view gets a band of whole pixels, so the height is rounded down to a multiple of them.
    const auto height = ParseCount(options.value(heightOption));
    // The lower limit is the number of views, because fewer pixels would divide to bands of height
    // 0: 2 / 3 is 0 for the hull.
    if (!height || *height < viewCount || *height > LargestPlanSide)
      return parser.UsageError(streams, QString("--height: '%1' is not a size from %2 to %3 pixels for the %4 view")
                                            .arg(options.value(heightOption))
                                            .arg(viewCount)
                                            .arg(LargestPlanSide)
                                            .arg(view));
    // For the hull view, 500 gives three bands of 166, together 498 pixels.
    frame.BandHeight = static_cast<int>(*height) / viewCount;
  }
  // The parser knows no required options, so a missing -o is caught by hand.
  if (!options.isSet(outputOption)) return parser.UsageError(streams, "no output file given (-o OUT.png, .svg or .pdf)");
  const QString output = options.value(outputOption);
  // Only the text after the last dot counts, in either case: "frigate.v2.PDF" passes as pdf.
  if (!PlanFileSuffixes().contains(QFileInfo(output).suffix().toLower()))
    return parser.UsageError(streams, QString("-o: '%1' does not end in .png, .svg or .pdf").arg(output));
  // A second, narrower test: .png passes the one above but is refused when a scale is given.
  if (scaled && !ScaledPlanFileSuffixes().contains(QFileInfo(output).suffix().toLower()))
    return parser.UsageError(streams, QString("-o: '%1' does not end in .pdf or .svg, which --scale draws").arg(output));

  tWorld world;
  tShip ship(world);
  const QString shipPath = options.positionalArguments().front();
  if (const auto message = LoadShip(ship, shipPath)) return parser.FileError(streams, shipPath, *message);
  // Null means that no mast is highlighted. Otherwise it points into the ship, which owns the mast
  // and must outlive the drawing.
  const tShipPart* highlighted = nullptr;
  if (view == "rig") {
    // Indexes count from 0, so with three masts 3 is already too large and the message gives 0 to
    // 2. A ship without masts gets its own wording, since it has no range to show.
    if (mastIndex && *mastIndex >= ship.MastCount())
      return parser.UsageError(streams, ship.MastCount() == 0 ? QString("--mast: the ship has no mast")
                                                              : QString("--mast: %1 is not a mast of the ship (0 to %2)")
                                                                    .arg(*mastIndex)
                                                                    .arg(ship.MastCount() - 1));
    // Without --mast the first mast is taken; without any mast the pointer stays null and the plan
    // is drawn all the same.
    if (ship.MastCount() > 0) highlighted = ship.Masts[static_cast<std::size_t>(mastIndex.value_or(0))].get();
  }

  // The tool starts a graphical application for this command only (see main.cpp).
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // The cast gives null both for an application object that is not graphical and for none at
    // all, so either case ends here before a painter is used.
    WriteText(streams.Err, QString("%1 plan: drawing needs Qt's offscreen platform, which could not start\n").arg(ToolName));
    return ExitFileError;
  }
  // An empty text means success, whichever of the three functions below does the drawing.
  QString error;
  // The scaled case is tested first because its view is the sail plan too, and the next branch
  // would otherwise take it and draw at the pixel size in frame.
  if (scaled)
    error = SaveScaledPlans(output, ship, nullptr, *scaled, {shipPath, ScaleText(scaled->Scale), QDate::currentDate()});
  else if (view == SailPlanView)
    error = SaveSailPlan(output, ship, nullptr, frame.ImageSize(), {shipPath, QStringLiteral("not to scale"), QDate::currentDate()});
  else
    error = SavePlans(output, ship, views, highlighted, frame);
  if (!error.isEmpty()) {
    WriteText(streams.Err, QString("%1 plan: %2\n").arg(ToolName, error));
    return ExitFileError;
  }
  return ExitSuccess;
}
