#pragma once
// The side-server test bench: nginx in front of the scripted fake app, a
// driving object stepped on a test clock, and a UI that records the popups
// and waiting windows the clients open.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/web/WebRequest.h"
#include "messages/common/Codec.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "net/http/BaseHttpClient.h"
#include "net/http/HttpClient.h"
#include "net/tcp/NetServices.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/FakeHttpApp.h"
#include "tests/fixtures/peers/NginxPeer.h"
#include "tests/net/NetTestSupport.h"

namespace httptest {

using VORN::NetPacket::BaseHttpClient;
using PPResult = BaseHttpClient::PPResult;

struct Popup {
  std::string url;
  VORN::Types::eWebServerType kind;
  int32_t resultKind;
  int32_t status;
  std::string error;
  std::function<void()> onClose;
};

// Records what the clients open, in order ("wait(false,false,75.0)",
// "close wait", "popup").
class RecordingUi : public VORN::INetUIManager {
 public:
  VORN::INetWindow* GetWindow(VORN::eNetWindow) override { return nullptr; }
  void OpenWindow(VORN::eNetWindow) override {}
  void OpenWindow(VORN::eNetWindow, VORN::eNetServerType, const std::string&, int32_t) override {}
  void CloseWindow(VORN::eNetWindow window) override {
    if (window == VORN::eNetWindow::UISystem_WaitForReceive) events.push_back("close wait");
  }
  void CloseWindowsForStartScene() override {}
  void OpenWaitForReceive(bool showImmediately, bool reconnect, float shownSeconds) override {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.1f", shownSeconds);
    events.push_back(std::string("wait(") + (showImmediately ? "true" : "false") + "," +
                     (reconnect ? "true" : "false") + "," + shown + ")");
  }
  void OpenUIPopUp_WebServerDisconnect(const std::string& url, VORN::Types::eWebServerType kind, int32_t resultKind,
                                       int32_t status, const std::string& error,
                                       std::function<void()> onClose) override {
    events.push_back("popup");
    popups.push_back({url, kind, resultKind, status, error, std::move(onClose)});
  }
  std::vector<std::string> events;
  std::vector<Popup> popups;
};

// What one send saw: its onAction and onFail calls, in order.
struct Outcome {
  std::vector<PPResult> actions;
  std::vector<PPResult> failures;
  std::vector<std::string> order;  // "action" / "fail", with the UI's events
  size_t Count() const { return actions.size() + failures.size(); }
};

class HttpPeerTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.1f;  // test-clock seconds per frame

  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("side-server"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }

  void SetUp() override {
    engine::Engine::Reset();
    Arvelin::Utils::App::ResetForTests();
    app_ = std::make_unique<vorn::test::FakeHttpApp>();
    nginx_ = std::make_unique<vorn::test::NginxPeer>(vorn::test::MakeServerCertificate(*ca_), app_->port());
    auto* go = engine::GameObject::Create("GameMain");
    driver_ = go->AddComponent<nettest::Driver>();
  }
  void TearDown() override {
    engine::WebRequestSystem::Instance().AbortAll();
    nginx_.reset();
    app_.reset();
    engine::Engine::Reset();
    Arvelin::Utils::App::ResetForTests();
  }

  // Driven by the test object, popups to `ui_`, a short real-time limit.
  void Drive(VORN::NetPacket::HttpClient& client, double timeOut = 3.0) {
    client.SetDriver(driver_);
    client.SetUI(&ui_);
    client.SetTimeOut(timeOut);
    ASSERT_TRUE(client.SetAddress("127.0.0.1", nginx_->port(), "application/octet-stream"));
  }

  BaseHttpClient::OnResult Action(Outcome& o) {
    return [this, &o](const PPResult& r) {
      o.actions.push_back(r);
      o.order.push_back("action");
      ui_.events.push_back("action");
    };
  }
  BaseHttpClient::OnResult Fail(Outcome& o) {
    return [this, &o](const PPResult& r) {
      o.failures.push_back(r);
      o.order.push_back("fail");
      ui_.events.push_back("fail");
    };
  }

  bool Pump(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    return nettest::PumpUntil(done, kFrame, limit);
  }

  static vorn::test::KeyAndCert* ca_;
  std::unique_ptr<vorn::test::FakeHttpApp> app_;
  std::unique_ptr<vorn::test::NginxPeer> nginx_;
  nettest::Driver* driver_ = nullptr;
  RecordingUi ui_;
};

inline vorn::test::KeyAndCert* HttpPeerTest::ca_ = nullptr;

// Bytes of a record as the server would send it.
template <class Record>
std::string Body(const Record& record) {
  auto bytes = VORN::NetPacket::EncodeToVector(record);
  return {bytes.begin(), bytes.end()};
}

inline std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The Token vector of a captured request: "absent", "no field" or its bytes.
template <class Table>
std::string SentToken(const std::string& body) {
  VORN::NetPacket::AlignedBytes aligned(Bytes(body));
  if (!VORN::NetPacket::VerifyAligned<Table>(aligned.data(), aligned.size())) return "unverified";
  const auto* table = flatbuffers::GetRoot<Table>(aligned.data());
  if constexpr (requires { table->Token(); }) {
    return table->Token() ? std::string(table->Token()->begin(), table->Token()->end()) : "absent";
  } else {
    return "no field";
  }
}

// The request body decoded by flatc from the project's schemas, as JSON.
std::string FlatcJson(const std::string& rootType, const std::string& body);

}  // namespace httptest
