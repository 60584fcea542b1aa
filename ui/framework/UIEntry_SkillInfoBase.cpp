/*
 * Fills a skill panel from table rows and reveals it when the icon load answers. Setup conceals
 * the panel, finds the skill and level rows, writes the head lines and passes a pair of rows to
 * UISkillDesUpdate, which writes the rest and ends with LoadIcon. That pair belongs to the linked
 * area skill if the level row names one, while the icon and head lines stay with the skill asked
 * for. A generation number ties each icon answer to the set-up that requested it. The cool-down
 * source is shared by all panels.
 */
#include "ui/framework/UIEntry_SkillInfoBase.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/SkillStanceTexts.h"

namespace VORN {

namespace {

using TM = TableManager;

// A function-local static is built on first use, so a source can be installed at any point of
// start-up. An empty function means that none is installed.
std::function<float(int64_t)>& SkillCooltimeSourceSlot() {
  static std::function<float(int64_t)> source;
  return source;
}

// One option label's content: the localized format and the argument put into it. isUseTarget marks
// a value that is part of a string key and must itself be localized first.
struct SkillOptionLine {
  std::string format;
  std::string value;
  bool isUseTarget = false;
};

}  // namespace

VORN_REGISTER_TYPE(UIEntry_SkillInfoBase)

UIEntry_SkillInfoBase* BuildSkillInfoPanel(engine::GameObject& root) {
  engine::EnsureRectTransform(&root);
  auto* group = root.AddComponent<engine::CanvasGroup>();
  auto* panel = root.AddComponent<UIEntry_SkillInfoBase>();
  engine::TemplateContext t(std::string(UIEntry_SkillInfoBase::StaticType().name), root);
  engine::WidgetFields<UIEntry_SkillInfoBase> fields;
  UIEntry_SkillInfoBase::DeclareFields(fields);
  fields.Bind(t, *panel);
  // DeclareFields does not list the canvas group, so it is set by hand. Without it Conceal and
  // Reveal would fall back to the scale.
  panel->_canvasGroup = group;
  return panel;
}

// Replaces the source for all panels; passing an empty function brings back the skill row's own
// value.
void UIEntry_SkillInfoBase::SetSkillCooltimeSource(std::function<float(int64_t)> source) {
  SkillCooltimeSourceSlot() = std::move(source);
}

bool UIEntry_SkillInfoBase::HasSkillCooltimeSource() { return static_cast<bool>(SkillCooltimeSourceSlot()); }

float UIEntry_SkillInfoBase::SkillCooltime(int64_t skillIndex) {
  if (const auto& source = SkillCooltimeSourceSlot()) return source(skillIndex);
  auto skill = detail::Row(TM::skillBasicTable(), skillIndex);
  // The row holds milliseconds: 12500 gives 12.5 seconds. A missing row gives 0.
  return skill ? static_cast<float>(skill->COOL_TIME) * 0.001f : 0.0f;
}

float UIEntry_SkillInfoBase::ShownCooltime(float seconds) {
  const float tenths = seconds * 10.0f;
  // nearbyint rounds halves to even under the default rounding mode.
  const double whole = std::nearbyint(static_cast<double>(tenths));
  // Casting a double outside the int32 range is undefined, so such values give 0. NaN fails both
  // comparisons and ends here too. In the normal case 12.34 becomes 123.4, then 123, then 12.3.
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return 0.0f;
  return static_cast<float>(static_cast<int32_t>(whole)) / 10.0f;
}

void UIEntry_SkillInfoBase::SetAlignment(eAlignmentType alignment) { SetAlignmentPivot(Rect(), alignment); }

// The object stays active while concealed; just its alpha or scale goes to zero.
void UIEntry_SkillInfoBase::Conceal() {
  _revealed = false;
  if (engine::CanvasGroup* group = _canvasGroup.Get()) {
    group->SetAlpha(0.0f);
  } else {
    SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
  }
}

void UIEntry_SkillInfoBase::Reveal() {
  _revealed = true;
  if (engine::CanvasGroup* group = _canvasGroup.Get()) {
    group->SetAlpha(1.0f);
  } else {
    SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
  }
}

// Makes earlier icon answers stale and cancels the pending request. LoadIcon does not raise the
// generation itself, so this has to run before each new load, as Setup does.
void UIEntry_SkillInfoBase::StopIconLoad() {
  // A fallback load queued by the first one cannot be stopped: it is ignored.
  ++_iconGeneration;
  if (_iconRequest) UIManagerSprites::StopLoadAtlasSprite(_iconRequest);
  _iconRequest.reset();
}

void UIEntry_SkillInfoBase::OnDestroy() {
  StopIconLoad();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_SkillInfoBase::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) return;
  StopIconLoad();
  // Concealing comes before activation, so the previous skill's texts do not show. It also clears
  // _revealed, which LoadIcon reads to tell whether the answer has already come.
  Conceal();
  // An earlier set-up with missing rows may have switched the object off.
  CachedGameObject()->SetActive(true);

  int index = 0;
  const int64_t skillIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  _skillLevel = Extensions::ParseParameter<int16_t>(args_, index, 0);
  _defaultSkillTableIndex = skillIndex;
  _skillTableIndex = skillIndex;
  _skillBasicTableRecord = detail::Row(TM::skillBasicTable(), skillIndex);
  _skillLevelTableRecord = detail::Row(TM::skillLevelTable(), skillIndex, static_cast<int64_t>(_skillLevel));
  if (!_skillBasicTableRecord || !_skillLevelTableRecord) {
    // Nothing true could be shown for this skill.
    MyDebug::LogError(runtime::Format("UIEntry_SkillInfoBase : no skill or level row for {0} at level {1}",
                                      {skillIndex, _skillLevel}));
    CachedGameObject()->SetActive(false);
    return;
  }

  std::shared_ptr<const SkillRecord> descSkill = _skillBasicTableRecord;
  std::shared_ptr<const LevelRecord> descLevel = _skillLevelTableRecord;
  int64_t link = 0;
  // A link of 1 or more swaps the rows used for the description, at the same level: skill 10 at
  // level 3 linking 20 reads skill 20 at level 3. If either linked row is missing the whole panel
  // is hidden, not half filled.
  if (TM::Skill::TryGetAreaSkillLinkIndex(*_skillLevelTableRecord, link) && link >= 1) {
    descSkill = detail::Row(TM::skillBasicTable(), link);
    descLevel = detail::Row(TM::skillLevelTable(), link, static_cast<int64_t>(_skillLevel));
    if (!descSkill || !descLevel) {
      MyDebug::LogError(runtime::Format("UIEntry_SkillInfoBase : skill {0} links area skill {1} without its rows at level {2}",
                                        {skillIndex, link, _skillLevel}));
      CachedGameObject()->SetActive(false);
      return;
    }
  }

  SetTextOf(_txtSkillName, TM::GetLocalizeString(_skillBasicTableRecord->SKILL_NAME_STRKEY));
  SetTextOf(_txtSkillLevel, Arvelin::Extensions::ToStringLevel(_skillLevel));
  SetTextOf(_txtSpValue, runtime::Format("SP {0}", {_skillLevelTableRecord->SPEND_SP}));
  const float cooltime = ShownCooltime(SkillCooltime(skillIndex));
  SetTextOf(_txtCoolDown, TM::GetLocalizeString(STRKEY_COOLTIME_FORMAT, {cooltime}));
  // This comes last because it starts the icon load, which may reveal the panel before returning;
  // the head lines must be written by then.
  UISkillDesUpdate(*descSkill, *descLevel);
}

// An override has to call this body as well: LoadIcon is private and is called from here alone, so
// without it the panel would stay concealed.
void UIEntry_SkillInfoBase::UISkillDesUpdate(const SkillRecord& skill, const LevelRecord& level) {
  if (cStringTable* strings = TM::stringTable()) SetTextOf(_txtSkillDesc, strings->GetSkillInfoString(skill, level));

  // Lines are gathered first and given to the labels afterwards, so an option that does not apply
  // leaves no gap.
  std::vector<SkillOptionLine> lines;
  if (level.SKILL_USE_DISTANCE != 0.0f) {
    lines.push_back({TM::GetLocalizeString(STRKEY_SKILL_DISTANCE_FORMAT), ShortestText(level.SKILL_USE_DISTANCE)});
  }
  // The size shown depends on the pattern. With width 2 and length 3, DOUNUT shows 5, RECT shows 3
  // and other patterns show 2. A result of 0 adds no line.
  float area = level.SKILL_WIDTH;
  if (level.TARGET_PATTERN_TYPE == eNetSkillTargetPatternType::DOUNUT) {
    area = level.SKILL_WIDTH + level.SKILL_LENGTH;
  } else if (level.TARGET_PATTERN_TYPE == eNetSkillTargetPatternType::RECT) {
    area = level.SKILL_LENGTH;
  }
  if (area != 0.0f) lines.push_back({TM::GetLocalizeString(STRKEY_SKILL_WIDTH_FORMAT), ShortestText(area)});

  auto value = detail::Row(TM::skillAbilityValueTable(), level.SKILL_ABILITYVALUE_INDEX_01);
  if (value) {
    // An earlier skill without a value row may have hidden these two labels.
    SetActiveOf(_txtSkillFacters[0], true);
    SetActiveOf(_txtSkillFacters[1], true);
    SetTextOf(_txtSkillFacters[0], TM::GetLocalizeString(PVE_FDMG_FACTER, {value->PVE_FDMG_FACTER}));
    SetTextOf(_txtSkillFacters[1], TM::GetLocalizeString(PVP_FDMG_FACTER, {value->PVP_FDMG_FACTER}));
    // Ability 400 carries no targets of its own.
    if (value->SKILL_ABILITY_INDEX != 400) {
      if (level.SKILL_TARGET_COUNT != 0) {
        lines.push_back({TM::GetLocalizeString(STRKEY_SKILL_TARGET_COUNT_FORMAT), std::to_string(level.SKILL_TARGET_COUNT)});
      }
      lines.push_back({TM::GetLocalizeString(STRKEY_SKILL_USE_TARGET_TYPE_FORMAT), EnumText(skill.SKILL_USE_TARGET_TYPE), true});
    }
  } else {
    // The factors of another skill must not stay on show.
    MyDebug::LogError(runtime::Format("UIEntry_SkillInfoBase : no ability value row {0} for skill {1}",
                                      {level.SKILL_ABILITYVALUE_INDEX_01, skill.SKILL_INDEX}));
    SetActiveOf(_txtSkillFacters[0], false);
    SetActiveOf(_txtSkillFacters[1], false);
  }
  if (skill.COMBO_MAX_COUNT_DESC >= 1) {
    lines.push_back({TM::GetLocalizeString(STRKEY_SKILL_HIT_COUNT), std::to_string(skill.COMBO_MAX_COUNT_DESC)});
  }

  // At most five lines are gathered above, which matches kOptionLabelCount. A new kind of option
  // needs a larger count, or the last line could be dropped without notice.
  for (size_t i = 0; i < _txtSkillOptions.size(); ++i) {
    Arvelin::UITextTMP* label = _txtSkillOptions[i].Get();
    if (!label) continue;
    if (i >= lines.size()) {
      label->gameObject()->SetActive(false);
      continue;
    }
    label->gameObject()->SetActive(true);
    std::string shown = lines[i].value;
    // The enum text completes a string key: a text X looks up UI_STRING_TARGETTYPE_X, and the
    // result goes into the line's format.
    if (lines[i].isUseTarget) shown = TM::GetLocalizeString(runtime::Format(SKILL_TARGET_FORMAT, {shown}));
    label->SetText(FormatOrLog(lines[i].format, {shown}));
  }

  SetTextOf(_txtRequireCharLv, TM::GetLocalizeString("UI_SKILL_LIMIT_CONDITION", {level.REQUIRE_CHARACTER_LEVEL}));
  LoadIcon();
}

void UIEntry_SkillInfoBase::LoadIcon() {
  engine::Ref<UIEntry_SkillInfoBase> self(this);
  const uint64_t generation = _iconGeneration;
  // The callback may run inside this call, before _iconRequest is assigned. The code after the
  // call allows for both orders.
  _iconRequest = UIManagerSprites::LoadSkillIcon(_defaultSkillTableIndex, [self, generation](engine::Sprite* sprite) {
    // Drops the answer if the panel has gone or StopIconLoad has run since the request was made.
    if (!self || self->_iconGeneration != generation) return;
    self->_iconRequest.reset();
    if (Arvelin::UIImage* image = self->_imgSkillIcon.Get()) image->SetSprite(sprite);
    self->Reveal();
  });
  // No request and no reveal means that no callback is coming, so the panel would otherwise stay
  // invisible.
  if (!_iconRequest && !_revealed) {
    // No icon can come (no window manager): show the texts without it.
    MyDebug::LogError(runtime::Format("UIEntry_SkillInfoBase : no icon request for skill {0}", {_defaultSkillTableIndex}));
    Reveal();
  }
  // When the answer came during the call, the assignment above has stored a finished request after
  // the callback's own reset, so it is cleared again here.
  if (_revealed) _iconRequest.reset();  // answered from the cache
}

}  // namespace VORN
