// The local caster takes casts and cancellations in place of the game
// server: each is kept as given, the oldest dropped past the bound.
#include <gtest/gtest.h>

#include "state/LocalSkillCaster.h"

namespace {

using VORN::LocalSkillCaster;

TEST(LocalSkillCasterSends, CastsAndCancellationsAreKeptAsGivenWithinTheBound) {
  LocalSkillCaster::ResetForTests();
  LocalSkillCaster::SendPkt_CastSpellSkill(5, 1001, 3, {1, 0, 2}, 90.0f, {4, 0, 6}, 45.0f, 2, 3, 1, 77);
  LocalSkillCaster::SendPkt_CastSpellSkillCancel(5, 1001);
  const auto& casts = LocalSkillCaster::RecordedCasts();
  ASSERT_EQ(casts.size(), 2u);
  const auto& cast = casts[0];
  EXPECT_FALSE(cast.isCancel);
  EXPECT_EQ(cast.castPawnId, 5);
  EXPECT_EQ(cast.skillIndex, 1001);
  EXPECT_EQ(cast.skillLevel, 3);
  EXPECT_EQ(cast.start, engine::Vector3(1, 0, 2));
  EXPECT_EQ(cast.startDir, 90.0f);
  EXPECT_EQ(cast.end, engine::Vector3(4, 0, 6));
  EXPECT_EQ(cast.endDir, 45.0f);
  EXPECT_EQ(cast.motionNo, 2);
  EXPECT_EQ(cast.comboNo, 3);
  EXPECT_EQ(cast.comboUseCount, 1);
  EXPECT_EQ(cast.targetActorId, 77);
  EXPECT_TRUE(casts[1].isCancel);
  EXPECT_EQ(casts[1].castPawnId, 5);
  EXPECT_EQ(casts[1].skillIndex, 1001);

  for (int i = 0; i < 100; ++i) LocalSkillCaster::SendPkt_CastSpellSkillCancel(i, i);
  EXPECT_EQ(casts.size(), LocalSkillCaster::kMaxRecorded);
  EXPECT_EQ(casts.front().castPawnId, 100 - static_cast<int>(LocalSkillCaster::kMaxRecorded));
  EXPECT_EQ(casts.back().castPawnId, 99);
  LocalSkillCaster::ResetForTests();
}

}  // namespace
