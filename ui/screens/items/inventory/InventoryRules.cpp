#include "ui/screens/items/inventory/InventoryRules.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAuctionCategoryIncludeTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cItemBasicTable.h"

namespace VORN::inventory {

namespace {

bool InAuctionCategory(const tbl::cItemBasicTable_Record* r) {
  const auto* table = TableManager::auctionCategoryIncludeTable();
  return r && table && table->Records() && table->ContainsKey(r->ITEM_TYPE_02);
}

bool HeroHasJob(const cCharacterData* hero) {
  if (!hero) return false;
  const auto record = hero->CharacterBasicTableRecord();
  return record && record->JOB_TYPE != eJobType::NONE;
}

}  // namespace

namespace {

// The mode's leading keys of one item packed so that a smaller value goes
// first: one bit per key, the most significant first, 0 where the key holds;
// the hero's job is read once for a whole list.
uint32_t ModeKeyOf(const cItemData& item, const SortContext& ctx, bool heroHasJob) {
  const auto bit = [](bool holds) { return holds ? 0u : 1u; };
  switch (ctx.mode) {
    case eInventoryMode::Decomposition:
    case eInventoryMode::Character_Decomposition: return bit(item.IsDiscomposition());
    case eInventoryMode::QuickSlotRegist: return bit(item.IsQuickSlotRegist());
    case eInventoryMode::Auction: {
      const auto* r = item.ItemBasicTableRecord().get();
      constexpr int32_t kTradeBit = 0x40;
      return bit(item.BoundType() == eItemBoundType::NONE) << 4 | bit(r && r->AUCTION_ON) << 3 |
             bit(!item.IsLocked()) << 2 | bit(InAuctionCategory(r)) << 1 |
             bit(!r || (r->ITEM_LIMIT_FLAG & kTradeBit) == 0);
    }
    default:
      return heroHasJob ? bit(item.IsUsable(ctx.hero) == eNetResultType::SUCCESS) : 0u;
  }
}

}  // namespace

uint32_t ModeKey(const cItemData& item, const SortContext& ctx) { return ModeKeyOf(item, ctx, HeroHasJob(ctx.hero)); }

int32_t CompareItems(const cItemData& x, const cItemData& y, const SortContext& ctx) {
  const uint32_t kx = ModeKey(x, ctx), ky = ModeKey(y, ctx);
  if (kx != ky) return kx < ky ? -1 : 1;
  return cInventoryData::CompareSort(x, y, ctx.order);
}

// The mode's keys are read once an item, not once a comparison: usability
// reads the hero's and the family's tables.
void SortItems(std::vector<std::shared_ptr<cItemData>>& items, const SortContext& ctx) {
  struct Keyed {
    uint32_t mode;
    cInventoryData::SortKey order;
    std::shared_ptr<cItemData> item;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(items.size());
  const bool heroHasJob = HeroHasJob(ctx.hero);
  for (auto& item : items) {
    if (item) {
      keyed.push_back({ModeKeyOf(*item, ctx, heroHasJob), cInventoryData::SortKeyOf(*item, ctx.order), std::move(item)});
    } else {
      keyed.push_back({0u, {}, std::move(item)});
    }
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.mode != b.mode) return a.mode < b.mode;
    return a.order.Compare(b.order) < 0;
  });
  for (size_t i = 0; i < items.size(); ++i) items[i] = std::move(keyed[i].item);
}

}  // namespace VORN::inventory
