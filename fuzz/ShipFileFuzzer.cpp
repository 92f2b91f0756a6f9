// libFuzzer target for the ship file reader; see ShipFileExercise.h for what it checks.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ShipFileExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = ExerciseShipFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
