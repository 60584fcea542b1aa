#pragma once
// What the message benchmarks share: the allocation counter as a benchmark
// counter, and a payload placed as a received frame holds it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <vector>

#include "tests/support/AllocationCounter.h"

namespace vorn::bench {

// Allocations per iteration since `before` (an AllocationCount() reading).
inline void Allocations(benchmark::State& state, long before) {
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(static_cast<long>(vorn::test::AllocationCount()) - before),
                         benchmark::Counter::kAvgIterations);
}

// The payload as a frame delivers it, after the 5-byte header.
struct Framed {
  std::vector<uint8_t> frame;
  explicit Framed(const std::vector<uint8_t>& payload) : frame(5, 0) {
    frame.insert(frame.end(), payload.begin(), payload.end());
  }
  std::span<const uint8_t> payload() const { return std::span<const uint8_t>(frame).subspan(5); }
};

}  // namespace vorn::bench
