// Opening one window for several callers at once: one open, every caller
// served, and a failing open releasing everyone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Behaviour.h"
#include "shell/WindowSteps.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/fakes/FakeWindows.h"

namespace {

class UIPopup_LevelUp : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIPopup_LevelUp, engine::Behaviour)
};
class WindowRunner : public engine::Behaviour {
  VORN_ENGINE_TYPE(WindowRunner, engine::Behaviour)
};

class WindowSteps : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    runner = engine::GameObject::Create("runner")->AddComponent<WindowRunner>();
  }
  // Starts one caller; its answer (or none) lands in `got`.
  void Ask(int caller, WindowRunner* on = nullptr) {
    (on ? on : runner)->StartRoutine(VORN::WaitForOpenWindowAsync<UIPopup_LevelUp>(
        windows, dic, [this, caller](UIPopup_LevelUp* w) { got.push_back({caller, w}); }));
  }
  WindowRunner* runner = nullptr;
  shelltest::FakeWindows windows;
  VORN::WaitOpenPopupDataDic dic;
  std::vector<std::pair<int, UIPopup_LevelUp*>> got;
};

TEST_F(WindowSteps, ThreeCallersShareOneOpen) {
  Ask(1);
  Ask(2);
  Ask(3);
  EXPECT_TRUE(got.empty());
  Tick(5);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(windows.opens, 1);
  EXPECT_EQ(got[0].first, 1) << "the opener is served first";
  for (const auto& [caller, w] : got) EXPECT_EQ(w, windows.Loaded<UIPopup_LevelUp>()) << caller;
  EXPECT_TRUE(dic.empty()) << "the entry goes once every waiter is served";

  Ask(4);  // registered now: served at once, no second open
  EXPECT_EQ(got.size(), 4u);
  EXPECT_EQ(windows.opens, 1);
}

TEST_F(WindowSteps, AFailingOpenEndsTheOpenerSilentlyAndReleasesEveryWaiterWithNone) {
  windows.openFails = true;
  Ask(1);
  Ask(2);
  Ask(3);
  Tick(5);
  ASSERT_EQ(got.size(), 2u) << "the opener hears nothing";
  for (const auto& [caller, w] : got) {
    EXPECT_NE(caller, 1);
    EXPECT_EQ(w, nullptr) << caller;
  }
  EXPECT_TRUE(dic.empty());

  // The next caller tries again instead of waiting on a window that never comes.
  windows.openFails = false;
  Ask(4);
  Tick(5);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].first, 4);
  EXPECT_NE(got[2].second, nullptr);
  EXPECT_EQ(windows.opens, 2);
}

TEST_F(WindowSteps, ALateCallerOfAFailedOpenDoesNotJoinTheOldWaiters) {
  windows.openFails = true;
  windows.openFrames = 3;
  Ask(1);
  Ask(2);
  Tick(4);  // the first open has failed: the opener ends, its waiter is released
  ASSERT_EQ(got.size(), 1u);
  windows.openFails = false;
  Ask(3);
  Ask(4);
  Tick(5);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NE(got[1].second, nullptr);
  EXPECT_NE(got[2].second, nullptr);
  EXPECT_TRUE(dic.empty());
}

TEST_F(WindowSteps, AStoppedOpenerReleasesItsWaitersAndAStoppedWaiterIsNotCounted) {
  windows.openFrames = 4;
  WindowRunner* opener = engine::GameObject::Create("opener")->AddComponent<WindowRunner>();
  Ask(1, opener);
  Ask(2);
  Ask(3);
  Tick(1);
  engine::Object::DestroyImmediate(opener->gameObject());
  Tick(2);
  ASSERT_EQ(got.size(), 2u);
  for (const auto& [caller, w] : got) EXPECT_EQ(w, nullptr) << caller;
  EXPECT_TRUE(dic.empty());

  // A waiter that goes away leaves no count behind: once the window is
  // forgotten, the next caller opens it again instead of waiting on a stale entry.
  got.clear();
  WindowRunner* waiter = engine::GameObject::Create("waiter")->AddComponent<WindowRunner>();
  Ask(4);
  Ask(5, waiter);
  Tick(1);
  engine::Object::DestroyImmediate(waiter->gameObject());
  Tick(5);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NE(got[0].second, nullptr);
  EXPECT_TRUE(dic.empty());
  windows.Forget<UIPopup_LevelUp>();
  Ask(6);
  Tick(5);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(got[1].second, nullptr);
  EXPECT_EQ(windows.opens, 3);
}

}  // namespace
