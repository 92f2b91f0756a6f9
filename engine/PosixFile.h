#pragma once
// The engine's system calls (POSIX), used by the ship file code alone. WriteFileAtomically, also
// here, is declared in ShipFile.h.

#include <memory>
#include <streambuf>
#include <string>

// Throws tShipFileError with the standard message of a system error number.
[[noreturn]] void ThrowIoError(int errorNumber);

// A buffer reading a regular file; anything else (a directory, a pipe, a device, which could
// block the program or never end) is refused. Throws tShipFileError.
std::unique_ptr<std::streambuf> OpenRegularFileForReading(const std::string& fileName);
