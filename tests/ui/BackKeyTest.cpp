// The back key, the UI-effect popup queue and the window layer controls, on
// the test clock.
#include <gmock/gmock.h>

#include "UITestSupport.h"
#include "engine/ui/UITestDriver.h"
#include "shell/UpdateManager.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using UIManager = VORN::UIManager;
using VORN::UIPopup_EndGame;
using VORN::UISystem_MessagePanel;

// Opens windows on the test clock and checks what a back press, the effect popup queue or a canvas
// fade does to them. The helpers come from the UITest base: Open shows a window, PressBack sends
// the key, History lists the open windows from the bottom up and TakeHooks hands over the recorded
// calls. The seams object stands in for game state such as auction or tutorial data, which tests
// switch through its fields. The quit question is looked up as a window and not in the history, as
// it does not appear there; a dialog that was never created counts as not shown.
bool QuitDialogShown() {
  auto* quit = UIManager::GetWindow<UIPopup_EndGame>();
  return quit && quit->IsShow();
}

class ui_back_key : public UITest {};

TEST_F(ui_back_key, OnTheFieldScreenItClosesTheMenuThenAsksToQuitThenClosesTheQuestion) {
  auto* run = Open<UIPanel_RunMain>();
  run->dropMenuOpen = true;
  // Empties the record of calls made while opening, so the next check sees only what the press
  // caused.
  TakeHooks();
  PressBack();
  EXPECT_THAT(TakeHooks(), ElementsAre("UIPanel_RunMain.DisplayMainMenu(0,1)"));
  EXPECT_FALSE(QuitDialogShown());
  // With the menu closed by the first press, the second asks to quit. The frames after it let the
  // dialog load and open; the third press closes it without any wait.
  PressBack();
  Tick(3);
  EXPECT_TRUE(QuitDialogShown());
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "UIPanel_RunMain")) << "the question stays out of the history";
  PressBack();
  EXPECT_FALSE(QuitDialogShown());
  EXPECT_TRUE(run->IsShow());
}

TEST_F(ui_back_key, OnTheStartScreenItAsksToQuit) {
  Open<UIPanel_StartMain>();
  PressBack();
  Tick(3);
  EXPECT_TRUE(QuitDialogShown());
}

TEST_F(ui_back_key, ClosesOnePopupPerPressDownToTheFieldScreen) {
  Open<UIPanel_RunMain>();
  Open<PopupP>();
  Open<PopupQ>();
  PressBack();
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "UIPanel_RunMain", "PopupP"));
  PressBack();
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "UIPanel_RunMain"));
  // The popup object still exists after closing; it is only hidden, which is why it can be asked
  // here.
  EXPECT_FALSE(UIManager::GetWindow<PopupP>()->IsShow());
}

TEST_F(ui_back_key, GatesThatIgnoreThePress) {
  struct Row {
    const char* name;
    void (*arrange)(UITest&, FakeSeams&);
    Strings history;  // after the press
  };
  // The last row runs the same arrangement with no gate and does lose PopupP, which shows that the
  // other presses were really held back. The two auction rows differ only in whether the data is
  // in: PopupQ stays without it and closes with it.
  const Row rows[] = {
      {"waiting window shown", [](UITest&, FakeSeams&) { Open<VORN::UISystem_WaitForReceive>(); },
       {"UIPanel_BaseMain", "PopupP"}},
      {"scene still loading", [](UITest&, FakeSeams&) { VORN::GameMode::SetIsCompleteLoad(false); },
       {"UIPanel_BaseMain", "PopupP"}},
      {"auction data not in", [](UITest&, FakeSeams& s) {
         s.auctionIn = false;
         Open<UIPanel_AuctionMain>();
         Open<PopupQ>();
       },
       {"UIPanel_BaseMain", "PopupP", "UIPanel_AuctionMain", "PopupQ"}},
      {"auction data in", [](UITest&, FakeSeams&) {
         Open<UIPanel_AuctionMain>();
         Open<PopupQ>();
       },
       {"UIPanel_BaseMain", "PopupP", "UIPanel_AuctionMain"}},
      {"no gate", [](UITest&, FakeSeams&) {}, {"UIPanel_BaseMain"}},
  };
  for (const Row& row : rows) {
    // A fresh seams object per row, made before SetUp, keeps one row's auctionIn = false from
    // reaching the next.
    seams = std::make_shared<FakeSeams>();
    SetUp();
    Open<PopupP>();
    row.arrange(*this, *seams);
    PressBack();
    EXPECT_EQ(History(), row.history) << row.name;
    TearDown();
  }
  // The loop ends torn down, while gtest still calls TearDown after the body; this gives that call
  // a set-up fixture to work on.
  SetUp();
}

TEST_F(ui_back_key, ABusyManagerIgnoresThePress) {
  Open<PopupP>();
  engine::AssetCatalogue::SetCompletionLatencyFrames(5);
  // The window is requested directly so that the press lands while its asset is still loading,
  // five frames away. The ten frames after it let the load finish, and both popups must then be
  // open.
  UIManager::OpenWindow<PopupQ>();
  PressBack();
  Tick(10);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "PopupP", "PopupQ"));
}

TEST_F(ui_back_key, DuringATutorialItOnlySaysSo) {
  Open<PopupP>();
  UIManager::SetIsOpenedTutorialUI(true);
  PressBack();
  // The message needs a frame to be shown; the popup has to stay open all the same.
  Tick(1);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "PopupP"));
  ASSERT_FALSE(UISystem_MessagePanel::ShownHistory().empty());
  EXPECT_THAT(UISystem_MessagePanel::ShownHistory().back(), HasSubstr("MSG_TUTORIAL_PLAYING_NOT_EXIT"));
}

TEST_F(ui_back_key, WithTheCutSceneSkipPanelInTheHistoryItPressesSkip) {
  Open<UIPanel_CutSceneSkip>();
  Open<PopupP>();
  TakeHooks();
  // The skip panel lies beneath PopupP, yet it gets the press: being anywhere in the history is
  // enough, and the popup above it is not closed.
  PressBack();
  EXPECT_THAT(TakeHooks(), ElementsAre("UIPanel_CutSceneSkip.OnClick_Skip"));
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "UIPanel_CutSceneSkip", "PopupP"));
}

TEST_F(ui_back_key, AWindowThatRefusesTheBackKeyStays) {
  auto* p = Open<PopupP>();
  p->SetIsValidBackWindow(false);
  PressBack();
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "PopupP"));
}

// Seven frames of 1/60 s are about 0.117 s, just over the 0.1 s between two looks at the queue, so
// Check(n) covers at least n of them.
class ui_effects : public UITest {
 protected:
  // One 0.1 s check (and a frame or two for the opening to end).
  static void Check(int n = 1) { Tick(7 * n); }
};

TEST_F(ui_effects, PopupsWaitForTheFieldScreenAndOpenOneAtATime) {
  Open<UIPanel_RunMain>();
  Open<PanelA>();  // the inventory, say
  UIManager::SetUIEffectEvent<PopupP>();
  UIManager::SetUIEffectEvent<PopupQ>();
  // Three checks go by with the panel on top of the field screen. The entries must neither open
  // nor be lost.
  Check(3);
  EXPECT_FALSE(UIManager::HasWindow<PopupP>());
  EXPECT_TRUE(UIManager::HasUIEffectEvent());
  EXPECT_TRUE(UIManager::IsUIEffectEvent(&PopupQ::StaticType()));
  UIManager::CloseWindow(false);  // back to the field screen
  Check();
  ASSERT_TRUE(UIManager::HasWindow<PopupP>());
  EXPECT_TRUE(UIManager::GetWindow<PopupP>()->IsShow());
  EXPECT_TRUE(UIManager::IsUsedUIEffectEvent());
  Check(3);
  EXPECT_FALSE(UIManager::HasWindow<PopupQ>()) << "the first is still up";
  // The first hides itself: the field screen is current again.
  UIManager::CloseWindow(false);
  // The next entry is served only with the field screen current and this flag down; the test
  // lowers the flag itself after closing the first popup.
  UIManager::SetIsUsedUIEffectEvent(false);
  Check();
  ASSERT_TRUE(UIManager::HasWindow<PopupQ>());
  EXPECT_TRUE(UIManager::GetWindow<PopupQ>()->IsShow());
  EXPECT_FALSE(UIManager::HasUIEffectEvent());
}

TEST_F(ui_effects, AFullScreenOpeningClosesTheEffectPopupAndTheRestWait) {
  Open<UIPanel_RunMain>();
  UIManager::SetUIEffectEvent<PopupP>();
  UIManager::SetUIEffectEvent<PopupQ>();
  Check();
  ASSERT_TRUE(UIManager::GetWindow<PopupP>()->IsShow());
  // Opening the full screen hides the popup and lowers the used flag without help from the test.
  // PopupQ stays queued, and the checks below confirm it does not open over the panel.
  Open<PanelA>();
  EXPECT_FALSE(UIManager::GetWindow<PopupP>()->IsShow());
  EXPECT_FALSE(UIManager::IsUsedUIEffectEvent());
  EXPECT_EQ(UIManager::EffectQueue().size(), 1u);
  Check(3);
  EXPECT_FALSE(UIManager::HasWindow<PopupQ>());
}

TEST_F(ui_effects, NothingOpensWhilePausedAndOnlyTutorialsWaitForTheTutorialData) {
  Open<UIPanel_RunMain>();
  UIManager::SetUIEffectEvent<TutorialT>(engine::AnyList{engine::Any(3)});
  UIManager::SetUIEffectEvent<PopupP>();
  // While paused the queue serves nothing, though the field screen is current and two entries
  // wait.
  UIManager::SetIsStopedUIEffectEvent(true);
  Check(3);
  EXPECT_FALSE(UIManager::HasWindow<PopupP>());
  UIManager::SetIsStopedUIEffectEvent(false);
  seams->tutorialData = false;
  Check(3);
  EXPECT_TRUE(UIManager::HasWindow<PopupP>()) << "the popup goes ahead of the waiting tutorial";
  EXPECT_FALSE(UIManager::HasWindow<TutorialT>());
  // Once the popup's event is removed and the tutorial data is in, the tutorial gets its turn. It
  // was queued first and only passed over, not dropped.
  UIManager::RemoveUIEffectEvent();
  seams->tutorialData = true;
  Check(2);
  EXPECT_TRUE(UIManager::HasWindow<TutorialT>());
}

TEST_F(ui_effects, ADoneTutorialIsDroppedAndAPendingOneOpensWithoutStayingCurrent) {
  Open<UIPanel_RunMain>();
  seams->tutorialDone = true;
  UIManager::SetUIEffectEvent<TutorialT>(engine::AnyList{engine::Any(3)});
  // A finished tutorial must leave the queue without opening, or it would stay there and block
  // HasUIEffectEvent from turning false.
  Check(2);
  EXPECT_FALSE(UIManager::HasWindow<TutorialT>());
  EXPECT_FALSE(UIManager::HasUIEffectEvent());
  seams->tutorialDone = false;
  UIManager::SetUIEffectEvent<TutorialT>(engine::AnyList{engine::Any(3)});
  Check();
  EXPECT_TRUE(UIManager::HasWindow<TutorialT>());
  // The tutorial opens but is not kept as the current event, unlike a popup that holds the queue
  // until it is done.
  EXPECT_FALSE(UIManager::CurEventData().has_value());
}

TEST_F(ui_effects, OneTickQueuesAGrowthPopupPerCollectionSharingOneTotalsTable) {
  // Base panel current: the queue is not served, so the entries stay to be read.
  VORN::Utils::StatMap first, second;
  first.Add(10, 1.0f);
  second.Add(10, 2.0f);
  second.Add(11, 5.0f);
  seams->achieve.Add(7, first);
  seams->achieve.Add(3, second);
  // One check drains both collections. Their totals are summed by key: 10 gets 1 + 2 = 3, and 11
  // occurs only in the second, so it stays 5.
  Check();
  const auto& queue = UIManager::EffectQueue();
  ASSERT_EQ(queue.size(), 2u);
  std::shared_ptr<VORN::Utils::StatMap> totals[2];
  int64_t ids[2] = {};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Name(queue[i].type), "UIPopup_CollectionGrowAchieve");
    // An assertion and not an expectation, since the next lines index both arguments: the
    // collection's id and the shared totals.
    ASSERT_EQ(queue[i].args->size(), 2u);
    (*queue[i].args)[0].TryGet(ids[i]);
    (*queue[i].args)[1].TryGet(totals[i]);
  }
  // The entries keep the order in which the collections were added, 7 before 3, not the order of
  // their ids.
  EXPECT_EQ(ids[0], 7);
  EXPECT_EQ(ids[1], 3);
  ASSERT_NE(totals[0], nullptr);
  EXPECT_EQ(totals[0], totals[1]) << "one table for the whole tick";
  EXPECT_EQ(totals[0]->At(10), 3.0f);
  EXPECT_EQ(totals[0]->At(11), 5.0f);
  // The pending collections are emptied as they are queued; otherwise the next check would queue
  // them a second time.
  EXPECT_EQ(seams->achieve.Count(), 0);
  Check();
  EXPECT_EQ(UIManager::EffectQueue().size(), 2u) << "nothing new pending";
}

class ui_layer : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Added on top of the base set-up, with one frame to start, before a test asks for a fade.
    updates = engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
    Tick(1);
  }
  engine::Ref<VORN::UpdateManager> updates;
  // Adding 0.5 rounds to the nearest frame. Plain truncation would lose one whenever the product
  // falls just under a whole number.
  static void Seconds(float s) { Tick(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(ui_layer, FadesRunOnTheClockAndOnlyFullAlphaCountsAsShown) {
  EXPECT_TRUE(UIManager::IsShowCanvas());
  UIManager::HideCanvas();
  EXPECT_FALSE(UIManager::IsShowCanvas());
  UIManager::FadeCanvas(VORN::eUICanvasFadeType::IN, 0.5f);
  // 0.25 s is half of the 0.5 s fade, so alpha should be near 0.5; the wide bounds leave room for
  // a frame more or less. The next 0.3 s bring the total to 0.55 s, past the end.
  Seconds(0.25f);
  EXPECT_GT(UIManager::CanvasAlpha(), 0.3f);
  EXPECT_LT(UIManager::CanvasAlpha(), 0.7f);
  EXPECT_FALSE(UIManager::IsShowCanvas());
  Seconds(0.3f);
  EXPECT_TRUE(UIManager::IsShowCanvas());
  UIManager::HideCanvas();
  UIManager::FadeCanvas(VORN::eUICanvasFadeType::IN, 0.0f);
  EXPECT_EQ(UIManager::CanvasAlpha(), 1.0f) << "a zero fade lands at once";
}

TEST_F(ui_layer, ADelayedFadeWaitsThenFadesOverTheSameTimeAndASecondReplacesIt) {
  UIManager::HideCanvas();
  // The 0.5 is both the wait and the length of the fade. The first request would start at 0.5 s,
  // but the second, made at 0.3 s, moves the start to 0.8 s. So alpha is still 0 at 0.7 s, about
  // half at 1.05 s and full at 1.55 s, after the end at 1.3 s.
  UIManager::DelayFadeCanvas(0.5f, VORN::eUICanvasFadeType::IN);
  Seconds(0.3f);
  UIManager::DelayFadeCanvas(0.5f, VORN::eUICanvasFadeType::IN);  // replaces the first
  Seconds(0.4f);
  EXPECT_EQ(UIManager::CanvasAlpha(), 0.0f) << "the first would have started by now";
  Seconds(0.35f);
  EXPECT_GT(UIManager::CanvasAlpha(), 0.0f);
  EXPECT_LT(UIManager::CanvasAlpha(), 1.0f);
  Seconds(0.5f);
  EXPECT_EQ(UIManager::CanvasAlpha(), 1.0f);
}

TEST_F(ui_layer, AHiddenLayerEnablesNoWindowAndRaycastersSwitchPerWindow) {
  auto* p = Open<PopupP>();
  EXPECT_TRUE(UIManager::IsEnableWindowType(&PopupP::StaticType()));
  UIManager::HideCanvas();
  // The popup is still open, but a hidden layer makes it count as not enabled, and the base panel
  // with it.
  EXPECT_FALSE(UIManager::IsEnableWindowType(&PopupP::StaticType()));
  EXPECT_FALSE(UIManager::IsEnableWindowType(&UIManager::GetWindow<Arvelin::UIPanel_BaseMain>()->GetType()));
  UIManager::ShowCanvas();
  auto* raycaster = p->Canvas()->GetComponent<engine::GraphicRaycaster>();
  UIManager::SetAllWindowGraphicRaycaster(false);
  EXPECT_FALSE(raycaster->enabled());
  // Switching one window back on after all were switched off shows that the raycaster is set per
  // window, on that window's own canvas.
  UIManager::SetWindowGraphicRaycaster(&PopupP::StaticType(), true);
  EXPECT_TRUE(raycaster->enabled());
}

TEST_F(ui_layer, TheReleaseRoutineForgetsWhatNothingReferencesAfterItsWait) {
  Open<PopupP>();
  UIManager::DestroyWindow(&PopupP::StaticType());  // destroyed, not given back
  manager->StartUpdateGCCollect();
  EXPECT_TRUE(manager->isUpdateGCCollect());
  // 0.1 s is shorter than the routine's wait, so stopping now must prevent the release.
  Seconds(0.1f);
  manager->StopUpdateGCCollect();
  EXPECT_FALSE(manager->isUpdateGCCollect());
  // This call returns how many unused assets it released and so also removes the leftover; the
  // second half starts with nothing unused.
  EXPECT_EQ(engine::AssetCatalogue::UnloadUnusedAssets(), 1) << "stopped before its wait ended";
  Open<PopupQ>();
  UIManager::DestroyWindow(&PopupQ::StaticType());
  manager->StartUpdateGCCollect();
  // Long enough for the wait to run out. A count of 0 afterwards means the routine had already
  // released PopupQ's asset.
  Seconds(0.25f);
  EXPECT_EQ(engine::AssetCatalogue::UnloadUnusedAssets(), 0) << "the routine released it";
}

}  // namespace
}  // namespace uitest
