/*
 * Checks timed entries kept by CooltimeManager, addressed by a kind and an optional text sub-key.
 * Starting an entry records the current engine time and that time plus the length; the tests then
 * move the clock by hand and ask again. Expired entries are not dropped by the clock itself:
 * HasCooltime and GetRemainTime remove them when called, each with its own threshold, while
 * GetCooltime and Count leave them in place. The order of the queries therefore matters, since a
 * question can change what the next one finds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Time.h"
#include "shell/CooltimeManager.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using VORN::CooltimeManager;
using VORN::eCooltimeType;

// Time moves here only through Advance and starts from 0 in each test, so start and end times can
// be written as plain numbers.
class CooltimeManagerTest : public shelltest::ShellTest {
 protected:
  static void Advance(double seconds) { engine::Time::AdvanceRealtime(seconds); }
  static float Now() { return engine::Time::realtimeSinceStartup(); }
};

// Started at 1 with length 10, the entry ends at 11. At 5 there are 6 seconds left, and at 11 the
// remaining time is 0 and that query removes the entry.
TEST_F(CooltimeManagerTest, RemainingTimeCountsDownAndTheEntryGoesAtTheEnd) {
  Advance(1.0);
  CooltimeManager::StartCooltime(eCooltimeType::USE_ITEM, "5", 10.0f);
  const auto data = CooltimeManager::GetCooltime(eCooltimeType::USE_ITEM, "5");
  EXPECT_EQ(data._startTime, 1.0f);
  EXPECT_EQ(data._endTime, 11.0f);
  Advance(4.0);
  EXPECT_FLOAT_EQ(CooltimeManager::GetRemainTime(eCooltimeType::USE_ITEM, "5"), 6.0f);
  Advance(6.0);
  EXPECT_EQ(CooltimeManager::GetRemainTime(eCooltimeType::USE_ITEM, "5"), 0.0f);
  // Asking for a missing entry is not an error: it returns a record whose times are both zero.
  const auto gone = CooltimeManager::GetCooltime(eCooltimeType::USE_ITEM, "5");
  EXPECT_EQ(gone._startTime, 0.0f);
  EXPECT_EQ(gone._endTime, 0.0f);
}

// HasCooltime drops an entry once its end is before now, while GetRemainTime already drops it when
// the time left is 0. At exactly 3.5, the result depends on which is asked first.
TEST_F(CooltimeManagerTest, ThresholdsDifferAtTheExactEndInstant) {
  Advance(2.0);
  CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, "1_2", 1.5f);
  Advance(1.5);
  // The thresholds are tested at equality, so the clock must be exactly on the end. Halves and
  // quarters have exact binary forms, which makes that possible.
  ASSERT_EQ(Now(), 3.5f);
  // End is not strictly before now: still there.
  EXPECT_TRUE(CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, "1_2"));
  // Time left is 0: removed.
  EXPECT_EQ(CooltimeManager::GetRemainTime(eCooltimeType::USE_SKILL, "1_2"), 0.0f);
  EXPECT_FALSE(CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, "1_2"));

  // Runs from 3.5 to 4.0: present at 4.0, gone at 4.25, this time without any call to
  // GetRemainTime.
  CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, "x", 0.5f);
  Advance(0.5);
  EXPECT_TRUE(CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, "x"));
  Advance(0.25);
  EXPECT_FALSE(CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, "x"));
}

// A missing sub-key and an empty one address two entries of the same kind, so removing the first
// leaves the second.
TEST_F(CooltimeManagerTest, NullAndEmptySubKeysAreDistinct) {
  CooltimeManager::StartCooltime(eCooltimeType::PARTY_PROMOTION, std::nullopt, 4.0f);
  EXPECT_TRUE(CooltimeManager::HasCooltime(eCooltimeType::PARTY_PROMOTION, std::nullopt));
  EXPECT_FALSE(CooltimeManager::HasCooltime(eCooltimeType::PARTY_PROMOTION, std::string()));
  CooltimeManager::StartCooltime(eCooltimeType::PARTY_PROMOTION, std::string(), 8.0f);
  EXPECT_EQ(CooltimeManager::Count(), 2u);
  CooltimeManager::RemoveCooltime(eCooltimeType::PARTY_PROMOTION, std::nullopt);
  EXPECT_FALSE(CooltimeManager::HasCooltime(eCooltimeType::PARTY_PROMOTION, std::nullopt));
  EXPECT_TRUE(CooltimeManager::HasCooltime(eCooltimeType::PARTY_PROMOTION, std::string()));
  // Sub-keys compare as exact text.
  EXPECT_FALSE(CooltimeManager::HasCooltime(eCooltimeType::PARTY_PROMOTION, std::string(" ")));
  CooltimeManager::StartCooltime(eCooltimeType::USE_ITEM, "POTION", 4.0f);
  EXPECT_FALSE(CooltimeManager::HasCooltime(eCooltimeType::USE_ITEM, "potion"));
}

TEST_F(CooltimeManagerTest, StartReplacesAndKindsAreIndependent) {
  CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, "7", 10.0f);
  CooltimeManager::StartCooltime(eCooltimeType::CHANGE_STANCE, "7", 10.0f);
  Advance(2.0);
  // Restarting at 2 sets the end to 3, not to the later of the two ends, which was 10. The entry
  // of the other kind keeps its end at 10 and has 8 left.
  CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, "7", 1.0f);  // shorter: shortens
  EXPECT_FLOAT_EQ(CooltimeManager::GetRemainTime(eCooltimeType::USE_SKILL, "7"), 1.0f);
  EXPECT_FLOAT_EQ(CooltimeManager::GetRemainTime(eCooltimeType::CHANGE_STANCE, "7"), 8.0f);
}

TEST_F(CooltimeManagerTest, ExpiredEntriesStayUntilAskedAndHasClearsThemAll) {
  CooltimeManager::StartCooltime(eCooltimeType::USE_ITEM, "a", 1.0f);
  CooltimeManager::StartCooltime(eCooltimeType::USE_ITEM, "b", 1.0f);
  CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, "long", 100.0f);
  Advance(2.0);
  const auto old = CooltimeManager::GetCooltime(eCooltimeType::USE_ITEM, "a");
  EXPECT_EQ(old._endTime, 1.0f);
  EXPECT_EQ(CooltimeManager::Count(), 3u);
  // Asking about one live entry also clears expired ones under other kinds and sub-keys: "a" and
  // "b" go, and the count drops from 3 to 1.
  EXPECT_TRUE(CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, "long"));
  EXPECT_EQ(CooltimeManager::Count(), 1u);
}

// A zero length ends at the current instant, so HasCooltime still finds it until GetRemainTime
// removes it. A length of -1 started at 1 ends at 0, already past, so HasCooltime removes it at
// once.
TEST_F(CooltimeManagerTest, ZeroOrNegativeLengths) {
  Advance(1.0);
  CooltimeManager::StartCooltime(eCooltimeType::USE_ITEM, "z", 0.0f);
  EXPECT_TRUE(CooltimeManager::HasCooltime(eCooltimeType::USE_ITEM, "z"));
  EXPECT_EQ(CooltimeManager::GetRemainTime(eCooltimeType::USE_ITEM, "z"), 0.0f);
  EXPECT_FALSE(CooltimeManager::HasCooltime(eCooltimeType::USE_ITEM, "z"));
  CooltimeManager::StartCooltime(eCooltimeType::USE_ITEM, "n", -1.0f);
  EXPECT_FALSE(CooltimeManager::HasCooltime(eCooltimeType::USE_ITEM, "n"));
}

TEST_F(CooltimeManagerTest, RemoveAllTakesOneKindOnly) {
  CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, "1", 5.0f);
  CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, std::nullopt, 5.0f);
  CooltimeManager::StartCooltime(eCooltimeType::USE_ITEM, "1", 5.0f);
  // Takes both entries of the kind, including the one without a sub-key. The item entry stays
  // although its sub-key is also "1".
  CooltimeManager::RemoveAllCooltime(eCooltimeType::USE_SKILL);
  EXPECT_EQ(CooltimeManager::Count(), 1u);
  EXPECT_TRUE(CooltimeManager::HasCooltime(eCooltimeType::USE_ITEM, "1"));
  CooltimeManager::RemoveCooltime(eCooltimeType::USE_ITEM, "missing");
  EXPECT_EQ(CooltimeManager::Count(), 1u);
}

}  // namespace
