// The draw result entries as the draw window drives them: tiles with their
// counts, new marks and effect colours, the reveal card, the show-all run
// and the waits that end by themselves.
#include <gmock/gmock.h>

#include "engine/AssetCatalogue.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "messages/common/Records_generated.h"
#include "state/NonItems.h"
#include "state/cInventoryData.h"
#include "support/HudFixture.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "ui/hud/draw/UIEntry_GachaReward.h"
#include "ui/hud/draw/UIPanel_GachaCutScene.h"

namespace hudtest {
namespace {

using VORN::RecruitItemInfo;

// The draw window as the entries reach it.
class DrawWindowSpy final : public VORN::IGachaCutSceneWindow {
 public:
  // Each call is kept as a short string in call order, so a test can compare the whole
  // conversation with the window. The second word is the active flag and the third tells a single
  // reveal ("step") from the final grid ("result").
  void ActiveConfirmBtn(bool active, bool result) override {
    calls.push_back(std::string("confirm ") + (active ? "on " : "off ") + (result ? "result" : "step"));
  }
  void HasCharItem(bool has) override { calls.push_back(has ? "has char" : "no char"); }
  bool IsPlayCharCutScene() const override { return playing; }
  void ShowCharCutScene(int64_t orgIdx) override {
    calls.push_back("cut scene " + std::to_string(orgIdx));
    // Nothing in the spy sets this back, so a cut scene goes on until the test clears the flag
    // itself or the entry gives up waiting.
    playing = true;
  }
  void ActiveGachaCutSceneBG(bool active) override { calls.push_back(active ? "bg on" : "bg off"); }
  // The entries get the live dictionary, not a copy. Tiles take their drawn amounts out of it
  // during set-up, and the tests read the remainder afterwards.
  runtime::Dictionary<int64_t, int64_t>& OverlapItemDic() override { return overlap; }
  int32_t TimerSec() const override { return 5; }

  std::vector<std::string> calls;
  bool playing = false;
  runtime::Dictionary<int64_t, int64_t> overlap;
};

class hud_draw : public HudFixture {
 protected:
  void RegisterTemplates() override {
    engine::AssetCatalogue::RegisterTemplate("PC_Hero2", [](engine::GameObject& root) { root.AddComponent<VORN::PlayerPawn>(); });
  }
  // The rows form a chain: the item's function value names the hero, the hero names its costume,
  // and the costume names the mesh and the pawn template. Item 901 thus leads to hero 2, costume
  // 20 and "PC_Hero2", while item 902 leads to hero 3, which has a cut scene key instead. A
  // changed index in one table must be changed in the tables that refer to it.
  void SeedTables() override {
    using TM = VORN::TableManager;
    // 900..903: hero completions of grades 3..6; 910: a piece of hero 2.
    SeedTable(TM::itemBasicTable(), R"([
      {"ITEM_INDEX":900,"ITEM_TYPE_02":"CHAR_COMPLETION","ITEM_GRADE_TYPE":"RARE"},
      {"ITEM_INDEX":901,"ITEM_TYPE_02":"CHAR_COMPLETION","ITEM_GRADE_TYPE":"EPIC"},
      {"ITEM_INDEX":902,"ITEM_TYPE_02":"CHAR_COMPLETION","ITEM_GRADE_TYPE":"LEGENDARY"},
      {"ITEM_INDEX":903,"ITEM_TYPE_02":"CHAR_COMPLETION","ITEM_GRADE_TYPE":"MYTHIC"},
      {"ITEM_INDEX":910,"ITEM_GRADE_TYPE":"NORMAL"}])");
    SeedTable(TM::itemFunctionTable(), R"([
      {"ITEM_INDEX":900,"ITEM_FUNCTION_VALUE_01":1},{"ITEM_INDEX":901,"ITEM_FUNCTION_VALUE_01":2},
      {"ITEM_INDEX":902,"ITEM_FUNCTION_VALUE_01":3},{"ITEM_INDEX":903,"ITEM_FUNCTION_VALUE_01":4},
      {"ITEM_INDEX":910,"ITEM_FUNCTION_VALUE_01":2}])");
    // Hero 2's model: costume 20, mesh "Hero2", made from the template "PC_Hero2".
    SeedTable(TM::characterBasicTable(), R"([{"CHARACTER_INDEX":2,"CLO_COSTUME_INDEX":20}])");
    SeedTable(TM::costumeBasicTable(), R"([{"COSTUME_INDEX":20,"CHARACTER_INDEX":2,"MESH_ASSETKEY_01":"MESH_2",
      "PAWN_NAME_01":"PC_Hero2"}])");
    SeedTable(TM::assetTable(), R"([{"ASSETKEY":"MESH_2","ASSET_NAME":"Hero2"}])");
    SeedTable(TM::characterLevelTable(), R"([{"CHARACTER_INDEX":2,"TIER_TYPE":"NOVICE"}])");
    // Hero 3 has its own cut scene (padded with white space), hero 2 only blanks.
    SeedTable(TM::characterResourceTable(), "[{\"CHARACTER_INDEX\":2,\"GACHA_MAP_ASSETKEY\":\" \\u00a0\\u3000\"},"
                                            "{\"CHARACTER_INDEX\":3,\"GACHA_MAP_ASSETKEY\":\" MAP_3 \"}]");
  }
  void SetUp() override {
    HudFixture::SetUp();
    auto* asset = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_GachaReward"));
    ASSERT_NE(asset, nullptr);
    // The tests work on an instance and leave the loaded asset as it is, so one test's changes do
    // not reach the next through the catalogue. The window is set before the first frame because
    // the entry reports to it from then on.
    reward = engine::GameObject::Instantiate(asset)->GetComponent<VORN::UIEntry_GachaReward>();
    ASSERT_TRUE(reward && reward->_recruitCharItemArr.size() >= 3u);
    reward->SetWindow(&window);
    Tick();
  }
  VORN::UIEntry_GachaItemData* Tile(size_t i) const { return reward->_recruitCharItemArr[i].Get(); }
  DrawWindowSpy window;
  engine::Ref<VORN::UIEntry_GachaReward> reward;
};

// EffectColor gives an optional: rare and epic have a start colour, legendary and mythic have
// none, and an empty result is a valid answer. A grade of NONE is fully transparent instead of
// falling back to white. TrimSpace works on UTF-8, so it must remove multi-byte blanks such as the
// no-break and the ideographic space as whole characters, and text made only of blanks becomes
// empty.
TEST_F(hud_draw, GradeColoursEffectsAndTheWhiteSpaceOfTheCutSceneKey) {
  using G = VORN::eNetGradeType;
  struct Row {
    G grade;
    const char* html;
  };
  for (const Row& r : {Row{G::NORMAL, "FFFFFF"}, Row{G::MAGIC, "69AF50"}, Row{G::RARE, "5A96E6"},
                       Row{G::EPIC, "D7A0FF"}, Row{G::LEGENDARY, "FAC337"}, Row{G::MYTHIC, "F07319"}})
    EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGB(VORN::drawresult::FindGradeColor(r.grade)), r.html);
  EXPECT_EQ(VORN::drawresult::FindGradeColor(G::NONE).a, 0.0f);
  EXPECT_EQ(VORN::drawresult::EffectColor(G::RARE), engine::Color(0, 0, 1, 1));
  EXPECT_EQ(VORN::drawresult::EffectColor(G::EPIC), engine::Color(1, 0, 1, 1));
  EXPECT_FALSE(VORN::drawresult::EffectColor(G::LEGENDARY));
  EXPECT_FALSE(VORN::drawresult::EffectColor(G::MYTHIC));
  EXPECT_EQ(VORN::drawresult::TrimSpace(" \xC2\xA0\xE3\x80\x80MAP\xE2\x80\x83 "), "MAP");
  EXPECT_EQ(VORN::drawresult::TrimSpace("\xC2\xA0\xE3\x80\x80"), "");
}

TEST_F(hud_draw, TheSameItemDrawnThreeTimesShowsARisingCountAndAnUnheldOneTheNewMark) {
  // Three draws of 910, two each, already credited: 6 held, 6 still unrevealed.
  auto good = dm->inventoryData().GetNonInvenItem(910);
  ASSERT_NE(good, nullptr);
  good->SetCount(6, 0);
  ASSERT_EQ(dm->inventoryData().GetNonInvenItemCnt(910), 6);
  // The dictionary holds what is credited but not yet shown. Each tile takes its own 2 out and
  // shows held minus remaining: 6 - 4 = 2, then 6 - 2 = 4, then 6 - 0 = 6. The tiles must
  // therefore be set up in draw order, and the entry ends at 0.
  window.overlap.Set(int64_t{910}, int64_t{6});
  for (size_t i = 0; i < 3; ++i) Tile(i)->ItemSetup(nullptr, RecruitItemInfo{910, 910, 2}, VORN::drawresult::kGaugeMax);
  std::vector<std::string> gauges;
  for (size_t i = 0; i < 3; ++i) gauges.push_back(Tile(i)->_gaugeTxt->text());
  EXPECT_THAT(gauges, ::testing::ElementsAre("2/10", "4/10", "6/10"));
  EXPECT_FLOAT_EQ(Tile(2)->_pieceGauge->value(), 0.6f);
  EXPECT_EQ(Tile(0)->_getCharCnt->text(), "2");
  EXPECT_FALSE(Tile(0)->_newMark->enabled());
  EXPECT_EQ(*window.overlap.Find(910), 0);
  // An item the player holds none of: the new mark.
  Tile(3)->ItemSetup(nullptr, RecruitItemInfo{900, 900, 1}, VORN::drawresult::kGaugeMax);
  EXPECT_TRUE(Tile(3)->_newMark->enabled());
  EXPECT_EQ(Tile(3)->_gaugeTxt->text(), "0/10");
}

// One tile is reused for all three grades. The legendary row comes last, so it also proves that an
// effect left on by the epic row is switched off again when the grade has no start colour.
TEST_F(hud_draw, TileEffectsTakeTheGradesStartColour) {
  for (auto [org, want] : {std::pair{int64_t{900}, std::optional<engine::Color>(engine::Color(0, 0, 1, 1))},
                           std::pair{int64_t{901}, std::optional<engine::Color>(engine::Color(1, 0, 1, 1))},
                           std::pair{int64_t{902}, std::optional<engine::Color>()}}) {
    VORN::UIEntry_GachaItemData* tile = Tile(0);
    tile->gameObject()->SetActive(true);
    tile->Setup(engine::AnyList{engine::Any(RecruitItemInfo{org, org, 1}), engine::Any(true), engine::Any(false)});
    Tick(5);
    ASSERT_TRUE(tile->_iconEfc);
    EXPECT_EQ(tile->_iconEfc->gameObject()->activeSelf(), want.has_value()) << org;
    if (want) { EXPECT_EQ(tile->_iconEfc->startColor(), *want) << org; }
  }
}

// Of the three results only the epic and the legendary hero are revealed, since the rare one goes
// straight to the grid. Hero 2 has a blank cut scene key and gets a reveal that waits for a close,
// while hero 3 plays its cut scene first.
TEST_F(hud_draw, ShowAllRevealsEpicHeroesOneByOneAndAnUnclosedRevealEndsAfterTheWindowsCountDownAndMore) {
  reward->Show();
  const std::vector<RecruitItemInfo> results{{900, 900, 1}, {901, 901, 1}, {902, 902, 1}};
  reward->Setup(engine::AnyList{engine::Any(results), engine::Any(int32_t{0}), engine::Any(int32_t{3}),
                                engine::Any(engine::Ref<engine::Transform>())});
  Tick(3);
  // The epic hero (no cut scene of its own) waits for the player.
  EXPECT_EQ(reward->CurRewardCharIdx(), 2);
  EXPECT_THAT(window.calls, ::testing::ElementsAre("has char"));
  reward->HideRewardChar(false);
  Advance(0.3f);
  // The legendary one plays its own cut scene, which never reports its end.
  EXPECT_THAT(window.calls, ::testing::Contains("cut scene 902"));
  EXPECT_FALSE(reward->IsResult());
  // The spy keeps reporting a playing cut scene, so only time-outs can carry the run on. The
  // advances add up to 26 s: no grid after 10.5 s or 21 s, but one by 26 s. The cut scene's wait
  // and the reveal's wait thus follow one another and do not run side by side.
  Advance(10.5f);
  EXPECT_FALSE(reward->IsResult()) << "then the reveal waits for a close";
  Advance(10.5f);
  EXPECT_FALSE(reward->IsResult()) << "longer than the window's count-down of 5 s";
  Advance(5.0f);
  EXPECT_TRUE(reward->IsResult()) << "nobody closed it: the grid shows after the time-out";
  // Each reveal's clip lets the window confirm (the first one's still plays
  // after its close).
  EXPECT_THAT(window.calls, ::testing::ElementsAre("has char", "cut scene 902", "confirm on step", "confirm on step",
                                                   "confirm on result", "no char"));
  Tick(5);
  // Tiles beyond the number of results must be off, otherwise the grid would show empty places or
  // those of an earlier draw.
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Tile(i)->gameObject()->activeSelf()) << i;
  EXPECT_FALSE(Tile(3)->gameObject()->activeSelf());
  EXPECT_TRUE(reward->_resultBG->enabled());
}

// The draw window opened from the boot's template: a reveal nobody closes
// ends when the window's own count-down presses next, here longer than the
// reveal's other waits, and not before.
TEST_F(hud_draw, TheWindowsCountDownClosesARevealNobodyClosesAndNothingShorterDoes) {
  constexpr int32_t kTimerSec = 15;
  // The value has to be in place before the window is opened, because the panel takes it from the
  // template when it is made.
  engine::Templates::Override("UIPanel_GachaCutScene", "timerSec", engine::Any(kTimerSec));
  VORN::UIManager::OpenWindow<VORN::UIPanel_GachaCutScene>();
  VORN::UIPanel_GachaCutScene* panel = nullptr;
  // Opening takes some frames, so the panel is polled for up to 30 of them. The loop ends as soon
  // as it is there, and the assertion below reports a window that did not come.
  for (int i = 0; i < 30 && !panel; ++i) {
    Tick();
    panel = VORN::UIManager::GetWindow<VORN::UIPanel_GachaCutScene>();
  }
  ASSERT_TRUE(panel && panel->GachaReward() && panel->_timerTxt && panel->_btnRecruitClose);
  EXPECT_EQ(panel->TimerSec(), kTimerSec);
  VORN::UIEntry_GachaReward* shown = panel->GachaReward();
  shown->Show();
  const std::vector<RecruitItemInfo> results{{901, 901, 1}, {900, 900, 1}};
  engine::Transform* anchor = engine::GameObject::Create("Anchor")->transform();
  shown->Setup(engine::AnyList{engine::Any(results), engine::Any(int32_t{0}), engine::Any(int32_t{2}),
                               engine::Any(engine::Ref<engine::Transform>(anchor))});
  // Stopping at the first frame of the count-down fixes its start to within a frame. The times
  // below are measured from here, whatever the loading and the clip took.
  for (int i = 0; i < 120 && !panel->IsCountingDown(); ++i) Tick();
  ASSERT_TRUE(panel->IsCountingDown()) << "the reveal clip confirms";
  EXPECT_TRUE(panel->HasCharItem());
  EXPECT_TRUE(panel->_btnRecruitClose->gameObject()->activeSelf());
  EXPECT_EQ(panel->_timerTxt->text(), "(15)");
  // After 14.5 of 15 seconds half a second is left and the text says "(1)", so the label rounds
  // up. It reaches "(0)" only when the time has really run out, which is also the moment next is
  // pressed.
  Advance(kTimerSec - 0.5f);
  EXPECT_FALSE(shown->IsResult()) << "the count-down still runs";
  EXPECT_EQ(panel->_timerTxt->text(), "(1)");
  Advance(1.0f);
  EXPECT_FALSE(panel->IsCountingDown());
  EXPECT_EQ(panel->_timerTxt->text(), "(0)");
  Tick(10);
  EXPECT_TRUE(shown->IsResult()) << "next pressed at 0: the grid";
  EXPECT_FALSE(panel->HasCharItem());
  // The override was set through a static call and not on the panel, so closing the window would
  // not undo it. Clearing it gives the tests that follow the template's own value again.
  engine::Templates::ClearOverrides();
}

// The draw window from the boot's template, in each of its states: every
// button it shows takes a tap at its centre, and a tap on the results in the
// middle of the screen reaches the screen button beneath them.
TEST_F(hud_draw, EachShownButtonOfTheDrawWindowTakesATapAndTheResultsLetOneThroughToTheScreen) {
  VORN::UIManager::OpenWindow<VORN::UIPanel_GachaCutScene>(engine::AnyList{engine::Any(int32_t{2})});
  VORN::UIPanel_GachaCutScene* panel = nullptr;
  for (int i = 0; i < 30 && !panel; ++i) {
    Tick();
    panel = VORN::UIManager::GetWindow<VORN::UIPanel_GachaCutScene>();
  }
  ASSERT_TRUE(panel && panel->GachaReward() && panel->_background && panel->_btnSkip);
  VORN::UIEntry_GachaReward* shown = panel->GachaReward();
  // LandingOf reports the topmost object at a target's centre and whether the tap gets to the
  // target. Buttons need only be reached, but at the middle of the screen the background itself
  // must be on top, so a result graphic that catches taps there fails. A failed ASSERT leaves only
  // this lambda, and the test goes on to the next state.
  const auto check = [&](const char* state, std::vector<engine::Component*> buttons) {
    SCOPED_TRACE(state);
    for (engine::Component* button : buttons) {
      ASSERT_TRUE(button && button->gameObject()->activeInHierarchy()) << "shown";
      const auto landing = engine::UITestDriver::LandingOf(button->gameObject());
      EXPECT_TRUE(landing.reaches) << engine::UITestDriver::PathOf(button->gameObject()) << " under "
                                   << engine::UITestDriver::PathOf(landing.top);
    }
    const auto middle = engine::UITestDriver::LandingOf(panel->_background->gameObject());
    EXPECT_EQ(middle.top, panel->_background->gameObject()) << engine::UITestDriver::PathOf(middle.top);
  };
  check("opened", {panel->_btnSkip.Get()});
  shown->Show();
  // The clip's event, due within these 0.6 s, makes the window show its close button. Checking
  // earlier would find the button still hidden.
  shown->RewardAnimPlay();
  Advance(0.6f);
  ASSERT_TRUE(shown->_rewardCharInfo->gameObject()->activeInHierarchy());
  check("a reveal", {panel->_btnRecruitClose.Get()});
  // Neither result is an epic hero, so no reveal holds up the run and the grid is there after
  // three frames.
  const std::vector<RecruitItemInfo> results{{900, 900, 1}, {910, 910, 3}};
  shown->Setup(engine::AnyList{engine::Any(results), engine::Any(int32_t{0}), engine::Any(int32_t{2}),
                               engine::Any(engine::Ref<engine::Transform>())});
  Tick(3);
  ASSERT_TRUE(shown->IsResult());
  check("the result", {panel->_btnRecruitClose.Get(), panel->_btnRecruiAgaint.Get()});
}

TEST_F(hud_draw, AShowAllWithoutEpicHeroesGoesStraightToTheGrid) {
  const std::vector<RecruitItemInfo> results{{900, 900, 1}, {910, 910, 3}};
  reward->Setup(engine::AnyList{engine::Any(results), engine::Any(int32_t{0}), engine::Any(int32_t{2}),
                                engine::Any(engine::Ref<engine::Transform>())});
  Tick(3);
  EXPECT_TRUE(reward->IsResult());
  // No "step" entry appears because no reveal was played, yet the window is still told about a
  // hero at the start and released from it at the end. Those two calls come in a pair with or
  // without reveals.
  EXPECT_THAT(window.calls, ::testing::ElementsAre("has char", "confirm on result", "no char"));
}

TEST_F(hud_draw, TheRevealCardShowsTheGradeInItsColour) {
  VORN::UIEntry_RewardChar* card = reward->_rewardCharInfo.Get();
  ASSERT_NE(card, nullptr);
  card->gameObject()->SetActive(true);
  int ran = 0;
  // The variable is typed as std::function so that the Any holds that type. A lambda put in
  // directly would be stored under its own closure type, which no receiver could name.
  std::function<void()> action = [&] { ++ran; };
  card->Setup(engine::AnyList{engine::Any(RecruitItemInfo{910, 910, 1}), engine::Any(action)});
  Tick(10);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(card->_rewardCharGrade->text(), "ITEM_GRADE_NORMAL");
  EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGB(card->_rewardCharGrade->color()), "FFFFFF");
}

// The count is checked after both clicks. A total of 1 proves that the first click, made with an
// empty item list, neither hid the panel nor ran closeFunc.
TEST_F(hud_draw, TheDeveloperPanelClosesOnlyWithItems) {
  engine::GameObject* go = engine::GameObject::Create("SummonFx");
  auto* panel = go->AddComponent<VORN::UIPanel_Test_SummonFx>();
  int closes = 0;
  panel->closeFunc = [&] { ++closes; };
  panel->OnClickClose();
  EXPECT_TRUE(go->activeSelf());
  panel->itemIdxs = {1};
  panel->OnClickClose();
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(closes, 1);
}

// Starting the clip must not confirm by itself. The empty call list straight after the start and
// the single entry 0.6 s later show that the confirmation comes from the event inside the clip.
TEST_F(hud_draw, TheRevealClipsEventLetsTheWindowConfirm) {
  reward->RewardAnimPlay();
  EXPECT_TRUE(reward->_rewardCharInfo->gameObject()->activeSelf());
  EXPECT_TRUE(window.calls.empty());
  Advance(0.6f);
  EXPECT_THAT(window.calls, ::testing::ElementsAre("confirm on step"));
}

TEST_F(hud_draw, AnEpicHeroWithoutItsOwnCutSceneStandsOnTheAnchorHiddenUntilTheClipShowsIt) {
  engine::Transform* anchor = engine::GameObject::Create("Anchor")->transform();
  // Given as a handle, as the draw screen holds it.
  reward->Setup(engine::AnyList{engine::Any(RecruitItemInfo{901, 901, 1}), engine::Any(false), engine::Any(int32_t(0)),
                                engine::Any(false), engine::Any(engine::Ref<engine::Transform>(anchor))});
  Tick(10);
  VORN::CharacterPawn* model = reward->RewardChar();
  ASSERT_NE(model, nullptr) << ::testing::PrintToString(errors);
  EXPECT_EQ(model->transform()->parent(), anchor);
  EXPECT_FALSE(model->gameObject()->activeSelf());
  // The event is sent by hand so the test does not depend on where it lies in the clip. Up to this
  // point the model exists, parented to the anchor but inactive.
  reward->OnAnimationEvent("OnShowRewardChar");
  EXPECT_TRUE(model->gameObject()->activeSelf());
  EXPECT_THAT(window.calls, ::testing::Contains("confirm on step"));
  // Hiding the hero only deactivates the model, which stays under the anchor. It is Hide on the
  // whole view that destroys it, so code that keeps the pointer must not use it after that.
  reward->HideRewardChar(true);
  EXPECT_FALSE(model->gameObject()->activeSelf());
  EXPECT_THAT(window.calls, ::testing::Contains("bg on"));
  reward->Hide();
  Tick();
  EXPECT_EQ(reward->RewardChar(), nullptr);
  EXPECT_EQ(anchor->childCount(), 0) << "the model is destroyed with the view";
}

TEST_F(hud_draw, AHeroWithItsOwnCutSceneGetsNoModel) {
  engine::Transform* anchor = engine::GameObject::Create("Anchor")->transform();
  reward->Setup(engine::AnyList{engine::Any(RecruitItemInfo{902, 902, 1}), engine::Any(false), engine::Any(int32_t(0)),
                                engine::Any(false), engine::Any(anchor)});
  Tick(3);
  EXPECT_THAT(window.calls, ::testing::ElementsAre("cut scene 902"));
  // The test ends the cut scene itself. The ten frames after it are as many as the model test
  // above allows for its model to appear, so one that was wrongly requested would be seen here.
  window.playing = false;
  Tick(10);
  EXPECT_EQ(reward->RewardChar(), nullptr);
  EXPECT_EQ(anchor->childCount(), 0);
}

}  // namespace
}  // namespace hudtest
