// The own pawns' target chain, the touch pick, the hit-me list, the team
// tests and the finders the chain stands on: which pawn each search picks
// and which ids a cast hits.
#include <functional>
#include <string>
#include <vector>

#include "state/cOptionData.h"
#include "state/cOtherPawnData.h"
#include "tables/gen/cAICommonTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/world/WorldTestSupport.h"

namespace worldtest {
namespace {

using engine::Vector3;
using VORN::ePawnType;
using VORN::eTeamSelectMode;
using VORN::ZoneWorld;
using O = VORN::eOptionAutoManual;

// Three own heroes with ids 11 to 13 stand side by side near the origin, facing monsters 41, 42
// and 40 at rising distance. From hero 11, the searcher in most tests, they are about 2.5, 5.5 and
// 29.5 away, and the expected picks rest on these distances.
class TargetChain : public WorldTest {
 public:
  ZoneWorld* zone = nullptr;
  // Indexed by party slot, so heroes[0] is id 11. It also acts as the leader: its return to the
  // hunting start clears the zone's targets, while a follower's does not.
  std::array<FakePawn*, 3> heroes{};
  FakePawn* nearM = nullptr;  // 3 ahead
  FakePawn* midM = nullptr;   // 6 ahead
  FakePawn* farM = nullptr;   // 30 ahead, beyond the reset range (25)
  VORN::tbl::cSkillBasicTable_Record skill;
  VORN::tbl::cSkillLevelTable_Record level;

  void SetUp() override {
    WorldTest::SetUp();
    SetParty({{11, 1, 100}, {12, 2, 100}, {13, 3, 100}});
    zone = OpenField(100);
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(Run(zone->InitPawn()));
    for (int32_t slot = 0; slot < 3; ++slot) {
      // Off the origin: a path from a tile corner is none.
      heroes[slot] = MakePawn(11 + slot, ePawnType::PLAYER, {static_cast<float>(slot) + 0.5f, 0, 0.5f});
      heroes[slot]->attackRange = 4;
      zone->AppearMyPawn(slot, heroes[slot]);
    }
    nearM = MakePawn(41, ePawnType::MONSTER, {0, 0, 3});
    midM = MakePawn(42, ePawnType::MONSTER, {0, 0, 6});
    farM = MakePawn(40, ePawnType::MONSTER, {0, 0, 30});
    // Making a pawn does not list it in the zone; the searches find a monster only after it is
    // added here.
    for (FakePawn* m : {nearM, midM, farM}) zone->AddMonsterPawn(m->id, static_cast<VORN::BasePawn*>(m));
    // The rows are passed to the chain by pointer, so skill 700 needs no table entry. Tests that
    // search by index need one.
    skill.SKILL_INDEX = 700;
    skill.SKILL_USE_TARGET_TYPE = VORN::eNetSkillUseTargetType::ENEMY;
    level.SKILL_INDEX = 700;
    level.SKILL_LEVEL_INDEX = 1;
    level.SKILL_USE_DISTANCE = 5;
    level.SKILL_TARGET_COUNT = 1;
    // Single-select is the base mode; under it another hero's target or attacker has no say in
    // hero 11's search.
    zone->TeamSelectMode()->SetValue(eTeamSelectMode::SINGLE_SELECT);
  }
  // Writes the bits of the auto and manual options as a whole, so a test names all it wants at
  // once and 0 clears them.
  void Options(int32_t bits) { dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::AUTO_MANUAL, bits); }
  // Sets the target pointer and the recorded id separately. By default they agree, with 0 for no
  // target; passing another id makes a stale target, one the pawn still points to but no longer
  // records.
  static void Aim(FakePawn* who, FakePawn* at, int32_t recordedId = -1) {
    who->interactionTarget = at;
    who->interactionTargetId = recordedId >= 0 ? recordedId : (at ? at->id : 0);
  }
  // The chain for hero 11: the answer and the target's id (0: none).
  std::pair<bool, int32_t> Chain() {
    // Starts from null, so an id in the result can only come from this search.
    VORN::BasePawn* target = nullptr;
    const bool answered = zone->TryGetTarget(heroes[0], &skill, &level, target);
    return {answered, target ? target->GetPawnID() : 0};
  }
};

// Each case changes one thing in the reset scene and names the pick that follows. Several come in
// pairs that differ in a single setting, so a changed result points to the search step that
// setting controls. With nothing arranged the answer is 41, hence a case expecting 41 shows that
// its arrangement was passed over.
TEST_F(TargetChain, EachSearchOfTheChainInItsTurn) {
  struct Case {
    const char* name;
    std::function<void(TargetChain&)> arrange;
    bool answered;
    int32_t target;
  };
  const std::vector<Case> cases = {
      {"nothing set: the nearest monster within the reset range", [](TargetChain&) {}, true, 41},
      {"a first-priority target outranks all, however far",
       [](TargetChain& t) { t.zone->SetFirstPriorityTarget(t.farM); }, true, 40},
      {"a first-priority target the rules refuse is passed over",
       [](TargetChain& t) {
         // Being the first-priority target does not outrank the target rules: with 40 refused, the
         // chain goes on and ends at the nearest monster.
         t.zone->SetFirstPriorityTarget(t.farM);
         t.pawns->notTargets = {40};
       },
       true, 41},
      {"the current target is kept", [](TargetChain& t) { Aim(t.heroes[0], t.midM); }, true, 42},
      {"a current target the pawn no longer records is dropped",
       [](TargetChain& t) { Aim(t.heroes[0], t.midM, 99); }, true, 41},
      {"another own pawn's target joins in all-select",
       [](TargetChain& t) {
         // Hero 12's target reaches hero 11's search through the mode alone; the next case keeps
         // the aim, leaves the mode single and gets 41.
         t.zone->TeamSelectMode()->SetValue(eTeamSelectMode::ALL_SELECT);
         Aim(t.heroes[1], t.midM);
       },
       true, 42},
      {"and not in single-select",
       [](TargetChain& t) { Aim(t.heroes[1], t.midM); }, true, 41},
      {"the picked pawn", [](TargetChain& t) { t.zone->SetPickingTargetPawn(t.midM); }, true, 42},
      {"the picked pawn beyond the holding reach is skipped",
       [](TargetChain& t) {
         // While hunting in a holding mode a hero keeps to its use distance. Monster 42 is about
         // 5.5 from hero 11, beyond 5, so the pick is skipped; 41 at about 2.5 is within it.
         t.zone->TeamSelectMode()->SetValue(eTeamSelectMode::SINGLE_SELECT_HOLDING);
         t.dm->UserAutoHunting().SetValue(true);
         t.heroes[0]->useDistance = 5.0f;
         t.zone->SetPickingTargetPawn(t.midM);
       },
       true, 41},
      {"who hit me, with the counter-attack option",
       [](TargetChain& t) {
         // The record of an attacker is not enough by itself: without this option, in the next
         // case, the same record is ignored and the nearest monster wins.
         t.Options(static_cast<int32_t>(O::MANUALBATTLE_AUTO_COUNTERATTACK_ON));
         t.zone->SetupHitMePawnId(11, 42);
       },
       true, 42},
      {"who hit me, without an option nobody counts",
       [](TargetChain& t) { t.zone->SetupHitMePawnId(11, 42); }, true, 41},
      {"who hit another own pawn counts only in all-select",
       [](TargetChain& t) {
         // The option is on, but the record belongs to hero 12 while hero 11 searches in
         // single-select, so 42 does not count.
         t.Options(static_cast<int32_t>(O::AUTO_TARGET_HITME_MONSTER_ON));
         t.zone->SetupHitMePawnId(12, 42);
       },
       true, 41},
      {"a monster that died, its record still alive, is passed over",
       [](TargetChain& t) { t.nearM->SetState(VORN::ePawnState::STATE_DEAD); }, true, 42},
      {"a monster not set up yet, its record alive, is passed over",
       [](TargetChain& t) { t.nearM->SetState(VORN::ePawnState::NONE); }, true, 42},
      {"the same while hunting",
       [](TargetChain& t) {
         t.dm->UserAutoHunting().SetValue(true);
         // With 41 not set up and 42 dead, what remains is 40 at about 29.5, beyond the reset
         // range of 25, so the chain has no answer.
         t.nearM->SetState(VORN::ePawnState::NONE);
         t.midM->SetState(VORN::ePawnState::STATE_DEAD);
       },
       false, 0},
      {"nothing within the reset range and nothing else: no answer",
       [](TargetChain& t) {
         for (FakePawn* m : {t.nearM, t.midM}) m->SetState(VORN::ePawnState::STATE_DEAD);
       },
       false, 0},
      {"a target that just died, not hunting: no new search even with a pick",
       [](TargetChain& t) {
         // The pick would normally answer with 42. It is set here to show that a target's death
         // ends the search before the pick is looked at.
         t.zone->SetPickingTargetPawn(t.midM);
         Aim(t.heroes[0], t.nearM);
         t.nearM->SetState(VORN::ePawnState::STATE_DEAD);
       },
       false, 0},
      {"a target that just died while hunting: the next one",
       [](TargetChain& t) {
         // The same death as in the case before, but hunting lets the chain go on to the next
         // living monster.
         t.dm->UserAutoHunting().SetValue(true);
         Aim(t.heroes[0], t.nearM);
         t.nearM->SetState(VORN::ePawnState::STATE_DEAD);
       },
       true, 42},
  };
  // The pawns and the zone are shared by all cases, so everything an arrangement can touch is put
  // back first. A setting changed by a new case has to be added to this reset, or it will leak
  // into the cases after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases leave monsters dead or not set up; they are brought back to life here instead
    // of being made again.
    for (FakePawn* m : {nearM, midM, farM}) m->Live();
    for (FakePawn* h : heroes) {
      Aim(h, nullptr);
      h->useDistance.reset();
    }
    // Drops the zone's own memory, such as the pick, the first-priority target and the hit-me
    // records, which clearing the heroes' aims does not reach.
    zone->ClearTargetData();
    zone->TeamSelectMode()->SetValue(eTeamSelectMode::SINGLE_SELECT);
    dm->UserAutoHunting().SetValue(false);
    pawns->notTargets.clear();
    Options(0);
    c.arrange(*this);
    EXPECT_EQ(Chain(), std::make_pair(c.answered, c.target));
  }
  // The size is read after a search for every case, so steps added again on each search would show
  // as a larger number.
  EXPECT_EQ(zone->TargetSearchFlowSize(), 10u) << "the chain is built once";
}

TEST_F(TargetChain, TheLeaderTargetModeAndMissingRecordsAnswerWithoutATarget) {
  // Starts with a pawn in it, so the null below shows that a failed search clears the caller's
  // target and does not leave the old one standing.
  VORN::BasePawn* target = midM;
  EXPECT_FALSE(zone->TryGetTarget(heroes[0], 999, 1, target)) << "no skill row";
  EXPECT_EQ(target, nullptr);
  EXPECT_FALSE(zone->TryGetTarget(heroes[0], &skill, nullptr, target));
}

// The pick and the first-priority target are two stages of one gesture. A first tap sets the pick,
// a second tap on the same monster promotes it and sets the auto-move trigger, and forgetting the
// pick takes the promoted target along. The event count shows which calls told the rest of the
// game.
TEST_F(TargetChain, TapsPickThenMakeTheFirstPriorityTargetAndGroundTapsForgetIt) {
  Record({VORN::eEventType::INPUT_PICKING_UPDATE_TARGET});
  zone->SetPickingTargetPawn(nullptr);
  EXPECT_FALSE(zone->HasPickingTargetPawn());
  zone->SetPickingTargetPawn(midM);
  EXPECT_EQ(zone->PickingTargetPawn(), midM);
  EXPECT_EQ(zone->FirstPriorityTarget(), nullptr) << "a first tap only picks";
  zone->SetPickingTargetPawn(midM);
  EXPECT_EQ(zone->FirstPriorityTarget(), midM) << "a second tap on a monster";
  EXPECT_EQ(wm->IsAutoMoveTrigger(), VORN::WorldManager::AUTO_MOVE_TYPE::MonsterTargeting);
  // Three calls have been made by now, one of them with no pawn, and they raised two events
  // between them.
  EXPECT_EQ(events.size(), 2u);

  zone->RemovePickingTargetPawn();
  EXPECT_FALSE(zone->HasPickingTargetPawn());
  EXPECT_EQ(zone->FirstPriorityTarget(), nullptr) << "the picked first target goes with the pick";
  EXPECT_EQ(events.size(), 3u);
  zone->RemovePickingTargetPawn();
  EXPECT_EQ(events.size(), 3u) << "nothing to forget, nothing raised";

  // Whether an NPC can be picked hangs on its table row: 801 has function 0 and is refused, 802
  // has function 1 and is accepted.
  Rows(VORN::TableManager::npcBasicTable(), R"([{"NPC_INDEX":801,"FUNCTION_TYPE_01":0},
                                                 {"NPC_INDEX":802,"FUNCTION_TYPE_01":1}])");
  FakePawn* mute = MakePawn(-1, ePawnType::NPC, {2, 0, 2}, 801);
  FakePawn* shop = MakePawn(-2, ePawnType::NPC, {2, 0, 2}, 802);
  zone->SetPickingTargetPawn(mute);
  EXPECT_FALSE(zone->HasPickingTargetPawn()) << "an NPC without a function is not picked";
  zone->SetPickingTargetPawn(shop);
  EXPECT_EQ(zone->PickingTargetPawn(), shop);

  // The zone is not told that the pawn goes. After the tick it has to notice by itself that the
  // picked pawn no longer exists.
  engine::Object::Destroy(shop->gameObject());
  Tick();
  EXPECT_FALSE(zone->HasPickingTargetPawn()) << "a pick that disappeared is none";
}

// A record pairs the own pawn that was hit with its attacker. Adding filters out doubles and
// refused attackers; pruning afterwards removes records by distance, by attacker or because no
// hero is left alive.
TEST_F(TargetChain, TheHitMeListKeepsOnePairOfEachAndPrunesWhatIsOutOfReach) {
  pawns->notTargets = {43};
  zone->SetupHitMePawnId(11, 42);
  zone->SetupHitMePawnId(11, 42);
  zone->SetupHitMePawnId(12, 41);
  zone->SetupHitMePawnId(11, 43);
  using H = ZoneWorld::sHitMeData;
  EXPECT_EQ(zone->HitMeDatas(), (std::vector<H>{{11, 42}, {12, 41}})) << "no double pair, no refused attacker";
  EXPECT_TRUE(zone->HasHitMeTargetPawn());

  // Holding mode while hunting: an attacker beyond the party's widest reach goes.
  zone->TeamSelectMode()->SetValue(eTeamSelectMode::SINGLE_SELECT_HOLDING);
  dm->UserAutoHunting().SetValue(true);
  // The widest reach in the party counts for every record, not the reach of the hero that was hit.
  // Hero 11 has 4, but its record is held against hero 12's 5.4: 42 at about 5.52 goes, while 41,
  // about 2.9 from hero 12, stays.
  heroes[1]->attackRange = 5.4f;
  zone->RemoveAutoHuntLimitOutTarget();
  EXPECT_EQ(zone->HitMeDatas(), (std::vector<H>{{12, 41}})) << "42 is 5.5 from hero 11, beyond 5.4";

  // Adding does not apply the reach, so 42 is back on the list although the prune above removed it
  // for hero 11.
  zone->SetupHitMePawnId(13, 42);
  zone->RemoveTargetData(41);
  EXPECT_EQ(zone->HitMeDatas(), (std::vector<H>{{13, 42}})) << "a pawn that goes takes its records";

  // With every hero dead there is no widest reach to measure against, and the prune empties the
  // list.
  for (FakePawn* h : heroes) h->SetState(VORN::ePawnState::STATE_DEAD);
  zone->RemoveAutoHuntLimitOutTarget();
  EXPECT_FALSE(zone->HasHitMeTargetPawn()) << "no own pawn alive: no reach";
}

// HasTeamTarget asks whether the select mode lets another hero's target count and then whether
// there is one; IsTeamTarget looks for one given target and ignores the mode. Both leave out the
// hero that asks, and a target counts only while its owner still records its id.
TEST_F(TargetChain, TeamTestsLookAtTheOtherOwnPawnsTargets) {
  Aim(heroes[1], midM);
  // Hero 13 points to 41 but records 77, so this aim is stale and must not count as a team target.
  Aim(heroes[2], nearM, 77);
  EXPECT_FALSE(zone->HasTeamTarget(11)) << "single-select";
  EXPECT_TRUE(zone->IsTeamTarget(11, 42)) << "the walk itself needs no mode";
  EXPECT_FALSE(zone->IsTeamTarget(11, 41)) << "a target the pawn no longer records";
  EXPECT_FALSE(zone->IsTeamTarget(12, 42)) << "the searcher's own target";
  // The holding variant of all-select shares targets too.
  zone->TeamSelectMode()->SetValue(eTeamSelectMode::ALL_SELECT_HOLDING);
  EXPECT_TRUE(zone->HasTeamTarget(11));
  // Hero 12 held the one valid team target. Hero 13 is alive, but its aim is stale, so nothing is
  // left.
  heroes[1]->SetState(VORN::ePawnState::STATE_DEAD);
  EXPECT_FALSE(zone->HasTeamTarget(11)) << "a dead pawn fights nothing";
}

// With a range of 10 and the start at x = 12.5, hero 12 is about 11 away and hero 11 about 12, so
// both have strayed. Both are sent back and lose their own targets, but only the leader's return
// also clears the first-priority target, the pick and the hit-me list. The follower is therefore
// tried first, while those are still set.
TEST_F(TargetChain, AStrayingPawnWalksBackAndTheLeaderForgetsTheTargets) {
  using M = VORN::eOptionAutoManual;
  // The range takes two steps: writing the option and then applying its category. The bit options
  // in the other tests are only written.
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::AUTO_MANUAL,
                                         static_cast<int32_t>(M::AUTOBATTLE_TARGET_RANGE_10M));
  dm->OptionData().SetExternalData(VORN::eOptionCategory::AUTO_MANUAL);
  const Vector3 start(12.5f, 0, 0);
  zone->SetAutoHuntRangeStartPosition(start);
  zone->SetFirstPriorityTarget(midM);
  zone->SetPickingTargetPawn(nearM);
  zone->SetupHitMePawnId(11, 42);
  Aim(heroes[0], midM);
  Aim(heroes[1], midM);
  EXPECT_FALSE(zone->IsReturnHuntStartPos(heroes[1])) << "not hunting";
  dm->UserAutoHunting().SetValue(true);
  zone->SetAutoHuntRangeStartPosition(start);  // the start of hunting moved it to the leader

  EXPECT_TRUE(zone->IsReturnHuntStartPos(heroes[1]));
  // The pawn is sent to the start position itself, not merely back inside the range.
  EXPECT_EQ(heroes[1]->returns, std::vector<Vector3>{start});
  EXPECT_EQ(heroes[1]->interactionTargetId, 0) << "its targets dropped";
  EXPECT_EQ(zone->FirstPriorityTarget(), midM) << "a follower leaves the zone's targets alone";

  EXPECT_TRUE(zone->IsReturnHuntStartPos(heroes[0]));
  EXPECT_EQ(zone->FirstPriorityTarget(), nullptr);
  EXPECT_FALSE(zone->HasPickingTargetPawn());
  EXPECT_FALSE(zone->HasHitMeTargetPawn());
  // The answer stays true while the hero walks, so a caller can go on asking, but a second walk is
  // not ordered.
  EXPECT_TRUE(zone->IsReturnHuntStartPos(heroes[0])) << "still on its way";
  EXPECT_EQ(heroes[0]->returns.size(), 1u) << "sent once";

  // From x = 2 hero 13 is about 0.7 away. Its returning flag is cleared as well, so that the
  // distance alone decides.
  zone->SetAutoHuntRangeStartPosition({2, 0, 0});
  heroes[2]->returning = false;
  EXPECT_FALSE(zone->IsReturnHuntStartPos(heroes[2])) << "within the range";
}

// The finders read the party's data records for hp and sp, and the pawns' state for who is alive.
// That is why the values are set on the data while death is set on the pawn.
TEST_F(TargetChain, TheFriendlyFindersChooseByNeed) {
  auto data = [this](int32_t slot) { return dm->UserPawnDatas()[slot]; };
  const float ratios[] = {0.8f, 0.5f, 0.6f};
  for (int32_t slot = 0; slot < 3; ++slot) {
    data(slot)->SetHpMax(1000);
    // Heroes 11 to 13 get 800, 500 and 600 of 1000.
    data(slot)->SetHp(static_cast<int32_t>(ratios[slot] * 1000));
  }
  auto ids = [](const std::vector<VORN::BasePawn*>& pawns) {
    std::vector<int32_t> out;
    for (VORN::BasePawn* p : pawns) out.push_back(p ? p->GetPawnID() : 0);
    return out;
  };
  // Only the first place is chosen by need. Hero 13 with 600 still comes after hero 11 with 800,
  // because the rest keep their slot order.
  EXPECT_EQ(ids(zone->FindLeastHpUserPawns(3)), (std::vector<int32_t>{12, 11, 13}))
      << "the most wounded first, the rest as they came";
  EXPECT_EQ(ids(zone->FindLeastHpUserPawns(1)), (std::vector<int32_t>{12}));
  EXPECT_EQ(zone->FindLeastHpPlayer(false), heroes[1]);
  // At full hp a hero is no candidate, so the single finder returns null and the list finder
  // nobody, whatever the number asked for.
  for (int32_t slot = 0; slot < 3; ++slot) data(slot)->SetHp(1000);
  EXPECT_EQ(zone->FindLeastHpPlayer(false), nullptr) << "nobody hurt";
  EXPECT_TRUE(zone->FindLeastHpUserPawns(3).empty());

  data(0)->SetSpMax(100);
  data(0)->SetSp(60);
  data(1)->SetSpMax(500);
  data(1)->SetSp(50);
  // Hero 13 has the smallest value, 10, but is full and so left out; 12 with 50 of 500 then goes
  // before 11 with 60 of 100.
  data(2)->SetSpMax(10);
  data(2)->SetSp(10);
  EXPECT_EQ(zone->FindLeastSpPlayer(), heroes[1]) << "SP by value, not by share";

  EXPECT_EQ(zone->FindArrivePlayer(false), heroes[0]);
  heroes[0]->SetState(VORN::ePawnState::STATE_DEAD);
  EXPECT_EQ(zone->FindArrivePlayer(false), heroes[1]);
  // Asking for five returns the two who live, in slot order; the list is not padded.
  EXPECT_EQ(ids(zone->FindArrivePlayers(5)), (std::vector<int32_t>{12, 13}));
}

// For an area skill the current target leads the list if it lies inside, and the other pawns in
// the area follow up to the count. Monster 41 is nearer than 42, so finding 42 first shows that
// the target's place does not come from the distance.
TEST_F(TargetChain, TheHitListOfACastPutsTheTargetFirstOnceAndCutsToTheCount) {
  level.TARGET_PATTERN_TYPE = VORN::eNetSkillTargetPatternType::CIRCLE;
  level.SKILL_WIDTH = 10;
  level.SKILL_TARGET_COUNT = 5;
  Aim(heroes[0], midM);
  const Vector3 at = heroes[0]->transform()->position();
  EXPECT_EQ(zone->FindSkillTargetPawnIds(heroes[0], at, skill, level, false), (std::vector<int32_t>{42, 41}))
      << "the target first, not twice; the far one outside";
  // A radius of 4 shuts out 42 at about 5.5. Being the target gives it a place at the front, not
  // entry into the area.
  level.SKILL_WIDTH = 4;
  EXPECT_EQ(zone->FindSkillTargetPawnIds(heroes[0], at, skill, level, false), (std::vector<int32_t>{41}))
      << "a target outside the area is not listed";
  // Monster 41 still lies in the area, but a count of 0 lists nobody; the area search by itself
  // reads 0 as no limit.
  level.SKILL_TARGET_COUNT = 0;
  EXPECT_TRUE(zone->FindSkillTargetPawnIds(heroes[0], at, skill, level, false).empty());

  // One target and more around it.
  FakePawn* next = MakePawn(43, ePawnType::MONSTER, {0, 0, 8});
  zone->AddMonsterPawn(43, static_cast<VORN::BasePawn*>(next));
  // Under NONE the cast hits its target and then the pawns within SKILL_LENGTH of the position
  // passed in, here that of 42. Monster 43 is 2 away and 41 is 3, both within 4, hence 42, 43, 41.
  level.TARGET_PATTERN_TYPE = VORN::eNetSkillTargetPatternType::NONE;
  level.SKILL_TARGET_COUNT = 3;
  level.SKILL_LENGTH = 4;
  const Vector3 targetPos = midM->transform()->position();
  EXPECT_EQ(zone->FindSkillTargetPawnIds(heroes[0], targetPos, skill, level, false), (std::vector<int32_t>{42, 43, 41}));
  // The target uses up one place of the count, leaving room for a single neighbour.
  level.SKILL_TARGET_COUNT = 2;
  EXPECT_EQ(zone->FindSkillTargetPawnIds(heroes[0], targetPos, skill, level, false), (std::vector<int32_t>{42, 43}));
  // A refused neighbour does not cost a place: 41 moves up into the one that 43 would have had.
  pawns->notTargets = {43};
  EXPECT_EQ(zone->FindSkillTargetPawnIds(heroes[0], targetPos, skill, level, false), (std::vector<int32_t>{42, 41}));
  std::vector<VORN::BasePawn*> around;
  EXPECT_FALSE(zone->FindNearbyTargets({40, 0, 40}, heroes[0], skill.SKILL_USE_TARGET_TYPE, 2, 4, nullptr, {}, around))
      << "nothing within reach: none, not an empty list";

  // SELF ignores the position and the area and lists the caster alone.
  skill.SKILL_USE_TARGET_TYPE = VORN::eNetSkillUseTargetType::SELF;
  EXPECT_EQ(zone->FindSkillTargetPawnIds(heroes[0], targetPos, skill, level, false), (std::vector<int32_t>{11}));
  skill.SKILL_USE_TARGET_TYPE = VORN::eNetSkillUseTargetType::FAMILY;
  EXPECT_TRUE(zone->FindSkillTargetPawnIds(heroes[0], targetPos, skill, level, false).empty());
}

// A skill's support kind is found through three rows: the level names an ability value, that names
// an ability, and the ability carries the type. So 9001 leads to a heal, 9002 to an SP heal and
// 9003 to a resurrection. An enemy skill simply aims at the nearest monster in range.
TEST_F(TargetChain, TheAimOfASkillFollowsItsSupportKind) {
  Rows(VORN::TableManager::skillAbilityValueTable(), R"([{"SKILL_ABILITYVALUE_INDEX":9001,"SKILL_ABILITY_INDEX":8001},
                                                        {"SKILL_ABILITYVALUE_INDEX":9002,"SKILL_ABILITY_INDEX":8002},
                                                        {"SKILL_ABILITYVALUE_INDEX":9003,"SKILL_ABILITY_INDEX":8003}])");
  Rows(VORN::TableManager::skillAbilityTable(), R"([{"SKILL_ABILITY_INDEX":8001,"ABILITY_TYPE":10001},
                                                   {"SKILL_ABILITY_INDEX":8002,"ABILITY_TYPE":10005},
                                                   {"SKILL_ABILITY_INDEX":8003,"ABILITY_TYPE":20002}])");
  const float far = 25;
  EXPECT_EQ(zone->FindSkillTarget(heroes[0], skill, level, far, VORN::eQuestDoningTargetType::NONE, 0,
                                  VORN::eMonsterAggressiveType::NONE),
            nearM);
  // With 41 and 42 ruled out, 40 is the one monster left, and at about 29.5 it lies beyond the 25
  // searched.
  midM->dataAlive = false;
  nearM->dataAlive = false;
  EXPECT_EQ(zone->FindSkillTarget(heroes[0], skill, level, far, VORN::eQuestDoningTargetType::NONE, 0,
                                  VORN::eMonsterAggressiveType::NONE),
            nullptr)
      << "pawns whose data is gone or dead are no targets";
  level.SKILL_USE_DISTANCE = 0;
  EXPECT_EQ(zone->FindSkillTarget(heroes[0], skill, level, far, VORN::eQuestDoningTargetType::NONE, 0,
                                  VORN::eMonsterAggressiveType::NONE),
            nullptr)
      << "a skill without reach aims at nobody";
  level.SKILL_USE_DISTANCE = 5;
  skill.SKILL_USE_TARGET_TYPE = VORN::eNetSkillUseTargetType::TEAM;
  // Everyone starts with full SP, so the SP heal has no one to aim at until hero 13 is lowered to
  // 40.
  for (int32_t slot = 0; slot < 3; ++slot) {
    dm->UserPawnDatas()[slot]->SetSpMax(100);
    dm->UserPawnDatas()[slot]->SetSp(100);
  }
  // Changes only the ability value of the level row and repeats the search, so differing answers
  // come from the support kind alone.
  auto aim = [&](int64_t abilityValue) {
    level.SKILL_ABILITYVALUE_INDEX_01 = abilityValue;
    return zone->FindSkillTarget(heroes[0], skill, level, far, VORN::eQuestDoningTargetType::NONE, 0,
                                 VORN::eMonsterAggressiveType::NONE);
  };
  EXPECT_EQ(aim(9002), nullptr) << "an SP heal with nobody short of SP";
  EXPECT_EQ(aim(9001), heroes[0]) << "a heal falls back to the first living own pawn";
  EXPECT_EQ(aim(9003), nullptr) << "a resurrection is never aimed";
  dm->UserPawnDatas()[2]->SetSp(40);
  EXPECT_EQ(aim(9002), heroes[2]);
}

// The fake pawns answer the model test themselves through rayHit, so the ray only has to exist.
// Among the pawns met, the distance from the given position decides: the NPC and monster 41 are 3
// away, the other player 5.
TEST_F(TargetChain, ATapTakesTheNearestPawnItsRayMeetsAndTheEarlierKindOnATie) {
  const engine::Ray ray({0, 10, -10}, {0, -0.5f, 0.5f});
  const Vector3 from(0, 0, 0);
  FakePawn* other = MakePawn(70, ePawnType::PLAYER, {0, 0, 5});
  FakePawn* npc = MakePawn(-3, ePawnType::NPC, {0, 0, 3}, 801);
  zone->AddOtherPawn(70, static_cast<VORN::BasePawn*>(other));
  zone->AddNpcPawn(-3, static_cast<VORN::BasePawn*>(npc));
  EXPECT_EQ(zone->TryGetIntersectRayPawn(ray, from), nullptr) << "no model is met";
  other->rayHit = true;
  npc->rayHit = true;
  nearM->rayHit = true;  // 3 away, as the NPC
  midM->rayHit = false;
  EXPECT_EQ(zone->TryGetIntersectRayPawn(ray, from), nearM) << "the monster is listed before the NPC";
  // Back to the fake's own answer, which is a miss, as the first search showed. The NPC at 3 then
  // beats the other player at 5.
  nearM->rayHit.reset();
  EXPECT_EQ(zone->TryGetIntersectRayPawn(ray, from), npc);
  npc->rayHit = false;
  EXPECT_EQ(zone->TryGetIntersectRayPawn(ray, from), other);
}

// A monster's temper comes from its basic row, which names an AI row with the aggressive type. The
// chain and the comparison both weigh it against distance, and only when the option is on.
TEST_F(TargetChain, TheAggressiveSearchAndTheHuntingComparisonReadTheMonstersAiRows) {
  Rows(VORN::TableManager::aiCommonTable(), R"([{"AI_COMMON_INDEX":1,"AGGRESSIVE_TYPE":"NONAGGRESSIVE"},
                                                {"AI_COMMON_INDEX":2,"AGGRESSIVE_TYPE":"AGGRESSIVE"}])");
  Rows(VORN::TableManager::monsterBasicTable(), R"([{"MONSTER_INDEX":901,"AI_COMMON_INDEX":1},
                                                   {"MONSTER_INDEX":902,"AI_COMMON_INDEX":2}])");
  // The nearer monster is the peaceful one, so temper and distance point to different pawns and
  // the pick tells which of them decided.
  nearM->tableIndex = 901;  // 3 away, not aggressive
  midM->tableIndex = 902;   // 6 away, aggressive
  Options(static_cast<int32_t>(O::AUTO_TARGET_AGGRESSIVE_MONSTER_ON));
  EXPECT_EQ(Chain(), std::make_pair(true, 42)) << "the aggressive one before the nearer";
  Options(0);
  EXPECT_EQ(Chain(), std::make_pair(true, 41)) << "without the option the nearest";

  VORN::BasePawn* hero = heroes[0];
  // The order reads like a comparator: -1 puts x first, 1 puts y first, and 0 leaves the two
  // undecided. In the aggressive row the answer is 1 although x is nearer, because y is the
  // aggressive one.
  const struct {
    const char* name;
    int32_t options;
    VORN::BasePawn* x;
    VORN::BasePawn* y;
    int32_t order;
  } cases[] = {
      {"a non-monster is not compared", 0, heroes[1], nearM, 0},
      {"the nearer first", 0, nearM, midM, -1},
      {"the farther after", 0, midM, nearM, 1},
      {"the aggressive first with its option", static_cast<int32_t>(O::AUTO_TARGET_AGGRESSIVE_MONSTER_ON), nearM, midM,
       1},
      {"who attacked first with its option", static_cast<int32_t>(O::AUTO_TARGET_HITME_MONSTER_ON), midM, nearM, -1},
  };
  // The list holds 42 for every row, yet the nearer 41 wins in the rows without an option: who
  // attacked counts only with the hit-me option.
  zone->AttackMeMonsterIdList() = {42};
  // Distances are measured through the finder's agent, so the rows that compare by distance need
  // one.
  heroes[0]->navAgent = true;
  for (const auto& c : cases) {
    Options(c.options);
    EXPECT_EQ(zone->HuntTypeSort(hero, c.x, c.y), c.order) << c.name;
  }
  EXPECT_EQ(zone->HuntTypeSort(nullptr, nearM, midM), 0);
  heroes[0]->navAgent = false;
  Options(0);
  EXPECT_EQ(zone->HuntTypeSort(hero, nearM, midM), 0) << "a finder without an agent measures nothing";
}

}  // namespace
}  // namespace worldtest
