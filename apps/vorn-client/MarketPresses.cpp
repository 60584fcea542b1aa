#include "apps/vorn-client/MarketPresses.h"

#include <functional>

#include "engine/GameObject.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/auction/AuctionCells.h"
#include "ui/screens/auction/UIEntry_AuctionBuyList.h"
#include "ui/screens/auction/UIPanel_AuctionMain.h"
#include "ui/screens/auction/UIPopup_AuctionTransactionItemInfo.h"

namespace vorn::client {

namespace {

using namespace VORN;
using Menu = runmain::eMenuButton;

template <class W>
W* ShownMarketWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->IsShow() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

template <class Cell>
Cell* LiveCell(UILoopScrollRect* list, const std::function<bool(Cell&)>& match) {
  if (!list) return nullptr;
  for (const auto& c : list->ViewItemList())
    if (auto* cell = dynamic_cast<Cell*>(c.Get()); cell && cell->gameObject()->activeInHierarchy() && match(*cell))
      return cell;
  return nullptr;
}

}  // namespace

bool MarketPresses::Step(double now) {
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  auto* panel = ShownMarketWindow<UIPanel_AuctionMain>();
  UIEntry_AuctionBuyList* buy = panel ? panel->_buyList.Get() : nullptr;
  DataManager* dm = DataManager::inst();
  switch (phase) {
    case 0: {  // the field standing: the drop menu's market button
      waited = "the market";
      if (panel && dm) {  // the field screen hides under it
        fesoBefore = dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE);
        Next(now);
        return false;
      }
      if (!FieldSettled() || !hud || !hud->IsShow() || !dm) {
        standingSince = -1;
        return false;
      }
      if (standingSince < 0) standingSince = now;
      if (now < standingSince + 2) return false;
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
      const auto tab = buy->MainTaps().find(options_.tab);
      if (tab == buy->MainTaps().end() || !tab->second) return false;
      if (Tapped(tab->second->_tglTapType.Get(), now)) Next(now);
      return false;
    }
    case 2: {  // the material's row, with its lowest price: its listings
      waited = "the material's row";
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
      if (popup && Tapped(popup->_btnConfirm.Get(), now)) Next(now);
      return false;
    }
    case 5: {  // the stack in the bag
      waited = "the bought stack in the bag";
      const auto held = dm ? dm->inventoryData().GetInvenItem(options_.boughtUid) : nullptr;
      if (!held) return false;
      boughtStack = held->StackCount();
      fesoAfter = dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE);
      Next(now);
      return true;
    }
    default: return true;
  }
}

}  // namespace vorn::client
