// The bosses with their own dispatch, on the scripted animator and the test
// clock: traces written from the bosses' own descriptions.
#include <gtest/gtest.h>

#include <cmath>

#include "pawns/expansion/DirectBosses.h"
#include "pawns/expansion/ExpansionClasses.h"
#include "shell/MainThreadManager.h"
#include "state/StateServices.h"
#include "tests/pawns/expansion/support/ExpansionFixture.h"

namespace exptest {

namespace {

using VORN::MonsterPawnExpansion;
using VORN::MonsterPawnExpansion_DilosLatemn;
using VORN::MonsterPawnExpansion_TreasureGolem;

// The client state's zone, only to see which pawns it is told to remove.
class BossStateZone final : public VORN::IStateZoneWorld, public VORN::IStateWorld {
 public:
  // Ids in the order the removal calls came, so a test can check which pawns were removed, how
  // often, and that nothing was removed too early.
  std::vector<int32_t> returned;
  std::span<VORN::IStatePlayerPawn* const> UserPawns() override { return {}; }
  void SetEquipBackCostume(uint64_t) override {}
  void ReturnPawn(int32_t pawnId) override { returned.push_back(pawnId); }
  // One object plays both roles: the world hands itself out as its current zone, so a removal
  // asked for through either interface ends up in the same list.
  VORN::IStateZoneWorld* curZoneWorld() override { return this; }
  void ClearAutoMoveDestination() override {}
};

// Shared fixture for the boss tests. It records interaction events next to the trace kept by each
// fake pawn and the warnings kept by the zone. A typical test builds a pawn with Monster, attaches
// a script with Make, feeds it server messages with Announce, advances the clock and compares the
// recorded order and times.
class direct_bosses : public ExpansionTest {
 public:
  // Test time at which each interaction event arrived, paired with the skill index it carried. The
  // time matters where an event comes from a timer and not from an announcement.
  std::vector<std::pair<float, int64_t>> interactions;
  rx::Disposable interactionWatch;

  // The base fixture is set up first and the subscription comes after it; TearDown undoes the two
  // in reverse order.
  void SetUp() override {
    ExpansionTest::SetUp();
    interactionWatch = VORN::EventManager::OnEventAsObservable<VORN::cLongArgEvent>(VORN::eEventType::INTERACTION_FX)
                           .Subscribe([this](const std::shared_ptr<VORN::cLongArgEvent>& e) {
                             interactions.push_back({Now(), e->_longArg});
                           });
  }
  void TearDown() override {
    // The subscription's lambda holds a raw pointer to this fixture, so it has to be gone before
    // the base tears down and the fixture object is destroyed. An event raised later would
    // otherwise write into a dead vector.
    interactionWatch.Dispose();
    ExpansionTest::TearDown();
  }

  // Looks the class up by its registered name, adds it to the pawn's object and brings it to the
  // state in which it can take announcements. T defaults to the common base; a test names the
  // concrete class only when it needs that class's own accessors. Both failures throw, which fails
  // the test at once instead of leaving a null script to be used.
  template <class T = MonsterPawnExpansion>
  T* Make(FakeMonster* pawn, const std::string& className) {
    const VORN::ExpansionClass* c = VORN::FindExpansionClass(className);
    if (!c) throw std::runtime_error("no class " + className);
    auto* script = dynamic_cast<T*>(c->add(*pawn->gameObject()));
    if (!script) throw std::runtime_error("wrong kind " + className);
    pawn->script = script;
    // Setup binds the script to the pawn before the animator triggers are connected, so the script
    // already knows its pawn when the first state change reaches it. The re-use case at the end of
    // the file keeps the same order.
    script->Setup(pawn);
    script->SetupAnimatorStateMachineTrigger(pawn->Triggers());
    return script;
  }
  // The map gives clip lengths in seconds by animator state name. The expected times in the tests
  // are sums of these lengths and the cast times from the skill table.
  FakeMonster* Monster(std::map<std::string, float> lengths = {}) {
    FakeMonster* pawn = MakePawn<FakeMonster>("Boss");
    pawn->lengths = std::move(lengths);
    return pawn;
  }
  // Stands in for the server's attack message. Tests vary the skill index, the end point and the
  // direction; the start point and the remaining arguments stay fixed because no expectation here
  // depends on them.
  static void Announce(MonsterPawnExpansion* s, int64_t index, engine::Vector3 end = {5, 0, 5}, float dir = 90.0f) {
    s->OnAttack(index, {1, 0, 1}, 0.0f, end, dir, 1, 1, 42);
  }
  // Reduces the pawn's trace to the animation requests, in order. Effect, cast, move and stand
  // lines are dropped, so a chain can be compared as one exact list; a line such as "basic fx 2"
  // is also left out, since only the start of the text is matched.
  static std::vector<std::string> Skills(FakeMonster* pawn) {
    std::vector<std::string> out;
    for (const auto& l : pawn->trace)
      if (l.what.starts_with("skill") || l.what.starts_with("attack") || l.what == "none" || l.what == "idle")
        out.push_back(l.what);
    return out;
  }
  // The skill indices of the warnings shown, in order. The list belongs to the zone and not to a
  // pawn, so it keeps growing when a test builds several bosses; such tests clear it between
  // rounds.
  std::vector<int64_t> WarnedSkills() const {
    std::vector<int64_t> out;
    for (const auto& w : zone.warnings) out.push_back(w.skill);
    return out;
  }
  // The skill table again with one record's cast time changed, or without it.
  static void SetCast(int64_t index, std::optional<int32_t> ms) {
    // Parsed afresh from the fixture file on each call, so edits do not add up: a second call
    // brings back whatever the first one changed. An index that is not in the table reloads the
    // rows unchanged.
    auto doc = nlohmann::json::parse(ReadExpansionFixture("tables.json"));
    auto& rows = doc["skillBasicTable"];
    for (auto it = rows.begin(); it != rows.end(); ++it) {
      if ((*it)["SKILL_INDEX"].get<int64_t>() != index) continue;
      if (ms) {
        (*it)["CAST_FIRE_TIME"] = *ms;
      } else {
        rows.erase(it);
      }
      // Leaving the loop here is required after an erase, which invalidates the iterator the loop
      // would go on to increment.
      break;
    }
    ExpansionRows(VORN::TableManager::skillBasicTable(), rows);
  }
  // Ticks until the animator is in the given state. It returns at once if the state is already
  // current, and it returns silently when the limit runs out, so the caller's next expectation has
  // to be one that fails if the state was never reached.
  static void RunUntilState(FakeMonster* pawn, const std::string& state, float limit = 10.0f) {
    const float until = Now() + limit;
    while (pawn->current != state && Now() < until) Tick();
  }
};

// Two clock steps plus a little float slack. A delay can only fire on a step, so each link of a
// chain may add some lateness; expectations further down a chain therefore use a multiple of this.
constexpr float kTol = 2.0f * kStep + 1e-4f;

TEST_F(direct_bosses, VudaduzStartsItsSecondCastItselfWithItsOwnWarning) {
  // Only the clips whose lengths matter are listed. The holds, states 2 and 4, last as long as the
  // cast time has left, so they need no length here.
  FakeMonster* pawn = Monster({{"Skill_01_01", 0.5f}, {"Skill_01_03", 0.4f}, {"Skill_01_05", 0.3f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_DoctorVudaduz");
  const float t0 = Now();
  // The only announcement in this test. The second warning, for 3200103810, must therefore come
  // from the script itself.
  Announce(s, 3200103800, {6, 0, 2});
  RunFor(4.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 1 1", "skill 1 2", "skill 1 3", "skill 1 4", "skill 1 5",
                                                    "none"}));
  // First cast at 1.5 s, its release 0.4 s, then the second cast's 1.0 s.
  EXPECT_NEAR(*pawn->TimeOf("skill 1 3"), t0 + 1.5f, kTol);
  // 1.5 s of cast plus the 0.4 s release clip gives 1.9 s; the second cast's 1.0 s then puts the
  // last stage at 2.9 s. The tolerance widens as the steps add up.
  EXPECT_NEAR(*pawn->TimeOf("skill 1 4"), t0 + 1.9f, 3 * kTol);
  EXPECT_NEAR(*pawn->TimeOf("skill 1 5"), t0 + 2.9f, 4 * kTol);
  ASSERT_EQ(WarnedSkills(), (std::vector<int64_t>{3200103800, 3200103810}));
  EXPECT_NEAR(zone.warnings[0].time, 1.5f, 1e-4f);
  EXPECT_NEAR(zone.warnings[1].time, 1.0f, 1e-4f);
  // Both at the first announcement's point: the stored attack is still the first cast's.
  EXPECT_EQ(zone.warnings[1].pos, engine::Vector3(6, 0, 2));
  // The holds play their effects through the cast channel and the releases through the ordinary
  // one, so the two kinds are checked as separate lists.
  EXPECT_EQ(pawn->Lines("cast"), (std::vector<std::string>{"cast FX_Skill_Mon_DoctorVudaduz_DoctorVudaduz_Skill_01_02",
                                                           "cast FX_Skill_Mon_DoctorVudaduz_DoctorVudaduz_Skill_01_04"}));
  EXPECT_EQ(pawn->Lines("fx"), (std::vector<std::string>{"fx FX_Skill_Mon_DoctorVudaduz_DoctorVudaduz_Skill_01_03",
                                                         "fx FX_Skill_Mon_DoctorVudaduz_DoctorVudaduz_Skill_01_05"}));
}

// The effect place is kept in the script between attacks, so the test checks three cases: a skill
// that sets it, skills that must leave it alone, and one that must reset it to zero.
TEST_F(direct_bosses, VudaduzPlacesSkills2And4AndResetsThePlaceForSkill3) {
  FakeMonster* pawn = Monster({{"Skill_02_01", 0.5f}, {"Skill_02_03", 0.5f}});
  auto* s = Make<VORN::MonsterPawnExpansion_Template>(pawn, "MonsterPawnExpansion_DoctorVudaduz");
  Announce(s, 3200103900, {8, 0, 8});
  // Read straight after the announcement: the place is stored at once, before any stage that uses
  // it has played.
  EXPECT_EQ(s->FixFxPos(), engine::Vector3(8, 0, 8));
  RunFor(4.0f);
  // The second cast has no time: no second warning, and its hold is skipped.
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 2 1", "skill 2 2", "skill 2 3", "skill 2 4", "skill 2 6",
                                                    "none"}));
  EXPECT_EQ(WarnedSkills(), (std::vector<int64_t>{3200103900}));
  // The trailing "at" marks an effect played at a given place. Without a place the same line ends
  // at the effect's name.
  EXPECT_EQ(pawn->Lines("fx"), (std::vector<std::string>{"fx FX_Skill_Mon_DoctorVudaduz_DoctorVudaduz_Skill_02_03 at",
                                                         "fx FX_Skill_Mon_DoctorVudaduz_DoctorVudaduz_Skill_02_06 at"}));
  // Skill 1 and the basic attacks leave the place; skill 3 plays at the model.
  Announce(s, 3200103800, {1, 0, 1});
  Announce(s, 3200103600, {1, 0, 1});
  EXPECT_EQ(s->FixFxPos(), engine::Vector3(8, 0, 8));
  Announce(s, 3200104000, {3, 0, 3});
  EXPECT_EQ(s->FixFxPos(), engine::Vector3::zero());
  // Drops the lines of the earlier skills, so the effect found below can only come from what plays
  // after the skill 3 announcement.
  pawn->trace.clear();
  RunFor(4.0f);
  const auto fx = pawn->Lines("fx FX_Skill_Mon_DoctorVudaduz_DoctorVudaduz_Skill_03_03");
  ASSERT_EQ(fx.size(), 1u);
  // The lookup above would also accept the same name followed by "at", so only this exact
  // comparison shows that no place was used.
  EXPECT_EQ(fx[0], "fx FX_Skill_Mon_DoctorVudaduz_DoctorVudaduz_Skill_03_03") << "at the model";
}

// Two separate behaviours: a basic attack has to put the animator value back so that the same
// attack can be requested again, and the announcement of skill 3's second cast only raises an
// event.
TEST_F(direct_bosses, VudaduzBasicAttacksResetSoTheyRepeatAndSkill3sSecondCastSetsOffItsEffects) {
  FakeMonster* pawn = Monster();
  auto* s = Make(pawn, "MonsterPawnExpansion_DoctorVudaduz");
  // The same index is sent twice on purpose. If the value were still 2 at the second announcement
  // there would be no change for the animator to react to. Two ticks leave time for the reset.
  for (int i = 0; i < 2; ++i) {
    Announce(s, 3200103700);
    Tick(2);
  }
  EXPECT_EQ(pawn->Lines("attack"), (std::vector<std::string>{"attack 2", "attack 2"}));
  EXPECT_EQ(pawn->Lines("basic fx"), (std::vector<std::string>{"basic fx 2", "basic fx 2"}));
  EXPECT_EQ(pawn->lastValue, 0) << "NONE after each";
  EXPECT_EQ(WarnedSkills(), (std::vector<int64_t>{3200103700, 3200103700}));
  // Remembered so that the check at the end can show that the second cast's announcement does not
  // replace the stored attack, here still 3200103700.
  const auto before = s->Attack().skillIndex;
  Announce(s, 3200104010);
  ASSERT_EQ(interactions.size(), 1u);
  EXPECT_EQ(interactions[0].second, 3200104010);
  EXPECT_EQ(s->Attack().skillIndex, before);
}

// The area has two independent triggers, and neither suppresses the other: each order ends with
// two events, one from the announcement and one from the timer.
TEST_F(direct_bosses, ChimerasFrozenAreaGoesOffByTheServerOrByItsTimerWhicheverIsFirst) {
  FakeMonster* pawn = Monster({{"Skill_03_01", 0.5f}, {"Skill_03_03", 0.5f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_Chimera");
  Announce(s, 3200101600);
  RunUntilState(pawn, "Skill_03_03");
  // The timer counts from the moment the area is laid, not from the announcement of the skill, so
  // the reference time is taken on entering this state.
  const float laid = Now();
  // Laid silently (no event effect), with the follow-up as its interaction index.
  EXPECT_EQ(pawn->Lines("fx"),
            (std::vector<std::string>{"fx FX_Skill_Mon_Chimera_Frozen_Area_C_03 interaction 3200101610"}));
  Announce(s, 3200101610);  // the server first
  ASSERT_EQ(interactions.size(), 1u);
  EXPECT_EQ(s->Attack().skillIndex, 3200101600) << "stores nothing";
  // 2.2 s passes the 2 s timer with a margin. The clip itself lasts only 0.5 s, so the chain has
  // long ended by then and the timer must not have been cancelled with it.
  RunFor(2.2f);
  // The timer still raises its own, after the follow-up's 2 s, past the chain's end.
  ASSERT_EQ(interactions.size(), 2u);
  EXPECT_NEAR(interactions[1].first, laid + 2.0f, kTol);
  EXPECT_EQ(interactions[1].second, 3200101610);
  EXPECT_EQ(Skills(pawn).back(), "none");

  // The timer first, then the server.
  interactions.clear();
  // Forgets the state left from the first round. If it still read "Skill_03_03", RunUntilState
  // would return without ticking and the second area would never be waited for.
  pawn->current.clear();
  Announce(s, 3200101600);
  RunUntilState(pawn, "Skill_03_03");
  // Long enough for the 2 s timer alone; no announcement has been made yet, so the single event
  // below must be the timer's.
  RunFor(2.1f);
  ASSERT_EQ(interactions.size(), 1u);
  Announce(s, 3200101610);
  EXPECT_EQ(interactions.size(), 2u);
}

// Two ways in which the timer must stay quiet: the script is cleared after the area is laid, or
// the follow-up skill has no record and so no delay to run on. In the second case the announcement
// still raises the event.
TEST_F(direct_bosses, ChimerasFrozenAreaWithoutItsFollowUpRecordWaitsForTheServerAndClearCancelsIt) {
  {
    FakeMonster* pawn = Monster({{"Skill_03_03", 0.5f}});
    auto* s = Make(pawn, "MonsterPawnExpansion_Chimera");
    Announce(s, 3200101600);
    RunUntilState(pawn, "Skill_03_03");
    s->Clear();
    // Goes past the 2 s at which the timer would have raised its event.
    RunFor(2.5f);
    EXPECT_TRUE(interactions.empty());
    // Removes the first boss before the second part, so any event counted there belongs to the new
    // one.
    engine::Object::Destroy(pawn->gameObject());
  }
  SetCast(3200101610, std::nullopt);
  FakeMonster* pawn = Monster({{"Skill_03_03", 0.5f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_Chimera");
  Announce(s, 3200101600);
  RunUntilState(pawn, "Skill_03_03");
  EXPECT_EQ(pawn->Lines("fx").size(), 1u) << "still laid";
  RunFor(3.0f);
  EXPECT_TRUE(interactions.empty());
  Announce(s, 3200101610);
  EXPECT_EQ(interactions.size(), 1u);
}

TEST_F(direct_bosses, ChimerasBasicAttacksNeitherClockNorWarn) {
  FakeMonster* pawn = Monster();
  auto* s = Make(pawn, "MonsterPawnExpansion_Chimera");
  // The cast clock is read before and after: an unchanged value shows that the announcement never
  // wrote it, which an empty warning list alone would not show.
  const float clock = s->CastingEndStartupSec();
  Announce(s, 3200101200);
  Tick(2);
  EXPECT_EQ(pawn->Lines("attack"), std::vector<std::string>{"attack 1"});
  EXPECT_TRUE(zone.warnings.empty());
  EXPECT_EQ(s->CastingEndStartupSec(), clock);
}

TEST_F(direct_bosses, FranMothteinsBasicAttackPlaysValue1WithItsWarning) {
  FakeMonster* pawn = Monster();
  auto* s = Make(pawn, "MonsterPawnExpansion_FranMothtein");
  Announce(s, 3500006600);
  // Checked before any tick, while the request made inside the announcement is still the last one
  // the pawn received.
  EXPECT_EQ(pawn->lastType, VORN::eCharacterAnimation::ATTACK);
  EXPECT_EQ(pawn->lastValue, 1);
  ASSERT_EQ(WarnedSkills(), std::vector<int64_t>{3500006600});
  EXPECT_NEAR(zone.warnings[0].time, 0.5f, 1e-4f);
  Tick(2);
  EXPECT_EQ(pawn->Lines("basic fx"), std::vector<std::string>{"basic fx 1"});
}

// The follow-up's cast time still drives the hold in state 4 although no second warning is shown.
// Clock and warning are thus separate, and dropping one must not drop the other.
TEST_F(direct_bosses, FranMothteinsSkill1FollowUpShowsNoWarningButKeepsItsClock) {
  FakeMonster* pawn = Monster({{"Skill_01_01", 0.5f}, {"Skill_01_03", 0.4f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_FranMothtein");
  Announce(s, 3500006800);
  RunUntilState(pawn, "Skill_01_04");
  // Sampled on entering the hold: the clock must point 1.0 s ahead of that moment, not at the end
  // of the first cast.
  EXPECT_NEAR(s->CastingEndStartupSec(), Now() + 1.0f, 2 * kTol) << "the follow-up's own cast time";
  RunFor(2.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 1 1", "skill 1 2", "skill 1 3", "skill 1 4", "skill 1 5",
                                                    "none"}));
  EXPECT_EQ(WarnedSkills(), std::vector<int64_t>{3500006800});
}

// The chain goes from state 3 straight to 6, leaving out 4 and 5, and one announcement produces
// four warnings, each with the cast time of its own record.
TEST_F(direct_bosses, FranMothteinsSkill2JumpsTo6And7WithTwoFurtherWarnings) {
  FakeMonster* pawn = Monster({{"Skill_02_01", 0.5f}, {"Skill_02_03", 0.4f}, {"Skill_02_07", 0.3f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_FranMothtein");
  Announce(s, 3500006900);
  RunFor(5.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 2 1", "skill 2 2", "skill 2 3", "skill 2 6", "skill 2 7",
                                                    "none"}));
  ASSERT_EQ(WarnedSkills(), (std::vector<int64_t>{3500006900, 3500007000, 3500007100, 3500007200}));
  EXPECT_NEAR(zone.warnings[1].time, 0.8f, 1e-4f);
  EXPECT_NEAR(zone.warnings[2].time, 1.2f, 1e-4f);
  EXPECT_NEAR(zone.warnings[3].time, 0.9f, 1e-4f);
  // A further warning without its records is dropped; the chain goes on.
  SetCast(3500007000, std::nullopt);
  zone.warnings.clear();
  pawn->trace.clear();
  Announce(s, 3500006900);
  RunFor(5.0f);
  // Only the warning whose record was removed is missing. The two after it still come, so one
  // failed lookup does not stop the rest.
  EXPECT_EQ(WarnedSkills(), (std::vector<int64_t>{3500006900, 3500007100, 3500007200}));
  EXPECT_EQ(Skills(pawn).back(), "none");
}

// A pending step is stored under the name of the state it leads to, not the state it was started
// in. Two steps that lead to the same state therefore share a key, and the later one replaces the
// earlier.
TEST_F(direct_bosses, FranMothteinsStepsShareTheKeysOfTheirNextStates) {
  FakeMonster* pawn = Monster({{"Skill_02_01", 0.5f}, {"Skill_02_03", 0.4f}, {"Skill_02_07", 0.3f}});
  auto* s = Make(pawn, "MonsterPawnExpansion_FranMothtein");
  Announce(s, 3500006900);
  RunUntilState(pawn, "Skill_02_06");
  // Held by reference, so the later searches in this test see the script's current keys and not a
  // copy taken here.
  const auto& keys = s->DelayCallKeys();
  EXPECT_NE(std::find(keys.begin(), keys.end(), "7_DelayCall_Skill_02_07"), keys.end());
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "7_DelayCall_Skill_02_06"), keys.end());
  // Entering "Skill_02_07" before the hold's step fires replaces that step.
  pawn->EnterNow("Skill_02_07");
  RunFor(2.0f);
  const auto skills = Skills(pawn);
  // The request for state 7 belonged to the replaced step, so it never appears. The state was
  // entered directly instead, and its own follow-up still carries the chain to its end.
  EXPECT_EQ(std::count(skills.begin(), skills.end(), "skill 2 7"), 0);
  EXPECT_EQ(skills.back(), "none");

  pawn->trace.clear();
  Announce(s, 3500007500);
  RunUntilState(pawn, "Skill_04_03");
  // The same rule on another chain: during state 3 the pending key already names state 4.
  EXPECT_NE(std::find(keys.begin(), keys.end(), "7_DelayCall_Skill_04_04"), keys.end());
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "7_DelayCall_Skill_04_03"), keys.end());
  RunFor(4.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 4 1", "skill 4 2", "skill 4 3", "skill 4 4", "skill 4 5",
                                                    "none"}));
  // Skill 5 ends in IDLE.
  pawn->trace.clear();
  Announce(s, 3500007700);
  RunFor(2.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 5 1", "idle"}));
}

// Skill 2 comes as three announcements, and stages 4 and 6 each need two things: the stage before
// them and their own announcement. The rows try the possible orders; the stage sequence must come
// out the same in each.
TEST_F(direct_bosses, TheGolemJoinsSkill2WhenStageAndAnnouncementHaveBothCome) {
  struct Row {
    const char* what;
    bool part2Early;  // announced before stage 3 is entered
    bool part3Early;
  };
  for (const Row& r : {Row{"both early", true, true}, Row{"both late", false, false}, Row{"mixed", true, false}}) {
    SCOPED_TRACE(r.what);
    FakeMonster* pawn = Monster({{"Skill_02_01", 0.3f}, {"Skill_02_03", 0.4f}, {"Skill_02_05", 0.6f}});
    auto* s = Make<MonsterPawnExpansion_TreasureGolem>(pawn, "MonsterPawnExpansion_TreasureGolem");
    Announce(s, MonsterPawnExpansion_TreasureGolem::IDX_SKILL_ATTACK_2_1);
    if (r.part2Early) {
      // Lets the first stage get going before the second part arrives, so the early announcement
      // falls inside stage 1.
      Tick();
      Announce(s, MonsterPawnExpansion_TreasureGolem::IDX_SKILL_ATTACK_2_2);
      EXPECT_EQ(Skills(pawn).back(), "skill 2 1") << "nothing new at the announcement";
    }
    RunUntilState(pawn, "Skill_02_03");
    const float stage3 = Now();
    if (!r.part2Early) {
      // 0.2 s lies inside stage 3's 0.4 s clip. The late announcement then starts stage 4 at once,
      // without waiting for the rest of the clip.
      RunFor(0.2f);
      EXPECT_EQ(Skills(pawn).back(), "skill 2 3");
      Announce(s, MonsterPawnExpansion_TreasureGolem::IDX_SKILL_ATTACK_2_2);
      EXPECT_EQ(Skills(pawn).back(), "skill 2 4") << "at the announcement";
    } else {
      RunUntilState(pawn, "Skill_02_04");
      // With the announcement already in, it is the end of stage 3 that starts stage 4, 0.4 s
      // after stage 3 began.
      EXPECT_NEAR(*pawn->TimeOf("skill 2 4"), stage3 + 0.4f, kTol) << "after stage 3's length";
    }
    if (r.part3Early) Announce(s, MonsterPawnExpansion_TreasureGolem::IDX_SKILL_ATTACK_2_3);
    RunUntilState(pawn, "Skill_02_05");
    const float stage5 = Now();
    if (!r.part3Early) {
      RunFor(0.1f);
      Announce(s, MonsterPawnExpansion_TreasureGolem::IDX_SKILL_ATTACK_2_3);
      EXPECT_EQ(Skills(pawn).back(), "skill 2 6");
    }
    RunFor(3.0f);
    // The same rule for the last part: announced early, stage 6 waits for the 0.6 s of stage 5.
    // When it is announced late, the check above has already seen it start at once.
    if (r.part3Early) { EXPECT_NEAR(*pawn->TimeOf("skill 2 6"), stage5 + 0.6f, kTol); }
    EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 2 1", "skill 2 2", "skill 2 3", "skill 2 4", "skill 2 5",
                                                      "skill 2 6", "skill 2 7", "idle"}));
    EXPECT_EQ(pawn->Lines("stand").size(), 1u) << "the continuations never cancel or stand";
    EXPECT_EQ(WarnedSkills(), (std::vector<int64_t>{3200100200, 3200100210, 3200100220}));
    // The zone outlives the row, so without this the next row would also count these warnings.
    zone.warnings.clear();
  }
}

// The flag records that one half of the meeting has come, whichever half it is. A new first part
// clears it, so that an announcement left over from before cannot release stage 4 early.
TEST_F(direct_bosses, TheGolemsNewFirstPartResetsTheRendezvousAndALatePartWaits) {
  FakeMonster* pawn = Monster({{"Skill_02_01", 0.3f}, {"Skill_02_03", 0.4f}});
  auto* s = Make<MonsterPawnExpansion_TreasureGolem>(pawn, "MonsterPawnExpansion_TreasureGolem");
  // Part 2 before any part 1: it only waits.
  Announce(s, MonsterPawnExpansion_TreasureGolem::IDX_SKILL_ATTACK_2_2);
  Tick(2);
  EXPECT_TRUE(s->IsUsingSkill2()[0]);
  EXPECT_TRUE(Skills(pawn).empty());
  // Part 1 resets it, so stage 3 alone starts nothing.
  Announce(s, MonsterPawnExpansion_TreasureGolem::IDX_SKILL_ATTACK_2_1);
  EXPECT_FALSE(s->IsUsingSkill2()[0]);
  RunUntilState(pawn, "Skill_02_03");
  // Well past the 0.4 s clip: stage 3 has finished and set the flag itself, and the boss stays
  // there until the second part is announced.
  RunFor(1.0f);
  EXPECT_EQ(Skills(pawn).back(), "skill 2 3");
  EXPECT_TRUE(s->IsUsingSkill2()[0]);
  // A missing part record starts nothing and keeps the clock.
  SetCast(MonsterPawnExpansion_TreasureGolem::IDX_SKILL_ATTACK_2_2, std::nullopt);
  const float clock = s->CastingEndStartupSec();
  Announce(s, MonsterPawnExpansion_TreasureGolem::IDX_SKILL_ATTACK_2_2);
  // The flag is set at this point, so the announcement would normally start stage 4 at once. The
  // missing record alone holds it back.
  EXPECT_EQ(Skills(pawn).back(), "skill 2 3");
  EXPECT_EQ(s->CastingEndStartupSec(), clock);
}

// The release starts early by the time its clip needs to reach the first hit: 2.0 s of cast less
// 0.3 s puts stage 3 at 1.7 s, and the hit falls on the 2.0 s mark.
TEST_F(direct_bosses, TheGolemsFifthSkillLandsItsFirstHitOnTheCast) {
  FakeMonster* pawn = Monster({{"Skill_05_01", 0.5f}});
  pawn->firstHits["Skill_05_03"] = 0.3f;
  auto* s = Make(pawn, "MonsterPawnExpansion_TreasureGolem");
  const float t0 = Now();
  Announce(s, 3200100400);
  RunFor(3.0f);
  EXPECT_NEAR(*pawn->TimeOf("skill 5 3"), t0 + 2.0f - 0.3f, 2 * kTol);
  EXPECT_EQ(Skills(pawn).back(), "idle");
  // Skills 3 and 4 neither warn nor clock.
  zone.warnings.clear();
  const float clock = s->CastingEndStartupSec();
  Announce(s, 3200100310);
  EXPECT_TRUE(zone.warnings.empty());
  EXPECT_EQ(s->CastingEndStartupSec(), clock);
}

// Adds one Dilos boss to the shared fixture. Both pointers are borrowed: the objects belong to the
// engine, so after a test destroys the pawn they must not be used until Boss has run again.
class dilos : public direct_bosses {
 public:
  FakeMonster* pawn = nullptr;
  MonsterPawnExpansion_DilosLatemn* s = nullptr;
  // The default lengths give half a second to sink and half a second to rise, the figures behind
  // the times expected below. A test that passes its own map replaces these lengths and does not
  // add to them.
  void Boss(std::map<std::string, float> lengths = {{"Skill_01_01", 0.5f}, {"Skill_01_02", 0.5f}}) {
    pawn = Monster(std::move(lengths));
    s = Make<MonsterPawnExpansion_DilosLatemn>(pawn, "MonsterPawnExpansion_DilosLatemn");
  }
};

// The strike has its own announcement but plays no earlier than the rise and the teleport's cast
// clock. With a 2000 ms cast the clock stands at 0.5 + 0.5 + 2.0 - 1 = 2.0 s, so a strike
// announced at 0.2 s plays at 2.0 s and one announced at 2.5 s plays at once.
TEST_F(dilos, AStrikeWaitsForTheRiseAndTheCastWhicheverIsLater) {
  struct Row {
    int32_t teleportCastMs;
    float strikeAt;  // after the teleport's announcement
    float strikeState;
    std::vector<std::string> skills;
  };
  const std::vector<std::string> inOrder{"skill 1 1", "skill 1 2", "skill 1 3", "skill 1 4", "idle"};
  // The clock: 0.5 + 0.5 + cast - 1; the rise comes at 0.5. With no cast
  // time left the strike plays at the rise, and the rising's own step still
  // plays the hold after it, as the boss's script has it.
  for (const Row& r : {Row{2000, 0.2f, 2.0f, inOrder},
                       Row{0, 0.2f, 0.5f, {"skill 1 1", "skill 1 2", "skill 1 4", "skill 1 3", "idle"}},
                       Row{2000, 2.5f, 2.5f, inOrder}}) {
    SCOPED_TRACE(r.teleportCastMs);
    SetCast(MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_1, r.teleportCastMs);
    Boss();
    const float t0 = Now();
    Announce(s, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_1, {4, 2, 3});
    RunFor(r.strikeAt);
    Announce(s, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_2, {9, 9, 9});
    // A repeated announcement while the first still waits. The expected lists hold "skill 1 4"
    // once, so the repeat must not queue a second strike.
    if (r.strikeAt < 0.5f) Announce(s, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_2, {9, 9, 9});
    // Brings each row to 4.5 s after the teleport's announcement, whenever its strike was sent, so
    // the chains have time to reach idle.
    RunFor(4.5f - r.strikeAt);
    EXPECT_EQ(Skills(pawn), r.skills);
    EXPECT_NEAR(*pawn->TimeOf("skill 1 4"), t0 + r.strikeState, 4 * kTol);
    EXPECT_FALSE(s->HasPendingStrike());
    engine::Object::Destroy(pawn->gameObject());
    zone.warnings.clear();
  }
}

TEST_F(dilos, TheTeleportLandsOnTheMeshTurnedAndWarnsThereOfTheStrike) {
  Boss();
  const float t0 = Now();
  Announce(s, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_1, {4, 2, 3}, 90.0f);
  EXPECT_FALSE(s->IsTeleportComplete());
  EXPECT_TRUE(zone.warnings.empty()) << "the teleport itself warns of nothing";
  RunUntilState(pawn, "Skill_01_02");
  // The announced point has a height of 2, yet the pawn ends up at height 0. The position comes
  // from the mesh sample and not from the message, and the destination is set to the same point.
  EXPECT_EQ(pawn->position, engine::Vector3(4, 0, 3)) << "sampled on the mesh";
  ASSERT_TRUE(pawn->destination);
  EXPECT_EQ(*pawn->destination, engine::Vector3(4, 0, 3));
  // The announcement gives the direction in degrees while the pawn's yaw is in radians: 90 becomes
  // about 1.571.
  EXPECT_EQ(pawn->yaw, 90.0f * 0.017453292f);
  EXPECT_TRUE(s->IsTeleportComplete());
  ASSERT_EQ(WarnedSkills(), std::vector<int64_t>{MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_2});
  EXPECT_EQ(zone.warnings[0].pos, engine::Vector3(4, 0, 3));
  // The warning is shown at the rise, so it carries only the time left until the strike: about 1.5
  // s when the rise comes 0.5 s into a 2.0 s clock.
  EXPECT_NEAR(zone.warnings[0].time, t0 + 2.0f - Now(), 1e-4f);
  EXPECT_EQ(pawn->Lines("fx"), (std::vector<std::string>{"fx FX_Skill_Mon_DilosLatemn_DarknessCircle",
                                                         "fx FX_Skill_Mon_DilosLatemn_DarknessCircle"}));
  // Off the mesh: no move and no destination, logged once; the boss still rises.
  engine::Object::Destroy(pawn->gameObject());
  Boss();
  // Shrinks the walkable area so that the point 40, 40 lies far outside it.
  pawn->meshRadius = 1.0f;
  Announce(s, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_1, {40, 0, 40});
  RunUntilState(pawn, "Skill_01_02");
  EXPECT_TRUE(pawn->Lines("move").empty());
  EXPECT_FALSE(pawn->destination);
  EXPECT_EQ(Skills(pawn).back(), "skill 1 2");
  EXPECT_TRUE(Logged("no walkable landing"));
  const auto nonFinite = std::numeric_limits<float>::quiet_NaN();
  // The mesh is made large again, so distance cannot be the reason for the refusal; only the
  // coordinate that is not a number is.
  pawn->meshRadius = 1000.0f;
  Announce(s, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_1, {nonFinite, 0, 1});
  RunFor(2.0f);
  EXPECT_TRUE(pawn->Lines("move").empty());
}

TEST_F(dilos, Skills2And4WarnHalfASecondShortAndSkill4LandsItsFirstHitOnTheCast) {
  Boss({{"Skill_04_01", 0.5f}});
  pawn->firstHits["Skill_04_03"] = 0.3f;
  const float t0 = Now();
  Announce(s, 3200101100);
  ASSERT_EQ(WarnedSkills(), std::vector<int64_t>{3200101100});
  EXPECT_NEAR(zone.warnings[0].time, 1.5f, 1e-4f);
  RunFor(3.0f);
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 4 1", "skill 4 2", "skill 4 3", "idle"}));
  // The release aims at the same shortened clock as the warning: 1.5 s less the 0.3 s to the first
  // hit starts stage 3 at 1.2 s.
  EXPECT_NEAR(*pawn->TimeOf("skill 4 3"), t0 + 1.5f - 0.3f, 2 * kTol);
  // Skill 3 neither warns nor clocks; the basic attacks play the effect and its twin on the ground.
  zone.warnings.clear();
  Announce(s, 3200101000);
  Announce(s, 3200100700, {6, 0, 7}, 45.0f);
  Tick(2);
  EXPECT_TRUE(zone.warnings.empty());
  EXPECT_EQ(pawn->Lines("fx FX_Skill_Mon_TestMon"), std::vector<std::string>{"fx FX_Skill_Mon_TestMon_S3200100700"});
  // The ground effect is placed by the announcement's end point and direction: x 6, z 7, turned by
  // 45.
  EXPECT_EQ(pawn->Lines("meteo"), std::vector<std::string>{"meteo FX_Skill_Mon_TestMon_S3200100700_Meteo 6 7 45"});
}

// Teleport and disappearance both begin with the sinking. A disappearance asked for while a
// teleport is sinking takes over its ending: no landing, no rise, and the pawn is handed back.
TEST_F(dilos, DisappearingDuringTheSinkingTakesThePawnOutInsteadOfLanding) {
  Boss();
  Announce(s, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_1);
  Tick(2);
  s->Disappear(nullptr);
  EXPECT_EQ(Skills(pawn), std::vector<std::string>{"skill 1 1"}) << "the repeat requests nothing new";
  // Covers the end of the sinking at 0.5 s and also the fallback due 1.5 s after the request, so a
  // count of one shows that the two do not both hand the pawn back.
  RunFor(2.0f);
  EXPECT_EQ(pawn->returned, 1);
  EXPECT_TRUE(pawn->Lines("move").empty());
  EXPECT_EQ(Skills(pawn), std::vector<std::string>{"skill 1 1"});
}

// The usual ending hangs on the sinking's step, which another skill can cancel. A separate
// fallback at the clip's length plus one second makes sure that the pawn still goes.
TEST_F(dilos, ADisappearanceWhoseSinkingIsCancelledStillTakesThePawnOut) {
  Boss();
  s->Disappear(nullptr);
  Tick(2);
  Announce(s, 3200101000);  // outside a fight clip: cancels the sinking's step
  // Stops just short of the 1.5 s fallback; the 0.2 s below then carries the clock across it.
  RunFor(0.5f + 1.0f - 0.1f);
  EXPECT_EQ(pawn->returned, 0);
  RunFor(0.2f);
  EXPECT_EQ(pawn->returned, 1) << "the sinking's length and a second later";
  // Runs on to show that the fallback fires once and does not repeat.
  RunFor(2.0f);
  EXPECT_EQ(pawn->returned, 1);
}

// Removal is put off to the main thread's queue, and the queued work must still fit the pawn when
// its turn comes.
TEST_F(dilos, DyingRemovesThePawnOnTheNextFrame) {
  BossStateZone state;
  // Only the state world is supplied, since it is the one service whose calls this test looks at.
  VORN::DataManager::inst()->SetServices({&state, nullptr, nullptr, nullptr, nullptr});
  // The queue needs a running manager: without its started routine the removal asked for by Die
  // would never be carried out.
  auto* mtm = engine::GameObject::Create("MainThreadManager")->AddComponent<VORN::MainThreadManager>();
  mtm->StartRoutine(mtm->Initialize());
  Boss();
  EXPECT_TRUE(s->IsOverrideDie());
  s->Die();
  EXPECT_TRUE(state.returned.empty()) << "not inside the behaviour tree's tick";
  Tick(3);
  EXPECT_EQ(state.returned, std::vector<int32_t>{pawn->pawnId});
  // Re-used before its turn: nothing is removed in the old pawn's name.
  s->Die();
  s->Clear();
  // The script is cleared and set up again under a new id before the queue runs, as with a pooled
  // pawn. The waiting removal must then do nothing, for the old id and for the new one.
  pawn->pawnId = 9;
  s->Setup(pawn);
  Tick(3);
  EXPECT_EQ(state.returned.size(), 1u);
}

// The server may announce the strike long before the teleport that carries
// it: the strike waits for the rise however late, and lands on its clock.
TEST_F(dilos, AStrikeAnnouncedLongBeforeTheTeleportLandsAtTheRise) {
  SetCast(MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_1, 2000);
  Boss();
  Announce(s, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_2, {9, 9, 9});
  // Far longer than any step in this chain, to show that a waiting strike has no time limit.
  RunFor(15.0f);
  EXPECT_TRUE(s->HasPendingStrike()) << "still waiting for the rise";
  EXPECT_TRUE(Skills(pawn).empty());
  const float t0 = Now();
  Announce(s, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_1, {4, 2, 3});
  RunFor(4.0f);
  EXPECT_FALSE(s->HasPendingStrike());
  EXPECT_EQ(Skills(pawn), (std::vector<std::string>{"skill 1 1", "skill 1 2", "skill 1 3", "skill 1 4", "idle"}));
  ASSERT_TRUE(pawn->TimeOf("skill 1 4"));
  EXPECT_NEAR(*pawn->TimeOf("skill 1 4"), t0 + 2.0f, 4 * kTol) << "on the teleport's clock";
  // After the strike has played, the stored attack is the strike's and not that of the teleport
  // announced after it.
  EXPECT_EQ(s->Attack().skillIndex, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_2);
}

// Each boss is built in each of the five zones, and only the matching pair may register. The
// zone's class name is compared whole, so a name that merely begins with the right one does not
// count.
TEST_F(direct_bosses, EachBossRegistersInItsOwnZoneOnly) {
  const std::pair<const char*, const char*> rows[] = {
      {"MonsterPawnExpansion_DoctorVudaduz", "WORLD_VudaduzBoss_01"},
      {"MonsterPawnExpansion_DilosLatemn", "WORLD_AlQueltMorezaBoss_01"},
      {"MonsterPawnExpansion_Chimera", "WORLD_PortoBelloBoss_01"},
      {"MonsterPawnExpansion_FranMothtein", "WORLD_JaquinBoss_01"},
      {"MonsterPawnExpansion_TreasureGolem", "WORLD_TetraBoss_01"},
  };
  for (const auto& [cls, own] : rows) {
    SCOPED_TRACE(cls);
    for (const auto& [other, zoneClass] : rows) {
      zone.className = zoneClass;
      // Reset before each build, so the count belongs to this pair of boss and zone alone.
      zone.bossApplies = 0;
      Make(Monster(), cls);
      EXPECT_EQ(zone.bossApplies, std::string(own) == zoneClass ? 1 : 0) << zoneClass;
    }
    zone.className = std::string(own) + "_Event";
    zone.bossApplies = 0;
    Make(Monster(), cls);
    EXPECT_EQ(zone.bossApplies, 0) << "a subclass of the zone";
  }
}

// Three bosses are destroyed with different kinds of work outstanding. The delayed calls must end
// with their pawns, since one that fired later would reach a destroyed object or raise a stray
// interaction.
TEST_F(direct_bosses, BossesDestroyedMidSkillLeaveNothingToFire) {
  // Mid-teleport with a strike waiting and a disappearance's fallback pending.
  FakeMonster* a = Monster({{"Skill_01_01", 0.5f}});
  auto* dl = Make<MonsterPawnExpansion_DilosLatemn>(a, "MonsterPawnExpansion_DilosLatemn");
  Announce(dl, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_1);
  Announce(dl, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_2);
  dl->Disappear(nullptr);
  // Mid-rendezvous.
  FakeMonster* b = Monster({{"Skill_02_01", 0.2f}});
  auto* golem = Make(b, "MonsterPawnExpansion_TreasureGolem");
  Announce(golem, MonsterPawnExpansion_TreasureGolem::IDX_SKILL_ATTACK_2_1);
  Announce(golem, MonsterPawnExpansion_TreasureGolem::IDX_SKILL_ATTACK_2_2);
  // With the frozen area's interaction pending.
  FakeMonster* c = Monster({{"Skill_03_03", 0.2f}});
  auto* chimera = Make(c, "MonsterPawnExpansion_Chimera");
  Announce(chimera, 3200101600);
  RunUntilState(c, "Skill_03_03");
  Tick();
  for (FakeMonster* p : {a, b, c}) engine::Object::Destroy(p->gameObject());
  // Longer than the delays left pending, including the 2 s of the frozen area.
  RunFor(5.0f);
  EXPECT_TRUE(interactions.empty());
  // A script whose pawn was re-used under another id ignores the old strike.
  FakeMonster* d = Monster();
  auto* reused = Make<MonsterPawnExpansion_DilosLatemn>(d, "MonsterPawnExpansion_DilosLatemn");
  Announce(reused, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_2);
  reused->Clear();
  // The strike was announced under the previous id. With a new id, the teleport's rise must find
  // no strike to release, so "skill 1 4" never plays.
  d->pawnId = 8;
  reused->Setup(d);
  reused->SetupAnimatorStateMachineTrigger(d->Triggers());
  Announce(reused, MonsterPawnExpansion_DilosLatemn::IDX_SKILL_ATTACK_1_1);
  RunFor(4.0f);
  const auto skills = Skills(d);
  EXPECT_EQ(std::count(skills.begin(), skills.end(), "skill 1 4"), 0);
}

}  // namespace

}  // namespace exptest
