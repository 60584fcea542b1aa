#pragma once
// Loopback runs of the state fixtures: requests answered from a table of
// replies, the frames captured.
#include <map>
#include <mutex>

#include "engine/Engine.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/common/Codec.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetworkManager.h"
#include "tests/net/NetTestSupport.h"
#include "tests/state/LoopbackGame.h"

namespace statetest {

using vorn::test::FrameServer;
using vorn::test::ServerFrame;

// A fixture on the shared loopback game server, answering each request with
// the reply set for it.
template <class Base>
class Loopback : public Base {
 public:
  void SetUp() override {
    Base::SetUp();
    game.Start(this->dm);
    Arvelin::NetLog::SetErrorSink({});
    nm = &VORN::NetworkManager::inst();
    server.SetResponder([this](FrameServer& s, const ServerFrame& f) {
      std::lock_guard lock(mutex);
      const auto it = replies.find(f.pid);
      if (it == replies.end()) return;
      s.Send(static_cast<uint16_t>(VORN::NetworkManager::GetPairRecvPid(f.pid)), it->second);
    });
  }
  void TearDown() override {
    game.Stop();
    Base::TearDown();
  }
  template <class R>
  void Reply(VORN::NetPacket::C2S::eNetSendPID pid, const R& record) {
    std::lock_guard lock(mutex);
    replies[static_cast<uint16_t>(pid)] = VORN::NetPacket::EncodeToVector(record);
  }
  bool ConnectGame() { return game.Connect() && server.WaitForClient(); }
  std::vector<uint16_t> Pids() const {
    std::vector<uint16_t> out;
    for (const auto& f : server.Frames()) out.push_back(f.pid);
    return out;
  }

  LoopbackGame game;
  FrameServer& server = game.server;
  VORN::NetworkManager* nm = nullptr;
  std::mutex mutex;
  std::map<uint16_t, std::vector<uint8_t>> replies;
};

}  // namespace statetest
