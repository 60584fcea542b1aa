#include "runtime/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Blocks on both sides of the mapped size keep every byte written to them,
// start aligned for any object, and go back without a fault; an array grown
// from heap blocks into mapped ones keeps its elements.
TEST(AllocateBlockTest, BlocksHoldTheirBytesOnBothSidesOfTheMappedSize) {
  const size_t sizes[] = {1, 4096, runtime::kMappedBlockBytes - 1, runtime::kMappedBlockBytes, (size_t{1} << 20),
                          3 * (size_t{1} << 20) + 123, (size_t{5} << 20) + 7};
  for (size_t bytes : sizes) {
    auto* block = static_cast<uint8_t*>(runtime::AllocateBlock(bytes));
    ASSERT_NE(block, nullptr) << bytes;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u) << bytes;
    for (size_t i = 0; i < bytes; ++i) block[i] = static_cast<uint8_t>(i * 13 + bytes);
    size_t wrong = 0;
    for (size_t i = 0; i < bytes; ++i) wrong += block[i] != static_cast<uint8_t>(i * 13 + bytes);
    EXPECT_EQ(wrong, 0u) << bytes;
    runtime::ReleaseBlock(block, bytes);
  }
  runtime::ReleaseBlock(nullptr, runtime::kMappedBlockBytes);  // nothing to give back

  std::vector<uint64_t, runtime::BlockAllocator<uint64_t>> grown;
  for (uint64_t i = 0; i < 3 * (size_t{1} << 20) / sizeof(uint64_t); ++i) grown.push_back(i * 7);
  size_t wrong = 0;
  for (size_t i = 0; i < grown.size(); ++i) wrong += grown[i] != i * 7;
  EXPECT_EQ(wrong, 0u);
}

}  // namespace

namespace {

// A mapped block given back is kept for the next block of its length (its
// memory already resident), and the kept ones go back to the system on a trim.
TEST(AllocateBlockTest, AGivenBackBlockServesTheNextOfItsLengthUntilTrimmed) {
  runtime::TrimBlocks();
  const size_t bytes = 2 * runtime::kMappedBlockBytes + 5;
  auto* first = static_cast<uint8_t*>(runtime::AllocateBlock(bytes));
  first[bytes - 1] = 1;
  runtime::ReleaseBlock(first, bytes);
  EXPECT_GE(runtime::CachedBlockBytes(), bytes);
  auto* other = static_cast<uint8_t*>(runtime::AllocateBlock(4 * runtime::kMappedBlockBytes));  // another length
  auto* again = static_cast<uint8_t*>(runtime::AllocateBlock(bytes));
  EXPECT_EQ(again, first);
  EXPECT_NE(other, first);
  again[bytes - 1] = 2;
  EXPECT_EQ(again[bytes - 1], 2);
  runtime::ReleaseBlock(again, bytes);
  runtime::ReleaseBlock(other, 4 * runtime::kMappedBlockBytes);
  runtime::TrimBlocks();
  EXPECT_EQ(runtime::CachedBlockBytes(), 0u);
  auto* fresh = static_cast<uint8_t*>(runtime::AllocateBlock(bytes));
  fresh[0] = 3;
  EXPECT_EQ(fresh[0], 3);
  runtime::ReleaseBlock(fresh, bytes);
  runtime::TrimBlocks();
}

}  // namespace

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

size_t ResidentPagesOfBlock(const void* block, size_t bytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t pages = (bytes + page - 1) / page;
  std::vector<unsigned char> in(pages);
  if (mincore(const_cast<void*>(block), pages * page, in.data()) != 0) return 0;
  size_t resident = 0;
  for (unsigned char bit : in) resident += bit & 1;
  return resident;
}

// While a reserve lives, blocks the kept ones cannot serve are cut from it
// one after the other and made resident before anything touches them; each
// keeps its bytes after the reserve ended and goes back on its own. A kept
// block still comes first, a block with no room left in the reserve comes
// from the system, and a second reserve made meanwhile takes nothing.
TEST(AllocateBlockTest, BlocksCutFromAReserveAreResidentAndOutliveIt) {
  runtime::TrimBlocks();
  const size_t kept = 3 * runtime::kMappedBlockBytes;
  void* keptBlock = runtime::AllocateBlock(kept);
  runtime::ReleaseBlock(keptBlock, kept);

  const size_t sizes[] = {runtime::kMappedBlockBytes, (size_t{1} << 20) + 5, 5 * runtime::kMappedBlockBytes};
  std::vector<std::pair<uint8_t*, size_t>> blocks;
  {
    const runtime::BlockReserve reserve(size_t{4} << 20);
    if (!reserve.Active()) GTEST_SKIP() << "one core only: no reserve is made";
    const runtime::BlockReserve second(size_t{4} << 20);
    EXPECT_FALSE(second.Active());

    EXPECT_EQ(runtime::AllocateBlock(kept), keptBlock);  // the kept one first
    EXPECT_EQ(reserve.CutBytes(), 0u);
    runtime::ReleaseBlock(keptBlock, kept);
    runtime::TrimBlocks();

    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t cut = 0;
    for (size_t bytes : sizes) {
      auto* block = static_cast<uint8_t*>(runtime::AllocateBlock(bytes));
      if (!blocks.empty()) { EXPECT_EQ(block, blocks.front().first + cut) << bytes; }  // one after the other
      blocks.emplace_back(block, bytes);
      cut += (bytes + page - 1) / page * page;
      EXPECT_EQ(reserve.CutBytes(), cut) << bytes;
    }
    // Made resident beside this thread, untouched by it.
    for (const auto& [block, bytes] : blocks) {
      const size_t pages = (bytes + page - 1) / page;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (ResidentPagesOfBlock(block, bytes) < pages && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_EQ(ResidentPagesOfBlock(block, bytes), pages) << bytes;
    }
    for (const auto& [block, bytes] : blocks)
      for (size_t i = 0; i < bytes; ++i) block[i] = static_cast<uint8_t>(i * 7 + bytes);

    // No room left: the system's block.
    const size_t big = size_t{8} << 20;
    auto* outside = static_cast<uint8_t*>(runtime::AllocateBlock(big));
    EXPECT_EQ(reserve.CutBytes(), cut);
    outside[big - 1] = 9;
    EXPECT_EQ(outside[big - 1], 9);
    runtime::ReleaseBlock(outside, big);
  }
  for (const auto& [block, bytes] : blocks) {
    size_t wrong = 0;
    for (size_t i = 0; i < bytes; ++i) wrong += block[i] != static_cast<uint8_t>(i * 7 + bytes);
    EXPECT_EQ(wrong, 0u) << bytes;
    block[0] = 1;
  }
  for (const auto& [block, bytes] : blocks) runtime::ReleaseBlock(block, bytes);
  runtime::TrimBlocks();
  EXPECT_EQ(runtime::CachedBlockBytes(), 0u);

  // With the reserve gone blocks come from the system again.
  auto* after = static_cast<uint8_t*>(runtime::AllocateBlock(runtime::kMappedBlockBytes));
  after[0] = 4;
  EXPECT_EQ(after[0], 4);
  runtime::ReleaseBlock(after, runtime::kMappedBlockBytes);
  runtime::TrimBlocks();
}

}  // namespace
