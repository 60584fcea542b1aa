// Combat notices on the test clocks: casting with its cool-down keys, a
// waiting caster promoted by its target, landing casts with counter damage,
// buff lists, buff refresh and expiry, deaths and the emergency panel, HP
// updates, the stance request, the party condition tests and the low-HP
// warning.
#include "InSightFixture.h"
#include "LoopbackFixture.h"
#include "engine/Time.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Skill_records.h"
#include "messages/c2s/Team_records.h"
#include "shell/CooltimeManager.h"
#include "state/cCharacterData.h"
#include "state/cTargetData.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

using namespace VORN;
using namespace statetest;
using AT = eNetActorType;
using E = eEventType;

namespace {

// Answers the manager's UI queries from plain fields and records its UI requests. Opening and
// hiding the overlay also flip overlayShown, so a later IsEmergencyOverlayShown sees what earlier
// calls did.
struct CombatUi final : IStateUI {
  // The defaults stand for a field screen that exists and is showing, with no overlay up. A test
  // changes them before the call it checks.
  bool runMain = true, runMainShown = true, overlayShown = false;
  int overlayOpens = 0, overlayHides = 0, panels = 0;
  void OpenCharacterPowerUpgrade(int32_t, int32_t, const runtime::Dictionary<int32_t, float>&) override {}
  bool IsRunMainCreated() override { return runMain; }
  bool IsRunMainShown() override { return runMainShown; }
  bool IsEmergencyOverlayShown() override { return overlayShown; }
  void OpenEmergencyOverlay() override {
    ++overlayOpens;
    overlayShown = true;
  }
  void HideEmergencyOverlay() override {
    ++overlayHides;
    overlayShown = false;
  }
  // One entry for each OpenEmergencyPanel call, in call order. An empty optional is a call without
  // an argument, which is not the same as no entry at all.
  std::vector<std::optional<EmergencyTypeData>> panelTypes;
  void OpenEmergencyPanel(const std::optional<EmergencyTypeData>& type) override {
    ++panels;
    panelTypes.push_back(type);
  }
  std::string openWindow;
  std::vector<std::string> closed;
  bool IsWindowOpen(std::string_view name) override { return openWindow == name; }
  // The name is recorded even if that window is not the open one, so closed lists requests rather
  // than effects.
  void CloseWindow(std::string_view name) override {
    closed.emplace_back(name);
    if (openWindow == name) openWindow.clear();
  }
};

// Notices address pawns by this id, while cool-down keys use the hero id below: skill 601 cast by
// pawn 900 is kept under "1001_601".
constexpr int32_t kOwnPawn = 900;
constexpr uint64_t kOwnHero = 1001;

// Adds skill tables, a UI that records calls and builders for notice records to the base fixture.
// Hits are noted as text in seen, the other combat events as numbers in events, and tests clear
// either one to look at a single step.
class Combat : public InSightTest {
 public:
  void SetUp() override {
    InSightTest::SetUp();
    // The manager gets the address of the member combatUi, so a test reads its counters from the
    // very object the manager calls.
    dm->SetServices({&sightWorld, &combatUi, &sound});
    // Cool-downs sit behind static calls and not in the fixture, so one left by an earlier test
    // under the same key would be found here.
    CooltimeManager::RemoveAllCooltime(eCooltimeType::USE_SKILL);
    // Each skill reaches its ability through three more tables: 601 at level 1 gives value row
    // 6011, which gives ability 1, damage at a target. In the same way 603 ends at ability 3, an
    // aura, and 604 at ability 5, an HP heal. Of the three only 601 has a cool-down, in
    // milliseconds.
    Rows(TableManager::skillBasicTable(), R"([
      {"SKILL_INDEX":601,"COOL_TIME":5000,"SKILL_CODE":"Slash","SKILL_ATTACK_TYPE":"SKILL"},
      {"SKILL_INDEX":603,"SKILL_CODE":"Aura"},
      {"SKILL_INDEX":604,"SKILL_CODE":"Mend","SKILL_USE_TARGET_TYPE":"TEAM"}])");
    Rows(TableManager::skillLevelTable(), R"([
      {"SKILL_INDEX":601,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":6011},
      {"SKILL_INDEX":603,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":6031},
      {"SKILL_INDEX":604,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":6041}])");
    Rows(TableManager::skillAbilityValueTable(), R"([
      {"SKILL_ABILITYVALUE_INDEX":6011,"SKILL_ABILITY_INDEX":1},
      {"SKILL_ABILITYVALUE_INDEX":6031,"SKILL_ABILITY_INDEX":3},
      {"SKILL_ABILITYVALUE_INDEX":6041,"SKILL_ABILITY_INDEX":5}])");
    // No skill row leads to abilities 2 and 4; the buff tests name them directly in the buff
    // record. Abilities 2, 3 and 5 leave out the buff type, which the counting test expects to
    // read as NONE.
    Rows(TableManager::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE":"DMG","ABILITY_RANGE_TYPE":"TARGET","ABILITY_BUFF_TYPE":"DD"},
      {"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE":"HEAL"},
      {"SKILL_ABILITY_INDEX":3,"ABILITY_TYPE":"ATK_IN","ABILITY_RANGE_TYPE":"AURA"},
      {"SKILL_ABILITY_INDEX":4,"ABILITY_TYPE":"STUN","ABILITY_BUFF_TYPE":"DEBUFF"},
      {"SKILL_ABILITY_INDEX":5,"ABILITY_TYPE":"HP_HEAL","ABILITY_RANGE_TYPE":"TARGET"}])");
    // The subscription below copies this lambda, since the local one ends with SetUp. The copy
    // still writes to the fixture's seen through this.
    const auto note = [this](const std::string& line) { seen.push_back(line); };
    subs.push_back(EventManager::OnEventAsObservable(E::BATTLE_VICTIM)
                       .Subscribe([note](const std::shared_ptr<cEventBase>& e) {
                         // The cast is unchecked and relies on BATTLE_VICTIM being raised with a
                         // cBattleVictimEvent only. The text puts the pawn that is hit first and
                         // its attacker second.
                         const auto& t = *static_cast<const cBattleVictimEvent&>(*e)._targetData;
                         note("victim " + std::to_string(t.ActorId()) + " by " + std::to_string(t.AttackerId()) +
                              " dmg " + std::to_string(t.Damage()));
                       }));
    // BATTLE_VICTIM is not in this list because its content matters: it goes to seen as text,
    // while for these only type, order and number are compared.
    Record({E::SKILL_USE, E::BATTLE_CASTING_SKILL, E::BATTLE_CASTING_SKILL_STOP, E::USER_CHARACTER_DEAD,
            E::BUFF_ADD, E::BUFF_DELETE, E::FLOATING_CHARACTER_INFO_DISAPPEAR});
  }
  // An own hero in slot `slot` with its pawn on the map.
  std::shared_ptr<cUserPawnData> Own(int32_t slot, uint64_t hero, int32_t pawn, int32_t hp, int32_t hpMax = 1000) {
    auto d = std::make_shared<cUserPawnData>(hero, pawn, 100, hp);
    // The maximum is not a constructor argument and has to be set before the hero is handed over,
    // since the HP tests compare against it.
    d->SetHpMax(hpMax);
    // A second call for the same slot replaces the hero there, which the danger test uses to go
    // through its cases.
    dm->SetUserPawnData(slot, d);
    zone.onMap.push_back(pawn);
    return d;
  }
  // hp is what the target has left after the hit, not what it had: Target(35, 600, 400) takes a
  // monster from 1000 to 600. The sender's figure is set as it is, so hp and damage need not add
  // up.
  static std::shared_ptr<NP::sNetTargetInfoT> Target(int32_t actor, int32_t hp, int32_t damage, int32_t counter = 0) {
    auto t = std::make_shared<NP::sNetTargetInfoT>();
    t->ActorId = actor;
    t->Hp = hp;
    t->MaxHp = 1000;
    t->Damage = damage;
    t->CounterDmg = counter;
    t->AttackResultBitFlag = 8;
    return t;
  }
  // The level is fixed at 1, the only one with level rows. Null entries in the list are passed on
  // as they are, so that tests can send a missing record.
  static NP::sNetCastSkillInfoT Cast(int32_t caster, int64_t skill, std::vector<std::shared_ptr<NP::sNetTargetInfoT>> t) {
    NP::sNetCastSkillInfoT c;
    c.CastActorId = caster;
    c.UseSkill = std::make_shared<NP::sNetUseSkillInfoT>();
    c.UseSkill->Idx = skill;
    c.UseSkill->Level = 1;
    c.TargetActerList = std::move(t);
    return c;
  }
  // remainMs is in milliseconds, while the clock the buffs run on counts seconds. The skill is 601
  // for any buff, so the ability index alone decides how a buff is treated.
  static std::shared_ptr<NP::sNetBuffInfoT> Buff(int32_t id, int64_t ability, int64_t remainMs, float value = 0) {
    auto b = std::make_shared<NP::sNetBuffInfoT>();
    b->BuffId = id;
    b->AbliltyIdx = ability;
    b->RemainTime = remainMs;
    b->Value = value;
    b->SkillBaseInfo = std::make_shared<NP::sNetSkillBaseT>();
    b->SkillBaseInfo->Idx = 601;
    b->SkillBaseInfo->Level = 1;
    return b;
  }
  // Counts from the last events.clear(), or from the start of the test if there was none.
  int Count(E type) const { return static_cast<int>(std::count(events.begin(), events.end(), static_cast<int>(type))); }

  CombatUi combatUi;
};

// The cool-down key joins hero and skill, not pawn and skill. Its length comes from the skill's
// row on a cast, 5000 ms read back as 5 seconds, but from the notice on a refusal.
TEST_F(Combat, CastingStartsAndStopsWithCooldownsKeyedByHeroAndSkill) {
  Own(0, kOwnHero, kOwnPawn, 800);
  NP::sNetCastingSkillInfoT cast;
  cast.CastActorId = kOwnPawn;
  cast.SkillIdx = 601;
  cast.SkillLevel = 1;
  cast.Sp = 40;
  cast.MaxSp = 90;
  dm->RecvPkt_NtfyCastingSkill(cast);
  EXPECT_NEAR(CooltimeManager::GetRemainTime(eCooltimeType::USE_SKILL, std::string("1001_601")), 5.0f, 0.01f);
  EXPECT_EQ(dm->UserPawnDatas()[0]->Sp(), 40);
  EXPECT_EQ(dm->UserPawnDatas()[0]->SpMax(), 90);
  // Compares order as well as content: the use of the skill is told before the cast.
  EXPECT_EQ(events, (std::vector<int>{static_cast<int>(E::SKILL_USE), static_cast<int>(E::BATTLE_CASTING_SKILL)}));

  // Without this the counts at the end would include the cast above and not just the stop notices.
  events.clear();
  // refused for a cool-down of a caster that is no own hero: nothing at all
  dm->RecvPkt_NtfyCastingSkillStop(eNetResultType::SKILL_COOLTIME, 0, 77, 601, 3000);
  EXPECT_TRUE(events.empty());
  // Skill 602 has no row, so the 3 seconds can only come from the 3000 in the notice.
  dm->RecvPkt_NtfyCastingSkillStop(eNetResultType::SKILL_COOLTIME, kOwnHero, kOwnPawn, 602, 3000);
  EXPECT_NEAR(CooltimeManager::GetRemainTime(eCooltimeType::USE_SKILL, std::string("1001_602")), 3.0f, 0.01f);
  // A successful stop with no time left takes away the cool-down that the cast itself started.
  dm->RecvPkt_NtfyCastingSkillStop(eNetResultType::SUCCESS, kOwnHero, kOwnPawn, 601, 0);
  EXPECT_FALSE(CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, std::string("1001_601")));
  // Each of the two notices for the own hero raises a stop and a use event, so both counts are 2;
  // the one for caster 77 adds to neither.
  EXPECT_EQ(Count(E::BATTLE_CASTING_SKILL_STOP), 2);
  EXPECT_EQ(Count(E::SKILL_USE), 2);
}

// Of five players that appear, 14 and 15 end up waiting. A cast promotes its waiting caster only
// if the target concerns the own side; the cast event is raised either way.
TEST_F(Combat, AWaitingCasterIsShownWhenItTargetsAnOwnHeroNotAStranger) {
  Own(0, kOwnHero, kOwnPawn, 800);
  for (int32_t id : {11, 12, 13, 14, 15}) Appear(Hero(id, static_cast<uint64_t>(id)));
  // Drops the notes of the pawns shown at once, so that the promotion of 15 is the only one left
  // to compare.
  seen.clear();
  NP::sNetCastingSkillInfoT cast;
  cast.CastActorId = 14;
  cast.TargetActorId = 11;  // another player: it stays waiting, its cast is still shown
  dm->RecvPkt_NtfyCastingSkill(cast);
  EXPECT_TRUE(dm->WaitAppearOtherPawnDatas().ContainsKey(14));
  EXPECT_EQ(Count(E::BATTLE_CASTING_SKILL), 1);
  cast.CastActorId = 15;
  cast.TargetActorId = kOwnPawn;
  dm->RecvPkt_NtfyCastingSkill(cast);
  // Promotion moves the caster: it must leave the waiting list as well as enter the shown pawns.
  EXPECT_FALSE(dm->WaitAppearOtherPawnDatas().ContainsKey(15));
  EXPECT_TRUE(dm->OtherPawnDatas().ContainsKey(15));
  EXPECT_EQ(seen, std::vector<std::string>{"appear 15 first"});
  EXPECT_EQ(Count(E::BATTLE_CASTING_SKILL), 2);

  // an unknown caster near the heroes is asked for; its cast is not shown
  cast.CastActorId = 40;
  // The target is still the own hero from the step before, so a good target is not enough when the
  // caster has no data at all. The id goes on the request list and the event count stays at 2.
  dm->RecvPkt_NtfyCastingSkill(cast);
  EXPECT_EQ(dm->AppearReqPawnIds(), std::vector<int32_t>{40});
  EXPECT_EQ(Count(E::BATTLE_CASTING_SKILL), 2);
}

// Widens the promotion rule from the own heroes to the party: a target counts if it is a member's
// hero, or a mate whose summoner is one.
TEST_F(Combat, AWaitingCasterAttackingThePartyIsShown) {
  Own(0, kOwnHero, kOwnPawn, 800);
  for (int32_t id : {11, 12, 13, 14, 15, 16, 17}) Appear(Hero(id, static_cast<uint64_t>(id)));  // 14 to 17 wait
  // A mate arrives as a MONSTER actor, and SummonerId ties it to a hero's pawn. Here 37 belongs to
  // 11, who joins the party, and 38 to 12, who does not.
  auto mate = Actor(AT::MONSTER, 37, 7002, 100);
  mate->SummonInfo = std::make_shared<NP::sNetSummonInfoT>();
  mate->SummonInfo->SummonerId = 11;
  Appear(mate);
  auto stranger = Actor(AT::MONSTER, 38, 7002, 100);
  stranger->SummonInfo = std::make_shared<NP::sNetSummonInfoT>();
  stranger->SummonInfo->SummonerId = 12;
  Appear(stranger);
  // Members are listed by family id. The heroes above use one number for pawn and family, so
  // family 11 is the owner of pawn 11.
  SetParty(dm, {{kOwnFamily, "own", {}}, {11, "friend", {}}});
  const struct {
    const char* name;
    int32_t caster, target;
    bool shown;
  } cases[] = {
      {"a player outside the party", 14, 12, false},
      {"the mate of a player outside the party", 15, 38, false},
      {"a party member's hero", 16, 11, true},
      {"a party member's mate", 17, 37, true},
  };
  // Each case has a caster of its own, because a promoted one no longer waits and could not be
  // tested again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NP::sNetCastingSkillInfoT cast;
    cast.CastActorId = c.caster;
    cast.TargetActorId = c.target;
    dm->RecvPkt_NtfyCastingSkill(cast);
    EXPECT_EQ(dm->OtherPawnDatas().ContainsKey(c.caster), c.shown);
    EXPECT_EQ(dm->WaitAppearOtherPawnDatas().ContainsKey(c.caster), !c.shown);
  }
}

// The target list is worked through in order, and a target's counter damage is told before the
// next target is handled.
TEST_F(Combat, ALandingCastHitsCountsAndReflectsCounterDamage) {
  auto own = Own(0, kOwnHero, kOwnPawn, 800);
  Appear(Actor(AT::MONSTER, 35, 7001, 1000));
  Appear(Actor(AT::MONSTER, 36, 7001, 1000));
  seen.clear();
  // The null between the two targets must be passed over without ending the list, or monster 36
  // would not be hit.
  dm->RecvPkt_NtfyCastSkill(Cast(kOwnPawn, 601, {Target(35, 600, 400, 50), nullptr, Target(36, 900, 100)}));
  EXPECT_EQ(dm->MonsterPawnDatas()[35]->Hp(), 600);
  // Counter damage swaps the roles: the caster 900 becomes the victim and monster 35 its attacker,
  // right after the hit that caused it.
  EXPECT_EQ(seen, (std::vector<std::string>{"victim 35 by 900 dmg 400", "victim 900 by 35 dmg 50",
                                            "victim 36 by 900 dmg 100"}));
  // 400 on the first monster plus 100 on the second. The 50 of counter damage does not enter the
  // caster's attack total.
  EXPECT_EQ(own->GetContributionValue(eContributionType::AttackDamage), 500);
  EXPECT_EQ(dm->MonsterPawnDatas()[35]->GetContributionValue(eContributionType::HitDamage), 400);
  // the counter damage is shown, the caster's own data is left to the server
  EXPECT_EQ(own->Hp(), 800);

  // a skill that does not aim at targets changes nothing
  seen.clear();
  // The only ability of 603 has the range AURA, so the target record, which would leave 1 HP, must
  // not be applied.
  dm->RecvPkt_NtfyCastSkill(Cast(kOwnPawn, 603, {Target(35, 1, 599)}));
  EXPECT_EQ(dm->MonsterPawnDatas()[35]->Hp(), 600);
  EXPECT_TRUE(seen.empty());
  // a skill without rows is still a plain hit list
  dm->RecvPkt_NtfyCastSkill(Cast(kOwnPawn, 999, {Target(35, 500, 100)}));
  EXPECT_EQ(dm->MonsterPawnDatas()[35]->Hp(), 500);
}

// The list event needs at least two targets that have data. Missing records and unknown pawns are
// left out before that count is made.
TEST_F(Combat, ANoticeHittingSeveralPawnsListsThemInOrderAndOneHittingOneListsNone) {
  Own(0, kOwnHero, kOwnPawn, 800);
  for (int32_t id : {35, 36, 37}) Appear(Actor(AT::MONSTER, id, 7001, 1000));
  std::vector<std::vector<int32_t>> lists;
  auto sub = EventManager::OnEventAsObservable<cBattleMultiTargetEvent>(E::BATTLE_MULTI_TARGET)
                 .Subscribe([&](const std::shared_ptr<cBattleMultiTargetEvent>& e) {
                   // Keeps a copy of the list, and only for casts of the own pawn.
                   if (e && e->_castPawnId == kOwnPawn && e->_targetPawnIds) lists.push_back(*e->_targetPawnIds);
                 });
  // {35, 0, 99} has three entries but a single usable one, so no list is raised. {37, 99, 35, 36}
  // becomes {37, 35, 36}: the order of the notice is kept, not sorted by id.
  const struct {
    std::vector<int32_t> hit;  // 0: a missing record; 99: a pawn without data
    std::vector<std::vector<int32_t>> lists;
  } cases[] = {
      {{35}, {}},
      {{35, 0, 99}, {}},
      {{36, 35}, {{36, 35}}},
      {{37, 99, 35, 36}, {{37, 35, 36}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.hit));
    lists.clear();
    std::vector<std::shared_ptr<NP::sNetTargetInfoT>> targets;
    for (int32_t id : c.hit) targets.push_back(id == 0 ? nullptr : Target(id, 900, 10));
    // Every hit leaves 900 HP, so no monster dies and the same three serve all cases.
    dm->RecvPkt_NtfyCastSkill(Cast(kOwnPawn, 601, std::move(targets)));
    EXPECT_EQ(lists, c.lists);
  }
  // The handler holds a reference to the local lists, so it must not outlive this test.
  sub.Dispose();
}

// The panel is due once, when the whole party is down, and not for each death on the way there.
TEST_F(Combat, ThreeOwnDeathsInOneNoticeOpenOnePanel) {
  Own(0, 1, 901, 100);
  Own(1, 2, 902, 100);
  Own(2, 3, 903, 100);
  Appear(Actor(AT::MONSTER, 35, 7001, 1000));
  // Summoned by pawn 901 and not in the target list below, so its death can only follow from that
  // of its summoner.
  auto mate = Actor(AT::MONSTER, 37, 7002, 100);
  mate->SummonInfo = std::make_shared<NP::sNetSummonInfoT>();
  mate->SummonInfo->SummonerId = 901;
  Appear(mate);
  dm->RecvPkt_NtfyCastSkill(Cast(35, 601, {Target(901, 0, 100), Target(902, 0, 100), Target(903, 0, 100)}));
  EXPECT_EQ(combatUi.panels, 1);
  EXPECT_EQ(Count(E::USER_CHARACTER_DEAD), 4);  // three heroes and the mate of the first
  EXPECT_EQ(dm->MatePawnDatas()[37]->Hp(), 0);
  // The caster of the fatal notice is kept as the killer.
  EXPECT_EQ(dm->MyPawnKillerData()._pawnId, 35);
  EXPECT_FALSE(dm->UserAutoHunting().Value());
  // a revival puts the hero back in place
  dm->RecvPkt_NtfyCastSkill(Cast(35, 601, {Target(902, 300, 0)}));
  // The record gave pawn 902, dead at 0, 300 HP again. That rise counts as a revival even though
  // it came in a cast notice.
  EXPECT_EQ(zone.Count("appearMine 0 revive"), 1u);
}

// Goes through the areas one after another. Party, instance state and scouting flag carry over
// from step to step, so the order of the steps matters.
TEST_F(Combat, TheEmergencyPanelTakesTheFormOfTheArea) {
  Rows(TableManager::instanceBasicTable(), R"([
    {"INSTANCE_INDEX":50,"DIFFICULTY_TYPE":"EASY","INSTANCE_TYPE":"GUILD_DUNGEON"},
    {"INSTANCE_INDEX":51,"DIFFICULTY_TYPE":"EASY","INSTANCE_TYPE":"NONE"}])");
  auto& instance = dm->InstanceDungeonData();
  // Set before any panel opens, so that finding DEAD_ALL in the argument later shows it was taken
  // from the instance data.
  instance.ResultInstanceData.ResultType = eNetInstanceResult::DEAD_ALL;
  const auto enter = [&](eNetAreaType area, int64_t index) {
    dm->SetCurMapAreaType(area);
    instance.SetInstanceData(index, eNetMapDifficulty::EASY);
  };
  // Clears before it calls, so the result holds only the panels of this one call. Each use opens
  // the panel again: the two checks for the field below are two openings.
  const auto open = [&] {
    combatUi.panelTypes.clear();
    dm->OpenEmergencyPanel();
    return combatUi.panelTypes;
  };
  enter(eNetAreaType::ZONE_FIELD, 0);
  EXPECT_EQ(open().size(), 1u);
  EXPECT_FALSE(open()[0].has_value());  // the field: no argument

  enter(eNetAreaType::INSTANCE_PVE, 51);
  EXPECT_TRUE(open().empty());  // nobody of the party fights on
  // The same area opens its panel once a party member with a hero is known, and this time with an
  // argument.
  SetParty(dm, {{600, "friend", {{71, 100, 50}}}});
  const auto forms = open();
  // Must stop the test on failure, because the lines below index the list and read the optional.
  ASSERT_EQ(forms.size(), 1u);
  ASSERT_TRUE(forms[0].has_value());
  EXPECT_EQ(forms[0]->resultType, eNetInstanceResult::DEAD_ALL);
  EXPECT_FALSE(forms[0]->isMoveMap);

  enter(eNetAreaType::INSTANCE_PVE, 50);  // a guild dungeon
  EXPECT_EQ(open().size(), 1u);
  // A guild dungeon that has ended opens no panel, although the same dungeon did just before.
  zone.instanceState = static_cast<int32_t>(eNetInstanceState::END);
  EXPECT_TRUE(open().empty());
  // With scouting set, even the field opens none, where the first step got its panel without
  // further conditions.
  dm->IsScouting = true;
  enter(eNetAreaType::ZONE_FIELD, 0);
  EXPECT_TRUE(open().empty());
}

// A heal takes effect and is shown but leaves no buff behind; damage over time is shown and also
// stays in the list until it is removed.
TEST_F(Combat, BuffListsApplyHealsWithoutKeepingThemAndKeepDamageOverTime) {
  Appear(Actor(AT::MONSTER, 35, 7001, 1000));
  const auto monster = dm->MonsterPawnDatas()[35];
  seen.clear();
  NP::sNetUpdateBuffInfoT update;
  update.ActorId = 35;
  auto heal = Buff(1, 2, 5000);
  heal->Hp = 1000;
  heal->MaxHp = 1000;
  auto dot = Buff(2, 1, 5000, 75.9f);
  dot->Hp = 925;
  dot->MaxHp = 1000;
  // Of the three entries only buff 2 is kept: 1 is a heal and 3 names ability 99, which does not
  // exist.
  update.BuffInfoList = {heal, dot, Buff(3, 99, 5000)};  // no ability row: skipped
  dm->SetupNtfyPkt_UpdateBuff(update);
  EXPECT_EQ(Ids(monster->BuffDataDic()), std::vector<int32_t>{2});
  // The update names no attacker, so it reads as 0. The heal is told with damage 0, and the value
  // 75.9 is cut to 75, not rounded to 76.
  EXPECT_EQ(seen, (std::vector<std::string>{"victim 35 by 0 dmg 0", "victim 35 by 0 dmg 75"}));
  // Entries are applied in list order, so the 925 of the second one stands over the 1000 of the
  // heal.
  EXPECT_EQ(monster->Hp(), 925);

  // removal by the list raises its delete event
  events.clear();
  update.BuffInfoList = {};
  // Holds buff ids, not ability indexes: 2 is the BuffId of the damage over time.
  update.DelBuffList = {2};
  dm->SetupNtfyPkt_UpdateBuff(update);
  EXPECT_TRUE(monster->BuffDataDic().Count() == 0);
  EXPECT_EQ(Count(E::BUFF_DELETE), 1);
}

// Target orders count a pawn's buffs by the buff type of their ability rows.
TEST_F(Combat, BuffsAreCountedByTheirAbilityRowsBuffType) {
  Appear(Actor(AT::MONSTER, 35, 7001, 1000));
  const auto monster = dm->MonsterPawnDatas()[35];
  NP::sNetUpdateBuffInfoT update;
  update.ActorId = 35;
  // Abilities 4, 4, 1 and 3 give two DEBUFF, one DD and one without a type. Buffs 1 and 2 share an
  // ability and are still both kept, since buffs are stored by their own id.
  update.BuffInfoList = {Buff(1, 4, 5000), Buff(2, 4, 5000), Buff(3, 1, 5000), Buff(4, 3, 5000)};
  dm->SetupNtfyPkt_UpdateBuff(update);
  ASSERT_EQ(monster->BuffDataDic().Count(), 4);
  // Despite its name the method returns a number, not a yes or no.
  EXPECT_EQ(monster->IsContainsBuffType(eNetBuffType::DEBUFF), 2);
  EXPECT_EQ(monster->IsContainsBuffType(eNetBuffType::DD), 1);
  EXPECT_EQ(monster->IsContainsBuffType(eNetBuffType::BUFF), 0);
  EXPECT_EQ(monster->IsContainsBuffType(eNetBuffType::NONE), 1) << "a row without a buff type";
}

// Adding a buff whose id is already there restarts its time from now; it neither adds a second
// entry nor extends the old end.
TEST_F(Combat, ABuffRefreshRestartsItsClockAndTheSweepEndsItOnTime) {
  Appear(Actor(AT::MONSTER, 35, 7001, 1000));
  const auto monster = dm->MonsterPawnDatas()[35];
  std::vector<bool> floating;
  subs.push_back(EventManager::OnEventAsObservable(E::BUFF_ADD).Subscribe([&](const std::shared_ptr<cEventBase>& e) {
    floating.push_back(static_cast<const cBuffAddEvent&>(*e).isShowFloating);
  }));
  const float t0 = engine::Time::realtimeSinceStartup();
  monster->AddBuff(*Buff(7, 4, 1500), true, 0);
  // Ability 4 is a STUN, which counts as crowd control while the buff lasts.
  EXPECT_TRUE(monster->IsCrowdControlState());
  engine::Time::AdvanceRealtime(1.0);
  // Added again one second in, with 1.5 seconds to run: the end moves from t0 + 1.5 to t0 + 2.5.
  monster->AddBuff(*Buff(7, 4, 1500), true, 0);
  // The refresh raises BUFF_ADD too, but without the floating text that the first one shows.
  EXPECT_EQ(floating, (std::vector<bool>{true, false}));
  EXPECT_NEAR(monster->BuffDataDic()[7].EndSinceStartupSec(), t0 + 2.5f, 0.001f);
  // Now at t0 + 2.4, past the first end but before the new one, so the sweep must leave the buff
  // alone.
  engine::Time::AdvanceRealtime(1.4);
  monster->RemoveFinishedBuff(true);
  EXPECT_EQ(monster->BuffDataDic().Count(), 1);
  // Now at t0 + 2.5. Reaching the end is enough for the sweep; the time need not be past it.
  engine::Time::AdvanceRealtime(0.1);
  monster->RemoveFinishedBuff(true);
  EXPECT_EQ(monster->BuffDataDic().Count(), 0);
  // no id or no time left: ignored
  monster->AddBuff(*Buff(0, 4, 1500), true, 0);
  monster->AddBuff(*Buff(8, 4, 0), true, 0);
  EXPECT_EQ(monster->BuffDataDic().Count(), 0);
}

// What an HP update means depends on the HP held before it, so the steps build on each other: a
// rise from 0 is a revival and a fall to 0 a death.
TEST_F(Combat, HpUpdatesReviveKillAndIgnoreAsTheRulesSay) {
  auto own = Own(0, kOwnHero, kOwnPawn, 0);
  Own(1, 2, 902, 500);
  Appear(Actor(AT::MONSTER, 35, 7001, 500));
  auto mate = Actor(AT::MONSTER, 37, 7002, 100);
  Appear(mate);
  dm->SetupNtfyPkt_UpdateHp(12345, 0, 1, 0);  // unregistered
  EXPECT_TRUE(events.empty());
  dm->SetupNtfyPkt_UpdateHp(kOwnPawn, 500, 1000, 0);
  EXPECT_EQ(zone.Count("appearMine 0 revive"), 1u);
  // A monster back at full HP has its floating info taken away; the same update for a player below
  // must not do that.
  dm->SetupNtfyPkt_UpdateHp(35, 1000, 1000, 0);
  EXPECT_EQ(Count(E::FLOATING_CHARACTER_INFO_DISAPPEAR), 1);
  dm->SetupNtfyPkt_UpdateHp(kOwnPawn, 1000, 1000, 0);  // a player at full keeps its bar
  EXPECT_EQ(Count(E::FLOATING_CHARACTER_INFO_DISAPPEAR), 1);
  zone.instanceState = 4;  // the boss fell: mates end with the instance
  dm->SetupNtfyPkt_UpdateHp(37, 0, 1, 0);
  // The kill is dropped whole: the mate keeps its 100 HP and adds nothing to the death count at
  // the end.
  EXPECT_EQ(dm->MatePawnDatas()[37]->Hp(), 100);
  dm->SetupNtfyPkt_UpdateHp(kOwnPawn, 0, 1000, 0);
  EXPECT_EQ(combatUi.panels, 0);  // the second hero still stands
  dm->SetupNtfyPkt_UpdateHp(902, 0, 1000, 0);
  // The panel opens with the last standing hero's fall, so two deaths in two updates give one
  // panel.
  EXPECT_EQ(combatUi.panels, 1);
  EXPECT_EQ(Count(E::USER_CHARACTER_DEAD), 2);
}

// The callback must run exactly once on each path. A known pawn takes the stance at once and
// answers true; the unknown 4242 answers false.
TEST_F(Combat, TheStanceRequestAnswersOnceEvenWithoutAConnection) {
  Own(0, kOwnHero, kOwnPawn, 800);
  std::vector<bool> answers;
  dm->SendPkt_ChangeStance(kOwnPawn, 10, [&](bool ok) { answers.push_back(ok); });
  dm->SendPkt_ChangeStance(4242, 10, [&](bool ok) { answers.push_back(ok); });
  // Checked without any pumping, so both answers have come before the requests return.
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(dm->UserPawnDatas()[0]->CurStanceTableIndex(), 10);
}

// The tests differ in how they see the dead and the empty: the two for hurt heroes skip both, the
// one for any dead skips empty slots, and the one for all dead accepts them.
TEST_F(Combat, PartyConditionTestsOverTheSlots) {
  struct Case {
    const char* name;
    // Hero 0 marks an empty slot. It also has 0 HP, so only the id tells it from a dead hero.
    std::array<std::pair<uint64_t, int32_t>, 3> slots;  // hero, hp (max 100)
    bool notFull, under50, anyDead, allDead;
  } cases[] = {
      {"all full", {{{1, 100}, {2, 100}, {3, 100}}}, false, false, false, false},
      {"one hurt", {{{1, 100}, {2, 40}, {3, 100}}}, true, true, false, false},
      {"a dead one is not hurt", {{{1, 0}, {2, 100}, {3, 100}}}, false, false, true, false},
      {"an empty slot counts as dead only for all", {{{1, 0}, {2, 0}, {0, 0}}}, false, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t i = 0; i < 3; ++i) {
      auto d = std::make_shared<cUserPawnData>(c.slots[i].first, 900 + i, 100, c.slots[i].second);
      d->SetHpMax(100);
      // All three slots are written anew in each case, so nothing of the case before shows
      // through.
      dm->SetUserPawnData(i, d);
    }
    EXPECT_EQ(dm->IsAnyNotFullHpPawn(), c.notFull);
    // The limit is a ratio of the maximum: 40 of 100 is under 0.5.
    EXPECT_EQ(dm->IsAnyTargetPerUnderHpPawn(0.5f), c.under50);
    EXPECT_EQ(dm->IsAnyDeadMyPawn(), c.anyDead);
    EXPECT_EQ(dm->IsUserPawnAllDead(), c.allDead);
  }
}

// A healing skill has a target only when someone is below full HP, and a single missing point, 999
// of 1000, is enough.
TEST_F(Combat, ASupportSkillNeedsSomethingToActOn) {
  Own(0, kOwnHero, kOwnPawn, 1000);
  EXPECT_FALSE(dm->HasSkillUseTarget(604, 1, false));  // nobody hurt
  dm->UserPawnDatas()[0]->SetHp(999);
  EXPECT_TRUE(dm->HasSkillUseTarget(604, 1, false));
  EXPECT_TRUE(dm->HasSkillUseTarget(601, 1, false));   // no support ability: always
  EXPECT_FALSE(dm->HasSkillUseTarget(777, 1, false));  // no rows
}

// The option is a percentage and the limit itself counts as danger: 300 of 1000 at 30 warns
// because 300 x 100 equals 30 x 1000, while 301 does not.
TEST_F(Combat, TheDangerWarningFollowsTheOptionIn64Bits) {
  dm->OptionData().SetSliderOptionValue(eOptionNotificationSlider::NOTIFICATION_SLIDER_HERO_HP_DANGER, 30);
  struct Case {
    int32_t hp, hpMax, option;
    bool danger;
  } cases[] = {
      {300, 1000, 30, true},
      {301, 1000, 30, false},
      {0, 1000, 30, false},  // the dead are not in danger
      // 30 million x 100 does not fit 32 bits
      {29'999'999, 30'000'000, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hp);
    dm->OptionData().SetSliderOptionValue(eOptionNotificationSlider::NOTIFICATION_SLIDER_HERO_HP_DANGER, c.option);
    Own(0, kOwnHero, kOwnPawn, c.hp, c.hpMax);
    // Starting with the overlay up gives the cases without danger something to hide, and shows
    // that danger calls for opening even when it is already up.
    combatUi.overlayShown = true;
    combatUi.overlayOpens = combatUi.overlayHides = 0;
    dm->HpDangerousEmergency(false);
    EXPECT_EQ(combatUi.overlayOpens, c.danger ? 1 : 0);
    EXPECT_EQ(combatUi.overlayHides, c.danger ? 0 : 1);
  }
  // active while the field screen is hidden: the test still runs and hides
  combatUi.runMainShown = false;
  dm->OptionData().SetSliderOptionValue(eOptionNotificationSlider::NOTIFICATION_SLIDER_HERO_HP_DANGER, 30);
  // A hero at full HP is in no danger, so the overlay set below has to go although the field
  // screen is not shown.
  Own(0, kOwnHero, kOwnPawn, 1000, 1000);
  combatUi.overlayShown = true;
  dm->HpDangerousEmergency(true);
  EXPECT_FALSE(combatUi.overlayShown);
}

// Runs the same fixture against a loopback server, so notices pass through encoding and receiving
// instead of a direct call to the manager.
class CombatLoopback : public Loopback<Combat> {
 public:
  // Only sends. The record is handled later, while the client is pumped, so a test has to wait for
  // a visible effect before it checks anything.
  template <class R>
  void Push(NP::C2S::eNetRecvPID pid, const R& record) {
    server.Send(static_cast<uint16_t>(pid), NP::EncodeToVector(record));
  }
};

TEST_F(CombatLoopback, AnOwnHeroIsPlacedOnlyAliveAndStandingAgainClosesTheDeathScreen) {
  ASSERT_TRUE(ConnectGame());
  NP::sNetCharacterBaseInfoT owned;
  owned.Uid = kOwnHero;
  owned.Idx = 100;
  owned.Level = 1;
  owned.BestLevel = 1;
  // Own only fills the slot; this enters the same hero id among the owned characters.
  cCharacterData::Create(dm->HaveCharacterDatas(), dm->HaveCharacterIndexs(), owned);
  Own(0, kOwnHero, kOwnPawn, 0);
  std::vector<std::string> statuses;
  subs.push_back(EventManager::OnEventAsObservable(E::PAWN_UPDATE_STATUS)
                     .Subscribe([&statuses](const std::shared_ptr<cEventBase>& e) {
                       const auto& r = static_cast<const cPawnUpdateStatusEvent&>(*e);
                       // Takes the new HP and the earlier HP and SP from the event, so the strings
                       // show which old values were passed along.
                       statuses.push_back(std::to_string(r._pawnId) + " hp " + std::to_string(r._hp) + " from " +
                                          std::to_string(r._preHp) + " sp from " + std::to_string(r._preSp));
                     }));
  combatUi.openWindow = "UIPanel_Emergency";
  // The hero's own appear while it lies dead places nothing and leaves the
  // death screen up.
  NP::C2S::sNetRecv_NtfyAppearT appear;
  appear.ActorInfo = Hero(kOwnPawn, kOwnFamily, 100, 0);
  // A mark to wait for. A dead hero's appear places nothing, so without the moved position the
  // checks below could pass before the notice had even arrived.
  appear.ActorInfo->ActorBaseInfo->Pos->X = 7.0f;
  Push(NP::C2S::eNetRecvPID::NtfyAppear, appear);
  ASSERT_TRUE(nettest::PumpUntil([&] { return dm->UserPawnDatas()[0]->Position().x == 7.0f; }));
  EXPECT_EQ(zone.Count("appearMine"), 0u);
  EXPECT_EQ(combatUi.openWindow, "UIPanel_Emergency");
  EXPECT_TRUE(statuses.empty());

  // Raised by someone else's hand (an HP update from 0): back on the map,
  // its bar told from nothing, the death screen closed.
  NP::C2S::sNetRecv_NtfyUpdateHpT raised;
  raised.Info = std::make_shared<NP::sNetUpdateHpInfoT>();
  raised.Info->ActorId = kOwnPawn;
  raised.Info->Hp = 300;
  raised.Info->MaxHp = 1000;
  Push(NP::C2S::eNetRecvPID::NtfyUpdateHp, raised);
  ASSERT_TRUE(nettest::PumpUntil([&] { return zone.Count("appearMine") == 1; }));
  // The exact list shows that the window was closed once, though two status events were raised.
  EXPECT_EQ(combatUi.closed, std::vector<std::string>{"UIPanel_Emergency"});
  // one from the update, one from the placement
  EXPECT_EQ(statuses, (std::vector<std::string>(2, "900 hp 300 from 300 sp from 0")));

  // Its appear notice while alive places it too, with the same status event.
  statuses.clear();
  appear.ActorInfo = Hero(kOwnPawn, kOwnFamily, 100, 800);
  Push(NP::C2S::eNetRecvPID::NtfyAppear, appear);
  ASSERT_TRUE(nettest::PumpUntil([&] { return zone.Count("appearMine") == 2; }));
  // The earlier HP is given as 800 again, equal to the new one, and this time there is a single
  // event.
  EXPECT_EQ(statuses, std::vector<std::string>{"900 hp 800 from 800 sp from 0"});
}

// The weapon look a strike on an own hero shows is its attacker's as it
// stands now: a monster has none, and a player who comes back as another hero
// under the same pawn brings that hero's default weapon.
TEST_F(CombatLoopback, AStrikesWeaponLookIsItsAttackersHeroAsItAppearsNow) {
  // Hero 100 names no weapon costume and so gives the look "None". Hero 101 names costume 4, whose
  // row holds the effect code "Lava".
  Rows(TableManager::characterBasicTable(),
       R"([{"CHARACTER_INDEX":100},{"CHARACTER_INDEX":101,"WPN_COSTUME_INDEX":4}])");
  Rows(TableManager::costumeBasicTable(), R"([{"COSTUME_INDEX":4,"EFFECT_CODE":"Lava"}])");
  ASSERT_TRUE(ConnectGame());
  Own(0, kOwnHero, kOwnPawn, 900);
  std::vector<std::string> looks;
  subs.push_back(EventManager::OnEventAsObservable(E::BATTLE_VICTIM)
                     .Subscribe([&looks](const std::shared_ptr<cEventBase>& e) {
                       const auto& t = *static_cast<const cBattleVictimEvent&>(*e)._targetData;
                       looks.push_back(std::to_string(t.AttackerId()) + " " + t.CostumeWeaponType());
                     }));
  // The count is taken before sending, so a look from an earlier strike cannot end the wait. The
  // hits leave the own hero at 800 HP, so it stands through all steps.
  const auto strike = [&](int32_t attacker) {
    NP::C2S::sNetRecv_NtfyCastSkillT hit;
    hit.Info = std::make_shared<NP::sNetCastSkillInfoT>(Cast(attacker, 601, {Target(kOwnPawn, 800, 10)}));
    const size_t before = looks.size();
    Push(NP::C2S::eNetRecvPID::NtfyCastSkill, hit);
    return nettest::PumpUntil([&] { return looks.size() > before; });
  };
  // Waits for the table index and not just for the pawn: 41 is already there when it returns as
  // hero 101, and the old data for hero 100 would end the wait too early.
  const auto appear = [&](const std::shared_ptr<NP::sNetActorInfoT>& actor) {
    NP::C2S::sNetRecv_NtfyAppearT notice;
    notice.ActorInfo = actor;
    Push(NP::C2S::eNetRecvPID::NtfyAppear, notice);
    return nettest::PumpUntil([&] {
      std::shared_ptr<cBasePawnData> shown;
      return dm->TryGetPawnData(actor->ActorBaseInfo->ActorId, shown) &&
             shown->GetTableIndex() == actor->ActorBaseInfo->TableIdx;
    });
  };
  // The steps share state and only work in this order. Pawn 41 is hero 100 in the third and fourth
  // and 101 from the fifth on; the last two alternate attackers to show that a look belongs to its
  // own attacker and not to whoever struck before.
  const struct {
    const char* step;
    std::shared_ptr<NP::sNetActorInfoT> attacker;  // nullptr: as it stood
    int32_t id;
    const char* look;
  } steps[] = {
      {"a monster strikes", Actor(eNetActorType::MONSTER, 40, 7001, 500), 40, "40 None"},
      {"it strikes again", nullptr, 40, "40 None"},
      {"a player's hero with no default weapon", Hero(41, 777, 100), 41, "41 None"},
      {"it strikes again", nullptr, 41, "41 None"},
      {"the same pawn comes back as another hero", Hero(41, 777, 101), 41, "41 Lava"},
      {"the monster after it", nullptr, 40, "40 None"},
      {"the player again", nullptr, 41, "41 Lava"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    if (s.attacker) {
      ASSERT_TRUE(appear(s.attacker));
    }
    ASSERT_TRUE(strike(s.id));
    EXPECT_EQ(looks.back(), s.look);
  }
}

}  // namespace
