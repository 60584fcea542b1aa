#pragma once
// The cell that shows one hero in hero lists, team and deck editors: face,
// tier background, job icon, level, a not-owned shade, an in-team mark and a
// selection frame that follows a selection holder shared by the whole list.
// The picker variant adds a pick type: a lock mark on heroes the player does
// not own, and shades for heroes the picker's rule leaves out.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "messages/common/Enums_generated.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cCharacterData;

class UISlot_CharacterIcon : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CharacterIcon, Arvelin::UISlot)

 public:
  using Selection = rx::ReactiveProperty<std::shared_ptr<cCharacterData>>;
  using OnClick = std::function<void(std::shared_ptr<cCharacterData>)>;

  static void DeclareFields(engine::WidgetFields<UISlot_CharacterIcon>& f);

  // [hero or none, selection holder (shared Selection), tap callback].
  void Setup(const engine::AnyArgs& args_) override;
  void Show() override;
  virtual void OnClick_Selected();

  void SetSelected(bool on);
  void SetRegistried();
  void SetLevel();
  void SetSubScribe();
  void StopSubScribe();
  void InitData() { _data = nullptr; }
  void GetAction(OnClick onClick) { _onClick = std::move(onClick); }

  Arvelin::UIImage* ImgShadow() const { return _imgShadow.Get(); }
  uint64_t Uid() const;
  int64_t Index() const;
  int64_t CharTableIdx() const { return Index(); }
  const std::shared_ptr<cCharacterData>& CharData() const { return _data; }
  Arvelin::UIButton* BtnSelected() const { return _btnSelected.Get(); }
  bool IsSelectedShown() const;

  engine::Ref<Arvelin::UIImage> _imgCharacter;
  engine::Ref<Arvelin::UIImage> _imgBackground;
  engine::Ref<Arvelin::UIImage> _imgJobIcon;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<Arvelin::UIImage> _imgRegistried;
  engine::Ref<Arvelin::UIImage> _imgNewIcon;
  engine::Ref<Arvelin::UIImage> _imgShadow;
  engine::Ref<engine::RectTransform> _goSelected;
  engine::Ref<Arvelin::UIButton> _btnSelected;

 protected:
  void Awake() override;
  void OnDisable() override;

  OnClick _onClick;
  std::shared_ptr<cCharacterData> _data;
  std::shared_ptr<Selection> _selectedCharData;

 private:
  void ApplySelection(const std::shared_ptr<cCharacterData>& selected);

  engine::RoutineHandle _faceLoad;
  // Sprites of an earlier set-up that arrive late are dropped.
  uint64_t _generation = 0;
  rx::Disposable _DisposableSelected;
  bool _isWatching = false;
};

class UISlot_CharacterItem : public UISlot_CharacterIcon {
  VORN_ENGINE_TYPE(UISlot_CharacterItem, UISlot_CharacterIcon)

 public:
  enum class TYPE : int32_t { Normal = 0, Daily = 1, Equip = 2, Have = 3, HaveSelect = 4, GuildBattle = 5, ScoutCharacter = 6 };
  using TypeHolder = rx::ReactiveProperty<TYPE>;

  static void DeclareFields(engine::WidgetFields<UISlot_CharacterItem>& f);

  // The three of the icon, then [3] the pick type holder (shared TypeHolder)
  // and [4] the rule's extra: the daily list of character indices
  // (std::vector<int64_t>) or the deck being edited (eNetDeckContentType).
  void Setup(const engine::AnyArgs& args_) override;
  void OnClick_Selected() override;
  void SetIconLock(bool on);
  bool IsIconLockShown() const;

  std::shared_ptr<TypeHolder> Type;
  engine::Ref<engine::RectTransform> _objIconLock;
  engine::Vector2 _dragStartPosition{};

 protected:
  void OnDisable() override;

 private:
  void SetShadow(bool shown);

  rx::Disposable _DisposableIconLock;
};

// The slots' default templates (one child per field).
void RegisterCharacterIconTemplates();

}  // namespace VORN
