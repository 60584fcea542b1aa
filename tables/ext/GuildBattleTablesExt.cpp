/*
 * Turns the date texts of guild battle seasons and schedules into times and picks the record that
 * applies at a given moment. The records parse their text on every call and keep no result; the
 * local variants add the service time zone to the UTC time. The table lookups sort a copy of the
 * record pointers by index first, because their early exits depend on that order, and they compare
 * UTC times throughout.
 */
#include <algorithm>
#include <vector>

#include "framework/Extensions.h"
#include "tables/TableManager.h"
#include "tables/gen/cGuildBattleScheduleTable.h"
#include "tables/gen/cGuildBattleSeasonTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

using runtime::DateTime;

DateTime Utc(const std::string& text) { return Arvelin::Extensions::ToDateTimeUtc(text); }
std::optional<DateTime> Battle(const std::string& text) {
  // The text "0" stands for a battle that is not scheduled. It has to be caught before the date
  // parser sees it.
  if (text == "0") return std::nullopt;
  return Utc(text);
}
DateTime Local(DateTime utc) {
  auto* values = TableManager::systemValueTable();
  // Without the system value table the shift is 0 hours, so local time equals UTC.
  return utc.AddHours(values ? values->GetInt32("SERVICE_TIME_ZONE", 0) : 0);
}
std::optional<DateTime> Local(std::optional<DateTime> utc) {
  // A battle without a date stays without one; no shift is applied.
  if (!utc) return std::nullopt;
  return Local(*utc);
}

// The records ordered by a key column (a stable order for equal keys).
template <class Table, class Less>
std::vector<typename Table::RecordPtr> Ordered(const Table& table, Less less) {
  // Only the pointers are sorted, so the table keeps its own order.
  std::vector<typename Table::RecordPtr> out;
  if (table.Records())
    for (const auto& e : *table.Records()) out.push_back(e.value);
  std::stable_sort(out.begin(), out.end(), less);
  return out;
}

}  // namespace

namespace tbl {

DateTime cGuildBattleScheduleTable_Record::RegistStartDate() const { return Utc(REGIST_START_DATE); }
DateTime cGuildBattleScheduleTable_Record::RegistEndDate() const { return Utc(REGIST_END_DATE); }
std::optional<DateTime> cGuildBattleScheduleTable_Record::BattleStartDate01() const { return Battle(BATTLE_START_01); }
std::optional<DateTime> cGuildBattleScheduleTable_Record::BattleEndDate01() const { return Battle(BATTLE_END_01); }
std::optional<DateTime> cGuildBattleScheduleTable_Record::BattleStartDate02() const { return Battle(BATTLE_START_02); }
std::optional<DateTime> cGuildBattleScheduleTable_Record::BattleEndDate02() const { return Battle(BATTLE_END_02); }
DateTime cGuildBattleScheduleTable_Record::RegistStartLocalDate() const { return Local(RegistStartDate()); }
DateTime cGuildBattleScheduleTable_Record::RegistEndLocalDate() const { return Local(RegistEndDate()); }
std::optional<DateTime> cGuildBattleScheduleTable_Record::BattleStartLocalDate01() const { return Local(BattleStartDate01()); }
std::optional<DateTime> cGuildBattleScheduleTable_Record::BattleEndLocalDate01() const { return Local(BattleEndDate01()); }
std::optional<DateTime> cGuildBattleScheduleTable_Record::BattleStartLocalDate02() const { return Local(BattleStartDate02()); }
std::optional<DateTime> cGuildBattleScheduleTable_Record::BattleEndLocalDate02() const { return Local(BattleEndDate02()); }

bool cGuildBattleScheduleTable_Record::BelongsTo(DateTime seasonStart, DateTime seasonEnd) const {
  // The start is inclusive and the end exclusive: registration may open at the very moment the
  // season starts, but must close before the season ends. The battle dates play no part.
  return RegistStartDate() >= seasonStart && RegistEndDate() < seasonEnd;
}

DateTime cGuildBattleSeasonTable_Record::SeasonStartDate() const { return Utc(SEASON_START_DATE); }
DateTime cGuildBattleSeasonTable_Record::SeasonEndDate() const { return Utc(SEASON_END_DATE); }
DateTime cGuildBattleSeasonTable_Record::SeasonStartLocalDate() const { return Local(SeasonStartDate()); }
DateTime cGuildBattleSeasonTable_Record::SeasonEndLocalDate() const { return Local(SeasonEndDate()); }

}  // namespace tbl

// Highest season index first, so when seasons 3 and 4 both cover the time, 4 is returned. Both
// ends of a season count as inside it; between seasons the result is null.
cGuildBattleSeasonTable::RecordPtr cGuildBattleSeasonTable::GetTable(DateTime time) const {
  for (const auto& r : Ordered(*this, [](const auto& a, const auto& b) { return a->GVG_SEASON_INDEX > b->GVG_SEASON_INDEX; }))
    if (r->SeasonStartDate() <= time && time <= r->SeasonEndDate()) return r;
  return nullptr;
}

// The latest schedule of the season whose registration has begun, even if it has closed since.
// With registrations starting on days 1, 8 and 15, day 10 gives the second; before day 1 the
// result is null.
cGuildBattleScheduleTable::RecordPtr cGuildBattleScheduleTable::GetTable(DateTime startTime, DateTime endTime,
                                                                          DateTime time) const {
  RecordPtr result;
  for (const auto& r : Ordered(*this, [](const auto& a, const auto& b) { return a->SCHEDULE_INDEX < b->SCHEDULE_INDEX; })) {
    if (!r->BelongsTo(startTime, endTime)) continue;
    // Stopping here relies on registration starts rising with SCHEDULE_INDEX.
    if (time < r->RegistStartDate()) break;
    result = r;
  }
  return result;
}

// The first schedule of the season whose last battle is still to end, whether or not its
// registration has begun.
cGuildBattleScheduleTable::RecordPtr cGuildBattleScheduleTable::GetCurScheduleTable(DateTime SeasonstartTime,
                                                                                     DateTime SeasonendTime,
                                                                                     DateTime time) const {
  for (const auto& r : Ordered(*this, [](const auto& a, const auto& b) { return a->SCHEDULE_INDEX < b->SCHEDULE_INDEX; })) {
    if (!r->BelongsTo(SeasonstartTime, SeasonendTime)) continue;
    // The second battle decides when there is one, else the first. If both end texts are "0" there
    // is no end, and the schedule is passed over.
    const auto end = r->BATTLE_END_02 == "0" ? r->BattleEndDate01() : r->BattleEndDate02();
    // Strictly later: a schedule ending exactly at the given time is already over.
    if (end && *end > time) return r;
  }
  return nullptr;
}

}  // namespace VORN
