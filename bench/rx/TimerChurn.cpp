// 10,000 armed one-shot timers on the main-thread scheduler, as the content
// models hold them (auction alarms, expeditions, map-limit resets, page
// time-outs: due in 1 to 25 hours, both clocks, an action capturing an
// object and a uid), and the churn the models put on them.
//   BM_TimersIdleFrame: a frame in which none of them is due (goal < 20 us).
//   BM_TimersArmCancel: a page time-out armed and cancelled when its page
//     arrives (goal < 1 us for the pair).
//   BM_TimersRearmChurn: an alarm moved: its timer cancelled and armed
//     again for a new time, round the 10,000.
// In those two a frame passes every 1,024 arms (outside the timing), as it
// would between bursts of replies.
//   BM_TimersChurnFrame: a frame and the 64 alarms moved before it, all
//     timed (what a cancel leaves for the frame to clear is counted too).
// The churn benchmarks first churn through two prunes of the cancelled
// entries, untimed: the node lists then hold what a prune cycle takes and
// gives back, and the heap calls counted are the steady state's.
// Each operation sits in an out-of-line helper, so that callgrind counts
// one of them per call: `valgrind --tool=callgrind
// --toggle-collect='*TimerBenchIdleFrame(*'` (ArmCancel, Rearm, ChurnFrame).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "rx/MainThreadScheduler.h"
#include "tests/support/AllocationCounter.h"

namespace bench_rx_timer_churn {

namespace {

constexpr int kArmed = 10000;
constexpr float kFrame = 1.0f / 60;

struct TimerBenchOwner {
  uint64_t fired = 0;
};

rx::TimeKind KindOf(uint64_t uid) { return uid % 2 ? rx::TimeKind::Unscaled : rx::TimeKind::Scaled; }

float DueOf(std::mt19937& rng) { return 3600.0f + static_cast<float>(rng() % 86400); }

rx::Disposable Arm(TimerBenchOwner* owner, uint64_t uid, float due) {
  return rx::MainThreadScheduler::Instance().Schedule(due, KindOf(uid), [owner, uid] { owner->fired += uid != 0; });
}

struct TimerBenchWorld {
  rx::MainThreadScheduler& s = rx::MainThreadScheduler::Instance();
  TimerBenchOwner owner;
  std::mt19937 rng{43};
  std::vector<rx::Disposable> timers;
  float clock = 0;
  TimerBenchWorld() { Rebuild(); }
  // Clock back to 0 and the 10,000 armed afresh.
  void Rebuild() {
    s.Reset();
    clock = 0;
    timers.clear();
    timers.reserve(kArmed);
    for (uint64_t uid = 1; uid <= kArmed; ++uid) timers.push_back(Arm(&owner, uid, DueOf(rng)));
  }
  ~TimerBenchWorld() { s.Reset(); }
  void Frame() {
    clock += kFrame;
    s.Tick(clock, clock);
  }
};

// The heap calls counted (the untimed rebuilds left out), per iteration.
void TimerBenchAllocations(benchmark::State& state, uint64_t counted) {
  state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
}

[[gnu::noinline]] void TimerBenchIdleFrame(TimerBenchWorld& w) { w.Frame(); }

[[gnu::noinline]] void TimerBenchArmCancel(TimerBenchWorld& w, uint64_t uid) {
  rx::Disposable d = Arm(&w.owner, uid, 15.0f);
  d.Dispose();
}

[[gnu::noinline]] void TimerBenchRearm(TimerBenchWorld& w, size_t slot, float due) {
  w.timers[slot].Dispose();
  w.timers[slot] = Arm(&w.owner, slot + 1, due);
}

[[gnu::noinline]] void TimerBenchChurnFrame(TimerBenchWorld& w, uint64_t& n, const std::vector<float>& dues) {
  for (int k = 0; k < 64; ++k, ++n) TimerBenchRearm(w, (n * 7919) % kArmed, dues[n % dues.size()]);
  w.Frame();
}

void BM_TimersIdleFrame(benchmark::State& state) {
  TimerBenchWorld w;
  uint64_t counted = 0, before = vorn::test::AllocationCount();
  for (auto _ : state) {
    TimerBenchIdleFrame(w);
    // Before the first can come due (an hour), start over, untimed.
    if (w.clock > 3000.0f) {
      state.PauseTiming();
      counted += vorn::test::AllocationCount() - before;
      w.Rebuild();
      before = vorn::test::AllocationCount();
      state.ResumeTiming();
    }
  }
  TimerBenchAllocations(state, counted + vorn::test::AllocationCount() - before);
  state.counters["fired"] = static_cast<double>(w.owner.fired);
  state.counters["pending"] = static_cast<double>(w.s.PendingCount());
}
BENCHMARK(BM_TimersIdleFrame);

// Runs `op` per iteration with a frame every 1,024 of them, the frame untimed.
// Enough churn for two prunes: each comes once the cancelled entries
// outnumber the 10,000 armed ones.
constexpr uint64_t kTimerBenchWarmOps = 3 * kArmed;

template <class Op>
void TimerBenchChurn(benchmark::State& state, TimerBenchWorld& w, Op op) {
  uint64_t n = 0;
  for (; n < kTimerBenchWarmOps; ++n) {
    op(n);
    if ((n + 1) % 1024 == 0) w.Frame();
  }
  uint64_t counted = 0, before = vorn::test::AllocationCount();
  for (auto _ : state) {
    op(n);
    if (++n % 1024 == 0) {
      state.PauseTiming();
      counted += vorn::test::AllocationCount() - before;
      w.Frame();
      before = vorn::test::AllocationCount();
      state.ResumeTiming();
    }
  }
  TimerBenchAllocations(state, counted + vorn::test::AllocationCount() - before);
  state.counters["fired"] = static_cast<double>(w.owner.fired);
  state.counters["pending"] = static_cast<double>(w.s.PendingCount());
}

void BM_TimersArmCancel(benchmark::State& state) {
  TimerBenchWorld w;
  TimerBenchChurn(state, w, [&w](uint64_t n) { TimerBenchArmCancel(w, kArmed + 1 + n); });
}
BENCHMARK(BM_TimersArmCancel);

void BM_TimersRearmChurn(benchmark::State& state) {
  TimerBenchWorld w;
  std::vector<float> dues(4096);
  for (auto& d : dues) d = DueOf(w.rng);
  TimerBenchChurn(state, w, [&w, &dues](uint64_t n) {
    TimerBenchRearm(w, (n * 7919) % kArmed, dues[n % dues.size()]);
  });
}
BENCHMARK(BM_TimersRearmChurn);

void BM_TimersChurnFrame(benchmark::State& state) {
  TimerBenchWorld w;
  std::vector<float> dues(4096);
  for (auto& d : dues) d = DueOf(w.rng);
  uint64_t n = 0;
  while (n < kTimerBenchWarmOps) TimerBenchChurnFrame(w, n, dues);
  uint64_t counted = 0, before = vorn::test::AllocationCount();
  for (auto _ : state) {
    TimerBenchChurnFrame(w, n, dues);
    if (w.clock > 3000.0f) {
      state.PauseTiming();
      counted += vorn::test::AllocationCount() - before;
      w.Rebuild();
      before = vorn::test::AllocationCount();
      state.ResumeTiming();
    }
  }
  TimerBenchAllocations(state, counted + vorn::test::AllocationCount() - before);
  state.counters["fired"] = static_cast<double>(w.owner.fired);
  state.counters["pending"] = static_cast<double>(w.s.PendingCount());
}
BENCHMARK(BM_TimersChurnFrame);

}  // namespace

}  // namespace bench_rx_timer_churn
