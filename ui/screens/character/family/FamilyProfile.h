#pragma once
// The family's profile picture (one owned hero's face, kept on the device
// per family) with the popup that picks it, and the popup that names the
// family's four representative heroes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/ReactiveProperty.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
class GameObject;
class TemplateContext;
}  // namespace engine

namespace VORN {

class cCharacterData;
class UILoopVerticalScrollRect;
class UICharaterList_Vertical;
class UISlot_CharacterItem;

class UIEntry_UserProfile : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_UserProfile, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_UserProfile>& f);
  // [hero index (int64)]; 0 or less keeps the picture.
  void Setup(const engine::AnyArgs& args_) override;
  void OnClick(int64_t characterIndex);
  // Stores the choice for this family, then shows it.
  void OnSelected(int64_t characterIndex);
  int64_t characterIndex() const { return _characterIndex; }

  engine::Ref<Arvelin::UIImage> _imgFrame;
  engine::Ref<Arvelin::UIImage> _imgCharacterIcon;
  engine::Ref<Arvelin::UIImage> _imgBackground;
  engine::Ref<Arvelin::UIButton> _btnSelect;

 protected:
  void Awake() override;

 private:
  int64_t _characterIndex = 0;
  engine::RoutineHandle _load;
};

// A cell that shows one hero's face and reports taps with its index.
class UISlot_ProfileBase : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ProfileBase, Arvelin::UISlot)

 public:
  // [hero index (int64)].
  void Setup(const engine::AnyArgs& args_) override;
  virtual void OnClick(int64_t characterIndex) = 0;

  engine::Ref<Arvelin::UIImage> _imgCharacterIcon;
  engine::Ref<Arvelin::UIImage> _imgBackground;
  engine::Ref<Arvelin::UIButton> _btnSelect;

 protected:
  UISlot_ProfileBase() = default;
  void Awake() override;
  int64_t _characterIndex = 0;

 private:
  engine::RoutineHandle _load;
};

using ProfileSelection = rx::ReactiveProperty<std::shared_ptr<cCharacterData>>;

// A row of the profile popup: the hero, the popup's one selection, the tap.
class UISlot_ProfileFace : public UISlot_ProfileBase {
  VORN_ENGINE_TYPE(UISlot_ProfileFace, UISlot_ProfileBase)

 public:
  using OnSelect = std::function<void(std::shared_ptr<cCharacterData>)>;
  static void DeclareFields(engine::WidgetFields<UISlot_ProfileFace>& f);
  // [hero, shared ProfileSelection, OnSelect].
  void Setup(const engine::AnyArgs& args_) override;
  void OnClick(int64_t characterIndex) override;
  void OnDestroy() override;

  engine::Ref<engine::GameObject> _selectFrame;

 private:
  std::shared_ptr<cCharacterData> _hero;
  std::shared_ptr<ProfileSelection> _selection;
  OnSelect _onSelect;
  rx::Disposable _watch;
};

class UIPopup_ProfileFace : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ProfileFace, Arvelin::UIPopup)

 public:
  using OnChanged = std::function<void(int64_t)>;
  static void DeclareFields(engine::WidgetFields<UIPopup_ProfileFace>& f);
  // [current hero index (int64), OnChanged or none].
  void Open(engine::AnyArgs args_) override;
  void OnClick_Selected(std::shared_ptr<cCharacterData> hero);
  int64_t _newCharacterIndex() const;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _characterList;
  engine::Ref<UILoopVerticalScrollRect> _srFrameList;
  engine::Ref<Arvelin::UIButton> _btnOk;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  std::shared_ptr<ProfileSelection> _selectedCharData = std::make_shared<ProfileSelection>();

 protected:
  void Awake() override;

 private:
  OnChanged _onProfileImageChanged;
};

// One of the four representative places.
class UISlot_RepresentativeCharacter : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_RepresentativeCharacter, Arvelin::UISlot)

 public:
  using OnRegistry = std::function<void(int32_t)>;
  static void DeclareFields(engine::WidgetFields<UISlot_RepresentativeCharacter>& f);
  static void DeclareParts(engine::TemplateParts<UISlot_RepresentativeCharacter>& p);
  // [place (int32), hero index (int64), OnRegistry or none].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateIcon(int64_t characterIndex);
  void OnClick_Registry();
  void OnClick_Icon(std::shared_ptr<cCharacterData> hero);

  engine::Ref<Arvelin::UIButton> _btnRegistry;
  engine::Ref<UISlot_CharacterItem> _icon;
  std::shared_ptr<cCharacterData> _data;
  int32_t SlotIndex = 0;

 protected:
  void Awake() override;

 private:
  OnRegistry _onClickRegistry;
};

class UIPopup_Representative : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Representative, Arvelin::UIPopup)

 public:
  static constexpr int32_t MAX_EXHIB_CHAR_COUNT = 4;
  using Indices = std::array<int64_t, MAX_EXHIB_CHAR_COUNT>;
  struct cRepresentativePopupSetupArgs {
    std::vector<int64_t> initCharIndices;
    std::function<void(Indices)> onRepresentativeChanged;
  };
  static void DeclareFields(engine::WidgetFields<UIPopup_Representative>& f);
  static void DeclareParts(engine::TemplateParts<UIPopup_Representative>& p);
  // [shared cRepresentativePopupSetupArgs]; with no argument nothing happens.
  void Open(engine::AnyArgs args_) override;
  void OnClick_Registry(int32_t place);
  void SendPkt_NtfyPepresentativeCharUpdate(const Indices& indices);
  const Indices& selectedIndices() const { return _selectedIndices; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UICharaterList_Vertical> _characterList;
  engine::Ref<Arvelin::UIButton> _btnOk;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  std::array<engine::Ref<UISlot_RepresentativeCharacter>, MAX_EXHIB_CHAR_COUNT> _slotRepresentativeChars;

 protected:
  void Awake() override;

 private:
  std::function<void(Indices)> _onRepresentativeChanged;
  Indices _selectedIndices{};
};

UIEntry_UserProfile* BuildUserProfileAt(engine::TemplateContext& t, const std::string& path);
void RegisterFamilyProfileTemplates();

}  // namespace VORN
