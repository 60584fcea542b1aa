// Scripts on real monsters driven by the real behaviour tree: the cast push
// turns the pawn before the script's chain starts, and a boss that takes
// over its death leaves the field through the tree's own hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/behavior/BehaviorTree.h"
#include "messages/common/FieldRecords_records.h"
#include "pawns/expansion/ControllerGenerator.h"
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/TemplateSpec.h"
#include "pawns/kinds/PawnExpansion.h"
#include "rx/ObservableStateMachineTrigger.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/AssetManager.h"
#include "shell/MainThreadManager.h"
#include "shell/events/EventRecords.h"
#include "state/cSkillData.h"
#include "state/cUserPawnData.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cStanceBasicTable.h"
#include "shell/events/EventRecords.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

class expansion_real : public pawntest::PawnTest {
 public:
  void SetUp() override {
    PawnTest::SetUp();
    pawntest::TableRows(VORN::TableManager::monsterBasicTable(), nlohmann::json::parse(R"([
        {"MONSTER_INDEX": 500, "MONSTER_CODE": "Slime", "MONSTER_TYPE": "MONSTER",
         "SKILL_INDEX_01": 9001, "SKILL_INDEX_02": 9002, "SKILL_INDEX_03": 9003}])"));
    const auto doc = nlohmann::json::parse(pawntest::ReadFixture("expansion/tables.json"));
    pawntest::TableRows(VORN::TableManager::skillBasicTable(), doc["skillBasicTable"]);
    pawntest::TableRows(VORN::TableManager::skillLevelTable(), doc["skillLevelTable"]);
  }

  // A shown monster wearing `cls` on a controller generated from its chains.
  VORN::MonsterPawnExpansion* Scripted(int32_t id, const char* cls) {
    Monster(id, 500);
    for (int i = 0; i < 30 && !(zone.FindPawn(id) && zone.FindPawn(id)->Model()); ++i) Tick();
    pawn = dynamic_cast<VORN::MonsterPawn*>(zone.FindPawn(id));
    if (!pawn || !pawn->Model()) return nullptr;
    const VORN::ExpansionClass* c = VORN::FindExpansionClass(cls);
    if (!c) return nullptr;
    if (c->spec) {
      const std::string key = "GEN_EXPREAL_" + std::to_string(id);
      std::map<std::string, float> lengths;
      for (int32_t n = 1; n <= 5; ++n)
        for (int32_t v = 1; v <= 7; ++v) lengths[VORN::expansion::SkillStateName(n, v)] = 0.3f;
      engine::AnimatorController::RegisterJson(key, VORN::expansion::GenerateControllerJson(*c->spec, key, lengths));
      auto* controller = dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset(key));
      if (!controller) return nullptr;
      pawn->Model()->SetupAnimatorController(controller);
    }
    auto* script = dynamic_cast<VORN::MonsterPawnExpansion*>(c->add(*pawn->Model()->gameObject()));
    pawn->Init({});
    return pawn->GetMonsterPawnExpansion() == script ? script : nullptr;
  }

  // Attack and skill states entered, with the frame each came in; a
  // controller may hold a trigger per state.
  void RecordEnters() {
    const auto triggers = pawn->Animator()->GetBehaviours<rx::ObservableStateMachineTrigger>();
    ASSERT_FALSE(triggers.empty());
    for (rx::ObservableStateMachineTrigger* trigger : triggers)
      enterSubs.push_back(trigger->OnStateEnterAsObservable().Subscribe(
          [this](const rx::ObservableStateMachineTrigger::OnStateInfo& i) {
            for (const char* attack : {"Attack_01_01", "Attack_02_01"})
              if (i.StateInfo.IsName(attack)) enters.push_back({attack, frame});
            for (int32_t n = 1; n <= 5; ++n)
              for (int32_t v = 1; v <= 7; ++v)
                if (i.StateInfo.IsName(VORN::expansion::SkillStateName(n, v)))
                  enters.push_back({VORN::expansion::SkillStateName(n, v), frame});
          }));
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ++frame;
      Tick();
    }
  }
  void TearDown() override {
    for (rx::Disposable& d : enterSubs) d.Dispose();
    PawnTest::TearDown();
  }

  struct Enter {
    std::string state;
    int frame;
  };
  void Cast(int32_t id, int64_t skill) {
    VORN::cBattleCastingSkillEvent cast;
    cast._castPawnId = id;
    cast._skillIdx = skill;
    cast._endSkillPos = {3, 0, 3};
    cast._endSkillDir = 270.0f;
    cast._motionNo = cast._comboNo = cast._comboUseCount = 1;
    pawn->PlayBattleCastingSkill(cast);
  }
  std::vector<std::string> EnteredStates() const {
    std::vector<std::string> out;
    for (const Enter& e : enters) out.push_back(e.state);
    return out;
  }

  VORN::MonsterPawn* pawn = nullptr;
  std::vector<Enter> enters;
  int frame = 0;
  std::vector<rx::Disposable> enterSubs;
};

// The server's cast push reaches the script only once the 0.2 s turn is
// over, and its first stage plays within a frame of it.
TEST_F(expansion_real, APolluxCastPushTurnsThenPlaysItsChain) {
  VORN::MonsterPawnExpansion* script = Scripted(60, "MonsterPawnExpansion_Pollux");
  ASSERT_NE(script, nullptr);
  RecordEnters();
  VORN::cBattleCastingSkillEvent cast;
  cast._castPawnId = 60;
  cast._skillIdx = 3200003830;
  cast._endSkillPos = {3, 0, 3};
  cast._endSkillDir = 270.0f;
  cast._motionNo = cast._comboNo = cast._comboUseCount = 1;
  pawn->PlayBattleCastingSkill(cast);
  Frames(11);
  EXPECT_TRUE(enters.empty()) << "still turning";
  EXPECT_EQ(script->Attack().skillIndex, 0);
  Frames(240);
  ASSERT_EQ(enters.size(), 3u);
  EXPECT_EQ(enters[0].state, "Skill_02_01");
  EXPECT_GE(enters[0].frame, 12);
  EXPECT_LE(enters[0].frame, 13) << "the turn's end hands the attack over at once";
  EXPECT_EQ(enters[2].state, "Skill_02_03");
  EXPECT_EQ(script->Attack().skillIndex, 3200003830);
  EXPECT_NEAR(pawn->CachedTransform()->eulerAngles().y, 270.0f, 0.5f);
  EXPECT_EQ(pawn->CurState(), VORN::ePawnState::STATE_BATTLE) << "the tree left the script's chain alone";
}

// The generic boss stands the pawn again after requesting its attack: on
// the real pawn and animator the attack still plays.
TEST_F(expansion_real, TheGenericBossesSecondPassStillPlaysItsAttack) {
  pawntest::TableRows(VORN::TableManager::monsterBasicTable(), nlohmann::json::parse(R"([
      {"MONSTER_INDEX": 500, "MONSTER_CODE": "Slime", "MONSTER_TYPE": "MONSTER",
       "SKILL_INDEX_01": 1100101, "SKILL_INDEX_02": 1100102, "SKILL_INDEX_03": 1100201}])"));
  VORN::MonsterPawnExpansion* script = Scripted(62, "MonsterPawnExpansion_BossMonster");
  ASSERT_NE(script, nullptr);
  RecordEnters();
  Cast(62, 1100101);
  Frames(120);
  EXPECT_EQ(EnteredStates(), std::vector<std::string>{"Attack_01_01"});
  Cast(62, 1100102);
  Frames(120);
  EXPECT_EQ(EnteredStates(), (std::vector<std::string>{"Attack_01_01", "Attack_02_01"}));
  EXPECT_EQ(pawn->CurState(), VORN::ePawnState::STATE_BATTLE);
}

// Dilos takes over its death: the tree's hand-over stops the tree and the
// script removes the pawn on the next frame; the server's own disappear
// arriving later finds nothing left to do.
TEST_F(expansion_real, DilosDyingThroughTheTreeLeavesOnTheNextFrame) {
  auto* mtm = engine::GameObject::Create("MainThreadManager")->AddComponent<VORN::MainThreadManager>();
  mtm->StartRoutine(mtm->Initialize());
  VORN::MonsterPawnExpansion* script = Scripted(61, "MonsterPawnExpansion_DilosLatemn");
  ASSERT_NE(script, nullptr);
  ASSERT_TRUE(script->IsOverrideDie());
  int deadAnims = 0;
  auto starts = VORN::EventManager::OnEventAsObservable<VORN::cPawnStartDeadAnimEvent>(
                    VORN::eEventType::PAWN_START_DEADANIM)
                    .Subscribe([&deadAnims](const auto&) { ++deadAnims; });
  ASSERT_TRUE(pawn->BehaviorTree() && pawn->BehaviorTree()->IsRunning());
  pawn->SetState(VORN::ePawnState::STATE_DEAD);
  Frames(1);
  EXPECT_FALSE(pawn->BehaviorTree()->IsRunning()) << "the hand-over stops the tree";
  EXPECT_NE(zone.FindPawn(61), nullptr) << "not removed inside the tree's tick";
  Frames(1);
  EXPECT_EQ(zone.FindPawn(61), nullptr);
  EXPECT_EQ(dm->MonsterPawnDatas().Find(61), nullptr);
  const size_t cleared = std::count(zone.log.begin(), zone.log.end(), "clear 61");
  EXPECT_EQ(deadAnims, 0) << "the tree's own death branch never ran";
  dm->SetupNtfyPkt_Disappear(61, nullptr, false);
  Frames(3);
  EXPECT_EQ(zone.FindPawn(61), nullptr);
  EXPECT_EQ(std::count(zone.log.begin(), zone.log.end(), "clear 61"), ptrdiff_t(cleared) + 1)
      << "the late disappear only asks again for a pawn already gone";
  starts.Dispose();
}

// A monster that comes into sight in the middle of a cast plays that cast
// through its script: the turn first, then the chain from its first stage.
// A cast whose points are no number is dropped.
TEST_F(expansion_real, AMonsterComingIntoSightMidCastPlaysThatCastThroughItsScript) {
  for (const bool finite : {true, false}) {
    SCOPED_TRACE(finite ? "a cast under way" : "a cast at no number");
    const int32_t id = finite ? 64 : 65;
    VORN::MonsterPawnExpansion* script = Scripted(id, "MonsterPawnExpansion_Pollux");
    ASSERT_NE(script, nullptr);
    auto cast = std::make_shared<VORN::NetPacket::sNetCastingSkillInfoT>();
    cast->SkillIdx = 3200003830;
    cast->StartPos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    cast->StartPos->X = finite ? 1.0f : std::numeric_limits<float>::quiet_NaN();
    cast->EndPos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    cast->EndPos->X = cast->EndPos->Z = 3.0f;
    cast->EndPos->Direction = 270.0f;
    cast->MotionNo = cast->ComboNo = cast->ComboUseCnt = 1;
    pawn->InitPawn(pawn->PawnData(), cast);
    enters.clear();
    for (rx::Disposable& d : enterSubs) d.Dispose();
    enterSubs.clear();
    RecordEnters();
    Frames(240);
    if (!finite) {
      EXPECT_TRUE(enters.empty());
      EXPECT_EQ(script->Attack().skillIndex, 0);
      continue;
    }
    ASSERT_EQ(EnteredStates(), (std::vector<std::string>{"Skill_02_01", "Skill_02_02", "Skill_02_03"}));
    EXPECT_EQ(script->Attack().skillIndex, 3200003830);
    EXPECT_NEAR(pawn->CachedTransform()->eulerAngles().y, 270.0f, 0.5f);
  }
}

// A scripted monster handed back to the pool mid-chain drops its pending
// stages and its cast, so the object bound again starts clean.
TEST_F(expansion_real, AScriptedMonsterHandedBackMidChainDropsItsPendingStages) {
  VORN::MonsterPawnExpansion* script = Scripted(63, "MonsterPawnExpansion_Pollux");
  ASSERT_NE(script, nullptr);
  RecordEnters();
  Cast(63, 3200003830);
  Frames(14);
  ASSERT_EQ(EnteredStates(), std::vector<std::string>{"Skill_02_01"});
  ASSERT_FALSE(script->DelayCallKeys().empty()) << "the next stage waits";
  Disappear(63);
  Frames(2);
  ASSERT_EQ(zone.FindPawn(63), nullptr);
  EXPECT_TRUE(script->DelayCallKeys().empty());
  EXPECT_EQ(script->Attack().skillIndex, 0);
  Frames(120);
  EXPECT_EQ(EnteredStates(), std::vector<std::string>{"Skill_02_01"});
}

}  // namespace

namespace {

// A hero stance's controller as the listed stances' templates hold it: per
// skill a first stage, a looping hold and a finishing stage moved by
// "SkillValue", and a skill begun from idle or from another skill's
// finishing stage.
std::string HeroChainController(const std::string& name) {
  using nlohmann::json;
  json params = json::array({{{"name", "Stand"}, {"type", "trigger"}},
                             {{"name", "Fight"}, {"type", "bool"}},
                             {{"name", "SkillValue"}, {"type", "int"}}});
  json clips = json::array(), states = json::array(), transitions = json::array();
  const std::string idle = "Idle_01_01";
  const auto state = [&](const std::string& n, float length, bool loop) {
    clips.push_back({{"name", n}, {"length", length}});
    states.push_back({{"name", n}, {"clip", n}, {"loop", loop}});
  };
  const auto when = [](const std::string& flag, int32_t value) {
    return json::array({{{"parameter", flag}, {"mode", "if"}},
                        {{"parameter", "SkillValue"}, {"mode", "equals"}, {"threshold", value}}});
  };
  state(idle, 1.0f, true);
  // The stance's basic attack stays the hero's own.
  params.push_back({{"name", "Attack"}, {"type", "bool"}});
  params.push_back({{"name", "AttackCount"}, {"type", "int"}});
  state("Attack_01_01", 0.5f, false);
  transitions.push_back({{"from", idle},
                         {"to", "Attack_01_01"},
                         {"conditions", json::array({{{"parameter", "Attack"}, {"mode", "if"}},
                                                     {{"parameter", "AttackCount"}, {"mode", "equals"}, {"threshold", 1}}})}});
  transitions.push_back(
      {{"from", "Attack_01_01"}, {"to", idle}, {"conditions", json::array()}, {"hasExitTime", true}, {"exitTime", 1}});
  for (int32_t n = 1; n <= 3; ++n) {
    const std::string flag = "Skill_0" + std::to_string(n);
    params.push_back({{"name", flag}, {"type", "bool"}});
    const std::string first = VORN::expansion::SkillStateName(n, 1), hold = VORN::expansion::SkillStateName(n, 2),
                      finish = VORN::expansion::SkillStateName(n, 3);
    state(first, 0.4f, false);
    state(hold, 0.3f, true);
    state(finish, 0.5f, false);
    transitions.push_back({{"from", idle}, {"to", first}, {"conditions", when(flag, 1)}});
    for (int32_t m = 1; m <= 3; ++m)
      if (m != n)
        transitions.push_back(
            {{"from", VORN::expansion::SkillStateName(m, 3)}, {"to", first}, {"conditions", when(flag, 1)}});
    transitions.push_back({{"from", first}, {"to", hold}, {"conditions", when(flag, 2)}});
    transitions.push_back({{"from", first}, {"to", finish}, {"conditions", when(flag, 3)}});
    transitions.push_back({{"from", hold}, {"to", finish}, {"conditions", when(flag, 3)}});
    transitions.push_back(
        {{"from", finish}, {"to", idle}, {"conditions", json::array()}, {"hasExitTime", true}, {"exitTime", 1}});
  }
  json any = json::array({{{"to", idle}, {"conditions", json::array({{{"parameter", "Stand"}, {"mode", "if"}}})}}});
  json layer = {{"name", "Base Layer"}, {"defaultState", idle},       {"behaviours", {"ObservableStateMachineTrigger"}},
                {"states", states},     {"anyStateTransitions", any}, {"transitions", transitions}};
  return json{{"kind", "AnimatorController"}, {"name", name}, {"parameters", params}, {"clips", clips},
              {"layers", json::array({layer})}}
      .dump();
}

// Dizu's two staged stances, each with its own three skills that fire 1 s
// (skills 1) or 0.6 s (skills 2) after they start.
class expansion_real_hero : public pawntest::PawnTest {
 public:
  static constexpr int64_t kConstruction = 1021101, kDestroyer = 1021102;
  void SetUp() override {
    PawnTest::SetUp();
    pawntest::TableRows(VORN::TableManager::stanceBasicTable(), nlohmann::json::parse(R"([
        {"STANCE_INDEX": 1021101, "STANCE_CODE": "Construction",
         "SKILL_INDEX_01": 7101, "SKILL_INDEX_02": 7102, "SKILL_INDEX_03": 7103},
        {"STANCE_INDEX": 1021102, "STANCE_CODE": "Destroyer",
         "SKILL_INDEX_01": 7201, "SKILL_INDEX_02": 7202, "SKILL_INDEX_03": 7203}])"));
    pawntest::TableRows(VORN::TableManager::skillBasicTable(), nlohmann::json::parse(R"([
        {"SKILL_INDEX": 7101, "SKILL_CODE": "Hammer", "CAST_FIRE_TIME": 1000},
        {"SKILL_INDEX": 7102, "SKILL_CODE": "Ward", "CAST_FIRE_TIME": 600},
        {"SKILL_INDEX": 7103, "SKILL_CODE": "Wall", "CAST_FIRE_TIME": 600},
        {"SKILL_INDEX": 7201, "SKILL_CODE": "Crush", "CAST_FIRE_TIME": 1000},
        {"SKILL_INDEX": 7202, "SKILL_CODE": "Quake", "CAST_FIRE_TIME": 600},
        {"SKILL_INDEX": 7203, "SKILL_CODE": "Break", "CAST_FIRE_TIME": 600}])"));
    for (const int64_t stance : {kConstruction, kDestroyer}) {
      const std::string name = VORN::AssetManager::AnimatorControllerName(1000, stance);
      ASSERT_FALSE(name.empty());
      engine::AnimatorController::RegisterJson(name, HeroChainController(name));
    }
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  void TearDown() override {
    for (rx::Disposable& d : subs) d.Dispose();
    PawnTest::TearDown();
  }
  // The own hero in the construction stance wearing Dizu's script, its tree
  // off so that only the test starts skills.
  VORN::PlayerPawn* Dizu() {
    record = std::make_shared<VORN::cUserPawnData>(9061, 61, 100, 500);
    record->SetHpMax(1000);
    record->SetupStanceIndex(kConstruction);
    record->SetClothesCostumeIndex(1000);
    dm->SetUserPawnData(0, record);
    auto* hero = RentNow<VORN::PlayerPawn>(100);
    if (!hero || !hero->Model()) return nullptr;
    const VORN::ExpansionClass* c = VORN::FindExpansionClass("PlayerPawnExpansion_Dizu");
    if (!c) return nullptr;
    c->add(*hero->Model()->gameObject());
    zone.SetUserPawn(0, hero);
    hero->InitPawn(record, nullptr);
    for (int i = 0; i < 30 && hero->IsWaitForStanceChange(); ++i) Tick();
    if (hero->IsWaitForStanceChange()) return nullptr;
    hero->BehaviorTree()->DisableBehavior();
    Listen(hero);
    return hero;
  }
  // Skill states the hero's current controller enters, with their frame.
  void Listen(VORN::PlayerPawn* hero) {
    for (rx::ObservableStateMachineTrigger* trigger : hero->Animator()->GetBehaviours<rx::ObservableStateMachineTrigger>())
      subs.push_back(trigger->OnStateEnterAsObservable().Subscribe(
          [this](const rx::ObservableStateMachineTrigger::OnStateInfo& i) {
            for (int32_t n = 1; n <= 3; ++n)
              for (int32_t v = 1; v <= 3; ++v)
                if (i.StateInfo.IsName(VORN::expansion::SkillStateName(n, v)))
                  enters.push_back(VORN::expansion::SkillStateName(n, v) + "@" + std::to_string(frame));
          }));
  }
  // What the own hero's casting does once its echo came.
  static void Start(VORN::PlayerPawn* hero, int64_t skill) {
    hero->ApplyUseSkill(VORN::cSkillData(skill, 1));
    hero->PlayAnimation(VORN::eCharacterAnimation::SKILL, skill, 1, false);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      Tick();
    }
  }
  std::vector<std::string> States() const {
    std::vector<std::string> out;
    for (const std::string& e : enters) out.push_back(e.substr(0, e.find('@')));
    return out;
  }
  int FrameOf(const std::string& state) const {
    for (const std::string& e : enters)
      if (e.rfind(state + "@", 0) == 0) return std::stoi(e.substr(e.find('@') + 1));
    return -1;
  }
  std::shared_ptr<VORN::cUserPawnData> record;
  std::vector<std::string> enters;
  std::vector<rx::Disposable> subs;
  int frame = 0;
};

// A skill of the listed stance runs as three stages on the real pawn: the
// first plays out (0.4 s), the hold lasts to the firing moment (1 s), and
// leaving the finishing stage ends the skill.
TEST_F(expansion_real_hero, DizusConstructionStanceRunsASkillAsThreeStagesOnTheRealHero) {
  VORN::PlayerPawn* hero = Dizu();
  ASSERT_NE(hero, nullptr);
  Start(hero, 7101);
  Frames(45);
  EXPECT_FALSE(hero->IsBattleAnimationEnd());
  Frames(60);
  ASSERT_EQ(States(), (std::vector<std::string>{"Skill_01_01", "Skill_01_02", "Skill_01_03"}));
  EXPECT_NEAR(FrameOf("Skill_01_02") - FrameOf("Skill_01_01"), 24, 2) << "the first stage plays out";
  EXPECT_NEAR(FrameOf("Skill_01_03") - FrameOf("Skill_01_01"), 60, 2) << "the hold lasts to the firing moment";
  EXPECT_TRUE(hero->IsBattleAnimationEnd()) << "the finishing stage's exit ended the skill";
  EXPECT_EQ(hero->Animator()->GetInteger(engine::Animator::StringToHash("SkillValue")), 0);
}

// A stance change in the middle of a skill rebinds the script: the old
// skill's pending stage step is dropped, so nothing of it reaches the new
// stance's controller when its firing moment comes.
TEST_F(expansion_real_hero, AStanceChangeMidSkillPushesNothingIntoTheNewStance) {
  VORN::PlayerPawn* hero = Dizu();
  ASSERT_NE(hero, nullptr);
  Start(hero, 7101);
  Frames(30);  // in the hold, its finishing step due at 1 s
  ASSERT_EQ(States(), (std::vector<std::string>{"Skill_01_01", "Skill_01_02"}));
  VORN::cPawnChangeStance change;
  change._pawnId = 61;
  change._stanceBasicTableRecord = VORN::detail::Row(VORN::TableManager::stanceBasicTable(), kDestroyer);
  hero->UpdateCaracterChangeStance(change);
  for (int i = 0; i < 30 && hero->IsWaitForStanceChange(); ++i) Frames(1);
  ASSERT_FALSE(hero->IsWaitForStanceChange());
  ASSERT_EQ(hero->Animator()->runtimeAnimatorController()->name(),
            VORN::AssetManager::AnimatorControllerName(1000, kDestroyer));
  enters.clear();
  Listen(hero);
  Frames(60);  // past the old skill's firing moment
  EXPECT_TRUE(enters.empty());
  EXPECT_NE(hero->Animator()->GetInteger(engine::Animator::StringToHash("SkillValue")), 3)
      << "the old skill's finishing stage was pushed into the new stance";
  // The new stance's own skill runs its chain.
  Start(hero, 7202);
  Frames(90);
  EXPECT_EQ(States(), (std::vector<std::string>{"Skill_02_01", "Skill_02_02", "Skill_02_03"}));
}

// A skill started while the previous one is in its finishing stage: the
// controller enters the new first stage before it leaves the old finishing
// one, and that late exit does not end the new skill.
TEST_F(expansion_real_hero, ASkillStartedInTheFinishingStageIsNotEndedByTheOldExit) {
  VORN::PlayerPawn* hero = Dizu();
  ASSERT_NE(hero, nullptr);
  Start(hero, 7102);
  Frames(45);  // fired at 0.6 s: in the finishing stage
  ASSERT_EQ(States(), (std::vector<std::string>{"Skill_02_01", "Skill_02_02", "Skill_02_03"}));
  Start(hero, 7103);
  Frames(2);
  ASSERT_EQ(States().back(), "Skill_03_01");
  EXPECT_FALSE(hero->IsBattleAnimationEnd()) << "the old exit ended the new skill";
  EXPECT_EQ(hero->CastSkillIndex(), 7103);
  Frames(90);
  EXPECT_EQ(States(), (std::vector<std::string>{"Skill_02_01", "Skill_02_02", "Skill_02_03", "Skill_03_01",
                                                "Skill_03_02", "Skill_03_03"}));
  EXPECT_TRUE(hero->IsBattleAnimationEnd()) << "its own finishing exit ends it";
}

// In the staged stance the script hands the hero its own basic-attack
// handlers: leaving the attack's state releases the tree and ends the
// attack, as in any other stance.
TEST_F(expansion_real_hero, ABasicAttackInAStagedStanceEndsThroughTheHerosOwnHandler) {
  VORN::PlayerPawn* hero = Dizu();
  ASSERT_NE(hero, nullptr);
  hero->SetIsTreeLock(true);
  hero->PlayAnimation(VORN::eCharacterAnimation::ATTACK, 0, 1, false);
  Frames(10);
  ASSERT_EQ(hero->GetCurrAnimationName(), "Attack_01_01");
  EXPECT_FALSE(hero->IsBattleAnimationEnd());
  Frames(30);
  EXPECT_NE(hero->GetCurrAnimationName(), "Attack_01_01");
  EXPECT_TRUE(hero->IsBattleAnimationEnd());
  EXPECT_FALSE(hero->IsTreeLock());
  EXPECT_EQ(hero->AtkAnimMotionNo(), 2) << "the combo steps on";
}

}  // namespace
