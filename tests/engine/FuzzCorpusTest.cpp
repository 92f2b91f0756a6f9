// Replays the fuzzer's seed corpus: the sample fleet and broken variants of it. Each seed must be
// handled as the fuzzer demands, here also under the sanitizer build.

#include <gtest/gtest.h>

#include <filesystem>

#include "../../fuzz/ShipFileExercise.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

TEST(FuzzCorpusTest, EverySeedIsHandledSoundly) {
  const fs::path corpus = fs::path(VELAQUIN_SOURCE_DIR) / "fuzz" / "corpus";
  int seeds = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(ExerciseShipFile(ReadBytes(entry.path())), "") << entry.path().filename();
    ++seeds;
  }
  EXPECT_GT(seeds, 0) << "no seeds in " << corpus;
}
