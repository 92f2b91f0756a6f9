#pragma once
// The plan drawings written to a file, by the file name's extension: a PNG image with the
// pixels the window shows, or an SVG drawing or a PDF page of the same size, drawn as vectors.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "PlanPainter.h"

class tShip;
class tShipPart;

// The extensions SavePlans writes, lower case, PNG first.
QStringList PlanFileSuffixes();

// Writes the views in the frame's size (SVG and PDF at 96 pixels to the inch). The file is
// replaced only once it is complete. Returns an error message for the user, empty on success.
QString SavePlans(const QString& fileName, const tShip& ship, const QList<tPlanView>& views,
                  const tShipPart* highlighted, const tPlanFrame& frame, const QColor& windowColour = Qt::white);
