#pragma once
// The item tooltip's decisions as plain functions over small inputs: where
// the main pane goes per mode, which mode the compare pane takes, the
// remaining-time text of a period item, what an item refresh does to a pane,
// and the button set of the button group.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UIItemTypes.h"

namespace VORN {

class cItemData;

namespace tooltip {

struct Placement {
  float mainX = 0.0f;
  bool afterTwoFrames = false;
  // None: the background button keeps its state.
  std::optional<bool> background;
};
Placement PlacementFor(eInventoryMode mode, bool flag, bool itemEquipped);

// The compare pane of a shop or plain tooltip shows as a plain tooltip.
eInventoryMode CompareModeFor(eInventoryMode windowMode);

// A localised key with its "00" arguments.
struct KeyText {
  std::string key;
  std::vector<std::string> args;
  bool operator==(const KeyText&) const = default;
};
KeyText GetStringRemainTime(double seconds);
// The run-out colours below one day.
constexpr double ONE_DAY_TIME = 86400.0;
constexpr bool IsRunningOut(double remainSeconds) { return remainSeconds < ONE_DAY_TIME; }

enum class eRefresh { Ignore, Refresh, Close };
// paneUid: the pane's item's unique id, none without an item.
eRefresh RefreshDecision(std::optional<uint64_t> paneUid, bool eventHasItem, uint64_t eventUid, int64_t eventStack,
                         int32_t eventKind);

// ---- The button group.

enum class eBtnAction {
  None,
  Sell,
  Refine,
  Enchant,
  Equip,
  UnEquip,
  Use,
  Decompose,
  Discard,
  AuctionInfo,
  AuctionBuy,
  AuctionCompare,
};

struct Button {
  bool shown = false;
  std::string label;
  bool disabled = false;
  eBtnAction action = eBtnAction::None;
  bool operator==(const Button&) const = default;
};

struct ButtonSet {
  Button sell, refine, enchant, apply, del;
};

// What the button set reads besides the item.
struct ButtonInputs {
  eInventoryMode mode = eInventoryMode::None;
  int32_t reinMax = 0;                // "ITEM_REIN_MAX", 0 when missing
  std::string upgradeSubTypeName;     // "ITEM_UPGRADE_TYPE2_01", empty when missing
  bool hasUpgradeRecord = false;      // an upgrade record's first material is the item
  bool inFieldZone = false;
  bool auctionBuyListShown = false;
};

// The item fields the button set reads.
struct ButtonItem {
  eItemType type = eItemType{};
  eNetItemSubType subType = eNetItemSubType{};
  int32_t limitFlag = 0;
  int32_t refineCount = 0;
  bool isEquipped = false;
  bool isLocked = false;
};
ButtonItem ButtonItemOf(const cItemData& item);

ButtonSet BuildButtons(const ButtonItem& item, const ButtonInputs& in);

// The use handler's branch by sub type.
enum class eUseRoute {
  ChoiceBox,
  CallMobScroll,
  CharacterLevelUp,
  CharacterElevate,
  SoulCrystal,
  EnchantStone,
  SkillBook,
  RefineStone,
  FamilyName,
  Function,
};
eUseRoute UseRouteFor(eNetItemSubType subType);

// The decompose handler: a panel message key, the decomposition popup, or the
// count popup for a stack.
struct DecomposeRoute {
  std::string message;
  bool decompositionPopup = false;
  bool countPopup = false;
};
DecomposeRoute DecomposeRouteFor(int32_t discompositionResult, int64_t stackCount);

// ---- The groups.

// The power arrow of the basic group: shown for a value other than 0 while
// the compare pane is; a loss flips it and turns it red.
struct Arrow {
  bool shown = false;
  bool flipped = false;
  bool red = false;
  int64_t number = 0;
  bool operator==(const Arrow&) const = default;
};
Arrow ArrowFor(int64_t value, bool compareShown);

// The use limits of an item for a hero, each wrapped in the not-reached
// colour when the hero (or the family) falls short.
inline constexpr const char* LIMIT_NOT_REACHED_FORMAT = "<color=#E10000>{0}</color>";
inline constexpr const char* TYPE_SEPARATOR = " / ";
struct LimitInputs {
  int32_t requireLevel = 0;
  eJobType requireJob = eJobType::NONE;
  int32_t requireFamilyLevel = 0;
  bool hasHero = false;
  int32_t heroLevel = 0;
  eJobType heroJob = eJobType::NONE;
  int32_t familyLevel = 0;
};
std::vector<std::string> LimitTexts(const LimitInputs& in);

// The refine count: none below 1, else "+n" in the refine colour.
std::string RefineCountText(int32_t refineCount, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// The collections that use an item: every tab's count but the last's
// (the bookmark tab).
int32_t CollectionCount(const std::vector<std::vector<int64_t>>& tabs);

// A basic ability line from its localised template cut at "~": piece 0
// stays when it holds "{0}", piece j when value j differs from value j - 1;
// the kept pieces are formatted with their own values, the others empty. So
// a range with equal ends shows one number. Pieces beyond the values are
// dropped (a data error).
std::string ReduceRangeTemplate(std::string_view localizedTemplate, const std::vector<std::string>& values);

// An enchant line's quality: 1 to 3 by the ranges 02 and 03, and whether
// the value has reached the greatest range end that is set.
struct EnchantGrade {
  int32_t grade = 1;
  bool isMax = false;
  bool operator==(const EnchantGrade&) const = default;
};
EnchantGrade EnchantGradeOf(int64_t value, int64_t max01, int64_t max02, int64_t max03, int64_t max04);

// An auction price: two decimals rounded half to even, "N2" while a fraction
// remains, else the money text of the whole number.
std::string ToStringMoney(double value);

}  // namespace tooltip
}  // namespace VORN
