/*
 * Declares two widgets: a slot that holds one item together with its refine outcome, and the entry
 * that owns a fixed row of those slots. The entry keeps no equipment list of its own, so the slots
 * are the record of what is registered, while materials sit in a separate vector. Slot clicks
 * travel out through a callback, and the entry gathers uids and a target count for a request. A
 * reply has two receiving paths, one of which also takes the items as they were listed beforehand.
 */
#pragma once
// The refine window's multi mode: several items of one refine family in a row
// of slots, one stack (or connected stacks) of material, and one request per
// cycle for all of them. Targets up to the family's safe step are reached in
// one request shown in the slots; higher ones run as a task, each cycle's
// outcome shown by UIPopup_RefineReward.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "ui/screens/items/refine/RefineEntries.h"

namespace VORN {

namespace NetPacket::C2S {
// A forward declaration is enough for the shared_ptr alias in the entry; code that reads the
// reply's fields needs the full type.
struct sNetRecv_ItemMultiRefineT;
}

// One registration slot, also the per-item outcome in the multi-result view.
class UISlot_RefineMultiItemInfo : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_RefineMultiItemInfo, Arvelin::UISlot)

 public:
  // NONE is the starting state and has no effect widget; the other three values each have one
  // below.
  enum class eFxRefineResult : int32_t { SUCCESS = 0, SAFE = 1, FAIL = 2, NONE = 3 };
  using Act = std::function<void(bool, std::shared_ptr<cItemData>, int32_t)>;
  static void DeclareFields(engine::WidgetFields<UISlot_RefineMultiItemInfo>& f);
  // [item]: the multi-result view's form.
  void Setup(const engine::AnyArgs& args_) override;
  // Sizes both the row built by BuildRow and the entry's own array, so a change also needs
  // templates with matching children, now 0 to 4.
  static constexpr size_t kSlots = 5;
  // A row of slots with their effects, children 0, 1, ... of `path`.
  static void BuildRow(engine::TemplateContext& t, const std::string& path,
                       std::array<engine::Ref<UISlot_RefineMultiItemInfo>, kSlots>& row);

  void Setup(Act act, int32_t slotIndex);
  void SetupItem(std::shared_ptr<cItemData> item);
  void SetupItemResult(std::shared_ptr<cItemData> item, eNetResultType result);
  void SetRefineResult(eNetResultType result);
  // Takes no outcome, so the slot must already hold one, through SetRefineResult or
  // SetupItemResult.
  void ShowResult();
  void SlotRefresh();
  void ClearSlot(bool keepSelection);
  // A shared_ptr argument selects this overload because its conversion to bool is explicit. A raw
  // pointer would convert to bool and silently select the overload above.
  void ClearSlot(const std::shared_ptr<cItemData>& item);
  bool CheckRegistItem(const std::shared_ptr<cItemData>& item) const;
  // Returns a reference to the member, so copy the pointer if the item is needed after the slot
  // changes.
  const std::shared_ptr<cItemData>& ItemData() const { return _itemData; }
  eFxRefineResult FxResult() const { return _fxResult; }

  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<UITimedEffect> _fxSuccess;
  engine::Ref<UITimedEffect> _fxSafe;
  engine::Ref<UITimedEffect> _fxFail;

 protected:
  // Dropping the callback releases whatever it captured. Calling an empty std::function throws, so
  // no click may be forwarded after this point.
  void OnDestroy() override { _act = {}; }

 private:
  void HideEffects();
  void SetupIcon();
  void SlotClick(bool select, std::shared_ptr<cItemData> item);
  Act _act;
  std::shared_ptr<cItemData> _itemData;
  int32_t _slotIndex = 0;
  eFxRefineResult _fxResult = eFxRefineResult::NONE;
  engine::RoutineHandle _corHide;
};

class UIEntry_RefineMulti : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RefineMulti, Arvelin::UIEntry)

 public:
  enum class eRefineMultiSlotType : int32_t { TOOLTIP = 0, SELECT = 1 };
  static constexpr size_t kSlots = UISlot_RefineMultiItemInfo::kSlots;
  // Index i ties a button to its active image in both the raising and the lowering arrays; valid
  // values are 0 to 14.
  static constexpr size_t kSteps = 15;
  static void DeclareFields(engine::WidgetFields<UIEntry_RefineMulti>& f);
  static void DeclareParts(engine::TemplateParts<UIEntry_RefineMulti>& p);

  // [equipment, material, filter].
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(std::shared_ptr<cItemData> equip, std::shared_ptr<cItemData> material,
             std::shared_ptr<cRefineFilterData> filter);
  std::shared_ptr<cItemData> GetEquipData() const;
  std::shared_ptr<cItemData> GetMaterialData() const;
  void RefreshMultiRegistSlot();
  void InitRegistedSelect();
  void AutoRefineCancel();

  void ClickInvenItem(bool select, std::shared_ptr<cItemData> item);
  void ClickInvenMaterial(bool select, std::shared_ptr<cItemData> material);
  bool ClickRefineMaterialSlot(std::shared_ptr<cItemData> item);
  void ClickRefineSlot(bool select, std::shared_ptr<cItemData> item, int32_t slotIndex);
  void SetMultiSlotType(bool on);
  void RegistSameItems(std::shared_ptr<cItemData> item);

  eRefineType RefineType() const { return _refineType; }
  int32_t ApplyRefineCount() const { return _applyRefineCount; }
  bool IsAutoRefining() const { return _isAutoRefining; }
  bool IsRefine() const { return _isRefine; }
  // Refers to the live list; copy it before doing anything that may change the registered
  // materials.
  const std::vector<std::shared_ptr<cItemData>>& UseMaterialList() const { return _useMaterialList; }

  std::array<engine::Ref<UISlot_RefineMultiItemInfo>, kSlots> _multiSlots;
  engine::Ref<engine::GameObject> _sectionParent;
  std::array<engine::Ref<Arvelin::UIButton>, kSteps> _btnSections;
  std::array<engine::Ref<Arvelin::UIImage>, kSteps> _imgSectionsActive;
  engine::Ref<engine::GameObject> _downSectionParent;
  std::array<engine::Ref<Arvelin::UIButton>, kSteps> _btnDownSections;
  std::array<engine::Ref<Arvelin::UIImage>, kSteps> _imgDownSectionActive;
  engine::Ref<Arvelin::UITextTMP> _txtRefineCost;
  engine::Ref<UIEntry_RefineItemSlot> _materialSlot;
  engine::Ref<UIEntry_RefineInventory> _inventory;
  engine::Ref<Arvelin::UIButton> _btnReset;
  engine::Ref<Arvelin::UIButton> _btnRefine;
  engine::Ref<Arvelin::UIButton> _btnProbability;

 protected:
  void Awake() override;

 private:
  using Reply = std::shared_ptr<NetPacket::C2S::sNetRecv_ItemMultiRefineT>;
  void OnClickSection(size_t i);
  void OnClickDownSection(size_t i);
  void OnClickRefine();
  void OnClickProbability();
  void OpenHighTargetNotice();
  void SetUIAutoRefine();
  void CalculateCost();
  int32_t GetRefeineValue() const;
  int32_t Safety() const;
  void SendPkt_MultiRefine(std::vector<uint64_t> resources, int32_t apply);
  void RecvDirect(const Reply& reply);
  // The vector is held by value, so later list changes do not affect it, but its elements are
  // shared pointers: an item modified in place shows its new state here too.
  void RecvThroughPopup(const Reply& reply, std::vector<std::shared_ptr<cItemData>> before);
  void ApplyResult(const Reply& reply);
  void AfterResult();
  engine::Routine AutoMultiRefine();
  void StopAuto();
  void SortLeftItem();
  void ReSetupMaterialSlot();
  void ResetSlot();
  void ShowRows(bool lowering);
  void RaiseRefined();
  bool IsLowering() const;
  bool AnyRegistered() const;
  // With all five slots filled there is nothing to point to, so test the result before use.
  UISlot_RefineMultiItemInfo* FirstEmptySlot() const;
  UISlot_RefineMultiItemInfo* SlotOf(uint64_t uid) const;
  bool Registered(const std::shared_ptr<cItemData>& item) const;
  // The result has the type SendPkt_MultiRefine takes by value, so it can be passed on without
  // copying.
  std::vector<uint64_t> ResourceUids() const;
  void OpenUnableNotice();

  std::vector<std::shared_ptr<cItemData>> _useMaterialList;
  eRefineType _refineType = eRefineType::MULTI;
  eRefineMultiSlotType _multiSlotType = eRefineMultiSlotType::SELECT;
  eNetItemSubType _refineItemType = eNetItemSubType::NONE;
  int32_t _applyRefineCount = 0;
  // Has no getter, unlike the next two flags, so other classes cannot see it.
  bool _isAutoCycle = false;
  bool _isRefine = false;
  bool _isAutoRefining = false;
  // Kept as a member so the routine can still be reached after the call that started it returns.
  engine::RoutineHandle _corAutoRefine;
};

}  // namespace VORN
