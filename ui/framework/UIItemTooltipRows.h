#pragma once
// The rows the item tooltip builds its lists from: a coloured option line,
// an artifact skill line, a comparison line, a button that reports its kind,
// and the lock toggle of an owned item.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "ui/framework/UIItemTypes.h"

namespace VORN {

class cCharacterData;
class cItemData;

class UISlot_ItemOption : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ItemOption, Arvelin::UISlot)

 public:
  // [colour as 32 bits, red in the lowest byte; text; upgrade value].
  void Setup(const engine::AnyArgs& args_) override;
  int64_t UpgradeVal() const { return _upgradeVal; }

  engine::Ref<Arvelin::UIImage> _imgDot;
  engine::Ref<Arvelin::UITextTMP> _txtItemOption;
  engine::Ref<Arvelin::UIButton> _btnUpgradeInfo;

 protected:
  void Awake() override;

 private:
  int64_t _upgradeVal = 0;
};

class UISlot_ItemArtifactOption : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ItemArtifactOption, Arvelin::UISlot)

 public:
  // [artifact, hero in view or none, skill index].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIImage> _imgCharIcon;
  engine::Ref<Arvelin::UIImage> _imgCharSkillIcon;
  engine::Ref<Arvelin::UITextTMP> _txtCharSkillName;
  engine::Ref<Arvelin::UITextTMP> _txtSkillOption;

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<struct LoadSpriteData> _skillIconLoad;
  engine::RoutineHandle _heroIconLoad;
};

class UISlot_ItemCompareResult : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ItemCompareResult, Arvelin::UISlot)

 public:
  void Setup(const engine::AnyArgs&) override {}

  engine::Ref<Arvelin::UIImage> _imgArrow;
  engine::Ref<Arvelin::UITextTMP> _txtItemOption;
};

class UISlot_ItemTooltipDynamicButton : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ItemTooltipDynamicButton, Arvelin::UISlot)

 public:
  enum class ButtonType : int32_t { Equip = 0, Release = 1, Use = 2, Decomposition = 3, Delete = 4 };
  struct ItemTooltipDynamicButtonSetupArgs {
    std::string buttonString;
    bool isInteractable = true;
    ButtonType buttonType = ButtonType::Equip;
    std::function<void(ButtonType)> onClickAction;
  };

  // [ItemTooltipDynamicButtonSetupArgs].
  void Setup(const engine::AnyArgs& args_) override;
  Arvelin::UIButton* BtnClick() const { return _btnClick.Get(); }

  engine::Ref<Arvelin::UIButton> _btnClick;
  engine::Ref<Arvelin::UITextTMP> _txtButtonText;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<ItemTooltipDynamicButtonSetupArgs> _setupArgs;
  std::function<void(ButtonType)> _onClickAction;
};

class UIEntry_Lock : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_Lock, Arvelin::UIEntry)

 public:
  using LockSender = std::function<void(cItemData& item, bool isLock, uint64_t heroUid)>;

  // [item, tooltip mode, hero], each optional in that order.
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateIcon(bool isLocked);
  // The lock request; the item's own request unless a test puts another.
  static void SetLockSenderForTests(LockSender sender);

  engine::Ref<Arvelin::UIButton> _btnLock;
  engine::Ref<Arvelin::UIImage> _imgOnIcon;
  engine::Ref<Arvelin::UIImage> _imgOffIcon;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnClickLock();

  std::shared_ptr<cItemData> _itemData;
  std::shared_ptr<cCharacterData> _charInfo;
  rx::Disposable _itemLockSubscribe;
};

}  // namespace VORN
