/*
 * Declares the popup, its list rows and the narrow view of a choice that links them. The popup
 * keeps the mutable choices in a dictionary with int64_t keys, and a row holds one as a const
 * IChoiceBoxItemReadonlyData, so it can show the numbers but not write them. A row asks for a
 * change through an UpdateAction, whose signature matches UpdateUI. The totals and the limit stay
 * in the popup, where one row's picks count against what the others may still add.
 */
#pragma once
// Opens choice boxes by picking their contents: the player spreads up to
// min(boxes held, "CHOICE_BOX_OPEN_MAX_COUNT") picks over the box's
// choices with plus, minus (both repeat while held) and maximum, then one
// request opens that many boxes; the rewards show in the small toast.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/Enums_generated.h"
#include "rx/Disposable.h"
#include "runtime/Dictionary.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/ButtonPressUpdateHandler.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
// Named only in reference parameters here, so a forward declaration is enough and the full
// template stays out of this header.
template <class T>
class WidgetFields;
}

namespace VORN {

class cItemData;
class UISlot_ItemIcon;
class UIButtonObserver;

// The getters are pure virtual and const, so code holding this type depends on neither the popup
// nor the way the counts are stored.
class IChoiceBoxItemReadonlyData {
 public:
  virtual ~IChoiceBoxItemReadonlyData() = default;
  virtual const std::shared_ptr<const tbl::cChoiceBoxTable_Record>& choiceboxRecord() const = 0;
  virtual const std::shared_ptr<const tbl::cItemBasicTable_Record>& itembasicRecord() const = 0;
  virtual bool isFull() const = 0;
  virtual int64_t curHaveItemCnt() const = 0;
  virtual int64_t selectCnt() const = 0;
  virtual bool isOverflowOnGain() const = 0;
  // Both conditions must be clear: a choice that is not full yet but has isOverflowOnGain set
  // still gives false.
  bool isAcquirable() const { return !isFull() && !isOverflowOnGain(); }
  bool IsMonsterPiece() const;
};

class UIPopup_ChoiceBox : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ChoiceBox, Arvelin::UIPopup)

 public:
  // The fields are public so that the owner can update them directly; holders of the base
  // interface still get const access only.
  class ChoiceBoxItemData final : public IChoiceBoxItemReadonlyData {
   public:
    ChoiceBoxItemData(std::shared_ptr<const tbl::cChoiceBoxTable_Record> choice,
                      std::shared_ptr<const tbl::cItemBasicTable_Record> item);
    const std::shared_ptr<const tbl::cChoiceBoxTable_Record>& choiceboxRecord() const override { return _choiceboxRecord; }
    const std::shared_ptr<const tbl::cItemBasicTable_Record>& itembasicRecord() const override { return _itembasicRecord; }
    bool isFull() const override { return _isFull; }
    int64_t curHaveItemCnt() const override { return _curHaveItemCnt; }
    int64_t selectCnt() const override { return _selectCnt; }
    bool isOverflowOnGain() const override { return _isOverflowOnGain; }

    std::shared_ptr<const tbl::cChoiceBoxTable_Record> _choiceboxRecord;
    std::shared_ptr<const tbl::cItemBasicTable_Record> _itembasicRecord;
    bool _isFull = false;
    int64_t _curHaveItemCnt = 0;
    // Starts at 0, so a freshly built choice adds nothing to the picked total.
    int64_t _selectCnt = 0;
    bool _isOverflowOnGain = false;
  };
  using ChoiceMap = runtime::Dictionary<int64_t, std::shared_ptr<ChoiceBoxItemData>>;
  using UpdateAction = std::function<bool(int64_t, int64_t)>;

  static void DeclareFields(engine::WidgetFields<UIPopup_ChoiceBox>& f);

  // [the box item (cItemData)].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  // Takes a choice key and a signed change, the same shape as UpdateAction, so it can be handed to
  // rows as their change action.
  bool UpdateUI(int64_t choiceKey, int64_t change);
  void OnClick_Use();

  int64_t ChoiceTotalCnt() const { return _choiceTotalCnt; }
  // Picks still free across the whole box, not per choice: with a maximum of 10 and 4 already
  // picked it gives 6.
  int64_t RemainChoiceBoxCnt() const { return _choiceMaxCnt - _choiceTotalCnt; }
  int64_t ChoiceMaxCnt() const { return _choiceMaxCnt; }
  const ChoiceMap& Choices() const { return _choiceItemDatas; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UITextTMP> _txtExchangeCnt;
  engine::Ref<UILoopVerticalScrollRect> _items;
  engine::Ref<Arvelin::UIButton> _btnUse;
  engine::Ref<ButtonPressUpdateHandler> _PressUpdatehandler;

 protected:
  void Awake() override;

 private:
  void RebuildChoices(int64_t boxIndex);
  void ShowExchangeCount();
  void Send();
  void OnReply(eNetResultType result, const ChoiceMap& sent);

  int64_t _choiceTotalCnt = 0;
  int64_t _choiceMaxCnt = 0;
  std::shared_ptr<cItemData> _choiceboxItemData;
  ChoiceMap _choiceItemDatas;
};

class UISlot_ChoiceBoxItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ChoiceBoxItem, Arvelin::UISlot)

 public:
  static constexpr int64_t kCountCap = 99999999;
  static void DeclareFields(engine::WidgetFields<UISlot_ChoiceBoxItem>& f);

  // [read-only choice, change action, repeater]; any missing clears the row.
  void Setup(const engine::AnyArgs& args_) override;
  void RefreshCounts();
  void Clear();

  // A borrowed pointer, null when the row holds no choice; it stays valid only while something
  // still owns that choice, so don't keep it past a Setup or Clear.
  const IChoiceBoxItemReadonlyData* Choice() const { return _choiceboxdata.get(); }

  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<Arvelin::UITextTMP> _txtItemName;
  engine::Ref<Arvelin::UITextTMP> _txtSelectItemCountInfo;
  engine::Ref<Arvelin::UITextTMP> _txtCount;
  engine::Ref<Arvelin::UIButton> _btnMax;
  engine::Ref<UIButtonObserver> _btnMinus;
  engine::Ref<UIButtonObserver> _btnPlus;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnPress(int64_t step);
  void OnRelease();
  void OnClickMax();
  bool Change(int64_t change);

  // Shared ownership keeps the choice alive for as long as the row shows it, even if the popup's
  // dictionary lets go of it first.
  std::shared_ptr<const IChoiceBoxItemReadonlyData> _choiceboxdata;
  engine::Ref<ButtonPressUpdateHandler> _pressUpdatehandler;
  UIPopup_ChoiceBox::UpdateAction _UpdateUIAction;
  std::vector<rx::Disposable> _presses;
};

void RegisterChoiceBoxTemplates();

}  // namespace VORN
