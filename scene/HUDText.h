#pragma once
// Head-up text: lines of text drawn over the finished 3D frame, laid out from the top-left
// corner. The node's position gives that corner in pixels from the view's top-left (x right,
// y down); its orientation plays no part. Drawn with QPainter by both the viewer and the
// offscreen renderer.

#include <QString>
#include <QStringList>

#include "SceneNode.h"

class QPainter;

class tHUDText final : public tSceneNode {
 public:
  tNodeKind Kind() const override { return tNodeKind::HUDText; }

  // A carriage return (or a line feed, or both together) starts a new line.
  QString Text;
  // Monospaced fonts stand in when the family is missing.
  QString FontFamily = QStringLiteral("Courier New");
  int FontPixelSize = 11;
  tColor Color{1.0f, 1.0f, 1.0f, 1.0f};
  // Multiplied into Color component by component.
  tColor ModulateColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// The lines `text` is drawn as.
QStringList HUDTextLines(const QString& text);

// Draws every shown head-up text below `root` (in tree order) onto `painter`'s device, whose
// top-left is the view's top-left.
void PaintHUDTexts(QPainter& painter, const tSceneNode& root);
