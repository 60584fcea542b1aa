// The networking layer's heap after a scripted sign-in, the road the start
// screen takes against loopback servers: the world server's auth check, its
// connection closed, the game server's connect, barrack, selection and
// character init answered, and one of every game-server push received with
// the real handlers (no client state behind them). Reported as
// the heap in use (malloc's own count) above what it was before the network
// manager existed, against the 4 MB the layer may hold.
#include <benchmark/benchmark.h>
#include <flatbuffers/flatbuffers.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "net/handlers/PushRows.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetworkManager.h"
#include "tests/fixtures/peers/FrameServer.h"

namespace bench_net_heap {

namespace {

using VORN::eNetServerType;

constexpr double kLimitBytes = 4.0 * 1024 * 1024;

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;  // small blocks and mapped large ones
}

bool PumpUntil(VORN::NetworkManager& nm, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    engine::Engine::Tick(0.0f);
    nm.Pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

std::vector<uint8_t> EmptyTable() {
  flatbuffers::FlatBufferBuilder fbb;
  fbb.Finish(flatbuffers::Offset<flatbuffers::Table>(fbb.EndTable(fbb.StartTable())));
  return {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()};
}

void BM_NetHeapAfterSignIn(benchmark::State& state) {
  engine::Log::SetEnabled(false);  // a kept log would count as heap
  engine::Engine::Reset();
  Arvelin::NetLog::SetErrorSink({});
  Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::Parse(vorn::test::TestKeyTableText()));
  const std::vector<uint8_t> empty = EmptyTable();
  double heapBytes = 0;
  for (auto _ : state) {
    // The servers answer every request with an empty reply of its pair.
    vorn::test::FrameServer world, game;
    for (auto* s : {&world, &game}) {
      s->SetResponder([&empty](vorn::test::FrameServer& server, const vorn::test::ServerFrame& f) {
        server.Send(static_cast<uint16_t>(VORN::NetworkManager::GetPairRecvPid(f.pid)), empty);
      });
    }
    VORN::NetworkManager::ResetInstance();
    const size_t before = HeapInUse();

    auto& nm = VORN::NetworkManager::inst();
    nm.Initialize(nullptr, nullptr);
    bool up = false;
    int answered = 0;
    const auto count = [&](auto) { ++answered; };
    nm.Connect(eNetServerType::WORLD, "127.0.0.1", world.port(), [&](bool ok) { up = ok; });
    if (!PumpUntil(nm, [&] { return up; })) {
      state.SkipWithError("the world connection did not come up");
      break;
    }
    nm.SendCheckAuth("bench-account", "bench-auth", count);
    if (!PumpUntil(nm, [&] { return answered == 1; })) {
      state.SkipWithError("the auth check was not answered");
      break;
    }
    nm.Disconnect(eNetServerType::WORLD, false);
    up = false;
    nm.Connect(eNetServerType::GAME, "127.0.0.1", game.port(), [&](bool ok) { up = ok; });
    if (!PumpUntil(nm, [&] { return up; }) || !game.WaitForClient()) {
      state.SkipWithError("the game connection did not come up");
      break;
    }
    nm.SendConnect("bench-account", 7, VORN::eNetSNSAccessType::GUEST, VORN::eNetClientPlatformStoreType::GOOGLE_PLAY,
                   "bench-device", count);
    nm.SendBarrackInfo(count);
    nm.SendCharacterSelect(1, 1, 2, 3, count);
    nm.SendCharacterInit(count);
    if (!PumpUntil(nm, [&] { return answered == 5; })) {
      state.SkipWithError("the sign-in replies did not arrive");
      break;
    }
    // One of every push, then a last one whose arrival shows the rest did.
    size_t pushes = 0;
    for (const auto& row : VORN::kPushRows) {
      // The kick and the server move end the sign-in itself.
      const std::string_view name = row.name;
      if (row.form != VORN::ePushForm::Unpacked || name == "NtfyUserKick" || name == "NtfyMoveServer") continue;
      game.Send(static_cast<uint16_t>(row.id), empty);
      ++pushes;
    }
    bool last = false;
    nm.SendGetAround([&](auto) { last = true; });
    if (!PumpUntil(nm, [&] { return last; })) {
      state.SkipWithError("the pushes did not arrive");
      break;
    }
    // The loopback servers' few recorded frames are in the figure too.
    heapBytes = std::max(heapBytes, static_cast<double>(HeapInUse()) - static_cast<double>(before));
    state.counters["pushes"] = static_cast<double>(pushes);
    nm.AllDisconnect();
    VORN::NetworkManager::ResetInstance();
  }
  // The largest of the runs.
  state.counters["net heap MB"] = heapBytes / (1024.0 * 1024.0);
  state.counters["limit MB"] = kLimitBytes / (1024.0 * 1024.0);
  state.counters["within limit"] = heapBytes < kLimitBytes ? 1 : 0;
  Arvelin::EncryptKeyTable::ResetShared();
}
BENCHMARK(BM_NetHeapAfterSignIn)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_net_heap
