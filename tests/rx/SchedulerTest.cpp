#include "rx/MainThreadScheduler.h"

#include "rx/DueTimeHeap.h"

#include "engine/Engine.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Steps frames of dt seconds (float clock, as the engine keeps it) and
// records on which frames `fired` grew.
struct Frames {
  rx::MainThreadScheduler& s = rx::MainThreadScheduler::Instance();
  float scaled = 0, unscaled = 0;
  int frame = 0;
  Frames() { s.Reset(); }
  ~Frames() { s.Reset(); }
  void Step(float dt, float timeScale = 1) {
    scaled += dt * timeScale;
    unscaled += dt;
    ++frame;
    s.Tick(scaled, unscaled);
  }
};

TEST(Timer, FiresOnTheFirstFrameAtOrAfterItsDueTimeThenCompletes) {
  struct Case {
    float due;
    float dt;
    int frame;
  } cases[] = {{1.0f, 0.25f, 4}, {1.0f, 0.3f, 4}, {0.0f, 0.1f, 1}, {-1.0f, 0.1f, 1}, {0.5f, 1.0f / 60, 30}};
  for (const auto& c : cases) {
    Frames f;
    std::vector<int> at;
    bool done = false;
    rx::Timer(c.due).Subscribe([&](int64_t v) { at.push_back(v == 0 ? f.frame : -1); },
                               [&] { done = true; });
    for (int i = 0; i < 200; ++i) f.Step(c.dt);
    EXPECT_EQ(at, std::vector<int>{c.frame}) << "due " << c.due << " dt " << c.dt;
    EXPECT_TRUE(done);
    EXPECT_EQ(f.s.PendingCount(), 0u);
  }
}

// The frame loop runs the scheduler's pass in its Update phase; a timer armed
// earlier in a frame (an early pump, a behaviour's Update) must wait as long
// as one armed after the pass.
TEST(Timer, ArmedBeforeTheFramesPassWaitsAsLongAsOneArmedAfterIt) {
  struct Case {
    float due;
    int frames;  // frames after the arming frame
  } cases[] = {{0.25f, 4}, {0.0f, 1}, {0.1f, 2}};
  const engine::FramePhase phases[] = {engine::FramePhase::EarlyUpdate, engine::FramePhase::Physics,
                                       engine::FramePhase::LateUpdate};
  for (const Case& c : cases) {
    for (engine::FramePhase phase : phases) {
      engine::Engine::Reset();
      rx::MainThreadScheduler::Instance();
      const float dt = 1.0f / 16;
      engine::Engine::RunFrames(3, dt);
      int frame = 0, armedAt = -1, firedAt = -1;
      const int pump = engine::Engine::AddFramePump(phase, [&] {
        if (frame != 2) return;
        armedAt = frame;
        rx::Timer(c.due).Subscribe([&](int64_t) { firedAt = frame; });
      });
      for (frame = 0; frame < 12; ++frame) engine::Engine::Tick(dt);
      engine::Engine::RemoveFramePump(pump);
      EXPECT_EQ(armedAt, 2);
      EXPECT_EQ(firedAt - armedAt, c.frames) << "due " << c.due << " phase " << static_cast<int>(phase);
    }
  }
  engine::Engine::Reset();
}

TEST(Timer, ScaledAndRealTimeDiffer) {
  Frames f;
  int scaledAt = 0, realAt = 0;
  rx::Timer(1.0f, rx::TimeKind::Scaled).Subscribe([&](int64_t) { scaledAt = f.frame; });
  rx::Timer(1.0f, rx::TimeKind::Unscaled).Subscribe([&](int64_t) { realAt = f.frame; });
  for (int i = 0; i < 10; ++i) f.Step(0.25f, 0.5f);
  EXPECT_EQ(realAt, 4);
  EXPECT_EQ(scaledAt, 8);
}

TEST(Interval, RepeatsFromEachRunWithoutCatchingUpAndStopsOnDispose) {
  Frames f;
  std::vector<std::pair<int, int64_t>> ticks;
  auto d = rx::Interval(1.0f).Subscribe([&](int64_t n) { ticks.emplace_back(f.frame, n); });
  for (int i = 0; i < 8; ++i) f.Step(0.4f);  // clock: .4 .8 1.2 1.6 2.0 2.4 2.8 3.2
  d.Dispose();
  for (int i = 0; i < 5; ++i) f.Step(0.4f);
  // Runs at 1.2, then 1.2 + 1 <= 2.4, then 2.4 + 1 <= 3.6 (after dispose).
  EXPECT_EQ(ticks, (std::vector<std::pair<int, int64_t>>{{3, 0}, {6, 1}}));
}

TEST(Timer, ScheduledOrCancelledFromInsideATick) {
  Frames f;
  std::vector<int> at;
  rx::Disposable self;
  self = rx::Interval(0).Subscribe([&](int64_t) {
    at.push_back(f.frame);
    self.Dispose();  // cancels its own repeating timer while it runs
    rx::Timer(0).Subscribe([&](int64_t) { at.push_back(100 + f.frame); });
  });
  for (int i = 0; i < 4; ++i) f.Step(0.1f);
  EXPECT_EQ(at, (std::vector<int>{1, 102}));
}

TEST(Timer, SteadyStateHasNoGrowth) {
  Frames f;
  int runs = 0;
  for (int i = 0; i < 100; ++i) rx::Timer(0.05f).Subscribe([&](int64_t) { ++runs; });
  auto d = rx::Interval(0.1f).Subscribe([&](int64_t) {});
  for (int i = 0; i < 600; ++i) f.Step(1.0f / 60);
  EXPECT_EQ(runs, 100);
  EXPECT_EQ(f.s.PendingCount(), 1u);
  d.Dispose();
}

// The order timers fire in within one frame: arming order, whatever their due
// times or clocks, a repeating timer keeping the place it was armed in.
TEST(Timer, DueTimersOfOneFrameFireInArmingOrder) {
  Frames f;
  auto& s = f.s;
  std::vector<std::string> log;
  auto arm = [&](const char* name, float due, rx::TimeKind kind = rx::TimeKind::Scaled) {
    return s.Schedule(due, kind, [&log, name] { log.emplace_back(name); });
  };
  auto p = s.SchedulePeriodic(0.5f, rx::TimeKind::Unscaled, [&log] { log.emplace_back("P"); });
  arm("late", 2.0f);
  arm("soon", 1.0f, rx::TimeKind::Unscaled);
  arm("tie1", 1.0f);
  arm("tie2", 1.0f, rx::TimeKind::Unscaled);
  arm("never", 100.0f);
  f.Step(0.25f);
  EXPECT_TRUE(log.empty());
  f.Step(3.0f);  // everything but "never" is due now
  EXPECT_EQ(log, (std::vector<std::string>{"P", "late", "soon", "tie1", "tie2"}));
  log.clear();
  arm("after", 0.0f);
  f.Step(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"P", "after"}));
  EXPECT_EQ(s.PendingCount(), 2u);
  p.Dispose();
}

// What an action does to the timers of its own frame: a timer it arms waits
// for the next frame (and fires after the ones armed before it), one it
// cancels does not fire, one it re-arms fires at its new time.
TEST(Timer, ArmedOrCancelledDuringAFiringPass) {
  Frames f;
  auto& s = f.s;
  std::vector<std::string> log;
  rx::Disposable victim, moved, first;
  auto note = [&log](std::string name) { return [&log, name] { log.push_back(name); }; };
  first = s.Schedule(1.0f, rx::TimeKind::Scaled, [&] {
    log.emplace_back("first");
    first.Dispose();  // itself, already fired: nothing happens
    victim.Dispose();
    moved.Dispose();
    moved = s.Schedule(0.5f, rx::TimeKind::Scaled, note("moved"));
    s.Schedule(0.0f, rx::TimeKind::Unscaled, note("new"));
  });
  victim = s.Schedule(1.0f, rx::TimeKind::Scaled, note("victim"));
  moved = s.Schedule(1.0f, rx::TimeKind::Unscaled, note("old moved"));
  s.Schedule(1.0f, rx::TimeKind::Scaled, note("last"));
  s.Schedule(1.5f, rx::TimeKind::Scaled, note("next frame"));
  f.Step(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
  EXPECT_TRUE(victim.IsDisposed());
  EXPECT_FALSE(moved.IsDisposed());
  log.clear();
  f.Step(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"next frame", "moved", "new"}));
  EXPECT_TRUE(moved.IsDisposed());
  EXPECT_EQ(s.PendingCount(), 0u);
}

// An action that throws ends its frame's pass: it is gone, the timers after
// it fire on the next frame, in their order.
TEST(Timer, ThrowingActionLeavesTheRestForTheNextFrame) {
  Frames f;
  auto& s = f.s;
  std::vector<std::string> log;
  auto p = s.SchedulePeriodic(0.0f, rx::TimeKind::Scaled, [&log] { log.emplace_back("P"); });
  s.Schedule(0.0f, rx::TimeKind::Scaled, [&log] {
    log.emplace_back("throws");
    throw std::runtime_error("action failed");
  });
  s.Schedule(0.0f, rx::TimeKind::Unscaled, [&log] { log.emplace_back("a"); });
  s.Schedule(0.0f, rx::TimeKind::Scaled, [&log] { log.emplace_back("b"); });
  EXPECT_THROW(f.Step(0.1f), std::runtime_error);
  EXPECT_EQ(s.PendingCount(), 3u);
  f.Step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"P", "throws", "P", "a", "b"}));
  p.Dispose();
}

// A timer fires on the first frame where `now - armedAt >= due` holds in
// float arithmetic: clocks far from zero, dues of an ulp or less, dues that
// are negative, huge or not a number, frames a few ulps either side.
TEST(Timer, FiresExactlyWhenItsFloatDueTimeHasPassed) {
  Frames f;
  auto& s = f.s;
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::mt19937 rng(43);
  const float starts[] = {0.0f, 0.1f, 1.0f / 60, 1000.3f, 16777216.0f, 3.0e7f, -5.0f};
  const float dues[] = {0.0f, 1e-9f, 0.016666668f, 0.1f, 1.0f, 86400.0f, 1e30f, 3.4e38f, -1.0f, -inf, inf, nan};
  for (float start : starts)
    for (float due : dues)
      for (int round = 0; round < 6; ++round) {
        s.Reset();
        s.Tick(start, start);
        bool fired = false;
        s.Schedule(due, rx::TimeKind::Unscaled, [&fired] { fired = true; });
        // A frame near the due time, a few ulps either side.
        float now = std::isfinite(start + due) ? start + due : start;
        const int ulps = static_cast<int>(rng() % 7) - 3;
        for (int u = 0; u < std::abs(ulps); ++u) now = std::nextafter(now, ulps < 0 ? -inf : inf);
        if (round == 5) now = inf;
        s.Tick(start, now);
        const bool expected = !(now - start < due);
        EXPECT_EQ(fired, expected) << "start " << start << " due " << due << " now " << now;
      }
}

// The queue's key is the first clock reading the fire test passes at: it
// passes there and fails one float below, for ordinary and extreme clocks
// (where the sum start + period overflows or lands far from the answer).
TEST(Timer, FirstDueClockIsWhereTheFireTestTurns) {
  const float inf = std::numeric_limits<float>::infinity();
  const float big = std::numeric_limits<float>::max();
  std::mt19937 rng(4343);
  std::uniform_real_distribution<float> clock(-1e4f, 1e6f), due(-10.0f, 1e5f);
  std::vector<std::pair<float, float>> cases = {
      {0, 0}, {0, 1e-45f}, {1e6f, 1e-30f}, {-1e6f, 1e-30f}, {16777216.0f, 1.0f}, {3e38f, 1e38f}, {-3e38f, inf},
      {-1e36f, big}, {-big, big}, {big, -big}, {5, inf}, {-5, -1e30f}, {1, -inf}, {inf, 1}, {inf, -inf}, {-inf, 3}};
  for (int n = 0; n < 2000; ++n) cases.emplace_back(clock(rng), n % 3 ? due(rng) : 1.0f / static_cast<float>(1 + n));
  for (const auto& c : cases) {
    const float start = c.first, period = c.second;
    const auto fires = [start, period](float now) { return !(now - start < period); };
    const float t = rx::FirstDueClock(start, period);
    EXPECT_TRUE(fires(t)) << start << " " << period << " -> " << t;
    if (t != -inf) { EXPECT_FALSE(fires(std::nextafter(t, -inf))) << start << " " << period << " -> " << t; }
  }
  EXPECT_EQ(rx::FirstDueClock(std::numeric_limits<float>::quiet_NaN(), 1), -inf);
}

// Cancelled timers do not pile up between frames: what their actions hold is
// let go long before the next frame once many have been cancelled.
TEST(Timer, CancelledTimersAreLetGoWithoutAFrame) {
  Frames f;
  auto& s = f.s;
  for (int n : {1000, 10000}) {
    std::vector<std::weak_ptr<int>> held;
    for (int i = 0; i < n; ++i) {
      auto token = std::make_shared<int>(i);
      held.push_back(token);
      s.Schedule(60.0f, rx::TimeKind::Unscaled, [token] {}).Dispose();
    }
    size_t alive = 0;
    for (const auto& w : held) alive += !w.expired();
    EXPECT_LT(alive, static_cast<size_t>(n) / 2) << n;
    EXPECT_EQ(s.PendingCount(), 0u);
  }
}

// What a stretch of code left armed, told apart from what was armed before it and fires or goes meanwhile:
// repeating ones keep counting, fired and cancelled ones do not.
TEST(Timer, ThoseArmedSinceAMarkAreCountedWhateverElseComesAndGoes) {
  Frames f;
  auto before = rx::Interval(0.1f).Subscribe([](int64_t) {});
  rx::Timer(0.05f).Subscribe([](int64_t) {});
  const uint64_t mark = f.s.ArmingMark();
  EXPECT_EQ(f.s.PendingArmedSince(mark), 0u);
  auto poll = rx::Interval(0.0f).Subscribe([](int64_t) {});
  auto dropped = rx::Timer(1.0f).Subscribe([](int64_t) {});
  rx::Timer(0.05f).Subscribe([](int64_t) {});
  EXPECT_EQ(f.s.PendingArmedSince(mark), 3u);
  for (int i = 0; i < 6; ++i) f.Step(1.0f / 60);
  dropped.Dispose();
  before.Dispose();
  EXPECT_EQ(f.s.PendingArmedSince(mark), 1u) << "the repeating one the stretch left";
  EXPECT_EQ(f.s.PendingArmedSince(0), 1u);
  poll.Dispose();
  EXPECT_EQ(f.s.PendingArmedSince(0), 0u);
}

}  // namespace
