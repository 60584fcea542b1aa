// The stat road's rules, one row per rule: set effects, refine entries,
// seeding, level-only stats, the pet bonus, the derived-stat roundings and
// clamps, battle power's roundings and its change announcements.
#include <functional>
#include <set>
#include <tuple>

#include "HeroFixture.h"
#include "engine/Log.h"
#include "framework/MyDebug.h"
#include "state/StatFormulas.h"
#include "tables/RecordEdit.h"
#include "tables/TableQueries.h"
#include "tables/gen/cBattlePowerTable.h"

using namespace VORN;
using namespace statetest;
using A = eNetAbilityType;
using S = eCharacterStatType;

namespace {

// Adds a failure both when there is no result and when the result lacks the stat. The -12345 start
// value is then returned, so the caller's own comparison fails too, and no empty optional is ever
// dereferenced.
float Stat(const std::optional<StatResult>& r, S s) {
  EXPECT_TRUE(r.has_value());
  float v = -12345.0f;
  if (r) {
    EXPECT_TRUE(r->TryGetValue(s, v)) << static_cast<int>(s);
  }
  return v;
}

// An ability the bucket does not hold reads as 0, so rows that must tell an absent key from a
// stored 0 ask ContainsKey instead.
float Key(const cStatBucket& b, A a) { return b.Get(static_cast<int32_t>(a)); }

// The check takes the base fixture, because StatRoad is not declared yet at this point. Rows that
// need HeroWith cast back to StatRoad, which holds because the loop at the end of the table passes
// a StatRoad test.
struct Rule {
  const char* name;
  std::function<void(HeroTest&)> check;
};

class StatRoad : public HeroTest {
 public:
  // Item uids count up from 500 in list order, so the same table index given twice still makes two
  // separate items. The hero's uid is fixed at 7, so a test that needs two heroes must call Hero
  // itself.
  std::shared_ptr<cCharacterData> HeroWith(std::vector<int64_t> items, int16_t level = 1) {
    std::vector<std::shared_ptr<NP::sNetItemDetailInfoT>> equip;
    uint64_t uid = 500;
    for (int64_t idx : items) equip.push_back(Item(uid++, idx));
    return Hero(7, level, equip);
  }
};

// One test walks all the rows, and a failed EXPECT does not stop the ones after it. The row's name
// is the only label a failure carries, so it states the rule with its numbers.
TEST_F(StatRoad, EachRuleOfTheRoadHolds) {
  const Rule rules[] = {
      {"a set row of key k applies from k pieces on: 2 pieces take key 2 only, 4 take both",
       [](HeroTest& t) {
         auto two = static_cast<StatRoad&>(t).HeroWith({1001, 1002});
         // The three buckets are filled in a fixed order: main values in b, refine entries in u,
         // and set effects with minor abilities in s.
         cStatBucket b, u, s;
         two->MergeEquipItemStat(b, u, s, true);
         EXPECT_EQ(Key(s, A::HIT_IN), 10.0f);
         EXPECT_FALSE(s.ContainsKey(static_cast<int32_t>(A::EVA_IN)));
         auto four = static_cast<StatRoad&>(t).HeroWith({1001, 1002, 1003, 1004});
         cStatBucket b4, u4, s4;
         four->MergeEquipItemStat(b4, u4, s4, true);
         // The two-piece row's 10 stays and the four-piece row adds 100 more to the same key, so
         // 110 shows that the rows sum and that the higher one does not replace the lower.
         EXPECT_EQ(Key(s4, A::HIT_IN), 110.0f);
         EXPECT_EQ(Key(s4, A::EVA_IN), 1.0f);
       }},
      {"the first refine entry is part of the main value and never enters the refine bucket",
       [](HeroTest& t) {
         auto hero = t.Hero(8, 1, {HeroTest::Item(600, 1001, 2)});
         const auto weapon = hero->GetEquippedItem(eNetEquipType::WEAPON);
         // An ASSERT returns from this lambda alone, so a missing weapon ends the row and the loop
         // still goes on to the next rule.
         ASSERT_NE(weapon, nullptr);
         EXPECT_EQ(weapon->MainAbilityValue(), 45);
         cStatBucket b, u, s;
         hero->MergeEquipItemStat(b, u, s, true);
         EXPECT_EQ(Key(b, A::ATK_IN), 45.0f);
         EXPECT_EQ(Key(u, A::CRI_IN), 3.0f);
         // The first refine entry is already inside the 45 of the main value. Were it in the
         // refine bucket as well, the attack would be counted twice once the buckets are added up.
         EXPECT_FALSE(u.ContainsKey(static_cast<int32_t>(A::ATK_IN)));
         EXPECT_FALSE(u.ContainsKey(static_cast<int32_t>(A::EVA_IN)));  // after the first 0 of the list
       }},
      {"a seeded MELEE_ATK sees no attack; the detail view counts the full attack",
       [](HeroTest& t) {
         auto item = HeroTest::Item(610, 1005);
         // The item gets a rate of 10 percent and a flat 50, so the two views differ by exactly
         // the share that the rate takes of the attack.
         for (auto [type, value] : {std::pair{A::MELEE_ATK_IN_RATE, 10}, {A::MELEE_ATK_IN, 50}}) {
           auto a = std::make_shared<NP::sNetItemAbilityT>();
           a->Type = type;
           a->Value = value;
           item->MinorAbility.push_back(a);
         }
         auto hero = t.Hero(9, 1, {item});
         const S melee[] = {S::MELEE_ATK};
         // With MELEE_ATK as the one requested stat, ATK has not been worked out when the rate is
         // applied. The rate multiplies nothing and the flat 50 is left.
         EXPECT_EQ(Stat(hero->GetStat(0, melee), S::MELEE_ATK), 50.0f);
         EXPECT_EQ(Stat(hero->GetDetailStat(0, false), S::MELEE_ATK), 159.0f);  // 50 + 0.1 x 1090
       }},
      {"an ability past the dense slots (10000 on) sums and reads back like any other",
       [](HeroTest& t) {
         std::vector<std::shared_ptr<NP::sNetItemDetailInfoT>> equip;
         // Two items carry the same ability, 7 and 5, so the expected 12 proves summing and not
         // just storing.
         for (auto [uid, index, value] : {std::tuple{620, 1001, 7}, {621, 1002, 5}}) {
           auto item = HeroTest::Item(static_cast<uint64_t>(uid), index);
           auto a = std::make_shared<NP::sNetItemAbilityT>();
           a->Type = A::CC_TIME_IN;
           a->Value = value;
           item->MinorAbility.push_back(a);
           equip.push_back(item);
         }
         auto hero = t.Hero(12, 1, equip);
         cStatBucket b, u, s;
         hero->MergeEquipItemStat(b, u, s, true);
         EXPECT_EQ(Key(s, A::CC_TIME_IN), 12.0f);
         EXPECT_EQ(Key(s, A::HIT_IN), 10.0f) << "beside the set's dense key";
         // No item here gives HEAL, so an ability far from the dense range must not spill into
         // another slot.
         EXPECT_EQ(Key(s, A::HEAL), 0.0f);
       }},
      {"stance -1 gives the level-only ATK, DEF, MHP and MSP",
       [](HeroTest& t) {
         auto hero = static_cast<StatRoad&>(t).HeroWith({1005, 1002});
         const auto levelOnly = hero->GetStat(-1);
         EXPECT_EQ(Stat(levelOnly, S::ATK), 1000.0f);
         EXPECT_EQ(Stat(levelOnly, S::DEF), 7.0f);
         EXPECT_EQ(Stat(levelOnly, S::MHP), 100.0f);
         EXPECT_EQ(Stat(levelOnly, S::MSP), 50.0f);
         // Exactly four stats come back, so callers must not expect the others from a level-only
         // result.
         EXPECT_EQ(levelOnly->Count(), 4);
         const auto full = hero->GetStat(0);
         // The same hero with a real stance gains what the two items bring: 1000 + 90 attack and 7
         // + 20 defence.
         EXPECT_EQ(Stat(full, S::ATK), 1090.0f);
         EXPECT_EQ(Stat(full, S::DEF), 27.0f);
       }},
      {"the summoned pet counts for party-slot heroes only, and never in the arena",
       [](HeroTest& t) {
         t.dm->PetData().SetEquipPetIndex(40);
         auto hero = static_cast<StatRoad&>(t).HeroWith({});
         // The pet is already set, yet the hero stands in no slot, so the attack stays at its
         // level value. Taking slot 1 then adds the pet's 50.
         EXPECT_EQ(Stat(hero->GetDetailStat(0, false), S::ATK), 1000.0f);
         static_cast<StatRoad&>(t).PutInSlot(1, hero->Uid());
         EXPECT_EQ(Stat(hero->GetDetailStat(0, false), S::ATK), 1050.0f);
         cStatBucket c, b, u, s;
         // The hero is still in slot 1 here, so ATK_IN can be missing only because of the flags of
         // this call, not because of the slot.
         hero->MergeStat(c, b, u, s, 10, true, false, true);
         EXPECT_FALSE(s.ContainsKey(static_cast<int32_t>(A::ATK_IN)));
       }},
      {"back at the title the last account's pet is gone: a login without pets gets no pet push",
       [](HeroTest& t) {
         t.dm->PetData().SetEquipPetIndex(40);
         // The order matters: the pet must be set before InitializeData, or there would be nothing
         // to clear. The hero must take a slot after it, or the pet would be left out by the slot
         // rule and 1000 would prove nothing.
         t.dm->InitializeData();
         auto hero = static_cast<StatRoad&>(t).HeroWith({});
         static_cast<StatRoad&>(t).PutInSlot(1, hero->Uid());
         EXPECT_EQ(Stat(hero->GetDetailStat(0, false), S::ATK), 1000.0f);
       }},
      {"MHP rounds up: 10.2 gives 11, 0.4 gives 1",
       [](HeroTest&) {
         // Rounding to nearest would give 10 and 0, so both inputs tell rounding up from it. Only
         // the last bucket is passed; the calculation takes null for the others.
         for (auto [in, out] : {std::pair{10.2f, 11.0f}, {0.4f, 1.0f}}) {
           cStatBucket s;
           s.Set(static_cast<int32_t>(A::MHP_IN), in);
           const S req[] = {S::MHP};
           EXPECT_EQ(DataManager::CalculTotalStatValue(nullptr, nullptr, nullptr, &s, 0, 1, req, false).At(S::MHP), out)
               << in;
         }
       }},
      {"ASPD rounds x100 to even after the clamp: 95.5 and 96.5 both give 0.96",
       [](HeroTest& t) {
         // 0.955 x 100 is 95.5 and goes up to 96, while 96.5 goes down to 96. Stance 42 lies below
         // the lower clamp and is raised to 0.5, and stance 43, which has no row at all, ends at
         // the same 0.5.
         HeroTest::Rows(TM::stanceBasicTable(),
                        R"([{"STANCE_INDEX":40,"ASPD":0.955},{"STANCE_INDEX":41,"ASPD":0.965},{"STANCE_INDEX":42,"ASPD":0.2}])");
         const S req[] = {S::ASPD};
         for (auto [stance, out] : {std::pair{40, 0.96f}, {41, 0.96f}, {42, 0.5f}, {43, 0.5f}})
           EXPECT_EQ(DataManager::CalculTotalStatValue(nullptr, nullptr, nullptr, nullptr, stance, 1, req, false).At(S::ASPD),
                     out)
               << stance;
         (void)t;
       }},
      {"the final rounding goes to even at five decimals: 2.5 and 3.5 in the last place",
       [](HeroTest&) {
         // Scaled by 100000 the inputs are 2.5 and 3.5, which go to 2 and 4. Rounding halves up
         // would turn the first into 3.
         EXPECT_EQ(statroad::Round5(2.5e-5f), 0.00002f);
         EXPECT_EQ(statroad::Round5(3.5e-5f), 0.00004f);
         cStatBucket s;
         s.Set(static_cast<int32_t>(A::CRI_IN), 2.5e-5f);
         const S req[] = {S::CRI};
         // The same input sent through the whole calculation shows that a derived stat gets this
         // rounding as its last step.
         EXPECT_EQ(DataManager::CalculTotalStatValue(nullptr, nullptr, nullptr, &s, 0, 1, req, false).At(S::CRI), 0.00002f);
       }},
      {"battle power rounds each stat term to even (2.5 gives 2, 3.5 gives 4) and cuts the skill part (10.9 gives 10)",
       [](HeroTest& t) {
         // A level 1 hero has ATK 1000 and DEF 7. The terms are 1000 - 997.5 = 2.5, giving 2, and
         // 7 x 0.5 = 3.5, giving 4, so the sum is 6. Cutting both terms would give 5, and rounding
         // halves up would give 7.
         HeroTest::Rows(TM::battlePowerTable(), R"([
           {"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":1,"BATTLEPOWER_SUB":997.5},
           {"STAT_TYPE":"DEF","BATTLEPOWER_MULTIPLICATION":0.5,"BATTLEPOWER_SUB":0}])");
         HeroTest::Rows(TM::skillBattlePowerTable(), R"([{"SKILL_LEVEL":1,"BATTLEPOWER_MULTIPLICATION":5.45}])");
         auto hero = static_cast<StatRoad&>(t).HeroWith({});
         EXPECT_EQ(hero->GetStatBattlePower(0), 6);
         EXPECT_EQ(hero->GetSkillBattlePower(), 10);  // two open-stance skills of 5.45
         EXPECT_EQ(hero->GetBattlePower(0), 16);
       }},
      {"an item's BLK_DEF_RATE of 0.25 weighs nothing; 0.35 weighs its 0.05",
       [](HeroTest& t) {
         // The first 0.3 of this stat does not count. 0.35 leaves 0.05, which times 1000 is 50;
         // 0.25 falls short of the base and gives 0, not a negative power.
         EXPECT_EQ(statroad::ItemBattlePowerOf(S::BLK_DEF_RATE, 0.25f, 1000.0f, 0.0f, 1.5f), 0);
         EXPECT_EQ(statroad::ItemBattlePowerOf(S::BLK_DEF_RATE, 0.35f, 1000.0f, 0.0f, 1.5f), 50);
         // For CRI_ATK_RATE the base is the last argument: 1.0 is below 1.5, so the result stops
         // at 0 as well.
         EXPECT_EQ(statroad::ItemBattlePowerOf(S::CRI_ATK_RATE, 1.0f, 1000.0f, 0.0f, 1.5f), 0);
         HeroTest::Rows(TM::battlePowerTable(),
                        R"([{"STAT_TYPE":"BLK_DEF_RATE","BATTLEPOWER_MULTIPLICATION":1000,"BATTLEPOWER_SUB":0}])");
         cItemData shoes(1006);
         EXPECT_EQ(shoes.TotalBattlePower(), 0);
         (void)t;
       }},
      {"a change of battle power is announced once, never on the first or an unchanged refresh",
       [](HeroTest& t) {
         HeroTest::Rows(TM::battlePowerTable(), R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":1}])");
         // Recording starts before the hero exists, so an announcement made by the very first
         // refresh would be caught too.
         t.Record({eEventType::USER_CHARACTER_CHANGE_BATTLE_POWER});
         auto hero = static_cast<StatRoad&>(t).HeroWith({}, 1);
         // The first refresh has no earlier power to compare with, and the second finds the same
         // value, so neither may send the event.
         hero->RefreshBattlePower(true);
         hero->RefreshBattlePower(true);
         EXPECT_TRUE(t.events.empty());
         hero->SetLevel(2);
         hero->RefreshBattlePower(true);
         hero->RefreshBattlePower(true);
         // Level 2 raises the attack from 1000 to 1010, and the refresh that first sees this sends
         // the single event. After the second one the previous power has caught up with the
         // current one, which is why nothing more is sent.
         EXPECT_EQ(t.events.size(), 1u);
         EXPECT_EQ(hero->BattlePower(), 1010);
         EXPECT_EQ(hero->PreBattlePower(), 1010);
       }},
  };
  for (const Rule& r : rules) {
    SCOPED_TRACE(r.name);
    // The framework has already run SetUp once, so each row first tears that down and then starts
    // afresh. Rows replace tables, set the pet and fill party slots, and without this a row would
    // depend on the ones before it.
    TearDown();
    SetUp();
    r.check(*this);
  }
}

// One term of 1.5e9 still fits in 32 bits, whose limit is about 2.147e9, but the sum of 3e9 does
// not. The sum therefore has to be carried in 64 bits from the first addition on.
TEST_F(StatRoad, AnItemsBattlePowerSumsItsTermsPastTheInt32Range) {
  StatResult totals;
  totals.Set(eCharacterStatType::ATK, 1.5e9f);
  totals.Set(eCharacterStatType::DEF, 1.5e9f);
  const statroad::BattlePowerRow rows[] = {{eCharacterStatType::ATK, 1.0f, 0.0f}, {eCharacterStatType::DEF, 1.0f, 0.0f}};
  const int64_t term = statroad::ItemBattlePowerOf(eCharacterStatType::ATK, 1.5e9f, 1.0f, 0.0f, 0.0f);
  ASSERT_GT(term, 1'000'000'000);
  EXPECT_EQ(statroad::ItemStatPart(totals, rows, 0.0f), 2 * term);  // past 2^31, not negative
}

TEST_F(StatRoad, DecreasesNetOutOfTheirIncreaseOnlyWhenBothArePresent) {
  // Netting changes the increase and leaves the decrease in place: 100 - 30 gives 70 while ATK_DE
  // still reads 30. A decrease without its increase, like DEF_DE_RATE here, must not create the
  // increase key with a negative value.
  cStatBucket b;
  b.Set(static_cast<int32_t>(A::ATK_IN), 100.0f);
  b.Set(static_cast<int32_t>(A::ATK_DE), 30.0f);
  b.Set(static_cast<int32_t>(A::DEF_DE_RATE), 5.0f);
  b.Set(static_cast<int32_t>(A::HP_HEAL_IN), 8.0f);
  b.Set(static_cast<int32_t>(A::HP_HEAL_DE), 3.0f);
  TableManager::Character::IntegrateStatValue(b);
  EXPECT_EQ(Key(b, A::ATK_IN), 70.0f);
  EXPECT_EQ(Key(b, A::ATK_DE), 30.0f);
  EXPECT_FALSE(b.ContainsKey(static_cast<int32_t>(A::DEF_IN_RATE)));
  EXPECT_EQ(Key(b, A::HP_HEAL_IN), 8.0f);  // heal families are not netted
}

TEST_F(StatRoad, AHeroWithoutStancesHasNoStatsAndNoBattlePower) {
  // A hero straight from New has no stance, and its stats are reported as no value at all, while
  // battle power, a plain number, falls back to 0.
  auto hero = cCharacterData::New();
  EXPECT_FALSE(hero->GetDetailStat(0, false).has_value());
  EXPECT_FALSE(hero->GetStat(0).has_value());
  EXPECT_EQ(hero->GetBattlePower(0), 0);
  const S none[] = {S::ATK};
  EXPECT_FALSE(hero->GetStat(0, none).has_value());
  // Asking for nothing is different from asking in vain: an empty request gives a present result
  // with no entries, even for this hero.
  EXPECT_TRUE(hero->GetStat(0, {})->Count() == 0);
}

TEST_F(StatRoad, TheDetailViewAsksEveryStatThenNone) {
  auto hero = HeroWith({});
  const auto detail = hero->GetDetailStat(0, false);
  ASSERT_TRUE(detail);
  std::vector<int> order;
  // The result iterates in the order the stats were set, so the loop sees the order in which they
  // are worked out. Later stats read earlier ones, as MELEE_ATK reads ATK, so this order is part
  // of the rule.
  for (const auto& [stat, value] : *detail) order.push_back(static_cast<int>(stat));
  ASSERT_EQ(order.size(), 59u);
  for (int i = 0; i < 58; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
  EXPECT_EQ(order.back(), -1);
  EXPECT_EQ(detail->At(S::NONE), 0.0f);
}

TEST_F(StatRoad, ARangedStancePassiveIsDrawnOncePerLoadedRow) {
  // The value may lie anywhere from 1 to 1000, and the weight of 1000 on CRI spreads different
  // draws far enough apart to show in the whole-number battle power.
  Rows(TM::skillAbilityValueTable(),
       R"([{"SKILL_ABILITYVALUE_INDEX":9001,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":1,"ABILITY_TYPE_VALUE_02":1000}])");
  Rows(TM::battlePowerTable(), R"([{"STAT_TYPE":"CRI","BATTLEPOWER_MULTIPLICATION":1000}])");
  auto hero = HeroWith({});
  const int32_t first = hero->GetBattlePower(0);
  // The draw belongs to the loaded row and not to the look-up, so asking again must not make the
  // hero's power jump about.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(hero->GetBattlePower(0), first);
  // A new load of the table may draw anew.
  std::set<int32_t> seen;
  for (int i = 0; i < 20; ++i) {
    Rows(TM::skillAbilityValueTable(),
         R"([{"SKILL_ABILITYVALUE_INDEX":9001,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":1,"ABILITY_TYPE_VALUE_02":1000}])");
    seen.insert(hero->GetBattlePower(0));
  }
  // Twenty loads that all drew the same value out of so wide a range are practically ruled out, so
  // more than one distinct power means that loading draws anew.
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(StatRoad, CoolDownIsTheSkillTimeLessTheRate) {
  Rows(TM::constantTable(), ConstantRows({{"COOL_TIME_CONSTANT", 100.0f}}));
  auto item = Item(620, 1005);
  auto a = std::make_shared<NP::sNetItemAbilityT>();
  a->Type = A::COOL_TIME_IN_RATE;
  a->Value = 20;
  item->MinorAbility.push_back(a);
  auto hero = Hero(11, 1, {item});
  // Skill 501 has a record time of 5 seconds, and a rate of 20 percent leaves 5 x 0.8 = 4. Skill
  // 999 has no record and gives 0.
  EXPECT_EQ(hero->GetSkillCooltime(501), 4.0f);
  EXPECT_EQ(hero->GetSkillCooltime(999), 0.0f);
}

// Constants are remembered between look-ups: every way a value changes must
// reach what the hero shows, with the same hero and no refresh between.
TEST_F(StatRoad, TheShownCoolDownFollowsEachChangeOfItsConstant) {
  Rows(TM::constantTable(), ConstantRows({{"COOL_TIME_CONSTANT", 100.0f}}));
  auto item = Item(620, 1005);
  auto a = std::make_shared<NP::sNetItemAbilityT>();
  a->Type = A::COOL_TIME_IN;
  a->Value = 1000;
  item->MinorAbility.push_back(a);
  auto hero = Hero(11, 1, {item});
  // The flat 1000 is turned into a percentage by the constant: 1000 / 100 is 10 percent, and 5 x
  // 0.9 = 4.5.
  ASSERT_FLOAT_EQ(hero->GetSkillCooltime(501), 4.5f);
  // The cases build on each other, since the edit needs the row loaded above and "back" needs the
  // table emptied before it. Constants of 50 and 1000 give 20 and 1 percent, so 4.0 and 4.95; with
  // no constant the rate is held at 50 percent, so 2.5.
  const struct {
    const char* how;
    std::function<void()> change;
    float shown;
  } cases[] = {
      {"edited in place",
       [] {
         ASSERT_TRUE(Arvelin::EditRecord(*TM::constantTable(), tbl::cConstantTable_Key("COOL_TIME_CONSTANT"),
                                         [](auto& r) { r.VALUE = 50.0f; }));
       },
       4.0f},
      {"reloaded", [] { Rows(TM::constantTable(), ConstantRows({{"COOL_TIME_CONSTANT", 1000.0f}})); }, 4.95f},
      // No constant divides by zero: the rate stops at its cap.
      {"gone", [] { Rows(TM::constantTable(), "[]"); }, 2.5f},
      {"back", [] { Rows(TM::constantTable(), ConstantRows({{"COOL_TIME_CONSTANT", 100.0f}})); }, 4.5f},
  };
  for (const auto& c : cases) {
    c.change();
    EXPECT_FLOAT_EQ(hero->GetSkillCooltime(501), c.shown) << c.how;
  }
  // An edit of a key the table does not hold reports false and adds no record, which callers can
  // use to decide whether to add one.
  EXPECT_FALSE(Arvelin::EditRecord(*TM::constantTable(), tbl::cConstantTable_Key("NO_SUCH_CONSTANT"),
                                   [](auto& r) { r.VALUE = 1.0f; }));
}

// The battle-power rows are kept between heroes: every way the table
// changes must reach the same hero's shown power, with no refresh between.
TEST_F(StatRoad, TheShownBattlePowerFollowsEachChangeOfItsTable) {
  Rows(TM::battlePowerTable(), R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":1}])");
  auto hero = HeroWith({});
  const int32_t once = hero->GetStatBattlePower(0);
  ASSERT_GT(once, 0);
  // The edit doubles the weight, so the power doubles as well. With no rows left no stat has a
  // weight, and the power is 0 rather than the last remembered one.
  const struct {
    const char* how;
    std::function<void()> change;
    int32_t shown;
  } cases[] = {
      {"edited in place",
       [] {
         ASSERT_TRUE(Arvelin::EditRecord(*TM::battlePowerTable(), tbl::cBattlePowerTable_Key(eCharacterStatType::ATK),
                                         [](auto& r) { r.BATTLEPOWER_MULTIPLICATION = 2.0f; }));
       },
       2 * once},
      {"gone", [] { Rows(TM::battlePowerTable(), "[]"); }, 0},
      {"back", [] { Rows(TM::battlePowerTable(), R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":1}])"); }, once},
  };
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(hero->GetStatBattlePower(0), c.shown) << c.how;
  }
  // The last case put the weight back to 1, so the line has to show the first value again. The
  // skill part is 0 because this test gives no skill weights.
  engine::LogCapture log;
  VORN::MyDebug::SetVisible(true);
  hero->GetBattlePower(0);
  // The switch is turned off by hand, because the shared Reset has no call for it and debug lines
  // would otherwise stay on for later tests.
  VORN::MyDebug::SetVisible(false);
  EXPECT_TRUE(log.Contains("PVP_TEAM BATTLEPOWER_INDEX => stat::" + std::to_string(once) + " + skill::0"))
      << "the debug line names the stat part as the stat part";
}

TEST_F(StatRoad, TheShownCoolDownIsATeamHerosThenAnOwnedHerosThenTheRecords) {
  Rows(TM::constantTable(), ConstantRows({{"COOL_TIME_CONSTANT", 100.0f}}));
  // Nobody owns the skill: the record's time; no record: none.
  EXPECT_EQ(dm->GetSkillCooltime(501), 5.0f);
  EXPECT_EQ(dm->GetSkillCooltime(999), 0.0f);
  auto item = Item(620, 1005);
  auto a = std::make_shared<NP::sNetItemAbilityT>();
  a->Type = A::COOL_TIME_IN_RATE;
  a->Value = 20;
  item->MinorAbility.push_back(a);
  // The returned pointer is dropped on purpose: the hero now belongs to the account in the data
  // manager, and that is where the next look-up finds it, though it stands in no team slot.
  Hero(11, 1, {item});
  EXPECT_EQ(dm->GetSkillCooltime(501), 4.0f) << "an owned hero's own rate";
  PutInSlot(1, 11);
  // The slot's pawn data needs a stance before its current rate can be asked for, and 10 is the
  // one set up here.
  dm->UserPawnDatas()[1]->SetupStanceIndex(10);
  EXPECT_EQ(dm->GetSkillCooltime(501), 4.0f) << "the team slot's current rate";
  EXPECT_EQ(dm->GetSkillCooltime(999), 0.0f);
}

TEST_F(StatRoad, FamilyStatsReadTheSixteenFamilyKeysOnly) {
  dm->GuildData()._totalStat.Add(5001, 5.0f);
  dm->GuildData()._totalStat.Add(5008, 2.0f);
  // ATK_IN sits in the same guild bucket as the family keys, so this entry shows that sharing the
  // bucket is not enough to count as a family stat.
  dm->GuildData()._totalStat.Add(static_cast<int32_t>(A::ATK_IN), 9.0f);
  dm->PeerageData().totalStat.Add(5001, 100.0f);  // not a family source
  EXPECT_EQ(dm->GetFamilyStat(eNetFamilyStatType::VIS_RATE), 5.0f);
  EXPECT_EQ(dm->GetFamilyStat(eNetFamilyStatType::HP_POTION_QUANTITY), 2.0f);
  dm->GuildData()._totalStat.Add(5000, 50.0f);
  // The 50 under key 5000 moves the rate from 5 to 5.005, so it is scaled down strongly and not
  // added as it stands.
  EXPECT_EQ(dm->GetFamilyStat(eNetFamilyStatType::VIS_RATE), 5.005f);
  EXPECT_EQ(dm->GetFamilyStat(eNetFamilyStatType::NONE), 0.0f);
}

}  // namespace
