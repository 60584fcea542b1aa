/*
 * Drives the two action queues frame by frame and reads the outcome from a log of name@frame
 * lines. Actions made by Log note the frame in which they run, so the tests can check both order
 * and spacing. SetUp starts the update manager; a test then starts the main thread manager and
 * calls Tick to move the frame count on. The last test does not use the log and leaves the
 * counting to the stress helper.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "shell/MainThreadManager.h"
#include "shell/UpdateManager.h"
#include "tests/shell/MainThreadStress.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using VORN::MainThreadManager;

class MainThreadManagerTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    shelltest::StartManager<VORN::UpdateManager>("GAME_MAIN");
  }
  MainThreadManager* Start() { return shelltest::StartManager<MainThreadManager>("MainThreadManager"); }
  std::vector<std::string> log;
  // The frame count is read when the action runs, not when it is queued; the name is copied into
  // the closure because the argument is gone by then.
  auto Log(std::string what) {
    return [this, what] { log.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
  }
};

TEST_F(MainThreadManagerTest, OneActionPerQueuePerFrameInQueueOrder) {
  Start();
  Tick();
  const int f = engine::Time::frameCount();
  MainThreadManager::GetAction(Log("a"));
  MainThreadManager::GetAction(Log("b"));
  MainThreadManager::GetAction(Log("c"));
  // Three actions need three frames; the fourth would show a repeated action as an extra line.
  Tick(4);
  EXPECT_EQ(log, (std::vector<std::string>{"a@" + std::to_string(f + 1), "b@" + std::to_string(f + 2),
                                           "c@" + std::to_string(f + 3)}));
}

TEST_F(MainThreadManagerTest, GeneralQueueRunsBeforeTheTimerQueue) {
  Start();
  Tick();
  // Queued in the reverse of the expected order, so the result can come only from the order in
  // which the queues are served.
  MainThreadManager::GetTimerAction(Log("timer"));
  MainThreadManager::GetAction(Log("general"));
  Tick();
  const std::string f = std::to_string(engine::Time::frameCount());
  EXPECT_EQ(log, (std::vector<std::string>{"general@" + f, "timer@" + f}));
}

TEST_F(MainThreadManagerTest, ActionsQueuedBeforeTheManagerExistsRunOnceItStarts) {
  MainThreadManager::GetAction(Log("early1"));
  MainThreadManager::GetAction(Log("early2"));
  Tick(3);
  EXPECT_TRUE(log.empty());
  Start();
  Tick(3);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].substr(0, 7), "early1@");
}

TEST_F(MainThreadManagerTest, AnActionQueuedByAnActionRunsNextFrameAtTheEarliest) {
  Start();
  Tick();
  MainThreadManager::GetAction([this] {
    log.push_back("outer@" + std::to_string(engine::Time::frameCount()));
    MainThreadManager::GetAction(Log("inner"));
  });
  MainThreadManager::GetAction(nullptr);  // a null action is taken and skipped
  Tick(4);
  ASSERT_EQ(log.size(), 2u);
  // Skipping the six characters of "outer@" leaves the frame number. With outer in frame 5, the
  // null action uses up frame 6 and inner runs in frame 7.
  const int outer = std::stoi(log[0].substr(6));
  EXPECT_EQ(log[1], "inner@" + std::to_string(outer + 2));  // after the null one
}

TEST_F(MainThreadManagerTest, TheSwitchHoldsAndResumesTheTimerQueue) {
  Start();
  Tick();
  auto& sw = MainThreadManager::ActionTimerReactive();
  sw.SetValue(false);
  MainThreadManager::GetTimerAction(Log("t1"));
  MainThreadManager::GetTimerAction(Log("t2"));
  MainThreadManager::GetAction(Log("g"));
  Tick(3);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(0, 2), "g@");
  EXPECT_EQ(MainThreadManager::PendingTimerActionCount(), 2u);
  sw.SetValue(true);
  sw.SetValue(true);  // no change: still one server
  Tick();
  // The lines are g and t1; a second server would have run t2 in this frame too.
  EXPECT_EQ(log.size(), 2u);
  Tick();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].substr(0, 3), "t1@");
  EXPECT_EQ(log[2].substr(0, 3), "t2@");
}

TEST_F(MainThreadManagerTest, DestroyingTheManagerDropsPendingActions) {
  MainThreadManager* m = Start();
  Tick();
  for (int i = 0; i < 5; ++i) {
    MainThreadManager::GetAction(Log("g"));
    MainThreadManager::GetTimerAction(Log("t"));
  }
  Tick();
  // One from each queue, which leaves four waiting in both when the manager is destroyed.
  EXPECT_EQ(log.size(), 2u);
  engine::Object::Destroy(m->gameObject());
  Tick();
  EXPECT_EQ(MainThreadManager::PendingActionCount(), 0u);
  EXPECT_EQ(MainThreadManager::PendingTimerActionCount(), 0u);
  MainThreadManager::GetAction(Log("after"));
  Tick(3);
  EXPECT_LE(log.size(), 4u);  // at most what the destroying frame served
  EXPECT_EQ(MainThreadManager::PendingActionCount(), 1u);  // waits for a new manager
}

TEST_F(MainThreadManagerTest, AnInactiveManagerServesNothing) {
  MainThreadManager* m = Start();
  Tick();
  m->gameObject()->SetActive(false);
  MainThreadManager::GetAction(Log("g"));
  Tick(3);
  EXPECT_TRUE(log.empty());
  m->gameObject()->SetActive(true);
  // The action was held, not dropped: unlike destruction, switching the object off keeps the
  // queue.
  Tick();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(MainThreadManagerTest, ProducersOnWorkerThreadsLoseAndRepeatNothing) {
  // The stress run builds its own GAME_MAIN and managers, and SetUp has already started one.
  engine::Engine::Reset();
  const auto r = shelltest::RunMainThreadStress(8, 2000);
  // Producers are split by parity, four to a queue, so each queue carries 8000 actions and the run
  // takes at least 8000 frames.
  EXPECT_EQ(r.ran, 8 * 2000);
  EXPECT_EQ(r.missing, 0);
  EXPECT_EQ(r.duplicates, 0);
  EXPECT_EQ(r.outOfOrder, 0);
  EXPECT_EQ(r.twoInOneFrame, 0);
}

}  // namespace
