#include "runtime/InlineAction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Small = runtime::InlineAction<32>;

// Counts its live copies, so a leak or a double destruction shows.
struct LiveCounted {
  std::shared_ptr<int> live;
  std::vector<int>* calls;
  int tag;
  void operator()() const { calls->push_back(tag); }
};

TEST(InlineAction, InPlaceAndHeapClosuresRunCopyMoveAndDieOnce) {
  std::vector<int> calls;
  auto live = std::make_shared<int>(0);
  {
    std::array<char, 64> big{};  // past the capacity: kept on the heap
    Small inPlace = LiveCounted{live, &calls, 1};
    Small onHeap = [c = LiveCounted{live, &calls, 2}, big] { c(); (void)big; };
    EXPECT_EQ(live.use_count(), 3);
    Small copied = inPlace;
    Small heapCopy = onHeap;
    EXPECT_EQ(live.use_count(), 5);
    Small moved = std::move(copied);
    Small heapMoved = std::move(heapCopy);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(heapCopy);
    EXPECT_EQ(live.use_count(), 5) << "a move neither copies nor loses the closure";
    inPlace();
    onHeap();
    moved();
    heapMoved();
    moved = onHeap;  // replaces an in-place closure by a heap one
    moved();
    heapMoved = nullptr;
    EXPECT_FALSE(heapMoved);
    EXPECT_EQ(live.use_count(), 4);
  }
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2, 2}));
  EXPECT_EQ(live.use_count(), 1) << "every copy destroyed once";
}

TEST(InlineAction, EmptySourcesStayEmpty) {
  std::function<void()> none;
  void (*nullFn)() = nullptr;
  const Small fromFunction = none;
  const Small fromPointer = nullFn;
  const Small fromNull = nullptr;
  EXPECT_FALSE(fromFunction);
  EXPECT_FALSE(fromPointer);
  EXPECT_FALSE(fromNull);
  EXPECT_THROW(fromNull(), std::bad_function_call);
  int ran = 0;
  const Small wrapped = std::function<void()>([&] { ++ran; });
  ASSERT_TRUE(wrapped);
  wrapped();
  EXPECT_EQ(ran, 1);
}

// A callable with arguments hands them on as declared (a move-only one
// moved, a reference bound to the caller's) and returns what it returns,
// in place and from the heap alike.
TEST(InlineAction, ArgumentsAndResultsPassThroughInPlaceAndOnHeap) {
  using Taking = runtime::InlineFunction<int(std::unique_ptr<int>, int&), 32>;
  std::array<char, 64> big{};
  const Taking inPlace = [](std::unique_ptr<int> p, int& out) { return out += *p; };
  const Taking onHeap = [big](std::unique_ptr<int> p, int& out) { return out += *p + static_cast<int>(big.size()); };
  int total = 1;
  EXPECT_EQ(inPlace(std::make_unique<int>(2), total), 3);
  EXPECT_EQ(total, 3) << "the reference is the caller's";
  EXPECT_EQ(onHeap(std::make_unique<int>(1), total), 68);
  Taking copied = onHeap;
  EXPECT_EQ(copied(std::make_unique<int>(0), total), 132);
}

}  // namespace
