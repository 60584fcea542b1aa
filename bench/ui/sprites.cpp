// The icon queue: 1,000 requests over 10 atlases, every sprite asked for
// twice. Cold: the atlases load first (one load per atlas); warm: every
// request is a cache hit, which is the queue and cache overhead alone.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "shell/AssetManager.h"
#include "ui/framework/UIManagerSprites.h"

namespace bench_ui_sprites {

namespace {

using Sprites = VORN::UIManagerSprites;

// An empty behaviour: the scene needs a component to hand to AttachSpriteHost, and this one adds
// no work of its own to the frames.
class Host : public engine::Behaviour {
  VORN_ENGINE_TYPE(Host, engine::Behaviour)
};

constexpr int kAtlases = 10;
constexpr int kPerAtlas = 50;

struct Scene {
  // Held by shared pointer because the registered atlas factories keep a copy, so the count stays
  // valid however long the catalogue holds them.
  std::shared_ptr<int> loads = std::make_shared<int>(0);
  std::vector<std::pair<std::string, std::string>> requests;  // half of them repeats

  Scene() {
    engine::Engine::Reset();
    auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
    assets->StartRoutine(assets->Initialize());
    Sprites::AttachSpriteHost(engine::GameObject::Create("UIManager")->AddComponent<Host>());
    for (int a = 0; a < kAtlases; ++a) {
      const std::string atlas = "Atlas_" + std::to_string(a);
      std::vector<std::string> names;
      for (int s = 0; s < kPerAtlas; ++s) names.push_back("Icon_" + std::to_string(s));
      // A local copy for the lambda to capture; naming the member there would capture the scene's
      // address instead.
      auto counter = loads;
      engine::AssetCatalogue::RegisterAsset(atlas, [counter, atlas, names] {
        ++*counter;
        auto made = std::make_unique<engine::SpriteAtlas>(atlas);
        for (const auto& n : names) made->Add(n);
        return made;
      });
    }
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    // The atlas index runs innermost, so neighbouring requests name different atlases, and a
    // sprite's repeat comes 10 * 50 = 500 requests after its first.
    for (int round = 0; round < 2; ++round) {
      for (int s = 0; s < kPerAtlas; ++s) {
        for (int a = 0; a < kAtlases; ++a) requests.emplace_back("Atlas_" + std::to_string(a), "Icon_" + std::to_string(s));
      }
    }
  }
  ~Scene() { engine::Engine::Reset(); }

  // Queues every request and runs frames until all were answered.
  int Run(int& answered) {
    for (const auto& [atlas, name] : requests) {
      // The callback holds a reference to the caller's counter, which must outlive every answer
      // still queued.
      Sprites::LoadAtlasSprite(atlas, name, [&answered](engine::Sprite*) { ++answered; });
    }
    int frames = 0;
    // The cap ends the run if the queue never drains; the answered counter then falls short of
    // 1,000 an iteration.
    while (Sprites::IsServing() && frames < 10000) {
      engine::Engine::Tick(1.0f / 60.0f);
      ++frames;
    }
    return frames;
  }
};

void BM_SpriteRequestsCold(benchmark::State& state) {
  Scene scene;
  int answered = 0;
  int frames = 0;
  for (auto _ : state) {
    // Clearing sits inside the timed loop, so its cost is part of the cold figure.
    Sprites::ClearSprites();
    frames += scene.Run(answered);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.requests.size()));
  // Averaged over iterations and atlases: 30 loads in 3 iterations over 10 atlases give 1.
  state.counters["loads/atlas"] = *scene.loads / iterations / kAtlases;
  state.counters["frames"] = frames / iterations;
  state.counters["answered"] = answered / iterations;
}
BENCHMARK(BM_SpriteRequestsCold)->Unit(benchmark::kMicrosecond);

void BM_SpriteRequestsWarm(benchmark::State& state) {
  Scene scene;
  int answered = 0;
  // Fills the cache before timing; the count is then zeroed so that these answers stay out of the
  // result.
  scene.Run(answered);
  answered = 0;
  // No frame is ticked here, so an answer counts only if it arrives during the loop's own calls.
  for (auto _ : state) {
    for (const auto& [atlas, name] : scene.requests) {
      Sprites::LoadAtlasSprite(atlas, name, [&answered](engine::Sprite*) { ++answered; });
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.requests.size()));
  // Not divided by iterations, since the loads belong to the filling run: 10 loads over 10 atlases
  // give 1, and more would mean that timed requests loaded again.
  state.counters["loads/atlas"] = static_cast<double>(*scene.loads) / kAtlases;
  state.counters["answered"] = answered / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpriteRequestsWarm)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_sprites
