// Skill-area warnings and target lines in steady state, one frame at a time
// on the test content:
//  - N live warnings filling (fill value written to each one's surface every
//    frame). Goal: under 1 us a warning a frame beyond the empty frame;
//  - N live target lines at full length (101 curve points rebuilt every
//    frame, both ends followed). Goal: under 2 us a line a frame;
//  - no allocation in steady state on either.
// Compare each with its N = 0 run: that is the frame without them.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "pawns/indicators/IndicatorAssets.h"
#include "pawns/indicators/IndicatorFactory.h"
#include "pawns/indicators/SkillIndicator.h"
#include "pawns/indicators/TargetIndicator.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/pawns/support/PawnContent.h"
#include "tests/support/AllocationCounter.h"

namespace bench_pawns_indicator_bench {

namespace {

using pawntest::PawnField;

struct IndicatorField {
  std::unique_ptr<PawnField> field = std::make_unique<PawnField>();
  VORN::IndicatorFactory* indicators = nullptr;

  IndicatorField() {
    field->latency = 1;
    field->Open();
    VORN::RegisterIndicatorAssets();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    indicators = field->worldObject->AddComponent<VORN::IndicatorFactory>();
    PawnField::Tick(20);
    if (!indicators->Factory()) throw std::runtime_error("no indicator pool");
  }
  ~IndicatorField() {
    field.reset();
    PawnField::Reset();
  }
};

template <class Setup>
void RunFrames(benchmark::State& state, int items, Setup setup) {
  IndicatorField f;
  setup(f, items);
  PawnField::Tick(5);
  const uint64_t before = vorn::test::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    engine::Engine::RunFrames(1, PawnField::kDt);
    ++frames;
  }
  state.SetItemsProcessed(frames * items);
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(frames) : 0.0;
  state.counters["live"] = static_cast<double>(items == 0 ? 0
                                               : f.indicators->LiveSkillIndicatorCount() +
                                                     f.indicators->LiveTargetIndicatorCount());
}

void BM_LiveIndicatorsFilling(benchmark::State& state) {
  RunFrames(state, static_cast<int>(state.range(0)), [](IndicatorField& f, int n) {
    VORN::tbl::cSkillLevelTable_Record geometry;
    geometry.SKILL_WIDTH = 2.0f;
    engine::Transform* caster = engine::GameObject::Create("Caster")->transform();
    std::vector<VORN::ISkillIndicator*> got;
    for (int i = 0; i < n; ++i) {
      f.field->runner->StartRoutine(f.indicators->RentSkillIndicator(
          VORN::eNetSkillTargetPatternType::CIRCLE, VORN::eTeamTags::RedTeam, false,
          [&got](VORN::ISkillIndicator* s) { got.push_back(s); }));
    }
    for (int i = 0; i < 20 && static_cast<int>(got.size()) < n; ++i) PawnField::Tick();
    if (static_cast<int>(got.size()) != n) throw std::runtime_error("indicators missing");
    // Long enough never to end within the run.
    for (size_t i = 0; i < got.size(); ++i)
      got[i]->ShowIndicator(static_cast<int32_t>(i + 1), caster, {0, 0, 0}, geometry, 1.0e6f);
  });
}
BENCHMARK(BM_LiveIndicatorsFilling)->Arg(0)->Arg(50);

void BM_LiveTargetLines(benchmark::State& state) {
  RunFrames(state, static_cast<int>(state.range(0)), [](IndicatorField& f, int n) {
    for (int i = 0; i < n; ++i) {
      engine::Transform* finder = engine::GameObject::Create("Finder")->transform();
      engine::Transform* target = engine::GameObject::Create("Target")->transform();
      target->SetPosition({static_cast<float>(i % 7) + 3.0f, 0.0f, static_cast<float>(i)});
      f.field->runner->StartRoutine(f.indicators->ShowTargetIndicator(VORN::eTeamTags::BlueTeam, finder, target));
    }
    for (int i = 0; i < 20 && static_cast<int>(f.indicators->LiveTargetIndicatorCount()) < n; ++i) PawnField::Tick();
    // Full length at once, and no fade: every frame rebuilds all 101 points.
    for (engine::Transform* child : f.indicators->Factory()->children()) {
      if (auto* line = child->gameObject()->GetComponent<VORN::TargetIndicator>()) line->SetShape(3.0f, 1000.0f, 0.0f);
    }
  });
}
BENCHMARK(BM_LiveTargetLines)->Arg(0)->Arg(20);

}  // namespace

}  // namespace bench_pawns_indicator_bench
