#pragma once
// What a written PDF draws, read back for the tests: the pages' drawing commands (the
// compressed content streams inflated) and the straight strokes among them in millimetres.

#include <QByteArray>
#include <QLineF>
#include <QList>

// The content stream of every page, in the order the file holds them.
QList<QByteArray> PdfPageContents(const QByteArray& pdf);

// The two-point paths of a page's content ("x y m  x y l  S"), mapped through the page's
// matrix into millimetres from the top-left corner of a page `pageHeight` mm high.
QList<QLineF> PdfStraightStrokes(const QByteArray& content, double pageHeight);

// The height of the file's first page (its MediaBox), in mm.
double PdfPageHeight(const QByteArray& pdf);

// The number of pages in the page tree.
int PdfPageCount(const QByteArray& pdf);
