/*
 * Runs the barrack's start-team screen: the player picks a hero, sees its card, puts it in a team
 * slot and starts with the resulting team. A zoom-in event brings the picked hero's table index;
 * the panel keeps it, fills the card from it and highlights the open, empty slots. A tap on a slot
 * returns to the panel through the actions handed over in Open, and there heroes are placed or
 * swapped and the changes reported as events. Start binds the placed heroes to the user's pawns by
 * uid and sends the choice; the reply either closes the screen or allows another try. The template
 * registration also fills references that the DeclareFields methods leave out.
 */
#include "startup/UIPanel_BarrackStartTeam_New.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/StepRoutine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/BaseSoundManager.h"
#include "framework/MyDebug.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "startup/AnalyticsManager.h"
#include "startup/BarrackRoad.h"
#include "startup/UIPopup_CharacterInfo.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicStatus.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "ui/framework/SkillStanceTexts.h"
#include "ui/framework/UIAlignment.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/framework/UIPopup_StanceTooltip.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_StartTeamEntry_New)
VORN_REGISTER_TYPE(UIEntry_BarrackStartTeamInfo)
VORN_REGISTER_TYPE(UIPanel_BarrackStartTeam_New)

namespace startteam {

// Fills the one reference of the slot that its DeclareFields does not bind; without it SetUI would
// have no icon to show the hero on.
void BuildStartTeamSlot(engine::TemplateContext& t, UISlot_StartTeamEntry_New& slot) {
  slot._icon = t.Widget<UISlot_CharacterItem>("_icon");
}

// Looks a hero up by its table index, which is what the zoom-in event carries, not by the uid used
// for binding. Null when there is no data manager or the lookup fails.
std::shared_ptr<cCharacterData> OwnedHeroOfIndex(int64_t characterIndex) {
  std::shared_ptr<cCharacterData> hero;
  DataManager* data = DataManager::inst();
  return data && data->TryGetCharacterData(characterIndex, hero) ? hero : nullptr;
}

}  // namespace startteam

// Maps a slot to the content that unlocks it. Slots 0 and 2 depend on one; slot 1 has none and so
// counts as open in both checks below.
std::optional<eContentsType> TeamSlotContent(int32_t slotIndex) {
  if (slotIndex == 0) return eContentsType::TEAM_SETTING;
  if (slotIndex == 2) return eContentsType::OPEN_CHAR_SLOT_3;
  return std::nullopt;
}

// Decides whether the lock mark is shown. It leans to the locked side: with the table missing, or
// with an IsOpenContents result other than 1, a slot that depends on a content stays locked.
bool IsTeamSlotLocked(int32_t slotIndex) {
  const auto content = TeamSlotContent(slotIndex);
  if (!content) return false;
  const auto* table = TableManager::contentsOpenTable();
  return !table || table->IsOpenContents(*content) != 1;
}

// Decides whether a tap on an empty slot may go through. Like the lock check it refuses when the
// table is missing, but it asks CheckOpenContents rather than IsOpenContents.
bool CheckTeamSlotOpen(int32_t slotIndex) {
  const auto content = TeamSlotContent(slotIndex);
  if (!content) return true;
  const auto* table = TableManager::contentsOpenTable();
  return table && table->CheckOpenContents(*content);
}

// --- Team slot ---------------------------------------------------------------

void UISlot_StartTeamEntry_New::DeclareFields(engine::WidgetFields<UISlot_StartTeamEntry_New>& f) {
  using S = UISlot_StartTeamEntry_New;
  f.Field("_btnEmpty", &S::_btnEmpty);
  f.Field("_btnClear", &S::_btnClear);
  f.Field("_objSelect", &S::_objSelect);
  f.Field("_lock", &S::_lock);
}

void UISlot_StartTeamEntry_New::Awake() {
  Arvelin::UISlot::Awake();
  // The listeners hold a Ref and test it before use, so a click that arrives when the slot is no
  // longer there does nothing.
  engine::Ref<UISlot_StartTeamEntry_New> self(this);
  if (auto* b = _btnEmpty.Get()) b->onClick().AddListener([self] {
    if (self) self->OnClick_Empty();
  });
  if (auto* b = _btnClear.Get()) b->onClick().AddListener([self] {
    if (self) self->OnClick_Clear();
  });
}

// The lock mark's active state is the only record of being locked, so the answer is meaningful
// once Setup has set the mark. A slot without a mark counts as unlocked.
bool UISlot_StartTeamEntry_New::IsLocked() const { return _lock && _lock->gameObject()->activeSelf(); }

// Reads [slot index, hero, click action, clear action]. The index and both actions are stored
// before SetUI, because the icon's click handler built there uses them. The lock mark is set here
// and not refreshed until the next Setup.
void UISlot_StartTeamEntry_New::Setup(const engine::AnyArgs& args_) {
  _teamSlotIndex = Extensions::ParameterAt<int32_t>(args_, 0);
  _onClick = Extensions::ParameterAt<Action>(args_, 2);
  _onClear = Extensions::ParameterAt<Action>(args_, 3);
  SetUI(Extensions::ParameterAt<Hero>(args_, 1));
  _isZoomin = false;
  SetActiveOf(_lock, IsTeamSlotLocked(_teamSlotIndex));
}

// Shows a hero, or the empty state for null. The hero goes into _data first, as the icon receives
// both. A filled slot turns _btnEmpty off, so taps reach the action through the icon; an empty
// slot hides the icon and the clear button and takes taps through _btnEmpty. It raises no event:
// the panel does that around its calls.
void UISlot_StartTeamEntry_New::SetUI(Hero hero) {
  _data->SetValue(hero);
  if (UISlot_CharacterItem* icon = _icon.Get()) {
    engine::Ref<UISlot_StartTeamEntry_New> self(this);
    UISlot_CharacterIcon::OnClick click = [self](std::shared_ptr<cCharacterData> tapped) {
      if (self && self->_onClick) {
        // The action is copied before the call, so the running function stays alive even if a
        // Setup during the call replaces the member.
        auto onClick = self->_onClick;
        onClick(self->_teamSlotIndex, std::move(tapped));
      }
    };
    icon->Setup(engine::AnyList{hero, _data, click});
  }
  if (auto* b = _btnEmpty.Get()) b->SetInteractable(!hero);
  SetActiveOf(_icon, hero != nullptr);
  SetActiveOf(_btnClear, hero != nullptr);
}

// Follows the camera's zoom. The highlight appears on empty slots alone, while _isZoomin is
// remembered for filled ones too, so that clearing such a slot can bring the highlight up. A
// locked slot ignores the call and keeps _isZoomin as it was.
void UISlot_StartTeamEntry_New::SetZoom(bool zoomed) {
  if (IsLocked()) return;
  _isZoomin = zoomed;
  SetActiveOf(_objSelect, zoomed && !Data());
}

void UISlot_StartTeamEntry_New::OnClick_Empty() {
  // The table is asked again at the tap instead of relying on the lock mark, which dates from the
  // last Setup.
  if (!CheckTeamSlotOpen(_teamSlotIndex)) return;
  if (auto onClick = _onClick) onClick(_teamSlotIndex, Data());
  if (!IsLocked()) SetActiveOf(_objSelect, false);
}

// The order matters: the clear action must run while Data() still holds the hero, since the panel
// needs it for the cancel event. SetUI(nullptr) comes last and empties the slot.
void UISlot_StartTeamEntry_New::OnClick_Clear() {
  if (auto onClear = _onClear) onClear(_teamSlotIndex, Data());
  // Uses _isZoomin directly and not SetZoom, which would see the hero still in place and hide the
  // highlight although the slot is about to be empty.
  if (!IsLocked()) SetActiveOf(_objSelect, _isZoomin);
  SetUI(nullptr);
}

// --- Information entry -------------------------------------------------------

void UIEntry_BarrackStartTeamInfo::DeclareFields(engine::WidgetFields<UIEntry_BarrackStartTeamInfo>& f) {
  using E = UIEntry_BarrackStartTeamInfo;
  f.Field("_txt_CharacterName", &E::_txt_CharacterName);
  f.Field("_img_JobIcon", &E::_img_JobIcon);
  f.Field("_btn_DetailInfo", &E::_btn_DetailInfo);
  f.Field("_sld_BASIC_ATK", &E::_sld_BASIC_ATK);
  f.Field("_sld_BASIC_DEF", &E::_sld_BASIC_DEF);
  f.Field("_sld_BASIC_ATKRANGE", &E::_sld_BASIC_ATKRANGE);
  f.Field("_sld_BASIC_SUPPORTABILITY", &E::_sld_BASIC_SUPPORTABILITY);
  f.Field("_sld_BASIC_ENEMYCCABILITY", &E::_sld_BASIC_ENEMYCCABILITY);
  // Each fill image sits below its slider, hence the two-part path. _areaSkillList is not bound
  // among these fields; the template registration fills it.
  f.Field("_sld_BASIC_ATK/_img_BASIC_ATK", &E::_img_BASIC_ATK);
  f.Field("_sld_BASIC_DEF/_img_BASIC_DEF", &E::_img_BASIC_DEF);
  f.Field("_sld_BASIC_ATKRANGE/_img_BASIC_ATKRANGE", &E::_img_BASIC_ATKRANGE);
  f.Field("_sld_BASIC_SUPPORTABILITY/_img_BASIC_SUPPORTABILITY", &E::_img_BASIC_SUPPORTABILITY);
  f.Field("_sld_BASIC_ENEMYCCABILITY/_img_BASIC_ENEMYCCABILITY", &E::_img_BASIC_ENEMYCCABILITY);
  f.Field("_skillStanceAreas", &E::_skillStanceAreas);
  f.Field("_img_Stance_On", &E::_img_Stance_On);
}

// The order attack, defence, range, support, enemy control is shared with BarImages and with the
// values in UpdateStatusBar, which are matched by position. A change to one list must be made in
// all three. Entries may be null.
std::array<engine::Slider*, UIEntry_BarrackStartTeamInfo::kBarCount> UIEntry_BarrackStartTeamInfo::Bars() const {
  return {_sld_BASIC_ATK.Get(), _sld_BASIC_DEF.Get(), _sld_BASIC_ATKRANGE.Get(), _sld_BASIC_SUPPORTABILITY.Get(),
          _sld_BASIC_ENEMYCCABILITY.Get()};
}

std::array<Arvelin::UIImage*, UIEntry_BarrackStartTeamInfo::kBarCount> UIEntry_BarrackStartTeamInfo::BarImages() const {
  return {_img_BASIC_ATK.Get(), _img_BASIC_DEF.Get(), _img_BASIC_ATKRANGE.Get(), _img_BASIC_SUPPORTABILITY.Get(),
          _img_BASIC_ENEMYCCABILITY.Get()};
}

void UIEntry_BarrackStartTeamInfo::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_BarrackStartTeamInfo> self(this);
  // The area's position is captured by value and serves as the stance number: area 0 shows
  // _stateDatas[0], area 1 shows _stateDatas[1].
  for (size_t i = 0; i < _skillStanceAreas.size(); ++i) {
    if (auto* toggle = _skillStanceAreas[i].Get()) toggle->onValueChanged().AddListener([self, i](bool on) {
      if (self) self->OnStanceToggle(i, on);
    });
  }
  if (auto* b = _btn_DetailInfo.Get()) b->onClick().AddListener([self] {
    // Reads _selectedCharIndex at the click, so the popup opens for the hero on the card at that
    // moment.
    if (self) UIManager::OpenWindow<UIPopup_CharacterInfo>(engine::AnyList{self->_selectedCharIndex});
  });
}

// Fills the card for one hero, given its table index. The index and _stateDatas have to be ready
// before SetSkillData starts, because the routine works from both. A hero without status rows gets
// zero bars, and one without a basic record gets an empty name.
void UIEntry_BarrackStartTeamInfo::Setup(const engine::AnyArgs& args_) {
  _selectedCharIndex = Extensions::ParameterAt<int64_t>(args_, 0);
  for (engine::Slider* bar : Bars())
    if (bar) bar->SetValue(0.0f);
  _stateDatas.clear();
  if (auto* statuses = TableManager::characterBasicStatus()) {
    const int64_t index = _selectedCharIndex;
    // The test for a null row here is what lets SetSkillData dereference the entries without
    // checking them.
    _stateDatas = statuses->FindAll([index](const auto& r) { return r && r->CHARACTER_INDEX == index; });
  }
  // The panel has two stance areas.
  if (_stateDatas.size() > _areaSkillList.size()) _stateDatas.resize(_areaSkillList.size());
  const auto record = detail::Row(TableManager::characterBasicTable(), _selectedCharIndex);
  SetTextOf(_txt_CharacterName, record ? TableManager::GetLocalizeString(record->CHARACTER_NAME_STRKEY) : "");
  // A routine still waiting for the former hero's icon is stopped first; otherwise two of them
  // would fill the same stance and skill slots.
  if (_skillDataRoutine.IsRunning()) StopRoutine(_skillDataRoutine);
  _skillDataRoutine = StartRoutine(SetSkillData());
  // The toggle is set without notifying, so OnStanceToggle does not run for it. The bars and the
  // two on-images are therefore set by hand below.
  if (auto* first = _skillStanceAreas[0].Get()) first->SetIsOnWithoutNotify(true);
  UpdateStatusBar(0);
  SetActiveOf(_img_Stance_On[0], true);
  SetActiveOf(_img_Stance_On[1], false);
}

// Shows the ratings of one stance. A stance number past the hero's rows leaves the values at zero,
// so the bars empty instead of keeping the previous stance's ratings.
void UIEntry_BarrackStartTeamInfo::UpdateStatusBar(size_t stanceNumber) {
  std::array<int32_t, kBarCount> values{};
  if (stanceNumber < _stateDatas.size() && _stateDatas[stanceNumber]) {
    const auto& r = *_stateDatas[stanceNumber];
    values = {r.BASIC_ATK, r.BASIC_DEF, r.BASIC_ATKRANGE, r.BASIC_SUPPORTABILITY, r.BASIC_ENEMYCCABILITY};
  }
  const auto bars = Bars();
  const auto fills = BarImages();
  for (size_t i = 0; i < kBarCount; ++i) {
    if (!bars[i]) continue;
    // The colour step is read back from the bar, not from values, so bar and colour agree. A
    // rating of 3 sets the bar to 3.0, which is cut to step 3.
    bars[i]->SetValue(static_cast<float>(values[i]));
    // The rating step is the bar's value cut to a whole number.
    UISettings::inst().ChangeColorFromBarometerStep(fills[i], static_cast<int32_t>(bars[i]->value()));
  }
}

// Going from stance 0 to stance 1 gives two calls: off for 0, which just hides its image, and on
// for 1, which also refills the bars. Their order does not matter, since the off call leaves the
// bars alone.
void UIEntry_BarrackStartTeamInfo::OnStanceToggle(size_t stanceNumber, bool on) {
  if (on) UpdateStatusBar(stanceNumber);
  SetActiveOf(_img_Stance_On[stanceNumber], on);
}

void UIEntry_BarrackStartTeamInfo::ResetToggle() {
  for (const auto& toggle : _skillStanceAreas)
    if (toggle) toggle->SetIsOn(false);
}

// Loads the job icon, waits for it up to a limit, then fills the stance and skill slots. Setup
// stops this routine before changing heroes, so _stateDatas still belongs to the same hero after
// the wait.
engine::Routine UIEntry_BarrackStartTeamInfo::SetSkillData() {
  const int64_t characterIndex = _selectedCharIndex;
  // Shared: the load may end after this routine was stopped by a new set-up.
  auto loaded = std::make_shared<bool>(false);
  engine::Ref<UIEntry_BarrackStartTeamInfo> self(this);
  // Stopping the routine does not stop the load, so each load carries a number. If hero A loads as
  // 1 and hero B as 2, A's late icon finds 2 in the member and is dropped. It sets only its own
  // loaded flag, so B's wait goes on.
  const uint64_t generation = ++_jobIconGeneration;
  UIManagerSprites::LoadJobIcon(characterIndex, false, [self, loaded, generation](engine::Sprite* sprite) {
    *loaded = true;
    if (self && self->_jobIconGeneration == generation && self->_img_JobIcon) self->_img_JobIcon->SetSprite(sprite);
  });
  // An icon that never arrives does not hold the skills back for long.
  const double giveUpAt = engine::Time::unscaledTimeAsDouble() + kJobIconWait;
  const engine::WaitUntil jobIcon{[loaded, giveUpAt] { return *loaded || engine::Time::unscaledTimeAsDouble() >= giveUpAt; }};
  co_await jobIcon;
  UISettings::inst().ChangeColorFromJob(_img_JobIcon.Get(), characterIndex);
  // A stance area this hero has no stance for shows nothing of the hero before.
  for (size_t i = _stateDatas.size(); i < _areaSkillList.size(); ++i) {
    cAreaSkillList& area = _areaSkillList[i];
    if (auto* stance = area._areaStance.Get()) stance->gameObject()->SetActive(false);
    for (const auto& slot : area._areaSkills)
      if (slot) slot->gameObject()->SetActive(false);
  }
  // Setup cut _stateDatas to the number of areas, so i is a valid index into _areaSkillList as
  // well.
  for (size_t i = 0; i < _stateDatas.size(); ++i) {
    const int64_t stanceIndex = _stateDatas[i]->STANCE_INDEX;
    cAreaSkillList& area = _areaSkillList[i];
    if (auto* stance = area._areaStance.Get()) {
      stance->gameObject()->SetActive(true);
      auto args = std::make_shared<cStanceSlotSetupArgs>();
      args->stanceIndex = stanceIndex;
      // The indexes are captured by value because the press comes long after this loop and the
      // routine have ended.
      args->onSlotPressed = [self, i, stanceIndex] {
        if (self) self->OpenStanceInfo(i, stanceIndex);
      };
      args->onSlotReleased = [self] {
        if (self) self->CloseStanceInfo();
      };
      stance->Setup(engine::AnyList{args});
    }
    const std::vector<int64_t> skills = TableManager::Stance::GetStanceSkillIndexs(stanceIndex);
    for (size_t k = 0; k < area._areaSkills.size(); ++k) {
      UISlot_CharacterInfoSkill* slot = area._areaSkills[k].Get();
      if (!slot) continue;
      // With two skills, slots 0 and 1 are shown and filled and the later ones hidden. Skills
      // beyond the number of slots are not shown.
      slot->gameObject()->SetActive(k < skills.size());
      if (k >= skills.size()) continue;
      auto args = std::make_shared<cSkillSlotSetupArgs>();
      args->skillSlotIndex = static_cast<int32_t>(k);
      args->skillIndex = skills[k];
      args->level = 1;
      const int64_t skillIndex = skills[k];
      args->onSlotPressed = [self, i, k, skillIndex] {
        // The tooltip gets level 1, the same level the slot itself was set up with above.
        if (self) self->OpenSkillInfo(i, k, skillIndex, 1);
      };
      args->onSlotReleased = [self] {
        if (self) self->CloseSkillInfo();
      };
      slot->Setup(engine::AnyList{args});
    }
  }
}

// Opens the stance tooltip after the finger has been held for the delay. The stance number is not
// checked here; OpenStanceInfo has done so before starting the routine.
engine::Routine UIEntry_BarrackStartTeamInfo::OpenStanceTooltipLater(size_t stanceNumber, int64_t stanceIndex) {
  const engine::WaitForSeconds hold{kStanceTooltipDelay};
  co_await hold;
  engine::Vector3 at{};
  if (auto* stance = _areaSkillList[stanceNumber]._areaStance.Get()) at = stance->transform()->position();
  // The popup stands slightly right of and below the stance icon: an icon at (2.0, 1.0) gives
  // (2.3, 0.5). The position is read after the delay, so it is the icon's place at opening time.
  at = at + engine::Vector3{0.3f, -0.5f, 0.0f};
  UIManager::OpenWindow<UIPopup_StanceTooltip>(engine::AnyList{stanceIndex, eAlignmentType::LowerLeft, at});
  // Drops the handle once the tooltip is open; from then on CloseStanceInfo has a window to close
  // and no routine to stop.
  _stanceTooltipRoutine = {};
}

// A second press during the delay is ignored, so one tooltip at most is pending.
void UIEntry_BarrackStartTeamInfo::OpenStanceInfo(size_t stanceNumber, int64_t stanceIndex) {
  if (_stanceTooltipRoutine.IsRunning() || stanceNumber >= _areaSkillList.size()) return;
  _stanceTooltipRoutine = StartRoutine(OpenStanceTooltipLater(stanceNumber, stanceIndex));
}

// Covers both moments of a release. Before the delay is over the routine is stopped and the
// tooltip does not open; afterwards the open window is closed.
void UIEntry_BarrackStartTeamInfo::CloseStanceInfo() {
  if (_stanceTooltipRoutine.IsRunning()) StopRoutine(_stanceTooltipRoutine);
  _stanceTooltipRoutine = {};
  if (UIManager::HasOpenWindow(&UIPopup_StanceTooltip::StaticType())) UIManager::CloseWindow<UIPopup_StanceTooltip>(false);
}

// Unlike the stance tooltip this one opens at once on the press, so there is no routine to cancel
// in CloseSkillInfo. Both indexes are checked because they address fixed arrays.
void UIEntry_BarrackStartTeamInfo::OpenSkillInfo(size_t stanceNumber, size_t skillSlotIndex, int64_t skillIndex,
                                                 int32_t level) {
  if (stanceNumber >= _areaSkillList.size() || skillSlotIndex >= cAreaSkillList::kSkillCount) return;
  engine::Vector3 at{};
  if (auto* slot = _areaSkillList[stanceNumber]._areaSkills[skillSlotIndex].Get()) at = slot->transform()->position();
  at = at + engine::Vector3{0.4f, -0.5f, 0.0f};
  UIManager::OpenWindow<UIPopup_SkillTooltip>(
      engine::AnyList{skillIndex, static_cast<int16_t>(level), eAlignmentType::LowerLeft, at});
}

void UIEntry_BarrackStartTeamInfo::CloseSkillInfo() {
  if (UIManager::HasOpenWindow(&UIPopup_SkillTooltip::StaticType())) UIManager::CloseWindow<UIPopup_SkillTooltip>(false);
}

// --- Panel -------------------------------------------------------------------

void UIPanel_BarrackStartTeam_New::DeclareFields(engine::WidgetFields<UIPanel_BarrackStartTeam_New>& f) {
  using P = UIPanel_BarrackStartTeam_New;
  f.Field("_btnStart", &P::_btnStart);
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_objGuidText", &P::_objGuidText);
}

// Builds the window's parts in two passes: first the slots and the card get their references,
// limits and toggle group, then everything is placed. The placing relies on the references, as it
// walks _teamSlot and _areaSkillList.
void RegisterStartTeamTemplates() {
  RegisterWindowTemplate<UIPanel_BarrackStartTeam_New>([](engine::TemplateContext& t, UIPanel_BarrackStartTeam_New& panel) {
    for (size_t i = 0; i < panel._teamSlot.size(); ++i) {
      auto* slot = t.Widget<UISlot_StartTeamEntry_New>("_teamSlot/" + std::to_string(i));
      engine::TemplateContext sub("UISlot_StartTeamEntry_New", *slot->gameObject());
      startteam::BuildStartTeamSlot(sub, *slot);
      panel._teamSlot[i] = slot;
    }
    auto* entry = t.Widget<UIEntry_BarrackStartTeamInfo>("_charGroupInfoObject");
    engine::TemplateContext sub("UIEntry_BarrackStartTeamInfo", *entry->gameObject());
    // Ratings run in steps from 1 to 5.
    for (engine::Slider* bar : entry->Bars())
      if (bar) bar->SetMaxValue(5.0f);
    // The shared group makes the stance toggles exclude each other, so choosing one switches the
    // other off and OnStanceToggle hears of both.
    auto* group = sub.Child("_skillStanceAreas")->AddComponent<engine::ToggleGroup>();
    for (const auto& toggle : entry->_skillStanceAreas)
      if (toggle) toggle->SetGroup(group);
    for (size_t i = 0; i < entry->_areaSkillList.size(); ++i) {
      const std::string area = "_areaSkillList/" + std::to_string(i);
      // The paths are built from the indexes, for example _areaSkillList/1/_areaStance and
      // _areaSkillList/1/_areaSkills/0, and must match the template's names.
      entry->_areaSkillList[i]._areaStance = sub.Widget<UISlot_StanceInfoTooltip>(area + "/_areaStance");
      for (size_t k = 0; k < cAreaSkillList::kSkillCount; ++k) {
        entry->_areaSkillList[i]._areaSkills[k] =
            sub.Widget<UISlot_CharacterInfoSkill>(area + "/_areaSkills/" + std::to_string(k));
      }
    }
    panel._charGroupInfoObject = entry;
    // The team's slots in a row at the bottom left, the picked hero's card at
    // the right, back and start in the corners: the hall's heroes between
    // them stay clear for a touch.
    for (size_t i = 0; i < panel._teamSlot.size(); ++i) {
      engine::Transform* slot = panel._teamSlot[i]->transform();
      // The slots' x positions step by 170: -440, -270, -100 and so on. At a width of 150 that
      // leaves a gap of 20 between neighbours.
      PlaceInParent(slot, {-440.0f + 170.0f * static_cast<float>(i), -250.0f}, {150.0f, 150.0f});
      LayOutPartsInCell(slot);
      LetTapsThroughMarks(slot);
    }
    PlaceInParent(entry->transform(), {470.0f, 30.0f}, {300.0f, 520.0f});
    LayOutPartsInCell(entry->transform());
    LetTapsThroughMarks(entry->transform());
    // A stance's or a skill's icon fills its slot: laid on a place of its own,
    // it left the slot's centre, where a finger holds it, without a graphic.
    for (const cAreaSkillList& area : entry->_areaSkillList) {
      if (area._areaStance) FillWithItsParts(area._areaStance->transform());
      for (const auto& skill : area._areaSkills)
        if (skill) FillWithItsParts(skill->transform());
    }
    if (panel._btnStart) PlaceInParent(panel._btnStart->transform(), {520.0f, -300.0f}, {180.0f, 70.0f});
    if (panel._btnBack) PlaceInParent(panel._btnBack->transform(), {-570.0f, 320.0f}, {120.0f, 56.0f});
    if (panel._objGuidText) {
      PlaceInParent(panel._objGuidText->transform(), {0.0f, 310.0f}, {640.0f, 40.0f});
      LetTapsThroughMarks(panel._objGuidText->transform());
    }
  });
}

void UIPanel_BarrackStartTeam_New::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_BarrackStartTeam_New> self(this);
  if (auto* b = _btnStart.Get()) b->onClick().AddListener([self] {
    if (self) self->OnClick_Start();
  });
  // The button raises the same event as Back and does not close the window itself, so both ways
  // out lead to the same handling.
  if (auto* b = _btnBack.Get()) b->onClick().AddListener([] {
    if (EventManager* events = EventManager::inst()) events->OnCallEvent(eEventType::BARRACK_START_UI_BACK);
  });
  // The zoom events are the panel's source for the picked hero. AddTo ties the subscriptions to
  // this panel, so they end with it.
  rx::AddTo(EventManager::OnEventAsObservable<cBarrackCameraZoomIn>(eEventType::BARRACK_CAMERA_ZOOMIN)
                .Subscribe([self](const std::shared_ptr<cBarrackCameraZoomIn>& e) {
                  if (self && e) self->OnZoomIn(e->_characterIndex);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::BARRACK_CAMERA_ZOOMOUT).Subscribe([self](const auto&) {
    if (self) self->OnZoomOut();
  }),
            this);
}

VORN_OPEN_SHAPE(UIPanel_BarrackStartTeam_New, Args<>)
void UIPanel_BarrackStartTeam_New::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  // A successful start leaves the button disabled, as OnRecvCharacterSelect enables it again on
  // failure alone. Without this line a reopened screen could not be started.
  if (auto* b = _btnStart.Get()) b->SetInteractable(true);
  // The slots start empty: nothing registered yet.
  SetActiveOf(_btnStart, false);
  engine::Ref<UIPanel_BarrackStartTeam_New> self(this);
  UISlot_StartTeamEntry_New::Action onClick = [self](int32_t slot, std::shared_ptr<cCharacterData> hero) {
    if (self) self->OnClick_TeamSlot(slot, std::move(hero));
  };
  UISlot_StartTeamEntry_New::Action onClear = [self](int32_t slot, std::shared_ptr<cCharacterData> hero) {
    if (self) self->OnClick_TeamSlotClear(slot, std::move(hero));
  };
  for (size_t i = 0; i < _teamSlot.size(); ++i) {
    // The order matches the slot's Setup: index, hero, click, clear. The index is cast to int32_t
    // because that is the type Setup reads; the null hero starts the slot empty.
    if (auto* slot = _teamSlot[i].Get()) slot->Setup(engine::AnyList{static_cast<int32_t>(i), nullptr, onClick, onClear});
  }
  InitSelected();
  _isSelectComplete = false;
  BarrackRoad::SetStage(BarrackRoad::eStage::StartTeam);
}

void UIPanel_BarrackStartTeam_New::Back(engine::AnyArgs) {
  if (EventManager* events = EventManager::inst()) events->OnCallEvent(eEventType::BARRACK_START_UI_BACK);
}

// Index 0 stands for no picked hero, and OnClick_TeamSlot ignores taps while it is set.
void UIPanel_BarrackStartTeam_New::InitSelected() {
  _selectedCharIndex = 0;
  SetActiveOf(_charGroupInfoObject, false);
}

void UIPanel_BarrackStartTeam_New::OnZoomIn(int64_t characterIndex) {
  _selectedCharIndex = characterIndex;
  // The card is made active before Setup, which starts a routine on it.
  if (auto* entry = _charGroupInfoObject.Get()) {
    entry->gameObject()->SetActive(true);
    entry->Setup(engine::AnyList{characterIndex});
  }
  SetActiveOf(_objGuidText, false);
  for (const auto& slot : _teamSlot)
    if (slot) slot->SetZoom(true);
}

// Undoes OnZoomIn. With the index back at 0 a tap on a slot changes nothing until another hero is
// zoomed in on.
void UIPanel_BarrackStartTeam_New::OnZoomOut() {
  _selectedCharIndex = 0;
  SetActiveOf(_charGroupInfoObject, false);
  SetActiveOf(_objGuidText, true);
  for (const auto& slot : _teamSlot)
    if (slot) slot->SetZoom(false);
}

// Puts the picked hero in a slot. Say A stands in slot 0, B in slot 1, and A is picked and dropped
// on slot 1: A is cancelled from 0 and B from 1, then B is shown and registered in 0 and A in 1.
// Had slot 1 been empty, slot 0 would just be emptied. current is taken by value, so B survives
// the slots being rewritten.
void UIPanel_BarrackStartTeam_New::OnClick_TeamSlot(int32_t slotIndex, std::shared_ptr<cCharacterData> current) {
  if (_selectedCharIndex == 0 || slotIndex < 0 || static_cast<size_t>(slotIndex) >= _teamSlot.size()) return;
  UISlot_StartTeamEntry_New* target = _teamSlot[static_cast<size_t>(slotIndex)].Get();
  if (!target) return;
  std::shared_ptr<cCharacterData> hero = startteam::OwnedHeroOfIndex(_selectedCharIndex);
  if (!hero) {
    target->SetUI(nullptr);
    return;
  }
  EventManager* events = EventManager::inst();
  // A hero stands in one slot only: one already placed elsewhere moves
  // here, and that slot takes this slot's hero, as the make-team screen swaps.
  UISlot_StartTeamEntry_New* from = nullptr;
  for (const auto& slot : _teamSlot) {
    // Heroes are compared by uid, so the search does not depend on both sides holding the same
    // object. The target itself is skipped: a hero tapped onto its own slot is no move.
    if (slot && slot.Get() != target && slot->Data() && slot->Data()->Uid() == hero->Uid()) {
      from = slot.Get();
      break;
    }
  }
  // Both cancels go out before either register, so a listener sees the two places freed before
  // they are taken again.
  if (from && events) events->OnBarrackCharacterCancel(hero, from->teamSlotIndex());
  if (current && current != hero && events) events->OnBarrackCharacterCancel(current, slotIndex);
  if (from) {
    std::shared_ptr<cCharacterData> swapped = current != hero ? current : nullptr;
    from->SetUI(swapped);
    if (swapped && events) events->OnBarrackCharacterRegister(swapped, from->teamSlotIndex());
  }
  target->SetUI(hero);
  if (events) events->OnBarrackCharacterRegister(hero, slotIndex);
  Arvelin::BaseSoundManager::PlaySE("SE_UI_CHARACTER_FORMATION");
  if (events) events->OnBarrackCharacterZoomOut();
  // One placed hero is enough to start; the other slots may stay empty.
  SetActiveOf(_btnStart, true);
  _isSelectComplete = true;
}

// Runs from the slot's OnClick_Clear before the slot empties itself, which is why hero is still
// the one leaving. With a null hero there is no event and no sound.
void UIPanel_BarrackStartTeam_New::OnClick_TeamSlotClear(int32_t slotIndex, std::shared_ptr<cCharacterData> hero) {
  if (hero) {
    if (EventManager* events = EventManager::inst()) events->OnBarrackCharacterCancel(hero, slotIndex);
    Arvelin::BaseSoundManager::PlaySE("SE_UI_CHARACTER_REMOVE");
  }
  _isSelectComplete = false;
  SetActiveOf(_btnStart, false);
}

void UIPanel_BarrackStartTeam_New::OnClick_Start() {
  if (!_isSelectComplete) return;
  // The flag is taken down before sending, so a second tap cannot send the team twice. A failed
  // reply sets it again.
  _isSelectComplete = false;
  DataManager* data = DataManager::inst();
  if (!data) return;
  // Slot i belongs to pawn i. Empty slots are written too, as 0, so that no earlier binding stays
  // behind: heroes in slots 0 and 2 give uid, 0, uid.
  for (size_t i = 0; i < _teamSlot.size(); ++i) {
    const auto& hero = _teamSlot[i] ? _teamSlot[i]->Data() : nullptr;
    if (const auto& pawn = data->UserPawnDatas()[i]) pawn->SetBindingCharacter(hero ? hero->Uid() : 0);
  }
  engine::Ref<UIPanel_BarrackStartTeam_New> self(this);
  data->SendPkt_CharacterSelect([self](eNetResultType result) {
    if (self) self->OnRecvCharacterSelect(result);
  });
  if (auto* b = _btnStart.Get()) b->SetInteractable(false);
}

// Handles the server's answer. On failure the slots and bindings stay as they are, and the flag
// and button are restored together because OnClick_Start needs both. On success the finish event
// goes out before the window closes, and nothing of the panel is used after the close.
void UIPanel_BarrackStartTeam_New::OnRecvCharacterSelect(eNetResultType result) {
  if (result != eNetResultType::SUCCESS) {
    // Said, and the same team may be sent again without registering anew.
    Utils::OpenErrorMsg(result);
    if (auto* b = _btnStart.Get()) b->SetInteractable(true);
    _isSelectComplete = true;
    return;
  }
  if (EventManager* events = EventManager::inst()) events->OnCallEvent(eEventType::BARRACK_START_FINISH);
  UIManager::CloseWindow<UIPanel_BarrackStartTeam_New>(false);
  if (AnalyticsManager* analytics = AnalyticsManager::inst()) analytics->CharacterSelect();
}

}  // namespace VORN
