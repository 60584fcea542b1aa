// One currency change reaching 100 live displays, each writing the new
// count into its label; and one display leaving and joining among 100.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/UIWidgets.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "ui/framework/UICurrency.h"

namespace bench_ui_currency {

namespace {

using VORN::eNetCurrencyType;

constexpr int kDisplays = 100;

struct CurrencyScene {
  VORN::DataManager* data = nullptr;
  std::vector<VORN::UIUpdateCurrency*> displays;

  CurrencyScene() {
    engine::Engine::Reset();
    VORN::DataManager::ResetForTests();
    data = VORN::DataManager::inst();
    data->Initialize(engine::GameObject::Create("GAME_MAIN"));
    // As in the game: a balance change also raises its gain on the bus.
    engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    for (int i = 0; i < kDisplays; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Currency");
      engine::GameObject* text = engine::GameObject::Create("Text");
      text->transform()->SetParent(go->transform(), false);
      auto* display = go->AddComponent<VORN::UIUpdateCurrency>();
      display->_text = text->AddComponent<Arvelin::UITextTMP>();
      display->_icon = go->AddComponent<Arvelin::UIImage>();
      display->Type = eNetCurrencyType::SILVER;
      display->AddUpdate();
      displays.push_back(display);
    }
    engine::Engine::RunFrames(1, 1.0f / 60.0f);
  }
  ~CurrencyScene() {
    engine::Engine::Reset();
    VORN::DataManager::ResetForTests();
  }
};

void BM_OneChangeToAHundredDisplays(benchmark::State& state) {
  CurrencyScene scene;
  int64_t value = 1000;
  for (auto _ : state) scene.data->UpdateCurrency(eNetCurrencyType::SILVER, ++value);
  state.counters["label"] = static_cast<double>(scene.displays.back()->_text->text().size());
}
BENCHMARK(BM_OneChangeToAHundredDisplays);

// The middle display leaves and comes back: constant time whatever the count.
void BM_OneDisplayLeavesAndJoins(benchmark::State& state) {
  CurrencyScene scene;
  VORN::UIUpdateCurrency* middle = scene.displays[kDisplays / 2];
  for (auto _ : state) {
    middle->DeleteUpdate();
    middle->AddUpdate();
  }
}
BENCHMARK(BM_OneDisplayLeavesAndJoins);

}  // namespace

}  // namespace bench_ui_currency
