// The .ship file reader and writer.
//
//   Errors     system error messages, the mast-ring check shared by reader and writer
//   Numbers    the 23-character real and the number parsers
//   Reading    tShipFileReader: lines, values, keywords, sections, end checks
//   Writing    FormatShipFile
//   Files      LoadFromFile, SaveToFile (the system calls are PosixFile.cpp's)

#include "ShipFile.h"

#include "Format.h"
#include "PosixFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <limits>
#include <memory>
#include <sstream>
#include <streambuf>
#include <unordered_map>
#include <vector>

#include "Ship.h"

// --- Errors ------------------------------------------------------------------------------------

namespace {

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

// The index of a mast whose supporting masts lead back to itself, or -1. The editor walks
// these chains recursively, so a ring must never get into a ship from a file.
int FindMastRing(const tShip& ship) {
  const std::size_t count = ship.Masts.size();
  for (std::size_t i = 0; i < count; ++i) {
    const tMast* mast = ship.Masts[i].get();
    // A chain longer than the mast count must repeat a mast.
    for (std::size_t steps = 0; mast && steps <= count; ++steps) {
      mast = mast->SupportingMast;
      if (mast == ship.Masts[i].get()) return static_cast<int>(i);
    }
  }
  return -1;
}

std::string MastRingMessage(int mast) {
  return Printf("Mast %d stands on itself through the masts it stands on", mast);
}

}  // namespace

std::string IoErrorMessage(int errorNumber) {
  switch (errorNumber) {
    case ENOENT: return "File not found";
    case ENOTDIR: return "Path not found";
    case EMFILE:
    case ENFILE: return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return "File access denied";
    case ENAMETOOLONG:
    case EINVAL: return "Invalid filename";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "Disk full";
    default: return Printf("I/O error %d", errorNumber);
  }
}

// --- Numbers -----------------------------------------------------------------------------------

std::string FormatShipFileReal(double value) {
  constexpr std::size_t width = 23;
  if (std::isnan(value)) return std::string(width - 3, ' ') + "Nan";
  if (std::isinf(value)) return std::string(width - 4, ' ') + (value > 0 ? "+Inf" : "-Inf");

  // 18 significant digits, then the 15th digit rounded by the 16th.
  tDecimal decimal = ToDecimal(value);
  RoundDigits(decimal, 15);
  const std::string& digits = decimal.Digits;
  const int exponent = decimal.Exponent;

  std::string text;
  text.reserve(width);
  text += decimal.Negative ? '-' : ' ';
  text += digits[0];
  text += '.';
  text.append(digits, 1, 14);
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  text.append(4 - magnitude.size(), '0');
  text += magnitude;
  return text;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

// Digits with an optional "." and digits (at least one digit in all), then an optional exponent
// letter, optional sign and digits.
bool IsUnsignedRealText(std::string_view text) {
  std::size_t i = 0, digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == start) return false;
  }
  return i == text.size();
}

// Whether a real text that is not zero stands for a value below 1: the power of ten of its
// leading digit is negative. Exponents are saturated far beyond any range.
bool IsBelowOne(std::string_view text) {
  const std::size_t exponentAt = std::min(text.find_first_of("eE"), text.size());
  const std::string_view mantissa = text.substr(0, exponentAt);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t leading = mantissa.find_first_of("123456789");
  long long power = leading < point ? static_cast<long long>(point - leading) - 1 : -static_cast<long long>(leading - point);
  if (exponentAt < text.size()) {
    std::string_view exponent = text.substr(exponentAt + 1);
    const bool negative = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) exponent.remove_prefix(1);
    long long magnitude = 0;
    for (char c : exponent) magnitude = std::min(magnitude * 10 + (c - '0'), 1000000000LL);
    power += negative ? -magnitude : magnitude;
  }
  return power < 0;
}

// The value of a real text of 1 or more in the widest type; infinite beyond even that.
long double LongDouble(std::string_view text) {
  long double value = 0.0L;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
    return std::numeric_limits<long double>::infinity();
  return value;
}

// The largest finite value as the writer writes it, without the sign column.
template <class tReal>
std::string LargestWritten() {
  return FormatShipFileReal(static_cast<double>(std::numeric_limits<tReal>::max())).substr(1);
}

template <class tReal>
bool ParseReal(std::string_view text, tReal& value) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  tReal magnitude;
  if (EqualsIgnoringCase(text, "nan")) {
    value = std::numeric_limits<tReal>::quiet_NaN();
    return true;
  }
  if (EqualsIgnoringCase(text, "inf")) {
    magnitude = std::numeric_limits<tReal>::infinity();
  } else {
    if (!IsUnsignedRealText(text)) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error == std::errc::result_out_of_range) {
      // Too small is zero. Too large is infinite, except the writer's own rounding of the
      // largest finite value (a double's largest value written to 15 digits lies above it).
      if (IsBelowOne(text))
        magnitude = tReal(0);
      else if (LongDouble(text) > LongDouble(LargestWritten<tReal>()))
        magnitude = std::numeric_limits<tReal>::infinity();
      else
        magnitude = std::numeric_limits<tReal>::max();
    } else if (error != std::errc() || end != text.data() + text.size()) {
      return false;
    }
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool ParseShipFileNumber(std::string_view text, double& value) { return ParseReal(text, value); }

bool ParseShipFileNumber(std::string_view text, float& value) { return ParseReal(text, value); }

bool ParseShipFileNumber(std::string_view text, int& value) {
  // One sign at most; from_chars takes the minus itself but not the plus.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  const std::string_view digits = !plus && !text.empty() && text.front() == '-' ? text.substr(1) : text;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return false;
  int result = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), result).ec != std::errc()) return false;  // beyond int
  value = result;
  return true;
}

// --- Reading -----------------------------------------------------------------------------------

namespace {

using tTraits = std::char_traits<char>;

constexpr std::size_t MaxRealLength = 64;     // characters of one real
constexpr std::size_t MaxIntegerLength = 32;  // characters of one integer

constexpr std::array<std::string_view, 5> SectionKeywords = {"[Ship]", "[Hull]", "[Rudder]", "[Mast]", "[Sail]"};
enum tSection { sShip, sHull, sRudder, sMast, sSail };

// A line matches "[End]" when it is a non-empty part of it, so "End" and a lone bracket end the file.
bool MatchesEnd(std::string_view line) { return !line.empty() && std::string_view("[End]").find(line) != std::string_view::npos; }

// A line matches a keyword or a sail kind name when that word begins with the whole line.
bool MatchesWord(std::string_view word, std::string_view line) { return !line.empty() && word.starts_with(line); }

int MatchSection(std::string_view line) {
  for (std::size_t k = 0; k < SectionKeywords.size(); ++k)
    if (MatchesWord(SectionKeywords[k], line)) return static_cast<int>(k);
  return -1;
}

int MatchSailKind(std::string_view line) {
  for (std::size_t k = 0; k < SailKindNames.size(); ++k)
    if (MatchesWord(SailKindNames[k], line)) return static_cast<int>(k);
  return -1;
}

class tShipFileReader {
 public:
  tShipFileReader(tShip& ship, std::streambuf& buffer) : Ship(ship), Buffer(buffer) {}

  void Read() {
    int keywordLine = LineNumber;
    std::string keyword = ReadText();
    // A keyword on the last line is not acted on: the file counts as ended.
    while (!AtEnd() && !MatchesEnd(keyword)) {
      switch (MatchSection(keyword)) {
        case sShip: ReadShipSection(keywordLine); break;
        case sHull: ReadHullSection(); break;
        case sRudder: ReadRudderSection(); break;
        case sMast: ReadMastSection(keywordLine); break;
        case sSail: ReadSailSection(keywordLine); break;
        default: Fail(tShipFileErrorKind::InputOutput, "File error: unknown keyword: \"" + keyword + "\"", keywordLine);
      }
      keywordLine = LineNumber;
      keyword = ReadText();
    }

    if (MastsRead < DeclaredMasts)
      Fail(tShipFileErrorKind::InputOutput, Printf("%i masts are missing", DeclaredMasts - MastsRead), 0);
    if (SailsRead < DeclaredSails)
      Fail(tShipFileErrorKind::InputOutput, Printf("%i sails are missing", DeclaredSails - SailsRead), 0);
    if (const int mast = FindMastRing(Ship); mast >= 0) Fail(tShipFileErrorKind::Range, MastRingMessage(mast), 0);
  }

 private:
  // `line`: where the fault is; 0 for a fault of the whole file.
  [[noreturn]] static void Fail(tShipFileErrorKind kind, const std::string& message, int line) {
    throw tShipFileError(kind, message, line);
  }
  static std::string At(int line) { return Printf("Line %d: ", line); }

  // --- Lines and values

  bool AtEnd() { return tTraits::eq_int_type(Buffer.sgetc(), tTraits::eof()); }

  // The rest of the current line without its end; carriage returns are dropped. Moves to the next line.
  std::string ReadText() {
    std::string text;
    const int line = LineNumber;
    for (int c = Buffer.sbumpc(); !tTraits::eq_int_type(c, tTraits::eof()); c = Buffer.sbumpc()) {
      if (c == '\n') {
        ++LineNumber;
        break;
      }
      if (c == '\r') continue;
      // Bounded, so that a file without line ends cannot exhaust the memory.
      if (text.size() >= ShipFileMaxLineLength)
        Fail(tShipFileErrorKind::InputOutput, Printf("Line %d is longer than %zu bytes", line, ShipFileMaxLineLength), line);
      text += tTraits::to_char_type(c);
    }
    return text;
  }

  void NextLine() {
    for (int c = Buffer.sbumpc(); !tTraits::eq_int_type(c, tTraits::eof()); c = Buffer.sbumpc()) {
      if (c == '\n') {
        ++LineNumber;
        return;
      }
    }
  }

  // Skips blanks, tabs and line ends, then takes the characters above the blank, at most
  // `maxLength`, into Token, dropping carriage returns that do not end a line. False at the end of the file.
  bool ReadToken(std::size_t maxLength) {
    Token.clear();
    for (;;) {
      const int c = Buffer.sgetc();
      if (tTraits::eq_int_type(c, tTraits::eof())) return false;
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
      if (c == '\n') ++LineNumber;
      Buffer.sbumpc();
    }
    TokenLine = LineNumber;
    while (Token.size() < maxLength) {
      const int c = Buffer.sgetc();
      if (c == '\r') {
        // A carriage return ends the token only as part of a line end; alone it is dropped.
        Buffer.sbumpc();
        if (tTraits::eq_int_type(Buffer.sgetc(), '\n')) break;
        continue;
      }
      if (tTraits::eq_int_type(c, tTraits::eof()) || static_cast<unsigned char>(c) <= ' ') break;
      Token += tTraits::to_char_type(c);
      Buffer.sbumpc();
    }
    return true;
  }

  // A number; 0 at the end of the file.
  template <class tNumber>
  tNumber ReadNumber(const char* failure = "Invalid numeric input") {
    tNumber value{};
    if (ReadToken(std::is_same_v<tNumber, int> ? MaxIntegerLength : MaxRealLength) && !ParseShipFileNumber(Token, value))
      Fail(tShipFileErrorKind::InputOutput, failure, TokenLine);
    return value;
  }

  // A number that is the last value of its line.
  template <class tNumber>
  tNumber ReadNumberLine() {
    const tNumber value = ReadNumber<tNumber>();
    NextLine();
    return value;
  }

  void ReadVectorLine(tVector& v) {
    v.x = ReadNumber<float>();
    v.y = ReadNumber<float>();
    v.z = ReadNumber<float>();
    NextLine();
  }

  // A declared count, checked before anything is allocated for it.
  int ReadCountLine(const char* owner, const char* what, int limit) {
    const int count = ReadNumberLine<int>();
    if (count < 0 || count > limit)
      Fail(tShipFileErrorKind::Range,
           At(TokenLine) + Printf("%s declares %d %s; a ship file allows 0 to %d", owner, count, what, limit), TokenLine);
    return count;
  }

  // --- Sections

  void ReadShipSection(int keywordLine) {
    // A second section would renew the masts under the sails already read.
    if (ShipRead) Fail(tShipFileErrorKind::InputOutput, At(keywordLine) + "a second [Ship] section", keywordLine);
    ShipRead = true;
    Ship.Name = ReadText();
    Ship.Description = ReadText();
    DeclaredMasts = ReadCountLine("the ship", "masts", ShipFileMaxMasts);
    DeclaredSails = ReadCountLine("the ship", "sails", ShipFileMaxSails);
    for (int i = 0; i < DeclaredMasts; ++i) Ship.AddMast(nullptr);
    Ship.Sails.resize(static_cast<std::size_t>(DeclaredSails));
  }

  void ReadHullSection() {
    Ship.Hull = std::make_unique<tHull>(Ship, 0);
    tHull& hull = *Ship.Hull;
    for (double* field : {&hull.Length, &hull.Beam, &hull.Height, &hull.Thickness, &hull.ProfileShape,
                          &hull.SternwayFactor, &hull.ExtraResistance, &hull.BallastMass, &hull.StoresMass,
                          &hull.ArmamentMass})
      *field = ReadNumberLine<double>();
    const int decks = ReadCountLine("the hull", "decks", ShipFileMaxDecks);
    hull.DeckHeights.resize(static_cast<std::size_t>(decks));
    for (double& height : hull.DeckHeights) height = ReadNumber<double>("In part [Hull] a deck height is missing");
    if (decks > 0) NextLine();
  }

  void ReadRudderSection() {
    Ship.Rudder = std::make_unique<tRudder>(Ship);
    Ship.Rudder->Area = ReadNumberLine<double>();
  }

  void ReadMastSection(int keywordLine) {
    if (!ShipRead) Fail(tShipFileErrorKind::InputOutput, At(keywordLine) + "a [Mast] section before the [Ship] section", keywordLine);
    const int id = ReadNumberLine<int>();
    if (id < 0 || id >= DeclaredMasts) Fail(tShipFileErrorKind::Range, Printf("Mast ID out of range (%i)", id), TokenLine);
    tMast& mast = *Ship.Masts[static_cast<std::size_t>(id)];
    mast.ID = id;
    mast.Name = ReadText();
    mast.Length = ReadNumberLine<double>();
    mast.Diameter = ReadNumberLine<double>();
    ReadVectorLine(mast.Foot);
    mast.SetAngleDeg(ReadNumberLine<double>());
    const int supporting = ReadNumberLine<int>();
    if (supporting > DeclaredMasts - 1)
      Fail(tShipFileErrorKind::Range, Printf("Supporting mast ID is out of range for mast (%i)", supporting), TokenLine);
    // Any negative number stands the mast on the hull.
    mast.SupportingMast = supporting >= 0 ? Ship.Masts[static_cast<std::size_t>(supporting)].get() : nullptr;
    ++MastsRead;
  }

  void ReadSailSection(int keywordLine) {
    if (!ShipRead) Fail(tShipFileErrorKind::InputOutput, At(keywordLine) + "a [Sail] section before the [Ship] section", keywordLine);
    if (SailsRead >= DeclaredSails)
      Fail(tShipFileErrorKind::Range,
           At(keywordLine) + Printf("more [Sail] sections than the %d sails the ship declares", DeclaredSails), keywordLine);
    const int kindLine = LineNumber;
    const std::string kindName = ReadText();
    const int kind = MatchSailKind(kindName);
    if (kind < 0) Fail(tShipFileErrorKind::InputOutput, At(kindLine) + "unknown sail kind \"" + kindName + "\"", kindLine);
    std::unique_ptr<tSail>& entry = Ship.Sails[static_cast<std::size_t>(SailsRead)];
    entry = CreateSail(kind, Ship, nullptr);
    tSail& sail = *entry;
    sail.Name = ReadText();
    const int mast = ReadNumberLine<int>();
    if (mast < 0 || mast >= DeclaredMasts)
      Fail(tShipFileErrorKind::Range, Printf("Supporting mast ID is out of range for mast (%i)", mast), TokenLine);
    sail.Mast = Ship.Masts[static_cast<std::size_t>(mast)].get();
    const int group = ReadNumberLine<int>();
    if (group < 0 || group > ShipFileMaxSailGroup)
      Fail(tShipFileErrorKind::Range,
           At(TokenLine) + Printf("sail group %d is out of range (0 to %d)", group, ShipFileMaxSailGroup), TokenLine);
    sail.SailGroup = group;
    ReadVectorLine(sail.Anchor);
    sail.ReefCount = ReadNumberLine<int>();
    sail.HeadWidth = ReadNumberLine<double>();
    sail.FootWidth = ReadNumberLine<double>();
    for (std::size_t k = 0; k < 4; ++k) sail.Heights[k] = ReadNumber<double>();
    NextLine();
    ++SailsRead;
  }

  tShip& Ship;
  std::streambuf& Buffer;
  int LineNumber = 1;  // of the next byte
  int TokenLine = 1;   // where the last number began
  std::string Token;
  bool ShipRead = false;
  int DeclaredMasts = 0;
  int DeclaredSails = 0;
  int MastsRead = 0;
  int SailsRead = 0;
};

}  // namespace

void LoadShipFromStream(tShip& ship, std::istream& in) {
  ship.Clear();
  std::stringbuf empty;
  std::streambuf& buffer = in.rdbuf() ? *in.rdbuf() : empty;
  try {
    tShipFileReader(ship, buffer).Read();
    ship.ResetMotion();
    ship.Rebuild();
  } catch (...) {
    // Half-read sail entries and references must not outlive the failure.
    ship.Clear();
    throw;
  }
}

// --- Writing -----------------------------------------------------------------------------------

namespace {

class tShipFileWriter {
 public:
  explicit tShipFileWriter(const tShip& ship) : Ship(ship) {}

  std::string Write() {
    CheckCount(Ship.MastCount(), "masts", ShipFileMaxMasts);
    CheckCount(Ship.SailCount(), "sails", ShipFileMaxSails);
    for (std::size_t i = 0; i < Ship.Masts.size(); ++i) {
      if (!Ship.Masts[i]) Fail(tShipFileErrorKind::InputOutput, Printf("Mast %zu is missing", i));
      MastNumbers[Ship.Masts[i].get()] = static_cast<int>(i);
    }
    if (const int mast = FindMastRing(Ship); mast >= 0) Fail(tShipFileErrorKind::Range, MastRingMessage(mast));

    Line("[Ship]");
    Text(Ship.Name, "The ship's name");
    Text(Ship.Description, "The ship's description");
    Line(std::to_string(Ship.MastCount()));
    Line(std::to_string(Ship.SailCount()));
    if (Ship.Hull) WriteHull(*Ship.Hull);
    if (Ship.Rudder) {
      Line("[Rudder]");
      Real(Ship.Rudder->Area);
    }
    for (std::size_t i = 0; i < Ship.Masts.size(); ++i) WriteMast(*Ship.Masts[i], static_cast<int>(i));
    for (std::size_t i = 0; i < Ship.Sails.size(); ++i) {
      if (!Ship.Sails[i]) Fail(tShipFileErrorKind::InputOutput, Printf("Sail %zu is missing", i));
      WriteSail(*Ship.Sails[i], static_cast<int>(i));
    }
    Line("[End]");
    return std::move(Output);
  }

 private:
  [[noreturn]] static void Fail(tShipFileErrorKind kind, const std::string& message) { throw tShipFileError(kind, message); }

  static void CheckCount(int count, const char* what, int limit) {
    if (count > limit)
      Fail(tShipFileErrorKind::Range, Printf("The ship has %d %s; a ship file holds at most %d", count, what, limit));
  }

  void Line(std::string_view text) {
    Output += text;
    Output += "\r\n";
  }

  // The reader gives a text back only without line breaks and within the line limit.
  void Text(const std::string& text, const std::string& what) {
    if (text.find_first_of("\r\n") != std::string::npos)
      Fail(tShipFileErrorKind::InputOutput, what + " contains a line break, which a ship file cannot hold");
    if (text.size() > ShipFileMaxLineLength)
      Fail(tShipFileErrorKind::InputOutput, what + Printf(" is longer than %zu bytes", ShipFileMaxLineLength));
    Line(text);
  }

  void Real(double value) { Line(FormatShipFileReal(value)); }

  void Vector(const tVector& v) {
    Line(FormatShipFileReal(v.x) + '\t' + FormatShipFileReal(v.y) + '\t' + FormatShipFileReal(v.z));
  }

  int MastNumber(const tMast* mast) const {
    const auto found = MastNumbers.find(mast);
    return found == MastNumbers.end() ? -1 : found->second;
  }

  void WriteHull(const tHull& hull) {
    Line("[Hull]");
    for (double value : {hull.Length, hull.Beam, hull.Height, hull.Thickness, hull.ProfileShape, hull.SternwayFactor,
                         hull.ExtraResistance, hull.BallastMass, hull.StoresMass, hull.ArmamentMass})
      Real(value);
    CheckCount(hull.DeckCount(), "decks", ShipFileMaxDecks);
    Line(std::to_string(hull.DeckCount()));
    if (hull.DeckCount() == 0) return;
    std::string heights;
    for (double height : hull.DeckHeights) heights += FormatShipFileReal(height) + '\t';
    Line(heights);
  }

  void WriteMast(const tMast& mast, int number) {
    Line("[Mast]");
    Line(std::to_string(number));
    Text(mast.Name, Printf("The name of mast %d", number));
    Real(mast.Length);
    Real(mast.Diameter);
    Vector(mast.Foot);
    Real(mast.AngleDeg());
    int supporting = -1;
    if (mast.SupportingMast) {
      supporting = MastNumber(mast.SupportingMast);
      if (supporting < 0) Fail(tShipFileErrorKind::InputOutput, Printf("Mast %d stands on a mast the ship does not hold", number));
    }
    Line(std::to_string(supporting));
  }

  void WriteSail(const tSail& sail, int number) {
    const int mast = MastNumber(sail.Mast);
    if (mast < 0) Fail(tShipFileErrorKind::InputOutput, Printf("Sail %d hangs on no mast of the ship", number));
    if (sail.SailGroup < 0 || sail.SailGroup > ShipFileMaxSailGroup)
      Fail(tShipFileErrorKind::Range, Printf("Sail %d is in group %d; a ship file holds groups 0 to %d", number,
                                             sail.SailGroup, ShipFileMaxSailGroup));
    Line("[Sail]");
    Line(sail.KindName());
    Text(sail.Name, Printf("The name of sail %d", number));
    Line(std::to_string(mast));
    Line(std::to_string(sail.SailGroup));
    Vector(sail.Anchor);
    Line(std::to_string(sail.ReefCount));
    Real(sail.HeadWidth);
    Real(sail.FootWidth);
    Line(FormatShipFileReal(sail.Heights[0]) + '\t' + FormatShipFileReal(sail.Heights[1]) + '\t' +
         FormatShipFileReal(sail.Heights[2]) + '\t' + FormatShipFileReal(sail.Heights[3]));
  }

  const tShip& Ship;
  std::unordered_map<const tMast*, int> MastNumbers;
  std::string Output;
};

}  // namespace

std::string FormatShipFile(const tShip& ship) { return tShipFileWriter(ship).Write(); }

// --- Files -------------------------------------------------------------------------------------

void tShip::LoadFromFile(const std::string& fileName) {
  Clear();
  const std::unique_ptr<std::streambuf> buffer = OpenRegularFileForReading(fileName);
  std::istream in(buffer.get());
  LoadShipFromStream(*this, in);
}

void tShip::SaveToFile(const std::string& fileName) const { WriteFileAtomically(fileName, FormatShipFile(*this)); }
