// Load of a generated, seeded patch stream about the size of a live game's:
// tens of thousands of items and strings, about 10^5 spawn rows.
//   BM_LoadPatchStreamFirst: the first load of the process (run it alone,
//     --benchmark_filter=First, for a fresh process), beside the bound its
//     page faults set: the stream copied into fresh memory, in the same run.
//   BM_LoadPatchStreamSteady: loads after a first one, the tables cleared
//     between them.
// Both report the throughput, the heap calls of a load, the CPU time of the
// whole process in a load (a first load has helper threads make its blocks
// resident: time it on three cores, `taskset -c N,M,K`; on one, none runs) and the peak memory the loads of the process took beside the stream
// (run each alone for its own peak).
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "ScaleStream.h"
#include "tables/TableManager.h"
#include "tests/support/AllocationCounter.h"

namespace bench_tables_load_patch_tables {

namespace {

long ResidentKb(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0) kb = std::atol(line + n + 1);
  std::fclose(f);
  return kb;
}

const std::vector<uint8_t>& Stream() {
  static const std::vector<uint8_t> stream = benchtables::MakeStream();
  return stream;
}

// Milliseconds to copy the stream into memory the process never touched.
double FreshCopyMs(const std::vector<uint8_t>& stream) {
  const auto start = std::chrono::steady_clock::now();
  void* to = mmap(nullptr, stream.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (to == MAP_FAILED) return 0;
  std::memcpy(to, stream.data(), stream.size());
  benchmark::DoNotOptimize(to);
  benchmark::ClobberMemory();
  const auto end = std::chrono::steady_clock::now();
  munmap(to, stream.size());
  return std::chrono::duration<double, std::milli>(end - start).count();
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// User and system time of every thread of the process so far.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void Loads(benchmark::State& state, const std::vector<uint8_t>& stream, long before) {
  long peakGrowthKb = 0;
  const long faults = MinorFaults();
  uint64_t heapCalls = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    VORN::TableManager::ClearPatchTables();
    VORN::TableManager::InitPatchTables();
    const uint64_t calls = vorn::test::AllocationCount();
    const double cpu = ProcessCpuMs();
    const auto result = VORN::TableManager::Load_Table(stream);
    cpuMs += ProcessCpuMs() - cpu;
    heapCalls += vorn::test::AllocationCount() - calls;
    if (!result.ok()) state.SkipWithError(result.message.c_str());
    peakGrowthKb = std::max(peakGrowthKb, ResidentKb("VmHWM:") - before);
  }
  const auto loads = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["heap_calls/load"] = static_cast<double>(heapCalls) / loads;
  state.counters["process_cpu_ms/load"] = cpuMs / loads;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
  state.counters["faults/load"] = static_cast<double>(MinorFaults() - faults) / loads;
  state.counters["stream_MB"] = static_cast<double>(stream.size()) / 1e6;
  state.counters["peak_x_stream"] = static_cast<double>(peakGrowthKb) * 1024.0 / static_cast<double>(stream.size());
}

void BM_LoadPatchStreamFirst(benchmark::State& state) {
  const auto& stream = Stream();
  VORN::TableManager::PatchTables();
  state.counters["fresh_copy_ms"] = FreshCopyMs(stream);
  Loads(state, stream, ResidentKb("VmRSS:"));
}
BENCHMARK(BM_LoadPatchStreamFirst)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadPatchStreamSteady(benchmark::State& state) {
  const auto& stream = Stream();
  VORN::TableManager::PatchTables();
  const long before = ResidentKb("VmRSS:");
  VORN::TableManager::ClearPatchTables();
  VORN::TableManager::InitPatchTables();
  (void)VORN::TableManager::Load_Table(stream);
  Loads(state, stream, before);
}
BENCHMARK(BM_LoadPatchStreamSteady)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

}  // namespace bench_tables_load_patch_tables
