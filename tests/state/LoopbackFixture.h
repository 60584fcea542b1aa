#pragma once
// A fixture's loopback game server: the network manager connected to a
// frame server that answers each request with the reply set for it, and
// the frames it captured.
#include <map>
#include <mutex>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/common/Codec.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetworkManager.h"
#include "tests/net/NetTestSupport.h"

namespace statetest {

using vorn::test::FrameServer;
using vorn::test::ServerFrame;

template <class Base>
class Loopback : public Base {
 public:
  void SetUp() override {
    Base::SetUp();
    Arvelin::EncryptKeyTable::SetShared(nettest::TestTable());
    VORN::NetworkManager::ResetInstance();
    Arvelin::NetLog::SetErrorSink({});
    nm = &VORN::NetworkManager::inst();
    nm->SetServices({&netUi, &netUi, nullptr});
    driverObject = engine::GameObject::Create("NetDriver");
    nm->Initialize(this->dm, driverObject->AddComponent<nettest::Driver>());
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { VORN::NetworkManager::inst().Pump(); });
    server.SetResponder([this](FrameServer& s, const ServerFrame& f) {
      std::lock_guard lock(mutex);
      const auto it = replies.find(f.pid);
      if (it == replies.end()) return;
      s.Send(static_cast<uint16_t>(VORN::NetworkManager::GetPairRecvPid(f.pid)), it->second);
    });
  }
  void TearDown() override {
    VORN::NetworkManager::ResetInstance();
    Arvelin::EncryptKeyTable::ResetShared();
    Base::TearDown();
  }
  template <class R>
  void Reply(VORN::NetPacket::C2S::eNetSendPID pid, const R& record) {
    std::lock_guard lock(mutex);
    replies[static_cast<uint16_t>(pid)] = VORN::NetPacket::EncodeToVector(record);
  }
  bool ConnectGame() {
    bool done = false, ok = false;
    nm->Connect(VORN::eNetServerType::GAME, "127.0.0.1", server.port(), [&](bool r) {
      done = true;
      ok = r;
    });
    return nettest::PumpUntil([&] { return done; }) && ok && server.WaitForClient();
  }
  std::vector<uint16_t> Pids() const {
    std::vector<uint16_t> out;
    for (const auto& f : server.Frames()) out.push_back(f.pid);
    return out;
  }

  FrameServer server;
  nettest::FakeUi netUi;
  VORN::NetworkManager* nm = nullptr;
  engine::GameObject* driverObject = nullptr;
  std::mutex mutex;
  std::map<uint16_t, std::vector<uint8_t>> replies;
};

}  // namespace statetest
