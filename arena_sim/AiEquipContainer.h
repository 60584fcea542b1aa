#pragma once
// Equipment slots, one per equip type. The slots refer to items their
// caller owns; the battle itself never builds one.
#include <cstdint>
#include <vector>

#include "arena_sim/AiItemObject.h"

namespace AiArenaLib {

class AiEquipContainer {
 public:
  int32_t MAX_ELEMENT = 12;  // the number of equip types
  eNetEquipType eEquipTypeLast = eNetEquipType::ARCANE;
  std::vector<AiItemObject*> _items;  // indexed by equip type; null is an empty slot

  AiEquipContainer();
  virtual ~AiEquipContainer() = default;

  virtual void initialize();
  const std::vector<AiItemObject*>& getItems() const { return _items; }
  // WEAPON to ARCANE into an empty slot only.
  bool insert(eNetEquipType type, AiItemObject* item);
  static bool isValidEquipType(eNetEquipType type);
  // Takes the item out of its slot.
  AiItemObject* fetch(eNetEquipType type);
  AiItemObject* fetch(int64_t itemUid);
  bool remove(eNetEquipType type);
  void removeAll();
  // Types outside the slot list (which the original would index past) hold nothing.
  bool isValid(eNetEquipType type) const;
  AiItemObject* findItemObjectByEquipType(eNetEquipType type) const;
  AiItemObject* findItemObjectByKey(int64_t itemUid) const;

 protected:
  AiItemObject*& Slot(eNetEquipType type) { return _items[static_cast<size_t>(type)]; }
};

}  // namespace AiArenaLib
