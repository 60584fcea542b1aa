#include "ui/screens/items/inventory/InventoryRules.h"

#include <algorithm>

#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAuctionCategoryIncludeTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cItemBasicTable.h"

namespace VORN::inventory {

namespace {

// The earlier-is-true key comes first.
int32_t First(bool x, bool y) { return x == y ? 0 : (x ? -1 : 1); }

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

int32_t CompareItems(const cItemData& x, const cItemData& y, const SortContext& ctx) {
  int32_t c = 0;
  switch (ctx.mode) {
    case eInventoryMode::Decomposition:
    case eInventoryMode::Character_Decomposition: c = First(x.IsDiscomposition(), y.IsDiscomposition()); break;
    case eInventoryMode::QuickSlotRegist: c = First(x.IsQuickSlotRegist(), y.IsQuickSlotRegist()); break;
    case eInventoryMode::Auction: {
      const auto* rx = x.ItemBasicTableRecord().get();
      const auto* ry = y.ItemBasicTableRecord().get();
      constexpr int32_t kTradeBit = 0x40;
      if (!c) c = First(x.BoundType() == eItemBoundType::NONE, y.BoundType() == eItemBoundType::NONE);
      if (!c) c = First(rx && rx->AUCTION_ON, ry && ry->AUCTION_ON);
      if (!c) c = First(!x.IsLocked(), !y.IsLocked());
      if (!c) c = First(InAuctionCategory(rx), InAuctionCategory(ry));
      if (!c) c = First(!rx || (rx->ITEM_LIMIT_FLAG & kTradeBit) == 0, !ry || (ry->ITEM_LIMIT_FLAG & kTradeBit) == 0);
      break;
    }
    default:
      if (HeroHasJob(ctx.hero))
        c = First(x.IsUsable(ctx.hero) == eNetResultType::SUCCESS, y.IsUsable(ctx.hero) == eNetResultType::SUCCESS);
      break;
  }
  return c != 0 ? c : cInventoryData::CompareSort(x, y, ctx.order);
}

void SortItems(std::vector<std::shared_ptr<cItemData>>& items, const SortContext& ctx) {
  std::stable_sort(items.begin(), items.end(), [&ctx](const auto& a, const auto& b) {
    return CompareItems(*a, *b, ctx) < 0;
  });
}

}  // namespace VORN::inventory
