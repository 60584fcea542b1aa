#pragma once
// The costume screens' hero summaries: the base stats of a level record with
// both stances' skills as buttons and a skill tooltip, and the information
// card with illustration, description, novice stats and, per stance, the
// passive abilities and skill icons. Neither sends anything.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UITabSet.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
}  // namespace engine

namespace VORN {

class UIEntry_SkillInfoBase;
class UISlot_SkillButton;

// The dress room shows it for the hero on its stage.
class UIEntry_CostumeAbilityInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CostumeAbilityInfo, Arvelin::UIEntry)

 public:
  static constexpr int kStanceSlots = 2;
  // The buttons of each stance slot, as the template builds them.
  static constexpr int kSkillButtons = 4;
  struct cCharSkillInfo {
    int64_t stanceIndex = 0;
    std::vector<int64_t> skillIndexs;
    engine::Ref<Arvelin::UIImage> stanceIcon;
    std::vector<engine::Ref<UISlot_SkillButton>> skillButtons;
  };
  static void DeclareFields(engine::WidgetFields<UIEntry_CostumeAbilityInfo>& f);
  static void DeclareParts(engine::TemplateParts<UIEntry_CostumeAbilityInfo>& p);

  // [level record, hero record] (table records, shared).
  void Setup(const engine::AnyArgs& args_) override;
  void SetupCharAbility(const std::shared_ptr<tbl::cCharacterLevelTable_Record>& level);
  void SetupCharSkillData(const std::shared_ptr<tbl::cCharacterBasicTable_Record>& hero);
  void DisableStanceInfo(int32_t stanceOrder, const std::vector<engine::Ref<UISlot_SkillButton>>& skillBtn);
  void Hide() override;
  UIEntry_SkillInfoBase* SkillToolTip() const { return _skillToolTip.Get(); }
  const std::array<cCharSkillInfo, kStanceSlots>& charSkillInfo() const { return _charSkillInfo; }

  engine::Ref<Arvelin::UITextTMP> _atkStr;
  engine::Ref<Arvelin::UITextTMP> _charAtk;
  engine::Ref<Arvelin::UITextTMP> _charDef;
  engine::Ref<Arvelin::UITextTMP> _charMaxHP;
  engine::Ref<Arvelin::UITextTMP> _charMaxSP;
  std::array<engine::Ref<Arvelin::UIImage>, kStanceSlots> _skillStanceArr;
  std::vector<engine::Ref<UISlot_SkillButton>> _skillA;
  std::vector<engine::Ref<UISlot_SkillButton>> _skillB;
  engine::Ref<UIEntry_SkillInfoBase> _skillToolTip;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void BuildSkillInfo();

  std::array<cCharSkillInfo, kStanceSlots> _charSkillInfo;
  std::array<uint64_t, kStanceSlots> _iconGeneration{};
};

// The dress room shows it over its stage for a costume card's hero.
class UIEntry_CostumeInfoPopup : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CostumeInfoPopup, Arvelin::UIEntry)

 public:
  static constexpr int kStanceSlots = 2;
  static constexpr int kSkillIcons = 4;
  static void DeclareFields(engine::WidgetFields<UIEntry_CostumeInfoPopup>& f);

  // [character index (64-bit)].
  void Setup(const engine::AnyArgs& args_) override;
  void SetupIllustInfo(int64_t charIdx);
  void SetupCharInfo(int64_t charIdx);
  // The hero form: which stance toggles show, with their icons and names.
  void SetupStanceInfo(int64_t charIdx);
  // The stance form: slot `stanceNum`'s passive lines and skill icons.
  void SetupStanceInfo(int32_t stanceNum);
  int64_t charIdx() const { return _charIdx; }

  std::vector<engine::Ref<Arvelin::UIImage>> _stanceIconArr;
  std::vector<engine::Ref<Arvelin::UITextTMP>> _stanceNameArr;
  engine::Ref<Arvelin::UIButton> _closeBtn;
  engine::Ref<Arvelin::UIImage> _illust;
  engine::Ref<Arvelin::UITextTMP> _illustName;
  engine::Ref<Arvelin::UIImage> _illustJob;
  engine::Ref<Arvelin::UITextTMP> _description;
  engine::Ref<Arvelin::UITextTMP> _atkValue;
  engine::Ref<Arvelin::UITextTMP> _defValue;
  engine::Ref<Arvelin::UITextTMP> _maxHPValue;
  engine::Ref<Arvelin::UITextTMP> _maxSPValue;
  std::vector<engine::Ref<Arvelin::UIToggle>> _stanceArr;
  engine::Ref<UITabSet> _stanceTabs;
  engine::Ref<Arvelin::UITextTMP> _stanceInfo;
  std::vector<engine::Ref<Arvelin::UIImage>> _skillIconArr;

 protected:
  void Awake() override;

 private:
  int64_t _charIdx = 0;
  // A later setup's loads win over an earlier one's.
  uint64_t _generation = 0;
};

// Both entries' default templates, with the tooltip, the stance slots and
// their buttons, toggles and icons.
void RegisterCostumeInfoTemplates();

}  // namespace VORN
