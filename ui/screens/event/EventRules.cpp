/*
 * Holds the events window's decisions as free functions over table rows and plain numbers, with no
 * widget involved. PlayingEventList is the main path: it copies the playing set, drops ended
 * events through FilterEndEventList and orders the rest with EventSort. The other functions pick a
 * page, a label, a purchase limit or a scroll position from the values passed in, and keep no
 * state between calls.
 */
#include "ui/screens/event/EventRules.h"

#include <algorithm>
#include <exception>
#include <span>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "state/DataManager.h"
#include "state/models/cEventData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cEventBasicTable.h"

namespace VORN::eventui {

namespace {
using TM = TableManager;
}

std::shared_ptr<tbl::cEventBasicTable_Record> EventRow(int64_t eventIdx) {
  return detail::Row(TM::eventBasicTable(), eventIdx);
}

cEventData* Events() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->EventData() : nullptr;
}

runtime::DateTime TodayLocal() { return runtime::DateTime::Now().Date(); }

// Since `todayLocal` is a midnight, an event that ends at 15:00 today stays listed all day and
// goes tomorrow, while one that ends exactly at today's midnight is already dropped.
void FilterEndEventList(std::vector<int64_t>& events, const runtime::DateTime& todayLocal) {
  std::erase_if(events, [&](int64_t idx) {
    const auto row = detail::Row(TM::eventBasicTable(), idx);
    if (!row) return false;
    const std::string end = !row->DISPLAY_END.empty() ? row->DISPLAY_END.str() : row->DATE_END.str();
    try {
      return todayLocal.Ticks() >= Arvelin::Extensions::ToDateTimeUtc(end).ToLocalTime().Ticks();
    } catch (const std::exception&) {
      // A row without a readable end has no end to pass.
      MyDebug::LogError(runtime::Format("FilterEndEventList: event {0} has no readable end \"{1}\"", {idx, end}));
      return false;
    }
  });
}

// An event compared with itself answers 0, and so does a pair in which either row is missing.
int32_t EventSort(int64_t a, int64_t b) {
  if (a == b) return 0;
  const auto first = detail::Row(TM::eventBasicTable(), a);
  const auto second = detail::Row(TM::eventBasicTable(), b);
  if (!first || !second) return 0;
  return second->EVENT_SEQUENCE < first->EVENT_SEQUENCE ? 1 : -1;
}

std::vector<int64_t> PlayingEventList(const runtime::HashSet<int64_t>& playing, const runtime::DateTime& todayLocal) {
  std::vector<int64_t> list;
  for (int64_t idx : playing) list.push_back(idx);
  FilterEndEventList(list, todayLocal);
  runtime::IntroSort(std::span<int64_t>(list), [](int64_t a, int64_t b) { return EventSort(a, b); });
  return list;
}

// `loginTopKey` matters only to the two login types. NONE has a page, the board, while a type not
// listed here ends at eEventPage::None.
eEventPage PageOf(eNetEventType type, int64_t loginTopKey) {
  switch (type) {
    case eNetEventType::NONE: return eEventPage::Board;
    case eNetEventType::LOGINBONUS_DAILY_LOOP:
    case eNetEventType::LOGINBONUS_LIMIT_TIME:
      switch (loginTopKey) {
        case 28: return eEventPage::Login28;
        case 14: return eEventPage::Login14;
        case 7: return eEventPage::Login7;
        default: return eEventPage::None;
      }
    case eNetEventType::PAYMENT_FIRST: return eEventPage::FirstBuy;
    case eNetEventType::PAYMENT_REWARD:
    case eNetEventType::PAYMENT_REWARD_LIMIT: return eEventPage::Buy14;
    case eNetEventType::MISSION: return eEventPage::Mission;
    case eNetEventType::EXCHANGE: return eEventPage::ExChange;
    case eNetEventType::PAYMENT_DAILY_REFILL: return eEventPage::Refill;
    default: return eEventPage::None;
  }
}

// Day 3 of 14 looks up UI_EVENT_LOGINBONUS_DAY_3; day 3 of 28 is just "3".
std::string LoginDayLabel(int32_t day, int32_t entries) {
  if (entries >= 28) return std::to_string(day);
  return TM::GetLocalizeString(runtime::Format("UI_EVENT_LOGINBONUS_DAY_{0}", {day}));
}

// With price 300, held 1000, no once limit, itemMax 999, buyLimit 5 and bought 3, the currency
// pays for 3 but the limit leaves 2, so the answer is 2.
int64_t ExchangeBuyMax(int64_t price, int64_t held, int64_t onceLimit, int64_t itemMax, int64_t buyLimit,
                       int64_t bought) {
  const int64_t once = onceLimit < 1 ? itemMax : onceLimit;
  // A zero price would divide by zero, so it counts as nothing affordable.
  const int64_t affordable = price == 0 ? 0 : held / price;
  int64_t most = std::min(once, affordable);
  if (buyLimit > 0) most = std::min(most, buyLimit - bought);
  return most;
}

// Days up to 4 stay at the start, day 5 gives 0.16, day 10 gives 0.96, and from day 11 the list
// sits at its end.
float PackageScrollPosition(int32_t s) {
  if (s < 5) return 0.0f;
  if (s > 10) return 1.0f;
  return static_cast<float>(s - 4) * 0.16f;
}

std::string ExchangeLimitText(eNetShopBuylimitResetType reset, int64_t bought, int64_t limit) {
  const char* key = nullptr;
  switch (reset) {
    case eNetShopBuylimitResetType::DAY: key = "UI_EVENT_EXCHANGE_DAY_LIMIT_COUNT"; break;
    case eNetShopBuylimitResetType::WEEK: key = "UI_EVENT_EXCHANGE_WEEK_LIMIT_COUNT"; break;
    case eNetShopBuylimitResetType::MONTH: key = "UI_EVENT_EXCHANGE_MONTH_LIMIT_COUNT"; break;
    case eNetShopBuylimitResetType::SERVER: key = "UI_EVENT_EXCHANGE_SERVER_LIMIT_COUNT"; break;
    default: break;
  }
  // A reset kind without a key of its own falls back to the bare numbers.
  if (!key) return runtime::Format("{0} / {1}", {bought, limit});
  return TM::GetLocalizeString(key, {bought, limit});
}

}  // namespace VORN::eventui
