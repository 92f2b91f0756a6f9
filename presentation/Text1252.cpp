/*
 * Converts between Qt's Unicode strings and single Windows-1252 bytes. Each conversion creates its
 * own codec object, so no state passes between calls, and ReportSeparators reduces a locale's
 * separators to one byte each through ToWindows1252.
 */
#include "Text1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* CodePage = "windows-1252";
}

QString FromWindows1252(std::string_view bytes) {
  QStringDecoder decoder(CodePage);
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // Without the codec (a Qt built without ICU) Latin-1 still gets every byte but 0x80..0x9F right.
  if (!decoder.isValid()) return QString::fromLatin1(view);
  return decoder.decode(view);
}

std::optional<char> ToWindows1252(QChar character) {
  QStringEncoder encoder(CodePage);
  if (!encoder.isValid()) {
    if (character.unicode() < 0x80 || (character.unicode() >= 0xA0 && character.unicode() <= 0xFF))
      return static_cast<char>(character.unicode());
    return std::nullopt;
  }
  const QByteArray bytes = encoder.encode(QStringView(&character, 1));
  // The size test also catches half of a surrogate pair, which the encoder can hold back without
  // giving a byte.
  if (encoder.hasError() || bytes.size() != 1) return std::nullopt;
  return bytes.front();
}

tNumberSeparators ReportSeparators(const QLocale& locale) {
  tNumberSeparators separators;
  const QString decimal = locale.decimalPoint();
  const QString group = locale.groupSeparator();
  if (decimal.size() == 1) separators.Decimal = ToWindows1252(decimal.front()).value_or('.');
  const char noBreakSpace = '\xA0';
  separators.Thousands = group.size() == 1 ? ToWindows1252(group.front()).value_or(noBreakSpace) : noBreakSpace;
  // Equal separators would make a number ambiguous: a decimal sign that fell back to "." beside a
  // "." for thousands turns the latter into a no-break space.
  if (separators.Thousands == separators.Decimal) separators.Thousands = noBreakSpace;
  return separators;
}
