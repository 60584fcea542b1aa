/*
 * Turns item state, inventory mode and a few looked-up values into plain results that an item
 * tooltip can show: button sets, action routes, placement, and texts. The functions keep no state
 * between calls, so the same inputs lead to the same decision and call order does not matter,
 * apart from what the localization tables supply. For the buttons, an item is first flattened into
 * a small value struct, which then passes with the mode and other inputs through one builder; what
 * a press leads to is decided separately from the sub type or the decomposition check.
 */
#include "ui/screens/items/tooltip/TooltipRules.h"

#include <cmath>

#include "runtime/Format.h"
#include "framework/Extensions.h"
#include "shell/Extensions.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cItemBasicTable.h"

namespace VORN::tooltip {

namespace {

constexpr int32_t kDiscardAble = static_cast<int32_t>(eNetItemLimitFunc::DISCARD_ABLE);
constexpr int32_t kExtractAble = static_cast<int32_t>(eNetItemLimitFunc::EXTRACT_ABLE);

// Pads to at least two digits, so 5 gives "05" while 123 keeps all three.
std::string Two(int64_t v) { return runtime::Format("{0:00}", {v}); }

// Shared by ApplyButton and UseRouteFor, so a stone kind added here gets both its use button and
// its refine route.
bool IsRefineStone(eNetItemSubType s) {
  return s == eNetItemSubType::WEAPON_REIN_STONE || s == eNetItemSubType::DEFENSE_REIN_STONE ||
         s == eNetItemSubType::ACCESSARY_REIN_STONE || s == eNetItemSubType::ARTIFACT_REIN_STONE;
}

// Tickets listed under CONSUME, and types without a case, keep the default Button. A new
// consumable sub type gets a use button unless it is added to that list.
Button ApplyButton(const ButtonItem& item) {
  Button b;
  switch (item.type) {
    case eItemType::RESOURCE:
      if (IsRefineStone(item.subType) || item.subType == eNetItemSubType::ENCHANT_STONE ||
          item.subType == eNetItemSubType::SKILL_REIN_BOOK)
        b = {true, "UI_INVEN_USE_BUTTON", false, eBtnAction::Use};
      break;
    case eItemType::CONSUME:
      switch (item.subType) {
        case eNetItemSubType::REPLACE_TICKET:
        case eNetItemSubType::PERSUASION_TICKET:
        case eNetItemSubType::COUNTRESET_TICKET:
        case eNetItemSubType::COSTUME_REPLACE_TICKET:
        case eNetItemSubType::COSTUME_SPECIAL_TICKET: break;
        default: b = {true, "UI_INVEN_USE_BUTTON", false, eBtnAction::Use};
      }
      break;
    case eItemType::EQUIP:
      b = item.isEquipped ? Button{true, "UI_INVEN_LIFT_EQUIP_BUTTON", false, eBtnAction::UnEquip}
                          : Button{true, "UI_INVEN_EQUIP_BUTTON", false, eBtnAction::Equip};
      break;
    default: break;
  }
  return b;
}

Button DeleteButton(const ButtonItem& item) {
  // The extract bit set means the item cannot be decomposed.
  if ((item.limitFlag & kExtractAble) != 0) {
    // Both flags act as prohibitions here, whatever their names say: with the extract bit alone
    // the item can still be discarded, with both bits neither action is offered. The discard bit
    // is not looked at while decomposing is possible.
    if ((item.limitFlag & kDiscardAble) != 0) return {};
    return {true, "UI_INVEN_DUMP_BUTTON", false, eBtnAction::Discard};
  }
  return {true, "UI_INVEN_EXTRACT_BUTTON", false, eBtnAction::Decompose};
}

}  // namespace

// Only EquipChange reads flag, and only the default branch reads itemEquipped; the other modes
// have fixed placements.
Placement PlacementFor(eInventoryMode mode, bool flag, bool itemEquipped) {
  switch (mode) {
    case eInventoryMode::Tooltip: return {0.0f, true, true};
    case eInventoryMode::Enchant:
    case eInventoryMode::Refine: return {100.0f, true, true};
    case eInventoryMode::ShopTooltip: return {-220.0f, true, false};
    case eInventoryMode::EquipChange: return {flag ? 220.0f : 0.0f, false, std::nullopt};
    case eInventoryMode::QuickSlotRegist: return {0.0f, false, false};
    default: return {itemEquipped ? 50.0f : 100.0f, false, false};
  }
}

// ShopInven maps to Tooltip, a mode for which BuildButtons has no case, so the sell button is not
// set up for the compare pane.
eInventoryMode CompareModeFor(eInventoryMode windowMode) {
  switch (windowMode) {
    case eInventoryMode::Tooltip:
    case eInventoryMode::ShopInven:
    case eInventoryMode::ShopTooltip: return eInventoryMode::Tooltip;
    default: return windowMode;
  }
}

KeyText GetStringRemainTime(double seconds) {
  // Whole seconds; NaN and values past the 64-bit range count as none left.
  const double whole = std::trunc(seconds);
  // The comparison is negated so that NaN, which fails every ordering test, lands here too. The
  // upper bound keeps the cast below within the int64_t range, since converting a larger double is
  // undefined.
  if (!(whole >= 60.0) || whole >= 9.2e18) return {"UI_CASH_SHOP_TEMPORARY_LIMIT_SECOND", {}};
  const auto s = static_cast<int64_t>(whole);
  if (s < 3600) return {"UI_CASH_SHOP_TEMPORARY_LIMIT_MINUTE", {Two(s / 60)}};
  if (s < 86400) return {"UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR", {Two(s / 3600), Two(s % 3600 / 60)}};
  // Each unit shows itself and the next smaller one, rounded down: 90061 seconds give "01" day and
  // "01" hour, and the remaining minute and second are dropped.
  return {"UI_CASH_SHOP_TEMPORARY_LIMIT_DAY", {Two(s / 86400), Two(s % 86400 / 3600)}};
}

// The order of the tests matters: an event without an item never closes the pane, while a pane
// without an item closes on an event that has one. For a matching uid, a destroy event or an empty
// stack closes the pane.
eRefresh RefreshDecision(std::optional<uint64_t> paneUid, bool eventHasItem, uint64_t eventUid, int64_t eventStack,
                         int32_t eventKind) {
  constexpr int32_t kDestroy = 3;
  if (!eventHasItem) return eRefresh::Ignore;
  if (!paneUid) return eRefresh::Close;
  if (*paneUid != eventUid) return eRefresh::Ignore;
  return eventKind != kDestroy && eventStack != 0 ? eRefresh::Refresh : eRefresh::Close;
}

// Without a table record the type, sub type and limit flag stay at their defaults; the refine
// count, equipped and locked states are still copied.
ButtonItem ButtonItemOf(const cItemData& item) {
  ButtonItem b;
  if (const auto& r = item.ItemBasicTableRecord()) {
    b.type = r->ITEM_TYPE_01;
    b.subType = r->ITEM_TYPE_02;
    b.limitFlag = r->ITEM_LIMIT_FLAG;
  }
  b.refineCount = item.RefineCount();
  b.isEquipped = item.IsEquipped;
  b.isLocked = item.IsLocked();
  return b;
}

ButtonSet BuildButtons(const ButtonItem& item, const ButtonInputs& in) {
  ButtonSet s;
  const bool equip = item.type == eItemType::EQUIP;
  if (in.mode == eInventoryMode::Auction) {
    s.enchant = {true, "UI_AUCTION_POPUP_ITEM_INFO_BUTTON", false, eBtnAction::AuctionInfo};
    s.apply = {true, "UI_AUCTION_SALE_BUTTON", !in.auctionBuyListShown, eBtnAction::AuctionBuy};
    if (equip) s.del = {true, "UI_AUCTION_COMPARISON_BUTTON", false, eBtnAction::AuctionCompare};
    // Returns early, so the lock, refine and zone rules below do not touch auction buttons.
    return s;
  }
  switch (in.mode) {
    case eInventoryMode::Inventory:
    case eInventoryMode::Character:
      if (equip) {
        s.refine.shown = item.subType != eNetItemSubType::BACK;
        s.enchant.shown = true;
      }
      s.apply = ApplyButton(item);
      s.del = DeleteButton(item);
      break;
    case eInventoryMode::Decomposition:
    case eInventoryMode::Character_Decomposition: s.del = DeleteButton(item); break;
    case eInventoryMode::ShopInven: s.sell = {true, "", false, eBtnAction::Sell}; break;
    default: break;
  }
  // Enchant and refine get their label, action and disabled state even where the mode did not show
  // them; only the shown flag set above tells whether they appear.
  s.enchant.label = "UI_INVEN_ENCHANT_BUTTON";
  s.enchant.action = eBtnAction::Enchant;
  s.enchant.disabled = item.isLocked;
  s.refine.action = eBtnAction::Refine;
  // Below the cap the button refines. At the cap it becomes an upgrade, but only if the upgrade
  // sub type name matches this item's and a record exists; otherwise it stays a disabled refine
  // button. With reinMax 10, a count of 9 refines and 10 goes on to the upgrade test.
  if (item.refineCount < in.reinMax) {
    s.refine.label = "UI_INVEN_REFINE_BUTTON";
    s.refine.disabled = item.isLocked;
  } else if (!in.upgradeSubTypeName.empty() && in.upgradeSubTypeName == EnumText(item.subType) &&
             in.hasUpgradeRecord) {
    s.refine.label = "UI_UPGRADE_BUTTON";
    s.refine.disabled = item.isLocked;
  } else {
    s.refine.label = "UI_INVEN_REFINE_BUTTON";
    s.refine.disabled = true;
  }
  if (s.apply.shown) {
    // A summoning scroll depends on the field zone alone, even when locked. Equipment is left
    // enabled when locked, so a lock does not stop equipping or unequipping.
    if (item.subType == eNetItemSubType::CALL_MOB_SCROLL)
      s.apply.disabled = !in.inFieldZone;
    else if (!equip)
      s.apply.disabled = item.isLocked;
  }
  if (s.del.shown) s.del.disabled = item.isLocked;
  return s;
}

eUseRoute UseRouteFor(eNetItemSubType subType) {
  switch (subType) {
    case eNetItemSubType::CHOICE_BOX: return eUseRoute::ChoiceBox;
    case eNetItemSubType::CALL_MOB_SCROLL: return eUseRoute::CallMobScroll;
    case eNetItemSubType::EXP_ITEM: return eUseRoute::CharacterLevelUp;
    case eNetItemSubType::ELEVATE_ITEM: return eUseRoute::CharacterElevate;
    case eNetItemSubType::SOUL_CRYSTAL: return eUseRoute::SoulCrystal;
    case eNetItemSubType::ENCHANT_STONE: return eUseRoute::EnchantStone;
    case eNetItemSubType::SKILL_REIN_BOOK: return eUseRoute::SkillBook;
    case eNetItemSubType::FAMILY_NAME_CHANGE_ITEM: return eUseRoute::FamilyName;
    default: return IsRefineStone(subType) ? eUseRoute::RefineStone : eUseRoute::Function;
  }
}

// Locked and non-decomposable items yield an error key. Otherwise the stack size picks the route:
// a count below 2, zero included, takes the first flag, and a larger stack the second.
DecomposeRoute DecomposeRouteFor(int32_t discompositionResult, int64_t stackCount) {
  switch (static_cast<eDiscompositionResult>(discompositionResult)) {
    case eDiscompositionResult::Locked: return {"ERRMSG_INVEN_LOCK_EXTRACT_FAIL", false, false};
    case eDiscompositionResult::Equiped:
    case eDiscompositionResult::NotExtract: return {"ERRMSG_INVEN_EXTRACT_IMPOSSIBILITY", false, false};
    default: return stackCount < 2 ? DecomposeRoute{"", true, false} : DecomposeRoute{"", false, true};
  }
}

Arrow ArrowFor(int64_t value, bool compareShown) {
  if (value == 0 || !compareShown) return {};
  // Zero has already returned, so below 1 means negative here: -5 gives a loss with magnitude 5.
  const bool loss = value < 1;
  // The magnitude of the most negative value is taken in unsigned arithmetic.
  const int64_t magnitude = loss ? static_cast<int64_t>(0 - static_cast<uint64_t>(value)) : value;
  return {true, loss, loss, magnitude};
}

// Builds one text per requirement that is set, in the order level, job, family level. Without a
// hero the level and job texts are never marked as unmet, but the family level is compared
// regardless.
std::vector<std::string> LimitTexts(const LimitInputs& in) {
  std::vector<std::string> out;
  const auto wrap = [](std::string text, bool shortOf) {
    return shortOf ? runtime::Format(LIMIT_NOT_REACHED_FORMAT, {text}) : text;
  };
  if (in.requireLevel >= 1)
    out.push_back(wrap(Extensions::ToStringLevelTier(in.requireLevel), in.hasHero && in.heroLevel < in.requireLevel));
  if (in.requireJob != eJobType::NONE)
    out.push_back(wrap(TableManager::GetLocalizeString("JOB_NAME_" + EnumText(in.requireJob), {}),
                       in.hasHero && in.heroJob != in.requireJob));
  if (in.requireFamilyLevel >= 1)
    out.push_back(wrap(TableManager::GetLocalizeString("UI_ITEM_LIMIT_FAMILY_LEVEL", {in.requireFamilyLevel}),
                       in.familyLevel < in.requireFamilyLevel));
  return out;
}

std::string RefineCountText(int32_t refineCount, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (refineCount < 1) return {};
  // The colour tag needs two hex digits per channel: 255, 128, 0, 255 with count 7 gives
  // "<color=#FF8000FF>+7</color>".
  const std::string rgba = runtime::Format("{0:X2}{1:X2}{2:X2}{3:X2}", {r, g, b, a});
  return runtime::Format("<color=#{0}>+{1}</color>", {rgba, refineCount});
}

int32_t CollectionCount(const std::vector<std::vector<int64_t>>& tabs) {
  int32_t count = 0;
  // The last tab is left out of the count, so sizes 2, 3 and 4 give 5. Writing i + 1 < size()
  // instead of subtracting from the unsigned size keeps an empty list from wrapping around.
  for (size_t i = 0; i + 1 < tabs.size(); ++i) count += static_cast<int32_t>(tabs[i].size());
  return count;
}

// Piece j of the template, split at '~', belongs to value j and is dropped when that value equals
// the one before it: "{0}~{1}" with 10 and 10 gives "10". The first piece stays only if it
// contains {0}.
std::string ReduceRangeTemplate(std::string_view localizedTemplate, const std::vector<std::string>& values) {
  std::vector<std::string_view> pieces;
  for (size_t start = 0;;) {
    const size_t cut = localizedTemplate.find('~', start);
    pieces.push_back(localizedTemplate.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  std::string joined;
  // Sized to all values, with empty strings for dropped pieces, so the placeholders that remain
  // keep their original indexes.
  std::vector<runtime::FormatArg> args(values.size(), runtime::FormatArg(std::string()));
  for (size_t j = 0; j < pieces.size(); ++j) {
    const bool keep = j == 0 ? pieces[0].find("{0}") != std::string_view::npos
                             : j < values.size() && values[j] != values[j - 1];
    if (!keep) continue;
    joined += pieces[j];
    if (j < values.size()) args[j] = runtime::FormatArg(values[j]);
  }
  try {
    return runtime::Format(joined, std::span<const runtime::FormatArg>(args));
  } catch (const runtime::FormatException&) {
    // A template that cannot be formatted with these values is returned with its placeholders
    // unfilled instead of throwing to the caller.
    return joined;
  }
}

EnchantGrade EnchantGradeOf(int64_t value, int64_t max01, int64_t max02, int64_t max03, int64_t max04) {
  // The top is the highest-numbered maximum that is at least 1, falling back to max01. With maxima
  // 10, 20, 30 and 40, a value of 25 is grade 2 and below the top, while 40 is grade 3 and at it.
  const int64_t top = max04 >= 1 ? max04 : max03 >= 1 ? max03 : max02 >= 1 ? max02 : max01;
  const int32_t grade = value > max03 ? 3 : value > max02 ? 2 : 1;
  return {grade, value >= top};
}

std::string ToStringMoney(double value) {
  // nearbyint rounds half to even in the default rounding mode.
  const double rounded = std::nearbyint(value * 100.0) / 100.0;
  // The test runs on the rounded value, so 3.004 counts as whole and takes the plain money format,
  // while 0.125 becomes 0.12 and keeps two decimals.
  if (rounded != std::trunc(rounded)) return runtime::Format("{0:N2}", {rounded});
  return Arvelin::Extensions::ToStringMoney(rounded);
}

}  // namespace VORN::tooltip
