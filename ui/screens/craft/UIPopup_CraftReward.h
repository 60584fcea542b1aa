#pragma once
// The result of a successful craft: one row per craft, shuffled, revealed
// one after another by each row's clip while the list follows, then the
// totals. A tap skips to the totals, the next closes. Opening records the
// crafts in the recipe's limit counter and has the craft screen refresh
// itself.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Random.h"
#include "engine/ui/Canvas.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
class LayoutElement;
}  // namespace engine

namespace VORN {

class UISlot_ItemIcon;
class CraftActionPause;

// One craft of the result: its outcome and the items it gave.
struct CraftRewardData {
  eCraftResultType resultType = eCraftResultType::FAIL;
  int64_t craftCnt = 0;
};

// The line under a failed craft: what the failure gave.
class UIEntry_CraftRewardFailedItem : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CraftRewardFailedItem, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CraftRewardFailedItem>& f);
  // [0] CraftRewardData, [1] item index.
  void Setup(const engine::AnyArgs& args_) override;
  int64_t ItemIndex() const { return _itemIdx; }

  engine::Ref<UISlot_ItemIcon> _slotItem;
  engine::Ref<UITextTMPEx> _txtItemName;

 private:
  int64_t _itemIdx = 0;
};

class UIScrollCraftRewardItemList;

class UISlot_CraftRewardItem : public Arvelin::UISlot, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(UISlot_CraftRewardItem, Arvelin::UISlot)
 public:
  static constexpr const char* kStartClip = "Ani_Craft_Reward_Start";
  static constexpr const char* kEndClip = "Ani_Craft_Reward_End";
  // How much taller a failed craft's row is, and where its line sits.
  static constexpr float kFailExtraHeight = 55.0f;
  static constexpr float kFailItemY = -80.0f;
  using RentFunc = std::function<UIEntry_CraftRewardFailedItem*()>;
  using ReturnFunc = std::function<void(UIEntry_CraftRewardFailedItem*)>;
  using NextFunc = std::function<void(int32_t)>;

  static void DeclareFields(engine::WidgetFields<UISlot_CraftRewardItem>& f);
  static void DeclareParts(engine::TemplateParts<UISlot_CraftRewardItem>& p);
  // [0] CraftRewardData, [1] row index, [2] craft index, [3] rent of a fail
  // line, [4] its return, [5] the next row's reveal.
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void PlayItemAnimation();
  void StopItemAnimation();
  // The start clip's closing event.
  void OnNextItemAnimaion();
  void OnAnimationEvent(std::string_view functionName) override;

  int32_t Index() const { return _index; }
  float Height() const { return _height; }
  bool IsShowAlpha() const { return _itemCanvas && _itemCanvas->alpha() < 1.0f; }
  bool IsPlayAnimation() const { return _itemAnim && _itemAnim->isPlaying(); }
  bool IsFailed() const;
  bool IsRevealed() const { return _canvasGroup && _canvasGroup->alpha() >= 1.0f && !IsShowAlpha(); }
  UIEntry_CraftRewardFailedItem* FailItem() const { return _failItem.Get(); }

  std::array<engine::Ref<Arvelin::UIImage>, 3> _craftResults;
  engine::Ref<UISlot_ItemIcon> _slotItem;
  engine::Ref<UITextTMPEx> _craftItemName;
  engine::Ref<engine::RectTransform> _contents;
  // Built by the template beside the fields: the clips on the row's own
  // object, the canvas group of its contents.
  engine::Ref<engine::Animation> _itemAnim;
  engine::Ref<engine::CanvasGroup> _itemCanvas;

 protected:
  void Awake() override;

 private:
  void ReturnFailItem();

  int32_t _index = 0;
  float _height = 0.0f;
  NextFunc _nextAnimPlayFunc;
  ReturnFunc _returnFailItemFunc;
  engine::Ref<UIEntry_CraftRewardFailedItem> _failItem;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::LayoutElement> _layout;
};

// The reward list: it follows the row being revealed down the list.
class UIScrollCraftRewardItemList : public UILoopVerticalScrollRect {
  VORN_ENGINE_TYPE(UIScrollCraftRewardItemList, UILoopVerticalScrollRect)
 public:
  // The wait between the follow's scroll steps, and the most steps it
  // takes before it gives the row up.
  static constexpr float kScrollStep = 0.1f;
  static constexpr int32_t kMaxScrollSteps = 100;

  void InitItemSetupArguments(const std::vector<Row>& rows, int offset = 0);
  void ItemPlayAnimation(int32_t index);
  void EndAllItemAnimation();
  void SetFailedItemHeight(float value) { _failedItemsHeight = value; }
  int32_t PlayAnimationIndex() const { return _playAnimationIndex; }
  // The last shown row is not revealed yet (false with none shown).
  bool IsPlayLastItemAnimation() const;

 private:
  engine::Routine OnEventScroll(int32_t index, float distance);
  bool IsFailRow(int32_t index);
  void SkipRow(int32_t index);

  int32_t _playAnimationIndex = 0;
  float _failedItemsHeight = 54.0f;
  engine::RoutineHandle _scrolling{};
};

class UIPopup_CraftReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CraftReward, Arvelin::UIPopup)
 public:
  using CraftData = CraftRewardData;
  // Seconds before the first row's reveal; the start clip's length by default.
  static constexpr float kFirstRowDelay = 0.3f;
  static constexpr float kRowInterval = 0.3f;

  static void DeclareFields(engine::WidgetFields<UIPopup_CraftReward>& f);
  // [0] craft index, [1] crafts asked, [2] the reply (sNetRecv_ItemCraftT),
  // [3] the craft screen's refresh, [4] the request's pause of the timed actions.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void CloseRewardView();
  bool IsResultScene() const { return _isResultScene; }
  const std::vector<CraftData>& Rows() const { return _rows; }
  int32_t PlayAnimationIndex() const;
  // The fail lines waiting in the pool.
  size_t PooledFailItems() const { return _failedItems.size(); }

  // Each position in turn swaps with one drawn over the whole list (not a
  // uniform shuffle; the order of draws is the engine generator's).
  template <class T>
  static void RandomSuffleDatas(std::vector<T>& list) {
    const auto count = static_cast<int32_t>(list.size());
    for (int32_t i = 0; i < count; ++i) {
      const int32_t j = engine::Random::Range(0, count);
      std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
  }

  engine::Ref<UIScrollCraftRewardItemList> _rewardScrollRect;
  engine::Ref<engine::RectTransform> _failedItemPool;
  engine::Ref<engine::RectTransform> _rewardResultInfo;
  engine::Ref<UITextTMPEx> _txtNotice;
  engine::Ref<UITextTMPEx> _txtRewardBG;
  engine::Ref<UITextTMPEx> _txtGreatSuccessCnt;
  engine::Ref<UITextTMPEx> _txtSuccessCnt;
  engine::Ref<UITextTMPEx> _txtFailCnt;
  engine::Ref<engine::Canvas> _listAreaCanvas;
  engine::Ref<Arvelin::UIButton> _btnListBG;
  engine::Ref<Arvelin::UIButton> _btnClose;
  std::array<engine::Ref<engine::ParticleSystem>, 2> _resultEfcs;

 protected:
  void Awake() override;

 private:
  engine::Routine IntervalCall();
  void NextItemAnimation(int32_t idx);
  void UpdateCraftResultScene();
  void ResultViewEfc(bool isActive);
  UIEntry_CraftRewardFailedItem* RentFailItem();
  void ReturnFailItem(UIEntry_CraftRewardFailedItem* item);

  int64_t _craftIdx = 0;
  int64_t _totalCnt = 0;
  bool _isResultScene = false;
  std::vector<CraftData> _rows;
  engine::Ref<UIEntry_CraftRewardFailedItem> _failedItem;
  std::vector<engine::Ref<UIEntry_CraftRewardFailedItem>> _failedItems;
  std::shared_ptr<CraftActionPause> _pause;
  engine::RoutineHandle _interval{};
};

}  // namespace VORN
