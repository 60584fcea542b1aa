// Twenty side-server requests in flight at once through nginx to the
// scripted app, driven frame by frame as the game drives them: the time of a
// whole wave, with the builders and readers made and the heap allocations
// per request at steady state (the scripted app's own threads left out of the
// count: they stand in for the server), and the client connections nginx
// saw. Once for the world-queue client, once for the web-API client with its
// token.
#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/web/WebRequest.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/c2wb/WebMessages.h"
#include "messages/common/Codec.h"
#include "net/http/NetHttpClient.h"
#include "net/http/NetHttpWorldQueueClient.h"
#include "tests/fixtures/peers/FakeHttpApp.h"
#include "tests/fixtures/peers/NginxPeer.h"
#include "tests/support/AllocationCounter.h"

namespace bench_net_http {

namespace {

using namespace VORN::NetPacket;

class Driver : public engine::Behaviour {
  VORN_ENGINE_TYPE(Driver, engine::Behaviour)
};

// Runs waves of twenty `send`s (each calling one of its two callbacks) on a
// client already pointed at nginx.
template <class Client, class Send>
void Waves(benchmark::State& state, Client& client, const vorn::test::NginxPeer& nginx, Send send) {
  int done = 0;
  auto wave = [&] {
    const int target = done + 20;
    for (int i = 0; i < 20; ++i) send([&](const BaseHttpClient::PPResult&) { ++done; });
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
}

struct Peers {
  Peers() {
    engine::Log::SetEnabled(false);
    engine::Engine::Reset();
    engine::WebRequestSystem::Instance().AddTrustedCaFile(vorn::test::WriteTempFile("bench-ca.pem", ca.certPem));
    driver = engine::GameObject::Create("GameMain")->AddComponent<Driver>();
  }
  ~Peers() {
    engine::WebRequestSystem::Instance().AbortAll();
    engine::Engine::Reset();
  }
  vorn::test::KeyAndCert ca = vorn::test::MakeCertificateAuthority("bench root");
  vorn::test::FakeHttpApp app;
  std::unique_ptr<vorn::test::NginxPeer> nginx;
  Driver* driver = nullptr;
  void Start() { nginx = std::make_unique<vorn::test::NginxPeer>(vorn::test::MakeServerCertificate(ca), app.port()); }
};

void TwentyInFlight(benchmark::State& state) {
  Peers peers;
  C2QS::sNetRecv_IsPossibleConnectWorldServerT reply;
  reply.QueueNumber = 600;
  const auto body = EncodeToVector(reply);
  peers.app.Script("/IsPossibleConnectWorldServer", {vorn::test::AppReply::Ok(std::string(body.begin(), body.end()))});
  peers.Start();
  NetHttpWorldQueueClient client;
  client.SetDriver(peers.driver);
  client.SetAddress("127.0.0.1", peers.nginx->port(), "application/octet-stream");
  Waves(state, client, *peers.nginx, [&](BaseHttpClient::OnResult done) {
    client.SendIsPossibleConnectWorldServer("account", "key", done, done);
  });
}
BENCHMARK(TwentyInFlight)->Unit(benchmark::kMillisecond)->UseRealTime();

void WebApiTwentyInFlight(benchmark::State& state) {
  Peers peers;
  // A page without guilds: a reply that decodes, as the server sends.
  const auto body = EncodeToVector(C2WB::sNetRecv_GuildListT{});
  peers.app.Script("/GuildList", {vorn::test::AppReply::Ok(std::string(body.begin(), body.end()))});
  peers.Start();
  NetHttpClient client;
  client.SetDriver(peers.driver);
  client.SetAddress("127.0.0.1", peers.nginx->port(), "application/octet-stream");
  client.SetToken(std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3, 4}));
  Waves(state, client, *peers.nginx, [&](BaseHttpClient::OnResult done) {
    C2WB::sNetSend_GuildListT request;
    request.Offset = 0;
    client.SendGuildList(std::move(request), done, done);
  });
}
BENCHMARK(WebApiTwentyInFlight)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

}  // namespace bench_net_http
