#pragma once
// The status tab of the hero panel: job, name, hero type, level and tier, the
// main stats for the chosen stance, the stance choice with that stance's
// skills, and the level-up and promotion buttons, of which the one the hero
// can use now is the live one. A hero the family does not own is shown
// read-only.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "runtime/Dictionary.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"

namespace engine {
template <class T>
class WidgetFields;
class Animator;
class RectTransform;
class TemplateContext;
}  // namespace engine

namespace VORN {

class cCharacterData;
class UIEntry_CharacterStatusInfo;
class UISlot_CharacterInfoStance;
class UISlot_SkillIcon;
class UISlot_Status;

class UIEntry_CharacterStatus : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterStatus, Arvelin::UIEntry)

 public:
  using StatGroups = runtime::Dictionary<eCharacterStatGroupType, runtime::Dictionary<eCharacterStatType, float>>;
  static constexpr int kSkillIcons = 5;
  static constexpr int kStatusLines = 4;

  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterStatus>& f);

  UIEntry_CharacterStatus();
  ~UIEntry_CharacterStatus() override;

  // [hero (cCharacterData)].
  void Setup(const engine::AnyArgs& args_) override;
  void SetUI();
  void OnStanceSelected(int64_t stanceIndex);
  void CharacterGrowthButton(bool active);
  void UpdateCharacterGrowthBtn(int32_t level, int64_t exp);
  bool OpenUI_CharacterLevelUP();
  bool OpenUI_CharacterPromotion();
  void OnClickBtn_Detail();

  // The family's stats, which have no battle-power record.
  static bool IsFamilyStat(eCharacterStatType type);
  // Every stat in the group its battle-power record names; without a record
  // a family stat goes to ETC and any other is dropped. `groupOf` answers the
  // record's group, none without one.
  template <class GroupOf>
  static StatGroups GroupDetail(const runtime::Dictionary<eCharacterStatType, float>& stats, GroupOf groupOf);

  Arvelin::UIButton* BtnLevelUp() const { return _btnCharLevelUp.Get(); }
  Arvelin::UIButton* BtnPromotion() const { return _btnCharPromotion.Get(); }
  int32_t CurrentCharacterLevel() const;
  int64_t CurrentCharacterExp() const;
  int64_t currentStanceIndex() const { return _currentStanceIndex; }
  // The live growth button (the other looks disabled).
  bool isPromotionLive() const { return _isPromotionLive; }
  bool isGrowthActive() const { return _isGrowthActive; }

  engine::Ref<Arvelin::UIImage> _imgJobIcon;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<Arvelin::UITextTMP> _txtUserName;
  engine::Ref<Arvelin::UITextTMP> _txtCharacterType;
  engine::Ref<UIEntry_CharacterStatusInfo> _entryCharacterStatus;
  std::array<engine::Ref<UISlot_CharacterInfoStance>, 2> _slotStancies;
  std::array<engine::Ref<UISlot_SkillIcon>, kSkillIcons> _slotSkills;
  // The stance's stat lines (attack, defence, maximum HP and SP): what the
  // level and the stance's passive give, as a range where the passive rolls.
  std::array<engine::Ref<UISlot_Status>, kStatusLines> _slotStatus;
  engine::Ref<engine::RectTransform> _layout;
  engine::Ref<Arvelin::UIButton> _btnDetail;
  engine::Ref<Arvelin::UIButton> _btnCharLevelUp;
  engine::Ref<Arvelin::UIButton> _btnCharPromotion;
  engine::Ref<engine::Animator> _animCharacterLevelUpBtn;
  engine::Ref<engine::Animator> _animCharacterPromotionBtn;
  engine::Ref<Arvelin::UIImage> _imgCharLevelUp;
  engine::Ref<Arvelin::UITextTMP> _txtCharLevelUp;
  engine::Ref<Arvelin::UITextTMP> _txtPromotion;
  engine::Ref<Arvelin::UIImage> _imgCharPromotion;
  engine::Ref<Arvelin::UITextTMP> _txtCharPromotion;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void SetButtonFace(Arvelin::UIButton* button, engine::Animator* anim, Arvelin::UIImage* image,
                     Arvelin::UITextTMP* label, bool live);

  std::shared_ptr<cCharacterData> _charInfo;
  int64_t _currentStanceIndex = 0;
  bool _isPromotionLive = false;
  bool _isGrowthActive = false;
  std::vector<rx::Disposable> _subscriptions;
};

template <class GroupOf>
UIEntry_CharacterStatus::StatGroups UIEntry_CharacterStatus::GroupDetail(
    const runtime::Dictionary<eCharacterStatType, float>& stats, GroupOf groupOf) {
  StatGroups out;
  for (auto g : {eCharacterStatGroupType::ATK, eCharacterStatGroupType::DEF, eCharacterStatGroupType::ETC,
                 eCharacterStatGroupType::Max})
    out.Add(g, runtime::Dictionary<eCharacterStatType, float>{});
  for (const auto& [type, value] : stats) {
    std::optional<eCharacterStatGroupType> group = groupOf(type);
    if (!group && IsFamilyStat(type)) group = eCharacterStatGroupType::ETC;
    if (!group) continue;
    if (!out.ContainsKey(*group)) out.Add(*group, runtime::Dictionary<eCharacterStatType, float>{});
    out.At(*group).Set(type, value);
  }
  return out;
}

// The tab at `path` of a template, with its stance slots and skill icons.
UIEntry_CharacterStatus* BuildCharacterStatusAt(engine::TemplateContext& t, const std::string& path);

}  // namespace VORN
