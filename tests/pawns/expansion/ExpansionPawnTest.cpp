// A real monster pawn with a script on its model, made by the class
// registry as a model template names it: the pawn finds and sets it up,
// hands it the model's triggers, and gives it the announced attack after
// its turn.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "pawns/expansion/ControllerGenerator.h"
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/TemplateSpec.h"
#include "rx/ObservableStateMachineTrigger.h"
#include "pawns/fx/FxTypes.h"
#include "pawns/kinds/PawnExpansion.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

class expansion_pawn : public pawntest::PawnTest {
 public:
  void SetUp() override {
    PawnTest::SetUp();
    pawntest::TableRows(VORN::TableManager::monsterBasicTable(), nlohmann::json::parse(R"([
        {"MONSTER_INDEX": 500, "MONSTER_CODE": "Slime", "MONSTER_TYPE": "MONSTER",
         "SKILL_INDEX_01": 9001, "SKILL_INDEX_02": 9002, "SKILL_INDEX_03": 9003}])"));
  }
  VORN::MonsterPawn* Shown(int32_t id, int64_t table) {
    Monster(id, table);
    for (int i = 0; i < 30 && !(zone.FindPawn(id) && zone.FindPawn(id)->Model()); ++i) Tick();
    return dynamic_cast<VORN::MonsterPawn*>(zone.FindPawn(id));
  }
};

TEST_F(expansion_pawn, AMonsterFindsTheScriptOnItsModelAndHandsItItsAttacks) {
  VORN::MonsterPawn* slime = Shown(30, 500);
  ASSERT_NE(slime, nullptr);
  ASSERT_NE(slime->Model(), nullptr);
  EXPECT_EQ(slime->GetMonsterPawnExpansion(), nullptr);
  const VORN::ExpansionClass* pollux = VORN::FindExpansionClass("MonsterPawnExpansion_Pollux");
  ASSERT_NE(pollux, nullptr);
  auto* script = dynamic_cast<VORN::MonsterPawnExpansion*>(pollux->add(*slime->Model()->gameObject()));
  ASSERT_NE(script, nullptr);
  slime->Init({});  // as when the pawn is (re)initialised
  EXPECT_EQ(slime->GetMonsterPawnExpansion(), script);
  EXPECT_EQ(script->PawnId(), 30);
  EXPECT_TRUE(script->IsOverrideOnAttack());
  EXPECT_GT(script->AnimatorSubscriberCount(), 0u) << "the pawn handed the model's triggers to the script";
  EXPECT_EQ(slime->LODType(), -1);
  slime->OnAttack(9001, {0, 0, 0}, 0.0f, {3, 0, 3}, 90.0f, 1, 1, 1, 0);
  Tick(6);
  EXPECT_EQ(script->Attack().skillIndex, 0) << "still turning";
  Tick(12);
  EXPECT_EQ(script->Attack().skillIndex, 9001);
  EXPECT_EQ(script->Attack().endSkillPos, engine::Vector3(3, 0, 3));
}

}  // namespace

namespace {

// What a boss script asks of the real monster when it moves itself.
TEST_F(expansion_pawn, TheMonsterMovesTurnsAndArmsItselfForItsScript) {
  VORN::MonsterPawn* slime = Shown(31, 500);
  ASSERT_NE(slime, nullptr);
  VORN::IExpansionMonsterPawn* port = slime;
  port->ExpansionSetYaw(90.0f * 0.017453292f);
  const engine::Quaternion q = slime->transform()->rotation();
  EXPECT_NEAR(q.y, std::sin(45.0f * 0.017453292f), 1e-6f);
  EXPECT_NEAR(q.w, std::cos(45.0f * 0.017453292f), 1e-6f);
  EXPECT_EQ(q.x, 0.0f);
  EXPECT_EQ(q.z, 0.0f);
  port->ExpansionSetWorldPos({2, 0, 5});
  EXPECT_EQ(port->ExpansionWorldPos(), engine::Vector3(2, 0, 5));
  // No mesh near: the landing is refused and the point left alone.
  engine::Vector3 onMesh{7, 7, 7};
  EXPECT_FALSE(port->ExpansionSampleOnMesh({5000, 0, 5000}, onMesh));
  EXPECT_EQ(onMesh, engine::Vector3(7, 7, 7));
  port->ExpansionSetCurAttackDependanceFxData(VORN::eFxDependanceType::PROJECTILE, "FX_Attack_Mon_Slime_Projectile");
  EXPECT_EQ(slime->CurAttackDependanceFxName(), "FX_Attack_Mon_Slime_Projectile");
  EXPECT_EQ(slime->CurAttackDependanceFxType(), VORN::eFxDependanceType::PROJECTILE);
}

}  // namespace

namespace {

// The real monster on a controller made from its script's chains: the
// announced skill, after the pawn's turn, plays the chain state by state.
TEST_F(expansion_pawn, ARealMonsterPlaysItsScriptsChainOnAGeneratedController) {
  const auto doc = nlohmann::json::parse(pawntest::ReadFixture("expansion/tables.json"));
  pawntest::TableRows(VORN::TableManager::skillBasicTable(), doc["skillBasicTable"]);
  pawntest::TableRows(VORN::TableManager::skillLevelTable(), doc["skillLevelTable"]);
  struct Row {
    const char* cls;
    int64_t index;
    std::vector<std::string> entered;
  };
  // Vudaduz's second casts start from idle after the first release's length;
  // its skill 2 follow-up fires at once, so the chain jumps to its last stage.
  const Row rows[] = {
      {"MonsterPawnExpansion_Pollux", 3200003830, {"Skill_02_01", "Skill_02_02", "Skill_02_03"}},
      {"MonsterPawnExpansion_DoctorVudaduz",
       3200103800,
       {"Skill_01_01", "Skill_01_02", "Skill_01_03", "Skill_01_04", "Skill_01_05"}},
      {"MonsterPawnExpansion_DoctorVudaduz",
       3200103900,
       {"Skill_02_01", "Skill_02_02", "Skill_02_03", "Skill_02_04", "Skill_02_06"}},
  };
  int32_t id = 40;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cls);
    VORN::MonsterPawn* pawn = Shown(id, 500);
    ASSERT_NE(pawn, nullptr);
    ASSERT_NE(pawn->Model(), nullptr);
    const VORN::ExpansionClass* c = VORN::FindExpansionClass(r.cls);
    ASSERT_TRUE(c && c->spec);
    const std::string key = "GEN_REAL_" + std::to_string(id++);
    const std::map<std::string, float> lengths = {{"Skill_01_01", 0.3f}, {"Skill_01_02", 0.3f},
                                                  {"Skill_01_03", 0.3f}, {"Skill_01_04", 0.3f},
                                                  {"Skill_01_05", 0.3f}, {"Skill_02_01", 0.3f},
                                                  {"Skill_02_02", 0.3f}, {"Skill_02_03", 0.3f}};
    engine::AnimatorController::RegisterJson(key, VORN::expansion::GenerateControllerJson(*c->spec, key, lengths));
    auto* controller = dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset(key));
    ASSERT_NE(controller, nullptr);
    pawn->Model()->SetupAnimatorController(controller);  // the model reads its parameters again
    engine::Animator* animator = pawn->Animator();
    ASSERT_NE(animator, nullptr);
    auto* script = dynamic_cast<VORN::MonsterPawnExpansion*>(c->add(*pawn->Model()->gameObject()));
    ASSERT_NE(script, nullptr);
    pawn->Init({});
    ASSERT_EQ(pawn->GetMonsterPawnExpansion(), script);
    const auto triggers = animator->GetBehaviours<rx::ObservableStateMachineTrigger>();
    ASSERT_FALSE(triggers.empty());
    std::vector<std::string> entered;
    auto sub = triggers[0]->OnStateEnterAsObservable().Subscribe(
        [&entered](const rx::ObservableStateMachineTrigger::OnStateInfo& i) {
          for (int32_t n = 1; n <= 2; ++n)
            for (int32_t v = 1; v <= 7; ++v)
              if (i.StateInfo.IsName(VORN::expansion::SkillStateName(n, v)))
                entered.push_back(VORN::expansion::SkillStateName(n, v));
        });
    pawn->OnAttack(r.index, {0, 0, 0}, 0.0f, {3, 0, 3}, 90.0f, 1, 1, 1, 0);
    for (float t = 0.0f; t < 6.0f; t += pawntest::PawnField::kDt) Tick();
    sub.Dispose();
    EXPECT_EQ(entered, r.entered);
    EXPECT_EQ(script->Attack().skillIndex, r.index);
  }
}

}  // namespace
