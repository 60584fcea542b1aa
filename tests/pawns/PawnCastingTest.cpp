// A hero's casting and its tree: the hero tree's shape, the casting notice
// offline echoed by the local caster and its local appear, the tree lock and its time-outs, the range
// test's wall gating, the cool-downs, and an auto-hunting hero that finds
// its target, casts, and hits at the clip's hit point.
#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "arena_sim/ParamFamily.h"
#include "engine/AnimatorController.h"
#include "engine/NavMeshAgent.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/behavior/BehaviorTree.h"
#include "pawns/behaviour/UserTasks.h"
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "shell/CooltimeManager.h"
#include "shell/PopupServices.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/cOtherPawnData.h"
#include "state/cSkillData.h"
#include "state/cUserPawnData.h"
#include "state/models/DoingQuests.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/navmesh/NavTestSupport.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using engine::Vector3;
using VORN::ePawnState;
using VORN::PlayerPawn;

// These numbers are written out again as literals in the JSON rows of SetUp and of later tests, so
// a changed constant must be changed there too. 7001 is the stance's NORMAL attack, 7002 a skill
// with a cool time and a combo maximum of 4, and 7003 the one skill whose level row leads to an
// ability.
constexpr int64_t kBasic = 7001, kSkill = 7002, kArea = 7003;

// Base fixture for the offline tests here and, by inheritance, for the loopback and single-task
// fixtures below. It provides a flat walkable mesh, small skill tables and a recorder that both
// logs each cast and hands it back to the hero.
class pawn_cast : public pawntest::PawnTest {
 public:
  // The base fixture comes first because the rest builds on what it prepares. Table rows, mesh and
  // controller are in place before any test calls Hero(), which depends on them to bind its pawn
  // and finish the stance change.
  void SetUp() override {
    PawnTest::SetUp();
    flatMesh = navtest::PlaceMesh("flat");
    // The name is built from clothes 1000 and stance 10, the same pair Hero() uses by default, so
    // a default hero finds this controller. Another costume, such as 4242, leads to a name nothing
    // is registered under.
    const std::string controller = VORN::AssetManager::AnimatorControllerName(1000, 10);
    engine::AnimatorOverrideController::RegisterJson(controller,
                                                     pawntest::ReadFixture("controllers/PC_Knight_OverrideController.json"));
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    // ATTACK_RANGE 2.0 is the basic range that the walking test measures against. The two slot
    // columns make 7002 and 7003 skills of this stance, beside its basic attack 7001.
    pawntest::TableRows(VORN::TableManager::stanceBasicTable(), nlohmann::json::parse(R"([
        {"STANCE_INDEX": 10, "STANCE_CODE": "Sword", "SKILL_INDEX": 7001, "ATTACK_RANGE": 2.0,
         "SKILL_INDEX_01": 7002, "SKILL_INDEX_02": 7003}])"));
    // COOL_TIME is in milliseconds, so the 10000 of 7002 is the 10 seconds the cool-down tests
    // expect. COMBO_MAX_COUNT 4 is the bound at which a hit request is split.
    pawntest::TableRows(VORN::TableManager::skillBasicTable(), nlohmann::json::parse(R"([
        {"SKILL_INDEX": 7001, "SKILL_CODE": "Slash", "SKILL_ATTACK_TYPE": "NORMAL", "TARGET_OBJECT_TYPE": "ENEMY",
         "SKILL_USE_TARGET_TYPE": "ENEMY"},
        {"SKILL_INDEX": 7002, "SKILL_CODE": "Whirl", "SKILL_ATTACK_TYPE": "SKILL", "TARGET_OBJECT_TYPE": "ENEMY",
         "SKILL_USE_TARGET_TYPE": "ENEMY", "COMBO_MAX_COUNT": 4, "COOL_TIME": 10000, "CASTING_TIME": 1000},
        {"SKILL_INDEX": 7003, "SKILL_CODE": "Quake", "SKILL_ATTACK_TYPE": "SKILL", "TARGET_OBJECT_TYPE": "ENEMY",
         "SKILL_USE_TARGET_TYPE": "ENEMY"}])"));
    // Only 7003 names an ability value. The chain runs 7003 to 7901 to 8901, whose range type is
    // AREA, which is why an offline cast of 7003 raises a local appear and one of 7002 does not.
    pawntest::TableRows(VORN::TableManager::skillLevelTable(), nlohmann::json::parse(R"([
        {"SKILL_INDEX": 7001, "SKILL_LEVEL_INDEX": 1},
        {"SKILL_INDEX": 7002, "SKILL_LEVEL_INDEX": 1, "SKILL_USE_DISTANCE": 2.0},
        {"SKILL_INDEX": 7003, "SKILL_LEVEL_INDEX": 1, "SKILL_USE_DISTANCE": 6.0, "SKILL_ABILITYVALUE_INDEX_01": 7901}])"));
    pawntest::TableRows(VORN::TableManager::skillAbilityValueTable(), nlohmann::json::parse(R"([
        {"SKILL_ABILITYVALUE_INDEX": 7901, "SKILL_ABILITY_INDEX": 8901, "SKILL_TARGET_TYPE": "ENEMY"}])"));
    // The resurrection test puts another row under the same index 8901, which turns skill 7003
    // into one that raises the dead without touching the skill rows.
    pawntest::TableRows(VORN::TableManager::skillAbilityTable(), nlohmann::json::parse(R"([
        {"SKILL_ABILITY_INDEX": 8901, "ABILITY_CODE": "Quake", "ABILITY_TYPE": "KNOCKBACK",
         "ABILITY_RANGE_TYPE": "AREA"}])"));
    // The collision circle of 0.5 counts towards reach: a basic range of 2 already covers 2.5 m to
    // this monster's centre before the hero's own circle is added.
    pawntest::TableRows(VORN::TableManager::monsterBasicTable(), nlohmann::json::parse(R"([
        {"MONSTER_INDEX": 500, "MONSTER_CODE": "Slime", "MONSTER_TYPE": "MONSTER", "COLLISION_CIRCLE": 0.5}])"));
    // The field world routes the cast under way to its caster; the bus
    // reuses its record, so a copy is kept.
    castings = VORN::EventManager::OnEventAsObservable<VORN::cBattleCastingSkillEvent>(
                   VORN::eEventType::BATTLE_CASTING_SKILL)
                   .Subscribe([this](const std::shared_ptr<VORN::cBattleCastingSkillEvent>& e) {
                     // The copy and its time are pushed together, so casts[i] and castTimes[i]
                     // belong to the same cast. A null event is skipped before either list grows.
                     if (!e) return;
                     casts.push_back(*e);
                     castTimes.push_back(engine::Time::time());
                     // This hand-over is what makes the hero play its cast. It goes to the pawn in
                     // slot 0 and only if the caster's id matches, so a cast by another pawn is
                     // logged but not played. A test that disposes the subscription gets a cast
                     // that is never answered.
                     if (auto* p = zone.UserPawn(0); p && e->_castPawnId == p->PawnId()) p->PlayBattleCastingSkill(*e);
                   });
  }
  // The subscription captures this and reads the zone, so it ends before the base fixture is taken
  // down. The lock limit is a static of PlayerPawn and the physics hooks are global, so both are
  // put back here or a shortened limit or a blocking ray would carry over into the next test.
  void TearDown() override {
    castings.Dispose();
    PlayerPawn::SetTreeLockLimitSec(5.0f);
    engine::Physics::ResetHooks();
    PawnTest::TearDown();
  }
  // The leader of the own party with the sword stance, its controller loaded.
  engine::NavMeshData* flatMesh = nullptr;
  // Builds the record, gives it to the data manager in slot 0, then rents and binds the pawn. The
  // character uid is 9061 and the pawn id 61; tests rely on both, since cool-down keys and packets
  // carry one or the other. Returns null if no pawn can be rented, so callers assert on the
  // result.
  PlayerPawn* Hero(const Vector3& at, int64_t clothes = 1000) {
    record = std::make_shared<VORN::cUserPawnData>(9061, 61, 100, 500);
    record->SetHpMax(1000);
    record->SetPosition(at);
    record->SetupStanceIndex(10);
    record->SetClothesCostumeIndex(clothes);
    record->SetWeaponCostumeIndex(0);
    record->SetTotalSpeedsForTests(3.0f, 1.0f, 1000.0f);
    dm->SetUserPawnData(0, record);
    auto* pawn = RentNow<PlayerPawn>(100);
    if (!pawn) return nullptr;
    // The agent is added before InitPawn binds the pawn. The island tests need it, because they
    // ask whether the hero stands on the mesh; Follower() adds none.
    pawn->gameObject()->AddComponent<engine::NavMeshAgent>();
    zone.SetUserPawn(0, pawn);
    pawn->InitPawn(record, nullptr);
    // Runs frames until the stance change is done, at most 30 (half a second). The cap lets a hero
    // whose controller does not exist still be returned, so that its behaviour can be tested.
    for (int i = 0; i < 30 && pawn->IsWaitForStanceChange(); ++i) Tick();
    return pawn;
  }
  // Spawns monster row 500 and runs up to 30 frames until the pawn is in the zone with a model. It
  // is moved and its tree switched off only after that, so the position given here is where it
  // stays. The result is null if the pawn did not appear or is no MonsterPawn, and callers have to
  // check it.
  VORN::MonsterPawn* Slime(int32_t id, const Vector3& at) {
    Monster(id, 500);
    for (int i = 0; i < 30 && !(zone.FindPawn(id) && zone.FindPawn(id)->Model()); ++i) Tick();
    auto* m = dynamic_cast<VORN::MonsterPawn*>(zone.FindPawn(id));
    if (m) {
      m->CachedTransform()->SetPosition(at);
      m->BehaviorTree()->DisableBehavior();  // it stands still
    }
    return m;
  }
  std::shared_ptr<VORN::cUserPawnData> record;
  rx::Disposable castings;
  std::vector<VORN::cBattleCastingSkillEvent> casts;
  std::vector<float> castTimes;
};

// Checks the shape of the tree, not its behaviour: first which branches there are and in what
// order, then the exact steps inside the idle, gather and battle branches. Adding, renaming or
// moving a task therefore means changing these texts too.
TEST_F(pawn_cast, TheHeroTreeHasItsBranchesInOrder) {
  auto tree = factory->GetPawnBehaviorTree("VORN_BehaviorTree_User");
  ASSERT_TRUE(tree);
  const std::string outline = pawntest::TreeOutline(*tree);
  // The first task of each state's branch, in the root's order.
  std::vector<std::string> roots;
  const auto& nodes = tree->nodes();
  for (const auto& n : nodes) {
    // Nodes at depth 2 are the branches themselves. Each is named by its first child, the
    // condition that opens the branch, or by itself when it has no children, as with a single task
    // placed directly among the branches.
    if (n.depth != 2) continue;
    // Two lookups are needed: firstChild is a position in the tree's children array, and the entry
    // there is the index of the node.
    const auto& first = n.childCount ? nodes[static_cast<size_t>(tree->children()[static_cast<size_t>(n.firstChild)])]
                                     : n;
    std::string line = first.type->name;
    // A node's fields are a slice of one assignments array shared by the whole tree, from
    // firstField for fieldCount entries. The stored number of _pawnState is turned back into its
    // name, which gives lines such as "Common_Behavior_IsMatchState STATE_DEAD".
    for (int f = first.firstField; f < first.firstField + first.fieldCount; ++f) {
      const auto& a = tree->assignments()[static_cast<size_t>(f)];
      if (a.field->name == "_pawnState")
        for (const auto& [name, v] : a.field->enumerators)
          if (v == a.value.i) line += " " + name;
    }
    roots.push_back(line);
  }
  // The order is the priority. Death, revival and the MEZ state come before the tree lock, and the
  // lock comes before idle, move, battle and gather, so a locked hero can still die or be disabled
  // while its ordinary decisions are held back.
  EXPECT_EQ(roots, (std::vector<std::string>{
                       "Common_Behavior_IsMatchState STATE_DEAD", "User_Behavior_CheckPlayReviveAnimation",
                       "Common_Behavior_IsMatchState STATE_MEZ", "User_Behavior_IsTreeLock",
                       "User_Behavior_SetChangeReservationStance", "User_Behavior_IsStanceChanging",
                       "Common_Behavior_IsMatchState STATE_IDLE", "Common_Behavior_IsMatchState STATE_MOVE",
                       "Common_Behavior_IsMatchState STATE_BATTLE", "Common_Behavior_IsMatchState STATE_GATHER"}));
  // Idle: a follower beyond its limit catches up, one whose leader walks
  // goes to its point or stands there, and only then the idle decision.
  EXPECT_NE(outline.find("  Sequence\n"
                         "    Common_Behavior_IsMatchState _pawnState=STATE_IDLE\n"
                         "    Selector\n"
                         "      Sequence\n"
                         "        User_Behavior_IsFollowerDistanceLimitOver\n"
                         "        User_Behavior_SetDestinationToFormation\n"
                         "        Common_Behavior_SetState _state=STATE_MOVE\n"
                         "      Sequence\n"
                         "        User_Behavior_IsFollower\n"
                         "        User_Behavior_IsFollowerGather\n"
                         "        User_Behavior_SetDestinationToFormation\n"
                         "        Selector\n"
                         "          Sequence\n"
                         "            Common_Behavior_IsDestinationArrival\n"
                         "            User_Behavior_Idle\n"
                         "          Common_Behavior_SetState _state=STATE_MOVE\n"
                         "      Sequence\n"
                         "        Common_Behavior_IsMatchState _pawnState=STATE_IDLE\n"
                         "        User_Behavior_Idle\n"
                         "        Common_Behavior_IdleRunning\n"),
            std::string::npos)
      << outline;
  // The gathering: the six steps in order, else the walk to the gadget, and
  // standing once arrived with nothing to gather.
  EXPECT_NE(outline.find("  Sequence\n"
                         "    Common_Behavior_IsMatchState _pawnState=STATE_GATHER\n"
                         "    Selector\n"
                         "      User_Behavior_Gather\n"
                         "        User_Behavior_GatherTargetSearch\n"
                         "        User_Behavior_IsGatherDistance\n"
                         "        User_Behavior_PlayGatherAnimation\n"
                         "        User_Behavior_WaitForGatherAnimation\n"
                         "        User_Behavior_SendPkt_EndGather\n"
                         "        User_Behavior_EndGatherAnimation\n"
                         "      Sequence\n"
                         "        Common_Behavior_IsDestinationArrival\n"
                         "        Common_Behavior_SetState _state=STATE_IDLE\n"
                         "      Sequence\n"
                         "        Common_Behavior_RefreshMoveDirection\n"
                         "        User_Behavior_Move\n"),
            std::string::npos)
      << outline;
  // The battle branch: the skill path first, then the basic attack, each
  // falling to a move when out of range.
  EXPECT_NE(outline.find("    Selector\n"
                         "      Sequence\n"
                         "        User_Behavior_HasReservationSkill\n"
                         "        User_Behavior_SkillTargetSearch\n"
                         "        User_Behavior_IsSkillAvailiableTargetState\n"
                         "        Selector\n"
                         "          Sequence\n"
                         "            User_Behaivor_IsSkillAvailiableDistance\n"
                         "            User_Behavior_LookAtTarget\n"
                         "            User_Behaivor_Skill\n"
                         "          Sequence\n"
                         "            Common_Behavior_RefreshMoveDirection\n"
                         "            User_Behavior_Move\n"
                         "      Sequence\n"
                         "        User_Behavior_ApplyBasicAttackSkillIndex\n"
                         "        User_Behavior_AttackTargetSearch\n"
                         "        User_Behavior_IsTargetAlive\n"
                         "        Selector\n"
                         "          Sequence\n"
                         "            User_Behavior_IsAttackableDistance\n"
                         "            User_Behavior_LookAtTarget\n"
                         "            User_Behavior_IsNextAttackPossible\n"
                         "            User_Behavior_Attack\n"
                         "          Sequence\n"
                         "            Common_Behavior_RefreshMoveDirection\n"
                         "            User_Behavior_Move\n"),
            std::string::npos)
      << outline;
}

// Runs the whole offline path in one go: the idle decision, the walk, the cast, its echo through
// the fixture's subscription, the turn, the attack clip, the hit and the release of the lock. The
// target stands 7 m away, so the hero has to walk before it can cast.
TEST_F(pawn_cast, AnAutoHuntingHeroWalksToItsTargetCastsAndHitsAtTheClipsHitPoint) {
  PlayerPawn* hero = Hero({2, 0, 2});
  VORN::MonsterPawn* slime = Slime(40, {2, 0, 9});
  ASSERT_TRUE(hero && slime);
  ASSERT_EQ(hero->BehaviorTree()->externalBehavior()->name(), "VORN_BehaviorTree_User");
  zone.chainTargetId = 40;
  zone.attackingTarget = true;
  // Switched on last, once the zone already answers with a target, so the first decision made
  // while hunting finds it.
  dm->UserAutoHunting().SetValue(true);
  // Idle sees a target, battle picks the basic attack and walks.
  int frames = 0;
  // Stops at the first cast and counts frames, with a cap of 400 so that a hero that never casts
  // fails the next assertion instead of looping for ever. To come within 2.8 m of a target 7 m
  // away it has to cover at least 4.2 m.
  while (casts.empty() && frames < 400) {
    Tick();
    ++frames;
  }
  ASSERT_EQ(casts.size(), 1u) << "no game server: the local caster echoes the cast";
  const auto cast = casts.front();
  EXPECT_EQ(cast._castPawnId, 61);
  EXPECT_EQ(cast._skillIdx, kBasic);
  EXPECT_EQ(cast._targetPawnId, 40);
  EXPECT_EQ(cast._motionNo, 1);
  // It stopped within the basic range (2 plus both circles) of the target.
  const float d = Vector3::Distance(hero->CachedTransform()->position(), slime->CachedTransform()->position());
  // The 2.5 is the stance's range of 2 plus the monster's circle of 0.5; the remaining 0.3 leaves
  // room for the hero's side. The lower bound of 1 checks that it stopped at its range and did not
  // run up to the target.
  EXPECT_LE(d, 2.5f + 0.3f);
  EXPECT_GT(d, 1.0f);
  EXPECT_GT(frames, 60) << "it walked";
  EXPECT_EQ(hero->InteractionTarget(), slime);
  EXPECT_TRUE(hero->IsTreeLock());

  // The local echo turns the hero, plays the first attack, and at the clip's
  // hit point the hero searches and hits (the combo number goes on); the
  // tree holds meanwhile.
  const float castAt = castTimes.front();
  // A value of -1 means not seen yet. Both moments are read after a tick, so each is known to one
  // frame, which is why the comparisons below allow 1.5 frames, or 0.025 s.
  float enteredAt = -1.0f, hitAt = -1.0f;
  for (int i = 0; i < 120 && hitAt < 0.0f; ++i) {
    Tick();
    if (enteredAt < 0.0f && hero->IsPlayingBasicAttackAnimation()) enteredAt = engine::Time::time();
    // The combo number serves as the visible sign of the hit: the cast went out with combo 1 and
    // one use, so the number becomes 2 when the hit request is made.
    if (hero->AtkAnimComboNo() == 2) hitAt = engine::Time::time();
  }
  ASSERT_GE(enteredAt, 0.0f) << "the hero played the cast";
  ASSERT_GE(hitAt, 0.0f);
  EXPECT_EQ(casts.size(), 1u);
  // The turn takes 0.2 s, so with the tolerance the clip may start no earlier than 0.175 s after
  // the cast.
  EXPECT_GE(enteredAt - castAt, 0.2f - 1.5f / 60.0f) << "the turn comes first";
  // The Knight's first attack clip is 0.7 s with its hit at 0.3 s.
  EXPECT_NEAR(hero->GetAnimationFirstHitEventSec("Attack_01_01"), 0.3f, 1e-5f);
  EXPECT_NEAR(hitAt - enteredAt, 0.3f, 1.5f / 60.0f);
  // Leaving the attack frees the tree and moves the chain to motion 2.
  for (int i = 0; i < 90 && hero->IsTreeLock(); ++i) Tick();
  EXPECT_FALSE(hero->IsTreeLock());
  EXPECT_EQ(hero->AtkAnimMotionNo(), 2);
}

// The monster stands 1 m away and hunting is on, so range and target are not what holds the hero
// back. The missing controller is the one difference from the walking test that matters, and it
// has to keep the hero from locking its tree for a cast it could not play.
TEST_F(pawn_cast, AHeroWithoutItsStancesControllerStaysIdleAndSendsNoCast) {
  PlayerPawn* hero = Hero({2, 0, 2}, 4242);  // a costume without a record: no controller
  VORN::MonsterPawn* slime = Slime(40, {2, 0, 3});
  ASSERT_TRUE(hero && slime);
  ASSERT_TRUE(hero->IsNotStanceController());
  zone.chainTargetId = 40;
  zone.attackingTarget = true;
  dm->UserAutoHunting().SetValue(true);
  Tick(60);
  EXPECT_TRUE(casts.empty()) << "no attack could answer a cast";
  EXPECT_EQ(hero->CurState(), ePawnState::STATE_IDLE);
  EXPECT_FALSE(hero->IsTreeLock());
}

// Calls the send method directly, without the tree. No frame runs between the sends and the
// checks, so the echo and the appear must both be raised inside the call when there is no server.
TEST_F(pawn_cast, AnAreaCastOfflineRaisesTheLocalAppearForMinusAThousand) {
  PlayerPawn* hero = Hero({2, 0, 2});
  ASSERT_NE(hero, nullptr);
  std::vector<std::string> appears;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cSkillAppearEvent>(VORN::eEventType::SKILL_LOCAL_APPEAR)
                 .Subscribe([&](const std::shared_ptr<VORN::cSkillAppearEvent>& e) {
                   appears.push_back(std::to_string(e->_pawnId) + " " + std::to_string(e->_summonPawnId) + " " +
                                     std::to_string(e->_skillIndex));
                 });
  hero->SendPkt_CastingSkill(kSkill, 1, {2, 0, 2}, {2, 0, 4});
  hero->SendPkt_CastingSkill(kArea, 1, {2, 0, 2}, {2, 0, 6});
  sub.Dispose();
  ASSERT_EQ(casts.size(), 2u);
  const auto& area = casts.back();
  EXPECT_EQ(area._skillIdx, kArea);
  EXPECT_FLOAT_EQ(area._endSkillPos.z, 6.0f);
  EXPECT_EQ(area._comboUseCount, 1);
  // The text is pawn id, summoner id and skill: -1000 is the id the local appear carries, 61 the
  // casting hero and 7003 the skill. Skill 7002 was cast first and left no entry, as it has no
  // ability.
  EXPECT_EQ(appears, (std::vector<std::string>{"-1000 61 7003"})) << "only the area ability";
}

// Covers both ways out of a lock. Without an attack playing it ends at the check after 1.5 s; with
// one playing it is kept until the limit.
TEST_F(pawn_cast, TheTreeLockGoesAfterASecondAndAHalfOrAtTheLimitWhileAnAttackPlays) {
  PlayerPawn* hero = Hero({2, 0, 2});
  VORN::MonsterPawn* slime = Slime(41, {2, 0, 3});
  ASSERT_TRUE(hero && slime);
  hero->BehaviorTree()->DisableBehavior();
  // Rounds to whole frames instead of cutting off, so that a float product just under a whole
  // number does not lose a frame: 1.4 s becomes 84 frames and 0.2 s becomes 12.
  const auto seconds = [](float s) { Tick(static_cast<int>(std::lround(s * 60.0f))); };
  // A game server that never echoes: nothing routes the cast back.
  castings.Dispose();

  // No echo, no attack: released at 1.5 s, the cast dropped, back to idle.
  hero->ApplyBasicAttackSkillIndex();
  // Sets the battle state first so that the later return to idle is a change the test can see.
  hero->SetState(ePawnState::STATE_BATTLE);
  hero->SendPkt_CastingCurUseSkill();
  // 84 frames leave the lock just short of 1.5 s, and the next 12 bring it to 1.6 s, so the
  // release is pinned between the two checks.
  seconds(1.4f);
  EXPECT_TRUE(hero->IsTreeLock());
  seconds(0.2f);
  EXPECT_FALSE(hero->IsTreeLock());
  EXPECT_FALSE(hero->HasCurUseSkill()) << "the echo never came";
  EXPECT_EQ(hero->CurState(), ePawnState::STATE_IDLE);

  // An attack that plays on (a looping clip): looked at every 0.5 s and let
  // go at the limit.
  PlayerPawn::SetTreeLockLimitSec(3.0f);
  hero->ApplyBasicAttackSkillIndex();
  hero->SendPkt_CastingCurUseSkill();
  // The cast alone would play nothing, since the echo is cut off. Setting the parameter and
  // playing the state by hand makes the hero look as if it were attacking when the lock is
  // checked.
  hero->Model()->SetAnimatorParameterBool(engine::Animator::StringToHash("Attack_01"), true);
  hero->Animator()->Play("Attack_01_01");
  auto* anim = hero->Animator();
  int released = -1;
  for (int i = 0; i < 300 && released < 0; ++i) {
    // Restarts the clip at its beginning whenever the animator has moved on, so that each look at
    // the lock finds the attack still playing.
    if (hero->GetCurrAnimationName() != "Attack_01_01") anim->Play("Attack_01_01", -1, 0.0f);
    // Stand in for a looping clip: the state is never left.
    hero->SetIsTreeLock(hero->IsTreeLock());
    Tick();
    // The tick of this round has already run, so the number of frames passed is i + 1.
    if (!hero->IsTreeLock()) released = i + 1;
  }
  // The shortened limit of 3 s is 180 frames at 60 per second. A release at the first look would
  // come near frame 90, and the default limit of 5 s near frame 300, so the result tells the three
  // apart. It also shows that writing the lock again each frame does not put the limit off.
  EXPECT_NEAR(released, 180, 2) << "the limit, not the first look at 1.5 s";
}

TEST_F(pawn_cast, TheWallCheckIsAskedForLongBasicRangesAndShortSkillDistances) {
  PlayerPawn* hero = Hero({2, 0, 2});
  VORN::MonsterPawn* slime = Slime(42, {2, 0, 4.5f});
  ASSERT_TRUE(hero && slime);
  hero->BehaviorTree()->DisableBehavior();
  int rays = 0;
  // An empty result means that the ray did not find the target. A range test that asks for the
  // wall must then answer false, while one that does not ask must not come here at all, which the
  // counter shows.
  engine::Physics::SetRaycastHook([&](const Vector3&, const Vector3&, float, int32_t) {
    ++rays;
    return std::optional<engine::RaycastHit>();  // a wall hides everything
  });
  hero->SetInteractionTarget(slime);
  struct Case {
    const char* what;
    float range;
    bool wall;
    bool attackable;
  } cases[] = {{"basic range 2: wall asked, blocked", 2.0f, true, false},
               {"basic range 1: no wall test", 1.0f, false, false},
               {"in range, no wall test", 3.0f, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rays = 0;
    // The hero's own circle is added by the caller. With range 1 the target is refused by distance
    // alone, as no ray is cast; with range 3 it is accepted although a ray would have been
    // blocked.
    const bool ok = hero->IsAttackable(slime, c.range + hero->GetCollisionCircle(), c.wall, false);
    EXPECT_EQ(ok, c.attackable);
    EXPECT_EQ(rays > 0, c.wall && c.range + hero->GetCollisionCircle() >= 2.5f);
  }
  // The range tasks ask it for a basic range above 1, a skill distance of at
  // most 1; a use distance of 2 gets none, 0 is always in range.
  EXPECT_FALSE(hero->IsAttackable(nullptr, 10.0f, false, false));
}

// Two islands 20 m apart: a target across the water is out of reach however
// long the straight range; one on the hero's own island is in it.
TEST_F(pawn_cast, ATargetOnAnotherMeshIslandWithinStraightRangeIsNotAttackable) {
  // The flat mesh goes before the islands are placed and before the hero exists. If it stayed
  // active there would be a second walkable surface besides the islands, and the missing path
  // across the water could no longer be relied on.
  flatMesh->gameObject()->SetActive(false);
  navtest::PlaceMesh("islands");
  PlayerPawn* hero = Hero({-15, 0, 0});
  VORN::MonsterPawn* slime = Slime(42, {-12, 0, 0});
  ASSERT_TRUE(hero && slime);
  hero->BehaviorTree()->DisableBehavior();
  // The reach test depends on a path, so a hero that is not on the mesh would make the refusal
  // below meaningless. The test stops here in that case.
  ASSERT_TRUE(hero->Agent() && hero->Agent()->isOnNavMesh());
  EXPECT_TRUE(hero->IsAttackable(slime, 40.0f, false, false)) << "the same island";
  slime->CachedTransform()->SetPosition({15, 0, 0});
  EXPECT_FALSE(hero->IsAttackable(slime, 40.0f, false, false)) << "30 m in a straight line, no path";
  // The last argument is the one thing changed from the line before: it leaves out the path, so 30
  // m within a range of 40 is enough.
  EXPECT_TRUE(hero->IsAttackable(slime, 40.0f, false, true)) << "a flash skill goes straight";
}

// A monster whose script lets it be fought off the walkable area is in reach
// across the water within the straight range, and the hero never gives it
// up as unreachable; without the flag it stays out of reach and is dropped.
TEST_F(pawn_cast, AMonsterFoughtOffTheWalkableAreaIsInStraightReachAndNeverGivenUp) {
  // The same two islands as in the test above, with hero and monster on opposite ones, 30 m apart.
  // The loop changes nothing but the script's flag, so a difference between its passes comes from
  // that flag.
  flatMesh->gameObject()->SetActive(false);
  navtest::PlaceMesh("islands");
  const VORN::ExpansionClass* pollux = VORN::FindExpansionClass("MonsterPawnExpansion_Pollux");
  ASSERT_NE(pollux, nullptr);
  PlayerPawn* hero = Hero({-15, 0, 0});
  ASSERT_NE(hero, nullptr);
  hero->BehaviorTree()->DisableBehavior();
  ASSERT_TRUE(hero->Agent() && hero->Agent()->isOnNavMesh());
  int32_t id = 50;
  for (const bool offMesh : {false, true}) {
    VORN::MonsterPawn* slime = Slime(++id, {15, 0, 0});
    ASSERT_NE(slime, nullptr);
    // Puts the expansion script on the model's own object, as a model made with it would carry it.
    // The order matters: add the script, set its flag, then call Init, which binds the monster to
    // the script it finds.
    auto* script = dynamic_cast<VORN::MonsterPawnExpansion*>(pollux->add(*slime->Model()->gameObject()));
    ASSERT_NE(script, nullptr);
    script->SetCanAttackOffNavArea(offMesh);  // the template's editor value
    slime->Init({});  // bound with the script its model carries
    // Slime() had already switched the tree off and set the place, but Init has run again since
    // then, so both are set once more to be sure of a monster that stands still at x 15.
    slime->BehaviorTree()->DisableBehavior();
    slime->CachedTransform()->SetPosition({15, 0, 0});
    EXPECT_EQ(hero->IsAttackable(slime, 40.0f, false, false), offMesh) << offMesh;
    // The flag lifts the need for a path, not the distance: 30 m stays out of a range of 20 in
    // both passes.
    EXPECT_FALSE(hero->IsAttackable(slime, 20.0f, false, false)) << offMesh << ": 30 m is beyond 20";
    hero->SetInteractionTarget(slime);
    bool gaveUp = false;
    // Asks once per frame for up to 4 s of game time. Giving up is not immediate, so the question
    // has to be repeated while time passes; for the flagged monster the full 240 frames must go by
    // without a yes.
    for (int i = 0; i < 60 * 4 && !gaveUp; ++i) {
      gaveUp = hero->GiveUpUnreachableTarget();
      Tick();
    }
    EXPECT_EQ(gaveUp, !offMesh) << offMesh;
    EXPECT_EQ(hero->InteractionTarget() == slime, offMesh) << offMesh;
    // Clears the target so that the next pass starts without the flagged or unflagged monster of
    // this one.
    hero->SetInteractionTarget(nullptr);
  }
}

// Entering the skill's animation state is what starts the cool-down, not applying the skill. The
// same skill is entered twice, on the field and in the arena, and gives 10 s and then 1 s.
TEST_F(pawn_cast, TheSkillCoolDownFollowsTheRateAndTheArenaTakesOneSecond) {
  PlayerPawn* hero = Hero({2, 0, 2});
  ASSERT_NE(hero, nullptr);
  hero->BehaviorTree()->DisableBehavior();
  hero->ApplyUseSkill(VORN::cSkillData(kSkill, 1));
  record->ForceReservationSkill(kSkill);
  hero->Animator_SkillEnter("Skill_01_01");
  // The key is an owner number and the skill index. Outside the arena the owner is the character
  // uid 9061; inside, as the second lookup shows, it is the pawn id 61. The two cool-downs
  // therefore do not overwrite each other.
  const auto own = VORN::CooltimeManager::GetCooltime(VORN::eCooltimeType::USE_SKILL, std::string("9061_7002"));
  EXPECT_NEAR(own._endTime - own._startTime, 10.0f, 1e-3f) << "a rate of 0: COOL_TIME in ms";
  EXPECT_FALSE(record->HasReservationUseSkill()) << "the reservation is dropped";

  dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_PVP);
  hero->ApplyUseSkill(VORN::cSkillData(kSkill, 1));
  hero->Animator_SkillEnter("Skill_01_01");
  const auto arena = VORN::CooltimeManager::GetCooltime(VORN::eCooltimeType::USE_SKILL, std::string("61_7002"));
  EXPECT_NEAR(arena._endTime - arena._startTime, 1.0f, 1e-3f);
}

// In the arena every hero is another pawn: the cast it was announced starts
// its skill's cool-down by the hero's own cool-time rate (stat 19, none when
// the list is short) and tells the battle screen; on a field it starts none.
TEST_F(pawn_cast, AnArenaHerosAnnouncedSkillStartsItsCoolDownByItsRateAndTellsTheScreen) {
  std::vector<std::pair<int32_t, int64_t>> used;
  auto uses = VORN::EventManager::OnEventAsObservable<VORN::cSkillLevelEvent>(VORN::eEventType::SKILL_USE)
                  .Subscribe([&used](const std::shared_ptr<VORN::cSkillLevelEvent>& e) {
                    if (e) used.emplace_back(e->_pawnId, e->_skillIndex);
                  });
  // The rate is a share taken off the cool time: 10 s times (1 - 0.2) gives 8 s. A list of 19
  // entries ends at index 18, so stat 19 does not exist, the rate counts as none and the full 10 s
  // remain.
  const struct {
    const char* name;
    VORN::eNetAreaType area;
    size_t stats;
    float seconds;  // 0: no cool-down
  } cases[] = {{"arena, rate 0.2", VORN::eNetAreaType::INSTANCE_PVP, 21, 8.0f},
               {"arena, no rate in a short list", VORN::eNetAreaType::INSTANCE_PVP, 19, 10.0f},
               {"field", VORN::eNetAreaType::ZONE_FIELD, 21, 0.0f}};
  int32_t id = 70;
  for (const auto& c : cases) {
    // A new id for each case also gives a new cool-down key. With one id for all, the cool-down of
    // an arena case would still be found in the field case, which expects none.
    ++id;
    used.clear();
    dm->SetCurMapAreaType(c.area);
    AiArenaLib::ParamCharacter param;
    param.ActorId = id;
    param.CharIdx = 100;
    param.StanceIdx = 10;
    param.CostumeClothesIdx = 1000;
    param.Stats = std::make_shared<std::vector<float>>(c.stats, 1000.0f);
    // Writes the rate only when the list is long enough to hold index 19; the short list is left
    // as it is, since that is the case being tested.
    if (c.stats > 19) (*param.Stats)[19] = 0.2f;
    auto data = VORN::cOtherPawnData::New();
    data->Apply(param);
    auto* hero = RentNow<PlayerPawn>(100);
    ASSERT_NE(hero, nullptr) << c.name;
    // The pawn is registered as another pawn, not in one of the party's slots, so IsUserPawn is
    // false and its cast takes the path of an announced attack.
    zone.AddOtherPawn(id, hero);
    hero->InitPawn(data, nullptr);
    for (int i = 0; i < 30 && hero->IsWaitForStanceChange(); ++i) Tick();
    ASSERT_FALSE(hero->IsUserPawn()) << c.name;
    hero->BehaviorTree()->DisableBehavior();
    hero->OnAttack(kSkill, {0, 0, 0}, 0.0f, {0, 0, 2}, 0.0f, 1, 1, 1, 0);
    // 15 frames are 0.25 s, a little more than the 0.2 s turn that comes before the announced
    // skill becomes the current one. Checked earlier, CurUseSkillData could still be null.
    Tick(15);  // turned: the announced skill is the one in use
    ASSERT_NE(hero->CurUseSkillData(), nullptr) << c.name;
    // As its skill state's observer does when the clip starts.
    hero->Animator_SkillEnter("Skill_01_01");
    const std::string key = std::to_string(id) + "_" + std::to_string(kSkill);
    if (c.seconds == 0.0f) {
      EXPECT_FALSE(VORN::CooltimeManager::HasCooltime(VORN::eCooltimeType::USE_SKILL, key)) << c.name;
      EXPECT_TRUE(used.empty()) << c.name;
      continue;
    }
    ASSERT_TRUE(VORN::CooltimeManager::HasCooltime(VORN::eCooltimeType::USE_SKILL, key)) << c.name;
    const auto cool = VORN::CooltimeManager::GetCooltime(VORN::eCooltimeType::USE_SKILL, key);
    EXPECT_NEAR(cool._endTime - cool._startTime, c.seconds, 1e-3f) << c.name;
    // One event with this pawn's id, not several: the list is cleared at the start of each case,
    // so an event left over from the case before cannot pass for this one.
    EXPECT_EQ(used, (std::vector<std::pair<int32_t, int64_t>>{{id, kSkill}})) << c.name;
  }
  uses.Dispose();
}

}  // namespace

// ---- The same hero against a game server on loopback.

#include "messages/c2s/Skill_records.h"
#include "messages/common/Codec.h"
#include "net/tcp/NetworkManager.h"
#include "state/NetPushState.h"
#include "state/cTargetData.h"
#include "tests/net/NetTestSupport.h"

namespace {

using namespace VORN::NetPacket::C2S;

// The game server's side of a cast: the casting notice comes back as the
// cast under way, a hit request is answered with its victims.
class pawn_cast_loopback : public pawn_cast {
 public:
  // Brings up the client's network on top of the offline fixture and connects it to a peer in the
  // same process. From then on the hero's casts go to that peer, and the cast comes back through
  // it instead of the local caster.
  void SetUp() override {
    pawn_cast::SetUp();
    Arvelin::EncryptKeyTable::SetShared(nettest::TestTable());
    // The instance is renewed before its address is taken below, so nm points to the one the test
    // will use.
    VORN::NetworkManager::ResetInstance();
    VORN::RegisterNetPushState();
    nm = &VORN::NetworkManager::inst();
    driver = engine::GameObject::Create("GameMain")->AddComponent<nettest::Driver>();
    nm->Initialize(nullptr, driver);
    // The network moves only while frames run: replies that have arrived reach the game when this
    // pump runs in the early part of a frame. Waiting without ticking would never show an answer.
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { VORN::NetworkManager::inst().Pump(); });
    server.SetResponder([this](vorn::test::FrameServer& s, const vorn::test::ServerFrame& f) {
      // Counts the answers being prepared. The destructor lowers the count on every way out of the
      // responder, and the counter is atomic because Settle reads it from the test's side while an
      // answer may be under way.
      struct Answering {
        std::atomic<int>& n;
        explicit Answering(std::atomic<int>& c) : n(c) { ++n; }
        ~Answering() { --n; }
      } answering{answering_};
      // A number means different things in each direction. From the client 301 is the casting
      // notice and is answered with 302; 300 is the hit request and is answered with 301, the list
      // of victims.
      if (f.pid == 301) {
        auto sent = VORN::NetPacket::Decode<sNetSend_NtfyCastingSkill>(f.payload);
        sNetRecv_NtfyCastingSkillT echo;
        if (sent) echo.CastingSkillInfo = sent->CastingSkillInfo;
        s.Send(302, VORN::NetPacket::EncodeToVector(echo));
      }
      if (f.pid == 300) {
        auto sent = VORN::NetPacket::Decode<sNetSend_CastSkill>(f.payload);
        sNetRecv_NtfyCastSkillT victims;
        victims.Info = std::make_shared<VORN::NetPacket::sNetCastSkillInfoT>();
        if (sent) {
          victims.Info->CastActorId = sent->CastActorId;
          victims.Info->ComboNo = sent->ComboNo;
          victims.Info->ComboUseCnt = sent->ComboUseCnt;
          victims.Info->MotionNo = sent->MotionNo;
          // One victim for each requested target, in the same order and with fixed health and
          // damage, so the ids that reach the client can be traced back to the request.
          for (int32_t id : sent->TargetActorIdList.Items()) {
            auto t = std::make_shared<VORN::NetPacket::sNetTargetInfoT>();
            t->ActorId = id;
            t->Hp = 250;
            t->MaxHp = 1000;
            t->Damage = 50;
            victims.Info->TargetActerList.push_back(t);
          }
        }
        s.Send(301, VORN::NetPacket::EncodeToVector(victims));
      }
    });
    bool done = false, ok = false;
    nm->Connect(VORN::eNetServerType::GAME, "127.0.0.1", server.port(), [&](bool r) {
      done = true;
      ok = r;
    });
    // The parts are evaluated from left to right: ok is read only after the callback has run, and
    // the peer is asked for its client only after a successful connection. A failed assertion in
    // SetUp keeps the test body from running.
    ASSERT_TRUE(nettest::PumpUntil([&] { return done; }, kDt) && ok && server.WaitForClient());
    victims = VORN::EventManager::OnEventAsObservable<VORN::cBattleVictimEvent>(VORN::eEventType::BATTLE_VICTIM)
                  .Subscribe([this](const std::shared_ptr<VORN::cBattleVictimEvent>& e) {
                    if (e && e->_targetData) victimIds.push_back(e->_targetData->ActorId());
                  });
  }
  // The network manager was initialised with a driver that is a component in the engine's world,
  // so it is reset before the base fixture takes that world down.
  void TearDown() override {
    victims.Dispose();
    VORN::NetworkManager::ResetInstance();
    Arvelin::EncryptKeyTable::ResetShared();
    pawn_cast::TearDown();
  }
  // Frames the peer received with this id, in order.
  std::vector<vorn::test::ServerFrame> Sent(uint16_t pid) {
    std::vector<vorn::test::ServerFrame> out;
    for (const auto& f : server.Frames())
      if (f.pid == pid) out.push_back(f);
    return out;
  }
  // Virtual time stands while the loopback works (a frame not yet written,
  // unheard, being answered or not yet read), so on a busy machine an
  // answer is late in real time only, never in the client's time.
  void Settle() {
    // The limit is 10 s of real time on a steady clock, because game time does not move in here. A
    // peer that never answers then makes the test fail rather than hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The counts are read in the order a frame travels: leaving the client, waiting at the peer,
    // being answered, waiting to be read. A frame that moves on between two reads can still be met
    // by a later one; read backwards, it could slip past.
    while ((nm->SendingCount() > 0 || server.Unheard() > 0 || answering_.load() > 0 || server.Untaken() > 0) &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  template <class Done>
  bool Until(Done done, int frames = 600) {
    // The condition is tested before each frame and once more after the last, so a result of the
    // final tick still counts. 600 frames are 10 s of game time. Conditions may record things as
    // they are asked, as the first loopback test does, and rely on being called once per frame.
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Settle();
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // Declared before the server on purpose: members are destroyed in reverse order, so the counter
  // outlives the server whose responder uses it.
  std::atomic<int> answering_{0};
  vorn::test::FrameServer server;
  VORN::NetworkManager* nm = nullptr;
  nettest::Driver* driver = nullptr;
  rx::Disposable victims;
  std::vector<int32_t> victimIds;
};

TEST_F(pawn_cast_loopback, TheCastingNoticeIsEchoedAndTheHitRequestCarriesTheTargetAtTheHitPoint) {
  PlayerPawn* hero = Hero({2, 0, 2});
  VORN::MonsterPawn* slime = Slime(40, {2, 0, 9});
  ASSERT_TRUE(hero && slime);
  ASSERT_TRUE(nm->isConnectToGameServer());
  zone.chainTargetId = 40;
  zone.attackingTarget = true;
  dm->UserAutoHunting().SetValue(true);

  float enteredAt = -1.0f, hitAt = -1.0f;
  // The condition also takes the two time stamps, each once, since it is asked every frame. It is
  // met only when the hit was seen and its request has reached the peer; these can fall in
  // different frames.
  ASSERT_TRUE(Until([&] {
    if (enteredAt < 0.0f && hero->IsPlayingBasicAttackAnimation()) enteredAt = engine::Time::time();
    if (enteredAt >= 0.0f && hitAt < 0.0f && hero->AtkAnimComboNo() == 2) hitAt = engine::Time::time();
    return hitAt >= 0.0f && !Sent(300).empty();
  }));
  const auto notices = Sent(301);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(casts.size(), 1u) << "a game server: the cast comes back from it alone, nothing local";
  // Checks that the pointers exist before following them, as a field left out of the packet
  // decodes to null. The same guard stands before the other decoded packets whose nested fields
  // are read.
  auto notice = VORN::NetPacket::Decode<sNetSend_NtfyCastingSkill>(notices[0].payload);
  ASSERT_TRUE(notice && notice->CastingSkillInfo && notice->CastingSkillInfo->StartPos);
  const auto& info = *notice->CastingSkillInfo;
  EXPECT_EQ(info.SkillIdx, kBasic);
  EXPECT_EQ(info.SkillLevel, 1);
  EXPECT_EQ(info.CastActorId, 61);
  EXPECT_EQ(info.MotionNo, 1);
  EXPECT_EQ(info.ComboNo, 1);
  EXPECT_EQ(info.ComboUseCnt, 1);
  EXPECT_EQ(info.TargetActorId, 40);
  EXPECT_EQ(info.CharUid, 9061u);
  EXPECT_EQ(info.TableIdx, hero->TableIndex());
  EXPECT_NEAR(info.EndPos->Z, 9.0f, 1e-3f) << "an enemy skill ends at the target";
  // The tolerance is wider than for the target because the hero walked here, while the monster has
  // not moved from where it was put.
  EXPECT_NEAR(info.StartPos->X, 2.0f, 0.05f);
  ASSERT_FALSE(castTimes.empty());

  const auto hits = Sent(300);
  ASSERT_EQ(hits.size(), 1u);
  auto hit = VORN::NetPacket::Decode<sNetSend_CastSkill>(hits[0].payload);
  ASSERT_TRUE(hit && hit->CastSkillPos);
  EXPECT_EQ(hit->CastActorId, 61);
  EXPECT_EQ(hit->SkillIdx, kBasic);
  EXPECT_EQ(hit->ComboNo, 1);
  EXPECT_EQ(hit->ComboUseCnt, 1);
  EXPECT_EQ(hit->MotionNo, 1);
  EXPECT_EQ(hit->TargetActorIdList.Items(), (std::vector<int32_t>{40}));
  EXPECT_NEAR(hit->CastSkillPos->Z, 9.0f, 1e-3f);
  // Virtual times: the echo turns the hero (0.2 s), the clip's hit at 0.3 s.
  EXPECT_GE(enteredAt - castTimes.front(), 0.2f - 1.5f / 60.0f);
  EXPECT_NEAR(hitAt - enteredAt, 0.3f, 1.5f / 60.0f);
  // The victim push reaches the client state.
  ASSERT_TRUE(Until([&] { return !victimIds.empty(); }));
  EXPECT_EQ(victimIds.front(), 40);
}

// Sends three casts without a frame between them. If the packet or its positions were shared
// between sends and written late, the notices would show the values of the last cast three times.
TEST_F(pawn_cast_loopback, CastsInARowEachSendTheirOwnPlacesAndHoldTheTreeUnderThePawnsKey) {
  PlayerPawn* hero = Hero({2, 0, 2});
  ASSERT_NE(hero, nullptr);
  hero->BehaviorTree()->DisableBehavior();
  // This local list hides the fixture's recorder of the same name, so casts below means the places
  // sent, not the casts received. The levels and places differ from row to row, and the last row
  // has equal start and end.
  const struct {
    int16_t level;
    engine::Vector3 start, end;
  } casts[] = {{1, {2, 0, 2}, {2, 0, 9}}, {2, {3, 0, 4}, {5, 0, 6}}, {1, {-1, 0, 7}, {-1, 0, 7}}};
  for (const auto& c : casts) hero->SendPkt_CastingSkill(kBasic, c.level, c.start, c.end);
  // The lock's check waits under the key a rebinding cancels.
  EXPECT_TRUE(hero->IsTreeLock());
  // The key is the object's name followed by the pawn id, here 61. It has to stay the same as the
  // one used when the pawn is bound again, or a check left over from an earlier use would not be
  // cancelled.
  EXPECT_TRUE(VORN::UpdateManager::HasDelayCall(hero->gameObject()->name() + "_61"));
  ASSERT_TRUE(Until([&] { return Sent(301).size() >= std::size(casts); }));
  const auto notices = Sent(301);
  ASSERT_EQ(notices.size(), std::size(casts));
  for (size_t i = 0; i < notices.size(); ++i) {
    SCOPED_TRACE(i);
    auto notice = VORN::NetPacket::Decode<sNetSend_NtfyCastingSkill>(notices[i].payload);
    ASSERT_TRUE(notice && notice->CastingSkillInfo && notice->CastingSkillInfo->StartPos &&
                notice->CastingSkillInfo->EndPos);
    const auto& info = *notice->CastingSkillInfo;
    EXPECT_EQ(info.SkillLevel, casts[i].level);
    EXPECT_EQ(info.CastActorId, 61);
    EXPECT_FLOAT_EQ(info.StartPos->X, casts[i].start.x);
    EXPECT_FLOAT_EQ(info.StartPos->Z, casts[i].start.z);
    EXPECT_FLOAT_EQ(info.EndPos->X, casts[i].end.x);
    EXPECT_FLOAT_EQ(info.EndPos->Z, casts[i].end.z);
  }
}

TEST_F(pawn_cast_loopback, AComboOverflowSplitsAndAStaleBasicIndexIsReplacedByTheStances) {
  PlayerPawn* hero = Hero({2, 0, 2});
  ASSERT_NE(hero, nullptr);
  hero->BehaviorTree()->DisableBehavior();
  const std::vector<int32_t> ids{40, 41};
  // Max 4, combo 3, uses 2: (3, 1) then (4, 1); the next combo is 4.
  hero->SendPkt_CastSkill(kSkill, 1, 1, 3, 2, {1, 0, 2}, ids);
  // Combo 3 with 2 uses would reach past the maximum of 4, so it goes out as two requests with one
  // use each. The number the hero keeps is then 4, not 5.
  EXPECT_EQ(hero->AtkAnimComboNo(), 4);
  // Uses 2 within the max: one request.
  hero->SendPkt_CastSkill(kSkill, 1, 1, 1, 2, {1, 0, 2}, ids);
  // Combo 1 with 2 uses stays within 4, so it is sent whole and the next combo is 1 + 2 = 3.
  EXPECT_EQ(hero->AtkAnimComboNo(), 3);
  // A basic attack under another index goes as the stance's.
  pawntest::TableRows(VORN::TableManager::skillBasicTable(), nlohmann::json::parse(R"([
      {"SKILL_INDEX": 7001, "SKILL_ATTACK_TYPE": "NORMAL"}, {"SKILL_INDEX": 7002, "SKILL_ATTACK_TYPE": "SKILL",
       "COMBO_MAX_COUNT": 4}, {"SKILL_INDEX": 7009, "SKILL_ATTACK_TYPE": "NORMAL"}])"));
  // The replaced rows make 7009 a NORMAL attack that the stance does not own. The request is
  // therefore expected to carry 7001, the stance's own index, as the last row of the expected list
  // shows.
  hero->SendPkt_CastSkill(7009, 1, 1, 1, 1, {1, 0, 2}, ids);
  EXPECT_EQ(hero->BasicAttackSkillIndex(), kBasic);
  // No target, nothing sent.
  hero->SendPkt_CastSkill(kSkill, 1, 1, 1, 1, {1, 0, 2}, {});
  ASSERT_TRUE(Until([&] { return Sent(300).size() >= 4; }));
  // Gives a fifth request time to arrive. Without these frames the exact count below could pass
  // merely because the one for the empty target list was still on its way.
  Tick(5);
  struct Row {
    int64_t skill;
    int16_t combo, uses;
  };
  const Row expected[] = {{kSkill, 3, 1}, {kSkill, 4, 1}, {kSkill, 1, 2}, {kBasic, 1, 1}};
  const auto hits = Sent(300);
  ASSERT_EQ(hits.size(), 4u);
  for (size_t i = 0; i < hits.size(); ++i) {
    SCOPED_TRACE(i);
    auto h = VORN::NetPacket::Decode<sNetSend_CastSkill>(hits[i].payload);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->SkillIdx, expected[i].skill);
    EXPECT_EQ(h->ComboNo, expected[i].combo);
    EXPECT_EQ(h->ComboUseCnt, expected[i].uses);
    // Both halves of the split request name the full list of targets; the split divides the uses,
    // not the victims.
    EXPECT_EQ(h->TargetActorIdList.Items(), ids);
  }
}

// The lists and the position of one hit are kept for the next: a longer list
// before a shorter one, or a place sent before, never leaks into a request.
TEST_F(pawn_cast_loopback, HitsInARowEachSendOnlyTheirOwnTargetsAndPlace) {
  PlayerPawn* hero = Hero({2, 0, 2});
  ASSERT_NE(hero, nullptr);
  hero->BehaviorTree()->DisableBehavior();
  // The rows are ordered to bring out leftovers: three targets before one, a position of zeros
  // after one with values, and at the end a height other than 0, which an earlier request never
  // had.
  const struct {
    std::vector<int32_t> targets;
    engine::Vector3 pos;
  } hits[] = {{{40, 41, 42}, {1, 0, 2}}, {{43}, {-3, 0, 5}}, {{44, 45}, {0, 0, 0}}, {{40}, {7, 1, -2}}};
  for (const auto& h : hits) hero->SendPkt_CastSkill(kBasic, 1, 1, 1, 1, h.pos, h.targets);
  ASSERT_TRUE(Until([&] { return Sent(300).size() >= std::size(hits); }));
  const auto sent = Sent(300);
  ASSERT_EQ(sent.size(), std::size(hits));
  for (size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    auto h = VORN::NetPacket::Decode<sNetSend_CastSkill>(sent[i].payload);
    ASSERT_TRUE(h && h->CastSkillPos);
    EXPECT_EQ(h->TargetActorIdList.Items(), hits[i].targets);
    EXPECT_FLOAT_EQ(h->CastSkillPos->X, hits[i].pos.x);
    EXPECT_FLOAT_EQ(h->CastSkillPos->Y, hits[i].pos.y);
    EXPECT_FLOAT_EQ(h->CastSkillPos->Z, hits[i].pos.z);
  }
}

}  // namespace

// ---- The own party's tasks on their own, each as a one-task tree.

namespace {

// Runs single tasks of the hero tree on the offline fixture, so a task's effect can be seen
// without the branches that normally decide whether it runs.
class pawn_user_tasks : public pawn_cast {
 public:
  // Runs `task` once on the hero (a tree of that task alone).
  void RunTask(PlayerPawn* hero, const std::string& task) {
    // The raw string is closed right after the opening quote of the type and opened again behind
    // the task's name. Both shared variables are declared and bound, because the tasks read the
    // pawn and its data through them.
    const std::string json = R"({"variables": [{"name": "_pawn", "type": "SharePawnControl"},
                                                {"name": "_data", "type": "ShareBaseData"}],
        "root": {"type": ")" + task + R"(", "fields": {"_pawn": {"var": "_pawn"}, "_data": {"var": "_data"}}}})";
    std::string error;
    auto tree = engine::behavior::ExternalBehavior::Parse(task, json, &error);
    ASSERT_TRUE(tree) << error;
    auto* bt = hero->BehaviorTree();
    // The tree stays on the hero after the call, though switched off. A test that wants the full
    // hero tree afterwards has to set it again. Between enabling and disabling lies exactly one
    // frame.
    bt->SetExternalBehavior(tree);
    bt->EnableBehavior();
    Tick();
    bt->DisableBehavior();
  }
  // A second hero in slot 1 with uid 9062 and pawn id 62. Its record is a local one, so the
  // fixture's record still belongs to the leader. Its tree is off from the start, which leaves
  // RunTask as the one thing that makes it decide.
  PlayerPawn* Follower(const Vector3& at) {
    auto r = std::make_shared<VORN::cUserPawnData>(9062, 62, 100, 500);
    r->SetHpMax(1000);
    r->SetPosition(at);
    dm->SetUserPawnData(1, r);
    auto* pawn = RentNow<PlayerPawn>(100);
    if (!pawn) return nullptr;
    zone.SetUserPawn(1, pawn);
    pawn->InitPawn(r, nullptr);
    pawn->BehaviorTree()->DisableBehavior();
    return pawn;
  }
};

TEST_F(pawn_user_tasks, APadMovesTheLeaderOutOfIdleButNotAFollower) {
  PlayerPawn* leader = Hero({2, 0, 2});
  PlayerPawn* follower = Follower({4, 0, 2});
  ASSERT_TRUE(leader && follower);
  leader->BehaviorTree()->DisableBehavior();
  // Both heroes get the same state and the same input, so the different outcome comes from their
  // place in the party alone.
  for (PlayerPawn* p : {leader, follower}) {
    p->SetState(ePawnState::STATE_IDLE);
    p->SetIsInputMoving(true);
    RunTask(p, "User_Behavior_Idle");
  }
  EXPECT_EQ(leader->CurState(), ePawnState::STATE_MOVE);
  EXPECT_EQ(follower->CurState(), ePawnState::STATE_IDLE);
  // With a target in sight and auto hunting, idle turns to battle (once the
  // leader stands: followers of a walking leader gather to it).
  follower->SetIsInputMoving(false);
  leader->SetIsInputMoving(false);
  // The first part left the leader in the moving state, so it is put back to idle as well as
  // taking its input away.
  leader->SetState(ePawnState::STATE_IDLE);
  zone.attackingTarget = true;
  dm->UserAutoHunting().SetValue(true);
  RunTask(follower, "User_Behavior_Idle");
  EXPECT_EQ(follower->CurState(), ePawnState::STATE_BATTLE);
}

TEST_F(pawn_user_tasks, TheHoldingModesReturnToTheSavedPointAndStopWithinAFifth) {
  PlayerPawn* leader = Hero({2, 0, 2});
  ASSERT_NE(leader, nullptr);
  leader->BehaviorTree()->DisableBehavior();
  dm->UserAutoHunting().SetValue(true);
  zone.selectMode.SetValue(VORN::eTeamSelectMode::ALL_SELECT_HOLDING);
  // The first tick that needs it saves where the leader stands.
  RunTask(leader, "User_Behavior_HoldingAutoHunt");
  // The hero stands where it was placed, so the saved point is x 2 and its distance from it is 0.
  // A destination of zero length stands for none being set.
  EXPECT_NEAR(leader->HoldingHuntStartPos().x, 2.0f, 1e-4f);
  EXPECT_EQ(leader->DestinationPosition().sqrMagnitude(), 0.0f) << "within 0.2: no move";
  // Away from it, the leader walks back.
  leader->CachedTransform()->SetPosition({6, 0, 2});
  RunTask(leader, "User_Behavior_HoldingAutoHunt");
  EXPECT_NEAR(leader->DestinationPosition().x, 2.0f, 1e-4f);
  // At x 6 the leader is 4 m from the saved point, far beyond 0.2, so the task sets the point as
  // destination and already moves within its one frame.
  EXPECT_LT(leader->CachedTransform()->position().x, 6.0f) << "one step taken";
  // Another mode holds nothing.
  leader->ClearDesination();
  zone.selectMode.SetValue(VORN::eTeamSelectMode::SINGLE_SELECT);
  RunTask(leader, "User_Behavior_HoldingAutoHunt");
  EXPECT_EQ(leader->DestinationPosition().sqrMagnitude(), 0.0f);
}

TEST_F(pawn_user_tasks, AResurrectionWithNobodyDeadIsDroppedAndTheLockHoldsTheTree) {
  PlayerPawn* hero = Hero({2, 0, 2});
  ASSERT_NE(hero, nullptr);
  pawntest::TableRows(VORN::TableManager::skillAbilityTable(), nlohmann::json::parse(R"([
      {"SKILL_ABILITY_INDEX": 8901, "ABILITY_CODE": "Raise", "ABILITY_TYPE": "RESURRECT_RATE"}])"));
  hero->BehaviorTree()->DisableBehavior();
  hero->ApplyUseSkill(VORN::cSkillData(kArea, 1));  // its ability now raises the dead
  // Makes sure that there is a skill to drop; otherwise the check after the task would pass
  // without showing anything.
  ASSERT_TRUE(hero->HasCurUseSkill());
  RunTask(hero, "User_Behavior_SkillTargetSearch");
  EXPECT_FALSE(hero->HasCurUseSkill()) << "no own hero and no party member is dead";

  // The hero tree under a lock runs nothing of the idle branch.
  ASSERT_NE(Slime(43, {2, 0, 9}), nullptr);
  zone.chainTargetId = 43;
  hero->SetState(ePawnState::STATE_IDLE);
  hero->SetIsTreeLock(true);
  zone.attackingTarget = true;
  dm->UserAutoHunting().SetValue(true);
  auto* bt = hero->BehaviorTree();
  // RunTask has left its one-task tree on the hero, so the full tree is put back before the lock
  // is tested.
  bt->SetExternalBehavior(factory->GetPawnBehaviorTree("VORN_BehaviorTree_User"));
  bt->EnableBehavior();
  Tick(5);
  // Target, hunting and idle state are all set for a fight, so the lock is the only thing holding
  // the hero for these 5 frames. Releasing it, with nothing else changed, turns it to battle
  // within 2.
  EXPECT_EQ(hero->CurState(), ePawnState::STATE_IDLE) << "held";
  hero->SetIsTreeLock(false);
  Tick(2);
  EXPECT_EQ(hero->CurState(), ePawnState::STATE_BATTLE) << "the idle decision sees the target";
}

// A gather objective on gadgets of one index, cleared or not.
class CastTestGatherGoal final : public VORN::IDoingGatherQuest {
 public:
  explicit CastTestGatherGoal(int64_t index) : index_(index) {}
  bool IsTarget(const VORN::tbl::cMonsterBasicTable_Record&) const override { return false; }
  bool IsTarget(const VORN::tbl::cGadgetBasicTable_Record&) const override { return true; }
  bool IsClear() const override { return clear; }
  VORN::eQuestDoningTargetType GetTargetType() const override {
    return VORN::eQuestDoningTargetType::GADGET_OBJECT;
  }
  int64_t GetTargetIndex() const override { return index_; }
  bool clear = false;

 private:
  int64_t index_;
};

TEST_F(pawn_user_tasks, AnAutoHuntingLeaderGoesToGatherItsQuestsGadgetBeforeFighting) {
  PlayerPawn* leader = Hero({2, 0, 2});
  PlayerPawn* follower = Follower({4, 0, 2});
  ASSERT_TRUE(leader && follower);
  leader->BehaviorTree()->DisableBehavior();
  auto quest = VORN::cQuestData::Create(std::make_shared<VORN::tbl::cQuestBasicTable_Record>());
  auto goal = std::make_shared<CastTestGatherGoal>(3001);
  quest->DoingGatherQuests.push_back(goal);
  dm->QuestDatas().TargetQuestData = quest;
  // The fixture's record is the leader's, as Follower() keeps its own record to itself.
  dm->SetLeaderUid(record->CharUid());
  VORN::GadgetPawn* herb = zone.gadgets->Rent<VORN::GatherGadgetPawn>(3001);
  ASSERT_NE(herb, nullptr);
  herb->transform()->SetPosition({8, 0, 2});
  zone.nearGadget = herb;
  zone.attackingTarget = true;
  dm->UserAutoHunting().SetValue(true);

  RunTask(leader, "User_Behavior_Idle");
  // The zone keeps the index it was asked for, which shows that the objective's 3001 reached the
  // search and not just that some gadget was returned.
  EXPECT_EQ(zone.nearGadgetAsked, 3001);
  EXPECT_EQ(leader->CurState(), ePawnState::STATE_GATHER) << "the gadget before the monsters";
  EXPECT_EQ(leader->InteractionGadget(), herb);
  EXPECT_NEAR(leader->DestinationPosition().x, 8.0f, 1e-3f);
  // A follower fights; so does the leader once the objective is met, or
  // when no gadget of it is near.
  RunTask(follower, "User_Behavior_Idle");
  EXPECT_EQ(follower->CurState(), ePawnState::STATE_BATTLE);
  // Each pass takes away one condition and keeps the other: first the objective is met while the
  // herb is still near, then it is open again with no herb. Either one alone has to send the
  // leader to battle with no gadget set.
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c == 0 ? "cleared" : "none near");
    leader->SetInteractionGadget(nullptr);
    leader->SetState(ePawnState::STATE_IDLE);
    goal->clear = c == 0;
    zone.nearGadget = c == 0 ? herb : nullptr;
    RunTask(leader, "User_Behavior_Idle");
    EXPECT_EQ(leader->CurState(), ePawnState::STATE_BATTLE);
    EXPECT_EQ(leader->InteractionGadget(), nullptr);
  }
  // The quest holds this test's own objective, so it is removed from the data manager before the
  // test ends.
  dm->QuestDatas().TargetQuestData = nullptr;
}

TEST_F(pawn_user_tasks, ARevivedHeroPlaysItsRevivalShownAndAReservedStanceIsSentOnce) {
  PlayerPawn* hero = Hero({2, 0, 2});
  ASSERT_NE(hero, nullptr);
  hero->BehaviorTree()->DisableBehavior();
  // The model is hidden first, so that being shown afterwards can only come from the task.
  hero->Model()->HideRenderer();
  hero->SetIsPlayReviveAnim(true);
  RunTask(hero, "User_Behavior_CheckPlayReviveAnimation");
  // Playing the revival uses up the flag. The second run, after the animation was set to NONE,
  // would show REVIVE again if the flag were still standing.
  EXPECT_FALSE(hero->IsPlayReviveAnim());
  EXPECT_EQ(hero->CurAnimationType(), VORN::eCharacterAnimation::REVIVE);
  EXPECT_TRUE(hero->Model()->IsShowRenderer());
  // Without the flag nothing is played again.
  hero->PlayAnimation(VORN::eCharacterAnimation::NONE, 0, 0, false);
  RunTask(hero, "User_Behavior_CheckPlayReviveAnimation");
  EXPECT_EQ(hero->CurAnimationType(), VORN::eCharacterAnimation::NONE);

  std::vector<int64_t> changes;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cPawnChangeStance>(
                 VORN::eEventType::COMMON_CHARACTER_CHANGE_STANCE)
                 .Subscribe([&changes](const std::shared_ptr<VORN::cPawnChangeStance>& e) {
                   // An event without a stance record is noted as -1, so it shows up as a wrong
                   // entry instead of reading through a null pointer.
                   changes.push_back(e->_stanceBasicTableRecord ? e->_stanceBasicTableRecord->STANCE_INDEX : -1);
                 });
  RunTask(hero, "User_Behavior_SetChangeReservationStance");
  EXPECT_TRUE(changes.empty()) << "nothing reserved";
  record->SetChangeStanceIndexReservation(10);
  RunTask(hero, "User_Behavior_SetChangeReservationStance");
  RunTask(hero, "User_Behavior_SetChangeReservationStance");
  sub.Dispose();
  // Sending clears the reservation, which is why the second of the two runs adds no further change
  // to the list.
  EXPECT_FALSE(record->HasReservationStanceChange());
  EXPECT_EQ(changes, std::vector<int64_t>{10}) << "offline the state applies it at once";
}

// The message panel the attacked-by-a-player notice opens.
class CastTestPopups final : public VORN::PopupServices {
 public:
  void OpenMessagePanel(const std::string& text, std::optional<bool>) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

TEST_F(pawn_user_tasks, AHitHeroNotesItsAttackerOnceAndCountersOnlyWithinTheHuntRange) {
  PlayerPawn* hero = Hero({2, 0, 2});
  ASSERT_NE(hero, nullptr);
  hero->BehaviorTree()->DisableBehavior();
  ASSERT_NE(Slime(40, {3, 0, 2}), nullptr);
  ASSERT_NE(Slime(41, {30, 0, 2}), nullptr);
  std::vector<int32_t> radar;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cCommonRadarHit>(VORN::eEventType::COMMON_RADAR_HIT)
                 .Subscribe([&radar](const std::shared_ptr<VORN::cCommonRadarHit>& e) { radar.push_back(e->_pawnId); });
  // Builds a damage result against pawn 61 in which just the attacker and the damage vary, so one
  // helper serves monsters and the rival player alike.
  auto hit = [](int32_t attacker, int32_t damage) {
    using R = VORN::eNetAttackResultType;
    return std::make_shared<VORN::cTargetData>(static_cast<int32_t>(R::DAMAGE), attacker, 61, nullptr, 900, damage, 0,
                                               std::vector<int64_t>{}, 0, Vector3{},
                                               std::span<const VORN::sBuffData>{}, true, int16_t{1}, int16_t{1});
  };
  // Limits the hunt range to x 10. The monster at x 3 is inside it and the one at x 30 outside,
  // although both hit the hero in the same way.
  zone.huntRangeMaxX = 10.0f;
  hero->SetIsFightMode(false);
  hero->AttackHit(hit(40, 50), true);
  hero->AttackHit(hit(40, 50), true);
  hero->AttackHit(hit(41, 50), true);
  sub.Dispose();
  EXPECT_EQ(radar, (std::vector<int32_t>{40, 40, 41}));
  // Three lists with three rules: the radar gets each hit, the attackers' list each monster once,
  // and the counter-attack list each hit that comes from within the range, so monster 40 is in it
  // twice and 41 not at all.
  EXPECT_EQ(zone.attackMeMonsters, (std::vector<int32_t>{40, 41})) << "each once";
  EXPECT_EQ(zone.hitMe, (std::vector<std::pair<int32_t, int32_t>>{{61, 40}, {61, 40}}))
      << "the one beyond the hunt range is no counter-attack candidate";
  EXPECT_TRUE(hero->IsFightMode());
  EXPECT_EQ(hero->FightTime(), 0.0f);
  // Walking heroes note no candidate.
  hero->SetState(ePawnState::STATE_MOVE);
  hero->AttackHit(hit(40, 50), true);
  // Still the two entries from before: the hit came from monster 40, well within the range, so
  // only the moving state can have kept it out.
  EXPECT_EQ(zone.hitMe.size(), 2u);

  // Another player's hero: its family is noted once, and with the option on
  // the notice opens at most once per cool time of game time.
  hero->SetState(ePawnState::STATE_IDLE);
  auto other = Other(77);
  auto* rival = RentNow<PlayerPawn>(100);
  ASSERT_NE(rival, nullptr);
  rival->InitPawn(other, nullptr);
  zone.AddOtherPawn(77, rival);
  auto popups = std::make_shared<CastTestPopups>();
  VORN::Utils::SetPopupServices(popups);
  // Reads the fixture's system values again and adds one key, so the rows handed over still hold
  // the values the other code looks up.
  auto values = nlohmann::json::parse(pawntest::ReadFixture("tables.json"))["systemValueTable"];
  values.push_back({{"SYSTEMVALUEKEY", "PVP_NOTIFICATION_COOL_TIME"}, {"TYPE", "FLOAT"}, {"VALUE", 10}});
  pawntest::TableRows(VORN::TableManager::systemValueTable(), values);
  dm->OptionData().SetConfigDataCategory(
      VORN::eOptionCategory::NOTIFY, static_cast<int32_t>(VORN::eOptionNotification::NOTIFICATION_PLAYER_ATTACKED_ON));
  // Starts the list empty, so that the single entry expected below comes from the two hits that
  // follow.
  dm->AttackMeUserUidList().clear();
  hero->AttackHit(hit(77, 20), true);
  // 60 frames are 1 s of game time, well inside the cool time of 10, so the second hit must not
  // open another notice.
  Tick(60);  // 1 s
  hero->AttackHit(hit(77, 20), true);
  // The service is set globally and is taken out again before the checks, so it does not stay
  // behind for other tests. The local pointer keeps the collected texts alive for the check.
  VORN::Utils::SetPopupServices(nullptr);
  EXPECT_EQ(dm->AttackMeUserUidList(), std::vector<uint64_t>{other->FamilyUid()});
  EXPECT_EQ(popups->texts.size(), 1u) << "the second hit came within the cool time";
  EXPECT_EQ(zone.attackMeMonsters.size(), 2u) << "a player is no monster";
}

}  // namespace
