// The combat totals every pawn's hit reads: one attacker and victim pair
// (goal under 2 us) and the totals of 200 pawns with options, buffs and
// stance passives (goal under 0.5 ms). The constants come from the table
// once a load, so the pair does no look-up.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "state/LocalSkillCaster.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cConstantTable.h"

namespace bench_tools_local_skill_caster {

namespace {

using namespace VORN;
using A = eNetAbilityType;

// Fills the constant table once, builds pawns whose level row, item, buff and stance values are
// fixed or follow from their index, then times the integration of attacker and victim totals from
// them. Both benchmarks load the constants first and build their pawns outside the timed loop, so
// the loop measures Totals alone. Totals takes the pawn as const and writes to fresh locals, so no
// iteration leaves state behind for the next.
void LoadConstants() {
  static const bool loaded = [] {
    engine::Log::SetEnabled(false);
    const char* names[] = {"HIT_PROB_CONSTANT",  "IDEF_CONSTANT",          "FIRE_ATK_CONSTANT",  "ICE_ATK_CONSTANT",
                           "LIGHT_ATK_CONSTANT", "PSY_ATK_CONSTANT",       "CRI_PROB_CONSTANT",  "BOSS_ATK_CONSTANT",
                           "PVP_ATK_CONSTANT",   "CC_HIT_PROB_CONSTANT",   "DEF_CONSTANT",       "EVA_PROB_LEVEL_CONSTANT",
                           "EVA_PROB_CONSTANT",  "IDEF_DEF_CONSTANT",      "BLK_PROB_LEVEL_CONSTANT", "BLK_PROB_CONSTANT",
                           "CRI_RES_PROB_CONSTANT", "BOSS_DEF_CONSTANT",   "PVP_DEF_CONSTANT",   "CC_RES_PROB_CONSTANT"};
    std::string rows = "[";
    // The text holds only the bracket, size 1, at the first name, so that row gets no comma and
    // each later one does.
    for (const char* n : names) rows += std::string(rows.size() > 1 ? "," : "") + R"({"TYPE":")" + n + R"(","VALUE":150})";
    rows += "]";
    const engine::TextAsset text("ConstantTable", std::vector<uint8_t>(rows.begin(), rows.end()));
    // A successful parse is not enough: the caster must also report no missing constant, so a name
    // dropped from the list above stops the run.
    return TableManager::constantTable()->Parse(&text) && LocalSkillCaster::MissingConstants().empty();
  }();
  if (!loaded) std::abort();
}

struct Pawn {
  tbl::cCharacterLevelTable_Record level;
  sAttackerValue itemAtt, buffAtt;
  sVictimValue itemVic, buffVic;
  std::vector<sSkillAbilityValue> stance;
  int32_t lv = 1;
};

std::vector<Pawn> Pawns(size_t n) {
  std::vector<Pawn> out(n);
  for (size_t i = 0; i < n; ++i) {
    Pawn& p = out[i];
    const auto k = static_cast<int32_t>(i);
    // Levels run from 1 to 100 and wrap: k = 99 gives 100, k = 100 gives 1 again. Level 0 never
    // occurs.
    p.lv = 1 + k % 100;
    p.level.ATK = 100 + k;
    p.level.LEVELUP_ATK = 3;
    p.level.DEF = 50 + k;
    p.level.LEVELUP_DEF = 2;
    p.level.HIT = 30;
    p.level.EVA = 20;
    p.level.CRI = 15;
    p.level.CRI_RES = 10;
    for (const A a : {A::ATK_IN, A::ATK_IN_RATE, A::CRI_IN, A::BOSS_ATK_IN, A::HIT_DE})
      LocalSkillCaster::AddAttackerAbilityValue(p.itemAtt, a, 5.0f + static_cast<float>(k % 7));
    for (const A a : {A::DEF_IN, A::EVA_IN_RATE, A::BLK_IN, A::CC_RES_PROB_IN})
      LocalSkillCaster::AddVictimAbilityValue(p.itemVic, a, 3.0f + static_cast<float>(k % 5));
    LocalSkillCaster::AddAttackerAbilityValue(p.buffAtt, A::ATK_IN_RATE, 10.0f);
    LocalSkillCaster::AddVictimAbilityValue(p.buffVic, A::DEF_DE_RATE, 4.0f);
    // One list serves both integrations in Totals, which is why it mixes attack and defence
    // abilities.
    p.stance = {{A::ATK_IN_RATE, 10.0f}, {A::DEF_IN, 25.0f}, {A::CRI_IN, 3.0f}};
  }
  return out;
}

void Totals(const Pawn& p) {
  sAttackerTotalValue att;
  LocalSkillCaster::IntegrateAttackerValue(att, p.lv, 40.0f, p.level, p.itemAtt, p.buffAtt, p.stance);
  sVictimTotalValue vic;
  LocalSkillCaster::IntegrateVictimValue(vic, p.lv, 20.0f, 10.0f, p.level, p.itemVic, p.buffVic, p.stance);
  // Nothing else reads the totals, so without these two calls the optimiser could drop the work
  // being timed.
  benchmark::DoNotOptimize(att);
  benchmark::DoNotOptimize(vic);
}

void BM_AttackerAndVictimPair(benchmark::State& state) {
  LoadConstants();
  const std::vector<Pawn> pawns = Pawns(1);
  for (auto _ : state) Totals(pawns[0]);
}
BENCHMARK(BM_AttackerAndVictimPair)->Unit(benchmark::kMicrosecond);

void BM_TwoHundredPawns(benchmark::State& state) {
  LoadConstants();
  const std::vector<Pawn> pawns = Pawns(200);
  for (auto _ : state)
    for (const Pawn& p : pawns) Totals(p);
}
BENCHMARK(BM_TwoHundredPawns)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_tools_local_skill_caster
