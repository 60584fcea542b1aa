// A thousand rounds of the battle map's position pass on the job pool, as
// the map runs it: each frame the main thread fills the inputs and starts a
// pass while none flies, reads the results once it has finished, regrows
// the buffers between passes as icons come and go, and closes (completing
// the pass in flight) or is destroyed (freeing the buffers) with a job still
// running.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/JobPool.h"
#include "ui/screens/guildbattle/GuildBattlePosPass.h"

namespace {

using VORN::GuildBattlePosPass;

// The map position of a world position under the placement the test sets.
engine::Vector2 Expected(const engine::Vector3& p) { return {(p.x + 10.0f) * 0.5f - 256.0f, (p.z + 10.0f) * 0.5f - 256.0f}; }

void Place(GuildBattlePosPass& pass) {
  VORN::PosJob& job = pass.Params();
  job._offsetX = job._offsetY = 10.0f;
  job._imgSizeW = job._imgSizeH = 512.0f;
  job._scale = {0.5f, 0.5f};
}

TEST(GuildBattlePosPassTsan, OpenCloseAndDestroyTheMapWithJobsInFlight) {
  engine::Engine::Reset();
  GuildBattlePosPass::SetInline(false);
  ASSERT_GT(engine::JobPool::WorkerCount(), 0) << "the passes run on worker threads";
  size_t checked = 0;
  int round = 0;
  // The results of the pass that finished: the map positions of its inputs
  // as written when it started.
  const auto check = [&](GuildBattlePosPass& done, int scheduledAt) {
    const engine::Vector2* out = done.Results();
    ASSERT_NE(out, nullptr);
    for (size_t i = 0; i < done.Length(); i += 37) {
      const engine::Vector2 want =
          Expected({static_cast<float>(i + static_cast<size_t>(scheduledAt)), 0.0f, static_cast<float>(round % 100)});
      EXPECT_FLOAT_EQ(out[i].x, want.x);
      EXPECT_FLOAT_EQ(out[i].y, want.y);
      ++checked;
    }
  };
  for (; round < 1000; ++round) {
    auto pass = std::make_unique<GuildBattlePosPass>();
    Place(*pass);
    const size_t icons = 50 + static_cast<size_t>(round % 7) * 25;  // up to 200
    int scheduledAt = -1;
    for (int frame = 0; frame < 6; ++frame) {
      if (!pass->InFlight()) {
        scheduledAt = frame;
        // Icons come and go between passes only.
        ASSERT_TRUE(pass->Resize(frame < 3 ? icons : icons + 3));
        engine::Vector3* in = pass->Inputs();
        ASSERT_NE(in, nullptr);
        for (size_t i = 0; i < pass->Length(); ++i)
          in[i] = {static_cast<float>(i + frame), 0.0f, static_cast<float>(round % 100)};
        ASSERT_TRUE(pass->Schedule());
        EXPECT_FALSE(pass->Resize(1)) << "the buffers stay while a job flies";
        EXPECT_EQ(pass->Inputs(), nullptr);
      }
      if (pass->TryComplete()) check(*pass, scheduledAt);
    }
    // Close every third round (the flying pass completed), destroy the rest
    // with it in flight. A busy machine may finish no pass within the frames
    // above; a closed map's completed pass is checked whatever the timing.
    if (round % 3 == 0) {
      pass->Complete();
      EXPECT_FALSE(pass->InFlight());
      check(*pass, scheduledAt);
      pass->Free();
      EXPECT_EQ(pass->Length(), 0u);
    }
    pass.reset();
  }
  EXPECT_GT(checked, 0u);
}

TEST(GuildBattlePosPassTsan, AFinishedPassGivesTheMapPositionsOfItsInputs) {
  engine::Engine::Reset();
  GuildBattlePosPass::SetInline(false);
  GuildBattlePosPass pass;
  Place(pass);
  ASSERT_TRUE(pass.Resize(200));
  for (size_t i = 0; i < 200; ++i) pass.Inputs()[i] = {static_cast<float>(i), 3.0f, static_cast<float>(2 * i)};
  ASSERT_TRUE(pass.Schedule());
  pass.Complete();
  ASSERT_NE(pass.Results(), nullptr);
  for (size_t i = 0; i < 200; ++i) {
    const engine::Vector2 want = Expected({static_cast<float>(i), 3.0f, static_cast<float>(2 * i)});
    EXPECT_FLOAT_EQ(pass.Results()[i].x, want.x) << i;
    EXPECT_FLOAT_EQ(pass.Results()[i].y, want.y) << i;
  }
}

}  // namespace
