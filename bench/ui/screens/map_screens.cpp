// The map screens' costs, on the screen tests' map tables:
//   BM_ZoneMapWorstTap: a tap on another map's picture with no walkable texel
//     within the picker's 50 rings (every ring walked; goal < 50 µs).
//   BM_ZoneMapCachedOpen: the zone map reopened on the map it last showed,
//     from the templates the boot registers; "frames_to_settle" counts the
//     frames until taps are on again (goal: at most 2).
//   BM_FieldBossRefresh: the field boss list's refresh with 100 boss rows
//     counting down (goal < 0.2 ms), with the heap calls of one refresh.
//   BM_ZoneMapPartyIconsFrame: a frame of the zone map open on the player's
//     map, arg 0 alone, arg 1 with three party members of three heroes each
//     following their pawns; the heap calls per frame (goal: the same).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TypeInfo.h"
#include "engine/ui/Sprite.h"
#include "messages/c2s/Party_records.h"
#include "messages/common/PartyRecords_records.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "shell/EventManager.h"
#include "state/models/cBossData.h"
#include "tests/support/AllocationCounter.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/map/UIEntry_FieldBoss.h"
#include "ui/screens/map/UIPanel_ZoneMap.h"
#include "ui/screens/map/ZoneMapRules.h"

namespace bench_ui_screens_map_screens {

namespace {

using namespace VORN;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBossRows = 100;

// A fresh 256 x 256 picture with four bytes a texel, all 255 (262,144 bytes), owned by the caller.
// It serves both as the picture the tap is searched on and as the texture of the zone map's
// sprites.
std::unique_ptr<engine::Texture2D> WhitePicture() {
  return std::make_unique<engine::Texture2D>("nav", 256, 256, std::vector<uint8_t>(256 * 256 * 4, 255));
}

void BM_ZoneMapWorstTap(benchmark::State& state) {
  const auto picture = WhitePicture();
  // The centre leaves room for the whole search: 50 rings reach from 78 to 178 on both axes, so
  // the picture's edge cuts no ring short and each tap costs the full walk.
  const zonemap::Texel at{128, 128};
  uint64_t found = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    auto hit = zonemap::FindWalkableOnRings(*picture, at);
    benchmark::DoNotOptimize(hit);
    // A hit would end the search early and make the timing meaningless, so hits are summed here
    // and a single one fails the benchmark after the loop.
    found += hit ? 1 : 0;
  }
  // kAvgIterations divides the total by the iteration count, so the counter reads as heap calls
  // for one tap.
  state.counters["allocs_per_tap"] = benchmark::Counter(
      static_cast<double>(vorn::test::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  if (found != 0) state.SkipWithError("a white picture has no walkable texel");
}
BENCHMARK(BM_ZoneMapWorstTap)->Unit(benchmark::kMicrosecond);

// Tables and pictures go in before the managers and the UI start. A constructor has no benchmark
// state to report an error through, so a pack that does not load aborts the run.
struct MapScreensWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  MapScreensWorld() {
    if (!vorn::bench::ScreenWorld::LoadPack("map")) std::abort();
    for (const char* name : {"SPR_ZoneMap_20", "SPR_ZoneMap_20_NavMesh"}) {
      const std::string key = name;
      // The factory runs after this loop has moved on, so it holds its own copy of the key. Each
      // call builds a new sprite with its own white picture.
      engine::AssetCatalogue::RegisterAsset(key, [key] {
        auto sprite = std::make_unique<engine::Sprite>(key, "", engine::Vector2(512, 512));
        sprite->SetTexture(WhitePicture());
        return sprite;
      });
    }
    base.StartManagers();
    base.StartUI(kDt);
  }
};

// Opens the map and runs one frame before looking the window up. Callers must check for null, and
// anyone counting frames must count that one too.
UIPanel_ZoneMap* OpenZoneMap(int64_t map) {
  UIManager::OpenWindow(engine::TypeRegistry::Find("UIPanel_ZoneMap"), engine::AnyList{engine::Any(map)});
  engine::Engine::Tick(kDt);
  return UIManager::GetWindow<UIPanel_ZoneMap>();
}

void BM_ZoneMapCachedOpen(benchmark::State& state) {
  MapScreensWorld world;
  // The first opening stays outside the timed loop, so the iterations measure only reopening on
  // the map shown last.
  UIPanel_ZoneMap* panel = OpenZoneMap(20);
  engine::Engine::RunFrames(10, kDt);
  if (!panel || !panel->IsLoadTotallyComplete()) {
    state.SkipWithError("the zone map did not settle on its first opening");
    return;
  }
  uint64_t opens = 0, frames = 0, worst = 0;
  for (auto _ : state) {
    // Closing the window and the two frames after it are kept out of the timing; the clock runs
    // again just before the reopening.
    state.PauseTiming();
    UIManager::CloseWindow<UIPanel_ZoneMap>(false);
    engine::Engine::RunFrames(2, kDt);
    state.ResumeTiming();
    panel = OpenZoneMap(20);
    // Starts at 1 for the frame OpenZoneMap already ran: a panel settled by then counts 1, and one
    // that needs another tick counts 2, the most the goal allows.
    uint64_t n = 1;
    // The limit keeps a panel that never settles from hanging the run; it shows up as 30 in
    // worst_frames.
    while (panel && !panel->IsLoadTotallyComplete() && n < 30) {
      engine::Engine::Tick(kDt);
      ++n;
    }
    ++opens;
    frames += n;
    worst = std::max(worst, n);
  }
  state.counters["frames_to_settle"] = opens ? static_cast<double>(frames) / static_cast<double>(opens) : 0.0;
  state.counters["worst_frames"] = static_cast<double>(worst);
}
BENCHMARK(BM_ZoneMapCachedOpen)->Unit(benchmark::kMicrosecond);

void BM_FieldBossRefresh(benchmark::State& state) {
  MapScreensWorld world;
  // All the rows are requested first and then share the three frames below to finish. The handles
  // stay in scope until the benchmark ends.
  std::vector<engine::AssetHandle> handles;
  for (int i = 0; i < kBossRows; ++i) handles.push_back(engine::AssetCatalogue::InstantiateAsync("UISlot_FieldBossTimer"));
  engine::Engine::RunFrames(3, kDt);
  int rows = 0;
  for (int i = 0; i < kBossRows; ++i) {
    auto* row = handles[static_cast<size_t>(i)].ResultAs<UISlot_FieldBossTimer>();
    // A row that did not build is passed over here and caught by the count below, so a refresh of
    // fewer than 100 rows is never timed.
    if (!row) continue;
    cBossData::sBossSpawnData boss;
    boss._spawnKey = 1000 + i;
    boss._monsterIndex = 3000 + i;
    boss._monsterNameStrKey = "BOSS_" + std::to_string(3000 + i);
    boss._monsterGradeType = eNetMonsterGradeType::BOSS_FIELD;
    // Half daily at a time of day, half on an interval from the server's start.
    boss._spawnType = i % 2 ? eBossSpawnType::ON_TIME : eBossSpawnType::INTERVAL_TIME;
    // Odd rows get the hour times 100 plus 30 minutes: row 23 gives 2330, and row 25 wraps to 130.
    // Even rows get intervals 120 apart, from 3600 for row 0 to 9480 for row 98.
    boss._spawnTime = i % 2 ? (i % 24) * 100 + 30 : 3600 + 60 * i;
    boss._spawnMap = 20;
    row->Setup(engine::AnyList{engine::Any(boss)});
    ++rows;
  }
  if (rows != kBossRows) {
    state.SkipWithError("a boss row did not build from its template");
    return;
  }
  engine::Engine::RunFrames(2, kDt);
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) EventManager::inst()->OnCallEvent(eEventType::ZONEMAP_FIELD_BOSS_TIMER_REFRESH);
  state.counters["allocs_per_refresh"] = benchmark::Counter(
      static_cast<double>(vorn::test::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["rows"] = rows;
}
BENCHMARK(BM_FieldBossRefresh)->Unit(benchmark::kMicrosecond);

void BM_ZoneMapPartyIconsFrame(benchmark::State& state) {
  namespace NP = NetPacket;
  MapScreensWorld world;
  DataManager* dm = DataManager::inst();
  const auto map = detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(int64_t{20}));
  if (!dm || !map) {
    state.SkipWithError("no map 20 in the tables");
    return;
  }
  // Makes map 20 the player's current map, the same one the members stand on and the panel opens
  // on.
  dm->UpdateMapInfos(*map);
  const bool party = state.range(0) == 1;
  if (party) {
    NP::C2S::sNetRecv_NtfyPartyCreateT push;
    push.Result = eNetResultType::SUCCESS;
    push.PartyInfo = std::make_shared<NP::sNetPartyInfoT>();
    push.PartyInfo->PartyId = 77;
    // The player leads the party, and the three members added below fill the other places of the
    // four.
    push.PartyInfo->LeaderUid = dm->FamilyUid();
    push.PartyInfo->MaxMemberCount = 4;
    push.PartyInfo->Option = std::make_shared<NP::sNetPartyOptionT>();
    for (uint64_t m = 0; m < 3; ++m) {
      auto member = std::make_shared<NP::sNetPartyMemberInfoT>();
      member->UserUid = 5001 + m;
      member->FamilyName = "F" + std::to_string(m);
      member->TerrainIdx = 20;
      member->ServerId = dm->ServerId();
      for (int32_t h = 0; h < 3; ++h) {
        // Ten numbers per member keep the actor ids apart: 9000 to 9002, 9010 to 9012 and 9020 to
        // 9022.
        const int32_t actor = 9000 + static_cast<int32_t>(m) * 10 + h;
        auto hero = std::make_shared<NP::sNetPartyCharacterInfoT>();
        hero->CharIdx = 101;
        hero->ActorId = actor;
        member->CharacterInfo.push_back(hero);
        // The pawn carries the same actor id as the hero in the party record, which ties the two
        // together. Its x comes from that id: actor 9021 stands at x 21, so no two pawns share a
        // spot.
        dm->AddOtherDummyData(7000 + static_cast<uint64_t>(actor), actor, 101, 100, 100, 0,
                              {static_cast<float>(actor % 50), 0.0f, 10.0f});
      }
      push.PartyInfo->MemberInfos.push_back(member);
    }
    dm->PartyData().RecvPkt_NtfyPartyCreate(push);
  }
  UIPanel_ZoneMap* panel = OpenZoneMap(20);
  engine::Engine::RunFrames(20, kDt);
  // Three members with three heroes each make nine icons, and without a party there must be none.
  // Checking before the loop keeps a map with missing icons from passing as a cheap frame.
  if (!panel || panel->PartyIconList().size() != (party ? 9u : 0u)) {
    state.SkipWithError("the party's icons are not on the map");
    return;
  }
  uint64_t frames = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(kDt);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(frames) : 0.0;
  state.counters["icons"] = static_cast<double>(panel->PartyIconList().size());
}
BENCHMARK(BM_ZoneMapPartyIconsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_map_screens
