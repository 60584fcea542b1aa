/*
 * Gathers numbered columns of arena rows into collections as each row is added, and steps from one
 * rank row to the next. Both AddRecord overrides run the base version first and then fill the
 * record they were given.
 */
#include "tables/gen/cArenaFormationTable.h"
#include "tables/gen/cArenaRankTierTable.h"
#include "tables/gen/cArenaSeasonRewardTable.h"

namespace VORN {

void cArenaSeasonRewardTable::AddRecord(const RecordPtr& record_) {
  Base::AddRecord(record_);
  Record& r = *record_;
  const std::pair<int64_t, int32_t> pairs[] = {{r.REWARD_ITEM_IDX_01, r.REWARD_VALUE_01},
                                               {r.REWARD_ITEM_IDX_02, r.REWARD_VALUE_02},
                                               {r.REWARD_ITEM_IDX_03, r.REWARD_VALUE_03},
                                               {r.REWARD_ITEM_IDX_04, r.REWARD_VALUE_04},
                                               {r.REWARD_ITEM_IDX_05, r.REWARD_VALUE_05}};
  // Slots with an item index of zero or less are left out, whatever their count.
  for (const auto& [item, count] : pairs)
    if (item > 0) r.ARENA_SEASON_REWARDS.TryAdd(item, count);
}

void cArenaFormationTable::AddRecord(const RecordPtr& record_) {
  Base::AddRecord(record_);
  Record& r = *record_;
  for (int64_t skill : {r.FORMATION_PASSIVE_SKILL_INDEX_0, r.FORMATION_PASSIVE_SKILL_INDEX_1,
                        r.FORMATION_PASSIVE_SKILL_INDEX_2})
    if (skill != 0) r.FORMATION_PASSIVE_SKILL_INDEXS.push_back(skill);
}

// Next means the following row in store order, not the rank index plus one. The last row and an
// unknown index both give null.
cArenaRankTierTable::RecordPtr cArenaRankTierTable::GetNextTableData(int64_t rankIndex_) const {
  const Map& store = StoreOrThrow();
  for (auto it = store.begin(); it != store.end(); ++it) {
    // Matches the RANK_INDEX field; the row's key is used only to fetch the following record.
    if (it->value->RANK_INDEX != rankIndex_) continue;
    ++it;
    if (it == store.end()) return nullptr;
    return Item(it->key);
  }
  return nullptr;
}

}  // namespace VORN
