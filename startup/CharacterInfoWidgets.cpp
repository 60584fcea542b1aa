/*
 * Fills the small hero-info widgets: a stance toggle, a skill icon, a stance tooltip icon and a
 * block of four stat texts. Setup unpacks the arguments, and in the three icon widgets it also
 * starts an icon load that may finish after the widget has been reused or destroyed. For that
 * reason each load callback holds a weak reference and a generation number, and drops its sprite
 * if either no longer fits. User input is passed on to the callbacks handed over in Setup.
 */
#include "startup/CharacterInfoWidgets.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "runtime/Numbers.h"
#include "shell/Extensions.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/SkillStanceTexts.h"
#include "ui/framework/UIManagerSprites.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_CharacterInfoStance)
VORN_REGISTER_TYPE(UISlot_CharacterInfoSkill)
VORN_REGISTER_TYPE(UIEntry_CharacterStatusInfo)
VORN_REGISTER_TYPE(UISlot_StanceInfoTooltip)

void UISlot_CharacterInfoStance::DeclareFields(engine::WidgetFields<UISlot_CharacterInfoStance>& f) {
  f.Field("_toggle", &UISlot_CharacterInfoStance::_toggle);
  f.Field("_imgStanceIcon", &UISlot_CharacterInfoStance::_imgStanceIcon);
  f.Field("_txtStanceName", &UISlot_CharacterInfoStance::_txtStanceName);
}

void UISlot_CharacterInfoStance::Awake() {
  Arvelin::UISlot::Awake();
  // The listener keeps a Ref instead of this, so it can tell when the widget is gone.
  engine::Ref<UISlot_CharacterInfoStance> self(this);
  if (_toggle) _toggle->onValueChanged().AddListener([self](bool on) {
    // Only switching on is reported. When the choice moves from one slot to another, the slot
    // being switched off stays silent and a single select call results.
    if (!self || !on || !self->_onSelect) return;
    // The copy keeps the callback alive while it runs, even if it leads to a new Setup that
    // replaces _onSelect.
    auto select = self->_onSelect;
    select(self->_stanceIndex);
  });
}

void UISlot_CharacterInfoStance::SetIsOnWithoutNotify(bool on) {
  if (_toggle) _toggle->SetIsOnWithoutNotify(on);
}

void UISlot_CharacterInfoStance::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  // The arguments are read in a fixed order, stance index and then select callback, with 0 and an
  // empty callback as the defaults. Callers must pass them in that order.
  _stanceIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  _onSelect = Extensions::ParseParameter<OnSelect>(args_, index, {});
  if (auto stance = detail::Row(TableManager::stanceBasicTable(), _stanceIndex)) {
    SetTextOf(_txtStanceName, TableManager::GetLocalizeString(stance->STANCE_NAME_STRKEY));
  }
  engine::Ref<UISlot_CharacterInfoStance> self(this);
  // Each Setup takes a new number so that only its own icon is shown. If stance 3 loads as
  // generation 1 and the slot is then set to stance 5 as generation 2, a late icon for stance 3
  // finds 1 against 2 and is dropped.
  const uint64_t generation = ++_iconGeneration;
  UIManagerSprites::LoadStanceIcon(_stanceIndex, [self, generation](engine::Sprite* sprite) {
    if (!self || self->_iconGeneration != generation) return;
    if (Arvelin::UIImage* image = self->_imgStanceIcon.Get()) image->SetSprite(sprite);
  });
}

void UISlot_CharacterInfoSkill::DeclareFields(engine::WidgetFields<UISlot_CharacterInfoSkill>& f) {
  f.Field("_imgSkillIcon", &UISlot_CharacterInfoSkill::_imgSkillIcon);
}

void UISlot_CharacterInfoSkill::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cSkillSlotSetupArgs> args;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(args);
  // Without a usable argument the defaults are stored, so a reused slot does not keep the
  // callbacks of its previous skill.
  _args = args ? *args : cSkillSlotSetupArgs{};
  engine::Ref<UISlot_CharacterInfoSkill> self(this);
  // Raised before the load starts, so the comparison holds even if the callback runs at once.
  const uint64_t generation = ++_iconGeneration;
  UIManagerSprites::LoadSkillIcon(_args.skillIndex, [self, generation](engine::Sprite* sprite) {
    if (!self || self->_iconGeneration != generation) return;
    if (Arvelin::UIImage* image = self->_imgSkillIcon.Get()) image->SetSprite(sprite);
  });
}

void UISlot_CharacterInfoSkill::OnPointerDown(engine::PointerEventData&) {
  // Runs a copy, because the callback may set this slot up again and overwrite _args while it is
  // still running.
  if (auto pressed = _args.onSlotPressed) pressed();
}

void UISlot_CharacterInfoSkill::OnPointerUp(engine::PointerEventData&) {
  if (auto released = _args.onSlotReleased) released();
}

void UISlot_StanceInfoTooltip::DeclareFields(engine::WidgetFields<UISlot_StanceInfoTooltip>& f) {
  f.Field("_imgStanceIcon", &UISlot_StanceInfoTooltip::_imgStanceIcon);
}

void UISlot_StanceInfoTooltip::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cStanceSlotSetupArgs> args;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(args);
  // Replaces the whole set, so callbacks from an earlier stance cannot remain.
  _args = args ? *args : cStanceSlotSetupArgs{};
  engine::Ref<UISlot_StanceInfoTooltip> self(this);
  const uint64_t generation = ++_iconGeneration;
  UIManagerSprites::LoadStanceIcon(_args.stanceIndex, [self, generation](engine::Sprite* sprite) {
    // Checks that the widget is alive before reading its generation; the other order would touch a
    // destroyed object.
    if (!self || self->_iconGeneration != generation) return;
    if (Arvelin::UIImage* image = self->_imgStanceIcon.Get()) image->SetSprite(sprite);
  });
}

void UISlot_StanceInfoTooltip::OnPointerDown(engine::PointerEventData&) {
  if (auto pressed = _args.onSlotPressed) pressed();
}

void UISlot_StanceInfoTooltip::OnPointerUp(engine::PointerEventData&) {
  // A slot set up without a release callback ignores the release.
  if (auto released = _args.onSlotReleased) released();
}

void UIEntry_CharacterStatusInfo::DeclareFields(engine::WidgetFields<UIEntry_CharacterStatusInfo>& f) {
  f.Field("_txtAtk", &UIEntry_CharacterStatusInfo::_txtAtk);
  f.Field("_txtDef", &UIEntry_CharacterStatusInfo::_txtDef);
  f.Field("_txtMhp", &UIEntry_CharacterStatusInfo::_txtMhp);
  f.Field("_txtMsp", &UIEntry_CharacterStatusInfo::_txtMsp);
}

void UIEntry_CharacterStatusInfo::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  auto hero = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  const int64_t stanceIndex = Extensions::ParseParameter<int64_t>(args_, index, -1);
  // Without a hero nothing is written and the texts keep their contents.
  if (!hero) return;
  const std::optional<StatResult> stats = hero->GetStat(stanceIndex);
  // Missing stats, or a stat type missing from them, leave v at 0, so the text reads "0" instead
  // of staying blank.
  auto value = [&stats](eCharacterStatType type) {
    float v = 0.0f;
    if (stats) stats->TryGetValue(type, v);
    return std::to_string(runtime::FloatToInt32(v));
  };
  SetTextOf(_txtAtk, value(eCharacterStatType::ATK));
  SetTextOf(_txtDef, value(eCharacterStatType::DEF));
  SetTextOf(_txtMhp, value(eCharacterStatType::MHP));
  SetTextOf(_txtMsp, value(eCharacterStatType::MSP));
}

}  // namespace VORN
