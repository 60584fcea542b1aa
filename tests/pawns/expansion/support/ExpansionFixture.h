#pragma once
// The expansion tests' fixture: one fresh field per test.
#include <gtest/gtest.h>

#include "tests/pawns/expansion/support/ExpansionFakes.h"

namespace exptest {

class ExpansionTest : public ::testing::Test, public ExpansionField {
 public:
  void SetUp() override { Open(); }
  void TearDown() override { Reset(); }
};

}  // namespace exptest
