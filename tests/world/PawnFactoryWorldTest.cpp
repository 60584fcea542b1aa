// The field world with the running client's pawn answer: the pawn set-up
// makes the field's pool, and what the pool hands in through the pawns' view
// of the world lands in the registries and the party.
#include <memory>
#include <string>
#include <vector>

#include "pawns/core/PawnServices.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PetPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/cSkillData.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/WorldManager.h"
#include "world/manager/WorldSeams.h"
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

// The pool may hand a hero's pawn in at once, before its slot's appear call
// returns (a team swap seats the second hero on the pawn the first gave
// back): the status the placement tells then reaches that pawn, which must
// be running by then, or it takes itself for dead and goes back to the pool.
class FieldPoolSeats : public FieldPool {
 protected:
  void SetUp() override {
    FieldPool::SetUp();
    // As the boot installs them: the state places through the zone, the
    // pawns find their zone and its pool.
    VORN::StateServices state = dm->Services();
    state.world = &VORN::StateWorld();
    dm->SetServices(state);
    VORN::PawnServices pawns;
    pawns.world = &VORN::PawnWorld();
    VORN::PawnServices::Set(pawns);
  }
  void TearDown() override {
    VORN::PawnServices::Reset();
    FieldPool::TearDown();
  }
};

TEST_F(FieldPoolSeats, AHeroSeatedOnAPooledPawnKeepsItThroughThePlacementsStatus) {
  auto* pooled = MakeRealPawn<VORN::PlayerPawn>("H1");
  pooled->ApplyTableIndex(1);
  VORN::PawnFactory* factory = zone->pawnFactory();
  factory->ReturnPawn(pooled);
  ASSERT_EQ(factory->PooledPawnCount(1), 1u);
  std::vector<std::string> statuses;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cPawnUpdateStatusEvent>(VORN::eEventType::PAWN_UPDATE_STATUS)
                 .Subscribe([&statuses](const std::shared_ptr<VORN::cPawnUpdateStatusEvent>& e) {
                   statuses.push_back(std::to_string(e->_pawnId) + " hp " + std::to_string(e->_hp) + " from " +
                                      std::to_string(e->_preHp));
                 });

  dm->UserPawnDatas()[0]->AppearMyPawn(false);
  sub.Dispose();
  EXPECT_EQ(zone->UserSlotPawn(0), pooled);
  EXPECT_EQ(pooled->GetPawnID(), 11);
  VORN::IStatePlayerPawn* shown = zone->FindUserPawnFormCharUid(5011);
  EXPECT_TRUE(shown && shown->PawnId() == pooled->GetPawnID()) << "the field shows the hero's pawn";
  EXPECT_EQ(statuses, std::vector<std::string>{"11 hp 100 from 100"}) << "the team bar still hears it";
}

}  // namespace
}  // namespace worldtest
