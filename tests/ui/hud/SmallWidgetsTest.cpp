// The guide button's pages (only the build's https hosts), the gained-
// experience label's return and the developer entry that removes itself.
#include <gmock/gmock.h>

#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "shell/BuildSettingDocument.h"
#include "shell/UpdateManager.h"
#include "support/HudFixture.h"
#include "tables/gen/cWebUrlTable.h"
#include "ui/hud/panel/HudSmallWidgets.h"

namespace hudtest {
namespace {

namespace gw = VORN::guideweb;

// The host has to equal a listed one as a whole, in any letter case. Looking for the name
// somewhere in the address would let through the cases that carry it in the path, as the start of
// a longer host or before an @. A port that is not all digits, a space or a backslash also refuses
// the address.
TEST(hud_widgets_rules, OnlyHttpsPagesOfTheBuildsHostsAreGuidePages) {
  const std::vector<std::string> hosts = {"guide.vorn.example", "help.vorn.example"};
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://guide.vorn.example/page?id=1", true},
      {"HTTPS://Guide.Vorn.Example", true},
      {"https://help.vorn.example:443/x#top", true},
      {"http://guide.vorn.example/page", false},
      {"https://evil.example/guide.vorn.example", false},
      {"https://guide.vorn.example.evil.example/", false},
      {"https://guide.vorn.example@evil.example/", false},
      {"https://guide.vorn.example:80a/", false},
      {"https:///page", false},
      {"https://", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://guide.vorn.example/a b", false},
      {"https://guide.vorn.example\\@evil.example", false},
  };
  for (const auto& c : cases) EXPECT_EQ(gw::IsAllowedGuideUrl(c.url, hosts), c.allowed) << c.url;
  // An empty host list allows no page at all, not every page.
  EXPECT_FALSE(gw::IsAllowedGuideUrl("https://guide.vorn.example/", {}));
}

class hud_widgets : public HudFixture {
 protected:
  void SeedTables() override {
    // One row for each outcome: an allowed host, another host and no address. GUIDE_MISSING has no
    // row, for the button whose key is not found. KR and ID agree, so it does not matter which of
    // the two is read.
    SeedTable(VORN::TableManager::webUrlTable(), R"([
      {"URLKEY":"GUIDE_OK","KR":"https://guide.vorn.example/start","ID":"https://guide.vorn.example/start"},
      {"URLKEY":"GUIDE_ELSEWHERE","KR":"https://elsewhere.example/start","ID":"https://elsewhere.example/start"},
      {"URLKEY":"GUIDE_EMPTY","KR":"","ID":""}])");
  }
  void SetUp() override {
    HudFixture::SetUp();
    engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
    VORN::BuildSettingDocument::ResetForTests();
    // The settings are one shared instance, so TearDown resets them or this host would stay listed
    // for later tests.
    VORN::BuildSettingDocument::inst()._guideWebHosts = {"guide.vorn.example"};
    // Pages are recorded instead of opened. The lambda holds the fixture pointer, so TearDown
    // removes it.
    gw::SetOpener([this](const std::string& url) { opened.push_back(url); });
  }
  void TearDown() override {
    gw::SetOpener(nullptr);
    VORN::BuildSettingDocument::ResetForTests();
    HudFixture::TearDown();
  }
  void Press(const std::string& key) {
    engine::GameObject* go = engine::GameObject::Create("Guide" + key);
    auto* button = go->AddComponent<Arvelin::UIButton>();
    auto* entry = go->AddComponent<VORN::UIEntry_OpenWebviewButton>();
    entry->_webUrlKey = key;
    // The new components get a frame to start up before the click is sent.
    Tick();
    button->onClick().Invoke();
    Tick();
  }
  std::vector<std::string> opened;
};

TEST_F(hud_widgets, AGuideButtonOpensOnlyAnAllowedPageOfTheTable) {
  Press("GUIDE_MISSING");
  Press("GUIDE_EMPTY");
  EXPECT_TRUE(opened.empty());
  Press("GUIDE_ELSEWHERE");
  EXPECT_TRUE(opened.empty());
  // A refused host is reported with its key, so a bad table row can be found from the log.
  EXPECT_GE(CountErrors("GUIDE_ELSEWHERE"), 1u);
  Press("GUIDE_OK");
  EXPECT_THAT(opened, ::testing::ElementsAre("https://guide.vorn.example/start"));
}

// Each Setup starts the two seconds again. The first would have ended at 2.0, but the second call
// at 1.5 moves the end to 3.5, so there is no return at 3.0 and one at 3.6.
TEST_F(hud_widgets, AnExpLabelSetUpTwiceReturnsOnceTwoSecondsAfterTheLastAndNoneWithoutAnAction) {
  auto* slot = engine::GameObject::Create("Exp")->AddComponent<VORN::UISlot_ExpLook>();
  slot->_txtExp = engine::GameObject::Create("Txt")->AddComponent<engine::Text>();
  int returns = 0;
  VORN::UISlot_ExpLook::ReturnAct act = [&returns](VORN::UISlot_ExpLook*) { ++returns; };
  slot->Setup(engine::AnyList{engine::Any(int64_t{1500}), engine::Any(act)});
  EXPECT_EQ(slot->_txtExp->text(), "1500");
  Advance(1.5f);
  slot->Setup(engine::AnyList{engine::Any(int64_t{20}), engine::Any(act)});
  Advance(1.5f);
  EXPECT_EQ(returns, 0);
  Advance(0.6f);
  EXPECT_EQ(returns, 1);
  Advance(3.0f);
  EXPECT_EQ(returns, 1);
  // With no action in the list there is nothing to call, so the count stays at 1 after the time
  // has run out.
  slot->Setup(engine::AnyList{engine::Any(int64_t{5})});
  Advance(3.0f);
  EXPECT_EQ(returns, 1);
}

TEST_F(hud_widgets, TheDeveloperEntryRemovesItself) {
  // The Ref turns false once its object is destroyed, which a plain pointer could not show.
  engine::Ref<engine::GameObject> go(engine::GameObject::Create("Cheat"));
  go->AddComponent<VORN::UIEntry_Cheat>();
  Tick();
  EXPECT_FALSE(go);
}

}  // namespace
}  // namespace hudtest
