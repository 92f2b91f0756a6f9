#pragma once
// The .ship file: a line-oriented text of sections "[Ship]", "[Hull]", "[Rudder]", "[Mast]",
// "[Sail]" and "[End]". tShip::LoadFromFile and tShip::SaveToFile go through the functions
// below; the stream and string forms let tests and the fuzzer work without touching the disk.
// This is the only place of the engine that does file input and output.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

class tShip;

// The two kinds of ship-file error. The window shows both alike; only the message reaches the user.
enum class tShipFileErrorKind { InputOutput, Range };

class tShipFileError : public std::runtime_error {
 public:
  tShipFileError(tShipFileErrorKind kind, const std::string& message, int line = 0)
      : std::runtime_error(message), ErrorKind(kind), ErrorLine(line) {}
  tShipFileErrorKind Kind() const noexcept { return ErrorKind; }
  // The line of the file the reader found the fault on, counted from 1; 0 when the fault is of
  // no one line (the file cannot be opened, sections are missing at its end, a ship is written).
  int Line() const noexcept { return ErrorLine; }

 private:
  tShipFileErrorKind ErrorKind;
  int ErrorLine;
};

// Generous limits, far above any real ship, checked before anything is allocated.
inline constexpr int ShipFileMaxMasts = 1000;
inline constexpr int ShipFileMaxSails = 10000;
inline constexpr int ShipFileMaxDecks = 1000;
inline constexpr int ShipFileMaxSailGroup = 100000;  // the sail groups list grows to the largest group
inline constexpr std::size_t ShipFileMaxLineLength = 65536;  // bytes of one text or keyword line

// The standard message of a system error number (errno): "File not found", "File access
// denied", "Invalid filename", "Disk full", ..., otherwise "I/O error %d".
std::string IoErrorMessage(int errorNumber);

// A real in the file's 23-character form: sign or blank, d.dddddddddddddd, "E", signed
// four-digit exponent; the value rounded to 18 significant digits (ties to even), then at the
// 15th digit by the 16th. NaN and the infinities are "Nan", "+Inf", "-Inf", right-aligned.
std::string FormatShipFileReal(double value);

// Convert one number token as the reader does (optional sign, digits, optional "." and
// digits, for reals an optional exponent; also the writer's "Nan", "+Inf" and "-Inf" for
// reals). False when the text is not a number of that kind. Integers outside int and reals
// beyond the type's range are handled without undefined behaviour: an integer out of range
// fails, a real too large becomes an infinity (the writer's own form of the largest finite
// value reads back as that value), a real too small becomes zero.
bool ParseShipFileNumber(std::string_view text, double& value);
bool ParseShipFileNumber(std::string_view text, float& value);
bool ParseShipFileNumber(std::string_view text, int& value);

// The whole file text of a ship, CRLF line ends. Throws tShipFileError when the ship holds
// something the reader could not give back (a text with a line break, a text longer than
// ShipFileMaxLineLength, counts or groups beyond the limits, a sail on a mast that is not the
// ship's); nothing has been written then. A ship without a hull or rudder is written without
// that section.
std::string FormatShipFile(const tShip& ship);

// Reads a ship from a stream as LoadFromFile reads a file: empties the ship, reads, checks,
// then ResetMotion and Rebuild. On any error the ship is emptied again with Clear (keeping the
// Name and Description read so far) and the tShipFileError is rethrown, so every engine
// operation stays safe on it.
void LoadShipFromStream(tShip& ship, std::istream& in);

// The steps of an atomic save, named so that a test can make one of them fail.
enum class tSaveStep { CreateTemporary, Write, Sync, Close, Rename };
// Called before each step; returns 0 to go on, or an errno value the step then fails with.
using tSaveFaultInjector = std::function<int(tSaveStep)>;

// Replaces `fileName` with `contents` atomically: a temporary file in the same folder, every
// byte written, flushed to the disk, then renamed over the target (a symbolic link is followed
// to the file it names). On failure the temporary file is removed, the target is untouched and
// a tShipFileError carries the system's message.
void WriteFileAtomically(const std::string& fileName, std::string_view contents,
                         const tSaveFaultInjector& injectFault = {});
