// The collection book's rules over the "collection" table pack: periods,
// completion, stat totals, the gauge, bookmarks, trophy stock, hero orders
// and growth, and the pet ladders.
#include "tests/ui/screens/support/ScreenBed.h"
#include "state/cCollectionData.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cMonsterCollectionTable.h"
#include "tables/gen/cPetCollectionTable.h"
#include "ui/screens/collection/CollectionRules.h"

namespace {

using namespace VORN;
using namespace VORN::collection;

// Reads the text as UTC, so a case's result does not depend on the time zone of the machine that
// runs it.
runtime::DateTime At(const char* text) { return Arvelin::Extensions::ToDateTimeUtc(text); }

// Builds a hero group row in memory, without adding it to the loaded tables. The connect index
// follows from the index, so 150 gets 50. The period bounds stay as raw text, which lets a test
// hand in dates that cannot be parsed.
BasicPtr Group(int64_t index, int32_t order, bool period = false, const char* start = "", const char* end = "") {
  auto r = std::make_shared<BasicRecord>();
  r->COLLECTION_INDEX = index;
  r->COLLECTION_TYPE = eCollectionType::HERO;
  r->COLLECTION_CONNECT_INDEX = index - 100;
  r->COLLECTION_ORDER_VALUE = order;
  r->CHECK_PERIOD = period;
  r->PERIOD_DATE_START = Arvelin::RecordText(start);
  r->PERIOD_DATE_END = Arvelin::RecordText(end);
  return r;
}

// Runs the rules against the loaded "collection" pack. What the player holds comes from a
// hand-made BookState, so most cases need no server data.
class ui_screens_collection_rules : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "collection"; }
  // The base set-up has to run first, because dm is used right after it.
  void SetUp() override {
    ScreenBed::SetUp();
    dm->InitializeData();
  }
  // A state where the given heroes, grade counts and levels are held.
  static BookState State(std::vector<int64_t> heroes, std::map<eNetGradeType, int32_t> pets = {},
                         std::map<int64_t, int64_t> levels = {}) {
    // The state outlives this call, so its callbacks capture the arguments by value. Capturing
    // them by reference would leave dangling references once State returns.
    BookState s;
    s.ownsHero = [heroes](int64_t h) { return std::find(heroes.begin(), heroes.end(), h) != heroes.end(); };
    // Item collections 21 and 22 count as complete in every state built here. The registered list
    // below names the same two, so the answer per group and the answer per list agree.
    s.isItemComplete = [](int64_t c) { return c == 21 || c == 22; };
    // A grade the test did not mention counts as zero pets. The level sums below treat an
    // unmentioned region the same way.
    s.petCount = [pets](eNetGradeType g) {
      const auto it = pets.find(g);
      return it == pets.end() ? 0 : it->second;
    };
    s.monsterLevelSum = [levels](int64_t c) {
      const auto it = levels.find(c);
      return it == levels.end() ? int64_t{0} : it->second;
    };
    s.registeredItemCollections = {21, 22};
    return s;
  }
  // Turns the sums into a sorted map, so the tests compare stats and values without depending on
  // the order the rules return them in. It assigns and does not add: if a stat came twice, the
  // later value would replace the earlier one.
  static std::map<eNetAbilityType, int64_t> Map(const AbilitySums& s) {
    std::map<eNetAbilityType, int64_t> out;
    for (const auto& [t, v] : s) out[t] = v;
    return out;
  }
};

TEST_F(ui_screens_collection_rules, APeriodCountsWithBothEndsAndAnUnreadableOneCountsForNothing) {
  struct Case {
    const char* start;
    const char* end;
    const char* now;
    bool valid;
  } cases[] = {
      {"2026-01-01", "2026-06-30 12:00:00", "2026-06-30 12:00:00", true},   // end equal to now
      {"2026-01-01 08:00:00", "2026-06-30", "2026-01-01 08:00:00", true},    // start equal to now
      {"2026-01-01", "2026-06-30", "2026-06-30 00:00:00", true},             // a bare date is midnight UTC
      {"2026-01-01", "2026-06-30", "2026-06-30 00:00:01", false},
      {"2026-01-01", "2026-06-30", "2025-12-31 23:59:59", false},
      {"2026-01-01", "30/06/2026", "2026-03-01 00:00:00", false},            // unreadable end
      {"", "2026-06-30", "2026-03-01 00:00:00", false},
  };
  // The message prints the bounds and the moment, as the loop would otherwise not tell which case
  // failed.
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidGroup(*Group(150, 0, true, c.start, c.end), At(c.now)), c.valid) << c.start << " .. " << c.end << " at " << c.now;
  }
  // With CHECK_PERIOD off the bounds play no part, so unreadable text on both ends still leaves
  // the group valid.
  EXPECT_TRUE(IsValidGroup(*Group(150, 0, false, "junk", "junk"), At("2026-03-01")));
}

TEST_F(ui_screens_collection_rules, CompletionPerKind) {
  const auto now = At("2026-12-01 00:00:00");
  // NONE asks for the groups of all kinds in one list.
  const auto rows = ValidGroups(eCollectionType::NONE, now);
  // The period-limited item collection 202 ended in June.
  std::vector<int64_t> indexes;
  for (const auto& r : rows) indexes.push_back(r->COLLECTION_INDEX);
  // The whole vector is compared, so the order of the groups is checked along with their presence.
  EXPECT_EQ(indexes, (std::vector<int64_t>{101, 102, 103, 201, 301, 401, 402, 403}));

  // The result of the search is dereferenced directly, so the index asked for must be among the
  // valid rows. 202 is not, as its period has ended.
  const auto byIndex = [&rows](int64_t i) { return *std::find_if(rows.begin(), rows.end(), [i](const BasicPtr& r) { return r->COLLECTION_INDEX == i; }); };
  const BookState s = State({1001, 1002}, {{eNetGradeType::NORMAL, 5}, {eNetGradeType::MAGIC, 9}}, {{41, 3}});
  // A complete group counts 1 and an incomplete one -1, not 0.
  EXPECT_EQ(CompleteGroupCnt(*byIndex(101), s), 1);   // both heroes held
  EXPECT_EQ(CompleteGroupCnt(*byIndex(102), s), -1);  // 1003 missing
  EXPECT_EQ(CompleteGroupCnt(*byIndex(201), s), 1);
  EXPECT_EQ(CompleteGroupCnt(*byIndex(301), s), 1);   // NORMAL reaches its top 5, MAGIC 9 of 10 does not
  EXPECT_EQ(CompleteGroupCnt(*byIndex(401), s), -1);  // 3 of the last step's 5
  EXPECT_EQ(CompleteGroupCnt(*byIndex(403), s), 1);   // a region without growth rows
  // The list carries another key than the row's COLLECTION_INDEX: the complete group 101 appears
  // as 1.
  EXPECT_EQ(CompleteGroupList(eCollectionType::HERO, ValidGroups(eCollectionType::HERO, now), s), (std::vector<int64_t>{1}));
  // Item and pet lists are built without any groups passed in. For items the answer comes from the
  // state, here its two registered collections.
  EXPECT_EQ(CompleteGroupList(eCollectionType::ITEM, {}, s), (std::vector<int64_t>{21, 22}));
  // Ladders stop at the first unreached step: NORMAL 1 and 2, MAGIC 3.
  EXPECT_EQ(CompleteGroupList(eCollectionType::PET, {}, s), (std::vector<int64_t>{1, 2, 3}));
  // Without a collection given, the total adds the top step of each grade's ladder: 5 for NORMAL
  // and 10 for MAGIC.
  EXPECT_EQ(PetTotal(PetRowsOf(std::nullopt)), 15);
}

TEST_F(ui_screens_collection_rules, StatTotalsOfEveryBookAddUpToTheTotalList) {
  const auto now = At("2026-12-01 00:00:00");
  // MAGIC 12 lies above its top step of 10, and region 41's level sum of 3 is short of its last
  // step at 5, so the totals cover both a full ladder and a partly climbed one.
  const BookState s = State({1001, 1002}, {{eNetGradeType::NORMAL, 2}, {eNetGradeType::MAGIC, 12}}, {{41, 3}, {42, 1}});
  const auto hero = Map(HaveBuffList(eCollectionType::HERO, s, now));
  const auto item = Map(HaveBuffList(eCollectionType::ITEM, s, now));
  const auto pet = Map(HaveBuffList(eCollectionType::PET, s, now));
  const auto monster = Map(HaveBuffList(eCollectionType::MONSTER, s, now));
  // No hero totals reported yet: nothing grown.
  EXPECT_TRUE(hero.empty());
  // 202's 100 is outside its period; the completed 22 finds no counted row.
  EXPECT_EQ(item, (std::map<eNetAbilityType, int64_t>{{eNetAbilityType::MHP_IN, 7}}));
  // The 27 is what PetLadder gives for 12 MAGIC pets, both steps together.
  EXPECT_EQ(pet, (std::map<eNetAbilityType, int64_t>{{eNetAbilityType::MHP_IN, 11}, {eNetAbilityType::MSP_IN, 27}}));
  // These are the same amounts AddGrowthRise yields for growth 51 from 0 to 2 and growth 52 from 0
  // to 1.
  EXPECT_EQ(monster, (std::map<eNetAbilityType, int64_t>{{eNetAbilityType::MHP_IN, 35}, {eNetAbilityType::MSP_IN, 2}}));
  // Adds the four books stat by stat: MHP_IN is 7 + 11 + 35 = 53 and MSP_IN is 27 + 2 = 29. The
  // list for NONE must give the same, so a book left out or counted twice shows up here.
  std::map<eNetAbilityType, int64_t> sum;
  for (const auto* m : {&hero, &item, &pet, &monster})
    for (const auto& [t, v] : *m) sum[t] += v;
  EXPECT_EQ(Map(HaveBuffList(eCollectionType::NONE, s, now)), sum);
}

TEST_F(ui_screens_collection_rules, GaugeAndPercentTexts) {
  // A zero denominator gives 0, so an empty book shows an empty gauge and no division by zero
  // takes place.
  EXPECT_EQ(Ratio(1, 0), 0.0f);
  EXPECT_EQ(GaugeText(Ratio(0, 0)), "0.00%");
  EXPECT_EQ(GaugeText(Ratio(1, 3)), "33.33%");
  EXPECT_EQ(GaugeText(Ratio(9, 9)), "100.00%");
  // The hero page's percentage is taken in float: 29 of 100 is 29.
  EXPECT_EQ(PercentText(Ratio(29, 100)), "29%");
  // In double, 0.29 * 100 and 0.57 * 100 fall just below 29 and 57, and cutting the fraction would
  // show 28 and 56. In float both products round to the whole number.
  EXPECT_EQ(PercentText(Ratio(57, 100)), "57%");
  // The fraction is cut, not rounded: 66.67 shows as 66.
  EXPECT_EQ(PercentText(Ratio(2, 3)), "66%");
}

TEST_F(ui_screens_collection_rules, BookmarksAreSavedOnlyWhenTheSetChanged) {
  using V = std::vector<int64_t>;
  // No saved set at all is different from a saved empty one: the first reports no change whatever
  // is marked, the second reports a change as soon as something is.
  EXPECT_FALSE(BookmarksChanged(std::nullopt, V{1, 2}));
  // Order and repeated entries do not matter, since the two sides are compared as sets.
  EXPECT_FALSE(BookmarksChanged(V{1, 2}, V{2, 1}));
  EXPECT_FALSE(BookmarksChanged(V{1, 2}, V{1, 2, 2}));
  EXPECT_TRUE(BookmarksChanged(V{1, 2}, V{1, 3}));
  EXPECT_TRUE(BookmarksChanged(V{1, 2}, V{1}));
  EXPECT_TRUE(BookmarksChanged(V{}, V{4}));
  // Repeats are dropped and the first appearance decides the place, so the text is not sorted.
  EXPECT_EQ(JoinBookmarks(V{5, 3, 5, 9}), "5,3,9");
  EXPECT_EQ(JoinBookmarks(V{}), "");
}

TEST_F(ui_screens_collection_rules, TrophyStockCoversTheRegisteredLevelsAndTheNextOne) {
  // Rows are keyed by region first, then by their own key. Keys 1 and 2 belong to trophy 9001 and
  // key 4 to 9002, all in region 41.
  const auto row = [](int64_t key) { return detail::Row(TableManager::MonsterCollectionTable(), int64_t{41}, key); };
  // Level 2 of 9001 (key 2) asks 3 on top of level 1's 2.
  EXPECT_EQ(StockAfter(*row(2), 5), 0);
  // One short of 2 + 3 leaves -1. A negative result means the stock does not suffice, while 0
  // still does.
  EXPECT_LT(StockAfter(*row(2), 4), 0);
  EXPECT_EQ(StockAfter(*row(1), 2), 0);
  // The walk stops at the trophy's own rows: 9002's first level asks 1 only.
  EXPECT_EQ(StockAfter(*row(4), 1), 0);
  // Taking 1 from this stock lands exactly on INT64_MIN. Subtracting anything more would overflow,
  // which is undefined for signed integers.
  EXPECT_EQ(StockAfter(*row(4), INT64_MIN + 1) < 0, true);

  std::map<int64_t, int64_t> stock{{9001, 5}, {9002, 0}, {9003, 1}};
  // 9001 at level 1 already: its next row is key 2.
  auto& open = TableManager::monsterCollectionRecords();
  // Taking the first row away stands for level 1 being registered. The reference edits
  // TableManager's own list, the one SelectRegisterAll reads.
  open.At(9001).erase(open.At(9001).begin());
  // 9001 holds 5, just enough for key 2 including level 1's share. 9002 has no stock and is passed
  // over, and 9003 brings in region 42.
  const auto pick = SelectRegisterAll([&stock](int64_t item) { return stock[item]; });
  EXPECT_EQ(pick.items, (std::vector<int64_t>{9001, 9003}));
  EXPECT_EQ(pick.regions, (std::vector<int64_t>{41, 42}));
  // A trophy at its last level has no remaining rows and is never picked.
  open.Remove(9003);
  // 9003 still has one in stock, so it is the lack of rows that drops it.
  EXPECT_EQ(SelectRegisterAll([&stock](int64_t item) { return stock[item]; }).items, (std::vector<int64_t>{9001}));
}

TEST_F(ui_screens_collection_rules, RegionsWithSomethingToRegisterComeFirstThenByOrder) {
  auto a = Group(501, 3), b = Group(502, 1), c = Group(503, 3), d = Group(504, 2);
  std::vector<BasicPtr> regions{a, b, c, d};
  // 501 and 503 share order value 3, so the predicate alone lifts 503 to the front. The others
  // follow by ascending value: 1, 2, 3.
  OrderRegions(regions, [](const BasicRecord& r) { return r.COLLECTION_INDEX == 503; });
  std::vector<int64_t> order;
  for (const auto& r : regions) order.push_back(r->COLLECTION_INDEX);
  EXPECT_EQ(order, (std::vector<int64_t>{503, 502, 504, 501}));
}

TEST_F(ui_screens_collection_rules, AGrowthRiseSumsTheStepsPassed) {
  runtime::Dictionary<eNetAbilityType, int32_t> sums;
  AddGrowthRise(sums, 51, 0, 2);
  // Adds into the same dictionary, so several growths can be gathered in one total.
  AddGrowthRise(sums, 52, 0, 1);
  EXPECT_EQ(sums.At(eNetAbilityType::MHP_IN), 35);
  EXPECT_EQ(sums.At(eNetAbilityType::MSP_IN), 2);
  runtime::Dictionary<eNetAbilityType, int32_t> none;
  AddGrowthRise(none, 51, 3, 3);
  // Equal start and end levels pass no step, and no entry with a zero value is left behind either.
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(ui_screens_collection_rules, ARegistrationAppliedTwiceRaisesTheLevelOnce) {
  cCollectionData& data = dm->CollectionData();
  const auto tab = std::vector<MonsterRow>{detail::Row(TableManager::MonsterCollectionTable(), int64_t{41}, int64_t{1}),
                                           detail::Row(TableManager::MonsterCollectionTable(), int64_t{41}, int64_t{4})};
  ApplyMonsterRegistration(data, 41, 9001, 0, tab);
  // The second call names the same previous level, 0, so the result is level 1 again and not 2.
  ApplyMonsterRegistration(data, 41, 9001, 0, tab);
  const auto& levels = data.MonsterCollectionRegisterItems().At(41);
  EXPECT_EQ(levels.At(9001), 1);
  // The other trophy on the tab gets an entry at level 0, though nothing was registered for it.
  EXPECT_EQ(levels.At(9002), 0);
  const auto& open = TableManager::monsterCollectionRecords().At(9001);
  // Two rows remain after one removal; had the repeated call removed another, one would be left.
  // The assertion also guards the front() below.
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open.front()->MONSTER_COLLECTION_LEVEL, 2);
}

TEST_F(ui_screens_collection_rules, HeroGroupOrders) {
  const auto g1 = detail::Row(TableManager::collectionBasicTable(), int64_t{101});
  const auto g2 = detail::Row(TableManager::collectionBasicTable(), int64_t{102});
  const auto g3 = detail::Row(TableManager::collectionBasicTable(), int64_t{103});
  std::vector<BasicPtr> groups{g1, g2, g3};
  // The sort is stable, so groups that compare equal keep the order 101, 102, 103. Each comparator
  // returns a signed number, and below zero means the first goes ahead.
  const auto sorted = [&groups](auto less) {
    auto v = groups;
    std::stable_sort(v.begin(), v.end(), less);
    std::vector<int64_t> out;
    for (const auto& r : v) out.push_back(r->COLLECTION_INDEX);
    return out;
  };
  // Plain: higher order first, then the lower index.
  EXPECT_EQ(sorted([](const BasicPtr& a, const BasicPtr& b) { return CompareHeroGroups(*a, *b) < 0; }),
            (std::vector<int64_t>{103, 101, 102}));
  // A new hero that two groups share raises both.
  const std::vector<int64_t> acquired{1002};
  // 101 and 102 tie once raised, and the plain order settles it: 101 before 102, with 103 last
  // despite its higher order value.
  EXPECT_EQ(sorted([&](const BasicPtr& a, const BasicPtr& b) { return CompareHeroGroups(acquired, *a, *b) < 0; }),
            (std::vector<int64_t>{101, 102, 103}));
  // Keyed by the connect index, not the group index: 2 stands for 102. One set flag of the four is
  // enough to raise it. Group 101 with no flag set and 103 with no entry rank alike, so they fall
  // back to the plain order.
  runtime::Dictionary<int64_t, std::array<bool, 4>> alarms;
  alarms.Add(2, {false, false, true, false});
  alarms.Add(1, {false, false, false, false});
  EXPECT_EQ(sorted([&](const BasicPtr& a, const BasicPtr& b) { return CompareHeroGroups(alarms, *a, *b) < 0; }),
            (std::vector<int64_t>{102, 103, 101}));
}

TEST_F(ui_screens_collection_rules, HeroGrowthProgressUsesTheLevelCountOrOneAndTheOtherKinds) {
  // Growth 11: LEVEL 10 and 20, one row of each other kind: 2 + 3 = 5.
  auto p = HeroGrowthProgress(11, {20, 4, 1, 0});
  // Level 20 meets both LEVEL rows, and one of the three other kinds is met as well: 2 + 1 of 5,
  // or 60%.
  EXPECT_EQ(p.met, 3);
  EXPECT_EQ(p.denominator, 5);
  EXPECT_EQ(PercentText(p.ratio), "60%");
  // Growth 12 has no LEVEL rows: 1 + its one SKILL_LEVEL row.
  p = HeroGrowthProgress(12, {0, 3, 0, 0});
  EXPECT_EQ(p.met, 1);
  EXPECT_EQ(p.denominator, 2);
  // No rows at all.
  p = HeroGrowthProgress(13, {99, 99, 99, 99});
  // Even values of 99 meet nothing here. The 1 used in place of a missing level count keeps the
  // denominator above zero but is not counted as met.
  EXPECT_EQ(p.met, 0);
  EXPECT_EQ(p.denominator, 1);
  EXPECT_EQ(PercentText(p.ratio), "0%");
  EXPECT_EQ(GetHeroGrowRecords(11, eHeroGrowType::LEVEL).size(), 2u);
  EXPECT_TRUE(GetHeroGrowRecords(12, eHeroGrowType::COSTUME).empty());
}

TEST_F(ui_screens_collection_rules, PetLaddersAndOrder) {
  const auto rows = PetRowsOf(31);
  // 12 magic pets over a top of 10: both steps, and the count stays 12.
  auto ladder = PetLadder(rows, eNetGradeType::MAGIC, 12);
  EXPECT_EQ(ladder.reachedKeys, (std::vector<int64_t>{3, 4}));
  EXPECT_EQ(ladder.sums.At(eNetAbilityType::MSP_IN), 27);
  // The ratio is not capped: 12 of 10 gives 1.2.
  EXPECT_GT(Ratio(12, 10), 1.0f);
  ladder = PetLadder(rows, eNetGradeType::NORMAL, 4);
  // 4 pets pass NORMAL's first step but not its top at 5.
  EXPECT_EQ(ladder.reachedKeys, (std::vector<int64_t>{1}));
  // RARE has no steps in this collection, so no count can reach one.
  EXPECT_TRUE(PetLadder(rows, eNetGradeType::RARE, 50).reachedKeys.empty());

  // The fields are the pet's index, whether it is owned, its owned grade and its table grade. The
  // two owned keys have their grades crossed, so sorting by the wrong one would turn the order
  // round.
  const PetOrderKey ownedLow{5, true, eNetGradeType::NORMAL, eNetGradeType::EPIC};
  const PetOrderKey ownedHigh{9, true, eNetGradeType::RARE, eNetGradeType::NORMAL};
  const PetOrderKey freeHigh{2, false, eNetGradeType::NONE, eNetGradeType::MYTHIC};
  const PetOrderKey freeLow{1, false, eNetGradeType::NONE, eNetGradeType::MAGIC};
  EXPECT_LT(ComparePets(ownedHigh, ownedLow), 0);  // the owned grade, not the table's
  // Ownership is compared before grade: an owned NORMAL pet precedes a MYTHIC one that is not
  // owned.
  EXPECT_LT(ComparePets(ownedLow, freeHigh), 0);
  EXPECT_LT(ComparePets(freeHigh, freeLow), 0);
  // With ownership and grade equal, the lower index goes first.
  EXPECT_LT(ComparePets(PetOrderKey{3, false, {}, eNetGradeType::MAGIC}, PetOrderKey{4, false, {}, eNetGradeType::MAGIC}), 0);
}

}  // namespace
