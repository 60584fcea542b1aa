// A list cell re-bound to another item subscribes to its values and drops
// the old subscriptions, item after item: once the thread's node lists are
// warm that takes nothing from the heap, and each subscription still sees
// exactly the values published while it is held.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rx/ReactiveProperty.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(SubjectNodes, ResubscribingAllocatesNothingOnceWarm) {
  rx::ReactiveProperty<int64_t> counts[2]{rx::ReactiveProperty<int64_t>(10), rx::ReactiveProperty<int64_t>(20)};
  rx::ReactiveProperty<bool> locks[2]{rx::ReactiveProperty<bool>(false), rx::ReactiveProperty<bool>(true)};
  std::vector<int64_t> seen;
  seen.reserve(8192);
  int lockedSeen = 0;
  rx::Disposable count, lock;
  const auto rebind = [&](int i) {
    count.Dispose();
    lock.Dispose();
    count = counts[i & 1].Subscribe([&seen](const int64_t& v) { seen.push_back(v); });
    lock = locks[i & 1].Subscribe([&lockedSeen](const bool& l) { lockedSeen += l ? 1 : 0; });
    counts[i & 1].SetValue(counts[i & 1].Value() + 1);
    counts[(i + 1) & 1].SetValue(counts[(i + 1) & 1].Value() + 1);  // not bound now: unseen
  };
  for (int i = 0; i < 100; ++i) rebind(i);
  seen.clear();
  lockedSeen = 0;
  const uint64_t before = vorn::test::AllocationCount();
  for (int i = 100; i < 1100; ++i) rebind(i);
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  // Each bind sees the current value on subscribing, then its own change.
  ASSERT_EQ(seen.size(), 2000u);
  for (size_t k = 0; k < seen.size(); k += 2) ASSERT_EQ(seen[k + 1], seen[k] + 1);
  EXPECT_EQ(lockedSeen, 500) << "the locked item on every other bind";
  count.Dispose();
  counts[0].SetValue(0);
  EXPECT_EQ(seen.size(), 2000u) << "nothing after the last dispose";
}

}  // namespace
