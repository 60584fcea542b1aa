// Push dispatch on the main thread with handlers that only count: a mix of
// 10,000 pushes (batches of 20 field updates, appear lists of 10, move lists
// of 50 read in place), a crowded field's frame of 300 pushes, and a flood of
// 50,000 frames through the game connection, pumped frame by frame with the
// worst frame reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/Codec.h"
#include "net/handlers/PushDispatch.h"
#include "net/handlers/PushNull.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetFrame.h"
#include "net/tcp/NetTcpClient.h"
#include "tests/fixtures/peers/FrameServer.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

class CountingPushes : public VORN::TcpClientNtfyNull {
 public:
  size_t seen = 0;
  void OnNtfyPacketInfo(std::shared_ptr<sNetRecv_NtfyPacketInfoT> p) override { seen += p->List.size(); }
  void OnNtfyAppearList(std::shared_ptr<sNetRecv_NtfyAppearListT> p) override { seen += p->AppearList.size(); }
  void OnNtfyMoveList(std::span<const uint8_t> payload) override {
    seen += ReadNtfyMoveList(payload, [](const MoveValues&) {}).handed;
  }
};

struct Push {
  uint16_t id;
  Arvelin::NetFrame frame;
};

std::vector<uint8_t> PacketInfoBatch() {
  sNetRecv_NtfyPacketInfoT r;
  for (int i = 0; i < 20; ++i) {
    auto e = std::make_shared<sNetPacketInfoT>();
    e->RecvPid = VORN::eNetPacketInfoType::UPDATE_HP;
    e->UpdateHp = std::make_shared<sNetUpdateHpInfoT>();
    e->UpdateHp->ActorId = i;
    r.List.push_back(e);
  }
  return EncodeToVector(r);
}

std::vector<uint8_t> AppearList() {
  sNetRecv_NtfyAppearListT r;
  for (int i = 0; i < 10; ++i) {
    auto e = std::make_shared<sNetAppearInfoT>();
    e->ActorInfo = std::make_shared<sNetActorInfoT>();
    e->ActorInfo->ActorBaseInfo = std::make_shared<sNetActorBaseInfoT>();
    r.AppearList.push_back(e);
  }
  return EncodeToVector(r);
}

std::vector<uint8_t> MoveList() {
  sNetRecv_NtfyMoveListT r;
  for (int i = 0; i < 50; ++i) {
    auto m = std::make_shared<sNetMoveInfoT>();
    m->ActorId = i;
    m->Pos = std::make_shared<sNetPositionT>();
    r.List.push_back(m);
  }
  return EncodeToVector(r);
}

// Pushes in a fixed mix: half batches, a quarter each appear and move lists.
std::vector<Push> Mix(size_t count) {
  const auto batch = PacketInfoBatch(), appear = AppearList(), moves = MoveList();
  std::vector<Push> out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const int kind = static_cast<int>(i % 4);
    const uint16_t id = kind < 2 ? 99 : kind == 2 ? 117 : 121;
    const auto& payload = kind < 2 ? batch : kind == 2 ? appear : moves;
    out.push_back({id, Arvelin::NetFrame(vorn::test::FrameServer::MakeFrame(id, payload, 0))});
  }
  return out;
}

void BM_MixedPushes(benchmark::State& state) {
  const auto pushes = Mix(static_cast<size_t>(state.range(0)));
  CountingPushes sink;
  for (const auto& p : pushes) VORN::DispatchPush(&sink, p.id, p.frame.bytes(), 5);
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    for (const auto& p : pushes) VORN::DispatchPush(&sink, p.id, p.frame.bytes(), 5);
    benchmark::DoNotOptimize(sink.seen);
  }
  state.counters["allocs/push"] =
      static_cast<double>(vorn::test::AllocationCount() - before) /
      (static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["pushes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixedPushes)->Arg(10000)->Unit(benchmark::kMillisecond);
// A crowded field's frame.
BENCHMARK(BM_MixedPushes)->Arg(300)->Unit(benchmark::kMicrosecond);

// 50,000 frames written at once by the loopback server; the client pumps one
// frame at a time and the longest pump is reported.
void BM_Flood(benchmark::State& state) {
  static auto keys = Arvelin::EncryptKeyTable::Parse(vorn::test::TestKeyTableText());
  const auto batch = PacketInfoBatch();
  for (auto _ : state) {
    state.PauseTiming();
    vorn::test::FrameServer server;
    CountingPushes sink;
    VORN::NetTcpClient client(keys);
    client.SetNetworkManager(&sink);
    bool up = false;
    client.Connect(100, "127.0.0.1", server.port(), [&](bool ok) { up = ok; }, nullptr, nullptr);
    const auto wait = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!up && std::chrono::steady_clock::now() < wait) client.Listen();
    if (!up || !server.WaitForClient()) {
      state.SkipWithError("no connection");
      return;
    }
    std::vector<uint8_t> stream;
    const auto frame = vorn::test::FrameServer::MakeFrame(99, batch, 7);
    for (int i = 0; i < 50000; ++i) stream.insert(stream.end(), frame.begin(), frame.end());
    state.ResumeTiming();
    // The server writes while the client pumps: the socket holds less than the flood.
    std::thread writer([&] { server.Write(stream); });
    double worst = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (sink.seen < 50000u * 20u && std::chrono::steady_clock::now() < end) {
      const auto t0 = std::chrono::steady_clock::now();
      client.Listen();
      worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    writer.join();
    state.counters["worst_frame_ms"] = worst;
    state.counters["pushes"] = static_cast<double>(sink.seen / 20);
  }
}
BENCHMARK(BM_Flood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
