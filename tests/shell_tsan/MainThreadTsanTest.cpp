/*
 * Runs the shared stress with eight producers of 100000 actions, expects 8 * 100000 = 800000 to
 * run, and requires the error counters to stay zero.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/shell/MainThreadStress.h"

namespace {

TEST(MainThreadManagerTsan, EightProducersOfOneHundredThousandActions) {
  engine::Engine::Reset();
  engine::PlayerPrefs::ResetForTests();
  const auto r = shelltest::RunMainThreadStress(8, 100000);
  EXPECT_EQ(r.ran, 800000);
  EXPECT_EQ(r.missing, 0);
  EXPECT_EQ(r.duplicates, 0);
  EXPECT_EQ(r.outOfOrder, 0);
  EXPECT_EQ(r.twoInOneFrame, 0);
  engine::Engine::Reset();
}

}  // namespace
