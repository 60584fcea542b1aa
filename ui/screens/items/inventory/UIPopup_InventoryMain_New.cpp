/*
 * Runs the inventory window around one mode, with SetUI as the point where a mode takes effect: it
 * drops the selection, refills the list and then shows the bars that belong to the mode. Taps from
 * the list and from the weapon group come back through the same callback to OnSelectItem, which
 * branches on _mode. The selection lives in _selectedItems and, in parallel, in the IsSelected
 * flag of the items; AddSelectedItem, RemoveSelectItem and InitSelectItemList change both
 * together, and RefreshMarks then hands the result to the list. Awake subscribes to game events
 * and OnDestroy ends those subscriptions. The functions at the end give code without a window
 * pointer access to the selection count, the multiple selection toggle and the tooltip's item.
 */
#include "ui/screens/items/inventory/UIPopup_InventoryMain_New.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace VORN {

namespace {

using items::ActivateIf;
using items::PanelMessage;
using items::ShowIf;

}  // namespace

void UIPopup_InventoryMain_New::DeclareFields(engine::WidgetFields<UIPopup_InventoryMain_New>& f) {
  f.Field("_btnClose", &UIPopup_InventoryMain_New::_btnClose);
  f.Field("_btnWeaponHidOn", &UIPopup_InventoryMain_New::_btnWeaponHidOn);
  f.Field("_btnWeaponHidOff", &UIPopup_InventoryMain_New::_btnWeaponHidOff);
}

// The callback holds a Ref instead of a bare this and tests it before use, so a tap that arrives
// once the Ref is empty does nothing.
UIEntry_InventoryGroupList::SelectCallback UIPopup_InventoryMain_New::SelectCallbackOf() {
  engine::Ref<UIPopup_InventoryMain_New> self(this);
  return [self](bool isSelect, std::shared_ptr<cItemData> item) {
    if (self) self->OnSelectItem(isSelect, std::move(item));
  };
}

void UIPopup_InventoryMain_New::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_InventoryMain_New> self(this);
  if (_btnClose)
    Arvelin::Extensions::SetEvent(_btnClose.Get(), std::function<void()>([self] {
                                    if (!self) return;
                                    // The tooltip shows an item picked in this window, so it is
                                    // closed first when it is open.
                                    if (UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>())
                                      UIManager::CloseWindow<UIPopup_ItemTooltip_New>(false);
                                    UIManager::CloseWindow<UIPopup_InventoryMain_New>(false);
                                  }));
  if (_btnWeaponHidOn)
    Arvelin::Extensions::SetEvent(_btnWeaponHidOn.Get(), std::function<void()>([self] {
                                    // The two buttons are not mirror images. This one just hides
                                    // the equipment, while _btnWeaponHidOff goes through SetUI, so
                                    // bringing the equipment back also returns to Inventory mode
                                    // and clears the selection.
                                    if (self) self->SetActiveGroupWeapon(false);
                                  }));
  if (_btnWeaponHidOff)
    Arvelin::Extensions::SetEvent(_btnWeaponHidOff.Get(), std::function<void()>([self] {
                                    if (self) self->SetUI(eInventoryMode::Inventory);
                                  }));
  const auto on = [](eEventType type) { return EventManager::OnEventAsObservable(type); };
  _subscriptions.push_back(on(eEventType::INVENTORY_UPDATE).Subscribe([self](const auto&) {
    if (!self || !UIManager::HasOpenWindow<UIPopup_InventoryMain_New>()) return;
    auto* dm = DataManager::inst();
    // The command bar is set up again just for the ALL_AUTO_EQUIP answer; with another answer it
    // stays as it was. Capacity and list are refreshed either way.
    if (dm && self->_charInfo &&
        dm->inventoryData().CheckAutoEquip(*self->_charInfo) == eInvenAutoEquipBtnType::ALL_AUTO_EQUIP)
      self->SetupCommandBar();
    if (self->_groupInven) self->_groupInven->RefreshCapacity();
    if (self->_groupList) self->_groupList->RefreshList(true);
  }));
  _subscriptions.push_back(on(eEventType::INVENTORY_CLEAR_SELECTED_ITEMS).Subscribe([self](const auto&) {
    if (self && self->IsShow()) self->ClearSelectedItems();
  }));
  _subscriptions.push_back(on(eEventType::USER_CHANGE_LEADER).Subscribe([self](const auto&) {
    if (!self || !self->IsShow()) return;
    // A new leader replaces the shown hero in place, keeping mode and selection; the true tells
    // the weapon group that the leader changed.
    if (auto* dm = DataManager::inst()) self->SetCharInfo(dm->LeaderCharData(), true);
  }));
  _subscriptions.push_back(
      EventManager::OnEventAsObservable<cInventoryDecompositionGradeFilterEvent>(
          eEventType::INVENTORY_DECOMPOSITION_GRADE_FILTER)
          .Subscribe([self](const std::shared_ptr<cInventoryDecompositionGradeFilterEvent>& e) {
            if (self && e && self->IsShow()) self->OnGradeFilter(e->grade, e->value);
          }));
  _subscriptions.push_back(on(eEventType::QUICK_SLOT_REFRESH).Subscribe([self](const auto&) {
    if (self && self->_quickSlot) self->_quickSlot->RefreshAllSlot();
  }));
  _subscriptions.push_back(on(eEventType::COMMON_AUTOEQUIP_CHECK).Subscribe([self](const auto&) {
    if (self && self->isActiveAndEnabled()) self->SetupCommandBar();
  }));
  _subscriptions.push_back(on(eEventType::INVENTORY_DECOMPOSITION).Subscribe([self](const auto&) {
    if (!self || !self->isActiveAndEnabled()) return;
    // SetUI refills the list, so the scroll position is read before it and written back after it.
    // The list pointer is fetched again afterwards instead of being kept across the call.
    auto* list = self->_groupList ? self->_groupList->loopVerticalScroll() : nullptr;
    const float position = list ? list->verticalNormalizedPosition() : 0.0f;
    self->SetUI(eInventoryMode::Inventory);
    if (auto* again = self->_groupList ? self->_groupList->loopVerticalScroll() : nullptr)
      again->SetVerticalNormalizedPosition(position);
  }));
}

// Subscriptions are disposed before the data goes, so no event handler runs against the cleared
// members.
void UIPopup_InventoryMain_New::OnDestroy() {
  for (auto& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
  _selectedItems.clear();
  _charInfo.reset();
  _myTeamCharacterList.clear();
  Arvelin::UIPopup::OnDestroy();
}

// Takes an optional first argument, the mode to start in; without it the window starts in
// Inventory. Hero and filter must be in place before SetUI, which passes _charInfo on to the list
// and, in Inventory mode, to the weapon group.
VORN_OPEN_SHAPE(UIPopup_InventoryMain_New, Opt<eInventoryMode>)
void UIPopup_InventoryMain_New::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  _mode = eInventoryMode::Inventory;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_mode);
  auto* dm = DataManager::inst();
  _charInfo = dm ? dm->LeaderCharData() : nullptr;
  if (_groupList) _groupList->SetCurrentFilter(eInventoryFilterType::ALL);
  SetUI(_mode);
}

void UIPopup_InventoryMain_New::Show() {
  Arvelin::UIPopup::Show();
  // Applies the current filter and sub filter again, so a window that is shown again lists the bag
  // as it is now.
  if (_groupList) _groupList->FilteringBy(_groupList->CurrentFilter(), _groupList->CurrentSubFilterIdx(), true, false);
}

void UIPopup_InventoryMain_New::Close(engine::AnyArgs args_) {
  if (auto* run = UIManager::GetWindow<UIPanel_RunMain>()) run->SetRightHudActive(true);
  Arvelin::UIPopup::Close(std::move(args_));
}

void UIPopup_InventoryMain_New::SetupCommandBar() {
  if (!_groupInven) return;
  engine::Ref<UIPopup_InventoryMain_New> self(this);
  auto* dm = DataManager::inst();
  // Without game data or a hero there is nothing to compare, and the bar gets ALL_LIFT_EQUIP. The
  // two handlers below have the same type, so just their order tells them apart: decomposition
  // first, quick slot second.
  const eInvenAutoEquipBtnType autoEquip =
      dm && _charInfo ? dm->inventoryData().CheckAutoEquip(*_charInfo) : eInvenAutoEquipBtnType::ALL_LIFT_EQUIP;
  _groupInven->Setup(engine::AnyList{engine::Any(_charInfo), engine::Any(std::function<void()>([self] {
                                       if (self) self->OnClickBtn_Decomposition();
                                     })),
                                     engine::Any(std::function<void()>([self] {
                                       if (self) self->OnClickBtn_QuickSlot();
                                     })),
                                     engine::Any(autoEquip)});
}

// The selection is emptied before the list is set up, so the items' IsSelected flags are already
// off when the list takes them. The quick-slot editor is hidden up front and shown again by the
// one case that needs it.
void UIPopup_InventoryMain_New::SetUI(eInventoryMode mode) {
  _mode = mode;
  InitSelectItemList();
  ShowIf(_quickSlot, false);
  if (_groupList)
    _groupList->Setup(engine::AnyList{engine::Any(std::string(UIPopup_InventoryMain_New::StaticType().name)), engine::Any(_mode),
                                      engine::Any(_charInfo), engine::Any(SelectCallbackOf())});
  engine::Ref<UIPopup_InventoryMain_New> self(this);
  const std::function<void()> back = [self] {
    if (self) self->OnClick_InitInventoryMode();
  };
  // Sets the lower left inset of _decompositionRect: 100 from the bottom while one of the two bars
  // is up, 0 otherwise. The left inset becomes 0 each time.
  const auto offset = [this](float bottom) {
    if (_decompositionRect) _decompositionRect->SetOffsetMin({0.0f, bottom});
  };
  switch (_mode) {
    case eInventoryMode::QuickSlotRegist:
      SetActiveGroupWeapon(false);
      ShowIf(_groupDecomposition, false);
      offset(100.0f);
      if (_quickSlot) {
        _quickSlot->Show();
        _quickSlot->Setup(engine::AnyList{engine::Any(back)});
      }
      ShowIf(_groupInven, false);
      break;
    case eInventoryMode::Decomposition:
      SetActiveGroupWeapon(false);
      if (_groupDecomposition) {
        _groupDecomposition->Show();
        _groupDecomposition->Setup(engine::AnyList{engine::Any(std::function<void()>([self] {
                                                     if (self) self->OpenUI_Decomposition();
                                                   })),
                                                   engine::Any(back)});
      }
      offset(100.0f);
      ShowIf(_quickSlot, false);
      ShowIf(_groupInven, false);
      break;
    // Takes Inventory and also the modes that have no layout here, such as Refine or Tooltip
    // passed to Open.
    default:
      SetActiveGroupWeapon(true);
      ShowIf(_groupDecomposition, false);
      offset(0.0f);
      ShowIf(_quickSlot, false);
      ShowIf(_groupInven, true);
      SetupCommandBar();
      break;
  }
}

// Swaps the hero without going through SetUI, so mode and selection survive. The weapon group
// receives a pointer to the live selection vector, not a copy.
void UIPopup_InventoryMain_New::SetCharInfo(std::shared_ptr<cCharacterData> charData, bool isChangeLeader) {
  _charInfo = std::move(charData);
  if (_groupList) _groupList->SetCharInfo(_charInfo);
  if (_groupWeapon) _groupWeapon->SetCharInfo(_charInfo, &_selectedItems, isChangeLeader);
  if (_groupInven) _groupInven->SetCharInfo(_charInfo);
}

// Reached from the weapon group's hero action, so that group is not set up again. The list is
// refilled for the new hero, and the command bar comes last because its auto-equip state is worked
// out from _charInfo.
void UIPopup_InventoryMain_New::OnSelectCharacterToggle(std::shared_ptr<cCharacterData> charData) {
  _charInfo = std::move(charData);
  if (_groupInven) _groupInven->SetCharInfo(_charInfo);
  if (_groupList)
    _groupList->Setup(engine::AnyList{engine::Any(std::string(UIPopup_InventoryMain_New::StaticType().name)), engine::Any(_mode),
                                      engine::Any(_charInfo), engine::Any(SelectCallbackOf())});
  SetupCommandBar();
}

// A missing table or value gives 0. Callers refuse when the count is >= this number, so 0 means
// that no item can be collected at all.
int32_t UIPopup_InventoryMain_New::ExtractMaxCount() const {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32("EXTRACT_MAX_COUNT", 0) : 0;
}

// Call this after a change to _selectedItems; an empty vector is valid.
void UIPopup_InventoryMain_New::RefreshMarks() {
  if (_groupList) _groupList->ClearSelectItem(_selectedItems);
}

// A null item means "nothing selected" and clears everything. Decomposition without multiple
// selection has no branch of its own: it falls through to the tooltip, which makes the tapped item
// the sole selection.
void UIPopup_InventoryMain_New::OnSelectItem(bool isSelect, std::shared_ptr<cItemData> itemData) {
  if (!itemData) {
    ClearSelectedItems();
    return;
  }
  if (_mode == eInventoryMode::QuickSlotRegist) {
    // Comes before the check for registrable items, so the tooltip opens for the others too. It
    // also leaves this item as the single entry of _selectedItems, which is why front() below is
    // the tapped item.
    OpenItemTooltip(itemData);
    RefreshMarks();
    if (_quickSlot) _quickSlot->InitCurInventorySelectItemIndex();
    if (!itemData->IsQuickSlotRegist()) {
      PanelMessage("ERRMSG_QUICK_SLOTS_SETTING_IMPOSSIBLE");
      return;
    }
    if (!_selectedItems.empty() && _quickSlot) _quickSlot->ShowCurSlotSelectNotice(_selectedItems.front()->Index());
    return;
  }
  if (_mode == eInventoryMode::Decomposition && _groupDecomposition && _groupDecomposition->IsMultiSelected()) {
    if (isSelect) {
      // Tested before adding: with a limit of 3 and three items collected, a fourth tap sees 3 >=
      // 3 and is refused. The refused item is not put in _selectedItems, so its flag has to be
      // cleared here directly.
      if (static_cast<int32_t>(_selectedItems.size()) >= ExtractMaxCount()) {
        PanelMessage("MSG_EXTRACT_MAX_COUNT_OVER");
        itemData->IsSelected = false;
        RefreshMarks();
        return;
      }
      AddSelectedItem(itemData);
    } else {
      RemoveSelectItem(itemData);
    }
    RefreshMarks();
    if (_groupWeapon) _groupWeapon->Refresh(&_selectedItems);
    return;
  }
  OpenItemTooltip(std::move(itemData));
}

void UIPopup_InventoryMain_New::OpenItemTooltip(std::shared_ptr<cItemData> itemData) {
  // Emptying before adding keeps the selection at one item. The pointer is moved into the window
  // arguments last, after its other uses.
  InitSelectItemList();
  AddSelectedItem(itemData);
  RefreshMarks();
  if (_groupWeapon) _groupWeapon->Refresh(&_selectedItems);
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(
      engine::AnyList{engine::Any(std::move(itemData)), engine::Any(_mode), engine::Any(_charInfo)});
}

void UIPopup_InventoryMain_New::ClearSelectedItems() {
  InitSelectItemList();
  RefreshMarks();
  if (_groupWeapon) _groupWeapon->Refresh(&_selectedItems);
}

// Like ClearSelectedItems, but it resets the quick-slot editor's chosen index instead of
// refreshing the weapon group. The mode stays as it is.
void UIPopup_InventoryMain_New::InitQuickSlot() {
  InitSelectItemList();
  RefreshMarks();
  if (_quickSlot) _quickSlot->InitCurInventorySelectItemIndex();
}

void UIPopup_InventoryMain_New::RefreshAutoExtractUI(bool isActive) {
  if (_groupInven) _groupInven->RefreshAutoExtractAnim(isActive);
}

// Hiding just swaps the two buttons. Showing also rebuilds the team list and sets the group up
// again, so _charInfo and _mode must already be current.
void UIPopup_InventoryMain_New::SetActiveGroupWeapon(bool value) {
  ShowIf(_groupWeapon, value);
  ActivateIf(_btnWeaponHidOn, value);
  ActivateIf(_btnWeaponHidOff, !value);
  if (!value) return;
  _myTeamCharacterList.clear();
  // The shown hero goes first and is skipped in the loop, so it is not listed twice. With B shown
  // and pawns A, B, C the order becomes B, A, C.
  if (_charInfo) _myTeamCharacterList.push_back(_charInfo);
  if (auto* dm = DataManager::inst())
    for (const auto& pawn : dm->UserPawnDatas()) {
      auto hero = pawn ? pawn->CharacterData() : nullptr;
      if (!hero || hero == _charInfo) continue;
      _myTeamCharacterList.push_back(std::move(hero));
    }
  if (!_groupWeapon) return;
  engine::Ref<UIPopup_InventoryMain_New> self(this);
  _groupWeapon->Setup(engine::AnyList{engine::Any(_mode), engine::Any(_charInfo), engine::Any(SelectCallbackOf()),
                                      engine::Any(_myTeamCharacterList),
                                      engine::Any(UIEntry_InventoryGroupWeapon::HeroAction(
                                          [self](std::shared_ptr<cCharacterData> hero) {
                                            if (self) self->OnSelectCharacterToggle(std::move(hero));
                                          }))});
}

void UIPopup_InventoryMain_New::OpenUI_Decomposition() {
  if (_selectedItems.empty()) {
    PanelMessage("ERRMSG_EXTRACT_NONE_SELECT");
    return;
  }
  // The popup gets one argument per selected item, in the order they were picked. It is found by
  // name, which spares this code an include of its class.
  engine::AnyList args;
  for (const auto& item : _selectedItems) args.emplace_back(item);
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_Decomposition", Arvelin::UIPopup::StaticType()),
                        std::move(args));
}

// Ignores null and an item that is already in, compared by pointer, so a repeated add leaves count
// and order unchanged.
void UIPopup_InventoryMain_New::AddSelectedItem(const std::shared_ptr<cItemData>& itemData) {
  if (!itemData || std::find(_selectedItems.begin(), _selectedItems.end(), itemData) != _selectedItems.end()) return;
  itemData->IsSelected = true;
  _selectedItems.push_back(itemData);
}

void UIPopup_InventoryMain_New::RemoveSelectItem(const std::shared_ptr<cItemData>& itemData) {
  auto it = std::find(_selectedItems.begin(), _selectedItems.end(), itemData);
  // An item that is not selected is left alone, flag included; OnGradeFilter relies on this when
  // it removes a whole grade.
  if (it == _selectedItems.end()) return;
  (*it)->IsSelected = false;
  _selectedItems.erase(it);
}

void UIPopup_InventoryMain_New::InitSelectItemList() {
  // The flags must go off before the clear, since the vector is how these items are reached.
  for (const auto& item : _selectedItems) item->IsSelected = false;
  _selectedItems.clear();
}

// Works on the items the list currently holds, so the active filter tab narrows what a grade
// toggle can add or remove.
void UIPopup_InventoryMain_New::OnGradeFilter(eNetGradeType grade, bool value) {
  if (!_groupList) return;
  const auto items = _groupList->EntryItems();
  if (value) {
    const int32_t limit = ExtractMaxCount();
    for (const auto& item : items) {
      // Checked for each item, so a grade may be added in part: with a limit of 30, 28 selected
      // and five matches, two are added and then the message ends the loop.
      if (static_cast<int32_t>(_selectedItems.size()) >= limit) {
        PanelMessage("MSG_EXTRACT_MAX_COUNT_OVER");
        break;
      }
      const auto& r = item->ItemBasicTableRecord();
      if (!r || r->ITEM_TYPE_01 != eItemType::EQUIP) continue;
      if (_charInfo) {
        const auto& worn = _charInfo->EquipItemDatas();
        // Equipment worn by the shown hero is left out. It is matched by Uid, so a different
        // object for the same item still counts as worn.
        if (std::any_of(worn.begin(), worn.end(), [&item](const auto& w) { return w.second && w.second->Uid() == item->Uid(); }))
          continue;
      }
      if (!item->IsDiscomposition()) continue;
      if (r->ITEM_GRADE_TYPE == grade) AddSelectedItem(item);
    }
  } else {
    // Removing needs no test for worn items, because RemoveSelectItem ignores what was never
    // added.
    for (const auto& item : items) {
      const auto& r = item->ItemBasicTableRecord();
      if (item->IsDiscomposition() && r && r->ITEM_GRADE_TYPE == grade) RemoveSelectItem(item);
    }
  }
  RefreshMarks();
}

int32_t LoadedInventorySelectedCount() {
  const auto* w = UIManager::GetWindow<UIPopup_InventoryMain_New>();
  // The size is capped at INT32_MAX before the cast, so a larger count cannot turn negative. No
  // loaded window counts as 0.
  return w ? static_cast<int32_t>(std::min<size_t>(w->SelectedCount(), INT32_MAX)) : 0;
}

void SetLoadedInventoryMultiSelect(bool on) {
  auto* w = UIManager::GetWindow<UIPopup_InventoryMain_New>();
  UIEntry_InventoryGroupDecomposition* bar = w ? w->_groupDecomposition.Get() : nullptr;
  if (bar && bar->_tglMultipleSelection) bar->_tglMultipleSelection->SetIsOn(on);
}

std::optional<int64_t> OpenItemTooltipItemIndex() {
  auto* t = UIManager::GetWindow<UIPopup_ItemTooltip_New>();
  // A loaded tooltip is not enough: it must also be open and hold an item, otherwise there is no
  // index to report.
  if (!t || !UIManager::HasOpenWindow<UIPopup_ItemTooltip_New>() || !t->Info() || !t->Info()->ItemData())
    return std::nullopt;
  return t->Info()->ItemData()->Index();
}

}  // namespace VORN
