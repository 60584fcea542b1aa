#pragma once
// The outlaw screens' rules that need no window: the history's order, the
// chase list's freshness, the current season, the rank change mark, the chase
// price, the zone kinds, the guild mark's parts, the reward band title and the
// checks on a chase's destination.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/common/OutlawRecords_records.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"

namespace VORN {

class cBaronSeasonTable;
namespace tbl {
struct cBaronSeasonTable_Record;
}
namespace NetPacket {
struct sNetVector3T;
}

namespace outlaw {

using HistoryPtr = std::shared_ptr<NetPacket::sNetBaronHistoryInfoT>;

// The model's entries, oldest record first (equal stamps keep the model's order).
std::vector<HistoryPtr> HistoryInOrder(const runtime::Dictionary<uint64_t, HistoryPtr>& histories);

// A chase list received with "BARON_LIST_REFRESH" seconds is fresh up to
// and including `freshUntil`; 0 means none was received.
int64_t ChaseListFreshUntil(int64_t nowUnix, int32_t refreshSeconds);
bool IsChaseListFresh(int64_t freshUntil, int64_t nowUnix);

// The first season of the table, in table order, whose start and end (UTC
// table dates) enclose `nowUtc`; none when no season does. A record whose
// dates do not read is logged and passed over.
std::shared_ptr<tbl::cBaronSeasonTable_Record> CurrentBaronSeason(const cBaronSeasonTable* seasons,
                                                                  runtime::DateTime nowUtc);

// How a ranking row shows its change of rank.
struct RankChangeLook {
  std::string color;  // "#RRGGBB"
  bool arrow = false;
  bool pointsDown = false;
  std::string text;
};
RankChangeLook RankChange(int32_t change);
// The medal sprite of ranks 1 to 3, none for the others.
std::optional<std::string> RankMedal(uint32_t rank);

// What a chase costs: the free chases left (which may be negative when the
// setting dropped), and the amount of the chase currency.
struct ChaseCost {
  int32_t freeLeft = 0;
  int64_t currency = 0;
  int64_t amount = 0;
};
ChaseCost ChaseCostOf(int32_t freeChases, uint8_t usedToday, int64_t currency, int32_t paidValue);

// The zone kind a chase popup shows: its text key and its icon's sprite.
struct ZoneLook {
  std::string_view key;
  std::string_view sprite;
};
ZoneLook ZoneOf(eNetAreaPkType kind);

// The four parts of a guild mark value, split in unsigned arithmetic.
struct GuildMarkParts {
  uint32_t icon = 0, iconColor = 0, bg = 0, bgColor = 0;
};
GuildMarkParts SplitGuildMark(uint32_t mark);

// The {0} of a reward band's title: the rank alone or "min~max".
std::string RankBandTitle(int32_t minRank, int32_t maxRank);

// Why the history row refuses to chase (its message key), or empty.
std::string_view HistoryChaseRefusal(bool validTraceCount, bool wonTheFight);

// A record's stamp in local time: "HH:mm:ss", a line break, "yyyy/MM/dd";
// empty for a stamp no date can hold.
std::string RecordTimeText(uint64_t unixSeconds);

// The waypoint a chase lands on: the map must have a record and waypoints
// and the position must be finite. None (logged) otherwise.
std::optional<int64_t> ChaseWaypoint(int64_t mapIndex, const NetPacket::sNetVector3T* pos);

}  // namespace outlaw
}  // namespace VORN
