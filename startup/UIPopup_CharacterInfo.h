#pragma once
// The hero description popup, owned or not: portrait, job icon, name and
// description, level-1 status, the hero's stances and, for the chosen one,
// its description, basic-attack and passive lines and up to four skills with
// a press-and-hold skill panel. Openers pass the character table index.
// While it is open the barrack hall ignores taps on heroes.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "ui/screens/character/growth/CharacterInfoWidgets.h"
#include "ui/framework/UIEntry_SkillInfoBase.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_CharacterInfo : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CharacterInfo, Arvelin::UIPopup)

 public:
  static constexpr size_t kSkillSlotCount = 4;

  static void DeclareFields(engine::WidgetFields<UIPopup_CharacterInfo>& f);
  // [character table index (64-bit)].
  void Open(engine::AnyArgs args_) override;
  void Hide() override;
  void OnStanceChanged(int64_t stanceIndex);
  void SetupSkillSlot(size_t slot, int64_t skillIndex, int32_t level);
  void OpenSkillInfo(size_t slot, int64_t skillIndex, int32_t level);
  void CloseSkillInfo();

  std::string _stanceDescBuilder;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIImage> _imgPortrait;
  engine::Ref<Arvelin::UIImage> _imgJobIcon;
  engine::Ref<Arvelin::UITextTMP> _txtCharacterName;
  engine::Ref<Arvelin::UITextTMP> _txtCharacterDesc;
  engine::Ref<UIEntry_CharacterStatusInfo> _entryCharacterStatus;
  std::array<engine::Ref<UISlot_CharacterInfoStance>, 2> _slotStance;
  engine::Ref<Arvelin::UITextTMP> _txtStanceDesc;
  engine::Ref<Arvelin::UITextTMP> _txtStanceOption;
  std::array<engine::Ref<UISlot_CharacterInfoSkill>, kSkillSlotCount> _slotSkill;
  engine::Ref<UIEntry_SkillInfoBase> _entrySkillToolTip;
  engine::Ref<Arvelin::UIScrollRect> _stanceDesscroll;
  int64_t _characterIndex = 0;
  int64_t _stanceIndex = 0;

 protected:
  void Awake() override;
  engine::Routine Start() override;

 private:
  void HideStanceContent();
};

// The popup's template and its widgets'.
void RegisterCharacterInfoTemplates();

}  // namespace VORN
