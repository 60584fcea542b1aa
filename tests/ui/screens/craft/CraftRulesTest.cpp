// The craft screens' decisions in tables: possible crafts by materials,
// balance, limit and cap; open dates; limit periods of every kind, with the
// calendar's corners; the detail panel's texts and equipment choice; the
// list's order, scroll row and bookmarks; the limit counters' writers; the craft button's checks in
// order; the result rows.
#include <gtest/gtest.h>

#include <algorithm>

#include "messages/c2s/ItemCraft_records.h"
#include "state/DataManager.h"
#include "tables/gen/cCraftTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/craft/CraftRules.h"

namespace screentest {
namespace {

using namespace VORN;
using runtime::DateTime;
using runtime::DateTimeKind;

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

// Types() reports the first two as RESOURCE and the two swords as EQUIP. kSwordUnbound serves as
// the second index of a slot whose first index is kSword.
constexpr int64_t kA = 1001, kB = 1002, kSword = 2001, kSwordUnbound = 2002;

// An index outside the four above yields nullopt, which plays the part of an item without a table
// row; 4242 is used for that below.
ItemTypeOf Types() {
  return [](int64_t idx) -> std::optional<eItemType> {
    if (idx == kA || idx == kB) return eItemType::RESOURCE;
    if (idx == kSword || idx == kSwordUnbound) return eItemType::EQUIP;
    return std::nullopt;
  };
}

// One craft takes 3 of kA, 2 of kB and 100 of the currency. A slot is written as index, second
// index, reinStep, amount.
CraftRecipe TwoMaterials() {
  CraftRecipe r;
  r.craftIdx = 1;
  r.priceType = eNetCurrencyType::VIS;
  r.priceValue = 100;
  r.slots[0] = {kA, 0, 0, 3};
  r.slots[1] = {kB, 0, 0, 2};
  return r;
}

// The bag alone bounds the count at 2: 10 / 3 gives 3 for kA and 5 / 2 gives 2 for kB. At price
// 100 a balance of 250 also gives 2, 150 gives 1 and 50 gives 0. A limitCount of 0 means no limit.
// With a limit of 5, 4 used leaves 1 and 5 used leaves 0, while an empty used value counts as
// nothing used, so the materials' 2 stands.
TEST(screens_craft_rules, PossibleCraftsByBalanceLimitAndCap) {
  const HeldItem bag[] = {{kA, 1, 0, 10, false}, {kB, 2, 0, 5, false}};
  const MaterialIndex held(bag);
  struct Case {
    int64_t balance;
    int64_t limitCount;
    std::optional<int64_t> used;
    int64_t expected;
  } cases[] = {
      {250, 0, {}, 2}, {150, 0, {}, 1}, {50, 0, {}, 0},  // by balance
      {1000, 5, 4, 1}, {1000, 5, 5, 0}, {1000, 5, {}, 2},  // by limit
  };
  for (const auto& c : cases) {
    auto recipe = TwoMaterials();
    recipe.limitCount = c.limitCount;
    const CraftCountInputs in{&held, Types(), c.balance, c.used, 99};
    // The cap of 99 lies above each expected count, so the three uses must agree here.
    for (const auto use : {CraftCountUse::Sort, CraftCountUse::Row, CraftCountUse::Detail}) {
      EXPECT_EQ(PossibleCrafts(recipe, in, use), c.expected) << c.balance << " " << c.limitCount;
    }
  }
}

// Both stacks give 40 crafts (120 / 3 and 80 / 2) and the balance would pay for 10,000, so 40 is
// the true count and the cap of 10 cuts it for Row and Detail.
TEST(screens_craft_rules, CapAppliesToRowAndGaugeNotToTheSort) {
  const HeldItem bag[] = {{kA, 1, 0, 120, false}, {kB, 2, 0, 80, false}};
  const MaterialIndex held(bag);
  const CraftCountInputs in{&held, Types(), 1'000'000, std::nullopt, 10};
  EXPECT_EQ(PossibleCrafts(TwoMaterials(), in, CraftCountUse::Sort), 40);
  EXPECT_EQ(PossibleCrafts(TwoMaterials(), in, CraftCountUse::Row), 10);
  EXPECT_EQ(PossibleCrafts(TwoMaterials(), in, CraftCountUse::Detail), 10);
}

// Both stacks allow 10^9 crafts (3 * 10^9 / 3 and 2 * 10^9 / 2), and the largest int64 balance
// must not overflow on the way. The stack of kA does not fit a signed 32-bit integer, so the
// counting has to stay in 64 bits.
TEST(screens_craft_rules, AHugeStackAndBalanceCountAtOnce) {
  const HeldItem bag[] = {{kA, 1, 0, 3'000'000'000, false}, {kB, 2, 0, 2'000'000'000, false}};
  const MaterialIndex held(bag);
  auto recipe = TwoMaterials();
  recipe.priceValue = 3;
  const CraftCountInputs in{&held, Types(), std::numeric_limits<int64_t>::max(), std::nullopt, 10};
  EXPECT_EQ(PossibleCrafts(recipe, in, CraftCountUse::Sort), 1'000'000'000);
  CraftCountInputs poor = in;
  // 2,999,999,999 / 3 rounds down to 999,999,999, so now the balance decides instead of the
  // materials.
  poor.balance = 2'999'999'999;  // one short of 10^9 crafts
  EXPECT_EQ(PossibleCrafts(recipe, poor, CraftCountUse::Sort), 999'999'999);
}

TEST(screens_craft_rules, EquipmentCountsOnlyUnlockedAtTheStep) {
  CraftRecipe recipe;
  // Either index satisfies the slot, but the step must be exactly 3. Of the five entries below,
  // the first and the fourth pass, which makes the expected 2.
  recipe.slots[0] = {kSword, kSwordUnbound, 3, 1};
  const HeldItem bag[] = {
      {kSword, 1, 3, 1, false}, {kSword, 2, 2, 1, false},        // +2 does not count
      {kSword, 3, 3, 1, true},  {kSwordUnbound, 4, 3, 1, false},  // locked does not count
      {9999, 5, 3, 1, false},                                    // another index
  };
  const MaterialIndex held(bag);
  EXPECT_EQ(MaterialCount(recipe.slots[0], eItemType::EQUIP, held), 2);
  // Without a known item type the count is 0, although matching swords are held.
  EXPECT_EQ(MaterialCount(recipe.slots[0], std::nullopt, held), 0);
  // A stack counts only its first item, and not when that one is locked.
  const HeldItem stacks[] = {{kA, 1, 0, 7, true}, {kA, 2, 0, 5, false}};
  EXPECT_EQ(MaterialCount({kA, 0, 0, 1}, eItemType::RESOURCE, MaterialIndex(stacks)), 0);
}

// With no material to bound it, a recipe of empty slots could otherwise come out at the cap of 10.
// Both cases must give 0, and do so with a null material index.
TEST(screens_craft_rules, OnlyEmptySlotsOrAMissingItemRowGiveNothing) {
  const CraftCountInputs in{nullptr, Types(), 1000, std::nullopt, 10};
  EXPECT_EQ(PossibleCrafts(CraftRecipe{}, in, CraftCountUse::Detail), 0);
  CraftRecipe unknown;
  unknown.slots[0] = {4242, 0, 0, 1};
  EXPECT_EQ(PossibleCrafts(unknown, in, CraftCountUse::Row), 0);
}

TEST(screens_craft_rules, DatesAreInclusiveAndEmptyMeansAlwaysOpen) {
  const auto now = Utc(2026, 5, 1, 10);
  CraftRecipe r;
  EXPECT_TRUE(IsWithinDates(r, now));
  r.open = ParseCraftDate("2026-04-01 00:00:00", 1);
  r.close = ParseCraftDate("2026-05-01 10:00:00", 1);
  EXPECT_TRUE(IsWithinDates(r, now));
  // The close equals now, so one second later is already outside; the next check lies one second
  // before the opening.
  EXPECT_FALSE(IsWithinDates(r, now.AddSeconds(1)));
  EXPECT_FALSE(IsWithinDates(r, Utc(2026, 3, 31, 23, 59, 59)));
  EXPECT_EQ(ParseCraftDate("", 1), std::nullopt);
  EXPECT_EQ(ParseCraftDate("soon", 1), std::nullopt);  // logged, read as no date
}

// Month 13 makes the opening unreadable while the close of 1 January 2026 is valid. The recipe
// still counts as open in 2030, so one bad date drops the other one too.
TEST(screens_craft_rules, ATableRowWithABadDateIsAlwaysOpen) {
  tbl::cCraftTable_Record row;
  row.CRAFT_INDEX = 7;
  // Table columns count slots from 1 and the recipe's array from 0, so the _03 columns land in
  // slots[2].
  row.MATERIAL_INDEX_03_01 = kA;
  row.MATERIAL_INDEX_03_02 = kB;
  row.REIN_STEP_03 = 2;
  row.MATERIAL_VALUE_03 = 4;
  row.DATE_OPEN = Arvelin::RecordText("2026-13-40 99:00:00");
  row.DATE_CLOSE = Arvelin::RecordText("2026-01-01 00:00:00");
  const auto recipe = CraftRecipeFrom(row);
  EXPECT_EQ(recipe.slots[2].index2, kB);
  EXPECT_EQ(recipe.slots[2].reinStep, 2);
  EXPECT_EQ(recipe.slots[2].amount, 4);
  EXPECT_TRUE(IsWithinDates(recipe, Utc(2030, 1, 1)));
}

TEST(screens_craft_rules, ResetTimeOfEveryPeriod) {
  const auto set = Utc(2000, 1, 1, 5);  // only its time of day counts
  // MinValue stands for a counter with no stored end.
  const auto notSet = DateTime::MinValue();
  struct Case {
    const char* name;
    eCraftLimitResetType type;
    // The meaning depends on the type: days to add for DAY, day of the month for MONTH, hours to
    // add for TIME.
    int32_t value;
    DateTime now;
    // A later stored end wins for DAY, as in the row that keeps 9 March over 5 March, while WEEK
    // disregards it.
    DateTime stored;
    DateTime expected;
  } cases[] = {
      {"day before reset", eCraftLimitResetType::DAY, 1, Utc(2026, 3, 4, 3), notSet, Utc(2026, 3, 4, 5)},
      {"day after reset", eCraftLimitResetType::DAY, 1, Utc(2026, 3, 4, 6), notSet, Utc(2026, 3, 5, 5)},
      {"day stored ahead", eCraftLimitResetType::DAY, 1, Utc(2026, 3, 4, 6), Utc(2026, 3, 9), Utc(2026, 3, 9)},
      {"week wednesday", eCraftLimitResetType::WEEK, 1, Utc(2026, 3, 4, 12), notSet, Utc(2026, 3, 8, 5)},
      {"week sunday early", eCraftLimitResetType::WEEK, 1, Utc(2026, 3, 8, 4), notSet, Utc(2026, 3, 8, 5)},
      {"week sunday late", eCraftLimitResetType::WEEK, 1, Utc(2026, 3, 8, 5, 30), notSet, Utc(2026, 3, 15, 5)},
      {"week ignores stored", eCraftLimitResetType::WEEK, 1, Utc(2026, 3, 4, 12), Utc(2027, 1, 1), Utc(2026, 3, 8, 5)},
      {"month after the day", eCraftLimitResetType::MONTH, 15, Utc(2026, 3, 20), notSet, Utc(2026, 4, 15, 5)},
      {"month before the day", eCraftLimitResetType::MONTH, 15, Utc(2026, 3, 10), notSet, Utc(2026, 3, 15, 5)},
      {"month 31 in april", eCraftLimitResetType::MONTH, 31, Utc(2026, 4, 10), notSet, Utc(2026, 4, 30, 5)},
      {"month 31 into april", eCraftLimitResetType::MONTH, 31, Utc(2026, 3, 31, 6), notSet, Utc(2026, 4, 30, 5)},
      {"year in june", eCraftLimitResetType::YEAR, 1, Utc(2026, 6, 1), notSet, Utc(2027, 1, 1, 5)},
      {"time", eCraftLimitResetType::TIME, 4, Utc(2026, 3, 4, 10, 20), notSet, Utc(2026, 3, 4, 14)},
      {"no period", eCraftLimitResetType::ACCOUNT, 1, Utc(2026, 3, 4), notSet, DateTime::MaxValue()},
      {"past the calendar", eCraftLimitResetType::DAY, 1, Utc(9999, 12, 31, 6), notSet, DateTime::MaxValue()},
      {"stored max", eCraftLimitResetType::YEAR, 1, Utc(2026, 6, 1), DateTime::MaxValue(), DateTime::MaxValue()},
  };
  // WEEK ends on Sunday at the reset time: Wednesday 4 March 2026 leads to the 8th, and Sunday the
  // 8th at 5:30 to the 15th. MONTH shortens day 31 to 30 in April. TIME drops the minutes, so
  // 10:20 plus 4 hours gives 14:00. A type without a period, or a date beyond year 9999, yields
  // MaxValue.
  for (const auto& c : cases) {
    EXPECT_EQ(ResetTime(c.type, c.value, c.now, c.stored, set), c.expected) << c.name;
  }
  // 365 days after 29 February.
  const auto leap = Utc(2028, 2, 29, 6);
  // 06:00 is past the day's 05:00 reset, so the full 365 days are added to that reset.
  EXPECT_EQ(ResetTime(eCraftLimitResetType::DAY, 365, leap, notSet, set), Utc(2029, 2, 28, 5));
}

// The client's copy of the limit counters, filled through the sign-in reply
// and changed by the craft screens' three writers.
class CraftLimitCounters : public ScreenBed {
 protected:
  // Goes through the same reply handler as a real sign-in, so the counters start in the form the
  // handler gives them.
  void SignIn(std::initializer_list<std::tuple<int64_t, int64_t, DateTime>> rows) {
    NetPacket::C2S::sNetRecv_CraftLimitInfoT reply;
    for (const auto& [idx, count, reset] : rows) {
      auto e = std::make_shared<NetPacket::sNetCraftlimitInfoT>();
      e->CraftIdx = idx;
      e->CraftCount = count;
      // 0 in the reply means that no end is set; MinValue must not be sent as a converted date.
      e->ResetTime = reset == DateTime::MinValue() ? 0 : reset.ToUnixSeconds();
      reply.CraftLimitInfo.push_back(e);
    }
    dm->SetupRecvPkt_CraftLimitInfo(reply);
  }
  // A count of -1 marks an index with no counter, which keeps it apart from a counter restarted at
  // 0.
  std::pair<int64_t, DateTime> Counter(int64_t idx) const {
    const auto* d = dm->CraftLimitItemDatas().Find(idx);
    return d ? std::pair{d->_craftCount, d->_resetTime} : std::pair{int64_t{-1}, DateTime::MinValue()};
  }
};

// Counter 1 ended at 05:00, seven hours before now. It falls to 0 and its end is cleared, because
// this writer is given no new one.
TEST_F(CraftLimitCounters, TheSortRestartsEndedPeriodsOnly) {
  const auto now = Utc(2026, 3, 4, 12);
  SignIn({{1, 5, Utc(2026, 3, 4, 5)}, {2, 5, Utc(2026, 3, 5, 5)}, {3, 5, DateTime::MinValue()}});
  dm->RestartExpiredCraftLimits(now);
  EXPECT_EQ(Counter(1), (std::pair{int64_t{0}, DateTime::MinValue()}));
  EXPECT_EQ(Counter(2).first, 5);
  EXPECT_EQ(Counter(3).first, 5);  // not set: never ends
}

TEST_F(CraftLimitCounters, SelectionRestartsAnEndedPeriodWithAFreshEnd) {
  const auto now = Utc(2026, 3, 4, 12);
  const auto next = Utc(2026, 3, 5, 5);
  SignIn({{1, 5, Utc(2026, 3, 4, 5)}, {2, 4, Utc(2026, 3, 5, 5)}});
  dm->RestartCraftLimitIfExpired(1, now, next);
  // This period is still running, so the end of 2030 passed here must be ignored.
  dm->RestartCraftLimitIfExpired(2, now, Utc(2030, 1, 1));
  // No counter exists for 9, and selecting a recipe must not create one.
  dm->RestartCraftLimitIfExpired(9, now, next);
  EXPECT_EQ(Counter(1), (std::pair{int64_t{0}, next}));
  EXPECT_EQ(Counter(2), (std::pair{int64_t{4}, Utc(2026, 3, 5, 5)}));
  EXPECT_EQ(Counter(9).first, -1);
}

// Counter 1 is still running and grows from 2 to 5. Counter 2 has ended, so its old 4 is dropped
// and it holds just the 3 new crafts, not 7. Counter 3 does not exist yet and is created with 3
// and the given end.
TEST_F(CraftLimitCounters, CraftsAddRestartOrStartACounter) {
  const auto now = Utc(2026, 3, 4, 12);
  const auto next = Utc(2026, 3, 5, 5);
  SignIn({{1, 2, Utc(2026, 3, 5, 5)}, {2, 4, Utc(2026, 3, 4, 5)}});
  dm->RecordCrafts(1, 3, now, next);
  dm->RecordCrafts(2, 3, now, next);
  dm->RecordCrafts(3, 3, now, next);
  EXPECT_EQ(Counter(1).first, 5);
  EXPECT_EQ(Counter(2).first, 3);
  EXPECT_EQ(Counter(3), (std::pair{int64_t{3}, next}));
}

// Rates are parts per million, so dividing by 10,000 gives percent: 125000 becomes 12.5, with
// trailing zeros dropped, and 3 becomes 0.0003. The text runs from Great down to Fail, the reverse
// of the rows. Equal minimum and maximum print as one number.
TEST(screens_craft_rules, DetailTexts) {
  const std::array<std::string, 3> names{"Fail", "Success", "Great"};
  const CraftResultRow rows[] = {{eCraftResultType::FAIL, 3, 9, 1, 1},
                                 {eCraftResultType::SUCCESS, 333333, 7, 1, 3},
                                 {eCraftResultType::GREAT, 125000, 8, 2, 2}};
  EXPECT_EQ(OddsText(rows, names), "Great : 12.5%\nSuccess : 33.3333%\nFail : 0.0003%\n");
  EXPECT_EQ(ResultCountText(rows[1], false), "1 ~ 3");
  EXPECT_EQ(ResultCountText(rows[2], false), "2");
  EXPECT_EQ(ResultCountText(rows[1], true), "");
}

// Slot 2 is empty, so the filled slots 3 and 6 are not shown and the result is 2.
TEST(screens_craft_rules, MaterialRowsStopAtTheFirstEmptySlot) {
  CraftRecipe r;
  r.slots[0] = {kA, 0, 0, 1};
  r.slots[1] = {kB, 0, 0, 1};
  r.slots[3] = {kA, 0, 0, 1};
  r.slots[6] = {kB, 0, 0, 1};
  EXPECT_EQ(ShownMaterialRows(r), 2);
}

// The return value counts the swords at step 5, which is 3, while the selection takes just the
// needed 2 in bag order. Sword 14 is at step 4 and takes no part.
TEST(screens_craft_rules, EquipmentChoiceKeepsTheNeededNumber) {
  const HeldItem swords[] = {{kSword, 11, 5, 1, false}, {kSword, 12, 5, 1, false}, {kSword, 13, 5, 1, false},
                             {kSword, 14, 4, 1, false}};
  // Carried from one call to the next: the second call starts from the swords 11 and 12 chosen by
  // the first.
  std::vector<uint64_t> selected;
  EXPECT_EQ(ChooseEquipment(swords, 5, 2, selected), 3);
  EXPECT_EQ(selected, (std::vector<uint64_t>{11, 12}));
  // A lower need drops the surplus only once it has been seen again.
  ChooseEquipment(swords, 5, 1, selected);
  EXPECT_EQ(selected.size(), 1u);
}

TEST(screens_craft_rules, ListOrder) {
  std::vector<CraftSortKey> keys = {
      {1, 0, 5, false, 0, 10}, {2, 3, 1, false, 0, 30}, {3, 3, 4, true, 50, 20},
      {4, 3, 4, true, 90, 40}, {5, 3, 4, false, 0, 5},  {6, 3, 4, false, 0, 5},
  };
  // Recipe 1 goes last despite grade 5, as its craftable count is 0, and recipe 2 precedes it with
  // grade 1. Between 4 and 3 the ability decides, 90 over 50, although 4 has the higher item
  // number. 5 and 6 are equal in all but craftIdx, so the sort must be stable.
  SortCraftKeys(keys);
  std::vector<int64_t> order;
  for (const auto& k : keys) order.push_back(k.craftIdx);
  // Craftable first, grade down, ability down, item up; ties keep their order.
  EXPECT_EQ(order, (std::vector<int64_t>{5, 6, 4, 3, 2, 1}));
}

TEST(screens_craft_rules, ScrollStartRow) {
  struct Case {
    int32_t p, n, v, expected;
  } cases[] = {{17, 20, 6, 13}, {2, 4, 6, 0}, {5, 20, 6, 5}, {19, 20, 6, 15}};
  // 5 + 6 stays within 20, so the start is 5 itself. 17 + 6 and 19 + 6 pass 20, and the start
  // moves back by 4, to 13 and 15. A list of 4 in a view of 6 starts at 0, not at a negative row.
  for (const auto& c : cases) EXPECT_EQ(ScrollStartRow(c.p, c.n, c.v), c.expected) << c.p << "/" << c.n;
  // 600 / (90 + 10) gives 6. A view too low for one row, or a row height and gap of 0, falls back
  // to 9, which also avoids a division by zero.
  EXPECT_EQ(RowsPerView(600.0f, 90.0f, 10.0f), 6);
  EXPECT_EQ(RowsPerView(50.0f, 90.0f, 10.0f), 9);
  EXPECT_EQ(RowsPerView(600.0f, 0.0f, 0.0f), 9);
}

TEST(screens_craft_rules, BookmarksCapDiffAndSaveText) {
  std::vector<int64_t> marks{3, 7};
  const std::vector<int64_t> before = marks;
  EXPECT_TRUE(AddBookmark(marks, 12, 3));
  EXPECT_FALSE(AddBookmark(marks, 15, 3));
  // The list is full at 3 by now, so a mark already present must be recognised before the cap
  // refuses it.
  EXPECT_TRUE(AddBookmark(marks, 7, 3));  // already there
  EXPECT_EQ(BookmarkSaveText(marks), "3,7,12");
  RemoveBookmark(marks, 12);
  EXPECT_FALSE(BookmarksChanged(before, marks));
  const std::vector<int64_t> swapped{3, 8};
  // Both lists hold two marks, so comparing lengths alone would miss this change.
  EXPECT_TRUE(BookmarksChanged(before, swapped));
  // A repeated mark is written once.
  EXPECT_EQ(BookmarkSaveText(std::vector<int64_t>{3, 3, 7}), "3,7");
  EXPECT_EQ(BookmarkSaveText({}), "");
}

TEST(screens_craft_rules, CraftChecksInOrder) {
  // A state that passes every check; each case below copies it and spoils just the fields it is
  // about.
  CraftCheck ok;
  ok.hasResultRow = ok.hasItemRow = ok.hasCraftRow = true;
  ok.maxStack = 99;
  ok.bagCapacity = 100;
  ok.gaugeInteractable = true;
  ok.gaugeValue = 1;
  ok.withinDates = true;
  EXPECT_EQ(CheckCraft(ok), CraftRefusal::None);

  // Stack and bag are both full, 99 of 99 and 100 of 100, and the stack is reported first.
  auto fullBoth = ok;
  fullBoth.firstStack = 99;
  fullBoth.equipCount = 100;
  EXPECT_EQ(CheckCraft(fullBoth), CraftRefusal::FullStack);
  auto unlimitedStack = fullBoth;
  // With a maxStack of 1 the stack check no longer applies, even at a firstStack of 99, and the
  // full bag is what refuses.
  unlimitedStack.maxStack = 1;
  EXPECT_EQ(CheckCraft(unlimitedStack), CraftRefusal::FullInven);

  // The gauge and the dates both fail, and the missing material takes precedence.
  auto lack = ok;
  lack.gaugeInteractable = false;
  lack.withinDates = false;
  EXPECT_EQ(CheckCraft(lack), CraftRefusal::MaterialLack);
  EXPECT_EQ(RefusalKey(CheckCraft(lack)), "ERRMSG_CRAFT_MATERIAL_LACK");

  auto limit = ok;
  limit.limitCount = 5;
  limit.limitUsed = 5;
  EXPECT_EQ(CheckCraft(limit), CraftRefusal::CountLack);

  auto ended = ok;
  ended.withinDates = false;
  EXPECT_EQ(RefusalKey(CheckCraft(ended)), "ERRMSG_CRAFT_END_DATE");
}

TEST(screens_craft_rules, SpreadAmountsAreForShowOnly) {
  // Lowest draws: every row in range, yet they total 10 where the reply
  // says 12. The popup's totals come from the reply, never from the rows.
  const auto low = [](float lo, float) { return lo; };
  std::vector<CraftRow> rows;
  SpreadAmounts(eCraftResultType::SUCCESS, 5, 12, 2, 3, low, rows);
  ASSERT_EQ(rows.size(), 5u);
  int64_t sum = 0;
  for (const auto& r : rows) {
    EXPECT_EQ(r.type, eCraftResultType::SUCCESS);
    EXPECT_EQ(r.amount, 2);
    sum += r.amount;
  }
  EXPECT_EQ(sum, 10);

  // The draw's upper end is included, so a row can show max + 1.
  const auto top = [](float, float hi) { return hi; };
  rows.clear();
  SpreadAmounts(eCraftResultType::GREAT, 5, 12, 2, 3, top, rows);
  ASSERT_EQ(rows.size(), 5u);
  // The first row takes 3 + 1 = 4 of the 12. The 8 left are just the minimum of 2 for each of the
  // other four rows, so the second row can draw no more than 2.
  EXPECT_EQ(rows[0].amount, 4);
  EXPECT_EQ(rows[1].amount, 2);
}

TEST(screens_craft_rules, RewardRowsOnePerCraftBoundedByTheAsk) {
  const auto range = [](eCraftResultType t) {
    return t == eCraftResultType::FAIL ? std::pair<int64_t, int64_t>{1, 1} : std::pair<int64_t, int64_t>{1, 2};
  };
  const auto low = [](float lo, float) { return lo; };
  // Each entry starts with the result type and its number of crafts: 1 great, 7 success and 2 fail
  // add up to the ask of 10. The entry of type 0 adds neither rows nor totals.
  const CraftOutcome reply[] = {{3, 1, 1}, {2, 7, 9}, {0, 5, 5}, {1, 2, 2}};
  const auto built = BuildRewardRows(reply, 10, range, low);
  EXPECT_EQ(built.rows.size(), 10u);
  EXPECT_EQ(built.great, 1);
  EXPECT_EQ(built.success, 7);
  EXPECT_EQ(built.fail, 2);
  EXPECT_EQ(std::count_if(built.rows.begin(), built.rows.end(),
                          [](const CraftRow& r) { return r.type == eCraftResultType::FAIL; }),
            2);

  // A reply claiming a billion crafts for an ask of 3 shows 3 rows.
  const CraftOutcome wild[] = {{2, 1'000'000'000, 1'000'000'000}};
  const auto bounded = BuildRewardRows(wild, 3, range, low);
  EXPECT_EQ(bounded.rows.size(), 3u);
  // The bound applies to the rows alone; the total still repeats the reply's number.
  EXPECT_EQ(bounded.success, 1'000'000'000);
}

}  // namespace
}  // namespace screentest
