#pragma once
// The lower pages are low: their groups keep margins and spacing small.

#include <QLayout>

inline void Tighten(QLayout& layout) {
  layout.setContentsMargins(4, 1, 4, 1);
  layout.setSpacing(1);
}
