/*
 * Walks three tables into dictionaries that share one static store, and the look-ups read only
 * those, so table changes show up only after Build runs again. ItemOfCostume feeds ProductOfItem
 * to get from a costume to its shop row.
 */
#include "tables/CostumeIndexes.h"

#include "runtime/Dictionary.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cShopBasicTable.h"

namespace VORN::CostumeIndexes {

namespace {

struct Indexes {
  runtime::Dictionary<int64_t, int64_t> itemOfCostume;
  runtime::Dictionary<int64_t, ProductRow> productOfItem;
  runtime::Dictionary<int64_t, std::vector<CostumeRow>> costumesOf;
};

Indexes& S() {
  static Indexes indexes;
  return indexes;
}

}  // namespace

void Build() {
  Indexes& s = S();
  // Emptied first because TryAdd would otherwise keep the previous load's entries.
  s.itemOfCostume.Clear();
  s.productOfItem.Clear();
  s.costumesOf.Clear();
  // The first row of each wins, as a walk of the table in record order would.
  detail::ForEachRow(TableManager::itemFunctionTable(),
                     [&](const auto& r) { s.itemOfCostume.TryAdd(r->ITEM_FUNCTION_VALUE_01, r->ITEM_INDEX); });
  detail::ForEachRow(TableManager::shopBasicTable(), [&](const auto& r) { s.productOfItem.TryAdd(r->ITEM_INDEX, r); });
  detail::ForEachRow(TableManager::costumeBasicTable(), [&](const auto& r) {
    if (r->COSTUME_VIEW_TYPE != eCostumeViewType::VIEW) return;
    // Adds an empty list only for a new character, so two VIEW rows of character 7 end up in one
    // list.
    s.costumesOf.TryAdd(r->CHARACTER_INDEX, {});
    s.costumesOf.At(r->CHARACTER_INDEX).push_back(r);
  });
}

int64_t ItemOfCostume(int64_t costumeIndex) {
  int64_t item = 0;
  S().itemOfCostume.TryGetValue(costumeIndex, item);
  return item;
}

ProductRow ProductOfItem(int64_t itemIndex) {
  ProductRow row;
  // 0 is ItemOfCostume's "no item", so it never matches a shop row.
  if (itemIndex != 0) S().productOfItem.TryGetValue(itemIndex, row);
  return row;
}

// Don't keep the reference across Build, which clears the lists.
const std::vector<CostumeRow>& CostumesOf(int64_t characterIndex) {
  static const std::vector<CostumeRow> none;
  const auto* list = S().costumesOf.Find(characterIndex);
  return list ? *list : none;
}

}  // namespace VORN::CostumeIndexes
