// The init panel's logos: which are shown for the country mask, in what
// order, for how long, and what follows the last one.
#include "shell/ConfigManager.h"
#include "startup/UIPanel_InitMain.h"
#include "engine/platform/WebView.h"
#include "shell/Consts.h"
#include "startup/UIPopup_TermsOfService.h"
#include "startup/WebViewManager.h"
#include "tests/startup/BarrackTestSupport.h"

namespace {

using VORN::eShowCountryType;
using VORN::sLogoInfo;
using VORN::UIPanel_InitMain;

// Fixture that opens the init panel and counts frames while its logos play. The panel's end
// callback notes the frame in endedAt, where -1 means not ended yet.
class InitLogos : public barracktest::BarrackTest {
 protected:
  void SetUp() override {
    BarrackTest::SetUp();
    VORN::RegisterWindowTemplate<UIPanel_InitMain>();
    VORN::RegisterWindowTemplate<VORN::UIPopup_TermsOfService>();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    panel = VORN::UIDriver::OpenWindow<UIPanel_InitMain>(std::nullopt, 10);
    // A fatal failure in SetUp keeps the test body from running, so the tests use the panel
    // without checking it again.
    ASSERT_NE(panel, nullptr) << log;
    panel->onLogosEnd = [this] { endedAt = frames; };
  }
  // The logo holds only a raw pointer; the fixture owns the sprite. Each sprite sits behind its
  // own unique_ptr, so earlier pointers stay valid when the vector grows.
  sLogoInfo Logo(const char* name, eShowCountryType mask, int order, float duration = 0.5f, bool sprite = true) {
    sLogoInfo l;
    l.ShowCountryType = mask;
    l.Order = order;
    l.LogoDuration = duration;
    if (sprite) sprites.push_back(std::make_unique<engine::Sprite>(name, "Logos"));
    if (sprite) l.LogoSprite = sprites.back().get();
    return l;
  }
  // Runs until the logos end; the sprites shown, in order, without repeats.
  std::vector<std::string> Play(int limit = 2000) {
    // Play restarts the frame count but not endedAt. If the logos have already ended it returns an
    // empty list at once, so a test that waits for a second ending must first set endedAt back to
    // -1.
    std::vector<std::string> shown;
    // Each frame's picture as it stands when the frame is drawn.
    for (frames = 0; frames < limit && endedAt < 0; ++frames) {
      const auto* s = panel->_imgLogo.Get()->sprite();
      // A fully transparent logo does not count as shown, and a sprite is added only when it
      // differs from the last one, so many frames of one logo give one entry.
      if (s && panel->_imgLogo.Get()->color().a > 0 && (shown.empty() || shown.back() != s->name()))
        shown.push_back(s->name());
      Tick();
    }
    return shown;
  }

  UIPanel_InitMain* panel = nullptr;
  std::vector<std::unique_ptr<engine::Sprite>> sprites;
  int frames = 0;
  int endedAt = -1;
};

TEST_F(InitLogos, OnlyLogosOfTheCountryMaskWithASpriteShowByOrder) {
  panel->_waitFadeInOutTime = 0.5f;
  // "none" and "nosprite" have the lowest order and would come first if they were not filtered
  // out. "id-tw" has two bits set and still shows, so one matching bit is enough. What is left
  // plays in order 2, 3, 5, not in list order.
  panel->_logoInfos = {Logo("all", eShowCountryType::ALL, 3), Logo("kr", eShowCountryType::KR, 1),
                       Logo("none", eShowCountryType::NONE, 0), Logo("nosprite", eShowCountryType::ALL, 0, 1, false),
                       Logo("id", eShowCountryType::ID, 2),
                       Logo("id-tw", static_cast<eShowCountryType>(16 | 4), 5)};
  panel->StartLogo();
  EXPECT_EQ(Play(), (std::vector<std::string>{"id", "all", "id-tw"}));
  ASSERT_GE(endedAt, 0);
  // Three logos of 0.5 s of fades and 0.5 s held each: about 3 s.
  EXPECT_NEAR(endedAt / 60.0, 3.0, 0.2);
}

TEST_F(InitLogos, WithNothingToShowTheStartSceneFollowsAtOnce) {
  panel->_logoInfos = {Logo("kr", eShowCountryType::KR, 1), Logo("th", eShowCountryType::TH, 2)};
  panel->StartLogo();
  // The callback ran before Play counted a frame, so it noted 0 and not -1.
  EXPECT_EQ(endedAt, 0) << "ended within StartLogo itself";
  EXPECT_TRUE(Play(5).empty());
}

TEST_F(InitLogos, AZeroDurationFlashesWithoutHold) {
  // A fade time of 5 seconds would take hundreds of frames. Ending within 3 shows that a zero
  // duration skips the fades as well as the hold.
  panel->_waitFadeInOutTime = 5.0f;
  panel->_logoInfos = {Logo("flash", eShowCountryType::ALL, 0, 0.0f)};
  panel->StartLogo();
  EXPECT_EQ(Play(), (std::vector<std::string>{"flash"}));
  EXPECT_LE(endedAt, 3);
}

TEST_F(InitLogos, TheTermsGoOnOnlyWithBothAgreementsAndElseShowTheLogosAgain) {
  using VORN::ConfigManager;
  using Category = VORN::eConfigCategoryType;
  const auto key = VORN::eConfigKeyType::PLAY_START_AGREE_TERMS_OF_SERVICE;
  panel->_logoInfos = {Logo("all", eShowCountryType::ALL, 0)};
  auto* terms = VORN::UIDriver::OpenWindow<VORN::UIPopup_TermsOfService>(std::nullopt, 10);
  ASSERT_NE(terms, nullptr) << log;
  bool agreed = false;
  terms->onAgreed = [&agreed] { agreed = true; };

  // Only one of the two agreements is switched on, so confirming must neither store anything nor
  // report an agreement.
  VORN::UIDriver::Toggle(terms, "_applicationUsingAgreeToggle");
  VORN::UIDriver::Press(terms, "_confirmAndNext");
  Tick(3);
  EXPECT_FALSE(agreed);
  EXPECT_FALSE(ConfigManager::HasKey_Common(Category::PLAY, key)) << "nothing stored";
  // StartLogo is not called in this test, so the logo seen here was started by the refused
  // confirmation.
  EXPECT_EQ(Play(), (std::vector<std::string>{"all"})) << "the logos again";

  terms = VORN::UIDriver::OpenWindow<VORN::UIPopup_TermsOfService>(std::nullopt, 10);
  ASSERT_NE(terms, nullptr);
  // One press switches both agreements on, and confirming then stores 1 under the key that was
  // absent before.
  VORN::UIDriver::Press(terms, "_allAgree");
  EXPECT_TRUE(terms->_applicationUsingAgreeToggle.Get()->isOn() && terms->_informationAgreeToggle.Get()->isOn());
  VORN::UIDriver::Press(terms, "_confirmAndNext");
  EXPECT_TRUE(agreed);
  EXPECT_EQ(ConfigManager::GetInt_Common(Category::PLAY, key), 1);
}

// The terms in the web view: the page stays until the player closes it, and
// the logos come again after; with the agreement stored, the start scene.
TEST_F(InitLogos, TheWebViewTermsWaitForThePlayersCloseThenShowTheLogosAgain) {
  // The manager component has to exist before the routine starts, because the terms page is shown
  // through it.
  engine::GameObject::Create("WebViewManager")->AddComponent<VORN::WebViewManager>();
  panel->_logoInfos = {Logo("all", eShowCountryType::ALL, 0)};
  panel->StartRoutine(panel->ShowTermsOfService());
  Tick(30);
  engine::WebView* view = VORN::WebViewManager::webView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isShown());
  EXPECT_EQ(view->url(), VORN::Consts::KORDEN_ON_TERMS_OF_SERVICE);
  EXPECT_EQ(endedAt, -1);
  EXPECT_FALSE(panel->_imgLogo.Get()->gameObject()->activeSelf()) << "no logo while the page is read";
  // Stands in for the player closing the page; until then the routine waits and endedAt stays -1.
  ASSERT_TRUE(view->ReportCloseRequest());
  EXPECT_TRUE(VORN::WebViewManager::IsWebViewClosed());
  EXPECT_EQ(Play(), (std::vector<std::string>{"all"}));

  // Play left the frame of the first ending here, so it is cleared to make the second ending
  // visible.
  endedAt = -1;
  panel->_isAgreeTerms = true;
  // A web view is opened beforehand, so the last check shows that the agreed path leaves none
  // open.
  VORN::WebViewManager::CreateFullScreenWebView(false, false, VORN::WebViewManager::DefaultToolBarOption);
  panel->StartRoutine(panel->ShowTermsOfService());
  Tick(2);
  EXPECT_GE(endedAt, 0) << "the start scene";
  EXPECT_TRUE(VORN::WebViewManager::IsWebViewClosed());
}

}  // namespace
