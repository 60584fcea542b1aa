#include "runtime/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// Pre-touching only makes pages resident: bytes already written, in the run
// and on the partial pages at both ends, stay as they were, and the run can be
// written afterwards.
TEST(PreTouchTest, KeepsWrittenBytesAndLeavesTheBlockWritable) {
  const size_t bytes = 3 * runtime::kPreTouchBytes + 123;
  auto buffer = std::make_unique<uint8_t[]>(bytes + 64);
  for (size_t i = 0; i < bytes + 64; ++i) buffer[i] = static_cast<uint8_t>(i * 31 + 7);
  for (size_t offset : {size_t{0}, size_t{17}}) {
    runtime::PreTouch(buffer.get() + offset, bytes);
    size_t changed = 0;
    for (size_t i = 0; i < bytes + 64; ++i) changed += buffer[i] != static_cast<uint8_t>(i * 31 + 7);
    EXPECT_EQ(changed, 0u) << "offset " << offset;
  }
  buffer[bytes - 1] = 0xab;
  EXPECT_EQ(buffer[bytes - 1], 0xab);
  runtime::PreTouch(nullptr, bytes);  // nothing to touch
}

}  // namespace
