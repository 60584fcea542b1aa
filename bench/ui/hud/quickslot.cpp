// The quick-slot bar's automatic use: every slot automatic, the 5-second
// window check of each running every frame (goal <= 2 us a frame over the
// same bar with no slot automatic; the frame without a bar is shown too).
// None allocates once warm.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/ui/Screen.h"
#include "messages/common/Records_records.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cQuickSlotData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/skills/UIEntry_MainQuickSlot.h"

namespace bench_ui_hud_quickslot {

namespace {

// Measures whole engine ticks in three set-ups that differ only in the arguments to BootSlots: the
// bar with automatic slots, the same bar without them, and no bar at all. RunSlotFrames boots,
// ticks past the start-up period, counts allocations over the timed ticks and shuts down.
// Subtracting one result from another gives the cost of the check or of the bar, so a change to
// the boot must reach all three alike. The managers are process-wide and are reset at both ends of
// a run.
constexpr float kSlotDt = 1.0f / 60.0f;

// Replaces the item table with the three items used below. It must run after the tables are reset
// and before any item is put in the inventory or on a slot.
void SeedItems() {
  const std::string rows = R"([
    {"ITEM_INDEX":4020110001,"ITEM_TYPE_02":"HP_POTION","STACK_MAX":9999,"VARIABLE_VALUE":100},
    {"ITEM_INDEX":5001,"ITEM_TYPE_02":"BUFF","STACK_MAX":9999},
    {"ITEM_INDEX":5002,"ITEM_TYPE_02":"FOOD","STACK_MAX":9999}])";
  engine::TextAsset text("rows", std::vector<uint8_t>(rows.begin(), rows.end()));
  VORN::TableManager::itemBasicTable()->Clear();
  VORN::TableManager::itemBasicTable()->Parse(&text);
}

// Adds one stack through the same record type the network code uses. The base info is a separate
// shared object, so it is created before its fields are filled.
void PutItem(int64_t uid, int64_t index, int32_t stack) {
  VORN::NetPacket::sNetItemDetailInfoT item;
  item.ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
  item.ItemBaseInfo->Uid = uid;
  item.ItemBaseInfo->Idx = index;
  item.ItemBaseInfo->Stack = stack;
  VORN::DataManager::inst()->inventoryData().PutInItem(item);
}

// A field of the managers; with `withBar`, a bar of sixteen slots, all
// automatic or none.
void BootSlots(bool withBar, bool automatic) {
  // The resets come before any object is created, so nothing from the previous benchmark is
  // carried over.
  engine::Log::SetEnabled(false);
  engine::Engine::Reset();
  VORN::TableManager::ResetForTests();
  VORN::CameraManager::ResetForTests();
  VORN::GameMode::SetIsCompleteLoad(true);
  engine::Screen::SetResolution(1280, 720);
  VORN::RegisterUITemplates();
  VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
  auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
  assets->StartRoutine(assets->Initialize());
  engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
  VORN::DataManager::ResetForTests();
  VORN::DataManager* dm = VORN::DataManager::inst();
  dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
  for (int32_t slot = 0; slot < 3; ++slot)
    dm->SetUserPawnData(slot, std::make_shared<VORN::cUserPawnData>(100 + slot, 7 + slot, 1, 1000));
  SeedItems();
  engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
  auto* ui = engine::GameObject::Create("UIManager")->AddComponent<VORN::UIManager>();
  ui->StartRoutine(ui->Initialize());
  // Gives the asset and UI routines started above their frames before the inventory and the bar
  // are touched.
  engine::Engine::RunFrames(3, kSlotDt);
  // The run without a bar stops here with the same managers alive, so its frame is the floor for
  // the other two.
  if (!withBar) return;
  // Capacity is raised before the items go in, so that there is room for all three stacks.
  dm->inventoryData().UpdateInvenMaxCapacity(50);
  PutItem(1, 5001, 30);
  PutItem(2, 5002, 30);
  PutItem(3, 4020110001, 30);
  dm->QuickSlotData().Initialize();
  // Four pages of four make the sixteen slots. Even places get item 5002 and odd ones 5001, both
  // in stock from the lines above.
  for (int page = 0; page < 4; ++page)
    for (int k = 0; k < 4; ++k) dm->QuickSlotData().RegistItem(page, k, k % 2 ? 5001 : 5002, automatic);
  auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_MainQuickSlot"));
  // If the asset is absent or not a GameObject the cast gives null and the boot ends with no bar;
  // the result then matches the run without one.
  if (!base) return;
  auto* bar = engine::GameObject::Instantiate(base)->GetComponent<VORN::UIEntry_MainQuickSlot>();
  // One frame passes between creating the bar and setting it up.
  engine::Engine::RunFrames(1, kSlotDt);
  bar->Setup(std::nullopt);
}

// The engine is reset before the popup services and managers that its objects may use.
void ShutdownSlots() {
  engine::Engine::Reset();
  VORN::Utils::SetPopupServices(nullptr);
  VORN::CameraManager::ResetForTests();
  VORN::DataManager::ResetForTests();
}

void RunSlotFrames(benchmark::State& state, bool withBar, bool automatic) {
  BootSlots(withBar, automatic);
  // 600 ticks are ten seconds of game time, twice the five-second window.
  for (int i = 0; i < 600; ++i) engine::Engine::Tick(kSlotDt);  // past the first windows
  const uint64_t before = vorn::test::AllocationCount();
  // A whole tick is timed, so the figure means something only beside the other two benchmarks.
  for (auto _ : state) engine::Engine::Tick(kSlotDt);
  state.counters["allocs/iter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
  ShutdownSlots();
}

// Take BM_QuickSlotNoneAutomaticFrame from this to get the cost of the automatic check.
void BM_QuickSlotAllAutomaticFrame(benchmark::State& state) { RunSlotFrames(state, true, true); }
BENCHMARK(BM_QuickSlotAllAutomaticFrame)->Unit(benchmark::kMicrosecond);

// The same bar with only the HP potion slot automatic: the baseline of the check.
void BM_QuickSlotNoneAutomaticFrame(benchmark::State& state) { RunSlotFrames(state, true, false); }
BENCHMARK(BM_QuickSlotNoneAutomaticFrame)->Unit(benchmark::kMicrosecond);

// The frame without the bar.
void BM_QuickSlotBaselineFrame(benchmark::State& state) { RunSlotFrames(state, false, false); }
// Take this from either bar benchmark to see what the bar itself adds to a frame.
BENCHMARK(BM_QuickSlotBaselineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_hud_quickslot
