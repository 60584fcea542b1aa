#pragma once
// The hot-time bonuses as the web replies give them: the list texts, the
// service clock, the dictionaries rebuilt from each reply and the zone map
// label's remaining time. No window, no table: the ability look-up is
// handed in.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "runtime/HashSet.h"
#include "state/models/cHotTimeBuffData.h"

namespace VORN {
namespace NetPacket {
struct sNetEventMonsterDropInfoT;
struct sNetHotTimeBuffInfoT;
}  // namespace NetPacket

namespace hottime {

using BuffDic = runtime::Dictionary<uint64_t, HotTimeBuffMapList>;
// The name key and icon of a skill ability, or nothing without its record.
struct AbilityLook {
  std::string nameStrKey;
  std::string uiAtlas;
  std::string iconAssetKey;
};
using AbilityLookup = std::function<std::optional<AbilityLook>(int32_t ability)>;

runtime::HashSet<int64_t> ParseStringToIntList(std::string_view text);
// One effect per part with two numbers at least, in order; an ability
// without a record gives an empty effect.
std::vector<HotTimeBuffAbilityData> ParseStringToDoubleIntList(std::string_view text, const AbilityLookup& lookup);

// Unix seconds on the service clock (UTC shifted by `hours`); seconds out of
// the calendar's range read as no time (the smallest date).
runtime::DateTime ServiceTime(int64_t unixSeconds, int32_t hours);
runtime::DateTime ServiceNow(int32_t hours);

HotTimeBuffMapList BonusOfDrop(const NetPacket::sNetEventMonsterDropInfoT& drop, int32_t hours);
HotTimeBuffMapList BonusOfHotTime(const NetPacket::sNetHotTimeBuffInfoT& info, int32_t hours,
                                  const AbilityLookup& lookup);
// The drop events of a reply, the first of a uid kept; nothing for an empty
// reply (the old events stay).
std::optional<BuffDic> DropDicOf(std::span<const std::shared_ptr<NetPacket::sNetEventMonsterDropInfoT>> list,
                                 int32_t hours);
// The zone map's bonuses: the hot-time list, then the drop events of uids
// it does not hold. Built apart and handed back whole.
BuffDic MergeBuffMapList(std::span<const std::shared_ptr<NetPacket::sNetHotTimeBuffInfoT>> list,
                         const BuffDic& drops, int32_t hours, const AbilityLookup& lookup);

// The first bonus of the map in the dictionary's order, or none.
const HotTimeBuffMapList* FirstBonusOf(const BuffDic& dic, int64_t mapIndex);
// What is left of the map's first bonus at `serviceNow`, in whole
// milliseconds (negative once it ended); none without a bonus or before it
// starts, as the zone map's label reads it.
std::optional<int64_t> MsLeftOnMap(const BuffDic& dic, int64_t mapIndex, const runtime::DateTime& serviceNow);

// The label's remaining time: "hh:mm" under a day, otherwise the localised
// days-hours-minutes key with its three numbers.
struct RemainText {
  std::string plain;  // set under a day
  std::string key;
  std::vector<int32_t> args;
  bool operator==(const RemainText&) const = default;
};
RemainText RemainTextOf(runtime::TimeSpan r);

// The request pair goes out at most once per 30 s of the monotonic real
// clock, so setting the device clock back blocks nothing.
class RequestThrottle {
 public:
  static constexpr double kGapSeconds = 30.0;
  // True (and the call is counted) when a request pair may go out at `now`.
  bool TryCall(double realtimeNow);

 private:
  std::optional<double> _lastCallTime;
};

}  // namespace hottime
}  // namespace VORN
