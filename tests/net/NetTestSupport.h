#pragma once
// Shared pieces of the network tests: the test key table, bounded waits that
// pump the engine while real sockets work, and a driving behaviour.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "net/tcp/EncryptKeyTable.h"
#include "tests/fixtures/peers/FrameServer.h"

namespace nettest {

inline std::shared_ptr<const Arvelin::EncryptKeyTable> TestTable() {
  static auto table = Arvelin::EncryptKeyTable::Parse(vorn::test::TestKeyTableText());
  return table;
}

// Steps frames of `dt` until `done` holds or 10 s of real time passed.
inline bool PumpUntil(const std::function<bool()>& done, float dt = 0.0f,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    engine::Engine::Tick(dt);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// Lets socket work settle while frames run (for "nothing more happens").
inline void PumpFor(std::chrono::milliseconds span, float dt = 0.0f) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    engine::Engine::Tick(dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A port on 127.0.0.1 where nothing listens.
uint16_t ClosedPort();

class Driver : public engine::Behaviour {
  VORN_ENGINE_TYPE(Driver, engine::Behaviour)
};

}  // namespace nettest
