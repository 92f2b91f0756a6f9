// The code page of the model's texts: decoding for output, encoding of locale separators.

#include <gtest/gtest.h>

#include <QSet>

#include "Text1252.h"

namespace {

TEST(Text1252Test, DecodesTheCodePage) {
  const std::pair<unsigned char, char16_t> cases[] = {
      {0x41, u'A'},     {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8A, u'\u0160'}, {0x92, u'\u2019'}, {0x9D, u'\u009D'},
      {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xB0, u'\u00B0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
  };
  for (const auto& [byte, expected] : cases) {
    const char text[] = {static_cast<char>(byte)};
    EXPECT_EQ(FromWindows1252(std::string_view(text, 1)), QString(QChar(expected))) << int(byte);
  }
}

// Names are bytes: every byte must keep a character of its own, or two names would print alike.
TEST(Text1252Test, EveryByteKeepsItsOwnCharacter) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  const QString text = FromWindows1252(all);
  ASSERT_EQ(text.size(), 255);
  QSet<QChar> distinct(text.begin(), text.end());
  EXPECT_EQ(distinct.size(), 255);
  EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}

TEST(Text1252Test, EncodesWhatTheCodePageHas) {
  EXPECT_EQ(ToWindows1252(u','), ',');
  EXPECT_EQ(ToWindows1252(u'\u00B0'), '\xB0');
  EXPECT_EQ(ToWindows1252(u'\u00A0'), '\xA0');
  EXPECT_EQ(ToWindows1252(u'\u2019'), '\x92');
  EXPECT_EQ(ToWindows1252(u'\u20AC'), '\x80');
  EXPECT_EQ(ToWindows1252(u'\u202F'), std::nullopt);  // narrow no-break space
  EXPECT_EQ(ToWindows1252(u'\u066B'), std::nullopt);  // Arabic decimal separator
}

}  // namespace

TEST(Text1252Test, ReportSeparatorsFitTheCodePage) {
  struct Case {
    const char* locale;
    char decimal, thousands;
  };
  for (const Case& c : {Case{"C", '.', ','}, Case{"en_US", '.', ','}, Case{"de_DE", ',', '.'},
                        Case{"fr_FR", ',', '\xA0'}}) {  // French groups with a narrow no-break space
    const tNumberSeparators separators = ReportSeparators(QLocale(c.locale));
    EXPECT_EQ(separators.Decimal, c.decimal) << c.locale;
    EXPECT_EQ(separators.Thousands, c.thousands) << c.locale;
  }
}
