#pragma once
// The result of a successful craft: one row per craft, shuffled, revealed
// one after another, then the totals. A tap skips to the totals, the next
// closes. Opening records the crafts in the recipe's limit counter and has
// the craft screen refresh itself.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Random.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UISlot_ItemIcon;
class CraftActionPause;

class UISlot_CraftRewardItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CraftRewardItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CraftRewardItem>& f);
  // [0] result type (eCraftResultType), [1] amount, [2] row index, [3] craft index, [4] revealed.
  void Setup(const engine::AnyArgs& args_) override;
  int32_t Index() const { return _index; }
  bool IsFailed() const;
  bool IsRevealed() const { return _revealed; }

  std::array<engine::Ref<Arvelin::UIImage>, 3> _craftResults;
  engine::Ref<UISlot_ItemIcon> _slotItem;
  engine::Ref<UITextTMPEx> _craftItemName;
  engine::Ref<UITextTMPEx> _txtItemCnt;
  // Under a failed craft: what the failure gave.
  engine::Ref<UITextTMPEx> _txtFailItemName;

 private:
  int32_t _index = 0;
  bool _revealed = false;
};

// The result scene in its least form, rows revealed at a fixed step: UIPopup_CraftReward
class UIPopup_CraftReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CraftReward, Arvelin::UIPopup)
 public:
  struct CraftData {
    eCraftResultType resultType = eCraftResultType::FAIL;
    int64_t craftCnt = 0;
  };
  // Seconds before the first row shows, and between rows.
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
  int32_t PlayAnimationIndex() const { return _playAnimationIndex; }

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

  engine::Ref<UILoopVerticalScrollRect> _rewardScrollRect;
  engine::Ref<engine::RectTransform> _rewardResultInfo;
  engine::Ref<UITextTMPEx> _txtNotice;
  engine::Ref<UITextTMPEx> _txtRewardBG;
  engine::Ref<UITextTMPEx> _txtGreatSuccessCnt;
  engine::Ref<UITextTMPEx> _txtSuccessCnt;
  engine::Ref<UITextTMPEx> _txtFailCnt;
  engine::Ref<Arvelin::UIButton> _btnListBG;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;

 private:
  engine::Routine RevealChain();
  void NextItemAnimation(int32_t idx);
  void UpdateCraftResultScene();
  void FillList();

  int64_t _craftIdx = 0;
  int64_t _totalCnt = 0;
  int32_t _playAnimationIndex = -1;
  bool _isResultScene = false;
  std::vector<CraftData> _rows;
  std::shared_ptr<CraftActionPause> _pause;
  engine::RoutineHandle _reveal{};
};

}  // namespace VORN
