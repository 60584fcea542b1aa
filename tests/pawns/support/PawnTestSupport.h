#pragma once
// The pawn tests' fixture: one field per test (tests/pawns/support/PawnContent.h).
#include <gtest/gtest.h>

#include "tests/pawns/support/PawnContent.h"

namespace pawntest {

class PawnTest : public ::testing::Test, public PawnField {
 public:
  void SetUp() override { Open(); }
  void TearDown() override { Reset(); }
};

}  // namespace pawntest
