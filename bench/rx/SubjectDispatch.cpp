// One frame's publish on a shared frame stream that every pawn's steps hang
// on: 100 to 3,000 observers, each capturing a pointer to its own owner, the
// owners and the subscriptions made over a scene's life so that nothing sits
// next to its neighbour on the heap (every other subscription disposed).
// Between frames the rest of a frame's work has pushed it all out of the
// caches (an untimed walk over 32 MB), as in the game.
//   BM_SubjectFrameToScatteredObservers: ns and allocations per observer a
//   frame (the observers only count the frame on their owner).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "rx/Subject.h"
#include "rx/Unit.h"
#include "tests/support/AllocationCounter.h"

namespace bench_rx_subject_dispatch {

namespace {

struct DispatchOwner {
  uint64_t frames = 0;
  char rest[112] = {};  // a pawn's other fields
};

void BM_SubjectFrameToScatteredObservers(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  rx::Subject<rx::Unit> frame;
  std::mt19937 rng{7};
  std::vector<std::unique_ptr<DispatchOwner>> owners;
  std::vector<rx::Disposable> kept, dropped;
  for (int i = 0; i < 2 * count; ++i) {
    owners.push_back(std::make_unique<DispatchOwner>());
    DispatchOwner* owner = owners.back().get();
    auto handle = frame.Subscribe([owner, tag = uint64_t(i)](const rx::Unit&) { owner->frames += tag != ~0ull; });
    (i % 2 ? dropped : kept).push_back(handle);
  }
  std::shuffle(dropped.begin(), dropped.end(), rng);
  for (auto& d : dropped) d.Dispose();
  frame.OnNext(rx::Unit{});
  std::vector<uint64_t> rest(size_t{32} << 17);  // 32 MB
  uint64_t walked = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < rest.size(); i += 8) walked += ++rest[i];
    state.ResumeTiming();
    frame.OnNext(rx::Unit{});
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(vorn::test::AllocationCount() - before) / frames;
  state.counters["ns/observer"] =
      benchmark::Counter(frames * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  uint64_t seen = 0;
  for (const auto& o : owners) seen += o->frames;
  benchmark::DoNotOptimize(seen);
  benchmark::DoNotOptimize(walked);
}
BENCHMARK(BM_SubjectFrameToScatteredObservers)->Arg(100)->Arg(1000)->Arg(3000);

}  // namespace

}  // namespace bench_rx_subject_dispatch
