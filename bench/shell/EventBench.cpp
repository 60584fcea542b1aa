// A raise into a group of 50 subscriptions of which 5 match, with the
// allocations the raise makes counted (none for a reused record).
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/support/AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "shell/EventManager.h"

namespace bench_shell_event_bench {

namespace {

using VORN::eEventType;

// Sets up an event manager in a freshly reset engine with 50 live subscriptions, then times raises
// through it. Each benchmark builds its own Bus before the timed loop. The handlers capture this
// and add into hits, so a Bus must stay at one address while subscribed.
struct Bus {
  VORN::EventManager* manager = nullptr;
  std::vector<rx::Disposable> subs;
  int64_t hits = 0;
  Bus() {
    engine::Engine::Reset();
    auto* go = engine::GameObject::Create("EventManager");
    manager = go->AddComponent<VORN::EventManager>();
    // 50 subscriptions on the skill group, 5 of them to the raised type.
    const eEventType others[] = {eEventType::SKILL_REGIST, eEventType::SKILL_UNREGIST, eEventType::SKILL_USE,
                                 eEventType::SKILL_CANCEL, eEventType::SKILL_APPEAR, eEventType::SKILL_UPDATE,
                                 eEventType::SKILL_LOCAL_APPEAR};
    for (int i = 0; i < 50; ++i) {
      // The values 0, 10, 20, 30 and 40 take the raised type; the other 45 cycle through the
      // array, so 8 gets others[1], SKILL_UNREGIST.
      const eEventType t = i % 10 == 0 ? eEventType::SKILL_DISAPPEAR : others[i % 7];
      subs.push_back(VORN::EventManager::OnEventAsObservable<VORN::cSkillDisappearEvent>(t).Subscribe(
          [this](const std::shared_ptr<VORN::cSkillDisappearEvent>& r) { hits += r ? r->_pawnId : 0; }));
    }
  }
  ~Bus() {
    // Disposed while hits, which the handlers write to, is still alive.
    for (auto& d : subs) d.Dispose();
    engine::Engine::Reset();
  }
};

void BM_RaiseReusedRecord(benchmark::State& state) {
  Bus bus;
  // Taken after the Bus is built, so set-up isn't counted; whatever the first raise allocates is
  // averaged in.
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    bus.manager->OnSkillDisappearEvent(1);
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["allocs_per_raise"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  // Five matches each adding a pawn id of 1 give 5; hits sums ids, so another id would scale the
  // figure.
  state.counters["deliveries_per_raise"] =
      benchmark::Counter(static_cast<double>(bus.hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaiseReusedRecord);

void BM_RaiseFreshRecord(benchmark::State& state) {
  Bus bus;
  for (auto _ : state) {
    bus.manager->OnClearSelectedInven();
  }
}
BENCHMARK(BM_RaiseFreshRecord);

}  // namespace

}  // namespace bench_shell_event_bench
