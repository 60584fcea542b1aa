#pragma once
// The item-function rows of pets and of draw boxes. ITEM_FUNCTION_VALUE_01
// names a pet on a pet item's row but a box, a hero, a map charge or a skill
// on the rows of those kinds, so a reverse look-up by that value must filter
// on the row's kind or a same-numbered row of another kind wins.
#include <cstdint>

#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemFunctionTable.h"

namespace VORN::detail {

inline bool NamesOtherThanPet(eNetItemFunctionType type) {
  using T = eNetItemFunctionType;
  return type == T::CALL_SKILL || type == T::GIVE_CHAR_COMPLETION || type == T::RANDOM_BOX || type == T::PACKAGE_BOX ||
         type == T::LIMIT_MAP_CHARGE || type == T::GIVE_TRADE_SHIP_COMPLETION;
}

inline bool IsBoxFunction(eNetItemFunctionType type) {
  return type == eNetItemFunctionType::RANDOM_BOX || type == eNetItemFunctionType::PACKAGE_BOX;
}

// The first item (table order) whose row of an accepted kind has the value; 0 when none.
template <class Accept>
int64_t ItemOfFunctionValue(int64_t value, Accept accept) {
  int64_t found = 0;
  ForEachRow(TableManager::itemFunctionTable(), [&](const auto& r) {
    if (found == 0 && r && accept(r->ITEM_FUNCTION_TYPE) && r->ITEM_FUNCTION_VALUE_01 == value) found = r->ITEM_INDEX;
  });
  return found;
}

// The item that gives the pet; 0 when none.
inline int64_t PetItemOfPet(int64_t petIdx) {
  return ItemOfFunctionValue(petIdx, [](eNetItemFunctionType t) { return !NamesOtherThanPet(t); });
}

// The box item that draws the random box; 0 when none.
inline int64_t BoxItemOfRandomBox(int64_t boxIdx) { return ItemOfFunctionValue(boxIdx, IsBoxFunction); }

// The pet a pet item gives; 0 without its row or on a row of another kind.
inline int64_t PetOfPetItem(int64_t itemIdx) {
  const auto row = Row(TableManager::itemFunctionTable(), itemIdx);
  return row && !NamesOtherThanPet(row->ITEM_FUNCTION_TYPE) ? row->ITEM_FUNCTION_VALUE_01 : 0;
}

}  // namespace VORN::detail
