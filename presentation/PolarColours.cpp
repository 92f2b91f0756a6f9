#include "PolarColours.h"

namespace {

// Ten strong tones, then ten light ones of other hues, so that neighbours in the list differ.
constexpr int PaletteSize = 20;
const QColor Palette[PaletteSize] = {
    QColor(31, 119, 180),  QColor(255, 127, 14),  QColor(44, 160, 44),   QColor(214, 39, 40),  QColor(148, 103, 189),
    QColor(140, 86, 75),   QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34), QColor(23, 190, 207),
    QColor(174, 199, 232), QColor(255, 187, 120), QColor(152, 223, 138), QColor(255, 152, 150), QColor(197, 176, 213),
    QColor(196, 156, 148), QColor(247, 182, 210), QColor(60, 60, 60),    QColor(219, 219, 141), QColor(158, 218, 229)};

}  // namespace

QColor PolarCurveColour(std::size_t index, std::size_t count) {
  if (count <= PaletteSize) return Palette[index % PaletteSize];
  const float share = static_cast<float>(index) / static_cast<float>(count - 1);
  return QColor::fromHsvF(0.66f * (1.0f - share), 0.85f, 0.85f);
}
