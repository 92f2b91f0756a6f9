#include "PlanExport.h"

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

constexpr double PlanDpi = 96.0;  // pixels to the inch on paper

QString WriteError(const QString& fileName, const QString& reason) {
  return QStringLiteral("Could not write \"%1\": %2").arg(fileName, reason);
}

}  // namespace

QStringList PlanFileSuffixes() { return {QStringLiteral("png"), QStringLiteral("pdf")}; }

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
  } else {
    QPdfWriter pdf(&file);
    pdf.setResolution(static_cast<int>(PlanDpi));
    const QSize size = frame.ImageSize();
    pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / PlanDpi, QPageSize::Point));
    pdf.setPageMargins(QMarginsF());
    pdf.setCreator(QStringLiteral("Velaquin"));
    QPainter painter;
    if (!painter.begin(&pdf)) return WriteError(fileName, QStringLiteral("the page could not be started"));
    painter.fillRect(QRect(QPoint(), size), Qt::white);
    PaintPlans(painter, ship, views, highlighted, frame, windowColour);
    painter.end();
  }
  if (!file.commit()) return WriteError(fileName, file.errorString());
  return {};
}
