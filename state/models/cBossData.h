#pragma once
// Field bosses: the ones up now (from the server's pushes), the spawn
// schedule of each city (from the boss spawn table), the city picked on the
// field-boss screen, and the server's start time the screens' interval
// timers count from.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/cData.h"
#include "runtime/Dictionary.h"
#include "rx/ReactiveProperty.h"
#include "tables/gen/Enums.h"

namespace VORN {

class cBossData : public Arvelin::cBaseData {
 public:
  // One spawn of a boss; the zone map fills its boss sectors with the same
  // record (the monster spawn's index as the key).
  struct sBossSpawnData {
    int64_t _spawnKey = 0;
    int64_t _monsterIndex = 0;
    std::string _monsterCode;
    std::string _monsterNameStrKey;
    eNetMonsterGradeType _monsterGradeType = eNetMonsterGradeType::NONE;
    eBossSpawnType _spawnType = eBossSpawnType::NONE;
    // ON_TIME: a daily time as hour * 100 + minutes; INTERVAL_TIME: seconds.
    int32_t _spawnTime = 0;
    int64_t _spawnMap = 0;
    float _posX = 0;
    float _posY = 0;
    float _posZ = 0;
  };
  using SpawnList = std::vector<sBossSpawnData>;
  using SpawnSchedule = runtime::Dictionary<int64_t, SpawnList>;

  rx::ReactiveProperty<int64_t>& CurSelectCity() { return _curSelectCity; }
  const SpawnSchedule& BossSpawnDataDic() const { return _bossSpawnDataDic; }
  // The selected city's list, none when the city has no entry.
  const SpawnList* CurBossSpawnDatas() const { return _bossSpawnDataDic.Find(_curSelectCity.Value()); }
  uint64_t ServerStartTimestamp() const { return _serverStartTimestamp; }
  void SetupServerStartTimestamp(uint64_t timestamp) { _serverStartTimestamp = timestamp; }

  // Rebuilds the schedule from the boss spawn table; the selected city is
  // kept, or becomes the first city that receives an entry.
  void LoadBossSpawnDataDic();
  void SetCurSelectCity(int64_t city) { _curSelectCity.SetValue(city); }
  bool IsCuerSelectCity(int64_t city) const { return _curSelectCity.Value() == city; }
  // The city's localised area name; empty without its map row.
  std::string GetCityName(int64_t city) const;

  const std::vector<int64_t>& FieldBossList() const { return _fieldBossList; }
  void SetupFieldBossList(std::vector<int64_t> bosses) { _fieldBossList = std::move(bosses); }
  void AddFieldBoss(int64_t monsterIndex);
  // Raises the timer refresh even for a boss that was not up.
  void RemoveFieldBoss(int64_t monsterIndex);
  void ClearFieldBossList() { _fieldBossList.clear(); }
  bool HasFieldBoss(int64_t monsterIndex) const;
  void Clear();

 private:
  SpawnSchedule _bossSpawnDataDic;
  rx::ReactiveProperty<int64_t> _curSelectCity{0};
  std::vector<int64_t> _fieldBossList;
  uint64_t _serverStartTimestamp = 0;  // Unix seconds
};

}  // namespace VORN
