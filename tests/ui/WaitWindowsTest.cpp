// The waiting and reconnect windows on a virtual clock, the reconnect tries
// against the loopback frame server. Virtual time advances only while no try
// is in flight, so real socket work never races the windows' timers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BatchSupport.h"
#include "engine/Time.h"
#include "engine/platform/Reachability.h"
#include "framework/BaseUIManager.h"
#include "framework/Utils.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/common/Codec.h"
#include "messages/common/Records_records.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "state/DataManager.h"
#include "state/cUserPawnData.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/fixtures/peers/FrameServer.h"
#include "ui/framework/UISystem_WaitForReceive.h"

namespace {

using VORN::eNetServerType;
using VORN::eNetWindow;
using VORN::NetworkManager;
using VORN::UISystem_Reconnect;
using VORN::UISystem_WaitForReceive;
using vorn::test::FrameServer;
using vorn::test::ServerFrame;

constexpr float kStep = 0.125f;  // exact in binary: timer due times land on frames

// Binding with port 0, left by the zeroed address, lets the system pick a free port, which
// getsockname then reads back. The result is converted to host byte order.
uint16_t ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);  // bound, never listened: connects are refused
  return ntohs(addr.sin_port);
}

// An empty behaviour that gives the network manager an engine object to work on.
class Driver : public engine::Behaviour {
  VORN_ENGINE_TYPE(Driver, engine::Behaviour)
};

// Registers windows with the framework's registry the way the window manager does.
struct Registry : Arvelin::BaseUIManager {
  using BaseUIManager::RegisterWindow;
};

// The window manager as the network layer sees it: opens the two windows
// from code-built templates and records the scene change.
class Windows : public VORN::INetUIManager, public VORN::INetSceneManager {
 public:
  std::vector<std::string> calls;
  // Virtual time of the first start-scene request; later requests do not move it.
  std::optional<float> startSceneAt;

  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    // rfind from position 0 matches only at the start of the entry, and the resulting bool adds 0
    // or 1. "StartScene" thus counts both "StartScene 0" and "StartScene 1".
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }

  // Builds the window by hand: root, canvas, and under the canvas the visible part that the window
  // switches on and off. The root stays inactive until the fields are assigned, and registration
  // comes last so that lookups return only a finished window.
  template <class T>
  T* Create() {
    engine::GameObject* go = engine::GameObject::Create(T::StaticType().name);
    go->SetActive(false);
    engine::EnsureRectTransform(go);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->transform()->SetParent(go->transform(), false);
    engine::EnsureRectTransform(canvas);
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* visible = engine::GameObject::Create("_go");
    visible->transform()->SetParent(canvas->transform(), false);
    T* window = go->AddComponent<T>();
    window->_go = visible;
    // Only the reconnect window has a retry button. It sits under the visible part, so it is
    // hidden along with it.
    if constexpr (std::is_same_v<T, UISystem_Reconnect>) {
      engine::GameObject* button = engine::GameObject::Create("_btn");
      button->transform()->SetParent(visible->transform(), false);
      engine::EnsureRectTransform(button);
      window->_btn = button->AddComponent<engine::Button>();
    }
    go->SetActive(true);
    // Close and lookup by type go through this registry; an unregistered window would not be found
    // by Get and a second one would be made.
    Registry::RegisterWindow(&T::StaticType(), window);
    return window;
  }
  // Null until a window of this type has been created; a hidden window is still returned.
  template <class T>
  T* Get() {
    return dynamic_cast<T*>(Arvelin::BaseUIManager::GetLoadedWindow(&T::StaticType()));
  }
  // Reuses a registered window, so state left from an earlier opening is also put to the test.
  // Open runs before Show because it takes the arguments that the shown window works with.
  template <class T>
  T* OpenWith(engine::AnyArgs args) {
    T* window = Get<T>();
    if (!window) window = Create<T>();
    window->Open(std::move(args));
    window->Show();
    return window;
  }

  VORN::INetWindow* GetWindow(eNetWindow w) override {
    // Every kind other than the waiting window is answered with the reconnect window, or null
    // before its first opening.
    if (w == eNetWindow::UISystem_WaitForReceive) return Get<UISystem_WaitForReceive>();
    return Get<UISystem_Reconnect>();
  }
  void OpenWindow(eNetWindow) override {
    calls.push_back("OpenWait");
    // An empty list makes the waiting window use its defaults, including the hand-over to the
    // reconnect window.
    OpenWith<UISystem_WaitForReceive>(engine::AnyList{});
  }
  void OpenWindow(eNetWindow, eNetServerType type, const std::string& host, int32_t port) override {
    calls.push_back("OpenReconnect " + host + ":" + std::to_string(port));
    // The order server type, host, port is what the window reads, and the port travels as int32_t.
    OpenWith<UISystem_Reconnect>(engine::AnyList{engine::Any(type), engine::Any(host), engine::Any(port)});
  }
  void CloseWindow(eNetWindow w) override {
    if (w == eNetWindow::UISystem_WaitForReceive) {
      Arvelin::BaseUIManager::CloseWindow<UISystem_WaitForReceive>(false);
    } else {
      Arvelin::BaseUIManager::CloseWindow<UISystem_Reconnect>(false);
    }
  }
  void CloseWindowsForStartScene() override {
    calls.push_back("CloseForStart");
    Arvelin::BaseUIManager::CloseWindow<UISystem_Reconnect>(false);
  }
  void OpenStartScene(bool loading) override {
    calls.push_back(std::string("StartScene ") + (loading ? "1" : "0"));
    // Keeps the first time only, so a repeated request shows up in the count and not as a shifted
    // time.
    if (!startSceneAt) startSceneAt = engine::Time::time();
  }
};

class ui_wait_icons_Windows : public uitest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    // Connections to the frame server use this shared key table, so it is set before the network
    // manager is made anew.
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::Parse(vorn::test::TestKeyTableText()));
    NetworkManager::ResetInstance();
    VORN::DataManager::ResetForTests();
    net = &NetworkManager::inst();
    // One object serves as both the window manager and the scene manager; the third service is not
    // supplied.
    net->SetServices({&windows, &windows, nullptr});
    driver = engine::GameObject::Create("GameMain")->AddComponent<Driver>();
    net->Initialize(nullptr, driver);
    // Pumps the network early in each frame, so replies arrive before later phases. The instance
    // is looked up on each call, so no pointer to a replaced instance is kept.
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { NetworkManager::inst().Pump(); });
    // The interval that a wait without arguments uses. With the first second before it, the
    // hand-over comes at 1 + 3 = 4 s.
    VORN::TableManager::systemValueTable()->NetworkIntervalSecCache(3.0f);
    // Tests start with a network; those about a missing one override this before opening the
    // window.
    engine::SetInternetReachabilityOverride([] { return engine::NetworkReachability::ReachableViaLocalAreaNetwork; });
  }
  void TearDown() override {
    // An opened reconnect window sets this flag, and a test may end with the window still open, so
    // it is cleared by hand.
    Arvelin::Utils::App::IsQuit = false;
    engine::SetInternetReachabilityOverride({});
    NetworkManager::ResetInstance();
    VORN::DataManager::ResetForTests();
    Arvelin::EncryptKeyTable::ResetShared();
    BatchTest::TearDown();
  }

  // One virtual frame; then real time for a try in flight to end.
  void Step() {
    // Moves the virtual clock by 0.125 s. A try started in this frame is then waited out below
    // with zero-length ticks, which handle socket work without firing any timer.
    Tick(1, kStep);
    if (TryInFlight() && !firstTryAt) firstTryAt = engine::Time::time();
    // Five seconds of real time cap the wait, so a try that never ends cannot hang the test.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (TryInFlight() && std::chrono::steady_clock::now() < limit) {
      engine::Engine::Tick(0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The visible part can be active inside a hidden window, so IsShow is checked as well. Only
    // the first sighting is kept until a test resets it.
    if (auto* w = windows.Get<UISystem_WaitForReceive>(); w && w->_go && w->_go->activeSelf() && w->IsShow()) {
      if (!waitShownAt) waitShownAt = engine::Time::time();
    }
    if (auto* r = windows.Get<UISystem_Reconnect>()) {
      // Noted after the frame and any wait for a try, but virtual time has not moved since the
      // tick, so the value is exact to the step.
      if (r->_go && r->_go->activeSelf() && !displayAt) displayAt = engine::Time::time();
    }
  }
  bool TryInFlight() {
    auto* r = windows.Get<UISystem_Reconnect>();
    // The window takes its button away while a try runs, so a shown window with a button that
    // cannot be pressed means a try in flight.
    return r && r->IsShow() && r->_btn && !r->_btn->interactable();
  }
  // Steps until `seconds` of virtual time have passed since the test began.
  void RunUntil(float seconds) {
    while (engine::Time::time() + kStep <= seconds + 1e-4f) Step();
  }

  UISystem_Reconnect* OpenReconnect(uint16_t port) {
    windows.OpenWindow(eNetWindow::UISystem_Reconnect, eNetServerType::GAME, "127.0.0.1", port);
    return windows.Get<UISystem_Reconnect>();
  }
  // Fills in the account data that a reconnect request carries. Characters sit in slots 0 and 2
  // with slot 1 left empty, so the request should list 11, 0, 33.
  void Player() {
    VORN::DataManager* data = VORN::DataManager::inst();
    data->SetFamilyUid(7001);
    data->SetAccountId("acc-1");
    data->SetUserTypeSource([] { return VORN::eNetSNSAccessType::GUEST; });
    data->SetUserPawnData(0, std::make_shared<VORN::cUserPawnData>(11, 1, 100, 10));
    data->SetUserPawnData(2, std::make_shared<VORN::cUserPawnData>(33, 3, 100, 10));
  }
  // Answers Reconnect with `result`; the decoded requests are kept.
  void Answer(VORN::eNetResultType result) {
    server.SetResponder([this, result](FrameServer& s, const ServerFrame& f) {
      // Pid 11 is the reconnect request; other frames get no answer.
      if (f.pid != 11) return;
      auto sent = VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_Reconnect>(f.payload);
      if (sent) {
        // The responder and the test body both use this list, so each side takes the mutex first.
        std::lock_guard lock(mutex);
        requests.push_back(*sent);
      }
      // The reply is sent even when the request could not be decoded; the test then notices
      // through the missing entry in requests.
      VORN::NetPacket::C2S::sNetRecv_ReconnectT reply;
      reply.Result = result;
      s.Send(11, VORN::NetPacket::EncodeToVector(reply));
    });
  }

  Windows windows;
  NetworkManager* net = nullptr;
  Driver* driver = nullptr;
  FrameServer server;
  std::mutex mutex;
  std::vector<VORN::NetPacket::C2S::sNetSend_ReconnectT> requests;
  std::optional<float> waitShownAt, displayAt, firstTryAt;
  // How long the waiting window's visible part was shown before `closedAt`.
  float ShownFor(float closedAt) const { return waitShownAt ? closedAt - *waitShownAt : 0.0f; }
};

// Arguments are matched by position and type, and missing ones fall back to a default. One window
// serves all cases, so each opening must also undo the values of the one before: the third case
// expects 3.0 again after the second set 5.0.
TEST_F(ui_wait_icons_Windows, WaitingWindowArguments) {
  struct Case {
    const char* what;
    engine::AnyList args;
    bool immediate, reconnect;
    float interval;
  };
  // In the null row the false reaches the second argument, because the null uses up the first
  // place: reconnect turns off while immediate keeps its default. In the wrong-type row the 2.0
  // never becomes the interval, which stays at 3.0.
  const Case cases[] = {
      {"none: the defaults", {}, false, true, 3.0f},
      {"the HTTPS form", {engine::Any(false), engine::Any(false), engine::Any(5.0f)}, false, false, 5.0f},
      {"a null entry is skipped", {engine::Any(), engine::Any(false)}, false, false, 3.0f},
      {"a wrong type stays in place", {engine::Any(std::string("x")), engine::Any(2.0f)}, false, true, 3.0f},
      {"immediate", {engine::Any(true)}, true, true, 3.0f},
  };
  for (const Case& c : cases) {
    auto* w = windows.OpenWith<UISystem_WaitForReceive>(c.args);
    EXPECT_EQ(w->IsShowImediate(), c.immediate) << c.what;
    EXPECT_EQ(w->isAllowReconnect(), c.reconnect) << c.what;
    EXPECT_EQ(w->networkIntervalSec(), c.interval) << c.what;
    if (c.immediate) {
      EXPECT_TRUE(w->_go->activeSelf()) << "shown at once";
    }
    windows.CloseWindow(eNetWindow::UISystem_WaitForReceive);
    EXPECT_FALSE(w->IsShowImediate()) << "hiding clears the immediate mode";
  }
}

// A reply at 0.875 s comes one step before the visible part would appear, so it is shown for 0 s.
// A reply at 1.5 s finds it shown since 1.0 s, hence 0.5 s.
TEST_F(ui_wait_icons_Windows, VisiblePartOnlyAfterTheFirstSecond) {
  struct Case {
    float replyAt;
    float shownFor;
  };
  for (const Case c : {Case{0.875f, 0.0f}, Case{1.5f, 0.5f}}) {
    waitShownAt.reset();
    // RunUntil takes absolute time and the second case does not start at zero, so its limits are
    // offset by this start.
    const float start = engine::Time::time();
    windows.OpenWindow(eNetWindow::UISystem_WaitForReceive);
    auto* w = windows.Get<UISystem_WaitForReceive>();
    EXPECT_FALSE(w->_go->activeSelf());
    RunUntil(start + c.replyAt);
    windows.CloseWindow(eNetWindow::UISystem_WaitForReceive);
    EXPECT_FALSE(w->IsShow());
    EXPECT_NEAR(ShownFor(start + c.replyAt), c.shownFor, 1e-4f) << "reply at " << c.replyAt;
    // Six seconds is well past the 4 s at which an unanswered wait would have handed over.
    RunUntil(start + 6.0f);
    EXPECT_EQ(windows.Count("OpenReconnect"), 0u) << "a reply stops the hand-over";
  }
}

// The target of the hand-over is the connected channel server stored in DataManager, not an
// argument of the wait.
TEST_F(ui_wait_icons_Windows, NoReplyHandsOverToTheReconnectWindow) {
  auto info = std::make_shared<VORN::NetPacket::sNetServerInfoT>();
  info->Ip = "10.0.0.9";
  info->Port = 7100;
  VORN::DataManager::inst()->SetConnetedChannelServerInfo(info);
  windows.OpenWindow(eNetWindow::UISystem_WaitForReceive);
  // One step short of 4 s, to show that the hand-over does not come early.
  RunUntil(3.875f);
  EXPECT_EQ(windows.Count("OpenReconnect"), 0u);
  RunUntil(4.0f);
  EXPECT_EQ(windows.calls.back(), "OpenReconnect 10.0.0.9:7100") << "after 1 s + the interval";
  EXPECT_FALSE(windows.Get<UISystem_WaitForReceive>()->IsShow());
  auto* reconnect = windows.Get<UISystem_Reconnect>();
  ASSERT_NE(reconnect, nullptr);
  EXPECT_EQ(reconnect->reconnectServerType(), eNetServerType::GAME);

  // A reconnect window already made and hidden is shown and restarted.
  windows.CloseWindow(eNetWindow::UISystem_Reconnect);
  windows.OpenWindow(eNetWindow::UISystem_WaitForReceive);
  // The second wait starts at 4 s and hands over 1 + 3 s later, at 8 s. The count stays at 1
  // because the existing window is shown directly, without another OpenWindow request.
  RunUntil(8.0f);
  EXPECT_EQ(windows.Count("OpenReconnect"), 1u);
  EXPECT_TRUE(reconnect->IsShow());
  EXPECT_EQ(reconnect->reconnectCount(), 0);
}

// With the second argument false the wait ends by closing itself. The visible part appears at 1 s
// and goes at 6 s, which makes the 5 s checked below.
TEST_F(ui_wait_icons_Windows, HttpsWaitNeverHandsOver) {
  windows.OpenWith<UISystem_WaitForReceive>(engine::AnyList{engine::Any(false), engine::Any(false), engine::Any(5.0f)});
  auto* w = windows.Get<UISystem_WaitForReceive>();
  RunUntil(5.875f);
  EXPECT_TRUE(w->IsShow());
  RunUntil(6.0f);
  EXPECT_FALSE(w->IsShow()) << "closes itself after 1 s + 5 s";
  EXPECT_NEAR(ShownFor(6.0f), 5.0f, 1e-4f);
  EXPECT_EQ(windows.Count("OpenReconnect"), 0u);
  EXPECT_FALSE(windows.startSceneAt);
}

// The server is reachable and answers, so the first automatic try ends the wait: the connect
// happens at 1 s, the reply closes the window, and the display due at 4 s never comes.
TEST_F(ui_wait_icons_Windows, ReconnectToAServerThatAccepts) {
  Player();
  Answer(VORN::eNetResultType::SUCCESS);
  UISystem_Reconnect* r = OpenReconnect(server.port());
  RunUntil(3.0f);
  ASSERT_TRUE(firstTryAt);
  EXPECT_FLOAT_EQ(*firstTryAt, 1.0f) << "one automatic try after 1 s";
  EXPECT_FALSE(r->IsShow()) << "closed by the successful reply";
  EXPECT_FALSE(displayAt) << "no display was shown";
  EXPECT_EQ(server.Accepted(), 1);
  // Closing has to clear both flags that opening the window set.
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit);
  EXPECT_FALSE(VORN::DataManager::inst()->IsNotUseSaveMode);
  std::lock_guard lock(mutex);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].UserUid, 7001u);
  EXPECT_EQ(requests[0].Id.value_or(""), "acc-1");
  EXPECT_EQ(requests[0].UserType, VORN::eNetSNSAccessType::GUEST);
  EXPECT_EQ(requests[0].Goodkind, VORN::eNetClientPlatformStoreType::GOOGLE_PLAY);
  // The ids are copied into a plain vector for the comparison, whatever container the record uses.
  EXPECT_EQ(std::vector<uint64_t>(requests[0].CharUid.begin(), requests[0].CharUid.end()),
            (std::vector<uint64_t>{11, 0, 33}))
      << "one id per slot, 0 for the empty one";
  EXPECT_FALSE(windows.startSceneAt);
}

// An answer from the server that refuses the session is final: there is no retry and no display,
// just the start scene.
TEST_F(ui_wait_icons_Windows, RefusedReconnectGoesToTheStartScene) {
  Player();
  Answer(VORN::eNetResultType::INVALID_PID);
  OpenReconnect(server.port());
  RunUntil(2.0f);
  ASSERT_TRUE(windows.startSceneAt);
  // The try is at 1 s, and one step of tolerance allows the reply to be handled in the frame after
  // it.
  EXPECT_NEAR(*windows.startSceneAt, 1.0f, kStep);
  EXPECT_EQ(windows.Count("StartScene 1"), 1u);
  // Runs past 9 s, when the give-up timer of a failed connect would have asked for the start scene
  // a second time.
  RunUntil(12.0f);
  EXPECT_EQ(windows.Count("StartScene"), 1u) << "the timers went with the give-up";
}

// A connect that fails is no answer, so the window keeps waiting. Timeline: try at 1 s, display at
// 4 s, start scene at 9 s.
TEST_F(ui_wait_icons_Windows, RefusedConnectShowsTheRetryThenGivesUp) {
  Player();
  UISystem_Reconnect* r = OpenReconnect(ClosedPort());
  // One step before the display. The failed try must already have ended, or the button would still
  // be locked.
  RunUntil(3.875f);
  EXPECT_FALSE(displayAt);
  EXPECT_TRUE(r->_btn->interactable()) << "the failed try gives the button back";
  RunUntil(8.875f);
  ASSERT_TRUE(displayAt);
  EXPECT_FLOAT_EQ(*displayAt, 4.0f) << "3 s after the try at 1 s";
  EXPECT_FALSE(windows.startSceneAt);
  RunUntil(9.0f);
  ASSERT_TRUE(windows.startSceneAt);
  EXPECT_FLOAT_EQ(*windows.startSceneAt, 9.0f) << "5 s after the display";
}

// A try the server never answers is dropped by the window itself at its
// display: that is no answer from the server, so the retry is offered and
// the give-up timer ends the wait. A request pressed on the connecting try
// ends with the drop as a lost connection, not as a close the player chose.
// Stepped here with real time for the connect: the try stays in flight for
// seconds, which Step() would wait out.
TEST_F(ui_wait_icons_Windows, AnUnansweredTryShowsTheRetryThenGivesUp) {
  Player();
  server.SetResponder([](FrameServer&, const ServerFrame&) {});  // nothing answered
  UISystem_Reconnect* r = OpenReconnect(server.port());
  struct Ending {
    VORN::eNetResultType result;
    bool ownClose;
    float at;
  };
  // Filled by the callback of the guild request, one entry per call, so a second ending of the
  // same request would be noticed as well.
  std::vector<Ending> joinSaw;
  bool pressed = false;
  const auto runUntil = [&](float seconds) {
    while (engine::Time::time() + kStep <= seconds + 1e-4f) {
      Tick(1, kStep);
      // Twenty zero-length ticks with a millisecond of sleep give the socket at least 20 ms of
      // real time per virtual step, without waiting for the try to end.
      for (int k = 0; k < 20; ++k) {
        engine::Engine::Tick(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      // From 1.5 s the automatic try of 1 s is under way and the drop at 4 s is still ahead. The
      // request goes out once, in the first frame that finds the client connected.
      if (!pressed && engine::Time::time() >= 1.5f && net->GetNetClient(eNetServerType::GAME)->IsConnect()) {
        pressed = true;
        net->SendGuildJoin(880100, 0, [&](std::shared_ptr<VORN::NetPacket::C2S::sNetRecv_GuildJoinT> j) {
          // The reason for the close is read inside the callback, while the request is being
          // ended, and stored for the checks after the loop.
          joinSaw.push_back({j->Result, VORN::IsClientsOwnClose(), engine::Time::time()});
        });
      }
    }
  };
  runUntil(8.875f);
  EXPECT_EQ(server.Accepted(), 1) << "the automatic try connected";
  ASSERT_TRUE(pressed) << "the try never connected before its drop";
  ASSERT_EQ(joinSaw.size(), 1u);
  EXPECT_EQ(joinSaw[0].result, VORN::eNetResultType::NOT_CONNECTED);
  EXPECT_FALSE(joinSaw[0].ownClose) << "the window's drop read as the player leaving";
  // The tolerance of 0.2 s covers one step of 0.125 s.
  EXPECT_NEAR(joinSaw[0].at, 4.0f, 0.2f) << "ended by the drop at the display";
  EXPECT_FALSE(windows.startSceneAt) << "the dropped try read as the server's refusal";
  EXPECT_TRUE(r->IsShow() && r->_go->activeSelf());
  EXPECT_TRUE(r->_btn->interactable()) << "the retry is offered";
  runUntil(9.0f);
  ASSERT_TRUE(windows.startSceneAt);
  EXPECT_FLOAT_EQ(*windows.startSceneAt, 9.0f) << "5 s after the display at 4 s";
  EXPECT_EQ(windows.Count("StartScene"), 1u);
}

// Without a network no automatic try is made, so the display comes at 3 s and is up by 3.5 s. The
// first press changes nothing, the second finds the network back and makes the only connection the
// server accepts.
TEST_F(ui_wait_icons_Windows, RetryButtonMakesANewTry) {
  Player();
  Answer(VORN::eNetResultType::SUCCESS);
  engine::SetInternetReachabilityOverride([] { return engine::NetworkReachability::NotReachable; });
  UISystem_Reconnect* r = OpenReconnect(server.port());
  RunUntil(3.5f);
  ASSERT_TRUE(displayAt);
  // Invokes the click event directly, so the handler has run by the time the next line checks.
  r->_btn->onClick().Invoke();
  EXPECT_EQ(windows.Count("StartScene"), 0u) << "without a network the press only shows a message";
  // The network is back: the press connects and the reply closes the window.
  engine::SetInternetReachabilityOverride([] { return engine::NetworkReachability::ReachableViaLocalAreaNetwork; });
  r->_btn->onClick().Invoke();
  RunUntil(4.5f);
  EXPECT_FALSE(r->IsShow());
  EXPECT_EQ(server.Accepted(), 1);
  RunUntil(11.0f);
  EXPECT_FALSE(windows.startSceneAt) << "the give-up timer went with the success";
}

// Timeline without a network: display at 3 s, start scene 60 s after it, at 63 s. The stops at
// 2.875 s and 62.875 s are each one step earlier.
TEST_F(ui_wait_icons_Windows, UnreachableNetworkShowsTheDisplayThenGivesUpAfterAMinute) {
  Player();
  engine::SetInternetReachabilityOverride([] { return engine::NetworkReachability::NotReachable; });
  OpenReconnect(server.port());
  RunUntil(2.875f);
  EXPECT_FALSE(displayAt);
  RunUntil(62.875f);
  ASSERT_TRUE(displayAt);
  EXPECT_FLOAT_EQ(*displayAt, 3.0f);
  EXPECT_FALSE(windows.startSceneAt);
  RunUntil(63.0f);
  ASSERT_TRUE(windows.startSceneAt);
  EXPECT_FLOAT_EQ(*windows.startSceneAt, 63.0f);
  EXPECT_EQ(server.Accepted(), 0) << "no try without a network";
}

// The area type is set before opening, because the window decides during Open. The request is
// therefore seen before any step, at time 0.
TEST_F(ui_wait_icons_Windows, InsideAnInstanceMapStraightToTheStartScene) {
  Player();
  VORN::DataManager::inst()->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_PVE);
  OpenReconnect(server.port());
  ASSERT_TRUE(windows.startSceneAt);
  EXPECT_FLOAT_EQ(*windows.startSceneAt, 0.0f);
  // Runs past 1 s, when an automatic try would otherwise have reached the server.
  RunUntil(3.0f);
  EXPECT_EQ(server.Accepted(), 0);
  EXPECT_EQ(windows.Count("StartScene"), 1u);
}

// A minimal tutorial window; its base class is what marks it for closing when the reconnect window
// opens.
class TestTutorial : public VORN::UITutorial {
  VORN_ENGINE_TYPE(TestTutorial, VORN::UITutorial)
};

// Contrasts the two ways the reconnect window appears. Going through Open sets the quit and
// save-mode flags and removes tutorials, while showing an existing window does none of this.
TEST_F(ui_wait_icons_Windows, OpenedVersusOnlyShown) {
  auto tutorial = [] {
    engine::GameObject* go = engine::GameObject::Create("TestTutorial");
    engine::EnsureRectTransform(go);
    auto* t = go->AddComponent<TestTutorial>();
    Registry::RegisterWindow(&TestTutorial::StaticType(), t);
    // The Ref tests false once the object is destroyed, so the test can check a window that is
    // gone without touching it.
    return engine::Ref<TestTutorial>(t);
  };
  // With no network no try starts, so the flags and the wait time are not disturbed by a
  // connection.
  engine::SetInternetReachabilityOverride([] { return engine::NetworkReachability::NotReachable; });
  engine::Ref<TestTutorial> first = tutorial();
  UISystem_Reconnect* r = OpenReconnect(server.port());
  EXPECT_TRUE(Arvelin::Utils::App::IsQuit) << "an opened window lets the application quit freely";
  EXPECT_FALSE(first) << "tutorial windows are closed and destroyed";
  EXPECT_EQ(Arvelin::BaseUIManager::GetLoadedWindow(&TestTutorial::StaticType()), nullptr);
  EXPECT_TRUE(VORN::DataManager::inst()->IsNotUseSaveMode);

  windows.CloseWindow(eNetWindow::UISystem_Reconnect);
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit);
  EXPECT_FALSE(VORN::DataManager::inst()->IsNotUseSaveMode);

  engine::Ref<TestTutorial> second = tutorial();
  // The window is already made and hidden, so the network manager shows it without an OpenWindow
  // request, and the count below stays at 1.
  net->OpenUIReconnect(eNetServerType::GAME, "127.0.0.1", server.port());
  EXPECT_TRUE(r->IsShow());
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit) << "only shown: the flag stays";
  EXPECT_TRUE(second) << "only shown: tutorials stay";
  EXPECT_EQ(windows.Count("OpenReconnect"), 1u);
  RunUntil(1.0f);
  net->OpenUIReconnect(eNetServerType::GAME, "127.0.0.1", server.port());
  // The wait has run for 1 s since it was shown; a restart by the second call would have put it
  // back to 0. The exact comparison holds because the steps add up without rounding.
  EXPECT_EQ(r->reconnectWaitTime(), 1.0f) << "a shown window is left alone";
}

}  // namespace
