#pragma once
// Bulk decomposition's popups: the confirmation listing every material that
// can come out with its least and greatest count, and the result popup with
// what came out. The confirmation is opened with the items themselves.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Animation.h"
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"
#include "framework/UIWidgets.h"
#include "runtime/Dictionary.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UISlot_ItemIcon.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cItemData;

class UIPopup_Decomposition : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Decomposition, Arvelin::UIPopup)

 public:
  struct cOutputItemInfo {
    int32_t MinimumCount = 0;
    int32_t MaximumCount = 0;
  };
  using Outputs = runtime::Dictionary<int64_t, cOutputItemInfo>;
  static void DeclareFields(engine::WidgetFields<UIPopup_Decomposition>& f);
  // The outputs of the items, in first-seen order; sums wrap in 32 bits.
  static Outputs GetDecompositionOutpuItemIconVisualDatas(const std::vector<std::shared_ptr<cItemData>>& items);

  // The items to decompose, one per argument.
  void Open(engine::AnyArgs args_) override;
  void OnClick_Decomposition();
  const std::vector<std::shared_ptr<cItemData>>& TargetItems() const { return _targetItems; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnDecomposition;
  engine::Ref<UILoopVerticalScrollRect> _scrollRect;

 protected:
  void Awake() override;

 private:
  std::vector<std::shared_ptr<cItemData>> _targetItems;
};

class UISlot_ItemDecompositionList : public UISlot_ItemIcon {
  VORN_ENGINE_TYPE(UISlot_ItemDecompositionList, UISlot_ItemIcon)

 public:
  // [output item index, least, greatest].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UITextTMP> _txtName;
  engine::Ref<Arvelin::UITextTMP> _txtAcquireCnt;

 private:
  int64_t _itemIndex = 0;
  int32_t _minimumCount = 0;
  int32_t _maximumCount = 0;
};

class UIPopup_DecompositionReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_DecompositionReward, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_DecompositionReward>& f);
  // [the extract reply's result list].
  void Open(engine::AnyArgs args_) override;
  void Hide() override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::Animation> _aniFx;
  engine::Ref<UILoopHorizontalScrollRect> _scroll;
  engine::Ref<engine::GameObject> _particleObj;

 protected:
  void Awake() override;
  void OnDisable() override;
};

void RegisterDecompositionTemplates();

}  // namespace VORN
