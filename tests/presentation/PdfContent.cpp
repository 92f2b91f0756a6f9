/*
 * Reads drawings back out of PDF bytes by searching the text for known patterns, without parsing
 * the object structure. Content streams are found and inflated first; a stream's text can then be
 * searched for straight strokes, which are converted to millimetres using a page height the caller
 * supplies. The functions keep no state between calls apart from their compiled patterns.
 */
#include "PdfContent.h"

#include <QRegularExpression>
#include <QTransform>
#include <QtEndian>

namespace {

constexpr double MmPerPoint = 25.4 / 72.0;

}  // namespace

QList<QByteArray> PdfPageContents(const QByteArray& pdf) {
  QList<QByteArray> pages;
  for (qsizetype at = pdf.indexOf(">>\nstream\n"); at >= 0; at = pdf.indexOf(">>\nstream\n", at)) {
    // The marker is 10 characters long, so this steps to the first byte of the data.
    at += 10;
    const qsizetype end = pdf.indexOf("endstream", at);
    if (end < 0) break;
    const QByteArray compressed = pdf.mid(at, end - at);
    // The nearest "<<" before the data opens the dictionary searched for the filter; streams
    // without FlateDecode are passed over, as qUncompress could not inflate them.
    const qsizetype dictionary = pdf.lastIndexOf("<<", at);
    if (!pdf.mid(dictionary, at - dictionary).contains("/FlateDecode")) {
      at = end;
      continue;
    }
    // qUncompress reads the expected size from four big-endian bytes in front; it grows its
    // buffer when the guess is short.
    QByteArray framed(4, '\0');
    // The guess is eight times the compressed size: 1000 bytes announce 8000.
    qToBigEndian<quint32>(static_cast<quint32>(compressed.size() * 8), framed.data());
    const QByteArray content = qUncompress(framed + compressed);
    // A page's drawing starts by setting its matrix; fonts and images do not.
    if (content.left(200).contains(" cm\n")) pages << content;
    at = end;
  }
  return pages;
}

QList<QLineF> PdfStraightStrokes(const QByteArray& content, double pageHeight) {
  const QString text = QString::fromLatin1(content);
  // The first six-number matrix found serves for the whole content; without one, no strokes are
  // returned.
  static const QRegularExpression matrix(R"(([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+) cm\n)");
  const QRegularExpressionMatch page = matrix.match(text);
  if (!page.hasMatch()) return {};
  // Device units to points, then points (origin bottom-left) to mm from the top-left.
  const QTransform toPoints(page.captured(1).toDouble(), page.captured(2).toDouble(), page.captured(3).toDouble(),
                            page.captured(4).toDouble(), page.captured(5).toDouble(), page.captured(6).toDouble());
  const auto toMm = [&](QPointF device) {
    const QPointF points = toPoints.map(device);
    // PDF heights grow upwards, so y is subtracted: on a page 100 mm high, 72 points up is 25.4
    // mm, or 74.6 mm from the top.
    return QPointF(points.x() * MmPerPoint, pageHeight - points.y() * MmPerPoint);
  };
  QList<QLineF> strokes;
  // S must follow the first l directly, so a path with more segments does not match.
  static const QRegularExpression line(R"((?:^|\n)([-\d.]+) ([-\d.]+) m\n([-\d.]+) ([-\d.]+) l\nS\n)");
  for (auto match = line.globalMatch(text); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    strokes << QLineF(toMm({found.captured(1).toDouble(), found.captured(2).toDouble()}),
                      toMm({found.captured(3).toDouble(), found.captured(4).toDouble()}));
  }
  return strokes;
}

double PdfPageHeight(const QByteArray& pdf) {
  static const QRegularExpression mediaBox(R"(/MediaBox \[[-\d.]+ [-\d.]+ [-\d.]+ ([-\d.]+)\])");
  // Without a MediaBox the capture is empty and the height comes out as 0.
  return mediaBox.match(QString::fromLatin1(pdf)).captured(1).toDouble() * MmPerPoint;
}

int PdfPageCount(const QByteArray& pdf) {
  // The character after Page must not be an s, which keeps the /Pages tree nodes out of the count.
  static const QRegularExpression pageObject(R"(/Type\s*/Page[^s])");
  return static_cast<int>(QString::fromLatin1(pdf).count(pageObject));
}
