// Replays the fuzzer's seed corpus: the sample fleet and broken variants of it. Each seed must be
// handled as the fuzzer demands, here also under the sanitizer build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../fuzz/ShipFileExercise.h"

namespace fs = std::filesystem;

TEST(FuzzCorpusTest, EverySeedIsHandledSoundly) {
  const fs::path corpus = fs::path(VELAQUIN_SOURCE_DIR) / "fuzz" / "corpus";
  int seeds = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(ExerciseShipFile(bytes), "") << entry.path().filename();
    ++seeds;
  }
  EXPECT_GT(seeds, 0) << "no seeds in " << corpus;
}
