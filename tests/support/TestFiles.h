#pragma once
// Files as the tests read them back: bytes, whatever the platform's line ends.

#include <filesystem>
#include <string>

// The whole file, byte for byte; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
