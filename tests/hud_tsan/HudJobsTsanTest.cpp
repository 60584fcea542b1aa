// Ten thousand frames of the minimap's icon job next to a background search
// over a loaded table: the main thread writes the icon inputs only while no
// job runs, regrows the arrays between jobs as icons come and go, and moves
// the map every frame; the search reads only its copied inputs and the
// table, and its answer, handed over through the main-thread queue, is
// dropped when the map changed meanwhile.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JobPool.h"
#include "engine/storage/PlayerPrefs.h"
#include "shell/MainThreadManager.h"
#include "shell/UpdateManager.h"
#include "ui/hud/minimap/PawnIconJob.h"

namespace {

using VORN::PawnIconJob;
using VORN::sPawnIconCalcJob;

// A loaded table: never written once the search starts.
struct NpcRow {
  int64_t map;
  engine::Vector3 pos;
};

int64_t NearestNpc(const std::vector<NpcRow>& table, int64_t map, const engine::Vector3& from) {
  int64_t best = -1;
  float bestSqr = 0.0f;
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].map != map) continue;
    const float dx = table[i].pos.x - from.x, dz = table[i].pos.z - from.z;
    const float d = dx * dx + dz * dz;
    if (best < 0 || d < bestSqr) {
      best = static_cast<int64_t>(i);
      bestSqr = d;
    }
  }
  return best;
}

TEST(HudJobsTsan, IconJobsAndNearestNpcSearchesWhileTheMapChangesEveryFrame) {
  engine::Engine::Reset();
  engine::PlayerPrefs::ResetForTests();
  auto* um = engine::GameObject::Create("GAME_MAIN")->AddComponent<VORN::UpdateManager>();
  um->StartRoutine(um->Initialize());
  auto* mtm = engine::GameObject::Create("MainThreadManager")->AddComponent<VORN::MainThreadManager>();
  mtm->StartRoutine(mtm->Initialize());
  auto table = std::make_shared<const std::vector<NpcRow>>([] {
    std::vector<NpcRow> rows;
    for (int i = 0; i < 64; ++i) rows.push_back({i % 4, {static_cast<float>(i), 0.0f, static_cast<float>(64 - i)}});
    return rows;
  }());

  PawnIconJob job;
  std::vector<engine::Vector3> pawns;
  int64_t curMapIndex = 0;  // written by the main thread only
  std::atomic<int> searchesRunning{0};
  int delivered = 0, kept = 0, dropped = 0, applied = 0;
  constexpr int kFrames = 10000;
  for (int frame = 0; frame < kFrames; ++frame) {
    // The sweep: icons come and go now and then.
    if (frame % 37 == 0) pawns.resize(static_cast<size_t>(1 + (frame / 37) % 60));
    for (size_t i = 0; i < pawns.size(); ++i)
      pawns[i] = {static_cast<float>(i) + std::sin(static_cast<float>(frame)), 0.0f, static_cast<float>(frame % 100)};
    // The job step: apply a finished job, else schedule a new one.
    if (job.InFlight()) {
      if (job.PollComplete()) {
        const engine::Vector2* out = job.Results();
        ASSERT_NE(out, nullptr);
        applied += std::isfinite(out[0].x) ? 1 : 0;
      }
    } else {
      if (job.Count() != pawns.size()) job.Resize(pawns.size());
      engine::Vector3* in = job.Positions();
      ASSERT_NE(in, nullptr);
      for (size_t i = 0; i < pawns.size(); ++i) in[i] = pawns[i];
      sPawnIconCalcJob record;
      record.scale = {0.5f, 0.5f};
      record.minimapLocalPosition = {static_cast<float>(frame % 7), 0.0f, 0.0f};
      job.Schedule(record);
    }
    if (frame % 997 == 0) job.Free();  // a map change or a set-up resets it
    // The nearest-NPC search, its inputs copied here.
    const int64_t map = curMapIndex;
    const engine::Vector3 from = pawns.front();
    ++searchesRunning;
    engine::JobPool::Schedule([table, map, from, &searchesRunning, &curMapIndex, &delivered, &kept, &dropped] {
      const int64_t found = NearestNpc(*table, map % 4, from);
      VORN::MainThreadManager::GetAction([found, map, &curMapIndex, &delivered, &kept, &dropped] {
        ++delivered;
        if (map != curMapIndex || found < 0)
          ++dropped;
        else
          ++kept;
      });
      --searchesRunning;
    });
    // The map moves on every frame but the last hundred, never back to an
    // earlier one, so a late answer is never taken for a current one.
    if (frame < kFrames - 100) ++curMapIndex;
    engine::Engine::RunFrames(1, 1.0f / 60.0f);
  }
  job.Free();
  for (int i = 0; i < 2000 && (searchesRunning.load() > 0 || VORN::MainThreadManager::PendingActionCount() > 0); ++i)
    engine::Engine::RunFrames(1, 1.0f / 60.0f);
  EXPECT_EQ(searchesRunning.load(), 0);
  EXPECT_EQ(delivered, kFrames);
  EXPECT_EQ(kept + dropped, kFrames);
  EXPECT_GT(kept, 0) << "answers for the map still shown are used";
  EXPECT_GT(dropped, kFrames / 2) << "answers for a map left meanwhile are dropped";
  EXPECT_GT(applied, kFrames / 4);
  engine::Engine::Reset();
}

}  // namespace
