/*
 * Writes a drawing as PNG, SVG or PDF through one shared path: the extension picks the paint
 * device, the caller's function paints on it, and the bytes go into a QSaveFile. Errors travel as
 * text, empty meaning success, and an early return before the commit leaves an existing file as it
 * was. The two plan functions supply only a title, a size and the painting call.
 */
#include "PlanExport.h"

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {

constexpr double PlanDpi = 96.0;  // pixels to the inch on paper

QString WriteError(const QString& fileName, const QString& reason) {
  return QStringLiteral("Could not write \"%1\": %2").arg(fileName, reason);
}

// Paints on a white ground; an error message when the device cannot be painted on.
QString PaintOnWhite(QPaintDevice& device, QSize size, const std::function<void(QPainter&)>& paint) {
  QPainter painter;
  if (!painter.begin(&device)) return QStringLiteral("the drawing could not be started");
  // A new QImage holds uninitialised pixels, so the ground has to be filled before anything else
  // is painted.
  painter.fillRect(QRect(QPoint(), size), Qt::white);
  paint(painter);
  // Ending the painter makes the SVG and PDF devices write out what they still hold, which must
  // reach the file before SaveDrawing commits it.
  return painter.end() ? QString() : QStringLiteral("the drawing could not be finished");
}

}  // namespace

QStringList PlanFileSuffixes() { return {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf")}; }

QString SaveDrawing(const QString& fileName, QSize size, const QString& title,
                    const std::function<void(QPainter&)>& paint) {
  // Lower case lets a name such as Plan.PNG match the list.
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (!PlanFileSuffixes().contains(suffix))
    return WriteError(fileName, QStringLiteral("plans are written as %1 files, by the name's extension")
                                    .arg(PlanFileSuffixes().join(QStringLiteral(" or .")).prepend(QLatin1Char('.'))));
  if (size.isEmpty()) return WriteError(fileName, QStringLiteral("there are no plans to write"));
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return WriteError(fileName, file.errorString());
  QString error;
  if (suffix == QLatin1String("png")) {
    QImage image(size, QImage::Format_RGB32);
    error = image.isNull() ? QStringLiteral("the image is too large") : PaintOnWhite(image, size, paint);
    if (error.isEmpty() && !image.save(&file, "PNG")) error = QStringLiteral("the image could not be encoded");
  } else if (suffix == QLatin1String("svg")) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(), size));
    svg.setResolution(static_cast<int>(PlanDpi));
    svg.setTitle(title);
    error = PaintOnWhite(svg, size, paint);
  } else {
    QPdfWriter pdf(&file);
    pdf.setResolution(static_cast<int>(PlanDpi));
    // A point is 1/72 inch, so 960 pixels at 96 to the inch make a page 720 points wide.
    pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / PlanDpi, QPageSize::Point));
    // Without margins the painter's origin is the page corner, and the drawing's pixels cover the
    // whole page.
    pdf.setPageMargins(QMarginsF());
    pdf.setCreator(QStringLiteral("Velaquin"));
    error = PaintOnWhite(pdf, size, paint);
  }
  if (!error.isEmpty()) return WriteError(fileName, error);
  if (!file.commit()) return WriteError(fileName, file.errorString());
  return {};
}

QString SavePlans(const QString& fileName, const tShip& ship, const QList<tPlanView>& views,
                  const tShipPart* highlighted, const tPlanFrame& frame, const QColor& windowColour) {
  return SaveDrawing(fileName, frame.ImageSize(), QStringLiteral("Plans"), [&](QPainter& painter) {
    PaintPlans(painter, ship, views, highlighted, frame, windowColour);
  });
}

QString SaveSailPlan(const QString& fileName, const tShip& ship, const tShipPart* highlighted, QSize size,
                     const tPlanTitle& title, const tPlanViewport& viewport) {
  return SaveDrawing(fileName, size, QStringLiteral("Sail plan"), [&](QPainter& painter) {
    tSailPlanScreen(ship, title, size, *painter.device()).Paint(painter, viewport, highlighted);
  });
}
