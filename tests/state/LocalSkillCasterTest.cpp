// The local caster stands in for the game server's casting echo: a cast and
// its stop come back on the event bus with the values given.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "StateTestSupport.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/LocalSkillCaster.h"

namespace {

using VORN::LocalSkillCaster;

class LocalSkillCasterSends : public statetest::StateTest {};

TEST_F(LocalSkillCasterSends, ACastAndItsStopAreRaisedAsTheServersEchoWouldBe) {
  std::vector<VORN::cBattleCastingSkillEvent> casts;
  std::vector<VORN::cBattleCastingSkillStopEvent> stops;
  // The bus reuses its records: copies are kept.
  auto castSub = VORN::EventManager::OnEventAsObservable<VORN::cBattleCastingSkillEvent>(
                     VORN::eEventType::BATTLE_CASTING_SKILL)
                     .Subscribe([&](const std::shared_ptr<VORN::cBattleCastingSkillEvent>& e) { casts.push_back(*e); });
  auto stopSub = VORN::EventManager::OnEventAsObservable<VORN::cBattleCastingSkillStopEvent>(
                     VORN::eEventType::BATTLE_CASTING_SKILL_STOP)
                     .Subscribe([&](const std::shared_ptr<VORN::cBattleCastingSkillStopEvent>& e) { stops.push_back(*e); });

  LocalSkillCaster::SendPkt_CastSpellSkill(5, 1001, 3, {1, 0, 2}, 90.0f, {4, 0, 6}, 45.0f, 2, 3, 1, 77);
  ASSERT_EQ(casts.size(), 1u) << "raised before the call returns";
  EXPECT_TRUE(stops.empty());
  LocalSkillCaster::SendPkt_CastSpellSkillCancel(5, 1001);
  castSub.Dispose();
  stopSub.Dispose();

  const auto& cast = casts[0];
  EXPECT_EQ(cast._castPawnId, 5);
  EXPECT_EQ(cast._skillIdx, 1001);
  EXPECT_EQ(cast._skillLevel, 3);
  EXPECT_EQ(cast._startSkillPos, engine::Vector3(1, 0, 2));
  EXPECT_EQ(cast._startSkillDir, 90.0f);
  EXPECT_EQ(cast._endSkillPos, engine::Vector3(4, 0, 6));
  EXPECT_EQ(cast._endSkillDir, 45.0f);
  EXPECT_EQ(cast._motionNo, 2);
  EXPECT_EQ(cast._comboNo, 3);
  EXPECT_EQ(cast._comboUseCount, 1);
  EXPECT_EQ(cast._targetPawnId, 77);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0]._castPawnId, 5);
  EXPECT_EQ(stops[0]._skillIndex, 1001);
  EXPECT_EQ(casts.size(), 1u);
}

}  // namespace
