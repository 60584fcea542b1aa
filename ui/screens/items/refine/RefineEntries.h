#pragma once
// The refine window's blocks: the two item slots, the information view that
// previews a request (step dots, odds rows, cost, abilities) and the item
// lists the player picks equipment and material from.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "rx/Disposable.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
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
class TemplateContext;
class Animation;
}

namespace VORN {

class cItemData;
namespace NetPacket::C2S {
struct sNetRecv_ItemRefineT;
}

namespace refine {
// An item icon from its own template, under the child `path` + "Parent".
UISlot_ItemIcon* SlotIconAt(engine::TemplateContext& t, const std::string& path);
}

// An effect object that switches itself off after its authored duration.
class UITimedEffect : public engine::Behaviour {
  VORN_ENGINE_TYPE(UITimedEffect, engine::Behaviour)

 public:
  // One at the child `path`, off, lasting the template's value `durationKey`.
  static UITimedEffect* At(engine::TemplateContext& t, const std::string& path, const std::string& durationKey);
  float _duration = 1.0f;

 protected:
  void OnEnable() override;
};

// UIPanel_RefineMain's refine mode and filter tab, shared by its blocks.
enum class eRefineType : int32_t { NORMAL = 0, AUTO = 1, MULTI = 2, MULTI_AUTO = 3 };
struct cRefineFilterData {
  eInventoryFilterType mainTapType = eInventoryFilterType::ALL;
  int32_t subTapIdx = 0;
};
// The record handed to the result popup.
struct sRefineInfo {
  eRefineType RefineType = eRefineType::NORMAL;
  int32_t ApplyRefineCount = 0;
};

class UIEntry_RefineItemSlot : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RefineItemSlot, Arvelin::UIEntry)

 public:
  using Arvelin::Control::Init;
  // Answers true to refuse emptying the slot.
  using ReleaseCheck = std::function<bool(std::shared_ptr<cItemData>)>;
  static void DeclareFields(engine::WidgetFields<UIEntry_RefineItemSlot>& f);

  void Init(ReleaseCheck check, bool isEquipSlot);
  // [item] or [item, success]; an empty array keeps the item, none empties.
  void Setup(const engine::AnyArgs& args_) override;
  void SetupItem(std::shared_ptr<cItemData> item);
  void SetupItem(std::shared_ptr<cItemData> item, bool success);
  void ReleaseItem();
  void ClearItemData() { _itemData.reset(); }
  void Hide() override;
  // An item refresh of the slot's item, once the success effect is over: a
  // destruction or an empty stack empties the slot, anything else redraws.
  void ItemInfoUpdate(const std::shared_ptr<cItemData>& item, int32_t kind);
  const std::shared_ptr<cItemData>& ItemData() const { return _itemData; }
  bool IsShowEfc() const;

  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<Arvelin::UITextTMP> _txtItemName;
  engine::Ref<Arvelin::UIButton> _btnDetail;
  std::array<engine::Ref<UITimedEffect>, 2> _resultEfc;  // [0] success, [1] failure

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowEmpty();
  rx::Disposable _refresh;
  engine::RoutineHandle _corUpdate;
  bool _isEquipSlot = false;
  std::shared_ptr<cItemData> _itemData;
  ReleaseCheck _onReleaseItemFunc;
};

class UIEntry_RefineInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RefineInfo, Arvelin::UIEntry)

 public:
  using Arvelin::Control::Init;
  static constexpr size_t kDots = 15;
  static constexpr size_t kOddsRows = 3;
  static constexpr size_t kAbilityRows = 6;
  static void DeclareFields(engine::WidgetFields<UIEntry_RefineInfo>& f);
  // The odds rows, the ability rows and their groups, under `path`.
  static void BuildRows(engine::TemplateContext& t, const std::string& path, UIEntry_RefineInfo& view);

  void Init(std::function<void()> releaseMaterial) { _releaseMaterialFunc = std::move(releaseMaterial); }
  // No arguments redraws; [item] or [item, count] sets a side up; [item, any,
  // eItemType] releases the equipment side (EQUIP) or the material side.
  void Setup(const engine::AnyArgs& args_) override;
  void SetupItem(const std::shared_ptr<cItemData>& item, int32_t count = 0);
  void Release(eItemType side);
  void UpdateItemRefineInfo(const NetPacket::C2S::sNetRecv_ItemRefineT& reply);
  void InitCost(int32_t count, bool upward);
  int64_t Cost() const { return _cost; }
  const std::shared_ptr<cItemData>& EquipItem() const { return _equipItem; }

  engine::Ref<Arvelin::UITextTMP> _txtInfoNotice;
  engine::Ref<Arvelin::UITextTMP> _txtRefineNotice;
  engine::Ref<Arvelin::UITextTMP> _txtRefineCost;
  engine::Ref<Arvelin::UITextTMP> _txtRefineRate;
  engine::Ref<engine::GameObject> _refineStateGroup;
  engine::Ref<engine::GameObject> _refineAbilityGroup;
  std::array<engine::Ref<Arvelin::UIImage>, kDots> _imgRefineStates;
  std::array<engine::Ref<Arvelin::UIImage>, kDots> _imgRefineStateAnims;
  std::array<engine::Ref<engine::Animation>, kDots> _animRefineStates;
  std::array<engine::Ref<engine::GameObject>, kOddsRows> _stepParent;
  // The rows' name texts, which the template writes and nothing changes.
  std::array<engine::Ref<Arvelin::UITextTMP>, kOddsRows> _txtRefineStepsName;
  std::array<engine::Ref<Arvelin::UITextTMP>, kOddsRows> _txtRefineStepsBefore;
  std::array<engine::Ref<Arvelin::UIImage>, kOddsRows> _imgRefineStepsNext;
  std::array<engine::Ref<Arvelin::UITextTMP>, kOddsRows> _txtRefineStepsAfter;
  std::array<engine::Ref<engine::GameObject>, kAbilityRows> _abilityRows;
  std::array<engine::Ref<Arvelin::UITextTMP>, kAbilityRows> _txtAbilitiesNames;
  std::array<engine::Ref<Arvelin::UITextTMP>, kAbilityRows> _txtAbilitiesBefore;
  std::array<engine::Ref<Arvelin::UITextTMP>, kAbilityRows> _txtAbilitiesAfter;
  // The last dot states drawn: lit or not.
  std::array<bool, kDots> _dotLit{};

 protected:
  void Awake() override;

 private:
  void SetupEquip(const std::shared_ptr<cItemData>& item);
  void HasAllSlotItem(int32_t addValue);
  void PlayDot(int32_t dot, bool select);
  void SetRefineStepInfo(int64_t reinProIndex, int32_t step, int32_t addValue);
  void UpdateRefineStateInfo(int32_t s);
  void SetCostText();
  int64_t PriceIndex() const;

  int64_t _cost = 0;
  int32_t _count = 0;
  std::shared_ptr<cItemData> _equipItem;
  std::shared_ptr<cItemData> _materialItem;
  std::function<void()> _releaseMaterialFunc;
};

class UIEntry_RefineInventory : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RefineInventory, Arvelin::UIEntry)

 public:
  using Arvelin::Control::Init;
  using SelectFn = UISlot_ItemIcon::SelectCallback;
  static constexpr int kTabs = 8;  // one per eInventoryFilterType, at its value
  using cTapToggle = items::cTapToggle;
  static void DeclareFields(engine::WidgetFields<UIEntry_RefineInventory>& f);
  static void DeclareParts(engine::TemplateParts<UIEntry_RefineInventory>& p);
  // The tab row with its bar, and the list area, under the entry at `t`.
  static void BuildTemplate(engine::TemplateContext& t, UIEntry_RefineInventory& list);
  // Its parts on their places once its own rectangle is set: the list under
  // the tabs, the materials below it, the switches beside the sub tabs.
  void LayOutParts();

  using SelectModeFn = std::function<void(bool)>;
  using SameItemFn = std::function<void(std::shared_ptr<cItemData>)>;
  void Init(std::shared_ptr<cRefineFilterData> filter, SelectFn onSelectEquip, SelectFn onSelectMaterial);
  // The multi-refine form: the select-mode toggle and the same-items button.
  void Init(std::shared_ptr<cRefineFilterData> filter, SelectFn onSelectEquip, SelectFn onSelectMaterial,
            SelectModeFn onSelectMode, SameItemFn onSameItemRegist);
  // [type, filter, equipment, material, start afresh].
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(eRefineType type, std::shared_ptr<cRefineFilterData> filter, std::shared_ptr<cItemData> equip,
             std::shared_ptr<cItemData> material, bool afresh);
  void OnClickMainTap(int32_t tab, eInventoryFilterType filter);
  void FilteringBy(eInventoryFilterType filter, int32_t subTab, bool hold);
  void UpdateMaterialInvenList(bool hold, bool centre);
  void RefreshList(std::shared_ptr<cItemData> equip, std::shared_ptr<cItemData> material);
  void RefreshInvenList(std::shared_ptr<cItemData> equip);
  void RefreshMaterialList() { UpdateMaterialInvenList(true, false); }
  void UpdateSelectEquipItem(const std::shared_ptr<cItemData>& item);
  void UpdateSelectMaterialItem(const std::shared_ptr<cItemData>& item);
  // For tutorials: the visible material cell of an item index, the row of
  // its first material (-1 for none), and the visible cells from a row.
  UISlot_ItemIcon* GetMaterialInvenViewItem(int64_t itemIndex) const;
  int32_t GetMaterialInvenSlotIdx(int64_t itemIndex) const;
  void RefillCellsMaterialInven(int32_t offset);
  // Forgets the remembered equipment when `all`, or when `item` has its index.
  void InitSelectItem(bool all, const std::shared_ptr<cItemData>& item);
  // Multi refine: rows open the tooltip (select false) or mark the chosen uids.
  void ChangeSelectMode(bool select, const std::vector<uint64_t>& equipUids, const std::vector<uint64_t>& materialUids);
  // Negative when x sorts first: the stone `equip` needs, higher grade, lower
  // index, lower uid.
  static int32_t MaterialsCompare(const cItemData& x, const cItemData& y, eNetItemSubType equip);

  const std::vector<std::shared_ptr<cItemData>>& EquipItemList() const { return _equipItemList; }
  const std::vector<std::shared_ptr<cItemData>>& MaterialListList() const { return _materialItemList; }

  int32_t CurrentSubFilterIdx() const { return _currentSubFilterIdx; }
  // The item index of the material the owner has in its slot, 0 for none.
  int64_t SelectedMaterialItemIndex() const;

  std::vector<cTapToggle> _tglFilters;
  engine::Ref<engine::RectTransform> _rtInven;
  engine::Ref<engine::GameObject> _arcaneSlot;
  engine::Ref<Arvelin::UIToggle> _tglShowEquipItems;
  engine::Ref<Arvelin::UIToggle> _tglSelectMode;
  engine::Ref<Arvelin::UIButton> _btnSameItems;
  engine::Ref<engine::GameObject> _areaSelect;
  engine::Ref<UILoopVerticalScrollRect> _inventoryScrollRect;
  engine::Ref<UILoopHorizontalScrollRect> _materialInvenScrollRect;

 protected:
  void Awake() override;

 private:
  std::vector<UILoopScrollRect::Row> Rows(const std::vector<std::shared_ptr<cItemData>>& items, bool equipRows) const;

  std::shared_ptr<cRefineFilterData> _currentFilter;
  eRefineType _refineType = eRefineType::NORMAL;
  int32_t _currentSubFilterIdx = 0;
  float _subTapHight = 0.0f;
  float _invenTopVal = 0.0f;
  std::vector<std::shared_ptr<cItemData>> _equipItemList;
  std::vector<std::shared_ptr<cItemData>> _materialItemList;
  std::shared_ptr<cItemData> _selectEquipItem;
  std::shared_ptr<cItemData> _selectMaterialItem;
  SelectFn onSelectEquipItem;
  SelectFn onSelectMaterialItem;
  SelectModeFn onSelectMode;
  SameItemFn onSameItemRegist;
  eInventoryMode _equipRowMode = eInventoryMode::Refine;
};


}  // namespace VORN
