#pragma once
// The hero screens' small widgets, shared by the status tab and the start
// screen's character information popup: a stance toggle, a skill icon that
// reports press and release, the main stats of a hero in a stance, one stat
// line built from the tables and one name and value row.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cCharacterData;

// A stance toggle with its icon and name; switching it on calls the
// selection action with the stance.
class UISlot_CharacterInfoStance : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CharacterInfoStance, Arvelin::UISlot)

 public:
  using OnSelect = std::function<void(int64_t)>;
  static void DeclareFields(engine::WidgetFields<UISlot_CharacterInfoStance>& f);
  // [stance index (64-bit), selection action].
  void Setup(const engine::AnyArgs& args_) override;
  bool isOn() const { return _toggle && _toggle->isOn(); }
  // With the action when the value changes to on.
  void SetIsOn(bool on);
  // Without calling the action.
  void SetIsOnWithoutNotify(bool on);
  int64_t StanceIndex() const { return _stanceIndex; }

  engine::Ref<Arvelin::UIToggle> _toggle;
  engine::Ref<Arvelin::UIImage> _imgStanceIcon;
  engine::Ref<Arvelin::UITextTMP> _txtStanceName;

 protected:
  void Awake() override;

 private:
  int64_t _stanceIndex = 0;
  OnSelect _onSelect;
  uint64_t _iconGeneration = 0;
};

struct cSkillSlotSetupArgs {
  int32_t skillSlotIndex = 0;
  int64_t skillIndex = 0;
  int32_t level = 0;
  std::function<void()> onSlotPressed;
  std::function<void()> onSlotReleased;
};

// A skill icon: pointer down calls the press action, pointer up the release action.
class UISlot_CharacterInfoSkill : public Arvelin::UISlot,
                                  public engine::IPointerDownHandler,
                                  public engine::IPointerUpHandler {
  VORN_ENGINE_TYPE(UISlot_CharacterInfoSkill, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CharacterInfoSkill>& f);
  // [cSkillSlotSetupArgs (shared)].
  void Setup(const engine::AnyArgs& args_) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  const cSkillSlotSetupArgs& args() const { return _args; }

  engine::Ref<Arvelin::UIImage> _imgSkillIcon;

 protected:
  // The owner's closures go with the slot.
  void OnDestroy() override;

 private:
  cSkillSlotSetupArgs _args;
  uint64_t _iconGeneration = 0;
};

struct cStanceSlotSetupArgs {
  int64_t stanceIndex = 0;
  std::function<void()> onSlotPressed;
  std::function<void()> onSlotReleased;
};

// A stance icon with the skill icon's press and release behaviour.
class UISlot_StanceInfoTooltip : public Arvelin::UISlot,
                                 public engine::IPointerDownHandler,
                                 public engine::IPointerUpHandler {
  VORN_ENGINE_TYPE(UISlot_StanceInfoTooltip, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_StanceInfoTooltip>& f);
  // [cStanceSlotSetupArgs (shared)].
  void Setup(const engine::AnyArgs& args_) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  const cStanceSlotSetupArgs& args() const { return _args; }

  engine::Ref<Arvelin::UIImage> _imgStanceIcon;

 protected:
  void OnDestroy() override;

 private:
  cStanceSlotSetupArgs _args;
  uint64_t _iconGeneration = 0;
};

// Attack, defence, maximum HP and SP of a hero in a stance, as whole numbers
// (truncated toward zero). A hero without stance data leaves the texts.
class UIEntry_CharacterStatusInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterStatusInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterStatusInfo>& f);
  // [hero (shared cCharacterData), stance index (64-bit)]; anything else as
  // the first argument leaves the block as it is.
  void Setup(const engine::AnyArgs& args_) override;
  void SetupCharStatus(const std::shared_ptr<cCharacterData>& hero, int64_t stanceIndex);

  engine::Ref<Arvelin::UITextTMP> _txtStatusATK;
  engine::Ref<Arvelin::UITextTMP> _txtStatusDEF;
  engine::Ref<Arvelin::UITextTMP> _txtStatusMAXHP;
  engine::Ref<Arvelin::UITextTMP> _txtStatusMAXSP;
};

// One main stat of a hero in a stance: base, level bonus and the stance's
// passive, shown as the range the passive can give ("a~b", one value when
// both ends agree).
class UISlot_Status : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_Status, Arvelin::UISlot)

 public:
  enum class StatusTyp : int32_t { None = 0, Attack = 1, Defence = 2, MaxHP = 3, MaxSP = 4 };
  struct cStatusSlotSetupArgs {
    std::shared_ptr<cCharacterData> characterData;
    int64_t stanceIndex = 0;
  };
  static void DeclareFields(engine::WidgetFields<UISlot_Status>& f);
  // [cStatusSlotSetupArgs (shared)].
  void Setup(const engine::AnyArgs& args_) override;
  // "ATK_IN", "DEF_IN", "MHP_IN", "MSP_IN"; empty for None.
  static std::string GetSkillAbilityTypeString(StatusTyp type);

  StatusTyp _statusTyp = StatusTyp::None;
  engine::Ref<Arvelin::UITextTMP> _txtStatusName;
  engine::Ref<Arvelin::UITextTMP> _txtStatusValue;

 private:
  std::shared_ptr<cStatusSlotSetupArgs> _setupArgs;
};

// A name and value row of the stat breakdown.
class UIEntry_StatueDetailinfoItem : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_StatueDetailinfoItem, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_StatueDetailinfoItem>& f);
  // [name (text), value (text)]; a missing or other argument leaves its label empty.
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UITextTMP> _txtName;
  engine::Ref<Arvelin::UITextTMP> _txtValue;
};

}  // namespace VORN
