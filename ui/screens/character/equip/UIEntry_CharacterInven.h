#pragma once
// The inventory side of the hero screen: the hero's view of the inventory,
// from which items open in the tooltip, go on the quick slots or are chosen
// for decomposition, singly, by range or by grade. It switches the shared
// inventory widgets between their modes and keeps the selection.
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "messages/common/Enums_generated.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UIItemTypes.h"

namespace engine {
class TemplateContext;
class ScrollRect;
}  // namespace engine

namespace VORN {

class cCharacterData;
class cItemData;
class UIEntry_InventoryGroupList;
class UIEntry_InventoryGroupInven;
class UIEntry_InventoryGroupDecomposition;
class UIEntry_InventoryQuickSlot;

class UIEntry_CharacterInven : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterInven, Arvelin::UIEntry)

 public:
  // [eInventoryMode, hero or none].
  void Setup(const engine::AnyArgs& args_) override;
  void SetUI(eInventoryMode mode);
  void SetCharInfo(std::shared_ptr<cCharacterData> hero);
  void ClearSelectedItems();
  void RefreshAutoExtractAnim(bool isActive);
  void OnSelectItem(bool isSelect, std::shared_ptr<cItemData> item);
  void OnGradeFilter(eNetGradeType grade, bool value);
  void OnClickBtn_Decomposition() { SetUI(eInventoryMode::Character_Decomposition); }
  void OnClickBtn_QuickSlot();
  void OpenUI_Decomposition();
  void OnClick_DecompositionCancel() { SetUI(eInventoryMode::Character); }
  void OnClickBtn_InitInventoryUI() { SetUI(eInventoryMode::Inventory); }

  eInventoryMode Mode() const { return _mode; }
  bool IsMultiOn() const { return _isMultiOn; }
  void SetIsMultiOn(bool value) { _isMultiOn = value; }
  Arvelin::UIButton* BtnQuickSlot() const;
  Arvelin::UIButton* BtnQuickSlotItem() const;
  // The quick-slot editor's page strip, which the tutorials point at.
  Arvelin::UIScrollRect* QuickScrollRect() const;
  const std::vector<std::shared_ptr<cItemData>>& SelectedItems() const { return _selectedItems; }

  // Each may be missing: every use is skipped then.
  engine::Ref<UIEntry_InventoryGroupList> _groupList;
  engine::Ref<UIEntry_InventoryGroupInven> _groupInven;
  engine::Ref<UIEntry_InventoryGroupDecomposition> _groupDecomposition;
  engine::Ref<UIEntry_InventoryQuickSlot> _quickSlot;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetupButtonBar();
  void AddSelectedItem(const std::shared_ptr<cItemData>& item);
  void RemoveSelectedItem(const std::shared_ptr<cItemData>& item);
  void InitSelectItemList();
  void RefreshMarks();
  std::vector<std::shared_ptr<cItemData>> ListedItems() const;

  eInventoryMode _mode = eInventoryMode::Character;
  std::shared_ptr<cCharacterData> _charInfo;
  std::vector<std::shared_ptr<cItemData>> _selectedItems;
  bool _isMultiOn = false;
  std::vector<rx::Disposable> _subscriptions;
};

// The tab with its four widgets at `path` under a window's template.
UIEntry_CharacterInven* BuildCharacterInvenAt(engine::TemplateContext& t, const std::string& path);

}  // namespace VORN
