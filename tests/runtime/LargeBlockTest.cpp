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
