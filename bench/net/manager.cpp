// NetworkManager on the main thread: an idle per-frame pump, and a request
// send (pack, frame, scramble, queue, completion) to a loopback peer that
// discards what it reads, with the allocations of a send counted.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/AllocationCounter.h"
#include "engine/Log.h"
#include "engine/math/Vector3.h"
#include "messages/c2s/ItemEquip_records.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetTcpClient.h"
#include "net/tcp/NetworkManager.h"
#include "net/tcp/NetworkManagerSend.h"

namespace bench_net_manager {

namespace {

void InstallKeys() {
  engine::Log::SetEnabled(false);  // the trace lines would measure stderr
  std::string text;
  for (int i = 0; i < 255; ++i) {
    char k[8];
    std::snprintf(k, sizeof k, "MK%05d", i);
    text += std::string(k) + "\n";
  }
  Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::Parse(text));
}

// Accepts one connection on 127.0.0.1 and reads until it closes.
class DiscardPeer {
 public:
  DiscardPeer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 1);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[65536];
      while (::recv(c, buf, sizeof buf, 0) > 0) {
      }
      ::close(c);
    });
  }
  ~DiscardPeer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

void BM_IdlePump(benchmark::State& state) {
  InstallKeys();
  VORN::NetworkManager::ResetInstance();
  auto& nm = VORN::NetworkManager::inst();
  nm.Initialize(nullptr, nullptr);
  for (auto _ : state) nm.Pump();
  VORN::NetworkManager::ResetInstance();
}
BENCHMARK(BM_IdlePump);

// The game connection to a discarding peer; false when it did not come up.
bool ConnectGame(VORN::NetworkManager& nm, const DiscardPeer& peer) {
  nm.Initialize(nullptr, nullptr);
  bool connected = false;
  nm.Connect(VORN::eNetServerType::GAME, "127.0.0.1", peer.port(), [&](bool ok) { connected = ok; });
  for (int i = 0; i < 5000 && !connected; ++i) {
    nm.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return connected;
}

// Sends one request per iteration and counts allocations and how often the
// shared builder's storage moved (it is cleared, never regrown, per send).
template <class Send>
void MeasureSends(benchmark::State& state, uint16_t replyId, Send send) {
  InstallKeys();
  DiscardPeer peer;
  VORN::NetworkManager::ResetInstance();
  auto& nm = VORN::NetworkManager::inst();
  if (!ConnectGame(nm, peer)) {
    state.SkipWithError("no loopback connection");
    return;
  }
  auto* game = nm.GetNetClient(VORN::eNetServerType::GAME);
  // Requests never answered pile up; keep the registry below its cap (where
  // each send would also drop the oldest and log it), as a steady state would.
  // On one core the sender outruns the writer: let it catch up before the
  // backlog reaches its bound, which would fail the connection (true when it
  // waited).
  auto bound = [&](size_t backlog) {
    if (game->PendingCount(replyId) >= VORN::NetTcpClient::PENDING_LIMIT / 2) game->ClearPending();
    if (game->QueuedSendBytes() < backlog) return false;
    while (game->IsSending()) std::this_thread::yield();
    return true;
  };
  // Warm-up: the builder takes its storage on first use; the send records and
  // the send queue grow to the deepest backlog the warm-up allows and are
  // reused from then on (a writer that keeps up never gets there). A send
  // record is made whenever a backlog is one record deeper than any before
  // (the records a backlog of one size takes vary with the writer's timing),
  // which is what made a measured send allocate now and then: the measured
  // loop drains at half the warm-up's backlog, so it never reaches a new depth.
  constexpr size_t kWarmBacklog = VORN::NetTcpClient::SEND_QUEUE_LIMIT / 2;
  constexpr size_t kBacklog = kWarmBacklog / 2;
  for (int i = 0, waits = 0; i < 4'000'000 && waits < 8; ++i) {
    send(nm);
    waits += bound(kWarmBacklog);
  }
  const uint8_t* storage = nm._bufferBuilder().GetCurrentBufferPointer();
  int64_t moved = 0;
  const uint64_t before = vorn::test::AllocationCount();
  const uint64_t beforeHere = vorn::test::ThreadAllocationCount();
  for (auto _ : state) {
    send(nm);
    moved += nm._bufferBuilder().GetCurrentBufferPointer() != storage;
    if (game->QueuedSendBytes() >= kBacklog) {
      state.PauseTiming();
      bound(kBacklog);
      state.ResumeTiming();
    } else if (game->PendingCount(replyId) >= VORN::NetTcpClient::PENDING_LIMIT / 2) {
      game->ClearPending();
    }
  }
  // Both read before a counter's map node is allocated.
  const uint64_t made = vorn::test::AllocationCount() - before;
  const uint64_t madeHere = vorn::test::ThreadAllocationCount() - beforeHere;
  state.counters["allocs/send"] = static_cast<double>(made) / static_cast<double>(state.iterations());
  // Those of the sending thread alone (the rest are the I/O thread's).
  state.counters["sender allocs/send"] = static_cast<double>(madeHere) / static_cast<double>(state.iterations());
  state.counters["builder moves"] = static_cast<double>(moved);
  // A backlog past the send bound fails the connection: sends refused are no measure.
  if (!game->IsConnect()) state.SkipWithError("the connection failed under the backlog");
  nm.Disconnect(VORN::eNetServerType::GAME, false);
  VORN::NetworkManager::ResetInstance();
}

void BM_SendItemEquip(benchmark::State& state) {
  MeasureSends(state, 609, [](VORN::NetworkManager& nm) { nm.SendItemEquip(5001, {1, 2, 3}, nullptr); });
}
BENCHMARK(BM_SendItemEquip);

// The send path alone, from a record the caller holds.
void BM_SendItemEquipHeldRecord(benchmark::State& state) {
  VORN::NetPacket::C2S::sNetSend_ItemEquipT record;
  record.CharUid = 5001;
  record.ItemUid = {1, 2, 3};
  MeasureSends(state, 609, [&record](VORN::NetworkManager& nm) {
    VORN::SendPaired<VORN::NetPacket::C2S::sNetRecv_ItemEquip>(
        nm, static_cast<uint32_t>(VORN::NetPacket::C2S::eNetSendPID::ItemEquip), record, nullptr);
  });
}
BENCHMARK(BM_SendItemEquipHeldRecord);

// Four heroes, as the field sends them.
void BM_SendMove(benchmark::State& state) {
  const int32_t ids[] = {11, 12, 13, 14};
  const engine::Vector3 pos[] = {{1, 0, 2}, {3, 0, 4}, {5, 0, 6}, {7, 0, 8}};
  const float dir[] = {0, 90, 180, 270};
  const float speed[] = {5, 5, 5, 5};
  MeasureSends(state, 106, [&](VORN::NetworkManager& nm) { nm.SendMove(ids, pos, dir, speed, nullptr); });
}
BENCHMARK(BM_SendMove);

}  // namespace

}  // namespace bench_net_manager
