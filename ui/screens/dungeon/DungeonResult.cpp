/*
 * Computes what the result screen shows from plain values, keeping no state between calls. Only
 * the reward summary reads a table, to tell currencies and monster pieces from ordinary items.
 */
#include "ui/screens/dungeon/DungeonResult.h"

#include <cmath>

#include "messages/common/ItemRecords_records.h"
#include "state/cOptionData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"

namespace VORN {

int32_t CountdownSeconds(float exitTime, float now) {
  const float left = exitTime - now;
  // NaN and far-negative differences give -1, far-positive ones INT32_MAX. Within range the cast
  // drops the fraction, so the result first turns negative a full second past the exit time.
  if (!(left > -2147483648.0f && left < 2147483648.0f)) return left > 0 ? INT32_MAX : -1;
  return static_cast<int32_t>(left);
}

float SliderDecibels(int32_t value) { return cOptionData::VolumeToDecibel(value); }

RewardSummary SummarizeRewards(const std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>>& basic) {
  RewardSummary out;
  out.scrolls = basic.size() > 7;
  const auto* items = TableManager::itemBasicTable();
  for (const auto& entry : basic) {
    if (!entry) continue;
    std::shared_ptr<tbl::cItemBasicTable_Record> item;
    if (!items || !items->TryGetRecord(tbl::cItemBasicTable_Key(entry->ItemIdx), item) || !item) continue;
    if (item->ITEM_TYPE_01 == eItemType::CURRENCY) {
      // The index names the currency; the count wraps as the 16-bit type does.
      if (out.currencies.size() < 2)
        out.currencies.push_back({static_cast<eNetCurrencyType>(static_cast<int16_t>(entry->ItemIdx)), entry->ItemCnt});
      // Skips the item list even when both slots are taken, so a third currency does not turn into
      // an item row.
      continue;
    }
    if (item->ITEM_TYPE_02 == eNetItemSubType::MONSTER_PIECE) continue;
    // Keeps the low 32 bits of the count: 4294967297 becomes 1.
    out.items.emplace_back(entry->ItemIdx, static_cast<int32_t>(static_cast<uint32_t>(entry->ItemCnt)));
  }
  return out;
}

std::string OpenStateFor(int32_t boxes) {
  switch (boxes) {
    case 1: return "Open";
    case 2: return "Open_02";
    case 3: return "Open_03";
    case 4: return "Open_04";
    default: return {};
  }
}

float ContributionPercent(int32_t value, int32_t total) {
  // Returning early keeps 0 of 0 from becoming NaN; 30 of 120 gives 25.
  if (value == 0) return 0.0f;
  return static_cast<float>(value) * 100.0f / static_cast<float>(total);
}

}  // namespace VORN
