// The arena lobby's ready view and team setting over 300 owned heroes in
// full gear, three decks of three heroes with a pet and a formation, opened
// from the boot's templates as the client opens them:
// - the team setting's refresh, which recomputes every owned hero's battle
//   power, lists the heroes and fills the deck places (goal < 3 ms);
// - a deck change as the ready view hears it: its three deck cards sum their
//   nine heroes' arena powers with stance, pet and formation (goal < 0.5 ms);
// - a frame with the team setting open against the same frame with it closed:
//   its tab, stance and place watching (goal < 2 us a frame).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/state/StatWorld.h"
#include "bench/ui/screens/ScreenBenchWorld.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "messages/common/ContentRecords_records.h"
#include "runtime/DateTime.h"
#include "shell/EventManager.h"
#include "state/models/cArenaData.h"
#include "tables/detail/Rows.h"
#include "ui/screens/arena/ArenaDeckCards.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/UIPanel_PvPLobby.h"
#include "ui/screens/arena/UIPopup_PvpTeamSetting.h"

namespace bench_ui_screens_arena_lobby {

namespace {

using namespace VORN;
namespace NP = VORN::NetPacket;

constexpr uint64_t kOwnedHeroes = 300;
constexpr float kArenaDt = 1.0f / 60.0f;

struct ArenaLobbyWorld {
  vorn::bench::ScreenWorld base;  // first: set up before, torn down after the rest
  UIPanel_PvPLobby* lobby = nullptr;
  UIPopup_PvpTeamSetting* team = nullptr;

  explicit ArenaLobbyWorld(bool openTeamSetting) {
    if (!vorn::bench::ScreenWorld::LoadPack("arena")) return;
    // The heroes' stat tables over the pack's, then a formation and a pet
    // whose passives the arena power reads.
    benchstate::SetUp();
    benchstate::Rows(TableManager::petBasicTable(), R"([{"PET_INDEX":40,"PASSIVE_SKILL_INDEX_01":910}])");
    benchstate::Rows(TableManager::skillLevelTable(),
                     R"([{"SKILL_INDEX":501,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
      {"SKILL_INDEX":502,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
      {"SKILL_INDEX":503,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
      {"SKILL_INDEX":504,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
      {"SKILL_INDEX":900,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":9001},
      {"SKILL_INDEX":910,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":9001}])");
    TableManager::CreateTypeDictionary();
    DataManager* dm = base.StartManagers();
    for (uint64_t uid = 1; uid <= kOwnedHeroes; ++uid) benchstate::GearedHero(uid);
    const int64_t formation = FirstFormation();
    for (uint8_t slot = 100; slot < 103; ++slot) {
      auto deck = std::make_shared<NP::sNetDeckInfoT>();
      deck->Slot = slot;
      deck->PetIndex = 40;
      deck->FormationIndex = formation;
      for (uint64_t k = 0; k < 3; ++k) {
        auto c = std::make_shared<NP::sNetDeckCharInfoT>();
        c->CharUid = (slot - 100) * 3 + k + 1;
        c->SkillStance = 10;
        deck->CharInfo.push_back(c);
      }
      dm->ApplySlotDeck(deck);
    }
    // Inside a season, the lobby's standing fresh: the lobby asks the
    // arena server nothing.
    cArenaData& arena = dm->ArenaData();
    arena.SeasonEndTime = runtime::DateTime::UtcNow().AddDays(1);
    arena.RefreshArenaInfo = engine::Time::realtimeSinceStartup() + 1.0e6f;
    dm->SetTutorialState(Types::eTutorialSaveType::Arena, true);
    base.StartUI(kArenaDt);

    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_PvPLobby", Arvelin::UIPanel::StaticType()),
                          std::nullopt);
    engine::Engine::RunFrames(3, kArenaDt);
    lobby = UIManager::GetWindow<UIPanel_PvPLobby>();
    if (!lobby || !lobby->BattleBtn()) return;
    lobby->BattleBtn()->onClick().Invoke();  // into the ready view
    engine::Engine::RunFrames(2, kArenaDt);
    if (!openTeamSetting) return;
    auto* card = lobby->PvpReady() ? lobby->PvpReady()->UISlotFirst() : nullptr;
    if (!card || !card->_teamSetBtn) return;
    card->_teamSetBtn->onClick().Invoke();
    engine::Engine::RunFrames(3, kArenaDt);
    team = UIManager::GetWindow<UIPopup_PvpTeamSetting>();
    if (team && team->Chosen().size() != 3) team = nullptr;
  }

  static int64_t FirstFormation() {
    int64_t first = 0;
    detail::ForEachRow(TableManager::arenaFormationTable(), [&](const auto& r) {
      if (r && first == 0) first = r->FORMATION_INDEX;
    });
    return first;
  }
};

void BM_ArenaTeamSettingRefresh(benchmark::State& state) {
  ArenaLobbyWorld world(true);
  if (!world.team) {
    state.SkipWithError("the team setting did not open on deck 1");
    return;
  }
  for (auto _ : state) world.team->UIRefresh();
  state.counters["owned_heroes"] = static_cast<double>(DataManager::inst()->HaveCharacterDatas().Count());
}
BENCHMARK(BM_ArenaTeamSettingRefresh)->Unit(benchmark::kMillisecond);

void BM_ArenaReadyDeckCardsOnTeamChange(benchmark::State& state) {
  ArenaLobbyWorld world(false);
  if (!world.lobby || !world.lobby->PvpReady()) {
    state.SkipWithError("the ready view did not open");
    return;
  }
  auto* bus = EventManager::inst();
  for (auto _ : state) bus->OnCallEvent(eEventType::ARENA_TEAM_CHANGE_UI);
  state.counters["deck_heroes"] = 9;
}
BENCHMARK(BM_ArenaReadyDeckCardsOnTeamChange)->Unit(benchmark::kMicrosecond);

// Arg 0: the ready view alone; arg 1: the team setting open over it.
void BM_ArenaTeamSettingFrame(benchmark::State& state) {
  const bool open = state.range(0) == 1;
  ArenaLobbyWorld world(open);
  if (!world.lobby || (open && !world.team)) {
    state.SkipWithError("the arena windows did not open");
    return;
  }
  engine::Engine::RunFrames(10, kArenaDt);
  for (auto _ : state) engine::Engine::Tick(kArenaDt);
}
BENCHMARK(BM_ArenaTeamSettingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_ui_screens_arena_lobby
