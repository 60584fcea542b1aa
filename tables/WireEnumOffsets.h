#pragma once

// Wire enumerations that number the same kinds as a table enumeration with
// another base. A wire value with no table kind is refused (nullopt) for the
// caller to report, never cast into a value the table does not have.

#include <optional>

#include "messages/common/ItemEnums_generated.h"
#include "tables/gen/Enums.h"

namespace VORN {

// eCollectionType = eNetCollectionType + 1 (NONE -1 -> NONE 0 ... MONSTER 3 -> 4).
std::optional<eCollectionType> ToCollectionType(eNetCollectionType wire);
// eHeroGrowType = eNetCollectionGrowType - 1 (LEVEL 1 -> 0 ... ARTIFACT 4 -> 3);
// NONE has no growth kind.
std::optional<eHeroGrowType> ToHeroGrowType(eNetCollectionGrowType wire);
// eCraftResultType = eNetItemCraftResultType - 1 (FAIL 1 -> 0 ... GREAT 3 -> 2);
// NONE has no outcome row.
std::optional<eCraftResultType> ToCraftResultType(eNetItemCraftResultType wire);

}  // namespace VORN
