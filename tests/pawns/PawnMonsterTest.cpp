// The monster's animation control and attack start: the parameter sets per
// animation triple (the same triple twice doing nothing, attacks and skills
// derived from the cast skill with and without a stance, boss skill rows),
// the move speed from the mesh scale, the attack facing's wrap, and the
// 0.2 s turn before the battle state in which the monster tree plays the
// derived attack.
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/NavMeshAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/ExternalBehavior.h"
#include "pawns/behaviour/PawnTasks.h"
#include "pawns/core/PawnModelQuestions.h"
#include "pawns/fx/FxEntry_Attack.h"
#include "pawns/fx/FxEntry_Obtain.h"
#include "pawns/fx/FxEntry_Projectile.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "shell/CustomLOD.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/cOptionData.h"
#include "state/cTargetData.h"
#include "state/cUserPawnData.h"
#include "state/models/DoingQuests.h"
#include "state/models/ModelServices.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/cBossSkillTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tests/navmesh/NavTestSupport.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using VORN::eCharacterAnimation;
using VORN::ePawnState;
using VORN::MonsterPawn;

constexpr int64_t kSkill1 = 9001, kSkill2 = 9002, kSkill3 = 9003, kBoss5 = 9005;

struct MonsterSoundLog final : VORN::IPawnSound {
  std::vector<std::string> attacks;
  std::vector<engine::Transform*> at;
  void PlaySE_MonsterAttack(engine::Transform* source, std::string_view code, int32_t n) override {
    attacks.push_back(std::string(code) + " " + std::to_string(n));
    at.push_back(source);
  }
};

// A plain hit of 10 damage leaving the victim `hp`.
std::shared_ptr<VORN::cTargetData> MonsterTestHit(int32_t attacker, int32_t victim, int32_t hp) {
  using R = VORN::eNetAttackResultType;
  return std::make_shared<VORN::cTargetData>(static_cast<int32_t>(R::DAMAGE), attacker, victim, nullptr, hp, 10, 0,
                                             std::vector<int64_t>{}, 0, engine::Vector3{},
                                             std::span<const VORN::sBuffData>{}, true, int16_t{1}, int16_t{1});
}

class pawn_monster : public pawntest::PawnTest {
 public:
  void SetUp() override {
    PawnTest::SetUp();
    VORN::PawnServices::Set({&pawnWorld, &windows, &sound, nullptr});
    // Slime: no stance, three skills; Wolf: a stance; both are bosses with
    // their fifth skill listed.
    pawntest::TableRows(VORN::TableManager::monsterBasicTable(), nlohmann::json::parse(R"([
        {"MONSTER_INDEX": 500, "MONSTER_CODE": "Slime", "MONSTER_TYPE": "MONSTER",
         "SKILL_INDEX_01": 9001, "SKILL_INDEX_02": 9002, "SKILL_INDEX_03": 9003},
        {"MONSTER_INDEX": 501, "MONSTER_CODE": "Wolf", "MONSTER_TYPE": "MONSTER", "STANCE_INDEX": 1,
         "SKILL_INDEX_01": 9001, "SKILL_INDEX_02": 9002, "SKILL_INDEX_03": 9003},
        {"MONSTER_INDEX": 503, "MONSTER_CODE": "Golem", "MONSTER_TYPE": "MATE_SUMMON"}])"));
    pawntest::TableRows(VORN::TableManager::bossSkillTable(),
                        nlohmann::json::parse(R"([{"MONSTER_INDEX": 500, "SKILL_INDEX_05": 9005},
                                                  {"MONSTER_INDEX": 501, "SKILL_INDEX_05": 9005}])"));
    VORN::RegisterPawnBehaviourTasks();
  }
  MonsterPawn* Shown(int32_t id, int64_t table) {
    Monster(id, table);
    for (int i = 0; i < 30 && !(zone.FindPawn(id) && zone.FindPawn(id)->Model()); ++i) Tick();
    return dynamic_cast<MonsterPawn*>(zone.FindPawn(id));
  }
  MonsterSoundLog sound;
  static bool Bool(MonsterPawn* m, const char* name) {
    return m->Animator()->GetBool(engine::Animator::StringToHash(name));
  }
  static int Int(MonsterPawn* m, const char* name) {
    return m->Animator()->GetInteger(engine::Animator::StringToHash(name));
  }
  // Starts a cast of the skill so that number 0 derives from it.
  static void Cast(MonsterPawn* m, int64_t skill) {
    m->CharacterPawn::OnAttack(skill, {}, 0.0f, {}, 0.0f, 1, 1, 1, 0);
  }
};

TEST_F(pawn_monster, AnimationTriplesSetTheirParametersAndTheSameTripleTwiceDoesNothing) {
  MonsterPawn* slime = Shown(10, 500);
  MonsterPawn* wolf = Shown(11, 501);
  ASSERT_TRUE(slime && wolf);
  struct Case {
    const char* name;
    MonsterPawn* pawn;
    int64_t cast;
    eCharacterAnimation type;
    int number;
    bool fight, attack, attack01, attack02, attack03;
    int count;
  };
  const Case cases[] = {
      {"attack 2", slime, 0, eCharacterAnimation::ATTACK, 2, true, true, false, true, false, 2},
      {"no stance, first skill", slime, kSkill1, eCharacterAnimation::ATTACK, 0, true, false, true, false, false, 0},
      {"no stance, second skill", slime, kSkill2, eCharacterAnimation::ATTACK, 0, true, false, false, true, false, 0},
      {"no stance, third skill: fight only", slime, kSkill3, eCharacterAnimation::ATTACK, 0, true, false, false,
       false, false, 0},
      {"stance, third skill", wolf, kSkill3, eCharacterAnimation::ATTACK, 0, true, true, false, false, true, 3},
      {"stance, unmatched skill: nothing", wolf, 4242, eCharacterAnimation::ATTACK, 0, false, false, false, false,
       false, 0},
      {"skill of the first skill plays attack 1", slime, kSkill1, eCharacterAnimation::SKILL, 0, true, true, true,
       false, false, 1},
      {"skill of the second plays attack 2", wolf, kSkill2, eCharacterAnimation::SKILL, 0, true, true, false, true,
       false, 2},
      {"boss skill row: skill 3", slime, kBoss5, eCharacterAnimation::SKILL, 0, true, false, false, false, false, 0},
      {"a skill the boss rows lack: nothing", slime, 4242, eCharacterAnimation::SKILL, 0, false, false, false, false,
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.pawn->PlayAnimation(eCharacterAnimation::IDLE, 0, 0);  // another triple first
    // The reset keeps the fight stance: start each case out of it.
    c.pawn->Model()->SetAnimatorParameter(engine::Animator::StringToHash("Fight"), false);
    Cast(c.pawn, c.cast);
    c.pawn->PlayAnimation(c.type, c.number, 0);
    EXPECT_EQ(Bool(c.pawn, "Fight"), c.fight);
    EXPECT_EQ(Bool(c.pawn, "Attack"), c.attack);
    EXPECT_EQ(Bool(c.pawn, "Attack_01"), c.attack01);
    EXPECT_EQ(Bool(c.pawn, "Attack_02"), c.attack02);
    EXPECT_EQ(Bool(c.pawn, "Attack_03"), c.attack03);
    EXPECT_EQ(Int(c.pawn, "AttackCount"), c.count);
  }
  // The same triple again changes nothing, not even the reset.
  slime->PlayAnimation(eCharacterAnimation::IDLE, 0, 0);
  slime->PlayAnimation(eCharacterAnimation::ATTACK, 2, 0);
  slime->Model()->SetAnimatorParameter(engine::Animator::StringToHash("Move"), true);
  slime->PlayAnimation(eCharacterAnimation::ATTACK, 2, 0);
  EXPECT_TRUE(Bool(slime, "Move"));
  EXPECT_TRUE(Bool(slime, "Attack_02"));
  slime->PlayAnimation(eCharacterAnimation::IDLE, 0, 0);
  EXPECT_FALSE(Bool(slime, "Move"));
  EXPECT_FALSE(Bool(slime, "Attack_02"));
}

TEST_F(pawn_monster, TheMoveSpeedFollowsTheMeshScaleAndAScaleOfZeroCountsAsOne) {
  for (float scale : {2.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    pawntest::TableRows(VORN::TableManager::monsterResourceTable(),
                        nlohmann::json::parse("[{\"MONSTER_INDEX\": 500, \"MESH_ASSETKEY\": \"K_MON_SLIME\", "
                                              "\"MESH_SCALE\": " +
                                              std::to_string(scale) + "}]"));
    MonsterPawn* slime = Shown(scale == 0.0f ? 21 : 20, 500);
    ASSERT_NE(slime, nullptr);
    slime->PlayAnimation(eCharacterAnimation::MOVE, 0, 0);
    EXPECT_TRUE(Bool(slime, "Move"));
    EXPECT_FLOAT_EQ(slime->Animator()->speed(), scale == 0.0f ? 1.0f : 0.5f);
  }
}

TEST_F(pawn_monster, TheAttackFacingWrapsWithAFloorModulo) {
  const struct {
    float in, out;
  } cases[] = {{359.5f, -0.5f}, {-1.5f, 358.5f}, {180.0f, 180.0f}, {540.0f, 180.0f}, {-1.0f, -1.0f},
               {0.0f, 0.0f},    {-181.0f, 179.0f}, {720.25f, 0.25f}};
  for (const auto& c : cases) EXPECT_NEAR(MonsterPawn::WrapAttackYaw(c.in), c.out, 1e-4f) << c.in;
  EXPECT_EQ(MonsterPawn::WrapAttackYaw(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST_F(pawn_monster, AnAttackTurnsForAFifthOfASecondThenTheTreePlaysTheDerivedAttack) {
  MonsterPawn* slime = Shown(30, 500);
  ASSERT_NE(slime, nullptr);
  // The monster tree's battle branch: the derived attack, then idle.
  const std::string tree = R"({"variables": [{"name": "_pawn", "type": "SharePawnControl"},
                                               {"name": "_data", "type": "ShareBaseData"}],
      "root": {"type": "Selector", "children": [
        {"type": "Sequence", "abort": "LowerPriority", "children": [
          {"type": "Common_Behavior_IsMatchState", "fields": {"_pawn": {"var": "_pawn"}, "_pawnState": "STATE_BATTLE"}},
          {"type": "Monster_Behavior_IsNotOverrideAttack", "fields": {"_pawn": {"var": "_pawn"}}},
          {"type": "Monster_Behavior_Attack", "fields": {"_pawn": {"var": "_pawn"}}},
          {"type": "VORN_Behavior_Running"}]},
        {"type": "VORN_Behavior_Running"}]}})";
  std::string error;
  auto asset = engine::behavior::ExternalBehavior::Parse("battle", tree, &error);
  ASSERT_TRUE(asset) << error;
  auto* bt = slime->BehaviorTree();
  bt->SetExternalBehavior(asset);
  bt->SetVariable("_pawn", std::make_shared<VORN::SharePawnControl>(slime));
  bt->EnableBehavior();
  slime->SetState(ePawnState::STATE_IDLE);

  slime->OnAttack(kSkill1, {0, 0, 0}, 0.0f, {0, 0, 0}, 90.0f, 1, 1, 1, 0);
  Tick(6);
  EXPECT_EQ(slime->CurState(), ePawnState::STATE_IDLE);  // still turning
  EXPECT_TRUE(sound.attacks.empty());
  // The turn ends: battle, the tree plays the derived attack 1, and the
  // attack state plays the monster's attack sound and clears the triple.
  int frames = 6;
  while (sound.attacks.empty() && frames < 40) {
    Tick();
    ++frames;
  }
  EXPECT_GE(frames, 12);
  ASSERT_EQ(sound.attacks, (std::vector<std::string>{"Slime 1"}));
  EXPECT_EQ(slime->GetCurrAnimationName(), "Attack_01_01");
  EXPECT_NEAR(slime->CachedTransform()->eulerAngles().y, 90.0f, 0.5f);
  EXPECT_TRUE(Bool(slime, "Fight"));
  EXPECT_FALSE(Bool(slime, "Attack_01"));
  // The attack plays out in battle; leaving its state returns to idle.
  EXPECT_EQ(slime->CurState(), ePawnState::STATE_BATTLE);
  frames = 0;
  while (slime->GetCurrAnimationName() == "Attack_01_01" && frames < 120) {
    Tick();
    ++frames;
  }
  EXPECT_GE(frames, 50);  // the 0.9 s clip
  EXPECT_EQ(slime->GetCurrAnimationName(), "Idle_01_01");
  EXPECT_EQ(slime->CurState(), ePawnState::STATE_IDLE);
  EXPECT_EQ(sound.attacks.size(), 1u);
}

// A ranged monster's attack effect aims at the hero it attacks and keeps
// its bolt for the hit: the bolt then flies from the monster to that hero.
TEST_F(pawn_monster, ARangedAttackEffectAimsAtItsTargetAndItsBoltFliesAtTheHit) {
  engine::AssetCatalogue::RegisterTemplate("FX_Attack_Mon_Slime_01", [](engine::GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->SetDuration(1.0f);
    ps->SetLoop(false);
    root.AddComponent<VORN::FxEntry_Attack_Dependance>()->SetDependences(
        {{VORN::eFxDependanceType::PROJECTILE_BINDING_INDEX_0, "FX_Proj_Home", 0.0f, false, false}});
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  auto record = Other(40);
  record->SetPosition({3, 0, 0});
  AppearOther(record);
  for (int i = 0; i < 30 && !(zone.FindPawn(40) && zone.FindPawn(40)->Model()); ++i) Tick();
  VORN::CharacterPawn* hero = zone.FindPawn(40);
  ASSERT_TRUE(hero && hero->Model());
  MonsterPawn* slime = Shown(30, 500);
  ASSERT_NE(slime, nullptr);
  engine::GameObject* mouth = engine::GameObject::Create("Mouth");
  mouth->transform()->SetParent(slime->Model()->transform(), false);
  slime->Model()->TmFxBindings().assign(1, engine::Ref<engine::Transform>(mouth->transform()));
  auto asset = engine::behavior::ExternalBehavior::Parse("battle", R"({"variables": [
      {"name": "_pawn", "type": "SharePawnControl"}, {"name": "_data", "type": "ShareBaseData"}],
      "root": {"type": "Selector", "children": [
        {"type": "Sequence", "abort": "LowerPriority", "children": [
          {"type": "Common_Behavior_IsMatchState", "fields": {"_pawn": {"var": "_pawn"}, "_pawnState": "STATE_BATTLE"}},
          {"type": "Monster_Behavior_Attack", "fields": {"_pawn": {"var": "_pawn"}}},
          {"type": "VORN_Behavior_Running"}]},
        {"type": "VORN_Behavior_Running"}]}})");
  ASSERT_TRUE(asset);
  slime->BehaviorTree()->SetExternalBehavior(asset);
  slime->BehaviorTree()->SetVariable("_pawn", std::make_shared<VORN::SharePawnControl>(slime));
  slime->BehaviorTree()->EnableBehavior();
  slime->SetState(ePawnState::STATE_IDLE);

  slime->OnAttack(kSkill1, {0, 0, 0}, 0.0f, {3, 0, 0}, 90.0f, 1, 1, 1, 40);
  for (int i = 0; i < 60 && slime->GetCurrAnimationName() != "Attack_01_01"; ++i) Tick();
  ASSERT_EQ(slime->GetCurrAnimationName(), "Attack_01_01");
  Tick(2);
  VORN::FxEntry* attack = slime->CurAttackFx();
  ASSERT_NE(attack, nullptr) << "played as the monster's attack effect";
  EXPECT_EQ(attack->FxName(), "FX_Attack_Mon_Slime_01");
  EXPECT_EQ(slime->CurAttackDependanceFxName(), "FX_Proj_Home") << "the bolt waits for the hit";

  slime->TargetHit(1);
  Tick(2);
  VORN::FxEntry* bolt = nullptr;
  for (auto* fx : engine::Object::FindObjectsOfType<VORN::FxEntry_Projectile>(false))
    if (fx->FxName() == "FX_Proj_Home" && fx->IsRented()) bolt = fx;
  ASSERT_NE(bolt, nullptr) << "the bolt flies";
  const float start = engine::Vector3::Distance(bolt->transform()->position(), hero->CachedTransform()->position());
  Tick(6);
  EXPECT_LT(engine::Vector3::Distance(bolt->transform()->position(), hero->CachedTransform()->position()), start)
      << "towards the hero";
}

// The event bus asks the pawn layer for a pawn's kind and table index; the
// interaction event of a monster carries its table index and a player's
// raises nothing.
// The heroes' target searches and attack paths ask the monster's agent.
TEST_F(pawn_monster, ABoundMonsterTakesItsObjectsAgentPlacedAnewOnTheMesh) {
  navtest::PlaceMesh("flat");
  MonsterPawn* first = Shown(41, 500);
  ASSERT_NE(first, nullptr);
  auto* agent = first->gameObject()->AddComponent<engine::NavMeshAgent>();
  agent->SetEnabled(false);
  factory->ReturnPawn(first);
  Tick();
  MonsterPawn* again = Shown(42, 500);
  ASSERT_EQ(again, first) << "the pooled object comes back with its agent";
  EXPECT_EQ(again->Agent(), agent);
  EXPECT_TRUE(agent->isActiveAndEnabled());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_EQ(agent->obstacleAvoidanceType(), engine::NavMeshAgent::ObstacleAvoidanceType::None);
  EXPECT_FALSE(agent->updateRotation());
}

TEST_F(pawn_monster, TheEventBusReadsTheKindAndTableIndexFromThePawn) {
  VORN::EventManager::SetPawnServices(std::make_shared<VORN::PawnEventQuestions>());
  MonsterPawn* slime = Shown(12, 500);
  ASSERT_NE(slime, nullptr);
  std::vector<int64_t> interactions, talkEnds;
  auto a = VORN::EventManager::OnEventAsObservable<VORN::cTSEventMonsterEvent>(
               VORN::eEventType::TS_EVENT_MONSTER_INTERATION)
               .Subscribe([&](const std::shared_ptr<VORN::cTSEventMonsterEvent>& e) { interactions.push_back(e->tableIndex); });
  auto b = VORN::EventManager::OnEventAsObservable<VORN::cTSEventMonsterEvent>(
               VORN::eEventType::TS_EVENT_MONSTER_TALK_END)
               .Subscribe([&](const std::shared_ptr<VORN::cTSEventMonsterEvent>& e) { talkEnds.push_back(e->tableIndex); });
  VORN::EventManager* bus = VORN::EventManager::inst();
  ASSERT_NE(bus, nullptr);
  bus->OnTSEventPawnInterationEvent(engine::Ref<VORN::CharacterPawn>(slime));
  bus->OnTSEventPawnTalkEndEvent(engine::Ref<VORN::CharacterPawn>(slime));
  bus->OnTSEventPawnInterationEvent(engine::Ref<VORN::CharacterPawn>());
  EXPECT_EQ(interactions, std::vector<int64_t>{500});
  EXPECT_EQ(talkEnds, std::vector<int64_t>{500});
  a.Dispose();
  b.Dispose();
  VORN::EventManager::SetPawnServices(nullptr);
}

}  // namespace

namespace {

// What a bound monster reads from its records, and the fight flag it follows:
// the Fight parameter both ways, and the floating panel withdrawn on leaving fight.
TEST_F(pawn_monster, ABoundMonsterReadsItsRecordsAndFollowsTheFightFlag) {
  pawntest::TableRows(VORN::TableManager::skillLevelTable(), nlohmann::json::parse(R"([
      {"SKILL_INDEX": 9001, "SKILL_LEVEL_INDEX": 1, "SKILL_USE_DISTANCE": 2.5}])"));
  MonsterPawn* slime = Shown(61, 500);
  ASSERT_NE(slime, nullptr);
  EXPECT_FLOAT_EQ(slime->AttackRange(), 2.5f);
  EXPECT_EQ(slime->MeshName(), "MON_Slime");
  EXPECT_EQ(slime->PawnCode(), "Slime");

  std::vector<int32_t> withdrawn;
  auto s = VORN::EventManager::OnEventAsObservable<VORN::cFloatingCharacterInfoDisappearEvent>(
               VORN::eEventType::FLOATING_CHARACTER_INFO_DISAPPEAR)
               .Subscribe([&](const std::shared_ptr<VORN::cFloatingCharacterInfoDisappearEvent>& e) {
                 withdrawn.push_back(e->_pawnId);
               });
  withdrawn.clear();
  slime->SetIsFightMode(true);
  EXPECT_TRUE(Bool(slime, "Fight"));
  EXPECT_TRUE(withdrawn.empty());
  slime->SetIsFightMode(false);
  EXPECT_FALSE(Bool(slime, "Fight"));
  EXPECT_EQ(withdrawn, std::vector<int32_t>{61});
  s.Dispose();
}

// A monster whose data is dead when it is bound goes, but only once its
// binding is over: the pawn stands bound after it, and a frame later it
// has left.
TEST_F(pawn_monster, AMonsterBoundDeadGoesOnceItsBindingIsOver) {
  const auto data = Monster(71, 500);
  ASSERT_NE(data, nullptr);
  data->SetHp(0);  // killed between its appearance and its binding
  MonsterPawn* pawn = RentNow<MonsterPawn>(500);
  ASSERT_NE(pawn, nullptr);
  zone.AddMonsterPawn(71, pawn);
  pawn->InitPawn(data, nullptr);
  EXPECT_EQ(pawn->PawnId(), 71) << "reset inside its own binding";
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_EQ(dm->MonsterPawnDatas().Find(71), nullptr);
  EXPECT_EQ(zone.FindPawn(71), nullptr);
  EXPECT_NE(pawn->PawnId(), 71) << "still bound";
}

}  // namespace

namespace {

// A hunt objective that wants every monster, or none.
class MonsterTestHuntGoal final : public VORN::IDoingHuntQuest {
 public:
  bool IsTarget(const VORN::tbl::cMonsterBasicTable_Record& m) const override { return m.MONSTER_INDEX == index; }
  bool IsClear() const override { return false; }
  VORN::eQuestDoningTargetType GetTargetType() const override { return VORN::eQuestDoningTargetType::MONSTER; }
  int64_t GetTargetIndex() const override { return index; }
  int64_t index = 500;
};

class pawn_monster_marks : public pawn_monster {
 public:
  void SetUp() override {
    pawn_monster::SetUp();
    pawntest::TableRows(VORN::TableManager::monsterResourceTable(), nlohmann::json::parse(R"([
        {"MONSTER_INDEX": 500, "MESH_ASSETKEY": "K_MON_SLIME", "QUEST_MARK": 1.5},
        {"MONSTER_INDEX": 501, "MESH_ASSETKEY": "K_MON_WOLF"},
        {"MONSTER_INDEX": 503, "MESH_ASSETKEY": "K_MATE_GOLEM"}])"));
  }
  // A running sub quest whose hunt objective wants table index 500.
  std::shared_ptr<VORN::cQuestData> HuntQuest(int64_t questIndex) {
    auto row = std::make_shared<VORN::tbl::cQuestBasicTable_Record>();
    row->QUEST_INDEX = questIndex;
    row->QUEST_TYPE = VORN::eQuestType::SUB;
    auto quest = VORN::cQuestData::Create(row);
    quest->SetQuestState(VORN::cQuestData::E_QUEST_STATE::QUEST_DOING);
    quest->DoingHuntQuests.push_back(std::make_shared<MonsterTestHuntGoal>());
    dm->QuestDatas().SetQuestState(quest, VORN::cQuestData::E_QUEST_STATE::QUEST_DOING);
    return quest;
  }
  static size_t MarksUnder(MonsterPawn* m) {
    return m->Find("ETC")->gameObject()->GetComponentsInChildren<VORN::PawnQuestMark>(true).size();
  }
  static std::shared_ptr<VORN::cTargetData> Hit(int32_t attacker, int32_t victim, int32_t hp) {
    return MonsterTestHit(attacker, victim, hp);
  }
};

// A running quest that hunts the monster puts the target mark over its
// head on the monster layer; the quest's end hides it; a pooled pawn bound
// again shows the mark it already made instead of making a second.
TEST_F(pawn_monster_marks, AQuestHuntingTheMonsterMarksItOverItsHeadOnceForThePawnsLife) {
  auto quest = HuntQuest(31);
  MonsterPawn* slime = Shown(61, 500);
  ASSERT_NE(slime, nullptr);
  EXPECT_TRUE(slime->IsQuestTarget());
  for (int i = 0; i < 10 && !slime->QuestMark(); ++i) Tick();
  VORN::PawnQuestMark* mark = slime->QuestMark();
  ASSERT_NE(mark, nullptr) << "made on the first quest";
  EXPECT_EQ(mark->transform()->parent(), slime->Find("ETC"));
  EXPECT_EQ(mark->gameObject()->layer(), engine::LayerMask::NameToLayer("Monster"));
  EXPECT_FLOAT_EQ(mark->transform()->localPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(mark->transform()->localPosition().z, 0.0f);
  EXPECT_NEAR(mark->transform()->position().y, slime->Model()->TmHead()->position().y + 1.5f, 1e-4f);
  EXPECT_TRUE(mark->gameObject()->activeSelf());
  EXPECT_EQ(mark->QuestType(), VORN::eQuestType::SUB);
  EXPECT_EQ(mark->QuestMarkType(), VORN::PawnQuestMark::eQuestMarkType::TARGET);

  // Another monster kind is no target; the quest's end hides this one's mark.
  MonsterPawn* wolf = Shown(62, 501);
  ASSERT_NE(wolf, nullptr);
  Tick(5);
  EXPECT_FALSE(wolf->IsQuestTarget());
  EXPECT_EQ(MarksUnder(wolf), 0u);
  dm->QuestDatas().SetQuestState(quest, VORN::cQuestData::E_QUEST_STATE::QUEST_COMPLETE);
  slime->UpdateHaveQuests();
  EXPECT_FALSE(slime->IsQuestTarget());
  EXPECT_FALSE(mark->gameObject()->activeSelf());

  // Back to the pool (the mark hidden with it), then bound as another slime
  // while a new hunt runs: the same mark shows again.
  auto again = HuntQuest(32);
  slime->UpdateHaveQuests();
  EXPECT_TRUE(mark->gameObject()->activeSelf());
  Disappear(61);
  Tick(3);
  ASSERT_EQ(zone.FindPawn(61), nullptr);
  EXPECT_FALSE(mark->gameObject()->activeSelf());
  EXPECT_FALSE(slime->IsQuestTarget());
  MonsterPawn* reused = Shown(63, 500);
  ASSERT_EQ(reused, slime) << "the pool hands the same object back";
  Tick(5);
  EXPECT_EQ(MarksUnder(reused), 1u);
  EXPECT_EQ(reused->QuestMark(), mark);
  EXPECT_TRUE(mark->gameObject()->activeSelf());
}

// Hits ask for the floating panel once; asking again takes the panel's
// own end or the end of fight. The radar hears of every hit's attacker.
TEST_F(pawn_monster_marks, AHitAsksForTheFloatingPanelOnceUntilThePanelOrTheFightEnds) {
  MonsterPawn* slime = Shown(61, 500);
  ASSERT_NE(slime, nullptr);
  std::vector<int32_t> panels, radar;
  auto p = VORN::EventManager::OnEventAsObservable<VORN::cFloatingCharacterInfoEvent>(
               VORN::eEventType::FLOATING_CHARACTER_INFO)
               .Subscribe([&panels](const std::shared_ptr<VORN::cFloatingCharacterInfoEvent>& e) {
                 panels.push_back(e->_pawn.Get() ? e->_pawn.Get()->PawnId() : 0);
                 EXPECT_FALSE(e->_isPrintModify);
               });
  auto r = VORN::EventManager::OnEventAsObservable<VORN::cCommonRadarHit>(VORN::eEventType::COMMON_RADAR_HIT)
               .Subscribe([&radar](const std::shared_ptr<VORN::cCommonRadarHit>& e) { radar.push_back(e->_pawnId); });
  slime->AttackHit(Hit(7, 61, 900), true);
  slime->AttackHit(Hit(8, 61, 890), true);
  EXPECT_EQ(panels, std::vector<int32_t>{61});
  bus->OnFloatingCharacterInfoDisappear(62);  // another pawn's panel
  slime->AttackHit(Hit(7, 61, 880), true);
  EXPECT_EQ(panels.size(), 1u);
  bus->OnFloatingCharacterInfoDisappear(61);  // the HUD withdrew this one's
  EXPECT_FALSE(slime->HasFloatingUI());
  slime->AttackHit(Hit(7, 61, 870), true);
  EXPECT_EQ(panels, (std::vector<int32_t>{61, 61}));
  slime->SetIsFightMode(true);
  slime->SetIsFightMode(false);
  slime->AttackHit(Hit(7, 61, 860), true);
  EXPECT_EQ(panels, (std::vector<int32_t>{61, 61, 61}));
  EXPECT_EQ(radar, (std::vector<int32_t>{7, 8, 7, 7, 7}));
  // A hit without its record asks for nothing.
  bus->OnFloatingCharacterInfoDisappear(61);
  panels.clear();
  radar.clear();
  slime->AttackHit(nullptr, true);
  EXPECT_TRUE(panels.empty() && radar.empty());
  p.Dispose();
  r.Dispose();
}

// The server's jump of a monster out of sight puts it where it lands,
// facing the sent way and standing; a jump onto its own place, another
// pawn's jump and a position that is no number leave it walking.
TEST_F(pawn_monster_marks, AFarAwayJumpPlacesTheMonsterOnlyWhenItLandsElsewhere) {
  MonsterPawn* slime = Shown(61, 500);
  ASSERT_NE(slime, nullptr);
  const engine::Vector3 here = slime->CachedTransform()->position();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    int32_t id;
    engine::Vector3 to;
    bool moves;
  };
  const Case cases[] = {
      {"its own place", 61, here, false},
      {"another pawn's jump", 62, {9, 0, 9}, false},
      {"no number", 61, {nan, 0, 1}, false},
      {"elsewhere", 61, {6, 0, -4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slime->SetState(ePawnState::STATE_MOVE);
    const engine::Vector3 before = slime->CachedTransform()->position();
    bus->OnMonsterFarAwayEvent(c.id, c.to, 90.0f);
    if (!c.moves) {
      EXPECT_EQ(slime->CurState(), ePawnState::STATE_MOVE);
      EXPECT_LT((slime->CachedTransform()->position() - before).sqrMagnitude(), 1e-10f);
      continue;
    }
    EXPECT_EQ(slime->CurState(), ePawnState::STATE_IDLE);
    EXPECT_NEAR(slime->CachedTransform()->position().x, 6.0f, 1e-4f);
    EXPECT_NEAR(slime->CachedTransform()->position().z, -4.0f, 1e-4f);
    EXPECT_NEAR(slime->CachedTransform()->eulerAngles().y, 90.0f, 0.01f);
    EXPECT_NEAR(slime->DestinationPosition().x, 6.0f, 1e-4f) << "no walk back to the old goal";
  }
}

// The monster's sounds play at its own anchor under "ETC", made once for
// the pawn object and kept across its bindings.
TEST_F(pawn_monster_marks, TheMonstersSoundsPlayAtItsAudioAnchor) {
  MonsterPawn* slime = Shown(61, 500);
  ASSERT_NE(slime, nullptr);
  engine::Transform* anchor = slime->TmAudioSource();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->name(), "PAWN_AudioSource");
  EXPECT_EQ(anchor->parent(), slime->Find("ETC"));
  slime->PlayAttackSound(2, 1.0f);
  ASSERT_FALSE(sound.at.empty());
  EXPECT_EQ(sound.at.back(), anchor);
  Disappear(61);
  Tick(3);
  MonsterPawn* reused = Shown(63, 500);
  ASSERT_EQ(reused, slime);
  EXPECT_EQ(reused->TmAudioSource(), anchor);
  size_t anchors = 0;
  for (engine::Transform* child : reused->Find("ETC")->children()) anchors += child->name() == "PAWN_AudioSource";
  EXPECT_EQ(anchors, 1u);
}

}  // namespace

namespace {

class pawn_monster_loot : public pawn_monster_marks {
 public:
  void SetUp() override {
    pawn_monster_marks::SetUp();
    navtest::PlaceMesh("flat");
    const std::string controller = VORN::AssetManager::AnimatorControllerName(1000, 10);
    engine::AnimatorOverrideController::RegisterJson(
        controller, pawntest::ReadFixture("controllers/PC_Knight_OverrideController.json"));
    // No scatter: from the monster straight at the leader, 1 a second and 0.5 more a frame.
    engine::AssetCatalogue::RegisterTemplate("FX_UI_Obtain", [](engine::GameObject& r) {
      r.AddComponent<VORN::FxEntry_Obtain>()->SetTemplate({0, 0, 0, 0, 4.0f, 1.0f, 0.5f});
    });
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    pawntest::TableRows(VORN::TableManager::stanceBasicTable(),
                        nlohmann::json::parse(R"([{"STANCE_INDEX": 10, "STANCE_CODE": "Sword"}])"));
  }
  // The own party's leader (pawn 9) at the far end of the flat mesh.
  VORN::PlayerPawn* Leader() {
    auto record = std::make_shared<VORN::cUserPawnData>(9061, 9, 100, 500);
    record->SetHpMax(1000);
    record->SetPosition({8, 0, 8});
    record->SetupStanceIndex(10);
    record->SetClothesCostumeIndex(1000);
    record->SetWeaponCostumeIndex(0);
    dm->SetUserPawnData(0, record);
    auto* pawn = RentNow<VORN::PlayerPawn>(100);
    if (!pawn) return nullptr;
    pawn->gameObject()->AddComponent<engine::NavMeshAgent>();
    zone.SetUserPawn(0, pawn);
    pawn->InitPawn(record, nullptr);
    for (int i = 0; i < 30 && (pawn->IsWaitForStanceChange() || !pawn->Model()); ++i) Tick();
    return pawn;
  }
  void KilledBy(MonsterPawn* m, int32_t attacker) {
    VORN::cBattleVictimEvent e;
    e._targetData = Hit(attacker, m->PawnId(), 0);
    e._isShowFloating = false;
    m->PlayBattleVictim(e);
  }
  void AllEffects(bool on) {
    dm->OptionData().SetConfigDataCategory(
        VORN::eOptionCategory::GRAPHIC_2, on ? static_cast<int32_t>(VORN::eOptionGraphic_2::GRAPHIC_USER_EFFECT_ALL) : 0);
  }
  static std::vector<VORN::FxEntry_Obtain*> RentedLoot() {
    std::vector<VORN::FxEntry_Obtain*> out;
    for (auto* fx : engine::Object::FindObjectsOfType<VORN::FxEntry_Obtain>(true))
      if (fx->FxName() == "FX_UI_Obtain" && fx->IsRented()) out.push_back(fx);
    return out;
  }
};

// A monster the own party killed sends its loot out of its hit point into
// the leader's, once a life; a kill by another, the effects option off or
// the power-saving screen send nothing; the developer's call skips the
// once-only and killer tests but not the option.
TEST_F(pawn_monster_loot, ALootFlightFliesFromAMonsterTheOwnPartyKilledIntoTheLeaderOncePerLife) {
  VORN::PlayerPawn* leader = Leader();
  ASSERT_NE(leader, nullptr);
  ASSERT_NE(leader->Model(), nullptr);
  MonsterPawn* slime = Shown(61, 500);
  ASSERT_NE(slime, nullptr);
  slime->BehaviorTree()->DisableBehavior();

  AllEffects(true);
  KilledBy(slime, 4444);  // not one of ours
  slime->ShowObtainFx(false);
  Tick(3);
  EXPECT_TRUE(RentedLoot().empty());
  EXPECT_FALSE(slime->IsObtainLoadFx());

  KilledBy(slime, 9);
  AllEffects(false);
  slime->ShowObtainFx(false);
  slime->ShowObtainFx(true);
  windows.open.insert("UIPanel_SavingMode");
  AllEffects(true);
  slime->ShowObtainFx(false);
  Tick(3);
  EXPECT_TRUE(RentedLoot().empty());
  EXPECT_FALSE(slime->IsObtainLoadFx());
  windows.open.erase("UIPanel_SavingMode");

  slime->ShowObtainFx(false);
  Tick(3);
  ASSERT_EQ(RentedLoot().size(), 1u);
  VORN::FxEntry_Obtain* loot = RentedLoot().front();
  EXPECT_TRUE(slime->IsObtainLoadFx());
  engine::Transform* goal = leader->Model()->TmHitTarget() ? leader->Model()->TmHitTarget() : leader->CachedTransform();
  const float startGap = engine::Vector3::Distance(loot->transform()->position(), goal->position());
  EXPECT_GT(startGap, 5.0f) << "starts at the monster";
  slime->ShowObtainFx(false);  // once a life
  Tick(3);
  EXPECT_EQ(RentedLoot().size(), 1u);
  for (int i = 0; i < 240 && loot->IsRented(); ++i) Tick();
  EXPECT_FALSE(loot->IsRented()) << "arrived at the leader and went back";

  slime->ShowObtainFx(true);  // the developer's replay
  Tick(3);
  EXPECT_EQ(RentedLoot().size(), 1u);
}

// The tree's death plays the dead clip and sends the loot once.
TEST_F(pawn_monster_loot, TheTreesDeathSendsTheLootOnce) {
  VORN::PlayerPawn* leader = Leader();
  ASSERT_NE(leader, nullptr);
  MonsterPawn* slime = Shown(61, 500);
  ASSERT_NE(slime, nullptr);
  AllEffects(true);
  KilledBy(slime, 9);
  for (int i = 0; i < 30 && !slime->IsObtainLoadFx(); ++i) Tick();
  EXPECT_TRUE(slime->IsObtainLoadFx());
  EXPECT_EQ(slime->GetCurrAnimationName(), "Die_01_01");
  Tick(3);
  EXPECT_EQ(RentedLoot().size(), 1u);
}

// Attack clips the controller leaves empty: the queries tell them, and the
// random trigger picks only among the attacks that play something.
TEST_F(pawn_monster, EmptyAttackClipsAreToldAndTheRandomTriggerSkipsThem) {
  MonsterPawn* slime = Shown(61, 500);
  ASSERT_NE(slime, nullptr);
  const int hash1 = engine::Animator::StringToHash("Attack_01"), hash3 = engine::Animator::StringToHash("Attack_03");
  EXPECT_FALSE(slime->IsEmptyFistAttackAnim());
  EXPECT_FALSE(slime->IsEmptySecondAttackAnim());
  std::set<int> all;
  for (int i = 0; i < 60; ++i) all.insert(slime->GetRandomAttackTriggerNameHash());
  EXPECT_EQ(all.size(), 3u);

  struct Case {
    const char* what;
    const char* clips;  // the overrides of Attack_01_01 .. Attack_03_01
    bool empty1, empty2, empty3;
    std::set<int> picks;
  };
  const Case cases[] = {
      {"the second empty",
       R"({"name": "Attack_01_01", "length": 0.9}, {"name": "Attack_02_01", "empty": true}, {"name": "Attack_03_01", "length": 1.0})",
       false, true, false, {hash1, hash3}},
      {"only the third",
       R"({"name": "Attack_01_01", "empty": true}, {"name": "Attack_02_01", "empty": true}, {"name": "Attack_03_01", "length": 1.0})",
       true, true, false, {hash3}},
      {"all empty",
       R"({"name": "Attack_01_01", "empty": true}, {"name": "Attack_02_01", "empty": true}, {"name": "Attack_03_01", "empty": true})",
       true, true, true, {0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string key = "MON_EmptyAttacks_" + std::to_string(n++);
    engine::AnimatorOverrideController::RegisterJson(
        key, std::string(R"({"kind": "AnimatorOverrideController", "name": ")") + key +
                 R"(", "base": "MON_CommonController", "clips": [null, null, )" + c.clips + "]}");
    auto* over = dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset(key));
    ASSERT_NE(over, nullptr);
    slime->Animator()->SetRuntimeAnimatorController(over);
    slime->Model()->SetAnimatorData();
    EXPECT_EQ(slime->IsEmptyFistAttackAnim(), c.empty1);
    EXPECT_EQ(slime->IsEmptySecondAttackAnim(), c.empty2);
    EXPECT_EQ(slime->IsEmptyAttackAnim(3), c.empty3);
    std::set<int> picks;
    for (int i = 0; i < 60; ++i) picks.insert(slime->GetRandomAttackTriggerNameHash());
    EXPECT_EQ(picks, c.picks);
  }
}

// A summoned mate of table row 503 at full health, as the appear list
// carries it.
std::shared_ptr<VORN::NetPacket::sNetActorInfoT> SummonedMateAppear(int32_t actorId) {
  auto a = std::make_shared<VORN::NetPacket::sNetActorInfoT>();
  a->ActorBaseInfo = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
  a->ActorBaseInfo->Type = VORN::eNetActorType::MONSTER;
  a->ActorBaseInfo->ActorId = actorId;
  a->ActorBaseInfo->TableIdx = 503;
  a->ActorBaseInfo->Hp = 100;
  a->ActorBaseInfo->MaxHp = 100;
  a->ActorBaseInfo->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  a->SummonInfo = std::make_shared<VORN::NetPacket::sNetSummonInfoT>();
  return a;
}

// A mate's own effects: its summon and lasting together effects at its
// appearance (the together one's parts bound to the mate too), its basic
// attack under the mate's name, and - for a mate without animations - its
// skill effect at the skill's fire time with no turn and no state change;
// a fire time of 0 shows it at once.
TEST_F(pawn_monster_marks, AMatePlaysItsAppearTogetherAndSkillEffects) {
  const auto plain = [](engine::GameObject& root) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->SetDuration(5.0f);
    ps->SetLoop(false);
    root.AddComponent<pawntest::TestFx>();
  };
  for (const char* fx : {"FX_Appear_Mate_Golem", "FX_Together_Mate_Golem", "FX_Together_Mate_Golem_Part",
                         "FX_Attack_Mate_Golem_01", "FX_Skill_Mate_Golem_Guard", "FX_Skill_Mate_Golem_Zone"})
    engine::AssetCatalogue::RegisterTemplate(fx, plain);
  pawntest::TestFx::Deps()["FX_Together_Mate_Golem"] = {
      {VORN::eFxDependanceType::TOGETHER_BINDING_INDEX_0, "FX_Together_Mate_Golem_Part", 0.0f, false, false}};
  // The golem's model carries an animator with no controller.
  engine::AssetCatalogue::RegisterTemplate("MATE_Golem_L1_Skin", [](engine::GameObject& root) {
    engine::GameObject* hips = engine::GameObject::Create("Bip01");
    hips->transform()->SetParent(root.transform(), false);
    root.AddComponent<engine::Animator>();
    engine::GameObject* body = engine::GameObject::Create("Body");
    body->transform()->SetParent(root.transform(), false);
    body->AddComponent<engine::SkinnedMeshRenderer>()->SetBounds(engine::Bounds({0, 1, 0}, {1, 2, 1}));
    root.AddComponent<VORN::CustomLOD>()->_objectSize = 1.5f;
    auto* model = root.AddComponent<VORN::PawnModel>();
    model->SetTmHitTarget(hips->transform());
    // Its first effect binding, where the together effect's part hangs.
    engine::GameObject* binding = engine::GameObject::Create("Binding0");
    binding->transform()->SetParent(root.transform(), false);
    binding->transform()->SetLocalPosition({0.5f, 2.0f, 0.0f});
    model->TmFxBindings().emplace_back(binding->transform());
  });
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  const auto rented = [](const std::string& name) {
    std::vector<pawntest::TestFx*> out;
    for (auto* fx : engine::Object::FindObjectsOfType<pawntest::TestFx>(false))
      if (fx->FxName() == name && fx->IsRented()) out.push_back(fx);
    return out;
  };
  dm->RecvPkt_Appear(SummonedMateAppear(84).get(), nullptr, false);
  for (int i = 0; i < 30 && !(zone.FindPawn(84) && zone.FindPawn(84)->Model()); ++i) Tick();
  auto* mate = dynamic_cast<VORN::MatePawn*>(zone.FindPawn(84));
  ASSERT_TRUE(mate && mate->Model());
  ASSERT_NE(mate->Animator(), nullptr);
  Tick(5);
  for (const char* fx : {"FX_Appear_Mate_Golem", "FX_Together_Mate_Golem", "FX_Together_Mate_Golem_Part"}) {
    const auto now = rented(fx);
    ASSERT_EQ(now.size(), 1u) << fx;
    EXPECT_EQ(now[0]->BindingPawnId(), 84) << fx;
  }
  const auto part = rented("FX_Together_Mate_Golem_Part");
  ASSERT_EQ(part.size(), 1u);
  EXPECT_LT(engine::Vector3::Distance(part[0]->transform()->position(),
                                      mate->Model()->TmFxBindings()[0]->position()),
            1e-4f)
      << "the together part at the mate's first binding";
  EXPECT_EQ(mate->GetBasicAttackFxName(1), "FX_Attack_Mate_Golem_01");

  mate->SetState(ePawnState::STATE_IDLE);
  const float yaw = mate->CachedTransform()->eulerAngles().y;
  mate->OnAttack(601, {0, 0, 0}, 0.0f, {3, 0, 3}, 90.0f, 1, 1, 1, 0);
  mate->OnAttack(602, {0, 0, 0}, 0.0f, {3, 0, 3}, 90.0f, 1, 1, 1, 0);
  Tick(3);
  EXPECT_EQ(rented("FX_Skill_Mate_Golem_Zone").size(), 1u) << "a fire time of 0 shows at once";
  Tick(51);
  EXPECT_TRUE(rented("FX_Skill_Mate_Golem_Guard").empty()) << "before the 1 s fire time";
  Tick(12);
  EXPECT_EQ(rented("FX_Skill_Mate_Golem_Guard").size(), 1u) << "at the fire time";
  EXPECT_NEAR(mate->CachedTransform()->eulerAngles().y, yaw, 1e-3f) << "no turn";
  EXPECT_EQ(mate->CurState(), ePawnState::STATE_IDLE) << "no battle state";
  pawntest::TestFx::Deps().erase("FX_Together_Mate_Golem");
}

// A mate shows its floating panel from the start: its hits ask for no
// second one, and its fight ending leaves the panel up.
TEST_F(pawn_monster_marks, AMateShowsItsPanelOnceFromTheStartAndKeepsItThroughTheFight) {
  std::vector<int32_t> panels, gone;
  auto p = VORN::EventManager::OnEventAsObservable<VORN::cFloatingCharacterInfoEvent>(
               VORN::eEventType::FLOATING_CHARACTER_INFO)
               .Subscribe([&panels](const std::shared_ptr<VORN::cFloatingCharacterInfoEvent>& e) {
                 panels.push_back(e->_pawn.Get() ? e->_pawn.Get()->PawnId() : 0);
               });
  auto g = VORN::EventManager::OnEventAsObservable<VORN::cFloatingCharacterInfoDisappearEvent>(
               VORN::eEventType::FLOATING_CHARACTER_INFO_DISAPPEAR)
               .Subscribe([&gone](const std::shared_ptr<VORN::cFloatingCharacterInfoDisappearEvent>& e) {
                 gone.push_back(e->_pawnId);
               });
  dm->RecvPkt_Appear(SummonedMateAppear(83).get(), nullptr, false);
  for (int i = 0; i < 20 && !zone.FindPawn(83); ++i) Tick();
  auto* mate = dynamic_cast<VORN::MatePawn*>(zone.FindPawn(83));
  ASSERT_NE(mate, nullptr);
  EXPECT_EQ(panels, std::vector<int32_t>{83});
  EXPECT_TRUE(mate->HasFloatingUI());
  mate->AttackHit(Hit(7, 83, 90), true);
  EXPECT_EQ(panels, std::vector<int32_t>{83}) << "the panel it shows from the start";
  mate->SetIsFightMode(true);
  mate->SetIsFightMode(false);
  EXPECT_TRUE(gone.empty());
  EXPECT_TRUE(mate->HasFloatingUI());
  if (mate->Model()) { EXPECT_FALSE(Bool(mate, "Fight")); }
  mate->AttackHit(Hit(7, 83, 80), true);
  EXPECT_EQ(panels.size(), 1u);
  p.Dispose();
  g.Dispose();
}

// A mate a running quest wants is asked for that quest through the answer
// the client installs for the quest book, as an NPC is.
TEST_F(pawn_monster_marks, TheQuestBookSeesTheQuestAMateHolds) {
  static VORN::PawnModelQuestions questions;
  const VORN::ModelServices before = VORN::ModelServices::Registered();
  VORN::ModelServices models = before;
  models.pawns = &questions;
  VORN::ModelServices::Set(models);
  auto goal = std::make_shared<MonsterTestHuntGoal>();
  goal->index = 503;
  auto quest = HuntQuest(33);
  quest->DoingHuntQuests = {goal};
  dm->RecvPkt_Appear(SummonedMateAppear(84).get(), nullptr, false);
  for (int i = 0; i < 20 && !zone.FindPawn(84); ++i) Tick();
  auto* mate = dynamic_cast<VORN::MatePawn*>(zone.FindPawn(84));
  ASSERT_NE(mate, nullptr);
  mate->UpdateHaveQuests();
  ASSERT_FALSE(mate->QuestDoing().empty());
  EXPECT_EQ(dm->QuestDatas().SetQuestInteractionPawn(VORN::ModelPawnRef(mate)), quest);
  VORN::ModelServices::Set(before);
}

}  // namespace

namespace {

// A crate of the monster table, built by the factory from its appearance.
class pawn_monster_object : public pawntest::PawnTest {
 public:
  VORN::MonsterObjectPawn* Crate(int32_t id) {
    Monster(id, 502, 300);
    for (int i = 0; i < 30 && !(zone.FindPawn(id) && zone.FindPawn(id)->Model()); ++i) Tick();
    return dynamic_cast<VORN::MonsterObjectPawn*>(zone.FindPawn(id));
  }
  // Rented at some time: a played effect may be back in its pool.
  static bool Played(const std::string& name) {
    for (auto* fx : engine::Object::FindObjectsOfType<VORN::FxEntry>(true))
      if (fx->FxName() == name) return true;
    return false;
  }
  static std::shared_ptr<VORN::cTargetData> Hit(int32_t attacker, int32_t victim, int32_t hp) {
    return MonsterTestHit(attacker, victim, hp);
  }
};

// The server's last hit on a crate: with a death on its model it plays
// "Die" and its dead effect, and stays until the server takes it away;
// without one it leaves the map at once.
TEST_F(pawn_monster_object, ACrateWithNoHpLeftPlaysDieOrLeavesAtOnce) {
  for (const bool hasDie : {true, false}) {
    SCOPED_TRACE(hasDie ? "a model with a death" : "a model without one");
    const int32_t id = hasDie ? 80 : 81;
    VORN::MonsterObjectPawn* crate = Crate(id);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->PawnType(), VORN::ePawnType::MONSTER_OBJECT);
    EXPECT_EQ(crate->CurState(), ePawnState::STATE_IDLE);
    EXPECT_EQ(crate->gameObject()->layer(), engine::LayerMask::NameToLayer("Monster"));
    if (!hasDie) crate->Model()->SetupAnimatorController(controllers["PET_FollowController"]);
    // The record takes the status, and the zone hands it to the pawn.
    dm->SetupNtfyPkt_UpdateHp(id, 0, 1000, 0);
    VORN::cPawnUpdateStatusEvent status;
    status._pawnId = id;
    status._preHp = 300;
    status._hp = 0;
    status._hpMax = 1000;
    crate->UpdateStatus(status);
    if (!hasDie) {
      EXPECT_EQ(zone.FindPawn(id), nullptr) << "removed in the frame of the status";
      EXPECT_EQ(dm->MonsterPawnDatas().Find(id), nullptr);
      continue;
    }
    for (int i = 0; i < 10 && crate->GetCurrAnimationName() != "Die_01_01"; ++i) Tick();
    EXPECT_EQ(crate->GetCurrAnimationName(), "Die_01_01");
    Tick(4);
    EXPECT_TRUE(Played("FX_Dead_Crate")) << "entering the death plays the dead effect";
    EXPECT_EQ(zone.FindPawn(id), crate) << "the server takes it away";
  }
}

// The floating panel is asked for on the first hit, and again after the HUD
// withdrew it; a crate bound without a living record asks for its removal.
TEST_F(pawn_monster_object, TheFirstHitAsksForThePanelAndADeadRecordTakesTheCrateAway) {
  VORN::MonsterObjectPawn* crate = Crate(82);
  ASSERT_NE(crate, nullptr);
  std::vector<int32_t> panels;
  auto p = VORN::EventManager::OnEventAsObservable<VORN::cFloatingCharacterInfoEvent>(
               VORN::eEventType::FLOATING_CHARACTER_INFO)
               .Subscribe([&panels](const std::shared_ptr<VORN::cFloatingCharacterInfoEvent>& e) {
                 panels.push_back(e->_pawn.Get() ? e->_pawn.Get()->PawnId() : 0);
               });
  crate->AttackHit(Hit(7, 82, 200), true);
  crate->AttackHit(Hit(7, 82, 100), true);
  EXPECT_EQ(panels, std::vector<int32_t>{82});
  bus->OnFloatingCharacterInfoDisappear(82);
  crate->AttackHit(Hit(7, 82, 90), true);
  EXPECT_EQ(panels, (std::vector<int32_t>{82, 82}));
  p.Dispose();

  const auto data = Monster(83, 502, 300);
  ASSERT_NE(data, nullptr);
  data->SetHp(0);  // killed between its appearance and its binding
  auto* late = RentNow<VORN::MonsterObjectPawn>(502);
  ASSERT_NE(late, nullptr);
  zone.AddMonsterPawn(83, late);
  late->InitPawn(data, nullptr);
  Tick(3);
  EXPECT_EQ(dm->MonsterPawnDatas().Find(83), nullptr);
  EXPECT_EQ(zone.FindPawn(83), nullptr);
}

}  // namespace
