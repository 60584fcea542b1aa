/*
 * Drives the sign-in code against in-memory doubles, with time advanced by engine frames. SetUp
 * installs the doubles and window hooks in the process-wide registries and starts the account
 * manager last; TearDown takes them out again. A request is recorded as it is sent and answered
 * from queues kept per request name, with the callback posted to the main thread. A test therefore
 * scripts a reply before the request goes out and runs frames before it looks for the effect. The
 * window hooks open nothing but keep the handlers they are given, and the test plays the user by
 * calling them.
 */
#pragma once
// The sign-in tests' stand-ins: a scripted login server, a recorder of
// messages and dialogs, a scripted web view, and a fixture that resets the
// engine, the stores and the settings and can restart the account manager
// with the stores kept.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/platform/PlatformFakes.h"
#include "engine/storage/PlayerPrefs.h"
#include "shell/BuildSettingDocument.h"
#include "shell/ConfigManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "startup/AccountManager.h"
#include "startup/AuthProviders.h"
#include "startup/SignInServer.h"
#include "startup/SignInSettings.h"
#include "startup/SignInWindows.h"
#include "state/DataManager.h"

namespace signintest {

using VORN::SignInServer;
namespace C2LS = VORN::NetPacket::C2LS;

// Answers each request with its next scripted reply at the next frame; a
// request with nothing scripted fails in transport.
class FakeLoginServer final : public SignInServer {
 public:
  struct Sent {
    std::string name;
    // Requests must ask for the exact send record stored here; its fallback for a record it cannot
    // get is a null pointer in the returned list.
    engine::Any record;  // std::shared_ptr<sNetSend_XT>
  };
  std::vector<Sent> sent;
  // Replies wait here by request name, first in, first out, and each request uses up one. Two
  // logins in a test need two scripted replies.
  std::map<std::string, std::deque<engine::Any>> replies;
  std::vector<VORN::eNetSNSAccessType> userTypeSyncs;

  template <class Reply>
  void Script(const std::string& name, Reply reply) {
    // Stored under the type that was passed in, so `reply` must be the receive record the
    // request's handler reads.
    replies[name].push_back(engine::Any(std::make_shared<Reply>(std::move(reply))));
  }
  // The next request of `name` fails in transport with this HTTP status.
  void ScriptFailure(const std::string& name, int32_t status) { failures[name].push_back(status); }
  // Looked at before `replies`: with a reply and a 503 both scripted for one name, the first
  // request fails with 503 whichever was scripted first, and the second gets the reply.
  std::map<std::string, std::deque<int32_t>> failures;
  // The requests of one name, decoded.
  template <class Record>
  std::vector<std::shared_ptr<Record>> Requests(const std::string& name) const {
    std::vector<std::shared_ptr<Record>> out;
    for (const auto& s : sent)
      if (s.name == name) out.push_back(s.record.GetOr<std::shared_ptr<Record>>(nullptr));
    return out;
  }
  size_t Count(const std::string& name) const {
    size_t n = 0;
    for (const auto& s : sent) n += s.name == name;
    return n;
  }

// Makes one override per request name. The name is both pasted into the record type and kept as
// the text key, so Script and Requests must spell it just as the request list does. The request is
// recorded before it is answered, so a test can see it without running a frame.
#define SIGNIN_FAKE_SEND(Name)                                                                     \
  void Send##Name(C2LS::sNetSend_##Name##T net, OnResult onAction, OnResult onFail) override {      \
    sent.push_back({#Name, engine::Any(std::make_shared<C2LS::sNetSend_##Name##T>(std::move(net)))}); \
    Answer(#Name, std::move(onAction), std::move(onFail));                                           \
  }
  VORN_SIGNIN_REQUESTS(SIGNIN_FAKE_SEND)
#undef SIGNIN_FAKE_SEND
  void SendNtfyUserTypeSync(VORN::eNetSNSAccessType userType) override { userTypeSyncs.push_back(userType); }
  // The token request as the network manager's: a reply record reaches
  // `onAction` (a SUCCESS keeps its token); anything else `onFail`.
  void SetHttpLoginTokenRequest(const std::string& AccountId, const std::string& Authkey,
                                std::function<void(VORN::eNetResultType)> onAction, OnResult onFail) override {
    auto net = std::make_shared<C2LS::sNetSend_TokenT>();
    net->UserId = AccountId;
    net->Authkey = Authkey;
    sent.push_back({"Token", engine::Any(net)});
    Answer(
        "Token",
        [this, onAction, onFail](const PPResult& r) {
          const auto reply = r.Get<C2LS::sNetRecv_TokenT>();
          if (!reply) {
            if (onFail) onFail(r);
            return;
          }
          // Any other result leaves an earlier token as it was, though `onAction` still hears of
          // that result.
          if (reply->Result == VORN::eNetResultType::SUCCESS) loginToken = reply->Token.ToVector();
          if (onAction) onAction(reply->Result);
        },
        std::move(onFail));
  }
  void ForgetLoginToken() override { loginToken.clear(); }
  std::vector<uint8_t> loginToken;

 private:
  // The answer is picked now and only its delivery is posted. A reply scripted after the request
  // was sent cannot reach it, and a callback does not run inside the send call itself. Either
  // callback may be empty.
  void Answer(const std::string& name, OnResult onAction, OnResult onFail) {
    if (auto& failing = failures[name]; !failing.empty()) {
      const int32_t status = failing.front();
      failing.pop_front();
      // The status is captured by value because its queue entry has already been popped.
      engine::MainThread::Post([onFail, status] {
        if (onFail) onFail(PPResult(status, "HTTP " + std::to_string(status), {}));
      });
      return;
    }
    auto& queue = replies[name];
    if (queue.empty()) {
      // Status 0 sets an unscripted request apart from a scripted HTTP failure, which carries its
      // own status.
      engine::MainThread::Post([onFail] {
        if (onFail) onFail(PPResult(0, std::string("no reply"), {}));
      });
      return;
    }
    engine::Any reply = queue.front();
    queue.pop_front();
    engine::MainThread::Post([onAction, reply] {
      // Status 200 without an error text means only that the transport worked; a refusal by the
      // server is scripted in the record's own result.
      if (onAction) onAction(PPResult(200, std::nullopt, reply));
    });
  }
};

class RecordingPopups final : public VORN::PopupServices {
 public:
  std::vector<std::string> messages;
  std::vector<VORN::DialogSetup> dialogs;
  int dialogCloses = 0;
  void OpenMessagePanel(const std::string& text, std::optional<bool>) override { messages.push_back(text); }
  void OpenDialog(VORN::eDialogWindow, VORN::DialogSetup setup) override { dialogs.push_back(std::move(setup)); }
  void CloseDialog(VORN::eDialogWindow) override { ++dialogCloses; }
  // Presses a button of the last dialog.
  void Press(VORN::eDialogButtonType button) {
    // A fatal assertion leaves only this function. The calling test runs on after it, though it is
    // marked as failed.
    ASSERT_FALSE(dialogs.empty());
    // Copied out first: the action may open another dialog, and the growth of `dialogs` could
    // destroy the callable while it runs.
    auto action = dialogs.back().onClickAction;
    if (action) action(button);
  }
};

// Loads no page and raises no event by itself. The test acts as the page by calling the `events`
// kept from the last Open, and reads the order of operations from `calls`.
class ScriptedWebView final : public VORN::Experimental::SignInWebView {
 public:
  std::vector<std::string> calls;
  std::vector<std::string> loaded;
  Events events;
  void Open(const std::string& doneText, Events e) override {
    calls.push_back("Open:" + doneText);
    events = std::move(e);
  }
  void Load(const std::string& url) override {
    calls.push_back("Load");
    loaded.push_back(url);
  }
  void Show() override { calls.push_back("Show"); }
  // Keeps the first three characters of the duration, cut and not rounded: 0.25 becomes "0.250000"
  // and is logged as "Hide:0.2". The two flags are not recorded.
  void Hide(bool, bool, float duration) override { calls.push_back("Hide:" + std::to_string(duration).substr(0, 3)); }
  void CleanCache() override { calls.push_back("CleanCache"); }
  void AddUrlScheme(const std::string& s) override { calls.push_back("AddUrlScheme:" + s); }
  void RemoveUrlScheme(const std::string& s) override { calls.push_back("RemoveUrlScheme:" + s); }
  void Close() override { calls.push_back("Close"); }
};

struct AuthLog {
  std::vector<VORN::Types::sAuthResult> results;
  VORN::Types::OnAuthComplete Handler() {
    // The handler holds a pointer to this log, so the log must outlive every sign-in that may
    // still complete into it.
    return [this](const VORN::Types::sAuthResult& r) { results.push_back(r); };
  }
};

class SignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    engine::PlatformServices::Reset();
    VORN::ConfigManager::SetAppServiceTypeSource([] { return Arvelin::eAppServiceType::LIVE; });
    VORN::BuildSettingDocument::ResetForTests();
    // The live service's entry, as the patch step applies it.
    VORN::cPatchVerifyInfo live;
    // The remaining fields are read back from the document just reset, so the entry agrees with
    // the build it describes.
    live.VerifyServerType = "live";
    live.AppBuildTarget = VORN::BuildSettingDocument::appBuildTarget();
    live.AppVersionCode = VORN::BuildSettingDocument::appVersionCode();
    live.PatchVersion = VORN::BuildSettingDocument::patchVersion();
    live.LoginServerIP = VORN::BuildSettingDocument::loginServerIP();
    live.LoginServerPort = VORN::BuildSettingDocument::loginServerPort();
    live.CdnUrl = VORN::BuildSettingDocument::cdnUrl();
    live.IsShowGuestLogin = true;
    VORN::BuildSettingDocument::SetCurPatchVerifyInfo(live);
    // Comes after the entry is applied, so a test starts unverified whatever applying it did to
    // the flag.
    VORN::BuildSettingDocument::SetIsVerified(false);
    VORN::SystemSettingDocument::ResetForTests();
    VORN::DataManager::ResetForTests();
    VORN::SignInSettings s;
    s.googleWebClientId = "web-client-1";
    s.facebookAppId = "fb-app-7";
    s.facebookOAuthHost = "oauth.test";
    s.appleProviderId = "apple.com";
    s.loginWebHosts = {{Arvelin::eAppServiceType::LIVE, "login.test"}};
    s.urlScheme = "vorn.scheme";
    s.attributionDevKey = "DEVKEYabcdefghij123456";
    s.attributionCurrencyCode = "IDR";
    VORN::SignInSettings::Set(s);
    server_ = std::make_shared<FakeLoginServer>();
    SignInServer::Set(server_);
    popups_ = std::make_shared<RecordingPopups>();
    VORN::Utils::SetPopupServices(popups_);
    attribution_ = std::make_shared<engine::AttributionFake>();
    engine::PlatformServices::SetAttribution(attribution_);
    auto& w = VORN::Experimental::SignInWindows::inst();
    // Clears every hook first, so one that is not set below stays empty and is not left over from
    // elsewhere.
    w = {};
    // Stands in for the user's choice: the handler and the providers are kept for Choose and
    // Offered. The logout handler is dropped.
    w.openProviderSelect = [this](VORN::Types::OnAuthComplete onAuth, VORN::Types::OnLogoutComplete,
                                  std::vector<std::shared_ptr<VORN::Types::IAuthProvider>> providers) {
      ++providerSelectOpens_;
      selectHandler_ = std::move(onAuth);
      offered_ = std::move(providers);
    };
    w.openVistoraLogin = [this](VORN::Types::OnAuthComplete onAuth, VORN::Types::OnLogoutComplete, std::string id) {
      vistoraHandler_ = std::move(onAuth);
      vistoraPrefill_.push_back(id);
    };
    w.close = [this](VORN::Experimental::eSignInWindow window) { closed_.push_back(window); };
    // Each call makes a new view, and `view_` follows the latest one. A test that compares two
    // views must keep the first pointer itself.
    w.makeWebView = [this] {
      view_ = std::make_shared<ScriptedWebView>();
      return view_;
    };
    // In a zone an hour or more ahead of UTC this moment already falls on 1 February, so a guest
    // ID dated by local time would differ there.
    VORN::Experimental::cAuthProviderGuest::utcNowSeconds = [] { return int64_t{1706742309}; };  // 2024-01-31 23:05:09 UTC
    Start();
  }
  void TearDown() override {
    // These hooks capture the fixture, so they must be gone before it is destroyed.
    VORN::Experimental::SignInWindows::inst() = {};
    VORN::Experimental::cAuthProviderGuest::utcNowSeconds = nullptr;
    SignInServer::Set(nullptr);
    VORN::Utils::SetPopupServices(nullptr);
    engine::PlatformServices::Reset();
    engine::Engine::Reset();
    // The engine owns the component, so the pointer is only dropped, never deleted here.
    manager_ = nullptr;
    view_ = nullptr;
    providerSelectOpens_ = 0;
    VORN::DataManager::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
  }

  // A new process: the manager made and initialised anew, the stores kept.
  void Start() {
    // The old manager goes at once, so two never run side by side. The recorded handlers and
    // offered providers are not cleared: until a window opens again, they are still those of the
    // destroyed manager.
    if (manager_) engine::Object::DestroyImmediate(manager_->gameObject());
    auto* go = engine::GameObject::Create("AccountManager");
    manager_ = go->AddComponent<VORN::Experimental::AccountManager>();
    manager_->StartRoutine(manager_->Initialize());
    // One frame is all the initialising routine is given here; a test that waits for later steps
    // runs more.
    Frames(1);
  }
  // Each frame advances engine time by 1/60 s whatever the wall clock does, so 60 frames make
  // about one second.
  static void Frames(int n) { engine::Engine::RunFrames(n, 1.0f / 60.0f); }

  // The offered provider of a kind, from the last provider choice.
  VORN::Types::IAuthProvider* Offered(VORN::eNetSNSAccessType kind) {
    // The pointer is borrowed from `offered_` and should not be kept past the next provider
    // choice, which replaces that list.
    for (auto& p : offered_)
      if (p->GetAuthProviderType() == kind) return p.get();
    return nullptr;
  }
  // Needs an earlier provider choice, which supplies both the list and `selectHandler_`. The
  // running login routine is stopped and the provider's old login data cleared before the new
  // authentication begins, so neither can mix with its outcome.
  void Choose(VORN::eNetSNSAccessType kind) {
    auto* provider = Offered(kind);
    ASSERT_NE(provider, nullptr);
    manager_->StopLoginRoutine();
    provider->ClearLoginData();
    provider->Authenticate(selectHandler_, nullptr);
  }

  // A successful login with a single world, number 1. It is returned by value, so a test can alter
  // a field before scripting it.
  static C2LS::sNetRecv_Login_IDT LoginOk(const std::string& userId = "acct-1") {
    C2LS::sNetRecv_Login_IDT r;
    r.Result = VORN::eNetResultType::SUCCESS;
    r.UserId = userId;
    r.AuthToken = "auth-token-planted";
    auto world = std::make_shared<VORN::NetPacket::sNetServerInfoT>();
    world->WorldId = 1;
    r.WorldServerList = std::vector<std::shared_ptr<VORN::NetPacket::sNetServerInfoT>>{world};
    return r;
  }

  std::shared_ptr<FakeLoginServer> server_;
  std::shared_ptr<RecordingPopups> popups_;
  std::shared_ptr<engine::AttributionFake> attribution_;
  std::shared_ptr<ScriptedWebView> view_;
  VORN::Experimental::AccountManager* manager_ = nullptr;
  int providerSelectOpens_ = 0;
  VORN::Types::OnAuthComplete selectHandler_;
  VORN::Types::OnAuthComplete vistoraHandler_;
  std::vector<std::string> vistoraPrefill_;
  std::vector<std::shared_ptr<VORN::Types::IAuthProvider>> offered_;
  std::vector<VORN::Experimental::eSignInWindow> closed_;
};

}  // namespace signintest
