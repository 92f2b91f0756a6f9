#pragma once
// tTrajectoryRecord: every frame of the window's run since the last Reset, for "Export
// trajectory...". Bounded: past its limit it keeps the first frames and counts the rest, so an
// export can say what is missing instead of losing it silently.

#include <cstddef>
#include <memory>
#include <vector>

#include "TrajectoryCsv.h"

class tTrajectoryRecord {
 public:
  // About 53 MiB of samples; at the window's pace of at most 200 frames a second, more than
  // an hour and a half of running.
  static constexpr std::size_t DefaultLimit = 1'000'000;  // frames

  explicit tTrajectoryRecord(std::size_t limit = DefaultLimit) : mLimit(limit) {}

  // The ship's state after a frame of `dt` seconds of simulated time, sailed with `controls`.
  void Add(const tShip& ship, double dt, const tTrajectoryControls& controls);
  // A new run: nothing kept, nothing dropped, the time back at 0. The memory is given back.
  void Clear();

  bool Empty() const { return mSize == 0 && mDropped == 0; }
  std::size_t Size() const { return mSize; }        // frames kept
  std::size_t Dropped() const { return mDropped; }  // frames run past the limit
  std::size_t Limit() const { return mLimit; }
  // Sets the limit for the next run; clears.
  void SetLimit(std::size_t limit);
  const tTrajectorySample& operator[](std::size_t i) const { return mChunks[i / ChunkSize][i % ChunkSize]; }
  // The simulated time of the last frame kept (s).
  double KeptTime() const { return mSize ? (*this)[mSize - 1].Time : 0.0; }

  // The controls from frame `First` on, until the next change; the first starts at frame 0.
  struct tControlsFrom {
    std::size_t First;
    tTrajectoryControls Controls;
  };
  const std::vector<tControlsFrom>& ControlChanges() const { return mControls; }

 private:
  // Samples live in fixed chunks: adding never moves what is kept, and growing never needs
  // twice the memory for a moment.
  static constexpr std::size_t ChunkSize = 1024;  // samples, 56 KiB
  std::vector<std::unique_ptr<tTrajectorySample[]>> mChunks;
  std::vector<tControlsFrom> mControls;  // a copy only when they change
  std::size_t mSize = 0;
  std::size_t mDropped = 0;
  std::size_t mLimit;
  double mTime = 0.0;  // s since the run began, dropped frames included
};
