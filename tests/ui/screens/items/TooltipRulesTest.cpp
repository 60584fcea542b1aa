// The tooltip's and the inventory list's decisions as tables: pane placement
// per mode, the compare pane's mode, remaining-time texts, what an item
// refresh does, the button set, the use and decompose routes, and the tab
// index of a filter type.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/Extensions.h"
#include "ui/screens/items/inventory/InventoryRules.h"
#include "ui/screens/items/tooltip/TooltipRules.h"

namespace {

using namespace VORN;
using namespace VORN::tooltip;
using M = eInventoryMode;
using S = eNetItemSubType;

// The rows come in pairs to show which input decides. The two EquipChange rows differ only in flag
// and expect 220 and 0, so the flag moves the pane there. The two Inventory rows differ only in
// equipped and expect 100 and 50, so a worn item shifts the pane in that mode.
TEST(ui_screens_items_TooltipRules, PlacementPerMode) {
  struct Case {
    M mode;
    bool flag, equipped;
    float x;
    bool late;
    // An empty optional is an answer of its own and not the same as false: the EquipChange rows
    // demand that no background value is given, while Inventory demands an explicit false.
    // Comparing the optionals whole keeps the two apart.
    std::optional<bool> background;
  };
  const Case cases[] = {
      {M::Tooltip, true, false, 0.0f, true, true},
      {M::Enchant, true, false, 100.0f, true, true},
      {M::Refine, true, true, 100.0f, true, true},
      {M::ShopTooltip, true, false, -220.0f, true, false},
      {M::EquipChange, true, false, 220.0f, false, std::nullopt},
      {M::EquipChange, false, false, 0.0f, false, std::nullopt},
      {M::QuickSlotRegist, true, true, 0.0f, false, false},
      {M::Inventory, true, false, 100.0f, false, false},
      {M::Inventory, true, true, 50.0f, false, false},
      {M::Character, true, true, 50.0f, false, false},
  };
  for (const Case& c : cases) {
    const Placement p = PlacementFor(c.mode, c.flag, c.equipped);
    // The positions are whole numbers that a float holds exactly, so plain equality is enough. The
    // printed mode number does not single out a row for EquipChange and Inventory, which occur
    // twice; there the failing value has to be matched with the table.
    EXPECT_EQ(p.mainX, c.x) << static_cast<int>(c.mode);
    EXPECT_EQ(p.afterTwoFrames, c.late) << static_cast<int>(c.mode);
    EXPECT_EQ(p.background, c.background) << static_cast<int>(c.mode);
  }
}

// Both shop modes are mapped to the plain tooltip for the compare pane, while Inventory and
// Auction come back unchanged. A new mode that needs a mapping of its own belongs in this list.
TEST(ui_screens_items_TooltipRules, CompareModeOfShopAndPlainTooltipsIsTooltip) {
  EXPECT_EQ(CompareModeFor(M::ShopInven), M::Tooltip);
  EXPECT_EQ(CompareModeFor(M::ShopTooltip), M::Tooltip);
  EXPECT_EQ(CompareModeFor(M::Tooltip), M::Tooltip);
  EXPECT_EQ(CompareModeFor(M::Inventory), M::Inventory);
  EXPECT_EQ(CompareModeFor(M::Auction), M::Auction);
}

// The rows sit on both sides of each unit's border: 59.9 still reads as seconds and 60.0 as one
// minute. Parts are cut, not rounded, so 3599 seconds give "59" minutes and 86399 give "23" and
// "59". The long row drops its last 59 seconds and leaves 12 days and 5 hours. Negative and NaN
// input fall back to the seconds text, which takes no arguments.
TEST(ui_screens_items_TooltipRules, RemainingTimeTexts) {
  struct Case {
    double seconds;
    KeyText text;
  };
  const Case cases[] = {
      {-5.0, {"UI_CASH_SHOP_TEMPORARY_LIMIT_SECOND", {}}},
      {59.9, {"UI_CASH_SHOP_TEMPORARY_LIMIT_SECOND", {}}},
      {60.0, {"UI_CASH_SHOP_TEMPORARY_LIMIT_MINUTE", {"01"}}},
      {3599.0, {"UI_CASH_SHOP_TEMPORARY_LIMIT_MINUTE", {"59"}}},
      {3600.0, {"UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR", {"01", "00"}}},
      {86399.0, {"UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR", {"23", "59"}}},
      {86400.0, {"UI_CASH_SHOP_TEMPORARY_LIMIT_DAY", {"01", "00"}}},
      {12 * 86400.0 + 5 * 3600.0 + 59.0, {"UI_CASH_SHOP_TEMPORARY_LIMIT_DAY", {"12", "05"}}},
      {std::nan(""), {"UI_CASH_SHOP_TEMPORARY_LIMIT_SECOND", {}}},
  };
  for (const Case& c : cases) EXPECT_EQ(GetStringRemainTime(c.seconds), c.text) << c.seconds;
  // The warning turns off at 86400 seconds, the same border at which the text changes from hours
  // to days.
  EXPECT_TRUE(IsRunningOut(86399.0));
  EXPECT_FALSE(IsRunningOut(86400.0));
}

// The arguments are the shown uid, whether the event carries an item, that item's uid, its stack
// and the reason code. Identity is judged before the reason: uid 8 is ignored while 7 is shown,
// even with the destroy code. For the same item either sign is enough to close, a stack of 0 with
// the use code or the destroy code with 3 left.
TEST(ui_screens_items_TooltipRules, ItemRefreshRefreshesTheSameItemAndClosesWhenItGoes) {
  constexpr int32_t kModify = 4, kDestroy = 3, kUse = 2;
  EXPECT_EQ(RefreshDecision(7u, true, 7u, 2, kModify), eRefresh::Refresh);
  EXPECT_EQ(RefreshDecision(7u, true, 7u, 0, kUse), eRefresh::Close) << "a used-up stack";
  EXPECT_EQ(RefreshDecision(7u, true, 7u, 3, kDestroy), eRefresh::Close);
  EXPECT_EQ(RefreshDecision(7u, true, 8u, 3, kDestroy), eRefresh::Ignore) << "another item";
  EXPECT_EQ(RefreshDecision(7u, false, 0u, 0, kDestroy), eRefresh::Ignore) << "no item in the event";
  // With no shown uid there is nothing to match the event against, so the pane closes even for a
  // modified item that still has a stack.
  EXPECT_EQ(RefreshDecision(std::nullopt, true, 8u, 1, kModify), eRefresh::Close) << "a pane without an item";
}

// The braces fill ButtonItem by position, with the refine step fourth and the worn and locked
// flags last. Neighbouring fields of the same type could be swapped without an error, so a change
// of their order has to be followed here and in the literals further down.
ButtonItem Equip(S sub, int32_t refine = 0) { return {eItemType::EQUIP, sub, 0, refine, false, false}; }

// One ButtonInputs is changed in place from block to block, so the blocks depend on their order: a
// maximum or an upgrade flag set in one holds in those after it until it is put back.
TEST(ui_screens_items_TooltipRules, ButtonSetPerModeAndItem) {
  ButtonInputs in;
  in.mode = M::Inventory;
  in.reinMax = 15;
  in.upgradeSubTypeName = "WEAPON";

  // A bag weapon: equip, refine, enchant, decompose.
  ButtonSet s = BuildButtons(Equip(S::WEAPON), in);
  // The four values of a Button are shown, label, disabled and action. Comparing the whole object
  // also catches a button that looks right but would start the wrong action.
  EXPECT_EQ(s.apply, (Button{true, "UI_INVEN_EQUIP_BUTTON", false, eBtnAction::Equip}));
  EXPECT_EQ(s.refine, (Button{true, "UI_INVEN_REFINE_BUTTON", false, eBtnAction::Refine}));
  EXPECT_TRUE(s.enchant.shown);
  EXPECT_EQ(s.del, (Button{true, "UI_INVEN_EXTRACT_BUTTON", false, eBtnAction::Decompose}));
  EXPECT_FALSE(s.sell.shown);

  // Worn: take off.
  ButtonItem worn = Equip(S::RING);
  worn.isEquipped = true;
  EXPECT_EQ(BuildButtons(worn, in).apply.label, "UI_INVEN_LIFT_EQUIP_BUTTON");
  EXPECT_EQ(BuildButtons(worn, in).apply.action, eBtnAction::UnEquip);

  // A back item has enchant but no refine.
  s = BuildButtons(Equip(S::BACK), in);
  EXPECT_FALSE(s.refine.shown);
  EXPECT_TRUE(s.enchant.shown);

  // At the refine maximum: the upgrade label only for the named sub type
  // with an upgrade record; otherwise refine, always disabled.
  in.hasUpgradeRecord = true;
  // Even under the upgrade label the button keeps the Refine action, so only its text and its
  // enabled state set it apart from an ordinary item at step 15 of 15. Both conditions count: the
  // ring has the record but not the named sub type, and the weapon afterwards has the sub type but
  // no record.
  EXPECT_EQ(BuildButtons(Equip(S::WEAPON, 15), in).refine, (Button{true, "UI_UPGRADE_BUTTON", false, eBtnAction::Refine}));
  EXPECT_EQ(BuildButtons(Equip(S::RING, 15), in).refine,
            (Button{true, "UI_INVEN_REFINE_BUTTON", true, eBtnAction::Refine}));
  in.hasUpgradeRecord = false;
  EXPECT_TRUE(BuildButtons(Equip(S::WEAPON, 15), in).refine.disabled);
  // "ITEM_REIN_MAX" missing: every item is at the maximum.
  in.reinMax = 0;
  // A ring at step 0 already reaches a maximum of 0, so a missing setting disables refining
  // instead of opening it without a limit.
  EXPECT_TRUE(BuildButtons(Equip(S::RING, 0), in).refine.disabled);
  // Put back before the lock is tested. With the maximum still 0 the refine button would be
  // disabled anyway, and the locked weapon would prove nothing.
  in.reinMax = 15;

  // A locked item: refine, enchant and delete look disabled, equip does not.
  ButtonItem locked = Equip(S::WEAPON);
  locked.isLocked = true;
  s = BuildButtons(locked, in);
  EXPECT_TRUE(s.refine.disabled);
  EXPECT_TRUE(s.enchant.disabled);
  EXPECT_TRUE(s.del.disabled);
  EXPECT_FALSE(s.apply.disabled);
}

// The extract bit takes decomposing away and leaves discarding in its place; the discard bit then
// takes that too, so 256 | 32 hides the button. Without the extract bit the button decomposes,
// whatever the discard bit says.
TEST(ui_screens_items_TooltipRules, DeleteButtonFollowsTheExtractAndDiscardBits) {
  constexpr int32_t kDiscard = 32, kExtract = 256;
  ButtonInputs in;
  in.mode = M::Decomposition;
  ButtonItem item = Equip(S::WEAPON);
  EXPECT_EQ(BuildButtons(item, in).del.action, eBtnAction::Decompose);
  item.limitFlag = kExtract;
  EXPECT_EQ(BuildButtons(item, in).del, (Button{true, "UI_INVEN_DUMP_BUTTON", false, eBtnAction::Discard}));
  item.limitFlag = kExtract | kDiscard;
  EXPECT_FALSE(BuildButtons(item, in).del.shown);
  item.limitFlag = kDiscard;
  EXPECT_EQ(BuildButtons(item, in).del.action, eBtnAction::Decompose) << "the discard bit alone changes nothing";
  // Decomposition mode shows only the delete button.
  const ButtonSet s = BuildButtons(item, in);
  EXPECT_FALSE(s.apply.shown || s.refine.shown || s.enchant.shown || s.sell.shown);
}

TEST(ui_screens_items_TooltipRules, ApplyButtonOfConsumablesResourcesAndScrolls) {
  ButtonInputs in;
  in.mode = M::Character;
  // The lambda holds the inputs by reference, so the field zone flag set further down reaches the
  // calls after it without building a new helper.
  const auto apply = [&](eItemType type, S sub, bool locked = false) {
    return BuildButtons({type, sub, 0, 0, false, locked}, in).apply;
  };
  EXPECT_EQ(apply(eItemType::RESOURCE, S::WEAPON_REIN_STONE).label, "UI_INVEN_USE_BUTTON");
  EXPECT_EQ(apply(eItemType::RESOURCE, S::ENCHANT_STONE).action, eBtnAction::Use);
  EXPECT_FALSE(apply(eItemType::RESOURCE, S::MATERIAL).shown);
  EXPECT_FALSE(apply(eItemType::CONSUME, S::REPLACE_TICKET).shown);
  EXPECT_FALSE(apply(eItemType::CONSUME, S::COSTUME_SPECIAL_TICKET).shown);
  EXPECT_TRUE(apply(eItemType::CONSUME, S::HP_POTION).shown);
  EXPECT_TRUE(apply(eItemType::CONSUME, S::HP_POTION, true).disabled);
  // The scroll and the potion are disabled for different reasons: the potion by its lock, the
  // scroll by the zone. That is why the later check passes a locked scroll inside a field zone and
  // still expects it enabled.
  EXPECT_TRUE(apply(eItemType::CONSUME, S::CALL_MOB_SCROLL).disabled) << "outside a field zone";
  in.inFieldZone = true;
  EXPECT_FALSE(apply(eItemType::CONSUME, S::CALL_MOB_SCROLL, true).disabled) << "the scroll ignores the lock";
  EXPECT_FALSE(apply(eItemType::ETC, S::NONE).shown);
}

TEST(ui_screens_items_TooltipRules, OtherModesShowTheirOwnButtons) {
  ButtonInputs in;
  in.mode = M::ShopInven;
  ButtonSet s = BuildButtons(Equip(S::WEAPON), in);
  EXPECT_TRUE(s.sell.shown);
  EXPECT_FALSE(s.apply.shown || s.del.shown || s.refine.shown || s.enchant.shown);
  in.mode = M::Refine;
  s = BuildButtons(Equip(S::WEAPON), in);
  EXPECT_FALSE(s.apply.shown || s.del.shown || s.refine.shown || s.enchant.shown || s.sell.shown);
  // The auction reuses the same button slots with other meanings: the enchant slot carries the
  // item information label and the delete slot starts a comparison. The comparison is for
  // equipment, so the potion at the end gets no button in that slot.
  in.mode = M::Auction;
  s = BuildButtons(Equip(S::WEAPON), in);
  EXPECT_EQ(s.enchant.label, "UI_AUCTION_POPUP_ITEM_INFO_BUTTON");
  EXPECT_TRUE(s.apply.disabled) << "the buy list is not shown";
  EXPECT_EQ(s.del.action, eBtnAction::AuctionCompare);
  EXPECT_FALSE(s.refine.shown);
  EXPECT_FALSE(BuildButtons({eItemType::CONSUME, S::HP_POTION, 0, 0, false, false}, in).del.shown);
}

// Stones for different equipment share one route, while the potion, which has no window of its
// own, ends in the general Function route.
TEST(ui_screens_items_TooltipRules, UseAndDecomposeRoutes) {
  EXPECT_EQ(UseRouteFor(S::CHOICE_BOX), eUseRoute::ChoiceBox);
  EXPECT_EQ(UseRouteFor(S::ARTIFACT_REIN_STONE), eUseRoute::RefineStone);
  EXPECT_EQ(UseRouteFor(S::DEFENSE_REIN_STONE), eUseRoute::RefineStone);
  EXPECT_EQ(UseRouteFor(S::SKILL_REIN_BOOK), eUseRoute::SkillBook);
  EXPECT_EQ(UseRouteFor(S::FAMILY_NAME_CHANGE_ITEM), eUseRoute::FamilyName);
  EXPECT_EQ(UseRouteFor(S::HP_POTION), eUseRoute::Function);

  // The first argument is the reason for a refusal and the second the stack. A reason is judged
  // first, so (3, 5) gives a message although 5 pieces would otherwise lead to the count popup.
  // With reason 0 the stack decides: 1 goes to the decomposition popup, 5 to the count popup.
  EXPECT_EQ(DecomposeRouteFor(1, 1).message, "ERRMSG_INVEN_LOCK_EXTRACT_FAIL");
  EXPECT_EQ(DecomposeRouteFor(2, 1).message, "ERRMSG_INVEN_EXTRACT_IMPOSSIBILITY");
  EXPECT_EQ(DecomposeRouteFor(3, 5).message, "ERRMSG_INVEN_EXTRACT_IMPOSSIBILITY");
  EXPECT_TRUE(DecomposeRouteFor(0, 1).decompositionPopup);
  EXPECT_TRUE(DecomposeRouteFor(0, 5).countPopup) << "a stack goes to the count popup";
}

// A loss of 120 sets all three flags and shows the number without its sign, while a gain of 35
// sets only the first flag. No difference, or no compare pane, must equal a default Arrow in every
// field.
TEST(ui_screens_items_TooltipRules, PowerArrowFlipsAndReddensOnALoss) {
  EXPECT_EQ(ArrowFor(-120, true), (Arrow{true, true, true, 120}));
  EXPECT_EQ(ArrowFor(35, true), (Arrow{true, false, false, 35}));
  EXPECT_EQ(ArrowFor(0, true), Arrow{}) << "no difference, no arrow";
  EXPECT_EQ(ArrowFor(-120, false), Arrow{}) << "only while the compare pane is shown";
  // The magnitude of INT64_MIN does not fit into a signed 64-bit integer, and plain negation would
  // be undefined behaviour. The value is therefore expected back unchanged.
  EXPECT_EQ(ArrowFor(INT64_MIN, true).number, INT64_MIN) << "the most negative value stays defined";
}

TEST(ui_screens_items_TooltipRules, LimitsShortOfTheHeroTurnRed) {
  LimitInputs in;
  in.requireJob = eJobType::FIGHTER;
  in.requireFamilyLevel = 5;
  in.hasHero = true;
  in.heroJob = eJobType::FIGHTER;
  in.familyLevel = 4;
  const auto texts = LimitTexts(in);
  // This has to be an ASSERT, because the lines after it index both texts. The job comes first and
  // the family level second.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "JOB_NAME_FIGHTER") << "the hero's own job";
  EXPECT_EQ(texts[1], "<color=#E10000>UI_ITEM_LIMIT_FAMILY_LEVEL</color>");
  // The hero's job now differs from the required one, so the first line turns red too. Taking the
  // hero away makes it plain again, since there is no job left to compare.
  in.heroJob = eJobType::WIZARD;
  EXPECT_EQ(LimitTexts(in)[0], "<color=#E10000>JOB_NAME_FIGHTER</color>");
  in.hasHero = false;
  EXPECT_EQ(LimitTexts(in)[0], "JOB_NAME_FIGHTER") << "without a hero only the family is judged";
  EXPECT_TRUE(LimitTexts(LimitInputs{}).empty());
}

TEST(ui_screens_items_TooltipRules, RefineCountCollectionCountAndMoney) {
  EXPECT_EQ(RefineCountText(0, 255, 175, 50, 255), "");
  // The four numbers after the step become two hexadecimal digits each: 255, 175, 50 and 255 give
  // FF, AF, 32 and FF. Step 0 gives an empty text without the colour tag, so nothing is drawn for
  // an unrefined item.
  EXPECT_EQ(RefineCountText(7, 255, 175, 50, 255), "<color=#FFAF32FF>+7</color>");
  // Of the five lists the first adds 3 and the fifth's two entries are left out. One list alone
  // gives 0, and so does no list at all, so short input must neither count nor run out of range.
  EXPECT_EQ(CollectionCount({{1, 2, 3}, {}, {}, {}, {4, 5}}), 3) << "the bookmark tab does not count";
  EXPECT_EQ(CollectionCount({{1, 2}}), 0);
  EXPECT_EQ(CollectionCount({}), 0);
  // 0.125 and 0.375 are exact in binary, so they are true ties at the third place, and both go to
  // the even digit: 0.12 and 0.38. Rounding halves upwards would give 0.13 for the first.
  EXPECT_EQ(ToStringMoney(0.125), "0.12");
  EXPECT_EQ(ToStringMoney(0.375), "0.38");
  EXPECT_EQ(ToStringMoney(1234.5), "1,234.50");
  EXPECT_EQ(ToStringMoney(1000.0), Arvelin::Extensions::ToStringMoney(1000.0));
}

// The template is cut at "~", and each piece is filled with its own value. "ATK {0}~ - {1}"
// becomes "ATK 10" and " - 20", so a visible separator has to be part of a piece. With equal
// values the second piece is dropped.
TEST(ui_screens_items_TooltipRules, RangeTemplatesDropTheSecondEndWhenBothAreEqual) {
  const std::string range = "ATK {0}~{1}";
  EXPECT_EQ(ReduceRangeTemplate(range, {"10", "10"}), "ATK 10");
  EXPECT_EQ(ReduceRangeTemplate(range, {"10", "20"}), "ATK 1020") << "the pieces join without a separator";
  EXPECT_EQ(ReduceRangeTemplate("ATK {0}~ - {1}", {"10", "20"}), "ATK 10 - 20");
  EXPECT_EQ(ReduceRangeTemplate("ATK {0}", {"7"}), "ATK 7");
  EXPECT_EQ(ReduceRangeTemplate("no number", {"7"}), "") << "piece 0 without {0} goes";
  EXPECT_EQ(ReduceRangeTemplate(range, {"10"}), "ATK 10") << "a piece beyond the values goes";
  // The open brace cannot be formatted, and the template comes back as it is, so a mistake in a
  // text table stays visible and does not stop the tooltip.
  EXPECT_EQ(ReduceRangeTemplate("{0} {", {"1"}), "{0} {") << "a bad template stays unformatted";
}

// A limit belongs to the grade below it: 20 is still grade 1 and 21 is grade 2. The flag marks the
// highest limit that is set, so 30 is a maximum when the fourth limit is 0. With the single limit
// 10, the value 10 lies above the zeros behind it and gets grade 3 together with the flag.
TEST(ui_screens_items_TooltipRules, EnchantColoursAndTheMaximum) {
  struct Case {
    int64_t value, m1, m2, m3, m4;
    EnchantGrade expected;
  };
  const Case cases[] = {
      {5, 10, 20, 30, 40, {1, false}},  {21, 10, 20, 30, 40, {2, false}}, {31, 10, 20, 30, 40, {3, false}},
      {40, 10, 20, 30, 40, {3, true}},  {30, 10, 20, 30, 0, {2, true}},   {10, 10, 0, 0, 0, {3, true}},
      {20, 10, 20, 30, 40, {1, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(EnchantGradeOf(c.value, c.m1, c.m2, c.m3, c.m4), c.expected) << c.value;
}

TEST(ui_screens_items_InventoryRules, TabsFiveAndSixSwapBothWays) {
  using F = eInventoryFilterType;
  EXPECT_EQ(inventory::TabIndexOf(F::CONSUME), 5);
  EXPECT_EQ(inventory::TabIndexOf(F::ARTIFACT), 6);
  EXPECT_EQ(inventory::FilterOfTab(5), F::CONSUME);
  EXPECT_EQ(inventory::FilterOfTab(6), F::ARTIFACT);
  // Going there and back over all eight tabs catches a swap made in one direction only, which the
  // single checks of one function could miss.
  for (int32_t tab = 0; tab < 8; ++tab) EXPECT_EQ(inventory::TabIndexOf(inventory::FilterOfTab(tab)), tab);
  EXPECT_EQ(inventory::FilterOfTab(7), F::ARCANE);
  EXPECT_EQ(inventory::FilterOfTab(1), F::WEAPON);
}

}  // namespace
