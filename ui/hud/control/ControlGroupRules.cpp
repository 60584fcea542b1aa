/*
 * Picks the select mode, NPC spawn or memorial record the control group acts on, from enum values
 * and table rows. The NPC search is a plain function over the stores in its query; its
 * asynchronous form moves that query into a pool job and posts the find back as a main-thread
 * action. The gadget lookups read the shared tables directly, gadget first and then memorial, and
 * the life-well test is built on them.
 */
#include "ui/hud/control/ControlGroupRules.h"

#include "engine/JobPool.h"
#include "framework/ExtensionsObjects.h"
#include "shell/Extensions.h"
#include "shell/MainThreadManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGadgetBasicTable.h"

namespace VORN::controlgroup {

// With the holding modes open the cycle has four steps: single, all, single holding, all holding,
// then single again. Without them it has two. A holding mode that is still set when they are
// closed moves on all the same, and ALL_SELECT_HOLDING leads back to SINGLE_SELECT either way.
eTeamSelectMode NextSelectMode(eTeamSelectMode mode, bool keepHuntOpen) {
  switch (mode) {
    case eTeamSelectMode::SINGLE_SELECT: return eTeamSelectMode::ALL_SELECT;
    case eTeamSelectMode::ALL_SELECT:
      return keepHuntOpen ? eTeamSelectMode::SINGLE_SELECT_HOLDING : eTeamSelectMode::SINGLE_SELECT;
    case eTeamSelectMode::SINGLE_SELECT_HOLDING: return eTeamSelectMode::ALL_SELECT_HOLDING;
    case eTeamSelectMode::ALL_SELECT_HOLDING: return eTeamSelectMode::SINGLE_SELECT;
  }
  return eTeamSelectMode::SINGLE_SELECT;
}

bool HasNpcFunction(const tbl::cNPCBasicTable_Record& npc, eNpcFunctionType function) {
  return npc.FUNCTION_TYPE_01 == function || npc.FUNCTION_TYPE_02 == function || npc.FUNCTION_TYPE_03 == function;
}

std::shared_ptr<const tbl::cNPCSpawnTable_Record> FindNearestNpcSpawn(const NearestNpcQuery& query) {
  if (!query.spawns || !query.npcs) return nullptr;
  std::shared_ptr<const tbl::cNPCSpawnTable_Record> best;
  float bestDistance = 0.0f;
  for (const auto& entry : *query.spawns) {
    const auto& spawn = entry.value;
    if (!spawn || spawn->MAP_INDEX != query.mapIndex) continue;
    const auto* npc = query.npcs->Find(tbl::cNPCBasicTable_Key(spawn->NPC_INDEX));
    if (!npc || !HasNpcFunction(*npc, query.functionType)) continue;
    // The squared distance is enough for ordering: 9 against 16 ranks as 3 against 4, with no root
    // to take for each record.
    const float distance = Arvelin::Extensions::SqrDistanceToXZ(query.basePos, spawn->POS_X, spawn->POS_Z);
    // Strictly smaller: the earlier record keeps a tie.
    if (!best || distance < bestDistance) {
      best = spawn;
      bestDistance = distance;
    }
  }
  return best;
}

void SearchNearestNpcAsync(NearestNpcQuery query, std::weak_ptr<const void> owner, NpcSpawnAnswer answer) {
  engine::JobPool::Schedule([query = std::move(query), owner = std::move(owner), answer = std::move(answer)]() mutable {
    auto found = FindNearestNpcSpawn(query);
    MainThreadManager::GetAction(
        [found = std::move(found), owner = std::move(owner), answer = std::move(answer), map = query.mapIndex] {
          const DataManager* dm = DataManager::inst();
          // Checked in the action and not in the job, since the owner can go and the map can
          // change while the action waits for its turn.
          if (owner.expired() || !dm || dm->curMapIndex() != map) return;
          if (answer) answer(found);
        });
  });
}

std::shared_ptr<const tbl::cGadgetMemorialTable_Record> FindGadgetMemorial(eGadgetType type, int64_t mapIndex) {
  std::shared_ptr<const tbl::cGadgetBasicTable_Record> gadget;
  detail::ForEachRow(TableManager::gadgetBasicTable(), [&](const auto& record) {
    // The test on `gadget` keeps the first match, as the callback has no way to end the walk.
    if (!gadget && record && record->GADGET_TYPE == type) gadget = record;
  });
  if (!gadget) return nullptr;
  std::shared_ptr<const tbl::cGadgetMemorialTable_Record> memorial;
  detail::ForEachRow(TableManager::gadgetMemorialTable(), [&](const auto& record) {
    if (!memorial && record && record->MAP_INDEX == mapIndex && record->GADGET_INDEX == gadget->GADGET_INDEX)
      memorial = record;
  });
  return memorial;
}

bool UseHealLifeWell(int64_t mapIndex) {
  const auto memorial = FindGadgetMemorial(eGadgetType::BOX, mapIndex);
  return memorial && memorial->GADGET_INDEX > 0;
}

}  // namespace VORN::controlgroup
