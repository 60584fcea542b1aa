/*
 * Fills the reward popup and runs the timed notice. Opening the popup hands the rank table's
 * records to a looping list; the slot that gets a record titles itself and passes its buff's
 * ability value indexes to a nested list, whose slots each turn one index into a line of text. The
 * notice is separate: AddMessage shows the window and starts its animation, and a routine hides it
 * again once the animation stops. Widget references are tested before use.
 */
#include "ui/screens/outlaw/OutlawNotices.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/RichTextEscape.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBaronRankTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/outlaw/OutlawRules.h"

namespace VORN {

namespace outlaw_notice_types {
VORN_REGISTER_TYPE(UIPopup_BaronReward)
VORN_REGISTER_TYPE(UISlot_BaronRankBuffItem)
VORN_REGISTER_TYPE(UISlot_BaronRankBuffItemTxt)
VORN_REGISTER_TYPE(UISystem_Baron_LevelUp)
}  // namespace outlaw_notice_types

namespace {
using TM = TableManager;
}  // namespace

// --- Reward rows ---------------------------------------------------------------------------------

void UISlot_BaronRankBuffItemTxt::DeclareFields(engine::WidgetFields<UISlot_BaronRankBuffItemTxt>& f) {
  f.Field("_txtBuff", &UISlot_BaronRankBuffItemTxt::_txtBuff);
}

void UISlot_BaronRankBuffItemTxt::Setup(const engine::AnyArgs& args_) {
  if (!_txtBuff) return;
  // Cleared before the lookups, so a slot whose index is missing or has no record ends up blank
  // and does not keep an earlier text.
  _txtBuff->SetText("");
  int64_t index = 0;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(index)) return;
  // Two lookups in a row: the index finds the value record, which supplies the number shown, and
  // its SKILL_ABILITY_INDEX finds the ability whose type completes the text key.
  const auto value = detail::Row(TM::skillAbilityValueTable(), index);
  if (!value) return;
  const auto ability = detail::Row(TM::skillAbilityTable(), value->SKILL_ABILITY_INDEX);
  if (!ability) return;
  _txtBuff->SetText(TM::GetLocalizeString("SKILL_HUD_BUFF_" + EnumText(ability->ABILITY_TYPE),
                                          {value->ABILITY_TYPE_VALUE_01}));
}

void UISlot_BaronRankBuffItem::DeclareFields(engine::WidgetFields<UISlot_BaronRankBuffItem>& f) {
  f.Field("_txtTitle", &UISlot_BaronRankBuffItem::_txtTitle);
  LoopListField(f, "_abilities", &UISlot_BaronRankBuffItem::_abilities,
                {"UISlot_BaronRankBuffItemTxt", {300.0f, 300.0f}, LoopScrollRectDirection::Vertical});
}

void UISlot_BaronRankBuffItem::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<tbl::cBaronRankTable_Record> record;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(record) || !record) return;
  if (_txtTitle)
    _txtTitle->SetText(TM::GetLocalizeString(
        "UI_PVP_RANK_NOW_RANKING", {outlaw::RankBandTitle(record->RANKING_MIN_VALUE, record->RANKING_MAX_VALUE)}));
  if (!_abilities) return;
  // The band names a family buff, not a skill, so the buff index is first turned into a skill
  // index; level 1 of that skill then supplies the abilities.
  const int64_t skill = TM::Skill::GetSkillIndexFromFamilyBuffIndex(record->FAMILY_BUFF_INDEX);
  std::shared_ptr<tbl::cSkillLevelTable_Record> level;
  const auto* levels = TM::skillLevelTable();
  if (!levels || !levels->TryGetRecord(skill, 1, level) || !level) {
    // Setting an empty list, and not just returning, keeps the abilities of a band shown earlier
    // from staying under the new title.
    _abilities->InitItemSetupArguments(std::vector<int64_t>{});
    return;
  }
  const auto& indexes = level->SKILL_ABILITYVALUE_INDEXS;
  _abilities->InitItemSetupArguments(std::vector<int64_t>(indexes.begin(), indexes.end()));
}

// --- Reward popup --------------------------------------------------------------------------------

void UIPopup_BaronReward::DeclareFields(engine::WidgetFields<UIPopup_BaronReward>& f) {
  f.Field("_btnClose", &UIPopup_BaronReward::_btnClose);
  f.Field("_tglRewards", &UIPopup_BaronReward::_tglRewards);
  LoopListField(f, "_rankBuffs", &UIPopup_BaronReward::_rankBuffs,
                {"UISlot_BaronRankBuffItem", {1200.0f, 400.0f}, LoopScrollRectDirection::Horizontal});
  f.Field("_objEffect", &UIPopup_BaronReward::_objEffect);
}

void UIPopup_BaronReward::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_BaronReward> self(this);
  for (size_t i = 0; i < _tglRewards.size(); ++i) {
    Arvelin::UIToggle* toggle = _tglRewards[i].Get();
    if (!toggle) continue;
    toggle->onValueChanged().RemoveAllListeners();
    // The listener tests `self` on each call and holds i by value, because the loop variable is
    // gone by the time a toggle fires.
    toggle->onValueChanged().AddListener([self, i](bool on) {
      if (self) self->OnClickTap(static_cast<int32_t>(i), on);
    });
  }
  if (_btnClose) _btnClose->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow<UIPopup_BaronReward>(false); });
}

VORN_OPEN_SHAPE(UIPopup_BaronReward, Args<>)
void UIPopup_BaronReward::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  std::vector<std::shared_ptr<tbl::cBaronRankTable_Record>> bands;
  detail::ForEachRow(TM::baronRankTable(), [&](const std::shared_ptr<tbl::cBaronRankTable_Record>& row) {
    if (row) bands.push_back(row);
  });
  if (_rankBuffs) _rankBuffs->InitItemSetupArguments(bands);
}

void UIPopup_BaronReward::OnClickTap(int32_t tapIdx, bool isClick) {
  // The listener also fires for a toggle going off; only the one coming on picks the page.
  if (!isClick) return;
  if (tapIdx != 0 && tapIdx != 1) return;
  // Tab 0 shows the buff list and tab 1 the effect object. Both are set on each switch, so the
  // page being left is hidden as the other appears.
  if (_objEffect) _objEffect->gameObject()->SetActive(tapIdx == 1);
  if (_rankBuffs) _rankBuffs->gameObject()->SetActive(tapIdx == 0);
}

// --- The notice ----------------------------------------------------------------------------------

void UISystem_Baron_LevelUp::DeclareFields(engine::WidgetFields<UISystem_Baron_LevelUp>& f) {
  f.Field("_popup", &UISystem_Baron_LevelUp::_popup);
  f.Field("_anim", &UISystem_Baron_LevelUp::_anim);
  f.Field("_txtMessage", &UISystem_Baron_LevelUp::_txtMessage);
}

void UISystem_Baron_LevelUp::Init() {
  if (_popup) _popup->gameObject()->SetActive(false);
}

void UISystem_Baron_LevelUp::AddMessage(bool isEnter, const std::string& familyName, int16_t lv) {
  // Init hides the popup part, Show brings up the window, and ShowMessage reveals the part only
  // after setting the text, so the previous message does not show through.
  Init();
  Show();
  ShowMessage(TM::GetLocalizeString(isEnter ? "UI_BARON_LOGIN" : "UI_BARON_LEVEL_UP",
                                    {EscapeRichText(familyName), lv}));
}

void UISystem_Baron_LevelUp::ShowMessage(const std::string& message) {
  if (_txtMessage) _txtMessage->SetText(message);
  if (_popup) _popup->gameObject()->SetActive(true);
  if (_anim) {
    // Rewound first, so a notice that arrives in mid-animation plays from the start.
    _anim->Rewind();
    _anim->Play();
  }
  // A notice replaced on screen ends with the one replacing it: one wait, one hiding.
  StopRoutine(_waiting);
  // Started after Play, because the routine watches isPlaying; the handle is kept so that the next
  // message can stop this wait.
  _waiting = StartRoutine(WaitForAnimationEnd());
}

engine::Routine UISystem_Baron_LevelUp::WaitForAnimationEnd() {
  // The frame is awaited before the first test, so the notice stays for at least one frame; with
  // no animation it is hidden right after that.
  do {
    co_await engine::NextFrame{};
  } while (_anim && _anim->isPlaying());
  if (_popup) _popup->gameObject()->SetActive(false);
  Hide();
}

}  // namespace VORN
