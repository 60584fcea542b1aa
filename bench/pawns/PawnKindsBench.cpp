// The replayed and pet trees and the gadgets' view checks on the test
// content:
//  - 100 other players' trees and their 20 pets' trees ticked once a frame
//    (standing, the usual case). Goal: under 3 us a tree on average, no
//    allocation in steady state. A tree's share is the frame with the trees
//    running less as many frames with them stopped;
//  - 300 gadgets checking the view and the leader's distance every 100 ms.
//    Goal: under 1 us a check, no allocation. A check's share is the frames
//    with the gadgets active less as many frames with them put away.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/behavior/BehaviorTree.h"
#include "pawns/factory/GadgetPawnFactory.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/kinds/PetPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "state/cUserPawnData.h"
#include "tests/pawns/support/PawnContent.h"
#include "tests/support/AllocationCounter.h"

namespace bench_pawns_pawn_kinds_bench {

namespace {

using pawntest::PawnField;
using Clock = std::chrono::steady_clock;

std::unique_ptr<PawnField> OpenKindsField() {
  auto field = std::make_unique<PawnField>();
  field->latency = 1;
  field->Open();
  return field;
}

void OwnLeader(PawnField& f, const engine::Vector3& at) {
  auto record = std::make_shared<VORN::cUserPawnData>(9061, 61, 100, 500);
  record->SetHpMax(1000);
  record->SetPosition(at);
  f.dm->SetUserPawnData(0, record);
  auto* pawn = f.RentNow<VORN::PlayerPawn>(100);
  if (!pawn) throw std::runtime_error("no hero");
  f.zone.SetUserPawn(0, pawn);
  pawn->InitPawn(record, nullptr);
}

double RunFrames(int n) {
  const auto start = Clock::now();
  for (int i = 0; i < n; ++i) PawnField::Tick();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void BM_TreeTick100OtherPlayersAnd20Pets(benchmark::State& state) {
  auto field = OpenKindsField();
  PawnField::PoolLimit(200);
  OwnLeader(*field, {-5.0f, 0.0f, -5.0f});
  for (int32_t i = 0; i < 100; ++i) field->AppearOther(field->Other(1000 + i));
  for (int i = 0; i < 3000 && !field->zone.FindPawn(1099); ++i) PawnField::Tick();
  std::vector<engine::behavior::BehaviorTree*> trees;
  for (int32_t i = 0; i < 100; ++i)
    if (auto* p = field->zone.FindPawn(1000 + i)) {
      p->CachedTransform()->SetPosition({1.0f + static_cast<float>(i % 10) * 2.0f, 0.0f, 1.0f + static_cast<float>(i / 10) * 2.0f});
      trees.push_back(p->BehaviorTree());
    }
  // The first 20 families show their pets beside their heroes.
  for (int32_t i = 0; i < 20; ++i) {
    const uint64_t family = 2000 + static_cast<uint64_t>(i);
    field->zone.familyPawns[family] = 1000 + i;
    field->factory->OnOtherPetUpdate(family, 900);
  }
  for (int i = 0; i < 600 && field->zone.pets.size() < 20; ++i) PawnField::Tick();
  for (auto& [family, pet] : field->zone.pets)
    if (pet)
      if (auto* tree = pet->gameObject()->GetComponent<engine::behavior::BehaviorTree>()) trees.push_back(tree);
  for (int i = 0; i < 120; ++i) PawnField::Tick();  // controllers and idle states settle
  size_t running = 0;
  for (auto* t : trees) running += t && t->IsRunning();
  if (running == 0) state.SkipWithError("no tree runs");

  double withTrees = 0.0;
  int64_t n = 0;
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    withTrees += RunFrames(10);
    allocs += vorn::test::AllocationCount() - before;
    n += 10;
  }
  for (auto* t : trees)
    if (t) t->DisableBehavior();
  const int64_t base = std::min<int64_t>(n, 3000);
  const uint64_t stoppedBefore = vorn::test::AllocationCount();
  const double withoutTrees =
      base > 0 ? RunFrames(static_cast<int>(base)) * static_cast<double>(n) / static_cast<double>(base) : 0.0;
  if (base > 0)
    state.counters["allocs_per_frame_stopped"] =
        static_cast<double>(vorn::test::AllocationCount() - stoppedBefore) / static_cast<double>(base);
  if (n > 0) {
    state.counters["us_per_tree"] = (withTrees - withoutTrees) / static_cast<double>(n) / static_cast<double>(running);
    state.counters["us_per_frame"] = withTrees / static_cast<double>(n);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(n);
  }
  state.counters["trees"] = static_cast<double>(running);
  state.counters["pets"] = static_cast<double>(field->zone.pets.size());
  field.reset();
  PawnField::Reset();
}
BENCHMARK(BM_TreeTick100OtherPlayersAnd20Pets)->Unit(benchmark::kMicrosecond);

void BM_ThreeHundredGadgetsViewChecks(benchmark::State& state) {
  auto field = OpenKindsField();
  OwnLeader(*field, {0.0f, 0.0f, 0.0f});
  // Half of them in the stand-in view.
  field->zone.viewMinX = -1.0f;
  field->zone.viewMaxX = 15.0f;
  std::vector<VORN::GadgetPawn*> gadgets;
  for (int32_t i = 0; i < 300; ++i) {
    auto* g = field->zone.gadgets->Rent<VORN::GatherGadgetPawn>(3001);
    if (!g) {
      state.SkipWithError("no gadget");
      return;
    }
    g->transform()->SetPosition({static_cast<float>(i % 30), 0.0f, static_cast<float>(i / 30)});
    g->SetSpawnIdx(i + 1);
    gadgets.push_back(g);
  }
  for (int i = 0; i < 60; ++i) PawnField::Tick();

  double withGadgets = 0.0;
  int64_t n = 0;
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    withGadgets += RunFrames(60);  // one second: ten checks a gadget
    allocs += vorn::test::AllocationCount() - before;
    n += 60;
  }
  for (auto* g : gadgets) g->gameObject()->SetActive(false);
  const int64_t base = std::min<int64_t>(n, 3000);
  const uint64_t awayBefore = vorn::test::AllocationCount();
  const double withoutGadgets =
      base > 0 ? RunFrames(static_cast<int>(base)) * static_cast<double>(n) / static_cast<double>(base) : 0.0;
  if (base > 0)
    state.counters["allocs_per_frame_away"] =
        static_cast<double>(vorn::test::AllocationCount() - awayBefore) / static_cast<double>(base);
  const double checks = static_cast<double>(gadgets.size()) * static_cast<double>(n) / 6.0;
  if (n > 0 && checks > 0) {
    state.counters["us_per_check"] = (withGadgets - withoutGadgets) / checks;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(n);
  }
  state.counters["gadgets"] = static_cast<double>(gadgets.size());
  field.reset();
  PawnField::Reset();
}
BENCHMARK(BM_ThreeHundredGadgetsViewChecks)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_pawns_pawn_kinds_bench
