/*
 * Fills, animates and ends the damage, heal and buff texts. A SetFloatingInfo normally drops the
 * old end timer, picks a clip, writes the label, activates the entry and sets a timer of the
 * clip's length; a missing clip has length 0 and sends the entry straight back. Rising moves only
 * the visible child, while the base class places the entry itself, so the two motions do not
 * overwrite each other. Both the rise and the timer advance in the base's camera callback, so
 * SetupFloating has to come first.
 */
#include "ui/hud/floating/UIEntry_FloatingNumbers.h"

#include <algorithm>
#include <charconv>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "framework/Extensions.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "ui/hud/floating/UISystem_Floating.h"

namespace VORN {

// UIEntry_FloatingRisingInfo is not registered: it leaves ReturnToLayer pure virtual and cannot be
// instantiated.
VORN_REGISTER_TYPE(UIEntry_FloatingDamageInfo)
VORN_REGISTER_TYPE(UIEntry_FloatingHealInfo)
VORN_REGISTER_TYPE(UIEntry_FloatingBuffInfo)

namespace {

const engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The value in plain decimal digits, without the heap.
std::string Digits(int64_t value) {
  // The longest int64_t takes 20 characters, sign included, so the conversion cannot run out of
  // room. to_chars writes no terminator, hence the string is built from the end pointer.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Plays the clip from its start; its length, 0 when there is no such clip.
float PlayClip(engine::Animation* animation, std::string_view clip) {
  if (!animation) return 0.0f;
  engine::AnimationState* state = animation->state(clip);
  // Leaves before Stop, so an unknown clip name does not interrupt what is playing.
  if (!state) return 0.0f;
  animation->Stop();
  animation->Play(clip);
  return state->clip.length;
}

// Resets only position and scale; colour is left to the callers, since numbers turn white while
// buff names keep their hue.
void ResetLabel(engine::Text* text) {
  if (!text) return;
  engine::Transform* t = text->transform();
  Arvelin::Extensions::ResetLocalPosition(t);
  Arvelin::Extensions::ResetLocalScale(t);
}

}  // namespace

// ---- Rising numbers.

void UIEntry_FloatingRisingInfo::Init(engine::AnyArgs args_) {
  UIEntry_FloatingInfo::Init(std::move(args_));
  _nextHeight = 0.0f;
  _curHeight = 0.0f;
  _riseStartedAt = kNoEnd;
  // Undoes the offset and the 0.7 scale that an earlier use left on the visible part.
  if (engine::GameObject* visible = _uiParent.Get()) {
    visible->transform()->SetLocalPosition(engine::Vector3::zero());
    visible->transform()->SetLocalScale(engine::Vector3::one());
  }
}

void UIEntry_FloatingRisingInfo::SetRising() {
  engine::GameObject* visible = _uiParent.Get();
  if (!visible) return;
  // True only for the first step after Init, when _nextHeight is still 0; later steps keep the
  // smaller scale.
  if (_nextHeight < ADD_HEIGHT_VALUE) visible->transform()->SetLocalScale(_nextScaleValue);
  _nextHeight += ADD_HEIGHT_VALUE;
  // Starts from the height actually reached, so a step that interrupts another does not jump:
  // halfway through the first rise the number is at 22.5, and the next step runs from 22.5 to 60.
  _curHeight = visible->transform()->localPosition().y;
  _riseStartedAt = engine::Time::time();
}

void UIEntry_FloatingRisingInfo::OnDisable() {
  // Disabling cancels the rise in progress, as it cancels the end timer.
  _riseStartedAt = kNoEnd;
  UIEntry_FloatingInfo::OnDisable();
}

void UIEntry_FloatingRisingInfo::StepFrame(float now) {
  if (_riseStartedAt == kNoEnd) return;
  engine::GameObject* visible = _uiParent.Get();
  if (!visible) return;
  // The tween runs x from 1 to 0; the height follows 1 - x squared.
  const float progress = std::clamp((now - _riseStartedAt) / RISE_SECONDS, 0.0f, 1.0f);
  const float x = 1.0f - progress;
  _risingHeightRate = std::clamp(1.0f - x * x, 0.0f, 1.0f);
  // Fast at first, then slowing: at 0.1 s x is 0.5 and the rate 0.75, so a rise from 0 to 30
  // stands at 22.5. The clamped progress makes a late frame land exactly on _nextHeight.
  _risingHeight = _curHeight + _risingHeightRate * (_nextHeight - _curHeight);
  engine::Vector3 p = visible->transform()->localPosition();
  p.y = _risingHeight;
  visible->transform()->SetLocalPosition(p);
  _HeightPos = p;
  // Cleared only after the final height has been written.
  if (progress >= 1.0f) _riseStartedAt = kNoEnd;
}

void UIEntry_FloatingRisingInfo::ShowNumber(int64_t value, bool withText, std::string_view clip) {
  if (engine::Text* text = _txtDamage.Get()) {
    text->SetColor(kWhite);
    if (withText) {
      text->SetText(Digits(value));
    } else {
      // A reused label still holds its previous number, so it is emptied rather than skipped.
      text->SetText(std::string());
    }
    ResetLabel(text);
  }
  CachedGameObject()->SetActive(true);
  // Must stay last: a length of 0 calls Return, which deactivates the entry, and activating it
  // afterwards would leave an idle entry switched on.
  StartEndTimer(PlayClip(_animation.Get(), clip));
}

// ---- Damage.

void UIEntry_FloatingDamageInfo::Init(engine::AnyArgs args_) {
  // The base Init does not touch _endAt, so a pending end is dropped here.
  DisposeTimerObserve();
  UIEntry_FloatingRisingInfo::Init(std::move(args_));
  if (engine::Transform* line = _lineFx.Get()) line->SetLocalScale(engine::Vector3::zero());
}

std::string_view UIEntry_FloatingDamageInfo::ClipName(int64_t value, eFloatingType floatingType, eTeamTags teamTag) {
  const bool own = teamTag == eTeamTags::BlueTeam;
  // Zero is decided before the kind: a critical of 0 on the blue team plays the dodge clip, not
  // the critical one.
  if (value == 0) return own ? "ANIM_Dodge" : "ANIM_Miss";
  switch (floatingType) {
    case eFloatingType::COMMON_CRITICAL: return own ? "ANIM_Hit(Critical)" : "ANIM_Attack(Critical)";
    case eFloatingType::SKILL: return own ? "ANIM_Hit(Skill)" : "ANIM_Attack(Skill)";
    case eFloatingType::SKILL_CRITICAL: return own ? "ANIM_Hit(Skill_Critical)" : "ANIM_Attack(Skill_Critical)";
    case eFloatingType::HP_HEAL: return own ? "ANIM_HpHeal(Ally)" : "ANIM_HpHeal(Enemy)";
    case eFloatingType::SP_HEAL: return "ANIM_SpHeal(Ally)";
    default: return own ? "ANIM_Hit" : "ANIM_Attack";
  }
}

void UIEntry_FloatingDamageInfo::SetFloatingInfo(int64_t value, eFloatingType floatingType, eTeamTags teamTag,
                                                 bool isBlocking) {
  if (engine::GameObject* dodge = _dodge.Get()) dodge->SetActive(false);
  DisposeTimerObserve();
  // Set both ways, so a block shown by an earlier use does not remain.
  if (engine::GameObject* blocking = _blocking.Get()) blocking->SetActive(isBlocking);
  ShowNumber(value, value != 0, ClipName(value, floatingType, teamTag));
}

void UIEntry_FloatingDamageInfo::ReturnToLayer() {
  // Without a layer this does nothing, but Return still resets and deactivates the entry.
  if (_parent) _parent->ReturnDamageFloating(this);
}

void UIEntry_FloatingDamageInfo::DeclareFields(engine::WidgetFields<UIEntry_FloatingDamageInfo>& f) {
  f.Field("_animation", &UIEntry_FloatingDamageInfo::_animation);
  f.Field("_uiParent/_txtDamage", &UIEntry_FloatingDamageInfo::_txtDamage);
}

// ---- Heal.

void UIEntry_FloatingHealInfo::SetFloatingInfo(int64_t value, eFloatingType floatingType, eTeamTags teamTag) {
  DisposeTimerObserve();
  std::string_view clip;
  if (floatingType == eFloatingType::SP_HEAL) {
    clip = "ANIM_SpHeal(Ally)";
  } else if (floatingType == eFloatingType::HP_HEAL) {
    clip = teamTag == eTeamTags::BlueTeam ? "ANIM_HpHeal(Ally)" : "ANIM_HpHeal(Enemy)";
  } else {
    // A rise without a number (reinforce): the entry goes back after 100 ms.
    _endAt = engine::Time::time() + NO_NUMBER_SECONDS;
    // This path neither writes the label nor activates the entry; set at 12.0 s, it goes back at
    // the first camera callback from 12.1 s on.
    return;
  }
  if (engine::CanvasGroup* group = _fontCanvasGroup.Get()) group->SetAlpha(1.0f);
  // Unlike damage, a heal of 0 still shows its digit.
  ShowNumber(value, true, clip);
}

void UIEntry_FloatingHealInfo::ReturnToLayer() {
  if (_parent) _parent->ReturnHealFloating(this);
}

void UIEntry_FloatingHealInfo::DeclareFields(engine::WidgetFields<UIEntry_FloatingHealInfo>& f) {
  f.Field("_animation", &UIEntry_FloatingHealInfo::_animation);
  f.Field("_uiParent/_txtDamage", &UIEntry_FloatingHealInfo::_txtDamage);
  f.Field("_uiParent/_fontCanvasGroup", &UIEntry_FloatingHealInfo::_fontCanvasGroup);
}

// ---- Buff.

void UIEntry_FloatingBuffInfo::SetFloatingInfo(const sFloatingBuffEventData& data, float remainTime) {
  DisposeTimerObserve();
  _remainTime = remainTime;
  const sBuffData& buff = data._data.buffData;
  auto ability = detail::Row(TableManager::skillAbilityTable(), buff.AbilityIdx());
  if (!ability) {
    // Nothing to name: the entry goes back without showing.
    MyDebug::LogError("UIEntry_FloatingBuffInfo: no skill ability record " + std::to_string(buff.AbilityIdx()));
    // Return does nothing on an idle entry, so the hand-back relies on SetupFloating having run.
    Return();
    return;
  }
  if (engine::Text* text = _textAuraName.Get()) {
    ResetLabel(text);
    engine::Color c = text->color();
    c.a = 1.0f;
    text->SetColor(c);
    // The skill's own name is preferred; without a skill row the ability's text is used, with the
    // buff's value formatted into it.
    if (auto skill = detail::Row(TableManager::skillBasicTable(), buff.SkillTableIndex())) {
      text->SetText(TableManager::GetLocalizeString(skill->SKILL_NAME_STRKEY));
    } else {
      const std::string value = Arvelin::Extensions::ToStringStat(buff.Value());
      text->SetText(TableManager::GetLocalizeString(ability->HUD_NAME_STRKEY, {runtime::FormatArg(value)}));
    }
  }
  // Every type other than BUFF takes the down clip.
  const std::string_view clip = ability->ABILITY_BUFF_TYPE == eNetBuffType::BUFF ? "ANIM_Buff_UP" : "ANIM_Buff_Down";
  const float length = PlayClip(_animation.Get(), clip);
  CachedGameObject()->SetActive(true);
  // After the activation for the same reason as in ShowNumber: a zero length returns the entry
  // immediately.
  StartEndTimer(length);
}

void UIEntry_FloatingBuffInfo::ReturnToLayer() {
  if (_parent) _parent->ReturnBuffFloating(this);
}

void UIEntry_FloatingBuffInfo::DeclareFields(engine::WidgetFields<UIEntry_FloatingBuffInfo>& f) {
  f.Field("_animation", &UIEntry_FloatingBuffInfo::_animation);
  f.Field("_uiParent/_textAuraName", &UIEntry_FloatingBuffInfo::_textAuraName);
}

}  // namespace VORN
