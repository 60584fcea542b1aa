// The waiting and reconnect windows through the real window manager: made
// early from their templates, opened, shown and closed by the network
// layer's requests, the icon queue hosted by the manager.
#include "UITestSupport.h"
#include "engine/Time.h"
#include "engine/platform/Reachability.h"
#include "engine/web/WebRequest.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/NetworkManager.h"
#include "shell/Consts.h"
#include "rx/MainThreadScheduler.h"
#include "state/DataManager.h"
#include "tests/fixtures/peers/SilentSocket.h"
#include "ui/framework/UISystem_WaitForReceive.h"

namespace {

using VORN::eNetServerType;
using VORN::eNetWindow;
using VORN::UISystem_Reconnect;
using VORN::UISystem_WaitForReceive;

class ui_wait_icons_Manager : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    engine::SetInternetReachabilityOverride([] { return engine::NetworkReachability::NotReachable; });
  }
  void TearDown() override {
    engine::SetInternetReachabilityOverride({});
    UITest::TearDown();
    VORN::DataManager::ResetForTests();
  }
  // The manager's own creation of the standing windows.
  void PostCreate() {
    engine::RoutineHandle h = manager->StartRoutine(UIManager::PostCreateUIs());
    for (int i = 0; i < 20 && h.IsRunning(); ++i) Tick();
    ASSERT_FALSE(h.IsRunning());
  }
};

TEST_F(ui_wait_icons_Manager, MadeEarlyHiddenAndReachedByTheNetworkLayer) {
  PostCreate();
  auto* wait = UIManager::GetWindow<UISystem_WaitForReceive>();
  auto* reconnect = UIManager::GetWindow<UISystem_Reconnect>();
  ASSERT_NE(wait, nullptr);
  ASSERT_NE(reconnect, nullptr);
  EXPECT_FALSE(wait->IsShow());
  EXPECT_FALSE(reconnect->IsShow());
  ASSERT_TRUE(reconnect->_btn);
  ASSERT_TRUE(reconnect->_go);
  EXPECT_EQ(manager->GetWindow(eNetWindow::UISystem_Reconnect), static_cast<VORN::INetWindow*>(reconnect));

  manager->OpenWaitForReceive(false, false, 5.0f);
  Tick(3);
  EXPECT_TRUE(wait->IsShow());
  EXPECT_FALSE(wait->isAllowReconnect());
  EXPECT_EQ(UIManager::OpenedWindowTypes().size(), 1u) << "system windows stay out of the history";
  // Opened again without arguments, as a game reply still awaited takes it
  // back from a side-server wait: it hands over to the reconnect window again.
  manager->OpenWindow(eNetWindow::UISystem_WaitForReceive);
  Tick(3);
  EXPECT_TRUE(wait->IsShow());
  EXPECT_TRUE(wait->isAllowReconnect());
  manager->CloseWindow(eNetWindow::UISystem_WaitForReceive);
  Tick(3);
  EXPECT_FALSE(wait->IsShow());

  // Opened with its arguments by the manager, the display comes at 3 s
  // without a network; the retry button is the template's.
  manager->OpenWindow(eNetWindow::UISystem_Reconnect, eNetServerType::GAME, "127.0.0.1", 1);
  Tick(3);
  EXPECT_TRUE(reconnect->IsShow());
  EXPECT_TRUE(Arvelin::Utils::App::IsQuit);
  EXPECT_FALSE(reconnect->_go->activeSelf());
  Tick(static_cast<int>(3.1f / kDt));
  EXPECT_TRUE(reconnect->_go->activeSelf());
  manager->CloseWindowsForStartScene();
  Tick(3);
  EXPECT_FALSE(reconnect->IsShow());
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit);
}

// A sign-in request to a server that accepts and says nothing, through the
// real window manager on the test clock: the waiting window's visible part
// shows from the request's first second and stays until the request fails,
// at 75 s, when the caller hears of it.
TEST_F(ui_wait_icons_Manager, ASilentSideServerShowsTheWaitingWindowFromTheFirstSecondToItsFailure) {
  PostCreate();
  auto* wait = UIManager::GetWindow<UISystem_WaitForReceive>();
  ASSERT_NE(wait, nullptr);
  ASSERT_TRUE(wait->_go);
  vorn::test::SilentSocket silent;
  VORN::NetPacket::NetHttpLoginClient login;
  login.SetDriver(manager.Get());
  login.SetUI(manager.Get());
  ASSERT_TRUE(login.SetAddress("127.0.0.1", silent.port(), "application/octet-stream"));
  engine::WebRequestSystem::Instance().SetClock([] { return engine::Time::unscaledTimeAsDouble(); });
  struct ClockBack {
    ~ClockBack() {
      engine::WebRequestSystem::Instance().AbortAll();
      engine::WebRequestSystem::Instance().SetClock({});
    }
  } back;
  int failures = 0;
  const double start = engine::Time::unscaledTimeAsDouble();
  login.SendMaintenance(VORN::NetPacket::BaseHttpClient::OnResult{},
                        [&failures](const VORN::NetPacket::BaseHttpClient::PPResult&) { ++failures; });
  const auto runUntil = [&](double seconds) {
    while (engine::Time::unscaledTimeAsDouble() - start < seconds && failures == 0) engine::Engine::RunFrames(1, 0.05f);
  };
  runUntil(0.5);
  EXPECT_TRUE(wait->IsShow());
  EXPECT_FALSE(wait->_go->activeSelf()) << "a quick reply causes no flicker";
  runUntil(1.2);
  EXPECT_TRUE(wait->_go->activeSelf());
  runUntil(74.5);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(wait->IsShow());
  EXPECT_TRUE(wait->_go->activeSelf()) << "shown for as long as the request lasts";
  runUntil(80);
  EXPECT_EQ(failures, 1);
  EXPECT_NEAR(engine::Time::unscaledTimeAsDouble() - start, 75.0, 0.5);
  Tick(3);
  EXPECT_FALSE(wait->IsShow());
}

TEST_F(ui_wait_icons_Manager, TheManagerHostsTheIconQueueAndLoadsTheQuestMarks) {
  engine::SpriteAtlas::Register(VORN::Consts::Temp::UIATLAS_CONTENT_QUESTMARK, {"Fx_QuestMark_02B"});
  engine::SpriteAtlas::Register(VORN::Consts::Temp::UIATLAS_ICON_BUFF, {"Buff_1"});
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  PostCreate();
  engine::Sprite* mark = nullptr;
  EXPECT_TRUE(UIManager::TryGetQuestMark(VORN::eQuestType::SUB, VORN::eQuestMarkType::ONGOING, mark));
  std::string got;
  EXPECT_NE(UIManager::LoadBuffIcon("Buff_1", [&got](engine::Sprite* s) { got = s ? s->name() : "none"; }), nullptr);
  Tick(3);
  EXPECT_EQ(got, "Buff_1");

  engine::Object::DestroyImmediate(manager->gameObject());
  EXPECT_FALSE(UIManager::TryGetQuestMark(VORN::eQuestType::SUB, VORN::eQuestMarkType::ONGOING, mark))
      << "the marks go with the manager";
  EXPECT_EQ(UIManager::LoadBuffIcon("Buff_1", nullptr), nullptr) << "no manager: nothing is queued";
}

}  // namespace
