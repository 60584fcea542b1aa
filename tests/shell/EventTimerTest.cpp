// Named countdowns: steps of 0.05 s in single precision, restart and ignore
// rules, and the cut-scene trigger component.
#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "shell/CutSceneEventTrigger.h"

namespace shelltest {
namespace {

using VORN::EventManager;
using VORN::eEventType;

// A copy of the values at delivery. The bus keeps one record per key and resets it after the end,
// so a stored pointer would later show the reset values.
struct Step {
  std::string key;
  float remaining;
  bool finished;
};

class EventTimerTest : public EventBusTest {
 protected:
  void SetUp() override {
    EventBusTest::SetUp();
    On<VORN::cCommonTimerEvent>(eEventType::COMMON_TIMER, [this](auto& r) {
      steps.push_back({r->_timerKey, r->_remainingSec, r->_isFinished});
    });
  }
  // Frames of 0.02 s until the key's countdown has ended (or a limit).
  void RunToEnd(const std::string& key, int limit = 2000) {
    // The limit stands for 40 s of game time. Reaching it returns quietly, and the caller's count
    // checks then fail instead of the test hanging.
    for (int i = 0; i < limit; ++i) {
      // Looks at the last step alone, so steps must be cleared before a key is run again;
      // otherwise the old end would stop the loop at once.
      if (!steps.empty() && steps.back().key == key && steps.back().finished) return;
      Tick(1, 0.02f);
    }
  }
  // Counts over all keys, so it suits tests that run one countdown at a time.
  int Count(bool finished) const {
    int n = 0;
    for (const auto& s : steps) n += s.finished == finished;
    return n;
  }
  std::vector<Step> steps;
};

// The number of 0.05 steps single-precision subtraction takes to reach 0 or below.
TEST_F(EventTimerTest, StepCountsFollowSinglePrecision) {
  struct Case {
    float initSec;
    int steps;
  };
  // Repeated subtraction of 0.05 rounds: 3.0 still has a tiny positive rest after 60 steps and
  // needs a 61st, while 1.0 comes out at 20.
  for (const Case c : {Case{1.0f, 20}, Case{3.0f, 61}, Case{0.05f, 1}, Case{0.5f, 10}, Case{2.0f, 41}}) {
    steps.clear();
    // std::to_string writes six decimals, which gives the key "k1.000000" looked up after the
    // loop.
    const std::string key = "k" + std::to_string(c.initSec);
    bus->OnCommonTimerEvent(key, c.initSec);
    RunToEnd(key);
    EXPECT_EQ(Count(false), c.steps) << c.initSec;
    ASSERT_EQ(Count(true), 1) << c.initSec;
    EXPECT_EQ(steps.back().remaining, 0.0f);
    // The end is a separate event with remaining 0. The entry before it is the last ordinary step,
    // the one that reached 0 or below.
    EXPECT_LE(steps[steps.size() - 2].remaining, 0.0f);
    // A length of 0.05 yields just one step and the end, so there is no earlier entry to look at.
    if (steps.size() >= 3) {
      EXPECT_GT(steps[steps.size() - 3].remaining, 0.0f);
    }
  }
  // The record stays, reset for the next start; the routine entry is gone.
  auto& r = *bus->timerEventDataTable.at("k1.000000");
  EXPECT_EQ(r._remainingSec, 1.0f);
  EXPECT_FALSE(r._isFinished);
  EXPECT_EQ(r._eventType, eEventType::COMMON_TIMER);
  EXPECT_EQ(bus->RunningTimerCount(), 0u);
}

TEST_F(EventTimerTest, ZeroOrNegativeEndsInsideTheCall) {
  for (float init : {0.0f, -1.0f}) {
    steps.clear();
    bus->OnCommonTimerEvent("now", init);
    // No frame has run, so the single event was delivered inside the call.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps[0].finished);
    EXPECT_EQ(steps[0].remaining, 0.0f);
    EXPECT_EQ(bus->RunningTimerCount(), 0u);
  }
}

TEST_F(EventTimerTest, RestartBeforeTheFirstStepIgnoreAfterIt) {
  bus->OnCommonTimerEvent("item", 1.0f);
  Tick(1, 0.02f);
  bus->OnCommonTimerEvent("item", 0.5f);  // no step yet: restarts with the new length
  EXPECT_EQ(bus->RunningTimerCount(), 1u);
  RunToEnd("item");
  // Ten steps belong to 0.5; the abandoned length of 1.0 would have given twenty, and two parallel
  // countdowns even more.
  EXPECT_EQ(Count(false), 10);

  steps.clear();
  bus->OnCommonTimerEvent("item", 0.5f);
  // Three frames make 0.06 s, which passes the 0.05 mark once.
  Tick(3, 0.02f);  // one step taken
  ASSERT_EQ(steps.size(), 1u);
  bus->OnCommonTimerEvent("item", 3.0f);  // ignored
  EXPECT_EQ(bus->timerEventDataTable.at("item")->_initSec, 0.5f);
  RunToEnd("item");
  EXPECT_EQ(Count(false), 10);

  steps.clear();
  // The finished record was reset, so the key counts as not started and the call is accepted.
  bus->OnCommonTimerEvent("item", 0.1f);  // after the end: a new countdown
  RunToEnd("item");
  EXPECT_EQ(Count(false), 2);
}

TEST_F(EventTimerTest, TimersCountIndependently) {
  bus->OnCommonTimerEvent("a", 0.1f);
  Tick(1, 0.03f);
  bus->OnCommonTimerEvent("b", 0.1f);
  RunToEnd("b");
  int a = 0, b = 0;
  for (const auto& s : steps) (s.key == "a" ? a : b)++;
  // Two steps and the end event make three for each key, although the second timer starts 0.03 s
  // later.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
  const auto& r = *bus->timerEventDataTable.at("a");
  EXPECT_FLOAT_EQ(r.ElapsedSec(), 0.0f);
  EXPECT_FLOAT_EQ(r.ElapsedRate(), 0.0f);
}

TEST_F(EventTimerTest, CutSceneTriggerRaisesOnShowAndHide) {
  std::vector<VORN::eCutSceneTriggerType> got;
  On<VORN::cInstanceCutSceneTriggerEvent>(eEventType::INSTANCE_CUT_SCENE_TRIGGER,
                                          [&](auto& r) { got.push_back(r->_trigger); });
  auto* go = engine::GameObject::Create("cut");
  // Inactive before the component is added, so that both trigger types are set before its first
  // enable can raise anything.
  go->SetActive(false);
  auto* t = go->AddComponent<VORN::CutSceneEventTrigger>();
  t->_cutSceneEnableTriggerType = VORN::eCutSceneTriggerType::SHOW_BOSS_INFO;
  t->_cutSceneDisableTriggerType = VORN::eCutSceneTriggerType::HIDE_BOSS_INFO;
  go->SetActive(true);
  go->SetActive(false);
  // NONE means that nothing is raised: the second show adds no third entry.
  t->_cutSceneEnableTriggerType = VORN::eCutSceneTriggerType::NONE;
  go->SetActive(true);
  EXPECT_EQ(got, (std::vector<VORN::eCutSceneTriggerType>{VORN::eCutSceneTriggerType::SHOW_BOSS_INFO,
                                                          VORN::eCutSceneTriggerType::HIDE_BOSS_INFO}));
  EXPECT_EQ(EventManager::GetEventTrigger(eEventType::INSTANCE_CUT_SCENE_TRIGGER),
            EventManager::_instanceEventTrigger.Get());
}

}  // namespace
}  // namespace shelltest
