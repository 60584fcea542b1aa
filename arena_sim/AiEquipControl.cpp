/*
 * Refuses to fill an occupied slot or empty a vacant one, and leaves the storing itself to the
 * base container.
 */
#include "arena_sim/AiEquipControl.h"

namespace AiArenaLib {

void AiEquipControl::initialize() {
  AiEquipContainer::initialize();
  m_loaded = false;
}

bool AiEquipControl::equip(eNetEquipType type, AiItemObject* item) {
  if (!item || isValid(type)) return false;
  return insert(type, item);
}

AiItemObject* AiEquipControl::unEquip(eNetEquipType type) {
  if (!isValid(type)) return nullptr;
  return fetch(type);
}

}  // namespace AiArenaLib
