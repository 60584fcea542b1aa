#pragma once
// The reward and item icon of reward lists: icon on its grade background
// with the grade effect, the count (or name and count), the hero badge of
// hero-exclusive artifacts and, on event reward lists, the claim effect and
// the received mark. A tap opens the item tooltip or claims the reward; a
// held currency shows the currency tooltip.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Templates.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIManagerSprites.h"

namespace VORN {

class cItemData;
class UIEntry_ItemName;

class UIItemIcon : public Arvelin::UISlot, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  VORN_ENGINE_TYPE(UIItemIcon, Arvelin::UISlot)

 public:
  using Record = std::shared_ptr<const tbl::cItemBasicTable_Record>;
  // Event types whose rewards an icon can claim.
  static constexpr int32_t PAYMENT_FIRST = 3, PAYMENT_REWARD = 5, MISSION = 6, PAYMENT_REWARD_LIMIT = 8;

  // Its parts, built wherever an icon (or a subclass's) is placed. The name
  // is only on the rows that show one; the hero badge sits in its frame.
  // A placement whose tap does something else than the tooltip passes
  // tooltip false and builds its own button.
  template <class T>
  static void DeclareFields(engine::WidgetFields<T>& f, bool tooltip = true) {
    using S = UIItemIcon;
    f.Field("_imgBackground", &S::_imgBackground);
    f.Optional("_backgroundAnimator", &S::_backgroundAnimator);
    f.Field("_imgItem", &S::_imgItem);
    f.Field("_txtValue", &S::_txtValue);
    f.Optional("_itemName", &S::_itemName);
    if (tooltip) {
      f.Field("_toolipBtn", &S::_toolipBtn);
    } else {
      f.Optional("_toolipBtn", &S::_toolipBtn);
    }
    f.Field("_heroBadge/_imgExclusiveCharIcon", &S::_imgExclusiveCharIcon);
    f.Field("_heroBadge/_imgCharIconBlind", &S::_imgCharIconBlind);
    f.Hidden("_tfAreaComplete", &S::_tfAreaComplete);
    f.Hidden("_fxReward", &S::_fxReward);
  }

  // [], [index], [index, count], [index, count, name flag | sprite | load callback],
  // [index, count, third, event index, reward sub key].
  void Setup(const engine::AnyArgs& args_) override;
  void Set(Record record, int64_t count, bool isName, engine::Sprite* icon);
  void EventUISet(int64_t eventIdx, int64_t subKeyIdx);
  void SetComplete();
  void SetAddCountValue(int32_t value);
  void PlayGradeAnimation();
  virtual void OnPointerDown(engine::PointerEventData& eventData) override;
  virtual void OnPointerUp(engine::PointerEventData& eventData) override;
  virtual void SetUI();
  void OnTap();

  int64_t Count() const { return _count; }
  const std::shared_ptr<cItemData>& ItemData() const { return _itemData; }
  bool IsAbleReward() const { return _isAbleReward; }

  engine::Ref<Arvelin::UIImage> _imgBackground;
  engine::Ref<engine::Animator> _backgroundAnimator;
  engine::Ref<Arvelin::UIImage> _imgItem;
  engine::Ref<Arvelin::UITextTMP> _txtValue;
  engine::Ref<UIEntry_ItemName> _itemName;
  engine::Ref<Arvelin::UIButton> _toolipBtn;
  engine::Ref<Arvelin::UIImage> _imgExclusiveCharIcon;
  engine::Ref<Arvelin::UIImage> _imgCharIconBlind;
  engine::Ref<engine::GameObject> _tfAreaComplete;
  engine::Ref<engine::GameObject> _fxReward;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;
  void Update() override;
  // A button laid over the icon takes the finger alone: the hold is read there.
  void HearPressesOf(engine::GameObject* cover);

 private:
  void RunLoadFunc();
  std::string CountText() const;
  void PressBegin();
  void PressEnd();

  CurrencyHold _hold;
  Record _itemBasicTable;
  bool _isSetIcon = false;
  bool _isSetIconBG = false;
  int64_t _count = 0;
  std::shared_ptr<cItemData> _itemData;
  std::function<void()> _imgLoadFunc;
  int64_t _eventIdx = 0;
  int64_t _subKeyIdx = 0;
  int32_t _day = 0;
  bool _isAbleReward = false;
  bool _started = false;
  UIManagerSprites::Request _iconLoad;
  UIManagerSprites::Request _bgLoad;
  engine::RoutineHandle _heroLoad;
  rx::Disposable _rewardObserver;
};

}  // namespace VORN
