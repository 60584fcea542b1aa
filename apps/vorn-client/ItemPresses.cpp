/*
 * Plays three errands that start at the bag: equipping an item, refining one with a stone and
 * decomposing two stacks. Each is a run of phases driven by repeated Step calls until true comes
 * back, and each opens the bag through OpenBag. RefinePresses leaves its first three phases to
 * ThroughTooltip, which works directly on the caller's phase counter. Items are followed by uid
 * through the client's data, so an errand ends on what the inventory, the hero or the windows
 * really hold and not on the press alone.
 */
#include "apps/vorn-client/ItemPresses.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/items/inventory/UIPopup_Decomposition.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"
#include "ui/screens/items/refine/UIPanel_RefineMain.h"
#include "ui/screens/items/refine/UIPopup_RefineReward.h"
#include "ui/screens/items/tooltip/UIEntry_ItemTooltipGroupBtn.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace vorn::client {

namespace {

using namespace VORN;

// Asks for more than being listed as open: the window's object must also be active, so a listed
// but hidden window counts as not shown.
template <class W>
W* ShownItemWindow() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

std::shared_ptr<cItemData> BagItem(uint64_t uid) {
  auto* dm = DataManager::inst();
  return dm ? dm->inventoryData().GetInvenItem(uid) : nullptr;
}

// Compares uids, so another item of the same kind on the hero does not count as this one.
bool Wears(uint64_t hero, uint64_t uid) {
  auto* dm = DataManager::inst();
  const auto data = dm ? dm->GetHaveCharacterData(hero) : nullptr;
  if (!data) return false;
  for (const auto& [slot, item] : data->EquipItemDatas())
    if (item && item->Uid() == uid) return true;
  return false;
}

// The button of the cell of row `index` among the bag's visible cells.
engine::Component* BagCell(UIPopup_InventoryMain_New* bag, int64_t index) {
  // Gives null when the row is not among the cells in view; the phases then try again on the next
  // look.
  UISlot_ItemIcon* c = bag && bag->_groupList ? bag->_groupList->GetViewItem(index, false) : nullptr;
  return c ? c->BtnSelect() : nullptr;
}

}  // namespace

// Returns true once the bag is shown, and until then makes the presses toward it. The field has to
// be settled even when the bag is already open.
bool OpenBag(PressPhases& presses, double now) {
  auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
  if (!FieldSettled() || !hud) return false;
  if (ShownItemWindow<UIPopup_InventoryMain_New>()) return true;
  using Menu = runmain::eMenuButton;
  // The bag's button is tried first. Only if that press did not go through and the drop menu is
  // closed is the menu opened, so the menu is not pressed again while it stands open.
  if (!presses.Tapped(hud->MenuButton(Menu::InventoryMain), now) && !hud->IsOpenDropMenu())
    presses.Tapped(hud->MenuButton(Menu::DropMenuOpen), now);
  return false;
}

// Shared phases 0 to 2 for an errand behind a tooltip button: open the bag, open the tooltip of
// the item pick accepts, press the button named by the member pointer. The caller works out
// opened, whether the target window is up, on each look. The phase reaches 3 when it is, and the
// caller's own phases must begin there.
bool ThroughTooltip(PressPhases& presses, double now, const std::function<bool(const cItemData&)>& pick,
                    engine::Ref<UIButtonColor> UIEntry_ItemTooltipGroupBtn::*button, bool opened) {
  auto* bag = ShownItemWindow<UIPopup_InventoryMain_New>();
  auto* tooltip = ShownItemWindow<UIPopup_ItemTooltip_New>();
  const auto shown = tooltip && tooltip->Info() ? tooltip->Info()->ItemData() : nullptr;
  switch (presses.phase) {
    case 0:
      presses.waited = "the bag button";
      if (OpenBag(presses, now)) presses.Next(now);
      return false;
    case 1:
      presses.waited = "the item's tooltip";
      if (shown && pick(*shown)) {
        presses.Next(now);
      } else if (bag && bag->_groupList && bag->_groupList->loopVerticalScroll()) {
        for (const auto& slot : bag->_groupList->loopVerticalScroll()->ViewItemList()) {
          auto* c = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
          // Presses the first cell in view that matches and stops, so several matches do not lead
          // to several presses in one look.
          if (c && c->ItemData() && pick(*c->ItemData())) {
            presses.Tapped(c->BtnSelect(), now);
            break;
          }
        }
      }
      return false;
    case 2: {
      presses.waited = "the tooltip's button";
      auto* buttons = shown ? tooltip->Info()->_groupBtn.Get() : nullptr;
      // Tested before the button, as the tooltip may have closed when the target window opened and
      // there would be nothing left to press.
      if (opened) {
        presses.Next(now);
      } else if (buttons && (buttons->*button) && (buttons->*button)->interactable()) {
        presses.Tapped((buttons->*button).Get(), now);
      }
      return false;
    }
    default: return true;
  }
}

bool EquipPresses::Step(double now) {
  auto* bag = ShownItemWindow<UIPopup_InventoryMain_New>();
  auto* tooltip = ShownItemWindow<UIPopup_ItemTooltip_New>();
  switch (phase) {
    case 0:
      waited = "the bag button";
      if (OpenBag(*this, now)) Next(now);
      return false;
    case 1:
      waited = "the item's cell, then its tooltip";
      // The tooltip is matched by item index, but the end of the run checks the uid, so index_ and
      // uid_ have to name the same item.
      if (tooltip && tooltip->Info() && tooltip->Info()->ItemIndex() == index_)
        Next(now);
      else
        Tapped(BagCell(bag, index_), now);
      return false;
    case 2: {
      waited = "the equip button";
      auto* buttons = tooltip && tooltip->Info() ? tooltip->Info()->_groupBtn.Get() : nullptr;
      // The label is compared with the text key itself. A button bearing another title is not
      // pressed, as it would do something other than equip.
      if (!buttons || LabelText(buttons->_txtApplyTitle.Get()) != "UI_INVEN_EQUIP_BUTTON") return false;
      if (Tapped(buttons->_btnApply.Get(), now)) Next(now);
      return false;
    }
    case 3:
      waited = "the item worn and the tooltip closed";
      // Three conditions together: the tooltip gone, the item found on the hero by uid, and the
      // bag still open behind it.
      if (tooltip || !Wears(hero_, uid_) || !bag) return false;
      Next(now);
      return true;
    default: return true;
  }
}

bool RefinePresses::Step(double now) {
  auto* refine = ShownItemWindow<UIPanel_RefineMain>();
  if (phase < 3) {
    // The result is not needed: phases below 3 always return false here, and the phase counter
    // tells when the refine window has opened.
    ThroughTooltip(
        *this, now, [this](const cItemData& item) { return item.Uid() == uid_; }, &UIEntry_ItemTooltipGroupBtn::_btnRefine,
        refine != nullptr);
    return false;
  }
  const auto item = BagItem(uid_);
  const auto stones = BagItem(stone_);
  switch (phase) {
    case 3:
      waited = "the stone in the refine window's list";
      if (!refine || !refine->_slotEquipItem->ItemData() || refine->_slotEquipItem->ItemData()->Uid() != uid_) return false;
      // The step and the stone count are taken once both slots hold the right things and before
      // the refine press, since phase 5 measures the outcome against them.
      if (refine->_slotMaterialItem->ItemData() && refine->_slotMaterialItem->ItemData()->Uid() == stone_) {
        stepBefore_ = item ? item->RefineCount() : -1;
        stonesBefore_ = stones ? stones->StackCount() : -1;
        Next(now);
        return false;
      }
      for (const auto& slot : refine->Inventory()->_materialInvenScrollRect->ViewItemList()) {
        auto* cell = dynamic_cast<UISlot_ItemIcon*>(slot.Get());
        if (cell && cell->ItemData() && cell->ItemData()->Uid() == stone_) Tapped(cell->BtnSelect(), now);
      }
      return false;
    case 4:
      waited = "the refine press";
      if (refine && Tapped(refine->BtnRefine(), now)) Next(now);
      return false;
    case 5: {
      waited = "the item a step up and a stone used";
      // A safe stone is agreed to first; its outcome, a step up or the item
      // kept at its step, shows in the result popup the player closes.
      if (auto* notice = ShownItemWindow<UIPopup_Common_Consent>(); notice && notice->_btnAnswers.size() > 2) {
        Tapped(notice->_btnAnswers[2].Get(), now);
        return false;
      }
      // Handled before the data is compared, so the run cannot end with the result popup still
      // open. The waiting page is dismissed first if it is up, then the result page.
      if (auto* reward = ShownItemWindow<UIPopup_RefineReward>()) {
        waited = "the refine's result closed";
        UIEntry_RefineSuccessInfo* result = reward->_successInfo.Get();
        if (Live(reward->_waitInfo.Get())) {
          Tapped(reward->_waitInfo->_btnClose.Get(), now);
        } else if (Live(result)) {
          // The title is kept only when the safe effect is shown, and it must be read before the
          // close press. A filled failedAs_ then marks the item as kept at its step.
          if (result->_objSafeEfc && result->_objSafeEfc->activeInHierarchy())
            failedAs_ = LabelText(result->_txtTitle.Get());
          Tapped(result->_btnClose.Get(), now);
        }
        return false;
      }
      // A stack that is no longer in the bag counts as 0, so using the last stone works out: 1
      // before, 0 left. From step 3, the item must reach 4, or stay at 3 when failedAs_ is set; in
      // both cases exactly one stone is gone.
      const int64_t stonesLeft = stones ? stones->StackCount() : 0;
      const int32_t reached = failedAs_.empty() ? stepBefore_ + 1 : stepBefore_;
      if (!item || item->RefineCount() != reached || stonesLeft != stonesBefore_ - 1 || !refine) return false;
      slotName_ = LabelText(refine->_slotEquipItem->_txtItemName.Get());
      Next(now);
      return true;
    }
    default: return true;
  }
}

bool DecomposePresses::Step(double now) {
  auto* bag = ShownItemWindow<UIPopup_InventoryMain_New>();
  switch (phase) {
    case 0:
      waited = "the bag button";
      if (OpenBag(*this, now)) Next(now);
      return false;
    case 1:
      waited = "the decomposition mode";
      // The mode is checked before the press, so a bag already in decomposition is not pressed
      // again.
      if (bag && bag->Mode() == eInventoryMode::Decomposition)
        Next(now);
      else if (bag)
        Tapped(bag->_groupInven->_btnDecomposition.Get(), now);
      return false;
    case 2: {
      waited = "both stacks selected";
      if (!bag || bag->Mode() != eInventoryMode::Decomposition) return false;
      const auto& picked = bag->SelectedItems();
      auto has = [&picked](uint64_t uid) {
        return std::any_of(picked.begin(), picked.end(), [uid](const auto& i) { return i && i->Uid() == uid; });
      };
      // One cell is pressed per look and the bag's own selection is read again each time. A cell
      // is pressed only while its item is missing from the selection, and the decomposition starts
      // when both are in it.
      if (!has(a_)) {
        Tapped(BagCell(bag, indexA_), now);
      } else if (!has(b_)) {
        Tapped(BagCell(bag, indexB_), now);
      } else if (Tapped(bag->_groupDecomposition->_btnDecomposition.Get(), now)) {
        Next(now);
      }
      return false;
    }
    case 3: {
      waited = "the confirmation";
      auto* popup = ShownItemWindow<UIPopup_Decomposition>();
      // The popup can show before its rows are there, so an empty list is waited out. Only the
      // first row's amount is kept, and it is read before the press that confirms.
      if (!popup || popup->_scrollRect->ViewItemList().empty()) return false;
      if (auto* row = dynamic_cast<UISlot_ItemDecompositionList*>(popup->_scrollRect->ViewItemList()[0].Get()))
        confirmation_ = LabelText(row->_txtAcquireCnt.Get());
      if (Tapped(popup->_btnDecomposition.Get(), now)) Next(now);
      return false;
    }
    case 4: {
      waited = "the reward";
      auto* reward = ShownItemWindow<UIPopup_DecompositionReward>();
      // The reward counts only once the confirmation has closed, so that the bag's mode is read
      // after both steps are over.
      if (!reward || ShownItemWindow<UIPopup_Decomposition>()) return false;
      rewardShown_ = true;
      backInInventory_ = bag && bag->Mode() == eInventoryMode::Inventory;
      Next(now);
      return true;
    }
    default: return true;
  }
}

}  // namespace vorn::client
