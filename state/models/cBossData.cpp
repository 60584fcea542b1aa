#include "state/models/cBossData.h"

#include <algorithm>
#include <optional>

#include "runtime/DateTime.h"
#include "shell/EventManager.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/gen/cBossSpawnTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"

namespace VORN {

namespace {

// Seconds from the local time of day now to a daily "hhmm" time, a day
// (86000 s, as the screens have always counted it) added when it is not
// ahead; none when the value is no time of day.
std::optional<int64_t> BossWaitSeconds(int32_t hhmm, runtime::TimeSpan nowOfDay) {
  const int32_t hours = hhmm / 100;
  const int32_t minutes = hhmm % 100;
  if (hours >= 24 || minutes >= 60) return std::nullopt;
  const int64_t target = (int64_t{hours} * 60 + minutes) * runtime::TimeSpan::TicksPerMinute;
  int64_t wait = (target - nowOfDay.Ticks()) / runtime::TimeSpan::TicksPerSecond;
  if (wait <= 0) wait += 86000;
  return wait;
}

void RaiseBossTimerRefresh() {
  if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::ZONEMAP_FIELD_BOSS_TIMER_REFRESH);
}

}  // namespace

void cBossData::LoadBossSpawnDataDic() {
  _bossSpawnDataDic.Clear();
  const cMonsterBasicTable* monsters = TableManager::monsterBasicTable();
  const runtime::TimeSpan nowOfDay = runtime::DateTime::Now().TimeOfDay();
  models::ForEachRow(TableManager::bossSpawnTable(), [&](const auto& row) {
    SpawnList* list = _bossSpawnDataDic.Find(row->BOSS_SPAWN_INDEX);
    if (!list) {
      _bossSpawnDataDic.Add(row->BOSS_SPAWN_INDEX, SpawnList{});
      list = _bossSpawnDataDic.Find(row->BOSS_SPAWN_INDEX);
    }
    const auto monster = models::Row(monsters, row->MONSTER_INDEX);
    if (!monster) return;
    if (row->SPAWN_TYPE == eBossSpawnType::ON_TIME) {
      const auto same = std::find_if(list->begin(), list->end(),
                                     [&](const sBossSpawnData& d) { return d._monsterIndex == row->MONSTER_INDEX; });
      if (same != list->end()) {
        const auto held = BossWaitSeconds(same->_spawnTime, nowOfDay);
        const auto next = BossWaitSeconds(row->SPAWN_TIME, nowOfDay);
        if (!held || !next) return;
        // The sooner of the two daily times stays.
        if (*held > *next) list->erase(same);
      }
    }
    list->push_back(sBossSpawnData{row->SPAWN_KEY, row->MONSTER_INDEX, monster->MONSTER_CODE,
                                   monster->MONSTER_NAME_STRKEY, monster->GRADE_TYPE, row->SPAWN_TYPE,
                                   row->SPAWN_TIME, row->MAP_INDEX, row->POS_X, row->POS_Y, row->POS_Z});
    if (_curSelectCity.Value() == 0) _curSelectCity.SetValue(row->BOSS_SPAWN_INDEX);
  });
}

std::string cBossData::GetCityName(int64_t city) const {
  const auto map = models::Row(TableManager::mapBasicTable(), city);
  return map ? TableManager::GetLocalizeString(map->AREA_NAME) : std::string();
}

void cBossData::AddFieldBoss(int64_t monsterIndex) {
  // A boss the list already named still refreshes: the list itself raised
  // nothing, and its rows may still be counting down.
  if (!HasFieldBoss(monsterIndex)) _fieldBossList.push_back(monsterIndex);
  RaiseBossTimerRefresh();
}

void cBossData::RemoveFieldBoss(int64_t monsterIndex) {
  std::erase(_fieldBossList, monsterIndex);
  RaiseBossTimerRefresh();
}

bool cBossData::HasFieldBoss(int64_t monsterIndex) const {
  return std::find(_fieldBossList.begin(), _fieldBossList.end(), monsterIndex) != _fieldBossList.end();
}

void cBossData::Clear() {
  _curSelectCity.SetValue(0);
  _bossSpawnDataDic.Clear();
  _fieldBossList.clear();
}

}  // namespace VORN
