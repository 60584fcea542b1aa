/*
 * Holds the outlaw screens' decisions as free functions that keep no state of their own: callers
 * pass in the time, counts and records, and get back plain values for display. Three of them reach
 * further: the season search walks the table it is given, and the chase destination check reads
 * the map table and asks for a waypoint, while the record time depends on the local time zone. Bad
 * data is logged there and answered with an empty result, not an exception.
 */
#include "ui/screens/outlaw/OutlawRules.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/common/Records_records.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBaronSeasonTable.h"
#include "tables/gen/cMapBasicTable.h"

namespace VORN::outlaw {

std::vector<HistoryPtr> HistoryInOrder(const runtime::Dictionary<uint64_t, HistoryPtr>& histories) {
  std::vector<HistoryPtr> out;
  out.reserve(static_cast<size_t>(histories.Count()));
  // Null entries are dropped here because the comparison below dereferences both sides.
  for (const auto& entry : histories)
    if (entry.value) out.push_back(entry.value);
  std::stable_sort(out.begin(), out.end(),
                   [](const HistoryPtr& a, const HistoryPtr& b) { return a->RecTimestamp < b->RecTimestamp; });
  return out;
}

int64_t ChaseListFreshUntil(int64_t nowUnix, int32_t refreshSeconds) {
  // A negative refresh is no refresh; the sum cannot pass the 64-bit range.
  const int64_t add = std::max<int32_t>(refreshSeconds, 0);
  // The limit is compared before adding, since signed overflow would be undefined. With nowUnix
  // 1000, a refresh of 30 gives 1030 and one of -5 gives 1000.
  return nowUnix > std::numeric_limits<int64_t>::max() - add ? std::numeric_limits<int64_t>::max() : nowUnix + add;
}

// Zero is tested first, so a list that was not received is stale whatever the clock says. With
// freshUntil 1030, second 1030 is still fresh and 1031 is not.
bool IsChaseListFresh(int64_t freshUntil, int64_t nowUnix) { return freshUntil != 0 && nowUnix <= freshUntil; }

std::shared_ptr<tbl::cBaronSeasonTable_Record> CurrentBaronSeason(const cBaronSeasonTable* seasons,
                                                                  runtime::DateTime nowUtc) {
  std::shared_ptr<tbl::cBaronSeasonTable_Record> found;
  detail::ForEachRow(seasons, [&](const std::shared_ptr<tbl::cBaronSeasonTable_Record>& row) {
    // The walk goes on after a match, so this test is what keeps the first season; later rows are
    // not even parsed.
    if (found || !row) return;
    // Caught per row, so one unreadable date does not end the search through the remaining
    // seasons.
    try {
      const runtime::DateTime start = Arvelin::Extensions::ToDateTimeUtc(row->DATE_SEASON_START.view());
      const runtime::DateTime end = Arvelin::Extensions::ToDateTimeUtc(row->DATE_SEASON_END.view());
      if (start.Ticks() <= nowUtc.Ticks() && nowUtc.Ticks() <= end.Ticks()) found = row;
    } catch (const std::exception&) {
      MyDebug::LogError(runtime::Format("BaronSeasonTable : season {0} has no readable dates", {row->SEASON_INDEX}));
    }
  });
  return found;
}

RankChangeLook RankChange(int32_t change) {
  if (change == 0) return {"#FFFFFF", false, false, ""};
  // The text keeps its minus sign: -3 gives a red arrow pointing down and "-3".
  if (change < 0) return {"#FF0000", true, true, std::to_string(change)};
  // 999999 is a marker and not a distance, shown as "New"; a change of 5 gives a green arrow up
  // and "5", without a plus sign.
  return {"#00FF00", true, false, change == 999999 ? std::string("New") : std::to_string(change)};
}

std::optional<std::string> RankMedal(uint32_t rank) {
  if (rank < 1 || rank > 3) return std::nullopt;
  // The zero is part of the fixed text, which works because the rank has one digit: rank 2 gives
  // "SPR_Ranking_02".
  return runtime::Format("SPR_Ranking_0{0}", {rank});
}

ChaseCost ChaseCostOf(int32_t freeChases, uint8_t usedToday, int64_t currency, int32_t paidValue) {
  ChaseCost cost;
  cost.freeLeft = runtime::WrapSub(freeChases, static_cast<int32_t>(usedToday));
  cost.currency = currency;
  // Zero or fewer free chases left means the paid price: 3 free with 2 used costs 0, while 3 free
  // with 5 used leaves -2 and costs paidValue.
  cost.amount = cost.freeLeft > 0 ? 0 : paidValue;
  return cost;
}

ZoneLook ZoneOf(eNetAreaPkType kind) {
  switch (kind) {
    case eNetAreaPkType::FREE_PK: return {"UIPOPUP_ZONE_FREE_PK", "SPR_Icon_Zone_Battle"};
    case eNetAreaPkType::PK: return {"UIPOPUP_ZONE_PK", "SPR_Icon_Zone_Neutrality"};
    case eNetAreaPkType::FREE_PK_ALL: return {"UIPOPUP_ZONE_FREE_PK_ALL", "SPR_Icon_Zone_Baron"};
    default: return {"UIPOPUP_ZONE_SAFE", "SPR_Icon_Zone_Peace"};
  }
}

GuildMarkParts SplitGuildMark(uint32_t mark) {
  // The upper 17 bits describe the icon and the lower 15 the background; in each, the hundreds are
  // the shape and the last two digits the color. 9994447 splits into 305 and 207, giving {300, 5,
  // 200, 7}.
  const uint32_t high = mark >> 15;
  const uint32_t low = mark & 0x7FFFu;
  return {high / 100u * 100u, high % 100u, low / 100u * 100u, low % 100u};
}

std::string RankBandTitle(int32_t minRank, int32_t maxRank) {
  if (minRank == maxRank) return std::to_string(minRank);
  return runtime::Format("{0}~{1}", {minRank, maxRank});
}

// The returned views point at string literals, so they outlive the call.
std::string_view HistoryChaseRefusal(bool validTraceCount, bool wonTheFight) {
  // The count is told before the result: a won fight at its last chase reads as "no more".
  if (!validTraceCount) return "ERRMSG_BARON_MOVE_NOT";
  if (wonTheFight) return "ERRMSG_BARON_HISTORY_NOT_RESULT_TYPE_DEAD";
  return {};
}

std::string RecordTimeText(uint64_t unixSeconds) {
  // A stamp outside the date range makes the conversion throw; the row then shows no time.
  try {
    const runtime::DateTime local = runtime::DateTime::FromUnixSeconds(unixSeconds).ToLocalTime();
    return local.ToString("HH:mm:ss") + "\n" + local.ToString("yyyy/MM/dd");
  } catch (const std::exception&) {
    MyDebug::LogError(runtime::Format("UISlot_BaronHistoryItem : no date holds the stamp {0}", {unixSeconds}));
    return {};
  }
}

std::optional<int64_t> ChaseWaypoint(int64_t mapIndex, const NetPacket::sNetVector3T* pos) {
  // Checked before the waypoint search, where a NaN or infinite coordinate would make distances
  // meaningless.
  if (!pos || !std::isfinite(pos->X) || !std::isfinite(pos->Y) || !std::isfinite(pos->Z)) {
    MyDebug::LogError(runtime::Format("Baron chase : the target's position on map {0} is not a place", {mapIndex}));
    return std::nullopt;
  }
  if (!detail::Row(TableManager::mapBasicTable(), mapIndex)) {
    MyDebug::LogError(runtime::Format("Baron chase : map {0} has no record", {mapIndex}));
    return std::nullopt;
  }
  const int64_t waypoint = TableManager::Waypoint::FindNearbyWaypoint(mapIndex, engine::Vector3(pos->X, pos->Y, pos->Z));
  // Zero stands for no waypoint found, so it must not be passed on as a destination.
  if (waypoint == 0) {
    MyDebug::LogError(runtime::Format("Baron chase : map {0} has no waypoint", {mapIndex}));
    return std::nullopt;
  }
  return waypoint;
}

}  // namespace VORN::outlaw
