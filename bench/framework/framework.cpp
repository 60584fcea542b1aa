// Hot paths of the framework: a hidden log line, a window template found by
// class name among many catalogue keys.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"

namespace bench_framework_framework {

namespace {

// The message goes in as a lambda, not as a finished string, so the loop builds no text of its own
// and "value 42" exists only if Log calls the lambda. Passing value to DoNotOptimize keeps the
// compiler from treating it as a known constant.
void BM_HiddenLogLine(benchmark::State& state) {
  VORN::MyDebug::SetVisible(false);
  int value = 42;
  for (auto _ : state) {
    VORN::MyDebug::Log([&] { return "value " + std::to_string(value); });
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_HiddenLogLine);

class Assets : public Arvelin::BaseAssetManager {
  VORN_ENGINE_TYPE(Assets, Arvelin::BaseAssetManager)
};

void BM_WindowKeyBySuffix(benchmark::State& state) {
  engine::Engine::Reset();
  const int keys = static_cast<int>(state.range(0));
  // These filler keys end in a number, as in "Bundle/Data/Key_999", so none of them ends in the
  // name looked up below.
  for (int i = 0; i < keys; ++i) engine::AssetCatalogue::RegisterText("Bundle/Data/Key_" + std::to_string(i), "");
  engine::AssetCatalogue::RegisterTemplate("UI/Windows/UIPopup_Common", [](engine::GameObject&) {});
  auto* assets = engine::GameObject::Create("assets")->AddComponent<Assets>();
  // Initialize is started before the timed loop, so its cost stays out of the lookup figure.
  assets->StartRoutine(assets->Initialize());
  for (auto _ : state) {
    benchmark::DoNotOptimize(Arvelin::BaseAssetManager::FindAddressableResourceLocatorKeyInResources("UIPopup_Common"));
  }
  engine::Engine::Reset();
}
BENCHMARK(BM_WindowKeyBySuffix)->Arg(1000)->Arg(100000);

}  // namespace

}  // namespace bench_framework_framework
