// Window sorting bands, the back list and its scenarios on a small stand-in
// of the game's window manager, click throttling and safe-area anchors.
#include <map>

#include "FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UITestDriver.h"
#include "framework/BaseUIManager.h"
#include "framework/UIButton.h"
#include "framework/UISafeArea.h"
#include "framework/UIToggle.h"

namespace frameworktest {
namespace {

using Arvelin::BaseUIManager;
using Arvelin::UIPanel_BaseMain;
using Arvelin::UIWindow;
using engine::GameObject;
using engine::Routine;

// Windows that record their Open, Close and Final calls.
template <class TKind>
class Recording : public TKind {
 public:
  // The base runs first, so events that its work sets off are recorded ahead of this one. The name
  // comes from GetType(), which gives the concrete window, for example "PanelA.Open".
  void Open(engine::AnyArgs args_) override {
    TKind::Open(args_);
    Record(std::string(this->GetType().name) + ".Open");
  }
  void Close(engine::AnyArgs args_) override {
    TKind::Close(args_);
    Record(std::string(this->GetType().name) + ".Close");
  }
  void Final(engine::AnyArgs args_) override {
    TKind::Final(args_);
    Record(std::string(this->GetType().name) + ".Final");
  }
};
// Makes a separate type per window, which is needed because windows are registered and looked up
// by type. The list below includes two names where one is the beginning of the other, for the test
// of name matching.
#define TEST_WINDOW(Name, Kind)                       \
  class Name : public Recording<Arvelin::Kind> {      \
    using Base = Recording<Arvelin::Kind>;            \
    VORN_ENGINE_TYPE(Name, Base)                      \
  };
TEST_WINDOW(PanelA, UIPanel)
TEST_WINDOW(PanelB, UIPanel)
TEST_WINDOW(PopupX, UIPopup)
TEST_WINDOW(PopupY, UIPopup)
TEST_WINDOW(UIPopup_Common, UIPopup)
TEST_WINDOW(UIPopup_Common_Cost, UIPopup)
#undef TEST_WINDOW

// A window object as its template would build it: rect, canvas, scaler, raycaster.
template <class T>
T* MakeWindow(engine::Transform* parent, const std::string& name) {
  // The window component goes on last, so the canvas, scaler and raycaster already exist when it
  // is created. A null parent leaves the object at the root, outside the manager's UI tree.
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  go->AddComponent<engine::RectTransform>();
  go->AddComponent<engine::Canvas>();
  go->AddComponent<engine::CanvasScaler>();
  go->AddComponent<engine::GraphicRaycaster>()->SetEnabled(false);
  return go->AddComponent<T>();
}

// What the game's window manager does when it opens a window, as the base
// relies on it.
class FakeUIManager : public BaseUIManager {
  VORN_ENGINE_TYPE(FakeUIManager, BaseUIManager)

 public:
  Routine Initialize() override { return {}; }
  void Terminate() override {}

  // Parent for the windows that OpenWindowAsync creates. It is static because that routine is
  // static, and SetUp points it at the new UI object for each test.
  static inline engine::Ref<engine::Transform> root;

  template <class T>
  static Routine OpenWindowAsync(engine::AnyArgs args = std::nullopt, int loadFrames = 0) {
    while (!S()._isComplete) co_await engine::NextFrame{};
    S()._isComplete = false;
    WindowType type = &T::StaticType();
    UIWindow* window = GetLoadedWindow(type);
    if (!window) {
      // Stands in for the time a template takes to load. A window that is already loaded skips
      // this, so it opens without waiting.
      for (int i = 0; i < loadFrames; ++i) co_await engine::NextFrame{};
      window = MakeWindow<T>(root.Get(), type->name);
      RegisterWindow(type, window);
    }
    // A panel hides what it covers, while a popup leaves everything below it visible.
    if (type->IsA(Arvelin::UIPanel::StaticType())) {
      UIWindow* current = GetLoadedWindow(S()._curWindowType);
      // The null test has to come first: at the first opening there is no current window, and IsA
      // must not be called through a missing type.
      if (current && S()._curWindowType->IsA(Arvelin::UIPanel::StaticType())) {
        current->Hide();
      } else {
        // The current window is a popup, so the walk goes down from the top of the back list,
        // hiding shown windows up to and including the first panel. With PanelA, PopupX and PopupY
        // open, opening PanelB hides PopupY, PopupX and then PanelA, and stops there. The window
        // being opened is skipped, and at most 20 entries are visited.
        int walked = 0;
        for (auto it = S()._openedWindowTypes.rbegin(); it != S()._openedWindowTypes.rend() && walked < 20;
             ++it, ++walked) {
          UIWindow* w = GetLoadedWindow(*it);
          if (w && w != window && w->IsShow()) w->Hide();
          if ((*it)->IsA(Arvelin::UIPanel::StaticType())) break;
        }
      }
    }
    window->Open(args);
    if (window->IsHide()) window->Show();
    // Opening the current window again adds no second entry to the back list.
    if (type != S()._curWindowType) {
      engine::Ref<UIWindow> live(window);
      S()._openedWindowTypes.push_back(type);
      // Types and back callbacks are pushed together so that the same index in both lists means
      // the same window. The callback holds a Ref and tests it, so an entry whose window was
      // destroyed does nothing.
      S()._openedWindowBacks.push_back([live](engine::AnyArgs a) {
        if (live) live->Back(std::move(a));
      });
      // The old current type must be saved before the next line overwrites it.
      S()._prevWindowType = S()._curWindowType;
      S()._curWindowType = type;
    }
    // The lock is released before a waiting request is served. In the other order a served close
    // would still find an opening in progress.
    S()._isComplete = true;
    ServeOneWaiting();
  }
  // The back key: the top window's Back with no arguments.
  static void PressBack() {
    if (!S()._openedWindowBacks.empty()) S()._openedWindowBacks.back()(std::nullopt);
  }
};

class WindowTest : public FrameworkTest {
 public:
  // The base set-up runs first, then the UI root is made, since opening a window needs both the
  // root and the manager that runs the routine.
  void SetUp() override {
    FrameworkTest::SetUp();
    GameObject* ui = GameObject::Create("GAME_UI");
    FakeUIManager::root = ui->transform();
    runner = ui->AddComponent<FakeUIManager>();
  }
  void TearDown() override { FrameworkTest::TearDown(); }
  template <class T>
  void Open(int loadFrames = 0) {
    // StartRoutine runs the coroutine up to its first wait. With loadFrames at 0 and no other
    // opening under way, the window is therefore open when this returns, and the tests need no
    // Tick.
    runner->StartRoutine(FakeUIManager::OpenWindowAsync<T>(std::nullopt, loadFrames));
  }
  template <class T>
  static UIWindow* W() {
    return BaseUIManager::GetLoadedWindow(&T::StaticType());
  }
  static Strings BackList() {
    // Bottom window first, top window last.
    Strings out;
    for (auto* t : BaseUIManager::OpenedWindowTypes()) out.push_back(t->name);
    return out;
  }
  static std::string Name(const engine::TypeInfo* t) { return t ? t->name : "none"; }
  // Shown windows with their canvas orders, in registration order.
  static std::map<std::string, int> Shown() {
    // Hidden and unloaded windows are left out, so comparing this map also checks that nothing
    // else in the list below is visible. Keys are sorted by name, so the visiting order has no
    // effect on the comparison.
    std::map<std::string, int> out;
    for (const engine::TypeInfo* t :
         {&UIPanel_BaseMain::StaticType(), &PanelA::StaticType(), &PanelB::StaticType(), &PopupX::StaticType(),
          &PopupY::StaticType()}) {
      UIWindow* w = BaseUIManager::GetLoadedWindow(t);
      if (w && w->IsShow()) out[t->name] = w->Canvas()->sortingOrder();
    }
    return out;
  }
  FakeUIManager* runner = nullptr;
};

// Each kind of window has a band of canvas orders, with popups starting from 300. Showing a window
// takes the next free order, so the first two popups get 301 and 302. The last order used is
// shared by the whole band and can be read through any of its windows.
TEST_F(WindowTest, SortingBands) {
  Open<PopupX>();
  Open<PopupY>();
  EXPECT_EQ(W<PopupX>()->Canvas()->sortingOrder(), 301);
  EXPECT_EQ(W<PopupY>()->Canvas()->sortingOrder(), 302);
  EXPECT_EQ(W<PopupY>()->CurCanvasLastLayer(), 302);

  // A popup with two effect renderers over a band at 305.
  Arvelin::UIWindow::CanvasLastLayer(Arvelin::eUISortingOrderType::POPUP).SortingOrder = 305;
  // Made directly and not through the manager, so it never becomes the current window. The hide
  // checks further down depend on that.
  UIWindow* fx = MakeWindow<UIPopup_Common>(nullptr, "fx");
  std::vector<Arvelin::UISortingRenderer*> renderers;
  for (int i = 0; i < 2; ++i) {
    GameObject* child = GameObject::Create("effect");
    child->transform()->SetParent(fx->transform());
    renderers.push_back(child->AddComponent<Arvelin::UISortingRenderer>());
    // Renderers are numbered in the order of this list, right after the canvas. From 305 the
    // canvas takes 306, the renderers take 307 and 308, and the band ends at 308.
    fx->sortingRenderers().emplace_back(renderers.back());
  }
  fx->Show();
  EXPECT_EQ(fx->Canvas()->sortingOrder(), 306);
  EXPECT_EQ(renderers[0]->sortingOrder, 307);
  EXPECT_EQ(renderers[1]->sortingOrder, 308);
  EXPECT_EQ(fx->CurCanvasLastLayer(), 308);

  // Showing a window that is already shown changes no order but re-applies
  // the reference resolution and the raycaster.
  auto* scaler = fx->Canvas()->GetComponent<engine::CanvasScaler>();
  // Both values are set wrong on purpose, so that the checks after Show can only pass if Show
  // writes them again.
  scaler->SetReferenceResolution({1, 1});
  fx->Canvas()->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
  fx->Show();
  EXPECT_EQ(fx->Canvas()->sortingOrder(), 306);
  EXPECT_EQ(fx->CurCanvasLastLayer(), 308);
  EXPECT_EQ(scaler->referenceResolution(), engine::Vector2(1280, 720));
  EXPECT_TRUE(fx->Canvas()->GetComponent<engine::GraphicRaycaster>()->enabled());

  // Hiding lowers the order by one, not below the band's base; only the
  // current window's hide lowers the band.
  fx->Hide();
  EXPECT_EQ(fx->Canvas()->sortingOrder(), 305);
  EXPECT_EQ(fx->CurCanvasLastLayer(), 308);
  UIWindow* fresh = MakeWindow<UIPopup_Common_Cost>(nullptr, "fresh");
  EXPECT_EQ(fresh->Canvas()->sortingOrder(), 300);
  EXPECT_FALSE(fresh->Canvas()->enabled());  // created hidden
  fresh->Hide();
  EXPECT_EQ(fresh->Canvas()->sortingOrder(), 300);
  W<PopupY>()->Hide();  // the current window
  // The band falls to PopupY's own lowered order, 302 less one, and not to 308 less one.
  EXPECT_EQ(W<PopupY>()->CurCanvasLastLayer(), 301);
  fx->ResetCanvasLastLayers();
  // A reset puts the band back to its base, whatever is still shown.
  EXPECT_EQ(fx->CurCanvasLastLayer(), 300);
}

// A step of a scenario and the state after it.
struct Step {
  // Receives the running fixture, so one table can hold opens, closes and custom actions. Steps
  // build on each other: each starts from the state the previous one left.
  std::function<void(WindowTest&)> act;
  Strings backList;
  std::string current, previous;
  std::map<std::string, int> shown;  // window -> canvas order
};

TEST_F(WindowTest, BackListScenarios) {
  struct Scenario {
    const char* name;
    std::vector<Step> steps;
  };
  auto open = [](auto tag) {
    // The tag carries a window type as an ordinary value. The inner lambda only needs its type, so
    // it captures nothing and fits the std::function in Step.
    return [](WindowTest& t) { t.template Open<typename decltype(tag)::type>(); };
  };
  auto openBase = open(std::type_identity<UIPanel_BaseMain>{});
  auto openA = open(std::type_identity<PanelA>{});
  auto openB = open(std::type_identity<PanelB>{});
  auto openX = open(std::type_identity<PopupX>{});
  auto openY = open(std::type_identity<PopupY>{});
  // The false argument keeps the closed window loaded and hidden. Passing true would destroy it.
  auto closeCurrent = [](WindowTest&) { BaseUIManager::CloseWindow(false); };
  auto back = [](WindowTest&) { FakeUIManager::PressBack(); };
  // The orders follow from one rule: only hiding the current window lowers its band. When PanelB
  // opens over PopupY, PopupY is current, so its hide lowers the popup band from 302 to 301.
  // PopupX and PanelA are not current, so their bands stay. PanelB then takes 102. Closing PanelB
  // lowers the panel band to 101, and the windows come back in back-list order: PanelA at 102,
  // PopupX at 302 and PopupY at 303.
  const Scenario scenarios[] = {
      {"popup over panel: closing it re-shows nothing but the previous window",
       {
           {openBase, {"UIPanel_BaseMain"}, "UIPanel_BaseMain", "none", {{"UIPanel_BaseMain", 101}}},
           {openA, {"UIPanel_BaseMain", "PanelA"}, "PanelA", "UIPanel_BaseMain", {{"PanelA", 101}}},
           {openX, {"UIPanel_BaseMain", "PanelA", "PopupX"}, "PopupX", "PanelA", {{"PanelA", 101}, {"PopupX", 301}}},
           {closeCurrent, {"UIPanel_BaseMain", "PanelA"}, "PanelA", "UIPanel_BaseMain", {{"PanelA", 101}}},
           // Back to the main window: the previous window is left empty.
           {closeCurrent, {"UIPanel_BaseMain"}, "UIPanel_BaseMain", "none", {{"UIPanel_BaseMain", 101}}},
           // The bottom window is never closed.
           {closeCurrent, {"UIPanel_BaseMain"}, "UIPanel_BaseMain", "none", {{"UIPanel_BaseMain", 101}}},
       }},
      {"panel over panel with two popups: closing it shows the panel, then the popups in their old order",
       {
           {openBase, {"UIPanel_BaseMain"}, "UIPanel_BaseMain", "none", {{"UIPanel_BaseMain", 101}}},
           {openA, {"UIPanel_BaseMain", "PanelA"}, "PanelA", "UIPanel_BaseMain", {{"PanelA", 101}}},
           {openX, {"UIPanel_BaseMain", "PanelA", "PopupX"}, "PopupX", "PanelA", {{"PanelA", 101}, {"PopupX", 301}}},
           {openY,
            {"UIPanel_BaseMain", "PanelA", "PopupX", "PopupY"},
            "PopupY",
            "PopupX",
            {{"PanelA", 101}, {"PopupX", 301}, {"PopupY", 302}}},
           {openB,
            {"UIPanel_BaseMain", "PanelA", "PopupX", "PopupY", "PanelB"},
            "PanelB",
            "PopupY",
            {{"PanelB", 102}}},
           {closeCurrent,
            {"UIPanel_BaseMain", "PanelA", "PopupX", "PopupY"},
            "PopupY",
            "PopupX",
            {{"PanelA", 102}, {"PopupX", 302}, {"PopupY", 303}}},
       }},
      {"the back key closes the top window; with only the main window nothing closes",
       {
           {openBase, {"UIPanel_BaseMain"}, "UIPanel_BaseMain", "none", {{"UIPanel_BaseMain", 101}}},
           {openA, {"UIPanel_BaseMain", "PanelA"}, "PanelA", "UIPanel_BaseMain", {{"PanelA", 101}}},
           {openX, {"UIPanel_BaseMain", "PanelA", "PopupX"}, "PopupX", "PanelA", {{"PanelA", 101}, {"PopupX", 301}}},
           {back, {"UIPanel_BaseMain", "PanelA"}, "PanelA", "UIPanel_BaseMain", {{"PanelA", 101}}},
           {back, {"UIPanel_BaseMain"}, "UIPanel_BaseMain", "none", {{"UIPanel_BaseMain", 101}}},
           {back, {"UIPanel_BaseMain"}, "UIPanel_BaseMain", "none", {{"UIPanel_BaseMain", 101}}},
       }},
      {"a window that refuses the back key stays; closing a window by class that is not current",
       {
           {openBase, {"UIPanel_BaseMain"}, "UIPanel_BaseMain", "none", {{"UIPanel_BaseMain", 101}}},
           {openA, {"UIPanel_BaseMain", "PanelA"}, "PanelA", "UIPanel_BaseMain", {{"PanelA", 101}}},
           {openX, {"UIPanel_BaseMain", "PanelA", "PopupX"}, "PopupX", "PanelA", {{"PanelA", 101}, {"PopupX", 301}}},
           {[](WindowTest&) {
              // The window refuses the back key through this flag, so the press must leave the
              // list, the current window and the orders unchanged.
              W<PopupX>()->SetIsValidBackWindow(false);
              FakeUIManager::PressBack();
            },
            {"UIPanel_BaseMain", "PanelA", "PopupX"},
            "PopupX",
            "PanelA",
            {{"PanelA", 101}, {"PopupX", 301}}},
           // PanelA is the previous window: the one below it takes its place.
           {[](WindowTest&) { BaseUIManager::CloseWindow<PanelA>(false); },
            {"UIPanel_BaseMain", "PopupX"},
            "PopupX",
            "UIPanel_BaseMain",
            {{"PopupX", 301}}},
           {[](WindowTest&) { BaseUIManager::CloseWindow<UIPanel_BaseMain>(false); },
            {"UIPanel_BaseMain", "PopupX"},
            "PopupX",
            "UIPanel_BaseMain",
            {{"PopupX", 301}}},
       }},
  };
  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    // The framework has already run SetUp once for this test, so the old state is torn down first.
    // Each scenario then begins with no windows and with the bands at their base.
    TearDown();
    SetUp();
    int index = 0;
    for (const Step& step : sc.steps) {
      // Adds the step number to failure messages. The checks are EXPECT, so the remaining steps
      // still run after a mismatch.
      SCOPED_TRACE("step " + std::to_string(index++));
      step.act(*this);
      EXPECT_EQ(BackList(), step.backList);
      EXPECT_EQ(Name(BaseUIManager::CurWindowType()), step.current);
      EXPECT_EQ(Name(BaseUIManager::PrevWindowType()), step.previous);
      EXPECT_EQ(Shown(), step.shown);
    }
  }
}

TEST_F(WindowTest, ClosesRequestedWhileAWindowOpensRunAfterItInOrder) {
  Open<UIPanel_BaseMain>();
  Open<PanelA>();
  Open<PopupX>();
  // Discards the records of the set-up openings, so the later check sees only what follows.
  TakeEvents();
  // PanelB stops in its load loop with the lock held, so both closes below are queued and not run.
  Open<PanelB>(2);  // its template takes two frames to load
  EXPECT_FALSE(BaseUIManager::IsCompleteOpenWindow());
  BaseUIManager::CloseWindow<PopupX>(false);
  // Names no window, so its target is settled when it is served. PopupX is current now, but by
  // then it will be PanelB.
  BaseUIManager::CloseWindow(false);  // whatever is current when it runs
  EXPECT_EQ(BaseUIManager::WaitCount(), 2u);
  // PanelB is not listed yet, because an opening adds its entry only after the load.
  EXPECT_EQ(BackList(), (Strings{"UIPanel_BaseMain", "PanelA", "PopupX"}));
  Tick(2);
  // PanelB opened, then PopupX closed by class, then the current window (PanelB).
  EXPECT_EQ(TakeEvents(), (Strings{"PanelB.Open", "PopupX.Close", "PanelB.Close"}));
  EXPECT_EQ(BaseUIManager::WaitCount(), 0u);
  EXPECT_EQ(BackList(), (Strings{"UIPanel_BaseMain", "PanelA"}));
  EXPECT_EQ(Name(BaseUIManager::CurWindowType()), "PanelA");
  EXPECT_TRUE(BaseUIManager::IsCompleteOpenWindow());
}

TEST_F(WindowTest, ClosingTheMainWindowServesNoQueuedRequest) {
  Open<UIPanel_BaseMain>();
  // One load frame keeps this opening unfinished for the rest of the test, so the queued request
  // has to wait.
  Open<PanelA>(1);
  BaseUIManager::CloseWindow<PopupX>(false);  // queued
  // The form with a type and arguments acts at once and does not join the queue. The main window
  // is never closed, so the count stays at 1: nothing was added and the waiting request was not
  // served.
  BaseUIManager::CloseWindow(false, &UIPanel_BaseMain::StaticType(), std::nullopt);
  EXPECT_EQ(BaseUIManager::WaitCount(), 1u);
}

TEST_F(WindowTest, ClosingALoadedWindowOutsideTheBackListStillServesOneRequest) {
  Open<UIPanel_BaseMain>();
  Open<PopupX>();
  BaseUIManager::CloseWindow(false);  // PopupX leaves the back list, stays loaded
  TakeEvents();
  // Now visible but absent from the back list, which is the state this test is about.
  W<PopupX>()->Show();
  // Queue one request by hand, as an opening in progress would.
  BaseUIManager::CloseWindowQueued(false, &PopupY::StaticType());
  BaseUIManager::CloseWindow(false, &PopupX::StaticType(), std::nullopt);
  // PopupY was never loaded, so its request leaves no record and only PopupX appears.
  EXPECT_EQ(TakeEvents(), (Strings{"PopupX.Close"}));
  EXPECT_FALSE(W<PopupX>()->IsShow());
  EXPECT_EQ(BackList(), (Strings{"UIPanel_BaseMain"}));
}

TEST_F(WindowTest, DestroyingReleasesTheWindowAndItsTemplate) {
  Open<UIPanel_BaseMain>();
  Open<PanelA>();
  TakeEvents();
  // With true the window is closed first and then finalised, and its registration and object go
  // away in the same call: the lookups below find nothing without a Tick in between.
  BaseUIManager::CloseWindow(true);
  EXPECT_EQ(TakeEvents(), (Strings{"PanelA.Close", "PanelA.Final"}));
  EXPECT_EQ(W<PanelA>(), nullptr);
  EXPECT_EQ(BackList(), (Strings{"UIPanel_BaseMain"}));
  EXPECT_EQ(engine::UITestDriver::Find("GAME_UI/PanelA"), nullptr);
  // Destroying a window that does not exist must do nothing and record nothing.
  BaseUIManager::DestroyWindow(&PanelB::StaticType());  // neither registered nor found
  EXPECT_TRUE(TakeEvents().empty());
  Open<PanelA>();  // loaded again
  EXPECT_NE(W<PanelA>(), nullptr);
}

TEST_F(WindowTest, StaleEntriesAreDroppedAndNeverBecomeCurrent) {
  Open<UIPanel_BaseMain>();
  Open<PanelA>();
  Open<PopupX>();
  // PanelA's object goes away without DestroyWindow.
  engine::Object::DestroyImmediate(W<PanelA>() ? W<PanelA>()->gameObject() : nullptr);
  // The lookup gives null once the object is gone, even though the back list still holds the type.
  // The rest of the test relies on that mismatch.
  ASSERT_EQ(W<PanelA>(), nullptr);
  // Closes PopupX. The next entry down, PanelA, has no window any more, so it is dropped and the
  // main window becomes current, with nothing left to be the previous one.
  BaseUIManager::CloseWindow(false);
  EXPECT_EQ(BackList(), (Strings{"UIPanel_BaseMain"}));
  EXPECT_EQ(Name(BaseUIManager::CurWindowType()), "UIPanel_BaseMain");
  EXPECT_EQ(Name(BaseUIManager::PrevWindowType()), "none");
  // The main window was hidden when PanelA opened, so this shows that it was brought back and not
  // just marked as current.
  EXPECT_TRUE(W<UIPanel_BaseMain>()->IsShow());
  EXPECT_TRUE(BaseUIManager::IsCompleteOpenWindow());
}

TEST_F(WindowTest, WindowNamesCompareExactlyWithoutTheCopySuffix) {
  Open<UIPanel_BaseMain>();
  // Unregistered windows under the UI root; the longer name stands first.
  MakeWindow<UIPopup_Common_Cost>(FakeUIManager::root.Get(), "UIPopup_Common_Cost(Clone)");
  // A search by prefix would stop at the longer name above, which also begins with
  // "UIPopup_Common". Only an exact comparison after removing "(Clone)" finds this one.
  UIWindow* common = MakeWindow<UIPopup_Common>(FakeUIManager::root.Get(), "UIPopup_Common(Clone)");
  EXPECT_TRUE(BaseUIManager::FindWindowHierarchy(&UIPopup_Common::StaticType()));
  // Finding the window also registers it, so a lookup by type works from here on.
  EXPECT_EQ(BaseUIManager::GetLoadedWindow(&UIPopup_Common::StaticType()), common);
  EXPECT_FALSE(BaseUIManager::FindWindowHierarchy(&PopupY::StaticType()));
}

// Click throttling on the real-time clock.
class Counter {
 public:
  int clicks = 0;
};

TEST_F(FrameworkTest, ButtonAndToggleClicksAreThrottled) {
  GameObject* go = GameObject::Create("button");
  go->AddComponent<engine::RectTransform>();
  auto* button = go->AddComponent<Arvelin::UIButton>();
  button->SetSoundAssetKey("");
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  struct Case {
    double advance;
    int clicksAfter;
  };
  // 0.13 s between clicks.
  const Case cases[] = {{0.0, 1}, {0.1, 1}, {0.02, 1}, {0.02, 2}, {0.13, 3}, {0.129, 3}};
  // The presses fall at 0, 0.1, 0.12, 0.14, 0.27 and 0.399 s. The one at 0.14 counts because the
  // gap is measured from the last accepted click at 0; ignored presses do not restart it. The one
  // at 0.27 shows that a gap of exactly 0.13 s is enough, and the last one misses by 0.001 s.
  for (const Case& c : cases) {
    engine::Time::AdvanceRealtime(c.advance);
    engine::UITestDriver::Press(go);
    EXPECT_EQ(clicks, c.clicksAfter) << "after " << c.advance;
  }
  button->SetInteractable(false);
  // A full second rules out throttling, so only the interactable flag can be stopping this press.
  engine::Time::AdvanceRealtime(1.0);
  engine::UITestDriver::Press(go);
  EXPECT_EQ(clicks, 3);

  GameObject* tgo = GameObject::Create("toggle");
  tgo->AddComponent<engine::RectTransform>();
  auto* toggle = tgo->AddComponent<Arvelin::UIToggle>();
  toggle->SetSoundAssetKey("");
  engine::UITestDriver::Press(tgo);
  EXPECT_TRUE(toggle->isOn());
  engine::Time::AdvanceRealtime(0.4);
  engine::UITestDriver::Press(tgo);
  EXPECT_TRUE(toggle->isOn());  // within 0.5 s: ignored
  // The total since the accepted press is now 0.5 s. The ignored press at 0.4 s did not restart
  // the wait, and the limit itself is accepted.
  engine::Time::AdvanceRealtime(0.1);
  engine::UITestDriver::Press(tgo);
  EXPECT_FALSE(toggle->isOn());
}

TEST_F(FrameworkTest, ButtonForcedLooks) {
  GameObject* go = GameObject::Create("button");
  go->AddComponent<engine::RectTransform>();
  auto* button = go->AddComponent<Arvelin::UIButton>();
  button->SetIsPressedState(true);
  EXPECT_EQ(button->shownState(), engine::Selectable::SelectionState::Pressed);
  // The pressed flag is still set, so this checks that the disabled look takes precedence.
  button->SetIsDisabledState(true);
  EXPECT_EQ(button->shownState(), engine::Selectable::SelectionState::Disabled);
  // Nothing in this test sets the navigation mode, so None is what the button starts with.
  EXPECT_EQ(button->navigationMode(), engine::Selectable::NavigationMode::None);
}

TEST_F(FrameworkTest, DisabledToggleStaysInItsGroup) {
  GameObject* groupGo = GameObject::Create("group");
  auto* group = groupGo->AddComponent<engine::ToggleGroup>();
  GameObject* tgo = GameObject::Create("toggle");
  auto* toggle = tgo->AddComponent<Arvelin::UIToggle>();
  toggle->SetGroup(group);
  // Deactivating the object must not take the toggle out of its group, so the group still counts
  // it afterwards.
  tgo->SetActive(false);
  auto members = group->members();
  EXPECT_EQ(members.size(), 1u);
}

TEST_F(FrameworkTest, SafeAreaAnchors) {
  struct Case {
    const char* name;
    int w, h;
    engine::Rect safe;
    bool conformX, conformY;
    engine::Vector2 min, max;
  };
  const Case cases[] = {
      {"full screen", 2400, 1080, {0, 0, 2400, 1080}, true, true, {0, 0}, {1, 1}},
      {"notch on the left mirrors on the right", 2400, 1080, {120, 0, 2280, 1080}, true, true, {0.05f, 0}, {0.95f, 1}},
      {"bottom inset", 2400, 1080, {0, 54, 2400, 1026}, true, true, {0, 0.05f}, {1, 1}},
      {"not conforming horizontally: 0 to 1 whatever the safe area", 2400, 1080, {120, 54, 2280, 1026}, false, true,
       {0, 0.05f}, {1, 1}},
      {"not conforming vertically: full height", 2400, 1080, {120, 54, 2280, 1026}, true, false, {0.05f, 0}, {0.95f, 1}},
  };
  // Anchors are the safe area's edges divided by the screen size. A left inset of 120 on 2400
  // gives 0.05, and the larger horizontal inset is used on both sides, hence 0.95 on the right
  // although the safe area reaches the edge there. Vertical insets are not mirrored: 54 on 1080
  // gives 0.05 at the bottom while the top stays at 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the panel of the previous case, so that one panel exists at a time. The lookup after
    // the loop depends on this.
    engine::Engine::Reset();
    engine::Screen::SetResolution(c.w, c.h);
    engine::Screen::SetSafeArea(c.safe);
    GameObject* go = GameObject::Create("panel");
    // Kept inactive while the two flags are set, because activation applies the anchors and would
    // otherwise use the default flags.
    go->SetActive(false);
    auto* rect = go->AddComponent<engine::RectTransform>();
    auto* safe = go->AddComponent<Arvelin::UISafeArea>();
    safe->SetConformX(c.conformX);
    safe->SetConformY(c.conformY);
    go->SetActive(true);  // creation hook applies at once
    EXPECT_NEAR(rect->anchorMin().x, c.min.x, 1e-6f);
    EXPECT_NEAR(rect->anchorMin().y, c.min.y, 1e-6f);
    EXPECT_NEAR(rect->anchorMax().x, c.max.x, 1e-6f);
    EXPECT_NEAR(rect->anchorMax().y, c.max.y, 1e-6f);
  }
  // A later change of the safe area is applied on the next frame.
  engine::Screen::SetSafeArea({240, 0, 2160, 1080});
  Tick();
  // The panel of the last case is still alive. It conforms horizontally, so an inset of 240 on
  // 2400 gives 0.1 and, mirrored, 0.9.
  auto* rect = engine::Object::FindObjectOfType<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_NEAR(rect->anchorMin().x, 0.1f, 1e-6f);
  EXPECT_NEAR(rect->anchorMax().x, 0.9f, 1e-6f);
}

}  // namespace
}  // namespace frameworktest
