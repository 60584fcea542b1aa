// Stats, hero order, item names, reset moments, guild marks and rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "TableRows.h"
#include "fakes/FakeClientState.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "runtime/IntroSort.h"
#include "shell/ClientStateServices.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace {

using runtime::DateTime;
using runtime::DateTimeKind;
using TM = VORN::TableManager;
using VORN::Utils;

// Tables, clock, client state and log settings are shared by the whole process, so they are reset
// on both sides of each test. A fixed clock or a table row left behind would otherwise change the
// results of later tests.
class UtilsTables : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    TM::ResetForTests();
    runtime::ResetUtcClock();
    VORN::ClientStateServices::Set(nullptr);
    engine::Log::Reset();
  }
  // Stops the UTC clock at one moment until At or Reset is called again. The ticks are captured by
  // value because the clock function outlives this call.
  static void At(int y, int mo, int d, int h, int mi = 0) {
    const int64_t ticks = DateTime(y, mo, d, h, mi, 0, DateTimeKind::Utc).Ticks();
    runtime::SetUtcClock([ticks] { return ticks; });
  }
  static void SystemValues(std::string_view rows) { shelltest::Rows(TM::systemValueTable(), rows); }
  static std::string Text(const DateTime& t) { return t.ToString("yyyy-MM-dd HH:mm:ss"); }
};

using Stats = UtilsTables;

TEST_F(Stats, AddStatAccumulatesAndAddsOnlyWhenAsked) {
  Utils::StatMap empty;
  // The flag only decides whether a type not yet in the map may be added. A type already there is
  // summed whatever the flag says, as the loop below shows with 1.0 + 2.5 = 3.5 for both values.
  Utils::AddStat(empty, false, 5, 2.5f);
  EXPECT_EQ(empty.Count(), 0);
  Utils::AddStat(empty, true, 5, 2.5f);
  EXPECT_FLOAT_EQ(empty.At(5), 2.5f);
  for (const bool add : {false, true}) {
    Utils::StatMap m;
    m.Add(5, 1.0f);
    Utils::AddStat(m, add, 5, 2.5f);
    Utils::AddStat(m, true, 0, 9.0f);
    EXPECT_FLOAT_EQ(m.At(5), 3.5f);
    EXPECT_EQ(m.Count(), 1) << "type 0 never enters";
  }
}

TEST_F(Stats, SkillAndGuildAbilityStatsFollowTheirRecords) {
  // The lookup goes through three tables: the level record names ability values, each value names
  // an ability, and the ability gives the stat type. Value 100 is 5 for ability 7, value 101 is 3
  // for ability 8, and both abilities are of type 3, so the sum is 8. Value 999 has no record and
  // is skipped.
  shelltest::Rows(TM::skillLevelTable(), R"([{"SKILL_INDEX":10,"SKILL_LEVEL_INDEX":2,
    "SKILL_ABILITYVALUE_INDEX_01":100,"SKILL_ABILITYVALUE_INDEX_02":999,"SKILL_ABILITYVALUE_INDEX_03":101}])");
  shelltest::Rows(TM::skillAbilityValueTable(), R"([
    {"SKILL_ABILITYVALUE_INDEX":100,"SKILL_ABILITY_INDEX":7,"ABILITY_TYPE_VALUE_01":5},
    {"SKILL_ABILITYVALUE_INDEX":101,"SKILL_ABILITY_INDEX":8,"ABILITY_TYPE_VALUE_01":3},
    {"SKILL_ABILITYVALUE_INDEX":102,"SKILL_ABILITY_INDEX":77,"ABILITY_TYPE_VALUE_01":3}])");
  shelltest::Rows(TM::skillAbilityTable(), R"([{"SKILL_ABILITY_INDEX":7,"ABILITY_TYPE":3},
    {"SKILL_ABILITY_INDEX":8,"ABILITY_TYPE":3}])");
  Utils::StatMap m;
  Utils::AddSkillStat(m, true, 10, 2);
  EXPECT_FLOAT_EQ(m.At(3), 8.0f) << "both values of type 3; the unknown index adds nothing";
  Utils::AddSkillStat(m, true, 10, 3);
  EXPECT_FLOAT_EQ(m.At(3), 8.0f) << "no level record";

  Utils::StatMap g;
  // Takes an ability value index directly, without a skill level record. A break in the chain
  // leaves the map as it was: 102 points at ability 77, which has no row, and 555 is no value at
  // all.
  Utils::SetGuildAbilityStat(g, true, 100);
  EXPECT_FLOAT_EQ(g.At(3), 5.0f);
  Utils::SetGuildAbilityStat(g, true, 102);  // its ability record is missing
  Utils::SetGuildAbilityStat(g, true, 555);
  EXPECT_EQ(g.Count(), 1);
}

struct Hero {
  uint64_t _uid = 0;
  int64_t _characterIndex = 0;
  int32_t _level = 0;
  int64_t power = 0;
  int64_t BattlePower() const { return power; }
  int refreshed = 0;
  void RefreshBattlePower(bool isEventCall) { refreshed += isEventCall ? 10 : 1; }
};

class HeroOrder : public UtilsTables {
 protected:
  void SetUp() override {
    UtilsTables::SetUp();
    state_ = std::make_shared<shelltest::FakeClientState>();
    VORN::ClientStateServices::Set(state_);
    // Index: character type, job type.
    shelltest::Rows(TM::characterBasicTable(), R"([
      {"CHARACTER_INDEX":1,"CHARACTER_TYPE":1,"JOB_TYPE":2}, {"CHARACTER_INDEX":2,"CHARACTER_TYPE":1,"JOB_TYPE":1},
      {"CHARACTER_INDEX":3,"CHARACTER_TYPE":2,"JOB_TYPE":3}, {"CHARACTER_INDEX":4,"CHARACTER_TYPE":1,"JOB_TYPE":1}])");
  }
  static std::shared_ptr<Hero> H(uint64_t uid, int64_t index, int32_t level, int64_t power = 0) {
    auto h = std::make_shared<Hero>();
    h->_uid = uid;
    h->_characterIndex = index;
    h->_level = level;
    h->power = power;
    return h;
  }
  // Calls the comparison with its usual settings and moves the rarely changed arguments to the
  // end. A negative result puts x first and 0 means neither goes first. Here orderType 1 compares
  // levels and 2 battle power; isCharNoneType leaves out the character type, and `use` turns on
  // the owned-first rule.
  static int Cmp(const std::shared_ptr<Hero>& x, const std::shared_ptr<Hero>& y, VORN::eCharacterSortType t,
                 int orderType = 1, bool ascending = true, bool isCharNoneType = false, bool use = true) {
    return Utils::SortCharacterData(x, y, isCharNoneType, orderType, ascending, use, t);
  }
  std::shared_ptr<shelltest::FakeClientState> state_;
};

using T = VORN::eCharacterSortType;

TEST_F(HeroOrder, OwnedFirstThenLevelThenEqual) {
  state_->owned = {1, 2};
  // Ownership goes by character index and not by uid: the second hero has uid 2, but its index 4
  // is not among the owned 1 and 2.
  const auto owned = H(1, 1, 50), unowned = H(2, 4, 1);
  EXPECT_LT(Cmp(owned, unowned, T::NONE), 0);
  EXPECT_GT(Cmp(unowned, owned, T::NONE), 0);
  EXPECT_GT(Cmp(owned, unowned, T::NONE, 1, true, false, false), 0) << "without the rule the lower level comes first";
  const auto low = H(3, 1, 10), high = H(4, 2, 20), same = H(5, 2, 10);
  EXPECT_LT(Cmp(low, high, T::NONE), 0);
  EXPECT_GT(Cmp(low, high, T::NONE, 1, false), 0);
  EXPECT_EQ(Cmp(low, same, T::NONE), 0);
  // A null hero compares as equal instead of being read.
  EXPECT_EQ(Cmp(nullptr, low, T::NONE), 0);
}

TEST_F(HeroOrder, EqualPowerComparesEqualAndTheHigherTypeComesFirst) {
  // The first two heroes have levels 1 and 9 but the same power, so a result of 0 shows that the
  // level does not break the tie.
  const auto a = H(1, 1, 1, 500), b = H(2, 2, 9, 500), c = H(3, 4, 1, 900);
  for (const bool asc : {true, false}) {
    EXPECT_EQ(Cmp(a, b, T::NONE, 2, asc), 0);
    EXPECT_EQ(Cmp(a, a, T::NONE, 2, asc), 0);
  }
  EXPECT_LT(Cmp(a, c, T::NONE, 2, true), 0);
  EXPECT_GT(Cmp(a, c, T::NONE, 2, false), 0);
  const auto typeTwo = H(4, 3, 1, 1);  // character type 2
  EXPECT_LT(Cmp(typeTwo, c, T::NONE, 2, false), 0) << "type 2 before type 1 whatever the power";
  // With the type ignored, descending power decides: 900 comes before 1, so the type 2 hero falls
  // behind.
  EXPECT_GT(Cmp(typeTwo, c, T::NONE, 2, false, true), 0) << "unless the type is left out";
  // Any other order: job type, then index.
  EXPECT_LT(Cmp(H(5, 2, 1), H(6, 1, 1), T::NONE, 0), 0);
  // Characters 2 and 4 share job type 1, so the lower index decides.
  EXPECT_LT(Cmp(H(5, 2, 1), H(6, 4, 1), T::NONE, 0), 0);
}

TEST_F(HeroOrder, DeckRules) {
  // Maps a hero's uid to its slot: uid 1 is in slot 2 and uid 2 in slot 0. Slot 0 is a real slot;
  // a hero outside the deck has no entry.
  state_->arenaSlot = {{1, 2}, {2, 0}};
  EXPECT_LT(Cmp(H(1, 1, 1), H(3, 2, 99), T::PVP), 0) << "in the deck first";
  EXPECT_GT(Cmp(H(1, 1, 1), H(2, 2, 1), T::PVP), 0) << "lower slot first";
  // Each uid maps to a deck and a slot. The deck is compared first, so uid 2 in deck 110 precedes
  // uid 1 in deck 111 although its slot 4 is higher than slot 0.
  state_->guildDeck = {{1, {111, 0}}, {2, {110, 4}}, {3, {111, 2}}};
  EXPECT_GT(Cmp(H(1, 1, 1), H(2, 2, 1), T::GUILD_BATTLE), 0) << "lower deck first";
  EXPECT_LT(Cmp(H(1, 1, 1), H(3, 2, 1), T::GUILD_BATTLE), 0) << "same deck: lower slot";
  EXPECT_LT(Cmp(H(3, 1, 1), H(4, 2, 1), T::GUILD_BATTLE), 0) << "only one in a deck";
  // ITEM_INDEX is matched with the character index and rows of shop type 4 count. Character 2
  // therefore gets category 2 from product 3, not 1 from product 2, while characters 1 and 4 both
  // get 3.
  shelltest::Rows(TM::shopBasicTable(), R"([
    {"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":0,"SHOP_TYPE":4,"ITEM_INDEX":1,"CATEGORY":3},
    {"PRODUCT_INDEX":2,"PRODUCT_SUB_KEY":0,"SHOP_TYPE":1,"ITEM_INDEX":2,"CATEGORY":1},
    {"PRODUCT_INDEX":3,"PRODUCT_SUB_KEY":0,"SHOP_TYPE":4,"ITEM_INDEX":2,"CATEGORY":2},
    {"PRODUCT_INDEX":4,"PRODUCT_SUB_KEY":0,"SHOP_TYPE":4,"ITEM_INDEX":4,"CATEGORY":3}])");
  EXPECT_GT(Cmp(H(1, 1, 1), H(2, 2, 1), T::SCOUT), 0) << "category 2 (the first scout record) before 3";
  EXPECT_LT(Cmp(H(1, 1, 1), H(2, 4, 1), T::SCOUT), 0) << "equal categories: lower index";
}

TEST_F(HeroOrder, AThousandHeroesUnderAnIntransitiveOrder) {
  // Heroes of one index skip the deck rule, so B < A < C < B is possible.
  state_->arenaSlot = {{1, 0}, {3, 1}};
  // The sort is by descending level. B and A share index 1, so level 3 goes before level 1. A goes
  // before C by slot, 0 against 1. C goes before B because B is in no deck. That closes the
  // circle.
  const auto a = H(1, 1, 1), b = H(2, 1, 3), c = H(3, 2, 2);
  ASSERT_LT(Cmp(b, a, T::PVP, 1, false), 0);
  ASSERT_LT(Cmp(a, c, T::PVP, 1, false), 0);
  ASSERT_LT(Cmp(c, b, T::PVP, 1, false), 0);

  // A fixed seed gives the same heroes on each run of a build, so a failure can be repeated.
  std::mt19937 rng(3);
  std::vector<std::shared_ptr<Hero>> heroes;
  for (uint64_t uid = 1; uid <= 1000; ++uid) {
    heroes.push_back(H(uid, 1 + static_cast<int64_t>(rng() % 4), static_cast<int32_t>(rng() % 30)));
    if (rng() % 2) state_->arenaSlot[uid] = static_cast<int32_t>(rng() % 5);
  }
  // std::sort requires a strict weak ordering, and its behaviour is undefined with a comparison
  // that runs in a circle. This sort must cope with one, so the test asks for no particular order,
  // only that it ends and keeps the heroes.
  runtime::IntroSort(heroes, [](const std::shared_ptr<Hero>& x, const std::shared_ptr<Hero>& y) {
    return Utils::SortCharacterData(x, y, false, 1, false, true, T::PVP);
  });
  // A hero that was lost or copied over another would leave fewer than 1000 different uids.
  std::set<uint64_t> uids;
  for (const auto& h : heroes) uids.insert(h->_uid);
  EXPECT_EQ(uids.size(), 1000u) << "still a permutation of the heroes";

  std::vector<std::shared_ptr<Hero>> list = {a, b, nullptr};
  Utils::RefreshCharBattlePowers(&list, true);
  // Two heroes at 10 each: both were refreshed once as event calls, and the null entry was passed
  // over.
  EXPECT_EQ(a->refreshed + b->refreshed, 20);
  // A null list is accepted too. The type is spelled out because nullptr gives the template
  // nothing to deduce it from.
  Utils::RefreshCharBattlePowers<std::vector<std::shared_ptr<Hero>>>(nullptr, true);
}

TEST_F(UtilsTables, ItemNameInItsGradeColourWithTheBoundMark) {
  // The J delimiter is needed because the text itself contains a closing parenthesis followed by a
  // quote, after "bound", which would end a plain raw string.
  const std::string json = R"J([{"STRKEY":"ITEM_SWORD","ID_ID":"Sword"},{"STRKEY":"ITEM_BOUND","ID_ID":"(bound)"}])J";
  engine::TextAsset asset("strings", std::vector<uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(TM::stringTable()->Parse(&asset));
  TM::gradeColorString().Set(VORN::eNetGradeType::RARE, std::string("<color=#5a96e6>{0}</color>"));
  VORN::tbl::cItemBasicTable_Record item;
  item.ITEM_NAME_STRKEY = "ITEM_SWORD";
  item.ITEM_GRADE_TYPE = VORN::eNetGradeType::RARE;
  // With an empty format the colour format of the item's grade is used.
  EXPECT_EQ(Utils::GetItemName(item, ""), "<color=#5a96e6>Sword</color>");
  item.BOUND_TYPE = VORN::eItemBoundType::BOUND;
  // A format given by the caller replaces the grade colour. The bound mark is joined to the name
  // first, so both land inside the brackets.
  EXPECT_EQ(Utils::GetItemName(item, "[{0}]"), "[Sword (bound)]");
}

TEST(UtilsTimes, TimesOfDayReadOrRefuse) {
  EXPECT_EQ(Utils::ReadTimeOfDay("10:00:00"), runtime::TimeSpan::FromHours(10));
  EXPECT_EQ(Utils::ReadTimeOfDay("2:30"), runtime::TimeSpan::FromMinutes(150));
  EXPECT_EQ(Utils::ReadTimeOfDay("2025-03-01 18:30:00 "), runtime::TimeSpan::FromMinutes(18 * 60 + 30)) << "after a date";
  // Out-of-range hours or minutes, a lone number, a fourth part, trailing letters and a date
  // without a time are all refused with nullopt, which keeps them apart from a valid midnight.
  for (const char* bad : {"", "10", "24:00:00", "10:60", "ab:cd", "10:00:00:00", "10:00x", "2025-03-01"})
    EXPECT_EQ(Utils::ReadTimeOfDay(bad), std::nullopt) << bad;
}

TEST_F(UtilsTables, ResetMoments) {
  SystemValues(R"([{"SYSTEMVALUEKEY":"SYSTEM_RESET_TIME","VALUE":"05:00:00"},
    {"SYSTEMVALUEKEY":"SERVICE_TIME_ZONE","VALUE":9}])");
  using P = VORN::ePeriodType;
  using S = VORN::eNetShopBuylimitResetType;
  // 2026-01-07 is a Wednesday (date -u -d 2026-01-07 +%A).
  At(2026, 1, 7, 4);
  EXPECT_EQ(Text(Utils::SetResetTime(P::DAILY, 0)), "2026-01-07 05:00:00");
  // The coming reset counts as the first day: at 04:00 that is today's, so three days end on the
  // 9th. At 06:00, in the cases below, it is tomorrow's and they end on the 10th.
  EXPECT_EQ(Text(Utils::SetResetTime(S::DAY, 3)), "2026-01-09 05:00:00");
  EXPECT_EQ(Text(Utils::SetResetTime(P::WEEKLY, 3)), "2026-01-07 05:00:00") << "today, still ahead";
  // Now past today's 05:00 reset. The clock must be moved before the list below is built, because
  // each result is computed while the list is filled.
  At(2026, 1, 7, 6);
  struct Case {
    DateTime got;
    const char* expected;
  };
  // An hour count starts from now, 06:00 plus 5, while a time given as text means its next
  // occurrence: 18:30 is still ahead today, 05:59 has just passed. Unreadable text counts as
  // midnight. Weekdays run from Sunday as 0, and Wednesday, 3, is a week away since today's reset
  // is over. A yearly value is month times 100 plus day, so 1225 is 25 December. Kinds without a
  // reset give the largest date. A given date is moved on by one period, and 31 January plus a
  // month is cut to 28 February.
  const std::vector<Case> cases = {
      {Utils::SetResetTime(P::DAILY, 0), "2026-01-08 05:00:00"},
      {Utils::SetResetTime(S::DAY, 3), "2026-01-10 05:00:00"},
      {Utils::SetResetTime(S::DAY, 0), "2026-01-08 05:00:00"},
      {Utils::SetResetTime(S::TIME, 5), "2026-01-07 11:00:00"},
      {Utils::SetResetTime(S::DAY, "18:30:00"), "2026-01-07 18:30:00"},
      {Utils::SetResetTime(S::DAY, "05:59:00"), "2026-01-08 05:59:00"},
      {Utils::SetResetTime(S::DAY, "2025-03-01 18:30:00"), "2026-01-07 18:30:00"},
      {Utils::SetResetTime(S::DAY, "no time"), "2026-01-08 00:00:00"},
      {Utils::SetResetTime(P::WEEKLY, 1), "2026-01-12 05:00:00"},  // Monday: plus 5 days
      {Utils::SetResetTime(P::WEEKLY, 3), "2026-01-14 05:00:00"},
      {Utils::SetResetTime(S::WEEK, 0), "2026-01-11 05:00:00"},
      // Monthly in the zone of +9: 14:00 there.
      {Utils::SetResetTime(P::MONTHLY, 10), "2026-01-10 05:00:00"},
      {Utils::SetResetTime(S::MONTH, 7), "2026-02-07 05:00:00"},
      {Utils::SetResetTime(S::YEAR, 1225), "2026-12-25 05:00:00"},
      {Utils::SetResetTime(S::NONE, 1), "9999-12-31 23:59:59"},
      {Utils::SetResetTime(S::TIME, "01:00:00"), "9999-12-31 23:59:59"},
      {Utils::SetResetTime(P::WEEKLY, DateTime(2026, 1, 31, 5, 0, 0, DateTimeKind::Utc)), "2026-02-07 05:00:00"},
      {Utils::SetResetTime(P::MONTHLY, DateTime(2026, 1, 31, 5, 0, 0, DateTimeKind::Utc)), "2026-02-28 05:00:00"},
      {Utils::SetResetTime(P::DAILY, DateTime(2026, 12, 31, 5, 0, 0, DateTimeKind::Utc)), "2027-01-01 05:00:00"},
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Text(cases[i].got), cases[i].expected) << i;

  // The value 101 is 1 January, which has passed by 15 March, so the result falls in the next
  // year.
  At(2026, 3, 15, 6);
  EXPECT_EQ(Text(Utils::SetResetTime(S::YEAR, 101)), "2027-01-01 05:00:00");
}

TEST_F(UtilsTables, AMonthlyDayPastTheEndOfAShortMonthIsItsLastDay) {
  SystemValues(R"([{"SYSTEMVALUEKEY":"SYSTEM_RESET_TIME","VALUE":"05:00:00"}])");
  // In February day 31 becomes the 28th, which is still ahead, so the month does not change.
  At(2026, 2, 10, 6);
  EXPECT_EQ(Text(Utils::SetResetTime(VORN::ePeriodType::MONTHLY, 31)), "2026-02-28 05:00:00");
  // The reset of 31 January passed an hour ago. The month moves on first and the day is fitted to
  // February afterwards; done the other way round, the result could land on a day that February
  // lacks.
  At(2026, 1, 31, 6);
  EXPECT_EQ(Text(Utils::SetResetTime(VORN::ePeriodType::MONTHLY, 31)), "2026-02-28 05:00:00");
  // 2028 is a leap year, so day 30 is cut to the 29th.
  At(2028, 1, 31, 6);
  EXPECT_EQ(Text(Utils::SetResetTime(VORN::ePeriodType::MONTHLY, 30)), "2028-02-29 05:00:00");
  // Yearly values are fitted in the same way: 229 in a year without 29 February gives the 28th.
  At(2026, 1, 5, 6);
  EXPECT_EQ(Text(Utils::SetResetTime(VORN::eNetShopBuylimitResetType::YEAR, 229)), "2026-02-28 05:00:00");
}

TEST_F(UtilsTables, AMissingResetTimeIsMidnight) {
  // No system value rows are loaded. Today's midnight is already past at 06:00, so the daily reset
  // is the next one.
  At(2026, 1, 7, 6);
  EXPECT_EQ(Text(Utils::SetResetTime(VORN::ePeriodType::DAILY, 0)), "2026-01-08 00:00:00");
}

// Holds the field names that the guild mark templates read and write. The default markIdx of -1
// differs from the 0 expected after unpacking, so that check shows the field was really set.
struct Mark {
  int32_t markIdx = -1, iconIdx = 0, bgIdx = 0, iconColorIdx = 0, bgColorIdx = 0;
};

TEST_F(UtilsTables, GuildMarksPackAndUnpack) {
  const Mark m{0, 300, 200, 5, 7};
  // The background goes into the low 15 bits as index plus colour, 200 + 7 = 207, and the icon
  // into the bits above as 300 + 5 = 305. Unpacking has to split both sums again into index and
  // colour.
  const int32_t index = Utils::ConvertGuildMarkDataToIndex(m);
  EXPECT_EQ(index & 0x7FFF, 207);
  EXPECT_EQ(index >> 15, 305);
  const Mark back = Utils::ConvertGuildMarkData<Mark>(index);
  EXPECT_EQ(back.iconIdx, 300);
  EXPECT_EQ(back.iconColorIdx, 5);
  EXPECT_EQ(back.bgIdx, 200);
  EXPECT_EQ(back.bgColorIdx, 7);
  EXPECT_EQ(back.markIdx, 0);
  // An icon index past 16 bits leaves int range; it wraps instead of overflowing.
  const int32_t wrapped = Utils::ConvertGuildMarkDataToIndex(Mark{0, 70000, 0, 0, 0});
  // 70000 shifted by 15 bits is 2293760000, above the int32_t maximum of 2147483647, and wraps to
  // -2001207296.
  EXPECT_LT(wrapped, 0);
  std::string logged;
  // The sink writes to a local string by reference, so it is taken out again right after the call
  // and cannot outlive the string.
  engine::Log::SetSink([&](engine::LogType, std::string_view m) { logged += std::string(m); });
  const Mark none = Utils::ConvertGuildMarkData<Mark>(wrapped);
  engine::Log::SetSink(nullptr);
  // An index that matches no mark gives zeros and a log line naming it.
  EXPECT_EQ(none.iconIdx + none.bgIdx + none.markIdx, 0);
  EXPECT_NE(logged.find("Not Found Mark Index : " + std::to_string(wrapped)), std::string::npos);
}

TEST(UtilsRound, HalvesToEven) {
  // Rounding halves away from zero would give 3 and -3 for the last two values.
  const engine::Vector3 r0 = Utils::Round({1.5f, 2.5f, -2.5f}, 0);
  EXPECT_EQ(r0.x, 2.0f);
  EXPECT_EQ(r0.y, 2.0f);
  EXPECT_EQ(r0.z, -2.0f);
  // 0.25 is exact in binary, so it becomes a true half, 2.5, and goes to the even 2. 0.35f is
  // about 0.34999999, which times ten is just under 3.5 and gives 3. The scaling needs more
  // precision than float: in float the product would round to exactly 3.5, then to 4, and the
  // result would be 0.4.
  const engine::Vector3 r1 = Utils::Round({0.25f, 0.35f, 1.0f}, 1);
  EXPECT_EQ(r1.x, 0.2f);
  EXPECT_EQ(r1.y, 0.3f) << "0.35f is a little below 0.35";
  EXPECT_EQ(r1.z, 1.0f);
}

}  // namespace
