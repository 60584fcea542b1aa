#pragma once
// The scouting shop's row of each hero: the first SEMI_GACHA row (in table
// order) whose item is the hero's table index. Built once per table load and
// read by the hero order and the scouting rules, which ask it per pair.
#include <cstdint>
#include <memory>

#include "tables/gen/TableForward.h"

namespace VORN {

std::shared_ptr<tbl::cShopBasicTable_Record> ScoutShopRecord(int64_t characterIndex);

}  // namespace VORN
