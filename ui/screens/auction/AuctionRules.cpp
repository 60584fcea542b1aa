/*
 * Holds the market's rules apart from its screens: whether trading is still allowed in a
 * time-limited zone, how a failed trade is answered, where a paged list is cut, how own sales are
 * sorted and worded, and the arithmetic of the registration keypad. The free functions work from
 * their arguments, the data tables and the clock value passed in, and keep no state between calls.
 * The keypad is stateful: its buttons compute a candidate number and hand it to UpdateRegistCnt,
 * which clamps it and stores it in the selected field. The text methods then read the stored count
 * and price.
 */
#include "ui/screens/auction/AuctionRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapLimitKeyTable.h"
#include "tables/gen/cMapLimitTable.h"
#include "tables/gen/Enums.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

using runtime::DateTime;
using runtime::TimeSpan;

// True when at least about `minutes` remain before the current zone closes. Zones without a limit
// pass at once; a missing table record logs and answers false, so trading stays shut when the
// closing time can't be worked out.
bool IsAuctionTradeTime(const DataManager& dm, DateTime utcNow, int32_t minutes) {
  if (!dm.IsCurZoneLimit()) return true;
  const int64_t mapIndex = dm.curMapIndex();
  std::shared_ptr<tbl::cMapBasicTable_Record> map;
  if (const auto* maps = TableManager::mapBasicTable(); !maps || !maps->TryGetRecord(tbl::cMapBasicTable_Key(mapIndex), map) || !map) {
    MyDebug::LogError(runtime::Format("Not Found MapBasicTable Index : {0}", {mapIndex}));
    return false;
  }
  const int64_t limitIndex = map->mapLimitIndex;
  if (const auto* info = dm.MapLimitTimeInfoList().Find(limitIndex); info && *info) {
    // Exactly `minutes` left already refuses: with 5 minutes, 300 seconds fail and 301 go on.
    if ((*info)->RemainLimitTimeSec <= int64_t{minutes} * 60) return false;
    std::shared_ptr<tbl::cMapLimitTable_Record> limit;
    if (const auto* limits = TableManager::mapLimitTable();
        !limits || !limits->TryGetRecord(tbl::cMapLimitTable_Key(limitIndex), limit) || !limit) {
      MyDebug::LogError(runtime::Format("Not Found mapLimitTable Index : {0}", {mapIndex}));
      return false;
    }
    if (limit->MAP_LIMIT_TYPE != eNetMapLimitType::WEEKLY_LIMIT) return true;
    // Weekly zones must also stay clear of the next reset, which is tomorrow's once today's has
    // passed. With a reset at 05:00 and a time of 23:00, 360 minutes remain.
    DateTime reset = utcNow.Date() + Utils::SystemResetTimeOfDay();
    if (reset < utcNow) reset = reset.AddDays(1);
    return (reset - utcNow).TotalMinutes() >= minutes;
  }
  // Without a remaining-time entry the closing time comes from the opening hours in the key table.
  std::shared_ptr<tbl::cMapLimitKeyTable_Record> key;
  if (const auto* keys = TableManager::mapLimitKeyTable();
      !keys || !keys->TryGetRecord(tbl::cMapLimitKeyTable_Key(limitIndex, 1), key) || !key) {
    MyDebug::LogError(runtime::Format("Not Found mapLimitKeyTable Key : {0}", {limitIndex}));
    return false;
  }
  // Sums past 23 run on into the next day rather than wrapping to a morning.
  int64_t endHour = int64_t{key->OPEN_TIME_01} + key->KEEP_HOUR_01;
  if (endHour < utcNow.Hour()) endHour = int64_t{key->OPEN_TIME_02} + key->KEEP_HOUR_02;
  // Opening at 20 for 6 hours gives hour 26, which is 02:00 tomorrow.
  const DateTime end = utcNow.Date().AddHours(static_cast<double>(endHour));
  if ((end - utcNow).TotalMinutes() > minutes) return true;
  MyDebug::LogError(runtime::Format("Not Found MapLimitTimeInfoList Key : {0}", {limitIndex}));
  return false;
}

namespace {

constexpr auto kOther = static_cast<eNetResultType>(0);

struct FailureRow {
  eAuctionTrade trade;
  eNetResultType code;  // kOther: every code without a row of its own
  bool allRecallOnly;   // the row holds only for an ALLRECALL run
  AuctionFailure failure;
};

AuctionFailure Home() { return AuctionFailure{.closeToHome = true}; }
AuctionFailure Time() { return AuctionFailure{.timeMessage = true}; }

// Rows are looked up first to last; the first match answers.
const std::array<FailureRow, 16>& Rows() {
  using R = eNetResultType;
  using T = eAuctionTrade;
  // Order matters: the ALLRECALL row must precede the plain row with its code, and each trade's
  // kOther row must come last or it would hide those below it. Keep the array size equal to the
  // row count, as a larger one would be padded with zeroed rows that act as kOther rows.
  static const std::array<FailureRow, 16> rows{{
      {T::Regist, R::AUCTION_EMERGENCY_CLOSE, false, Home()},
      {T::Regist, R::AUCTION_TIME_IS_RUNNING_OUT, false, Time()},
      {T::Regist, kOther, false, {}},
      {T::Unregist, R::AUCTION_FAIL_UNREGIST_STEP_1, true,
       {.message = "UI_AUCTION_FAIL_COLLECT", .refreshSellList = true, .summary = true}},
      {T::Unregist, R::AUCTION_FAIL_UNREGIST_STEP_1, false, {}},
      {T::Unregist, R::AUCTION_EMERGENCY_CLOSE, false, Home()},
      {T::Unregist, R::AUCTION_ALREADY_SOLD, false,
       {.message = "ERRMSG_AUCTION_BUY_FAIL_NO_ITEM", .closeListingPopup = true, .refreshSellList = true, .summary = true}},
      {T::Unregist, R::AUCTION_TIME_IS_RUNNING_OUT, false, {.timeMessage = true, .refreshSellList = true, .summary = true}},
      {T::Unregist, kOther, false, {.refreshSellList = true, .summary = true}},
      {T::Purchase, R::AUCTION_ITEM_NOT_REGIST, false, {.message = "ERRMSG_AUCTION_NOT_REGIST_ITEM", .closeListingPopup = true}},
      {T::Purchase, R::AUCTION_EMERGENCY_CLOSE, false, Home()},
      {T::Purchase, R::AUCTION_TIME_IS_RUNNING_OUT, false, Time()},
      {T::Purchase, kOther, false, {}},
      {T::Proceeds, R::AUCTION_EMERGENCY_CLOSE, false, Home()},
      {T::Proceeds, R::AUCTION_TIME_IS_RUNNING_OUT, false, Time()},
      {T::Proceeds, kOther, false, {.summary = true}},
  }};
  return rows;
}

}  // namespace

// A trade without any matching row gets an empty failure. The empty row for
// AUCTION_FAIL_UNREGIST_STEP_1 is still needed, since otherwise a run that isn't ALLRECALL would
// fall to the kOther row and refresh the sell list.
AuctionFailure AuctionFailureOf(eAuctionTrade trade, eNetResultType code, eAuctionUnregistType unregist) {
  for (const FailureRow& row : Rows()) {
    if (row.trade != trade || (row.code != code && row.code != kOther)) continue;
    if (row.allRecallOnly && unregist != eAuctionUnregistType::ALLRECALL) continue;
    return row.failure;
  }
  return {};
}

size_t AuctionTypePageCut(int32_t pageCount, int32_t registedTotal, int32_t received, size_t shown, size_t cached) {
  if (pageCount >= registedTotal) return shown;
  // No page size: nothing to cut by.
  if (pageCount <= 0) return shown;
  // Rounds the received count up to full pages. With 20 a page, 45 received make 3 pages, so 70
  // shown rows are cut to 60 if more than 60 are cached.
  const int64_t pages = received <= 0 ? 0 : (int64_t{received} + pageCount - 1) / pageCount;
  const auto whole = static_cast<size_t>(pages * pageCount);
  return shown > whole && whole < cached ? whole : shown;
}

}  // namespace VORN

namespace VORN {

// Three-way order: sold listings first, then the earlier expiry. Comparing instead of subtracting
// keeps distant times from overflowing.
int32_t AuctionSellCompare(eNetAuctionType typeA, int64_t expireA, eNetAuctionType typeB, int64_t expireB) {
  const bool soldA = typeA == eNetAuctionType::PurchaseStepComplete;
  const bool soldB = typeB == eNetAuctionType::PurchaseStepComplete;
  if (soldA != soldB) return soldA ? -1 : 1;
  return expireA < expireB ? -1 : expireB < expireA ? 1 : 0;
}

// Shows the largest unit and the one below it, dropping the rest: 93600 seconds give 1 day and 2
// hours. Time beyond the sale length means the sale hasn't begun. At zero or less the on-sale text
// gets an empty time.
std::string AuctionSellPeriodText(int64_t remainSeconds, int32_t saleHours) {
  if (remainSeconds > int64_t{saleHours} * 3600) return TableManager::GetLocalizeString("UI_AUCTION_SALE_STATE_WAITING");
  const int64_t days = remainSeconds / 86400;
  const int64_t hours = remainSeconds % 86400 / 3600;
  const int64_t minutes = remainSeconds % 3600 / 60;
  // A zero second unit is left out of the text.
  auto part = [](int64_t n) { return n == 0 ? std::string() : std::to_string(n); };
  std::string left;
  if (days >= 1)
    left = TableManager::GetLocalizeString("UI_CASH_SHOP_TEMPORARY_LIMIT_DAY", {days, part(hours)});
  else if (hours >= 1)
    left = TableManager::GetLocalizeString("UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR", {hours, part(minutes)});
  else if (minutes >= 1)
    left = TableManager::GetLocalizeString("UI_CASH_SHOP_TEMPORARY_LIMIT_MINUTE", {minutes});
  else if (remainSeconds >= 1)
    left = TableManager::GetLocalizeString("UI_CASH_SHOP_TEMPORARY_LIMIT_SECOND");
  return TableManager::GetLocalizeString("UI_AUCTION_SALE_STATE_ON_SALE", {left});
}

std::string AuctionMoneyText(double value) {
  // In the default rounding mode ties go to even, so 0.125 becomes 0.12. Rounding comes before the
  // whole-number test, so 3.999 prints as 4 without decimals.
  const double cents = std::nearbyint(value * 100.0) / 100.0;
  if (cents != std::floor(cents)) return runtime::ToString(cents, "N2");
  return runtime::ToString(cents, "###,##0");
}

namespace {

// value * 10 + digit, at most `cap`.
int64_t Appended(int64_t value, int32_t digit, int64_t cap) {
  // Tests before multiplying, so the product can't overflow. With a cap of 1000, 99 and 5 give
  // 995, while 100 and 5 give the cap.
  if (value > (cap - digit) / 10) return cap;
  return value * 10 + digit;
}

}  // namespace

// Every keypad change ends here; it writes the selected field and mirrors it in inputValue, so
// `selected` must be right beforehand.
void AuctionRegistKeypad::UpdateRegistCnt(int64_t value, bool isErase, bool isInputNum) {
  if (selected == eField::Count) {
    if (value < 1)
      value = isErase ? 0 : 1;
    else if (value > countLimit)
      value = countLimit;
    count = value;
  } else {
    if (value < lowPrice) {
      // A typed price may stay below lowPrice, or its first digits could never be entered. Erasing
      // below it clears to 0: with a lowPrice of 100, 250 becomes 25 and then 0. Other changes
      // lift it to lowPrice.
      if (isErase)
        value = 0;
      else if (!isInputNum)
        value = lowPrice;
    } else if (value > highPrice) {
      value = highPrice;
    }
    price = value;
  }
  inputValue = value;
}

void AuctionRegistKeypad::TapPrice() {
  // An erased count is raised to 1 before the switch, because afterwards the update would write to
  // the price.
  if (selected == eField::Count && inputValue < 1) UpdateRegistCnt(1, false, false);
  inputValue = price;
  selected = eField::Price;
  isFirstTouchPrice = true;
  UpdateRegistCnt(inputValue, false, false);
}

void AuctionRegistKeypad::TapCount() {
  // Leaving the price field lifts a half-typed price to lowPrice, again while that field is still
  // selected.
  if (selected == eField::Price && inputValue < lowPrice) UpdateRegistCnt(inputValue, false, false);
  inputValue = count;
  selected = eField::Count;
  isFirstTouchCount = true;
  UpdateRegistCnt(inputValue, false, false);
}

void AuctionRegistKeypad::Digit(int32_t digit) {
  if (selected == eField::Price) {
    // The first digit after a tap replaces the old number: 7 on a price of 500 gives 7, not 5007.
    // Only a digit clears the flag, so this still holds after plus, minus or erase.
    inputValue = isFirstTouchPrice ? digit : Appended(price, digit, highPrice);
    isFirstTouchPrice = false;
  } else {
    inputValue = isFirstTouchCount ? digit : Appended(count, digit, std::numeric_limits<int64_t>::max());
    isFirstTouchCount = false;
  }
  UpdateRegistCnt(inputValue, false, true);
}

void AuctionRegistKeypad::Minus() {
  const int64_t step = selected == eField::Count ? 1 : lowPrice;
  // The guard skips a step that would overflow; the update then clamps the result.
  UpdateRegistCnt(inputValue > std::numeric_limits<int64_t>::min() + step ? inputValue - step : inputValue, false, false);
}

void AuctionRegistKeypad::Plus() {
  const int64_t step = selected == eField::Count ? 1 : lowPrice;
  UpdateRegistCnt(inputValue < std::numeric_limits<int64_t>::max() - step ? inputValue + step : inputValue, false, false);
}

void AuctionRegistKeypad::Reset() {
  inputValue = 0;
  UpdateRegistCnt(0, true, false);
}

void AuctionRegistKeypad::Erase() {
  const int64_t value = selected == eField::Count ? count : price;
  // Drops the last digit, except that 10 goes straight to 0 instead of 1.
  UpdateRegistCnt(value <= 10 ? 0 : value / 10, true, false);
}

std::string AuctionRegistKeypad::CountText() const {
  // Only the text is capped; the stored count keeps its full value.
  return count > 99999999 ? std::string("99999999+") : std::to_string(count);
}

std::string AuctionRegistKeypad::LowestTimesCountText() const {
  return runtime::ToString(lowestUnit * static_cast<double>(count), "###,##0");
}

std::string AuctionRegistKeypad::UnitPriceText() const {
  // The count is 0 after a reset or erase, so this avoids dividing by zero.
  if (count < 1) return "0";
  return AuctionMoneyText(static_cast<double>(price) / static_cast<double>(count));
}

}  // namespace VORN
