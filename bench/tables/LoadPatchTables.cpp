// Load of a generated, seeded patch stream about the size of a live game's:
// tens of thousands of items and strings, about 10^5 spawn rows. Reports the
// throughput and the memory the loaded tables take beside the stream.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "ScaleStream.h"
#include "tables/TableManager.h"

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

void BM_LoadPatchStream(benchmark::State& state) {
  static const std::vector<uint8_t> stream = benchtables::MakeStream();
  VORN::TableManager::PatchTables();
  const long before = ResidentKb("VmRSS:");
  long peakGrowthKb = 0;
  for (auto _ : state) {
    VORN::TableManager::ClearPatchTables();
    VORN::TableManager::InitPatchTables();
    const auto result = VORN::TableManager::Load_Table(stream);
    if (!result.ok()) state.SkipWithError(result.message.c_str());
    peakGrowthKb = std::max(peakGrowthKb, ResidentKb("VmHWM:") - before);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
  state.counters["stream_MB"] = static_cast<double>(stream.size()) / 1e6;
  state.counters["peak_x_stream"] = static_cast<double>(peakGrowthKb) * 1024.0 / static_cast<double>(stream.size());
}
BENCHMARK(BM_LoadPatchStream)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
