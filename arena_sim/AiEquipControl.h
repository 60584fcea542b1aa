#pragma once
// The equipment slots of one character, with a loaded mark.
#include "arena_sim/AiEquipContainer.h"

namespace AiArenaLib {

class AiEquipControl : public AiEquipContainer {
 public:
  bool m_loaded = false;

  void initialize() override;
  // No item or an occupied slot is refused.
  bool equip(eNetEquipType type, AiItemObject* item);
  // The slot's item taken out, or none for an empty slot.
  AiItemObject* unEquip(eNetEquipType type);
  bool isEquip(eNetEquipType type) const { return isValid(type); }
  void setLoaded(bool loaded) { m_loaded = loaded; }
  bool isLoaded() const { return m_loaded; }
};

}  // namespace AiArenaLib
