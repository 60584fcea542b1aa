// The tutorial window and its steps on the real window manager and field
// HUD: a small tutorial of three steps queued as the HUD queues its own,
// walked by touches at its pointer through the hit test.
#include <gmock/gmock.h>

#include "engine/Log.h"
#include "engine/ui/EventSystem.h"
#include "framework/Extensions.h"
#include "framework/ExtensionsUI.h"
#include "messages/c2wb/Player_records.h"
#include "shell/Consts.h"
#include "shell/GameMode.h"
#include "state/DataManager.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "tests/ui/screens/tutorial/TutorialDriver.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/tutorial/TutorialProgress.h"
#include "ui/tutorial/TutorialRegistry.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace screentest::tutorialbase {

using namespace VORN;
using tutorialdrive::TutorialDriver;
using Types::eTutorialSaveType;

// Three steps over the HUD: its menu button, the step's own button, its
// radar tab.
class TutorialBaseStep01 : public UITutorial_MenuButtonStep {
  // No SetUI here: the base step finds the target itself, which the walk below reads back as the
  // HUD's drop menu button in UIPanel_RunMain.
  VORN_ENGINE_TYPE(TutorialBaseStep01, UITutorial_MenuButtonStep)
};
class TutorialBaseStep02 : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(TutorialBaseStep02, UITutorial_BaseItem)
 public:
  static constexpr bool kOwnButton = true;
  engine::Routine SetUI(engine::RectTransform*) override {
    co_await Consts::WAIT_FOR_100_MSEC;
    // The button belongs to the tutorial window, under Steps/TutorialBaseStep02/Own. It is set
    // before the base routine runs, since that routine arms the step on the control it finds. No
    // target window is named, so the driver reads "-" for it.
    _uiButton = OwnButton();
    co_await UITutorial_BaseItem::SetUI(nullptr);
  }
};
class TutorialBaseStep03 : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(TutorialBaseStep03, UITutorial_BaseItem)
 public:
  engine::Routine SetUI(engine::RectTransform*) override {
    co_await Consts::WAIT_FOR_100_MSEC;
    // The first step's touch pressed the HUD's menu button, so the drop menu can still be open
    // when this step prepares.
    tutorial::CloseDropMenu();
    _uiToggle = tutorial::Hud()->TglSubMenuRadar();
    // Ties the step to the HUD window. Control and window type are both in place before the base
    // routine is awaited, which also gets the toggle's rectangle to point at.
    _targetWindowType = &UIPanel_RunMain::StaticType();
    co_await UITutorial_BaseItem::SetUI(engine::RectOf(_uiToggle.Get()));
  }
};
// A step that waits for a window that never opens.
class TutorialBaseStuck : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(TutorialBaseStuck, UITutorial_BaseItem)
 public:
  engine::Routine SetUI(engine::RectTransform*) override {
    // The condition stays false, so the base SetUI after it is not reached and the step stays
    // unarmed. Only the preparation time-out can end this tutorial.
    co_await tutorial::Wait(tutorial::eWait::Until, [] { return UIManager::HasOpenWindow("UIPanel_NeverOpened"); });
    co_await UITutorial_BaseItem::SetUI(nullptr);
  }
};
// A step whose control is missing: its routine ends unarmed.
class TutorialBaseNoControl : public UITutorial_BaseItem {
  VORN_ENGINE_TYPE(TutorialBaseNoControl, UITutorial_BaseItem)
 public:
  // Ends without calling the base SetUI and without setting a control. The tutorial can therefore
  // tell at once that this step will not arm, with no time-out involved.
  engine::Routine SetUI(engine::RectTransform*) override { co_await Consts::WAIT_FOR_100_MSEC; }
};

class UITutorial_TestThree : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_TestThree, UITutorial_Base)
 public:
  // Moves to the step after state_, or closes the window when that was the last: with three steps,
  // the touch on the third one ends the tutorial.
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
};
class UITutorial_TestOther : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_TestOther, UITutorial_Base)
 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
};
class UITutorial_TestStuck : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_TestStuck, UITutorial_Base)
 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
};
class UITutorial_TestNoControl : public UITutorial_Base {
  VORN_ENGINE_TYPE(UITutorial_TestNoControl, UITutorial_Base)
 public:
  void OnClick_Next(int32_t state_) override { AdvanceOrClose(state_); }
};

// A panel that covers the HUD.
class UIPanel_TutorialCover : public Arvelin::UIPanel {
  // Opening it makes something other than UIPanel_RunMain the last window, which is what a step
  // tied to the HUD reacts to.
  VORN_ENGINE_TYPE(UIPanel_TutorialCover, Arvelin::UIPanel)
};

// A step whose pointer placement the test calls.
class PointerProbe : public UITutorial_BaseItem {
  // The using declaration makes the base's placement method public here, so it can be called on a
  // bare object with no tutorial window around it.
  VORN_ENGINE_TYPE(PointerProbe, UITutorial_BaseItem)
 public:
  using UITutorial_BaseItem::PlacePointer;
};

class tutorial_base : public ScreenBed {
 protected:
  void SetUp() override {
    ScreenBed::SetUp();
    // The tutorial module keeps its state outside the fixture, so it is cleared before each test
    // and again in TearDown.
    tutorial::ResetForTests();
    // The window type comes first and its steps follow in playing order: _state 0 is
    // TutorialBaseStep01, 1 is TutorialBaseStep02, 2 is TutorialBaseStep03.
    tutorial::RegisterTutorialTemplate<UITutorial_TestThree, TutorialBaseStep01, TutorialBaseStep02, TutorialBaseStep03>();
    tutorial::RegisterTutorialTemplate<UITutorial_TestOther, TutorialBaseStep02>();
    tutorial::RegisterTutorialTemplate<UITutorial_TestStuck, TutorialBaseStuck>();
    tutorial::RegisterTutorialTemplate<UITutorial_TestNoControl, TutorialBaseNoControl>();
    engine::TypeRegistry::Register<UIPanel_TutorialCover>();
    RegisterWindowTemplate<UIPanel_TutorialCover>();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    // Takes the place of the web request: it keeps the word list it was given and reports success
    // within the same call, so a test finds the save in `saves` without waiting for a reply.
    progress_ = std::make_shared<TutorialProgress>([this](std::vector<int32_t> words, TutorialProgress::Done done) {
      saves.push_back(words);
      done(eNetResultType::SUCCESS);
    });
    TutorialProgress::Install(progress_);
    GameMode::SetIsCompleteLoad(true);
    EnterField();
    // The flags arrive as the web API's list reply.
    NetPacket::C2WB::sNetRecv_TutorialListT list;
    // Two zero words mean that no tutorial is recorded yet. A later save carries both words, not
    // just the one that changed.
    list.Data = {0, 0};
    dm->RecvHttp_TutorialList(list);
    // Switched on so that a test can see a tutorial switch it off.
    dm->UserAutoHunting().SetValue(true);
  }
  void TearDown() override {
    // The installed object's callback holds `this`, so it is taken out before the fixture goes
    // away.
    TutorialProgress::Install(nullptr);
    GameMode::SetIsCompleteLoad(false);
    // This limit is static and would carry over into the next test. The time-out test counts on 15
    // seconds.
    UITutorial_BaseItem::PrepareTimeoutSeconds = 15.0f;
    tutorial::ResetForTests();
    ScreenBed::TearDown();
  }
  // Queued as the HUD queues, then the frames of one 0.1 s effect tick.
  template <class T>
  void QueueAndServe(eTutorialSaveType save = eTutorialSaveType::Refine) {
    tutorial::Queue(T::StaticType().name, save);
    // A 0.1 s tick is 6 frames at 60 fps, so 12 frames cover a whole tick wherever in its period
    // the queueing falls. The loop stops as soon as the window exists, and two more frames let it
    // start its first step.
    for (int i = 0; i < 12 && !UIManager::GetWindow<T>(); ++i) Tick();
    Tick(2);
  }
  // Any object that is hit counts, the tutorial's overlay included. False therefore means that
  // nothing takes touches at that point, not that something covers the HUD there.
  static bool TakesTouchAt(const engine::Vector2& p) { return engine::EventSystem::Raycast(p).gameObject.IsAlive(); }

  std::vector<std::vector<int32_t>> saves;
  std::shared_ptr<TutorialProgress> progress_;
};

TEST_F(tutorial_base, AQueuedTutorialOpensOnTheHudSavesItsBitAndIsWalkedToItsEndByTouches) {
  ASSERT_TRUE(UIManager::IsLastWindow<UIPanel_RunMain>());
  tutorial::Queue("UITutorial_TestThree", eTutorialSaveType::Refine);
  EXPECT_TRUE(tutorial::IsQueuedOrOpen("UITutorial_TestThree"));
  // Queueing the same name again while it waits adds no second entry.
  tutorial::Queue("UITutorial_TestThree", eTutorialSaveType::Refine);
  EXPECT_EQ(UIManager::EffectQueue().size(), 1u) << "queued once";
  for (int i = 0; i < 12 && !UIManager::GetWindow<UITutorial_TestThree>(); ++i) Tick();
  Tick(2);
  auto* w = UIManager::GetWindow<UITutorial_TestThree>();
  ASSERT_NE(w, nullptr) << "the 0.1 s tick served it with the HUD current";
  EXPECT_TRUE(UIManager::IsOpenedTutorialUI());
  EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::Refine));
  // Refine is bit 12 of the first word, so that word becomes 1 << 12 = 4096 and the second stays
  // 0. The save is already there before any step is touched: opening records the tutorial, not
  // finishing it.
  EXPECT_EQ(saves, (std::vector<std::vector<int32_t>>{{1 << 12, 0}})) << "one save with the whole word list";
  EXPECT_FALSE(dm->UserAutoHunting().Value());
  EXPECT_TRUE(UIManager::IsLastWindow<UIPanel_RunMain>()) << "the tutorial does not become the newest window";

  TutorialDriver driver(UITutorial_TestThree::StaticType());
  std::vector<std::string> lines;
  for (int i = 0; i < 3; ++i) {
    UITutorial_BaseItem* s = driver.UntilArmed();
    ASSERT_NE(s, nullptr) << "step " << i;
    // Read before the touch, because the touch ends this step and its pointer with it. The
    // position is used again below to probe the same spot.
    const auto read = driver.Read(*s);
    lines.push_back(tutorialdrive::Line(read));
    ASSERT_TRUE(driver.TouchPointer(*s)) << read.step << " hit " << driver.LastHit() << " at " << read.pointer.x << "," << read.pointer.y;
    // The last touch has no next step to wait for, so the blocked gap is checked after the first
    // two only.
    if (i < 2) {
      // Between the press and the next step's show no window takes touches.
      EXPECT_FALSE(TakesTouchAt(read.pointer)) << "after " << read.step;
      EXPECT_FALSE(TakesTouchAt(engine::UITestDriver::ScreenCenter(tutorial::Hud()->TglSubMenuQuest()->gameObject())));
    }
  }
  // Each line holds the step, the path of its control and its target window. The HUD paths are
  // taken from the live controls, so moving a button within the HUD does not break the test.
  EXPECT_THAT(lines, ::testing::ElementsAre(
                         "TutorialBaseStep01 | " + tutorialdrive::PathUnderWindow(tutorial::Hud()->BtnDropMenuOpen()) + " | UIPanel_RunMain",
                         "TutorialBaseStep02 | UITutorial_TestThree/Steps/TutorialBaseStep02/Own/BtnNext | -",
                         "TutorialBaseStep03 | " + tutorialdrive::PathUnderWindow(tutorial::Hud()->TglSubMenuRadar()) + " | UIPanel_RunMain"));
  EXPECT_TRUE(tutorial::Hud()->TglSubMenuRadar()->isOn()) << "the touch did the toggle's own work";
  // The touch only starts the closing; the window is gone after the next frames.
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_TestThree>(), nullptr) << "destroyed past its last step";
  EXPECT_FALSE(UIManager::IsOpenedTutorialUI());
  EXPECT_FALSE(UIManager::IsUsedUIEffectEvent()) << "the effect queue serves again";
  EXPECT_TRUE(TakesTouchAt(engine::UITestDriver::ScreenCenter(tutorial::Hud()->TglSubMenuQuest()->gameObject())))
      << "touch is back";
}

TEST_F(tutorial_base, OnlyTheTargetsRectangleLetsTouchesThroughTheArmedOverlay) {
  QueueAndServe<UITutorial_TestThree>();
  TutorialDriver driver(UITutorial_TestThree::StaticType());
  UITutorial_BaseItem* s = driver.UntilArmed();
  ASSERT_NE(s, nullptr);
  auto* overlay = driver.Window()->Overlay();
  ASSERT_TRUE(Shown(overlay));
  const engine::Vector2 inside = driver.Read(*s).pointer;
  // False means that the overlay refuses the hit, so the touch falls through to the control below.
  // True means that the overlay keeps it.
  EXPECT_FALSE(overlay->IsRaycastLocationValid(inside)) << "the hole over the target";
  // Corner 2 is the top right one, so adding 5 on both axes gives a point just outside the target.
  const auto corners = engine::RectOf(s->_uiButton.Get())->GetWorldCorners();
  const engine::Vector2 outside{corners[2].x + 5.0f, corners[2].y + 5.0f};
  EXPECT_TRUE(overlay->IsRaycastLocationValid(outside));
  EXPECT_EQ(engine::EventSystem::Raycast(outside).gameObject.Get(), overlay->gameObject()) << "the overlay takes it";
  driver.TouchAt(outside, *s);
  Tick(3);
  EXPECT_EQ(driver.Window()->_state, 0) << "a touch beside the target does nothing";
}

TEST_F(tutorial_base, LeavingTheTargetWindowClosesTheTutorialWithItsLogAndKeepsTheBit) {
  QueueAndServe<UITutorial_TestThree>();
  TutorialDriver driver(UITutorial_TestThree::StaticType());
  ASSERT_NE(driver.UntilArmed(), nullptr);
  // Capture starts once the step is armed, so the line found below comes from the window change
  // and not from opening.
  engine::LogCapture log;
  // Another panel over the HUD.
  UIManager::OpenWindow<UIPanel_TutorialCover>();
  Tick(4);
  EXPECT_TRUE(log.Contains("Close Tutorial type : VORN.UITutorial_TestThree, targetWindow Type : VORN.UIPanel_RunMain, "
                           "LastWindow : VORN.UIPanel_TutorialCover"));
  Tick(2);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_TestThree>(), nullptr);
  EXPECT_FALSE(UIManager::IsOpenedTutorialUI());
  // The bit was set on opening and is not taken back when the tutorial closes early.
  EXPECT_TRUE(dm->IsTutorialState(eTutorialSaveType::Refine));
}

TEST_F(tutorial_base, AStepThatNeverArmsClosesItsTutorialOnceAndGivesTouchBack) {
  struct Row {
    const char* name;
    bool stuck;
  };
  for (const Row& row : {Row{"a missing target, after the preparation time-out", true},
                         Row{"a routine that ended unarmed, at once", false}}) {
    SCOPED_TRACE(row.name);
    // A fresh capture for each row keeps the first row's error out of the second row's count,
    // which has to be exactly 1.
    engine::LogCapture log;
    if (row.stuck) {
      QueueAndServe<UITutorial_TestStuck>(eTutorialSaveType::Craft);
      ASSERT_NE(UIManager::GetWindow<UITutorial_TestStuck>(), nullptr);
      // The limit of 15 s runs on real time. Ten seconds plus a few frames of 1/60 s stay below
      // it; 5.1 more make at least 15.1 and pass it.
      Clocks::AdvanceRealtime(10.0);
      Tick(5);
      EXPECT_NE(UIManager::GetWindow<UITutorial_TestStuck>(), nullptr) << "not yet";
      Clocks::AdvanceRealtime(5.1);
      Tick(3);
      EXPECT_EQ(UIManager::GetWindow<UITutorial_TestStuck>(), nullptr);
    } else {
      // The clock is not pushed here. Ten frames are about 0.17 s, enough for the routine's 100 ms
      // wait to end but far from the time-out, so a close within them comes from the unarmed end.
      QueueAndServe<UITutorial_TestNoControl>(eTutorialSaveType::Pet);
      Tick(10);
      EXPECT_EQ(UIManager::GetWindow<UITutorial_TestNoControl>(), nullptr);
    }
    EXPECT_EQ(log.Count(engine::LogType::Error, "closes: step"), 1u);
    EXPECT_FALSE(UIManager::IsOpenedTutorialUI());
    EXPECT_TRUE(TakesTouchAt(engine::UITestDriver::ScreenCenter(tutorial::Hud()->TglSubMenuQuest()->gameObject())));
  }
}

TEST_F(tutorial_base, TheBackKeyOnlyShowsTheTutorialMessage) {
  QueueAndServe<UITutorial_TestThree>();
  ASSERT_TRUE(UIManager::IsOpenedTutorialUI());
  PressBackKey();
  Tick(2);
  EXPECT_THAT(UISystem_MessagePanel::ShownHistory(), ::testing::Contains(::testing::HasSubstr("MSG_TUTORIAL_PLAYING_NOT_EXIT")));
  EXPECT_NE(UIManager::GetWindow<UITutorial_TestThree>(), nullptr);
  // The armed step points at the very button that opens this menu, so a closed menu shows that the
  // key did not pass for a press on it.
  EXPECT_FALSE(tutorial::Hud()->IsOpenDropMenu());
}

TEST_F(tutorial_base, ABindingThatClearsTheButtonsListenersKeepsTheTutorialsHook) {
  QueueAndServe<UITutorial_TestThree>();
  TutorialDriver driver(UITutorial_TestThree::StaticType());
  UITutorial_BaseItem* s = driver.UntilArmed();
  ASSERT_NE(s, nullptr);
  int rebound = 0;
  // SetEvent replaces the button's listeners, and it is called after the step was armed. A hook
  // kept among those listeners would be lost here, and the touch would leave _state at 0.
  Arvelin::Extensions::SetEvent(tutorial::Hud()->BtnDropMenuOpen(), [&] { ++rebound; });
  ASSERT_TRUE(driver.TouchPointer(*s));
  EXPECT_EQ(rebound, 1) << "the screen's own work ran";
  EXPECT_EQ(driver.Window()->_state, 1) << "and then the tutorial went on";
}

TEST_F(tutorial_base, AnAtOnceOpenerWaitsWhileAnotherTutorialRunsAndTheFlagCountsWindows) {
  QueueAndServe<UITutorial_TestThree>();
  ASSERT_EQ(tutorial::OpenCount(), 1);
  // Despite its name this call gives way to a running tutorial: the request goes into the queue,
  // which is why the name counts as queued while no window exists.
  tutorial::OpenAtOnce("UITutorial_TestOther", eTutorialSaveType::Enchant);
  Tick(10);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_TestOther>(), nullptr) << "queued, not opened over the running one";
  EXPECT_TRUE(tutorial::IsQueuedOrOpen("UITutorial_TestOther"));
  // Two open at once (a screen opened one directly): closing one keeps input blocked.
  UIManager::OpenWindow<UITutorial_TestOther>(tutorial::OpenArgs(eTutorialSaveType::Enchant, "UITutorial_TestOther"));
  Tick(3);
  ASSERT_EQ(tutorial::OpenCount(), 2);
  // The blocking flag follows the number of open tutorials: 2 to 1 leaves it set, and only 1 to 0
  // clears it. A plain on/off flag would free input here, with one tutorial still running.
  UIManager::GetWindow<UITutorial_TestThree>()->CloseSelf();
  Tick(2);
  EXPECT_TRUE(UIManager::IsOpenedTutorialUI()) << "one tutorial still runs";
  UIManager::GetWindow<UITutorial_TestOther>()->CloseSelf();
  Tick(2);
  EXPECT_FALSE(UIManager::IsOpenedTutorialUI());
}

TEST_F(tutorial_base, OpeningArgumentsAndStepArgumentsFollowTheirRules) {
  engine::LogCapture log;
  // Without a leading save value nothing is recorded, and it opens all the same.
  UIManager::OpenWindow<UITutorial_TestOther>(engine::AnyList{engine::Any(int32_t{12}), engine::Any("UITutorial_TestOther")});
  Tick(3);
  ASSERT_NE(UIManager::GetWindow<UITutorial_TestOther>(), nullptr);
  EXPECT_TRUE(log.Contains("Not Found Turorial // argsLength : 2")) << "a boxed int32 is no save value";
  EXPECT_FALSE(dm->IsTutorialState(eTutorialSaveType::Refine));
  EXPECT_TRUE(saves.empty());
  auto* step = UIManager::GetWindow<UITutorial_TestOther>()->CurrentStep();
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->TutorialWindowName(), "UITutorial_TestOther") << "[save, class]: the second";
  // Show is called directly on the live step to feed it other argument shapes. The name it reads
  // is the class name, wherever that stands in the list.
  step->Show(engine::AnyList{engine::Any("UITutorial_TestThree")});
  EXPECT_EQ(step->TutorialWindowName(), "UITutorial_TestThree") << "[class]: the first";
  // This list is as long as [save, class], so the length alone cannot tell where the name is.
  step->Show(engine::AnyList{engine::Any("UITutorial_TestOther"), engine::Any(int32_t{2})});
  EXPECT_EQ(step->TutorialWindowName(), "UITutorial_TestOther") << "[class, value]: the first";
  // A toggle switched off marks the step pressed without moving on.
  step->OnToggle_Next(false);
  EXPECT_TRUE(step->_isOnClick);
  EXPECT_EQ(UIManager::GetWindow<UITutorial_TestOther>()->_state, 0);
}

TEST_F(tutorial_base, ThePointerStandsOnTheTargetsCentreWhateverItsPivotAnchorsAndParentScale) {
  auto* root = engine::GameObject::Create("PointerRoot");
  root->AddComponent<engine::RectTransform>();
  auto* parent = engine::GameObject::Create("Parent");
  auto* parentRt = parent->AddComponent<engine::RectTransform>();
  parent->transform()->SetParent(root->transform(), false);
  parentRt->SetSizeDelta({400.0f, 200.0f});
  parent->transform()->SetLocalPosition({100.0f, 50.0f, 0.0f});
  // The scale differs per axis, so a mix-up of x and y shows. With the root at the origin, a point
  // (x, y) in the parent lands at (100 + 2x, 50 + 0.5y).
  parent->transform()->SetLocalScale({2.0f, 0.5f, 1.0f});
  auto* target = engine::GameObject::Create("Target");
  auto* rt = target->AddComponent<engine::RectTransform>();
  target->transform()->SetParent(parent->transform(), false);
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<PointerProbe>();
  auto* fx = engine::GameObject::Create("Fx");
  // The pointer's transform is assigned by hand, since the probe has no step layout to take one
  // from.
  probe->_transFx = fx->transform();
  struct Row {
    engine::Vector2 pivot, anchorMin, anchorMax, size, anchored;
    engine::Vector2 expected;  // by hand: parent origin + scale × (centre in the parent)
  };
  // The expected positions come to (120, 60), (220, 50), (-250, 7.5) and (100, 55). In the second
  // row the centre is (10 + 50, 20 - 20) = (60, 0) in the parent, giving 100 + 120 and 50 + 0.
  const Row rows[] = {
      // Centred 100×40 at (10, 20): the centre is the local position.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {10, 20}, {100 + 2 * 10.0f, 50 + 0.5f * 20.0f}},
      // Pivot at the top left: the centre is half a size right and down.
      {{0, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {10, 20}, {100 + 2 * 60.0f, 50 + 0.5f * 0.0f}},
      // Anchored at the parent's bottom left corner (-200, -100), pivot 0.
      {{0, 0}, {0, 0}, {0, 0}, {50, 30}, {0, 0}, {100 + 2 * (-175.0f), 50 + 0.5f * (-85.0f)}},
      // Stretched over the parent's width with insets 20: width 360, centre x 0.
      {{0.5f, 0.5f}, {0, 0.5f}, {1, 0.5f}, {-40, 20}, {0, 10}, {100, 50 + 0.5f * 10.0f}},
  };
  for (const Row& r : rows) {
    // All four values are set for each row, because the one target is reused and would otherwise
    // keep values from the row before.
    rt->SetAnchors(r.anchorMin, r.anchorMax);
    rt->SetPivot(r.pivot);
    rt->SetSizeDelta(r.size);
    rt->SetAnchoredPosition(r.anchored);
    probe->PlacePointer(rt);
    EXPECT_NEAR(fx->transform()->position().x, r.expected.x, 1e-3f);
    EXPECT_NEAR(fx->transform()->position().y, r.expected.y, 1e-3f);
  }
}

TEST_F(tutorial_base, EachWaitFormProceedsAtItsOwnFrame) {
  // The check holds from frame 7 on (0.1 s is 6 frames at 60 fps); the frame
  // each form goes on at, counted from its start (which is between frames, so
  // an end-of-frame wait begun there ends in the next frame).
  struct Row {
    tutorial::eWait form;
    int holdsFrom;
    int proceedsAt;
  };
  // Until checks at frames 0, 6 and 12, so a condition true from 7 is seen at 12, and UntilThen100
  // adds 6 more for 18. EachFrameUntil sees it at 7. UntilThenFrame also finds it at 12 and ends
  // with that same frame, because its last wait begins inside the frame.
  const Row rows[] = {
      {tutorial::eWait::Until, 0, 0},          {tutorial::eWait::Until, 7, 12},
      {tutorial::eWait::UntilThen100, 0, 6},   {tutorial::eWait::UntilThen100, 7, 18},
      {tutorial::eWait::EachFrameUntil, 7, 7}, {tutorial::eWait::UntilThenFrame, 0, 1},
      {tutorial::eWait::UntilThenFrame, 7, 12}, {tutorial::eWait::HomeAtOnce, 0, 0},
      {tutorial::eWait::Home, 0, 6},
  };
  auto* host = engine::GameObject::Create("WaitHost")->AddComponent<ScreenDriver>();
  for (const Row& row : rows) {
    int frame = 0;
    // -1 means not yet gone on. Zero cannot serve for that, as it is a real result: a form whose
    // condition already holds can go on inside StartRoutine, before any frame.
    int proceeded = -1;
    auto pred = [&] { return frame >= row.holdsFrom; };
    // The lambda is kept in a named variable because a coroutine lambda reads its captures through
    // the closure object. A temporary would be gone by the time the routine resumes.
    auto run = [&]() -> engine::Routine {
      co_await tutorial::Wait(row.form, pred);
      proceeded = frame;
    };
    host->StartRoutine(run());
    // The counter goes up before the tick, so code resumed in the nth frame reads n. Forty frames
    // leave room above the largest expected value, 18; a form that has not gone on by then is
    // reported as -1.
    for (; frame < 40 && proceeded < 0;) {
      ++frame;
      Tick();
    }
    EXPECT_EQ(proceeded, row.proceedsAt) << "form " << static_cast<int>(row.form) << " holding from " << row.holdsFrom;
  }
}

}  // namespace screentest::tutorialbase
