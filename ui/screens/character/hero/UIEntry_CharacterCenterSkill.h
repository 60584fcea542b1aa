#pragma once
// The centre of the hero panel's skill tab: the hero's two stances and, for
// each, a row of four skill icons. It follows the hero's skill and stance
// changes while it lives.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIControl.h"
#include "ui/framework/UISkillSlots.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}  // namespace engine

namespace VORN {

class cCharacterData;
class cSkillData;

class UIEntry_CharacterCenterSkill : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterCenterSkill, Arvelin::UIEntry)

 public:
  static constexpr size_t MAX_STANCE_COUNT = 2;
  static constexpr size_t MAX_SKILL_COUNT = 4;
  using OnClickStance = UISlot_StanceIcon::OnClick;
  using OnClickSkill = UISlot_SkillIcon::OnClick;

  // [hero, stance tap callback, skill tap callback]; missing callbacks are none.
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateInfo();
  // Row 0 is the first stance's, any other the second's.
  void SetSkillInfo(int32_t row, const std::vector<std::shared_ptr<cSkillData>>* skills, bool isStanceLock);
  // The button of the first row's skill icon at `position`.
  Arvelin::UIButton* GetSkillSlotBtn(size_t position) const;
  UISlot_StanceIcon* stanceIcon2() const { return _stanceIcon[1].Get(); }
  const std::shared_ptr<cCharacterData>& hero() const { return _charInfo; }

  std::array<engine::Ref<UISlot_StanceIcon>, MAX_STANCE_COUNT> _stanceIcon;
  std::array<engine::Ref<UISlot_SkillIcon>, MAX_SKILL_COUNT> _skillSlots01;
  std::array<engine::Ref<UISlot_SkillIcon>, MAX_SKILL_COUNT> _skillSlots02;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<cCharacterData> _charInfo;
  OnClickSkill _onClickSkill;
  OnClickStance _onClickStance;
};

// The centre at `path` under a template's root, its icons with their parts.
UIEntry_CharacterCenterSkill* BuildCharacterCenterSkillAt(engine::TemplateContext& t, const std::string& path);

}  // namespace VORN
