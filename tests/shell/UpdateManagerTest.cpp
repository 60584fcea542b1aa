/*
 * Exercises the UpdateManager's static calls (tweens, per-frame streams, delayed calls and
 * repeating timers) against a running manager and checks what subscribers receive frame by frame.
 * The fixture starts the manager and ticks it before a test body runs, because tweens move only
 * once the manager has subscribed its step. Tests then arm something, advance time with Tick, and
 * compare recorded values, counters or logs. A plain Tick is one sixtieth of a second, so 0.5 s is
 * 30 frames; most expected counts follow from that. Work is keyed by subscriber or by text, so
 * arming the same key again replaces or cancels the earlier entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "rx/Disposable.h"
#include "rx/ObservableTriggers.h"
#include "shell/UpdateManager.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using VORN::UpdateManager;

// Records what a tween stream sends.
struct Recorder {
  std::vector<float> values;
  int completions = 0;
  rx::Disposable sub;
  void Listen(const rx::Observable<float>& stream) {
    // Both handlers capture this, so a Recorder has to stay at the same address, uncopied and
    // unmoved, for as long as the stream can still send.
    sub = stream.Subscribe([this](const float& v) { values.push_back(v); }, [this] { ++completions; });
  }
};

// Gives each test a started manager and one live subscriber object, whose identity keys the tweens
// and the object form of delayed calls.
class UpdateManagerTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    manager = shelltest::StartManager<UpdateManager>("GAME_MAIN");
    Tick(2);  // first frame: the tween step subscribes
    sub = engine::GameObject::Create("Subscriber");
  }
  // Ticks until the recorder completes (at most `limit` frames); the frames taken.
  int RunToCompletion(Recorder& r, int limit = 1000) {
    int frames = 0;
    // The limit ends the loop for a stream that never completes, such as a cancelled one; the
    // result then equals the limit. A recorder that has already completed gives 0.
    while (r.completions == 0 && frames < limit) {
      Tick();
      ++frames;
    }
    return frames;
  }
  UpdateManager* manager = nullptr;
  engine::GameObject* sub = nullptr;
};

// A range of 1 over 0.5 s moves 1/30 per frame. Frames 1 to 29 send 1/30 up to 29/30, and frame 30
// sends the end value itself rather than the accumulated sum, which is why the last value can be
// compared exactly.
TEST_F(UpdateManagerTest, RisingTweenSendsStepsBelowTheEndThenExactlyTheEnd) {
  Recorder r;
  r.Listen(UpdateManager::OnValueUpdate(sub, 0.0f, 1.0f, 0.5f));
  RunToCompletion(r);
  ASSERT_EQ(r.completions, 1);
  ASSERT_EQ(r.values.size(), 30u);  // 29 steps below 1, then 1
  for (size_t i = 0; i + 1 < r.values.size(); ++i) {
    EXPECT_NEAR(r.values[i], static_cast<float>(i + 1) / 30.0f, 1e-5f) << i;
    EXPECT_GT(r.values[i], 0.0f);
    EXPECT_LT(r.values[i], 1.0f);
    if (i > 0) {
      EXPECT_GT(r.values[i], r.values[i - 1]);
    }
  }
  EXPECT_EQ(r.values.back(), 1.0f);
  EXPECT_EQ(UpdateManager::RunningTweenCount(), 0u);
  // Extra frames show that nothing is sent after completion.
  Tick(3);
  EXPECT_EQ(r.values.size(), 30u);
}

TEST_F(UpdateManagerTest, TweenSequencesOnFixedSteps) {
  struct Case {
    float from, to, sec, dt;
    std::vector<float> values;  // every value sent, then completion
  };
  // Each step adds (to - from) * dt / sec. For 0 to 1 in 0.75 s with dt 0.5, the first step gives
  // 0.6666667; the second would reach 1.3333333 and is clamped to 1, which also completes the
  // tween.
  const Case cases[] = {
      {0.0f, 1.0f, 0.5f, 0.25f, {0.5f, 1.0f}},
      {0.0f, 1.0f, 0.5f, 1.0f, {1.0f}},  // a long frame overshoots and ends the tween
      {1.0f, 0.0f, 0.5f, 0.25f, {0.5f, 0.0f}},
      {0.0f, -2.0f, 1.0f, 0.25f, {-0.5f, -1.0f, -1.5f, -2.0f}},
      {4.0f, 5.0f, 2.0f, 0.5f, {4.25f, 4.5f, 4.75f, 5.0f}},
      {0.0f, 1.0f, 0.75f, 0.5f, {0.6666667f, 1.0f}},
  };
  for (const auto& c : cases) {
    Recorder r;
    r.Listen(UpdateManager::OnValueUpdate(sub, c.from, c.to, c.sec));
    int frames = 0;
    // All cases share one subscriber, so each tween has to finish before the next is armed, or the
    // next would replace it. The cap of 100 frames keeps a broken tween from hanging the test.
    while (r.completions == 0 && frames < 100) {
      Tick(1, c.dt);
      ++frames;
    }
    EXPECT_EQ(r.completions, 1);
    // An ASSERT, since the loop below indexes both vectors by the expected size.
    ASSERT_EQ(r.values.size(), c.values.size()) << c.from << "->" << c.to;
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_FLOAT_EQ(r.values[i], c.values[i]) << i;
    EXPECT_EQ(r.values.back(), c.to);  // exactly the end value
  }
}

TEST_F(UpdateManagerTest, FallingTweenEndsExactlyOnTheLowerBound) {
  Recorder r;
  r.Listen(UpdateManager::OnValueUpdate(sub, 10.0f, 4.0f, 1.0f));
  RunToCompletion(r);
  ASSERT_EQ(r.completions, 1);
  // A range of 6 at 0.1 per frame takes 60 frames nominally; rounding in the accumulated value may
  // shift the end by one frame either way.
  ASSERT_GE(r.values.size(), 59u);
  ASSERT_LE(r.values.size(), 61u);
  for (size_t i = 0; i + 1 < r.values.size(); ++i) {
    EXPECT_GT(r.values[i], 4.0f);
    EXPECT_LT(r.values[i], 10.0f);
  }
  // Compared without tolerance: the first step has to come out as the very float 10 - 0.1.
  EXPECT_EQ(r.values.front(), 10.0f - 0.1f);
  EXPECT_EQ(r.values.back(), 4.0f);
}

// A tween with equal ends or no duration has nothing to send. It completes inside the
// subscription, before any frame, and does not replace the tween already running for the same
// subscriber.
TEST_F(UpdateManagerTest, EmptyTweensCompleteAtOnceAndLeaveTheRunningOneAlone) {
  struct Case {
    float from, to, sec;
  };
  const Case cases[] = {{1.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.0f}, {-3.0f, -3.0f, 0.0f}};
  for (const auto& c : cases) {
    Recorder running;
    running.Listen(UpdateManager::OnValueUpdate(sub, 0.0f, 1.0f, 0.5f));
    Tick();
    Recorder empty;
    empty.Listen(UpdateManager::OnValueUpdate(sub, c.from, c.to, c.sec));
    EXPECT_EQ(empty.completions, 1);
    EXPECT_TRUE(empty.values.empty());
    RunToCompletion(running);
    EXPECT_EQ(running.completions, 1);
    EXPECT_EQ(running.values.back(), 1.0f);
    // Still 30 values, the same as undisturbed: one from the Tick before the empty tween and 29
    // after it.
    EXPECT_EQ(running.values.size(), 30u);
  }
}

TEST_F(UpdateManagerTest, ReplacementEndsTheOldTweenWithoutCompletion) {
  Recorder first, second;
  first.Listen(UpdateManager::OnValueUpdate(sub, 0.0f, 1.0f, 0.5f));
  Tick(5);
  ASSERT_EQ(first.values.size(), 5u);
  second.Listen(UpdateManager::OnValueUpdate(sub, 100.0f, 200.0f, 0.5f));
  // One tween per subscriber: the second subscription takes the first one's place instead of
  // running beside it.
  EXPECT_EQ(UpdateManager::RunningTweenCount(), 1u);
  RunToCompletion(second);
  EXPECT_EQ(first.values.size(), 5u);
  // Being replaced is not completing, so code waiting on completion hears nothing from the old
  // tween.
  EXPECT_EQ(first.completions, 0);
  EXPECT_EQ(second.completions, 1);
  EXPECT_GT(second.values.front(), 100.0f);
  EXPECT_EQ(second.values.back(), 200.0f);
}

TEST_F(UpdateManagerTest, CancelEndsWithoutCompletionAndUnknownIdsDoNothing) {
  Recorder r;
  r.Listen(UpdateManager::OnValueUpdate(sub, 0.0f, 1.0f, 0.5f));
  Tick(2);
  // An id with no running tween is ignored. The next line cancels through the object itself.
  UpdateManager::CancelValueUpdate(123456789);
  UpdateManager::CancelValueUpdate(sub);
  // Longer than the 28 frames the tween had left, so it would have completed here had the cancel
  // not worked.
  Tick(40);
  EXPECT_EQ(r.values.size(), 2u);
  EXPECT_EQ(r.completions, 0);
}

// Inactivity mutes the values but does not pause the clock: completion still arrives on frame 30,
// as for an active subscriber.
TEST_F(UpdateManagerTest, InactiveSubscriberHearsOnlyTheCompletionOnTime) {
  Recorder r;
  r.Listen(UpdateManager::OnValueUpdate(sub, 0.0f, 1.0f, 0.5f));
  sub->SetActive(false);
  const int frames = RunToCompletion(r);
  EXPECT_EQ(frames, 30);
  EXPECT_TRUE(r.values.empty());
  EXPECT_EQ(r.completions, 1);
}

TEST_F(UpdateManagerTest, AHandlerMayCancelAnotherTweenDuringTheStep) {
  engine::GameObject* other = engine::GameObject::Create("Other");
  Recorder a, b;
  // Tweens step in subscription order, so a's handler runs before b's turn in the very first frame
  // and b never sends. The handler repeats the cancel on each later value, when there is nothing
  // left to cancel.
  a.sub = UpdateManager::OnValueUpdate(sub, 0.0f, 1.0f, 0.5f).Subscribe([&](const float& v) {
    a.values.push_back(v);
    UpdateManager::CancelValueUpdate(other);
  });
  b.Listen(UpdateManager::OnValueUpdate(other, 0.0f, 1.0f, 0.5f));
  // No completion handler was given for a, so its completions stay 0 and this runs the full 40
  // frames, past the tween's 30.
  RunToCompletion(a, 40);
  EXPECT_EQ(a.values.size(), 30u);
  EXPECT_TRUE(b.values.empty());
  EXPECT_EQ(b.completions, 0);
}

TEST_F(UpdateManagerTest, FrameStreamsPassOnlyWhileTheSubscriberIsActiveItself) {
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  sub->transform()->SetParent(parent->transform());
  int updates = 0, lates = 0;
  rx::CompositeDisposable subs;
  subs.Add(UpdateManager::UpdateAsObservable(sub).Subscribe([&](const rx::Unit&) { ++updates; }));
  subs.Add(UpdateManager::LateUpdateAsObservable(sub).Subscribe([&](const rx::Unit&) { ++lates; }));
  Tick(3);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(lates, 3);
  sub->SetActive(false);
  Tick(2);
  EXPECT_EQ(updates, 3);
  sub->SetActive(true);
  // The subscriber stays active by its own flag though its parent is off, so both streams go on: 3
  // frames before, 2 now, 5 in total.
  parent->SetActive(false);  // its own flag alone counts
  Tick(2);
  EXPECT_EQ(updates, 5);
  EXPECT_EQ(lates, 5);
  subs.Dispose();
}

// A gated subscriber stands among the others in subscription order and is
// passed by while its bit of the slot is settled, until the slot is raised.
TEST_F(UpdateManagerTest, GatedFrameStreamsKeepTheirPlaceAndSleepWhileSettled) {
  const uint32_t slot = engine::wake::SlotOf(sub);
  std::string log;
  rx::CompositeDisposable subs;
  subs.Add(UpdateManager::EveryUpdate().Subscribe([&](const rx::Unit&) { log += "a"; }));
  // The gated handler settles its own bit, so it runs once and then sleeps until the slot is
  // raised.
  subs.Add(UpdateManager::EveryUpdateWhileRaised(slot, 1, [&](const rx::Unit&) {
    log += "g";
    engine::wake::Settle(slot, 1);
  }));
  subs.Add(UpdateManager::UpdateAsObservable(sub).Subscribe([&](const rx::Unit&) { log += "b"; }));
  subs.Add(UpdateManager::EveryLateUpdateWhileRaised(slot, 2, [&](const rx::Unit&) { log += "l"; }));
  subs.Add(UpdateManager::EveryLateUpdate().Subscribe([&](const rx::Unit&) { log += "z|"; }));
  Tick(2);
  // Frame 1 runs everything: a, g, b, then the late pair l and z. In frame 2 bit 1 is settled, so
  // g drops out while l, gated on bit 2, still runs.
  EXPECT_EQ(log, "agblz|ablz|");
  log.clear();
  // Now both bits are settled, and the next frame logs only abz.
  engine::wake::Settle(slot, 2);
  Tick();
  // Raise names no bit and wakes both gated handlers, which return to their old places: agblz.
  engine::wake::Raise(slot);
  Tick();
  EXPECT_EQ(log, "abz|agblz|");
  subs.Dispose();
}

TEST_F(UpdateManagerTest, HandleFormRunsAtOnceForNoDelayAndLaterOtherwise) {
  int ran = 0;
  rx::Disposable now = UpdateManager::OnDelayCall(0.0f, [&] { ++ran; });
  // A delay of 0 runs the action inside the call itself, so the handle comes back already
  // disposed.
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(now.IsDisposed());
  UpdateManager::OnDelayCall(-1.0f, nullptr);  // a null action is not called

  int later = 0;
  // The returned handle is dropped here, and the call still fires: only an explicit Dispose
  // cancels it.
  UpdateManager::OnDelayCall(0.5f, [&] { ++later; });
  Tick(10);
  EXPECT_EQ(later, 0);
  Tick(40);
  EXPECT_EQ(later, 1);

  int cancelled = 0;
  rx::Disposable h = UpdateManager::OnDelayCall(0.5f, [&] { ++cancelled; });
  h.Dispose();
  Tick(60);
  EXPECT_EQ(cancelled, 0);
}

TEST_F(UpdateManagerTest, KeyFormKeepsOnlyTheLastCallPerKey) {
  std::vector<std::string> ran;
  UpdateManager::OnDelayCall("pawn_7_hit", 0.5f, [&] { ran.push_back("first"); });
  Tick(15);
  // Re-arming at frame 15 restarts the delay. After 20 more frames, frame 35, the first call would
  // have fired at 30, while the second is due near frame 45.
  UpdateManager::OnDelayCall("pawn_7_hit", 0.5f, [&] { ran.push_back("second"); });
  Tick(20);
  EXPECT_TRUE(ran.empty());  // the first would have been due by now
  Tick(20);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});

  // A delay of 0 only cancels.
  UpdateManager::OnDelayCall("k", 0.5f, [&] { ran.push_back("k"); });
  // Unlike the handle form, a keyed call with no delay does not run its action; it just drops the
  // pending one.
  UpdateManager::OnDelayCall("k", 0.0f, [&] { ran.push_back("zero"); });
  Tick(60);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});

  UpdateManager::OnDelayCall("c", 0.5f, [&] { ran.push_back("c"); });
  UpdateManager::CancelDelayCall(std::string("c"));
  // Cancelling a key that was never armed does nothing.
  UpdateManager::CancelDelayCall(std::string("never"));
  Tick(60);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(UpdateManagerTest, ObjectFormIsKeptPerSubscriberAndDiesWithIt) {
  int a = 0, b = 0;
  engine::GameObject* other = engine::GameObject::Create("Other");
  UpdateManager::OnDelayCall(sub, 0.5f, [&] { ++a; });
  UpdateManager::OnDelayCall(other, 0.5f, [&] { ++b; });
  // An int key never equals a text key, even with the same digits.
  UpdateManager::OnDelayCall(std::to_string(sub->GetInstanceID()), 0.0f, nullptr);
  // Destroying the subscriber drops its pending call, so b stays 0 while the call tied to sub
  // still fires.
  engine::Object::Destroy(other);
  Tick(60);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);

  int c = 0;
  UpdateManager::OnDelayCall(sub, 0.5f, [&] { ++c; });
  UpdateManager::OnDelayCall(sub, 0.0f, [&] { ++c; });  // cancels, runs nothing
  Tick(60);
  EXPECT_EQ(c, 0);
  UpdateManager::OnDelayCall(sub, 0.5f, [&] { ++c; });
  UpdateManager::CancelDelayCall(sub);
  Tick(60);
  EXPECT_EQ(c, 0);
}

TEST_F(UpdateManagerTest, FiredDelayCallsDoNotPileUp) {
  int fired = 0;
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 100; ++i) {
      UpdateManager::OnDelayCall("pawn_" + std::to_string(round * 100 + i) + "_fx", 0.1f, [&] { ++fired; });
    }
    engine::GameObject* go = engine::GameObject::Create("Temp");
    UpdateManager::OnDelayCall(go, 0.1f, [&] { ++fired; });
    // Ten frames outlast the 0.1 s delay of about 6 frames, so each round's 100 text keys and one
    // object key fire before the next round: 101 per round.
    Tick(10);
  }
  EXPECT_EQ(fired, 20 * 101);
  EXPECT_EQ(UpdateManager::PendingDelayCallCount(), 0u);

  // Nor do the calls of subscribers destroyed before their time.
  for (int i = 0; i < 50; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Gone");
    UpdateManager::OnDelayCall(go, 5.0f, [&] { ++fired; });
    engine::Object::Destroy(go);
  }
  // Destroy takes effect with the frame, not at once, so the 50 calls are still counted until the
  // next Tick.
  EXPECT_EQ(UpdateManager::PendingDelayCallCount(), 50u);
  Tick();
  EXPECT_EQ(UpdateManager::PendingDelayCallCount(), 0u);
  // About 6.7 s, past the 5 s delay, to show that the dropped calls do not fire late.
  Tick(400);
  EXPECT_EQ(fired, 20 * 101);
}

TEST_F(UpdateManagerTest, ManyPendingKeysAnswerEachForItselfAsTheIndexGrows) {
  std::vector<int> fired(300, 0);
  // Lengths on both sides of what a slot keeps in place (44 and 45 among them).
  auto key = [](int i) {
    static constexpr size_t kPad[] = {0, 16, 17, 40};
    // The fixed text is 25 characters, so with a three-digit number the four paddings give lengths
    // 28, 44, 45 and 68.
    return std::to_string(i) + "_DelayCall_FX_Skill_Slash" + std::string(kPad[i % 4], 'x');
  };
  // The index is captured by value because the action runs long after the loop variable is gone.
  for (int i = 0; i < 300; ++i) UpdateManager::OnDelayCall(key(i), 0.5f, [&fired, i] { ++fired[i]; });
  // Keys fall into three groups by i % 3: 0 is cancelled, 1 is replaced by a call adding 10, and 2
  // is left alone. That leaves 200 of 300 pending.
  for (int i = 0; i < 300; i += 3) UpdateManager::CancelDelayCall(key(i));
  // Replaced calls reuse their keys' places among the others.
  for (int i = 1; i < 300; i += 3) UpdateManager::OnDelayCall(key(i), 0.5f, [&fired, i] { fired[i] += 10; });
  for (int i = 0; i < 300; ++i) EXPECT_EQ(UpdateManager::HasDelayCall(key(i)), i % 3 != 0) << key(i);
  EXPECT_FALSE(UpdateManager::HasDelayCall("300_DelayCall_FX_Skill_Slash"));
  EXPECT_EQ(UpdateManager::PendingDelayCallCount(), 200u);
  Tick(60);
  // Exact counts show that a replaced call never ran: a 1 from the first action would make it 11.
  for (int i = 0; i < 300; ++i) EXPECT_EQ(fired[i], i % 3 == 0 ? 0 : i % 3 == 1 ? 10 : 1) << key(i);
  for (int i = 0; i < 300; ++i) EXPECT_FALSE(UpdateManager::HasDelayCall(key(i))) << key(i);
  EXPECT_EQ(UpdateManager::PendingDelayCallCount(), 0u);

  // The freed slots taken again by keys of other lengths.
  for (int i = 299; i >= 0; --i) UpdateManager::OnDelayCall(key(i), 0.5f, [&fired, i] { fired[i] += 100; });
  for (int i = 0; i < 300; ++i) EXPECT_TRUE(UpdateManager::HasDelayCall(key(i))) << key(i);
  // key(101) has 44 characters and is pending; one more x must not match it.
  EXPECT_FALSE(UpdateManager::HasDelayCall(key(101) + "x"));
  // key(103) has 68 characters, so its first 44 are a prefix of a pending key, which must not
  // count as a match.
  EXPECT_FALSE(UpdateManager::HasDelayCall(key(103).substr(0, 44)));
  Tick(60);
  // Each entry had 0, 10 or 1 from the first part, so 100 or more means that the new call ran.
  for (int i = 0; i < 300; ++i) EXPECT_GE(fired[i], 100) << key(i);
}

TEST_F(UpdateManagerTest, ACallDueWithOthersMayReArmItsKeyAndEndTheirs) {
  // Due in one frame, the calls run in arming order; the first one re-arms
  // its own (long, heap-kept) key, cancels a text key and destroys the object
  // a third call is tied to: neither of those runs, and the slot it let go
  // serves its own new call.
  const std::string longKey = "77_DelayCall_SKILL_01_03_ENTER_CREATE_FX_and_more";
  // Keeps the key on the long side of the 44-character limit should its text be edited.
  ASSERT_GT(longKey.size(), 44u);
  engine::GameObject* other = engine::GameObject::Create("Other");
  std::vector<std::string> ran;
  UpdateManager::OnDelayCall(longKey, 0.5f, [&] {
    ran.push_back("first");
    UpdateManager::OnDelayCall(longKey, 0.5f, [&] { ran.push_back("again"); });
    UpdateManager::CancelDelayCall(std::string("short"));
    // Immediate destruction is needed here: the object has to be gone before the third call's turn
    // in the same frame.
    engine::Object::DestroyImmediate(other);
  });
  UpdateManager::OnDelayCall("short", 0.5f, [&] { ran.push_back("short"); });
  UpdateManager::OnDelayCall(other, 0.5f, [&] { ran.push_back("tied"); });
  EXPECT_EQ(UpdateManager::PendingDelayCallCount(), 3u);
  // The first call fires near frame 30 and its re-armed successor is due near frame 60, so exactly
  // one call is pending at frame 40.
  Tick(40);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  EXPECT_TRUE(UpdateManager::HasDelayCall(longKey));
  EXPECT_FALSE(UpdateManager::HasDelayCall("short"));
  EXPECT_EQ(UpdateManager::PendingDelayCallCount(), 1u);
  Tick(40);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "again"}));
  EXPECT_FALSE(UpdateManager::HasDelayCall(longKey));
  EXPECT_EQ(UpdateManager::PendingDelayCallCount(), 0u);
}

TEST_F(UpdateManagerTest, FiredDelayCallsLeaveTheHandleListsOfTheirObjects) {
  // Handles tied to an object's life are held until it goes; a call that has
  // fired must not stay among them, or a long-lived object grows for ever.
  auto held = [](const engine::GameObject* go) {
    // An object gets no trigger until something is tied to its life, so a missing one counts as
    // holding nothing.
    auto* trigger = go->GetComponent<rx::ObservableDestroyTrigger>();
    return trigger ? trigger->HeldDisposableCount() : size_t{0};
  };
  int fired = 0;
  for (int round = 0; round < 10; ++round) {
    for (int i = 0; i < 100; ++i) {
      UpdateManager::OnDelayCall(0.1f, [&] { ++fired; });
      UpdateManager::OnDelayCall(sub, 0.1f, [&] { ++fired; });
      Tick(10);
    }
  }
  EXPECT_EQ(fired, 2000);
  // With 1000 calls of each form fired, a bound of 64 proves that spent handles are removed, while
  // leaving room for removal in batches.
  EXPECT_LE(held(manager->gameObject()), 64u);
  EXPECT_LE(held(sub), 64u);
}

TEST_F(UpdateManagerTest, PetHatchingTimersNeedASecondAndAPositiveIndex) {
  std::vector<int64_t> ticks;
  auto act = [&](int64_t idx) { ticks.push_back(idx); };
  // Refused for being shorter than a second; the next two are refused for an index that is not
  // positive.
  UpdateManager::OnPetHatchingTimer(5, 0.5f, act);
  UpdateManager::OnPetHatchingTimer(0, 2.0f, act);
  UpdateManager::OnPetHatchingTimer(-1, 2.0f, act);
  EXPECT_EQ(UpdateManager::PetHatchingTimerCount(), 0u);
  UpdateManager::OnPetHatchingTimer(9, 1.0f, act);
  // 200 frames are 3.33 s, so the one-second timer has fired at 1, 2 and 3 s, passing its index
  // each time.
  Tick(200);  // a bit over three seconds
  EXPECT_EQ(ticks, (std::vector<int64_t>{9, 9, 9}));
  UpdateManager::CancelPetHatchingTimer(9);
  // Two more seconds, enough for two further ticks had the cancel failed.
  Tick(120);
  EXPECT_EQ(ticks.size(), 3u);
  EXPECT_EQ(UpdateManager::PetHatchingTimerCount(), 0u);
}

TEST_F(UpdateManagerTest, AfterDestructionEveryOperationDoesNothing) {
  int ran = 0;
  Recorder tween;
  tween.Listen(UpdateManager::OnValueUpdate(sub, 0.0f, 1.0f, 0.5f));
  UpdateManager::OnDelayCall("pending", 0.5f, [&] { ++ran; });
  UpdateManager::OnPetHatchingTimer(3, 1.0f, [&](int64_t) { ++ran; });
  // Destroyed with a tween, a delayed call and a timer all pending; none of them may run or
  // complete afterwards.
  engine::Object::DestroyImmediate(manager->gameObject());
  EXPECT_TRUE(UpdateManager::IsManagerDestroyed());
  EXPECT_EQ(tween.completions, 0);  // ended without completion
  EXPECT_EQ(UpdateManager::PendingDelayCallCount(), 0u);

  // Even a call without delay is not run once the manager is gone, yet the caller still gets a
  // disposed handle to work with.
  EXPECT_TRUE(UpdateManager::OnDelayCall(0.0f, [&] { ++ran; }).IsDisposed());
  UpdateManager::OnDelayCall("k", 0.5f, [&] { ++ran; });
  UpdateManager::OnDelayCall(sub, 0.5f, [&] { ++ran; });
  UpdateManager::OnPetHatchingTimer(4, 1.0f, [&](int64_t) { ++ran; });
  Recorder after;
  after.Listen(UpdateManager::OnValueUpdate(sub, 0.0f, 1.0f, 0.5f));
  int updates = 0;
  auto d = UpdateManager::UpdateAsObservable(sub).Subscribe([&](const rx::Unit&) { ++updates; });
  EXPECT_TRUE(UpdateManager::EveryUpdateWhileRaised(0, 1, [&](const rx::Unit&) { ++updates; }).IsDisposed());
  UpdateManager::CancelDelayCall(std::string("k"));
  UpdateManager::CancelValueUpdate(sub);
  // Two seconds, longer than any delay or interval armed above, so anything that survived would
  // show in the counters.
  Tick(120);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(updates, 0);
  EXPECT_TRUE(after.values.empty());
  // The stream stays silent altogether: unlike an empty tween, it does not complete either.
  EXPECT_EQ(after.completions, 0);
  EXPECT_EQ(UpdateManager::PendingDelayCallCount(), 0u);
  EXPECT_EQ(UpdateManager::PetHatchingTimerCount(), 0u);
}

}  // namespace
