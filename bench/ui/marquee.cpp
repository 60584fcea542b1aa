// 50 marquees on screen, one frame each iteration: scroll labels moving
// their text, and cycle labels moving text and copy.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "rx/MainThreadScheduler.h"
#include "ui/framework/UITextTMPEx.h"

namespace bench_ui_marquee {

namespace {

using VORN::UITextTMPMove;

// Shared body of the three benchmarks, which differ only in the text type; the argument is the
// number of labels.
void Marquees(benchmark::State& state, UITextTMPMove::eTextType type) {
  engine::Engine::Reset();
  // The scheduler is a separate singleton, reset beside the engine so that work queued by an
  // earlier run does not tick here.
  rx::MainThreadScheduler::Instance().Reset();
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  engine::EnsureRectTransform(root);
  root->AddComponent<engine::Canvas>();
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject* frame = engine::GameObject::Create("Frame");
    frame->transform()->SetParent(root->transform(), false);
    engine::EnsureRectTransform(frame)->SetSizeDelta({100.0f, 30.0f});
    engine::GameObject* go = engine::GameObject::Create("Name" + std::to_string(i));
    // Inactive until type, speed and interval are set, so the label does not start with other
    // values.
    go->SetActive(false);
    go->transform()->SetParent(frame->transform(), false);
    engine::EnsureRectTransform(go);
    auto* label = go->AddComponent<UITextTMPMove>();
    label->SetFontSize(20.0f);
    label->_textType = type;
    label->_scrollSpeed = 30.0f;
    label->_resetInterval = 0.5f;
    go->SetActive(true);
    // The text must be wider than its frame, or there would be nothing to scroll.
    label->UpdateText(std::string(40, 'n'));  // 400 units in a 100-unit frame
    label->SetScroll();
  }
  // Two untimed frames take the first layout out of the measurement.
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  for (auto _ : state) engine::Engine::Tick(1.0f / 60.0f);
  engine::Engine::Reset();
}

void BM_ScrollMarquees(benchmark::State& state) { Marquees(state, UITextTMPMove::eTextType::SCROLL); }
// Subtract BM_NoMarquees at the same count to get the cost of the movement.
void BM_CycleMarquees(benchmark::State& state) { Marquees(state, UITextTMPMove::eTextType::CYCLE); }
// The empty frame the marquees' cost sits on.
void BM_NoMarquees(benchmark::State& state) { Marquees(state, UITextTMPMove::eTextType::NONE); }
BENCHMARK(BM_ScrollMarquees)->Arg(50);
BENCHMARK(BM_CycleMarquees)->Arg(50);
BENCHMARK(BM_NoMarquees)->Arg(50);

}  // namespace

}  // namespace bench_ui_marquee
