// The level-of-detail job raced against the main thread as the zone world
// drives it: while a job runs the main thread changes only its pending
// membership, and the arrays and planes are rewritten, regrown or released
// only after the job is completed (at once when forced).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/JobPool.h"
#include "world/zone/LodJob.h"

namespace {

using VORN::JobValueMode;
using VORN::LODCalculateJob;

void FillLodTsan(JobValueMode& mode, size_t count, int round) {
  mode.Resize(count);
  for (size_t i = 0; i < count; ++i) {
    mode.bounds[i] = {{static_cast<float>(i % 7) - 3.0f, 0, 2.0f + static_cast<float>(i + round % 5)}, {1, 2, 1}};
    mode.ObjectSizes[i] = 1.0f;
    mode.lodRelative[i].v = {0.1f, 0.01f, 0.001f, 0, 0, 0, 0, 0};
  }
}

TEST(LodJobTsan, AddsRemovesClosesAndForcedCompletesRaceNothing) {
  std::array<engine::Plane, 6> planes{};
  JobValueMode mode;
  std::vector<int> pending;  // the main thread's side while a job runs
  int levelsSeen = 0;
  for (int round = 0; round < 1000; ++round) {
    const size_t members = 1 + static_cast<size_t>(round % 40);
    if (!mode.vaild || mode.bounds.size() != members) FillLodTsan(mode, members, round);
    planes[4] = {{0, 0, 1}, static_cast<float>(round % 3) * 0.1f};
    LODCalculateJob job{&planes, 0.866f, {0, 0, 0}, {0, 0, 0}, mode.bounds, mode.ObjectSizes, mode.lodRelative,
                        mode.result};
    const LODCalculateJob* work = &job;
    engine::JobHandle handle = engine::JobPool::Schedule([work] { work->Execute(); });
    switch (round % 4) {
      case 0: pending.push_back(round); break;          // an addition waits
      case 1: if (!pending.empty()) pending.pop_back(); break;  // a removal waits
      case 2: break;                                    // forced at once
      default:
        while (!handle.IsCompleted()) pending.push_back(-round);
        break;
    }
    handle.Complete();
    for (const auto& r : mode.result) levelsSeen += r.lodLevel >= 0 ? 1 : 0;
    if (round % 97 == 0) mode.Invalidate(true);  // the world closes
    pending.clear();
  }
  EXPECT_GT(levelsSeen, 0);
}

}  // namespace
