// One armed tutorial step whose pointer follows its target while the list
// holding the target scrolls every frame (goal < 5 us a frame, no allocation
// in steady state). Reports the CPU time of the frames with the step
// following, of the same frames without it, and the allocations a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/AllocationCounter.h"
#include "ui/tutorial/UITutorial_Base.h"

namespace bench_ui_tutorial_follow {

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 600;

class Scroller : public engine::Behaviour {
 public:
  engine::RectTransform* content = nullptr;

 protected:
  void Update() override {
    if (content) content->SetAnchoredPosition(content->anchoredPosition() + engine::Vector2{0.0f, 1.5f});
  }
};

double ThreadMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A list's content scrolled each frame, a row in it, and (when `follow`) a
// step following that row.
void Scene(bool follow) {
  auto* root = engine::GameObject::Create("List");
  root->AddComponent<engine::RectTransform>()->SetSizeDelta({400.0f, 600.0f});
  auto* content = engine::GameObject::Create("Content");
  auto* contentRt = content->AddComponent<engine::RectTransform>();
  content->transform()->SetParent(root->transform(), false);
  auto* row = engine::GameObject::Create("Row");
  auto* rowRt = row->AddComponent<engine::RectTransform>();
  row->transform()->SetParent(content->transform(), false);
  rowRt->SetSizeDelta({380.0f, 80.0f});
  root->AddComponent<Scroller>()->content = contentRt;
  if (!follow) return;
  auto* stepObject = engine::GameObject::Create("Step");
  auto* fx = engine::GameObject::Create("Fx");
  fx->AddComponent<engine::RectTransform>();
  auto* step = stepObject->AddComponent<VORN::UITutorial_BaseItem>();
  step->_transFx = fx->transform();
  step->StartRoutine(step->UpdateUI(rowRt));
}

void BM_TutorialFollowInScrollingList(benchmark::State& state) {
  const bool follow = state.range(0) != 0;
  std::vector<double> frames;
  uint64_t allocs = 0, counted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Engine::Reset();
    Scene(follow);
    for (int i = 0; i < 10; ++i) engine::Engine::Tick(kDt);
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) {
      const uint64_t a = vorn::test::AllocationCount();
      const double t0 = ThreadMicros();
      engine::Engine::Tick(kDt);
      frames.push_back(ThreadMicros() - t0);
      allocs += vorn::test::AllocationCount() - a;
      ++counted;
    }
    state.PauseTiming();
    engine::Engine::Reset();
    state.ResumeTiming();
  }
  state.counters["frame_median_us"] = Median(frames);
  state.counters["allocs_per_frame"] = counted ? static_cast<double>(allocs) / static_cast<double>(counted) : 0.0;
}
// 0: the scrolling list alone; 1: with the step following its row. The
// difference of the medians is the step's share of a frame.
BENCHMARK(BM_TutorialFollowInScrollingList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace bench_ui_tutorial_follow
