#pragma once
// The plan drawings written to a file, by the file name's extension: a PNG image with the
// pixels the window shows, or an SVG drawing or a PDF page of the same size, drawn as vectors.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "PlanPainter.h"
#include "SailPlanPainter.h"

class QPainter;
class tShip;
class tShipPart;

// The extensions SavePlans writes, lower case, PNG first.
QStringList PlanFileSuffixes();

// Writes a drawing of `size` pixels that `paint` puts on a white ground (SVG and PDF at 96
// pixels to the inch). The file is replaced only once it is complete. Returns an error message
// for the user, empty on success.
QString SaveDrawing(const QString& fileName, QSize size, const QString& title,
                    const std::function<void(QPainter&)>& paint);

// The construction drawings: the views in the frame's size.
QString SavePlans(const QString& fileName, const tShip& ship, const QList<tPlanView>& views,
                  const tShipPart* highlighted, const tPlanFrame& frame, const QColor& windowColour = Qt::white);

// The sail plan as the window shows it, `size` pixels.
QString SaveSailPlan(const QString& fileName, const tShip& ship, const tShipPart* highlighted, QSize size,
                     const tPlanTitle& title, const tPlanViewport& viewport = {});
