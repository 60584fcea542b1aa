#pragma once
// The control group's decisions that need no widget: the select-mode cycle,
// the nearest NPC of a function on a map, and the memorial and life-well
// records of a map. The NPC search reads only the record stores it is handed
// (immutable after load), so it may run on a worker thread.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/math/Vector3.h"
#include "tables/gen/Enums.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cNPCSpawnTable.h"

namespace VORN {

enum class eTeamSelectMode : int32_t;

namespace controlgroup {

// The next mode of a press; the holding modes only while they are open.
eTeamSelectMode NextSelectMode(eTeamSelectMode mode, bool keepHuntOpen);

// Whether any of the NPC's three functions is `function`.
bool HasNpcFunction(const tbl::cNPCBasicTable_Record& npc, eNpcFunctionType function);

// Everything the search reads, copied on the main thread.
struct NearestNpcQuery {
  eNpcFunctionType functionType = eNpcFunctionType::NONE;
  engine::Vector3 basePos;
  int64_t mapIndex = 0;
  cNPCSpawnTable::MapPtr spawns;
  cNPCBasicTable::MapPtr npcs;
};

// The spawn record of the map nearest to `basePos` on the ground plane whose
// NPC has the function; equal distances keep the earlier record. None when
// no record counts.
std::shared_ptr<const tbl::cNPCSpawnTable_Record> FindNearestNpcSpawn(const NearestNpcQuery& query);

using NpcSpawnAnswer = std::function<void(std::shared_ptr<const tbl::cNPCSpawnTable_Record>)>;

// Runs FindNearestNpcSpawn on a worker thread; `answer` gets its result on
// the main thread (through MainThreadManager), unless `owner` has expired or
// the current map is no longer the query's by then.
void SearchNearestNpcAsync(NearestNpcQuery query, std::weak_ptr<const void> owner, NpcSpawnAnswer answer);

// The memorial record on `mapIndex` of the first gadget of `type` in table
// order; none when either is missing.
std::shared_ptr<const tbl::cGadgetMemorialTable_Record> FindGadgetMemorial(eGadgetType type, int64_t mapIndex);

// A life well stands on the map: its memorial exists and its gadget index is
// above zero.
bool UseHealLifeWell(int64_t mapIndex);

}  // namespace controlgroup
}  // namespace VORN
