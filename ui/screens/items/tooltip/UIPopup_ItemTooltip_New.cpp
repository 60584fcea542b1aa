/*
 * Opens the item tooltip, fills its main pane and, when two items are compared, a second pane
 * beside it. Open reads the mode from the arguments, resets what an earlier opening left, hands
 * each pane its item with the close and compare callbacks, and ends in SetRectTransform, which
 * places the main pane at once or two frames later. The pane calls back into OnClick_Compare, and
 * closing the comparison goes through SetRectTransform again, so the mode and item kept by Open
 * decide the layout until the next Open.
 */
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"

namespace VORN {

namespace {

using items::ActivateIf;
using items::ArgOr;
using items::PanelMessage;
using items::ShowIf;

// Moves a pane sideways only and keeps its current y. A null pane or one without a rect is left
// alone.
void SetPaneX(UIEntry_ItemTooltip_New* pane, float x) {
  if (!pane) return;
  if (auto* rt = pane->Rect()) rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

}  // namespace

void UIPopup_ItemTooltip_New::DeclareFields(engine::WidgetFields<UIPopup_ItemTooltip_New>& f) {
  f.Field("_backgroundBtn", &UIPopup_ItemTooltip_New::_backgroundBtn);
  f.Field("_btnEquipChange", &UIPopup_ItemTooltip_New::_btnEquipChange);
}

engine::Routine UIPopup_ItemTooltip_New::Start() {
  // The button callbacks can outlive this call, so they hold a Ref to the window and test it
  // before use instead of capturing a bare this.
  engine::Ref<UIPopup_ItemTooltip_New> self(this);
  if (_backgroundBtn)
    Arvelin::Extensions::SetEvent(_backgroundBtn.Get(), std::function<void()>([self] {
                                    if (self) self->OnClick_Close();
                                  }));
  if (_btnEquipChange)
    Arvelin::Extensions::SetEvent(_btnEquipChange.Get(), std::function<void()>([self] {
                                    if (!self) return;
                                    // The action is copied into a local first, so it stays alive
                                    // while it runs even if it leads to eqipChangeAct being
                                    // replaced or cleared. It runs before the window closes.
                                    if (auto act = self->eqipChangeAct) act();
                                    UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
                                  }));
  co_return;
}

void UIPopup_ItemTooltip_New::OnDestroy() {
  // Shared data and the stored callback, with whatever it captured, are let go before the base
  // class tears down.
  _itemData.reset();
  _charInfo.reset();
  _shopTable.reset();
  eqipChangeAct = nullptr;
  Arvelin::UIPopup::OnDestroy();
}

// Three argument shapes are accepted: nothing, an item alone, or an item or shop record followed
// by the mode and up to four optional values. The fourth value has two meanings: the second item
// in EquipChange, and the 64-bit shop index in the shop and default cases.
VORN_OPEN_SHAPE(UIPopup_ItemTooltip_New,
                OneOf<Args<>, Args<std::shared_ptr<cItemData>>, Args<Either<std::shared_ptr<cItemData>, std::shared_ptr<tbl::cShopBasicTable_Record>>, eInventoryMode, Opt<std::shared_ptr<cCharacterData>>, Opt<Either<std::shared_ptr<cItemData>, int64_t>>, Opt<std::shared_ptr<cCharacterData>>, Opt<std::function<void()>>>>)
void UIPopup_ItemTooltip_New::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // In a GvG zone the tooltip closes itself right after the base Open and fills nothing.
  if (auto* dm = DataManager::inst(); dm && dm->IsCurZoneGvg()) {
    UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
    return;
  }
  // Without arguments the window stays open, but neither the panes nor the placement are touched.
  if (!args_ || args_->empty()) return;
  const engine::AnyList& args = *args_;
  if (_info) _info->Show();
  // An item passed alone is shown in plain Tooltip mode with no hero.
  if (args.size() >= 2) {
    _mode = ArgOr(args, 1, eInventoryMode::Tooltip);
    _charInfo = ArgOr(args, 2, std::shared_ptr<cCharacterData>{});
  } else {
    _mode = eInventoryMode::Tooltip;
    _charInfo = nullptr;
  }
  // Clears the state of a previous opening before the mode is handled. Only the EquipChange case
  // turns the button back on, and only a comparison shows the second pane again.
  ActivateIf(_btnEquipChange, false);
  if (_compareInfo) _compareInfo->Hide();
  _shopTable = nullptr;
  _shopIdx = 0;

  engine::Ref<UIPopup_ItemTooltip_New> self(this);
  const std::function<void()> close = [self] {
    if (self) self->OnClick_Close();
  };
  const UIEntry_ItemTooltip_New::CompareAction compare = [self](std::shared_ptr<cItemData> item) {
    if (self) self->OnClick_Compare(std::move(item));
  };
  // Stays true except in EquipChange with fewer than two items, and is passed on to choose the
  // placement.
  bool flag = true;
  switch (_mode) {
    case eInventoryMode::ShopTooltip:
      _shopTable = ArgOr(args, 0, std::shared_ptr<tbl::cShopBasicTable_Record>{});
      _shopIdx = ArgOr(args, 3, int64_t{0});
      // A shop entry is described by its table record, so no item is held, and the equipped test
      // in SetRectTransform comes out false.
      _itemData = nullptr;
      if (_info)
        _info->Setup(engine::AnyList{engine::Any(_mode), engine::Any(_shopTable), engine::Any(_charInfo),
                                     engine::Any(close), engine::Any(compare), engine::Any(_shopIdx)});
      break;
    case eInventoryMode::EquipChange: {
      _itemData = ArgOr(args, 0, std::shared_ptr<cItemData>{});
      const auto itemB = ArgOr(args, 3, std::shared_ptr<cItemData>{});
      const auto heroB = ArgOr(args, 4, std::shared_ptr<cCharacterData>{});
      eqipChangeAct = ArgOr(args, 5, std::function<void()>{});
      // With both items present, the first goes to the compare pane with the hero from argument 2,
      // and the second to the main pane with the hero from argument 4. Neither pane gets a compare
      // callback here, since the comparison is already on screen.
      if (_itemData && itemB) {
        if (_compareInfo) {
          _compareInfo->Setup(
              engine::AnyList{engine::Any(_mode), engine::Any(_itemData), engine::Any(_charInfo), engine::Any(close)});
          _compareInfo->Show();
        }
        if (_info) {
          _info->Setup(engine::AnyList{engine::Any(_mode), engine::Any(itemB), engine::Any(heroB), engine::Any(close)});
          _info->Show();
        }
      } else {
        flag = false;
        // With a single item the main pane shows whichever one exists and the compare pane stays
        // hidden.
        const auto& shown = _itemData ? _itemData : itemB;
        const auto& hero = _itemData ? heroB : _charInfo;
        if (_info) _info->Setup(engine::AnyList{engine::Any(_mode), engine::Any(shown), engine::Any(hero), engine::Any(close)});
        if (_compareInfo) _compareInfo->Hide();
      }
      ActivateIf(_btnEquipChange, true);
      break;
    }
    case eInventoryMode::Auction:
      _itemData = ArgOr(args, 0, std::shared_ptr<cItemData>{});
      if (_info)
        _info->Setup(engine::AnyList{engine::Any(_mode), engine::Any(_itemData), engine::Any(_charInfo),
                                     engine::Any(close), engine::Any(compare)});
      break;
    default:
      _itemData = ArgOr(args, 0, std::shared_ptr<cItemData>{});
      _shopIdx = ArgOr(args, 3, int64_t{0});
      _shopTable = nullptr;
      if (_info)
        _info->Setup(engine::AnyList{engine::Any(_mode), engine::Any(_itemData), engine::Any(_charInfo),
                                     engine::Any(close), engine::Any(compare), engine::Any(_shopIdx)});
      break;
  }
  SetRectTransform(flag);
}

void UIPopup_ItemTooltip_New::SetRectTransform(bool flag) {
  const tooltip::Placement p = tooltip::PlacementFor(_mode, flag, _itemData && _itemData->IsEquipped);
  // A placement still waiting from an earlier call is stopped first, otherwise it would move the
  // pane to its old position after the new one is set.
  if (_placement) {
    StopRoutine(_placement);
    _placement = {};
  }
  // The two paths treat a missing background value differently: the delayed one switches the
  // background button off, the immediate one leaves it as it is.
  if (p.afterTwoFrames) {
    _placement = StartRoutine(PlaceAfterTwoFrames(p.mainX, p.background.value_or(false)));
    return;
  }
  PlaceMain(p.mainX);
  if (p.background) ActivateIf(_backgroundBtn, *p.background);
}

engine::Routine UIPopup_ItemTooltip_New::PlaceAfterTwoFrames(float x, bool background) {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  PlaceMain(x);
  ActivateIf(_backgroundBtn, background);
  // Clears the handle once the work is done, so the next SetRectTransform does not try to stop a
  // finished routine.
  _placement = {};
}

void UIPopup_ItemTooltip_New::PlaceMain(float x) { SetPaneX(_info.Get(), x); }

void UIPopup_ItemTooltip_New::OpenSubTooltip(SubTooltipMode mode, engine::AnyList args) {
  if (_info) _info->SetupItemSubTooltip(mode, args);
}

void UIPopup_ItemTooltip_New::OnClick_Close() {
  // Only these two modes clear the selection in the inventory window directly; the event after it
  // is sent in whatever mode the tooltip was opened.
  if (_mode == eInventoryMode::Inventory || _mode == eInventoryMode::Decomposition)
    if (auto* inventory = UIManager::GetWindow<UIPopup_InventoryMain_New>()) inventory->ClearSelectedItems();
  if (EventManager* bus = EventManager::inst()) bus->OnClearSelectedInven();
  UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
}

void UIPopup_ItemTooltip_New::OnClick_Compare(std::shared_ptr<cItemData> itemData_) {
  if (!_info || !_compareInfo) return;
  auto* main = _info->Rect();
  auto* other = _compareInfo->Rect();
  if (main && other) {
    const float y = main->anchoredPosition().y;
    // Shop and plain tooltips are spread around the centre at 220 and -220. In other modes the
    // main pane stays put and the other goes to its left with a gap of 20 added to the main pane's
    // width: main at x 300 and 400 wide puts the other at -120. Both share the main pane's y.
    if (_mode == eInventoryMode::ShopTooltip || _mode == eInventoryMode::Tooltip) {
      main->SetAnchoredPosition({220.0f, y});
      other->SetAnchoredPosition({-220.0f, y});
    } else {
      other->SetAnchoredPosition({main->anchoredPosition().x - (main->rect().width + 20.0f), y});
    }
  }
  engine::Ref<UIPopup_ItemTooltip_New> self(this);
  const std::function<void()> closeCompare = [self] {
    if (self) self->OnClick_CloseCompare();
  };
  // The compare pane gets a mode derived from the current one, and a close callback that ends only
  // the comparison, not the whole window.
  _compareInfo->Setup(engine::AnyList{engine::Any(tooltip::CompareModeFor(_mode)), engine::Any(std::move(itemData_)),
                                      engine::Any(_charInfo), engine::Any(closeCompare)});
  _compareInfo->Show();
}

void UIPopup_ItemTooltip_New::OnClick_CloseCompare() {
  if (_compareInfo) _compareInfo->Hide();
  // Puts the main pane back where the mode wants it, undoing the shift OnClick_Compare may have
  // made.
  SetRectTransform(true);
  if (_info) _info->CompareItemPower(false, false);
}

bool UIPopup_ItemTooltip_New::IsOpenComparePopup() const { return _compareInfo && _compareInfo->IsShow(); }

}  // namespace VORN
