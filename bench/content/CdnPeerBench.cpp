// The local CDN alone: 200 bundles of 1 MB fetched one after the other over
// one kept-alive connection into a sink that keeps nothing, so the figure is
// what the peer and the transport give, not what the client does with it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/web/WebRequest.h"
#include "tests/fixtures/peers/CdnPeer.h"

namespace bench_content_cdn_peer_bench {

namespace {

void BM_CdnServes200Bundles(benchmark::State& state) {
  const int count = 200;
  const uint64_t size = 1u << 20;
  auto ca = vorn::test::MakeCertificateAuthority("vorn bench root");
  engine::WebRequestSystem::Instance().AddTrustedCaFile(vorn::test::WriteTempFile("bench-cdn-ca.pem", ca.certPem));
  vorn::test::CdnContent content;
  for (int i = 0; i < count; ++i) content.bundles.push_back({"b" + std::to_string(i), "NEW", "", -1, {}, size});
  vorn::test::CdnPeer cdn(vorn::test::MakeServerCertificate(ca), content);
  uint64_t received = 0;
  uint64_t perRun = 0;
  for (int i = 0; i < count; ++i) perRun += cdn.bundle("b" + std::to_string(i)).size;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      auto request = engine::WebRequest::Get(cdn.BaseUrl() + cdn.bundle("b" + std::to_string(i)).path);
      request->SetBodySink([&received](long, const uint8_t*, size_t n) {
        received += n;
        return true;
      });
      request->SendWebRequest();
      while (!request->isDone()) {
        engine::WebRequestSystem::Instance().Advance(5);
        engine::WebRequestSystem::Instance().Poll();
      }
      if (request->result() != engine::WebRequestResult::Success) state.SkipWithError(request->error().c_str());
    }
  }
  if (received != static_cast<uint64_t>(state.iterations()) * perRun) state.SkipWithError("bytes missing");
  state.SetBytesProcessed(static_cast<int64_t>(received));
  engine::WebRequestSystem::Instance().AbortAll();
  engine::WebRequestSystem::Instance().ClearExtraTrust();
}
BENCHMARK(BM_CdnServes200Bundles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

}  // namespace bench_content_cdn_peer_bench
