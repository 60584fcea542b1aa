/*
 * Declares a popup and the entries it shows while a refine runs its course. UIPopup_RefineReward
 * holds one reference to each of the wait, success, failure and multi-item entries. The entries
 * receive their data through Setup, either as a positional argument list or as typed values, and
 * hand control back through std::function callbacks, so none of them needs to know the popup.
 * Public Ref members are the widgets the entries and popups work on, while callbacks and routine
 * handles stay private. The odds popup at the end stands apart and shares no state with the rest.
 */
#pragma once
// The refine result popup with its three views (suspense, success or safe
// failure, destruction), and the odds table popup.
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
#include "framework/UIWindow.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/screens/items/refine/RefineEntries.h"
#include "ui/screens/items/refine/UIEntry_RefineMulti.h"

namespace VORN {

namespace NetPacket {
// A forward declaration is enough here because the struct appears only inside shared_ptr. Code
// that reads its fields must include the full definition.
struct sNetItemInfo_BaseT;
}

// The item-name colour of a grade ("#ffffffff" for one outside NORMAL..MYTHIC).
std::string ItemTxtColor(eNetGradeType grade);

class UIEntry_RefineWaitInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RefineWaitInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_RefineWaitInfo>& f);
  // [type, item before, reveal action].
  void Setup(const engine::AnyArgs& args_) override;
  // The typed twin of the override above. Both are declared in this class because a lone Setup in
  // a derived class would hide the inherited one from overload resolution.
  void Setup(eRefineType type, const std::shared_ptr<cItemData>& before, std::function<void()> reveal);
  void Hide() override;

  engine::Ref<UISlot_ItemIcon> _itemData;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::GameObject> _refineEfc;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Reveal();
  // Whatever the callback captures lives as long as it is held here. An empty std::function throws
  // when called, so test it first.
  std::function<void()> showResultFunc;
  eRefineType _refineType = eRefineType::NORMAL;
  // Kept as a member so that later calls, and not just the one that started the routine, can reach
  // it.
  engine::RoutineHandle _corResult;
};

// One view serves two outcomes. The success form needs the previous step and main value to compare
// against; the safe-failure form has no such parameters. When the untyped Setup is used, the
// length of the list picks the form: the six values of the success form pass the limit of five,
// the four of SetupSafe stay below it. Adding a parameter to the safe form would therefore disturb
// that choice.
class UIEntry_RefineSuccessInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RefineSuccessInfo, Arvelin::UIEntry)

 public:
  // Sizes the four parallel arrays below, so one index from 0 to 6 addresses a row object, its
  // name and its two values. An item with more abilities than this has no widgets for the rest.
  static constexpr size_t kRows = 7;
  static void DeclareFields(engine::WidgetFields<UIEntry_RefineSuccessInfo>& f);
  // Five or more arguments the success form, fewer the safe-failure form.
  void Setup(const engine::AnyArgs& args_) override;
  // The success form.
  void Setup(eRefineType type, const std::shared_ptr<cItemData>& item, int32_t prevStep, int64_t prevMainValue,
             int32_t applyRefineCount, std::function<void()> onClose);
  // The safe-failure form.
  void SetupSafe(eRefineType type, const std::shared_ptr<cItemData>& item, int32_t applyRefineCount,
                 std::function<void()> onClose);
  void Hide() override;
  // The flag starts false and is private, so outside code can read it but not change it.
  bool IsResultShow() const { return _isResultShow; }

  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<UISlot_ItemIcon> _successItem;
  engine::Ref<engine::GameObject> _objSafeEfc;
  engine::Ref<Arvelin::UITextTMP> _txtItemName;
  engine::Ref<engine::GameObject> _abilityInfoGroup;
  engine::Ref<Arvelin::UITextTMP> _txtDescription;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::GameObject> _backgroundEfc;
  engine::Ref<engine::Animation> _animBtnText;  // the close button's text, played while it waits for a tap
  std::array<engine::Ref<engine::GameObject>, kRows> _rows;
  std::array<engine::Ref<Arvelin::UITextTMP>, kRows> _txtAbilityNames;
  std::array<engine::Ref<Arvelin::UITextTMP>, kRows> _txtCurAbilityValues;
  std::array<engine::Ref<Arvelin::UITextTMP>, kRows> _txtAfterAbilityValues;

 protected:
  void Awake() override;

 private:
  void StartWait(bool closeAfter);
  eRefineType _refineType = eRefineType::NORMAL;
  engine::RoutineHandle _corWait;
  std::function<void()> _resultAct;
  bool _isResultShow = false;
};

class UIEntry_RefineFailureInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RefineFailureInfo, Arvelin::UIEntry)

 public:
  // The widgets of one returned item. A default-made one holds null references, so test them
  // before use.
  struct ItemInfo {
    engine::Ref<engine::GameObject> row;
    engine::Ref<UISlot_ItemIcon> itemIcon;
    engine::Ref<Arvelin::UITextTMP> txtName;
  };
  static void DeclareFields(engine::WidgetFields<UIEntry_RefineFailureInfo>& f);
  // A row from its own template under `parent` (nothing without one).
  static ItemInfo MakeFailRow(engine::Transform* parent);
  // [type, item before, items given back, on close, stop].
  void Setup(const engine::AnyArgs& args_) override;
  // Two callbacks come in because closing the result and stopping are separate outcomes for the
  // caller. Swapping them compiles without complaint, as both have the same type.
  void Setup(eRefineType type, const std::shared_ptr<cItemData>& before,
             const std::vector<std::shared_ptr<NetPacket::sNetItemInfo_BaseT>>& returned, std::function<void()> onClose,
             std::function<void()> onCancel);
  void Hide() override;
  // Returns the live vector, not a copy. References and iterators into it become invalid when rows
  // are added beyond its capacity or removed.
  const std::vector<ItemInfo>& Items() const { return _items; }

  engine::Ref<UISlot_ItemIcon> _failItem;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::GameObject> _backgroundEfc;
  engine::Ref<engine::Animation> _animBtnText;
  engine::Ref<engine::GameObject> _listParent;
  // A growing vector, where the success view has a fixed array, because the number of items given
  // back varies.
  std::vector<ItemInfo> _items;

 protected:
  void Awake() override;

 private:
  eRefineType _refineType = eRefineType::NORMAL;
  engine::RoutineHandle _corWait;
  std::function<void()> _resultAct;
  std::function<void()> _cancelAct;
  bool _isShowResult = false;
};

// The multi-result view: the items as they were, each one's outcome, the
// headline, and what came back for destroyed items.
class UIEntry_RefineMultiInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_RefineMultiInfo, Arvelin::UIEntry)

 public:
  // Taken from UIEntry_RefineMulti so both entries keep the same number of slots; changing it
  // there resizes the array here as well.
  static constexpr size_t kSlots = UIEntry_RefineMulti::kSlots;
  static void DeclareFields(engine::WidgetFields<UIEntry_RefineMultiInfo>& f);
  // [sRefineInfo, items before, reply, result action, end action].
  void Setup(const engine::AnyArgs& args_) override;
  // Hands out a reference to the member, so copy the list if it must outlast this entry or its
  // next change.
  const std::vector<std::shared_ptr<cItemData>>& FailRewardList() const { return _failRewardList; }

  std::array<engine::Ref<UISlot_RefineMultiItemInfo>, kSlots> _multiSlots;
  engine::Ref<Arvelin::UITextTMP> _txtRefineState;
  engine::Ref<engine::GameObject> _refineWait;
  engine::Ref<engine::GameObject> _refineSuccess;
  engine::Ref<engine::GameObject> _refineFail;
  engine::Ref<engine::GameObject> _fxRefine;
  engine::Ref<engine::GameObject> _failRewardParent;
  engine::Ref<UILoopHorizontalScrollRect> _failRewardScroll;

 protected:
  void OnDestroy() override;

 private:
  // Parameters are plain values, so a suspended routine does not depend on variables of its
  // caller. Keep it so when adding one.
  engine::Routine ShowResult(int32_t target, bool success, bool failure);
  std::vector<std::shared_ptr<cItemData>> _failRewardList;
  engine::RoutineHandle _corShowResult;
  std::function<void()> _resultAct;
  std::function<void()> _endAct;
};

class UIPopup_RefineReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_RefineReward, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_RefineReward>& f);
  // [sRefineInfo, item before, item (none when destroyed), reply, on reveal,
  // stop, on close].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  // The back key leaves the popup open.
  void Back(engine::AnyArgs) override {}

  engine::Ref<Arvelin::UIButton> _btnStopAutoRefine;
  engine::Ref<engine::GameObject> _stopParent;
  engine::Ref<UIEntry_RefineWaitInfo> _waitInfo;
  engine::Ref<UIEntry_RefineSuccessInfo> _successInfo;
  engine::Ref<UIEntry_RefineFailureInfo> _failureInfo;
  engine::Ref<UIEntry_RefineMultiInfo> _multiInfo;
  engine::Ref<engine::GameObject> _backGroundEfc;

 protected:
  void Awake() override;
  // Assigning an empty function releases whatever the stop callback captured.
  void OnDestroy() override { _autoCancelAct = {}; }

 private:
  eRefineType _refineType = eRefineType::NORMAL;
  std::function<void()> _autoCancelAct;
};

class UIPopup_RefineProbability : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_RefineProbability, Arvelin::UIPopup)

 public:
  // Both rate arrays share this length, so index i, from 0 to 14, pairs a one-step rate with the
  // two-step rate of the same row.
  static constexpr size_t kRows = 15;
  static void DeclareFields(engine::WidgetFields<UIPopup_RefineProbability>& f);
  // [equipment, material, target count].
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UITextTMP> _txtMaterialName;
  std::array<engine::Ref<Arvelin::UITextTMP>, kRows> _txtOneStepRate;
  std::array<engine::Ref<Arvelin::UITextTMP>, kRows> _txtTwoStepRate;

 protected:
  void Awake() override;
};

void RegisterRefineRewardTemplates();

}  // namespace VORN
