#pragma once
// A loopback game server the network manager connects to, pumped by engine
// frames: requests go out as real frames and the server's replies complete
// them on the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "flatbuffers/flatbuffers.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "state/NetPushState.h"
#include "state/DataManager.h"
#include "tests/fixtures/peers/FrameServer.h"

namespace statetest {

class LoopbackDriver : public engine::Behaviour {
  VORN_ENGINE_TYPE(LoopbackDriver, engine::Behaviour)
};

class LoopbackGame {
 public:
  void Start(VORN::DataManager* dm) {
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::Parse(vorn::test::TestKeyTableText()));
    VORN::NetworkManager::ResetInstance();
    driver = engine::GameObject::Create("GameMain")->AddComponent<LoopbackDriver>();
    VORN::NetworkManager::inst().Initialize(dm, driver);
    // The fresh manager's push handlers reach the client state as at start-up.
    VORN::RegisterNetPushState();
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { VORN::NetworkManager::inst().Pump(); });
  }
  bool Connect() {
    bool connected = false;
    VORN::NetworkManager::inst().Connect(VORN::eNetServerType::GAME, "127.0.0.1", server.port(),
                                         [&](bool ok) { connected = ok; });
    // The client's connect can finish before the server's thread takes the
    // connection, and a push sent before that would go nowhere.
    return PumpUntil([&] { return connected; }) && server.WaitForClient();
  }
  void Stop() {
    VORN::NetworkManager::ResetInstance();
    Arvelin::EncryptKeyTable::ResetShared();
  }
  template <class T>
  static std::vector<uint8_t> Bytes(const T& record) {
    flatbuffers::FlatBufferBuilder fbb;
    fbb.Finish(T::Pack(fbb, &record));
    return {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()};
  }
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      engine::Engine::Tick(0.0f);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  engine::Behaviour* driver = nullptr;
  vorn::test::FrameServer server;
};

}  // namespace statetest
