// The pawns' trees and a casting echo on the test content:
//  - 150 monster trees and the 3 own heroes' trees ticked once a frame
//    (standing idle, the usual case). Goal: under 3 us a tree on average,
//    no allocation in steady state. A tree's share is the frame with the
//    trees running less as many frames with them stopped afterwards;
//  - a casting echo through the hero's attack start, its pooled attack
//    effect and its skill-area warning. Goal: under 20 us, no allocation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/ParticleSystem.h"
#include "engine/behavior/BehaviorTree.h"
#include "pawns/fx/FxEntry_Attack.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/AssetManager.h"
#include "shell/events/EventRecords.h"
#include "state/cUserPawnData.h"
#include "tests/pawns/support/PawnContent.h"
#include "tests/support/AllocationCounter.h"

namespace bench_pawns_pawn_tree_bench {

namespace {

using pawntest::PawnField;
using Clock = std::chrono::steady_clock;

std::unique_ptr<PawnField> OpenField() {
  auto field = std::make_unique<PawnField>();
  field->latency = 1;
  field->Open();
  return field;
}

VORN::PlayerPawn* OwnHero(PawnField& f, int32_t slot, int32_t id, const engine::Vector3& at, int64_t stance = 0,
                          int64_t clothes = 0) {
  auto record = std::make_shared<VORN::cUserPawnData>(9000 + id, id, 100, 500);
  record->SetHpMax(1000);
  record->SetPosition(at);
  if (stance) {
    record->SetupStanceIndex(stance);
    record->SetClothesCostumeIndex(clothes);
    record->SetWeaponCostumeIndex(0);
  }
  f.dm->SetUserPawnData(slot, record);
  auto* pawn = f.RentNow<VORN::PlayerPawn>(100);
  if (!pawn) throw std::runtime_error("no hero");
  f.zone.SetUserPawn(slot, pawn);
  pawn->InitPawn(record, nullptr);
  return pawn;
}

void BM_TreeTick150MonstersAnd3OwnHeroes(benchmark::State& state) {
  auto field = OpenField();
  PawnField::PoolLimit(200);
  std::vector<engine::behavior::BehaviorTree*> trees;
  for (int32_t i = 0; i < 150; ++i) field->Monster(100 + i, 500);
  // The factory builds one monster at a time.
  for (int i = 0; i < 2000 && !field->zone.FindPawn(249); ++i) PawnField::Tick();
  for (int i = 0; i < 30; ++i) PawnField::Tick();
  for (int32_t i = 0; i < 150; ++i)
    if (auto* m = field->zone.FindPawn(100 + i)) {
      m->CachedTransform()->SetPosition({1.0f + static_cast<float>(i % 15), 0.0f, 1.0f + static_cast<float>(i / 15)});
      trees.push_back(m->BehaviorTree());
    }
  for (int32_t s = 0; s < 3; ++s) trees.push_back(OwnHero(*field, s, 61 + s, {-3.0f - s, 0.0f, -3.0f})->BehaviorTree());
  for (int i = 0; i < 120; ++i) PawnField::Tick();  // the controllers and idle states settle
  size_t running = 0;
  for (auto* t : trees) running += t && t->IsRunning();
  if (running == 0) state.SkipWithError("no tree runs");

  const auto frames = [&](int n) {
    const auto start = Clock::now();
    for (int i = 0; i < n; ++i) PawnField::Tick();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  };
  double withTrees = 0.0, withoutTrees = 0.0;
  int64_t n = 0;
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    withTrees += frames(10);
    allocs += vorn::test::AllocationCount() - before;
    n += 10;
  }
  // The same frames with the trees stopped (a stopped tree is not ticked).
  for (auto* t : trees) t->DisableBehavior();
  const int64_t base = std::min<int64_t>(n, 3000);
  const uint64_t stoppedBefore = vorn::test::AllocationCount();
  withoutTrees = base > 0 ? frames(static_cast<int>(base)) * static_cast<double>(n) / static_cast<double>(base) : 0.0;
  if (base > 0)
    state.counters["allocs_per_frame_stopped"] =
        static_cast<double>(vorn::test::AllocationCount() - stoppedBefore) / static_cast<double>(base);
  if (n > 0) {
    state.counters["us_per_tree"] = (withTrees - withoutTrees) / static_cast<double>(n) / static_cast<double>(running);
    state.counters["us_per_frame"] = withTrees / static_cast<double>(n);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(n);
  }
  state.counters["trees"] = static_cast<double>(running);
  field.reset();
  PawnField::Reset();
}
BENCHMARK(BM_TreeTick150MonstersAnd3OwnHeroes)->Unit(benchmark::kMicrosecond);

void BM_CastingEchoAttackStartEffectAndWarning(benchmark::State& state) {
  auto field = OpenField();
  // The Knight's sword stance with its controller, and its first attack's
  // effect in the catalogue, so the echo plays a real pooled effect.
  engine::AnimatorOverrideController::RegisterJson(VORN::AssetManager::AnimatorControllerName(1000, 10),
                                                   pawntest::ReadFixture("controllers/PC_Knight_OverrideController.json"));
  engine::AssetCatalogue::RegisterTemplate("FX_Attack_PC_Knight_Sword_01", [](engine::GameObject& root) {
    root.AddComponent<engine::ParticleSystem>()->SetDuration(1.0f);
    root.AddComponent<VORN::FxEntry_Attack>();
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  VORN::PlayerPawn* hero = OwnHero(*field, 0, 61, {2.0f, 0.0f, 2.0f}, 10, 1000);
  hero->ApplyTableIndex(100);  // the Knight's code names its effects
  hero->Init({});
  for (int i = 0; i < 30; ++i) PawnField::Tick();
  hero->BehaviorTree()->DisableBehavior();
  if (hero->GetBasicAttackFxName(1) != "FX_Attack_PC_Knight_Sword_01") {
    state.SkipWithError("no attack effect");
  }
  // Warm: the effect made once and pooled.
  hero->Animator_AttackEnter(1, "Attack_01_01");
  for (int i = 0; i < 10; ++i) PawnField::Tick();
  if (VORN::FxEntry* fx = hero->CurAttackFx()) fx->Return();
  PawnField::Tick();
  VORN::cBattleCastingSkillEvent e;
  e._castPawnId = 61;
  e._startSkillPos = {2.0f, 0.0f, 2.0f};
  e._endSkillPos = {2.0f, 0.0f, 4.0f};
  e._motionNo = e._comboNo = e._comboUseCount = 1;
  const uint64_t before = vorn::test::AllocationCount();
  uint64_t frameAllocs = 0;
  int64_t n = 0;
  for (auto _ : state) {
    e._startSkillDir = (n & 1) ? 90.0f : 0.0f;
    hero->PlayBattleCastingSkill(e);          // the attack start and its turn
    hero->Animator_AttackEnter(1, "Attack_01_01");  // the effect and the warning
    VORN::FxEntry* fx = hero->CurAttackFx();
    if (!fx) {
      state.SkipWithError("the effect did not play");
      break;
    }
    fx->Return();
    ++n;
    // A frame now and then, untimed and its allocations not counted, lets
    // the routine scheduler drop the stopped effect routines as a game does.
    if ((n & 31) == 0) {
      state.PauseTiming();
      const uint64_t frameBefore = vorn::test::AllocationCount();
      PawnField::Tick();
      frameAllocs += vorn::test::AllocationCount() - frameBefore;
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_echo"] =
      n ? static_cast<double>(vorn::test::AllocationCount() - before - frameAllocs) / static_cast<double>(n) : 0.0;
  field.reset();
  PawnField::Reset();
}
BENCHMARK(BM_CastingEchoAttackStartEffectAndWarning)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_pawns_pawn_tree_bench
