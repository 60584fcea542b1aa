#pragma once
// A character's equipped items and their ability sums.
#include <cstdint>
#include <utility>
#include <vector>

#include "arena_sim/AiCommonEquipItemObject.h"

namespace AiArenaLib {

class AiCharacter;

// Which parts of the items' abilities a sum includes.
namespace ITEM_ABILITY_BIT_TYPE {
enum : int32_t { MAIN = 1, MINOR = 2, ENCHANT = 4, REFINE = 8 };
}

class AiInventoryEquip {
 public:
  using ItemMap = std::vector<std::pair<int64_t, AiCommonEquipItemObject>>;  // by item index, in insertion order

  explicit AiInventoryEquip(AiCharacter* owner) : _owner(owner) {}
  // Entries with item index 0 are passed over. A deck holds one item per
  // slot so indexes do not repeat; should one repeat, the first item stays.
  void InsertItems(const std::vector<sNetDeckEquipDetailInfoT>& list);
  const ItemMap& GetItems() const { return _items; }
  ItemMap& GetItems() { return _items; }
  AiCharacter* getOwner() const { return _owner; }
  // The sum over the items, in insertion order, of the parts includeKind names.
  int32_t getEquipAbilityValue(int32_t includeKind, int32_t type) const;

 private:
  AiCharacter* _owner;
  ItemMap _items;
};

}  // namespace AiArenaLib
