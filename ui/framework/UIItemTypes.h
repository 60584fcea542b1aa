#pragma once
// The item display mode shared by the item icon slot, the item tooltip and
// the inventory screens, and the seams to the item screens and content
// models that the common item widgets call.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Any.h"

namespace VORN {

enum class eInventoryMode : int32_t {
  None = 0,
  Tooltip = 1,
  Inventory = 2,
  ShopInven = 3,
  Decomposition = 4,
  Enchant = 5,
  Refine = 6,
  Upgrade = 7,
  Character = 8,
  Character_Decomposition = 9,
  ShopTooltip = 10,
  EquipChange = 11,
  Craft = 12,
  CraftRegist = 13,
  QuickSlotRegist = 14,
  CollectionItem = 15,
  Auction = 16,
  Shop_AllBuy = 17,
  CraftReward = 18,
};

// Modes in which a slot counts as selected whatever the item says.
constexpr bool IsAlwaysSelectedMode(eInventoryMode mode) {
  return mode == eInventoryMode::None || mode == eInventoryMode::Tooltip || mode == eInventoryMode::ShopTooltip ||
         mode == eInventoryMode::Auction;
}

class cItemData;

// The item tooltip window as its option rows see it.
class IItemTooltipWindow {
 public:
  enum class SubTooltipMode : int32_t { Upgrade = 0, Set = 1 };
  virtual ~IItemTooltipWindow() = default;
  // args[0]: the upgrade value as a 32-bit integer.
  virtual void OpenSubTooltip(SubTooltipMode mode, engine::AnyList args) = 0;
};

// A window that marks the auto-extract switch (the inventory window, and the
// field and hero screens as they land); the client state's one fan-out
// reaches every shown one.
class IAutoExtractMark {
 public:
  virtual ~IAutoExtractMark() = default;
  virtual void RefreshAutoExtractUI(bool isActive) = 0;
};
// Their class names, in the order the fan-out calls them: the field screen
// whenever it exists, the others while shown.
inline constexpr std::string_view kAutoExtractMarkFieldWindow = "UIPanel_RunMain";
inline constexpr std::string_view kAutoExtractMarkWindows[] = {"UIPopup_InventoryMain_New", "UIPanel_CharacterManage_New"};

// What the item widgets ask of the event model, set by that model's owner;
// an empty function answers "no".
struct ItemWidgetSeams {
  // An event reward entry, found by event index and reward sub key.
  struct EventReward {
    int32_t day = 0;
    bool isAble = false;
    bool isReceived = false;
  };
  // The event's type (the event table's), or none without a record.
  std::function<std::optional<int32_t>(int64_t eventIdx)> eventType;
  std::function<std::optional<EventReward>(int32_t eventType, int64_t eventIdx, int64_t subKeyIdx)> eventReward;
  // The event model's one-claim-at-a-time flag.
  std::function<bool()> noDelayReward;
  std::function<void(bool)> setNoDelayReward;
  std::function<void(int64_t eventIdx, int32_t day, int32_t subKey, std::vector<std::shared_ptr<cItemData>> items,
                     std::function<void()> onSuccess)>
      sendEventReward;

  static ItemWidgetSeams& Get();
  static void Set(ItemWidgetSeams seams);
};

}  // namespace VORN
