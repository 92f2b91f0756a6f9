/*
 * Head-up texts are painted by walking the scene tree depth first, a parent before its children,
 * so later nodes draw over earlier ones. An invisible node hides its whole subtree, not just
 * itself. Painter state is saved around the walk, so the caller keeps its font, pen and hints.
 */
#include "HUDText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

QStringList HUDTextLines(const QString& text) {
  // The two-character break comes first in the pattern so that it counts once instead of leaving
  // an empty line between its halves.
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  return text.split(lineBreak);
}

namespace {

int ColorComponent(float value) {
  return static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void PaintHUDText(QPainter& painter, const tHUDText& hud) {
  QFont font(hud.FontFamily);
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(std::max(hud.FontPixelSize, 1));
  painter.setFont(font);
  const tColor colour = hud.Color * hud.ModulateColor;
  painter.setPen(QColor(ColorComponent(colour.R), ColorComponent(colour.G),
                        ColorComponent(colour.B)));
  const QFontMetrics metrics(font);
  const qreal x = hud.Position().x();
  // drawText takes the baseline, so the ascent is added to put the line's top at the node's y.
  qreal baseline = hud.Position().y() + metrics.ascent();
  for (const QString& line : HUDTextLines(hud.Text)) {
    painter.drawText(QPointF(x, baseline), line);
    baseline += metrics.lineSpacing();
  }
}

void PaintBelow(QPainter& painter, const tSceneNode& node) {
  if (!node.Visible) return;
  if (node.Kind() == tNodeKind::HUDText) PaintHUDText(painter, static_cast<const tHUDText&>(node));
  for (const auto& child : node.Children()) PaintBelow(painter, *child);
}

}  // namespace

void PaintHUDTexts(QPainter& painter, const tSceneNode& root) {
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  PaintBelow(painter, root);
  painter.restore();
}
