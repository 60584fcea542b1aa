// A hero's casting and its tree: the hero tree's shape, the casting notice
// offline and its local appear, the tree lock and its time-outs, the range
// test's wall gating, the cool-downs, and an auto-hunting hero that finds
// its target, casts, and hits at the clip's hit point.
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AnimatorController.h"
#include "engine/NavMeshAgent.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/behavior/BehaviorTree.h"
#include "pawns/behaviour/UserTasks.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/CooltimeManager.h"
#include "shell/events/EventRecords.h"
#include "state/LocalSkillCaster.h"
#include "state/cSkillData.h"
#include "state/cUserPawnData.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tests/navmesh/NavTestSupport.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using engine::Vector3;
using VORN::ePawnState;
using VORN::PlayerPawn;

constexpr int64_t kBasic = 7001, kSkill = 7002, kArea = 7003;

class pawn_cast : public pawntest::PawnTest {
 public:
  void SetUp() override {
    PawnTest::SetUp();
    navtest::PlaceMesh("flat");
    const std::string controller = VORN::AssetManager::AnimatorControllerName(1000, 10);
    engine::AnimatorOverrideController::RegisterJson(controller,
                                                     pawntest::ReadFixture("controllers/PC_Knight_OverrideController.json"));
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    pawntest::TableRows(VORN::TableManager::stanceBasicTable(), nlohmann::json::parse(R"([
        {"STANCE_INDEX": 10, "STANCE_CODE": "Sword", "SKILL_INDEX": 7001, "ATTACK_RANGE": 2.0,
         "SKILL_INDEX_01": 7002, "SKILL_INDEX_02": 7003}])"));
    pawntest::TableRows(VORN::TableManager::skillBasicTable(), nlohmann::json::parse(R"([
        {"SKILL_INDEX": 7001, "SKILL_CODE": "Slash", "SKILL_ATTACK_TYPE": "NORMAL", "TARGET_OBJECT_TYPE": "ENEMY",
         "SKILL_USE_TARGET_TYPE": "ENEMY"},
        {"SKILL_INDEX": 7002, "SKILL_CODE": "Whirl", "SKILL_ATTACK_TYPE": "SKILL", "TARGET_OBJECT_TYPE": "ENEMY",
         "SKILL_USE_TARGET_TYPE": "ENEMY", "COMBO_MAX_COUNT": 4, "COOL_TIME": 10000, "CASTING_TIME": 1000},
        {"SKILL_INDEX": 7003, "SKILL_CODE": "Quake", "SKILL_ATTACK_TYPE": "SKILL", "TARGET_OBJECT_TYPE": "ENEMY",
         "SKILL_USE_TARGET_TYPE": "ENEMY"}])"));
    pawntest::TableRows(VORN::TableManager::skillLevelTable(), nlohmann::json::parse(R"([
        {"SKILL_INDEX": 7001, "SKILL_LEVEL_INDEX": 1},
        {"SKILL_INDEX": 7002, "SKILL_LEVEL_INDEX": 1, "SKILL_USE_DISTANCE": 2.0},
        {"SKILL_INDEX": 7003, "SKILL_LEVEL_INDEX": 1, "SKILL_USE_DISTANCE": 6.0, "SKILL_ABILITYVALUE_INDEX_01": 7901}])"));
    pawntest::TableRows(VORN::TableManager::skillAbilityValueTable(), nlohmann::json::parse(R"([
        {"SKILL_ABILITYVALUE_INDEX": 7901, "SKILL_ABILITY_INDEX": 8901, "SKILL_TARGET_TYPE": "ENEMY"}])"));
    pawntest::TableRows(VORN::TableManager::skillAbilityTable(), nlohmann::json::parse(R"([
        {"SKILL_ABILITY_INDEX": 8901, "ABILITY_CODE": "Quake", "ABILITY_TYPE": "KNOCKBACK",
         "ABILITY_RANGE_TYPE": "AREA"}])"));
    pawntest::TableRows(VORN::TableManager::monsterBasicTable(), nlohmann::json::parse(R"([
        {"MONSTER_INDEX": 500, "MONSTER_CODE": "Slime", "MONSTER_TYPE": "MONSTER", "COLLISION_CIRCLE": 0.5}])"));
    VORN::LocalSkillCaster::ResetForTests();
  }
  void TearDown() override {
    PlayerPawn::SetTreeLockLimitSec(5.0f);
    engine::Physics::ResetHooks();
    PawnTest::TearDown();
  }
  // The leader of the own party with the sword stance, its controller loaded.
  PlayerPawn* Hero(const Vector3& at) {
    record = std::make_shared<VORN::cUserPawnData>(9061, 61, 100, 500);
    record->SetHpMax(1000);
    record->SetPosition(at);
    record->SetupStanceIndex(10);
    record->SetClothesCostumeIndex(1000);
    record->SetWeaponCostumeIndex(0);
    record->SetTotalSpeedsForTests(3.0f, 1.0f, 1000.0f);
    dm->SetUserPawnData(0, record);
    auto* pawn = RentNow<PlayerPawn>(100);
    if (!pawn) return nullptr;
    pawn->gameObject()->AddComponent<engine::NavMeshAgent>();
    zone.SetUserPawn(0, pawn);
    pawn->InitPawn(record, nullptr);
    for (int i = 0; i < 30 && pawn->IsWaitForStanceChange(); ++i) Tick();
    return pawn;
  }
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
  void Echo(PlayerPawn* hero, int64_t skill, int16_t motion, int32_t target) {
    VORN::cBattleCastingSkillEvent e;
    e._castPawnId = hero->PawnId();
    e._skillIdx = skill;
    e._startSkillPos = hero->CachedTransform()->position();
    e._startSkillDir = hero->CachedTransform()->eulerAngles().y;
    e._endSkillPos = e._startSkillPos;
    e._motionNo = motion;
    e._comboNo = e._comboUseCount = 1;
    e._targetPawnId = target;
    hero->PlayBattleCastingSkill(e);
  }
  std::shared_ptr<VORN::cUserPawnData> record;
};

TEST_F(pawn_cast, TheHeroTreeHasItsBranchesInOrder) {
  auto tree = factory->GetPawnBehaviorTree("VORN_BehaviorTree_User");
  ASSERT_TRUE(tree);
  const std::string outline = pawntest::TreeOutline(*tree);
  // The first task of each state's branch, in the root's order.
  std::vector<std::string> roots;
  const auto& nodes = tree->nodes();
  for (const auto& n : nodes) {
    if (n.depth != 2) continue;
    const auto& first = n.childCount ? nodes[static_cast<size_t>(tree->children()[static_cast<size_t>(n.firstChild)])]
                                     : n;
    std::string line = first.type->name;
    for (int f = first.firstField; f < first.firstField + first.fieldCount; ++f) {
      const auto& a = tree->assignments()[static_cast<size_t>(f)];
      if (a.field->name == "_pawnState")
        for (const auto& [name, v] : a.field->enumerators)
          if (v == a.value.i) line += " " + name;
    }
    roots.push_back(line);
  }
  EXPECT_EQ(roots, (std::vector<std::string>{
                       "Common_Behavior_IsMatchState STATE_DEAD", "Common_Behavior_IsMatchState STATE_MEZ",
                       "User_Behavior_IsTreeLock", "User_Behavior_IsStanceChanging",
                       "Common_Behavior_IsMatchState STATE_IDLE", "Common_Behavior_IsMatchState STATE_MOVE",
                       "Common_Behavior_IsMatchState STATE_BATTLE"}));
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

TEST_F(pawn_cast, AnAutoHuntingHeroWalksToItsTargetCastsAndHitsAtTheClipsHitPoint) {
  PlayerPawn* hero = Hero({2, 0, 2});
  VORN::MonsterPawn* slime = Slime(40, {2, 0, 9});
  ASSERT_TRUE(hero && slime);
  ASSERT_EQ(hero->BehaviorTree()->externalBehavior()->name(), "VORN_BehaviorTree_User");
  zone.chainTargetId = 40;
  zone.attackingTarget = true;
  dm->UserAutoHunting().SetValue(true);
  // Idle sees a target, battle picks the basic attack and walks.
  int frames = 0;
  while (VORN::LocalSkillCaster::RecordedCasts().empty() && frames < 400) {
    Tick();
    ++frames;
  }
  ASSERT_EQ(VORN::LocalSkillCaster::RecordedCasts().size(), 1u) << "no game server: the local caster";
  const auto cast = VORN::LocalSkillCaster::RecordedCasts().front();
  EXPECT_EQ(cast.castPawnId, 61);
  EXPECT_EQ(cast.skillIndex, kBasic);
  EXPECT_EQ(cast.targetActorId, 40);
  EXPECT_EQ(cast.motionNo, 1);
  // It stopped within the basic range (2 plus both circles) of the target.
  const float d = Vector3::Distance(hero->CachedTransform()->position(), slime->CachedTransform()->position());
  EXPECT_LE(d, 2.5f + 0.3f);
  EXPECT_GT(d, 1.0f);
  EXPECT_GT(frames, 60) << "it walked";
  EXPECT_EQ(hero->InteractionTarget(), slime);
  EXPECT_TRUE(hero->IsTreeLock());
  // The tree holds while the lock is on.
  Tick(20);
  EXPECT_EQ(VORN::LocalSkillCaster::RecordedCasts().size(), 1u);

  // The echo: the hero turns, plays the first attack, and at the clip's hit
  // point searches and sends (the combo number goes on).
  Echo(hero, kBasic, 1, 40);
  float enteredAt = -1.0f, hitAt = -1.0f;
  for (int i = 0; i < 120 && hitAt < 0.0f; ++i) {
    Tick();
    if (enteredAt < 0.0f && hero->IsPlayingBasicAttackAnimation()) enteredAt = engine::Time::time();
    if (hero->AtkAnimComboNo() == 2) hitAt = engine::Time::time();
  }
  ASSERT_GE(enteredAt, 0.0f);
  ASSERT_GE(hitAt, 0.0f);
  // The Knight's first attack clip is 0.7 s with its hit at 0.3 s.
  EXPECT_NEAR(hero->GetAnimationFirstHitEventSec("Attack_01_01"), 0.3f, 1e-5f);
  EXPECT_NEAR(hitAt - enteredAt, 0.3f, 1.5f / 60.0f);
  // Leaving the attack frees the tree and moves the chain to motion 2.
  for (int i = 0; i < 90 && hero->IsTreeLock(); ++i) Tick();
  EXPECT_FALSE(hero->IsTreeLock());
  EXPECT_EQ(hero->AtkAnimMotionNo(), 2);
}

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
  ASSERT_EQ(VORN::LocalSkillCaster::RecordedCasts().size(), 2u);
  const auto& area = VORN::LocalSkillCaster::RecordedCasts().back();
  EXPECT_EQ(area.skillIndex, kArea);
  EXPECT_FLOAT_EQ(area.end.z, 6.0f);
  EXPECT_EQ(area.comboUseCount, 1);
  EXPECT_EQ(appears, (std::vector<std::string>{"-1000 61 7003"})) << "only the area ability";
}

TEST_F(pawn_cast, TheTreeLockGoesAfterASecondAndAHalfOrAtTheLimitWhileAnAttackPlays) {
  PlayerPawn* hero = Hero({2, 0, 2});
  VORN::MonsterPawn* slime = Slime(41, {2, 0, 3});
  ASSERT_TRUE(hero && slime);
  hero->BehaviorTree()->DisableBehavior();
  const auto seconds = [](float s) { Tick(static_cast<int>(std::lround(s * 60.0f))); };

  // No echo, no attack: released at 1.5 s, the cast dropped, back to idle.
  hero->ApplyBasicAttackSkillIndex();
  hero->SetState(ePawnState::STATE_BATTLE);
  hero->SendPkt_CastingCurUseSkill();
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
  hero->Model()->SetAnimatorParameterBool(engine::Animator::StringToHash("Attack_01"), true);
  hero->Animator()->Play("Attack_01_01");
  auto* anim = hero->Animator();
  int released = -1;
  for (int i = 0; i < 300 && released < 0; ++i) {
    if (hero->GetCurrAnimationName() != "Attack_01_01") anim->Play("Attack_01_01", -1, 0.0f);
    // Stand in for a looping clip: the state is never left.
    hero->SetIsTreeLock(hero->IsTreeLock());
    Tick();
    if (!hero->IsTreeLock()) released = i + 1;
  }
  EXPECT_NEAR(released, 180, 2) << "the limit, not the first look at 1.5 s";
}

TEST_F(pawn_cast, TheWallCheckIsAskedForLongBasicRangesAndShortSkillDistances) {
  PlayerPawn* hero = Hero({2, 0, 2});
  VORN::MonsterPawn* slime = Slime(42, {2, 0, 4.5f});
  ASSERT_TRUE(hero && slime);
  hero->BehaviorTree()->DisableBehavior();
  int rays = 0;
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
    const bool ok = hero->IsAttackable(slime, c.range + hero->GetCollisionCircle(), c.wall, false);
    EXPECT_EQ(ok, c.attackable);
    EXPECT_EQ(rays > 0, c.wall && c.range + hero->GetCollisionCircle() >= 2.5f);
  }
  // The range tasks ask it for a basic range above 1, a skill distance of at
  // most 1; a use distance of 2 gets none, 0 is always in range.
  EXPECT_FALSE(hero->IsAttackable(nullptr, 10.0f, false, false));
}

TEST_F(pawn_cast, TheSkillCoolDownFollowsTheRateAndTheArenaTakesOneSecond) {
  PlayerPawn* hero = Hero({2, 0, 2});
  ASSERT_NE(hero, nullptr);
  hero->BehaviorTree()->DisableBehavior();
  hero->ApplyUseSkill(VORN::cSkillData(kSkill, 1));
  record->ForceReservationSkill(kSkill);
  hero->Animator_SkillEnter("Skill_01_01");
  const auto own = VORN::CooltimeManager::GetCooltime(VORN::eCooltimeType::USE_SKILL, std::string("9061_7002"));
  EXPECT_NEAR(own._endTime - own._startTime, 10.0f, 1e-3f) << "a rate of 0: COOL_TIME in ms";
  EXPECT_FALSE(record->HasReservationUseSkill()) << "the reservation is dropped";

  dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_PVP);
  hero->ApplyUseSkill(VORN::cSkillData(kSkill, 1));
  hero->Animator_SkillEnter("Skill_01_01");
  const auto arena = VORN::CooltimeManager::GetCooltime(VORN::eCooltimeType::USE_SKILL, std::string("61_7002"));
  EXPECT_NEAR(arena._endTime - arena._startTime, 1.0f, 1e-3f);
}

}  // namespace
