#pragma once
// A compact view of a hero's two stances with their skill buttons, and a
// switcher that shows the stance panel or the detail of the skill tapped
// last.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class cCharacterData;
class cSkillData;
class UIEntry_Switcher;

class UISlot_SkillButton : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_SkillButton, Arvelin::UISlot)

 public:
  struct cSkillButtonSlotSetupArgs {
    std::shared_ptr<cSkillData> skillData;
    std::function<void(std::shared_ptr<cSkillData>)> onClickSkill;
  };
  static void DeclareFields(engine::WidgetFields<UISlot_SkillButton>& f);

  // [cSkillButtonSlotSetupArgs].
  void Setup(const engine::AnyArgs& args_) override;
  Arvelin::UIButton* BtnSkill() const { return _btnSkill.Get(); }

  engine::Ref<Arvelin::UIImage> _imgSkillIcon;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<Arvelin::UIButton> _btnSkill;
  std::function<void(std::shared_ptr<cSkillData>)> _onClickSkill;
  cSkillButtonSlotSetupArgs _setupArgs;
  UIManagerSprites::Request _iconLoad;
};

class UIEntry_CharacterSkillInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterSkillInfo, Arvelin::UIEntry)

 public:
  static constexpr int STANCE_PANEL_INDEX = 0;
  static constexpr int SKILL_PANEL_INDEX = 1;
  static constexpr int MAX_SKILL_COUNT = 4;
  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterSkillInfo>& f);

  // [hero (cCharacterData) or none, character table index (int64)].
  void Setup(const engine::AnyArgs& args_) override;
  int64_t curSelectSkillIndex() const { return _curSelectSkillIndex; }

  engine::Ref<UIEntry_Switcher> _entrySwicher;
  engine::Ref<Arvelin::UIImage> _imgStanceIcon01;
  std::array<engine::Ref<UISlot_SkillButton>, MAX_SKILL_COUNT> _skillSlots01;
  engine::Ref<Arvelin::UIImage> _imgStanceIcon02;
  std::array<engine::Ref<UISlot_SkillButton>, MAX_SKILL_COUNT> _skillSlots02;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetColumns(bool withIcons);
  void SetSlot(UISlot_SkillButton* slot, int64_t skillIndex);
  void ShowSkillPanel(const std::shared_ptr<cSkillData>& skill);

  int64_t _curSelectSkillIndex = 0;
  std::shared_ptr<cCharacterData> _charInfo;
  int64_t _charIndex = 0;
  rx::Disposable _skillUpdate;
};

// The slot's default template and the view's, with its switcher's stance
// and skill panels and four buttons per stance.
void RegisterCharacterSkillInfoTemplates();

}  // namespace VORN
