// One event-bus publication reaching 200 live triggers, each watching the HP
// of its own monster kind: every watch filters, one reports. Reports heap
// allocations per event once warmed up.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cEventMonsterTable.h"
#include "tables/gen/cTriggerBasicTable.h"
#include "tests/support/AllocationCounter.h"
#include "world/triggers/TriggerSystem.h"

namespace bench_world_trigger_dispatch {

namespace {

using namespace VORN;

constexpr int kTriggers = 200;

template <class T>
void ParseRows(T* table, const std::string& json) {
  table->Clear();
  engine::TextAsset asset("rows", std::vector<uint8_t>(json.begin(), json.end()));
  table->Parse(&asset);
}

EventManager* MakeTriggers() {
  static EventManager* bus = [] {
    engine::Log::SetEnabled(false);
    engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
    auto* events = main->AddComponent<EventManager>();
    main->AddComponent<UpdateManager>();
    DataManager::inst()->Initialize(main);
    TableManager::CreateEnumDictionary();
    std::string monsters = "[", triggers = "[";
    for (int i = 1; i <= kTriggers; ++i) {
      const std::string n = std::to_string(i);
      monsters += std::string(i > 1 ? "," : "") + R"({"EVENT_MONSTER_INDEX":)" + n + R"(,"MONSTER_INDEX":)" +
                  std::to_string(4000 + i) + R"(,"CONDITION_TYPE":"HP_PER","CONDITION_VALUE":50})";
      // A second slot whose row is missing keeps every trigger live.
      triggers += std::string(i > 1 ? "," : "") + R"({"TRIGGER_INDEX":)" + n + R"(,"EVENT_TYPE_01":"MONSTER","EVENT_VALUE_01":)" +
                  n + R"(,"EVENT_TYPE_02":"QUEST","EVENT_VALUE_02":999999})";
    }
    ParseRows(TableManager::eventMonsterTables(), monsters + "]");
    ParseRows(TableManager::triggerBasicTables(), triggers + "]");
    engine::Engine::RunFrames(1, 1.0f / 60.0f);
    for (int i = 1; i <= kTriggers; ++i) TriggerSystemManager::Add(i);
    return events;
  }();
  return bus;
}

void BM_TriggerDispatch200(benchmark::State& state) {
  EventManager* bus = MakeTriggers();
  float hp = 0.4f;
  for (int i = 0; i < 100; ++i) bus->OnTSEventMonsterHPEvent(4100, hp);  // warm up
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    hp = hp < 0.5f ? 0.9f : 0.4f;  // the matching trigger's bit set and cleared in turn
    bus->OnTSEventMonsterHPEvent(4100, hp);
  }
  state.counters["live_triggers"] = static_cast<double>(TriggerSystemManager::datas().Count());
  state.counters["allocs_per_op"] = static_cast<double>(vorn::test::AllocationCount() - before) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(BM_TriggerDispatch200);

}  // namespace

}  // namespace bench_world_trigger_dispatch
