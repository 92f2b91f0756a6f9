/*
 * Reads a whole file unformatted, so whitespace and line ends survive.
 */
#include "TestFiles.h"

#include <fstream>
#include <iterator>

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
