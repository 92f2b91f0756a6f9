/*
 * Shortens long text first and escapes control characters afterwards, so the result can be longer
 * than the cut text.
 */
#include "ShownText.h"

namespace {

bool IsControl(char16_t c) { return (c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F); }

// Cuts text[begin, end) after ShownFileTextLength characters, keeping a surrogate pair whole.
QString Cut(const QString& text, qsizetype begin, qsizetype end) {
  if (end - begin <= ShownFileTextLength) return text;
  qsizetype keep = begin + ShownFileTextLength;
  if (text.at(keep - 1).isHighSurrogate()) --keep;
  return text.left(keep) + QChar(0x2026) + text.mid(end);
}

}  // namespace

QString ShownFileText(const QString& text, tFileTextPart part) {
  QString cut = text;
  if (part == tFileTextPart::Whole) {
    cut = Cut(text, 0, text.size());
  } else {
    const qsizetype open = text.indexOf(u'"');
    const qsizetype close = text.lastIndexOf(u'"');
    // In `bad "abc" here` open is 4 and close 8, so only abc counts towards the limit; without two
    // quotes nothing is cut.
    if (open >= 0 && close > open) cut = Cut(text, open + 1, close);
  }

  QString shown;
  shown.reserve(cut.size());
  for (QChar c : cut) {
    if (!IsControl(c.unicode())) {
      shown += c;
      continue;
    }
    static constexpr char digits[] = "0123456789abcdef";
    shown += QLatin1String("\\x");
    // Two digits are enough because IsControl accepts nothing above 0x9F: 0x1B becomes \x1b.
    shown += QLatin1Char(digits[c.unicode() >> 4]);
    shown += QLatin1Char(digits[c.unicode() & 0xF]);
  }
  return shown;
}
