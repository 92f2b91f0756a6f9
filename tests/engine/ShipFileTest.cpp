// The ship file: the real format, the writer's layout, round trips, the reader's rules and
// failures, and saving without ever losing the file being replaced.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

#include "Ship.h"
#include "ShipFile.h"
#include "TestFiles.h"
#include "TestShips.h"

namespace fs = std::filesystem;

namespace {

// The expected value wherever a number in the text is beyond the range of a double. It compares
// equal to itself, so the tables can hold it beside ordinary values; a NaN cannot be checked that
// way.
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Lines joined as the writer joins them.
std::string Lines(std::initializer_list<std::string_view> lines) {
  // Every line gets its CR LF, the last one too, so the results can be joined with + into a larger
  // file, and Lines({""}) is one blank line.
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Binary mode keeps CR LF and bytes above 0x7f as given. An existing file is emptied first, and
// the temporary stream closes at the end of the statement, so the bytes can be read back by the
// next one.
void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Loads into whatever `ship` already holds, which lets tests check that a load replaces earlier
// parts and motion.
void LoadText(tShip& ship, std::string_view text) {
  std::istringstream in{std::string(text)};
  LoadShipFromStream(ship, in);
}

// Runs `action` and returns the tShipFileError it throws; fails the test when it throws none.
tShipFileError ErrorOf(const std::function<void()>& action) {
  // The error is returned as a copy, so tests can look at its message, kind and line after the
  // handler has ended. An exception of another type is not caught here and fails the test in the
  // framework.
  try {
    action();
  } catch (const tShipFileError& error) {
    return error;
  }
  ADD_FAILURE() << "no tShipFileError was thrown";
  // ADD_FAILURE does not end the test, so something must be returned: an error with an empty
  // message, which the caller's comparison then reports as well.
  return tShipFileError(tShipFileErrorKind::InputOutput, "");
}

// Sections of small hand-written files; numbers in short forms, since the reader takes any.
std::string ShipSection(int masts, int sails, std::string_view name = "Cog") {
  return Lines({"[Ship]", name, "A test ship", std::to_string(masts), std::to_string(sails)});
}
std::string HullSection(std::string_view deckLines = "0") {
  return Lines({"[Hull]", "20", "4", "2", "0.1", "1.7", "1", "0", "1000", "500", "0"}) + std::string(deckLines) + "\r\n";
}
// Two lines. This constant must stay above OneMastOneSail: the strings of one source file are
// built in the order they are written, and that one copies this one while it is being built.
const std::string RudderSection = Lines({"[Rudder]", "2"});
// Eight lines. The numbers are taken as text so that cases can pass values out of range. The
// foot's three coordinates share one line, separated by tabs, and a supporting mast of -1 means
// the mast stands on the hull.
std::string MastSection(std::string_view id, std::string_view supporting = "-1", std::string_view name = "Main") {
  return Lines({"[Mast]", id, name, "12", "0.3", "8\t0\t1", "90", supporting});
}
std::string SailSection(std::string_view kind = "Square", std::string_view mast = "0", std::string_view group = "0") {
  return Lines({"[Sail]", kind, "Main sail", mast, group, "8\t0\t12", "1", "9", "10", "9\t8.1\t7.2\t6.3"});
}
const std::string EndSection = Lines({"[End]"});
// One mast, one sail: the body most cases vary.
const std::string OneMastOneSail = ShipSection(1, 1) + HullSection() + RudderSection + MastSection("0") + SailSection();

// The number as the reader takes it from a line: without the blanks before it.
std::string_view Token(std::string_view text) { return text.substr(text.find_first_not_of(' ')); }

// Comparing bits tells -0.0 from 0.0 and lets a NaN equal itself, neither of which == does.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Half a unit of the 15th digit, widened by the rounding to 18 digits before it and by the
// conversion back to binary: the relative error of a saved and loaded double.
constexpr double FifteenDigits = 5.2e-15;

// Saved doubles come back to 15 significant digits.
void ExpectSameTo15Digits(double expected, double actual, const char* what) {
  // The difference of two infinities or of NaNs is a NaN, which would fail the comparison below,
  // so these are compared by their written text, whatever bits a NaN carries.
  if (std::isnan(expected) || std::isinf(expected)) {
    EXPECT_EQ(FormatShipFileReal(actual), FormatShipFileReal(expected)) << what;
    return;
  }
  // The bound is relative to the expected value: for an expected 0 the result must be exactly 0,
  // of either sign. It is tightest for leading digits near 1, where half a unit of the 15th digit
  // is 5e-15 of the value.
  EXPECT_LE(std::fabs(actual - expected), FifteenDigits * std::fabs(expected)) << what << ": " << expected << " vs " << actual;
}

// Nine significant digits are enough to identify any float, so the 15 digits of the file must
// bring each coordinate back exactly. A ship file holds x, y and z; w is not compared.
void ExpectSameVectorBits(const tVector& expected, const tVector& actual, const char* what) {
  EXPECT_EQ(Bits(actual.x), Bits(expected.x)) << what;
  EXPECT_EQ(Bits(actual.y), Bits(expected.y)) << what;
  EXPECT_EQ(Bits(actual.z), Bits(expected.z)) << what;
}

// Everything a ship file holds: names byte for byte, structure and part order, single fields to
// the bit, doubles to 15 digits.
void ExpectSameShipFileContents(const tShip& expected, const tShip& actual) {
  EXPECT_EQ(actual.Name, expected.Name);
  EXPECT_EQ(actual.Description, expected.Description);
  // The ASSERT keeps the comparisons below from reading through a null pointer. It leaves this
  // helper alone: the calling test goes on after a failure.
  ASSERT_EQ(static_cast<bool>(actual.Hull), static_cast<bool>(expected.Hull));
  if (expected.Hull) {
    const tHull &a = *actual.Hull, &e = *expected.Hull;
    ExpectSameTo15Digits(e.Length, a.Length, "Length");
    ExpectSameTo15Digits(e.Beam, a.Beam, "Beam");
    ExpectSameTo15Digits(e.Height, a.Height, "Height");
    ExpectSameTo15Digits(e.Thickness, a.Thickness, "Thickness");
    ExpectSameTo15Digits(e.ProfileShape, a.ProfileShape, "ProfileShape");
    ExpectSameTo15Digits(e.SternwayFactor, a.SternwayFactor, "SternwayFactor");
    ExpectSameTo15Digits(e.ExtraResistance, a.ExtraResistance, "ExtraResistance");
    ExpectSameTo15Digits(e.BallastMass, a.BallastMass, "BallastMass");
    ExpectSameTo15Digits(e.StoresMass, a.StoresMass, "StoresMass");
    ExpectSameTo15Digits(e.ArmamentMass, a.ArmamentMass, "ArmamentMass");
    // The counts must agree before the heights are indexed; the same goes for masts and sails
    // below.
    ASSERT_EQ(a.DeckCount(), e.DeckCount());
    for (int d = 0; d < e.DeckCount(); ++d)
      ExpectSameTo15Digits(e.DeckHeights[static_cast<std::size_t>(d)], a.DeckHeights[static_cast<std::size_t>(d)], "deck");
  }
  ASSERT_EQ(static_cast<bool>(actual.Rudder), static_cast<bool>(expected.Rudder));
  if (expected.Rudder) ExpectSameTo15Digits(expected.Rudder->Area, actual.Rudder->Area, "rudder Area");

  ASSERT_EQ(actual.MastCount(), expected.MastCount());
  for (std::size_t i = 0; i < expected.Masts.size(); ++i) {
    SCOPED_TRACE("mast " + std::to_string(i));
    const tMast &a = *actual.Masts[i], &e = *expected.Masts[i];
    // A mast's number is its place in the list, and the file refers to masts by that number.
    EXPECT_EQ(a.ID, static_cast<int>(i));
    EXPECT_EQ(a.Name, e.Name);
    ExpectSameTo15Digits(e.Length, a.Length, "mast Length");
    ExpectSameTo15Digits(e.Diameter, a.Diameter, "mast Diameter");
    ExpectSameVectorBits(e.Foot, a.Foot, "Foot");
    ExpectSameTo15Digits(e.AngleDeg(), a.AngleDeg(), "mast angle");
    // The two ships own different mast objects, so the supports are compared by number, with -1
    // standing for the hull as it does in the file.
    EXPECT_EQ(a.SupportingMast ? a.SupportingMast->ID : -1, e.SupportingMast ? e.SupportingMast->ID : -1);
  }
  ASSERT_EQ(actual.SailCount(), expected.SailCount());
  for (std::size_t i = 0; i < expected.Sails.size(); ++i) {
    SCOPED_TRACE("sail " + std::to_string(i));
    const tSail &a = *actual.Sails[i], &e = *expected.Sails[i];
    EXPECT_EQ(a.SailKind(), e.SailKind());
    EXPECT_EQ(a.Name, e.Name);
    // Here too the number is compared, not the pointer. Each sail must hang on a mast: there is no
    // null case as there is for a mast's support.
    EXPECT_EQ(a.Mast->ID, e.Mast->ID);
    EXPECT_EQ(a.SailGroup, e.SailGroup);
    ExpectSameVectorBits(e.Anchor, a.Anchor, "Anchor");
    EXPECT_EQ(a.ReefCount, e.ReefCount);
    ExpectSameTo15Digits(e.HeadWidth, a.HeadWidth, "HeadWidth");
    ExpectSameTo15Digits(e.FootWidth, a.FootWidth, "FootWidth");
    // The file stores four heights. The entries after them are worked out by Build from the sail's
    // height, so they need no comparison.
    for (std::size_t k = 0; k < 4; ++k) ExpectSameTo15Digits(e.Heights[k], a.Heights[k], "Heights");
  }
}

// Every byte but the line ends, so names are carried as 8-bit text whatever they hold.
std::string EveryByteButLineEnds() {
  // Gives 254 bytes, starting with NUL, so the text must be handled by its length and not as a C
  // string. The counter is an int because an unsigned char would wrap from 255 to 0 and never
  // reach 256.
  std::string text;
  for (int c = 0; c < 256; ++c)
    if (c != '\r' && c != '\n') text += static_cast<char>(c);
  return text;
}

}  // namespace

// --- The real format ---------------------------------------------------------------------------

TEST(ShipFileRealTest, WritesTheDocumentedLines) {
  // A number is a sign or a blank, one digit, the point, 14 decimals, E, the exponent's sign and
  // four exponent digits: 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23 characters.
  EXPECT_EQ(FormatShipFileReal(0.0), " 0.00000000000000E+0000");
  EXPECT_EQ(FormatShipFileReal(-12.5), "-1.25000000000000E+0001");
  EXPECT_EQ(FormatShipFileReal(0.1), " 1.00000000000000E-0001");
  EXPECT_EQ(FormatShipFileReal(0.1f), " 1.00000001490116E-0001");  // widened exactly first
}

TEST(ShipFileRealTest, RoundsTwiceSignsZeroAndSpellsNonNumbers) {
  // The two values just below 10 are neighbouring doubles on either side of the rounding limit:
  // after 14 decimals the rests are 467 and 645 thousandths of the last digit, so one is rounded
  // down and the other carries through all the nines.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {-0.0, "-0.00000000000000E+0000"},
      // 1.4156714353917549953...: 18 digits give ...175500, whose 16th digit 5 rounds up,
      // although the exact 16th digit is a 4.
      {0x1.6a697174e3933p+0, " 1.41567143539176E+0000"},
      {0x1.3fffffffffffdp+3, " 9.99999999999999E+0000"},  // 9.99999999999999467
      {0x1.3fffffffffffep+3, " 1.00000000000000E+0001"},  // 9.99999999999999645: the carry raises the exponent
      {-9.999999999999996e-100, "-1.00000000000000E-0099"},
      {123456789012345678.0, " 1.23456789012346E+0017"},
      {std::numeric_limits<double>::max(), " 1.79769313486232E+0308"},
      {std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-0324"},
      {std::numeric_limits<double>::quiet_NaN(), "                    Nan"},
      {Infinity, "                   +Inf"},
      {-Infinity, "                   -Inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatShipFileReal(c.value), c.text) << std::hexfloat << c.value;
    // The words for non-numbers are filled up with blanks on the left to the same width, for
    // example 20 blanks before Nan.
    EXPECT_EQ(FormatShipFileReal(c.value).size(), 23u);
  }
}

TEST(ShipFileRealTest, ReadsBackWhatItWrites) {
  // The fixed seed gives the same bit patterns on every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Any bit pattern: all exponents, denormals, NaNs and infinities.
    const double value = std::bit_cast<double>(random());
    // Positive numbers are written with a leading blank, which the number parser is not given:
    // Token cuts it off, as the reader does with a line.
    const std::string text = FormatShipFileReal(value);
    double back = 0.0;
    ASSERT_TRUE(ParseShipFileNumber(Token(text), back)) << text;
    if (std::isnan(value)) {
      // A NaN keeps neither its payload nor its sign in the text, so being a NaN is the whole
      // requirement.
      EXPECT_TRUE(std::isnan(back));
    } else if (std::fabs(value) <= 1.79769313486231e308) {
      // Denormals have fewer than 15 significant digits left, so the relative bound does not hold
      // for them. Their sign must still survive, as must that of zero. Values above
      // 1.79769313486231e308 skip both checks; the next test covers that end of the range.
      if (std::fabs(value) >= std::numeric_limits<double>::min()) {
        EXPECT_LE(std::fabs(back - value), FifteenDigits * std::fabs(value)) << text;
      }
      EXPECT_EQ(std::signbit(back), std::signbit(value)) << text;
    }
    // Written again, the text is the same: files are stable under save, load, save.
    EXPECT_EQ(FormatShipFileReal(back), text);

    // The low 32 bits of a new draw, so floats too take every kind of pattern. Widening to double
    // is exact and 15 digits are more than a float needs, hence the check for equal bits instead
    // of a tolerance.
    const float single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    float singleBack = 0.0f;
    ASSERT_TRUE(ParseShipFileNumber(Token(FormatShipFileReal(single)), singleBack));
    if (!std::isnan(single)) {
      EXPECT_EQ(Bits(singleBack), Bits(single)) << single;
    }
  }
}

TEST(ShipFileRealTest, TheLargestDoubleSurvivesItsRoundedForm) {
  // Rounded to 15 digits the largest double lies above it; it reads back as itself, not as an
  // infinity, while anything larger overflows.
  double value = 0.0;
  // Ordinary rounding would give an infinity: the text lies about 4.3e293 above the largest
  // double, while half a step there is only about 1e292. The parser must therefore treat this
  // rounded form as a case of its own, for both signs.
  ASSERT_TRUE(ParseShipFileNumber("1.79769313486232E+0308", value));
  EXPECT_EQ(value, std::numeric_limits<double>::max());
  ASSERT_TRUE(ParseShipFileNumber("-1.79769313486232E+0308", value));
  EXPECT_EQ(value, -std::numeric_limits<double>::max());
  // One unit more in the 15th digit is no longer the rounded form of any double, so it overflows.
  ASSERT_TRUE(ParseShipFileNumber("1.79769313486233E+0308", value));
  EXPECT_EQ(value, Infinity);
}

TEST(ShipFileRealTest, ConvertsNumberTokens) {
  // Size must be judged from digits and exponent together: 0.00001e312 looks too large by its
  // exponent but is 1e307, and 100000e-330 is 1e-325, below half the smallest denormal, so it
  // becomes 0. An exponent too long for an integer still means infinity or 0, not a malformed
  // number.
  const struct {
    const char* text;
    bool valid;
    double value;
  } reals[] = {
      {"20", true, 20.0},
      {"-1.25000000000000E+0001", true, -12.5},
      {"+3.5", true, 3.5},
      {"1.", true, 1.0},
      {".5", true, 0.5},
      {"2e3", true, 2000.0},
      {"2E-3", true, 0.002},
      {"007", true, 7.0},
      {"1e999", true, Infinity},
      {"-1e999", true, -Infinity},
      {"1e-999", true, 0.0},
      {"1e99999999999999999999", true, Infinity},
      {"0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000001",
       true, 0.0},
      {"0.001e-99999999999999999999", true, 0.0},
      {"0.00001e312", true, 1e307},
      {"100000e-330", true, 0.0},
      {"+Inf", true, Infinity},
      {"-Inf", true, -Infinity},
      {"inf", true, Infinity},
      {"20,5", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"e5", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"1.2.3", false, 0},
      {"--1", false, 0},
      {"+-1", false, 0},
      {"0x10", false, 0},
      {"1_000", false, 0},
      {"infinity", false, 0},
      {"NaNa", false, 0},
      {"20m", false, 0},
  };
  for (const auto& c : reals) {
    // A starting value that no row expects, so a parser that reports success without storing a
    // result is caught. After a failure the value is left unchecked.
    double value = -99.0;
    EXPECT_EQ(ParseShipFileNumber(c.text, value), c.valid) << '"' << c.text << '"';
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  // NaN is unequal to itself, so it cannot stand in the table, where results are compared with
  // EXPECT_EQ.
  double nan = 0.0;
  EXPECT_TRUE(ParseShipFileNumber("Nan", nan));
  EXPECT_TRUE(std::isnan(nan));
  float single = 0.0f;
  // 1e39 fits a double but exceeds the largest float, about 3.4e38. Overflow gives infinity in the
  // target's own type and counts as a valid number.
  EXPECT_TRUE(ParseShipFileNumber("1e39", single));
  EXPECT_EQ(single, std::numeric_limits<float>::infinity());

  // Integers are stricter than reals: no point, no exponent, no non-numbers, and a value beyond
  // the range is refused, since an int has no infinity to stand for it.
  const struct {
    const char* text;
    bool valid;
    int value;
  } integers[] = {
      {"0", true, 0},        {"-1", true, -1},         {"+12", true, 12},
      {"0042", true, 42},    {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int>::min()},
      {"2147483648", false, 0},  // beyond int: a clear failure, never a wrapped value
      {"-99999999999", false, 0}, {"1.5", false, 0},  {"1e3", false, 0},
      {"", false, 0},        {"-", false, 0},          {"+-1", false, 0},
      {"--1", false, 0},     {"12a", false, 0},        {"Nan", false, 0},
  };
  for (const auto& c : integers) {
    int value = -99;
    EXPECT_EQ(ParseShipFileNumber(c.text, value), c.valid) << '"' << c.text << '"';
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// --- The writer --------------------------------------------------------------------------------

TEST(ShipFileWriteTest, WritesTheDocumentedExampleByteForByte) {
  // The default ship has a hull and a rudder but neither masts nor sails. Its empty description
  // still takes a line, because the reader finds values by their order, and with 0 decks no line
  // of heights follows the count.
  tWorld world;
  tShip ship(world);
  BuildDefaultShip(ship);
  const std::string expected = Lines({
      "[Ship]", "New ship", "", "0", "0", "[Hull]",
      " 2.00000000000000E+0001", " 4.00000000000000E+0000", " 2.00000000000000E+0000",
      " 1.00000000000000E-0001", " 1.70000000000000E+0000", " 0.00000000000000E+0000",
      " 0.00000000000000E+0000", " 0.00000000000000E+0000", " 0.00000000000000E+0000",
      " 0.00000000000000E+0000", "0", "[Rudder]", " 2.00000000000000E+0000", "[End]",
  });
  EXPECT_EQ(FormatShipFile(ship), expected);

  // The process number keeps test programs that run at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("velaquin-example-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  ship.SaveToFile((folder / "New.ship").string());
  // Read as raw bytes, this shows that saving to disk adds or converts nothing, line ends
  // included.
  EXPECT_EQ(ReadBytes(folder / "New.ship"), expected);
  fs::remove_all(folder);
}

TEST(ShipFileWriteTest, LaysOutMastsSailsAndDecks) {
  tWorld world;
  tShip ship(world);
  // The input uses short forms on purpose: J for the kind, 2.5 and 3.75 without a closing tab. The
  // writer must turn them into the full word, the full number format and a tab after each height.
  LoadText(ship, ShipSection(2, 1) + HullSection("2\r\n2.5\t3.75") + RudderSection + MastSection("0") +
                     MastSection("1", "0", "Topmast") + SailSection("J", "1", "3") + EndSection);
  const std::string text = FormatShipFile(ship);
  const std::string tab = "\t";
  // Decks: the count, then every height followed by a tab.
  EXPECT_NE(text.find(Lines({"2", " 2.50000000000000E+0000\t 3.75000000000000E+0000\t", "[Rudder]"})), std::string::npos);
  // Searched for as one piece, from the second mast to the end, so the test also fixes the order:
  // masts, then sails, then [End], with nothing in between.
  EXPECT_NE(text.find(Lines({"[Mast]", "1", "Topmast", " 1.20000000000000E+0001", " 3.00000000000000E-0001",
                             " 8.00000000000000E+0000\t 0.00000000000000E+0000\t 1.00000000000000E+0000",
                             " 9.00000000000000E+0001", "0", "[Sail]", "Jib", "Main sail", "1", "3",
                             " 8.00000000000000E+0000\t 0.00000000000000E+0000\t 1.20000000000000E+0001", "1",
                             " 9.00000000000000E+0000", " 1.00000000000000E+0001",
                             " 9.00000000000000E+0000\t 8.10000000000000E+0000\t 7.20000000000000E+0000\t 6.30000000000000E+0000",
                             "[End]"})),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with("[End]\r\n"));
}

TEST(ShipFileWriteTest, RefusesWhatTheReaderCouldNotGiveBack) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  // Each row spoils a good ship in one way and gives the message for it. The limits are passed by
  // the smallest possible step: 65536 + 1 bytes, 1000 + 1 decks, group -1.
  const struct {
    const char* name;
    std::function<void(tShip&)> spoil;
    const char* message;
  } cases[] = {
      {"line feed in the ship's name", [](tShip& s) { s.Name = "Two\nlines"; },
       "The ship's name contains a line break, which a ship file cannot hold"},
      {"carriage return in a description", [](tShip& s) { s.Description = "a\rb"; },
       "The ship's description contains a line break, which a ship file cannot hold"},
      {"line break in a sail name", [](tShip& s) { s.Sails[3]->Name = "x\r\n[End]"; },
       "The name of sail 3 contains a line break, which a ship file cannot hold"},
      {"a mast name beyond the line limit", [](tShip& s) { s.Masts[2]->Name.assign(ShipFileMaxLineLength + 1, 'm'); },
       "The name of mast 2 is longer than 65536 bytes"},
      {"negative sail group", [](tShip& s) { s.Sails[0]->SailGroup = -1; },
       "Sail 0 is in group -1; a ship file holds groups 0 to 100000"},
      {"masts standing on each other", [](tShip& s) { s.Masts[1]->SupportingMast = s.Masts[3].get(); },
       "Mast 1 stands on itself through the masts it stands on"},
      {"too many decks", [](tShip& s) { s.Hull->DeckHeights.resize(ShipFileMaxDecks + 1); },
       "The ship has 1001 decks; a ship file holds at most 1000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The ship is built anew for each row, so that damage from an earlier one, such as the ring of
    // masts, cannot be reported in place of the fault under test.
    BuildThreeMaster(ship);
    ship.Description.clear();  // kept by the Clear inside the build
    c.spoil(ship);
    // The refusal comes while the text is being formed, before any file is involved.
    EXPECT_EQ(std::string(ErrorOf([&] { FormatShipFile(ship); }).what()), c.message);
  }
}

// Missing parts leave out their whole section instead of writing zeros, and the reader leaves the
// pointers null when a section does not appear.
TEST(ShipFileWriteTest, AShipWithoutHullOrRudderIsWrittenWithoutThem) {
  tWorld world;
  tShip ship(world);
  const std::string text = FormatShipFile(ship);
  EXPECT_EQ(text, Lines({"[Ship]", "New ship", "", "0", "0", "[End]"}));
  tShip back(world);
  LoadText(back, text);
  EXPECT_FALSE(back.Hull);
  EXPECT_FALSE(back.Rudder);
}

// --- Round trips -------------------------------------------------------------------------------

TEST(ShipFileRoundTripTest, GivesBackTheShipAndTheSameBytes) {
  tWorld world;
  SetWind(world, 90.0, 6.0);
  // One generator runs through all rounds, so each round gets a different ship and the whole
  // sequence repeats from run to run.
  std::mt19937 random(11);
  for (int round = 0; round < 40; ++round) {
    tShip ship(world);
    if (round == 0) {
      BuildThreeMaster(ship);
    } else {
      BuildRandomShip(ship, random);
    }
    // Awkward values: 8-bit names, decks, negative zero, every kind of reef count.
    std::uniform_real_distribution<double> uniform(-1e6, 1e6);
    // Round 0 tries all bytes a name may hold. Later names end in a blank, which would be lost if
    // the reader trimmed its lines.
    ship.Name = round == 0 ? EveryByteButLineEnds() : "Ship " + std::to_string(round) + " \xe9\xf1\xff\x80 ";
    ship.Description = "  leading and trailing blanks\t ";
    // The comparison to 15 digits accepts 0.0 for -0.0, so the lost sign would show up only in the
    // byte comparison at the end of the round.
    ship.Hull->DeckHeights = {uniform(random), -0.0, 1e-300, 3.0};
    ship.Hull->BallastMass = uniform(random);
    // The double next after 1 differs from it by about 2.2e-16. It is written as 1.00000000000000
    // and comes back as 1, within the allowed error and with the same text when written again.
    ship.Hull->ArmamentMass = std::nextafter(1.0, 2.0);
    for (auto& mast : ship.Masts) mast->Foot.y = static_cast<float>(uniform(random));
    for (std::size_t i = 0; i < ship.Sails.size(); ++i) {
      // Runs through 0, 1, 2 and 3 along the list of sails.
      ship.Sails[i]->ReefCount = static_cast<int>(i % 4);
      // The number is joined on as a separate string: digits inside the literal would be read as
      // part of the escape \xa0.
      ship.Sails[i]->Name = "Sail \x01\x7f\xa0" + std::to_string(i);
    }
    // Angles up to a million degrees must come back as they were set, not brought into one turn.
    // The ship needs at least one mast here.
    ship.Masts.front()->SetAngleDeg(uniform(random));
    ship.Step(0.2);  // motion that a load must reset

    const std::string text = FormatShipFile(ship);
    tShip back(world);
    // The target starts with a motion of its own. The file holds none, so the load itself has to
    // set velocity and position back to zero.
    back.Velocity = {3.0f, 1.0f, 0.0f, 0.0f};
    LoadText(back, text);
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameShipFileContents(ship, back);
    EXPECT_EQ(back.Velocity, NullVector);
    EXPECT_EQ(back.WorldPosition, NullVector);
    // The doubles in `back` are rounded ones, yet they must format to the same bytes, or a file
    // would change each time it is opened and saved.
    EXPECT_EQ(FormatShipFile(back), text);
  }
}

TEST(ShipFileRoundTripTest, SavingLeavesTheShipAsItWas) {
  tWorld world;
  tShip ship(world);
  BuildThreeMaster(ship);
  // Neither trim nor motion is part of a ship file. Build squares the yards, so a save that
  // rebuilt the ship would lose this angle, and the two checks after the save would show it.
  ship.Sails[4]->SetTrim(0, 0.5);
  ship.Velocity = {2.0f, 0.5f, 0.0f, 0.0f};
  const std::string before = FormatShipFile(ship);
  const fs::path file = fs::temp_directory_path() / ("velaquin-unchanged-" + std::to_string(::getpid()) + ".ship");
  ship.SaveToFile(file.string());
  EXPECT_EQ(ship.Sails[4]->Angle, 0.5);
  EXPECT_EQ(ship.Velocity, (tVector{2.0f, 0.5f, 0.0f, 0.0f}));
  EXPECT_EQ(FormatShipFile(ship), before);

  tShip back(world);
  back.LoadFromFile(file.string());
  // The comparison leaves out trim and velocity, in which the loaded ship differs from the saved
  // one.
  ExpectSameShipFileContents(ship, back);
  fs::remove(file);
}

// --- The reader: a table of small files --------------------------------------------------------

TEST(ShipFileReadTest, SmallFilesGiveTheDocumentedOutcome) {
  using tCheck = std::function<void(const tShip&)>;
  // Short names for the two kinds that the table expects. In rows that load without an error the
  // kind is not looked at.
  const auto io = tShipFileErrorKind::InputOutput;
  const auto range = tShipFileErrorKind::Range;
  // One byte over the limit; with its first character cut off it is exactly at the limit, so both
  // sides of the boundary are tested.
  const std::string huge(ShipFileMaxLineLength + 1, 'x');
  struct tCase {
    const char* name;
    std::string text;
    const char* message;  // nullptr: the file loads
    tShipFileErrorKind kind;
    tCheck check;
  };
  const tCase cases[] = {
      {"a complete file", OneMastOneSail + EndSection, nullptr, io,
       [](const tShip& s) {
         EXPECT_EQ(s.Name, "Cog");
         EXPECT_EQ(s.Description, "A test ship");
         EXPECT_EQ(s.Hull->Length, 20.0);
         EXPECT_EQ(s.Hull->StoresMass, 500.0);
         EXPECT_EQ(s.Rudder->Area, 2.0);
         EXPECT_EQ(s.Masts[0]->Name, "Main");
         EXPECT_EQ(s.Masts[0]->Foot, (tVector{8, 0, 1, 0}));
         // The angle is compared with a tolerance, unlike the other fields, because it is read
         // through a function and not from a stored field.
         EXPECT_NEAR(s.Masts[0]->AngleDeg(), 90.0, 1e-12);
         EXPECT_EQ(s.Sails[0]->SailKind(), skSquare);
         EXPECT_EQ(s.Sails[0]->Mast, s.Masts[0].get());
         EXPECT_EQ(s.Sails[0]->ReefCount, 1);
         EXPECT_EQ(s.Sails[0]->Heights[3], 6.3);
         EXPECT_GT(s.TotalMass, 0.0);  // rebuilt
       }},
      {"a blank line between sections", ShipSection(0, 0) + "\r\n" + HullSection(), "File error: unknown keyword: \"\"", io, {}},
      {"a keyword followed by a blank", Lines({"[Ship] ", "x"}), "File error: unknown keyword: \"[Ship] \"", io, {}},
      {"an unknown section", ShipSection(0, 0) + Lines({"[Deck]", "x"}), "File error: unknown keyword: \"[Deck]\"", io, {}},
      {"case matters", Lines({"[ship]", "x"}), "File error: unknown keyword: \"[ship]\"", io, {}},
      {"the first three characters of [Ship]", Lines({"[Sh", "Short", "", "0", "0"}) + HullSection(), nullptr, io,
       [](const tShip& s) { EXPECT_EQ(s.Name, "Short"); }},
      {"an opening bracket and S mean [Ship]", Lines({"[S", "Ess", "", "0", "0"}) + HullSection(), nullptr, io,
       [](const tShip& s) { EXPECT_EQ(s.Name, "Ess"); }},
      {"a lone closing bracket ends the file", ShipSection(0, 0) + Lines({"]", "[Deck]", "x"}), nullptr, io,
       [](const tShip& s) { EXPECT_FALSE(s.Hull); }},
      {"a lone opening bracket ends the file", ShipSection(0, 0) + Lines({"[", "[Deck]", "x"}), nullptr, io, {}},
      {"the bare word End ends the file", ShipSection(0, 0) + Lines({"End", "[Deck]", "x"}), nullptr, io, {}},
      {"no [End]: the file ends after the last sail", OneMastOneSail, nullptr, io,
       [](const tShip& s) { EXPECT_EQ(s.SailCount(), 1); }},
      {"a keyword on the last line is not acted on", ShipSection(0, 0) + HullSection() + "[Mast]", nullptr, io,
       [](const tShip& s) { EXPECT_TRUE(s.Hull); }},
      {"a keyword on the last line, with its line end", ShipSection(0, 0) + Lines({"[Hull]"}), nullptr, io,
       [](const tShip& s) { EXPECT_FALSE(s.Hull); }},
      {"a value followed by a unit", ShipSection(0, 0) + Lines({"[Hull]", "20 m", "4\tm"}), nullptr, io,
       [](const tShip& s) {
         // A number ends at the first blank or tab and the rest of its line is dropped, so the
         // unit does no harm and the next value comes from the next line. A comma is no such end,
         // which is why the next row fails.
         EXPECT_EQ(s.Hull->Length, 20.0);
         EXPECT_EQ(s.Hull->Beam, 4.0);
       }},
      {"a decimal comma", ShipSection(0, 0) + Lines({"[Hull]", "20,5", "4"}), "Invalid numeric input", io, {}},
      {"values missing at the end read as 0 and empty text", ShipSection(1, 1) + MastSection("0") + Lines({"[Sail]", "Gaff"}),
       nullptr, io,
       [](const tShip& s) {
         EXPECT_EQ(s.Sails[0]->SailKind(), skGaff);
         EXPECT_EQ(s.Sails[0]->Name, "Gaff  1 on Main");  // empty, then named by Build
         // The missing mast number reads as 0 like any other missing value, and 0 is a valid mast
         // here because the ship declares one.
         EXPECT_EQ(s.Sails[0]->Mast, s.Masts[0].get());
         EXPECT_EQ(s.Sails[0]->Heights[0], 0.0);
       }},
      {"a hull cut short", ShipSection(0, 0) + Lines({"[Hull]", "20", "4"}), nullptr, io,
       [](const tShip& s) {
         EXPECT_EQ(s.Hull->Beam, 4.0);
         // Values after the end of the file become 0 without an error. A missing deck height, in
         // contrast, is refused, because the count before it has promised it.
         EXPECT_EQ(s.Hull->Height, 0.0);
         EXPECT_EQ(s.Hull->ProfileShape, 0.0);
       }},
      {"values of one line on separate lines", ShipSection(1, 0) + Lines({"[Mast]", "0", "M", "12", "0.3", "8", "0", "1 x", "80", "-1"}),
       nullptr, io, [](const tShip& s) { EXPECT_EQ(s.Masts[0]->Foot, (tVector{8, 0, 1, 0})); }},
      {"a deck height missing", ShipSection(0, 0) + HullSection("3") + RudderSection, "In part [Hull] a deck height is missing", io, {}},
      {"deck heights on separate lines", ShipSection(0, 0) + HullSection("2\r\n1.5\r\n3.5\t") + RudderSection, nullptr, io,
       [](const tShip& s) { EXPECT_EQ(s.Hull->DeckHeights, (std::vector<double>{1.5, 3.5})); }},
      {"a lone carriage return inside numbers is dropped", ShipSection(0, 0) + HullSection("2\r\n1\r.5\t3\r5\r") + RudderSection,
       nullptr, io, [](const tShip& s) { EXPECT_EQ(s.Hull->DeckHeights, (std::vector<double>{1.5, 35})); }},
      {"a ship without decks", ShipSection(0, 0) + HullSection("0") + RudderSection, nullptr, io,
       [](const tShip& s) {
         // With a count of 0 the reader must not look for heights, or it would take the [Rudder]
         // line for a number.
         EXPECT_EQ(s.Hull->DeckCount(), 0);
         EXPECT_TRUE(s.Rudder);
       }},
      {"a mast number out of range", ShipSection(2, 0) + MastSection("0") + MastSection("2"), "Mast ID out of range (2)", range, {}},
      {"a negative mast number", ShipSection(2, 0) + MastSection("-1"), "Mast ID out of range (-1)", range, {}},
      {"a supporting mast out of range", ShipSection(2, 0) + MastSection("0", "2"),
       "Supporting mast ID is out of range for mast (2)", range, {}},
      {"any negative supporting mast stands on the hull", ShipSection(2, 0) + MastSection("0", "-7") + MastSection("1", "0"),
       nullptr, io,
       [](const tShip& s) {
         // Below zero any number means the hull, for a mast. A sail has no such choice: its rows
         // further down expect an error for -1.
         EXPECT_EQ(s.Masts[0]->SupportingMast, nullptr);
         EXPECT_EQ(s.Masts[1]->SupportingMast, s.Masts[0].get());
       }},
      {"a mast standing on a mast read later", ShipSection(2, 0) + MastSection("1", "0") + MastSection("0"), nullptr, io,
       [](const tShip& s) { EXPECT_EQ(s.Masts[1]->SupportingMast, s.Masts[0].get()); }},
      {"a sail's mast out of range", ShipSection(1, 1) + MastSection("0") + SailSection("Square", "1"),
       "Supporting mast ID is out of range for mast (1)", range, {}},
      {"a sail's negative mast", ShipSection(1, 1) + MastSection("0") + SailSection("Square", "-1"),
       "Supporting mast ID is out of range for mast (-1)", range, {}},
      {"masts missing", ShipSection(3, 0) + MastSection("0") + MastSection("1"), "1 masts are missing", io, {}},
      {"masts missing, counted only when the file has been read", ShipSection(3, 0) + MastSection("0") + Lines({"[Deck]", "x"}),
       "File error: unknown keyword: \"[Deck]\"", io, {}},
      {"sails missing", ShipSection(1, 3) + MastSection("0") + SailSection(), "2 sails are missing", io, {}},
      {"masts are checked before sails", ShipSection(2, 2) + MastSection("0") + SailSection(), "1 masts are missing", io, {}},
      {"mast sections are counted, not mast numbers", ShipSection(2, 0) + MastSection("0") + MastSection("0", "-1", "Again"),
       nullptr, io, [](const tShip& s) { EXPECT_EQ(s.Masts[0]->Name, "Again"); }},
      {"sail kinds by their first letters",
       ShipSection(1, 6) + MastSection("0") + SailSection("C") + SailSection("S") + SailSection("St") + SailSection("G") +
           SailSection("L") + SailSection("J"),
       nullptr, io,
       [](const tShip& s) {
         // The six sails are given in the order of the kind numbers. S alone is a square sail and
         // St a staysail, but a wrong letter after the S, as in Spritsail, is refused.
         for (int k = 0; k < SailKindCount; ++k) EXPECT_EQ(s.Sails[static_cast<std::size_t>(k)]->SailKind(), k);
       }},
      {"an unknown sail kind", ShipSection(1, 1) + MastSection("0") + SailSection("Spritsail"),
       "Line 15: unknown sail kind \"Spritsail\"", io, {}},
      {"an empty sail kind", ShipSection(1, 1) + MastSection("0") + SailSection(""), "Line 15: unknown sail kind \"\"", io, {}},
      {"more sail sections than declared", OneMastOneSail + SailSection(),
       "Line 38: more [Sail] sections than the 1 sails the ship declares", range, {}},
      {"a mast section before the ship section", MastSection("0") + ShipSection(1, 0),
       "Line 1: a [Mast] section before the [Ship] section", io, {}},
      {"a sail section before the ship section", HullSection() + SailSection() + ShipSection(1, 1),
       "Line 13: a [Sail] section before the [Ship] section", io, {}},
      {"a second ship section", OneMastOneSail + ShipSection(1, 1), "Line 38: a second [Ship] section", io, {}},
      {"a negative sail group", ShipSection(1, 1) + MastSection("0") + SailSection("Square", "0", "-1"),
       "Line 18: sail group -1 is out of range (0 to 100000)", range, {}},
      {"an absurd sail group", ShipSection(1, 1) + MastSection("0") + SailSection("Square", "0", "2000000000"),
       "Line 18: sail group 2000000000 is out of range (0 to 100000)", range, {}},
      {"the largest sail group", ShipSection(1, 1) + MastSection("0") + SailSection("Square", "0", "100000"), nullptr, io,
       [](const tShip& s) { EXPECT_EQ(s.SailGroups.size(), 100001u); }},
      {"a negative mast count", ShipSection(-1, 0), "Line 4: the ship declares -1 masts; a ship file allows 0 to 1000", range, {}},
      {"two billion masts", ShipSection(2000000000, 0),
       "Line 4: the ship declares 2000000000 masts; a ship file allows 0 to 1000", range, {}},
      {"a negative sail count", ShipSection(0, -5), "Line 5: the ship declares -5 sails; a ship file allows 0 to 10000", range, {}},
      {"too many sails", ShipSection(0, 10001), "Line 5: the ship declares 10001 sails; a ship file allows 0 to 10000", range, {}},
      {"a billion decks", ShipSection(0, 0) + HullSection("1000000000"),
       "Line 17: the hull declares 1000000000 decks; a ship file allows 0 to 1000", range, {}},
      {"a negative deck count", ShipSection(0, 0) + HullSection("-3"),
       "Line 17: the hull declares -3 decks; a ship file allows 0 to 1000", range, {}},
      {"an integer beyond int", Lines({"[Ship]", "x", "", "99999999999", "0"}), "Invalid numeric input", io, {}},
      {"a real where an integer belongs", Lines({"[Ship]", "x", "", "1.5", "0"}), "Invalid numeric input", io, {}},
      {"the writer's non-numbers read back", ShipSection(0, 0) + Lines({"[Hull]", "                    Nan", "+Inf", "-Inf"}),
       nullptr, io,
       [](const tShip& s) {
         // The blanks that the writer puts before Nan must be skipped by the reader itself here,
         // since this text does not pass through Token.
         EXPECT_TRUE(std::isnan(s.Hull->Length));
         EXPECT_EQ(s.Hull->Beam, Infinity);
         EXPECT_EQ(s.Hull->Height, -Infinity);
       }},
      {"masts standing on each other", ShipSection(2, 0) + MastSection("0", "1") + MastSection("1", "0"),
       "Mast 0 stands on itself through the masts it stands on", range, {}},
      {"a mast standing on itself", ShipSection(1, 0) + MastSection("0", "0"),
       "Mast 0 stands on itself through the masts it stands on", range, {}},
      {"line feeds alone end lines; lone carriage returns are dropped",
       "[Ship]\nA\rB\n\n0\n0\n[Hull]\n20\r\r\n", nullptr, io,
       [](const tShip& s) {
         // Dropped means joined, not replaced: A and B come together without a gap, and the two
         // carriage returns after 20 leave a plain number.
         EXPECT_EQ(s.Name, "AB");
         EXPECT_EQ(s.Hull->Length, 20.0);
       }},
      {"8-bit names byte for byte", ShipSection(0, 0, "Ni\xf1" "a \x80\xff\x01"), nullptr, io,
       [](const tShip& s) { EXPECT_EQ(s.Name, "Ni\xf1" "a \x80\xff\x01"); }},
      {"a NUL inside a name", ShipSection(0, 0, std::string_view("a\0b", 3)), nullptr, io,
       [](const tShip& s) { EXPECT_EQ(s.Name, std::string("a\0b", 3)); }},
      {"a text line beyond the limit", Lines({"[Ship]", huge}), "Line 2 is longer than 65536 bytes", io, {}},
      {"a keyword line without end beyond the limit", huge, "Line 1 is longer than 65536 bytes", io, {}},
      {"a text line at the limit", ShipSection(0, 0, huge.substr(1)), nullptr, io,
       [](const tShip& s) { EXPECT_EQ(s.Name.size(), ShipFileMaxLineLength); }},
      {"anything after a value is skipped, however long", ShipSection(0, 0) + Lines({"[Hull]", "20 " + huge + huge, "4"}),
       nullptr, io, [](const tShip& s) { EXPECT_EQ(s.Hull->Beam, 4.0); }},
      {"a real takes at most 64 characters", ShipSection(0, 0) + Lines({"[Hull]", "1." + std::string(70, '0') + "5", "4"}),
       nullptr, io, [](const tShip& s) { EXPECT_EQ(s.Hull->Length, 1.0); }},
      {"a control character where a number belongs", ShipSection(0, 0) + Lines({"[Hull]", "\x01" "20"}),
       "Invalid numeric input", io, {}},
      {"an empty file", "", nullptr, io,
       [](const tShip& s) {
         // Without a [Ship] section nothing replaces the name set before the load, and an empty
         // text is not an error.
         EXPECT_EQ(s.Name, "Before");
         EXPECT_FALSE(s.Hull);
       }},
  };
  tWorld world;
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new ship for each row, so nothing read by one row can satisfy the check of the next.
    tShip ship(world);
    ship.Name = "Before";
    std::istringstream in(c.text);
    if (!c.message) {
      ASSERT_NO_THROW(LoadShipFromStream(ship, in));
      // Some rows carry no check: for them it is enough that the load does not throw. Calling an
      // empty std::function would throw.
      if (c.check) c.check(ship);
      continue;
    }
    const tShipFileError error = ErrorOf([&] { LoadShipFromStream(ship, in); });
    EXPECT_EQ(std::string(error.what()), c.message);
    EXPECT_EQ(error.Kind(), c.kind);
  }
}

// The line goes beside the message into an error box; a fault of the whole file has none.
TEST(ShipFileReadTest, AFaultInTheContentNamesItsLine) {
  const std::string huge(ShipFileMaxLineLength + 1, 'x');
  const struct {
    const char* name;
    std::string text;
    int line;
  } cases[] = {
      {"an unknown section after the ship", ShipSection(0, 0) + Lines({"[Deck]", "x"}), 6},
      {"a decimal comma in the hull's second value", ShipSection(0, 0) + Lines({"[Hull]", "20", "4,5"}), 8},
      {"a text line beyond the limit", Lines({"[Ship]", huge}), 2},
      {"a second ship section", ShipSection(0, 0) + ShipSection(0, 0), 6},
      {"masts missing at the end", ShipSection(1, 0) + EndSection, 0},
  };
  tWorld world;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tShip ship(world);
    std::istringstream in(c.text);
    EXPECT_EQ(ErrorOf([&] { LoadShipFromStream(ship, in); }).Line(), c.line);
  }
}

TEST(ShipFileReadTest, AFailedLoadLeavesAnEmptyShipThatStillWorks) {
  tWorld world;
  SetWind(world, 90.0, 8.0);
  // The ship is full and moving before the load, so the checks below show that the old parts go as
  // well as those half read.
  tShip ship(world);
  BuildThreeMaster(ship);
  ship.Velocity = {4.0f, 0.0f, 0.0f, 0.0f};
  // Read far enough to have a hull, masts and a sail before the end checks fail.
  const tShipFileError error =
      ErrorOf([&] { LoadText(ship, ShipSection(2, 3, "Half read") + HullSection() + RudderSection + MastSection("0") +
                                       MastSection("1", "0") + SailSection()); });
  // Both declared masts are there but one sail of three, so the fault is found after all the text
  // has been read and parts have been built from it.
  EXPECT_STREQ(error.what(), "2 sails are missing");
  // Name and description stay as far as they were read; everything built from the sections is
  // taken away again.
  EXPECT_EQ(ship.Name, "Half read");
  EXPECT_EQ(ship.Description, "A test ship");
  EXPECT_FALSE(ship.Hull);
  EXPECT_FALSE(ship.Rudder);
  EXPECT_EQ(ship.MastCount(), 0);
  EXPECT_EQ(ship.SailCount(), 0);
  // The groups and sorted lists hold pointers to the sails, so they must be emptied together with
  // them or they would point at freed objects.
  EXPECT_TRUE(ship.SailGroups.empty());
  EXPECT_TRUE(ship.SailsAscendingX.empty());
  EXPECT_EQ(ship.Velocity, NullVector);
  // Every engine operation accepts it.
  ship.Rebuild();
  ship.RefreshGeometry();
  ship.AssignSailGroups();
  ship.GetVelicCentre();
  // The steps run in a wind of 8 with no hull, rudder, mast or sail, so the engine has to check
  // for each of them.
  for (int i = 0; i < 5; ++i) ship.Step(0.1);
  EXPECT_NO_THROW(FormatShipFile(ship));
}

// --- Files on the disk -------------------------------------------------------------------------

namespace {

// Gives each disk test a folder of its own and a three-masted ship to save. Because the folder
// starts empty, a test can list it afterwards and prove that no temporary file stayed behind.
struct ShipFileDiskFixture : testing::Test {
  tWorld world;
  tShip ship{world};
  fs::path folder;

  void SetUp() override {
    // Process number and test name together keep tests apart, both within one program and between
    // programs running side by side.
    folder = fs::temp_directory_path() /
             ("velaquin-shipfile-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process numbers are used again by the system, so a folder left by an interrupted run could
    // have the same name.
    fs::remove_all(folder);
    fs::create_directories(folder);
    BuildThreeMaster(ship);
  }
  void TearDown() override {
    std::error_code ignored;
    // A test may have made the folder read-only, and the entries of such a folder cannot be
    // deleted by an ordinary user. The write permission has to come back before the removal.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder, ignored);
  }

  std::vector<std::string> FolderEntries(const fs::path& where) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(where)) names.push_back(entry.path().filename().string());
    // The system lists a folder in no fixed order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

TEST_F(ShipFileDiskFixture, SaveReplacesTheFileAndKeepsItsPermissions) {
  const fs::path target = folder / "Ship.ship";
  WriteBytes(target, "old contents");
  // Read and write for the owner, read for the group. Saving goes through a new temporary file
  // that takes the old one's place, so these permissions survive only if they are carried over to
  // it.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ship.SaveToFile(target.string());
  EXPECT_EQ(ReadBytes(target), FormatShipFile(ship));
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"Ship.ship"});  // no temporary file left

  tShip back(world);
  back.LoadFromFile(target.string());
  ExpectSameShipFileContents(ship, back);
}

TEST_F(ShipFileDiskFixture, AFailingSaveLeavesTheOldFileIntact) {
  const fs::path target = folder / "Ship.ship";
  const std::string old = "the user's only copy";
  // Each row makes one step of the save fail with a system error number. Together they cover a
  // failure before the temporary file exists, while it is being filled, and at the last moment
  // before it takes the target's name.
  const struct {
    tSaveStep step;
    int error;
    const char* message;
  } cases[] = {
      {tSaveStep::CreateTemporary, EACCES, "File access denied"},
      {tSaveStep::Write, ENOSPC, "Disk full"},
      {tSaveStep::Write, EDQUOT, "Disk full"},
      {tSaveStep::Sync, EIO, "I/O error 5"},
      {tSaveStep::Close, ENOSPC, "Disk full"},
      {tSaveStep::Rename, EPERM, "File access denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Written anew for each row, so a row that damaged the file cannot affect the next one.
    WriteBytes(target, old);
    const tShipFileError error = ErrorOf([&] {
      // The function passed in is asked at each step; 0 lets the step go on and any other number
      // is taken as that step's error. This gives a full disk or a denied rename without needing
      // one.
      WriteFileAtomically(target.string(), FormatShipFile(ship), [&](tSaveStep step) { return step == c.step ? c.error : 0; });
    });
    EXPECT_STREQ(error.what(), c.message);
    EXPECT_EQ(error.Kind(), tShipFileErrorKind::InputOutput);
    // The target must keep its contents up to the rename, and the temporary file must be gone
    // after a failure at any of these steps.
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"Ship.ship"});
  }
}

TEST_F(ShipFileDiskFixture, UnwritableTargetsReportTheSystemsMessage) {
  const fs::path existing = folder / "Existing.ship";
  WriteBytes(existing, "kept");
  fs::create_directory(folder / "Folder.ship");
  // The long name exceeds the 255 bytes that common file systems allow for one name. The last path
  // holds a NUL byte: passed on as a C string it would end at "a" and the ship would land in a
  // file of that name, so it must be refused beforehand.
  const struct {
    fs::path target;
    const char* message;
  } cases[] = {
      {folder / "no such folder" / "Ship.ship", "File not found"},
      {existing / "Ship.ship", "Path not found"},  // through a regular file
      {folder / "Folder.ship", "File access denied"},
      {folder / (std::string(300, 'n') + ".ship"), "Invalid filename"},
      {fs::path(std::string((folder / "a").string() + std::string(1, '\0') + "b.ship")), "Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target.string());
    EXPECT_STREQ(ErrorOf([&] { ship.SaveToFile(c.target.string()); }).what(), c.message);
  }
  EXPECT_EQ(ReadBytes(existing), "kept");
  EXPECT_TRUE(fs::is_directory(folder / "Folder.ship"));
  // The list proves that neither a temporary file nor the shortened name "a" was created.
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"Existing.ship", "Folder.ship"}));
}

// The message of saving `ship` to `target`. The superuser writes into read-only folders, so it
// saves as the unprivileged user "nobody" in a child process instead.
std::string SaveMessageAsOrdinaryUser(const tShip& ship, const fs::path& target) {
  // Returns text in both cases, so the result can be sent through a pipe; an exception could not
  // leave the child process.
  auto save = [&]() -> std::string {
    try {
      ship.SaveToFile(target.string());
      return "saved";
    } catch (const tShipFileError& error) {
      return error.what();
    }
  };
  // An ordinary user is stopped by the folder's permissions already, so no second process is
  // needed.
  if (::geteuid() != 0) return save();
  int ends[2];
  // The pipe must exist before the fork, so that both processes hold its ends.
  if (::pipe(ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    constexpr uid_t nobody = 65534;
    // The group is changed first: once the user is changed, the process no longer has the right to
    // change its group. The save runs only if both changes succeed, since as superuser it would
    // simply go through.
    const std::string message = ::setgid(nobody) == 0 && ::setuid(nobody) == 0 ? save() : "cannot drop privileges";
    // The message is short enough to fit into the pipe at once. The child then leaves through
    // _exit, so that it neither runs the test program's cleanup nor goes on with the remaining
    // tests.
    [[maybe_unused]] const ssize_t written = ::write(ends[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string message;
  char buffer[256];
  // The loop ends when no process holds the writing end any more. That is why the parent closes
  // its own copy first; with it open, read would wait forever after the child has gone.
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
  ::close(ends[0]);
  ::waitpid(child, nullptr, 0);
  return message;
}

TEST_F(ShipFileDiskFixture, AReadOnlyFolderKeepsItsFile) {
  const fs::path target = folder / "Ship.ship";
  WriteBytes(target, "kept");
  // Others keep the right to read and enter the folder, so the unprivileged user reaches it and is
  // denied just the creation of a new file. The file's own permissions do not matter, since a save
  // does not write into it.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(SaveMessageAsOrdinaryUser(ship, target), "File access denied");
  EXPECT_EQ(ReadBytes(target), "kept");
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"Ship.ship"});
}

TEST_F(ShipFileDiskFixture, RefusedShipsLeaveTheFileUntouched) {
  const fs::path target = folder / "Ship.ship";
  WriteBytes(target, "kept");
  // A ship the writer refuses: the text has to be complete before the save touches the folder, so
  // there is neither a changed target nor a temporary file.
  ship.Sails[0]->Name = "two\nlines";
  EXPECT_THROW(ship.SaveToFile(target.string()), tShipFileError);
  EXPECT_EQ(ReadBytes(target), "kept");
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"Ship.ship"});
}

TEST_F(ShipFileDiskFixture, SavingThroughALinkReplacesTheLinkedFile) {
  fs::create_directory(folder / "real");
  const fs::path real = folder / "real" / "Ship.ship";
  WriteBytes(real, "old");
  fs::create_symlink(real, folder / "Link.ship");
  ship.SaveToFile((folder / "Link.ship").string());
  // A rename onto the link's own path would put a regular file in place of the link and leave the
  // real file old. The save must follow the link first and replace the file it leads to.
  EXPECT_TRUE(fs::is_symlink(folder / "Link.ship"));
  EXPECT_EQ(ReadBytes(real), FormatShipFile(ship));
}

TEST_F(ShipFileDiskFixture, LoadingWhatIsNotAShipFileFailsCleanly) {
  // Opening a pipe for reading waits until someone opens it for writing, which nobody does here.
  // The kind of file has to be checked without such a wait.
  ASSERT_EQ(::mkfifo((folder / "Pipe.ship").c_str(), 0600), 0);
  // The length 15 keeps the NUL inside the last name: 10 characters, the NUL and 4 more. Without
  // the length the string would end at Knorr.ship and hide what is being tested.
  const struct {
    fs::path source;
    const char* message;
  } cases[] = {
      {folder / "Missing.ship", "File not found"},
      {folder, "File access denied"},                    // a folder
      {folder / "Pipe.ship", "File access denied"},      // would block the program
      {fs::path("/dev/zero"), "File access denied"},     // would never end
      {fs::path(std::string("Knorr.ship\0.txt", 15)), "Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source.string());
    ship.Name = "Kept";
    const tShipFileError error = ErrorOf([&] { ship.LoadFromFile(c.source.string()); });
    EXPECT_STREQ(error.what(), c.message);
    EXPECT_EQ(error.Kind(), tShipFileErrorKind::InputOutput);
    // The name stays because no [Ship] section was read, but hull and masts are gone even though
    // the file could not be opened. The first row shows this, as it starts with the three-master
    // from SetUp; later rows start with the emptied ship.
    EXPECT_EQ(ship.Name, "Kept");
    EXPECT_FALSE(ship.Hull);
    EXPECT_EQ(ship.MastCount(), 0);
  }
}

TEST(ShipFileErrorTest, MapsSystemErrorNumbersToTheStandardMessages) {
  // Several system errors share one message, and a number without a message of its own is shown as
  // it is. The expected 5 and 18 are the values of EIO and EXDEV on Linux.
  const struct {
    int error;
    const char* message;
  } cases[] = {
      {ENOENT, "File not found"},     {ENOTDIR, "Path not found"},         {EMFILE, "Too many open files"},
      {EACCES, "File access denied"}, {EPERM, "File access denied"},       {EROFS, "File access denied"},
      {EISDIR, "File access denied"}, {ENAMETOOLONG, "Invalid filename"},  {EINVAL, "Invalid filename"},
      {ENOSPC, "Disk full"},          {EFBIG, "Disk full"},                {EIO, "I/O error 5"},
      {EXDEV, "I/O error 18"},
  };
  for (const auto& c : cases) EXPECT_EQ(IoErrorMessage(c.error), c.message) << c.error;
}
