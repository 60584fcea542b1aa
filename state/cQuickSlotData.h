#pragma once
// The item quick slots: four pages of four slots, each an item index and an
// automatic-use flag, and the HP-potion slot; kept on the device per world
// and family, written through on every change.
#include <cstdint>
#include <string>

#include "runtime/Dictionary.h"

namespace VORN {

class cQuickSlotInfo {
 public:
  cQuickSlotInfo() = default;
  explicit cQuickSlotInfo(int64_t itemIndex, bool isAutoUse = false) : _itemIndex(itemIndex), _isAutoUse(isAutoUse) {}
  void Clear() {
    _itemIndex = 0;
    _isAutoUse = false;
  }
  int64_t _itemIndex = 0;
  bool _isAutoUse = false;
};

class cQuickSlotData {
 public:
  static constexpr int64_t DEFAULT_HP_POTION_INDEX = 4020110001;
  using Page = runtime::Dictionary<int32_t, cQuickSlotInfo>;

  void Initialize() { LoadQuickSlotData(); }
  void LoadQuickSlotData();
  void RegistItem(int32_t mainSlot, int32_t subSlot, int64_t itemIndex, bool isAutoUse);
  void UnregistItem(int32_t mainSlot, int32_t subSlot);
  void SetAutoUse(int32_t mainSlot, int32_t subSlot, bool isAutoUse);
  void RegistHpPotion(int64_t itemIndex);
  int64_t GetQuickSlotDataItemIndex(int32_t mainSlot, int32_t subSlot) const;
  void ClearQuickSlotData();
  void Clear();

  std::string GetQuickSlotItemIndexConfigKey(int32_t mainSlot, int32_t subSlot) const;
  std::string GetQuickSlotAutoUseConfigKey(int32_t mainSlot, int32_t subSlot) const;
  std::string GetQuickSlotHpPotionIndexConfigKey() const;

  int64_t HpPosionIndex() const { return _hpPotionIndex; }
  const runtime::Dictionary<int32_t, Page>& SlotDatas() const { return _slotDatas; }

 private:
  cQuickSlotInfo* Slot(int32_t mainSlot, int32_t subSlot);
  void Forget(int32_t mainSlot, int32_t subSlot);

  int64_t _hpPotionIndex = 0;
  runtime::Dictionary<int32_t, Page> _slotDatas;
};

}  // namespace VORN
