// The collection book's hot paths: a tab change of the item book over 1,500
// collections of six slots each (9,000 slot rows) with a 300-item bag (goal
// < 5 ms: the tab's filter, the seven-rule order and the page's rows), the
// book's opening over 500 groups (goal < 5 ms: the covers' counts and the
// gauge), and the register-all selection over 2,000 trophy items (goal
// < 1 ms). Each is reported with its allocations.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/Engine.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/common/ItemRecords_records.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cMonsterCollectionTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/collection/CollectionRules.h"

namespace bench_ui_screens_collection_book {

namespace {

using namespace VORN;
using vorn::bench::Rows;

// Only the item kinds, the bag and the slots per collection are fixed here; the numbers of
// collections and groups come from each benchmark. The bag loop steps through the kinds by two, so
// kBag at half of kItemKinds gives 300 different kinds. A larger bag would wrap round and hold
// some kinds twice.
constexpr int kItemKinds = 600, kBag = 300, kSlots = 6;

// Builds a JSON array from n row strings, with the comma put before every row but the first. With
// n = 0 the result is "[]", which is still valid JSON.
std::string Join(int n, const std::function<std::string(int)>& row) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + row(i);
  return out + "]";
}

// `collections` item collections of six slots over 600 kinds of equipment
// (every tenth slot with a refine step), `groups` basic rows in all, and a
// bag of 300 of those kinds.
struct BookWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  // The order matters: the tables are filled first, then the two SetCustom calls run on them, then
  // the managers start, the bag packet is fed in, and the UI comes up last on finished data.
  BookWorld(int collections, int groups) {
    Rows(TableManager::itemBasicTable(), Join(kItemKinds, [](int i) {
           return "{\"ITEM_INDEX\":" + std::to_string(50000 + i) + ",\"ITEM_TYPE_01\":1,\"ITEM_TYPE_02\":65537" +
                  ",\"ITEM_GRADE_TYPE\":" + std::to_string(1 + i % 5) + ",\"MAXSTACK_COUNT\":1}";
         }));
    // The first `collections` rows are of type 2 and connect to 1 + i, the same numbers the slot
    // rows below use as ITEM_COLLECTION_INDEX. The remaining groups are of type 1 and point at
    // 90000 + i, for which this world adds no rows. The order value repeats every 50 rows, so with
    // 1,500 collections 30 share each value and a sort by it alone would leave ties.
    Rows(TableManager::collectionBasicTable(), Join(groups, [collections](int i) {
           const bool item = i < collections;
           return "{\"COLLECTION_INDEX\":" + std::to_string(1000 + i) + ",\"COLLECTION_TYPE\":" + (item ? "2" : "1") +
                  ",\"COLLECTION_CONNECT_INDEX\":" + std::to_string(item ? 1 + i : 90000 + i) +
                  ",\"ITEM_COLLECTION_TYPE\":" + std::to_string(1 + i % 3) +
                  ",\"ABILITY_TYPE_01\":1,\"ABILITY_VALUE_01\":10,\"COLLECTION_ORDER_VALUE\":" + std::to_string(i % 50) + "}";
         }));
    // Row r is slot r % 6 + 1 of collection r / 6 + 1. For r = 10 that is slot 5 of collection 2,
    // asking for item 50070 with refine value 5. As 7 and 600 have no common factor, any 600 rows
    // in a row name each kind once, so 9,000 rows ask for each kind 15 times.
    Rows(TableManager::ItemCollectionTable(), Join(collections * kSlots, [](int r) {
           const int c = r / kSlots, key = r % kSlots + 1;
           return "{\"ITEM_COLLECTION_INDEX\":" + std::to_string(1 + c) + ",\"ITEM_COLLECTION_KEY\":" +
                  std::to_string(key) + ",\"ITEM_INDEX_01\":" + std::to_string(50000 + (r * 7) % kItemKinds) +
                  ",\"ITEM_REIN_VALUE\":" + std::to_string(r % 10 == 0 ? 5 : 0) + "}";
         }));
    Rows(TableManager::systemValueTable(),
         R"([{"SYSTEMVALUEKEY":"COLLECTION_AMOUNT_PER_PAGE","TYPE":"INT32","VALUE":20}])");
    TableManager::SetCustomCollectionBasicTable();
    TableManager::SetCustomItemCollectionTable();
    dm = base.StartManagers();
    // The capacity is raised well above the 300 items before the list packet is handed over.
    dm->inventoryData().UpdateInvenMaxCapacity(2000);
    NetPacket::C2S::sNetRecv_NtfyInventoryListT bag;
    bag.Sequence = 1;
    for (int i = 0; i < kBag; ++i) {
      auto d = std::make_shared<NetPacket::sNetItemDetailInfoT>();
      d->ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
      d->ItemBaseInfo->Uid = 700000 + static_cast<uint64_t>(i);
      // Just the even kinds, 50000 to 50598, are held. A slot row's item has the parity of r, so
      // slots 1, 3 and 5 of each collection name a held kind, and slots 2, 4 and 6 name one that
      // is not in the bag.
      d->ItemBaseInfo->Idx = 50000 + (i * 2) % kItemKinds;
      d->ItemBaseInfo->Stack = 1;
      bag.List.push_back(d);
    }
    dm->inventoryData().SetupNtfyPkt_InventoryList(bag);
    base.StartUI();
  }
  // Set in the constructor body from StartManagers. It is a plain pointer that this struct never
  // deletes.
  DataManager* dm = nullptr;
};

// Frames are run after the window opens and again after the item page is shown, all before the
// loop. No frame runs inside the loop, so the figure covers the work done within OnClickTap itself
// and nothing left for a later frame.
void BM_ItemCollectionTabChange(benchmark::State& state) {
  BookWorld world(1500, 1500);
  UIManager::OpenWindow<UIPanel_CollectionBookMain>();
  engine::Engine::RunFrames(3, 1.0f / 60.0f);
  auto* book = UIManager::GetWindow<UIPanel_CollectionBookMain>();
  // The item book is read from place 1, so the list needs at least two entries and that one must
  // be set. SkipWithError does not leave the function, hence the return.
  if (!book || book->Books().size() < 2 || !book->Books()[1]) {
    state.SkipWithError("no book");
    return;
  }
  book->ShowItemCollectionPage(std::nullopt);
  engine::Engine::RunFrames(2, 1.0f / 60.0f);
  UIEntry_ItemCollectionPage* page = book->_itemCollectionPage.Get();
  if (!page) {
    state.SkipWithError("no item page");
    return;
  }
  const eItemTapType tabs[2] = {eItemTapType::ATTACK, eItemTapType::DEFENSE};
  uint64_t allocations = 0, changes = 0;
  size_t rows = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    // Alternating the two tabs makes each click differ from the one before; clicking the same tab
    // again would not measure a change.
    page->OnClickTap(true, tabs[changes % 2]);
    allocations += vorn::test::AllocationCount() - before;
    // Overwritten on each pass and read outside the counted span, so tab_rows reports the tab of
    // the last click only.
    rows = page->CurTapRecords().size();
    ++changes;
  }
  state.counters["collections"] = 1500;
  state.counters["tab_rows"] = static_cast<double>(rows);
  state.counters["allocs_per_change"] = changes ? static_cast<double>(allocations) / static_cast<double>(changes) : 0;
}
BENCHMARK(BM_ItemCollectionTabChange)->Unit(benchmark::kMicrosecond);

void BM_CollectionBookOpening(benchmark::State& state) {
  // 300 item collections and 200 groups of the other type make up the 500 groups.
  BookWorld world(300, 500);
  uint64_t allocations = 0, openings = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    UIManager::OpenWindow<UIPanel_CollectionBookMain>();
    allocations += vorn::test::AllocationCount() - before;
    ++openings;
    // Closing the window and running one frame are kept out of both the time and the allocation
    // count, which was read just before. Without the close, the next pass would open the book
    // while the last one still stood.
    state.PauseTiming();
    UIManager::CloseAllWindowType<UIPanel_CollectionBookMain>(false);
    engine::Engine::RunFrames(1, 1.0f / 60.0f);
    state.ResumeTiming();
  }
  state.counters["groups"] = 500;
  state.counters["allocs_per_opening"] = openings ? static_cast<double>(allocations) / static_cast<double>(openings) : 0;
}
BENCHMARK(BM_CollectionBookOpening)->Unit(benchmark::kMicrosecond);

struct TrophyWorld {
  vorn::bench::ScreenWorld base;
  static constexpr int kTrophies = 2000;
  TrophyWorld() {
    // Each trophy rises over three levels of one of 100 regions.
    Rows(TableManager::MonsterCollectionTable(), Join(kTrophies * 3, [](int r) {
           // Three rows in a row belong to one trophy. Row 7 gives trophy 2 (item 60002) at level
           // 2 in region 3 with a value of 4. The region follows from item % 100, so each of the
           // 100 regions gets 20 trophies.
           const int item = r / 3, level = r % 3 + 1;
           return "{\"MONSTER_COLLECTION_INDEX\":" + std::to_string(1 + item % 100) +
                  ",\"MONSTER_COLLECTION_KEY\":" + std::to_string(r + 1) + ",\"ITEM_INDEX\":" +
                  std::to_string(60000 + item) + ",\"MONSTER_INDEX\":1,\"MONSTER_COLLECTION_LEVEL\":" +
                  std::to_string(level) + ",\"MONSTER_ITEM_VALUE\":" + std::to_string(level * 2) + "}";
         }));
    TableManager::SetCustomMonsterCollectionTable();
    base.StartManagers();
  }
};

void BM_RegisterAllSelection(benchmark::State& state) {
  // This world starts the managers but no UI, since only the selection rule is run. The stock
  // function is also built before the loop, so its cost is not counted.
  TrophyWorld world;
  // Every other trophy held in enough number for its next level.
  const std::function<int64_t(int64_t)> stock = [](int64_t item) { return item % 2 == 0 ? int64_t{5} : int64_t{0}; };
  uint64_t allocations = 0, runs = 0;
  size_t picked = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    const auto pick = collection::SelectRegisterAll(stock);
    allocations += vorn::test::AllocationCount() - before;
    picked = pick.items.size();
    // Keeps the compiler from dropping a selection whose result is otherwise used only for its
    // size.
    benchmark::DoNotOptimize(pick);
    ++runs;
  }
  state.counters["trophies"] = TrophyWorld::kTrophies;
  state.counters["picked"] = static_cast<double>(picked);
  state.counters["allocs_per_run"] = runs ? static_cast<double>(allocations) / static_cast<double>(runs) : 0;
}
BENCHMARK(BM_RegisterAllSelection)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_collection_book
