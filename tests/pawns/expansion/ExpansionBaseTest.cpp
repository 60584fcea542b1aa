// The presentation bases and the configurable template on the test clock:
// presentation events, casting effects racing the pool, keyed steps, the
// stage timing rule, the template's chain and dispatch, warnings, and the
// script's life against its pawn, the pool and the update manager.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <new>
#include <optional>

#include "pawns/expansion/MonsterPawnExpansion_Template.h"
#include "tables/detail/Rows.h"
#include "tests/pawns/expansion/support/ExpansionFixture.h"

namespace exptest {

using VORN::BasePawnExpansion;
using Ev = BasePawnExpansion::eStateEventType;

// A monster script whose effect data a test chooses.
class ProbeMonsterScript : public VORN::MonsterPawnExpansion {
  VORN_ENGINE_TYPE(ProbeMonsterScript, VORN::MonsterPawnExpansion)

 public:
  FxData data;
  // The event type is ignored, so one value of data answers for each event. It is handed out by
  // reference, which is why a test can assign data between two StateEvent calls and have the next
  // call see the new value.
  const FxData& GetFxData(eStateEventType) override { return data; }
  // Takes a point on the test clock, not a duration: callers pass Now() plus the time that should
  // remain until the cast.
  void SetCastMoment(float at) { _castingEndStartupSec = at; }
};

class ProbeHeroScript : public VORN::PlayerPawnExpansion {
  VORN_ENGINE_TYPE(ProbeHeroScript, VORN::PlayerPawnExpansion)

 public:
  // OverrideStanceIndexs hands out a span over this vector without copying it, so a change that
  // reallocates the vector leaves an earlier span dangling.
  std::vector<int64_t> stances{1018102};
  std::span<const int64_t> OverrideStanceIndexs() const override { return stances; }
  // The hero script keeps its cast moment in a field of its own name. The meaning is the same as
  // in the monster probe: an absolute time on the test clock.
  void SetCastMoment(float at) { _castingEndTime = at; }
};

class expansion_base : public ExpansionTest {
 public:
  FakeMonster* monster = nullptr;
  ProbeMonsterScript* probe = nullptr;

  // The base fixture has to be up before a pawn can be made. The pawn is then pointed at the probe
  // before Setup runs, so that both sides know each other from the first call on.
  void SetUp() override {
    ExpansionTest::SetUp();
    monster = MakePawn<FakeMonster>();
    probe = monster->gameObject()->AddComponent<ProbeMonsterScript>();
    monster->script = probe;
    probe->Setup(monster);
  }

  // A template on its own pawn with a one-skill spec.
  static VORN::expansion::TemplateSpec OneSkillSpec(int64_t skillIndex) {
    VORN::expansion::TemplateSpec spec;
    spec.className = "TestTemplate";
    spec.basic = {1000011, 1000012};
    // Slot 2 carries index 1000002 but its use flag is off, so announcing 1000002 stages nothing
    // unless a test turns use[1] on.
    spec.skill = {skillIndex, 1000002, 0, 0, 0};
    spec.use = {true, false, false, false, false};
    // The effect table is worked out from the use flags as they stand here. A test that changes
    // use on the returned spec does not change fx with it.
    spec.fx = VORN::expansion::StdFx("FX_Skill_Mon_Test", spec.use);
    return spec;
  }
  // The spec is passed by pointer and stays in use after this call, so callers hand in objects
  // with static lifetime. It is set before Setup, and the subscriptions come last because they
  // depend on the spec: a spec with subscribeBasic3 listens to one more state.
  VORN::MonsterPawnExpansion_Template* MakeTemplate(FakeMonster* pawn, const VORN::expansion::TemplateSpec* spec) {
    auto* t = pawn->gameObject()->AddComponent<VORN::MonsterPawnExpansion_Template>();
    t->SetSpec(spec);
    pawn->script = t;
    t->Setup(pawn);
    t->SetupAnimatorStateMachineTrigger(pawn->Triggers());
    return t;
  }
  // Start and end differ on purpose: a warning placed at (1, 0, 1) or at (5, 0, 5) shows which of
  // the two points was taken.
  static void Announce(VORN::MonsterPawnExpansion* s, int64_t index,
                       engine::Vector3 start = {1, 0, 1}, engine::Vector3 end = {5, 0, 5}) {
    s->OnAttack(index, start, 0.0f, end, 90.0f, 1, 1, 42);
  }
};

// Each row fires skill 2 stage 3 and reads the trace twice. A casting effect ignores the delay and
// appears at once, even with 0.3 s. A one-shot effect waits for a positive delay, while zero and
// negative delays play it inside the call. With isPlayFx off or skip set, only the sound is heard.
TEST_F(expansion_base, StateEventPlaysTheSoundAlwaysAndTheEffectAsItsDataAndDelaySay) {
  struct Row {
    bool isPlayFx, skip, casting;
    float delay;
    const char* atOnce;   // effect line right after the call
    const char* later;    // effect line after 0.3 s
  };
  const Row rows[] = {
      {false, false, false, 0.0f, nullptr, nullptr}, {false, false, true, 0.3f, nullptr, nullptr},
      {true, true, false, 0.0f, nullptr, nullptr},   {true, true, true, 0.3f, nullptr, nullptr},
      {true, false, true, -1.0f, "cast FX_A", nullptr}, {true, false, true, 0.0f, "cast FX_A", nullptr},
      {true, false, true, 0.3f, "cast FX_A", nullptr},  {true, false, false, -1.0f, "fx FX_A", nullptr},
      {true, false, false, 0.0f, "fx FX_A", nullptr},   {true, false, false, 0.3f, nullptr, "fx FX_A"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.isPlayFx << r.skip << r.casting << " delay " << r.delay);
    monster->trace.clear();
    // Casting rows leave an effect in the list, so the list is emptied before the next row starts.
    probe->RemoveCastingFx();
    probe->data = {r.skip, r.casting, r.skip ? "" : "FX_A"};
    probe->StateEvent(BasePawnExpansion::SkillEvent(2, 3), r.isPlayFx, r.delay, engine::Vector3::zero(), false);
    ASSERT_FALSE(monster->trace.empty());
    // The sound comes first in the trace, before an effect that plays in the same call. The counts
    // below include it: 1 means the sound alone, 2 means sound and effect.
    EXPECT_EQ(monster->trace[0].what, "sound skill 2 3");
    const auto now = monster->trace.size() > 1 ? monster->trace[1].what : std::string();
    EXPECT_EQ(now, r.atOnce ? r.atOnce : "");
    // The check falls at 0.25 s, just short of the 0.3 s delay. The next run brings the clock to
    // 0.35 s, just past it.
    RunFor(0.25f);
    EXPECT_EQ(monster->trace.size(), r.atOnce ? 2u : 1u) << "nothing before the delay";
    RunFor(0.1f);
    if (r.later) {
      ASSERT_EQ(monster->trace.size(), 2u);
      EXPECT_EQ(monster->trace[1].what, r.later);
      EXPECT_EQ(probe->DelayCallKeys().size(), 0u);
    }
  }
  // The delayed effect's key carries the pawn and the event's own name.
  probe->data = {false, false, "FX_A"};
  // The key is built from the pawn id, the fixed middle part, the event name and a suffix for the
  // effect. Two different events of one pawn therefore wait side by side instead of replacing each
  // other.
  probe->StateEvent(BasePawnExpansion::SkillEvent(1, 3), true, 0.3f, engine::Vector3::zero(), false);
  EXPECT_EQ(probe->DelayCallKeys(), std::vector<std::string>{"7_DelayCall_SKILL_01_03_ENTER_CREATE_FX"});
  // Removal is asked even when no effect is shown; attack 3 and death are silent.
  probe->data = {false, true, "FX_C"};
  // One casting effect is listed first so that the removal has something to take. The last
  // argument of StateEvent asks for that removal, and two calls in a row ask for it, yet the
  // effect goes back to the pool only once.
  probe->StateEvent(Ev::ATTACK_01_ENTER, true, 0.0f, engine::Vector3::zero(), false);
  EXPECT_EQ(probe->CastingFxCount(), 1u);
  monster->trace.clear();
  probe->StateEvent(Ev::ATTACK_03_ENTER, false, 0.0f, engine::Vector3::zero(), true);
  probe->StateEvent(Ev::DIE_ENTER, false, 0.0f, engine::Vector3::zero(), true);
  EXPECT_TRUE(monster->trace.empty());
  EXPECT_EQ(probe->CastingFxCount(), 0u);
  EXPECT_EQ(pool.Returned("FX_C"), 1);
}

// The numbering is three attacks (0 to 2), then nine stages for each of five skills, then death at
// 48. A skill stage sits at 3 + (skill - 1) * 9 + (stage - 1): skill 2 stage 9 gives 3 + 9 + 8 =
// 20, and skill 4 stage 2 gives 3 + 27 + 1 = 31. A value past the end, such as 49, has an empty
// name.
TEST_F(expansion_base, EventNamesFollowTheEnumerationOrder) {
  EXPECT_EQ(BasePawnExpansion::StateEventName(Ev::ATTACK_01_ENTER), "ATTACK_01_ENTER");
  EXPECT_EQ(BasePawnExpansion::StateEventName(static_cast<Ev>(2)), "ATTACK_03_ENTER");
  EXPECT_EQ(BasePawnExpansion::StateEventName(static_cast<Ev>(3)), "SKILL_01_01_ENTER");
  EXPECT_EQ(BasePawnExpansion::StateEventName(static_cast<Ev>(20)), "SKILL_02_09_ENTER");
  EXPECT_EQ(BasePawnExpansion::StateEventName(static_cast<Ev>(47)), "SKILL_05_09_ENTER");
  EXPECT_EQ(BasePawnExpansion::StateEventName(Ev::DIE_ENTER), "DIE_ENTER");
  EXPECT_EQ(BasePawnExpansion::StateEventName(static_cast<Ev>(49)), "");
  EXPECT_EQ(BasePawnExpansion::SkillEvent(4, 2), static_cast<Ev>(31));
}

TEST_F(expansion_base, CastingEffectsRaceThePool) {
  pool.dependants["FX_Main"] = {{VORN::eFxDependanceType::TOGETHER_BINDING_INDEX_1, "FX_Dep", 0.5f, true, true}};
  struct Row {
    FakeFxPool::Mode mode;
    int frames;
    size_t listedBeforeRemoval;
  };
  // The rows differ in when the pool answers. Immediate lists the main effect and its dependant,
  // so 2 before the removal. With a three-frame wait nothing has arrived yet when the removal
  // comes. With Never nothing arrives at all.
  for (const Row& r : {Row{FakeFxPool::Mode::Immediate, 0, 2}, Row{FakeFxPool::Mode::AfterFrames, 3, 0},
                       Row{FakeFxPool::Mode::Never, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(r.mode));
    pool.mode = r.mode;
    pool.frames = r.frames;
    // The return count checked at the end of the row has to start afresh, since each row whose
    // effect arrives expects exactly one return.
    pool.made.clear();
    probe->PlayCastingFx(monster, "FX_Main", engine::Vector3::zero());
    // The casting flag follows the calls, not the arrivals: it turns at PlayCastingFx and back at
    // RemoveCastingFx even when the pool has delivered nothing.
    EXPECT_FALSE(probe->IsEndCastingAnimation());
    EXPECT_EQ(probe->CastingFxCount(), r.listedBeforeRemoval);
    probe->RemoveCastingFx();
    EXPECT_TRUE(probe->IsEndCastingAnimation());
    EXPECT_EQ(probe->CastingFxCount(), 0u);
    // Two frames more than the pool's wait, so that an effect still on its way has arrived and
    // been dealt with before the counts are read.
    Tick(r.frames + 2);
    // Whatever arrived, before or after the removal, went back once.
    EXPECT_EQ(probe->CastingFxCount(), 0u);
    EXPECT_EQ(pool.Returned("FX_Main"), r.mode == FakeFxPool::Mode::Never ? 0 : 1);
  }
  // A dependant arriving after the removal is returned; one that came in time is bound.
  pool.mode = FakeFxPool::Mode::Immediate;
  pool.made.clear();
  probe->PlayCastingFx(monster, "FX_Main", engine::Vector3::zero());
  ASSERT_EQ(pool.made.size(), 2u);
  EXPECT_EQ(pool.made[0]->BindingPawnId(), 7);
  EXPECT_EQ(pool.made[1]->BindingPawnId(), 7);
  probe->RemoveCastingFx();
  pool.dependants["FX_Late"] = {{VORN::eFxDependanceType::TOGETHER, "FX_LateDep"}};
  // With a one-frame wait the main effect and its dependant arrive on different frames, because
  // the dependant is asked for only when the main effect is there. The removal can then fall
  // between the two.
  pool.mode = FakeFxPool::Mode::AfterFrames;
  pool.frames = 1;
  pool.made.clear();
  probe->PlayCastingFx(monster, "FX_Late", engine::Vector3::zero());
  Tick();  // the main effect arrives, its dependant is asked for
  EXPECT_EQ(probe->CastingFxCount(), 1u);
  probe->RemoveCastingFx();
  Tick(2);
  EXPECT_EQ(pool.Returned("FX_LateDep"), 1);
  EXPECT_EQ(probe->CastingFxCount(), 0u);
  // An entry destroyed while listed is logged and the list still empties.
  pool.mode = FakeFxPool::Mode::Immediate;
  pool.made.clear();
  probe->PlayCastingFx(monster, "FX_Main", engine::Vector3::zero());
  // Entry 0 is the main effect. Its loss must not stop the walk through the list: the dependant
  // behind it still has to reach the pool.
  engine::Object::DestroyImmediate(pool.made[0]->gameObject());
  probe->RemoveCastingFx();
  EXPECT_TRUE(Logged("CastingFxs[0] IsNull"));
  EXPECT_EQ(pool.Returned("FX_Dep"), 1);
  EXPECT_EQ(probe->CastingFxCount(), 0u);
}

// Only the four TOGETHER_BINDING_INDEX values carry their index over to an ACTIVE_BINDING_INDEX
// type; the other dependences in the table rent with NONE. Each dependant is rented whatever its
// kind, so 11 rows plus the main effect give 12 entries.
TEST_F(expansion_base, DependantsTakeTheFixTypeOfTheirDependence) {
  using D = VORN::eFxDependanceType;
  using F = VORN::eFxType;
  const std::pair<D, F> rows[] = {
      {D::TOGETHER_BINDING_INDEX_0, F::ACTIVE_BINDING_INDEX_0}, {D::TOGETHER_BINDING_INDEX_1, F::ACTIVE_BINDING_INDEX_1},
      {D::TOGETHER_BINDING_INDEX_2, F::ACTIVE_BINDING_INDEX_2}, {D::TOGETHER_BINDING_INDEX_3, F::ACTIVE_BINDING_INDEX_3},
      {D::NONE, F::NONE}, {D::PROJECTILE, F::NONE}, {D::TOGETHER, F::NONE}, {D::PROJECTILE_BINDING_INDEX_0, F::NONE},
      {D::PROJECTILE_BINDING_INDEX_3, F::NONE}, {D::TIMING_HIT_TARGET, F::NONE}, {D::TIMING_ANIM_EVENT, F::NONE},
  };
  std::vector<VORN::sFxDependanceData> deps;
  for (const auto& [d, f] : rows) deps.push_back({d, "FX_D" + std::to_string(static_cast<int>(d))});
  pool.dependants["FX_Main"] = deps;
  const engine::Vector3 at{3, 0, 4};
  probe->PlayCastingFx(monster, "FX_Main", at);
  ASSERT_EQ(pool.rents.size(), 1 + std::size(rows));
  EXPECT_EQ(pool.rents[0].type, F::NONE);
  // The pool keeps its rents in the order asked: the main effect is entry 0 and row i is entry i +
  // 1. Dependants are asked for at the position given for the main effect.
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(pool.rents[i + 1].type, rows[i].second) << static_cast<int>(rows[i].first);
    EXPECT_EQ(pool.rents[i + 1].pos, at);
  }
  EXPECT_EQ(probe->CastingFxCount(), 1 + std::size(rows));
}

TEST_F(expansion_base, KeyedStepsRunOnceUnderTheirKey) {
  int runs = 0;
  // A delay of zero or less runs the step inside the call and lists no key. An empty function is
  // accepted as well and simply does nothing.
  probe->DelayCall("Now", 0.0f, [&runs] { ++runs; });
  probe->DelayCall("Past", -1.0f, [&runs] { ++runs; });
  probe->DelayCall("Empty", 0.0f, nullptr);
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(probe->DelayCallKeys().empty());
  EXPECT_EQ(VORN::UpdateManager::PendingDelayCallCount(), 0u);
  // The same key twice: the second replaces the first and is listed once.
  probe->DelayCall("Skill_01_01", 0.2f, [&runs] { runs += 10; });
  // Only the second step survives. At 0.25 s the first would have added 10, but runs is still 2.
  // At 0.35 s the second has added 100, which gives 102.
  probe->DelayCall("Skill_01_01", 0.3f, [&runs] { runs += 100; });
  EXPECT_EQ(probe->DelayCallKeys(), std::vector<std::string>{"7_DelayCall_Skill_01_01"});
  RunFor(0.25f);
  EXPECT_EQ(runs, 2);
  RunFor(0.1f);
  EXPECT_EQ(runs, 102);
  EXPECT_TRUE(probe->DelayCallKeys().empty()) << "a fired key leaves the list";
  // A run lists off its own key and any cancelled elsewhere, in place; one
  // re-armed from its own run stays.
  using Keys = std::vector<std::string>;
  probe->DelayCall("A", 0.2f, [] {});
  probe->DelayCall("B", 0.4f, [] {});
  // C fires at 0.1 s and registers its own key again, now due at 0.6 s. The tidy-up after a run
  // must tell this new registration from the one just fired, or C would drop out of the list while
  // still pending.
  probe->DelayCall("C", 0.1f, [this] { probe->DelayCall("C", 0.5f, [] {}); });
  // Cancelling directly at the manager does not touch the script's list, so B is still listed
  // right after. It leaves the list when C runs at 0.1 s.
  VORN::UpdateManager::CancelDelayCall(std::string("7_DelayCall_B"));
  EXPECT_EQ(probe->DelayCallKeys(), (Keys{"7_DelayCall_A", "7_DelayCall_B", "7_DelayCall_C"}));
  RunFor(0.15f);
  EXPECT_EQ(probe->DelayCallKeys(), (Keys{"7_DelayCall_A", "7_DelayCall_C"}));
  RunFor(0.1f);
  EXPECT_EQ(probe->DelayCallKeys(), Keys{"7_DelayCall_C"});
  RunFor(0.5f);
  EXPECT_TRUE(probe->DelayCallKeys().empty());
  // Another pawn's key never collides; cancel-all stops a pending effect.
  probe->DelayCall(-8, "X", 0.2f, [&runs] { runs += 1000; });
  EXPECT_EQ(probe->DelayCallKeys(), std::vector<std::string>{"-8_DelayCall_X"});
  probe->data = {false, false, "FX_Late"};
  probe->StateEvent(Ev::ATTACK_02_ENTER, true, 0.2f, engine::Vector3::zero(), false);
  probe->CancelDelayCallAll();
  RunFor(0.5f);
  EXPECT_EQ(runs, 102);
  EXPECT_TRUE(monster->Lines("fx").empty());
  EXPECT_EQ(VORN::UpdateManager::PendingDelayCallCount(), 0u);
}

// The time left until the cast is compared with the length of the current stage. With 0.3 s left
// and a 1.0 s stage, the cast comes first and stage 3 plays at 0.3 s. With a 0.2 s stage, stage 2
// follows at 0.2 s. A casting stage goes by the cast moment instead of its length, and a moment
// already past counts as a delay of zero.
TEST_F(expansion_base, TheNextStageFollowsTheLengthOrTheCastMoment) {
  struct Row {
    float remaining, length;
    bool casting;
    int32_t value;
    float after;
  };
  const Row rows[] = {
      {0.3f, 1.0f, false, 3, 0.3f},  // the cast fires first: the last stage then
      {0.3f, 0.2f, false, 2, 0.2f},  // the stage plays out
      {0.8f, 0.2f, true, 2, 0.8f},   // the casting stage holds until the cast
      {-0.5f, 0.2f, false, 3, 0.0f},  // the cast is past: the last stage at once
      {0.2f, 0.2f, false, 2, 0.2f},  // equal: the next one
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.remaining << " " << r.length << " " << r.casting);
    monster->trace.clear();
    monster->lastType = VORN::eCharacterAnimation::NONE;
    const float start = Now();
    probe->SetCastMoment(start + r.remaining);
    probe->PlayNextSkillAnimation("Skill_01_01", 1, 2, 3, r.length, r.casting);
    // The short margin past the expected moment is enough for the one step due. The check that
    // follows wants exactly one line, so a second step within that time would fail it.
    RunFor(r.after + 0.05f);
    const std::string line = "skill 1 " + std::to_string(r.value);
    ASSERT_EQ(monster->Lines("skill"), std::vector<std::string>{line});
    // TimeOf gives an optional. Reading it without a test relies on the assertion above, which has
    // already shown that the line is in the trace.
    EXPECT_NEAR(*monster->TimeOf(line) - start, r.after, 1e-4);
  }
}

TEST_F(expansion_base, TheHeroStageFollowsTheSameRuleByItsSkillIndex) {
  auto* hero = MakePawn<FakeHero>("Hero");
  auto* script = hero->gameObject()->AddComponent<ProbeHeroScript>();
  script->Setup(hero);
  // This index is larger than a signed 32-bit integer can hold, so a narrowing anywhere between
  // the script and the pawn would show up in the trace line.
  hero->castSkillIndex = 3101800600;
  struct Row {
    float remaining, length;
    bool casting;
    int32_t value;
    float after;
  };
  for (const Row& r : {Row{0.3f, 1.0f, false, 3, 0.3f}, Row{0.3f, 0.2f, false, 2, 0.2f},
                       Row{0.8f, 0.2f, true, 2, 0.8f}, Row{-1.0f, 0.5f, false, 3, 0.0f},
                       Row{0.25f, 0.25f, false, 2, 0.25f}}) {
    SCOPED_TRACE(testing::Message() << r.remaining << " " << r.length << " " << r.casting);
    hero->trace.clear();
    const float start = Now();
    script->SetCastMoment(start + r.remaining);
    script->PlayNextSkillAnimation("Skill_01_01", 3101800600, 2, 3, r.length, r.casting);
    RunFor(r.after + 0.05f);
    const std::string line = "skill 3101800600 " + std::to_string(r.value);
    ASSERT_EQ(hero->Lines("skill"), std::vector<std::string>{line});
    EXPECT_NEAR(*hero->TimeOf(line) - start, r.after, 1e-4);
  }
  // A step whose pawn is gone does nothing.
  script->SetCastMoment(Now() + 1.0f);
  script->PlayNextSkillAnimation("Skill_01_02", 3101800600, 3, 3, 0.1f, true);
  hero->trace.clear();
  // The object is the same but its id no longer matches the one the step was registered under, and
  // the step must notice that when it runs.
  hero->pawnId = 99;  // re-used under another id
  RunFor(1.1f);
  EXPECT_TRUE(hero->Lines("skill").empty());
}

TEST_F(expansion_base, TheTemplateChainOfTheWorkedExample) {
  static const auto spec = OneSkillSpec(1000022);  // CAST_FIRE_TIME 1500
  struct Row {
    float lead;
    std::vector<std::string> skills;
    std::vector<float> at;
  };
  const Row rows[] = {
      {0.8f, {"skill 1 1", "skill 1 2", "skill 1 3"}, {0.0f, 0.8f, 1.5f}},
      {2.0f, {"skill 1 1", "skill 1 3"}, {0.0f, 1.5f}},  // the lead-in outlasts the cast: stage 2 skipped
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lead);
    FakeMonster* pawn = MakePawn<FakeMonster>("Golden");
    // The lengths are set before the announcement because the first stage is timed from them as
    // soon as it starts.
    pawn->lengths = {{"Skill_01_01", r.lead}, {"Skill_01_02", 0.5f}, {"Skill_01_03", 1.0f}};
    auto* t = MakeTemplate(pawn, &spec);
    zone.warnings.clear();
    const float start = Now();
    Announce(t, 1000022);
    // Long enough to pass the end of the chain at 2.5 s, so the checks below see the finished
    // state with no step pending and no casting effect listed.
    RunFor(3.0f);
    EXPECT_EQ(pawn->Lines("skill"), r.skills);
    for (size_t i = 0; i < r.at.size(); ++i)
      EXPECT_NEAR(*pawn->TimeOf(r.skills[i]) - start, r.at[i], 1e-4) << r.skills[i];
    ASSERT_TRUE(pawn->TimeOf("none"));
    EXPECT_NEAR(*pawn->TimeOf("none") - start, 1.5f + 1.0f, 1e-4);
    ASSERT_EQ(zone.warnings.size(), 1u);
    EXPECT_NEAR(zone.warnings[0].time, 1.5f, 1e-4);
    EXPECT_EQ(zone.warnings[0].binding, 7);
    // Stage 2 holds the casting effect until stage 3 removes it; stage 3's one-shot plays.
    EXPECT_EQ(pawn->Lines("cast"), r.lead < 1.5f ? std::vector<std::string>{"cast FX_Skill_Mon_Test_Skill_01_02"}
                                                 : std::vector<std::string>{});
    EXPECT_EQ(pawn->Lines("fx"), std::vector<std::string>{"fx FX_Skill_Mon_Test_Skill_01_03"});
    EXPECT_EQ(pawn->Lines("sound").back(), "sound skill 1 3");
    EXPECT_EQ(t->CastingFxCount(), 0u);
    EXPECT_TRUE(t->DelayCallKeys().empty());
  }
  // A cast that fires at once shows no warning and goes from the lead-in to the release.
  static const auto instant = OneSkillSpec(1000020);
  FakeMonster* pawn = MakePawn<FakeMonster>("Instant");
  pawn->lengths = {{"Skill_01_01", 0.8f}, {"Skill_01_03", 0.4f}};
  auto* t = MakeTemplate(pawn, &instant);
  zone.warnings.clear();
  Announce(t, 1000020);
  RunFor(1.0f);
  EXPECT_EQ(pawn->Lines("skill"), (std::vector<std::string>{"skill 1 1", "skill 1 3"}));
  EXPECT_TRUE(zone.warnings.empty());
}

// The spec's own basic indices are tried first, which is why an index listed as both basic 1 and
// skill 1 plays the attack. With zeros in the spec the indices of the monster's record decide, and
// the use flag can still silence the skill found that way. An index that matches nothing plays no
// clip, yet the pawn goes to battle state and the attack is recorded.
TEST_F(expansion_base, TheDispatchPicksTheFirstMatchingRule) {
  struct Row {
    const char* what;
    int64_t index;
    std::array<int64_t, 2> basic;
    std::array<int64_t, 5> skill;
    std::array<bool, 5> use;
    const char* clip;
    std::vector<std::string> expected;  // anim lines
    bool cancelsAndStands;
  };
  const Row rows[] = {
      {"basic 1 before skill 1", 1000011, {1000011, 1000012}, {1000011, 0, 0, 0, 0}, {true}, "Idle", {"attack 1"}, true},
      {"basic 2", 1000012, {1000011, 1000012}, {}, {}, "Idle", {"attack 2"}, true},
      {"record basic 1", 1000101, {0, 0}, {}, {}, "Idle", {"attack 1"}, true},
      {"record basic 2", 1000102, {0, 0}, {}, {}, "Idle", {"attack 2"}, true},
      {"record skill 1", 1000103, {0, 0}, {1000001}, {true}, "Idle", {"skill 1 1"}, true},
      {"record skill 1 unused", 1000103, {0, 0}, {1000001}, {false}, "Idle", {}, true},
      {"skill 2", 1000002, {}, {0, 1000002}, {false, true}, "Fight_Idle", {"skill 2 1"}, false},
      {"skill 3 disabled", 1000003, {}, {0, 0, 1000003}, {true, true, false}, "Idle", {}, true},
      {"skill 5", 1000005, {}, {0, 0, 0, 0, 1000005}, {false, false, false, false, true}, "Fight", {"skill 5 1"},
       false},
      {"not staged", 1000004, {}, {1000001}, {true}, "Idle", {}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Specs live for the process, as the compiled-in ones do.
    static std::deque<VORN::expansion::TemplateSpec> specs;
    auto* spec = &specs.emplace_back();
    spec->basic = r.basic;
    spec->skill = r.skill;
    spec->use = r.use;
    FakeMonster* pawn = MakePawn<FakeMonster>(r.what);
    pawn->clip = r.clip;
    auto* t = MakeTemplate(pawn, spec);
    // The step lies far in the future and the row runs no time, so it can vanish only through the
    // announcement itself.
    t->DelayCall("Pending", 5.0f, [] {});
    Announce(t, r.index);
    std::vector<std::string> anims;
    // The match is on the start of the line, so a sound line such as "sound skill 1 1" is not
    // taken for a clip.
    for (const auto& l : pawn->trace)
      if (l.what.starts_with("attack") || l.what.starts_with("skill")) anims.push_back(l.what);
    EXPECT_EQ(anims, r.expected);
    EXPECT_EQ(!pawn->Lines("stand").empty(), r.cancelsAndStands);
    // The clip name decides by containing Fight: "Fight" and "Fight_Idle" keep the pending step
    // and skip the stand, while "Idle" does both.
    EXPECT_EQ(t->DelayCallKeys().empty(), r.cancelsAndStands) << "the pending step goes only outside a Fight clip";
    ASSERT_FALSE(pawn->states.empty());
    EXPECT_EQ(pawn->states.back(), VORN::ePawnState::STATE_BATTLE);
    EXPECT_EQ(t->Attack().skillIndex, r.index);
  }
}

// A "none" line marks the end of a chain. Stage 3 lasts 0.5 s, and when that time is up the
// template compares the skill of the current announcement with its own index before it ends the
// chain.
TEST_F(expansion_base, TheReleaseEndsTheChainOnlyWhileTheSkillIsCurrent) {
  static const auto spec = OneSkillSpec(1000001);
  FakeMonster* pawn = MakePawn<FakeMonster>("Release");
  pawn->lengths = {{"Skill_01_03", 0.5f}};
  auto* t = MakeTemplate(pawn, &spec);
  // Started by the record's skill 3 index, which is not the class's own.
  Announce(t, 1000103);
  pawn->EnterNow("Skill_01_03");
  RunFor(0.6f);
  EXPECT_TRUE(pawn->Lines("none").empty());
  // Started by its own index, then another announcement in a Fight clip.
  pawn->clip = "Fight";
  Announce(t, 1000001);
  pawn->EnterNow("Skill_01_03");
  Announce(t, 1000004);  // known, not staged by this class
  RunFor(0.6f);
  EXPECT_TRUE(pawn->Lines("none").empty());
  Announce(t, 1000001);
  pawn->EnterNow("Skill_01_03");
  RunFor(0.6f);
  EXPECT_EQ(pawn->Lines("none").size(), 1u);
}

TEST_F(expansion_base, AStaleStepMayInterruptAnotherSkillWhileTheClipHoldsFight) {
  static const auto spec = [] {
    auto s = OneSkillSpec(1000001);
    // Skill 2 has to be in use here, otherwise the second announcement would stage nothing and
    // there would be no skill to interrupt.
    s.use = {true, true, false, false, false};
    return s;
  }();
  FakeMonster* pawn = MakePawn<FakeMonster>("Stale");
  pawn->lengths = {{"Skill_01_01", 0.4f}, {"Skill_02_01", 1.0f}};
  auto* t = MakeTemplate(pawn, &spec);
  pawn->clip = "Fight_01";
  Announce(t, 1000001);
  RunFor(0.1f);
  // This comes 0.1 s into skill 1, whose lead-in step is due at 0.4 s. The run below reaches 0.6
  // s, so the old step fires while skill 2 is still in its first stage of 1.0 s.
  Announce(t, 1000002);  // in a Fight clip the pending step of skill 1 stays
  RunFor(0.5f);
  const auto skills = pawn->Lines("skill");
  ASSERT_GE(skills.size(), 3u);
  EXPECT_EQ(skills[1], "skill 2 1");
  EXPECT_EQ(skills[2], "skill 1 2") << "kept as it has always played";
}

// A basic attack reports its effect through its own call and not through a sound line. With a cast
// time of zero there is nothing to warn about, and a single tick is enough for the chain to reach
// its end.
TEST_F(expansion_base, BasicAttackStagesAreSilentAndWarnUntilTheirCast) {
  static const auto spec = OneSkillSpec(1000001);
  FakeMonster* pawn = MakePawn<FakeMonster>("Basic");
  auto* t = MakeTemplate(pawn, &spec);
  Announce(t, 1000101);  // a basic attack by the record, CAST_FIRE_TIME 0
  Tick();
  EXPECT_EQ(pawn->Lines("basic fx"), std::vector<std::string>{"basic fx 1"});
  EXPECT_EQ(pawn->Lines("none").size(), 1u);
  EXPECT_TRUE(pawn->Lines("sound").empty());
  EXPECT_TRUE(zone.warnings.empty());
  // Attack 3 is listened to only by a spec that asks for it.
  pawn->EnterNow("Attack_03_01");
  EXPECT_EQ(pawn->Lines("basic fx").size(), 1u);
  static auto three = [] {
    auto s = OneSkillSpec(1000001);
    // The flag is read while the subscriptions are made, so it has to be set before MakeTemplate
    // is called.
    s.subscribeBasic3 = true;
    return s;
  }();
  FakeMonster* other = MakePawn<FakeMonster>("Basic3");
  MakeTemplate(other, &three);
  other->EnterNow("Attack_03_01");
  EXPECT_EQ(other->Lines("basic fx"), std::vector<std::string>{"basic fx 3"});
}

// An explicit position wins over the attack's own points. Without one, an ENEMY skill warns at the
// end point and a MY or NONE skill at the start point. Influence picks the team: USER and NEUTRAL
// give None, while the other cases here, an unset influence among them, give RedTeam. The shape is
// the skill's own index unless its record links to another, as 1000030 does to 1000031; a link
// that leads nowhere shows nothing.
TEST_F(expansion_base, WarningsArePlacedAndTeamedByTargetAndInfluence) {
  using T = VORN::eNetSkillTargetObjectType;
  using Team = VORN::eTeamTags;
  using I = VORN::eNetInfluenceType;
  struct Row {
    const char* what;
    int64_t index;
    T target;
    std::optional<I> influence;
    engine::Vector3 pos;
    bool shown;
    engine::Vector3 at;
    Team team;
    int64_t shape;
  };
  const engine::Vector3 start{1, 0, 1}, end{5, 0, 5}, given{9, 0, 9};
  const Row rows[] = {
      {"enemy skill at the end", 1000001, T::ENEMY, std::nullopt, {}, true, end, Team::RedTeam, 1000001},
      {"own skill at the start", 1000024, T::MY, std::nullopt, {}, true, start, Team::RedTeam, 1000024},
      {"no-target skill at the start", 1000025, T::NONE, std::nullopt, {}, true, start, Team::RedTeam, 1000025},
      {"a given position", 1000001, T::ENEMY, std::nullopt, given, true, given, Team::RedTeam, 1000001},
      {"an enemy monster", 1000001, T::ENEMY, I::MONSTER, {}, true, end, Team::RedTeam, 1000001},
      {"an allied pawn", 1000001, T::ENEMY, I::USER, {}, true, end, Team::None, 1000001},
      {"a neutral pawn", 1000001, T::ENEMY, I::NEUTRAL, {}, true, end, Team::None, 1000001},
      {"a type no column names", 1000001, T::ENEMY, I::NONE, {}, true, end, Team::RedTeam, 1000001},
      {"a linked area", 1000030, T::ENEMY, std::nullopt, {}, true, end, Team::RedTeam, 1000031},
      {"a missing link", 1000032, T::ENEMY, std::nullopt, {}, false, {}, Team::None, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    zone.warnings.clear();
    monster->influence = r.influence;
    // This call is here only to store start and end, which ShowSkillIndicator falls back on when
    // no position is given.
    Announce(probe, 0, start, end);
    auto level = VORN::detail::Row(VORN::TableManager::skillLevelTable(), r.index, int64_t{1});
    probe->ShowSkillIndicator(7, level, r.target, 1.25f, r.pos);
    ASSERT_EQ(zone.warnings.size(), r.shown ? 1u : 0u);
    if (!r.shown) continue;
    EXPECT_EQ(zone.warnings[0].pos, r.at);
    EXPECT_EQ(zone.warnings[0].team, r.team);
    EXPECT_EQ(zone.warnings[0].skill, r.shape);
    EXPECT_FLOAT_EQ(zone.warnings[0].time, 1.25f);
  }
  // No time left, no warning.
  zone.warnings.clear();
  auto level = VORN::detail::Row(VORN::TableManager::skillLevelTable(), int64_t{1000001}, int64_t{1});
  probe->ShowSkillIndicator(7, level, T::ENEMY, 0.0f, {});
  EXPECT_TRUE(zone.warnings.empty());
}

TEST_F(expansion_base, AnIndexWithoutItsRecordsStagesNothingAndLogsOnce) {
  static auto spec = [] {
    // 1000040 and 1000041 fail at different points of the look-up: the first has a skill record
    // but no level row, the second has no record at all.
    auto s = OneSkillSpec(1000040);  // a skill record without its level 1
    s.use = {true, true, false, false, false};
    s.chains[1] = VORN::expansion::TemplateChain(2);
    s.chains[1][0].then = VORN::expansion::Then::After;
    // When stage 1 of skill 2 has run its length, it asks for a follow-up to an index that has no
    // records. This reaches the missing record from inside a chain and not from an announcement.
    s.chains[1][0].after = {{.verb = VORN::expansion::Verb::FollowUp, .index = 1000041, .n = 2, .v = 3}};
    return s;
  }();
  FakeMonster* pawn = MakePawn<FakeMonster>("Gaps");
  auto* t = MakeTemplate(pawn, &spec);
  Announce(t, 1000001);  // a known skill first: its records stay
  // Kept to show that a failed look-up leaves the cast moment of the last known skill alone,
  // although the current skill index does move on.
  const float cast = t->CastingEndStartupSec();
  pawn->trace.clear();
  errors.clear();
  // Two rounds over two indices give four announcements. Each makes the pawn stand, hence 4 stand
  // lines, but only the first failure of each index is logged, hence 2 log lines.
  for (int i = 0; i < 2; ++i) {
    Announce(t, 1000040);
    Announce(t, 1000041);  // no record at all
  }
  EXPECT_TRUE(pawn->Lines("skill").empty());
  EXPECT_EQ(pawn->Lines("stand").size(), 4u) << "what comes before the look-up still happens";
  EXPECT_EQ(t->Attack().skillIndex, 1000041);
  EXPECT_EQ(t->CastingEndStartupSec(), cast);
  int logged = 0;
  for (const auto& e : errors) logged += e.find("TestTemplate") != std::string::npos;
  EXPECT_EQ(logged, 2) << "once per class and index";
  // A follow-up without records ends the chain.
  pawn->clip = "Fight";
  Announce(t, 1000002);
  pawn->EnterNow("Skill_02_01");
  // Without the fallback the chain would stop without a "none" line, and the pawn would stay in
  // the skill's last stage.
  RunFor(1.1f);
  EXPECT_EQ(pawn->Lines("none").size(), 1u);
}

TEST_F(expansion_base, TheMonsterBaseSetsUpFromItsRecordAndClears) {
  // Set-up: LOD off by default, the preloads, the record (or none, logged).
  auto* m = MakePawn<FakeMonster>("Setup");
  auto* s = m->gameObject()->AddComponent<ProbeMonsterScript>();
  // The list is split at commas, the blank after a comma is trimmed and the empty entry is
  // dropped, which leaves three names. It must be set before Setup, which sends the preloads out.
  s->SetPreloadFxNames("FX_A, FX_B,,FX_C");
  s->Setup(m);
  EXPECT_EQ(m->Lines("lod"), std::vector<std::string>{"lod -1"});
  EXPECT_EQ(zone.preloads, (std::vector<std::string>{"FX_A", "FX_B", "FX_C"}));
  ASSERT_TRUE(s->MonsterBasicTableRecord());
  EXPECT_EQ(s->MonsterBasicTableRecord()->MONSTER_CODE.str(), "TestMon");
  auto* unknown = MakePawn<FakeMonster>("Unknown");
  // No record has this index. Setup logs that and carries on without one, so code that reads the
  // record has to allow for its absence.
  unknown->tableIndex = 123;
  auto* u = unknown->gameObject()->AddComponent<ProbeMonsterScript>();
  u->Setup(unknown);
  EXPECT_FALSE(u->MonsterBasicTableRecord());
  EXPECT_TRUE(Logged("no monster record for 123"));
  // Clear: no casting effects, subscriptions, attack or pending steps.
  static const auto spec = OneSkillSpec(1000001);
  FakeMonster* pawn = MakePawn<FakeMonster>("Clear");
  auto* t = MakeTemplate(pawn, &spec);
  Announce(t, 1000001);
  Tick();
  pawn->EnterNow("Skill_01_02");
  // These two checks make sure there is something to clear. Without them the zeros after Clear
  // would prove nothing.
  EXPECT_GT(t->CastingFxCount(), 0u);
  EXPECT_FALSE(t->DelayCallKeys().empty());
  pawn->trace.clear();
  t->Clear();
  EXPECT_EQ(t->CastingFxCount(), 0u);
  EXPECT_EQ(t->AnimatorSubscriberCount(), 0u);
  EXPECT_EQ(t->Attack().skillIndex, 0);
  EXPECT_TRUE(t->DelayCallKeys().empty());
  // The run gives a leftover step time to fire, and entering a state afterwards gives a leftover
  // subscription its chance. The trace has to stay empty through both.
  RunFor(2.0f);
  pawn->EnterNow("Skill_01_03");
  EXPECT_TRUE(pawn->trace.empty()) << "nothing fires after Clear";
  EXPECT_EQ(VORN::UpdateManager::PendingDelayCallCount(), 0u);
}

TEST_F(expansion_base, TheScriptSurvivesItsModelItsPoolAndItsUpdateManager) {
  static const auto spec = OneSkillSpec(1000023);  // CAST_FIRE_TIME 3000
  // Model destroyed with pending steps and effects still on their way.
  pool.mode = FakeFxPool::Mode::AfterFrames;
  pool.frames = 5;
  {
    // Both pointers dangle once the object is destroyed, so the block ends right there. The run of
    // 4 s then passes the 3 s cast and the pool's wait.
    FakeMonster* pawn = MakePawn<FakeMonster>("Doomed");
    auto* t = MakeTemplate(pawn, &spec);
    Announce(t, 1000023);
    Tick();
    pawn->EnterNow("Skill_01_02");
    t->PlayCastingFx("FX_X", {});
    engine::Object::DestroyImmediate(pawn->gameObject());
  }
  RunFor(4.0f);
  EXPECT_EQ(VORN::UpdateManager::PendingDelayCallCount(), 0u);
  // Pool reuse: the same pawn object under a new id; old steps do not cross.
  pool.mode = FakeFxPool::Mode::Immediate;
  FakeMonster* pawn = MakePawn<FakeMonster>("Reused");
  auto* t = MakeTemplate(pawn, &spec);
  Announce(t, 1000023);
  Tick();
  // Clear comes before the id changes, because the keys of the pending steps still carry the old
  // id 7. After the new Setup the only key listed starts with 8.
  t->Clear();
  pawn->pawnId = 8;
  t->Setup(pawn);
  t->SetupAnimatorStateMachineTrigger(pawn->Triggers());
  // Subscribing twice (a cut scene handing the state machine back) fires once.
  t->SetupAnimatorStateMachineTrigger(pawn->Triggers());
  pawn->trace.clear();
  pawn->EnterNow("Skill_01_01");
  EXPECT_EQ(pawn->Lines("sound"), std::vector<std::string>{"sound skill 1 1"});
  EXPECT_EQ(t->DelayCallKeys(), std::vector<std::string>{"8_DelayCall_Skill_01_01"});
  // The update manager going first: later cancels and registrations are tolerated.
  engine::Object::DestroyImmediate(engine::Object::FindObjectOfType<VORN::UpdateManager>()->gameObject());
  t->CancelDelayCallAll();
  t->DelayCall("After", 0.5f, [] {});
  t->Clear();
  engine::Object::DestroyImmediate(pawn->gameObject());
  RunFor(0.1f);
}

// A script whose state handlers a test lays out: each writes its name and
// may act (clear, subscribe again, destroy its object) while a notice runs.
class HandlerScript : public VORN::MonsterPawnExpansion {
  VORN_ENGINE_TYPE(HandlerScript, VORN::MonsterPawnExpansion)

 public:
  struct Handler {
    std::string name;
    bool exit;
    int32_t hash;
    // Optional; when empty, the handler only writes its line to the log.
    std::function<void(HandlerScript&)> act;
  };
  // The same handlers can be subscribed inside one batch or one at a time, and the tests expect
  // the same notices to be heard either way.
  bool batched = true;
  std::vector<Handler> handlers;
  // Not owned. The vector belongs to the test and must outlive the subscriptions, since each
  // handler keeps a copy of this pointer.
  std::vector<std::string>* log = nullptr;

  void SetupAnimatorStateMachineTrigger(Triggers triggers) override {
    // Dropping the old subscriptions first makes a second set-up replace the first instead of
    // doubling each handler.
    ClearAnimatorSubscribers();
    // The optional makes the batch depend on the flag while its lifetime still reaches to the end
    // of the function, so that each Add below falls inside it.
    std::optional<StateHandlerBatch> batch;
    if (batched) batch.emplace(*this);
    for (rx::ObservableStateMachineTrigger* trigger : triggers)
      for (const Handler& h : handlers) Add(trigger, h);
  }
  // A set-up whose first handler goes on `first` and the rest on what
  // `between` gives, which runs inside the batch.
  void SetupAround(rx::ObservableStateMachineTrigger* first,
                   const std::function<rx::ObservableStateMachineTrigger*()>& between) {
    // Needs at least one handler, since front() is read without a check.
    ClearAnimatorSubscribers();
    StateHandlerBatch batch(*this);
    Add(first, handlers.front());
    rx::ObservableStateMachineTrigger* next = between();
    for (size_t i = 1; i < handlers.size(); ++i) Add(next, handlers[i]);
  }
  // One more handler, outside any set-up.
  void Add(rx::ObservableStateMachineTrigger* trigger, const Handler& h) {
    engine::Ref<HandlerScript> self(this);
    // The handler and the log pointer are captured by value, because an action may clear the
    // subscriptions or destroy the script, and callers also pass temporaries. The script itself is
    // held by a Ref and looked up at each call. The line is written first, then the action runs.
    // The length is logged in tenths, so 0.5 s reads as 5 and 0.3 s as 3.
    Subscribe(trigger, h.exit, h.hash, [self, h, log = log](float length) {
      log->push_back(h.name + " " + std::to_string(int(length * 10)));
      if (HandlerScript* s = self.Get(); s && h.act) h.act(*s);
    });
  }
};

// One notice on the fake pawn's trigger: short and full path hashes apart.
void Notify(FakeMonster* pawn, bool exit, int32_t shortHash, int32_t fullHash, float length) {
  // The two hashes are set separately so that a handler can be matched through one alone or
  // through both at once.
  engine::AnimatorStateInfo info;
  info.shortNameHash = shortHash;
  info.fullPathHash = fullHash;
  info.length = length;
  auto* animator = pawn->gameObject()->GetComponent<engine::Animator>();
  // The trigger's methods take the animator by reference, so one is added the first time a pawn
  // has none.
  if (!animator) animator = pawn->gameObject()->AddComponent<engine::Animator>();
  if (exit) {
    pawn->trigger->OnStateExit(*animator, info, 0);
  } else {
    pawn->trigger->OnStateEnter(*animator, info, 0);
  }
}

TEST_F(expansion_base, StateHandlersHearTheirNoticesInSubscriptionOrderBatchedOrNot) {
  using H = HandlerScript::Handler;
  auto clearAndResubscribe = [](HandlerScript& s) {
    s.SetupAnimatorStateMachineTrigger(
        std::vector<rx::ObservableStateMachineTrigger*>{static_cast<FakeMonster*>(s.MonsterPawnPort())->trigger.get()});
  };
  // Another notice on the same stream, from inside a handler.
  auto bringIn = [](HandlerScript& s) { Notify(static_cast<FakeMonster*>(s.MonsterPawnPort()), false, 2, 2, 0.3f); };
  struct Notice {
    bool exit;
    int32_t shortHash, fullHash;
  };
  struct Row {
    const char* what;
    std::vector<H> handlers;
    std::vector<Notice> notices;
    std::vector<std::string> heard;
  };
  // Just as many handlers as a dispatch keeps inline, or more than it keeps
  // and than one 64-wide pass takes: the later ones must still hear in order.
  auto longList = [](const char* what, int count) {
    Row r{what, {}, {{false, 7, 8}}, {}};
    for (int i = 0; i < count; ++i) {
      const std::string name = "h" + std::to_string(i);
      // The one notice carries hashes 7 and 8, so two of every three handlers hear it, some by the
      // short hash and some by the full one. The third has hash 9 and must stay silent. Of 24
      // handlers 16 are heard, of 70 it is 47.
      r.handlers.push_back({name, false, i % 3 == 0 ? 7 : (i % 3 == 1 ? 8 : 9), {}});
      if (i % 3 != 2) r.heard.push_back(name + " 5");
    }
    return r;
  };
  // In the first row the notice (1, 9) reaches a and c by the short hash and d by the full one, in
  // the order they subscribed. The notice (2, 2) reaches b and f once each although both hashes
  // match, the exit notice reaches only e, and (3, 4) reaches nobody.
  const std::vector<Row> rows = {
      {"by either hash, each once, in order",
       {{"a", false, 1, {}},
        {"b", false, 2, {}},
        {"c", false, 1, {}},
        {"d", false, 9, {}},
        {"e", true, 1, {}},
        {"f", false, 2, {}},
        {"g", false, -5, {}}},
       {{false, 1, 9}, {false, 2, 2}, {true, 1, 0}, {false, 3, 4}, {false, -5, 1}},
       {"a 5", "c 5", "d 5", "b 5", "f 5", "e 5", "a 5", "c 5", "g 5"}},
      // 0x10000 and 1 fold alike (high half over low), as do 0x10001, -1
      // and 0: only the hash itself is heard.
      {"hashes that fold alike stay apart",
       {{"a", false, 0x10000, {}}, {"b", false, 1, {}}, {"c", false, 0x10001, {}}, {"d", false, -1, {}}},
       {{false, 1, 1}, {false, -1, 0x10000}, {false, 0x10001, 0}, {false, 0, 0}},
       {"b 5", "a 5", "d 5", "c 5"}},
      longList("a full inline list, in order", 24),
      longList("a long list, in order", 70),
      {"a clear skips the rest and every later notice",
       {{"a", false, 1, {}},
        {"b", false, 1, [](HandlerScript& s) { s.ClearAnimatorSubscribers(); }},
        {"c", false, 1, {}}},
       {{false, 1, 0}, {false, 1, 0}},
       {"a 5", "b 5"}},
      {"set up again inside a notice: the old rest is skipped, the new ones start next",
       {{"a", false, 1, {}}, {"b", false, 1, clearAndResubscribe}, {"c", false, 1, {}}},
       {{false, 1, 0}, {false, 1, 0}},
       {"a 5", "b 5", "a 5", "b 5"}},
      {"one added inside a notice hears the next one, after the rest",
       {{"a", false, 1,
         [](HandlerScript& s) {
           // The new handler listens for the very hash being told at that moment. Hearing it only
           // from the second notice on shows that a running notice does not pick up additions.
           s.Add(static_cast<FakeMonster*>(s.MonsterPawnPort())->trigger.get(), {"late", false, 1, {}});
         }},
        {"b", false, 1, {}}},
       {{false, 1, 0}, {false, 1, 0}},
       {"a 5", "b 5", "a 5", "b 5", "late 5"}},
      {"the object destroyed inside a notice skips the rest",
       {{"a", false, 1, [](HandlerScript& s) { engine::Object::DestroyImmediate(s.gameObject()); }},
        {"b", false, 1, {}}},
       {{false, 1, 0}},
       {"a 5"}},
      {"a notice a handler brings in is heard whole before the rest",
       {{"a", false, 1, bringIn}, {"b", false, 2, {}}, {"c", false, 1, {}}},
       {{false, 1, 0}},
       {"a 5", "b 3", "c 5"}},
      {"the trigger gone inside a notice a handler brought in skips both rests",
       {{"a", false, 1, bringIn},
        {"b", false, 2, [](HandlerScript& s) { static_cast<FakeMonster*>(s.MonsterPawnPort())->trigger.reset(); }},
        {"c", false, 1, {}}},
       {{false, 1, 0}, {false, 1, 0}},
       {"a 5", "b 3"}},
      {"the object destroyed inside a notice a handler brought in skips both rests",
       {{"a", false, 1, bringIn},
        {"b", false, 2, [](HandlerScript& s) { engine::Object::DestroyImmediate(s.gameObject()); }},
        {"c", false, 1, {}}},
       {{false, 1, 0}, {false, 1, 0}},
       {"a 5", "b 3"}},
      {"the trigger gone inside a notice skips the rest",
       {{"a", false, 1, [](HandlerScript& s) { static_cast<FakeMonster*>(s.MonsterPawnPort())->trigger.reset(); }},
        {"b", false, 1, {}}},
       {{false, 1, 0}, {false, 1, 0}},
       {"a 5"}},
  };
  for (const Row& r : rows) {
    for (const bool batched : {true, false}) {
      SCOPED_TRACE(testing::Message() << r.what << (batched ? " (batched)" : " (one by one)"));
      std::vector<std::string> heard;
      FakeMonster* pawn = MakePawn<FakeMonster>("Handlers");
      auto* s = pawn->gameObject()->AddComponent<HandlerScript>();
      s->batched = batched;
      s->handlers = r.handlers;
      s->log = &heard;
      s->Setup(pawn);
      s->SetupAnimatorStateMachineTrigger(pawn->Triggers());
      // Read before the first notice, as the handlers' actions may change the count.
      EXPECT_EQ(s->AnimatorSubscriberCount(), r.handlers.size());
      // A handler may destroy the pawn in the middle of the loop, so its life is followed through
      // a Ref and not through the raw pointer.
      engine::Ref<FakeMonster> alive(pawn);
      for (const Notice& n : r.notices) {
        // The pawn is tested first because its trigger can be read only while it exists. Some rows
        // list one more notice than can be sent, and the loop stops there.
        if (!alive.Get() || !pawn->trigger) break;
        Notify(pawn, n.exit, n.shortHash, n.fullHash, 0.5f);
      }
      EXPECT_EQ(heard, r.heard);
      // Pawns that outlived their row are removed here, so that none carries over into the next
      // pass. The script on the pawn goes with it, while heard still exists.
      if (FakeMonster* p = alive.Get()) engine::Object::DestroyImmediate(p->gameObject());
    }
  }
}

// A trigger dropped inside a set-up takes no later handler with it, also
// when the next trigger is made where it was (an allocator may well hand the
// same memory out again).
TEST_F(expansion_base, ATriggerDroppedInsideASetUpTakesNoLaterHandlerWithIt) {
  std::vector<std::string> heard;
  FakeMonster* pawn = MakePawn<FakeMonster>("Handlers");
  auto* s = pawn->gameObject()->AddComponent<HandlerScript>();
  s->handlers = {{"a", false, 1, {}}, {"b", false, 1, {}}, {"c", false, 2, {}}};
  s->log = &heard;
  s->Setup(pawn);
  // A buffer with the trigger's size and alignment lets the test build the second trigger at
  // exactly the address of the first, instead of hoping that the allocator does so.
  alignas(rx::ObservableStateMachineTrigger) unsigned char place[sizeof(rx::ObservableStateMachineTrigger)];
  auto* old = new (place) rx::ObservableStateMachineTrigger();
  rx::ObservableStateMachineTrigger* now = nullptr;
  // Handler a goes on the old trigger; b and c go on the new one, still inside the same batch. A
  // batch that told triggers apart by address alone would take them for handlers of the old
  // trigger.
  s->SetupAround(old, [&] {
    old->~ObservableStateMachineTrigger();
    now = new (place) rx::ObservableStateMachineTrigger();
    return now;
  });
  ASSERT_EQ(static_cast<void*>(now), static_cast<void*>(place));
  auto* animator = pawn->gameObject()->AddComponent<engine::Animator>();
  // Handler a also listens for hash 1 but went with the old trigger, so only b answers the first
  // notice and c the second.
  for (const int32_t hash : {1, 2}) {
    engine::AnimatorStateInfo info;
    info.shortNameHash = info.fullPathHash = hash;
    info.length = 0.5f;
    now->OnStateEnter(*animator, info, 0);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"b 5", "c 5"}));
  // An object built in a buffer by placement new is not destroyed with the buffer, so its
  // destructor is called by hand, once, while the script still exists.
  now->~ObservableStateMachineTrigger();
  engine::Object::DestroyImmediate(pawn->gameObject());
}

}  // namespace exptest
