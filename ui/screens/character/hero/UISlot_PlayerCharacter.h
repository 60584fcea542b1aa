#pragma once
// The hero card of the hero-picking lists: face, tier frame, job icon and
// level; the list cell adds ownership looks, the in-team mark, a selection
// frame shared by the whole list, the detail and lock icons and a tap that
// a drag over the list does not trigger.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cCharacterData;
class cCharacterSlotSyncData;

class UISlot_CharacterBase : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CharacterBase, Arvelin::UISlot)

 public:
  class cCharacterBaseSetupParams {
   public:
    virtual ~cCharacterBaseSetupParams() = default;
    int64_t characterIndex = 0;
    uint64_t characterUid = 0;
  };

  static void DeclareFields(engine::WidgetFields<UISlot_CharacterBase>& f);

  // [0] the hero (cCharacterBaseSetupParams or a derived record).
  void Setup(const engine::AnyArgs& args_) override;
  virtual engine::Routine LoadCharacterImageAsync();
  virtual engine::Routine LoadCharacterPortraitAsync();
  virtual engine::Routine LoadBackgroundImageAsync();
  virtual void SetLevel();
  engine::Routine LoadJobIconAsync();

  int64_t CharacterIndex() const { return _data ? _data->characterIndex : 0; }
  uint64_t CharacterUid() const { return _data ? _data->characterUid : 0; }
  bool IsOwnedCharacter() const;
  Arvelin::UIImage* ImgCharacter() const { return _imgCharacter.Get(); }
  Arvelin::UIImage* ImgBackground() const { return _imgBackground.Get(); }
  Arvelin::UIImage* ImgBackgroundCover() const { return _imgBackgroundCover.Get(); }
  Arvelin::UIImage* ImgJobIcon() const { return _imgJobIcon.Get(); }
  Arvelin::UITextTMP* TxtLevel() const { return _txtLevel.Get(); }

  engine::Ref<Arvelin::UIImage> _imgCharacter;
  engine::Ref<Arvelin::UIImage> _imgBackground;
  engine::Ref<Arvelin::UIImage> _imgBackgroundCover;
  engine::Ref<Arvelin::UIImage> _imgJobIcon;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;

 protected:
  // The owned hero of the slot, or none.
  std::shared_ptr<cCharacterData> OwnedHero() const;
  void WriteLevel();

  std::shared_ptr<cCharacterBaseSetupParams> _data;
};

// The card's button; a press that moves the pointer marks a drag, so the
// release that ends it is not a tap.
class UIButton_PlayerCharacter : public Arvelin::UIButton {
  VORN_ENGINE_TYPE(UIButton_PlayerCharacter, Arvelin::UIButton)

 public:
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  bool IsDragging() const { return _isDragging; }
  void SetIsDragging(bool value) { _isDragging = value; }

  int64_t CharacterIndex = 0;

 private:
  bool _isDragging = false;
};

class UISlot_PlayerCharacter : public UISlot_CharacterBase {
  VORN_ENGINE_TYPE(UISlot_PlayerCharacter, UISlot_CharacterBase)

 public:
  using ReactiveSelect = rx::ReactiveProperty<int64_t>;

  class cPlayerChracterSetupParams : public cCharacterBaseSetupParams {
   public:
    std::shared_ptr<cCharacterSlotSyncData> characterSlotSyncData;
    // Owned by the list: a cell only subscribes to it.
    std::shared_ptr<ReactiveSelect> _reactiveSelect;
    std::function<void()> onShow;
    bool isClickable = false;
    // Drops what the record holds; the selection value stays with its list.
    void Clear();
  };

  static void DeclareFields(engine::WidgetFields<UISlot_PlayerCharacter>& f);
  // The card's animator: states "Normal", "Disabled", "Pressed", "Selected"
  // and the bool "IgnoreTrigger".
  static constexpr const char* kAnimatorKey = "UISlot_PlayerCharacter/ani";

  // [0] a cPlayerChracterSetupParams.
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  engine::Routine LoadBackgroundImageAsync() override;
  void SetLevel() override;
  virtual bool IsClickable() const { return IsOwnedCharacter(); }

  void SetRegistried(bool on);
  void SetArrow(bool on);
  void SetArrowAction(std::function<void(int32_t)> action);
  void SetDetailIcon(bool show);
  void SetButtonSelect();
  void EmitClickEvent();
  void OnClickCharSlot();
  void UpdateLockIconInfo(bool isCheckChar);

  bool ShowLevel() const;
  void SetShowLevel(bool value);
  bool ShowDetailIcon() const;
  void SetShowDetailIcon(bool value);
  bool IsRegistried() const;
  void SetIsRegistried(bool value);
  std::function<void(UISlot_PlayerCharacter*, int64_t, const std::string&)> ActClick() const;
  std::function<void(int32_t)> ActArrow() const;
  UIButton_PlayerCharacter* BtnClick() const { return _btnClick.Get(); }
  bool IsSetupReady() const { return _isSetupReady; }
  void SetIsSetupReady(bool value) { _isSetupReady = value; }
  const std::shared_ptr<cCharacterSlotSyncData>& PlayerCharacterSlotSyncData() const {
    return _playerCharacterSlotSyncData;
  }
  int32_t SlotNumber() const { return _slotNumber; }
  bool IsSelectShown() const;

  engine::Ref<UIButton_PlayerCharacter> _btnClick;
  engine::Ref<Arvelin::UIButton> _btnMagnifier;
  engine::Ref<Arvelin::UIImage> _imgSelect;
  engine::Ref<Arvelin::UIImage> _imgDetail;
  engine::Ref<Arvelin::UIButton> _btnArrow;
  engine::Ref<engine::Animator> _aniButton;
  engine::Ref<Arvelin::UIImage> _imgNewIcon;
  engine::Ref<Arvelin::UIImage> _imgShadow;
  engine::Ref<engine::RectTransform> _objIconLock;
  engine::Ref<engine::RectTransform> _objSelect;
  bool _disableBarrackSlotClick = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTap();
  void OnTapMagnifier();
  void LoadImageSlot();
  void InitVisual();
  void PlayState(const char* state);
  void ShowSelect(int64_t selected);

  int64_t _slotCharIndex = 0;
  int32_t _slotNumber = 0;
  bool _isSetupReady = false;
  std::shared_ptr<cCharacterSlotSyncData> _playerCharacterSlotSyncData;
  std::function<void()> _onShow;
  std::shared_ptr<cPlayerChracterSetupParams> _playerCharParams;
  rx::Disposable _selectDisposable;
  // Sprites of an earlier set-up that arrive late are dropped.
  uint64_t _generation = 0;
};

void RegisterPlayerCharacterSlotTemplates();

}  // namespace VORN
