// A character pawn's interaction target: a monster drawing a red line to a
// new target (never twice to the same one), other pawns drawing none, a
// target read as none once it has been pooled, and the summon's target
// request sent once per change.
#include <string>

#include "engine/Log.h"
#include "framework/MyDebug.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

class pawn_targets : public pawntest::PawnTest {
 public:
  VORN::CharacterPawn* Shown(int32_t id) {
    for (int i = 0; i < 30 && !ModelOf(id); ++i) Tick();
    return ModelOf(id) ? zone.FindPawn(id) : nullptr;
  }
  VORN::CharacterPawn* ModelOf(int32_t id) {
    VORN::CharacterPawn* p = zone.FindPawn(id);
    return p && p->Model() ? p : nullptr;
  }
};

TEST_F(pawn_targets, AMonsterLinksANewTargetInRedAndOtherPawnsDrawNoLine) {
  Monster(80, 500);
  AppearOther(Other(81));
  AppearOther(Other(82));
  VORN::CharacterPawn* monster = Shown(80);
  VORN::CharacterPawn* hero = Shown(81);
  VORN::CharacterPawn* second = Shown(82);
  ASSERT_TRUE(monster && hero && second);
  const size_t before = zone.Count("line");

  monster->SetInteractionTarget(hero);
  EXPECT_EQ(zone.Count("line 2"), 1u);  // RedTeam
  EXPECT_EQ(monster->InteractionTarget(), hero);
  EXPECT_EQ(monster->InteractionTargetId(), 81);
  monster->SetInteractionTarget(hero);  // the same target: no new line
  EXPECT_EQ(zone.Count("line"), before + 1);
  monster->SetInteractionTarget(second);
  EXPECT_EQ(zone.Count("line 2"), 2u);

  // Another player's hero targeting draws nothing.
  hero->SetInteractionTarget(monster);
  EXPECT_EQ(zone.Count("line"), before + 2);
  EXPECT_EQ(hero->InteractionTargetId(), 80);

  // A target that goes back to its pool reads as none.
  Disappear(82);
  Tick();
  EXPECT_EQ(monster->InteractionTarget(), nullptr);
  monster->ClearInteractionTargets();
  EXPECT_EQ(monster->InteractionTargetId(), 0);
}

TEST_F(pawn_targets, TheSummonTargetIsSentOncePerChangeAndZeroOnceOnClear) {
  Monster(90, 500);
  VORN::CharacterPawn* pawn = Shown(90);
  ASSERT_NE(pawn, nullptr);
  VORN::MyDebug::SetVisible(true);
  engine::LogCapture log;
  for (int32_t target : {44, 44, 45, 0, 0}) pawn->SendPkt_CastTargetForSummon(target);
  VORN::MyDebug::SetVisible(false);
  EXPECT_EQ(log.Count(engine::LogType::Log, "SendPkt_CastTargetForSummon"), 3u);
  EXPECT_TRUE(log.Contains("castPawnId: 90 | targetPawnId_: 44"));
  EXPECT_TRUE(log.Contains("castPawnId: 90 | targetPawnId_: 45"));
  EXPECT_TRUE(log.Contains("castPawnId: 90 | targetPawnId_: 0"));
}

}  // namespace
