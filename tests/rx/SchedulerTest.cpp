#include "rx/MainThreadScheduler.h"

#include <gtest/gtest.h>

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

}  // namespace
