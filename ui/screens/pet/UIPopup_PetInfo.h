#pragma once
// One pet's portrait, name and skill texts; the fixation cards open it with
// the pet index.
#include <array>
#include <cstdint>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UISlot_SkillIcon;

class UIPopup_PetInfo : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PetInfo, Arvelin::UIPopup)
 public:
  static constexpr size_t kSkillIcons = 4;
  static void DeclareFields(engine::WidgetFields<UIPopup_PetInfo>& f);
  // [pet index].
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIImage> _imgPortrait;
  engine::Ref<Arvelin::UITextTMP> _txtPetName;
  engine::Ref<Arvelin::UITextTMP> _txtPetOption;
  std::array<engine::Ref<UISlot_SkillIcon>, kSkillIcons> _slotSkillIcons;

 protected:
  void Awake() override;

 private:
  engine::RoutineHandle _loadPortrait;
};

void RegisterPetInfoTemplates();

}  // namespace VORN
