// The item screens' hot paths: the inventory list's refilter over 1,000 bag
// items with 33 worn by the hero team (it runs on every bag change and tab
// switch; goal < 0.3 ms, no allocation beyond the row arrays, reported per
// refilter), the same refilter of the refine and enchant lists (worn items
// included; goal < 0.3 ms), each mode's item order alone, and 1,000 tooltip
// open and close cycles, after which the live object count is where it
// started, and the frames of an automatic refine waiting for its reply (no
// allocation).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UITestDriver.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/ItemRefine_records.h"
#include "messages/common/Codec.h"
#include "shell/AssetManager.h"
#include "shell/ClientStateServices.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cItemFilterTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/ScreenTemplates.h"
#include "ui/screens/items/inventory/InventoryRules.h"
#include "ui/screens/items/enchant/UIPanel_EnchantMain_New.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/refine/UIPanel_RefineMain.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace bench_ui_screens_item_screens {

namespace {

using namespace VORN;

constexpr int kBagItems = 1000;
constexpr int kRows = 40;  // item kinds: the eleven slots, potions and materials
constexpr int kHeroes = 3;
constexpr uint16_t kRefineSend = 711, kInventoryListPush = 600, kCurrencyPush = 205;

using vorn::bench::Rows;

// Sub type of item kind k: equipment of each slot, then potions, then materials.
int32_t SubTypeOf(int k) {
  if (k < 33) return 65537 + k % 11;
  return k < 37 ? 131073 : 458753;
}

std::shared_ptr<NetPacket::sNetItemDetailInfoT> Detail(uint64_t uid, int64_t index, int64_t stack) {
  auto d = std::make_shared<NetPacket::sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = stack;
  return d;
}

struct ItemScreensWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  ItemScreensWorld() {
    std::string items = "[", equips = "[";
    for (int k = 0; k < kRows; ++k) {
      const int index = 10000 + k;
      const int32_t sub = SubTypeOf(k);
      const bool equip = sub < 131073;
      items += (k ? "," : "") + std::string("{\"ITEM_INDEX\":") + std::to_string(index) + ",\"ITEM_TYPE_01\":" +
               (equip ? "1" : sub == 131073 ? "2" : "5") + ",\"ITEM_TYPE_02\":" + std::to_string(sub) +
               ",\"ITEM_GRADE_TYPE\":" + std::to_string(1 + k % 5) + ",\"MAXSTACK_COUNT\":" + (equip ? "1" : "999") +
               ",\"EXTRACT_INDEX\":" + (k % 4 == 0 ? "900" : "0") + "}";
      if (equip)
        equips += (equips.size() > 1 ? "," : "") + std::string("{\"ITEM_INDEX\":") + std::to_string(index) +
                  ",\"MAIN_ABILITY_TYPE\":21,\"MAIN_ABILITY_VALUE\":" + std::to_string(10 + (k * 37) % 90) +
                  ",\"REIN_INDEX\":1,\"ENCHANT_ABILITY_COUNT\":3}";
    }
    Rows(TableManager::itemBasicTable(), items + "]");
    Rows(TableManager::itemEquipTable(), equips + "]");
    Rows(TableManager::systemValueTable(), R"([{"SYSTEMVALUEKEY":"ITEM_REIN_MAX","TYPE":"INT32","VALUE":15}])");
    // Every sub filter under the all tab, and each main tab's own.
    std::string filters = "[";
    const int subs[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 37, 39};
    int order = 1;
    for (int s : subs) {
      filters += (order > 1 ? "," : "") + std::string("{\"MAIN_FILTER_TYPE\":0,\"SUB_FILTER_VALUE\":0,\"SUB_FILTER_TYPE\":") +
                 std::to_string(s) + ",\"ITEM_ORDER_VALUE\":" + std::to_string(order) + "}";
      ++order;
    }
    filters += ",{\"MAIN_FILTER_TYPE\":1,\"SUB_FILTER_VALUE\":0,\"SUB_FILTER_TYPE\":0,\"ITEM_ORDER_VALUE\":1}]";
    Rows(TableManager::itemFilterTable(), filters);
    Rows(TableManager::characterBasicTable(),
         R"([{"CHARACTER_INDEX":101,"CHARACTER_VIEW_TYPE":1,"JOB_TYPE":1},{"CHARACTER_INDEX":102,"CHARACTER_VIEW_TYPE":1,"JOB_TYPE":2},
             {"CHARACTER_INDEX":103,"CHARACTER_VIEW_TYPE":1,"JOB_TYPE":3}])");
    dm = base.StartManagers();
    // Three heroes wearing one item of each of the eleven slots.
    NetPacket::C2S::sNetRecv_NtfyCharacterListT heroes;
    uint64_t uid = 1;
    for (int h = 0; h < kHeroes; ++h) {
      auto e = std::make_shared<NetPacket::sNetCharacterBaseInfoT>();
      e->Uid = 50000 + static_cast<uint64_t>(h);
      e->Idx = 101 + h;
      e->Level = 30;
      for (int slot = 0; slot < 11; ++slot) e->Equip.push_back(Detail(uid++, 10000 + slot + 11 * h, 1));
      heroes.CharList.push_back(e);
    }
    dm->RecvPkt_NtfyCharacterList(heroes);
    dm->SetLeaderUid(50000);
    dm->inventoryData().UpdateInvenMaxCapacity(2000);
    NetPacket::C2S::sNetRecv_NtfyInventoryListT bag;
    bag.Sequence = 1;
    for (int i = 0; i < kBagItems; ++i) {
      const int k = (i * 7) % kRows;
      bag.List.push_back(Detail(uid++, 10000 + k, SubTypeOf(k) < 131073 ? 1 : 1 + i % 50));
    }
    dm->inventoryData().SetupNtfyPkt_InventoryList(bag);
    base.StartUI();
  }
  DataManager* dm = nullptr;
};

// The whole refilter of the list block: filter, order map, sort and rows,
// in the window opened in the mode of the argument.
void BM_InventoryFilteringBy(benchmark::State& state) {
  ItemScreensWorld world;
  const auto mode = static_cast<eInventoryMode>(state.range(0));
  UIManager::OpenWindow<UIPopup_InventoryMain_New>(engine::AnyList{engine::Any(mode)});
  engine::Engine::RunFrames(10, 1.0f / 60.0f);
  auto* w = UIManager::GetWindow<UIPopup_InventoryMain_New>();
  if (!w || !w->_groupList) {
    state.SkipWithError("no inventory window");
    return;
  }
  uint64_t refilters = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    w->_groupList->FilteringBy(eInventoryFilterType::ALL, 0, true, false);
    ++refilters;
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["rows"] = static_cast<double>(w->_groupList->EntryItems().size());
  state.counters["allocs_per_refilter"] =
      refilters ? static_cast<double>(allocations) / static_cast<double>(refilters) : 0.0;
}
BENCHMARK(BM_InventoryFilteringBy)
    ->Arg(static_cast<int>(eInventoryMode::Inventory))
    ->Arg(static_cast<int>(eInventoryMode::Decomposition))
    ->Arg(static_cast<int>(eInventoryMode::QuickSlotRegist))
    ->Unit(benchmark::kMicrosecond);

// The refine and enchant lists' refilter with the worn items shown, in
// their windows opened on a bag weapon: the equipment list only (the stones
// are rebuilt on a main-tab change alone).
template <class W, class List>
void ListFilteringBy(benchmark::State& state, List* (*listOf)(W*), void (*refilter)(List*)) {
  ItemScreensWorld world;
  const auto bag = world.dm->inventoryData().GetAllInvenItems();
  UIManager::OpenWindow<W>(engine::AnyList{engine::Any(bag.front())});
  engine::Engine::RunFrames(10, 1.0f / 60.0f);
  auto* w = UIManager::GetWindow<W>();
  List* list = w ? listOf(w) : nullptr;
  if (!list || !list->_tglShowEquipItems) {
    state.SkipWithError("no list");
    return;
  }
  list->_tglShowEquipItems->SetIsOnWithoutNotify(true);
  uint64_t refilters = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    refilter(list);
    ++refilters;
  }
  const uint64_t allocations = vorn::test::AllocationCount() - before;
  state.counters["rows"] = static_cast<double>(list->_inventoryScrollRect->ItemSetupArgList().size());
  state.counters["allocs_per_refilter"] =
      refilters ? static_cast<double>(allocations) / static_cast<double>(refilters) : 0.0;
}

void BM_RefineListFilteringBy(benchmark::State& state) {
  ListFilteringBy<UIPanel_RefineMain, UIEntry_RefineInventory>(
      state, [](UIPanel_RefineMain* w) { return w->Inventory(); },
      [](UIEntry_RefineInventory* l) { l->FilteringBy(eInventoryFilterType::ALL, 0, true); });
}
BENCHMARK(BM_RefineListFilteringBy)->Unit(benchmark::kMicrosecond);

void BM_EnchantListFilteringBy(benchmark::State& state) {
  ListFilteringBy<UIPanel_EnchantMain_New, UIEntry_EnchantInventory_New>(
      state, [](UIPanel_EnchantMain_New* w) { return w->_inventory.Get(); },
      [](UIEntry_EnchantInventory_New* l) { l->FilteringBy(eInventoryFilterType::ALL, 0, true); });
}
BENCHMARK(BM_EnchantListFilteringBy)->Unit(benchmark::kMicrosecond);

// Each mode's comparator alone over the bag (copied per pass, as the list
// gathers it).
void BM_InventorySortByMode(benchmark::State& state) {
  ItemScreensWorld world;
  const auto bag = world.dm->inventoryData().GetAllInvenItems();
  inventory::OrderTable order;
  const int subs[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 37, 39};
  for (int s : subs) order.Add(static_cast<eInventorySubFilterType>(s), s + 1);
  const auto hero = world.dm->GetHaveCharacterData(50000);
  const inventory::SortContext ctx{static_cast<eInventoryMode>(state.range(0)), hero.get(), &order};
  for (auto _ : state) {
    auto items = bag;
    inventory::SortItems(items, ctx);
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(bag.size());
}
BENCHMARK(BM_InventorySortByMode)
    ->Arg(static_cast<int>(eInventoryMode::Inventory))
    ->Arg(static_cast<int>(eInventoryMode::Decomposition))
    ->Arg(static_cast<int>(eInventoryMode::QuickSlotRegist))
    ->Arg(static_cast<int>(eInventoryMode::Auction))
    ->Unit(benchmark::kMicrosecond);

// 1,000 open and close cycles of the tooltip on bag items: the objects alive
// afterwards, less those alive after the first cycle (0 when nothing leaks).
void BM_TooltipOpenCloseCycles(benchmark::State& state) {
  ItemScreensWorld world;
  const auto bag = world.dm->inventoryData().GetAllInvenItems();
  const auto hero = world.dm->GetHaveCharacterData(50000);
  auto cycle = [&](size_t i) {
    UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
        engine::AnyList{engine::Any(bag[i % bag.size()]), engine::Any(eInventoryMode::Inventory), engine::Any(hero)});
    engine::Engine::RunFrames(3, 1.0f / 60.0f);
    UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
    engine::Engine::RunFrames(2, 1.0f / 60.0f);
  };
  cycle(0);
  const auto live = [] { return engine::Object::FindObjectsOfType<engine::Component>(true).size(); };
  const size_t start = live();
  size_t i = 1;
  for (auto _ : state) cycle(i++);
  state.counters["live_object_growth"] = static_cast<double>(live()) - static_cast<double>(start);
  state.counters["cycles"] = static_cast<double>(i - 1);
}
BENCHMARK(BM_TooltipOpenCloseCycles)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Frames of an automatic refine while its request waits for the reply (the
// loopback game server holds it back): the task polls every 0.1 s, and no
// frame after the task started allocates. Arg 1 waits; arg 0 is the same
// window idle (what the connection's own upkeep allocates: its pings); arg 2
// is the effect a reply plays on the slot, which the slot polls every
// 0.01 s. The main thread's allocations are counted: the loopback server's
// thread keeps what it receives. The bag, VIS and the window come as in the
// client: pushes of the game server, the artifact's step button and the
// refine button.
void BM_AutoRefineWaitFrame(benchmark::State& state) {
  vorn::bench::ScreenWorld base;
  if (!base.LoadPack("refine")) {
    state.SkipWithError("the refine tables do not load");
    return;
  }
  DataManager* dm = base.StartManagers();
  NetPacket::C2S::sNetRecv_NtfyCharacterListT heroes;
  auto hero = std::make_shared<NetPacket::sNetCharacterBaseInfoT>();
  hero->Uid = 9001;
  hero->Idx = 101;
  hero->Level = 10;
  heroes.CharList.push_back(std::move(hero));
  dm->RecvPkt_NtfyCharacterList(heroes);
  dm->SetLeaderUid(9001);
  dm->inventoryData().UpdateInvenMaxCapacity(300);
  base.StartUI();
  // Requests other than the refine are answered with their replies' defaults;
  // with arg 2 the first refine is answered: the artifact reached step 4.
  const bool answerFirst = state.range(0) == 2;
  int refines = 0;
  vorn::test::FrameServer game;
  game.SetResponder([answerFirst, &refines](vorn::test::FrameServer& server, const vorn::test::ServerFrame& f) {
    if (f.pid == kRefineSend) {
      if (!answerFirst || refines++ > 0) return;
      NetPacket::C2S::sNetRecv_ItemRefineT reply;
      reply.Result = eNetResultType::SUCCESS;
      reply.Info = Detail(31, 3001, 1);
      reply.Info->Refine = 4;
      server.Send(static_cast<uint16_t>(NetworkManager::GetPairRecvPid(f.pid)), NetPacket::EncodeToVector(reply));
      return;
    }
    flatbuffers::FlatBufferBuilder fbb;
    fbb.Finish(flatbuffers::Offset<flatbuffers::Table>(fbb.EndTable(fbb.StartTable())));
    server.Send(static_cast<uint16_t>(NetworkManager::GetPairRecvPid(f.pid)),
                std::vector<uint8_t>(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()));
  });
  if (!vorn::bench::ConnectGame(dm, game)) {
    state.SkipWithError("the loopback game server did not answer");
    return;
  }
  NetPacket::C2S::sNetRecv_NtfyInventoryListT bag;
  bag.Sequence = 1;
  auto artifact = Detail(31, 3001, 1);
  artifact->Refine = 2;
  bag.List.push_back(std::move(artifact));
  bag.List.push_back(Detail(61, 5201, 20));
  NetPacket::C2S::sNetRecv_NtfyUpdateCurrencyT vis;
  vis.PaidType = eNetCurrencyType::VIS_CHARGED;
  vis.PaidValue = 100000;
  vis.FreeType = eNetCurrencyType::VIS_FREE;
  game.Send(kInventoryListPush, NetPacket::EncodeToVector(bag));
  game.Send(kCurrencyPush, NetPacket::EncodeToVector(vis));
  if (!vorn::bench::PumpUntil([&] {
        return dm->inventoryData().GetInvenItem(61) && dm->GetCurrencyCount(eNetCurrencyType::VIS) == 100000;
      })) {
    state.SkipWithError("the bag or VIS push never arrived");
    return;
  }
  UIManager::OpenWindow<UIPanel_RefineMain>(engine::AnyList{engine::Any(dm->inventoryData().GetInvenItem(31)),
                                                            engine::Any(dm->inventoryData().GetInvenItem(61))});
  engine::Engine::RunFrames(10, 1.0f / 60.0f);
  auto* w = UIManager::GetWindow<UIPanel_RefineMain>();
  if (!w || !w->_btnSections[7] || !w->BtnRefine()) {
    state.SkipWithError("no refine window");
    return;
  }
  const auto press = [](engine::Component* c) {
    engine::Engine::RunFrames(30, 1.0f / 60.0f);  // past the buttons' least interval
    engine::UITestDriver::Press(c->gameObject());
    engine::Engine::Tick(1.0f / 60.0f);
  };
  if (state.range(0) >= 1) {
    press(w->_btnSections[7].Get());
    press(w->BtnRefine());
    if (!w->IsAutoRefining() || !vorn::bench::PumpUntil([&] {
          const auto sent = game.Frames();
          return !sent.empty() && sent.back().pid == kRefineSend;
        })) {
      state.SkipWithError(w->RefineType() == eRefineType::AUTO ? "the automatic refine sent nothing"
                                                                : "the step button did not choose an automatic refine");
      return;
    }
  }
  if (answerFirst) {
    // The frames of the reply's effect on the slot, polled every 0.01 s.
    auto* slot = w->_slotEquipItem.Get();
    if (!vorn::bench::PumpUntil([&] { return slot->IsShowEfc(); })) {
      state.SkipWithError("the reply showed no effect on the slot");
      return;
    }
    engine::Engine::Tick(1.0f / 60.0f);
    // The frame that sends the next request is counted apart: a send builds
    // its frame.
    uint64_t effectFrames = 0, pollAllocations = 0, sendAllocations = 0;
    for (auto _ : state) {
      while (slot->IsShowEfc() && effectFrames < 6000) {
        const bool waiting = w->IsRefine();
        const uint64_t before = vorn::test::ThreadAllocationCount();
        engine::Engine::Tick(1.0f / 60.0f);
        const uint64_t made = vorn::test::ThreadAllocationCount() - before;
        (!waiting && w->IsRefine() ? sendAllocations : pollAllocations) += made;
        ++effectFrames;
      }
    }
    state.counters["effect_frames"] = static_cast<double>(effectFrames);
    state.counters["allocs"] = static_cast<double>(pollAllocations);
    state.counters["allocs_of_the_send"] = static_cast<double>(sendAllocations);
    return;
  }
  engine::Engine::RunFrames(12, 1.0f / 60.0f);  // the first polls
  uint64_t frames = 0;
  const uint64_t before = vorn::test::ThreadAllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(1.0f / 60.0f);
    ++frames;
  }
  const uint64_t allocations = vorn::test::ThreadAllocationCount() - before;
  state.counters["waiting"] = w->IsAutoRefining() && w->IsRefine() ? 1 : 0;
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_AutoRefineWaitFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoRefineWaitFrame)->Arg(2)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_item_screens
