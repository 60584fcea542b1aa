// Composite formatting on the paths the game takes most: grouped money and
// stat texts, and two-argument labels.
#include <benchmark/benchmark.h>

#include "runtime/Format.h"

namespace bench_runtime_format {

namespace {

// Times one formatting call per iteration, each benchmark with its own pattern and argument type.
// The value is stepped after each call so the input keeps changing, and the string goes to
// DoNotOptimize so that building it can't be removed.
void BM_FormatN0Int64(benchmark::State& state) {
  int64_t v = 1234567890123;
  for (auto _ : state) {
    std::string s = runtime::Format("{0:N0}", {v});
    benchmark::DoNotOptimize(s);
    ++v;
  }
}
BENCHMARK(BM_FormatN0Int64);

void BM_FormatTwoArguments(benchmark::State& state) {
  int32_t cur = 1200;
  int32_t max = 5000;
  for (auto _ : state) {
    std::string s = runtime::Format("{0} / {1}", {cur, max});
    benchmark::DoNotOptimize(s);
    // Passes max after 3,801 steps and reaches five digits after 8,800; nothing clamps it.
    ++cur;
  }
}
BENCHMARK(BM_FormatTwoArguments);

void BM_FormatFloatDefault(benchmark::State& state) {
  float v = 12.345f;
  for (auto _ : state) {
    std::string s = runtime::Format("{0}%", {v});
    benchmark::DoNotOptimize(s);
    v += 0.25f;
  }
}
BENCHMARK(BM_FormatFloatDefault);

void BM_ToStringMoneyDouble(benchmark::State& state) {
  double v = 1234567.5;
  for (auto _ : state) {
    std::string s = runtime::ToString(v, "###,##0");
    benchmark::DoNotOptimize(s);
    // A whole step keeps the .5, so each value has a fraction that the pattern has no place for.
    v += 1.0;
  }
}
BENCHMARK(BM_ToStringMoneyDouble);

}  // namespace

}  // namespace bench_runtime_format
