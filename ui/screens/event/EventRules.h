#pragma once
// The events window's rules that need no window: which events it lists and
// in what order, which page shows an event, and the login day labels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messages/common/Enums_records.h"
#include "runtime/DateTime.h"
#include "runtime/HashSet.h"
#include "tables/gen/Enums.h"

namespace VORN {
class cEventData;
namespace tbl {
struct cEventBasicTable_Record;
}
}  // namespace VORN

namespace VORN::eventui {

// The event's table row, or none.
std::shared_ptr<tbl::cEventBasicTable_Record> EventRow(int64_t eventIdx);
// The account's events model, or none before the state exists.
cEventData* Events();

// The pages of the events window; None: the event has no page.
enum class eEventPage : int32_t {
  None,
  Board,
  Login7,
  Login14,
  Login28,
  FirstBuy,
  Buy14,
  Mission,
  ExChange,
  Refill,
};

// Removes the events whose end (the display end, else the run end, read as
// UTC) is at or before `todayLocal`, local midnight of today. An event
// without a table row stays.
void FilterEndEventList(std::vector<int64_t>& events, const runtime::DateTime& todayLocal);
// Local midnight of the device's today.
runtime::DateTime TodayLocal();
// By ascending EVENT_SEQUENCE; ties answer -1 both ways, so their order is
// what the runtime's in-place sort leaves.
int32_t EventSort(int64_t a, int64_t b);
// The window's list: the playing events copied in their set's order,
// filtered and sorted.
std::vector<int64_t> PlayingEventList(const runtime::HashSet<int64_t>& playing, const runtime::DateTime& todayLocal);
// The page of an event type; a login event's by the highest key of its
// reward map (7, 14 or 28; anything else has none).
eEventPage PageOf(eNetEventType type, int64_t loginTopKey);
// A login day's label: the localised day key below 28 entries, the plain
// number from 28 on.
std::string LoginDayLabel(int32_t day, int32_t entries);
// The most of an exchange product the count popup may buy: the once limit
// (or the bag's item maximum without one) and what the held currency pays,
// within what the buy limit leaves.
int64_t ExchangeBuyMax(int64_t price, int64_t held, int64_t onceLimit, int64_t itemMax, int64_t buyLimit,
                       int64_t bought);
// The package list's position for its first claimable day `s` (single
// precision, as the list takes it).
float PackageScrollPosition(int32_t s);
// "{0} / {1}" of an exchange product's buy limit, worded by its reset kind.
std::string ExchangeLimitText(eNetShopBuylimitResetType reset, int64_t bought, int64_t limit);

}  // namespace VORN::eventui
