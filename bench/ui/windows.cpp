// The window manager's hot paths: a registered window from open request to
// shown, open/close cycles, the clear-out over 300 windows (goal < 1 ms), and
// the idle per-frame work of the back key, the effect tick and the strip
// (goal < 2 us a frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "shell/AssetManager.h"
#include "shell/GameMode.h"
#include "shell/Utils.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"

namespace bench_ui_windows {

namespace {

using VORN::UIManager;

class BenchPopup : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(BenchPopup, Arvelin::UIPopup)
};

// Registers windows straight into the registry, as a clear-out finds them.
class BenchWindows : public UIManager {
 public:
  using BaseUIManager::RegisterWindow;
};

constexpr float kDt = 1.0f / 60.0f;

void Boot() {
  engine::Log::SetEnabled(false);
  engine::Engine::Reset();
  VORN::GameMode::SetIsCompleteLoad(true);
  VORN::RegisterUITemplates();
  VORN::RegisterWindowTemplate<BenchPopup>();
  VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
  auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
  assets->StartRoutine(assets->Initialize());
  auto* ui = engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
  ui->StartRoutine(ui->Initialize());
  engine::Engine::RunFrames(3, kDt);
}

void Shutdown() {
  engine::Engine::Reset();
  VORN::Utils::SetPopupServices(nullptr);
}

void BM_RegisteredOpenToShown(benchmark::State& state) {
  Boot();
  UIManager::OpenWindow<BenchPopup>();
  engine::Engine::RunFrames(3, kDt);
  UIManager::CloseWindow(false);
  int64_t frames = 0, opens = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    UIManager::OpenWindow<BenchPopup>();
    while (!UIManager::GetWindow<BenchPopup>()->IsShow()) {
      engine::Engine::Tick(kDt);
      ++frames;
    }
    ++opens;
    UIManager::CloseWindow(false);
  }
  state.counters["frames/open"] = static_cast<double>(frames) / static_cast<double>(opens);
  state.counters["allocs/open"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(opens);
  Shutdown();
}
BENCHMARK(BM_RegisteredOpenToShown)->Unit(benchmark::kMicrosecond);

void BM_OpenCloseCycles200(benchmark::State& state) {
  Boot();
  UIManager::OpenWindow<BenchPopup>();
  engine::Engine::RunFrames(3, kDt);
  UIManager::CloseWindow(false);
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      UIManager::OpenWindow<BenchPopup>();
      UIManager::CloseWindow(false);
    }
  }
  Shutdown();
}
BENCHMARK(BM_OpenCloseCycles200)->Unit(benchmark::kMicrosecond);

void BM_DestroyWindows300(benchmark::State& state) {
  Boot();
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back("BenchWindow" + std::to_string(i));
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 300; ++i) {
      const engine::TypeInfo* type = UIManager::ResolveWindowType(names[i], Arvelin::UIPopup::StaticType());
      engine::GameObject* go = engine::GameObject::Create(names[i]);
      go->transform()->SetParent(UIManager::WindowRoot(), false);
      go->AddComponent<engine::Canvas>();
      auto* w = go->AddComponent<BenchPopup>();
      w->SetOpenWindowCnt(i % 7);
      BenchWindows::RegisterWindow(type, w);
    }
    state.ResumeTiming();
    UIManager::DestroyWindows();
    state.PauseTiming();
    // The survivors go too, so that every round starts alike.
    for (auto* t : UIManager::LoadedWindowTypes())
      if (t != &Arvelin::UIPanel_BaseMain::StaticType()) UIManager::DestroyWindow(t);
    engine::Engine::Tick(kDt);
    state.ResumeTiming();
  }
  Shutdown();
}
BENCHMARK(BM_DestroyWindows300)->Unit(benchmark::kMicrosecond);

// A frame's worth of the idle services: the back-key check and the effect
// tick (run every sixth frame, measured every frame as the worst case), with
// a message on the strip.
void BM_IdleBackKeyEffectTickAndStrip(benchmark::State& state) {
  Boot();
  UIManager::OpenWindow<VORN::UISystem_MessagePanel>(engine::AnyList{engine::Any(std::string("held")), engine::Any(false)});
  engine::Engine::RunFrames(30, kDt);
  for (auto _ : state) {
    UIManager::UpdateBackButton();
    UIManager::TickUIEffect();
  }
  Shutdown();
}
BENCHMARK(BM_IdleBackKeyEffectTickAndStrip)->Unit(benchmark::kNanosecond);

// A whole idle frame of the engine with the manager and a held message.
void BM_IdleFrameWithWindowManager(benchmark::State& state) {
  Boot();
  UIManager::OpenWindow<VORN::UISystem_MessagePanel>(engine::AnyList{engine::Any(std::string("held")), engine::Any(false)});
  engine::Engine::RunFrames(30, kDt);
  for (auto _ : state) engine::Engine::Tick(kDt);
  Shutdown();
}
BENCHMARK(BM_IdleFrameWithWindowManager)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_windows
