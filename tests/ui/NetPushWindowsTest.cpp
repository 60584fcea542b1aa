// The windows behind the push handlers: shown-state and closing by the
// handlers' window names, the tutorials closed at once, and the kick's top
// notice whose close handler runs once.
#include <gmock/gmock.h>

#include "UITestSupport.h"
#include "engine/ui/UITestDriver.h"
#include "messages/c2s/SignIn_records.h"
#include "net/tcp/NetworkManager.h"
#include "shell/SystemSettingDocument.h"
#include "ui/framework/UINetPushUI.h"
#include "ui/framework/UIPopup_Common.h"
#include "engine/GameObject.h"
#include "engine/TextAsset.h"
#include "shell/SceneManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapBasicTable.h"

namespace uitest {
namespace {

class UIPanel_SavingMode : public Logged<Arvelin::UIPanel> {
  using Base = Logged<Arvelin::UIPanel>;
  VORN_ENGINE_TYPE(UIPanel_SavingMode, Base)
};

// The reward toast as the push handlers open it: its arguments.
class UIPopup_Toast_Rewad_Mini : public Logged<Arvelin::UIPopup> {
  using Base = Logged<Arvelin::UIPopup>;
  VORN_ENGINE_TYPE(UIPopup_Toast_Rewad_Mini, Base)

 public:
  void Open(engine::AnyArgs args_) override {
    Base::Open(args_);
    text.clear();
    count = args_ ? static_cast<int>(args_->size()) : 0;
    if (count > 0) (*args_)[0].TryGet(text);
  }
  std::string text;
  int count = 0;
};

// The shop and achievement screens as the push handlers reach them.
// Found by its name, as the handlers open it.
VORN_REGISTER_TYPE(UIPopup_Toast_Rewad_Mini)

class UIPanel_CashShopMain : public Logged<Arvelin::UIPanel>, public VORN::ICashShopGainCashItem {
  using Base = Logged<Arvelin::UIPanel>;
  VORN_ENGINE_TYPE(UIPanel_CashShopMain, Base)

 public:
  void GainCashItem() override { ++gained; }
  int gained = 0;
};

class UIPanel_AchievementMain : public Logged<Arvelin::UIPanel>, public VORN::IAchievementPointInfo {
  using Base = Logged<Arvelin::UIPanel>;
  VORN_ENGINE_TYPE(UIPanel_AchievementMain, Base)

 public:
  void UpdatePointInfo() override { ++refreshed; }
  int refreshed = 0;
};

class ui_net_push_windows : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // The push handlers' windows belong to later screens: a stand-in under
    // the same name, in the catalogue the asset manager reads at start.
    RegisterTestWindow<UIPanel_SavingMode>();
    // The client's own toast registers the same name when its object file is
    // linked in: the stand-in takes the name back for this suite.
    engine::TypeRegistry::Register<UIPopup_Toast_Rewad_Mini>();
    RegisterTestWindow<UIPopup_Toast_Rewad_Mini>();
    RegisterTestWindow<UIPanel_CashShopMain>();
    RegisterTestWindow<UIPanel_AchievementMain>();
    assets->StartRoutine(assets->Initialize());
    Tick(3);
  }
  void TearDown() override {
    VORN::NetworkManager::ResetInstance();
    VORN::SystemSettingDocument::ResetForTests();
    UITest::TearDown();
  }
  static void PressMiddle(VORN::UIPopup_TopCommon* top) {
    Tick(10);  // the buttons' click interval
    engine::UITestDriver::Press(top->_btnAnswers[1]->gameObject());
    Tick(3);
  }
  VORN::UINetPushUI pushUi;
};

TEST_F(ui_net_push_windows, WindowsAreFoundAndClosedByTheirNamesAndMissingOnesAreLeftAlone) {
  using VORN::ePushWindow;
  EXPECT_FALSE(pushUi.IsOpen(ePushWindow::UIPanel_SavingMode));
  ASSERT_NE(Open<UIPanel_SavingMode>(), nullptr);
  EXPECT_TRUE(pushUi.IsOpen(ePushWindow::UIPanel_SavingMode));
  pushUi.Close(ePushWindow::UIPanel_PetMain);  // never made
  pushUi.Close(ePushWindow::UIPanel_SavingMode);
  Tick(3);
  EXPECT_FALSE(pushUi.IsOpen(ePushWindow::UIPanel_SavingMode));
  EXPECT_FALSE(pushUi.IsOpen(ePushWindow::UIPanel_PetMain));
  EXPECT_EQ(UIManager::GetWindow("UIPanel_PetMain"), nullptr);

  Open<TutorialT>();
  Open<TutorialU>();
  pushUi.CloseAllTutorials();
  Tick(3);
  EXPECT_FALSE(UIManager::GetWindow<TutorialT>()->IsShow());
  EXPECT_FALSE(UIManager::GetWindow<TutorialU>()->IsShow());
}

TEST_F(ui_net_push_windows, TheRewardToastIsOpenedWithTheTextAlone) {
  Open<PanelA>();  // over a screen
  pushUi.ShowToastRewardMini("Ore x3 for Gem x1");
  Tick(3);
  auto* toast = UIManager::GetWindow<UIPopup_Toast_Rewad_Mini>();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->IsShow());
  EXPECT_EQ(toast->text, "Ore x3 for Gem x1");
  EXPECT_EQ(toast->count, 1);
}

// The shop hears of a purchase and the achievement screen refreshes its
// points only while shown; with the screens hidden or never made nothing
// happens.
TEST_F(ui_net_push_windows, TheShopAndAchievementScreensHearOfPushesOnlyWhileShown) {
  pushUi.CashShopGainCashItem();
  pushUi.AchievementMainUpdatePointInfo();
  EXPECT_EQ(UIManager::GetWindow("UIPanel_CashShopMain"), nullptr);
  auto* shop = Open<UIPanel_CashShopMain>();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->IsShow());
  pushUi.CashShopGainCashItem();
  pushUi.AchievementMainUpdatePointInfo();  // its screen is not made
  EXPECT_EQ(shop->gained, 1);
  // Another screen over the shop: the achievement screen hears, the hidden shop does not.
  auto* achievements = Open<UIPanel_AchievementMain>();
  ASSERT_NE(achievements, nullptr);
  ASSERT_TRUE(achievements->IsShow());
  ASSERT_FALSE(shop->IsShow());
  pushUi.CashShopGainCashItem();
  pushUi.AchievementMainUpdatePointInfo();
  EXPECT_EQ(shop->gained, 1);
  EXPECT_EQ(achievements->refreshed, 1);
}

TEST_F(ui_net_push_windows, TheTopNoticeClosesOnItsButtonAndReportsTheCloseOnce) {
  int closed = 0;
  pushUi.OpenTopCommon("TITLE", "text", "OK", [&closed] { ++closed; });
  Tick(3);
  auto* top = UIManager::GetWindow<VORN::UIPopup_TopCommon>();
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->IsShow());
  ASSERT_NE(top->_btnAnswers[1].Get(), nullptr);
  PressMiddle(top);
  EXPECT_FALSE(top->IsShow());
  EXPECT_EQ(closed, 1);
  top->Show();
  top->Hide();  // a later hide of the reused window is not the kick's close
  EXPECT_EQ(closed, 1);
}

// The kick handler over the real windows: the saving screen and tutorials
// close, the notice shows the server's text, and the application quits on
// the button or, with the notice left open, after the wait.
TEST_F(ui_net_push_windows, AKickShowsItsNoticeAndQuitsOnTheButtonOrAfterTheWait) {
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_userKickWaitTime":2})"));
  EXPECT_EQ(pushUi.UserKickWaitTime(), 2.0f);
  auto& nm = VORN::NetworkManager::inst();
  nm.SetPushServices({nullptr, &pushUi, {}});
  for (bool press : {true, false}) {
    SCOPED_TRACE(press ? "button" : "wait");
    Arvelin::Utils::App::ResetForTests();
    Open<UIPanel_SavingMode>();
    Open<TutorialT>();
    auto kick = std::make_shared<VORN::NetPacket::C2S::sNetRecv_NtfyUserKickT>();
    kick->Reason = VORN::eNetUserDisconnectReason::DUPLICATE_LOGIN;
    kick->Contents = "maintenance";
    nm.OnNtfyUserKick(kick);
    Tick(3);
    EXPECT_FALSE(pushUi.IsOpen(VORN::ePushWindow::UIPanel_SavingMode));
    EXPECT_FALSE(UIManager::GetWindow<TutorialT>()->IsShow());
    auto* top = UIManager::GetWindow<VORN::UIPopup_TopCommon>();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->IsShow());
    EXPECT_EQ(top->_txtContents->text(), "\nmaintenance");
    EXPECT_FALSE(Arvelin::Utils::App::IsQuit);
    if (press) {
      PressMiddle(top);
    } else {
      Tick(60);  // one second: still waiting
      EXPECT_FALSE(Arvelin::Utils::App::IsQuit);
      Tick(90);
    }
    EXPECT_TRUE(Arvelin::Utils::App::IsQuit);
    if (top->IsShow()) top->Hide();
    Tick(130);  // the other path's timer runs out meanwhile
  }
}

TEST(ui_net_push_wait, AnUnsetKickWaitKeepsTheHandlersOwnWait) {
  VORN::SystemSettingDocument::ResetForTests();
  VORN::UINetPushUI pushUi;
  EXPECT_EQ(pushUi.UserKickWaitTime(), VORN::INetPushUI().UserKickWaitTime());
  EXPECT_GT(pushUi.UserKickWaitTime(), 0.0f);
}

// A move to another server's map, pushed outside the field: the run scene is
// asked for with the map; a map the table lacks asks for nothing.
TEST_F(ui_net_push_windows, AReconnectingMoveToAFieldMapAsksForTheRunSceneWithTheMap) {
  auto* maps = VORN::TableManager::mapBasicTable();
  ASSERT_NE(maps, nullptr);
  const std::string rows = R"([{"MAP_INDEX":20,"AREA_TYPE":"ZONE_FIELD","MAP_SOUND_INDEX":1}])";
  engine::TextAsset asset("rows", std::vector<uint8_t>(rows.begin(), rows.end()));
  ASSERT_TRUE(maps->Parse(&asset));
  auto* scenes = engine::GameObject::Create("SceneManager")->AddComponent<VORN::SceneManager>();
  ASSERT_EQ(VORN::SceneManager::inst(), scenes);
  VORN::NetPacket::sNetPositionT pos;
  pos.X = 5;
  pos.Z = 7;
  VORN::NetPacket::sNetServerInfoT server;
  pushUi.ReconnectMoveMap(777, pos, 1, server);
  Tick(3);
  EXPECT_TRUE(!scenes->curModeArgs() || scenes->curModeArgs()->empty()) << "no scene for a map the table lacks";
  pushUi.ReconnectMoveMap(20, pos, 1, server);
  Tick(3);
  ASSERT_TRUE(scenes->curModeArgs() && scenes->curModeArgs()->size() == 1);
  EXPECT_EQ(scenes->curModeArgs()->front().GetOr<int64_t>(-1), 20);
}

}  // namespace
}  // namespace uitest
