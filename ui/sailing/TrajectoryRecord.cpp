/*
 * Keeps a run's samples in chunks, with controls stored at changes, and past the limit counts
 * frames while time runs on.
 */
#include "TrajectoryRecord.h"

void tTrajectoryRecord::Add(const tShip& ship, double dt, const tTrajectoryControls& controls) {
  mTime += dt;
  if (mSize >= mLimit) {
    ++mDropped;
    return;
  }
  // At frame 1024 the first chunk is full: 1024 / 1024 equals the one chunk held, so a second is
  // added.
  if (mSize % ChunkSize == 0 && mSize / ChunkSize == mChunks.size())
    mChunks.push_back(std::make_unique_for_overwrite<tTrajectorySample[]>(ChunkSize));
  mChunks[mSize / ChunkSize][mSize % ChunkSize] = TrajectorySampleOf(ship, mTime);
  if (mControls.empty() || mControls.back().Controls != controls) mControls.push_back({mSize, controls});
  ++mSize;
}

void tTrajectoryRecord::Clear() {
  mChunks.clear();
  mChunks.shrink_to_fit();
  mControls.clear();
  mControls.shrink_to_fit();
  mSize = 0;
  mDropped = 0;
  mTime = 0.0;
}

void tTrajectoryRecord::SetLimit(std::size_t limit) {
  Clear();
  mLimit = limit;
}
