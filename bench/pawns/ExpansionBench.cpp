// The presentation scripts on the recording stand-ins (a scripted animator,
// an effect pool handing effects over at once):
//  - Setup with its subscriptions, no preloads. Goal: under 20 us;
//  - one state entry through the 17 filters of a five-skill template.
//    Goal: under 1 us and no allocation;
//  - a staged three-stage skill, announcement to end, after warm-up: the
//    allocations it costs (goal: at most 10) and, over many skills, the
//    size of the update manager's key map and of the script's key list
//    (goal: flat);
//  - one state entry through a direct boss's 24 filters (Doctor Vudaduz).
//    Goal: under 1.5 us;
//  - a staged boss skill (both casts of Doctor Vudaduz's first skill) after
//    warm-up. Goal: at most 15 allocations.
#include <benchmark/benchmark.h>

#include <memory>

#include "pawns/expansion/DirectBosses.h"
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/MonsterPawnExpansion_Template.h"
#include "tests/pawns/expansion/support/ExpansionFakes.h"
#include "tests/support/AllocationCounter.h"

namespace bench_pawns_expansion_bench {

namespace {

using exptest::ExpansionField;
using exptest::FakeMonster;

const VORN::expansion::TemplateSpec& FiveSkills() {
  static const VORN::expansion::TemplateSpec spec = [] {
    VORN::expansion::TemplateSpec s;
    s.className = "BenchTemplate";
    s.basic = {1000011, 1000012};
    s.skill = {1000001, 1000002, 1000003, 1000004, 1000005};
    s.use = {true, true, true, true, true};
    s.fx = VORN::expansion::StdFx("FX_Skill_Mon_Bench", s.use);
    return s;
  }();
  return spec;
}

struct BenchField {
  std::unique_ptr<ExpansionField> field = std::make_unique<ExpansionField>();
  FakeMonster* pawn = nullptr;
  VORN::MonsterPawnExpansion_Template* script = nullptr;
  BenchField() {
    field->Open();
    pawn = field->MakePawn<FakeMonster>("Bench");
    script = pawn->gameObject()->AddComponent<VORN::MonsterPawnExpansion_Template>();
    script->SetSpec(&FiveSkills());
    pawn->script = script;
    script->Setup(pawn);
    script->SetupAnimatorStateMachineTrigger(pawn->Triggers());
  }
  ~BenchField() { ExpansionField::Reset(); }
};

void BM_SetupWithSubscriptions(benchmark::State& state) {
  BenchField f;
  for (auto _ : state) {
    f.script->Clear();
    f.script->Setup(f.pawn);
    f.script->SetupAnimatorStateMachineTrigger(f.pawn->Triggers());
  }
  state.counters["subscriptions"] = static_cast<double>(f.script->AnimatorSubscriberCount());
}
BENCHMARK(BM_SetupWithSubscriptions);

void BM_StateEnterThroughTheFilters(benchmark::State& state) {
  BenchField f;
  auto* animator = f.pawn->gameObject()->GetComponent<engine::Animator>();
  const engine::AnimatorStateInfo info = f.pawn->Info("Move_01_01");  // matches no filter
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) f.pawn->trigger->OnStateEnter(*animator, info, 0);
  state.counters["allocs/enter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["filters"] = static_cast<double>(f.script->AnimatorSubscriberCount());
}
BENCHMARK(BM_StateEnterThroughTheFilters);

// One announced skill run to its end on frames of 1/60 s.
void StageOne(BenchField& f) {
  f.pawn->lastType = VORN::eCharacterAnimation::NONE;
  f.script->OnAttack(1000001, {1, 0, 1}, 0.0f, {5, 0, 5}, 0.0f, 1, 1, 42);
  engine::Engine::RunFrames(200, 1.0f / 60.0f);  // 1.5 s cast + 1 s release
}

void BM_StagedSkill(benchmark::State& state) {
  BenchField f;
  f.pawn->lengths = {{"Skill_01_01", 0.5f}, {"Skill_01_02", 0.5f}, {"Skill_01_03", 1.0f}};
  // The stand-ins' own costs stay out: no trace, and effects are asked for
  // but never handed over (the pool's rents are the pool's).
  f.pawn->record = false;
  f.pawn->pool = nullptr;
  for (int i = 0; i < 5; ++i) StageOne(f);  // warm-up
  // The frames alone, to take out of the count.
  const uint64_t idleBefore = vorn::test::AllocationCount();
  engine::Engine::RunFrames(200, 1.0f / 60.0f);
  const uint64_t idle = vorn::test::AllocationCount() - idleBefore;
  uint64_t allocs = 0;
  size_t maxKeys = 0, maxPending = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    StageOne(f);
    allocs += vorn::test::AllocationCount() - before - idle;
    maxKeys = std::max(maxKeys, f.script->DelayCallKeys().size());
    maxPending = std::max(maxPending, VORN::UpdateManager::PendingDelayCallCount());
  }
  state.counters["allocs/skill"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["max keys"] = static_cast<double>(maxKeys);
  state.counters["max pending"] = static_cast<double>(maxPending);
  state.counters["keys after"] = static_cast<double>(f.script->DelayCallKeys().size());
  state.counters["pending after"] = static_cast<double>(VORN::UpdateManager::PendingDelayCallCount());
}
BENCHMARK(BM_StagedSkill)->Iterations(200);

// Many skills announced over one another (each cancels or replaces the
// last one's steps): the key map and list stay flat.
void BM_KeyMapsOverManySkills(benchmark::State& state) {
  BenchField f;
  f.pawn->lengths = {{"Skill_01_01", 0.05f}, {"Skill_01_02", 0.05f}, {"Skill_01_03", 0.05f}};
  size_t maxKeys = 0, maxPending = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) {
      f.pawn->lastType = VORN::eCharacterAnimation::NONE;
      f.script->OnAttack(1000001 + (i % 2), {1, 0, 1}, 0.0f, {5, 0, 5}, 0.0f, 1, 1, 42);
      engine::Engine::RunFrames(2, 1.0f / 60.0f);
      maxKeys = std::max(maxKeys, f.script->DelayCallKeys().size());
      maxPending = std::max(maxPending, VORN::UpdateManager::PendingDelayCallCount());
    }
  }
  state.counters["max keys"] = static_cast<double>(maxKeys);
  state.counters["max pending"] = static_cast<double>(maxPending);
}
BENCHMARK(BM_KeyMapsOverManySkills)->Iterations(1)->Unit(benchmark::kMillisecond);

struct BossBenchField {
  std::unique_ptr<ExpansionField> field = std::make_unique<ExpansionField>();
  FakeMonster* pawn = nullptr;
  VORN::MonsterPawnExpansion* script = nullptr;
  BossBenchField() {
    field->Open();
    pawn = field->MakePawn<FakeMonster>("Boss");
    const VORN::ExpansionClass* c = VORN::FindExpansionClass("MonsterPawnExpansion_DoctorVudaduz");
    script = dynamic_cast<VORN::MonsterPawnExpansion*>(c->add(*pawn->gameObject()));
    pawn->script = script;
    script->Setup(pawn);
    script->SetupAnimatorStateMachineTrigger(pawn->Triggers());
  }
  ~BossBenchField() { ExpansionField::Reset(); }
};

void BM_BossStateEnterThroughTheFilters(benchmark::State& state) {
  BossBenchField f;
  auto* animator = f.pawn->gameObject()->GetComponent<engine::Animator>();
  const engine::AnimatorStateInfo info = f.pawn->Info("Move_01_01");  // matches no filter
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) f.pawn->trigger->OnStateEnter(*animator, info, 0);
  state.counters["allocs/enter"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["filters"] = static_cast<double>(f.script->AnimatorSubscriberCount());
}
BENCHMARK(BM_BossStateEnterThroughTheFilters);

// Both casts of the boss's first skill, announcement to NONE.
void BM_StagedBossSkill(benchmark::State& state) {
  BossBenchField f;
  f.pawn->lengths = {{"Skill_01_01", 0.5f}, {"Skill_01_03", 0.4f}, {"Skill_01_05", 0.3f}};
  f.pawn->record = false;
  f.pawn->pool = nullptr;
  const auto stage = [&f] {
    f.pawn->lastType = VORN::eCharacterAnimation::NONE;
    f.script->OnAttack(3200103800, {1, 0, 1}, 0.0f, {5, 0, 5}, 0.0f, 1, 1, 42);
    engine::Engine::RunFrames(240, 1.0f / 60.0f);  // 1.5 s + 0.4 s + 1 s + 0.3 s
  };
  for (int i = 0; i < 5; ++i) stage();
  const uint64_t idleBefore = vorn::test::AllocationCount();
  engine::Engine::RunFrames(240, 1.0f / 60.0f);
  const uint64_t idle = vorn::test::AllocationCount() - idleBefore;
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    stage();
    allocs += vorn::test::AllocationCount() - before - idle;
  }
  state.counters["allocs/skill"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["keys after"] = static_cast<double>(f.script->DelayCallKeys().size());
  state.counters["pending after"] = static_cast<double>(VORN::UpdateManager::PendingDelayCallCount());
}
BENCHMARK(BM_StagedBossSkill)->Iterations(100);

}  // namespace

}  // namespace bench_pawns_expansion_bench
