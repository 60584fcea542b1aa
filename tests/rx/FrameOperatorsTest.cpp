/*
 * Tests the frame-based stream operators by stepping the scheduler by hand rather than through the
 * engine's loop. Each test creates an OperatorFrames, subscribes, changes a source between steps
 * and compares the recorded signals. The scheduler is one shared instance, so it is reset around
 * each test, and a pending count of zero shows that an ended stream left no timer behind.
 */
#include "rx/FrameOperators.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "rx/Subject.h"

namespace {

struct OperatorFrames {
  rx::MainThreadScheduler& s = rx::MainThreadScheduler::Instance();
  float clock = 0;
  int frame = 0;
  OperatorFrames() { s.Reset(); }
  ~OperatorFrames() { s.Reset(); }
  void Step(float dt) {
    clock += dt;
    ++frame;
    // The same clock serves as scaled and real time, as no test here depends on the difference.
    s.Tick(clock, clock);
  }
};

TEST(ThrottleFirst, TheFirstValueOfEachWindowPassesAndTheWindowStartsAtIt) {
  OperatorFrames f;
  rx::Subject<int> source;
  std::vector<int> passed;
  auto sub = rx::ThrottleFirst(source.AsObservable(), 5.0f).Subscribe([&](int v) { passed.push_back(v); });
  // One value a second: 0 s passes, 1-4 s fall in its window, 5 s opens the next.
  for (int i = 0; i <= 11; ++i) {
    // Sent before the step, so value i arrives when the clock stands at i seconds.
    source.OnNext(i);
    f.Step(1.0f);
  }
  EXPECT_EQ(passed, (std::vector<int>{0, 5, 10}));
  sub.Dispose();
  source.OnNext(99);
  EXPECT_EQ(passed.size(), 3u);
}

TEST(IntervalFrame, SignalsOnEveryNthFrameAndStopsWhenDisposed) {
  OperatorFrames f;
  std::vector<int> frames;
  auto sub = rx::IntervalFrame(10).Subscribe([&](int64_t) { frames.push_back(f.frame); });
  for (int i = 0; i < 35; ++i) f.Step(1.0f / 60);
  EXPECT_EQ(frames, (std::vector<int>{10, 20, 30}));
  sub.Dispose();
  for (int i = 0; i < 20; ++i) f.Step(1.0f / 60);
  EXPECT_EQ(frames.size(), 3u);
  EXPECT_EQ(f.s.PendingCount(), 0u);

  std::vector<int> every;
  // An interval of zero signals on every frame.
  auto each = rx::IntervalFrame(0).Subscribe([&](int64_t) { every.push_back(f.frame); });
  f.Step(0.1f);
  f.Step(0.1f);
  EXPECT_EQ(every.size(), 2u);
  each.Dispose();
}

TEST(ObserveEveryValueChanged, ReplaysTheValueThenSignalsEachChangeOnce) {
  OperatorFrames f;
  int value = 1;
  std::vector<int> seen;
  auto sub = rx::ObserveEveryValueChanged<int>(nullptr, [&] { return value; }).Subscribe([&](int v) { seen.push_back(v); });
  // The current value arrives during Subscribe, before any frame has run.
  EXPECT_EQ(seen, std::vector<int>{1});
  f.Step(0.1f);
  value = 2;
  f.Step(0.1f);
  f.Step(0.1f);
  value = 3;
  value = 2;  // back before a frame saw it: no change
  f.Step(0.1f);
  value = 4;
  f.Step(0.1f);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 4}));
  sub.Dispose();
  value = 5;
  f.Step(0.1f);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(ObserveEveryValueChanged, CompletesWhenItsOwnerIsDestroyed) {
  engine::Engine::Reset();
  OperatorFrames f;
  auto* owner = engine::GameObject::Create("owner");
  bool flag = false;
  std::vector<bool> seen;
  bool completed = false;
  rx::ObserveEveryValueChanged<bool>(owner, [&] { return flag; })
      .Subscribe([&](bool v) { seen.push_back(v); }, [&] { completed = true; });
  // The flag changes only after the owner is gone, so the new value must not be signalled: the
  // stream completes instead and its polling ends.
  engine::Object::DestroyImmediate(owner);
  flag = true;
  f.Step(0.1f);
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_TRUE(completed);
  EXPECT_EQ(f.s.PendingCount(), 0u);
  engine::Engine::Reset();
}

}  // namespace
