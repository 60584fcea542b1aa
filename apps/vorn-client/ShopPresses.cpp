/*
 * Walks the cash shop by polling: each Step looks up the shop, detail and count windows afresh,
 * then lets the current phase either press something or move on. Opening phases advance when the
 * next window is seen rather than when a tap lands, so a tap without effect can be tried again.
 * Balances, counts and alarm dots are sampled at fixed points between the presses, which makes the
 * order of the phases matter to the results.
 */
#include "apps/vorn-client/ShopPresses.h"

#include "engine/GameObject.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/shop/CashShopCards.h"
#include "ui/screens/shop/UIEntry_CashShopStorageInfo.h"
#include "ui/screens/shop/UIPanel_CashShopMain.h"
#include "ui/screens/shop/UIPopup_CashShop_DetailInfo.h"

namespace vorn::client {

namespace {

using namespace VORN;
using Menu = runmain::eMenuButton;

template <class W>
W* ShownShopWindow() {
  // A window counts only when it exists, is open, reports itself shown and is active in the
  // hierarchy; otherwise the phases treat it as absent.
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

engine::Component* BuyButtonOf(UIPanel_CashShopMain* shop, int64_t product) {
  if (!shop || !shop->_itemScrollRect) return nullptr;
  for (const auto& slot : shop->_itemScrollRect->ViewItemList()) {
    auto* cell = dynamic_cast<UISlot_CashItem*>(slot.Get());
    // A cell is matched by the first row of its first table, after checking that it has data. A
    // product with no matching cell in the view list gives null, and the next look searches again.
    if (cell && cell->_data && cell->_data->tables[0].front()->PRODUCT_INDEX == product && cell->_commonItem)
      return cell->_commonItem->_btnBuy.Get();
  }
  return nullptr;
}

}  // namespace

bool CashShopPresses::Step(double now) {
  DataManager* dm = DataManager::inst();
  auto* shop = ShownShopWindow<UIPanel_CashShopMain>();
  auto* detail = ShownShopWindow<UIPopup_CashShop_DetailInfo>();
  auto* cost = ShownShopWindow<UIPopup_Common_Cost>();
  switch (phase) {
    case 0: {
      auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
      if (!FieldSettled() || !hud) return false;
      waited = "the shop button, with the shop user info answered";
      if (!dm || !dm->IsRecvShopUserInfoData()) return false;
      // Refreshed on each look until the shop shows, so it ends as the menu's last state before
      // the opening.
      if (!shop) hudDotBefore = hud->HasAlarmMark(ePanelBtnType::CASHSHOP);
      if (shop) {
        // The balance must be taken before the purchase, because phase 6 recognises the server's
        // answer by a difference from it.
        visBefore = dm->GetCurrencyCount(eNetCurrencyType::VIS);
        lockerDotAtOpen = Live(shop->_imgStorageAlarmMark.Get());
        // The menu's shop button is tried first; the drop menu is opened only if that tap did not
        // count and the menu is not open already.
        Next(now);
      } else if (!Tapped(hud->MenuButton(Menu::CashShopMain), now) && !hud->IsOpenDropMenu()) {
        Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
      }
      return false;
    }
    case 1:
      waited = "the potions' card, then its detail";
      // A detail showing another product does not count, and the card is tapped again.
      if (detail && detail->table() && detail->table()->PRODUCT_INDEX == options_.product) {
        Next(now);
      } else {
        Tapped(BuyButtonOf(shop, options_.product), now);
      }
      return false;
    case 2:
      waited = "the count popup";
      if (cost && cost->_CountSlider) {
        Next(now);
      } else if (detail) {
        Tapped(detail->_btnBuy.Get(), now);
      }
      return false;
    case 3:
      // The count popup's buttons, as a finger taps them: to the most, then one less.
      waited = "the count slider's most";
      if (cost && cost->_CountSlider && Tapped(cost->_CountSlider->_btnMax.Get(), now)) {
        // Read before the next phase lowers the count: with a most of 10, sliderMax keeps 10 while
        // the purchase asks for 9.
        sliderMax = cost->_CountSlider->CurrentCount();
        Next(now);
      }
      return false;
    case 4:
      waited = "the count slider one less";
      if (cost && cost->_CountSlider && Tapped(cost->_CountSlider->_btnMinus.Get(), now)) Next(now);
      return false;
    case 5:
      waited = "the purchase confirmed";
      if (cost && cost->_CountSlider && Tapped(cost->BtnEnter(), now)) {
        awaiting = true;
        Next(now);
      }
      return false;
    case 6:
      waited = "the server's balance and potions, the detail closed";
      if (!refusal.empty()) {
        // Refused: the purchase's windows closed, on to the locker.
        waited = "the refused purchase's windows closed";
        // The back key goes out once per look until both windows are gone. The road then continues
        // with boughtCount still at -1, which tells a refused purchase from a completed one.
        if (detail || cost) {
          BackKey(now);
          return false;
        }
        if (!shop) return false;
        visAfter = dm ? dm->GetCurrencyCount(eNetCurrencyType::VIS) : -1;
        Next(now);
        return false;
      }
      // All of these must hold in one look. With 500 before, a balance still at 500 waits even if
      // the bag already holds the item, and a changed balance waits until the item is there.
      if (!dm || detail || dm->GetCurrencyCount(eNetCurrencyType::VIS) == visBefore ||
          dm->inventoryData().GetInvenItemCnt(options_.bought) == 0 || !shop)
        return false;
      awaiting = false;
      visAfter = dm->GetCurrencyCount(eNetCurrencyType::VIS);
      boughtCount = dm->inventoryData().GetInvenItemCnt(options_.bought);
      Next(now);
      return false;
    case 7: {
      waited = "the locker's tab, then its claim-all";
      auto* locker = shop ? shop->_storageInfo.Get() : nullptr;
      if (!shop) return false;
      // The tab is pressed on one look and claim-all on a later one, once the locker is live.
      if (!Live(locker)) {
        Tapped(shop->_tglTab[3].Get(), now);
        return false;
      }
      if (ShownShopWindow<UIPopup_CashShopGetItemsInfo>()) {
        Next(now);
      } else {
        Tapped(locker->_btnAllGetStorageItem.Get(), now);
      }
      return false;
    }
    case 8: {
      waited = "the claim confirmed";
      auto* claim = ShownShopWindow<UIPopup_CashShopGetItemsInfo>();
      if (claim && Tapped(claim->_btnConfirm.Get(), now)) Next(now);
      return false;
    }
    case 9: {
      waited = "the locker emptied";
      if (!dm || dm->CashItems().Count() != 0 || dm->inventoryData().GetInvenItemCnt(options_.claimed) == 0 || !shop)
        return false;
      // The bag's whole count of the item, not the gain: 3 held before and 2 claimed give 5.
      claimedCount = dm->inventoryData().GetInvenItemCnt(options_.claimed);
      // Both dots start as true, so a run that stops before this point does not read as having
      // cleared them.
      lockerDotAfter = Live(shop->_imgStorageAlarmMark.Get());
      auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
      hudDotAfter = hud && hud->HasAlarmMark(ePanelBtnType::CASHSHOP);
      Next(now);
      return true;
    }
    default: return true;
  }
}

}  // namespace vorn::client
