// Twenty side-server requests in flight at once through nginx to the
// scripted app, driven frame by frame as the game drives them: the time of a
// whole wave, with the builders and readers made and the heap allocations
// per request at steady state, and the client connections nginx saw.
#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/web/WebRequest.h"
#include "net/http/NetHttpWorldQueueClient.h"
#include "tests/fixtures/peers/FakeHttpApp.h"
#include "tests/fixtures/peers/NginxPeer.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace VORN::NetPacket;

class Driver : public engine::Behaviour {
  VORN_ENGINE_TYPE(Driver, engine::Behaviour)
};

void TwentyInFlight(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::Engine::Reset();
  const auto ca = vorn::test::MakeCertificateAuthority("bench root");
  engine::WebRequestSystem::Instance().AddTrustedCaFile(vorn::test::WriteTempFile("bench-ca.pem", ca.certPem));
  vorn::test::FakeHttpApp app;
  C2QS::sNetRecv_IsPossibleConnectWorldServerT reply;
  reply.QueueNumber = 600;
  const auto body = EncodeToVector(reply);
  app.Script("/IsPossibleConnectWorldServer", {vorn::test::AppReply::Ok(std::string(body.begin(), body.end()))});
  vorn::test::NginxPeer nginx(vorn::test::MakeServerCertificate(ca), app.port());
  auto* driver = engine::GameObject::Create("GameMain")->AddComponent<Driver>();
  NetHttpWorldQueueClient client;
  client.SetDriver(driver);
  client.SetAddress("127.0.0.1", nginx.port(), "application/octet-stream");
  int done = 0;
  auto wave = [&] {
    const int target = done + 20;
    for (int i = 0; i < 20; ++i) {
      client.SendIsPossibleConnectWorldServer("account", "key", [&](const BaseHttpClient::PPResult&) { ++done; },
                                              [&](const BaseHttpClient::PPResult&) { ++done; });
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (done < target && std::chrono::steady_clock::now() < end) {
      engine::Engine::Tick(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  };
  wave();  // warm: builders, readers and connections
  const uint64_t builders = client.BuilderPool().Made();
  const uint64_t readers = client.ReaderPool().Made();
  const uint64_t allocations = vorn::test::AllocationCount();
  uint64_t requests = 0;
  for (auto _ : state) {
    wave();
    requests += 20;
  }
  state.counters["allocs/request"] =
      benchmark::Counter(static_cast<double>(vorn::test::AllocationCount() - allocations) / std::max<uint64_t>(requests, 1));
  state.counters["builders made"] = static_cast<double>(client.BuilderPool().Made() - builders);
  state.counters["readers made"] = static_cast<double>(client.ReaderPool().Made() - readers);
  std::set<long> connections;
  for (const auto& line : nginx.AccessLog()) connections.insert(line.connection);
  state.counters["connections"] = static_cast<double>(connections.size());
  state.SetItemsProcessed(static_cast<int64_t>(requests));
  engine::WebRequestSystem::Instance().AbortAll();
  engine::Engine::Reset();
}
BENCHMARK(TwentyInFlight)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
