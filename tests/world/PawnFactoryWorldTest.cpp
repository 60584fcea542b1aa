// The field world with the running client's pawn answer: the pawn set-up
// makes the field's pool, and what the pool hands in through the pawns' view
// of the world lands in the registries and the party.
#include <memory>

#include "pawns/factory/PawnFactory.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PetPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "state/cSkillData.h"
#include "world/manager/WorldManager.h"
#include "tests/world/WorldTestSupport.h"
#include "world/zone/ZonePawnFactoryOps.h"

namespace worldtest {
namespace {

template <class T>
T* MakeRealPawn(const char* name) {
  return engine::GameObject::Create(name)->AddComponent<T>();
}

class FieldPool : public WorldTest {
 protected:
  VORN::ZoneWorld* zone = nullptr;
  void SetUp() override {
    WorldTest::SetUp();
    VORN::ZonePawnOps::Set(std::make_shared<VORN::FactoryZonePawnOps>());
    SetParty({{11, 1, 100}});
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(Run(zone->InitPawn()));
  }
};

TEST_F(FieldPool, ThePawnSetUpMakesThePoolOfTheField) {
  VORN::PawnFactory* factory = zone->pawnFactory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->World(), static_cast<VORN::IPawnZoneWorld*>(zone));
  EXPECT_EQ(factory->gameObject(), zone->gameObject());
  EXPECT_TRUE(bus->IsAppearEventObservable()) << "the pool stands: appear events flow";
}

TEST_F(FieldPool, ThePoolsHandInsLandInTheRegistriesAndAReplacedPawnGoesBackToIt) {
  VORN::IPawnZoneWorld& pawnSide = *zone;
  auto* first = MakeRealPawn<VORN::MonsterPawn>("M1");
  auto* second = MakeRealPawn<VORN::MonsterPawn>("M2");
  pawnSide.AddMonsterPawn(7, first);
  EXPECT_EQ(zone->GetMonsterPawn(7), first);
  EXPECT_EQ(pawnSide.FindPawn(7), first);
  EXPECT_EQ(zone->pawnFactory()->PooledPawnCount(first->TableIndex()), 0u);
  pawnSide.AddMonsterPawn(7, second);
  EXPECT_EQ(zone->GetMonsterPawn(7), second);
  EXPECT_EQ(zone->pawnFactory()->PooledPawnCount(first->TableIndex()), 1u) << "the held pawn went back to the pool";

  auto* other = MakeRealPawn<VORN::PlayerPawn>("O1");
  pawnSide.AddOtherPawn(21, other);
  EXPECT_EQ(pawnSide.FindPawn(21), other);
  auto* npc = MakeRealPawn<VORN::NonPlayerPawn>("N1");
  pawnSide.AddNpcPawn(-5, npc);
  EXPECT_EQ(zone->GetNpcPawn(-5), npc);
  EXPECT_EQ(pawnSide.FindPawn(0), nullptr);

  auto* pet = MakeRealPawn<VORN::PetPawn>("P1");
  pawnSide.AppearPetPawn(77, pet);
  EXPECT_EQ(zone->GetPetPawn(77), pet);
}

TEST_F(FieldPool, APartyPawnHandedInFillsItsSlotAndAnswersForTheOwnFamily) {
  VORN::IPawnZoneWorld& pawnSide = *zone;
  auto* hero = MakeRealPawn<VORN::PlayerPawn>("H1");
  pawnSide.SetUserPawn(0, hero);
  EXPECT_EQ(zone->UserSlotPawn(0), hero);
  EXPECT_EQ(zone->GetLeaderPawn(), hero);
  EXPECT_EQ(pawnSide.FindPawnFormFamilyUid(dm->FamilyUid()), hero);
  EXPECT_EQ(pawnSide.FindPawnFormFamilyUid(dm->FamilyUid() + 1), nullptr) << "another family with no pawn in sight";
  // The client state reads the slot through its view.
  ASSERT_EQ(zone->UserPawns().size(), 1u);
  EXPECT_EQ(zone->LeaderPawn()->TableIndex(), hero->TableIndex());
}

// Stopping every own pawn (the first step of a quest walk, the arena's
// screens) drops each hero's battle data, not only its target: the skill it
// had queued in the fight is gone, so the walk does not end in the old cast.
TEST_F(FieldPool, StoppingEveryOwnPawnDropsTheSkillItHadQueued) {
  VORN::IPawnZoneWorld& pawnSide = *zone;
  auto* hero = MakeRealPawn<VORN::PlayerPawn>("H1");
  pawnSide.SetUserPawn(0, hero);
  hero->ApplyUseSkill(VORN::cSkillData(601, 1));
  ASSERT_TRUE(hero->HasCurUseSkill());
  wm->AllMoveStop();
  EXPECT_FALSE(hero->HasCurUseSkill());
  EXPECT_EQ(wm->IsAutoMoveTrigger(), VORN::WorldManager::AUTO_MOVE_TYPE::None);
}

}  // namespace
}  // namespace worldtest
