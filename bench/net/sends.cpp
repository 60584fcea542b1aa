// A request send (pack, frame, scramble, queue, completion) to a loopback
// peer that discards what it reads, with the allocations of a send counted.
// Requests never answered are cleared well before the waiting limit, as the
// replies of a steady state would take them; at the limit every send would
// also drop the oldest and log it.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/support/AllocationCounter.h"
#include "engine/Log.h"
#include "messages/c2s/ItemEquip_records.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetTcpClient.h"
#include "net/tcp/NetworkManager.h"
#include "net/tcp/NetworkManagerSend.h"

namespace {

void SendsInstallKeys() {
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
class SendsDiscardPeer {
 public:
  SendsDiscardPeer() {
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
  ~SendsDiscardPeer() {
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

bool SendsConnect(VORN::NetworkManager& nm, const SendsDiscardPeer& peer) {
  nm.Initialize(nullptr, nullptr);
  bool connected = false;
  nm.Connect(VORN::eNetServerType::GAME, "127.0.0.1", peer.port(), [&](bool ok) { connected = ok; });
  for (int i = 0; i < 5000 && !connected; ++i) {
    nm.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return connected;
}

constexpr uint16_t kItemEquipReply = 609;

template <class Send>
void SendsMeasure(benchmark::State& state, Send send) {
  SendsInstallKeys();
  SendsDiscardPeer peer;
  VORN::NetworkManager::ResetInstance();
  auto& nm = VORN::NetworkManager::inst();
  if (!SendsConnect(nm, peer)) {
    state.SkipWithError("no loopback connection");
    return;
  }
  auto* game = nm.GetNetClient(VORN::eNetServerType::GAME);
  // Warm-up: the builder, the frame pool and the waiting queue take their storage.
  for (size_t i = 0; i < VORN::NetTcpClient::PENDING_LIMIT / 2; ++i) send(nm);
  game->ClearPending();
  const uint64_t before = vorn::test::AllocationCount();
  for (auto _ : state) {
    send(nm);
    if (game->PendingCount(kItemEquipReply) >= VORN::NetTcpClient::PENDING_LIMIT / 2) game->ClearPending();
  }
  state.counters["allocs/send"] =
      static_cast<double>(vorn::test::AllocationCount() - before) / static_cast<double>(state.iterations());
  nm.Disconnect(VORN::eNetServerType::GAME, false);
  VORN::NetworkManager::ResetInstance();
}

// As the inventory calls it: the item list is built for the call.
void BM_SendItemEquipBelowWaitLimit(benchmark::State& state) {
  SendsMeasure(state, [](VORN::NetworkManager& nm) { nm.SendItemEquip(5001, {1, 2, 3}, nullptr); });
}
BENCHMARK(BM_SendItemEquipBelowWaitLimit);

// The send path alone, from a record the caller holds.
void BM_SendItemEquipHeldRecord(benchmark::State& state) {
  VORN::NetPacket::C2S::sNetSend_ItemEquipT record;
  record.CharUid = 5001;
  record.ItemUid = {1, 2, 3};
  SendsMeasure(state, [&record](VORN::NetworkManager& nm) {
    VORN::SendPaired<VORN::NetPacket::C2S::sNetRecv_ItemEquip>(
        nm, static_cast<uint32_t>(VORN::NetPacket::C2S::eNetSendPID::ItemEquip), record, nullptr);
  });
}
BENCHMARK(BM_SendItemEquipHeldRecord);

}  // namespace
