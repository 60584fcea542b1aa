// The configured monster, boss, tower and hero scripts, made as the model
// templates make them (by class name), on the scripted animator.
#include <gtest/gtest.h>

#include <set>

#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "framework/MyDebug.h"
#include "pawns/expansion/ControllerGenerator.h"
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/expansion/MonsterPawnExpansion_Template.h"
#include "pawns/expansion/PlayerPawnExpansion_Hero.h"
#include "pawns/expansion/StandingMonsters.h"
#include "pawns/model/RavevurirPawnModel.h"
#include "pawns/kinds/PawnKinds.h"
#include "state/DataManager.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/detail/Rows.h"
#include "tests/pawns/expansion/support/ExpansionFixture.h"

namespace exptest {

namespace {

using VORN::BasePawnExpansion;
using VORN::expansion::TemplateSpec;

// Scripts are driven here through their monster pawn. A test makes the pawn with a table of state
// lengths, puts a script on it, announces attacks and lets time run. What the script asked for is
// then read back from the pawn's trace, the zone's warnings and the pool.
class expansion_scripts : public ExpansionTest {
 public:
  // Creates a script by its registered class name, adds it to the pawn's own game object and
  // checks that it is a T. Pass a derived T when the test needs members that MonsterPawnExpansion
  // lacks, such as FixFxPos of the template.
  template <class T = VORN::MonsterPawnExpansion>
  T* Make(FakeMonster* pawn, const std::string& className) {
    const VORN::ExpansionClass* c = VORN::FindExpansionClass(className);
    // An exception rather than ASSERT_NE, because the ASSERT macros contain a plain return and do
    // not compile in a function that returns a value. The test framework reports the exception as
    // a failure of the running test.
    if (!c) throw std::runtime_error("no class " + className);
    auto* script = dynamic_cast<T*>(c->add(*pawn->gameObject()));
    if (!script) throw std::runtime_error("wrong kind " + className);
    pawn->script = script;
    script->Setup(pawn);
    // Subscribes only where the script asks for it, so a script that leaves the states to the pawn
    // gets no handlers. The guild battle nexus further down is such a script.
    if (script->IsOverrideAnimatorStateMachineTrigger()) script->SetupAnimatorStateMachineTrigger(pawn->Triggers());
    return script;
  }
  // The lengths are seconds, keyed by state name such as "Skill_02_01". A test lists the states
  // whose duration its timing depends on.
  FakeMonster* Monster(const char* name, std::map<std::string, float> lengths = {}) {
    FakeMonster* pawn = MakePawn<FakeMonster>(name);
    pawn->lengths = std::move(lengths);
    return pawn;
  }
  // Varies only what the tests care about: the announced index and the end point. Everything else
  // is fixed, so two announcements with the same index and end are identical to the script.
  static void Announce(VORN::MonsterPawnExpansion* s, int64_t index, engine::Vector3 end = {5, 0, 5}) {
    s->OnAttack(index, {1, 0, 1}, 0.0f, end, 90.0f, 1, 1, 42);
  }
  // Reduces the trace to the staging: lines beginning with "skill", plus the closing "none" or
  // "idle". Lines such as "sound skill 3 3" begin with another word and drop out, so a stage is
  // counted once although it also makes a sound.
  std::vector<std::string> Skills(FakeMonster* pawn) const {
    std::vector<std::string> out;
    for (const auto& l : pawn->trace)
      if (l.what.starts_with("skill") || l.what == "none" || l.what == "idle") out.push_back(l.what);
    return out;
  }
};

// The hold is not timed by its own state. Skill_02_02 is 0.4 s long and starts at 0.5 s, yet its
// casting effect is still there at 1.0 s, and it goes back to the pool when the cast moment starts
// the release. The release then runs its own 0.6 s before NONE.
TEST_F(expansion_scripts, PolluxSkill2HoldsItsCastingEffectThenReleases) {
  FakeMonster* pawn = Monster("Pollux", {{"Skill_02_01", 0.5f}, {"Skill_02_02", 0.4f}, {"Skill_02_03", 0.6f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_Pollux");
  Announce(s, 3200003830);
  RunFor(1.0f);
  EXPECT_EQ(pawn->Lines("cast"), std::vector<std::string>{"cast FX_Skill_Mon_Pollux_Pollux_Skill_02_02"});
  EXPECT_EQ(s->CastingFxCount(), 1u) << "held while casting";
  RunFor(0.6f);
  EXPECT_EQ(pawn->Lines("fx"), std::vector<std::string>{"fx FX_Skill_Mon_Pollux_Pollux_Skill_02_03"});
  EXPECT_EQ(s->CastingFxCount(), 0u);
  EXPECT_EQ(pool.Returned("FX_Skill_Mon_Pollux_Pollux_Skill_02_02"), 1);
  RunFor(0.7f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 2 1", "skill 2 2", "skill 2 3", "none"}));
}

// Effect names cannot be computed from the event. The NosiarCaptain's event for skill 3 stage 1
// expects a name ending in 02_01, and the MermanChieftain's for skill 3 stage 3 one ending in
// 05_03. A row with empty braces expects a default FxData for that event.
TEST_F(expansion_scripts, ConfiguredMonstersFollowTheirEffectRules) {
  struct Row {
    const char* cls;
    int32_t event;
    BasePawnExpansion::FxData fx;
  };
  using VORN::expansion::SkillEv;
  const Row rows[] = {
      {"MonsterPawnExpansion_Avalanche", SkillEv(1, 1),
       {false, true, "FX_Skill_Mon_AvalancheRevenant_FieldBoss_Avalanche_Skill_01_01"}},
      {"MonsterPawnExpansion_PhobitanChieftain", SkillEv(3, 2), {}},
      {"MonsterPawnExpansion_PhobitanChieftain", SkillEv(3, 3),
       {false, false, "FX_Skill_Mon_PhobitanChieftain_Chieftain_Skill_03_03"}},
      {"MonsterPawnExpansion_NosiarCaptain", SkillEv(3, 1),
       {false, false, "FX_Skill_Mon_NosiarCaptain_NosiarCaptain_Skill_02_01"}},
      {"MonsterPawnExpansion_Tempest", SkillEv(4, 1), {false, false, "FX_Skill_Mon_Tempest_Tempest_Skill_04_01"}},
      {"MonsterPawnExpansion_Tempest", SkillEv(5, 2), {}},
      {"MonsterPawnExpansion_MermanChieftain", SkillEv(3, 3),
       {false, false, "FX_Skill_Mon_MermanChieftain_MermanChieftain_Skill_05_03"}},
      {"MonsterPawnExpansion_Cerberus", SkillEv(3, 2), {}},
      {"MonsterPawnExpansion_GARGOYLE_S_01", SkillEv(1, 2), {false, true, "FX_MATE_Guildbattle_Dog_Tower_01_Cast"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.cls << " " << r.event);
    // A new pawn and script for each row. Nothing is announced, because GetFxData answers from the
    // event alone.
    auto* s = Make(Monster(r.cls), r.cls);
    const auto fx = s->GetFxData(static_cast<BasePawnExpansion::eStateEventType>(r.event));
    EXPECT_EQ(fx.skip, r.fx.skip);
    EXPECT_EQ(fx.casting, r.fx.casting);
    EXPECT_EQ(fx.name, r.fx.name);
  }
  // Zizud's two equal basic indexes: 20001 is always attack 1.
  FakeMonster* zizud = Monster("Zizud");
  Announce(Make(zizud, "MonsterPawnExpansion_Zizud"), 20001);
  EXPECT_EQ(zizud->Lines("attack"), std::vector<std::string>{"attack 1"});
}

// Seven stages are one lead-in followed by three pairs of hold and release. That is why three
// casting effects, three release effects and three warnings are expected. The chain itself moves
// on to indexes 3200108200 and 3200108300, so the announcement of 3200108200 must not add a fourth
// warning or restart the stages.
TEST_F(expansion_scripts, HollowFootmanSkill2RunsSevenStagesWithTwoFollowUpWarnings) {
  std::map<std::string, float> lengths;
  for (int v = 1; v <= 7; ++v) lengths[VORN::expansion::SkillStateName(2, v)] = 0.3f;
  FakeMonster* pawn = Monster("Hollow", lengths);
  auto* s = Make(pawn, "MonsterPawnExpansion_HollowFootman");
  Announce(s, 3200108100);
  Announce(s, 3200108200);  // the server's own follow-up announcement changes nothing
  RunFor(6.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 2 1", "skill 2 2", "skill 2 3", "skill 2 4", "skill 2 5",
                                                    "skill 2 6", "skill 2 7", "none"}));
  ASSERT_EQ(zone.warnings.size(), 3u);
  EXPECT_EQ(zone.warnings[0].skill, 3200108100);
  EXPECT_EQ(zone.warnings[1].skill, 3200108200);
  EXPECT_EQ(zone.warnings[2].skill, 3200108300);
  EXPECT_NEAR(zone.warnings[1].time, 1.0f, 1e-4) << "the follow-up's own cast time";
  EXPECT_EQ(s->Attack().skillIndex, 3200108100) << "the first part stays the announced one";
  const std::string cast = "cast FX_Skill_Mon_HollowFootman_FieldBoss_Hollowfootmancap_Skill_02_02";
  EXPECT_EQ(pawn->Lines("cast"), (std::vector<std::string>{cast, cast, cast}));
  EXPECT_EQ(pawn->Lines("fx").size(), 3u);
}

// Whether the follow-up is reached depends on the lead-in against the 1.5 s cast. With 0.3 s the
// chain passes through its hold and plays all five stages with two warnings. With 2.0 s the cast
// moment comes first: BlackFish and EscudoFrapper go from stage 1 to stage 5 with one warning,
// while Boneless goes to stage 3 and so still plays 4 and 5.
TEST_F(expansion_scripts, TwoPartSkillsStageTheirFollowUpAfterTheThirdStage) {
  struct Row {
    const char* cls;
    int64_t first;
    int32_t n;
    float lead;  // stage 1's length; 1.5 s of cast time
    std::vector<std::string> skills;
    size_t warnings;
  };
  const Row rows[] = {
      {"MonsterPawnExpansion_BlackFish", 3500017500, 3, 0.3f,
       {"skill 3 1", "skill 3 2", "skill 3 3", "skill 3 4", "skill 3 5", "none"}, 2},
      // The cast fires before the lead-in ends: value 5 at once, no follow-up.
      {"MonsterPawnExpansion_BlackFish", 3500017500, 3, 2.0f, {"skill 3 1", "skill 3 5", "none"}, 1},
      // The boneless jumps to 3 and still reaches its follow-up.
      {"MonsterPawnExpansion_Boneless", 3500013300, 1, 2.0f,
       {"skill 1 1", "skill 1 3", "skill 1 4", "skill 1 5", "none"}, 2},
      {"MonsterPawnExpansion_DragonHeaded", 3500004500, 2, 0.3f,
       {"skill 2 1", "skill 2 2", "skill 2 3", "skill 2 4", "skill 2 5", "none"}, 2},
      {"MonsterPawnExpansion_EscudoFrapper", 3500016500, 3, 2.0f, {"skill 3 1", "skill 3 5", "none"}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.cls << " lead " << r.lead);
    std::map<std::string, float> lengths;
    for (int v = 1; v <= 5; ++v) lengths[VORN::expansion::SkillStateName(r.n, v)] = 0.3f;
    // Set after the loop, so that it replaces the 0.3 s just stored for stage 1.
    lengths[VORN::expansion::SkillStateName(r.n, 1)] = r.lead;
    FakeMonster* pawn = Monster(r.cls, lengths);
    auto* s = Make(pawn, r.cls);
    // The zone outlives the rows, so its warnings are emptied before each announcement. Each row's
    // chain has ended in NONE by then and adds nothing later.
    zone.warnings.clear();
    Announce(s, r.first);
    RunFor(6.0f);
    EXPECT_EQ(Skills(pawn), r.skills);
    EXPECT_EQ(zone.warnings.size(), r.warnings);
  }
}

// Only the boneless reports its fourth stage's length, and only while the
// debug log is shown.
TEST_F(expansion_scripts, TheBonelessWritesItsFourthStageLength) {
  struct Row {
    const char* cls;
    int32_t n;
    int64_t first;
    bool visible;
    size_t lines;
  };
  const Row rows[] = {
      {"MonsterPawnExpansion_Boneless", 1, 3500013300, true, 1},
      {"MonsterPawnExpansion_Boneless", 1, 3500013300, false, 0},
      {"MonsterPawnExpansion_BlackFish", 3, 3500017500, true, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.cls << " visible " << r.visible);
    std::map<std::string, float> lengths;
    for (int v = 1; v <= 5; ++v) lengths[VORN::expansion::SkillStateName(r.n, v)] = 0.3f;
    // A length unlike the 0.3 s of the other stages, so the number in the log line shows which
    // stage was measured.
    lengths[VORN::expansion::SkillStateName(r.n, 4)] = 0.25f;
    FakeMonster* pawn = Monster(r.cls, lengths);
    auto* s = Make(pawn, r.cls);
    VORN::MyDebug::SetVisible(r.visible);
    errors.clear();
    Announce(s, r.first);
    RunFor(6.0f);
    // Visibility is static state shared with other tests. It is turned off before the ASSERT
    // below, because a failing ASSERT leaves the function at once and would leave the log shown.
    VORN::MyDebug::SetVisible(false);
    // Five stages and the closing NONE. Without this check the rows expecting no log line would
    // also pass if the chain had stopped before its fourth stage.
    ASSERT_EQ(Skills(pawn).size(), 6u) << "the whole chain ran";
    size_t lines = 0;
    // The error list can hold other messages, so only lines with the state marker are counted. The
    // "<" after 0.25 is part of the search to make sure the printed number ends there.
    for (const std::string& e : errors)
      if (e.find("StateInfo ::: ") != std::string::npos) {
        ++lines;
        EXPECT_NE(e.find("<color=#FF00FFFF>"), std::string::npos) << e;
        EXPECT_NE(e.find("StateInfo ::: 0.25<"), std::string::npos) << e;
      }
    EXPECT_EQ(lines, r.lines);
  }
}

// A monster body holding a model, as the pawn factory binds one.
class ExpansionModelBody : public VORN::MonsterPawn {
  VORN_ENGINE_TYPE(ExpansionModelBody, VORN::MonsterPawn)

 public:
  // Gives the tests a way to call SetupModel directly with a model they built themselves.
  void Bind(VORN::PawnModel* model) { SetupModel(model); }
};

// The weapon is switched by two routes: animation events sent to the model, and the script when
// the state "Skill_03_03" is left. The test proves the events first, then hides the weapon again
// so that the later show can only come from leaving the state.
TEST_F(expansion_scripts, RavevurirShowsItsSubWeaponOnLeavingSkill3AndIdlesAfterSkills2And4) {
  FakeMonster* pawn = Monster("Ravevurir", {{"Skill_02_01", 0.4f}, {"Skill_04_01", 0.5f}, {"Skill_03_01", 0.3f},
                                            {"Skill_03_02", 0.3f}, {"Skill_03_03", 0.3f}});
  auto* body = engine::GameObject::Create("RavevurirBody")->AddComponent<ExpansionModelBody>();
  engine::GameObject* modelGo = engine::GameObject::Create("Model");
  modelGo->transform()->SetParent(body->transform(), false);
  auto* model = modelGo->AddComponent<VORN::RavevurirPawnModel>();
  engine::GameObject* weapon = engine::GameObject::Create("SubWeapon");
  model->Weapon = weapon;
  body->Bind(model);
  // Set before Make, so that the body and its model are already in place when the script's Setup
  // runs.
  pawn->body = body;
  auto* s = Make(pawn, "MonsterPawnExpansion_Ravevurir");
  model->OnAnimationEvent("HIDE_SUB_WEAPON");
  EXPECT_FALSE(weapon->activeSelf());
  model->OnAnimationEvent("SHOW_SUB_WEAPON");
  EXPECT_TRUE(weapon->activeSelf());
  model->OnAnimationEvent("HIDE_SUB_WEAPON");

  Announce(s, 3200001840);
  RunFor(1.6f);  // inside "Skill_03_03"
  ASSERT_EQ(Skills(pawn).back(), "skill 3 3");
  EXPECT_FALSE(weapon->activeSelf()) << "entering it changes nothing";
  RunFor(0.5f);
  // NONE has been requested, but the pawn is still in the release state. The weapon appears only
  // after EnterNow below makes the state's exit happen.
  EXPECT_EQ(Skills(pawn).back(), "none");
  pawn->EnterNow("Stand_01");  // the controller leaves the release for the stand
  EXPECT_TRUE(weapon->activeSelf()) << "shown on leaving it, with no show event";

  struct Row {
    int64_t index;
    const char* skill;
    const char* fx;
    float length;
  };
  const Row rows[] = {{3200001830, "skill 2 1", "fx FX_Skill_Mon_Ravevurir_Ravevurir_Skill_02_01", 0.4f},
                      {3200001850, "skill 4 1", "fx FX_Skill_Mon_Ravevurir_Ravevurir_Skill_04_01", 0.5f}};
  // Both rows use the same pawn, so the trace is emptied first. For the 0.4 s state the run stops
  // at 0.3 s, where only the stage itself may be recorded, and then at 0.5 s, where "idle" must
  // have followed.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.skill);
    pawn->trace.clear();
    Announce(s, r.index);
    RunFor(r.length - 0.1f);
    EXPECT_EQ(Skills(pawn), std::vector<std::string>{r.skill});
    EXPECT_EQ(pawn->Lines("fx"), std::vector<std::string>{r.fx});
    RunFor(0.2f);
    EXPECT_EQ(Skills(pawn), (std::vector<std::string>{r.skill, "idle"})) << "IDLE after one state length";
  }
}

// The pawn's level of detail stays on in a guild battle instance only.
TEST_F(expansion_scripts, RavevurirKeepsItsLevelOfDetailInAGuildBattleOnly) {
  for (const bool gvg : {false, true}) {
    SCOPED_TRACE(gvg ? "guild battle" : "field");
    // Drops the map stored by the previous pass, so each pass sees only the area type it sets.
    VORN::DataManager::ResetForTests();
    VORN::tbl::cMapBasicTable_Record map;
    map.MAP_INDEX = 7;
    map.AREA_TYPE = gvg ? VORN::eNetAreaType::INSTANCE_GVG : VORN::eNetAreaType::ZONE_FIELD;
    // The map has to be known before Make. The trace is read right after it with no frame in
    // between, so the script decides on the level of detail while it is being set up.
    VORN::DataManager::inst()->UpdateMapInfos(map);
    FakeMonster* pawn = Monster("Ravevurir");
    Make(pawn, "MonsterPawnExpansion_Ravevurir");
    EXPECT_EQ(pawn->Lines("lod"), gvg ? std::vector<std::string>{} : std::vector<std::string>{"lod -1"});
  }
}

// The changed stagings, from announcement to the last step, on 0.3 s states
// and 1.5 s of cast time (3 s for the Uraeus variant).
TEST_F(expansion_scripts, ChangedStagingsPlayTheirOwnChains) {
  struct Row {
    const char* cls;
    int64_t index;
    std::vector<std::string> skills;
    std::vector<std::string> fx;
    size_t warnings;
  };
  const std::string vm = "fx FX_Skill_Mon_VictorMighty_VictorMighty_Skill_";
  const std::string vl = "fx FX_Skill_Mon_Vladimir_Vladimir_Skill_";
  // Three shapes recur. A chain of one stage ends in "idle", a chain of one cast ends in "none"
  // after its release, and a chain of five stages has a second cast, hence two effects and two
  // warnings. An effect line ending in "at" means the effect was placed at a point instead of on
  // the pawn.
  const Row rows[] = {
      // A variant plays skill 5 with its own cast time and warning, and the
      // template's last step skips its NONE (the variant is no skill-5 index).
      {"MonsterPawnExpansion_Uraeus", 3500019730, {"skill 5 1", "skill 5 2", "skill 5 3"},
       {"fx FX_Skill_Mon_Uraeus_SpawningMinion_03"}, 1},
      {"MonsterPawnExpansion_Uraeus", 3500019700, {"skill 5 1", "skill 5 2", "skill 5 3", "none"},
       {"fx FX_Skill_Mon_Uraeus_SpawningMinion_03"}, 1},
      {"MonsterPawnExpansion_Victor", 3500028400, {"skill 3 1", "idle"}, {"fx FX_Skill_Mon_Victor_Victor_Skill_03_01"}, 1},
      {"MonsterPawnExpansion_VictorMighty", 3200109100, {"skill 3 1", "idle"}, {vm + "03_01"}, 1},
      {"MonsterPawnExpansion_VictorMighty", 3200108800,
       {"skill 1 1", "skill 1 2", "skill 1 3", "skill 1 4", "skill 1 5", "none"}, {vm + "01_03", vm + "01_05"}, 2},
      {"MonsterPawnExpansion_Vladimir", 3500005100,
       {"skill 2 1", "skill 2 2", "skill 2 3", "skill 2 4", "skill 2 5", "none"}, {vl + "02_03", vl + "02_05"}, 2},
      {"MonsterPawnExpansion_Vladimir", 3500005000, {"skill 1 1", "skill 1 2", "skill 1 3", "none"},
       {vl + "01_03 at"}, 1},
      {"MonsterPawnExpansion_Yuruegen", 3500033400, {"skill 3 1", "skill 3 2", "skill 3 3", "none"},
       {"fx FX_Skill_Mon_Yuruegen_FieldBoss_Skill_03_03 at"}, 1},
      {"MonsterPawnExpansion_Jacquinbear", 3500004100, {"skill 3 1", "idle"},
       {"fx FX_Skill_Mon_Bear_FieldBoss_Jacquinbear_Skill_03_01"}, 1},
      {"MonsterPawnExpansion_Marcurse", 3200006440, {"skill 3 1", "idle"}, {}, 1},
      {"MonsterPawnExpansion_Marcurse", 3200006420, {"skill 1 1", "skill 1 2", "skill 1 3", "none"}, {}, 1},
      {"MonsterPawnExpansion_MuertosChieftain", 3500002200, {"skill 2 1", "skill 2 2", "skill 2 3", "none"},
       {"fx FX_Skill_Mon_MuertosChieftain_MuertosChieftain_Skill_02_03 at"}, 1},
      {"MonsterPawnExpansion_Mufasar", 3500021200, {"skill 1 1", "skill 1 2", "skill 1 3", "none"},
       {"fx FX_Skill_Mon_Mufasar_Mufasar_Skill_01_03 at"}, 1},
      {"MonsterPawnExpansion_Mufasar", 3500021400, {"skill 3 1", "skill 3 2", "skill 3 3", "none"},
       {"fx FX_Skill_Mon_Mufasar_Mufasar_Skill_02_05"}, 1},
      // Neither stage waits for the 1.5 s cast.
      {"MonsterPawnExpansion_Sharffenberger", 3200107100, {"skill 3 1", "skill 3 2", "none"},
       {"fx FX_Skill_Mon_Sharffenberger_Sharffenberger_Skill_03_02"}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.cls << " " << r.index);
    std::map<std::string, float> lengths;
    for (int n = 1; n <= 5; ++n)
      for (int v = 1; v <= 5; ++v) lengths[VORN::expansion::SkillStateName(n, v)] = 0.3f;
    FakeMonster* pawn = Monster(r.cls, lengths);
    auto* s = Make(pawn, r.cls);
    zone.warnings.clear();
    Announce(s, r.index);
    // Long enough for the slowest single cast, the Uraeus variant with 3.0 s of cast and a 0.3 s
    // release, and for the chains with a second cast after their third stage.
    RunFor(8.0f);
    EXPECT_EQ(Skills(pawn), r.skills);
    EXPECT_EQ(pawn->Lines("fx"), r.fx);
    EXPECT_EQ(zone.warnings.size(), r.warnings);    // Each row's monster goes before the next: the frames stay a one-pawn cost.
    engine::Object::Destroy(pawn->gameObject());
    Tick();
  }
}

// Medusa's first basic attack arms its projectile and stands, with no
// effect, warning or cast end; its second is the template's. The chieftain's
// third basic attack runs the template's dispatch, then its own animation.
TEST_F(expansion_scripts, MedusaArmsAProjectileAndTheChieftainHasAThirdBasicAttack) {
  FakeMonster* medusa = Monster("Medusa");
  auto* m = Make<VORN::MonsterPawnExpansion_Template>(medusa, "MonsterPawnExpansion_Medusa");
  zone.warnings.clear();
  Announce(m, 3500022000);
  // A few frames are enough: entering the attack state arms the projectile, and no cast has to be
  // waited for.
  RunFor(0.2f);
  EXPECT_EQ(medusa->Lines("dependance"), std::vector<std::string>{"dependance FX_Attack_Mon_Medusa_01_Projectile"});
  EXPECT_TRUE(medusa->Lines("fx").empty());
  EXPECT_TRUE(zone.warnings.empty());
  Announce(m, 3500022100);
  RunFor(0.2f);
  // The count stays at one: the second basic attack arms no further projectile.
  EXPECT_EQ(medusa->Lines("dependance").size(), 1u);
  EXPECT_EQ(zone.warnings.size(), 1u) << "the second basic attack is the template's";

  FakeMonster* chief = Monster("MuertosChieftain");
  auto* c = Make<VORN::MonsterPawnExpansion_Template>(chief, "MonsterPawnExpansion_MuertosChieftain");
  chief->trace.clear();
  Announce(c, 3500002000);
  ASSERT_FALSE(chief->trace.empty());
  // Checked before any frame runs, so this is the order of the calls inside OnAttack. The attack
  // animation must come last, otherwise the template's dispatch would replace it with its own.
  EXPECT_EQ(chief->trace.back().what, "attack 3") << "its own animation after the template's dispatch";
  RunFor(0.2f);
  EXPECT_EQ(chief->Lines("basic fx").size(), 1u) << "entering \"Attack_03_01\" runs the template's third chain";
}

// Ghostbaron does not ignore skill 2's further indexes: each restarts skill 2
// with its own cast time, warning and end point; basic attack 2 warns with
// its own records, leaving the current ones and the cast end alone.
TEST_F(expansion_scripts, GhostbaronRestartsSkill2AndWarnsBasic2WithItsOwnRecords) {
  FakeMonster* pawn = Monster("Ghostbaron", {{"Skill_02_01", 0.3f}, {"Skill_02_02", 0.3f}, {"Skill_02_03", 0.3f}});
  auto* s = Make<VORN::MonsterPawnExpansion_Template>(pawn, "MonsterPawnExpansion_Ghostbaron");
  zone.warnings.clear();
  // The further index comes first, with nothing of skill 2 running, so stage 1, the warning and
  // the end point can only stem from this index. Its cast takes 2.5 s and the release 0.3 s, so
  // the chain is over at about 2.8 s of the 4 s below.
  Announce(s, 3500003510, {6, 0, 1});  // no skill 2 announced before
  ASSERT_EQ(Skills(pawn), std::vector<std::string>{"skill 2 1"});
  ASSERT_EQ(zone.warnings.size(), 1u);
  EXPECT_EQ(zone.warnings[0].skill, 3500003510);
  EXPECT_FLOAT_EQ(zone.warnings[0].time, 2.5f);
  EXPECT_EQ(s->FixFxPos(), (engine::Vector3{6, 0, 1}));
  RunFor(4.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 2 1", "skill 2 2", "skill 2 3", "none"}));
  EXPECT_EQ(pawn->Lines("fx"), std::vector<std::string>{"fx FX_Skill_Mon_Ghostbaron_FieldBoss_Ghostbaron_Skill_02_03 at"});

  // Another skill is announced so that the current records differ from those of basic attack 2. If
  // the attack state warned with the current records, the index below would be 3500003300 instead
  // of 3500003200.
  Announce(s, 3500003300);  // skill 1: its records become the current ones
  zone.warnings.clear();
  pawn->EnterNow("Attack_02_01");
  ASSERT_EQ(zone.warnings.size(), 1u);
  EXPECT_EQ(zone.warnings[0].skill, 3500003200) << "the basic attack's own records";
  EXPECT_FLOAT_EQ(zone.warnings[0].time, 0.8f);
}

// Sekhmet's skill 4 shows three warnings, each for its own time, and keeps
// its hold's casting effect through the release until that is left, also
// when it is left early.
TEST_F(expansion_scripts, SekhmetWarnsThreeTimesAndKeepsItsHoldUntilTheReleaseIsLeft) {
  for (const bool early : {false, true}) {
    SCOPED_TRACE(early ? "left early" : "left after its length");
    FakeMonster* pawn = Monster("Sekhmet", {{"Skill_04_01", 0.3f}, {"Skill_04_02", 0.3f}, {"Skill_04_03", 0.6f}});
    auto* s = Make(pawn, "MonsterPawnExpansion_Sekhmet");
    zone.warnings.clear();
    Announce(s, 3200112800);
    // All three are there without a frame having run: the announcement itself shows them. They
    // differ in how long they last: 1.5, 2.5 and 3.5 s.
    ASSERT_EQ(zone.warnings.size(), 3u);
    EXPECT_EQ((std::vector<int64_t>{zone.warnings[0].skill, zone.warnings[1].skill, zone.warnings[2].skill}),
              (std::vector<int64_t>{3200112800, 3200112810, 3200112820}));
    const float times[] = {1.5f, 2.5f, 3.5f};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(zone.warnings[i].time, times[i], 1e-4f);
    // The pool keeps counting across both passes, so the test compares with the count before the
    // release instead of with 1.
    const int returnedBefore = pool.Returned("FX_Skill_Mon_Sekhmet_Sekhmet_Skill_04_02");
    RunFor(1.6f);  // inside "Skill_04_03"
    ASSERT_EQ(Skills(pawn).back(), "skill 4 3");
    EXPECT_EQ(s->CastingFxCount(), 1u) << "the hold's casting effect stays through the release";
    // Both branches end by leaving the state, one at 1.6 s inside the release and one after NONE
    // was requested. In the second the effect is still counted after NONE, which shows that the
    // state's exit takes it back and not the end of the chain.
    if (early) {
      pawn->EnterNow("Stand_01");
    } else {
      RunFor(0.7f);
      EXPECT_EQ(Skills(pawn).back(), "none");
      EXPECT_EQ(s->CastingFxCount(), 1u) << "still in the release's state";
      pawn->EnterNow("Stand_01");
    }
    EXPECT_EQ(s->CastingFxCount(), 0u);
    EXPECT_EQ(pool.Returned("FX_Skill_Mon_Sekhmet_Sekhmet_Skill_04_02"), returnedBefore + 1);
  }
}

// Sharffenberger's second stage of skill 3 keys its step "Skill_03_03", and
// its end comes after the two state lengths, not the cast time.
TEST_F(expansion_scripts, SharffenbergerKeysItsSecondStageAsTheThird) {
  FakeMonster* pawn = Monster("Sharffenberger", {{"Skill_03_01", 0.2f}, {"Skill_03_02", 0.3f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_Sharffenberger");
  Announce(s, 3200107100);
  RunFor(0.3f);  // inside "Skill_03_02"
  ASSERT_EQ(Skills(pawn).back(), "skill 3 2");
  // With lengths of 0.2 s and 0.3 s, "Skill_03_02" runs from 0.2 s to 0.5 s. At 0.3 s the single
  // pending step is the one that ends the skill, and its key carries the number 03 although the
  // state is the second.
  EXPECT_EQ(s->DelayCallKeys(), std::vector<std::string>{"7_DelayCall_Skill_03_03"});
  RunFor(0.3f);
  EXPECT_EQ(Skills(pawn).back(), "none") << "0.5 s in, well before the cast moment";
}

// VictorMighty's hold keeps an earlier casting effect; its release ends them
// on entry, and leaving it ends any that came since.
TEST_F(expansion_scripts, VictorMightysSecondSkillKeepsThenEndsItsCastingEffects) {
  FakeMonster* pawn = Monster("VictorMighty", {{"Skill_02_01", 0.3f}, {"Skill_02_02", 0.3f}, {"Skill_02_03", 0.3f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_VictorMighty");
  Announce(s, 3200109000);
  RunFor(0.25f);
  s->PlayCastingFx("FX_Earlier", {});
  RunFor(0.2f);  // inside "Skill_02_02"
  ASSERT_EQ(Skills(pawn).back(), "skill 2 2");
  EXPECT_EQ(s->CastingFxCount(), 2u) << "the hold adds its own and keeps the earlier one";
  RunFor(1.2f);  // inside "Skill_02_03"
  ASSERT_EQ(Skills(pawn).back(), "skill 2 3");
  EXPECT_EQ(s->CastingFxCount(), 0u);
  s->PlayCastingFx("FX_Late", {});
  pawn->EnterNow("Stand_01");
  EXPECT_EQ(s->CastingFxCount(), 0u) << "leaving the release ends them again";
  EXPECT_EQ(pool.Returned("FX_Late"), 1);
}

// Yuruegen places the next skill 3 at the latest announced end point.
TEST_F(expansion_scripts, YuruegenPlacesSkill3AtTheLatestAnnouncedEnd) {
  FakeMonster* pawn = Monster("Yuruegen", {{"Skill_03_01", 0.3f}, {"Skill_03_02", 0.3f}, {"Skill_03_03", 0.3f}});
  auto* s = Make<VORN::MonsterPawnExpansion_Template>(pawn, "MonsterPawnExpansion_Yuruegen");
  Announce(s, 3500033400, {5, 0, 5});
  // No time passes between the two announcements, so the first chain is still pending. The stored
  // point must be the second one and not that of the chain that began first.
  Announce(s, 3500033400, {8, 0, 2});
  EXPECT_EQ(s->FixFxPos(), (engine::Vector3{8, 0, 2}));
}

// The indexes are the ones the Marcurse rows above use, and the effect names carry "Marcurse" too.
// The difference lies in the effects: Marcurse plays none for these skills, while Cerbera places
// its release at the announced end and plays one for skill 3.
TEST_F(expansion_scripts, CerberaPlacesItsReleaseAndIdlesAfterSkill3) {
  FakeMonster* pawn = Monster("Cerbera", {{"Skill_01_01", 0.2f}, {"Skill_01_03", 0.3f}, {"Skill_03_01", 0.4f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_Cerbera");
  Announce(s, 3200006420, {9, 0, 9});
  RunFor(2.0f);
  EXPECT_EQ(pawn->Lines("fx"), std::vector<std::string>{"fx FX_Skill_Mon_Marcurse_FieldBoss_Cerbera_Skill_01_03 at"});
  EXPECT_EQ(Skills(pawn).back(), "none");
  // The lock is set by hand after skill 1 has ended, so the check below fails if the IDLE that
  // closes skill 3 clears it.
  s->SetIsLockRotation(true);
  Announce(s, 3200006440);
  RunFor(1.0f);
  EXPECT_EQ(Skills(pawn).back(), "idle");
  EXPECT_TRUE(s->IsLockRotation()) << "IDLE keeps the rotation lock";
  EXPECT_EQ(pawn->Lines("fx").back(), "fx FX_Skill_Mon_Marcurse_FieldBoss_Cerbera_Skill_03_01");
}

// The release is entered at about 1.5 s and again at about 1.65 s. Had the first projectile stayed
// pending, one would leave at 1.9 s and another at 2.05 s. Exactly one line, timed 0.4 s after the
// second entry, shows that the entry replaces the pending call.
TEST_F(expansion_scripts, CastorSendsItsProjectileAfterFourTenthsOfASecondAsFarAsTheSkillReaches) {
  FakeMonster* pawn = Monster("Castor", {{"Skill_03_01", 0.3f}, {"Skill_03_03", 0.2f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_Castor");
  Announce(s, 3200106600);
  RunFor(1.55f);
  ASSERT_EQ(pawn->current, "Skill_03_03");
  // The sound line marks the moment the state was entered. The ASSERT above makes sure the state
  // was reached before the optional time is read.
  const float entered = *pawn->TimeOf("sound skill 3 3");
  // Re-entered within 0.4 s: the pending projectile is replaced, not added.
  RunFor(0.1f);
  pawn->EnterNow("Skill_03_03");
  const float again = Now();
  RunFor(0.6f);
  const std::string line = "fx FX_Skill_Mon_Castor_Castor_Skill_03_03_Projectile distance 7.5";
  ASSERT_EQ(pawn->Lines(line), std::vector<std::string>{line});
  EXPECT_NEAR(*pawn->TimeOf(line), again + 0.4f, 2 * kStep + 1e-4f);
  EXPECT_GT(again, entered);
  EXPECT_EQ(Skills(pawn).back(), "none") << "the release ends in NONE";
}

// An announcement of 3200102210 is stored as 3200102200, and both play skill 3. The first warning
// comes at once and the second 0.35 s later. With a 1.5 s cast that second one lasts from 0.35 s
// to 1.85 s, so it again shows 1.5 s.
TEST_F(expansion_scripts, AbyssGloomWarnsTwiceForSkill3AndTakesItsSecondIndexAsSkill3) {
  FakeMonster* pawn = Monster("AbyssGloom");
  auto* s = Make(pawn, "MonsterPawnExpansion_AbyssGloom");
  const float t0 = Now();
  Announce(s, 3200102210);
  EXPECT_EQ(s->Attack().skillIndex, 3200102200);
  EXPECT_EQ(Skills(pawn), std::vector<std::string>{"skill 3 1"});
  RunFor(0.2f);
  Announce(s, 3200102200);  // a repeat replaces the pending second warning
  const float t1 = Now();
  RunFor(0.5f);
  // One warning from the first announcement, one from the repeat and one delayed warning. If the
  // repeat had added a second pending call instead of replacing the first, there would be four.
  ASSERT_EQ(zone.warnings.size(), 3u);
  EXPECT_EQ(zone.warnings[2].skill, 3200102210);
  EXPECT_NEAR(zone.warnings[2].time, 1.5f, 2 * kStep + 1e-4f) << "from 0.35 s on, until 0.35 s after the cast";
  EXPECT_GT(t1, t0);
  // A new announcement of another skill does not cancel it; Clear does.
  zone.warnings.clear();
  Announce(s, 3200102200);
  // The delayed warning of skill 3 must still arrive, and last, although another skill has been
  // announced since. Clear, used next, is what drops it.
  Announce(s, 3200101800);
  RunFor(0.5f);
  EXPECT_EQ(zone.warnings.back().skill, 3200102210);
  zone.warnings.clear();
  Announce(s, 3200102200);
  s->Clear();
  RunFor(0.5f);
  EXPECT_EQ(zone.warnings.size(), 1u) << "only the first warning";
}

// The cast of 1.5 s is counted from the end of the 0.5 s lead-in, so it falls at t0 + 2.0 s. The
// warning is held back until the second stage, where about 1.5 s remain, and the follow-up
// 3500008800 is warned at the same moment with its own 1.0 s. Stage 4 must start at the moved
// moment and not at t0 + 1.5 s.
TEST_F(expansion_scripts, NecrobusMovesItsCastByTheFirstStageAndWarnsAtTheSecond) {
  FakeMonster* pawn = Monster("Necrobus", {{"Skill_02_01", 0.5f}, {"Skill_02_02", 0.4f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_Necrobus");
  const float t0 = Now();
  Announce(s, 3500008700);
  EXPECT_TRUE(zone.warnings.empty()) << "no warning at the start";
  RunFor(0.25f);
  EXPECT_NEAR(s->CastingEndStartupSec(), t0 + 1.5f + 0.5f, 1e-4f);
  RunFor(0.5f);  // inside "Skill_02_02"
  ASSERT_EQ(zone.warnings.size(), 2u);
  EXPECT_EQ(zone.warnings[0].skill, 3500008700);
  EXPECT_NEAR(zone.warnings[0].time, t0 + 2.0f - *pawn->TimeOf("skill 2 2") - kStep, 3 * kStep + 1e-4f);
  EXPECT_EQ(zone.warnings[1].skill, 3500008800);
  EXPECT_NEAR(zone.warnings[1].time, 1.0f, 1e-4f);
  RunFor(3.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 2 1", "skill 2 2", "skill 2 3", "skill 2 4", "none"}));
  EXPECT_NEAR(*pawn->TimeOf("skill 2 4"), t0 + 2.0f, 3 * kStep + 1e-4f);
  // Counter-check on the same script: only the warning of skill 2 is moved to a later stage.
  zone.warnings.clear();
  Announce(s, 3500008900);
  ASSERT_EQ(zone.warnings.size(), 1u) << "skill 4 warns at its start";
}

TEST_F(expansion_scripts, ReplacedChainsEndInAnyCaseAndTakeBackWhatTheyLeave) {
  // The Pasiar captain's release effect goes when its state is left; its skill 3 idles.
  FakeMonster* pasiar = Monster("PasiarCaptain", {{"Skill_02_01", 0.3f}, {"Skill_02_03", 0.5f}});
  auto* p = Make(pasiar, "MonsterPawnExpansion_PasiarCaptain");
  Announce(p, 3200106000);
  // At 1.7 s the pawn is inside the 0.5 s release. Leaving it early must remove the attack effect
  // right away, while the step that ends the skill stays pending and still brings NONE later.
  RunFor(1.7f);
  ASSERT_EQ(pasiar->current, "Skill_02_03");
  EXPECT_TRUE(pasiar->Lines("remove attack fx").empty());
  pasiar->EnterNow("Stand_01");
  EXPECT_EQ(pasiar->Lines("remove attack fx").size(), 1u);
  RunFor(1.0f);
  EXPECT_EQ(Skills(pasiar).back(), "none") << "the end still runs";
  Announce(p, 3200106100);
  RunFor(1.5f);
  EXPECT_EQ(Skills(pasiar).back(), "idle");
  // The Sabertiger's release ends even after another index came inside a fight clip.
  FakeMonster* tiger = Monster("Sabertiger", {{"Skill_04_01", 0.3f}, {"Skill_04_03", 0.5f}});
  auto* t = Make(tiger, "MonsterPawnExpansion_Sabertiger");
  Announce(t, 3500011510);
  RunFor(1.7f);
  ASSERT_EQ(tiger->current, "Skill_04_03");
  // The clip name is what the script can ask the pawn about while the new index arrives in the
  // middle of the release. The end due at about 2.0 s must still run and must give a single NONE.
  tiger->clip = "Fight_Skill_04_03";
  Announce(t, 3500011100);
  RunFor(0.7f);
  EXPECT_EQ(tiger->Lines("none").size(), 1u);
}

// The follow-ups are announced at 1.7 s and 2.9 s, while the chain is running. The chain shows
// their warnings itself, so a reaction to the announcements would appear as extra warnings,
// repeated stages or a changed current index.
TEST_F(expansion_scripts, TheSwampMonkeyRunsSevenStagesPastItsFollowUpAnnouncements) {
  FakeMonster* pawn = Monster("SwampMonkeySunfla", {{"Skill_01_01", 0.3f}, {"Skill_01_03", 0.3f},
                                                    {"Skill_01_05", 0.3f}, {"Skill_01_07", 0.3f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_SwampMonkeySunfla");
  Announce(s, 3200110800);
  RunFor(1.7f);
  Announce(s, 3200110900);
  RunFor(1.2f);
  Announce(s, 3200111000);
  RunFor(3.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 1 1", "skill 1 2", "skill 1 3", "skill 1 4", "skill 1 5",
                                                    "skill 1 6", "skill 1 7", "none"}));
  EXPECT_EQ(s->Attack().skillIndex, 3200110800);
  std::vector<int64_t> warned;
  for (const auto& w : zone.warnings) warned.push_back(w.skill);
  EXPECT_EQ(warned, (std::vector<int64_t>{3200110800, 3200110900, 3200111000}));
}

TEST_F(expansion_scripts, TheSwampSpiderCrabPlacesItsFirstBasicAttackAtTheLatestEnd) {
  FakeMonster* pawn = Monster("SwampSpiderCrab");
  auto* s = Make(pawn, "MonsterPawnExpansion_SwampSpiderCrab");
  // An earlier skill announcement with another end point, so that the check below can tell the
  // latest point (6, 0, 1) from a leftover (3, 0, 4).
  Announce(s, 3500015400, {3, 0, 4});
  Announce(s, 3500015100, {6, 0, 1});
  Tick(2);
  EXPECT_EQ(pawn->Lines("fx"), std::vector<std::string>{"fx FX_Attack_Mon_TestMon_01 at"});
  EXPECT_EQ(pawn->lastAttackFxPos, engine::Vector3(6, 0, 1));
  EXPECT_TRUE(pawn->Lines("sound attack").empty()) << "no event";
  EXPECT_EQ(zone.warnings.back().skill, 3500015100);
}

// Unlike the follow-ups of the other scripts, 3200112200 is a full announcement. It makes the pawn
// stand again, drops the pending steps and becomes the current attack. The consistency test at the
// end makes an exception for this index for the same reason.
TEST_F(expansion_scripts, TheCursedSharffenbergersFollowUpCancelsItsOwnChainWhenAnnounced) {
  FakeMonster* pawn = Monster("SharffenbergerCurse", {{"Skill_04_01", 0.3f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_SharffenbergerCurse");
  Announce(s, 3200112100);
  RunFor(0.2f);
  ASSERT_FALSE(s->DelayCallKeys().empty());
  Announce(s, 3200112200);
  EXPECT_EQ(pawn->Lines("stand").size(), 2u) << "stood again";
  EXPECT_TRUE(s->DelayCallKeys().empty()) << "skill 4's steps are gone";
  EXPECT_EQ(s->Attack().skillIndex, 3200112200);
  // Skill 2 places its release at its announced end, copied after the dispatch.
  auto* tpl = dynamic_cast<VORN::MonsterPawnExpansion_Template*>(s);
  Announce(s, 3200111900, {7, 0, 7});
  EXPECT_EQ(tpl->FixFxPos(), engine::Vector3(7, 0, 7));
}

// One lead-in and three hits, each a hold and a release. The second and third hit bring their own
// indexes and warnings, but both reuse the effect ending in 02_04. The announcement of 3500006300
// arrives during the second hold and must leave the chain and its current index alone.
TEST_F(expansion_scripts, TheJabberwocksComboChainsThreeHitsWithTheirOwnWarnings) {
  FakeMonster* pawn = Monster("Jabberwock", {{"Skill_02_01", 0.3f}, {"Skill_02_03", 0.3f}, {"Skill_02_05", 0.3f},
                                             {"Skill_02_07", 0.4f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_Jabberwock");
  Announce(s, 3500006200);
  RunFor(2.0f);  // inside the second hit's wind-up
  Announce(s, 3500006300);
  RunFor(1.2f);
  ASSERT_EQ(pawn->current, "Skill_02_06");
  const auto& keys = s->DelayCallKeys();
  // While "Skill_02_06" plays, the pending step is stored under the state it leads to. A lookup or
  // cancel by the name of the current state would miss it, which the second check states.
  EXPECT_NE(std::find(keys.begin(), keys.end(), "7_DelayCall_Skill_02_07"), keys.end()) << "keyed as the next state";
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "7_DelayCall_Skill_02_06"), keys.end());
  RunFor(2.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 2 1", "skill 2 2", "skill 2 3", "skill 2 4", "skill 2 5",
                                                    "skill 2 6", "skill 2 7", "none"}));
  std::vector<int64_t> warned;
  for (const auto& w : zone.warnings) warned.push_back(w.skill);
  EXPECT_EQ(warned, (std::vector<int64_t>{3500006200, 3500006300, 3500006400}));
  EXPECT_EQ(s->Attack().skillIndex, 3500006200);
  EXPECT_EQ(pawn->Lines("fx"), (std::vector<std::string>{"fx FX_Skill_Mon_Jabberwock_FieldBoss_Jabberwock_Skill_02_03",
                                                         "fx FX_Skill_Mon_Jabberwock_FieldBoss_Jabberwock_Skill_02_04",
                                                         "fx FX_Skill_Mon_Jabberwock_FieldBoss_Jabberwock_Skill_02_04"}));
  // Skill 3 idles and keeps its casting effect.
  s->SetIsLockRotation(true);
  pawn->clip = "Fight_02";
  Announce(s, 3500006500);
  RunFor(1.5f);
  EXPECT_EQ(Skills(pawn).back(), "idle");
  EXPECT_EQ(s->CastingFxCount(), 1u);
  EXPECT_TRUE(s->IsLockRotation());
}

TEST_F(expansion_scripts, MufasarsMainBossPlacesItsStrikesAndLeavesWhenItDisappears) {
  zone.className = "WORLD_ZidozBoss_01_Event";  // a zone of a class derived from its own
  // Only a zone whose class name matches exactly may take the boss. The first monster must leave
  // the counter at 0, so the 1 after the second belongs to the exact name alone.
  Make(Monster("Mufasar"), "MonsterPawnExpansion_Mufasar_MainBoss");
  EXPECT_EQ(zone.bossApplies, 0);
  zone.className = "WORLD_ZidozBoss_01";
  FakeMonster* pawn = Monster("Mufasar", {{"Skill_02_01", 0.3f}, {"Skill_02_03", 0.3f}});
  auto* s = Make<VORN::MonsterPawnExpansion_Template>(pawn, "MonsterPawnExpansion_Mufasar_MainBoss");
  EXPECT_EQ(zone.bossApplies, 1);
  EXPECT_TRUE(s->IsOverrideDisappear());
  EXPECT_TRUE(s->IsOverrideDie());
  Announce(s, 3500035000, {4, 0, 4});
  Tick(2);
  EXPECT_EQ(pawn->Lines("fx"), std::vector<std::string>{"fx FX_Attack_Mon_TestMon_01 at"});
  EXPECT_EQ(pawn->lastAttackFxPos, engine::Vector3(4, 0, 4));
  // Skill 2's follow-up inside the chain; its announcement changes nothing.
  pawn->trace.clear();
  zone.warnings.clear();
  Announce(s, 3500035300, {9, 0, 9});
  // The basic attack stored (4, 0, 4), and skill 2 was announced with (9, 0, 9). The old point
  // must stay, since this skill does not place its effects there.
  EXPECT_EQ(s->FixFxPos(), engine::Vector3(4, 0, 4)) << "skill 2 keeps the point";
  RunFor(1.0f);
  Announce(s, 3500035310);
  RunFor(3.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 2 1", "skill 2 2", "skill 2 3", "skill 2 4", "skill 2 5",
                                                    "none"}));
  std::vector<int64_t> warned;
  for (const auto& w : zone.warnings) warned.push_back(w.skill);
  EXPECT_EQ(warned, (std::vector<int64_t>{3500035300, 3500035310}));
  EXPECT_EQ(pawn->Lines("cast"), (std::vector<std::string>{"cast FX_Skill_Mon_Mufasar_Mufasar_Skill_02_02",
                                                           "cast FX_Skill_Mon_Mufasar_Mufasar_Skill_02_02"}));
  // Disappear returns the pawn to the pool, and Die after it must not return it a second time. The
  // counter therefore stays at 1 for both calls.
  s->Disappear(nullptr);
  EXPECT_EQ(pawn->returned, 1) << "back to the pool, as without a script";
  s->Die();
  EXPECT_EQ(pawn->returned, 1);
}

TEST_F(expansion_scripts, NoviasLastStrikeLandsAtTheFollowUpsEnd) {
  zone.className = "WORLD_RirodidBoss_01";
  FakeMonster* pawn = Monster("Novia", {{"Skill_05_01", 0.3f}, {"Skill_05_03", 0.3f}, {"Skill_05_05", 0.3f}});
  auto* s = Make<VORN::MonsterPawnExpansion_Template>(pawn, "MonsterPawnExpansion_Novia");
  EXPECT_EQ(zone.bossApplies, 1);
  pawn->trace.clear();
  // Alone, the follow-up only moves the point.
  Announce(s, 3500027610, {2, 0, 2});
  Tick(2);
  EXPECT_EQ(s->FixFxPos(), engine::Vector3(2, 0, 2));
  EXPECT_TRUE(pawn->trace.empty());
  EXPECT_EQ(s->Attack().skillIndex, 0);
  Announce(s, 3500027600, {5, 0, 5});
  RunFor(1.7f);  // "Skill_05_03" entered at the skill's point
  ASSERT_EQ(pawn->current, "Skill_05_03");
  EXPECT_EQ(pawn->lastAttackFxPos, engine::Vector3(5, 0, 5));
  // Arrives between the two strikes. The first has already landed at (5, 0, 5), and the last must
  // land at (8, 0, 1), while the current index remains that of the skill.
  Announce(s, 3500027610, {8, 0, 1});
  RunFor(2.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 5 1", "skill 5 2", "skill 5 3", "skill 5 4", "skill 5 5",
                                                    "none"}));
  EXPECT_EQ(pawn->Lines("fx").back(), "fx FX_Skill_Mon_Novia_IceSpear_05 at");
  EXPECT_EQ(pawn->lastAttackFxPos, engine::Vector3(8, 0, 1));
  EXPECT_EQ(s->Attack().skillIndex, 3500027600);
}

// Three stomps, each with its own index and warning. An announcement of a later stomp moves the
// end point but starts nothing, so the current index stays 3500009700. Of the two announcements of
// 3500009900 the second one decides where the last stomp lands.
TEST_F(expansion_scripts, LavaleafsStompsLandWhereTheLatestAnnouncementAimedThem) {
  FakeMonster* pawn = Monster("Lavaleaf", {{"Skill_03_01", 0.3f}, {"Skill_03_03", 0.3f}, {"Skill_03_05", 0.3f},
                                           {"Skill_03_07", 0.3f}});
  auto* s = Make<VORN::MonsterPawnExpansion_Template>(pawn, "MonsterPawnExpansion_Lavaleaf");
  Announce(s, 3500009700, {1, 0, 1});
  RunFor(0.5f);
  Announce(s, 3500009800, {2, 0, 2});  // only positions
  EXPECT_EQ(s->Attack().skillIndex, 3500009700);
  EXPECT_EQ(s->Attack().endSkillPos, engine::Vector3(2, 0, 2));
  RunFor(1.5f);
  Announce(s, 3500009900, {3, 0, 3});
  Announce(s, 3500009900, {4, 0, 4});
  RunFor(3.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 3 1", "skill 3 2", "skill 3 3", "skill 3 4", "skill 3 5",
                                                    "skill 3 6", "skill 3 7", "none"}));
  const auto stomps = pawn->Lines("fx FX_Skill_Mon_Lavaleaf_TreLavaStomp_07");
  ASSERT_EQ(stomps.size(), 1u);
  EXPECT_EQ(pawn->lastAttackFxPos, engine::Vector3(4, 0, 4)) << "the third stomp at the latest end";
  std::vector<int64_t> warned;
  for (const auto& w : zone.warnings) warned.push_back(w.skill);
  EXPECT_EQ(warned, (std::vector<int64_t>{3500009700, 3500009800, 3500009900}));
  // A variant of skill 4 replays it with its own records; skill 4 idles.
  zone.warnings.clear();
  Announce(s, 3500010020);
  EXPECT_EQ(zone.warnings.back().skill, 3500010020);
  RunFor(1.5f);
  EXPECT_EQ(Skills(pawn).back(), "idle");
}

TEST_F(expansion_scripts, MeatenderisersOpeningBlowShowsItsWarningsInTheirOwnWindows) {
  struct Window {
    int64_t skill;
    float from;  // after the opening state is entered
    float lasts;
  };
  // The fixture's cast times: the running skill 1.0 s, then 1.5, 1.5, 2.2, 2.6 and 3.0 s.
  const std::vector<Window> all{{3200109410, 1.0f, 0.5f}, {3200109430, 1.5f, 0.7f}, {3200109440, 2.2f, 0.4f},
                                {3200109450, 2.6f, 0.4f}};
  // Without 3200109430's record its window and the next (timed from it) are skipped.
  const std::vector<Window> gap{{3200109410, 1.0f, 0.5f}, {3200109450, 2.6f, 0.4f}};
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "a record missing" : "all records");
    // Runs in the second pass, so the first still sees the complete table. The fixture is parsed
    // again, loses the one row and replaces the table. The loop must stop after erasing, because
    // that invalidates its iterator.
    if (missing) {
      auto doc = nlohmann::json::parse(ReadExpansionFixture("tables.json"));
      auto& rows = doc["skillBasicTable"];
      for (auto it = rows.begin(); it != rows.end(); ++it)
        if ((*it)["SKILL_INDEX"].get<int64_t>() == 3200109430) {
          rows.erase(it);
          break;
        }
      ExpansionRows(VORN::TableManager::skillBasicTable(), rows);
    }
    // The opening state outlasts the final window, which closes at 3.0 s, so all windows are shown
    // while the pawn is still in it.
    FakeMonster* pawn = Monster("Meatenderiser", {{"Skill_01_01", 3.5f}});
    auto* s = Make(pawn, "MonsterPawnExpansion_Meatenderiser");
    zone.warnings.clear();
    Announce(s, 3200109400);
    Tick();
    ASSERT_EQ(pawn->current, "Skill_01_01");
    const float entered = *pawn->TimeOf("sound skill 1 1");
    Announce(s, 3200109420, {6, 0, 6});  // a sub-skill: positions only
    EXPECT_EQ(s->Attack().skillIndex, 3200109400);
    RunFor(3.2f);
    // The extra warning at the front is the one the announcement itself shows. The windows
    // therefore start at position 1 of the list.
    ASSERT_EQ(zone.warnings.size(), 1u + (missing ? gap : all).size());
    const auto& expected = missing ? gap : all;
    for (size_t i = 0; i < expected.size(); ++i) {
      const auto& w = zone.warnings[i + 1];
      EXPECT_EQ(w.skill, expected[i].skill);
      EXPECT_NEAR(w.time, expected[i].lasts, 1e-4f);
      EXPECT_EQ(w.pos, engine::Vector3(6, 0, 6)) << "at the latest announced point";
    }
    EXPECT_GT(entered, 0.0f);
    RunFor(6.0f);
    EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 1 1", "skill 1 2", "skill 1 3", "skill 1 4", "skill 1 5",
                                                      "none"}));
  }
  // Skill 4 has no index: no announcement starts it.
  FakeMonster* pawn = Monster("Meatenderiser");
  auto* s = Make(pawn, "MonsterPawnExpansion_Meatenderiser");
  // An unused skill carries the index 0. An announcement of 0 must not be taken as a match for it.
  Announce(s, 0);
  Tick(2);
  EXPECT_TRUE(Skills(pawn).empty());
}

TEST_F(expansion_scripts, APlayerCharacterMonsterTakesItsSkillsAndHeroEffectsFromItsRecords) {
  FakeMonster* pawn = Monster("Hero");
  // Set before Make, because the script picks its skills, basic attacks and effect names from the
  // records of this table index when it is set up.
  pawn->tableIndex = 900010;
  auto* s = Make<VORN::MonsterPawnExpansion_Template>(pawn, "MonsterPawnExpansion_PlayerCharacter");
  for (int32_t n = 1; n <= 5; ++n) EXPECT_EQ(s->IsUseSkill(n), n == 1) << n;
  // Both basic attack indexes are the same here, so they cannot tell the attacks apart. Index
  // 3600000110, announced further down, still plays attack 2 through the monster record.
  EXPECT_EQ(s->IDX_BASIC_ATTACK_1(), 3600000100);
  EXPECT_EQ(s->IDX_BASIC_ATTACK_2(), 3600000100);
  const auto fx = s->GetFxData(BasePawnExpansion::SkillEvent(1, 1));
  EXPECT_FALSE(fx.skip);
  EXPECT_TRUE(fx.casting);
  EXPECT_EQ(fx.name, "FX_Skill_PC_Hero01_Construction_Whirl");
  EXPECT_EQ(s->GetFxData(BasePawnExpansion::SkillEvent(2, 1)).name, "FX_Skill_PC_Hero01_Construction_") << "empty parts add nothing";
  Announce(s, 3600000300);
  RunFor(1.5f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 1 1", "none"}));
  EXPECT_EQ(pawn->Lines("cast"), std::vector<std::string>{"cast FX_Skill_PC_Hero01_Construction_Whirl"});
  // The second basic attack only by the monster record's own index.
  Announce(s, 3600000110);
  EXPECT_EQ(pawn->Lines("attack"), std::vector<std::string>{"attack 2"});

  // Without its stance: no skill, basic attacks by the monster record.
  FakeMonster* other = Monster("Hero2");
  other->tableIndex = 900011;
  auto* t = Make<VORN::MonsterPawnExpansion_Template>(other, "MonsterPawnExpansion_PlayerCharacter");
  for (int32_t n = 1; n <= 5; ++n) EXPECT_FALSE(t->IsUseSkill(n)) << n;
  EXPECT_EQ(t->IDX_BASIC_ATTACK_1(), 0);
  Announce(t, 3600000100);
  EXPECT_EQ(other->Lines("attack"), std::vector<std::string>{"attack 1"});
  Announce(t, 3600000300);
  Tick(2);
  EXPECT_TRUE(other->Lines("skill").empty()) << "no skill enabled";
}

// The application paused: real time runs on while the steps wait on the
// scaled clock, so the cast moment has passed when they run.
TEST_F(expansion_scripts, AChainPausedPastItsCastJumpsToItsLastStage) {
  for (const char* cls : {"MonsterPawnExpansion_Pollux", "MonsterPawnExpansion_DoctorVudaduz"}) {
    SCOPED_TRACE(cls);
    const bool boss = std::string(cls).find("Vudaduz") != std::string::npos;
    const int32_t n = boss ? 1 : 2;
    FakeMonster* pawn = Monster(cls, {{VORN::expansion::SkillStateName(n, 1), 0.5f}});
    auto* s = Make(pawn, cls);
    Announce(s, boss ? 3200103800 : 3200003830);
    engine::Time::AdvanceRealtime(3.0);  // paused before the lead-in is entered
    RunFor(0.2f);
    const auto skills = Skills(pawn);
    // Guards the access to the second entry below.
    ASSERT_GE(skills.size(), 2u);
    EXPECT_EQ(skills[1], runtime::Format("skill {0} 3", {n})) << "the hold is skipped";
  }
}

// These indexes belong to parts that a running skill brings in by itself or that the script has no
// use for. A pending call and a held effect are placed first, so that a stand, a cancel or a
// cleared effect would be noticed and not only a new animation.
TEST_F(expansion_scripts, IgnoredAnnouncementsChangeNothing) {
  const std::pair<const char*, int64_t> rows[] = {
      {"MonsterPawnExpansion_BlackFish", 3500017510},     {"MonsterPawnExpansion_Boneless", 3500013310},
      {"MonsterPawnExpansion_Boneless", 3500013710},      {"MonsterPawnExpansion_DragonHeaded", 3500004600},
      {"MonsterPawnExpansion_EscudoFrapper", 3500016510}, {"MonsterPawnExpansion_HollowFootman", 3200108200},
      {"MonsterPawnExpansion_HollowFootman", 3200108300}, {"MonsterPawnExpansion_HollowFootman", 3200108500},
      {"MonsterPawnExpansion_Gehcos", 3500002800},        {"MonsterPawnExpansion_Gehcos", 3500003000},
      {"MonsterPawnExpansion_Gehvars", 3500008100},       {"MonsterPawnExpansion_GrimRipper", 3500025410},
      {"MonsterPawnExpansion_VictorMighty", 3200108900},  {"MonsterPawnExpansion_Vladimir", 3500005200},
      {"MonsterPawnExpansion_Medusa", 3500022310},        {"MonsterPawnExpansion_MuertosChieftain", 3500002110},
      {"MonsterPawnExpansion_MuertosChieftain", 3500002120},
      {"MonsterPawnExpansion_DoctorVudaduz", 3200103810},  {"MonsterPawnExpansion_DoctorVudaduz", 3200103910},
      {"MonsterPawnExpansion_DoctorVudaduz", 3200104110},  {"MonsterPawnExpansion_DoctorVudaduz", 3200104010},
      {"MonsterPawnExpansion_Chimera", 3200101410},        {"MonsterPawnExpansion_Chimera", 3200101510},
      {"MonsterPawnExpansion_Chimera", 3200101610},        {"MonsterPawnExpansion_FranMothtein", 3500006810},
      {"MonsterPawnExpansion_FranMothtein", 3500007000},   {"MonsterPawnExpansion_FranMothtein", 3500007100},
      {"MonsterPawnExpansion_FranMothtein", 3500007200},   {"MonsterPawnExpansion_FranMothtein", 3500007400},
      {"MonsterPawnExpansion_FranMothtein", 3500007600},
      {"MonsterPawnExpansion_Necrobus", 3500008800},       {"MonsterPawnExpansion_Oannes", 3500024410},
      {"MonsterPawnExpansion_SwampMonkeySunfla", 3200110900}, {"MonsterPawnExpansion_SwampMonkeySunfla", 3200111000},
      {"MonsterPawnExpansion_SwampSpiderCrab", 3500015410}, {"MonsterPawnExpansion_Thoracotomy", 3500012410},
      {"MonsterPawnExpansion_Thoracotomy", 3500012510},
      {"MonsterPawnExpansion_Jabberwock", 3500006300},     {"MonsterPawnExpansion_Jabberwock", 3500006400},
      {"MonsterPawnExpansion_Mufasar_MainBoss", 3500035310},
      {"MonsterPawnExpansion_Lavaleaf", 3500009500},       {"MonsterPawnExpansion_Lavaleaf", 3500009600},
  };
  for (const auto& [cls, index] : rows) {
    SCOPED_TRACE(testing::Message() << cls << " " << index);
    FakeMonster* pawn = Monster(cls);
    auto* s = Make(pawn, cls);
    // Due after 5 s, far beyond the single frame that follows. If it is missing at the end, the
    // announcement removed it.
    s->DelayCall("Pending", 5.0f, [] {});
    s->PlayCastingFx("FX_Held", {});
    pawn->trace.clear();
    Announce(s, index);
    Tick();
    EXPECT_TRUE(pawn->trace.empty());
    EXPECT_TRUE(pawn->states.empty());
    // Zero means that no attack was ever stored: the announcement did not even become the current
    // one.
    EXPECT_EQ(s->Attack().skillIndex, 0);
    EXPECT_EQ(s->DelayCallKeys().size(), 1u);
    EXPECT_EQ(s->CastingFxCount(), 1u);
  }
}

// A boss reports to the zone only if the zone is open and its class name is the one the script
// expects. A name that merely begins the same, such as WORLD_DozoviBoss_01_Event, does not count.
// Two classes may share a zone, as Boneless and AncientSkeleton do.
TEST_F(expansion_scripts, BossesRegisterOnlyWithTheirExactZone) {
  struct Row {
    const char* zoneClass;
    bool open;
    int applies;
  };
  for (const Row& r : {Row{"WORLD_DozoviBoss_01", true, 1}, Row{"WORLD_DozoviBoss_01_Event", true, 0},
                       Row{"WORLD_VudaduzBoss_01", true, 0}, Row{"WORLD_DozoviBoss_01", false, 0}}) {
    SCOPED_TRACE(r.zoneClass);
    zone.className = r.zoneClass;
    zone.open = r.open;
    zone.bossApplies = 0;
    Make(Monster("Boneless"), "MonsterPawnExpansion_Boneless");
    Make(Monster("BlackFish"), "MonsterPawnExpansion_BlackFish");  // registers with no zone
    EXPECT_EQ(zone.bossApplies, r.applies);
  }
  zone.className = "WORLD_DozoviBoss_01";
  // The last row of the loop left the zone closed. Without opening it again no boss would register
  // below.
  zone.open = true;
  zone.bossApplies = 0;
  Make(Monster("AncientSkeleton"), "MonsterPawnExpansion_AncientSkeleton");
  EXPECT_EQ(zone.bossApplies, 1);
  zone.className = "WORLD_ZuvavovBoss_01";
  zone.bossApplies = 0;
  Make(Monster("AncientSkeleton"), "MonsterPawnExpansion_AncientSkeleton");
  EXPECT_EQ(zone.bossApplies, 0);
  Make(Monster("Uraeus"), "MonsterPawnExpansion_Uraeus");
  Make(Monster("Boneless"), "MonsterPawnExpansion_Boneless");
  EXPECT_EQ(zone.bossApplies, 1) << "the Uraeus only, in its own zone";
}

// A tower ends its attack in IDLE with its rotation still locked, and it shows no warning. Its
// effect depends on the basic attack index it was given: the pawn's own effect before the director
// sets one, the team's effect afterwards.
TEST_F(expansion_scripts, TowersFireAndIdleWithTheirLockHeld) {
  FakeMonster* pawn = Monster("Tower");
  auto* tower = Make<VORN::MonsterPawnExpansion_GuildBattleTower>(pawn, "MonsterPawnExpansion_GuildBattleTower");
  EXPECT_TRUE(pawn->Lines("lod").empty()) << "towers keep their level of detail";
  tower->_FxName_Red = "FX_Tower_Red";
  tower->_FxName_Blue = "FX_Tower_Blue";
  // Before the director: the record's basic attack and the pawn's own effect.
  Announce(tower, 1000101);
  Tick();
  EXPECT_EQ(pawn->Lines("fx"), std::vector<std::string>{"fx FX_Attack_Mon_TestMon_01"});
  EXPECT_EQ(pawn->states.back(), VORN::ePawnState::STATE_IDLE);
  EXPECT_EQ(pawn->Lines("fight"), std::vector<std::string>{"fight mode off"});
  EXPECT_TRUE(zone.warnings.empty());
  // The director hands the red index: red effect; an unknown index keeps it.
  struct FakeTowerDirector {
    int64_t mine = 3600100020, enemy = 3600100010;
    void FillTowerData(VORN::MonsterPawnExpansion_GuildBattleTower* t, bool own) {
      if (t) t->SetBasicAttackIdx(own ? mine : enemy);
    }
  } director;
  director.FillTowerData(pawn->gameObject()->GetComponent<VORN::MonsterPawnExpansion_GuildBattleTower>(), false);
  EXPECT_EQ(tower->IDX_BASIC_ATTACK_1(), 3600100010);
  // An index that belongs to neither team must not blank the effect, so the red one set before is
  // still expected.
  tower->SetBasicAttackIdx(3600100099);
  EXPECT_EQ(tower->FxName(), "FX_Tower_Red");
  tower->SetBasicAttackIdx(3600100010);
  pawn->trace.clear();
  pawn->lastType = VORN::eCharacterAnimation::NONE;  // a new attack request, not the triple played last
  Announce(tower, 3600100010);
  Tick();
  EXPECT_EQ(pawn->Lines("fx"), std::vector<std::string>{"fx FX_Tower_Red"});
  EXPECT_EQ(pawn->states.back(), VORN::ePawnState::STATE_IDLE);
  // NONE never releases the fixed lock.
  pawn->lastType = VORN::eCharacterAnimation::SKILL;
  pawn->ExpansionPlayAnimation(VORN::eCharacterAnimation::NONE, 0, 0);
  EXPECT_TRUE(tower->IsLockRotation());
  // The gargoyle is no tower to the director, and always plays its own effect.
  FakeMonster* gargoyle = Monster("Gargoyle");
  Make(gargoyle, "MonsterPawnExpansion_GARGOYLE_L_01");
  EXPECT_EQ(gargoyle->gameObject()->GetComponent<VORN::MonsterPawnExpansion_GuildBattleTower>(), nullptr);
  // The nexus stages nothing and leaves the pawn its own attacks.
  FakeMonster* nexus = Monster("Nexus");
  auto* n = Make(nexus, "MonsterPawnExpansion_GuildBattleNexus");
  EXPECT_FALSE(n->IsOverrideOnAttack());
  EXPECT_FALSE(n->IsOverrideAnimatorStateMachineTrigger());
  EXPECT_TRUE(n->IsFixLockRotation());
}

// The table index selects the boss's record. Both lists end up as two zeros, yet the attacks
// 1100101 and 1100102 still play, since they are matched against the record itself. 1100201 plays
// no attack, but the two stands and the battle state come all the same.
TEST_F(expansion_scripts, TheGenericBossStandsTwiceAndPlaysOnlyItsRecordAttacks) {
  FakeMonster* pawn = Monster("Boss");
  pawn->tableIndex = 900002;
  auto* boss = Make<VORN::MonsterPawnExpansion_BossMonster>(pawn, "MonsterPawnExpansion_BossMonster");
  const std::vector<int64_t> basics{0, 0}, skills{0, 0};
  EXPECT_EQ(boss->BasicAttackList(), basics) << "sorted, then overwritten by its zero indexes";
  EXPECT_EQ(boss->SkillAttackList(), skills);
  struct Row {
    int64_t index;
    std::vector<std::string> attacks;
  };
  // The second pass's stand clears the record attack, so it is asked again.
  for (const Row& r : {Row{1100101, {"attack 1", "attack 1"}}, Row{1100102, {"attack 2", "attack 2"}},
                       Row{1100201, {}}}) {
    SCOPED_TRACE(r.index);
    pawn->trace.clear();
    pawn->lastType = VORN::eCharacterAnimation::NONE;
    Announce(boss, r.index);
    EXPECT_EQ(pawn->Lines("attack"), r.attacks);
    EXPECT_EQ(pawn->Lines("stand").size(), 2u);
    EXPECT_EQ(pawn->states.back(), VORN::ePawnState::STATE_BATTLE);
  }
  EXPECT_TRUE(boss->GetFxData(BasePawnExpansion::SkillEvent(1, 2)).skip);
}

// The other tests run on the scripted animator. Here the controller is generated from the script's
// own spec and the state lengths, registered and loaded again, so the test covers the generated
// states and transitions together with the script's chain.
TEST_F(expansion_scripts, AGeneratedControllerPlaysAChainOnARealAnimator) {
  struct Row {
    const char* cls;
    int64_t index;
    std::map<std::string, float> lengths;
    std::vector<std::string> entered;
  };
  // The expected list names each state in the order it is entered, so a skipped one is simply
  // absent. FranMothtein goes from "Skill_02_03" straight to "Skill_02_06", and Pollux with a 2.5
  // s lead-in never enters "Skill_02_02".
  const Row rows[] = {
      {"MonsterPawnExpansion_Pollux", 3200003830,
       {{"Skill_02_01", 0.5f}, {"Skill_02_02", 0.4f}, {"Skill_02_03", 0.6f}},
       {"Skill_02_01", "Skill_02_02", "Skill_02_03", "Idle_01_01"}},
      // The lead-in outlasts the cast: the hold stage is skipped.
      {"MonsterPawnExpansion_Pollux", 3200003830,
       {{"Skill_02_01", 2.5f}, {"Skill_02_03", 0.6f}},
       {"Skill_02_01", "Skill_02_03", "Idle_01_01"}},
      {"MonsterPawnExpansion_DragonHeaded", 3500004500,
       {{"Skill_02_01", 0.3f}, {"Skill_02_02", 0.3f}, {"Skill_02_03", 0.3f}, {"Skill_02_04", 0.3f},
        {"Skill_02_05", 0.3f}},
       {"Skill_02_01", "Skill_02_02", "Skill_02_03", "Skill_02_04", "Skill_02_05", "Idle_01_01"}},
      {"MonsterPawnExpansion_Pollux", 3200003800, {{"Attack_01_01", 0.5f}}, {"Attack_01_01", "Idle_01_01"}},
      // A boss's second cast, and a combo whose hits bring their own records.
      {"MonsterPawnExpansion_DoctorVudaduz", 3200103800,
       {{"Skill_01_01", 0.3f}, {"Skill_01_02", 0.3f}, {"Skill_01_03", 0.3f}, {"Skill_01_04", 0.3f},
        {"Skill_01_05", 0.3f}},
       {"Skill_01_01", "Skill_01_02", "Skill_01_03", "Skill_01_04", "Skill_01_05", "Idle_01_01"}},
      {"MonsterPawnExpansion_FranMothtein", 3500006900,
       {{"Skill_02_01", 0.3f}, {"Skill_02_02", 0.3f}, {"Skill_02_03", 0.3f}, {"Skill_02_06", 0.3f},
        {"Skill_02_07", 0.3f}},
       {"Skill_02_01", "Skill_02_02", "Skill_02_03", "Skill_02_06", "Skill_02_07", "Idle_01_01"}},
      {"MonsterPawnExpansion_Jabberwock", 3500006200,
       {{"Skill_02_01", 0.3f}, {"Skill_02_02", 0.3f}, {"Skill_02_03", 0.3f}, {"Skill_02_04", 0.3f},
        {"Skill_02_05", 0.3f}, {"Skill_02_06", 0.3f}, {"Skill_02_07", 0.3f}},
       {"Skill_02_01", "Skill_02_02", "Skill_02_03", "Skill_02_04", "Skill_02_05", "Skill_02_06", "Skill_02_07",
        "Idle_01_01"}},
  };
  int made = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.cls << " " << r.entered.size());
    // A key of its own for each row. Pollux occurs three times with different lengths, and under a
    // shared key the documents would get in each other's way.
    const std::string key = "GEN_" + std::to_string(made++);
    const VORN::ExpansionClass* c = VORN::FindExpansionClass(r.cls);
    ASSERT_TRUE(c && c->spec);
    engine::AnimatorController::RegisterJson(key, VORN::expansion::GenerateControllerJson(*c->spec, key, r.lengths));
    auto* controller = dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset(key));
    ASSERT_NE(controller, nullptr) << "the generated document is refused";
    FakeMonster* pawn = Monster(r.cls, r.lengths);
    auto* animator = pawn->gameObject()->GetComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    // Set before Make, so that the pawn already plays on the real animator when the script is
    // attached.
    pawn->real = animator;
    auto* s = Make(pawn, r.cls);
    const auto triggers = animator->GetBehaviours<rx::ObservableStateMachineTrigger>();
    ASSERT_EQ(triggers.size(), 1u);
    // Subscribes the script to the trigger behaviour that came with the loaded controller, which
    // is where the state events of this run come from.
    s->SetupAnimatorStateMachineTrigger(triggers);
    // Lets the controller settle in its first state before the recording starts. Otherwise an idle
    // entry would stand at the head of the list.
    Tick(2);
    std::vector<std::string> entered;
    // A state info can be asked whether it has a given name but is compared against candidates, so
    // the possible names are listed. They cover skills 1 and 2 with seven stages each. A row using
    // another skill needs the loop below widened, or its states go unrecorded.
    std::vector<std::string> names = {"Idle_01_01", "Attack_01_01"};
    for (int32_t n = 1; n <= 2; ++n)
      for (int32_t v = 1; v <= 7; ++v) names.push_back(VORN::expansion::SkillStateName(n, v));
    auto sub = triggers[0]->OnStateEnterAsObservable().Subscribe(
        [&entered, &names](const rx::ObservableStateMachineTrigger::OnStateInfo& i) {
          for (const auto& n : names)
            if (i.StateInfo.IsName(n)) entered.push_back(n);
        });
    Announce(s, r.index);
    RunFor(5.0f);
    // The handler refers to local variables of this pass and has to be detached before they go out
    // of scope.
    sub.Dispose();
    EXPECT_EQ(entered, r.entered);    engine::Object::Destroy(pawn->gameObject());
    Tick();
  }
}

// ---- Heroes.

class expansion_heroes : public ExpansionTest {
 public:
  FakeHero* hero = nullptr;
  VORN::PlayerPawnExpansion_Hero* script = nullptr;

  // Creates the hero pawn and its script but subscribes nothing; that is left to Bind, which
  // depends on the stance. It returns void because it uses ASSERT macros.
  void MakeHero(const std::string& cls) {
    hero = MakePawn<FakeHero>(cls.c_str());
    auto* c = VORN::FindExpansionClass(cls);
    ASSERT_NE(c, nullptr);
    script = dynamic_cast<VORN::PlayerPawnExpansion_Hero*>(c->add(*hero->gameObject()));
    ASSERT_NE(script, nullptr);
    script->Setup(hero);
  }
  // What the hero pawn's state-machine binding does with its script.
  void Bind(int64_t stance, bool noWeapon) {
    script->Clear();
    if (script->IsOverrideAnimatorStateMachineTrigger() && !noWeapon && script->IsOverrideStanceIndex(stance))
      script->SetupAnimatorStateMachineTrigger(hero->Triggers());
  }
  // Fills in what the stage handlers read from the pawn and then requests the first state of the
  // slot. The fire time is in milliseconds, so 1000 puts the cast moment one second after the
  // start.
  void Cast(int32_t slot, int64_t index, int32_t castFireMs) {
    hero->slot = slot;
    hero->castSkillIndex = index;
    hero->castFireTime = castFireMs;
    hero->Enter(VORN::expansion::SkillStateName(slot, 1));
  }
};

TEST_F(expansion_heroes, StancesGateTheScript) {
  struct Row {
    const char* cls;
    int64_t stance;
    bool noWeapon;
    bool subscribed;
    int64_t curStance;
  };
  const Row rows[] = {
      {"PlayerPawnExpansion_Dizu", 1021101, false, true, 1021101},
      {"PlayerPawnExpansion_Dizu", 1021102, false, true, 1021102},
      {"PlayerPawnExpansion_Dizu", 1018102, false, false, 1018102},  // unlisted: still remembered
      {"PlayerPawnExpansion_Dizu", 0, true, false, 1021101},         // no weapon: not even asked
      {"PlayerPawnExpansion_Zizud", 1018102, false, true, 1018102},
      {"PlayerPawnExpansion_Zizud", 1021101, false, false, 1021101},
      {"PlayerPawnExpansion_Zovozid", 1019102, false, true, 1019102},
      {"PlayerPawnExpansion_Zovozid", 1018101, false, false, 1018101},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.cls << " " << r.stance);
    MakeHero(r.cls);
    // Binds with a weapon first, so there are handlers to lose and a stance to keep. The row then
    // expects no subscribers and still 1021101, not the 0 passed with it.
    if (r.noWeapon) Bind(1021101, false);
    hero->trace.clear();
    Bind(r.stance, r.noWeapon);
    EXPECT_EQ(script->AnimatorSubscriberCount() > 0, r.subscribed);
    EXPECT_EQ(script->CurStanceIndex(), r.curStance);
    EXPECT_EQ(!hero->Lines("pawn basic observable").empty(), r.subscribed) << "the pawn's own handlers go along";
  }
}

TEST_F(expansion_heroes, ThreeStageSkillsChainAndHandTheEndBack) {
  MakeHero("PlayerPawnExpansion_Dizu");
  Bind(1021101, false);
  // The code becomes the last part of the effect name, here FX_Skill_PC_Hero_Build_Ward.
  hero->skillCodes[10211012] = "Ward";
  hero->lengths = {{"Skill_02_01", 0.3f}, {"Skill_02_02", 0.2f}, {"Skill_02_03", 0.5f}};
  Cast(2, 10211012, 1000);
  // With a 0.3 s lead-in and the cast at 1.0 s, the finishing state has been entered and is still
  // playing at 1.2 s. The skill must not be reported as ended yet; that happens when the state is
  // left.
  RunFor(1.2f);
  EXPECT_EQ(hero->Lines("skill"), (std::vector<std::string>{"skill enter Skill_02_01", "skill 10211012 2",
                                                            "skill 10211012 3"}));
  EXPECT_EQ(hero->Lines("fx"), std::vector<std::string>{"fx FX_Skill_PC_Hero_Build_Ward"});
  EXPECT_TRUE(hero->Lines("skill exit").empty());
  hero->EnterNow("");  // leaving the finishing state
  EXPECT_EQ(hero->Lines("skill exit").size(), 1u);
  // Skill 4 is staged by nobody in Dizu's stances.
  hero->trace.clear();
  hero->EnterNow("Skill_04_01");
  hero->EnterNow("");
  EXPECT_TRUE(hero->trace.empty());
  // No cast skill: the stand pose only, no chain.
  hero->castSkillIndex = 0;
  hero->EnterNow("Skill_01_01");
  RunFor(1.5f);
  EXPECT_EQ(hero->Lines("stand").size(), 1u);
  EXPECT_TRUE(hero->Lines("skill 0").empty());
  EXPECT_TRUE(script->DelayCallKeys().empty());
}

// The casting effect is held in stage 2 from 0.2 s until the cast moment at 0.8 s, although that
// state is only 0.1 s long. At 0.5 s it is still counted, at 0.9 s it has returned to the pool.
TEST_F(expansion_heroes, ZovozidHoldsItsEffectUntilTheFinishingStage) {
  MakeHero("PlayerPawnExpansion_Zovozid");
  hero->stanceCode = "StructureBuilds";
  Bind(1019102, false);
  hero->skillCodes[10191022] = "Wall";
  hero->skillCodes[10191021] = "Bolt";
  hero->lengths = {{"Skill_02_01", 0.2f}, {"Skill_02_02", 0.1f}, {"Skill_01_01", 0.4f}};
  Cast(2, 10191022, 800);
  RunFor(0.5f);
  EXPECT_EQ(hero->Lines("cast"), std::vector<std::string>{"cast FX_Skill_PC_Hero_StructureBuilds_Wall"});
  EXPECT_EQ(script->CastingFxCount(), 1u);
  RunFor(0.4f);
  EXPECT_EQ(hero->current, "Skill_02_03");
  EXPECT_EQ(script->CastingFxCount(), 0u) << "gone on entering stage 3";
  EXPECT_EQ(pool.Returned("FX_Skill_PC_Hero_StructureBuilds_Wall"), 1);
  // A single-stage skill plays even without a cast skill, then resets.
  hero->castSkillIndex = 0;
  // Leaves the finishing stage, which reports its own exit. The trace is cleared afterwards, so
  // the single exit expected at the end belongs to skill 1.
  hero->EnterNow("");
  hero->trace.clear();
  hero->EnterNow("Skill_01_01");
  EXPECT_EQ(hero->Lines("fx"), std::vector<std::string>{"fx FX_Skill_PC_Hero_StructureBuilds_Bolt"});
  RunFor(0.5f);
  EXPECT_EQ(hero->Lines("none").size(), 1u);
  hero->EnterNow("");
  EXPECT_EQ(hero->Lines("skill exit").size(), 1u);
}

TEST_F(expansion_heroes, StaleStepsAndLateExitsTouchNoNewerSkill) {
  MakeHero("PlayerPawnExpansion_Zizud");
  Bind(1018102, false);
  hero->lengths = {{"Skill_01_01", 0.5f}, {"Skill_02_03", 1.0f}};
  // A pending stage step of skill 1 when the pawn has moved on to another skill.
  Cast(1, 10181021, 2000);
  Tick();
  // The pawn now casts another skill while the step of the first is still waiting for its 0.5 s.
  // When that step runs, it has to compare its own skill with the current one and do nothing.
  hero->castSkillIndex = 10181022;
  RunFor(0.6f);
  EXPECT_TRUE(hero->Lines("skill 10181021").empty());
  // The finishing state's exit arriving after a newer first stage was entered ends nothing.
  hero->trace.clear();
  hero->EnterNow("Skill_02_03");
  hero->castSkillIndex = 10181021;
  hero->castFireTime = 2000;
  auto* animator = hero->gameObject()->GetComponent<engine::Animator>();
  // The trigger is called by hand to force this order: the new state is entered before the old one
  // reports its exit, as happens when an animator blends between two states.
  hero->trigger->OnStateEnter(*animator, hero->Info("Skill_01_01"), 0);
  hero->trigger->OnStateExit(*animator, hero->Info("Skill_02_03"), 0);
  EXPECT_TRUE(hero->Lines("skill exit").empty());
}

// ---- The registry and a data audit over every spec.

TEST_F(expansion_scripts, EveryClassIsRegisteredOnceWithItsFields) {
  std::set<std::string> names;
  // The insert reports false for a name already in the set, so a class registered twice is named
  // in the failure.
  for (const VORN::ExpansionClass& c : VORN::ExpansionClasses()) EXPECT_TRUE(names.insert(c.name).second) << c.name;
  // The sum is 76, kept as the sizes of the groups. A class added to or taken out of a group
  // changes that group's number here.
  EXPECT_EQ(names.size(), 1u + 21u + 9u + 4u + 3u + 14u + 5u + 13u + 5u + 1u);
  VORN::RegisterExpansionClasses();
  // Called twice on purpose: registering again must neither fail nor lose the types looked up
  // below.
  VORN::RegisterExpansionClasses();
  const engine::ComponentType* pollux = engine::ComponentRegistry::Find("MonsterPawnExpansion_Pollux");
  ASSERT_NE(pollux, nullptr);
  ASSERT_NE(pollux->FindField("_preloadFxNames"), nullptr);
  ASSERT_NE(pollux->FindField("_CanAttackOffNavArea"), nullptr);
  EXPECT_EQ(pollux->FindField("_FxName_Red"), nullptr);
  const engine::ComponentType* tower = engine::ComponentRegistry::Find("MonsterPawnExpansion_GuildBattleTower");
  ASSERT_NE(tower, nullptr);
  ASSERT_NE(tower->FindField("_FxName_Red"), nullptr);
  // A component made by the registry finds itself as the monster's script.
  engine::GameObject* go = engine::GameObject::Create("Template");
  engine::Component* made = pollux->add(*go);
  pollux->FindField("_CanAttackOffNavArea")->set(*made, true);
  // The list field is given as one string and must arrive as two entries, split at the comma.
  pollux->FindField("_preloadFxNames")->set(*made, std::string("FX_P1,FX_P2"));
  // Looked up by the base type, although the component was added under its own class. The pawn
  // relies on a lookup like this to find its script.
  auto* script = go->GetComponent<VORN::MonsterPawnExpansion>();
  ASSERT_EQ(script, made);
  EXPECT_TRUE(script->CanAttackNavArea());
  EXPECT_EQ(script->_preloadFxNames, (std::vector<std::string>{"FX_P1", "FX_P2"}));
  EXPECT_EQ(engine::ComponentRegistry::Find("MonsterPawnExpansion_Unknown"), nullptr);
}

// Checks the data itself, so an error in a spec is found even if no staging test plays that skill.
// Classes without a spec are passed over.
TEST_F(expansion_scripts, EverySpecIsConsistent) {
  using VORN::MonsterPawnExpansion_Template;
  for (const VORN::ExpansionClass& c : VORN::ExpansionClasses()) {
    if (!c.spec) continue;
    SCOPED_TRACE(c.name);
    const TemplateSpec& spec = *c.spec;
    const auto& compiled = MonsterPawnExpansion_Template::Compile(spec);
    for (int32_t n = 1; n <= 5; ++n) {
      // A state may appear once for entering and once for leaving, so the pair of hash and
      // direction is what must be unique. A repeated pair would subscribe the same step twice and
      // run it twice.
      std::set<std::pair<int32_t, bool>> seen;
      for (const auto& st : compiled.chains[size_t(n - 1)]) {
        // The chain's states are its own skill's, and raise their own event.
        EXPECT_EQ(st.stage->state.substr(0, 9), VORN::expansion::SkillStateName(n, 1).substr(0, 9)) << st.stage->state;
        // Dropping the first six characters of "Skill_02_01" leaves "02_01", so the event expected
        // for that state is SKILL_02_01_ENTER.
        EXPECT_EQ(BasePawnExpansion::StateEventName(st.event),
                  "SKILL_" + st.stage->state.substr(6) + "_ENTER");
        EXPECT_TRUE(seen.insert({st.hash, st.stage->exit}).second) << "subscribed twice: " << st.stage->state;
        for (const auto& act : st.stage->after) {
          if (act.verb != VORN::expansion::Verb::FollowUp) continue;
          // The row at level 1 must exist, as a follow-up takes its cast time from its own records
          // and not from those of the first part.
          EXPECT_TRUE(VORN::detail::Row(VORN::TableManager::skillLevelTable(), act.index, int64_t{1}))
              << "follow-up without rows: " << act.index;
          EXPECT_EQ(act.n, n);
          // The cursed Sharffenberger's follow-up alone goes through the dispatch when announced.
          if (c.name == "MonsterPawnExpansion_SharffenbergerCurse" && act.index == 3200112200) continue;
          // The server announces a follow-up by itself as well. It has to be in one of the three
          // lists, otherwise that announcement would go through the normal dispatch and disturb
          // the chain already playing it.
          EXPECT_TRUE(std::find(spec.ignored.begin(), spec.ignored.end(), act.index) != spec.ignored.end() ||
                      std::find(spec.fixAndStop.begin(), spec.fixAndStop.end(), act.index) != spec.fixAndStop.end() ||
                      std::find(spec.storeOnly.begin(), spec.storeOnly.end(), act.index) != spec.storeOnly.end())
              << "a follow-up the server announces must be ignored: " << act.index;
        }
      }
    }
    for (const auto& row : spec.fx) {
      EXPECT_TRUE(row.name.starts_with("FX_")) << row.name;
      // The event is converted to the state event enum elsewhere, so it has to lie between 0 and
      // the number of events.
      EXPECT_GE(row.event, 0);
      EXPECT_LT(row.event, BasePawnExpansion::kStateEventCount);
    }
  }
  for (const auto* hero : VORN::expansion::HeroSpecs())
    for (const auto& row : hero->fx) EXPECT_TRUE(row.stanceSkill >= 1 && row.stanceSkill <= 4) << hero->className;
}

}  // namespace

}  // namespace exptest
