#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

// Callers catch by the runtime's hierarchy (an out-of-range argument is an
// argument error, every failure is a runtime::Exception).
TEST(RuntimeExceptions, HierarchyMatchesTheRuntime) {
  try {
    throw runtime::ArgumentOutOfRangeException("index");
  } catch (const runtime::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "index");
  }
  EXPECT_THROW(throw runtime::EndOfStreamException("x"), runtime::Exception);
  EXPECT_THROW(throw runtime::FormatException("x"), std::runtime_error);
}
