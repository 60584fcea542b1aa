#pragma once
// The costume look-ups the dress room makes for every card and every tap,
// built once per table load: the item that grants a costume, the product
// that sells an item, and each hero's listed costumes.
#include <cstdint>
#include <memory>
#include <vector>

#include "tables/gen/TableForward.h"

namespace VORN::CostumeIndexes {

using CostumeRow = std::shared_ptr<tbl::cCostumeBasicTable_Record>;
using ProductRow = std::shared_ptr<tbl::cShopBasicTable_Record>;

// Run by the table load after the tables are read.
void Build();
// The first item, in the item-function table's order, whose function value
// names the costume; 0 when none.
int64_t ItemOfCostume(int64_t costumeIndex);
// The first product, in the shop table's order, selling the item; none when none.
ProductRow ProductOfItem(int64_t itemIndex);
// The hero's VIEW costumes in the costume table's order.
const std::vector<CostumeRow>& CostumesOf(int64_t characterIndex);

}  // namespace VORN::CostumeIndexes
