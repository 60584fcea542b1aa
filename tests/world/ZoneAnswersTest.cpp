// The field world as the pawns, the cameras and the input manager see it
// through their seams, with the running client's answers installed: what a
// hero, the formation, the camera rig and the keys read of it.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/NavMeshAgent.h"
#include "pawns/core/PawnServices.h"
#include "pawns/factory/PawnFactory.h"
#include "pawns/factory/PawnFormation.h"
#include "pawns/fx/FxFactory.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CameraServices.h"
#include "state/cMonsterPawnData.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "presentation/input/InputServices.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/RouteSearch.h"
#include "world/manager/WorldSeams.h"
#include "world/zone/ZonePawnFactoryOps.h"

namespace worldtest {
namespace {

using VORN::eTeamSelectMode;

// Every call creates a game object of its own, so pawns made under the same name, as the two
// called "Mate" further down are, stay separate.
template <class T>
T* MakeAnswersPawn(const char* name) {
  return engine::GameObject::Create(name)->AddComponent<T>();
}

// The tests run on real pawn classes: set-up installs the factory-backed pawn operations and
// points the pawn, camera and input services at the world's seams. A test then reads the field
// through the same interface its consumer uses and changes it through the zone, so both ends of a
// seam are exercised.
class ZoneAnswers : public WorldTest {
 protected:
  VORN::ZoneWorld* zone = nullptr;
  // The same object as zone, seen through the interface the pawns hold. Both pointers come from
  // SetUp and are of no use once the world is closed.
  VORN::IPawnZoneWorld* pawnSide = nullptr;

  void SetUp() override {
    WorldTest::SetUp();
    // Set after the base set-up and before OpenField, so the field is opened with these operations
    // and the three services already in place.
    VORN::ZonePawnOps::Set(std::make_shared<VORN::FactoryZonePawnOps>());
    // This local hides the fixture's member of the same name, the FakePawnOps, until SetUp
    // returns.
    VORN::PawnServices pawns;
    pawns.world = &VORN::PawnWorld();
    VORN::PawnServices::Set(pawns);
    VORN::CameraServices cameras;
    cameras.zoneWorld = &VORN::CameraZoneWorld();
    VORN::CameraServices::Set(cameras);
    VORN::InputServices input;
    input.zoneWorld = &VORN::InputZoneWorld();
    VORN::InputServices::Set(input);
    // Slots 0, 1 and 2 get pawn ids 11, 12 and 13 with 100 hp each, and slot 1 leads. Tests depend
    // on these numbers: Hero(1) is the leader, Hero(0) a follower, and the friendly skill has to
    // find exactly 11, 12 and 13.
    SetParty({{11, 1, 100}, {12, 2, 100}, {13, 3, 100}}, 1);
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    // Asked for only after OpenField, because the service answers with the current field. The next
    // check compares interface pointers, so it proves that the pawns get this very zone and not
    // some other world.
    pawnSide = VORN::PawnServices::CurZoneWorld();
    ASSERT_EQ(pawnSide, static_cast<VORN::IPawnZoneWorld*>(zone));
  }
  // The services are taken down in the reverse order of SetUp and before the base fixture ends, so
  // none of them still leads to the field while the world is torn down.
  void TearDown() override {
    VORN::InputServices::Reset();
    VORN::CameraServices::Reset();
    VORN::PawnServices::Reset();
    WorldTest::TearDown();
  }
  // The setting is kept per family, under the family uid followed by _USER_SELECT_MODE. Call this
  // before InitPawn, which creates the observable mode; a later change goes through
  // TeamSelectMode()->SetValue instead, as the tests do.
  void StoreSelectMode(eTeamSelectMode mode) {
    VORN::ConfigManager::SetInt(VORN::eConfigCategoryType::USER,
                                std::to_string(dm->FamilyUid()) + "_USER_SELECT_MODE", static_cast<int32_t>(mode));
  }
  // A hero bound to its slot's data, held by the slot.
  VORN::PlayerPawn* Hero(int32_t slot) {
    // The slot must be one of the three that SetParty filled, 0 to 2. The data goes on first, so
    // the hero already has its pawn id (11 for slot 0) when the field receives it. The formation,
    // the nav agent and Init are left out; a test that needs one of them adds it itself.
    auto* hero = MakeAnswersPawn<VORN::PlayerPawn>("Hero");
    hero->ApplyPawnData(dm->UserPawnDatas()[slot]);
    pawnSide->SetUserPawn(slot, hero);
    return hero;
  }
};

TEST_F(ZoneAnswers, TheFormationFollowsTheSelectModeAndTheLeaderFlagsOfTheField) {
  EXPECT_EQ(pawnSide->TeamSelectModeProperty(), nullptr) << "no observables before the pawn set-up";
  StoreSelectMode(eTeamSelectMode::SINGLE_SELECT);
  ASSERT_TRUE(Run(zone->InitPawn()));
  auto* formation = VORN::PawnFormation::CreatePawnFormation(zone);
  ASSERT_NE(formation, nullptr);
  EXPECT_EQ(formation->transform()->parent(), zone->TmCharRoot_TeamPC());
  formation->Setup();
  EXPECT_EQ(formation->CurTeamSelectMode(), eTeamSelectMode::SINGLE_SELECT);
  // The mode changes on the field alone, with no second Setup, so the formation has to follow the
  // live value and not a copy taken when it was set up.
  zone->TeamSelectMode()->SetValue(eTeamSelectMode::ALL_SELECT);
  EXPECT_EQ(formation->CurTeamSelectMode(), eTeamSelectMode::ALL_SELECT);
  EXPECT_FLOAT_EQ(formation->Distance(), 1.0f) << "the all-select spread";

  // The flags are written through the pawns' setters and read back through the observables, which
  // exist because InitPawn has run by now.
  pawnSide->SetIsMyLeaderPawnMoving(true);
  pawnSide->SetIsMyLeaderMezState(true);
  ASSERT_NE(pawnSide->IsMyLeaderPawnMovingProperty(), nullptr);
  EXPECT_TRUE(pawnSide->IsMyLeaderPawnMovingProperty()->Value());
  EXPECT_TRUE(pawnSide->IsMyLeaderMezStateProperty()->Value());
}

TEST_F(ZoneAnswers, AHerosSprintAndFollowSpeedsAreTheFieldsSettings) {
  ASSERT_TRUE(Run(zone->InitPawn()));
  VORN::PlayerPawn* hero = Hero(0);
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_FIELD);
  // A speed of 2.0 becomes 3.6, a factor of 1.8. The same hero and the same argument give 9.0
  // below once the area is a city, so the area type is read at the time of the call and not kept
  // from when the hero was made.
  EXPECT_FLOAT_EQ(hero->GetMaxSpeedValue(2.0f), 3.6f) << "RUSH_SPEED_ABILITY times the speed";
  dm->SetCurMapAreaType(VORN::eNetAreaType::ZONE_CITY);
  EXPECT_FLOAT_EQ(hero->GetMaxSpeedValue(2.0f), 9.0f) << "RUSH_MOVE_SPEED in a town";
  EXPECT_FLOAT_EQ(pawnSide->LeaderDistanceLimit(), 3.0f);
  pawnSide->SetLeaderCurMoveSpeed(4.5f);
  EXPECT_FLOAT_EQ(pawnSide->LeaderCurMoveSpeed(), 4.5f);
}

TEST_F(ZoneAnswers, ThePawnsSeeOnlyHeroesInTheSlotsAndLivingFirstTargets) {
  VORN::PlayerPawn* hero = Hero(1);
  pawnSide->SetUserPawn(0, nullptr);
  // This FakePawn reports the kind PLAYER but is not a VORN::PlayerPawn, so the slot look-up has
  // to go by the pawn's class: the reported kind alone does not make it a hero.
  zone->AppearMyPawn(2, MakePawn(13, VORN::ePawnType::PLAYER));
  EXPECT_EQ(pawnSide->UserPawn(1), hero);
  EXPECT_EQ(pawnSide->UserPawn(0), nullptr);
  EXPECT_EQ(pawnSide->UserPawn(2), nullptr) << "a pawn of another kind is no hero";
  // Slot 3 lies past the three team slots; the look-up answers null for it just as it does for the
  // empty slot 0.
  EXPECT_EQ(pawnSide->UserPawn(3), nullptr);

  FakePawn* target = MakePawn(40, VORN::ePawnType::MONSTER);
  zone->SetFirstPriorityTarget(target);
  EXPECT_TRUE(pawnSide->HasFirstPriorityTarget());
  // The target dies after it was set, and nobody clears it. The answer has to come from the
  // target's present state each time it is asked.
  target->SetState(VORN::ePawnState::STATE_DEAD);
  EXPECT_FALSE(pawnSide->HasFirstPriorityTarget()) << "a dead first target counts as none";

  // The id 5 stands in the list twice on purpose: removing it must take out both entries, so {5,
  // 6, 5} becomes {6}.
  zone->AttackMeMonsterIdList() = {5, 6, 5};
  pawnSide->RemoveAttackMeMonsterId(5);
  EXPECT_EQ(zone->AttackMeMonsterIdList(), std::vector<int32_t>{6});
}

TEST_F(ZoneAnswers, TheEffectPoolIsTheWorldObjectsOneAndASecondSetUpKeepsIt) {
  EXPECT_EQ(pawnSide->fxFactory(), nullptr);
  zone->InitFx();
  VORN::FxFactory* fx = pawnSide->fxFactory();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->gameObject(), zone->gameObject());
  // Set-up may run again on the same world. It has to keep the component it finds, so that a pool
  // pointer fetched earlier still names the pool in use.
  zone->InitFx();
  EXPECT_EQ(pawnSide->fxFactory(), fx);
}

TEST_F(ZoneAnswers, AFollowerGathersWhileTheLeaderIsSteeredByThePadInAnAllSelectMode) {
  StoreSelectMode(eTeamSelectMode::ALL_SELECT);
  ASSERT_TRUE(Run(zone->InitPawn()));
  VORN::PlayerPawn* leader = Hero(1);
  // The mode is already all-select and the leader slot is filled, so the missing pad input is the
  // one thing that keeps the followers from gathering.
  EXPECT_FALSE(zone->IsUserFollowerGether());
  leader->SetIsInputMoving(true);
  EXPECT_TRUE(zone->IsUserFollowerGether());
  // The leader's input flag is still up here, so the change of mode alone has to end the
  // gathering.
  zone->TeamSelectMode()->SetValue(eTeamSelectMode::SINGLE_SELECT);
  EXPECT_FALSE(zone->IsUserFollowerGether());
}

TEST_F(ZoneAnswers, FollowersTakeTheirFormationPointsAndTheLeaderStays) {
  ASSERT_TRUE(Run(zone->InitPawn()));
  zone->InitPawnFormation();
  VORN::PawnFormation* formation = zone->PawnFormationOf();
  ASSERT_NE(formation, nullptr);
  VORN::PlayerPawn* follower = Hero(0);
  VORN::PlayerPawn* leader = Hero(1);
  // Hero() gives a pawn its data and slot but no formation, so each hero is tied to its slot index
  // and the formation by hand before the placing.
  follower->SetInfo(0, formation);
  leader->SetInfo(1, formation);
  // The leader is parked well away from the follower's point, so that a leader wrongly placed
  // would show in x and z.
  leader->transform()->SetPosition({7, 0, 7});
  // The point is moved to a place of the test's choosing, and with the identity rotation below the
  // follower has to land on exactly that x and z, 4 and 2.
  formation->GetFormation(0, 1)->SetPosition({4, 0, 2});
  zone->ResetTeamFormationPosition(engine::Quaternion::identity());
  // Placing snaps to the ground: the height is the navigation mesh's.
  EXPECT_FLOAT_EQ(follower->transform()->position().x, 4.0f);
  EXPECT_FLOAT_EQ(follower->transform()->position().z, 2.0f);
  EXPECT_FLOAT_EQ(leader->transform()->position().x, 7.0f) << "the leader slot is not placed";
  EXPECT_FLOAT_EQ(leader->transform()->position().z, 7.0f);
}

TEST_F(ZoneAnswers, ASetUpHeroTakesItsSlotAndTheFieldsFormation) {
  ASSERT_TRUE(Run(zone->InitPawn()));
  zone->InitPawnFormation();
  ASSERT_NE(zone->PawnFormationOf(), nullptr);
  EXPECT_EQ(zone->PawnFormationOf()->transform()->parent(), zone->TmCharRoot_TeamPC());
  auto* hero = MakeAnswersPawn<VORN::PlayerPawn>("Hero");
  // This one call does what other tests do by hand with Hero() and SetInfo: it binds the data, the
  // slot index and the formation. The field must have its formation by then, which is why
  // InitPawnFormation comes first.
  VORN::ZonePawnOps::Get().SetupUserPawn(*hero, 2, dm->UserPawnDatas()[2], *zone);
  EXPECT_EQ(hero->SlotIndex(), 2);
  EXPECT_EQ(hero->Formation(), zone->PawnFormationOf());
  EXPECT_EQ(hero->PawnId(), dm->UserPawnDatas()[2]->PawnId());
}

TEST_F(ZoneAnswers, TheCameraSeesTheTeamByItsSlotsAndTurnsItToTalk) {
  VORN::ICameraZoneWorld& camera = VORN::CameraServices::ZoneWorld();
  VORN::PlayerPawn* first = Hero(0);
  VORN::PlayerPawn* leader = Hero(1);
  const std::array<VORN::CharacterPawn*, 3> team = camera.TeamPawns();
  EXPECT_EQ(team[0], first);
  EXPECT_EQ(team[1], leader);
  // Slot 2 was given no hero. The array keeps its place as null instead of closing up, so an index
  // in it still means a slot, and SetUserPawnsTalk below has to pass over the gap.
  EXPECT_EQ(team[2], nullptr);
  EXPECT_EQ(camera.LeaderSlot(), 1);

  // Fight mode is switched on first so that the talk has something to end; otherwise the
  // IsFightMode check below would hold without any work done.
  leader->SetIsFightMode(true);
  camera.SetUserPawnsTalk();
  EXPECT_EQ(leader->CurState(), VORN::ePawnState::STATE_TALK);
  EXPECT_FALSE(leader->IsFightMode());
  EXPECT_EQ(first->CurState(), VORN::ePawnState::STATE_TALK);
}

TEST_F(ZoneAnswers, ForcedStandDropsTheFightOfLivingHeroesOnly) {
  VORN::PlayerPawn* fallen = Hero(0);
  VORN::PlayerPawn* leader = Hero(1);
  fallen->SetState(VORN::ePawnState::STATE_DEAD);
  leader->SetState(VORN::ePawnState::STATE_BATTLE);
  // Both heroes get the same target id, so any difference afterwards comes from their states. No
  // pawn of id 77 exists in this test; the number alone is followed.
  for (VORN::PlayerPawn* hero : {fallen, leader}) hero->SetInteractionTargetId(77);

  zone->ForceStandUserPawns();
  EXPECT_EQ(leader->InteractionTargetPawnId(), 0) << "the living hero lets its target go";
  EXPECT_FALSE(leader->HasCurUseSkill());
  EXPECT_EQ(fallen->InteractionTargetPawnId(), 77) << "a dead hero is left as it lies";
}

TEST_F(ZoneAnswers, NpcRentalsGoThroughTheFieldsPoolAndFailWithoutOne) {
  VORN::ICameraZoneWorld& camera = VORN::CameraServices::ZoneWorld();
  int answers = 0;
  VORN::CharacterPawn* rented = nullptr;
  // InitPawn has not run, so there is no pool. The callback still has to be called, at once and
  // with null, or a caller waiting for its NPC would wait for good.
  camera.RentNpcPawn(501, {1, 0, 1}, 90.0f, zone->TmCharRoot_NPC(), [&](VORN::CharacterPawn* pawn) {
    ++answers;
    rented = pawn;
  });
  EXPECT_EQ(answers, 1) << "no pool yet: the answer is at once, and it is none";
  EXPECT_EQ(rented, nullptr);

  ASSERT_TRUE(Run(zone->InitPawn()));
  VORN::PawnFactory* factory = zone->pawnFactory();
  ASSERT_NE(factory, nullptr);
  auto* npc = MakeAnswersPawn<VORN::NonPlayerPawn>("Npc");
  // The table index 501 in the data is what the pool files the NPC under: the count and the second
  // rental both ask for 501, not for the spawn id -1.
  npc->InitPawn(std::make_shared<VORN::cNonPlayerPawnData>(-1, 501, engine::Vector3{1, 0, 1}, 90.0f), nullptr);
  camera.ReturnNpcPawn(npc);
  EXPECT_EQ(factory->PooledPawnCount(501), 1u) << "the returned NPC waits in the field's pool";

  answers = 0;
  camera.RentNpcPawn(501, {2, 0, 2}, 45.0f, zone->TmCharRoot_NPC(), [&](VORN::CharacterPawn* pawn) {
    ++answers;
    rented = pawn;
  });
  // With a pool the answer need not come within the call, so a few frames are run before it is
  // checked. The callback writes to locals of this test, which are still alive then.
  Tick(5);
  ASSERT_EQ(answers, 1);
  ASSERT_EQ(rented, npc) << "the pooled NPC is rented again";
  ASSERT_NE(npc->PawnData(), nullptr);
  EXPECT_EQ(npc->PawnData()->PawnId(), -1) << "the data of spawn id -1";
  // The rented NPC must carry the position of this rental, (2, 0, 2), and not the (1, 0, 1) it had
  // when it was returned.
  EXPECT_EQ(npc->PawnData()->Position(), engine::Vector3(2, 0, 2));
  EXPECT_EQ(factory->PooledPawnCount(501), 0u);
}

TEST_F(ZoneAnswers, TheKeysSeeTheInstanceStateOfTheCurrentFieldOnly) {
  VORN::IInputZoneWorld& input = VORN::InputServices::ZoneWorld();
  ASSERT_EQ(input.InstanceState(), VORN::eNetInstanceState::NONE);
  zone->SetInstanceState(VORN::eNetInstanceState::START_BOSS);
  EXPECT_EQ(input.InstanceState(), VORN::eNetInstanceState::START_BOSS);
  // Closing the world ends the field, so zone and pawnSide must not be used after this line. The
  // input reference stays usable because it names the seam and not the field. An empty optional
  // means no field, while NONE means a field without a running instance.
  ASSERT_TRUE(Run(VORN::WorldManager::CloseWorldAsync()));
  EXPECT_EQ(input.InstanceState(), std::nullopt) << "no field, no state";
}

TEST_F(ZoneAnswers, AHerosTargetAndItsCastsHitListAreTheFieldsAnswers) {
  ASSERT_TRUE(Run(zone->InitPawn()));
  VORN::PlayerPawn* hero = Hero(0);
  // The map's free PK type is what lets another player count as an enemy, so the map information
  // is put in place before any target is sought.
  VORN::tbl::cMapBasicTable_Record freePk;
  freePk.MAP_INDEX = 700;
  freePk.AREA_TYPE = VORN::eNetAreaType::ZONE_FIELD;
  freePk.PK_TYPE = VORN::eNetAreaPkType::FREE_PK;
  dm->UpdateMapInfos(freePk);
  // The second argument, 77, is the pawn id the data is then found under. The pawn is registered
  // with the zone under the same id, so the data, the pawn and the hit list all agree on it.
  dm->AddOtherDummyData(9001, 77, 1, 100, 100, 0, {0, 0, 2});
  std::shared_ptr<VORN::cBasePawnData> otherData;
  ASSERT_TRUE(dm->TryGetPawnData(77, otherData));
  auto* other = MakeAnswersPawn<VORN::PlayerPawn>("Other");
  other->ApplyPawnData(otherData);
  other->transform()->SetPosition({0, 0, 2});
  other->SetState(VORN::ePawnState::STATE_IDLE);
  zone->AddOtherPawn(77, static_cast<VORN::CharacterPawn*>(other));

  auto skill = std::make_shared<VORN::tbl::cSkillBasicTable_Record>();
  skill->SKILL_USE_TARGET_TYPE = VORN::eNetSkillUseTargetType::ENEMY;
  auto level = std::make_shared<VORN::tbl::cSkillLevelTable_Record>();
  level->SKILL_USE_DISTANCE = 5;
  level->SKILL_TARGET_COUNT = 1;
  // The other player already stands on the map and may be attacked, yet is not chosen without
  // being picked: the same call answers with it once SetPickingTargetPawn has run.
  EXPECT_EQ(pawnSide->TryGetTarget(hero, skill, level), nullptr) << "no monster, nothing picked";
  zone->SetPickingTargetPawn(other);
  EXPECT_EQ(pawnSide->TryGetTarget(hero, skill, level), other) << "the picked player, attackable in free PK";
  // The pick is still set here, so the null comes from the missing level row alone.
  EXPECT_EQ(pawnSide->TryGetTarget(hero, skill, nullptr), nullptr) << "no level row";

  // The hero's own target is set before the hit list is asked for. The cast point is where the
  // other player stands, and the target count of 1 leaves room for that one id.
  hero->SetInteractionTarget(other);
  EXPECT_EQ(pawnSide->FindSkillTargetPawnIds(hero, {0, 0, 2}, skill, level, false), std::vector<int32_t>{77});
  pawnSide->SetupHitMePawnId(hero->PawnId(), 77);
  EXPECT_TRUE(pawnSide->HasHitMeTargetPawn());
  pawnSide->ClearHitMePawnIds();
  EXPECT_FALSE(pawnSide->HasHitMeTargetPawn());

  // Outlaw tracking's look-up of a family's pawns.
  const auto family = VORN::ModelWorld().FindOtherTeamPawns(otherData->FamilyUid());
  // The look-up goes by family uid, not by pawn id: the other player's family yields its one pawn,
  // and the next uid, which nobody here has, yields an empty list and no error.
  ASSERT_EQ(family.size(), 1u);
  EXPECT_EQ(family[0].Get(), other);
  EXPECT_TRUE(VORN::ModelWorld().FindOtherTeamPawns(otherData->FamilyUid() + 1).empty());
}

// A friendly skill, cast at the hero's feet or over an area, reaches the
// hero's own mates, and a stranger standing among them is no ally.
TEST_F(ZoneAnswers, AFriendlySkillReachesTheHerosMatesAndNoStranger) {
  ASSERT_TRUE(Run(zone->InitPawn()));
  std::array<VORN::PlayerPawn*, 3> heroes{};
  for (size_t slot = 0; slot < heroes.size(); ++slot) {
    VORN::PlayerPawn* hero = heroes[slot] = Hero(static_cast<int32_t>(slot));
    // The heroes stand in a row at x 0.5, 1.5 and 2.5, so the farthest mate is 2 units from the
    // cast point at the first hero's feet.
    hero->transform()->SetPosition({0.5f + static_cast<float>(slot), 0, 0.5f});
    hero->SetAgent(hero->gameObject()->AddComponent<engine::NavMeshAgent>());  // standing on the field's mesh
    hero->SetState(VORN::ePawnState::STATE_IDLE);
  }
  // The stranger at (1, 1) is about 0.71 units from the cast point, nearer than the closest mate
  // at 1 unit. A search that took it for an ally would list it ahead of both mates.
  dm->AddOtherDummyData(9002, 78, 1, 100, 100, 0, {1, 0, 1});
  std::shared_ptr<VORN::cBasePawnData> strangerData;
  ASSERT_TRUE(dm->TryGetPawnData(78, strangerData));
  auto* stranger = MakeAnswersPawn<VORN::PlayerPawn>("Stranger");
  stranger->ApplyPawnData(strangerData);
  stranger->transform()->SetPosition({1, 0, 1});
  stranger->SetAgent(stranger->gameObject()->AddComponent<engine::NavMeshAgent>());
  stranger->SetState(VORN::ePawnState::STATE_IDLE);
  zone->AddOtherPawn(78, static_cast<VORN::CharacterPawn*>(stranger));

  struct Case {
    const char* name;
    VORN::eNetSkillUseTargetType type;
    VORN::eNetSkillTargetPatternType pattern;
  };
  for (const Case& c : {Case{"the team, nearest first", VORN::eNetSkillUseTargetType::TEAM,
                             VORN::eNetSkillTargetPatternType::NONE},
                        Case{"the team over a circle", VORN::eNetSkillUseTargetType::TEAM,
                             VORN::eNetSkillTargetPatternType::CIRCLE},
                        Case{"every ally over a circle", VORN::eNetSkillUseTargetType::ALLY_ALL,
                             VORN::eNetSkillTargetPatternType::CIRCLE}}) {
    auto skill = std::make_shared<VORN::tbl::cSkillBasicTable_Record>();
    skill->SKILL_USE_TARGET_TYPE = c.type;
    auto level = std::make_shared<VORN::tbl::cSkillLevelTable_Record>();
    level->SKILL_USE_DISTANCE = 5;
    level->SKILL_WIDTH = 5;
    // Four is one more than the team, so the stranger is missing from the result because it is
    // refused and not because the list was full.
    level->SKILL_TARGET_COUNT = 4;
    level->TARGET_PATTERN_TYPE = c.pattern;
    std::vector<int32_t> ids = pawnSide->FindSkillTargetPawnIds(heroes[0], {0.5f, 0, 0.5f}, skill, level, false);
    // The kinds of search need not list the ids in the same order, and the question here is who is
    // reached, so the ids are sorted before they are compared.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{11, 12, 13})) << c.name;
  }
}

// A quest's hunt of a monster group, and a monster its script lets be fought
// off the walkable area: the field's answers read the monster an appear made.
TEST_F(ZoneAnswers, AMonstersGroupAndItsOffAreaFightAreTheFieldsAnswers) {
  ASSERT_TRUE(Run(zone->InitPawn()));
  VORN::NetPacket::sNetActorInfoT actor;
  // The base info is a shared pointer that starts out null, so it has to be made before any of its
  // fields is written.
  actor.ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
  actor.ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
  actor.ActorBaseInfo->ActorId = 88;
  actor.ActorBaseInfo->TableIdx = 3001;
  actor.ActorBaseInfo->Hp = actor.ActorBaseInfo->MaxHp = 100;
  actor.ActorBaseInfo->PartyIdx = 42;
  actor.ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  auto data = VORN::cMonsterPawnData::New();
  data->Apply(actor, {}, false, false);  // as the appear fills it
  auto* monster = MakeAnswersPawn<VORN::MonsterPawn>("Monster");
  monster->InitPawn(data, {});

  VORN::ZonePawnOps& ops = VORN::ZonePawnOps::Get();
  // The group comes from the PartyIdx of the appear, 42, by way of the pawn's data. The result is
  // optional so that a pawn outside any monster group can be told from one in a group of some
  // number.
  EXPECT_EQ(ops.MonsterPartyIndex(*monster), std::optional<int64_t>(42)) << "the group the appear named";
  EXPECT_EQ(ops.MonsterPartyIndex(*Hero(0)), std::nullopt) << "a hero is in no monster group";
  EXPECT_FALSE(ops.CanAttackNavArea(*monster)) << "no script, no fight off the area";
  EXPECT_FALSE(ops.CanAttackNavArea(*Hero(0)));
}

// The "most buffs" and "most debuffs" target orders ask the field how many of
// a pawn's buffs, as its appear listed them, are of each buff type.
TEST_F(ZoneAnswers, AMonstersBuffsByTypeAreTheFieldsAnswer) {
  ASSERT_TRUE(Run(zone->InitPawn()));
  // The buffs below name an ability by its index, and the type is in these rows: 1 is a buff, 2 a
  // debuff. Rows empties the table first, so these two are all it holds, and they are in place
  // before the monster's data is applied.
  Rows(VORN::TableManager::skillAbilityTable(), R"([
    {"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE":"ATK_IN","ABILITY_BUFF_TYPE":"BUFF"},
    {"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE":"STUN","ABILITY_BUFF_TYPE":"DEBUFF"}])");
  VORN::NetPacket::sNetActorInfoT actor;
  actor.ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
  actor.ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
  actor.ActorBaseInfo->ActorId = 89;
  actor.ActorBaseInfo->TableIdx = 3001;
  actor.ActorBaseInfo->Hp = actor.ActorBaseInfo->MaxHp = 100;
  actor.ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  // Each pair is a buff id and its ability index. Buffs 1 and 2 share ability 2 and buff 3 has
  // ability 1, which gives two debuffs and one buff: buffs are counted one by one, even when they
  // share an ability.
  for (const auto& [id, ability] : std::array<std::pair<int32_t, int64_t>, 3>{{{1, 2}, {2, 2}, {3, 1}}}) {
    auto buff = std::make_shared<VORN::NetPacket::sNetBuffInfoT>();
    buff->BuffId = id;
    buff->AbliltyIdx = ability;
    buff->RemainTime = 60000;
    actor.BuffList.push_back(buff);
  }
  auto data = VORN::cMonsterPawnData::New();
  data->Apply(actor, {}, false, false);  // as the appear fills it
  auto* monster = MakeAnswersPawn<VORN::MonsterPawn>("Monster");
  monster->InitPawn(data, {});

  VORN::ZonePawnOps& ops = VORN::ZonePawnOps::Get();
  EXPECT_EQ(ops.BuffTypeCount(*monster, static_cast<int32_t>(VORN::eNetBuffType::DEBUFF)), 2);
  EXPECT_EQ(ops.BuffTypeCount(*monster, static_cast<int32_t>(VORN::eNetBuffType::BUFF)), 1);
  EXPECT_EQ(ops.BuffTypeCount(*Hero(0), static_cast<int32_t>(VORN::eNetBuffType::DEBUFF)), 0);
  // The rows sit in a table reached through TableManager and not in the fixture, so the test
  // empties it again and leaves nothing behind for later readers.
  Rows(VORN::TableManager::skillAbilityTable(), "[]");
}

// A leader change in the middle of an auto move: the new leader walks the
// interrupted last leg on through the world manager instead of standing idle.
TEST_F(ZoneAnswers, ANewLeaderWalksTheInterruptedLastLegOfAnAutoMove) {
  using Kind = VORN::WorldManager::AUTO_MOVE_TYPE;
  ASSERT_TRUE(Run(zone->InitPawn()));
  VORN::PlayerPawn* next = Hero(0);
  VORN::PlayerPawn* leader = Hero(1);
  Tick(2);
  next->Init({});  // its own-hero set-up hears the leader changes
  // An empty portal graph is enough, since start and destination are both on map 100: the route
  // has no portal to cross and consists of its last leg alone, from the origin to x 12.
  wm->SetAutoMoveMapDataDicForTests(VORN::PortalGraph::Build({}, {}));
  wm->SetupAutoMoveDestination(100, {0, 0, 0}, 100, {12, 0, 0}, Kind::Shop, 1.0f, false);
  ASSERT_EQ(wm->LastAutoMoveDestinationData()._mapIndex, 100);
  // The old leader is held idle while the move itself goes on (a stopped
  // move leaves no leg to walk on).
  leader->SetState(VORN::ePawnState::STATE_IDLE);
  next->SetState(VORN::ePawnState::STATE_IDLE);

  const uint64_t uid = dm->UserPawnDatas()[0]->CharUid();
  // The leader uid is stored before the event goes out, so that a listener reading the property
  // while it handles the event already finds the new leader.
  dm->SetLeaderUidProperty(uid);
  bus->OnUserChangeLeaderEvent(0, uid);
  EXPECT_EQ(next->CurState(), VORN::ePawnState::STATE_MOVE) << "the new leader goes on with the move";
  EXPECT_EQ(wm->IsAutoMoveTrigger(), Kind::Shop) << "with the move's own kind";
}

}  // namespace
}  // namespace worldtest

namespace worldtest {
namespace {

// Routed events whose case the pawn factory still lacks, and the work that adds it.
const std::map<VORN::eEventType, std::string> kRoutedAwaitingCase = {};

// Every event the zone routes to a pawn reaches a case of the pawn factory's
// switch; none is dropped by its default. The level-up the zone plays itself.
// A replayed arena round stands a known summon where the round begins: the
// monster of the id first, else the mate, turned about the vertical axis.
TEST_F(ZoneAnswers, AResetPlacesTheMonsterBeforeTheMateOfItsIdAndAnUnknownIdMovesNothing) {
  ASSERT_TRUE(Run(zone->InitPawn()));
  // The parameter is generic, so one filling serves MonsterPawn and MatePawn alike and hands back
  // the concrete type that AddMonsterPawn and AddMatePawn are given.
  auto pawnOf = [](auto* pawn, int32_t id, VORN::eNetActorType type) {
    VORN::NetPacket::sNetActorInfoT actor;
    actor.ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
    actor.ActorBaseInfo->Type = type;
    actor.ActorBaseInfo->ActorId = id;
    actor.ActorBaseInfo->TableIdx = 3001;
    actor.ActorBaseInfo->Hp = actor.ActorBaseInfo->MaxHp = 100;
    actor.ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    auto data = VORN::cMonsterPawnData::New();
    data->Apply(actor, {}, false, false);
    pawn->InitPawn(data, {});
    return pawn;
  };
  auto* monster = pawnOf(MakeAnswersPawn<VORN::MonsterPawn>("Monster"), 88, VORN::eNetActorType::MONSTER);
  // The twin shares id 88 with the monster. The zone holds monsters and mates apart, so both can
  // be registered, and the reset has to choose between them.
  auto* twin = pawnOf(MakeAnswersPawn<VORN::MatePawn>("Mate"), 88, VORN::eNetActorType::MONSTER);
  auto* mate = pawnOf(MakeAnswersPawn<VORN::MatePawn>("Mate"), 89, VORN::eNetActorType::MONSTER);
  zone->AddMonsterPawn(88, monster);
  zone->AddMatePawn(88, twin);
  zone->AddMatePawn(89, mate);
  auto yaw = [](VORN::CharacterPawn* p) { return p->transform()->eulerAngles().y; };
  // The floor decides the height.
  auto near = [](const engine::Vector3& a, const engine::Vector3& b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
  };

  const struct {
    int32_t id;
    engine::Vector3 at;
    float direction;
    VORN::CharacterPawn* moved;
  } cases[] = {
      {88, {2, 0, 3}, 90.0f, monster},  // the monster answers for the id, its twin mate stays
      {89, {-4, 0, 1}, 0.0f, mate},
      {90, {5, 0, 5}, 45.0f, nullptr},  // nobody of the id: nothing moves
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Positions are read anew for every case because an earlier case has moved a pawn: when id 89
    // is reset, the monster already stands at (2, 3).
    const engine::Vector3 before[] = {monster->transform()->position(), twin->transform()->position(),
                                      mate->transform()->position()};
    zone->ResetPositionMonsterPawn(c.id, c.at, c.direction);
    VORN::CharacterPawn* pawns[] = {monster, twin, mate};
    for (int k = 0; k < 3; ++k) {
      // For id 90 the expected pawn is null, which matches none of the three, so all of them go
      // through the check that nothing moved.
      if (pawns[k] == c.moved) {
        EXPECT_TRUE(near(pawns[k]->transform()->position(), c.at)) << k;
        EXPECT_NEAR(yaw(pawns[k]), c.direction, 1e-3f) << k;
      } else {
        EXPECT_TRUE(near(pawns[k]->transform()->position(), before[k])) << k << " moved";
      }
    }
  }
}

TEST_F(ZoneAnswers, EveryRoutedPawnEventHasItsCase) {
  VORN::PlayerPawn* hero = Hero(0);
  const int32_t id = dm->UserPawnDatas()[0]->PawnId();
  // Makes sure the id leads to a pawn. Without a target the events below would reach no switch at
  // all, and the absence of an error would prove nothing.
  ASSERT_EQ(zone->RouteTarget(VORN::eEventType::PAWN_UPDATE_STATUS, id), hero);
  const auto routed = VORN::ZoneWorld::RoutedEventTypes();
  // An empty or shortened list would let the loop pass without checking much, so a minimum length
  // is required first.
  ASSERT_GE(routed.size(), 9u);
  for (VORN::eEventType type : routed) {
    if (type == VORN::eEventType::USER_CHARACTER_LEVEL_UP) continue;
    const std::string name(VORN::EventTypeName(type));
    SCOPED_TRACE(name);
    // A fresh capture for each event keeps the count to that event's own messages.
    engine::LogCapture log;
    // A plain base record with just the type filled in is sent, since the question is whether a
    // case is reached and not what it does with its data.
    VORN::cEventBase record;
    record._eventType = type;
    zone->RoutePawnEvent(type, id, record);
    // A dropped event is recognised by the text of the logged error. If that wording changes in
    // the factory, this search must change with it, or drops would go unnoticed.
    const bool dropped = log.Count(engine::LogType::Error, "no case for the routed " + name) > 0;
    const auto awaiting = kRoutedAwaitingCase.find(type);
    // The list works both ways: an event not on it must have a case, and one on it must still be
    // dropped, so an entry cannot outlive its reason. While the list is empty, each event takes
    // the first branch.
    if (awaiting == kRoutedAwaitingCase.end()) {
      EXPECT_FALSE(dropped) << name << " is routed and dropped by the default";
    } else {
      EXPECT_TRUE(dropped) << name << " has its case now: take it off the list (" << awaiting->second << ")";
    }
  }
}

}  // namespace
}  // namespace worldtest
