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

// Paints the views on a white ground; an error message when the device cannot be painted on.
QString PaintOnWhite(QPaintDevice& device, const tShip& ship, const QList<tPlanView>& views,
                     const tShipPart* highlighted, const tPlanFrame& frame, const QColor& windowColour) {
  QPainter painter;
  if (!painter.begin(&device)) return QStringLiteral("the drawing could not be started");
  painter.fillRect(QRect(QPoint(), frame.ImageSize()), Qt::white);
  PaintPlans(painter, ship, views, highlighted, frame, windowColour);
  return painter.end() ? QString() : QStringLiteral("the drawing could not be finished");
}

}  // namespace

QStringList PlanFileSuffixes() { return {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("pdf")}; }

QString SavePlans(const QString& fileName, const tShip& ship, const QList<tPlanView>& views,
                  const tShipPart* highlighted, const tPlanFrame& frame, const QColor& windowColour) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (!PlanFileSuffixes().contains(suffix))
    return WriteError(fileName, QStringLiteral("plans are written as %1 files, by the name's extension")
                                    .arg(PlanFileSuffixes().join(QStringLiteral(" or .")).prepend(QLatin1Char('.'))));
  if (frame.ImageSize().isEmpty()) return WriteError(fileName, QStringLiteral("there are no plans to write"));
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return WriteError(fileName, file.errorString());
  if (suffix == QLatin1String("png")) {
    if (!PaintPlanImage(ship, views, highlighted, frame, windowColour).save(&file, "PNG"))
      return WriteError(fileName, QStringLiteral("the image could not be encoded"));
  } else if (suffix == QLatin1String("svg")) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(frame.ImageSize());
    svg.setViewBox(QRect(QPoint(), frame.ImageSize()));
    svg.setResolution(static_cast<int>(PlanDpi));
    svg.setTitle(QStringLiteral("Plans"));
    if (const QString error = PaintOnWhite(svg, ship, views, highlighted, frame, windowColour); !error.isEmpty())
      return WriteError(fileName, error);
  } else {
    QPdfWriter pdf(&file);
    pdf.setResolution(static_cast<int>(PlanDpi));
    pdf.setPageSize(QPageSize(QSizeF(frame.ImageSize()) * 72.0 / PlanDpi, QPageSize::Point));
    pdf.setPageMargins(QMarginsF());
    pdf.setCreator(QStringLiteral("Velaquin"));
    if (const QString error = PaintOnWhite(pdf, ship, views, highlighted, frame, windowColour); !error.isEmpty())
      return WriteError(fileName, error);
  }
  if (!file.commit()) return WriteError(fileName, file.errorString());
  return {};
}
