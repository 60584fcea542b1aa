// The window manager: opening by class one at a time, covering and showing
// back, the history and its back actions, clear-outs, queries and waiting
// for a window, each as an operation sequence checked against the hooks.
#include <gmock/gmock.h>

#include <random>

#include "UITestSupport.h"
#include "engine/AssetCatalogue.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using UIManager = VORN::UIManager;
using Arvelin::UIPanel_BaseMain;

// Drives the static window manager through operation sequences and compares the history, the
// current and previous types and the recorded hooks with exact lists. Each test starts with the
// base panel alone in the history. Open finishes an opening before it returns, while a plain
// UIManager::OpenWindow needs Tick to pass frames, which is how tests catch the manager busy.
// TakeHooks returns the hooks recorded since its last call and empties the record, so call it just
// before the step under test, or the setup's hooks end up in the list.
class ui_window : public UITest {};

TEST_F(ui_window, StartsWithTheBasePanelCurrentAndIdle) {
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain"));
  EXPECT_EQ(UIManager::CurWindowType(), &UIPanel_BaseMain::StaticType());
  EXPECT_EQ(UIManager::PrevWindowType(), nullptr);
  EXPECT_TRUE(UIManager::IsCompleteOpenWindow());
  ASSERT_NE(UIManager::WindowRoot(), nullptr);
  EXPECT_EQ(UIManager::GetWindow<UIPanel_BaseMain>()->transform()->parent(), UIManager::WindowRoot());
  EXPECT_NE(UIManager::UICameraMain(), nullptr);
}

// A close only hides the window and keeps it registered, so the second open returns the same
// pointer and records no Load or Init. The open count rises to 2 because it belongs to the kept
// object and survives the close.
TEST_F(ui_window, FirstOpenLoadsInitsOpensShowsAndLaterOpensReuseTheWindow) {
  PopupP* p = Open<PopupP>(engine::AnyList{engine::Any(1)});
  ASSERT_NE(p, nullptr);
  EXPECT_THAT(TakeHooks(), ElementsAre("PopupP.Load", "PopupP.Init", "PopupP.Open", "PopupP.Show"));
  EXPECT_EQ(p->gameObject()->name(), "PopupP") << "the copy suffix is removed";
  UIManager::CloseWindow(false);
  EXPECT_THAT(TakeHooks(), ElementsAre("PopupP.Hide", "PopupP.Close"));
  EXPECT_EQ(Open<PopupP>(), p);
  EXPECT_THAT(TakeHooks(), ElementsAre("PopupP.Open", "PopupP.Show"));
  EXPECT_EQ(p->OpenWindowCnt(), 2);
}

// The running open of PanelA is not counted as waiting, so WaitCount is 3: two opens and one
// close.
TEST_F(ui_window, RequestsMadeWhileAnOpenRunsWaitAndRunInOrder) {
  engine::AssetCatalogue::SetCompletionLatencyFrames(4);
  UIManager::OpenWindow<PanelA>();
  EXPECT_FALSE(UIManager::IsCompleteOpenWindow());
  UIManager::OpenWindow<PopupP>();
  UIManager::CloseWindow(false);  // closes whatever is current when its turn comes
  UIManager::OpenWindow<PopupQ>();
  EXPECT_EQ(UIManager::WaitCount(), 3u);
  // Three loads of 4 frames each already take 12 frames, so 20 leaves room for the whole queue to
  // drain.
  Tick(20);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "PanelA", "PopupQ"));
  // The untyped close is resolved when it runs, not when it is requested. By then PopupP is
  // current, so PopupP is closed and PanelA stays in the history.
  EXPECT_THAT(TakeHooks(), ElementsAre("PanelA.Load", "PanelA.Init", "PanelA.Open", "PanelA.Show", "PopupP.Load",
                                       "PopupP.Init", "PopupP.Open", "PopupP.Show", "PopupP.Hide", "PopupP.Close",
                                       "PopupQ.Load", "PopupQ.Init", "PopupQ.Open", "PopupQ.Show"));
  EXPECT_EQ(UIManager::WaitCount(), 0u);
  EXPECT_TRUE(UIManager::IsCompleteOpenWindow());
}

// Hiding goes from the top of the history down (PopupP, then UIPanel_RunMain) and showing back
// goes from the bottom up.
TEST_F(ui_window, APanelOverAPopupHidesBothAndClosingItShowsThemBackInHistoryOrder) {
  auto* run = Open<UIPanel_RunMain>();
  auto* popup = Open<PopupP>();
  EXPECT_TRUE(run->IsShow()) << "a popup covers nothing";
  TakeHooks();
  Open<PanelA>();
  // The new panel is loaded and initialised before anything is hidden, so the covered windows stay
  // up until it is ready to open.
  EXPECT_THAT(TakeHooks(), ElementsAre("PanelA.Load", "PanelA.Init", "PopupP.Hide", "UIPanel_RunMain.Hide",
                                       "PanelA.Open", "PanelA.Show"));
  EXPECT_EQ(Name(UIManager::PrevWindowType()), "PopupP");
  UIManager::CloseWindow(false);
  EXPECT_THAT(TakeHooks(), ElementsAre("PanelA.Hide", "PanelA.Close", "UIPanel_RunMain.Show", "PopupP.Show"));
  EXPECT_TRUE(run->IsShow());
  EXPECT_TRUE(popup->IsShow());
  EXPECT_EQ(Name(UIManager::CurWindowType()), "PopupP");
  EXPECT_EQ(Name(UIManager::PrevWindowType()), "UIPanel_RunMain");
}

TEST_F(ui_window, APanelOverAPanelHidesOnlyThatPanel) {
  auto* a = Open<PanelA>();
  TakeHooks();
  Open<PanelB>();
  // Only PanelA, the panel directly below, records a Hide. The close then has to show PanelA again
  // without going further down to the base panel.
  EXPECT_THAT(TakeHooks(), ElementsAre("PanelB.Load", "PanelB.Init", "PanelA.Hide", "PanelB.Open", "PanelB.Show"));
  UIManager::CloseWindow(false);
  EXPECT_TRUE(a->IsShow());
  EXPECT_EQ(Name(UIManager::CurWindowType()), "PanelA");
  EXPECT_EQ(Name(UIManager::PrevWindowType()), "UIPanel_BaseMain");
}

TEST_F(ui_window, SystemAndTutorialWindowsStayOutOfTheHistory) {
  Open<PanelA>();
  Open<PopupP>();
  // The unary plus turns each captureless lambda into a plain function pointer, and the casts give
  // them one return type. Without both, the braced list would have no common element type to loop
  // over.
  for (auto* open : {+[] { return static_cast<Arvelin::UIWindow*>(Open<SystemS>()); },
                     +[] { return static_cast<Arvelin::UIWindow*>(Open<TutorialT>()); },
                     +[] { return static_cast<Arvelin::UIWindow*>(Open<VORN::UISystem_MessagePanel>(
                               engine::AnyList{engine::Any(std::string("hi"))})); }}) {
    Arvelin::UIWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsShow());
    // Windows opened in earlier rounds are not closed, so the last round also shows that several
    // of them together leave the history, the current type and the previous type alone.
    EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "PanelA", "PopupP"));
    EXPECT_EQ(Name(UIManager::CurWindowType()), "PopupP");
    EXPECT_EQ(Name(UIManager::PrevWindowType()), "PanelA");
  }
}

// The window is already shown, so only its Open hook runs again: no Hide, no Show and no second
// history entry. The open count still goes up, from 1 to 2.
TEST_F(ui_window, OpeningTheCurrentWindowAgainOnlyOpensItAgain) {
  Open<PopupP>();
  TakeHooks();
  Open<PopupP>(engine::AnyList{engine::Any(2)});
  EXPECT_THAT(TakeHooks(), ElementsAre("PopupP.Open"));
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "PopupP"));
  EXPECT_EQ(UIManager::GetWindow<PopupP>()->OpenWindowCnt(), 2);
}

// The base panel must stay at the bottom of the history, so both the untyped close and the close
// by class leave it shown and record no hook.
TEST_F(ui_window, RefusedClosesChangeNothing) {
  UIManager::CloseWindow(false);
  UIManager::CloseWindow<UIPanel_BaseMain>(false);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain"));
  EXPECT_TRUE(UIManager::GetWindow<UIPanel_BaseMain>()->IsShow());
  EXPECT_THAT(TakeHooks(), ElementsAre());
  // Closing an unregistered class changes nothing either.
  UIManager::CloseWindow<PopupQ>(false);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain"));
}

// Every history entry is paired with one back action, and closing by class must remove the pair
// from the middle. If the wrong action were taken out, the back press would no longer close
// PopupQ.
TEST_F(ui_window, ClosingAWindowBelowTheTopTakesItsFirstEntryAndItsBackAction) {
  Open<PopupP>();
  Open<PopupQ>();
  UIManager::CloseWindow<PopupP>(false);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "PopupQ"));
  EXPECT_EQ(Name(UIManager::PrevWindowType()), "UIPanel_BaseMain");
  EXPECT_EQ(Name(UIManager::CurWindowType()), "PopupQ");
  // The remaining back action is PopupQ's own.
  PressBack();
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain"));
  EXPECT_FALSE(UIManager::GetWindow<PopupQ>()->IsShow());
}

// Orders are handed out per kind: the first popup gets 301 and the second 302. Closing the second
// lowers it to 301 and frees 302, which the next opening takes again.
TEST_F(ui_window, SortingOrdersStackPerKindAndAHiddenWindowGivesItsPlaceBack) {
  auto* p = Open<PopupP>();
  auto* q = Open<PopupQ>();
  EXPECT_EQ(p->SortingOrder(), 301);
  EXPECT_EQ(q->SortingOrder(), 302);
  UIManager::CloseWindow(false);
  EXPECT_EQ(q->SortingOrder(), 301) << "lowered by one";
  EXPECT_EQ(Arvelin::UIWindow::CanvasLastLayer(Arvelin::eUISortingOrderType::POPUP).SortingOrder, 301)
      << "the current window gives the band's top back";
  EXPECT_EQ(Open<PopupQ>()->SortingOrder(), 302);
  auto* run = Open<UIPanel_RunMain>();
  EXPECT_GT(run->SortingOrder(), 100);
  // The panel was opened last and still draws lowest, because the kind decides the range and the
  // opening time only the place within it.
  EXPECT_LT(run->SortingOrder(), p->SortingOrder()) << "every panel draws under every popup";
  auto* s = Open<SystemS>();
  EXPECT_GT(s->SortingOrder(), 500);
}

TEST_F(ui_window, BringingAPanelBackTakesItAndThePopupsOverIt) {
  Open<PanelA>();
  Open<PopupP>();
  Open<PanelB>();
  Open<PopupQ>();
  TakeHooks();
  // The history is base, PanelA, PopupP, PanelB, PopupQ. PanelA is taken out together with PopupP,
  // the popup between it and the next panel, and then PanelA alone is opened again on top.
  UIManager::OpenPrevWindow<PanelA>();
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "PanelB", "PopupQ", "PanelA"));
  // PanelA and PopupP record Close without Hide because opening PanelB had already hidden them.
  // PanelA is still registered, so there is no Load or Init either.
  EXPECT_THAT(TakeHooks(), ElementsAre("PanelA.Close", "PopupP.Close", "PanelA.Open", "PanelA.Show"));
  EXPECT_EQ(Name(UIManager::CurWindowType()), "PanelA");
  EXPECT_EQ(Name(UIManager::PrevWindowType()), "PopupQ");
  // A class not in the history opens normally.
  UIManager::OpenPrevWindow<TutorialT>();
  Tick(3);
  EXPECT_TRUE(UIManager::HasWindow<TutorialT>());
}

// While the seam reports the HUD as open, UIPopup_GvGHUD is the stopping point, so the first call
// closes nothing and the second removes just PopupQ and PanelA above it. With the seam off, the
// stopping point is UIPanel_RunMain, and PopupP and the HUD go too.
TEST_F(ui_window, CloseToHomeStopsAtTheGuildBattleHudWhileItIsOpen) {
  Open<UIPanel_RunMain>();
  Open<PopupP>();
  Open<UIPopup_GvGHUD>();
  seams->gvgHud = true;
  UIManager::CloseWindowToHome(false);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "UIPanel_RunMain", "PopupP", "UIPopup_GvGHUD"));
  Open<PopupQ>();
  Open<PanelA>();
  UIManager::CloseWindowToHome(false);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "UIPanel_RunMain", "PopupP", "UIPopup_GvGHUD"));
  EXPECT_EQ(Name(UIManager::CurWindowType()), "UIPopup_GvGHUD");
  EXPECT_TRUE(UIManager::GetWindow<UIPopup_GvGHUD>()->IsShow());
  seams->gvgHud = false;
  UIManager::CloseWindowToHome(false);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "UIPanel_RunMain"));
  EXPECT_EQ(Name(UIManager::CurWindowType()), "UIPanel_RunMain");
  EXPECT_TRUE(UIManager::GetWindow<UIPanel_RunMain>()->IsShow());
}

// UIPanel_RunMain is the stopping point here and is not in the history, so even the popup on top
// stays open.
TEST_F(ui_window, CloseToHomeWithoutTheFieldScreenClosesNothingAndLeavesClosesWorking) {
  Open<PanelA>();
  Open<PopupP>();
  UIManager::CloseWindowToHome(false);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "PanelA", "PopupP"));
  // A busy manager queues a close; the next finished close must start it.
  engine::AssetCatalogue::SetCompletionLatencyFrames(3);
  UIManager::OpenWindow<PopupQ>();
  UIManager::CloseWindow<PopupP>(false);
  Tick(10);
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "PanelA", "PopupQ"));
  EXPECT_EQ(UIManager::WaitCount(), 0u);
}

// When home is requested, PopupQ is loading, an open of PanelA waits and a close of PopupP waits.
// The queue is emptied inside the call itself, which is why WaitCount is 0 before any Tick.
TEST_F(ui_window, CloseToHomeRunsWaitingClosesAndDropsWaitingOpens) {
  Open<UIPanel_RunMain>();
  Open<PopupP>();
  engine::AssetCatalogue::SetCompletionLatencyFrames(3);
  UIManager::OpenWindow<PopupQ>();  // busy from here
  UIManager::OpenWindow<PanelA>();
  UIManager::CloseWindow<PopupP>(false);
  UIManager::CloseWindowToHome(false);
  EXPECT_EQ(UIManager::WaitCount(), 0u);
  Tick(10);
  EXPECT_FALSE(UIManager::HasWindow<PanelA>()) << "the waiting open was dropped";
  EXPECT_FALSE(UIManager::GetWindow<PopupP>()->IsShow()) << "the waiting close ran";
}

TEST_F(ui_window, DestroyWindowsKeepsWindowsOpenedMoreThanTheAverage) {
  // Opened 1, 2, 3 and 6 times; with the base panel (1) the average is
  // (1 + 1 + 2 + 3 + 6) / 5 = 2 here, so first check the four alone.
  UIManager::DestroyWindow(&UIPanel_BaseMain::StaticType());
  struct Row {
    void (*open)();
    int times;
  };
  const Row rows[] = {{[] { Open<PopupP>(); }, 1}, {[] { Open<PopupQ>(); }, 2}, {[] { Open<PanelA>(); }, 3},
                      {[] { Open<PanelB>(); }, 6}};
  for (const Row& row : rows)
    for (int i = 0; i < row.times; ++i) {
      row.open();
      UIManager::CloseWindow(false);
    }
  // Exactly four windows must be left, since the average is taken over the registered ones: (1 + 2
  // + 3 + 6) / 4 = 3. Only PanelB with 6 lies above it.
  ASSERT_EQ(UIManager::LoadedWindowTypes().size(), 4u);
  TakeHooks();
  UIManager::DestroyWindows();
  EXPECT_FALSE(UIManager::HasWindow<PopupP>());
  EXPECT_FALSE(UIManager::HasWindow<PopupQ>());
  EXPECT_FALSE(UIManager::HasWindow<PanelA>()) << "3 is not above the average 3";
  ASSERT_TRUE(UIManager::HasWindow<PanelB>());
  // The survivor's count drops from 6 to 1, so earlier openings do not carry their full weight
  // into the next clear-out.
  EXPECT_EQ(UIManager::GetWindow<PanelB>()->OpenWindowCnt(), 1);
  EXPECT_THAT(TakeHooks(), ElementsAre("PopupP.Final", "PopupQ.Final", "PanelA.Final"));
}

// With the counts 1, 6, 1, 1, 1, 1 and 1 the average is 12 / 7, below 2. UIPanel_StartMain is
// above it and is destroyed anyway, while the message and waiting windows are below it and
// survive, so here the class decides and not the count.
TEST_F(ui_window, DestroyWindowsClosesTheHistoryAndSparesTheStandingWindows) {
  Open<UIPanel_StartMain>();
  for (int i = 0; i < 5; ++i) Open<UIPanel_StartMain>();  // often opened, destroyed all the same
  Open<VORN::UISystem_MessagePanel>(engine::AnyList{engine::Any(std::string("m"))});
  Open<VORN::UISystem_WaitForReceive>();
  Open<TutorialT>();
  Open<UIPanel_RunMain>();
  Open<PopupP>();
  UIManager::DestroyWindows(&UIPanel_RunMain::StaticType());
  // The window passed as the exception keeps its history entry as well as its registration.
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "UIPanel_RunMain"));
  EXPECT_TRUE(UIManager::HasWindow<UIPanel_RunMain>()) << "the exception";
  EXPECT_TRUE(UIManager::HasWindow<UIPanel_BaseMain>());
  EXPECT_TRUE(UIManager::HasWindow<VORN::UISystem_MessagePanel>());
  EXPECT_TRUE(UIManager::HasWindow<VORN::UISystem_WaitForReceive>());
  EXPECT_FALSE(UIManager::HasWindow<UIPanel_StartMain>());
  EXPECT_FALSE(UIManager::HasWindow<TutorialT>());
  EXPECT_FALSE(UIManager::HasWindow<PopupP>());
}

// TutorialU is opened after TutorialT but closes first, because closing by kind walks the
// registry's slots and not the order of opening. Code that relies on tutorials closing oldest
// first would break once a slot has been reused.
TEST_F(ui_window, TutorialsCloseInTheRegistrysOrderWhereAFreedSlotIsReused) {
  Open<PopupP>();
  Open<TutorialT>();
  UIManager::DestroyWindow(&PopupP::StaticType());  // frees the first slot
  Open<TutorialU>();                                // takes it
  TakeHooks();
  UIManager::CloseAllWindowType<VORN::UITutorial>(false);
  EXPECT_THAT(TakeHooks(), ElementsAre("TutorialU.Hide", "TutorialU.Close", "TutorialT.Hide", "TutorialT.Close"));
}

// IsLastPanelWindow has three answers: 1 when the class is the topmost panel, even with popups
// above it, 0 when another panel is, and -1 when the search finds no panel. Testing it as a plain
// truth value would take -1 for a yes.
TEST_F(ui_window, Queries) {
  EXPECT_EQ(UIManager::IsLastPanelWindow<UIPanel_BaseMain>(), 1);
  Open<PanelA>();
  Open<PopupP>();
  EXPECT_EQ(UIManager::IsLastPanelWindow<PanelA>(), 1);
  EXPECT_EQ(UIManager::IsLastPanelWindow<PanelB>(), 0);
  EXPECT_TRUE(UIManager::IsLastWindow<PopupP>());
  EXPECT_FALSE(UIManager::IsLastWindow<PanelA>());
  EXPECT_TRUE(UIManager::HasOpenWindow<PanelA>());
  EXPECT_FALSE(UIManager::HasOpenWindow<PanelB>());
  EXPECT_EQ(Name(UIManager::GetLastWindowType()), "PopupP");
  UIManager::CloseWindow(false);
  EXPECT_TRUE(UIManager::HasWindow<PopupP>()) << "closed, still registered";
  EXPECT_FALSE(UIManager::HasOpenWindow<PopupP>());
  // Twenty popups above the last panel: none within reach.
  for (int i = 0; i < 10; ++i) {
    // The two classes alternate on purpose: opening the current window again adds no entry, so
    // repeating one popup would never bury PanelA under twenty.
    Open<PopupP>();
    Open<PopupQ>();
  }
  EXPECT_EQ(UIManager::IsLastPanelWindow<PanelA>(), -1);
}

// PopupQ is requested while the failing open is still being handled. A failed load must clear the
// opening type and start the next waiting request, or the manager would stay busy for good.
TEST_F(ui_window, AMissingTemplateReturnsToIdleAndServesTheNextRequest) {
  engine::AssetCatalogue::InjectFailure("PopupP");
  UIManager::OpenWindow<PopupP>();
  UIManager::OpenWindow<PopupQ>();
  Tick(6);
  EXPECT_FALSE(UIManager::HasWindow<PopupP>());
  EXPECT_THAT(History(), ElementsAre("UIPanel_BaseMain", "PopupQ"));
  EXPECT_TRUE(UIManager::IsCompleteOpenWindow());
  EXPECT_EQ(UIManager::CurOpeningWindowType(), nullptr);
}

// The first call starts the opening and the next two join it, so there is one Load and all three
// callbacks get the same pointer.
TEST_F(ui_window, WaitForOpenWindowOpensOnceForEveryCaller) {
  engine::AssetCatalogue::SetCompletionLatencyFrames(3);
  std::vector<PopupP*> got;
  for (int i = 0; i < 3; ++i) UIManager::WaitForOpenWindow<PopupP>([&](PopupP* w) { got.push_back(w); });
  Tick(10);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NE(got[0], nullptr);
  EXPECT_EQ(got[1], got[0]);
  EXPECT_EQ(got[2], got[0]);
  int loads = 0;
  for (const auto& h : TakeHooks()) loads += h == "PopupP.Load";
  EXPECT_EQ(loads, 1);
  // Registered: answered at once.
  UIManager::WaitForOpenWindow<PopupP>([&](PopupP* w) { got.push_back(w); });
  // The fourth answer arrives without a Tick, so for a registered window the callback runs inside
  // the call. Callers must be ready for that.
  EXPECT_EQ(got.size(), 4u);
}

// Waiters are called with null when the load fails, so their callbacks have to check the pointer.
// The caller that started the opening gets no call at all and cannot count on one to clean up.
TEST_F(ui_window, WaitForOpenWindowReleasesTheWaitersWhenTheOpenFailsAndTheOpenerHearsNothing) {
  engine::AssetCatalogue::InjectFailure("PopupP");
  std::vector<PopupP*> got;
  for (int i = 0; i < 3; ++i) UIManager::WaitForOpenWindow<PopupP>([&](PopupP* w) { got.push_back(w); });
  Tick(10);
  EXPECT_THAT(got, ElementsAre(nullptr, nullptr)) << "the two waiters, not the first caller";
  // Nothing is left waiting: a later call opens anew.
  engine::AssetCatalogue::ClearFailures();
  UIManager::WaitForOpenWindow<PopupP>([&](PopupP* w) { got.push_back(w); });
  Tick(10);
  // Three answers in total, two nulls and one window, show that the first caller's callback is not
  // delivered late by the second opening either.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NE(got[2], nullptr);
}

// Random open, close and back over six classes keep the history and its
// back actions equally long, the base panel first, and only the history's
// last panel shown.
TEST_F(ui_window, RandomSequencesKeepTheHistoryConsistent) {
  // The seed is fixed and the generator's sequence is set by the standard, so a step number in a
  // failure message can be reproduced.
  std::mt19937 rng(20261228);
  using Opener = void (*)();
  const Opener opens[] = {[] { UIManager::OpenWindow<PanelA>(); }, [] { UIManager::OpenWindow<PanelB>(); },
                          [] { UIManager::OpenWindow<PopupP>(); }, [] { UIManager::OpenWindow<PopupQ>(); },
                          [] { UIManager::OpenWindow<UIPanel_RunMain>(); },
                          [] { UIManager::OpenWindow<SystemS>(); }};
  for (int step = 0; step < 300; ++step) {
    // Values 0 to 5 open one of the six classes, 6 and 7 close the current window and 8 presses
    // back.
    const int op = static_cast<int>(rng() % 9);
    if (op < 6) {
      opens[op]();
    } else if (op < 8) {
      UIManager::CloseWindow(false);
    } else {
      engine::Input::PressKey(engine::KeyCode::Escape);
    }
    // Zero to two frames pass, so some operations arrive while an opening is still running and go
    // through the queue.
    Tick(static_cast<int>(rng() % 3));
    // The rules hold only between operations; during an opening the history and the shown windows
    // may be halfway through a change.
    if (!UIManager::IsCompleteOpenWindow()) continue;
    const auto history = UIManager::OpenedWindowTypes();
    ASSERT_EQ(history.size(), UIManager::BackActionCount()) << "step " << step;
    ASSERT_FALSE(history.empty());
    ASSERT_EQ(history.front(), &UIPanel_BaseMain::StaticType()) << "step " << step;
    // The last panel of the history is the one shown; the base panel may
    // stay hidden under popups.
    const engine::TypeInfo* lastPanel = nullptr;
    // Later entries overwrite earlier ones, so the topmost panel remains. For base, PanelA,
    // PopupP, PanelB, PopupQ that is PanelB.
    for (auto* t : history)
      if (t->IsA(Arvelin::UIPanel::StaticType())) lastPanel = t;
    int shownPanels = 0;
    // The loop covers every registered window and not just the history, so a panel that was closed
    // but left showing is caught as well.
    for (auto* t : UIManager::LoadedWindowTypes()) {
      auto* w = UIManager::GetWindow(t);
      if (t->IsA(Arvelin::UIPanel::StaticType()) && w->IsShow()) {
        ++shownPanels;
        ASSERT_EQ(t, lastPanel) << "step " << step << " history " << ::testing::PrintToString(History());
      }
    }
    ASSERT_LE(shownPanels, 1) << "step " << step;
    // Any other last panel must be shown, which together with the limit above means exactly one.
    // With the base panel last, zero is accepted too.
    if (lastPanel != &UIPanel_BaseMain::StaticType()) {
      ASSERT_EQ(shownPanels, 1) << "step " << step << " history " << ::testing::PrintToString(History());
    }
  }
}

}  // namespace
}  // namespace uitest
