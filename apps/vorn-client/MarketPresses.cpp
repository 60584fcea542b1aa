/*
 * Plays a purchase and a sale on the market by pressing the same widgets a player would. A caller
 * polls Step with the current time; one call looks at the windows afresh, works on the current
 * phase and, at most, gives one press, so a screen that is not ready simply leaves the phase for a
 * later call. Tapped reports whether the press was given, and a phase normally moves on only then
 * or once the screen shows the result. Balances, counts and labels are copied into public fields
 * along the way, at points chosen so that before and after values enclose one transaction. Both
 * sequences find listings and stacks by uid.
 */
#include "apps/vorn-client/MarketPresses.h"

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/auction/AuctionCells.h"
#include "ui/screens/auction/UIEntry_AuctionBuyList.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/screens/auction/UIEntry_AuctionSellList.h"
#include "ui/screens/auction/UIEntry_AuctionTransactionHistoryList.h"
#include "ui/screens/auction/UIPopup_AuctionRegistItem.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"

namespace vorn::client {

namespace {

using namespace VORN;
using Menu = runmain::eMenuButton;

// Null unless the window exists, counts as open, is shown and has an active object, so a caller
// may read widgets from the result but must test it on every look.
template <class W>
W* ShownMarketWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

// First cell of the list's view items that has type Cell, is active and satisfies match. The cast
// skips cells of other kinds, and match runs last, so it never sees an inactive cell. A null list
// gives null, which lets callers pass a list from a closed panel.
template <class Cell>
Cell* LiveCell(UILoopScrollRect* list, const std::function<bool(Cell&)>& match) {
  if (!list) return nullptr;
  for (const auto& c : list->ViewItemList())
    if (auto* cell = dynamic_cast<Cell*>(c.Get()); cell && cell->gameObject()->activeInHierarchy() && match(*cell))
      return cell;
  return nullptr;
}

// The row of one listing by its slot uid. Null means that no live row matched or that there was no
// sell list to look in.
UISlot_AuctionSellItem* SellRow(UIEntry_AuctionSellList* sell, uint64_t listing) {
  if (!sell) return nullptr;
  return LiveCell<UISlot_AuctionSellItem>(sell->_sellItems.Get(),
                                          [&](UISlot_AuctionSellItem& c) { return c.Data().slotUid == listing; });
}

// The last text of the message strip, or an empty string without a strip. It is read in the same
// look that sees a result, before another message can replace it.
std::string StripText() {
  auto* strip = UIManager::GetWindow<UISystem_MessagePanel>();
  return strip ? strip->LastText() : "";
}

}  // namespace

// Returns true on two outcomes, the stack held or the purchase refused, so a caller tells them
// apart by refusal or by boughtStack, which stays -1 after a refusal.
bool MarketPresses::Step(double now) {
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  auto* panel = ShownMarketWindow<UIPanel_AuctionMain>();
  UIEntry_AuctionBuyList* buy = panel ? panel->_buyList.Get() : nullptr;
  DataManager* dm = DataManager::inst();
  switch (phase) {
    case 0: {  // the field standing: the drop menu's market button
      waited = "the market";
      // The open market is tested before the field, since the checks below would fail once the
      // field screen is hidden. The balance is taken here, ahead of any purchase.
      if (panel && dm) {  // the field screen hides under it
        fesoBefore = dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE);
        Next(now);
        return false;
      }
      // A break in the settled field starts the wait over, with -1 meaning not started. With a
      // stand of 2, a field settled at 10 gets its first press at 12; unsettled at 11 and settled
      // again at 11.5, it waits until 13.5.
      if (!FieldSettled() || !hud || !hud->IsShow() || !dm) {
        standingSince = -1;
        return false;
      }
      if (standingSince < 0) standingSince = now;
      if (now < standingSince + stand) return false;
      // The phase does not move on these presses: one look unfolds the menu, a later one presses
      // the market button, and the panel showing ends the phase.
      if (!hud->IsOpenDropMenu()) {
        Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
      } else {
        Tapped(hud->MenuButton(Menu::AuctionMain), now);
      }
      return false;
    }
    case 1: {  // the growth tab
      waited = "the growth tab";
      if (!buy) return false;
      // A tab that is not there yet is a reason to wait, so it is looked up with find and its
      // entry tested before use.
      const auto tab = buy->MainTaps().find(options_.tab);
      if (tab == buy->MainTaps().end() || !tab->second) return false;
      if (Tapped(tab->second->_tglTapType.Get(), now)) Next(now);
      return false;
    }
    case 2: {  // the material's row, with its lowest price: its listings
      waited = "the material's row";
      // A row whose price is still 0 is passed over, so the press waits until the row carries a
      // lowest price.
      auto* row = LiveCell<UISlot_AuctionTypeItem>(
          buy ? buy->_typeItems.Get() : nullptr,
          [material = options_.material](UISlot_AuctionTypeItem& c) {
            return c.Data().itemIdx == material && c.Data().itemPrice > 0;
          });
      if (row && Tapped(row->_btnSellList.Get(), now)) Next(now);
      return false;
    }
    case 3: {  // the one listing: its purchase popup
      waited = "the listing";
      auto* cell = LiveCell<UISlot_AuctionBuyItem>(
          buy ? buy->_detailItems.Get() : nullptr,
          [listing = options_.listing](UISlot_AuctionBuyItem& c) { return c.Data().slotUid == listing; });
      if (cell && Tapped(cell->_btnSelect.Get(), now)) Next(now);
      return false;
    }
    case 4: {  // confirmed
      waited = "the purchase popup";
      auto* popup = ShownMarketWindow<UIPopup_AuctionTransactionItemInfo>();
      if (popup && Tapped(popup->_btnConfirm.Get(), now)) {
        // Marks that the confirmed purchase has an answer due; the next phase clears it when the
        // stack turns up in the bag.
        awaiting = true;
        Next(now);
      }
      return false;
    }
    case 5: {  // the stack in the bag
      waited = "the bought stack in the bag";
      // Tested before the bag, because a refused purchase brings no stack and the wait below would
      // not end. The balance is still read, for comparison with fesoBefore.
      if (!refusal.empty()) {
        // Refused: the purchase popup closed, the market stays.
        waited = "the refused purchase's popup closed";
        if (ShownMarketWindow<UIPopup_AuctionTransactionItemInfo>()) {
          BackKey(now);
          return false;
        }
        fesoAfter = dm ? dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE) : -1;
        Next(now);
        return true;
      }
      // The stack's presence in the inventory data is the proof of the purchase; the balance is
      // read in the same look.
      const auto held = dm ? dm->inventoryData().GetInvenItem(options_.boughtUid) : nullptr;
      if (!held) return false;
      awaiting = false;
      boughtStack = held->StackCount();
      fesoAfter = dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE);
      Next(now);
      return true;
    }
    default: return true;
  }
}

// Phases 6 to 8 are optional and phase 5 picks the way. With neither option the order is 5, 9, 10;
// with recall alone 5, 7, 8, 9, 10; with a sold listing alone 5, 6, 9, 10; with both, all run in
// turn. Jumps set phase and phaseAt together, so that the new phase is timed from its own start.
bool MarketSellPresses::Step(double now) {
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  auto* panel = ShownMarketWindow<UIPanel_AuctionMain>();
  UIEntry_AuctionSellList* sell = panel ? panel->_sellList.Get() : nullptr;
  DataManager* dm = DataManager::inst();
  switch (phase) {
    case 0: {  // the field menu's market button
      waited = "the market";
      if (panel) {
        Next(now);
        return false;
      }
      if (!FieldSettled() || !hud || !hud->IsShow() || !dm) {
        standingSince = -1;
        return false;
      }
      if (standingSince < 0) standingSince = now;
      if (now < standingSince + stand) return false;
      Tapped(hud->MenuButton(hud->IsOpenDropMenu() ? Menu::AuctionMain : Menu::DropMenuOpen), now);
      return false;
    }
    case 1:
      waited = "the sell tab";
      if (panel && Tapped(panel->_tglSell.Get(), now)) Next(now);
      return false;
    case 2: {  // the bag's stack of the material: its registration
      waited = "the material in the sell tab's bag";
      // The cell is found by material, while later phases follow the stack itself by uid.
      UISlot_ItemIcon* cell =
          sell && sell->_invenGroupList ? sell->_invenGroupList->GetViewItem(options_.material, false) : nullptr;
      if (cell && Live(cell) && Tapped(cell->BtnSelect(), now)) Next(now);
      return false;
    }
    case 3: {  // the popup at the day's lowest price, for the whole stack
      waited = "the registration popup with its prices";
      auto* popup = ShownMarketWindow<UIPopup_AuctionRegistItem>();
      // An empty lowest price label means the popup has no prices yet, so nothing is recorded or
      // pressed.
      if (!popup || LabelText(popup->_txtCurLowestPrice.Get()).empty()) return false;
      // The empty startCount makes this run once, before the keypad changes the labels. The bag's
      // count is kept for phase 5 to measure against.
      if (startCount.empty()) {
        startCount = LabelText(popup->_txtSaleCnt.Get());
        startTotal = LabelText(popup->_txtSaleTotalPrice.Get());
        const auto held = dm ? dm->inventoryData().GetInvenItem(options_.stack) : nullptr;
        bagBefore = held ? held->StackCount() : 0;
      }
      if (options_.count > 0 && LabelText(popup->_txtSaleCnt.Get()) != std::to_string(options_.count)) {
        // The count's field first, then its digit, which replaces the whole stack.
        waited = "the count typed on the keypad";
        // countTaps_ makes the two presses happen once each, in separate looks. For a count of 5
        // with the label at 20, the first opens the field, the second presses key 5, and
        // registration goes ahead once the label reads 5.
        if (countTaps_ == 0 && Tapped(popup->_btnSaleCnt.Get(), now)) countTaps_ = 1;
        else if (countTaps_ == 1 && options_.count < 10 &&
                 Tapped(popup->_btnNumbers[static_cast<size_t>(options_.count)].Get(), now))
          countTaps_ = 2;
        return false;
      }
      // Read again on each look until the register press is given, so it holds the balance just
      // before the listing.
      if (dm) visBefore = dm->GetCurrencyCount(eNetCurrencyType::VIS);
      if (Tapped(popup->_btnRegist.Get(), now)) Next(now);
      return false;
    }
    case 4: {
      waited = "the registration's confirmation";
      auto* confirm = ShownMarketWindow<UIPopup_AuctionTransactionItemInfo>();
      if (confirm && Tapped(confirm->_btnConfirm.Get(), now)) Next(now);
      return false;
    }
    case 5: {  // the listing on the sell tab, the stack out of the bag
      waited = "the listing on the sell tab";
      auto* cell = sell ? LiveCell<UISlot_AuctionSellItem>(sell->_sellItems.Get(), [&](UISlot_AuctionSellItem& c) {
        return c.Data().slotUid == options_.listing;
      })
                        : nullptr;
      if (!cell || !dm) return false;
      // No stack counts as 0 left, which also covers a typed count equal to the whole stack. With
      // 20 before and 5 listed, the phase waits for 15.
      const auto held = dm->inventoryData().GetInvenItem(options_.stack);
      bagLeft = held ? held->StackCount() : 0;
      // The whole stack leaves the bag; a part of it leaves the rest there.
      if (options_.count == 0 ? held != nullptr : bagLeft != bagBefore - options_.count) return false;
      // The inventory data and the drawn cell can differ for a while; the phase holds until the
      // label shows the same number as the data.
      if (held) {
        UISlot_ItemIcon* left =
            sell->_invenGroupList ? sell->_invenGroupList->GetViewItem(options_.material, false) : nullptr;
        bagShown = left && Live(left) ? LabelText(left->_txtCount.Get()) : std::string();
        if (bagShown != std::to_string(bagLeft)) return false;
      }
      bagEmptied = held == nullptr;
      listedPrice = cell->Data().price;
      listedCount = cell->Data().count;
      listedName = LabelText(cell->_txtItemName.Get());
      visAfter = dm->GetCurrencyCount(eNetCurrencyType::VIS);
      // Without a sold listing the proceeds phase is skipped.
      if (options_.soldListing == 0) {
        phase = options_.recall ? 7 : 9;
        phaseAt = now;
        return false;
      }
      waited = "the sold listing's row";
      auto* sold = SellRow(sell, options_.soldListing);
      if (!sold) return false;
      // Taken right before the press, since phase 6 recognises the proceeds by a balance that
      // differs from this one.
      fesoBeforeProceeds = dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE);
      if (Tapped(sold->_btnSaleComplete.Get(), now)) Next(now);
      return false;
    }
    case 6: {  // the proceeds in the balance, the sold row gone
      waited = "the sold listing's proceeds";
      // Both signs are needed, the row gone and the balance changed, before the results are
      // recorded.
      if (!dm || SellRow(sell, options_.soldListing) ||
          dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE) == fesoBeforeProceeds)
        return false;
      soldRowGone = true;
      fesoAfterProceeds = dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE);
      proceedsSaid = StripText();
      phase = options_.recall ? 7 : 9;
      phaseAt = now;
      return false;
    }
    case 7: {  // the new listing recalled: its cancel button, then the confirmation
      waited = "the listing's recall";
      // The confirmation is looked for first: the row may still be listed beneath it, and its
      // cancel button is to be pressed only while no popup is up.
      if (auto* confirm = ShownMarketWindow<UIPopup_AuctionTransactionItemInfo>()) {
        if (Tapped(confirm->_btnConfirm.Get(), now)) {
          phase = 8;
          phaseAt = now;
        }
        return false;
      }
      if (auto* row = SellRow(sell, options_.listing)) Tapped(row->_btnCancel.Get(), now);
      return false;
    }
    case 8: {  // the stack back in the bag, the row gone
      waited = "the recalled stack in the bag";
      const auto back = dm ? dm->inventoryData().GetInvenItem(options_.stack) : nullptr;
      // The recall counts as finished when the stack is back, its row has gone and the popup has
      // closed, so the history tab is not pressed under an open popup.
      if (!back || SellRow(sell, options_.listing) || ShownMarketWindow<UIPopup_AuctionTransactionItemInfo>()) return false;
      recalledRowGone = true;
      recalledStack = back->StackCount();
      recallSaid = StripText();
      phase = 9;
      phaseAt = now;
      return false;
    }
    case 9:
      waited = "the history tab";
      if (panel && Tapped(panel->_tglSellHistory.Get(), now)) Next(now);
      return false;
    case 10: {  // the history's rows, as the auction server keeps them
      waited = "the trade history's rows";
      UIEntry_AuctionTransactionHistoryList* list = panel ? panel->_transactionHistoryList.Get() : nullptr;
      if (!list || !list->_transactionItems) return false;
      // Rebuilt on each look, otherwise rows from earlier looks would be counted again.
      history.clear();
      for (const auto& c : list->_transactionItems->ViewItemList())
        if (auto* row = dynamic_cast<UISlot_AuctionTransactionHistoryItem*>(c.Get()); row && Live(row))
          history.push_back(LabelText(row->_txtTransactionType.Get()) + " " +
                            LabelText(row->_txtTransactionPrice.Get()) +
                            (Live(row->_txtProceedsPrice.Get()) ? " " + LabelText(row->_txtProceedsPrice.Get()) : ""));
      // At least this many rows must be live; with 2 asked for, a single row keeps the phase
      // waiting.
      if (history.size() < options_.historyRows) return false;
      Next(now);
      return true;
    }
    default: return true;
  }
}

}  // namespace vorn::client
