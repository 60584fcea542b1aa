/*
 * Keeps the counts of goods without a unique id and works out on demand how far a ticket has
 * charged. A timed ticket stores a count together with the next charge time; GetCount adds the
 * charges that the clock says are due but does not store them. AddCount is where due charges enter
 * the stored count. Apply has to find the item's table row first, since type, period and maximum
 * come from it.
 */
#include "state/NonItems.h"

#include <cmath>

#include "framework/MyDebug.h"
#include "messages/common/ItemRecords_records.h"
#include "runtime/Numbers.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

using detail::Row;
using Sub = eNetItemSubType;

namespace {
// UTC matches the Unix seconds from the server; local time would shift the charges by the zone
// offset.
runtime::DateTime Now() { return runtime::DateTime::UtcNow(); }
// Both bounds are inclusive and negative seconds are valid: -1 is the second before the Unix
// epoch.
runtime::DateTime FromUnix(int64_t seconds) {
  // Out-of-range server times clamp to the representable dates.
  constexpr int64_t lo = -62135596800, hi = 253402300799;
  return runtime::DateTime::FromUnixSeconds(seconds < lo ? lo : (seconds > hi ? hi : seconds));
}
}  // namespace

void cNonItemData::Apply(int64_t index, int64_t count, int64_t periodEndTime) {
  _type = eItemType::None;
  _idx = index;
  _count = count;
  _periodEndTime = periodEndTime;
}

// A negative value subtracts, and the result is not held at 0: 2 with -5 gives -3.
void cNonItemData::AddCount(int32_t value) { _count = runtime::WrapAdd(_count, static_cast<int64_t>(value)); }

// LastTime ends up as the next charge time, because Apply reads its third argument that way.
cNonItemTimerData::cNonItemTimerData(const NetPacket::sNetTimeChargeTicketInfoT& info) {
  Apply(info.ItemIdx, info.Count, info.LastTime);
}

// A new charging ticket must be added here and in the three functions below, which otherwise give
// it their fallback.
bool cNonItemTimerData::IsChargingSubType(eNetItemSubType subType) {
  return subType == Sub::FREE_BOSS_RAID_TICKET || subType == Sub::NORMAL_ARENA_TICKET || subType == Sub::FREE_VEVIRURE_TICKET;
}

INonItem::eItemType cNonItemTimerData::GetItemType(eNetItemSubType subType) {
  return subType == Sub::FREE_BOSS_RAID_TICKET || subType == Sub::FREE_VEVIRURE_TICKET ? eItemType::Reset : eItemType::Time;
}

cNonItemTimerData::eUpdateType cNonItemTimerData::GetUpdateType(eNetItemSubType subType) {
  if (subType == Sub::FREE_BOSS_RAID_TICKET) return eUpdateType::Week;
  if (subType == Sub::FREE_VEVIRURE_TICKET) return eUpdateType::Day;
  return eUpdateType::Time;
}

// Periods are in seconds: a week is 7 * 86400 = 604800.
float cNonItemTimerData::GetUpdateTimeValue(eNetItemSubType subType) {
  switch (subType) {
    case Sub::FREE_BOSS_RAID_TICKET: return 604800.0f;
    case Sub::FREE_VEVIRURE_TICKET: return 86400.0f;
    case Sub::NORMAL_ARENA_TICKET: {
      const auto* t = TableManager::systemValueTable();
      // The table value is in milliseconds, so 1800000 becomes 1800. A missing table or key gives
      // 0, which UpdateTimeCount takes as no charging.
      const int32_t ms = t ? t->TryGetInt32("ARENA_TICKET_CHARGE_PERIOD", 0) : 0;
      // Scaled in double, then kept single: whole seconds stay whole.
      return static_cast<float>(static_cast<double>(ms) * 0.001);
    }
    // About 115 days, so other sub types charge very rarely.
    default: return 10000000.0f;
  }
}

void cNonItemTimerData::Apply(int64_t index, int64_t count, int64_t nextUpdateTime) {
  _idx = index;
  _count = count;
  _table = Row(TableManager::itemBasicTable(), index);
  // Index and count are already replaced here, while type, period and time keep their former
  // values. On a new object the period is then 0, so GetCount returns the stored count.
  if (!_table) {
    MyDebug::LogErrorFormat("Apply : Not find itemBasicTable : index_ = {0}", {index});
    return;
  }
  const Sub sub = _table->ITEM_TYPE_02;
  _type = GetItemType(sub);
  _updateType = GetUpdateType(sub);
  _updateTimeValue = GetUpdateTimeValue(sub);
  _nextUpdateTime = FromUnix(nextUpdateTime);
  MyDebug::Log([&] {
    return runtime::Format("Apply : index_ = {0}, _type = {1}, _count = {2}, _nextUpdateTime = {3}, _updateTimeValue = {4}",
                           {index, static_cast<int32_t>(_type), _count, nextUpdateTime, _updateTimeValue});
  });
}

// Count and time belong together: a new count with the old time could add the same charge twice.
void cNonItemTimerData::SetCount(int32_t value, int64_t chargeTime) {
  _count = value;
  _nextUpdateTime = FromUnix(chargeTime);
  MyDebug::Log([&] { return runtime::Format("SetCount : {0} : {1}", {static_cast<int32_t>(_type), _count}); });
}

void cNonItemTimerData::SetNextUpdateTime(int64_t unixSeconds) { _nextUpdateTime = FromUnix(unixSeconds); }

int64_t cNonItemTimerData::GetMaxCount() const {
  if (!_table) return 1;
  // The guild can raise the limit: a stack of 5 with a benefit of 2 allows 7.
  const int64_t benefit = DataManager::inst() ? DataManager::inst()->GuildData().GetBenefitTicketCount(_table->ITEM_TYPE_02) : 0;
  return runtime::WrapAdd(_table->MAXSTACK_COUNT, benefit);
}

int64_t cNonItemTimerData::UpdateTimeCount() const {
  const auto now = Now();
  if (now < _nextUpdateTime) return 0;
  if (_type == eItemType::Reset) return GetMaxCount();
  // Without a period nothing falls due: the count stays as the server said.
  if (!(_updateTimeValue > 0.0f)) return 0;
  const double due = (now - _nextUpdateTime).TotalSeconds() / static_cast<double>(_updateTimeValue);
  // The extra 1 is the charge due at _nextUpdateTime itself. With a period of 1800 and 4000
  // seconds past it, 4000 / 1800 cuts to 2, so 3 are due.
  return runtime::WrapAdd(runtime::DoubleToInt64(due), int64_t{1});
}

int64_t cNonItemTimerData::GetCount() const {
  const int64_t max = GetMaxCount();
  // A count above the maximum is kept but gains no charges. With a maximum of 5, a stored 7 stays
  // 7, while 4 with 3 due gives 5.
  if (_count > max) return _count;
  const int64_t sum = runtime::WrapAdd(_count, UpdateTimeCount());
  return sum < max ? sum : max;
}

float cNonItemTimerData::GetRemainTime() const {
  const auto now = Now();
  const int64_t a = UpdateTimeCount();
  const int64_t total = runtime::WrapAdd(_count, a);
  const int64_t max = GetMaxCount();
  if (_nextUpdateTime < now) {
    if (_type == eItemType::Reset || total >= max) return 0.0f;
    if (!(_updateTimeValue > 0.0f)) return 0.0f;
    const float elapsed = static_cast<float>((now - _nextUpdateTime).TotalSeconds());
    const float passed = _updateTimeValue * static_cast<float>(a - 1);
    // Period 1800, 4000 seconds past, a = 3: 3600 are used up, 400 of the current period have run,
    // 1400 remain.
    return _updateTimeValue - (elapsed - passed);
  }
  if (total >= max) return 0.0f;
  return static_cast<float>((_nextUpdateTime - now).TotalSeconds());
}

void cNonItemTimerData::AddCount(int32_t value) {
  const int64_t max = GetMaxCount();
  const auto now = Now();
  const double period = static_cast<double>(_updateTimeValue);
  auto catchUp = [&] {
    if (!(now > _nextUpdateTime) || !(period > 0.0)) return;
    const int64_t periods = runtime::DoubleToInt64((now - _nextUpdateTime).TotalSeconds() / period);
    _nextUpdateTime = _nextUpdateTime.AddSeconds(period * static_cast<double>(periods));
  };
  if (_count < max) {
    const int64_t a = UpdateTimeCount();
    const int64_t sum = runtime::WrapAdd(_count, a);
    _count = sum < max ? sum : max;
    if (_type == eItemType::Time) {
      // Moving by whole charges keeps the part of the period already run; a ticket that fills up
      // starts a new period from now.
      _nextUpdateTime = sum < max ? _nextUpdateTime.AddSeconds(period * static_cast<double>(a)) : now.AddSeconds(period);
    } else if (sum >= max) {
      catchUp();
    }
  } else if (_type == eItemType::Reset) {
    catchUp();
  } else {
    _nextUpdateTime = now.AddSeconds(period);
  }
  MyDebug::Log([&] { return runtime::Format("AddCount : {0} : {1} : {2}", {static_cast<int32_t>(_type), _count, value}); });
  // Added after the cap, so the count may pass the maximum: 5 of 5 plus 3 stores 8.
  _count = runtime::WrapAdd(_count, static_cast<int64_t>(value));
}

}  // namespace VORN
