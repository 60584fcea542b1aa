#pragma once
// The cell that shows one item wherever items are listed: icon, grade frame
// and effect, count or refine level, lock, equipped and power marks, enchant
// tint, exclusive-hero mark, not-for-sale mark, expiry gauge and the shade
// of the display mode; taps per mode, the currency hold tooltip and the
// cool-down shade that items firing one skill ability share.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Templates.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "runtime/DateTime.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"

namespace VORN {

class cCharacterData;
class cItemData;
class cCommonTimerEvent;

class UISlot_ItemIcon : public Arvelin::UISlot, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  VORN_ENGINE_TYPE(UISlot_ItemIcon, Arvelin::UISlot)

 public:
  using SelectCallback = std::function<void(bool, std::shared_ptr<cItemData>)>;
  static constexpr int64_t kItemCountCap = 99999999;

  // Its parts, built wherever a slot (or a subclass's) is placed. The
  // exclusive-hero mark sits in its frame, which the slot shows and hides.
  template <class T>
  static void DeclareFields(engine::WidgetFields<T>& f) {
    using S = UISlot_ItemIcon;
    f.Field("_imgGradeBG", &S::_imgGradeBG);
    f.Field("_imgIcon", &S::_imgIcon);
    f.Hidden("_imgRedDot", &S::_imgRedDot);
    f.Optional("_aniGradeBG", &S::_aniGradeBG);
    f.Field("_txtCount", &S::_txtCount);
    f.Field("_imgLock", &S::_imgLock);
    f.Field("_imgEquipped", &S::_imgEquipped);
    f.Field("_imgUpArrow", &S::_imgUpArrow);
    f.Field("_imgCooltimeShadow", &S::_imgCooltimeShadow);
    f.Field("_imgCommonShadow", &S::_imgCommonShadow);
    f.Field("_imgEnchantIcon", &S::_imgEnchantIcon);
    f.Field("_exclusiveFrame/_imgExclusiveCharIcon", &S::_imgExclusiveCharIcon);
    f.Hidden("_imgRewardCheck", &S::_imgRewardCheck);
    f.Optional("_charArtifactEfcAnim", &S::_charArtifactEfcAnim);
    f.Field("_select", &S::_select);
    f.Field("_btnSelect", &S::_btnSelect);
    // Shown over the select button only on an item the NPC shop will not buy.
    f.Hidden("_btnNotSell", &S::_btnNotSell);
    f.Field("_imgPeriodCooltime", &S::_imgPeriodCooltime);
    f.Hidden("_fxReward", &S::_fxReward);
  }

  // [item, mode, selected, hero, callback, shop product].
  void Setup(const engine::AnyArgs& args_) override;
  void Refresh();
  void OnChangeTarget(std::shared_ptr<cCharacterData> hero);
  void SetCount(int64_t count);
  void SetCount(std::string text);
  void SetLock(bool isLocked);
  void SetEquip(const cCharacterData* hero);
  void SetUpArrow(int64_t totalPower, bool isCompare);
  void SetCommonShadow(const cCharacterData* hero);
  void SetEnchantIconImg();
  void SetExclusiveImg();
  void SetNotSell();
  void SetPeriodCoolTime();
  void SetItemIcon();
  void SetShopIcon();
  void SetGradeBG();
  void PlayGradeAnimation();

  virtual void OnPressStart();
  virtual void OnPressEnd();
  virtual void OnClick_Select();
  void OnClick_NotSell();
  void CheckRewardItem(bool active);
  // Closes the item tooltip (and the inventory in its mode), then opens T.
  template <class T>
  void OnCloseWindowNextOpenPanel(engine::AnyArgs args_) {
    CloseTooltipWindows();
    UIManager::OpenWindow<T>(std::move(args_));
  }

  void OnPointerDown(engine::PointerEventData&) override { OnPressStart(); }
  void OnPointerUp(engine::PointerEventData&) override { OnPressEnd(); }

  bool _isSelected() const;
  const std::shared_ptr<cItemData>& ItemData() const { return _itemData; }
  eItemType ItemType() const;
  eNetItemSubType ItemSubType() const;
  Arvelin::UIButton* BtnSelect() const { return _btnSelect.Get(); }
  Arvelin::UIImage* ImgCommonShadow() const { return _imgCommonShadow.Get(); }
  eInventoryMode Mode() const { return _mode; }
  // The expiry gauge's whole period in seconds (0: none).
  double PeriodDivideTime() const { return _periodDivideTime; }

  engine::Ref<Arvelin::UIImage> _imgIcon;
  engine::Ref<Arvelin::UIImage> _imgGradeBG;
  engine::Ref<Arvelin::UIImage> _imgRedDot;
  engine::Ref<engine::Animator> _aniGradeBG;
  engine::Ref<Arvelin::UITextTMP> _txtCount;
  engine::Ref<Arvelin::UIImage> _imgLock;
  engine::Ref<Arvelin::UIImage> _imgEquipped;
  engine::Ref<Arvelin::UIImage> _imgUpArrow;
  engine::Ref<Arvelin::UIImage> _imgCooltimeShadow;
  engine::Ref<Arvelin::UIImage> _imgCommonShadow;
  engine::Ref<Arvelin::UIImage> _imgEnchantIcon;
  engine::Ref<Arvelin::UIImage> _imgExclusiveCharIcon;
  engine::Ref<Arvelin::UIImage> _imgRewardCheck;
  engine::Ref<engine::Animator> _charArtifactEfcAnim;
  engine::Ref<engine::GameObject> _select;
  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UIButton> _btnNotSell;
  engine::Ref<Arvelin::UIImage> _imgPeriodCooltime;
  engine::Ref<engine::GameObject> _fxReward;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void CloseTooltipWindows();
  void OnCommonTimer(const cCommonTimerEvent& timer);
  void StopPeriodTimer();
  float PeriodFill() const;

  CurrencyHold _hold;
  eInventoryMode _mode = eInventoryMode::Tooltip;
  std::shared_ptr<cItemData> _itemData;
  std::shared_ptr<const tbl::cShopBasicTable_Record> _shopTable;
  UIManagerSprites::Request _corGradeBG;
  std::shared_ptr<cCharacterData> _charInfo;
  runtime::DateTime _periodEndTime;
  double _periodDivideTime = 0.0;
  SelectCallback onSelect;
  rx::Disposable _lockObserver;
  rx::Disposable _countObserver;
  rx::Disposable _periodCooltimeObserver;
  rx::Disposable _commonTimerObserver;
  UIManagerSprites::Request _corLoadIcon;
  engine::RoutineHandle _shopIconLoad;
  engine::RoutineHandle _enchantIconLoad;
  engine::RoutineHandle _exclusiveIconLoad;
};

class UISlot_RewardIcon : public UISlot_ItemIcon {
  VORN_ENGINE_TYPE(UISlot_RewardIcon, UISlot_ItemIcon)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_RewardIcon>& f) {
    UISlot_ItemIcon::DeclareFields(f);
    f.Hidden("_complete", &UISlot_RewardIcon::_complete);
  }
  // [item, completed].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::GameObject> _complete;
};

}  // namespace VORN
