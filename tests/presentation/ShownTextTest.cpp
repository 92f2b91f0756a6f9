// File text as shown to a person: control characters escaped, long file text cut.

#include <gtest/gtest.h>

#include "ShownText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs a table of texts through ShownFileText and compares the exact result. Each row gives the
// input, whether the whole text or only its quoted part is subject to the limit, and the expected
// output. Name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
struct tShownCase {
  const char* Name;
  QString Text;
  tFileTextPart Part;
  QString Shown;
};

class ShownTextTest : public testing::TestWithParam<tShownCase> {};

TEST_P(ShownTextTest, EscapesAndCuts) { EXPECT_EQ(ShownFileText(GetParam().Text, GetParam().Part), GetParam().Shown); }

const QString Long(250, u'x');
// 200 UTF-16 units is the longest text shown uncut; the ellipsis comes on top of it.
const QString Kept(200, u'x');
const QString Ellipsis(QChar(0x2026));

// The quoted part reaches from the first quote to the last: in QuoteInsideQuote it begins with a
// and a quote, leaving room for 198 of the x's. The limit counts units before escaping, so 200
// escape characters show as 800. A surrogate pair at units 200 and 201 is dropped whole, leaving
// 199.
INSTANTIATE_TEST_SUITE_P(ShownText, ShownTextTest, testing::Values(
    tShownCase{"Plain", u"Knorr \u00E9 \u20AC \\ 'a'"_s, tFileTextPart::Whole, u"Knorr \u00E9 \u20AC \\ 'a'"_s},
    tShownCase{"TerminalTitle", u"\x1b]0;owned\x07"_s, tFileTextPart::Whole, u"\\x1b]0;owned\\x07"_s},
    tShownCase{"CarriageReturnAndLineFeed", u"a\rb\nc"_s, tFileTextPart::Whole, u"a\\x0db\\x0ac"_s},
    tShownCase{"TabKept", u"a\tb"_s, tFileTextPart::Whole, u"a\tb"_s},
    tShownCase{"NulDelAndC1", QStringView(u"\0|\x7f|\x80|\x9f|\xa0", 9).toString(), tFileTextPart::Whole, u"\\x00|\\x7f|\\x80|\\x9f|\u00A0"_s},
    tShownCase{"ExactlyTheLimit", Kept, tFileTextPart::Whole, Kept},
    tShownCase{"LongName", Long, tFileTextPart::Whole, Kept + Ellipsis},
    tShownCase{"LongQuote", "unknown keyword: \"" + Long + "\"", tFileTextPart::Quoted,
               "unknown keyword: \"" + Kept + Ellipsis + "\""},
    tShownCase{"QuoteInsideQuote", "of the \"a\"" + Long + "\"", tFileTextPart::Quoted,
               "of the \"a\"" + Kept.left(198) + Ellipsis + "\""},
    tShownCase{"CutBeforeEscaping", "\"" + QString(300, u'\x1b') + "\"", tFileTextPart::Quoted,
               "\"" + QString(u"\\x1b"_s).repeated(200) + Ellipsis + "\""},
    tShownCase{"UnquotedMessageKept", "Line 3: " + Long, tFileTextPart::Quoted, "Line 3: " + Long},
    tShownCase{"SurrogatePairKeptWhole", QString(199, u'x') + u"\U0001F6A2"_s, tFileTextPart::Whole,
               QString(199, u'x') + Ellipsis}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
