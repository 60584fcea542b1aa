// Bundle downloads from the local CDN: 200 bundles of 1 MB, one at a time as
// the patch step fetches them, streamed to the cache with CRC-32 and hash on
// the fly. Reports throughput, the growth of resident memory over the run and
// the frames stepped (a progress read per frame per handle).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/content/BundleCache.h"
#include "engine/content/ContentSystem.h"
#include "engine/web/WebRequest.h"
#include "tests/fixtures/peers/CdnPeer.h"

namespace bench_content_bundle_download_bench {

namespace {

namespace fs = std::filesystem;

long ResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

void BM_Download200Bundles(benchmark::State& state) {
  const int count = 200;
  const uint64_t size = 1u << 20;
  auto ca = vorn::test::MakeCertificateAuthority("vorn bench root");
  engine::WebRequestSystem::Instance().AddTrustedCaFile(vorn::test::WriteTempFile("bench-ca.pem", ca.certPem));
  vorn::test::CdnContent content;
  for (int i = 0; i < count; ++i) content.bundles.push_back({"b" + std::to_string(i), "NEW", "", -1, {}, size});
  vorn::test::CdnPeer cdn(vorn::test::MakeServerCertificate(ca), content);
  const fs::path dir = fs::temp_directory_path() / ("vorn-bench-" + std::to_string(::getpid()));
  engine::ContentSystem::ResetForTests();
  engine::ContentSystem::Settings s;
  s.catalogueFolder = dir / "catalogue";
  engine::ContentSystem::Initialize(s);
  engine::ContentSystem::SetInternalIdTransform([&cdn](const engine::ResourceLocation& l) {
    if (l.primaryKey == engine::ContentSystem::kRemoteHashKey) return cdn.BaseUrl() + cdn.CatalogueHashPath() + "?t=1";
    return cdn.BaseUrl() + "/cdn/Android/010000/1/" + l.internalId.substr(7, l.internalId.size() - 14) + ".bundle?t=1";
  });
  auto pump = [](const auto& op) {
    while (!op->isDone()) engine::Engine::Tick(1.0f / 60);
  };
  auto check = engine::ContentSystem::CheckForCatalogUpdates();
  pump(check);
  auto update = engine::ContentSystem::UpdateCatalogs(check->Result);
  pump(update);

  long growthKb = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::BundleCache::ResetForTests();
    engine::BundleCache::SetFolder(dir / "cache");
    engine::BundleCache::ClearCache();
    const long before = ResidentKb();
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      auto op = engine::ContentSystem::DownloadDependencies("b" + std::to_string(i) + ".bundle");
      while (!op->isDone()) {
        benchmark::DoNotOptimize(op->DownloadedBytes());  // the progress read of one frame
        // Between frames the loop waits for the sockets, as a frame loop waits
        // for its display: a spinning loop would take the CPU from the peer.
        engine::WebRequestSystem::Instance().Advance(1);
        engine::Engine::Tick(1.0f / 60);
        ++frames;
      }
      if (op->Status() != engine::AsyncOperationStatus::Succeeded) state.SkipWithError(op->error().c_str());
    }
    growthKb = std::max(growthKb, ResidentKb() - before);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * count * static_cast<int64_t>(size));
  state.counters["rss_growth_MB"] = static_cast<double>(growthKb) / 1024.0;
  state.counters["frames_per_bundle"] =
      static_cast<double>(frames) / static_cast<double>(state.iterations() * static_cast<uint64_t>(count));
  engine::ContentSystem::ResetForTests();
  engine::WebRequestSystem::Instance().AbortAll();
  fs::remove_all(dir);
}
BENCHMARK(BM_Download200Bundles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

}  // namespace bench_content_bundle_download_bench
