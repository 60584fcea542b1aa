// A character pawn's interaction target: a monster drawing a red line to a
// new target (never twice to the same one), other pawns drawing none, a
// target read as none once it has been pooled, and the summon's target
// request sent once per change.
#include <string>

#include "engine/Log.h"
#include "engine/GameObject.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/model/PawnMarks.h"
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
  EXPECT_EQ(monster->InteractionTargetPawnId(), 81);
  monster->SetInteractionTarget(hero);  // the same target: no new line
  EXPECT_EQ(zone.Count("line"), before + 1);
  monster->SetInteractionTarget(second);
  EXPECT_EQ(zone.Count("line 2"), 2u);

  // Another player's hero targeting draws nothing.
  hero->SetInteractionTarget(monster);
  EXPECT_EQ(zone.Count("line"), before + 2);
  EXPECT_EQ(hero->InteractionTargetPawnId(), 80);

  // A target that goes back to its pool reads as none.
  Disappear(82);
  Tick();
  EXPECT_EQ(monster->InteractionTarget(), nullptr);
  monster->ClearInteractionTargets();
  EXPECT_EQ(monster->InteractionTargetPawnId(), 0);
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

// The party leader moves its target from A to B: A's marker (made under its
// "ETC" on the first call) is hidden and B's made; back to A shows A's own
// marker again; a death hides it.
TEST_F(pawn_targets, TheLeadersTargetMarkerMovesFromAToBAndHidesOnDeath) {
  VORN::RegisterPawnMarkAssets();  // as the client's boot lists them
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  Monster(70, 500);
  Monster(71, 500);
  VORN::CharacterPawn* a = Shown(70);
  VORN::CharacterPawn* b = Shown(71);
  ASSERT_TRUE(a && b);
  auto marks = [](VORN::CharacterPawn* p) {
    return p->Find("ETC")->gameObject()->GetComponentsInChildren<VORN::PawnPartyLeaderTarget>(true).size();
  };
  auto shown = [](VORN::CharacterPawn* p) {
    VORN::PawnPartyLeaderTarget* m = p->PartyLeaderTargetMark();
    return m && m->gameObject()->activeInHierarchy() && m->IsShow();
  };
  bus->OnPartyUpdateLeaderTargetEvent(70);
  Tick(4);
  ASSERT_NE(a->PartyLeaderTargetMark(), nullptr);
  EXPECT_TRUE(shown(a));
  EXPECT_EQ(b->PartyLeaderTargetMark(), nullptr);
  const engine::Vector3 head = a->Model()->TmHead()->position();
  EXPECT_NEAR(a->PartyLeaderTargetMark()->transform()->position().y, head.y + 0.5f, 1e-4f) << "over its head";

  bus->OnPartyUpdateLeaderTargetEvent(71);
  Tick(4);
  EXPECT_FALSE(shown(a));
  EXPECT_TRUE(shown(b));
  bus->OnPartyUpdateLeaderTargetEvent(70);
  Tick(4);
  EXPECT_TRUE(shown(a));
  EXPECT_FALSE(shown(b));
  EXPECT_EQ(marks(a), 1u) << "made once per pawn object";
  EXPECT_EQ(marks(b), 1u);

  a->SetState(VORN::ePawnState::STATE_DEAD);
  EXPECT_FALSE(shown(a));
}

// Clearing the pawn target also lets go of a gadget being worked.
TEST_F(pawn_targets, SettingNoTargetAlsoDropsTheGadget) {
  Monster(72, 500);
  VORN::CharacterPawn* pawn = Shown(72);
  ASSERT_NE(pawn, nullptr);
  auto* gadget = engine::GameObject::Create("GADGET")->AddComponent<VORN::GadgetPawn>();
  pawn->SetInteractionGadget(gadget);
  ASSERT_EQ(pawn->InteractionGadget(), gadget);
  pawn->SetInteractionTarget(nullptr);
  EXPECT_EQ(pawn->InteractionGadget(), nullptr);
  EXPECT_EQ(pawn->InteractionTargetPawnId(), 0);
}

}  // namespace
