#pragma once
// Shared pieces of the network tests: the test key table, bounded waits that
// pump the engine while real sockets work, a recording UI and scene manager,
// and a driving behaviour.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include <thread>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetServices.h"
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

// Records what the network manager asks of the UI and the scenes.
class FakeUi : public VORN::INetUIManager, public VORN::INetSceneManager {
 public:
  std::vector<std::string> calls;
  bool waitExists = false, waitShown = false, waitImmediate = false;
  bool reconnectExists = false, reconnectShown = false;

  // Reads and writes the flags above, so a test sets a window's state directly.
  class Window : public VORN::INetWindow {
   public:
    Window(FakeUi& ui, bool& shown, bool immediate, const char* name)
        : ui_(ui), shown_(shown), immediate_(immediate), name_(name) {}
    bool IsShow() override { return shown_; }
    bool IsShowImediate() override { return immediate_ && ui_.waitImmediate; }
    void Show() override {
      ui_.calls.push_back(std::string("Show") + name_);
      shown_ = true;
    }
    void Set(VORN::eNetServerType t, const std::string&, int32_t) override {
      ui_.calls.push_back(std::string("Set") + name_ + " " + std::to_string(static_cast<int>(t)));
    }

   private:
    FakeUi& ui_;
    bool& shown_;
    bool immediate_;
    const char* name_;
  };
  Window wait{*this, waitShown, true, "Wait"};
  Window reconnect{*this, reconnectShown, false, "Reconnect"};

  VORN::INetWindow* GetWindow(VORN::eNetWindow w) override {
    if (w == VORN::eNetWindow::UISystem_WaitForReceive) return waitExists ? &wait : nullptr;
    return reconnectExists ? &reconnect : nullptr;
  }
  void OpenWindow(VORN::eNetWindow w) override {
    EXPECT_EQ(w, VORN::eNetWindow::UISystem_WaitForReceive);
    calls.push_back("OpenWait");
    waitExists = waitShown = true;
  }
  void OpenWindow(VORN::eNetWindow w, VORN::eNetServerType t, const std::string& h, int32_t p) override {
    EXPECT_EQ(w, VORN::eNetWindow::UISystem_Reconnect);
    calls.push_back("OpenReconnect " + std::to_string(static_cast<int>(t)) + " " + h + ":" + std::to_string(p));
    reconnectExists = reconnectShown = true;
  }
  void CloseWindow(VORN::eNetWindow w) override {
    if (w == VORN::eNetWindow::UISystem_WaitForReceive) {
      calls.push_back("CloseWait");
      waitShown = false;
    } else {
      calls.push_back("CloseReconnect");
      reconnectShown = false;
    }
  }
  void CloseWindowsForStartScene() override { calls.push_back("CloseForStart"); }
  void OpenStartScene(bool loading) override { calls.push_back(std::string("StartScene ") + (loading ? "1" : "0")); }

  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

class Driver : public engine::Behaviour {
  VORN_ENGINE_TYPE(Driver, engine::Behaviour)
};

}  // namespace nettest
