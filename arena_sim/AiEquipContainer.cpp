/*
 * Keeps one item pointer per equip type and finds items by type or by uid. Inserting, fetching and
 * removing only change the slots; no item is created or deleted here. A uid of 0 never matches an
 * item.
 */
#include "arena_sim/AiEquipContainer.h"

namespace AiArenaLib {

// MAX_ELEMENT is declared before _items and so already holds 12 when the slots are sized from it.
AiEquipContainer::AiEquipContainer() : _items(static_cast<size_t>(MAX_ELEMENT), nullptr) {}

void AiEquipContainer::initialize() { removeAll(); }

bool AiEquipContainer::isValidEquipType(eNetEquipType type) {
  return type >= eNetEquipType::WEAPON && type <= eNetEquipType::ARCANE;
}

bool AiEquipContainer::insert(eNetEquipType type, AiItemObject* item) {
  // The range test has to come first because Slot indexes without a check. An occupied slot is
  // refused, so replacing an item takes a remove or fetch before it.
  if (!isValidEquipType(type) || Slot(type)) return false;
  Slot(type) = item;
  return true;
}

AiItemObject* AiEquipContainer::fetch(eNetEquipType type) {
  if (!isValidEquipType(type)) return nullptr;
  AiItemObject* item = Slot(type);
  Slot(type) = nullptr;
  return item;
}

AiItemObject* AiEquipContainer::fetch(int64_t itemUid) {
  if (itemUid == 0) return nullptr;
  for (int32_t t = static_cast<int32_t>(eNetEquipType::WEAPON); t < MAX_ELEMENT; ++t) {
    const AiItemObject* item = _items[static_cast<size_t>(t)];
    // Hands over to the fetch by type, which also empties the slot.
    if (item && item->itemUid == itemUid) return fetch(static_cast<eNetEquipType>(t));
  }
  return nullptr;
}

bool AiEquipContainer::remove(eNetEquipType type) {
  if (!isValidEquipType(type) || !Slot(type)) return false;
  Slot(type) = nullptr;
  return true;
}

void AiEquipContainer::removeAll() {
  // Only the pointers are cleared; the number of slots stays, as Slot needs.
  for (auto& slot : _items) slot = nullptr;
}

bool AiEquipContainer::isValid(eNetEquipType type) const {
  const auto i = static_cast<int32_t>(type);
  // Tests against the slot list itself and not the WEAPON to ARCANE range, so any index inside the
  // list may be asked.
  return i >= 0 && i < static_cast<int32_t>(_items.size()) && _items[static_cast<size_t>(i)] != nullptr;
}

AiItemObject* AiEquipContainer::findItemObjectByEquipType(eNetEquipType type) const {
  return isValidEquipType(type) ? _items[static_cast<size_t>(type)] : nullptr;
}

AiItemObject* AiEquipContainer::findItemObjectByKey(int64_t itemUid) const {
  if (itemUid == 0) return nullptr;
  for (AiItemObject* item : _items)
    if (item && item->itemUid == itemUid) return item;
  return nullptr;
}

}  // namespace AiArenaLib
