// Asset manifests of 5,000 bundles: parse and build the download list (the
// location keys); and the local manifest's encipher and atomic write.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/ApplicationData.h"
#include "startup/AssetManifest.h"
#include "startup/PatchSystem.h"

namespace bench_startup_manifest_bench {

namespace {

// Returns JSON text, not the manifest object, so that both benchmarks start from what Parse reads.
// The values depend only on the index, so each call gives the same bundles.
std::string Manifest5000() {
  VORN::AssetManifest m = VORN::AssetManifest::New();
  for (int i = 0; i < 5000; ++i) {
    VORN::BundleInfo b;
    // Indices 0, 50, 100 up to 4950 get "NONE": 100 of the 5,000, which leaves 4,900 for the list
    // in BM_ParseManifestAndList.
    b.BuildResultType = i % 50 == 0 ? "NONE" : "NEW";
    b.AppVersionCode = "010000";
    b.PatchVersion = 3;
    b.FileName = "bundle_group_" + std::to_string(i) + ".bundle";
    b.InternalBundleName = "bundle_group_" + std::to_string(i);
    b.Hash = "0123456789abcdef0123456789abcdef";
    b.Crc = 123456789u + static_cast<uint32_t>(i);
    b.Size = 1000000 + i;
    m.BundleInfos.Set("bundle_group_" + std::to_string(i), b);
  }
  return m.ToJson();
}

void BM_ParseManifestAndList(benchmark::State& state) {
  const std::string text = Manifest5000();
  for (auto _ : state) {
    VORN::AssetManifest m = VORN::AssetManifest::Parse(text);
    std::vector<std::string> keys;
    // Reserves for all 5,000 entries although 4,900 are kept, so push_back does not regrow the
    // vector inside the timed loop.
    keys.reserve(static_cast<size_t>(m.BundleInfos.Count()));
    for (const auto& e : m.BundleInfos) {
      if (e.value.BuildResultType != "NONE") keys.push_back(VORN::ConvertBundleLocationKey(e.value.FileName, e.value.Hash));
    }
    benchmark::DoNotOptimize(keys.data());
  }
  state.counters["json_MB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_ParseManifestAndList)->Unit(benchmark::kMillisecond);

void BM_EncipherAndWriteLocalManifest(benchmark::State& state) {
  // The process id keeps two runs at the same time from removing each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("vorn-bench-manifest-" + std::to_string(::getpid()));
  engine::ApplicationData::SetPersistentDataPath(dir);
  const VORN::PatchSystem patch;
  // Built and parsed once before the loop, so that the timing holds the WriteLocalManifest calls
  // alone.
  const VORN::AssetManifest manifest = VORN::AssetManifest::Parse(Manifest5000());
  for (auto _ : state) patch.WriteLocalManifest(manifest);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EncipherAndWriteLocalManifest)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_startup_manifest_bench
