#pragma once
// The inventory window: the bag as a filtered list, one hero's equipment, a
// command bar, the decomposition bar and the quick-slot editor. It owns the
// selected items and decides what a tap on an item means in its three
// working modes: open the tooltip (inventory), collect items for one
// decomposition, or pick the item for a quick slot.
#include <memory>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/screens/items/inventory/InventoryGroups.h"
#include "ui/screens/items/inventory/UIEntry_InventoryQuickSlot.h"
#include "ui/screens/items/inventory/UIEntry_InventoryGroupList.h"

namespace VORN {

class UIPopup_InventoryMain_New : public Arvelin::UIPopup, public IAutoExtractMark, public IInventorySelection {
  VORN_ENGINE_TYPE(UIPopup_InventoryMain_New, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_InventoryMain_New>& f);

  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Close(engine::AnyArgs args_) override;

  void SetUI(eInventoryMode mode);
  void SetCharInfo(std::shared_ptr<cCharacterData> charData, bool isChangeLeader);
  void OnSelectCharacterToggle(std::shared_ptr<cCharacterData> charData);
  void OnSelectItem(bool isSelect, std::shared_ptr<cItemData> itemData);
  void OpenItemTooltip(std::shared_ptr<cItemData> itemData);
  void ClearSelectedItems();
  void InitQuickSlot();
  void RefreshAutoExtractUI(bool isActive) override;
  void SetActiveGroupWeapon(bool value);
  void OnClickBtn_Decomposition() { SetUI(eInventoryMode::Decomposition); }
  void OnClickBtn_QuickSlot() { SetUI(eInventoryMode::QuickSlotRegist); }
  void OnClick_InitInventoryMode() { SetUI(eInventoryMode::Inventory); }
  void OpenUI_Decomposition();
  void AddSelectedItem(const std::shared_ptr<cItemData>& itemData);
  void RemoveSelectItem(const std::shared_ptr<cItemData>& itemData);
  void InitSelectItemList();

  const std::vector<std::shared_ptr<cItemData>>& SelectedItems() const { return _selectedItems; }
  size_t SelectedCount() const override { return _selectedItems.size(); }
  eInventoryMode Mode() const { return _mode; }
  const std::shared_ptr<cCharacterData>& CharInfo() const { return _charInfo; }
  const std::vector<std::shared_ptr<cCharacterData>>& TeamCharacters() const { return _myTeamCharacterList; }

  engine::Ref<UIEntry_InventoryGroupList> _groupList;
  engine::Ref<UIEntry_InventoryGroupWeapon> _groupWeapon;
  engine::Ref<UIEntry_InventoryGroupInven> _groupInven;
  engine::Ref<UIEntry_InventoryGroupDecomposition> _groupDecomposition;
  engine::Ref<UIEntry_InventoryQuickSlot> _quickSlot;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnWeaponHidOn;
  engine::Ref<Arvelin::UIButton> _btnWeaponHidOff;
  engine::Ref<engine::RectTransform> _decompositionRect;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetupCommandBar();
  void RefreshMarks();
  void OnGradeFilter(eNetGradeType grade, bool value);
  int32_t ExtractMaxCount() const;
  UIEntry_InventoryGroupList::SelectCallback SelectCallbackOf();

  eInventoryMode _mode = eInventoryMode::Inventory;
  std::shared_ptr<cCharacterData> _charInfo;
  std::vector<std::shared_ptr<cCharacterData>> _myTeamCharacterList;
  std::vector<std::shared_ptr<cItemData>> _selectedItems;
  std::vector<rx::Disposable> _subscriptions;
};

// What the keyboard's Left Shift reads and sets on the loaded inventory
// window (its decomposition bar's multiple selection), and the item the open
// tooltip shows.
int32_t LoadedInventorySelectedCount();
void SetLoadedInventoryMultiSelect(bool on);
std::optional<int64_t> OpenItemTooltipItemIndex();

}  // namespace VORN
