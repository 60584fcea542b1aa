// The expedition screens' rules: prices, gauges, time texts, market rates,
// the dispatch checks and the orders the cards and hero lists follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "messages/common/ContentRecords_records.h"
#include "messages/common/ExpeditionRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "runtime/DateTime.h"
#include "runtime/TimeSpan.h"
#include "state/models/cExpeditionData.h"
#include "ui/screens/expedition/ExpeditionRules.h"

namespace {

using namespace VORN;
using namespace VORN::expedition;

// Hours may exceed 23; they run over into days, which the texts below rely on.
runtime::TimeSpan Hms(int h, int m, int s) { return runtime::TimeSpan::FromSeconds(h * 3600.0 + m * 60.0 + s); }

// Hours and minutes are written only when they are not zero, seconds always. So "1:30" is one hour
// and thirty seconds, not an hour and a half, and a zero span keeps a lone colon before its 0.
// Whole days are dropped: 25:3:7 reads 1:3:7.
TEST(screens_expedition, RemainTimeLeavesPartsUnpaddedAndDaysOut) {
  struct Case {
    runtime::TimeSpan left;
    const char* text;
  };
  const Case cases[] = {
      {Hms(1, 5, 3), "1:5:3"}, {Hms(1, 0, 30), "1:30"}, {Hms(0, 5, 0), "5:0"},
      {Hms(0, 0, 45), "45"},   {Hms(0, 0, 0), ":0"},    {Hms(25, 3, 7), "1:3:7"},
      {Hms(2, 0, 0), "2:0"},
  };
  for (const auto& c : cases) EXPECT_EQ(RemainTimeText(c.left), c.text) << c.text;
}

// Takes milliseconds and, unlike RemainTimeText, always writes three padded parts. Whole days drop
// out here too.
TEST(screens_expedition, DurationIsATimeOfDay) {
  EXPECT_EQ(DurationText(90'000'000), "01:00:00");  // 25 h
  EXPECT_EQ(DurationText(600'000), "00:10:00");
  EXPECT_EQ(DurationText(3'723'999), "01:02:03");  // milliseconds truncate
}

// The time left is in seconds and the unit in milliseconds. 601 s over a 600 s unit is a little
// more than one, so two units are charged: 2 * 10 = 20. With the one-second minimum, 3.5 s makes
// four units and costs 40. No time left costs nothing.
TEST(screens_expedition, InstantCompletionChargesEveryStartedUnit) {
  struct Case {
    double left;
    int64_t unitMs;
    int64_t cost;
    int64_t price;
  };
  const Case cases[] = {
      {601, 600'000, 10, 20}, {600, 600'000, 10, 10}, {1, 600'000, 10, 10}, {0, 600'000, 10, 0},
      // A unit below a second counts as one second, never an endless quotient.
      {3.5, 999, 10, 40},     {3.5, 0, 10, 40},
  };
  for (const auto& c : cases) EXPECT_EQ(ImmediateCost(c.left, c.unitMs, c.cost), c.price) << c.left << " s, unit " << c.unitMs;
  // The quotient is rounded to single precision before the ceiling:
  // 600.00001 / 600 is 1 in float, so one unit, where double gives two.
  EXPECT_EQ(ImmediateUnits(600.00001, 600'000), 1);
}

TEST(screens_expedition, TheCrewPopupRoundsTheGaugeAndTheDetailsDivide) {
  // The select gauge rounds halves to the even number: 2.5 gives 2, while 3.5 gives 4 and 1.5
  // gives 2. The detail gauge cuts the fraction off, so the two differ at 35'000 but agree at
  // 25'000.
  EXPECT_EQ(SelectGaugeValue(25'000), 2);
  EXPECT_EQ(DetailGaugeValue(25'000), 2);
  EXPECT_EQ(SelectGaugeValue(35'000), 4);
  EXPECT_EQ(DetailGaugeValue(35'000), 3);
  EXPECT_EQ(SelectGaugeValue(15'000), 2);
  EXPECT_EQ(Contribution(1'999, 1'000), 1);
  // Division truncates towards zero, so -1.999 becomes -1 and not -2.
  EXPECT_EQ(Contribution(-1'999, 1'000), -1);
  EXPECT_EQ(Contribution(5'000, 0), 0);
  // The true quotient does not fit in int64_t, and dividing directly would be undefined behaviour
  // in C++. The expected result is the dividend unchanged, just as a zero divisor above gives 0.
  EXPECT_EQ(Contribution(INT64_MIN, -1), INT64_MIN);
}

TEST(screens_expedition, GainAndLossFollowTheirFormulasInSinglePrecision) {
  EXPECT_EQ(GainValue(3, 0.0f), 33);   // (1*10+1)*3
  EXPECT_EQ(GainValue(2, 1.0f), 42);   // (2*10+1)*2
  EXPECT_EQ(LossValue(2, 1.0f), 60);   // (2+1)*2*10
  EXPECT_EQ(LossValue(0, 0.5f), 0);
  // Both are floats so that std::pow takes its float overload and the expected value is worked out
  // in single precision. The root of 3 is about 1.732, so (17.32 + 1) * 3 is about 54.96, and the
  // floor is 54.
  const float g = 3.0f, x = 0.5f;
  EXPECT_EQ(GainValue(3, x), static_cast<int64_t>(std::floor((std::pow(g, x) * 10.0f + 1.0f) * g)));
}

TEST(screens_expedition, MarketRateAndTrendAgainstTheReferencePrice) {
  // minValue and maxValue give the reference price as their midpoint: 80 and 120 make 100, so a
  // price of 90 is a rate of 90. Fractions are cut, as 1 against 3 shows with 33.
  struct Case {
    int64_t price, minValue, maxValue;
    int32_t rate;
    const char* mark;
  };
  const Case cases[] = {
      {90, 80, 120, 90, "\u25BC"},    // r = D
      {91, 80, 120, 91, "-"},
      {109, 80, 120, 109, "-"},
      {110, 80, 120, 110, "\u25B2"},  // r = U
      {250, 100, 100, 250, "\u25B2"},
      {29, 100, 100, 29, "\u25BC"},   // float: 0.29f * 100 is 29; double gives 28
      {1, 3, 3, 33, "\u25BC"},
      {100, 0, 0, 0, "-"},            // no reference: 0 with the flat mark
      {100, -1, 1, 0, "-"},
  };
  for (const auto& c : cases) {
    // 90 and 110 are the trend limits, and both belong to the trend: 90 already falls and 110
    // already rises, while 91 to 109 stay flat.
    const auto r = MarketRate(c.price, ReferencePrice(c.minValue, c.maxValue), 90, 110);
    EXPECT_EQ(r.rate, c.rate) << c.price << " of " << c.minValue << ".." << c.maxValue;
    EXPECT_EQ(std::string(TrendMark(r.trend)), std::string(c.mark)) << c.price;
  }
  // The midpoint also truncates towards zero: 3.5 becomes 3 and -3.5 becomes -3.
  EXPECT_EQ(ReferencePrice(3, 4), 3);
  EXPECT_EQ(ReferencePrice(-3, -4), -3);
}

TEST(screens_expedition, MarketListsHeldItemsThenRateThenIndex) {
  // Each line is held, rate, market index. Being held outweighs any rate, so the held good at 80
  // still comes before the unheld ones at 200. Equal rates put the higher index first: 7 before 3,
  // 9 before 1.
  std::vector<sMarketLine> lines = {{false, 200, 1}, {true, 80, 2}, {true, 120, 3}, {true, 120, 7}, {false, 200, 9}};
  std::stable_sort(lines.begin(), lines.end(), MarketBefore);
  std::vector<int64_t> order;
  for (const auto& l : lines) order.push_back(l.marketIndex);
  EXPECT_EQ(order, (std::vector<int64_t>{7, 3, 2, 9, 1}));
}

TEST(screens_expedition, TheResetIsTodaysUntilItPassesThenTomorrows) {
  // The parsed time is marked as UTC, so inputs and expected values are of the same kind.
  const auto at = [](const char* t) {
    return runtime::DateTime::SpecifyKind(runtime::DateTime::ParseExact(t), runtime::DateTimeKind::Utc);
  };
  EXPECT_EQ(NextReset(at("2026-12-31 01:00:00"), "05:00:00"), at("2026-12-31 05:00:00"));
  // The reset instant itself already counts as passed, so exactly 05:00 gives the next day, here
  // across the turn of the year.
  EXPECT_EQ(NextReset(at("2026-12-31 05:00:00"), "05:00:00"), at("2027-01-01 05:00:00"));
  EXPECT_EQ(NextReset(at("2026-12-31 23:59:59"), "05:00:00"), at("2027-01-01 05:00:00"));
  // A reset time that cannot be parsed gives no result rather than a default hour.
  EXPECT_EQ(NextReset(at("2026-12-31 01:00:00"), "5 o'clock"), std::nullopt);
}

TEST(screens_expedition, UpperFirstCharNamesTheIconSprites) {
  // Each part between underscores gets a capital first letter and the rest in lower case. A part
  // that starts with a digit keeps it, so 2ND becomes 2nd.
  EXPECT_EQ(UpperFirstChar("TREASURE_HUNTER"), "Treasure_Hunter");
  EXPECT_EQ(UpperFirstChar("FIGHTER"), "Fighter");
  EXPECT_EQ(UpperFirstChar("IMMIGRANTS_2ND"), "Immigrants_2nd");
  // Empty parts survive: the double and the trailing underscore stay where they were.
  EXPECT_EQ(UpperFirstChar("a__b_"), "A__B_");
  EXPECT_EQ(UpperFirstChar(""), std::nullopt);
}

// The first case would fail on several counts and must report only the first. The last two numbers
// are the names needed and the names covered: 1 of 2 is refused, 3 of 2 passes, and 0 of 0 passes
// because nothing is asked for. No refusal means the ship may leave.
TEST(screens_expedition, DispatchChecksInOrder) {
  struct Case {
    sDispatchCheck check;
    std::optional<std::string_view> refusal;
  };
  const Case cases[] = {
      {{0, 1, 0, 2, 0}, "ERRMSG_EXPEDITION_NONE_ORG_CHA"},
      {{1, 1, 0, 2, 0}, "ERRMSG_EXPEDITION_COMPLETE_SLOT_NOT"},
      {{1, 1, 1, 2, 1}, "ERRMSG_EXPEDITION_NOT_COMPULSORY_CONDITION"},
      {{1, 1, 1, 2, 3}, std::nullopt},  // a name counted twice still covers
      {{1, 1, 1, 0, 0}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DispatchRefusal(c.check), c.refusal);
}

TEST(screens_expedition, HeroListsOrderAsTheScreensShowThem) {
  // Entries with the first flag set lead. Among those, the second flag moves a hero back, so 8
  // follows 3 and 5. The higher character index breaks ties.
  std::vector<sConditionHero> found = {{false, false, 9}, {true, true, 8}, {true, false, 3}, {true, false, 5}};
  std::stable_sort(found.begin(), found.end(), ConditionHeroBefore);
  std::vector<int64_t> byIndex;
  for (const auto& h : found) byIndex.push_back(h.characterIndex);
  EXPECT_EQ(byIndex, (std::vector<int64_t>{5, 3, 8, 9}));

  // Here the first flag sends a hero to the end, even with the highest third value, 900. The
  // second flag then moves one to the front, so 3 leads with only 100. After that the higher third
  // value wins, and then the higher index: 4 before 2 at 500.
  std::vector<sOwnedHero> owned = {{true, true, 900, 1}, {false, false, 500, 2}, {false, true, 100, 3},
                                   {false, false, 500, 4}, {false, false, 700, 5}};
  std::stable_sort(owned.begin(), owned.end(), OwnedHeroBefore);
  byIndex.clear();
  for (const auto& h : owned) byIndex.push_back(h.characterIndex);
  EXPECT_EQ(byIndex, (std::vector<int64_t>{3, 5, 4, 2, 1}));
}

// The crew popup's count of covered condition names, hero by hero on one list.
TEST(screens_expedition, ConditionNamesAreCoveredOncePerPositionAndPerMatchingColumn) {
  const std::vector<std::string> names = {"FIGHTER", "MALE"};
  // Holds positions in names, not the names themselves, and is carried from one hero to the next.
  // Its size is the covered count the dispatch check uses.
  std::vector<size_t> covered;
  // job, gender, four keywords
  EXPECT_TRUE(CoverConditionNames(names, {"WIZARD", "MALE", "NONE", "NONE", "NONE", "NONE"}, covered));
  EXPECT_EQ(covered, (std::vector<size_t>{1}));
  // The same hero again adds nothing, because position 1 is already covered, and the return value
  // says so.
  EXPECT_FALSE(CoverConditionNames(names, {"WIZARD", "MALE", "NONE", "NONE", "NONE", "NONE"}, covered));
  EXPECT_TRUE(CoverConditionNames(names, {"FIGHTER", "FEMALE", "NONE", "NONE", "NONE", "NONE"}, covered));
  // Positions stand in the order they were covered, not in the order of names.
  EXPECT_EQ(covered, (std::vector<size_t>{1, 0}));

  // A name in two columns counts twice: one MAGIC hero meets two names' worth.
  std::vector<size_t> magic;
  EXPECT_TRUE(CoverConditionNames({"MAGIC", "FEMALE"}, {"MAGIC", "MALE", "NONE", "MAGIC", "NONE", "NONE"}, magic));
  // Only positions covered by earlier calls are skipped. Within one call each matching column adds
  // the position again, so FEMALE stays unmet and the size still reaches 2.
  EXPECT_EQ(magic, (std::vector<size_t>{0, 0}));
  EXPECT_EQ(DispatchRefusal({1, 1, 1, 2, static_cast<int32_t>(magic.size())}), std::nullopt);
}

TEST(screens_expedition, RewardsAddUpPerItemInFirstOrderAndAnEmptyResultFails) {
  // Builds one finished dispatch with its reward lines. Result keeps its default unless the test
  // sets it.
  auto result = [](std::vector<std::pair<int64_t, int64_t>> lines) {
    auto r = std::make_shared<NetPacket::sNetExpeditionCompleteT>();
    for (auto [idx, cnt] : lines) {
      auto l = std::make_shared<NetPacket::sNetItemIdxCntT>();
      l->ItemIdx = idx;
      l->ItemCnt = cnt;
      r->Rewards.push_back(l);
    }
    return r;
  };
  const auto totals = RewardTotals({result({{7, 2}, {3, 1}}), result({{3, 4}, {9, 1}, {7, 1}})});
  // Item 7 adds up to 2 + 1 and item 3 to 1 + 4. Each keeps the place where it was first seen.
  EXPECT_EQ(totals, (std::vector<std::pair<int64_t, int32_t>>{{7, 3}, {3, 5}, {9, 1}}));

  EXPECT_EQ(CompletionResult({}), eNetResultType::FAIL);
  auto refused = result({});
  refused->Result = eNetResultType::NOT_EXPEDITION_INFO;
  EXPECT_EQ(CompletionResult({refused, result({})}), eNetResultType::NOT_EXPEDITION_INFO);
}

// Dispatches as the server reports them (the model's push path builds them the same way).
std::shared_ptr<cExpeditionData::cDispatchData> Reported(int8_t slot, int64_t idx, int64_t endUnix) {
  NetPacket::sNetExpeditionDispatchT d;
  d.Slot = slot;
  d.EndTime = endUnix;
  d.ExpeditionInfo = std::make_shared<NetPacket::sNetExpeditionKeyT>();
  // Both nested keys start as pointers, so each must be created before its fields are written.
  d.ExpeditionInfo->TableKey = std::make_shared<NetPacket::sNetTableKeyT>();
  d.ExpeditionInfo->TableKey->GroupIdx = idx;
  d.ExpeditionInfo->TableKey->GroupKey = 1;
  return std::make_shared<cExpeditionData::cDispatchData>(d);
}

std::shared_ptr<NetPacket::sNetExpeditionKeyT> Listed(int64_t idx) {
  auto k = std::make_shared<NetPacket::sNetExpeditionKeyT>();
  k->TableKey = std::make_shared<NetPacket::sNetTableKeyT>();
  k->TableKey->GroupIdx = idx;
  k->TableKey->GroupKey = 1;
  k->ConditionKey = std::make_shared<NetPacket::sNetTableKeyT>();
  k->ConditionKey->GroupIdx = 40;
  // The condition's key repeats idx, so a test can tell from a card's conditionKey which listed
  // expedition it came from.
  k->ConditionKey->GroupKey = idx;
  return k;
}

TEST(screens_expedition, CardsAndCompletedSlotsFollowTheDispatchMapsSlotReuse) {
  // With the clock at 1'000'000 s, the ends at 999'000, 999'500 and 999'900 have passed and the
  // one at 2'000'000 lies ahead.
  runtime::SetUtcClock([] { return runtime::DateTime::FromUnixSeconds(int64_t{1'000'000}).Ticks(); });
  cExpeditionData model;
  StoreDispatch(model, 0, Reported(0, 100, 999'000));
  StoreDispatch(model, 1, Reported(1, 101, 2'000'000));
  StoreDispatch(model, 2, Reported(2, 102, 999'500));
  model.DispatchShipDatas().Remove(1);
  // The freed entry is reused: slot 5 walks where slot 1 stood.
  StoreDispatch(model, 5, Reported(5, 105, 999'900));

  // Listed expeditions come first, in list order, and 102 appears once although it is also
  // dispatched. Dispatches that are not listed follow in the map's order, 100 and then 105.
  const auto ships = BuildShipList({Listed(102), Listed(200)}, model.DispatchShipDatas());
  std::vector<int64_t> cards;
  for (const auto& s : ships) cards.push_back(s.expeditionIdx);
  EXPECT_EQ(cards, (std::vector<int64_t>{102, 200, 100, 105}));
  EXPECT_EQ(ships[0].conditionKey, 102);

  EXPECT_EQ(CompletedSlots(model.DispatchShipDatas(), 1'000'000.0), (std::vector<int8_t>{0, 5, 2}));
  // A ship whose end lies ahead but has no timer counts as home too.
  model.DispatchShipDatas().At(0)->ClearData();
  // 998'000 is before every end time, so slots 5 and 2 are still out. Slot 0 counts only because
  // its timer was cleared.
  EXPECT_EQ(CompletedSlots(model.DispatchShipDatas(), 998'000.0), (std::vector<int8_t>{0}));
  // The clock is shared by the whole process, so it is put back for the tests that run afterwards.
  runtime::ResetUtcClock();
}

TEST(screens_expedition, ADuplicateSlotReplacesTheEntryInPlace) {
  runtime::SetUtcClock([] { return runtime::DateTime::FromUnixSeconds(int64_t{1'000'000}).Ticks(); });
  cExpeditionData model;
  StoreDispatch(model, 3, Reported(3, 100, 1'000'100));
  StoreDispatch(model, 4, Reported(4, 101, 1'000'100));
  // This handle keeps the old dispatch alive after slot 3 is overwritten, so its timer can still
  // be examined.
  auto first = model.DispatchShipDatas().At(3);
  StoreDispatch(model, 3, Reported(3, 300, 1'000'200));
  ASSERT_EQ(model.DispatchShipDatas().Count(), 2);
  EXPECT_EQ(model.DispatchShipDatas().At(3)->shipData.expeditionIdx, 300);
  // Replacing an entry must also disarm the old one's timer. Otherwise a dispatch no longer in the
  // map could still report its completion.
  EXPECT_FALSE(first->IsCompleteArmed()) << "the replaced dispatch's timer keeps running";
  std::vector<int8_t> order;
  for (const auto& [slot, d] : model.DispatchShipDatas()) order.push_back(slot);
  // Slot 3 keeps its place ahead of 4: the value is swapped in the entry, not removed and added
  // again.
  EXPECT_EQ(order, (std::vector<int8_t>{3, 4}));
  runtime::ResetUtcClock();
}

}  // namespace
