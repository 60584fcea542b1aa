// Timers armed, cancelled, moved and fired by the hundred a frame take their
// nodes and handles from the thread's node lists: once those are warm, the
// churn allocates nothing, and every timer still fires as armed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/NodePool.h"
#include "rx/MainThreadScheduler.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct TimerNodeFrames {
  rx::MainThreadScheduler& s = rx::MainThreadScheduler::Instance();
  float clock = 0;
  TimerNodeFrames() { s.Reset(); }
  ~TimerNodeFrames() { s.Reset(); }
  void Step() {
    clock += 1.0f / 60;
    s.Tick(clock, clock);
  }
};

TEST(TimerNodes, ChurningFramesAllocateNothingOnceWarm) {
  TimerNodeFrames f;
  std::vector<int> fired;
  fired.reserve(4096);
  std::vector<rx::Disposable> alarms(200);
  // A frame: 20 alarms moved (cancelled and armed again a little later), 10
  // page time-outs armed and cancelled, and 5 short timers that fire.
  uint64_t n = 0;
  const auto frame = [&] {
    for (int k = 0; k < 20; ++k, ++n) {
      auto& a = alarms[n % alarms.size()];
      a.Dispose();
      a = f.s.Schedule(600.0f + static_cast<float>(n % 97), rx::TimeKind::Scaled, [&fired, n] {
        fired.push_back(-static_cast<int>(n));
      });
    }
    for (int k = 0; k < 10; ++k) f.s.Schedule(30.0f, rx::TimeKind::Unscaled, [] {}).Dispose();
    for (int k = 0; k < 5; ++k) {
      const int id = static_cast<int>(n * 10 + static_cast<uint64_t>(k));
      f.s.Schedule(0.0f, rx::TimeKind::Scaled, [&fired, id] { fired.push_back(id); });
    }
    f.Step();
  };
  for (int i = 0; i < 400; ++i) frame();  // past a prune of the cancelled ones
  fired.clear();
  const uint64_t before = vorn::test::AllocationCount();
  for (int i = 0; i < 400; ++i) frame();
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  ASSERT_EQ(fired.size(), 2000u) << "the short timers, none of the moved alarms";
  for (size_t i = 1; i < fired.size(); ++i) ASSERT_LT(fired[i - 1], fired[i]) << "in arming order";
  EXPECT_EQ(f.s.PendingCount(), alarms.size());
}

// The closures real owners arm hold more than a pointer: a shared owner and
// a few values, or a timer stream's observer. Those stay in the timer's node
// too, from arming to firing or cancelling.
TEST(TimerNodes, OwnerHoldingClosuresAllocateNothingOnceWarm) {
  TimerNodeFrames f;
  auto owner = std::make_shared<std::vector<int64_t>>();
  owner->reserve(4096);
  std::vector<rx::Disposable> cancelled(8);
  const auto frame = [&](int64_t n) {
    const double weight = 0.5 * static_cast<double>(n);
    f.s.Schedule(0.0f, rx::TimeKind::Scaled, [owner, n, weight, tag = &f] {
      if (tag && weight >= 0) owner->push_back(n);
    });
    auto& c = cancelled[static_cast<size_t>(n) % cancelled.size()];
    c.Dispose();
    c = f.s.Schedule(5.0f, rx::TimeKind::Unscaled, [owner, n, weight] { owner->push_back(weight < 0 ? n : -n - 1); });
    f.Step();
  };
  for (int64_t n = 0; n < 300; ++n) frame(n);
  owner->clear();
  const uint64_t before = vorn::test::AllocationCount();
  for (int64_t n = 300; n < 600; ++n) frame(n);
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  ASSERT_EQ(owner->size(), 300u) << "every short timer fired once, no cancelled one";
  for (size_t i = 0; i < owner->size(); ++i) ASSERT_EQ((*owner)[i], static_cast<int64_t>(300 + i));
}

// The lists are bounded: what is let go past the bound returns to the heap.
TEST(TimerNodes, TheNodeListsAreBounded) {
  using List = runtime::NodeFreeList<48, 8>;
  std::vector<void*> taken;
  for (size_t i = 0; i < List::kMaxFree + 100; ++i) taken.push_back(List::Mine().Take());
  for (void* p : taken) List::Mine().Give(p);
  EXPECT_EQ(List::Mine().FreeCount(), List::kMaxFree);
  const uint64_t before = vorn::test::AllocationCount();
  for (size_t i = 0; i < List::kMaxFree; ++i) taken[i] = List::Mine().Take();
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  EXPECT_EQ(List::Mine().FreeCount(), 0u);
  for (size_t i = 0; i < List::kMaxFree; ++i) List::Mine().Give(taken[i]);
}

}  // namespace
