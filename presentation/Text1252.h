#pragma once
// The model's texts are 8-bit Windows-1252 (ship names, the report, reader messages); the window
// and the command-line tool show Unicode. Decoding goes through Qt's codec for that code page.

#include <QLocale>
#include <QString>

#include <optional>
#include <string_view>

#include "Format.h"

// Decodes Windows-1252 bytes; the five bytes the code page leaves undefined map to the C1
// control characters of the same number, so every byte keeps a character of its own.
QString FromWindows1252(std::string_view bytes);

// The Windows-1252 byte of one character, or nothing when the code page has none.
std::optional<char> ToWindows1252(QChar character);

// The decimal and thousands separators of `locale` for the model's 8-bit texts. A separator the
// code page lacks (French puts a narrow no-break space between thousands) is replaced: the
// thousands one by a no-break space, the decimal one by ".".
tNumberSeparators ReportSeparators(const QLocale& locale);
