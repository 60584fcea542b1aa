/*
 * Keeps four pages of four item slots and the chosen HP potion in memory, with a copy in the
 * user's configuration. The saved keys contain the world and family ids, so DataManager must know
 * both before loading. Slot changes update memory and configuration, then raise the refresh event.
 * The pages must have been built by loading or by ClearQuickSlotData, since the setters ignore a
 * slot they cannot find.
 */
#include "state/cQuickSlotData.h"

#include "runtime/Format.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"

namespace VORN {

namespace {
constexpr auto kUser = eConfigCategoryType::USER;
void RaiseRefresh() {
  if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::QUICK_SLOT_REFRESH);
}
}  // namespace

// World 3, family 42, page 1 and slot 2 give QUICK_SLOT_ITEM_3_42_1_2_ITEM_INDEX. Changing the
// pattern would leave saved slots unreachable.
std::string cQuickSlotData::GetQuickSlotItemIndexConfigKey(int32_t mainSlot, int32_t subSlot) const {
  const auto* dm = DataManager::inst();
  return runtime::Format("QUICK_SLOT_ITEM_{0}_{1}_{2}_{3}_ITEM_INDEX", {dm->WorldId(), dm->FamilyUid(), mainSlot, subSlot});
}

std::string cQuickSlotData::GetQuickSlotAutoUseConfigKey(int32_t mainSlot, int32_t subSlot) const {
  const auto* dm = DataManager::inst();
  return runtime::Format("QUICK_SLOT_ITEM_{0}_{1}_{2}_{3}_AUTO_USE", {dm->WorldId(), dm->FamilyUid(), mainSlot, subSlot});
}

std::string cQuickSlotData::GetQuickSlotHpPotionIndexConfigKey() const {
  const auto* dm = DataManager::inst();
  return runtime::Format("QUICK_SLOT_ITEM_{0}_{1}_HP_POTION_INDEX", {dm->WorldId(), dm->FamilyUid()});
}

// Slots without a saved item are created too, with index 0, so that they can be found and filled
// later. Auto-use is on only for a saved value of exactly 1.
void cQuickSlotData::LoadQuickSlotData() {
  _hpPotionIndex = ConfigManager::GetLong(kUser, GetQuickSlotHpPotionIndexConfigKey(), DEFAULT_HP_POTION_INDEX);
  _slotDatas.Clear();
  for (int32_t main = 0; main < 4; ++main) {
    Page page;
    for (int32_t sub = 0; sub < 4; ++sub) {
      const int64_t item = ConfigManager::GetLong(kUser, GetQuickSlotItemIndexConfigKey(main, sub), 0);
      const bool autoUse = ConfigManager::GetInt(kUser, GetQuickSlotAutoUseConfigKey(main, sub), 0) == 1;
      page.Add(sub, cQuickSlotInfo(item, autoUse));
    }
    _slotDatas.Add(main, std::move(page));
  }
}

// The pointer leads into the stored page, so it must not be kept across a reload or clear.
cQuickSlotInfo* cQuickSlotData::Slot(int32_t mainSlot, int32_t subSlot) {
  Page* page = _slotDatas.Find(mainSlot);
  return page ? page->Find(subSlot) : nullptr;
}

// Deletes the saved values only; the callers empty the slot in memory.
void cQuickSlotData::Forget(int32_t mainSlot, int32_t subSlot) {
  ConfigManager::DeleteKey(kUser, GetQuickSlotItemIndexConfigKey(mainSlot, subSlot));
  ConfigManager::DeleteKey(kUser, GetQuickSlotAutoUseConfigKey(mainSlot, subSlot));
}

void cQuickSlotData::RegistItem(int32_t mainSlot, int32_t subSlot, int64_t itemIndex, bool isAutoUse) {
  // An item sits once per page: moving it from slot 0 to slot 2 empties slot 0 and deletes its
  // keys. Other pages may still hold it.
  if (Page* page = _slotDatas.Find(mainSlot)) {
    for (auto& [sub, info] : *page) {
      if (info._itemIndex != itemIndex) continue;
      info.Clear();
      Forget(mainSlot, sub);
    }
  }
  cQuickSlotInfo* slot = Slot(mainSlot, subSlot);
  if (!slot) return;
  slot->_itemIndex = itemIndex;
  slot->_isAutoUse = isAutoUse;
  ConfigManager::SetLong(kUser, GetQuickSlotItemIndexConfigKey(mainSlot, subSlot), itemIndex);
  ConfigManager::SetInt(kUser, GetQuickSlotAutoUseConfigKey(mainSlot, subSlot), isAutoUse ? 1 : 0);
  RaiseRefresh();
}

void cQuickSlotData::UnregistItem(int32_t mainSlot, int32_t subSlot) {
  cQuickSlotInfo* slot = Slot(mainSlot, subSlot);
  if (!slot) return;
  slot->Clear();
  Forget(mainSlot, subSlot);
  RaiseRefresh();
}

void cQuickSlotData::SetAutoUse(int32_t mainSlot, int32_t subSlot, bool isAutoUse) {
  cQuickSlotInfo* slot = Slot(mainSlot, subSlot);
  if (!slot) return;
  slot->_isAutoUse = isAutoUse;
  ConfigManager::SetInt(kUser, GetQuickSlotAutoUseConfigKey(mainSlot, subSlot), isAutoUse ? 1 : 0);
  RaiseRefresh();
}

// Unlike the slot changes, this raises no refresh event.
void cQuickSlotData::RegistHpPotion(int64_t itemIndex) {
  _hpPotionIndex = itemIndex;
  ConfigManager::SetLong(kUser, GetQuickSlotHpPotionIndexConfigKey(), itemIndex);
}

// The result is 0 both for an empty slot and for one that does not exist.
int64_t cQuickSlotData::GetQuickSlotDataItemIndex(int32_t mainSlot, int32_t subSlot) const {
  const Page* page = _slotDatas.Find(mainSlot);
  const cQuickSlotInfo* info = page ? page->Find(subSlot) : nullptr;
  return info ? info->_itemIndex : 0;
}

// Deletes the saved slots as well and leaves 16 empty ones ready for use. The potion choice is
// kept.
void cQuickSlotData::ClearQuickSlotData() {
  _slotDatas.Clear();
  for (int32_t main = 0; main < 4; ++main) {
    Page page;
    for (int32_t sub = 0; sub < 4; ++sub) {
      page.Add(sub, cQuickSlotInfo());
      Forget(main, sub);
    }
    _slotDatas.Add(main, std::move(page));
  }
  RaiseRefresh();
}

// Empties memory only, so a later load brings the saved slots back.
void cQuickSlotData::Clear() {
  _hpPotionIndex = 0;
  _slotDatas.Clear();
}

}  // namespace VORN
