// The arena decks' battle power as the deck slots read it (three decks of
// five heroes in full gear, every hero's totals with the deck's stance, pet
// and formation recomputed at each read), and the battle-start form of the
// decks, which recomputes the power table once per deck.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/state/StatWorld.h"
#include "messages/common/ContentRecords_records.h"
#include "state/models/cArenaData.h"

namespace bench_state_arena_power {

namespace {

using namespace benchstate;

void ArenaSetUp() {
  SetUp();
  Rows(TM::skillLevelTable(), R"([{"SKILL_INDEX":501,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
    {"SKILL_INDEX":502,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
    {"SKILL_INDEX":503,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
    {"SKILL_INDEX":504,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
    {"SKILL_INDEX":900,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":9001},
    {"SKILL_INDEX":910,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":9001}])");
  Rows(TM::petBasicTable(), R"([{"PET_INDEX":40,"PASSIVE_SKILL_INDEX_01":910}])");
  Rows(TM::arenaFormationTable(), R"([{"FORMATION_INDEX":7,"FORMATION_KEY":1,"FORMATION_PASSIVE_SKILL_INDEX_0":910,
    "FORMATION_PASSIVE_SKILL_INDEX_1":900}])");
  auto* dm = DataManager::inst();
  dm->HaveCharacterDatas().Clear();
  for (uint8_t slot = 100; slot < 103; ++slot) {
    auto deck = std::make_shared<NP::sNetDeckInfoT>();
    deck->Slot = slot;
    deck->PetIndex = 40;
    deck->FormationIndex = 7;
    for (uint64_t k = 0; k < 5; ++k) {
      const uint64_t uid = slot * 10 + k;
      GearedHero(uid);
      auto c = std::make_shared<NP::sNetDeckCharInfoT>();
      c->CharUid = uid;
      c->SkillStance = 10;
      deck->CharInfo.push_back(c);
    }
    dm->ApplySlotDeck(deck);
  }
}

void BM_ArenaBattlePowerThreeDecks(benchmark::State& state) {
  ArenaSetUp();
  const cArenaData& arena = DataManager::inst()->ArenaData();
  for (auto _ : state) benchmark::DoNotOptimize(arena.ArenaBattlePower());
}
BENCHMARK(BM_ArenaBattlePowerThreeDecks)->Unit(benchmark::kMicrosecond);

void BM_DeckDataToRedisInfo(benchmark::State& state) {
  ArenaSetUp();
  const cArenaData& arena = DataManager::inst()->ArenaData();
  for (auto _ : state) benchmark::DoNotOptimize(arena.DeckDataToRedisInfo());
}
BENCHMARK(BM_DeckDataToRedisInfo)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_state_arena_power
