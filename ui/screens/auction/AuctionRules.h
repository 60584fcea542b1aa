#pragma once
// The market's pure rules: whether a time-limited zone leaves time enough to
// trade, and how each refused trade reply is answered.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "messages/common/AuctionRecords_generated.h"
#include "messages/common/Enums_generated.h"
#include "runtime/DateTime.h"

namespace VORN {

class DataManager;

// What a take-back run is for.
enum class eAuctionUnregistType : int32_t { CANCEL = 0, RECALL = 1, RESELL = 2, ALLRECALL = 3 };

// Whether the player may still trade in the current zone at `utcNow`:
// always outside time-limited zones; there, only while more than `minutes`
// remain before the zone closes. Missing map or limit rows refuse.
bool IsAuctionTradeTime(const DataManager& dm, runtime::DateTime utcNow, int32_t minutes);

enum class eAuctionTrade : int32_t { Regist = 0, Unregist = 1, Purchase = 2, Proceeds = 3 };

// How one refused reply ends its trade. `message` empty: the code's own
// error text.
struct AuctionFailure {
  bool closeToHome = false;      // every window down to the field, then "ERRMSG_AUCTION_ERROR_HAPPEN"
  bool timeMessage = false;      // "MSG_AUCTION_CANNOT_USE_TIME_INSTANCE" with the minutes
  std::string_view message;      // a text of its own in place of the code's error text
  bool silent = false;           // no message at all
  bool closeListingPopup = false;
  bool refreshSellList = false;  // OnRefreshSellAuctionItem
  bool summary = false;          // take-back: what came back; proceeds: the partial revenue
};

// The answer to a refused reply of `trade` with `code`; `unregist` is the
// take-back run's purpose.
AuctionFailure AuctionFailureOf(eAuctionTrade trade, eNetResultType code,
                                eAuctionUnregistType unregist = eAuctionUnregistType::RECALL);

// The main tab of a category index: its hundreds (299 is tab 200).
constexpr int64_t AuctionMainKey(int64_t categoryIndex) { return categoryIndex / 100 * 100; }

// How many of a category's merged `shown` entries a page shows: all while
// the server's count fits one page of `pageCount`; otherwise the entries of
// the whole pages received so far, unless that is all the cache holds.
size_t AuctionTypePageCut(int32_t pageCount, int32_t registedTotal, int32_t received, size_t shown, size_t cached);

// The sell tab's order (negative puts a first): sold listings first, then
// the earlier expiry.
int32_t AuctionSellCompare(eNetAuctionType typeA, int64_t expireA, eNetAuctionType typeB, int64_t expireB);

// An on-sale listing's time text with `remainSeconds` (>= 0) left: waiting
// while more than `saleHours` remain, else the remaining time.
std::string AuctionSellPeriodText(int64_t remainSeconds, int32_t saleHours);

// The registration popup's money text: to cents with ties to even, "N2"
// while cents remain, else "###,##0".
std::string AuctionMoneyText(double value);

// The registration popup's two fields and their keypad. The numbers are
// the state; the labels are drawn from them.
struct AuctionRegistKeypad {
  enum class eField : int32_t { Price = 0, Count = 1 };
  int64_t lowPrice = 0;     // AUCTION_LOW_SALE_PRICE
  int64_t highPrice = 0;    // AUCTION_HIGH_SALE_PRICE
  int64_t countLimit = 0;   // the smaller of AUCTION_REGIST_MAX_COUNT and the stack
  double lowestUnit = 0;    // today's lowest unit price as shown (to cents)
  bool withUnitPrice = true;

  eField selected = eField::Price;
  int64_t price = 0;
  int64_t count = 0;
  int64_t inputValue = 0;
  bool isFirstTouchPrice = true;
  bool isFirstTouchCount = true;

  // Writes `value` into the selected field, clamped as typed.
  void UpdateRegistCnt(int64_t value, bool isErase, bool isInputNum);
  void TapPrice();
  void TapCount();
  void Digit(int32_t digit);
  void Minus();
  void Plus();
  void Reset();
  void Erase();

  std::string CountText() const;                    // "99999999+" beyond eight digits
  std::string LowestTimesCountText() const;         // "###,##0"
  std::string UnitPriceText() const;                // price ÷ count, "0" without a count
};

}  // namespace VORN
