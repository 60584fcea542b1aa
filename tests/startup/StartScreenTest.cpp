// The start screen's title video, language choice, community page and
// device-id line, on the window manager.
#include <memory>
#include <string>
#include <vector>

#include "engine/SystemInfo.h"
#include "engine/VideoPlayer.h"
#include "engine/platform/ScriptedWebView.h"
#include "engine/ui/Screen.h"
#include "shell/ConfigManager.h"
#include "shell/GameMain.h"
#include "startup/UIPanel_DebugMode.h"
#include "startup/UIPanel_StartMain.h"
#include "startup/WebViewManager.h"
#include "tables/gen/cWebUrlTable.h"
#include "tests/startup/BarrackTestSupport.h"
#include "tests/tables/RecordFill.h"

namespace {

using VORN::UIDriver;
using VORN::UIPanel_StartMain;

// Drives UIPanel_StartMain through the window manager and reads back the widgets, language, fonts,
// screen size and clipboard it changes. A test first calls Open, which sets the device name and
// template overrides before the window is opened, then works the panel and ticks where the effect
// needs frames. CommunityPage adds a scripted web backend and a start-up screen size for the
// page's tests. Much of the state is static, so tests and TearDown put back what they changed. The
// scale test needs no fixture, and the device-id test exists in developer builds only.
class StartScreen : public barracktest::BarrackTest {
 protected:
  void SetUp() override {
    BarrackTest::SetUp();
    UIPanel_StartMain::RegisterTemplate();
  }
  // The overrides outlive the window: a caller that opens again with other values has to call
  // ClearOverrides in between. Each call also replaces the whole SystemInfo, so a value a test
  // wants to add must be set after Open.
  UIPanel_StartMain* Open(bool withVideo, const std::string& device = "Adreno (TM) 640") {
    engine::SystemInfo::Set({std::nullopt, device, std::nullopt, std::nullopt});
    if (withVideo) {
      engine::Templates::Override("UIPanel_StartMain", "videoPlayer", true);
      engine::Templates::Override("UIPanel_StartMain", "videoLength", 4.0f);
    }
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    return UIDriver::OpenWindow<UIPanel_StartMain>(std::nullopt, 10);
  }
  // A null component counts as not shown, so a negative check also passes when the component is
  // missing.
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
};

// The video plays where it can: not without a player and never on a "Mali"
// device, where the still picture shows and loading is done at once.
TEST_F(StartScreen, TheTitleVideoPlaysUnlessThereIsNoPlayerOrTheDeviceIsMali) {
  struct Case {
    const char* name;
    bool withVideo;
    const char* device;
    bool plays;
  };
  // Each row changes one thing: the second adds the player, the third keeps it and changes only
  // the device. A still picture in the third row can therefore only come from the device name.
  const Case cases[] = {{"no player", false, "Adreno (TM) 640", false},
                        {"player", true, "Adreno (TM) 640", true},
                        {"Mali", true, "Mali-G76", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIPanel_StartMain* panel = Open(c.withVideo, c.device);
    ASSERT_NE(panel, nullptr) << log;
    engine::VideoPlayer* player = panel->videoPlayer.Get();
    // The Mali row has a player that must stay idle, so its presence is compared with withVideo
    // and its playing with plays.
    EXPECT_EQ(player != nullptr, c.withVideo);
    EXPECT_EQ(Shown(panel->_rimgTitleVideo.Get()), c.plays);
    EXPECT_EQ(Shown(panel->_imgTitleVideo.Get()), !c.plays);
    EXPECT_EQ(player && player->isPlaying(), c.plays);
    EXPECT_TRUE(panel->isFinishLoad());
    if (player) {
      EXPECT_FALSE(player->hasTargetTexture());  // given back while loading
    }

    // Hiding stops the video; showing starts it again.
    panel->Hide();
    // With no player the expression is false, so the same check serves the first row.
    EXPECT_FALSE(player && player->isPlaying());
    if (c.plays) {
      EXPECT_FALSE(panel->isFinishLoad());
    }
    panel->Show();
    Tick(3);
    EXPECT_EQ(player && player->isPlaying(), c.plays);

    // The barrack's opening movie takes its place.
    panel->HideTitleVideo();
    EXPECT_FALSE(Shown(panel->_goTitleVideoRoot.Get()));
    // The root is hidden in every row, also where it held only the still picture; the player
    // component is switched off as well.
    if (player) {
      EXPECT_FALSE(player->enabled());
    }
    // The window is destroyed, not just hidden, and the overrides are cleared, so that the next
    // row opens a panel under its own settings alone.
    VORN::UIManager::DestroyWindow(&UIPanel_StartMain::StaticType());
    Tick(2);
    engine::Templates::ClearOverrides();
  }
}

TEST_F(StartScreen, TheLanguageDropdownSetsTheLanguageAndTheStoredChoiceIsRestored) {
  UIPanel_StartMain* panel = Open(false);
  ASSERT_NE(panel, nullptr) << log;
  auto* dropdown = panel->_drpLanguage.Get();
  ASSERT_NE(dropdown, nullptr);
  dropdown->AddOptions(std::vector<std::string>{"KO", "EN", "ID"});
  // The dropdown stays inactive in every stage.
  for (auto stage : {UIPanel_StartMain::eUiType::LOGIN, UIPanel_StartMain::eUiType::TITLE}) {
    panel->SetUI(stage);
    EXPECT_FALSE(Shown(dropdown));
  }

  // The texts follow the choice (the client state may hold one language of its own).
  dropdown->SetValue(static_cast<int>(VORN::eLanguageType::ID_ID));
  // The dropdown's value is the number of an eLanguageType, and the language follows SetValue at
  // once, without a tick.
  EXPECT_EQ(VORN::TableManager::languageType(), VORN::eLanguageType::ID_ID);

  // Nothing stored: nothing changes.
  panel->UpdateConfigLastSelectLanguage();
  EXPECT_EQ(VORN::TableManager::languageType(), VORN::eLanguageType::ID_ID);
  // The choice is stored as the enum's number in decimal text. It differs from the language now
  // set, so the restore has something to change.
  VORN::ConfigManager::SetString_Common(VORN::eConfigCategoryType::TEMP,
                                        VORN::eConfigKeyType::TEMP_LOCAL_LAST_SELECT_LANGUAGE,
                                        std::to_string(static_cast<int>(VORN::eLanguageType::EN_US)));
  panel->UpdateConfigLastSelectLanguage();
  // The restore has to move both the dropdown and the table language, or the two would disagree.
  EXPECT_EQ(dropdown->value(), static_cast<int>(VORN::eLanguageType::EN_US));
  EXPECT_EQ(VORN::TableManager::languageType(), VORN::eLanguageType::EN_US);
}

TEST_F(StartScreen, WaitsOnItsFlagsAndRedrawsItsLabelsInTheNewFont) {
  UIPanel_StartMain* panel = Open(false);
  ASSERT_NE(panel, nullptr) << log;
  // The wait objects are taken once and their predicates asked again after the flags change, so a
  // predicate has to read the live state and not a value from when it was made.
  const auto login = panel->WaitUntil_CompleteLogin();
  const auto characters = panel->WaitUntil_RecvCharacterList();
  const auto stored = panel->WaitUntil_HasLoginInfo();
  EXPECT_FALSE(login.predicate() || characters.predicate() || stored.predicate());
  panel->SetIsCompleteLogin(true);
  data->SetIsRecvBarrackInfo(true);
  VORN::ConfigManager::SetString_Common(VORN::eConfigCategoryType::PLATFORM, "LOGIN_ID", "id-1");
  EXPECT_TRUE(login.predicate() && characters.predicate() && stored.predicate());
#if VORN_DEVELOPER_BUILD
  // The test login overrules the stored id: LOGIN_ID is still set, yet the wait is no longer
  // fulfilled. The flag is static and is put back at once.
  VORN::UIPanel_DebugMode::UseTestLogin = true;
  EXPECT_FALSE(stored.predicate());
  VORN::UIPanel_DebugMode::UseTestLogin = false;
#endif

  // The font lives on this test's stack while curFontAsset is a static pointer to it, so the
  // pointer is cleared before the test ends.
  engine::Font chosen("Chosen");
  Arvelin::UIControl::curFontAsset = &chosen;
  auto* own = panel->_txtVersion.Get();
  auto* follows = panel->_txtServerName.Get();
  // Only this label is told to keep its font; the server name is left as it was, so the pair shows
  // both outcomes of one ChangeFontAsset call.
  own->SetIsKeepFontAsset(true);
  panel->ChangeFontAsset(panel->_btnExit.Get()->gameObject());
  EXPECT_EQ(follows->font(), &chosen);
  EXPECT_NE(own->font(), &chosen);
  Arvelin::UIControl::curFontAsset = nullptr;
}

// The backend records what the web view asks of it. The screen starts at 1200 x 540, half the
// start-up size of 2400 x 1080, so a switch to full size and a later scaling can both be told from
// the starting state.
class CommunityPage : public StartScreen {
 protected:
  void SetUp() override {
    StartScreen::SetUp();
    backend = std::make_shared<engine::ScriptedWebView>();
    engine::WebView::SetBackend(backend);
    engine::GameObject::Create("WebViewManager")->AddComponent<VORN::WebViewManager>();
    VORN::GameMain::originalScreenWidth = 2400;
    VORN::GameMain::originalScreenHeight = 1080;
    engine::Screen::SetResolution(1200, 540, true);
    VORN::TableManager::webUrlTable()->New();
  }
  void TearDown() override {
    // The backend and the start-up size are static and would otherwise reach the tests that run
    // next.
    engine::WebView::SetBackend(nullptr);
    VORN::GameMain::originalScreenWidth = 0;
    VORN::GameMain::originalScreenHeight = 0;
    StartScreen::TearDown();
  }
  std::shared_ptr<engine::ScriptedWebView> backend;
};

TEST_F(CommunityPage, OpensTheRegionsNoticePageAtFullResolutionThenTakesTheGraphicsOptionsScale) {
  // The two regions have different addresses, so the one loaded tells which column was read: with
  // ID_ID set it must be the one ending in /id.
  tabletest::Add(*VORN::TableManager::webUrlTable(), [](auto& r) {
    r.URLKEY = "URL_OFFICIAL_CAFE_NOTICE", r.KR = "https://cafe.example/kr", r.ID = "https://cafe.example/id";
  });
  data->SetLanguageType(VORN::eLanguageType::ID_ID);
  data->OptionData().SetConfigDataCategory(
      VORN::eOptionCategory::GRAPHIC_1, static_cast<int32_t>(VORN::eOptionGraphic_1::GRAPHIC_RESOLUTION_HIGH));
  UIPanel_StartMain* panel = Open(false);
  ASSERT_NE(panel, nullptr) << log;
  panel->SetUI(UIPanel_StartMain::eUiType::TITLE);
  panel->_btnOpenCommunity.Get()->gameObject()->SetActive(true);
  UIDriver::Press(panel, "_btnOpenCommunity");
  Tick(3);
  EXPECT_EQ(engine::Screen::width(), 2400);
  EXPECT_EQ(engine::Screen::height(), 1080);
  ASSERT_NE(VORN::WebViewManager::webView(), nullptr);
  EXPECT_TRUE(VORN::WebViewManager::webView()->EmbeddedToolbarShown);
  EXPECT_TRUE(VORN::WebViewManager::webView()->ShowSpinnerWhileLoading);
  std::vector<std::string> calls;
  // Frame updates are left out because only the order of loading and showing matters here; rfind
  // from position 0 tests whether the name begins the entry.
  for (const auto& c : backend->calls()) {
    if (c.rfind("UpdateFrame", 0) != 0) calls.push_back(c);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"Load https://cafe.example/id", "Show"}));

  backend->RequestClose(*VORN::WebViewManager::webView());
  Tick(3);
  EXPECT_TRUE(VORN::WebViewManager::IsWebViewClosed());
  EXPECT_EQ(engine::Screen::width(), 1800);  // 0.75 of the start-up size
  EXPECT_EQ(engine::Screen::height(), 810);
}

TEST_F(CommunityPage, WithoutAnAddressNothingOpens) {
  UIPanel_StartMain* panel = Open(false);
  ASSERT_NE(panel, nullptr) << log;
  // The routine is started directly, without the button. No row was added to the address table, so
  // it must end before it touches the screen size, which stays at 1200.
  panel->StartRoutine(panel->OpenCommunityWebView());
  Tick(3);
  EXPECT_TRUE(VORN::WebViewManager::IsWebViewClosed());
  EXPECT_TRUE(backend->calls().empty());
  EXPECT_EQ(engine::Screen::width(), 1200);
}

TEST(StartScreenScale, TheHighestResolutionFlagSetGivesTheScale) {
  using G = VORN::eOptionGraphic_1;
  // The options are bits that may be set together, and the higher one wins: NORMAL with LOW gives
  // 0.5, not 0.35. No flag at all gives full scale, like BEST.
  const std::pair<int32_t, float> cases[] = {
      {0, 1.0f},
      {static_cast<int32_t>(G::GRAPHIC_RESOLUTION_LOW), 0.35f},
      {static_cast<int32_t>(G::GRAPHIC_RESOLUTION_NORMAL) | static_cast<int32_t>(G::GRAPHIC_RESOLUTION_LOW), 0.5f},
      {static_cast<int32_t>(G::GRAPHIC_RESOLUTION_HIGH) | static_cast<int32_t>(G::GRAPHIC_RESOLUTION_LOW), 0.75f},
      {static_cast<int32_t>(G::GRAPHIC_RESOLUTION_BEST), 1.0f},
  };
  for (const auto& [flags, scale] : cases) EXPECT_FLOAT_EQ(UIPanel_StartMain::ResolutionScale(flags), scale) << flags;
}

#if VORN_DEVELOPER_BUILD
TEST_F(StartScreen, TheDeviceIdLineShowsHidesAndCopiesTheDeviceId) {
  UIPanel_StartMain* panel = Open(false);
  ASSERT_NE(panel, nullptr) << log;
  // This has to follow Open, which sets a SystemInfo without a device id and would replace an
  // earlier one.
  engine::SystemInfo::Set({std::string("dev-4711"), std::nullopt, std::nullopt, std::nullopt});
  auto* uid = panel->_devUid.Get()->gameObject()->GetComponent<VORN::UIEntry_LoginUid>();
  ASSERT_NE(uid, nullptr);
  EXPECT_FALSE(Shown(panel->_devUid.Get()));  // hidden in every stage
  panel->_devUid.Get()->gameObject()->SetActive(true);
  Tick(2);  // its buttons are bound once it has started
  UIDriver::Press(uid, "_btnShow");
  EXPECT_EQ(uid->_txtUid.Get()->text(), "dev-4711");
  EXPECT_TRUE(Shown(uid->_goUid.Get()));
  // The show button gives way to the id line and comes back when the line is hidden.
  EXPECT_FALSE(Shown(uid->_btnShow.Get()));
  Tick(30);  // the buttons' click interval
  UIDriver::Press(uid, "_btnCopy");
  EXPECT_EQ(engine::Clipboard::text(), "dev-4711");
  Tick(30);
  UIDriver::Press(uid, "_btnHide");
  EXPECT_FALSE(Shown(uid->_goUid.Get()));
  EXPECT_TRUE(Shown(uid->_btnShow.Get()));
}
#endif

}  // namespace
