#pragma once
// The colours of a polar diagram's curves, one per wind speed, shared by the window's chart and
// the command line's drawing.

#include <QColor>

#include <cstddef>

// Twenty colours kept apart from each other for up to twenty wind speeds (the `index`-th of
// `count`, lightest wind first); more than that take a scale from blue (light airs) to red.
QColor PolarCurveColour(std::size_t index, std::size_t count);
