#pragma once
// Text read from a ship file, as it may be shown to a person: in a terminal, a message box or the
// window's caption. A received file must not be able to steer the terminal nor fill the screen.

#include <QString>

// Which part of a text came from the file and is cut when long.
enum class tFileTextPart {
  Quoted,  // between the first and the last double quote, as the reader's messages quote it
  Whole,   // all of it: a ship's name on its own
};

inline constexpr qsizetype ShownFileTextLength = 200;  // characters of file text kept before "…"

// Escapes every control character but tab (below U+0020, U+007F and U+0080..U+009F) as "\x1b"
// and cuts the file's text after ShownFileTextLength characters with "…". Line feeds are escaped
// too: a shown text is one line.
QString ShownFileText(const QString& text, tFileTextPart part = tFileTextPart::Quoted);
