// A font switch over 5,000 labels under one root: each label takes the new
// font and the material of its look.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UIEntry_FontAssetChange.h"

namespace bench_ui_font_switch {

namespace {

// Hangs labels with three material names in rotation under one canvas, adds a font switcher with a
// single font entry, and times ChangeFont over the whole root. The scene is built before the loop
// and checked after it.
constexpr int kLabels = 5000;

void BM_FontSwitchOverFiveThousandLabels(benchmark::State& state) {
  engine::Engine::Reset();
  std::vector<std::unique_ptr<engine::Font>> fonts;
  for (const char* n : {"Sans", "Serif"}) {
    fonts.push_back(std::make_unique<engine::Font>(n));
    fonts.push_back(std::make_unique<engine::Font>(std::string(n) + "TTF"));
  }
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  const char* looks[] = {"Sans OutLine", "Sans ShadowBold", "Plain"};
  std::vector<Arvelin::UITextTMP*> labels;
  for (int i = 0; i < kLabels; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Label");
    go->transform()->SetParent(root->transform(), false);
    labels.push_back(go->AddComponent<Arvelin::UITextTMP>());
    labels.back()->SetMaterialName(looks[i % 3]);
  }
  engine::GameObject* go = engine::GameObject::Create("Switcher");
  go->transform()->SetParent(root->transform(), false);
  // Kept inactive until the font list and entry are filled in, so whatever runs on activation
  // finds them in place.
  go->SetActive(false);
  auto* sw = go->AddComponent<VORN::UIEntry_FontAssetChange>();
  engine::GameObject* list = engine::GameObject::Create("_fontList");
  list->transform()->SetParent(go->transform(), false);
  sw->_fontList = engine::EnsureRectTransform(list);
  // Raw pointers into the fonts vector, which must outlive the switcher. Index 0 is Sans and 1 is
  // SansTTF.
  sw->_fontAssetList.push_back({fonts[0].get(), fonts[1].get(), {"Sans OutLine", "Sans ShadowBold", "Sans ShadowLight"}});
  go->SetActive(true);
  for (auto _ : state) sw->ChangeFont(root);
  state.SetItemsProcessed(state.iterations() * kLabels);
  int switched = 0;
  // Counted before the reset, while the label pointers are still valid.
  for (const auto* label : labels) switched += label->font() == fonts[0].get() ? 1 : 0;
  state.counters["labels on the font"] = switched;
  engine::Engine::Reset();
  // The fonts die when this function returns, so this static pointer must not keep one of them.
  Arvelin::UIControl::curFontAsset = nullptr;
}
BENCHMARK(BM_FontSwitchOverFiveThousandLabels)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_ui_font_switch
