// One idle frame of the booted client: every manager made, the start scene
// loaded and the start mode waiting at Login for the player's sign-in, on the
// neutral services of the layers above the shell. Goal: under 0.5 ms a frame
// and no allocation once idle.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "shell/BuildSettingDocument.h"
#include "shell/GameMode.h"
#include "shell/GameScenes.h"
#include "shell/GameServices.h"
#include "shell/SceneManager.h"
#include "shell/StartGameMode.h"
#include "tests/support/AllocationCounter.h"

namespace bench_shell_idle_frame {

namespace {

class WaitsAtLogin final : public VORN::IGameProgress {
 public:
  bool atLogin = false;
  void OnWaiting(std::string_view what) override { atLogin = atLogin || what.rfind("Login:", 0) == 0; }
};

void BM_IdleFrameAtLogin(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  std::ifstream in(std::string(VORN_TABLE_STREAMS_DIR) + "/empty.bytes", std::ios::binary);
  engine::AssetCatalogue::RegisterBytes("PatchTable", {std::istreambuf_iterator<char>(in), {}});
  VORN::BuildSettingDocument::SetLoginServerIP("127.0.0.1");
  VORN::BuildSettingDocument::SetLoginServerPort(7001);
  auto progress = std::make_shared<WaitsAtLogin>();
  VORN::GameServices services;
  services.progress = progress;
  VORN::GameServices::Set(services);
  VORN::RegisterGameScenes();
  engine::SceneManager::LoadScene(VORN::SceneManager::SCENE_NAMES[0]);
  constexpr float kDt = 1.0f / 60.0f;
  for (int i = 0; i < 600 && !progress->atLogin; ++i) engine::Engine::Tick(kDt);
  if (!progress->atLogin) {
    state.SkipWithError("the client did not reach Login");
    return;
  }
  engine::Engine::RunFrames(120, kDt);  // settle: first-use buffers are made
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) engine::Engine::Tick(kDt);
  state.counters["allocs/frame"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
  engine::Engine::Reset();
  VORN::GameServices::Reset();
}
BENCHMARK(BM_IdleFrameAtLogin)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_shell_idle_frame
