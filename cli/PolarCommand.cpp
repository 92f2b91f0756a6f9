// velaquin-cli polar SHIP [--wind-speeds LIST] [--angles FROM:TO:STEP] [--max-heel DEG]
// [--threads N] [--format csv|json|pol|orc] [--units m/s|kn] [-o OUT.svg|.png|.pdf]: the steady
// speed of a ship at each true wind angle for a few wind speeds, as data and as a diagram drawn
// without a display.
//
// Sections: options, JSON, the diagram, the command.

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <unistd.h>

#include <cmath>
#include <iostream>
#include <optional>
#include <ostream>

#include "Commands.h"
#include "Polar.h"
#include "PolarColours.h"
#include "PolarFormats.h"
#include "Ship.h"
#include "ShipFile.h"
#include "ShownText.h"
#include "Text1252.h"

namespace {

// --- Options -----------------------------------------------------------------------------------

// "2,4,6": speeds in m/s, at least 0.
std::optional<std::vector<double>> ParseWindSpeeds(const QString& text, QString& problem) {
  // Speeds stay in the order typed, and repeats are kept. A single bad item refuses the whole
  // list: nullopt goes back with the reason in `problem`, which is left untouched on success.
  std::vector<double> speeds;
  for (const QString& item : text.split(',')) {
    const auto value = ParseReal(item);
    if (!value) {
      problem = QString("'%1' is not a list of numbers such as 2,4,6").arg(text);
      return std::nullopt;
    }
    if (*value < 0) {
      problem = QString("'%1' is negative: wind speeds are at least 0 m/s").arg(item);
      return std::nullopt;
    }
    speeds.push_back(*value);
  }
  return speeds;
}

// "FROM:TO:STEP" (degrees, 0..180, STEP above 0) or a list "30,45,90".
std::optional<std::vector<double>> ParseAngles(const QString& text, QString& problem) {
  std::vector<double> angles;
  // Shared by both notations. The test is written as what is accepted, so a NaN, for which each
  // comparison is false, is refused along with angles such as -5 or 181.
  const auto inRange = [&](double angle, const QString& item) {
    if (angle >= 0.0 && angle <= 180.0) return true;
    problem = QString("'%1' is outside 0..180 degrees").arg(item);
    return false;
  };
  // The number of colon-separated parts picks the notation: three make a range, one makes a list,
  // and two or four, as in "30:90", are refused. Splitting an empty text still gives one empty
  // part, hence the separate isEmpty test below.
  const QStringList range = text.split(':');
  if (range.size() == 3) {
    const auto from = ParseReal(range[0]), to = ParseReal(range[1]), step = ParseReal(range[2]);
    if (!from || !to || !step) {
      problem = QString("'%1' is not FROM:TO:STEP in degrees").arg(text);
      return std::nullopt;
    }
    // With both ends inside 0..180 and a positive step, the angles counted up between them need no
    // check of their own.
    if (!inRange(*from, range[0]) || !inRange(*to, range[1])) return std::nullopt;
    // Negated rather than written as `<= 0`, so that a NaN step is refused too. A zero step would
    // make the division below meaningless.
    if (!(*step > 0.0)) {
      problem = QString("the step '%1' must be above 0 degrees").arg(range[2]);
      return std::nullopt;
    }
    // Counted, not summed, so that the last angle is not lost to rounding.
    const double count = std::floor((*to - *from) / *step + 1e-9);
    // The bound is inclusive: 30:180:10 gives a count of 15 and therefore 16 angles, and FROM
    // equal to TO gives one. With FROM above TO the count is negative and nothing is added, which
    // the empty check further down reports.
    for (double k = 0; k <= count; ++k) angles.push_back(*from + k * *step);
  } else if (range.size() == 1 && !text.isEmpty()) {
    for (const QString& item : text.split(',')) {
      const auto angle = ParseReal(item);
      if (!angle) {
        problem = QString("'%1' is not FROM:TO:STEP nor a list of angles").arg(text);
        return std::nullopt;
      }
      if (!inRange(*angle, item)) return std::nullopt;
      angles.push_back(*angle);
    }
  } else {
    problem = QString("'%1' is not FROM:TO:STEP nor a list of angles").arg(text);
    return std::nullopt;
  }
  // Only a range can arrive here empty, for instance 90:30:10 with a count of -6. A list has at
  // least one item, and that item has either been added or has already returned an error.
  if (angles.empty()) {
    problem = QString("'%1' gives no angle (FROM is above TO)").arg(text);
    return std::nullopt;
  }
  return angles;
}

// --- JSON --------------------------------------------------------------------------------------

QJsonValue JsonNumber(double value) { return std::isfinite(value) ? QJsonValue(value) : QJsonValue(); }

// Values that are not finite pass through JsonNumber and come out as null, since JSON has no way
// to write NaN or infinity. QJsonObject sorts its keys, so the order in which the fields are
// listed here does not show in the output.
QByteArray PolarJson(const tPolar& polar, const QString& shipName) {
  QJsonArray points;
  for (const tPolarPoint& point : polar.Points) {
    QJsonArray trims, reefs;
    for (double trim : point.Sails.TrimsDeg) trims.append(trim);
    // The array mixes types: a furled sail is the string "F" and other states are plain numbers,
    // so a reader of the JSON has to accept both.
    for (int state : point.Sails.ReefStates) reefs.append(state == FurledReefState ? QJsonValue("F") : QJsonValue(state));
    points.append(QJsonObject{{"wind_speed", point.WindSpeed},
                              {"angle", point.WindAngleDeg},
                              {"status", PolarStatusText(point.Status)},
                              {"speed", JsonNumber(point.Speed)},
                              {"leeway_deg", JsonNumber(point.LeewayDeg)},
                              {"heel_deg", JsonNumber(point.HeelDeg)},
                              {"vmg", JsonNumber(point.VelocityMadeGood())},
                              {"trims", trims},
                              {"reefs", reefs},
                              {"sheets", point.Sails.SheetsEased ? "eased" : "trimmed"}});
  }
  QJsonArray best;
  for (const tPolarBest& entry : polar.Best)
    best.append(QJsonObject{{"wind_speed", entry.WindSpeed},
                            {"upwind_angle", JsonNumber(entry.UpwindAngleDeg)},
                            {"upwind_vmg", JsonNumber(entry.UpwindVmg)},
                            {"downwind_angle", JsonNumber(entry.DownwindAngleDeg)},
                            {"downwind_vmg", JsonNumber(entry.DownwindVmg)}});
  const QJsonObject root{{"ship", shipName}, {"max_heel_deg", polar.MaxHeelDeg}, {"points", points}, {"best", best}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// --- The diagram -------------------------------------------------------------------------------

constexpr int DiagramWidth = 640, DiagramHeight = 900;  // pixels or points

// A ring spacing in knots that gives about five rings up to `top`.
double RingStep(double top) {
  // Steps are tried from small to large and the first that needs at most six rings wins. For 7.3
  // knots, 1.0 would need 7.3 rings and is passed over, while 2.0 needs 3.65 and is returned; the
  // caller then rounds the rim up to 8 knots, which makes four rings.
  for (double step : {0.25, 0.5, 1.0, 2.0, 2.5, 5.0, 10.0, 20.0})
    if (top / step <= 6.0) return step;
  // Reached only above 120 knots, where even a step of 20 would need more than six rings.
  return 50.0;
}

// The half disc of a polar diagram: the true wind from the top, angles clockwise, speed outwards
// in knots, one curve per wind speed broken where a point is not steady, best speeds made good
// ringed.
void DrawPolar(QPainter& painter, const tPolar& polar, const QString& shipName) {
  painter.setRenderHint(QPainter::Antialiasing);
  // The background has to cover the whole area, because the PNG branch of WriteDiagram hands over
  // an image whose pixels have not been initialised.
  painter.fillRect(QRectF(0, 0, DiagramWidth, DiagramHeight), Qt::white);
  QFont font = painter.font();
  font.setPixelSize(16);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRectF(20, 12, DiagramWidth - 40, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QString("%1: polar diagram, heel at most %2\u00B0").arg(shipName).arg(polar.MaxHeelDeg));

  // Only steady points set the scale; the speed of other points may not be a finite number and is
  // not drawn either.
  double topKnots = 0.0;
  for (const tPolarPoint& point : polar.Points)
    if (point.Status == tPolarStatus::Steady) topKnots = std::max(topKnots, point.Speed * KnotsPerMetreSecond);
  // The floor of 0.5 knots keeps the scale usable when no point is steady. The step is then 0.25
  // and the rim 0.5, where a rim of zero would make `at` divide by zero.
  const double step = RingStep(std::max(topKnots, 0.5));
  const double outer = step * std::ceil(std::max(topKnots, 0.5) / step);  // knots at the rim
  // This puts the centre at (90, 470) and, with the radius of 360 below, the rim from y 110 to 830
  // and out to x 450. The legend and the labels are placed around those bounds, so moving either
  // value means checking them again.
  const QPointF centre(90, DiagramHeight / 2.0 + 20);
  const double radius = DiagramHeight / 2.0 - 90;  // pixels
  // Maps an angle and a speed to the page. Because y grows downwards, subtracting the cosine puts
  // 0 degrees at the top, and the sine sends 90 degrees to the right: at the rim these are (90,
  // 110) and (450, 470).
  const auto at = [&](double angleDeg, double knots) {
    const double angle = DegToRad(angleDeg), r = knots / outer * radius;
    return QPointF(centre.x() + r * std::sin(angle), centre.y() - r * std::cos(angle));
  };

  font.setPixelSize(13);
  painter.setFont(font);
  painter.setPen(QPen(QColor(200, 200, 200), 1));
  for (double knots = step; knots <= outer + 1e-9; knots += step) {
    const double r = knots / outer * radius;
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at -90 and spanning 180 draws the right half, from the bottom up to the top.
    painter.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), -90 * 16, 180 * 16);
    // Text takes its colour from the pen, so the pen turns darker for the label and goes back to
    // light grey for the next ring. The loop over the angles does the same.
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(QPointF(centre.x() - 62, centre.y() - r + 5), QString("%1 kn").arg(knots));
    painter.setPen(QPen(QColor(200, 200, 200), 1));
  }
  for (int angle = 0; angle <= 180; angle += 30) {
    painter.drawLine(centre, at(angle, outer));
    painter.setPen(QColor(90, 90, 90));
    // At 1.07 times the rim speed the label's middle lies about 25 pixels outside the rim, clear
    // of the outermost ring.
    const QPointF label = at(angle, outer * 1.07);
    painter.drawText(QRectF(label.x() - 30, label.y() - 10, 60, 20), Qt::AlignCenter, QString("%1\u00B0").arg(angle));
    painter.setPen(QPen(QColor(200, 200, 200), 1));
  }
  painter.setPen(QColor(90, 90, 90));
  // The box covers y 40 to 60, between the title, which ends at 40, and the label of 0 degrees,
  // whose box starts near 75.
  painter.drawText(QRectF(centre.x() - 80, centre.y() - radius - 70, 160, 20), Qt::AlignCenter, "true wind \u2193");

  // pixels; up to twenty rows keep clear of the disc
  const double legendRow = std::min(24.0, 300.0 / static_cast<double>(polar.WindSpeeds.size() + 1));
  const double legendWidth = 200.0;
  for (std::size_t w = 0; w < polar.WindSpeeds.size(); ++w) {
    const double windSpeed = polar.WindSpeeds[w];
    const QColor colour = PolarCurveColour(w, polar.WindSpeeds.size());
    QPainterPath path;
    bool open = false;
    for (const tPolarPoint& point : polar.Points) {
      // Exact comparison of doubles: a point joins a curve only if it carries the very same value
      // as the entry in WindSpeeds. A speed that had been converted or recomputed on the way would
      // leave its curve empty.
      if (point.WindSpeed != windSpeed) continue;
      if (point.Status != tPolarStatus::Steady) {
        open = false;  // a gap
        continue;
      }
      // A negative speed is held at the centre; without the max it would be plotted on the
      // opposite side, outside the half disc.
      const QPointF p = at(point.WindAngleDeg, std::max(point.Speed, 0.0) * KnotsPerMetreSecond);
      // The first steady point after a gap starts a new stretch. With 30, 40, 60 and 70 degrees
      // steady but not 50, the curve is drawn as 30 to 40 and 60 to 70, with no line across the
      // missing angle.
      if (open)
        path.lineTo(p);
      else
        path.moveTo(p);
      open = true;
    }
    painter.setPen(QPen(colour, 2.5));
    // drawPath also fills with the current brush, so it is cleared here; otherwise a colour left
    // from an earlier drawing step would fill the area under the curve.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    // The dots mark the computed angles, and they alone show a steady point with a gap on both
    // sides, since a path that only moves to a point draws no line.
    for (const tPolarPoint& point : polar.Points)
      if (point.WindSpeed == windSpeed && point.Status == tPolarStatus::Steady)
        painter.drawEllipse(at(point.WindAngleDeg, std::max(point.Speed, 0.0) * KnotsPerMetreSecond), 3, 3);

    // Best is read by the same index as WindSpeeds. The test allows for a shorter list, in which
    // case the later curves simply get no rings.
    if (w < polar.Best.size()) {
      const tPolarBest& best = polar.Best[w];
      painter.setBrush(Qt::NoBrush);
      painter.setPen(QPen(colour, 2));
      for (double angle : {best.UpwindAngleDeg, best.DownwindAngleDeg}) {
        // An angle that is not finite stands for no best on that side, and is skipped before it
        // can reach the drawing.
        if (!std::isfinite(angle)) continue;
        for (const tPolarPoint& point : polar.Points)
          if (point.WindSpeed == windSpeed && point.WindAngleDeg == angle)
            painter.drawEllipse(at(angle, point.Speed * KnotsPerMetreSecond), 8, 8);
      }
    }

    // Legend, lower right, in rows that close up for many wind speeds.
    const double y = DiagramHeight - 40.0 - legendRow * static_cast<double>(polar.WindSpeeds.size() - 1 - w);
    painter.setPen(QPen(colour, 3));
    painter.drawLine(QPointF(DiagramWidth - legendWidth, y), QPointF(DiagramWidth - legendWidth + 30, y));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(DiagramWidth - legendWidth + 38, y + 5),
                     QString("wind %1 m/s (%2 kn)").arg(windSpeed).arg(windSpeed * KnotsPerMetreSecond, 0, 'f', 1));
  }
  painter.setPen(QColor(90, 90, 90));
  painter.drawText(QPointF(DiagramWidth - legendWidth, DiagramHeight - 40.0 - legendRow * static_cast<double>(polar.WindSpeeds.size())),
                   "\u25CB best speed made good");
}

// Writes the diagram to `path` as SVG, PNG or PDF by its extension; gives the error or nothing.
std::optional<QString> WriteDiagram(const QString& path, const tPolar& polar, const QString& shipName) {
  // Lower-cased so that OUT.PNG works as well. Whatever is neither png nor svg is written as PDF,
  // so the caller has to refuse other extensions first, as RunPolarCommand does.
  const QString suffix = QFileInfo(path).suffix().toLower();
  QSaveFile file(path);  // the target is replaced only once the whole diagram is written
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  bool drawn = false;
  if (suffix == "png") {
    QImage image(DiagramWidth, DiagramHeight, QImage::Format_ARGB32);
    {
      // The inner block ends the painter before the image is saved.
      QPainter painter(&image);
      DrawPolar(painter, polar, shipName);
    }
    drawn = image.save(&file, "PNG");
  } else if (suffix == "svg") {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(QSize(DiagramWidth, DiagramHeight));
    svg.setViewBox(QRect(0, 0, DiagramWidth, DiagramHeight));
    svg.setTitle(shipName + " polar diagram");
    QPainter painter;
    // begin and end report failure as a bool, which a painter built directly on its device would
    // not. end also completes the document, so it has to come before the commit.
    if (painter.begin(&svg)) {
      DrawPolar(painter, polar, shipName);
      drawn = painter.end();
    }
  } else {
    QPdfWriter pdf(&file);
    pdf.setTitle(shipName + " polar diagram");
    pdf.setResolution(72);  // one point per unit of the drawing
    // ExactMatch keeps Qt from replacing the size with a similar standard page. Together with the
    // zero margins, drawing unit (0, 0) falls on the corner of the page and the whole drawing fits
    // on it.
    pdf.setPageSize(QPageSize(QSize(DiagramWidth, DiagramHeight), "Polar", QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (painter.begin(&pdf)) {
      DrawPolar(painter, polar, shipName);
      drawn = painter.end();
    }
  }
  // Returning without commit makes QSaveFile discard its temporary file, so an existing target
  // keeps its old content. The general message covers a failure that the file itself knows nothing
  // of.
  if (!drawn) return file.error() != QFileDevice::NoError ? file.errorString() : QString("the diagram could not be drawn");
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

}  // namespace

// --- The command -------------------------------------------------------------------------------

int RunPolarCommand(const QStringList& arguments, const tCliStreams& streams) {
  tCommandParser parser("polar",
                        "Reads a ship and computes its polar diagram: at each true wind angle (0 = wind from\n"
                        "dead ahead, 180 = from astern) and wind speed, the sail groups are trimmed for the most\n"
                        "forward force, and sail is taken in as a crew would until the steady heel holds within\n"
                        "--max-heel: reefs first, then furling the sails that heel most for their drive, then\n"
                        "easing the sheets. The ship sails on a fixed heading until its speed is steady.\n"
                        "Prints CSV (the default; nothing with -o alone), one row per point:\n"
                        "  wind_speed,angle,speed,leeway_deg,heel_deg,status,trims,reefs,sheets\n"
                        "speeds in m/s (wind_speed_kn and speed_kn with --units kn), angles in degrees; status\n"
                        "\"steady\" (within the heel limit, making way ahead), \"heel limit\" (not held under the\n"
                        "limit even with sail taken in), \"no way\", \"not steady\" or \"capsizes\" (then the\n"
                        "values are empty); trims one per sail group and reefs one per sail (0 to 3 reefs, F\n"
                        "furled) separated by ';'; sheets \"eased\" or \"trimmed\". --format json adds the best\n"
                        "speeds made good (always in m/s); pol is the tab-separated table of boat speeds in\n"
                        "knots that routing programs read (0 where a point is not steady); orc a CSV table with\n"
                        "the best beat and run. With -o the diagram is drawn to an SVG, PNG or PDF file (no\n"
                        "display needed).");
  parser.AddPositional("SHIP", "The ship file to read.");
  QCommandLineParser& options = parser.Parser();
  const QCommandLineOption windOption("wind-speeds", "True wind speeds in m/s (default 2,4,6).", "LIST");
  const QCommandLineOption anglesOption("angles", "True wind angles in degrees, FROM:TO:STEP or a list (default 30:180:10).",
                                        "ANGLES");
  const QCommandLineOption heelOption("max-heel", "The steady heel the trims may give, degrees from 0 to below 90 (default 20).",
                                      "DEG");
  const QCommandLineOption threadsOption("threads", "Points computed at once (default: one per core).", "N");
  const QCommandLineOption formatOption("format", "What to print: csv (the default), json, pol or orc.", "FORMAT");
  const QCommandLineOption unitsOption("units", "Speeds of csv and orc in m/s (the default for csv) or kn (for orc).", "UNIT");
  const QCommandLineOption csvOption("csv", "The same as --format csv.");
  const QCommandLineOption jsonOption("json", "The same as --format json.");
  const QCommandLineOption outputOption(QStringList{"o", "output"}, "Draw the diagram to OUT (.svg, .png or .pdf).", "OUT");
  options.addOptions({windOption, anglesOption, heelOption, threadsOption, PhysicsOption(), formatOption, unitsOption, csvOption, jsonOption,
                      outputOption});
  // A value here is the exit code of a run that is already over; otherwise the options can be read
  // from now on. What follows checks each option before the ship is read, so a mistyped one costs
  // no computation.
  if (const auto done = parser.Parse(arguments, streams, 1, 1)) return *done;

  tPolarRequest request;
  QString problem;
  if (const auto physics = ParsePhysicsOption(options, problem))
    request.Physics = *physics;
  else
    return parser.UsageError(streams, problem);
  // The default goes through the same parser as a typed list, so there is one path to maintain.
  // The same holds for the angles, where 30:180:10 gives 16 of them.
  if (const auto speeds = ParseWindSpeeds(options.isSet(windOption) ? options.value(windOption) : "2,4,6", problem))
    request.WindSpeeds = *speeds;
  else
    return parser.UsageError(streams, "--wind-speeds: " + problem);
  if (const auto angles = ParseAngles(options.isSet(anglesOption) ? options.value(anglesOption) : "30:180:10", problem))
    request.AnglesDeg = *angles;
  else
    return parser.UsageError(streams, "--angles: " + problem);
  if (options.isSet(heelOption)) {
    const auto heel = ParseReal(options.value(heelOption));
    if (!heel || *heel < 0.0 || *heel >= 90.0)
      return parser.UsageError(streams, QString("--max-heel: '%1' is not a number of degrees from 0 to below 90")
                                            .arg(options.value(heelOption)));
    request.MaxHeelDeg = *heel;
  }
  if (options.isSet(threadsOption)) {
    const auto threads = ParseCount(options.value(threadsOption));
    // The range is checked before the cast, so narrowing to int cannot change the number.
    if (!threads || *threads < 1 || *threads > 1024)
      return parser.UsageError(streams, QString("--threads: '%1' is not a whole number from 1 to 1024").arg(options.value(threadsOption)));
    request.Threads = static_cast<int>(*threads);
  }
  // Three options choose one format, and combinations are refused even where they agree, as in
  // --format csv --csv.
  if (options.isSet(jsonOption) && options.isSet(csvOption)) return parser.UsageError(streams, "--json and --csv exclude each other");
  tPolarFormat format = options.isSet(jsonOption) ? tPolarFormat::Json : tPolarFormat::Csv;
  if (options.isSet(formatOption)) {
    if (options.isSet(jsonOption) || options.isSet(csvOption))
      return parser.UsageError(streams, "--format excludes --csv and --json");
    const auto parsed = ParsePolarFormat(options.value(formatOption).toStdString());
    if (!parsed) return parser.UsageError(streams, QString("--format: '%1' is not csv, json, pol or orc").arg(options.value(formatOption)));
    format = *parsed;
  }
  // Left empty when --units is absent, because the default depends on the format: knots for orc,
  // m/s for csv. The format has to be settled before this block, which refuses a unit for json and
  // pol.
  std::optional<tSpeedUnit> unit;
  if (options.isSet(unitsOption)) {
    unit = ParseSpeedUnit(options.value(unitsOption).toStdString());
    if (!unit) return parser.UsageError(streams, QString("--units: '%1' is neither m/s nor kn").arg(options.value(unitsOption)));
    if (format == tPolarFormat::Json) return parser.UsageError(streams, "--units: JSON is always in m/s");
    if (format == tPolarFormat::Pol) return parser.UsageError(streams, "--units: the pol table is always in knots");
  }
  const QString output = options.value(outputOption);
  if (options.isSet(outputOption)) {
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (suffix != "svg" && suffix != "png" && suffix != "pdf")
      return parser.UsageError(streams, QString("-o: '%1' does not end in .svg, .png or .pdf").arg(output));
    // The tool starts a graphical application for this command only (see main.cpp).
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      WriteText(streams.Err, QString("%1 polar: drawing needs Qt's offscreen platform, which could not start\n").arg(ToolName));
      return ExitFileError;
    }
  }

  // Declared before the ship that is built on it, and so destroyed after it.
  tWorld world;
  tShip ship(world);
  const QString shipPath = options.positionalArguments().front();
  if (const auto message = LoadShip(ship, shipPath)) return parser.FileError(streams, shipPath, *message);
  const QString shipName = FromWindows1252(ship.Name);
  // The computation is given the ship as text, not this object. Formatting can throw, and the
  // message, like the ship's name, is in Windows-1252 and has to be converted before it is shown.
  std::string shipText;
  try {
    shipText = FormatShipFile(ship);
  } catch (const tShipFileError& error) {
    return parser.FileError(streams, shipPath, ShownFileText(FromWindows1252(error.what())));
  }

  // Progress only for a person watching a terminal, on one line rewritten in place.
  tPolarControl control;
  // Both tests are needed: the first rules out a caller that passed a stream of its own, the
  // second a standard error redirected to a file or pipe, where the rewritten line would only be
  // clutter.
  const bool showProgress = &streams.Err == &std::cerr && isatty(STDERR_FILENO);
  if (showProgress) {
    const QString shown = ShownFileText(shipName, tFileTextPart::Whole);
    // The carriage return goes back to the start of the line so that each count overwrites the
    // last. With no newline to end it, the text needs an explicit flush to appear at once.
    control.Progress = [&streams, shown](int done, int total) {
      WriteText(streams.Err, QString("\rPolar of %1: %2/%3 points").arg(shown).arg(done).arg(total));
      streams.Err.flush();
    };
  }
  const tPolar polar = ComputePolar(shipText, request, control);
  if (showProgress) WriteText(streams.Err, "\n");

  // The diagram comes before the data, so if it cannot be written the command ends with an error
  // and prints no table.
  if (options.isSet(outputOption))
    if (const auto error = WriteDiagram(output, polar, shipName)) return parser.WriteError(streams, output, *error);
  const bool formatAsked = options.isSet(formatOption) || options.isSet(csvOption) || options.isSet(jsonOption);
  // Needs no look at formatAsked: csv is the default, so json is the format only when it was asked
  // for.
  if (format == tPolarFormat::Json) {
    const QByteArray json = PolarJson(polar, shipName);
    streams.Out.write(json.constData(), json.size());
  } else if (formatAsked || !options.isSet(outputOption)) {
    // pol takes no unit; --units together with it was refused above.
    const std::string text = format == tPolarFormat::Pol ? FormatPolarPol(polar)
                             : format == tPolarFormat::Orc ? FormatPolarOrc(polar, unit.value_or(tSpeedUnit::Knots))
                                                           : FormatPolarCsv(polar, unit.value_or(tSpeedUnit::MetresPerSecond));
    streams.Out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  return ExitSuccess;
}
