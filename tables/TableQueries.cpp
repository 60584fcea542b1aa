// Item, monster, waypoint, map and arena look-ups.
#include "tables/TableQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "tables/detail/Rows.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cInfluenceConflictTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterSpawnListTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cWaypointTable.h"

namespace VORN {

using detail::Row;

// The cooldown is read from the skill the item calls, not from the item itself. An item without a
// function row, or whose function is not CALL_SKILL, gives 0, so a caller cannot tell those two
// cases apart.
float TableManager::Item::GetItemCoolTime(int64_t tableIndex_) {
  const auto function = Row(itemFunctionTable(), tableIndex_);
  if (!function || function->ITEM_FUNCTION_TYPE != eNetItemFunctionType::CALL_SKILL) return 0.0f;
  // ITEM_FUNCTION_VALUE_01 is a skill index only on a CALL_SKILL row, so the type test has to come
  // before this look-up.
  const auto skill = Row(skillBasicTable(), function->ITEM_FUNCTION_VALUE_01);
  if (!skill) {
    throw runtime::KeyNotFoundException("item " + std::to_string(tableIndex_) + " calls the missing skill " +
                                        std::to_string(function->ITEM_FUNCTION_VALUE_01));
  }
  return static_cast<float>(skill->COOL_TIME);
}

// The finder picks the row and the target picks the column, so swapping the arguments reads a
// different cell and may give another answer. A finder without a row, or a target without a column
// here, counts as ENEMY.
eNetInfluenceTargetType TableManager::Monster::GetInfluenceTargetType(eNetInfluenceType finderInfluenceType_,
                                                                      eNetInfluenceType targetInfluenceType_) {
  const auto r = Row(influenceConflictTable(), finderInfluenceType_);
  if (!r) return eNetInfluenceTargetType::ENEMY;
  switch (targetInfluenceType_) {
    case eNetInfluenceType::MONSTER: return r->MONSTER_INFLUENCE;
    case eNetInfluenceType::NEUTRAL: return r->NEUTRAL_INFLUENCE;
    case eNetInfluenceType::USER: return r->USER_INFLUENCE;
    case eNetInfluenceType::BARON: return r->BARON_INFLUENCE;
    case eNetInfluenceType::OUTLAW: return r->OUTLAW_INFLUENCE;
    case eNetInfluenceType::TEAM_A: return r->TEAM_A_INFLUENCE;
    case eNetInfluenceType::TEAM_B: return r->TEAM_B_INFLUENCE;
    case eNetInfluenceType::TEAM_C: return r->TEAM_C_INFLUENCE;
    default: return eNetInfluenceTargetType::ENEMY;
  }
}

// Tests the map in the key and the monster in the value of one and the same row, and keeps no
// state between calls, so its answer does not depend on the cached index.
bool detail::IsMapSpawnMonsterByWalk(int64_t mapIndex_, int64_t monsterTableIndex_) {
  const auto* table = TableManager::monsterSpawnListTable();
  if (!table || !table->Records()) return false;
  for (const auto& e : *table->Records())
    if (e.key.MAP_INDEX == mapIndex_ && e.value->MONSTER_INDEX == monsterTableIndex_) return true;
  return false;
}

namespace {

// The monsters of each map, sorted, built from the spawn list on first use
// and again whenever the table holds another store or more rows (a store only
// grows until it is replaced).
struct SpawnIndex {
  // Weak, so the index does not keep a replaced store alive. Once that store is gone, lock() gives
  // null, which never equals a live store, even one allocated at the old address.
  std::weak_ptr<const void> store;
  int32_t count = -1;
  std::unordered_map<int64_t, std::vector<int64_t>> monsters;
};

// Null means no table, no store or no spawn row for the map. Otherwise the pointer leads into the
// static index and holds only until a later call rebuilds it, so use it at once and don't keep it.
const std::vector<int64_t>* MonstersOf(int64_t mapIndex) {
  static SpawnIndex index;
  const auto* table = TableManager::monsterSpawnListTable();
  if (!table || !table->Records()) return nullptr;
  const auto& records = table->Records();
  // The pointer test catches a replaced store even when its row count is the same; the count test
  // catches rows added to the same store.
  if (index.store.lock().get() != records.get() || index.count != records->Count()) {
    index.monsters.clear();
    for (const auto& e : *records) index.monsters[e.key.MAP_INDEX].push_back(e.value->MONSTER_INDEX);
    for (auto& [map, list] : index.monsters) {
      // IsMapSpawnMonster searches by halving, which needs sorted lists, and unique() drops only
      // neighbouring duplicates, so the sort comes first: 7, 3, 7 becomes 3, 7, 7 and then 3, 7.
      std::sort(list.begin(), list.end());
      list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    // Stamped after the build, so if building throws, the old stamp still differs and the next
    // call builds again.
    index.store = records;
    index.count = records->Count();
  }
  const auto it = index.monsters.find(mapIndex);
  return it == index.monsters.end() ? nullptr : &it->second;
}

}  // namespace

bool TableManager::Monster::IsMapSpawnMonster(int64_t mapIndex_, int64_t monsterTableIndex_) {
  const std::vector<int64_t>* monsters = MonstersOf(mapIndex_);
  return monsters && std::binary_search(monsters->begin(), monsters->end(), monsterTableIndex_);
}

// Measures the straight-line distance over all three axes: offsets of 3, 4 and 0 give 5. The
// answer stays 0 when the map's list is empty or no distance is below the starting maximum.
int64_t TableManager::Waypoint::FindNearbyWaypoint(int64_t destMapIndex_, const engine::Vector3& destPos_) {
  const auto* list = customWayPointTables().Find(destMapIndex_);
  if (!list) return 0;
  float best = std::numeric_limits<float>::max();
  int64_t answer = 0;
  for (const auto& w : *list) {
    const float dx = destPos_.x - w->POS_X;
    const float dy = destPos_.y - w->POS_Y;
    const float dz = destPos_.z - w->POS_Z;
    const float xx = dx * dx, yy = dy * dy, zz = dz * dz;
    const float d = std::sqrt((xx + yy) + zz);
    // Strictly nearer only: a tie keeps the earlier waypoint, +inf and NaN never win.
    if (d < best) {
      best = d;
      answer = w->WAYPOINT_INDEX;
    }
  }
  return answer;
}

// True when the map names itself as its resurrect map; a map without a row answers false.
bool TableManager::Map::IsCurMapResurrect(int64_t mapIndex_) {
  const auto r = Row(mapBasicTable(), mapIndex_);
  return r && r->RESURRECT_MAP_INDEX == mapIndex_;
}

// An empty job list matches no job; it does not stand for all of them.
bool TableManager::Map::IsEntryAbilityApplyJob(std::span<const int32_t> applyJobs_, eJobType jobType_) {
  const auto job = static_cast<int32_t>(jobType_);
  return std::find(applyJobs_.begin(), applyJobs_.end(), job) != applyJobs_.end();
}

namespace {

// Both ends of a row's range count: with a row of 100 to 199, the points 100 and 199 both match.
// Where ranges overlap the first row in table order wins, and points in a gap between rows give
// null, which the callers turn into the bronze defaults.
std::shared_ptr<tbl::cArenaRankTierTable_Record> RankRow(uint16_t point) {
  const auto* table = TableManager::arenaRankTable();
  if (!table || !table->Records()) return nullptr;
  for (const auto& e : *table->Records())
    if (e.value->RANK_MIN_VALUE <= point && point <= e.value->RANK_MAX_VALUE) return e.value;
  return nullptr;
}

}  // namespace

eNetArenaRankStep TableManager::Arena::GetRankStep(uint16_t point) {
  const auto r = RankRow(point);
  // The rank index, narrowed to its low 8 bits.
  return r ? static_cast<eNetArenaRankStep>(static_cast<int8_t>(r->RANK_INDEX)) : eNetArenaRankStep::BRONZE_3;
}

eNetArenaRankTier TableManager::Arena::GetRankTier(uint16_t point) {
  const auto r = RankRow(point);
  return r ? r->RANK_TIER : eNetArenaRankTier::BRONZE;
}

}  // namespace VORN
