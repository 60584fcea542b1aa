#pragma once
// The enchant window: one equipment item and one enchant stone in two
// slots, the VIS price and one gauge per enchant slot of the equipment, the
// equipment and stone lists, and the request that lets the server enchant.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/items/inventory/SubTabBars.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
class Slider;
class Animation;
}  // namespace engine

namespace VORN {

class cItemData;
namespace tbl {
struct cItemAbilityTable_Record;
struct cItemEquipTable_Record;
}  // namespace tbl

namespace enchant {
// The equipment's enchant group a stone selects: 1 or 2 gives 1, 3 or 4
// gives 2, anything else 0.
int32_t StoneGroup(int64_t variableValue);
// The highest range end of a record that is at least 1 (the first range's
// end otherwise).
int64_t TopValue(const tbl::cItemAbilityTable_Record& r);
// 3 above the third range's end, 2 above the second's, else 1.
int32_t GaugeGrade(int64_t value, const tbl::cItemAbilityTable_Record& r);
// The ability records of an ability index, in table order.
std::vector<std::shared_ptr<tbl::cItemAbilityTable_Record>> AbilityRecords(int64_t abilityIndex);
}  // namespace enchant

class UIEntry_EnchantItemSlot_New : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_EnchantItemSlot_New, Arvelin::UIEntry)

 public:
  using Arvelin::Control::Init;
  static void DeclareFields(engine::WidgetFields<UIEntry_EnchantItemSlot_New>& f);
  void Init(std::function<void()> onEmptied) { _onSelectItem = std::move(onEmptied); }
  // [item] fills; none or an empty array empties without the action.
  void Setup(const engine::AnyArgs& args_) override;
  void SetupItem(const std::shared_ptr<cItemData>& item);
  // Empties the slot and runs the emptied-slot action.
  void Release();
  const std::shared_ptr<cItemData>& ItemData() const { return _itemData; }

  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<Arvelin::UITextTMP> _txtItemName;
  engine::Ref<Arvelin::UIButton> _btnDetail;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<cItemData> _itemData;
  std::function<void()> _onSelectItem;
  rx::Disposable _refresh;
};

class UIEntry_EnchantInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_EnchantInfo, Arvelin::UIEntry)

 public:
  static constexpr size_t kGauges = 4;
  static void DeclareFields(engine::WidgetFields<UIEntry_EnchantInfo>& f);
  // [equipment, stone].
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(const std::shared_ptr<cItemData>& equip, const std::shared_ptr<cItemData>& stone);
  // The gauges again, with the result's animation and sound.
  void PlayResultEF() { Redraw(true); }
  int64_t Cost() const { return _cost; }
  // The grade each gauge was drawn in (0 for a "?" gauge).
  const std::array<int32_t, kGauges>& Grades() const { return _grades; }

  engine::Ref<engine::GameObject> _objAbilityGroup;
  std::array<engine::Ref<engine::Slider>, kGauges> _abilityGauges;
  std::array<engine::Ref<Arvelin::UIImage>, kGauges> _imgOutlineGauges;
  std::array<engine::Ref<Arvelin::UIImage>, kGauges> _imgBgGauges;
  std::array<engine::Ref<Arvelin::UITextTMP>, kGauges> _abilityNames;
  std::array<engine::Ref<Arvelin::UITextTMP>, kGauges> _abilitiesValue;
  // Each gauge's own animation, played when a result redraws it.
  std::array<engine::Ref<engine::Animation>, kGauges> _gaugeAnims;
  engine::Ref<Arvelin::UITextTMP> _txtEnchantCost;
  engine::Ref<engine::GameObject> _enchantNotice;
  engine::Ref<Arvelin::UITextTMP> _txtNotice;

 private:
  void Redraw(bool result);
  std::shared_ptr<cItemData> _equipItem;
  std::shared_ptr<cItemData> _materialItem;
  int64_t _cost = 0;
  std::array<int32_t, kGauges> _grades{};
};

class UIEntry_EnchantInventory_New : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_EnchantInventory_New, Arvelin::UIEntry)

 public:
  using SelectFn = UISlot_ItemIcon::SelectCallback;
  static constexpr int kTabs = 8;
  using cTapToggle = items::cTapToggle;
  static void DeclareFields(engine::WidgetFields<UIEntry_EnchantInventory_New>& f);
  static void DeclareParts(engine::TemplateParts<UIEntry_EnchantInventory_New>& p);
  // The tab row with its bar, and the list area, under the entry at `t`.
  static void BuildTemplate(engine::TemplateContext& t, UIEntry_EnchantInventory_New& list);
  // [filter, equipment, stone, equipment callback, stone callback].
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(eInventoryFilterType filter, std::shared_ptr<cItemData> equip, std::shared_ptr<cItemData> stone,
             SelectFn onEquip, SelectFn onStone);
  void RefreshList(std::shared_ptr<cItemData> equip, std::shared_ptr<cItemData> stone, bool hold);
  void OnClickMainTap(int32_t tab, eInventoryFilterType filter);
  void FilteringBy(eInventoryFilterType filter, int32_t subTab, bool hold);
  void SetMaterialInvenList(bool hold);
  void ClearSelectEquipItem(const std::shared_ptr<cItemData>& item);
  void ClearSelectMaterialItem(const std::shared_ptr<cItemData>& item);
  const std::vector<std::shared_ptr<cItemData>>& EquipItems() const { return _equipItems; }
  const std::vector<std::shared_ptr<cItemData>>& Stones() const { return _stones; }
  eInventoryFilterType CurrentFilter() const { return _currentFilter; }
  int32_t CurrentSubFilterIdx() const { return _currentSubFilterIdx; }
  // For tutorials: the first stone row holding a refine stone (-1 for none),
  // the visible stone cells rebuilt from a row, and the stone list's viewport.
  int32_t GetViewInvenMaterialSlotIdx() const;
  void ScrollRefillCells(int32_t offset);
  engine::RectTransform* MaterialInvenViewRT() const;

  std::vector<cTapToggle> _tglFilters;
  engine::Ref<Arvelin::UIToggle> _tglShowEquipItems;
  engine::Ref<engine::RectTransform> _rtInven;
  engine::Ref<engine::GameObject> _arcaneSlot;
  engine::Ref<UILoopVerticalScrollRect> _inventoryScrollRect;
  engine::Ref<UILoopHorizontalScrollRect> _materialInvenScrollRect;

 protected:
  void Awake() override;

 private:
  std::vector<UILoopScrollRect::Row> Rows(const std::vector<std::shared_ptr<cItemData>>& items, bool equipRows) const;
  eInventoryFilterType _currentFilter = eInventoryFilterType::ALL;
  int32_t _currentSubFilterIdx = 0;
  float _subTapHight = 0.0f;
  float _invenTopVal = 0.0f;
  std::vector<std::shared_ptr<cItemData>> _equipItems;
  std::vector<std::shared_ptr<cItemData>> _stones;
  std::shared_ptr<cItemData> _selectedEquipItem;
  std::shared_ptr<cItemData> _selectedMaterialItem;
  SelectFn onSelectEquipItemFunc;
  SelectFn onSelectMaterialItemFunc;
};

// One ability the stone can give: its name, range and odds.
class UISlot_EnchantOptionItemInfo : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_EnchantOptionItemInfo, Arvelin::UISlot)

 public:
  // [ability record].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UITextTMP> _optionTitle;
  engine::Ref<Arvelin::UITextTMP> _optionName;
  engine::Ref<Arvelin::UITextTMP> _optionValue;
  engine::Ref<Arvelin::UITextTMP> _txtProbability;
};

// The abilities a stone can give the equipment, opened by the option button.
class UIEntry_EnchantOptionInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_EnchantOptionInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_EnchantOptionInfo>& f);
  // [equipment item index, stone VARIABLE_VALUE].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIButton> _btnBG;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _infos;

 protected:
  void Awake() override;
};

class UIPanel_EnchantMain_New : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_EnchantMain_New, Arvelin::UIPanel)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_EnchantMain_New>& f);
  static void DeclareParts(engine::TemplateParts<UIPanel_EnchantMain_New>& p);
  // [equipment or enchant stone] or none.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void OnSelectEquipItem(bool select, std::shared_ptr<cItemData> item);
  void OnSelectMaterialItem(bool select, std::shared_ptr<cItemData> item);
  // A slot emptied itself: the lists' marks, the view and the buttons follow.
  void OnSelectUnEquipItem();
  void OnSelectUnMaterialItem();
  void OnClickBtn_Enchant();
  void ClearSelectedItems();

  const std::shared_ptr<cItemData>& EquipSlotItem() const;
  const std::shared_ptr<cItemData>& MaterialSlotItem() const;
  UIEntry_EnchantInfo* EnchantInfoView() const { return _enchantInfo.Get(); }
  // The stone list's viewport and its first refine stone row (-1 for none).
  engine::RectTransform* InvenMaterialInvenViewRT() const {
    return _inventory ? _inventory->MaterialInvenViewRT() : nullptr;
  }
  int32_t InvenMaterialSlotIdx() const { return _inventory ? _inventory->GetViewInvenMaterialSlotIdx() : -1; }
  void MoveInvenMaterialSlot(int32_t slotIdx) {
    if (_inventory) _inventory->ScrollRefillCells(slotIdx);
  }
  Arvelin::UIButton* BtnAbilityInfo() const { return _btnAbilityInfo.Get(); }
  Arvelin::UIButton* BtnEnchant() const { return _btnEnchant.Get(); }

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnNotice;
  engine::Ref<Arvelin::UIButton> _btnPercentInfo;
  engine::Ref<Arvelin::UIButton> _btnAbilityInfo;
  engine::Ref<Arvelin::UIButton> _btnEnchant;
  engine::Ref<engine::GameObject> _enchantEfc;
  engine::Ref<engine::GameObject> _backGroundEfc;
  engine::Ref<UIEntry_EnchantItemSlot_New> _slotEquipItem;
  engine::Ref<UIEntry_EnchantItemSlot_New> _slotMaterialItem;
  engine::Ref<UIEntry_EnchantInfo> _enchantInfo;
  engine::Ref<UIEntry_EnchantInventory_New> _inventory;
  engine::Ref<UIEntry_EnchantOptionInfo> _enchantInfoPopup;

 protected:
  void Awake() override;

 private:
  void UpdateAbilityButton();
  void SendPkt_ItemEnchant();
  bool _isCompleteSet = false;
  std::vector<rx::Disposable> _subscriptions;
};

void RegisterEnchantTemplates();

}  // namespace VORN
