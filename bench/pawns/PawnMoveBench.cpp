// The pawns' movement and combat presentation on the baked flat mesh:
//  - 200 other players in sight, each moved at 5 Hz through the routed move
//    event and stepped every frame (path direction and move step) with the
//    engine's frame. Goal: under 10 us a pawn a frame;
//  - 100, 1,000 and 3,000 other players in sight, moved the same way and
//    stepped only by their trees in the frame, as in the client (beside it
//    the form stepped twice, as above). Goals: at most 1 us a player a
//    frame at 1,000, 3,000 at most 4 ms a frame;
//  - the same at 300, 1,000 and 3,000, one after the other: the cost a
//    player a frame at 1,000 and 3,000 over that at 300. Goals: within
//    1.15x and 1.25x;
//  - one move event routed to its pawn among 200. Goal: under 1 us;
//  - GetMoveDirection with a path recalculation. Goal: under 20 us;
//  - an effect rent and return on a pool hit (goal under 1 us) and a cached
//    effect name (under 0.2 us);
//  - a hit with its floating number and hit effect. Goal: under 5 us;
//  - 50 buff effects following their nodes and 20 shots in flight, each
//    frame. Goal: under 1 us an effect a frame (the shots': what they add to
//    the frame of the 20 pawns they fly at).
// Each reports its steady-state allocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/NavMeshAgent.h"
#include "engine/NavMeshData.h"
#include "engine/Time.h"
#include "pawns/fx/FxEntry_Buff.h"
#include "pawns/fx/FxEntry_Projectile.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "state/cTargetData.h"
#include "tests/pawns/support/PawnContent.h"
#include "tests/support/AllocationCounter.h"

namespace bench_pawns_pawn_move_bench {

namespace {

using pawntest::PawnField;

struct MoveField {
  std::unique_ptr<PawnField> field = std::make_unique<PawnField>();
  std::vector<VORN::PlayerPawn*> pawns;

  explicit MoveField(int count) {
    field->latency = 1;
    field->Open();
    // After the field's own limit of 8: every pawn's effect stays pooled.
    PawnField::PoolLimit(4096);
    std::ifstream in(std::string(VORN_NAV_FIXTURES_DIR) + "/flat.navtiles", std::ios::binary);
    if (!in) throw std::runtime_error("flat.navtiles missing");
    engine::AssetCatalogue::RegisterBytes("nav/flat", {std::istreambuf_iterator<char>(in), {}});
    engine::GameObject::Create("Flat")->AddComponent<engine::NavMeshData>()->SetAssetKey("nav/flat");
    PawnField::Tick();
    // Rows of 20 four units apart, closer for big crowds: all on the mesh.
    const int columns = std::max(20, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
    const float spacing = std::min(4.0f, 85.0f / static_cast<float>(columns));
    for (int i = 0; i < count; ++i) {
      auto record = field->Other(1000 + i);
      record->SetPosition({-40.0f + static_cast<float>(i % columns) * spacing, 0,
                           -40.0f + static_cast<float>(i / columns) * spacing});
      record->SetTotalSpeedsForTests(3.0f, 1.0f, 1000.0f);
      auto* pawn = field->RentNow<VORN::PlayerPawn>(100);
      if (!pawn) throw std::runtime_error("no pawn");
      pawn->gameObject()->AddComponent<engine::NavMeshAgent>();
      pawn->InitPawn(record, nullptr);
      field->zone.AddOtherPawn(1000 + i, pawn);
      pawns.push_back(pawn);
    }
    PawnField::Tick(40);
  }
  ~MoveField() {
    field.reset();
    PawnField::Reset();
  }
  // The announced destination of pawn i at step k: back and forth by 2.
  engine::Vector3 Goal(size_t i, int64_t k) const {
    const engine::Vector3 base = pawns[i]->PawnData()->Position();
    return base + engine::Vector3((k & 1) ? 2.0f : -2.0f, 0, 0);
  }
};

// 5 Hz a pawn: each frame a twelfth of the crowd gets a new position; then
// the frame, whose trees give each moving pawn its path direction and step.
void MoveAndTick(MoveField& crowd, int64_t& frame) {
  for (size_t i = static_cast<size_t>(frame % 12); i < crowd.pawns.size(); i += 12)
    crowd.field->bus->OnOtherCharacterMoveEvent(crowd.pawns[i]->PawnId(), crowd.Goal(i, frame / 12), 0.0f, 3.0f,
                                                nullptr);
  PawnField::Tick();
  ++frame;
}

// The same with every pawn's direction and step taken once more after the
// frame, as a caller outside the trees would.
void StepCrowd(MoveField& crowd, int64_t& frame) {
  MoveAndTick(crowd, frame);
  for (VORN::PlayerPawn* p : crowd.pawns) {
    p->RefreshMoveDirection();
    p->SetMove(false);
  }
}

// The crowd's positions bit for bit (FNV-1a, to 53 bits): equal figures
// say two builds walked every pawn the same way.
double PositionsDigest(const MoveField& crowd) {
  uint64_t h = 1469598103934665603ull;
  for (VORN::PlayerPawn* p : crowd.pawns) {
    const engine::Vector3 at = p->CachedTransform()->position();
    for (float f : {at.x, at.y, at.z}) {
      uint32_t bits = 0;
      std::memcpy(&bits, &f, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    }
  }
  return static_cast<double>(h >> 11);
}

double Moving(const MoveField& crowd) {
  return static_cast<double>(std::count_if(crowd.pawns.begin(), crowd.pawns.end(),
                                           [](auto* p) { return p->CurState() == VORN::ePawnState::STATE_MOVE; }));
}

void BM_CrowdOf200MovedAt5HzSteppedEachFrame(benchmark::State& state) {
  MoveField crowd(200);
  int64_t frame = 0;
  for (int i = 0; i < 120; ++i) StepCrowd(crowd, frame);
  const uint64_t before = vorn::test::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    StepCrowd(crowd, frame);
    ++frames;
  }
  state.counters["per_pawn_frame"] = benchmark::Counter(
      static_cast<double>(frames) * 200.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(frames) : 0.0;
  state.counters["moving"] = Moving(crowd);
}
BENCHMARK(BM_CrowdOf200MovedAt5HzSteppedEachFrame)->Unit(benchmark::kMicrosecond);

// Ten seconds of frames with the crowd in sight: the mean and the worst.
// Range 1 says whether every pawn is stepped once more outside its tree
// (the figure's earlier form, kept beside the client's own).
void BM_OtherPlayersInSightMovedAt5Hz(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  void (*const step)(MoveField&, int64_t&) = state.range(1) ? StepCrowd : MoveAndTick;
  MoveField crowd(count);
  int64_t frame = 0;
  for (int i = 0; i < 120; ++i) step(crowd, frame);
  constexpr int kFrames = 600;
  double seconds = 0.0, worst = 0.0;
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = vorn::test::AllocationCount();
    for (int i = 0; i < kFrames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      step(crowd, frame);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      seconds += s;
      worst = std::max(worst, s);
    }
    allocs += vorn::test::AllocationCount() - before;
  }
  const double frames = static_cast<double>(state.iterations()) * kFrames;
  state.counters["ms/frame"] = 1e3 * seconds / frames;
  state.counters["us/player frame"] = 1e6 * seconds / frames / count;
  state.counters["ms worst frame"] = 1e3 * worst;
  state.counters["allocs/frame"] = static_cast<double>(allocs) / frames;
  state.counters["moving"] = Moving(crowd);
  state.counters["positions"] = PositionsDigest(crowd);
}
BENCHMARK(BM_OtherPlayersInSightMovedAt5Hz)
    ->ArgsProduct({{100, 1000, 3000}, {0, 1}})
    ->ArgNames({"players", "stepped_twice"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The cost a player a frame at 300, 1,000 and 3,000 in sight, the client's
// path, taken one crowd after the other in this process, so that the ratios
// hold on a shared machine whose absolute times move by a third.
void BM_PlayersInSightCostRatios(benchmark::State& state) {
  constexpr int kCounts[] = {300, 1000, 3000};
  constexpr int kFrames = 600;
  double cost[3] = {0, 0, 0};
  uint64_t allocs = 0;
  double frames = 0;
  for (auto _ : state) {
    for (size_t c = 0; c < std::size(kCounts); ++c) {
      MoveField crowd(kCounts[c]);
      int64_t frame = 0;
      for (int i = 0; i < 120; ++i) MoveAndTick(crowd, frame);
      const uint64_t before = vorn::test::AllocationCount();
      const auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < kFrames; ++i) MoveAndTick(crowd, frame);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      allocs += vorn::test::AllocationCount() - before;
      frames += kFrames;
      cost[c] += s / kFrames / kCounts[c];
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["us/player frame 300"] = 1e6 * cost[0] / n;
  state.counters["us/player frame 1000"] = 1e6 * cost[1] / n;
  state.counters["us/player frame 3000"] = 1e6 * cost[2] / n;
  state.counters["cost_ratio_1000_300"] = cost[1] / cost[0];
  state.counters["cost_ratio_3000_300"] = cost[2] / cost[0];
  state.counters["allocs/frame"] = static_cast<double>(allocs) / frames;
}
BENCHMARK(BM_PlayersInSightCostRatios)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MoveEventRoutedToItsPawnAmong200(benchmark::State& state) {
  MoveField crowd(200);
  int64_t k = 0;
  auto raise = [&] {
    const size_t i = static_cast<size_t>(k % 200);
    crowd.field->bus->OnOtherCharacterMoveEvent(crowd.pawns[i]->PawnId(), crowd.Goal(i, k / 200), 0.0f, 3.0f,
                                                nullptr);
    ++k;
  };
  for (int i = 0; i < 1000; ++i) raise();
  const uint64_t before = vorn::test::AllocationCount();
  int64_t n = 0;
  for (auto _ : state) {
    raise();
    ++n;
  }
  state.counters["allocs_per_event"] =
      n ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(n) : 0.0;
}
BENCHMARK(BM_MoveEventRoutedToItsPawnAmong200);

void BM_GetMoveDirectionWithARecalculation(benchmark::State& state) {
  MoveField crowd(1);
  VORN::PlayerPawn* pawn = crowd.pawns[0];
  const engine::Vector3 goal = pawn->transform()->position() + engine::Vector3(30, 0, 20);
  engine::Vector3 d;
  d = pawn->GetMoveDirection(pawn->Agent(), goal, false);
  const uint64_t before = vorn::test::AllocationCount();
  int64_t n = 0;
  for (auto _ : state) {
    engine::Time::AdvanceRealtime(0.2);  // a recalculation is due every call
    benchmark::DoNotOptimize(d = pawn->GetMoveDirection(pawn->Agent(), goal, false));
    ++n;
  }
  state.counters["allocs_per_call"] =
      n ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(n) : 0.0;
  state.counters["dir_x"] = d.x;
}
BENCHMARK(BM_GetMoveDirectionWithARecalculation);

void BM_EffectRentAndReturnOnAPoolHit(benchmark::State& state) {
  MoveField field(0);
  VORN::FxFactory* fx = field.field->zone.fx;
  VORN::FxEntry* got = nullptr;
  auto callback = [&got](VORN::FxEntry* e) { got = e; };
  std::function<void(VORN::FxEntry*)> act = callback;
  fx->RentFx("FX_Hit_Common_01", act);
  PawnField::Tick(4);
  if (!got) throw std::runtime_error("no effect");
  got->Return();
  const std::string name = "FX_Hit_Common_01";
  const uint64_t before = vorn::test::AllocationCount();
  int64_t n = 0;
  for (auto _ : state) {
    fx->RentFx(name, act);
    got->Return();
    ++n;
  }
  state.counters["allocs_per_cycle"] =
      n ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(n) : 0.0;
}
BENCHMARK(BM_EffectRentAndReturnOnAPoolHit);

void BM_CachedEffectName(benchmark::State& state) {
  MoveField field(0);
  VORN::FxFactory* fx = field.field->zone.fx;
  fx->FindName(VORN::FxFactory::eNameKind::ATTACK_PC, "Knight", "Sword", 2);
  const uint64_t before = vorn::test::AllocationCount();
  int64_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&fx->FindName(VORN::FxFactory::eNameKind::ATTACK_PC, "Knight", "Sword", 2));
    ++n;
  }
  state.counters["allocs_per_name"] =
      n ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(n) : 0.0;
}
BENCHMARK(BM_CachedEffectName);

void BM_HitWithNumberAndEffect(benchmark::State& state) {
  MoveField crowd(200);
  std::vector<std::shared_ptr<VORN::cTargetData>> hits;
  for (VORN::PlayerPawn* p : crowd.pawns)
    hits.push_back(std::make_shared<VORN::cTargetData>(
        static_cast<int32_t>(VORN::eNetAttackResultType::DAMAGE), 900, p->PawnId(), nullptr, 400, 10, 0,
        std::vector<int64_t>{}, 0, engine::Vector3{}, std::span<const VORN::sBuffData>{}, true, int16_t{1},
        int16_t{1}));
  int64_t k = 0;
  auto hit = [&] {
    const size_t i = static_cast<size_t>(k % 200);
    crowd.pawns[i]->AttackHit(hits[i], true);
    ++k;
  };
  // Warm: every pawn's hit effect made and pooled.
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 200; ++i) hit();
    PawnField::Tick(70);
  }
  const uint64_t before = vorn::test::AllocationCount();
  uint64_t paused = 0;
  int64_t n = 0;
  for (auto _ : state) {
    hit();
    ++n;
    if (k % 200 == 0) {
      // The hit-effect lock (0.35 s) and the effects' second pass off the clock.
      state.PauseTiming();
      const uint64_t at = vorn::test::AllocationCount();
      PawnField::Tick(70);
      paused += vorn::test::AllocationCount() - at;
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_hit"] =
      n ? static_cast<double>(vorn::test::AllocationCount() - before - paused) / static_cast<double>(n) : 0.0;
  state.counters["active_fx"] = static_cast<double>(crowd.field->zone.fx->ActiveCount());
}
BENCHMARK(BM_HitWithNumberAndEffect);

// Rents an effect of the name and waits for it (made on a later frame).
template <class T>
T* RentKindNow(VORN::FxFactory* fx, const std::string& name) {
  engine::Ref<VORN::FxEntry> got;
  bool called = false;
  fx->RentFx(name, [&](VORN::FxEntry* e) {
    got = e;
    called = true;
  });
  for (int i = 0; i < 10 && !called; ++i) PawnField::Tick();
  if (got) got->Initialized();
  return dynamic_cast<T*>(got.Get());
}

void BM_FiftyFollowingBuffEffectsEachFrame(benchmark::State& state) {
  MoveField field(0);
  std::vector<engine::Transform*> nodes;
  for (int i = 0; i < 50; ++i) {
    auto* buff = RentKindNow<VORN::FxEntry_Buff>(field.field->zone.fx, "FX_Buff_Loop");
    if (!buff) throw std::runtime_error("no buff effect");
    nodes.push_back(engine::GameObject::Create("Node")->transform());
    buff->SetTarget(nodes.back());
    const VORN::FxArg args[] = {int32_t{100 + i}, int32_t{9}, 1e9f};
    buff->Setup(args);
    buff->Play(true);
  }
  PawnField::Tick(10);
  const uint64_t before = vorn::test::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < nodes.size(); ++i)
      nodes[i]->SetPosition({static_cast<float>(frames % 100) * 0.1f, 0, static_cast<float>(i)});
    PawnField::Tick();
    ++frames;
  }
  state.counters["us_per_effect_frame"] = benchmark::Counter(static_cast<double>(frames) * 50.0,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(frames) : 0.0;
  state.counters["active_fx"] = static_cast<double>(field.field->zone.fx->ActiveCount());
}
BENCHMARK(BM_FiftyFollowingBuffEffectsEachFrame)->Unit(benchmark::kMicrosecond);

void BM_TwentyShotsInFlightEachFrame(benchmark::State& state) {
  MoveField crowd(20);
  VORN::FxFactory* fx = crowd.field->zone.fx;
  std::vector<engine::Ref<VORN::FxEntry_Projectile>> shots(20);
  // Launched far from their targets, so that each flies its full 1.5 s.
  auto launch = [&](size_t i) {
    auto* shot = RentKindNow<VORN::FxEntry_Projectile>(fx, "FX_Proj_Home");
    if (!shot) throw std::runtime_error("no shot");
    VORN::PlayerPawn* target = crowd.pawns[i];
    shot->SetPawnControl(crowd.pawns[(i + 1) % 20]);
    shot->SetTarget(target->CachedTransform());
    shot->SetTargetPawnControl(target);
    shot->transform()->SetPosition(target->CachedTransform()->position() + engine::Vector3(500, 0, 0));
    shot->Play(true);
    shots[i] = shot;
  };
  auto land = [&] {
    for (size_t i = 0; i < 20; ++i)
      if (VORN::FxEntry_Projectile* s = shots[i].Get(); s && s->IsRented()) s->Return();
  };
  using Clock = std::chrono::steady_clock;
  for (size_t i = 0; i < 20; ++i) launch(i);
  for (size_t i = 0; i < 20; ++i) launch(i);  // the second warms the pool
  PawnField::Tick(100);
  // Half-second windows in turn with a volley in flight and without one:
  // the crowd's own frame (its 20 targets' trees and streams) is measured
  // beside the shots under the same load, and the shots' cost is what they
  // add to it.
  land();
  PawnField::Tick(10);
  const uint64_t before = vorn::test::AllocationCount();
  uint64_t paused = 0;
  int64_t frames = 0;
  double ticking[2] = {0, 0};
  int64_t counted[2] = {0, 0};
  for (auto _ : state) {
    const int flying = (frames / 30) % 2;
    if (frames % 30 == 0) {
      // The volley goes up (or lands) off the clock, well before the 1.5 s cap.
      state.PauseTiming();
      const uint64_t at = vorn::test::AllocationCount();
      land();
      if (flying)
        for (size_t i = 0; i < 20; ++i) launch(i);
      paused += vorn::test::AllocationCount() - at;
      state.ResumeTiming();
    }
    const Clock::time_point t0 = Clock::now();
    PawnField::Tick();
    ticking[flying] += std::chrono::duration<double>(Clock::now() - t0).count();
    ++counted[flying];
    ++frames;
  }
  const double crowdFrame = counted[0] ? ticking[0] / static_cast<double>(counted[0]) : 0.0;
  const double frame = counted[1] ? ticking[1] / static_cast<double>(counted[1]) : 0.0;
  state.counters["us_per_shot_frame"] = (frame - crowdFrame) / 20.0 * 1e6;
  state.counters["frame_us"] = frame * 1e6;
  state.counters["crowd_frame_us"] = crowdFrame * 1e6;
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(vorn::test::AllocationCount() - before - paused) / static_cast<double>(frames) : 0.0;
  state.counters["active_fx"] = static_cast<double>(fx->ActiveCount());
}
BENCHMARK(BM_TwentyShotsInFlightEachFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_pawns_pawn_move_bench
