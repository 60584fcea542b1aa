#include "ui/screens/items/inventory/InventoryGroups.h"

#include "engine/GameObject.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"

namespace VORN {

namespace {

using items::ArgOr;

void BindButton(const engine::Ref<Arvelin::UIButton>& button, std::function<void()> action) {
  if (button) Arvelin::Extensions::SetEvent(button.Get(), std::move(action));
}

}  // namespace

// ---- Equipment pane.

void UIEntry_InventoryGroupWeapon::Setup(const engine::AnyArgs& args_) {
  _mode = ArgOr(args_, 0, eInventoryMode::Inventory);
  _charInfo = ArgOr(args_, 1, std::shared_ptr<cCharacterData>{});
  _onSelect = ArgOr(args_, 2, UISlot_ItemIcon::SelectCallback{});
  _team = ArgOr(args_, 3, std::vector<std::shared_ptr<cCharacterData>>{});
  _onToggle = ArgOr(args_, 4, HeroAction{});
}

void UIEntry_InventoryGroupWeapon::SetCharInfo(std::shared_ptr<cCharacterData> hero,
                                               const std::vector<std::shared_ptr<cItemData>>& selected, bool) {
  _charInfo = std::move(hero);
  Refresh(selected);
}

void UIEntry_InventoryGroupWeapon::Refresh(const std::vector<std::shared_ptr<cItemData>>&) {}

// ---- Command bar.

void UIEntry_InventoryGroupInven::DeclareFields(engine::WidgetFields<UIEntry_InventoryGroupInven>& f) {
  f.Field("_txtCapacity", &UIEntry_InventoryGroupInven::_txtCapacity);
  f.Field("_btnDecomposition", &UIEntry_InventoryGroupInven::_btnDecomposition);
  f.Field("_btnQuickSlot", &UIEntry_InventoryGroupInven::_btnQuickSlot);
  f.Field("_btnAutoEquip", &UIEntry_InventoryGroupInven::_btnAutoEquip);
  f.Field("_btnAutoEquip/_txtAutoEquip", &UIEntry_InventoryGroupInven::_txtAutoEquip);
}

void UIEntry_InventoryGroupInven::Setup(const engine::AnyArgs& args_) {
  _charInfo = ArgOr(args_, 0, std::shared_ptr<cCharacterData>{});
  BindButton(_btnDecomposition, ArgOr(args_, 1, std::function<void()>{}));
  BindButton(_btnQuickSlot, ArgOr(args_, 2, std::function<void()>{}));
  _autoEquip = ArgOr(args_, 3, eInvenAutoEquipBtnType::NONE);
  RefreshCapacity();
}

void UIEntry_InventoryGroupInven::RefreshCapacity() {
  auto* dm = DataManager::inst();
  if (!_txtCapacity || !dm) return;
  const cInventoryData& bag = dm->inventoryData();
  _txtCapacity->SetText(runtime::Format("{0}/{1}", {bag.Capacity(), static_cast<int32_t>(bag.MaxCapacity)}));
}

// ---- Decomposition bar.

void UIEntry_InventoryGroupDecomposition::DeclareFields(engine::WidgetFields<UIEntry_InventoryGroupDecomposition>& f) {
  f.Field("_btnDecomposition", &UIEntry_InventoryGroupDecomposition::_btnDecomposition);
  f.Field("_btnCancel", &UIEntry_InventoryGroupDecomposition::_btnCancel);
  f.Field("_tglMultiSelect", &UIEntry_InventoryGroupDecomposition::_tglMultiSelect);
}

void UIEntry_InventoryGroupDecomposition::Setup(const engine::AnyArgs& args_) {
  BindButton(_btnDecomposition, ArgOr(args_, 0, std::function<void()>{}));
  BindButton(_btnCancel, ArgOr(args_, 1, std::function<void()>{}));
  if (_tglMultiSelect) _tglMultiSelect->SetIsOnWithoutNotify(true);
}

// ---- Quick-slot editor.

void UIEntry_InventoryQuickSlot::Setup(const engine::AnyArgs& args_) {
  _onClose = ArgOr(args_, 0, std::function<void()>{});
  _pendingItemIndex = 0;
}

}  // namespace VORN
