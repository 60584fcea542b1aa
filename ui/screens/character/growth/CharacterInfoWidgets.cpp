/*
 * Fills the widgets from the argument list given to Setup, reading table rows or hero data and
 * writing the results to the labels. The three icon slots also start an icon load whose answer may
 * come later, so they number their loads in _iconGeneration and drop an answer to an older one.
 * Toggle and pointer events run the actions that Setup stored. A stat is reached by two routes:
 * UIEntry_CharacterStatusInfo asks the hero for a result, while UISlot_Status adds it up from the
 * level row and the stance's passive with the growth rules.
 */
#include "ui/screens/character/growth/CharacterInfoWidgets.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/Extensions.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/SkillStanceTexts.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/character/growth/GrowthRules.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_CharacterInfoStance)
VORN_REGISTER_TYPE(UISlot_CharacterInfoSkill)
VORN_REGISTER_TYPE(UIEntry_CharacterStatusInfo)
VORN_REGISTER_TYPE(UISlot_StanceInfoTooltip)
VORN_REGISTER_TYPE(UISlot_Status)
VORN_REGISTER_TYPE(UIEntry_StatueDetailinfoItem)

namespace {

// What the stance's passive (its level-1 record) adds to one ability: the
// sums of the lower and upper ends of every value of that ability.
growth::StatRange StancePassiveRange(int64_t stanceIndex, const std::string& ability) {
  // An empty ability or a missing stance or level row returns the starting range, so the caller
  // can add it without a check of its own.
  growth::StatRange out;
  if (ability.empty()) return out;
  const auto stance = detail::Row(TableManager::stanceBasicTable(), stanceIndex);
  if (!stance) return out;
  const auto level = detail::Row(TableManager::skillLevelTable(), stance->PASSIVE_SKILL_INDEX, int64_t{1});
  if (!level) return out;
  for (int64_t valueIndex : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                             level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                             level->SKILL_ABILITYVALUE_INDEX_05}) {
    const auto value = detail::Row(TableManager::skillAbilityValueTable(), valueIndex);
    // A value index without a row contributes nothing and the remaining ones are still read.
    if (!value) continue;
    const auto kind = detail::Row(TableManager::skillAbilityTable(), value->SKILL_ABILITY_INDEX);
    if (!kind || EnumNameeNetAbilityType(kind->ABILITY_TYPE) != ability) continue;
    const auto lo = static_cast<float>(value->ABILITY_TYPE_VALUE_01);
    // The second value counts only when it is the larger one. Values 10 and 15 add 10 to min and
    // 15 to max; values 10 and 0 describe a fixed bonus and add 10 to both ends, which keeps min
    // from passing max.
    const auto hi = static_cast<float>(std::max(value->ABILITY_TYPE_VALUE_01, value->ABILITY_TYPE_VALUE_02));
    out.min += lo;
    out.max += hi;
  }
  return out;
}

}  // namespace

// The field names are plain strings, so renaming a member does not carry over to them.
void UISlot_CharacterInfoStance::DeclareFields(engine::WidgetFields<UISlot_CharacterInfoStance>& f) {
  f.Field("_toggle", &UISlot_CharacterInfoStance::_toggle);
  f.Field("_imgStanceIcon", &UISlot_CharacterInfoStance::_imgStanceIcon);
  f.Field("_txtStanceName", &UISlot_CharacterInfoStance::_txtStanceName);
}

void UISlot_CharacterInfoStance::Awake() {
  Arvelin::UISlot::Awake();
  // The icon and the name mark the toggle they lie on: a tap on them chooses the stance.
  if (_imgStanceIcon) _imgStanceIcon->SetRaycastTarget(false);
  if (_txtStanceName) _txtStanceName->SetRaycastTarget(false);
  // The listener holds a Ref instead of a bare this, and tests it before use, because the toggle's
  // event may outlive the slot.
  engine::Ref<UISlot_CharacterInfoStance> self(this);
  if (_toggle) _toggle->onValueChanged().AddListener([self](bool on) {
    if (!self || !on || !self->_onSelect) return;
    // The action runs from a copy: it may call Setup and replace _onSelect, or destroy the slot,
    // and a std::function must not be destroyed while it is running.
    auto select = self->_onSelect;
    select(self->_stanceIndex);
  });
}

void UISlot_CharacterInfoStance::SetIsOnWithoutNotify(bool on) {
  if (_toggle) _toggle->SetIsOnWithoutNotify(on);
}

// The action is not called here; it is reached through the toggle's value event and the listener
// added in Awake.
void UISlot_CharacterInfoStance::SetIsOn(bool on) {
  if (_toggle) _toggle->SetIsOn(on);
}

void UISlot_CharacterInfoStance::Setup(const engine::AnyArgs& args_) {
  // An empty list keeps the stance and the action and only refreshes.
  if (args_ && !args_->empty()) {
    int index = 0;
    _stanceIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
    // With only a stance index given, the action from an earlier Setup stays in place.
    if (args_->size() > 1) _onSelect = Extensions::ParseParameter<OnSelect>(args_, index, {});
  }
  // Interaction is switched together with the visuals, so a slot without a stance cannot be chosen
  // by tapping its empty place.
  const auto show = [this](bool shown) {
    if (_toggle) _toggle->SetInteractable(shown);
    if (_imgStanceIcon) _imgStanceIcon->gameObject()->SetActive(shown);
    if (_txtStanceName) _txtStanceName->gameObject()->SetActive(shown);
  };
  // Index 0 means no stance: the slot is blanked before any table lookup or icon load.
  if (_stanceIndex == 0) {
    show(false);
    return;
  }
  const auto stance = detail::Row(TableManager::stanceBasicTable(), _stanceIndex);
  // A stance without a row leaves the slot as it was.
  if (!stance) return;
  show(true);
  SetTextOf(_txtStanceName, TableManager::GetLocalizeString(stance->STANCE_NAME_STRKEY));
  engine::Ref<UISlot_CharacterInfoStance> self(this);
  // If Setup runs for stance A and then for stance B, B's load has the higher number, so A's
  // sprite is dropped even when it arrives last.
  const uint64_t generation = ++_iconGeneration;
  UIManagerSprites::LoadStanceIcon(_stanceIndex, [self, generation](engine::Sprite* sprite) {
    if (!self || self->_iconGeneration != generation) return;
    if (Arvelin::UIImage* image = self->_imgStanceIcon.Get()) image->SetSprite(sprite);
  });
}

// Clearing the arguments releases whatever the closures captured, which could otherwise be kept
// alive for as long as the slot object is.
void UISlot_CharacterInfoSkill::OnDestroy() {
  _args = {};
  Arvelin::UISlot::OnDestroy();
}

// Only the two closures are released here; the stance index holds no resources and stays readable
// through args().
void UISlot_StanceInfoTooltip::OnDestroy() {
  _args.onSlotPressed = nullptr;
  _args.onSlotReleased = nullptr;
  Arvelin::UISlot::OnDestroy();
}

void UISlot_CharacterInfoSkill::DeclareFields(engine::WidgetFields<UISlot_CharacterInfoSkill>& f) {
  f.Field("_imgSkillIcon", &UISlot_CharacterInfoSkill::_imgSkillIcon);
}

void UISlot_CharacterInfoSkill::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cSkillSlotSetupArgs> args;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(args);
  // The arguments are copied, so later changes to the shared object do not reach the slot. A
  // missing or mistyped argument resets to defaults, which also removes the actions of the
  // previous skill instead of leaving them on a reused slot.
  _args = args ? *args : cSkillSlotSetupArgs{};
  engine::Ref<UISlot_CharacterInfoSkill> self(this);
  const uint64_t generation = ++_iconGeneration;
  UIManagerSprites::LoadSkillIcon(_args.skillIndex, [self, generation](engine::Sprite* sprite) {
    // The slot is tested first, since its generation can be read only while it still exists.
    if (!self || self->_iconGeneration != generation) return;
    if (Arvelin::UIImage* image = self->_imgSkillIcon.Get()) image->SetSprite(sprite);
  });
}

void UISlot_CharacterInfoSkill::OnPointerDown(engine::PointerEventData&) {
  // The copy keeps the closure alive through the call, even if the press action sets this slot up
  // again or destroys it.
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
  // As in the skill slot, an argument of another type gives index 0 and no actions, so a press
  // then does nothing.
  _args = args ? *args : cStanceSlotSetupArgs{};
  engine::Ref<UISlot_StanceInfoTooltip> self(this);
  const uint64_t generation = ++_iconGeneration;
  UIManagerSprites::LoadStanceIcon(_args.stanceIndex, [self, generation](engine::Sprite* sprite) {
    if (!self || self->_iconGeneration != generation) return;
    if (Arvelin::UIImage* image = self->_imgStanceIcon.Get()) image->SetSprite(sprite);
  });
}

void UISlot_StanceInfoTooltip::OnPointerDown(engine::PointerEventData&) {
  // Called from a copy for the same reason as in the skill slot: the action may replace _args.
  if (auto pressed = _args.onSlotPressed) pressed();
}

void UISlot_StanceInfoTooltip::OnPointerUp(engine::PointerEventData&) {
  if (auto released = _args.onSlotReleased) released();
}

void UIEntry_CharacterStatusInfo::DeclareFields(engine::WidgetFields<UIEntry_CharacterStatusInfo>& f) {
  using E = UIEntry_CharacterStatusInfo;
  f.Field("_txtStatusATK", &E::_txtStatusATK);
  f.Field("_txtStatusDEF", &E::_txtStatusDEF);
  f.Field("_txtStatusMAXHP", &E::_txtStatusMAXHP);
  f.Field("_txtStatusMAXSP", &E::_txtStatusMAXSP);
}

void UIEntry_CharacterStatusInfo::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cCharacterData> hero;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(hero) || !hero) return;
  // -1 is handed on to GetStat when no stance index is given.
  int64_t stanceIndex = -1;
  if (args_->size() > 1) (*args_)[1].TryGet(stanceIndex);
  SetupCharStatus(hero, stanceIndex);
}

// Public so that an owner holding the hero can refresh the block without building an argument
// list. The stats are fetched once and the four texts are written from that one result, so they
// agree with each other.
void UIEntry_CharacterStatusInfo::SetupCharStatus(const std::shared_ptr<cCharacterData>& hero, int64_t stanceIndex) {
  if (!hero) return;
  const std::optional<StatResult> stats = hero->GetStat(stanceIndex);
  if (!stats) return;
  auto value = [&stats](eCharacterStatType type) {
    // Starting from 0 gives a stat missing from the result a defined number to show.
    float v = 0.0f;
    stats->TryGetValue(type, v);
    return runtime::Format("{0}", {growth::TruncateStat(v)});
  };
  SetTextOf(_txtStatusATK, value(eCharacterStatType::ATK));
  SetTextOf(_txtStatusDEF, value(eCharacterStatType::DEF));
  SetTextOf(_txtStatusMAXHP, value(eCharacterStatType::MHP));
  SetTextOf(_txtStatusMAXSP, value(eCharacterStatType::MSP));
}

void UISlot_Status::DeclareFields(engine::WidgetFields<UISlot_Status>& f) {
  f.Field("_txtStatusName", &UISlot_Status::_txtStatusName);
  f.Field("_txtStatusValue", &UISlot_Status::_txtStatusValue);
}

// The returned text has two uses in Setup: it is compared with the ability's enum name in
// StancePassiveRange and it ends the localization key of the label. A changed spelling here would
// lose both the passive bonus and the name.
std::string UISlot_Status::GetSkillAbilityTypeString(StatusTyp type) {
  switch (type) {
    case StatusTyp::Attack: return "ATK_IN";
    case StatusTyp::Defence: return "DEF_IN";
    case StatusTyp::MaxHP: return "MHP_IN";
    case StatusTyp::MaxSP: return "MSP_IN";
    default: return {};
  }
}

// _statusTyp is not among the arguments and must be set before this runs, because it selects the
// label, the table columns and the passive ability. Without a hero, or with type None, the sums
// stay at 0 and the value reads "0".
void UISlot_Status::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  _setupArgs = Extensions::ParseParameter<std::shared_ptr<cStatusSlotSetupArgs>>(args_, index, nullptr);
  const std::string ability = GetSkillAbilityTypeString(_statusTyp);
  SetTextOf(_txtStatusName, TableManager::GetLocalizeString("UI_REIN_ENCH_ABILITY_" + (ability.empty() ? std::string("NONE") : ability)));
  float base = 0.0f, bonus = 0.0f;
  growth::StatRange passive;
  const auto hero = _setupArgs ? _setupArgs->characterData : nullptr;
  if (hero && _statusTyp != StatusTyp::None) {
    if (const auto r = hero->CharacterLevelTableRecord()) {
      // One selector serves both the base and the level-up columns, so the two cannot drift apart
      // in which stat they take.
      const auto pick = [this](int32_t atk, int32_t def, int32_t mhp, int32_t msp) {
        switch (_statusTyp) {
          case StatusTyp::Attack: return atk;
          case StatusTyp::Defence: return def;
          case StatusTyp::MaxHP: return mhp;
          case StatusTyp::MaxSP: return msp;
          default: return 0;
        }
      };
      base = static_cast<float>(pick(r->ATK, r->DEF, r->MHP, r->MSP));
      // The bonus is the per-level gain times the full level, so level 1 already adds one gain.
      // The product is taken in float, which avoids integer overflow.
      bonus = static_cast<float>(pick(r->LEVELUP_ATK, r->LEVELUP_DEF, r->LEVELUP_MHP, r->LEVELUP_MSP)) *
              static_cast<float>(hero->Level());
    }
    // The passive is added even when the hero has no level row; the value then shows the passive
    // alone.
    passive = StancePassiveRange(_setupArgs->stanceIndex, ability);
  }
  // Base 100, gain 5 at level 10 and a passive of 10 to 15 give 100 + 50 + 10 and 100 + 50 + 15,
  // shown as "160~165".
  SetTextOf(_txtStatusValue, growth::RangeText(base + bonus + passive.min, base + bonus + passive.max));
}

void UIEntry_StatueDetailinfoItem::DeclareFields(engine::WidgetFields<UIEntry_StatueDetailinfoItem>& f) {
  f.Field("_txtName", &UIEntry_StatueDetailinfoItem::_txtName);
  f.Field("_txtValue", &UIEntry_StatueDetailinfoItem::_txtValue);
}

void UIEntry_StatueDetailinfoItem::Setup(const engine::AnyArgs& args_) {
  // Both strings start empty and are written regardless, so a reused row does not keep its former
  // text.
  std::string name, value;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(name);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(value);
  SetTextOf(_txtName, name);
  SetTextOf(_txtValue, value);
}

}  // namespace VORN
