/*
 * Builds and drives the battle simulator's window: lists for picking heroes, monsters and pets,
 * skill and stance buttons for up to three heroes, boss skill buttons, options, and tooltip
 * panels. Clicks are passed to BattleSimulatorMain, the pawn data or the event bus, and events
 * coming back by pawn id update stances, cool-downs and reservation marks. The lists pass a
 * position or a table record to their rows, and a row's click makes the simulator create the pawn
 * before the window is refreshed. The window, the simulator and the list being shown share state,
 * so a refill updates the simulator's index list and the current type before it makes rows.
 * RegisterBattleSimulatorTemplates has to run first, since it builds the nested slots and the row
 * template the rest relies on.
 */
#include "tools/battle_sim/UIPanel_BattleSimulatorMain.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "framework/MyDebug.h"
#include "messages/common/CostumeRecords_generated.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "engine/Time.h"
#include "runtime/Format.h"
#include "shell/ConfigManager.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tools/battle_sim/BattleSimulatorMain.h"
#include "tools/battle_sim/BattleSimulatorMonsterAI.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/team/UISlot_TeamCharacterSlotBase.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(UISlot_BattleSimulatorControlSkillSlot)
VORN_REGISTER_TYPE(UIEntry_BattleSimulatorControlSkill)
VORN_REGISTER_TYPE(UISlot_BattleSimulatorPawn)
VORN_REGISTER_TYPE(UIPanel_BattleSimulatorMain)
VORN_OPEN_SHAPE(UIPanel_BattleSimulatorMain, Args<>)

namespace {

using CharacterRecord = std::shared_ptr<const tbl::cCharacterBasicTable_Record>;
using MonsterRecord = std::shared_ptr<const tbl::cMonsterBasicTable_Record>;

// Ignores a missing part and skips SetActive when the part is already in the wanted state, so
// callers can repeat a request freely.
void ShowPart(engine::Component* c, bool show) {
  if (c && c->gameObject()->activeSelf() != show) c->gameObject()->SetActive(show);
}
// Looks at the part's own switch and not at its parents: a part switched on inside a hidden panel
// still counts as shown. A missing part counts as hidden.
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }

void OnClick(Arvelin::UIButton* button, std::function<void()> action) {
  if (button) Arvelin::Extensions::SetEvent(button, std::move(action));
}

void SetLabel(Arvelin::UITextTMP* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

template <class V>
bool ReadArg(const engine::AnyArgs& args, size_t i, V& out) {
  // The size is checked before the element is touched. With a missing or short list, out keeps its
  // value, so callers give it a default first.
  return args && args->size() > i && (*args)[i].TryGet(out);
}

// A name that localizes to "Golem" with index 3200 reads "Golem(3200)".
std::string RowLabel(const std::string& nameKey, int64_t index) {
  return TableManager::GetLocalizeString(nameKey) + "(" + std::to_string(index) + ")";
}

// Gives null while there is no simulator, so callers test the result before using it.
BattleSimulatorMain* Sim() { return BattleSimulatorMain::inst(); }

// The auto-reservation switch every skill button shares.
constexpr eConfigCategoryType kAutoReservationCategory = eConfigCategoryType::USER;

// An icon lands on its image only while its owner still shows what it was
// asked for: a late icon of an earlier hero or skill is dropped.
template <class Owner, class Still>
std::function<void(engine::Sprite*)> IconLanding(Owner* owner, Arvelin::UIImage* image, Still still) {
  // The callback holds Ref handles and tests them when the sprite arrives, as the owner may be
  // gone by then. Example: a slot asks for the icon of skill 11 and is then set up for skill 12.
  // When icon 11 lands, the predicate compares 12 with 11 and the sprite is dropped.
  return [self = engine::Ref<Owner>(owner), img = engine::Ref<Arvelin::UIImage>(image), still](engine::Sprite* s) {
    if (self && img && still(*self.Get())) img->SetSprite(s);
  };
}

}  // namespace

// --- One skill button ----------------------------------------------------------

void UISlot_BattleSimulatorControlSkillSlot::DeclareFields(
    engine::WidgetFields<UISlot_BattleSimulatorControlSkillSlot>& f) {
  using S = UISlot_BattleSimulatorControlSkillSlot;
  // A path with a slash names a part inside another. MissingBattleSimulatorParts runs these same
  // declarations, so a field added here is checked there too.
  f.Field("_btnSelect", &S::_btnSelect);
  f.Field("_btnSelect/_imgIcon", &S::_imgIcon);
  f.Field("_coolTime", &S::_coolTime);
  f.Field("_coolTime/_sldCoolTime", &S::_sldCoolTime);
  f.Field("_coolTime/_txtCoolTime", &S::_txtCoolTime);
  f.Field("_action", &S::_action);
  f.Field("_autoSelect", &S::_autoSelect);
  f.Field("_reservation", &S::_reservation);
  f.Field("_lock", &S::_lock);
}

// The argument positions are fixed: 0 the owning entry, 1 the skill index, 2 the skill level.
// SetupSkillUI builds the list in this order.
void UISlot_BattleSimulatorControlSkillSlot::Setup(const engine::AnyArgs& args_) {
  UIEntry_BattleSimulatorControlSkill* entry = nullptr;
  ReadArg(args_, 0, entry);
  _controlSkill = engine::Ref<UIEntry_BattleSimulatorControlSkill>(entry);
  // Slots are reused when the stance changes. Without this reset a missing argument would leave
  // the previous skill in place.
  _skillIndex = 0;
  _skillLv = 0;
  ReadArg(args_, 1, _skillIndex);
  ReadArg(args_, 2, _skillLv);
  ShowPart(_action.Get(), true);
  ShowPart(_lock.Get(), false);
  ShowReservation(false);
  ShowPart(_autoSelect.Get(), false);
  // Index 0 means the stance has no skill in this position. The slot hides itself and asks for no
  // icon.
  if (_skillIndex == 0) {
    ShowPart(this, false);
    return;
  }
  ShowPart(this, true);
  transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
  const int64_t skill = _skillIndex;
  UIManager::LoadSkillIcon(skill, IconLanding(this, _imgIcon.Get(), [skill](const auto& slot) {
                             return slot._skillIndex == skill;
                           }));
  // The stored value is 1 for on, and a skill without a stored value counts as off.
  SetAutoSelect(ConfigManager::GetInt(kAutoReservationCategory, GetAutoReservationConfigKey(), 0) == 1);
}

// Changes the display and the flag only. OnPointerUp writes the setting, so Setup can call this
// without saving what it has just read.
void UISlot_BattleSimulatorControlSkillSlot::SetAutoSelect(bool on) {
  _isAutoReservation = on;
  transform()->SetLocalPosition(engine::Vector3(0, on ? -5.0f : 0.0f, 0));
  ShowPart(_autoSelect.Get(), on);
}

// A drag switches auto reservation, and a movement of 5 or less in either direction counts as no
// drag. Pressed at 100 and released at 93 gives -7 and switches it on; released at 107 gives 7 and
// switches it off; released at 104 changes nothing.
void UISlot_BattleSimulatorControlSkillSlot::OnPointerUp(float y) {
  const float moved = y - _pointerDownPosY;
  if (moved > 5.0f) {
    ConfigManager::SetInt(kAutoReservationCategory, GetAutoReservationConfigKey(), 0);
    SetAutoSelect(false);
  } else if (moved < -5.0f) {
    ConfigManager::SetInt(kAutoReservationCategory, GetAutoReservationConfigKey(), 1);
    SetAutoSelect(true);
  }
}

// Marker and flag are changed together here. Update copies the marker into the flag again on later
// frames, so the marker is the one that counts.
void UISlot_BattleSimulatorControlSkillSlot::ShowReservation(bool show) {
  ShowPart(_reservation.Get(), show);
  _isReservation = show;
}

// Takes the marker away without telling the pawn or the bus; UnuseSkill is what raises the
// unregister event.
void UISlot_BattleSimulatorControlSkillSlot::ReservationCancel() { ShowReservation(false); }

// Brings the overlay in line with CooltimeManager. It runs when the skill is used and again after
// each stance change, so a cool-down still running shows up when its skill returns to the slot.
void UISlot_BattleSimulatorControlSkillSlot::RefreshCooltimeUI() {
  ShowReservation(false);
  // The reservation mark is already cleared at this point, even for a hidden slot; a slot that is
  // not active starts no countdown.
  if (!gameObject()->activeInHierarchy()) return;
  // The earlier countdown has to stop first, or two routines would write to the same label and
  // bar.
  if (_corCoolDown) StopRoutine(_corCoolDown);
  _corCoolDown = {};
  // Out of the arena the game keys a hero's cool-down by its owned hero's
  // uid, which is not its pawn id.
  const auto hero = _controlSkill ? _controlSkill->PawnData() : nullptr;
  // Hero uid 42 and skill 3200100700 give "42_3200100700". The uid part is 0 when there is no hero
  // data.
  const std::string key = std::to_string(hero ? hero->CharUid() : 0) + "_" + std::to_string(_skillIndex);
  if (!CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, key)) {
    // The routine stopped above can no longer hide its overlay, so that is done here when no
    // cool-down is left.
    ShowPart(_coolTime.Get(), false);
    return;
  }
  const CooltimeManager::sCooltimeData data = CooltimeManager::GetCooltime(eCooltimeType::USE_SKILL, key);
  _corCoolDown = StartRoutine(CoolDown(data._startTime, data._endTime));
}

// Both times are seconds on the realtimeSinceStartup clock. The overlay is filled in once before
// the loop, so it is right from the moment it appears.
engine::Routine UISlot_BattleSimulatorControlSkillSlot::CoolDown(float start, float end) {
  float remaining = end - engine::Time::realtimeSinceStartup();
  ShowPart(_coolTime.Get(), true);
  SetLabel(_txtCoolTime.Get(), runtime::ToString(remaining));
  if (_sldCoolTime) _sldCoolTime->SetValueWithoutNotify(100.0f);
  for (;;) {
    // The value worked out in one pass is tested at the top of the next, so the overlay closes on
    // the frame after time runs out. A cool-down already over on entry closes it at once.
    if (!(remaining > 0.0f)) {
      ShowPart(_coolTime.Get(), false);
      _isReservation = false;
      co_return;
    }
    remaining = end - engine::Time::realtimeSinceStartup();
    SetLabel(_txtCoolTime.Get(), Arvelin::Extensions::ToStringRound(remaining));
    // A zero-length cool-down shows full rather than dividing by nothing.
    const float length = end - start;
    // The bar shows the share still to wait, in percent. From 10 to 20 with the clock at 15, 5 /
    // 10 * 100 gives 50.
    if (_sldCoolTime) _sldCoolTime->SetValueWithoutNotify(length > 0.0f ? remaining / length * 100.0f : 100.0f);
    co_await engine::NextFrame{};
  }
}

// The button's state is derived from the visible parts on each update, so code that shows the lock
// or starts a cool-down need not touch the button.
void UISlot_BattleSimulatorControlSkillSlot::Update() {
  // A lock or a running cool-down takes the button out of play.
  if (_btnSelect) _btnSelect->SetInteractable(!Shown(_lock.Get()) && !Shown(_coolTime.Get()));
  _isReservation = Shown(_reservation.Get());
}

// A click on a reserved skill withdraws it; otherwise the entry is asked to reserve it, and the
// marker appears only if that was accepted.
void UISlot_BattleSimulatorControlSkillSlot::Click() {
  if (!_controlSkill) return;
  if (Shown(_reservation.Get())) {
    _controlSkill->UnuseSkill(_skillIndex);
    ShowReservation(false);
  } else if (_controlSkill->UseSkill(_skillIndex, _skillLv, true)) {
    ShowReservation(true);
  }
}

void UISlot_BattleSimulatorControlSkillSlot::OnEnable() {
  Arvelin::UISlot::OnEnable();
  // OnEnable can run again each time the slot is shown, so the flag limits the wiring to the first
  // time.
  if (!_isFirstCall) return;
  _isFirstCall = false;
  engine::Ref<UISlot_BattleSimulatorControlSkillSlot> self(this);
  OnClick(_btnSelect.Get(), [self] {
    if (self) self->Click();
  });
}

// --- One hero's stances and skills ---------------------------------------------

void UIEntry_BattleSimulatorControlSkill::DeclareFields(engine::WidgetFields<UIEntry_BattleSimulatorControlSkill>& f) {
  using E = UIEntry_BattleSimulatorControlSkill;
  f.Field("_imgFace", &E::_imgFace);
  f.Field("_imgStances", &E::_imgStances);
  f.Field("_btnStances", &E::_btnStances);
  f.Field("_onStances", &E::_onStances);
  f.Field("_reservationStances", &E::_reservationStances);
}

void UIEntry_BattleSimulatorControlSkill::OnEnable() {
  Arvelin::UIEntry::OnEnable();
  // Setup hides and shows this entry, which can bring OnEnable back. Without the flag the
  // subscriptions below would pile up and one event would be handled several times.
  if (!_isFirstCall) return;
  _isFirstCall = false;
  engine::Ref<UIEntry_BattleSimulatorControlSkill> self(this);
  // The handler captures the button's position, not a stance, because the stance list is replaced
  // whenever another hero is set up. ClickStance looks the stance up at the time of the click.
  for (size_t i = 0; i < kStances; ++i)
    OnClick(_btnStances[i].Get(), [self, i] {
      if (self) self->ClickStance(i);
    });
  // The own hero's skill uses, stance changes and cancelled skills, matched by pawn id.
  _heroEvents.Add(EventManager::OnEventAsObservable<cSkillLevelEvent>(eEventType::SKILL_USE)
                      .Subscribe([self](const std::shared_ptr<cSkillLevelEvent>& e) {
                        // While the cool-time flag is off, a used skill neither records an end
                        // time nor starts the overlay.
                        if (!self || !e || e->_pawnId != self->_pawnId || !self->_isSkillCoolTime) return;
                        self->SetSkillCooldown(e->_skillIndex, e->_skillLv);
                        if (auto* slot = self->SlotOf(e->_skillIndex)) slot->RefreshCooltimeUI();
                      }));
  _heroEvents.Add(EventManager::OnEventAsObservable<cPawnChangeStance>(eEventType::COMMON_CHARACTER_CHANGE_STANCE)
                      .Subscribe([self](const std::shared_ptr<cPawnChangeStance>& e) {
                        if (!self || !e || e->_pawnId != self->_pawnId || !e->_stanceBasicTableRecord) return;
                        const int64_t stance = e->_stanceBasicTableRecord->STANCE_INDEX;
                        // SetupStanceUI also clears the pending marks, as the change they
                        // announced has now happened. SetupSkillUI then gives the four slots the
                        // new stance's skills.
                        self->SetupStanceUI(stance);
                        self->SetupSkillUI(stance);
                        // The tooltip list is built for the whole party in one go, so one hero's
                        // change of stance rebuilds it from all the simulator's pawns.
                        if (auto* screen = UIManager::GetWindow<UIPanel_BattleSimulatorMain>())
                          if (auto* sim = Sim())
                            screen->InitSkillToolTip({sim->PawnDatas().begin(), sim->PawnDatas().end()});
                      }));
  _heroEvents.Add(EventManager::OnEventAsObservable<cSkillEvent>(eEventType::SKILL_CANCEL)
                      .Subscribe([self](const std::shared_ptr<cSkillEvent>& e) {
                        if (!self || !e || e->_pawnId != self->_pawnId) return;
                        // SlotOf gives null when the cancelled skill belongs to a stance not on
                        // display, and then there is no marker to remove.
                        if (auto* slot = self->SlotOf(e->_skillIndex)) slot->ReservationCancel();
                      }));
  _isSkillCoolTime = true;
}

void UIEntry_BattleSimulatorControlSkill::OnDestroy() {
  // Subscriptions end before the base class tears the entry down, so no further event is handled
  // from then on.
  _heroEvents.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_BattleSimulatorControlSkill::ClickStance(size_t position) {
  // A hero may have fewer stances than there are buttons, so the position is checked before it is
  // used as an index.
  if (position >= _stanceDatas.size()) return;
  if (Shown(_reservationStances[position].Get())) {
    ShowPart(_reservationStances[position].Get(), false);
    return;
  }
  // Choosing the stance the hero already has requests nothing.
  if (!_pawnData || _stanceDatas[position] == _pawnData->StanceIndex()) return;
  _pawnData->SetChangeStanceIndexReservation(_stanceDatas[position]);
  // The marker waits for a fight: out of one the change happens at once.
  if (_pawnData->CurPawnState() == ePawnState::STATE_BATTLE) ShowPart(_reservationStances[position].Get(), true);
}

// Fills the entry for one hero. Without pawn data, or without a character row for it, the entry
// hides itself.
void UIEntry_BattleSimulatorControlSkill::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cUserPawnData> data;
  ReadArg(args_, 0, data);
  const auto record =
      data ? detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(data->TableIndex()))
           : nullptr;
  if (!record) {
    // Dropping the old data makes UseSkill and ClickStance refuse to act for the hero shown
    // before.
    _pawnData.reset();
    ShowPart(this, false);
    return;
  }
  ShowPart(this, true);
  _pawnData = data;
  // The ids and the stance list must be in place before the two calls at the end: they read them,
  // the icon callbacks compare against them, and the event handlers filter by the pawn id.
  _pawnId = data->PawnId();
  _tableIndex = data->TableIndex();
  _stanceDatas.clear();
  // A zero stance is left out, so positions stay without gaps: with 0 in the first column and 77
  // in the second, 77 sits at position 0 and on the first button.
  for (const int64_t stance : {record->STANCE_INDEX01, record->STANCE_INDEX02})
    if (stance != 0) _stanceDatas.push_back(stance);
  SetupStanceUI(data->StanceIndex());
  SetupSkillUI(data->StanceIndex());
}

void UIEntry_BattleSimulatorControlSkill::SetupStanceUI(int64_t stanceTableIndex) {
  const int64_t hero = _tableIndex;
  UIManager::LoadPCFaceIcon(hero,
                            IconLanding(this, _imgFace.Get(), [hero](const auto& e) { return e._tableIndex == hero; }));
  // Covers all the buttons and not just the hero's stances, so buttons left over from a hero with
  // more stances are hidden.
  for (size_t i = 0; i < kStances; ++i) {
    const bool has = i < _stanceDatas.size();
    ShowPart(_btnStances[i].Get(), has);
    ShowPart(_onStances[i].Get(), has && _stanceDatas[i] == stanceTableIndex);
    ShowPart(_reservationStances[i].Get(), false);
    if (!has) continue;
    const int64_t stance = _stanceDatas[i];
    // The position is checked again when the icon lands, because by then the entry may show a hero
    // with fewer stances.
    UIManager::LoadStanceIcon(stance, IconLanding(this, _imgStances[i].Get(), [i, stance](const auto& e) {
                                return i < e._stanceDatas.size() && e._stanceDatas[i] == stance;
                              }));
  }
}

// An unknown stance gives four zeros, and each slot hides itself on a zero.
void UIEntry_BattleSimulatorControlSkill::SetupSkillUI(int64_t stanceTableIndex) {
  const auto stance = detail::Row(TableManager::stanceBasicTable(), tbl::cStanceBasicTable_Key(stanceTableIndex));
  const int64_t skills[kSkillSlots] = {stance ? stance->SKILL_INDEX_01 : 0, stance ? stance->SKILL_INDEX_02 : 0,
                                       stance ? stance->SKILL_INDEX_03 : 0, stance ? stance->SKILL_INDEX_04 : 0};
  for (size_t i = 0; i < kSkillSlots; ++i)
    if (auto* slot = _skillSets[0].SkillSlot[i].Get())
      slot->Setup(engine::AnyList{engine::Any(this), engine::Any(skills[i]), engine::Any(int64_t{1})});
  // Runs after the slots have their new skills, since the cool-down key contains the slot's skill
  // index.
  for (const auto& slot : _skillSets[0].SkillSlot)
    if (slot) slot->RefreshCooltimeUI();
}

// Searches the slots of the stance on display and gives null for a skill outside it, so callers
// test the result.
UISlot_BattleSimulatorControlSkillSlot* UIEntry_BattleSimulatorControlSkill::SlotOf(int64_t skillIndex) const {
  for (const auto& slot : _skillSets[0].SkillSlot)
    if (slot && slot->SkillIndex() == skillIndex) return slot.Get();
  return nullptr;
}

// Returns true only when the pawn accepted the reservation under its normal checks, which is what
// lets the slot show its marker. A hero without hit points or in a city zone is refused before
// anything changes.
bool UIEntry_BattleSimulatorControlSkill::UseSkill(int64_t skillIndex, int64_t skillLv, bool) {
  if (!_pawnData || _pawnData->Hp() <= 0) return false;
  if (auto* dm = DataManager::inst(); dm && dm->IsCurZoneCity()) return false;
  // The last skill is remembered before it is replaced. Using 11 and then 12 raises an unregister
  // event for 11 and clears its marker before 12 is reserved. A repeated skill goes through the
  // same steps, and 0 means none was used yet.
  _preUseSkillIndex = _curUseSkillIndex;
  _curUseSkillIndex = skillIndex;
  if (_preUseSkillIndex != 0) {
    if (auto* bus = EventManager::inst()) bus->OnSkillUnregistEvent(_pawnId, _preUseSkillIndex);
    if (auto* slot = SlotOf(_preUseSkillIndex)) slot->ReservationCancel();
  }
  if (_isSkillCoolTime)
    return _pawnData->SetReservationSkill(skillIndex, skillLv) == cUserPawnData::eSkillReservationResult::Success;
  // The cool-down, target and SP checks are skipped, and no marker shows.
  _pawnData->ForceReservationSkill(skillIndex);
  return false;
}

// Returns the time at which the cool-down ends, on the realtimeSinceStartup clock, not the seconds
// left; 0 means no entry.
float UIEntry_BattleSimulatorControlSkill::GetSkillCoolTime(int64_t skillIndex) const {
  const auto it = _skillCoolTimeDic.find(skillIndex);
  return it == _skillCoolTimeDic.end() ? 0.0f : it->second;
}

void UIEntry_BattleSimulatorControlSkill::SetSkillCooldown(int64_t skillIndex, int64_t) {
  const auto basic = detail::Row(TableManager::skillBasicTable(), tbl::cSkillBasicTable_Key(skillIndex));
  if (!basic) {
    MyDebug::LogError("SkillBasicTable has no skill " + std::to_string(skillIndex));
    return;
  }
  const float now = engine::Time::realtimeSinceStartup();
  // COOL_TIME counts milliseconds. With 8000 and the clock at 120 seconds, 120 + 8 stores 128.
  _skillCoolTimeDic[skillIndex] = now + static_cast<float>(basic->COOL_TIME) * 0.001f;
  // Entries whose end has passed are dropped on each use, which keeps the map down to the skills
  // still cooling.
  std::erase_if(_skillCoolTimeDic, [now](const auto& e) { return e.second < now; });
}

// Raises the event and nothing more; the slot hides its own marker after the call.
void UIEntry_BattleSimulatorControlSkill::UnuseSkill(int64_t skillIndex) {
  if (auto* bus = EventManager::inst()) bus->OnSkillUnregistEvent(_pawnId, skillIndex);
}

// --- A row of the pawn lists ---------------------------------------------------

void UISlot_BattleSimulatorPawn::DeclareFields(engine::WidgetFields<UISlot_BattleSimulatorPawn>& f) {
  f.Field("_btnSelect", &UISlot_BattleSimulatorPawn::_btnSelect);
  f.Field("_btnSelect/_txtName", &UISlot_BattleSimulatorPawn::_txtName);
}

// Type and index are stored along with the text because Select later uses them to decide what to
// create.
void UISlot_BattleSimulatorPawn::Label(ePawnType type, int64_t index, const std::string& nameKey) {
  _curPawnType = type;
  _tableIndex = index;
  SetLabel(_txtName.Get(), RowLabel(nameKey, index));
}

// Accepts three kinds of first argument: the recently used lists pass a character or monster
// record, the picking list passes a position. A null record falls through to the next test, and an
// argument of no known kind leaves the row as it was.
void UISlot_BattleSimulatorPawn::Setup(const engine::AnyArgs& args_) {
  CharacterRecord character;
  MonsterRecord monster;
  int index = -1;
  if (ReadArg(args_, 0, character) && character) {
    Label(ePawnType::PLAYER, character->CHARACTER_INDEX, std::string(character->CHARACTER_NAME_STRKEY.view()));
  } else if (ReadArg(args_, 0, monster) && monster) {
    Label(ePawnType::MONSTER, monster->MONSTER_INDEX, std::string(monster->MONSTER_NAME_STRKEY.view()));
  } else if (ReadArg(args_, 0, index)) {
    ScrollCellIndex(index);
  }
}

// The position refers to the simulator's current index list and the type comes from the window, so
// RefillScroll has to update both before it makes rows.
void UISlot_BattleSimulatorPawn::ScrollCellIndex(int index) {
  auto* screen = UIManager::GetWindow<UIPanel_BattleSimulatorMain>();
  auto* sim = Sim();
  // The list may have become shorter since the row was made, so the position is checked before it
  // is used.
  if (!screen || !sim || index < 0 || static_cast<size_t>(index) >= sim->CurPawnTypeTableIndexs().size()) return;
  const ePawnType type = screen->CurScrollPawnType();
  const int64_t tableIndex = sim->CurPawnTypeTableIndexs()[static_cast<size_t>(index)];
  std::string key;
  if (type == ePawnType::PLAYER) {
    if (const auto r = detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(tableIndex)))
      key = r->CHARACTER_NAME_STRKEY.view();
  } else if (type == ePawnType::MONSTER) {
    if (const auto r = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(tableIndex)))
      key = r->MONSTER_NAME_STRKEY.view();
  } else if (type == ePawnType::PET) {
    if (const auto r = detail::Row(TableManager::petResourceTable(), tbl::cPetResourceTable_Key(tableIndex)))
      key = r->PET_NAME_STRKEY.view();
  }
  // An index without a table row still gets its type and number, with an empty name key.
  Label(type, tableIndex, key);
}

// The simulator creates the pawn first, then the window closes the picking list and resets the
// matching option.
void UISlot_BattleSimulatorPawn::Select() {
  auto* screen = UIManager::GetWindow<UIPanel_BattleSimulatorMain>();
  auto* sim = Sim();
  if (!screen || !sim) return;
  switch (_curPawnType) {
    case ePawnType::PET:
      // A pet beside the leader leaves the monsters' AI as it was.
      sim->SetPet(_tableIndex);
      screen->InitPet();
      // Returning here keeps pets out of the recently used list, whose refill looks up characters
      // and monsters only.
      return;
    case ePawnType::MONSTER:
      sim->SetMonster(_tableIndex);
      screen->InitMonster();
      break;
    case ePawnType::PLAYER:
      sim->SetCharacter(_tableIndex);
      screen->InitCharacter();
      break;
    default:
      return;
  }
  screen->AddCurUsePawnIndex(_tableIndex);
}

engine::Routine UISlot_BattleSimulatorPawn::Start() {
  // The base start has to finish before the click is wired.
  co_await Arvelin::UISlot::Start();
  engine::Ref<UISlot_BattleSimulatorPawn> self(this);
  OnClick(_btnSelect.Get(), [self] {
    if (self) self->Select();
  });
}

// --- The window ----------------------------------------------------------------

void UIPanel_BattleSimulatorMain::DeclareFields(engine::WidgetFields<UIPanel_BattleSimulatorMain>& f) {
  using P = UIPanel_BattleSimulatorMain;
  f.Field("_character", &P::_character);
  f.Field("_controlSkills", &P::_controlSkills);
  f.Field("_btnAttack", &P::_btnAttack);
  f.Field("_btnOption", &P::_btnOption);
  f.Field("_btnMonsterScroll", &P::_btnMonsterScroll);
  f.Field("_btnLeaderCharacterScroll", &P::_btnLeaderCharacterScroll);
  f.Field("_btnFollow1CharacterScroll", &P::_btnFollow1CharacterScroll);
  f.Field("_btnFollow2CharacterScroll", &P::_btnFollow2CharacterScroll);
  f.Field("_btnFollow1CharacterRemove", &P::_btnFollow1CharacterRemove);
  f.Field("_btnFollow2CharacterRemove", &P::_btnFollow2CharacterRemove);
  f.Field("_btnSelectMode", &P::_btnSelectMode);
  f.Field("_btnSelectMode/_imgSelectMode", &P::_imgSelectMode);
  f.Field("_btnCountUp", &P::_btnCountUp);
  f.Field("_btnCountDown", &P::_btnCountDown);
  f.Field("_txtMonsterCount", &P::_txtMonsterCount);
  f.Field("_btnPetSummon", &P::_btnPetSummon);
  f.Field("_btnFixSkillTarget", &P::_btnFixSkillTarget);
  f.Field("_skillBtns", &P::_skillBtns);
  f.Field("_skillBtns/_btnBossSkills", &P::_btnBossSkills);
  f.Field("_curUseClearBtn", &P::_curUseClearBtn);
  f.Field("_skilltooltip", &P::_skilltooltip);
  f.Field("_costumeTooltipBtn", &P::_costumeTooltipBtn);
  f.Field("_optionPanel", &P::_optionPanel);
  f.Field("_optionPanel/_tglMonsterAI", &P::_tglMonsterAI);
  f.Field("_optionPanel/_tglAutoHunting", &P::_tglAutoHunting);
  f.Field("_optionPanel/_tglSkillCoolTime", &P::_tglSkillCoolTime);
  f.Field("_scrollPanel", &P::_scrollPanel);
  f.Field("_scrollPanel/_ipfSearch", &P::_ipfSearch);
  // The three lists use the same row type. It is named here as text, so the name must match the
  // one registered for UISlot_BattleSimulatorPawn.
  LoopListField(f, "_scrollPanel/_loopScroll", &P::_loopScroll, {"UISlot_BattleSimulatorPawn"});
  LoopListField(f, "_curUseCharacterLoop", &P::_curUseCharacterLoop, {"UISlot_BattleSimulatorPawn"});
  LoopListField(f, "_curUseMonsterLoop", &P::_curUseMonsterLoop, {"UISlot_BattleSimulatorPawn"});
  f.Field("_skilldesUI", &P::_skilldesUI);
  f.Field("_skilldesUI/Content/_scrollItem", &P::_scrollItem);
  f.Field("_costumeUI", &P::_costumeUI);
  f.Field("_costumeUI/Content/_scrollItemCostume", &P::_scrollItemCostume);
}

// Wires the buttons and toggles once, then shows the starting state. Handlers hold a Ref to the
// window and test it on use, since a click may outlive the window.
engine::Routine UIPanel_BattleSimulatorMain::Start() {
  co_await Arvelin::UIPanel::Start();
  engine::Ref<UIPanel_BattleSimulatorMain> self(this);
  co_await engine::NextFrame{};
  // The window may have been destroyed during the frame just waited, so this is tested before a
  // member is touched.
  if (!self) co_return;
  // Takes a plain function pointer, so the lambdas passed in cannot capture anything and have to
  // work through the window handed to them.
  const auto on = [self](Arvelin::UIButton* b, void (*act)(UIPanel_BattleSimulatorMain&)) {
    OnClick(b, [self, act] {
      if (self) act(*self);
    });
  };
  on(_btnAttack.Get(), [](UIPanel_BattleSimulatorMain&) {
    if (auto* bus = EventManager::inst()) bus->OnCallEvent(eEventType::USER_BATTLE_ATTACK);
  });
  on(_btnOption.Get(), [](UIPanel_BattleSimulatorMain& w) {
    const bool show = !Shown(w._optionPanel.Get());
    ShowPart(w._optionPanel.Get(), show);
    // The option, costume and skill panels exclude one another: opening one closes the other two.
    // The two tooltip buttons below follow the same rule.
    if (show) {
      ShowPart(w._costumeUI.Get(), false);
      ShowPart(w._skilldesUI.Get(), false);
    }
  });
  // Slot 0 is the leader, 1 and 2 are the followers.
  const std::pair<Arvelin::UIButton*, int32_t> heroSlots[] = {{_btnLeaderCharacterScroll.Get(), 0},
                                                              {_btnFollow1CharacterScroll.Get(), 1},
                                                              {_btnFollow2CharacterScroll.Get(), 2}};
  for (const auto& [button, slot] : heroSlots)
    OnClick(button, [self, slot = slot] {
      if (!self) return;
      // SetCharacter is not told a slot, so the slot has to be chosen before the list opens and a
      // row is clicked.
      if (auto* sim = Sim()) sim->SetCurCreateSlotIndex(slot);
      self->ShowCharacterScroll();
    });
  const std::pair<Arvelin::UIButton*, int32_t> removals[] = {{_btnFollow1CharacterRemove.Get(), 1},
                                                             {_btnFollow2CharacterRemove.Get(), 2}};
  for (const auto& [button, slot] : removals)
    OnClick(button, [self, slot = slot] {
      if (!self) return;
      if (auto* sim = Sim()) {
        // The current slot goes back to the leader, so a later pick does not land in the slot
        // being emptied.
        sim->SetCurCreateSlotIndex(0);
        sim->RemoveCharacter(slot);
      }
      // The slot number is also the index of the hero's control, so follower 2 hides control 2.
      ShowPart(self->_controlSkills[static_cast<size_t>(slot)].Get(), false);
    });
  on(_btnMonsterScroll.Get(), [](UIPanel_BattleSimulatorMain& w) { w.ToggleScroll(ePawnType::MONSTER, true); });
  on(_btnPetSummon.Get(), [](UIPanel_BattleSimulatorMain& w) { w.ToggleScroll(ePawnType::PET, false); });
  if (_tglMonsterAI) {
    // Set without notice, so opening the window does not switch the AI mode by itself.
    _tglMonsterAI->SetIsOnWithoutNotify(false);
    _tglMonsterAI->onValueChanged().AddListener([](bool isOn) {
      if (auto* sim = Sim()) sim->RefreshMonsterAIMode(isOn);
    });
  }
  if (_tglAutoHunting) {
    _tglAutoHunting->SetIsOnWithoutNotify(false);
    _tglAutoHunting->onValueChanged().AddListener([](bool isOn) {
      if (auto* dm = DataManager::inst()) dm->UserAutoHunting().SetValue(isOn);
    });
  }
  if (_tglSkillCoolTime) {
    // On before listening: the skill controls keep their cool-time flag on.
    _tglSkillCoolTime->SetIsOnWithoutNotify(true);
    _tglSkillCoolTime->onValueChanged().AddListener([self](bool isOn) {
      if (!self) return;
      // The box stands for skipping cool-downs, so its value is inverted: ticking it clears the
      // flag in each control, unticking sets it.
      for (auto& control : self->_controlSkills)
        if (control) control->SetIsSkillCoolTime(!isOn);
    });
  }
  on(_btnCountUp.Get(), [](UIPanel_BattleSimulatorMain& w) {
    auto* sim = Sim();
    // Together with the lower limit in the handler below, this keeps the count between 1 and
    // kMaxMonsterCount when it is changed with the buttons.
    if (!sim || sim->MonsterCount().Value() >= BattleSimulatorMain::kMaxMonsterCount) return;
    sim->MonsterCount().SetValue(sim->MonsterCount().Value() + 1);
    w.ShowMonsterCount();
  });
  on(_btnCountDown.Get(), [](UIPanel_BattleSimulatorMain& w) {
    auto* sim = Sim();
    if (!sim || sim->MonsterCount().Value() <= 1) return;
    sim->MonsterCount().SetValue(sim->MonsterCount().Value() - 1);
    w.ShowMonsterCount();
  });
  on(_btnSelectMode.Get(), [](UIPanel_BattleSimulatorMain& w) { w.SwitchSelectMode(); });
  on(_btnFixSkillTarget.Get(), [](UIPanel_BattleSimulatorMain& w) { w.FixSkillTarget(); });
  for (size_t i = 0; i < _btnBossSkills.size(); ++i)
    OnClick(_btnBossSkills[i].Get(), [i] {
      // Buttons count from 0 and skill keys from 1, so the first button uses key 1.
      if (auto* sim = Sim(); sim && sim->MonsterAI()) sim->MonsterAI()->UseSkill(static_cast<int32_t>(i) + 1);
    });
  on(_curUseClearBtn.Get(), [](UIPanel_BattleSimulatorMain& w) { w.ClearCurUsePawnList(); });
  on(_skilltooltip.Get(), [](UIPanel_BattleSimulatorMain& w) {
    if (Shown(w._skilldesUI.Get())) {
      ShowPart(w._skilldesUI.Get(), false);
      return;
    }
    ShowPart(w._skilldesUI.Get(), true);
    ShowPart(w._costumeUI.Get(), false);
    ShowPart(w._optionPanel.Get(), false);
  });
  on(_costumeTooltipBtn.Get(), [](UIPanel_BattleSimulatorMain& w) {
    if (Shown(w._costumeUI.Get())) {
      ShowPart(w._costumeUI.Get(), false);
      return;
    }
    ShowPart(w._costumeUI.Get(), true);
    ShowPart(w._skilldesUI.Get(), false);
    ShowPart(w._optionPanel.Get(), false);
  });

  ShowMonsterCount();
  _curTeamSelectMode = eTeamSelectMode::SINGLE_SELECT;
  if (_imgSelectMode) _imgSelectMode->SetSprite(_sprSelectModes[0].Get());
  LoadCurUsePawnIndex();
}

// Polls the search text and refills the list only when it differs from the last text seen, keeping
// the type on display.
void UIPanel_BattleSimulatorMain::Update() {
  if (!_ipfSearch) return;
  const std::string text = _ipfSearch->text();
  if (text == _lastSearchText) return;
  _lastSearchText = text;
  RefillScroll(_curScrollPawnType);
}

void UIPanel_BattleSimulatorMain::ShowMonsterCount() {
  if (auto* sim = Sim()) SetLabel(_txtMonsterCount.Get(), std::to_string(sim->MonsterCount().Value()));
}

// Switches between single and all. Any other mode is left as it is, though its icon and the
// world's value are still written.
void UIPanel_BattleSimulatorMain::SwitchSelectMode() {
  if (_curTeamSelectMode == eTeamSelectMode::SINGLE_SELECT)
    _curTeamSelectMode = eTeamSelectMode::ALL_SELECT;
  else if (_curTeamSelectMode == eTeamSelectMode::ALL_SELECT)
    _curTeamSelectMode = eTeamSelectMode::SINGLE_SELECT;
  const auto mode = static_cast<size_t>(_curTeamSelectMode);
  // The mode's number picks the sprite, so the sprites must be stored in the order of the
  // eTeamSelectMode values.
  if (_imgSelectMode && mode < _sprSelectModes.size()) _imgSelectMode->SetSprite(_sprSelectModes[mode].Get());
  // The party's pawns read the world's mode: one hero or all act on a command.
  if (ZoneWorld* zone = WorldManager::curZoneWorld())
    if (auto* worldMode = zone->TeamSelectMode()) worldMode->SetValue(_curTeamSelectMode);
}

// Fixes the target, then shows the boss buttons that have a skill. With no boss skill controller
// the whole group is hidden.
void UIPanel_BattleSimulatorMain::FixSkillTarget() {
  auto* sim = Sim();
  BattleSimulatorMonsterAI* ai = sim ? sim->MonsterAI() : nullptr;
  if (!ai) return;
  ai->FixTarget();
  const BattleSimulatorBaseBossSkillControl* control = ai->BossSkillControl();
  if (!control) {
    ShowPart(_skillBtns.Get(), false);
    return;
  }
  ShowPart(_skillBtns.Get(), true);
  // Button 0 asks for key 1. A button whose key carries no skill is hidden, so a boss with five
  // filled keys shows the first five buttons.
  for (size_t i = 0; i < _btnBossSkills.size(); ++i)
    ShowPart(_btnBossSkills[i].Get(), control->IsKeypad(static_cast<int>(i) + 1));
}

// A closed list opens and fills; an open list of another type is refilled in place; an open list
// of the same type closes. withSearch matters only when the list was closed.
void UIPanel_BattleSimulatorMain::ToggleScroll(ePawnType type, bool withSearch) {
  if (!Shown(_scrollPanel.Get())) {
    ShowPart(_scrollPanel.Get(), true);
    if (withSearch) ShowPart(_ipfSearch.Get(), true);
  } else if (_curScrollPawnType == type) {
    ShowPart(_scrollPanel.Get(), false);
    ShowPart(_ipfSearch.Get(), false);
    return;
  }
  RefillScroll(type);
}

void UIPanel_BattleSimulatorMain::ShowCharacterScroll() { ToggleScroll(ePawnType::PLAYER, true); }

void UIPanel_BattleSimulatorMain::RefillScroll(ePawnType type) {
  auto* sim = Sim();
  if (!sim) return;
  // Order matters: the simulator's index list and the current type must be new before rows are
  // made, because each row reads both when it sets itself up.
  sim->RefreshCurPawnTypeTableIndex(type, _ipfSearch ? _ipfSearch->text() : std::string());
  _curScrollPawnType = type;
  if (!_loopScroll) return;
  std::vector<engine::AnyList> rows;
  const int count = static_cast<int>(sim->CurPawnTypeTableIndexs().size());
  rows.reserve(static_cast<size_t>(count));
  // A row receives its position alone and looks up the table index itself.
  for (int i = 0; i < count; ++i) rows.push_back(engine::AnyList{engine::Any(i)});
  _loopScroll->ClearCells();
  _loopScroll->InitItemSetupArguments(rows);
}

void UIPanel_BattleSimulatorMain::InitMonster() {
  // Uses the form that notifies, unlike Start, so that turning the box off also reaches the
  // simulator's AI mode.
  if (_tglMonsterAI) _tglMonsterAI->SetIsOn(false);
  ShowPart(_scrollPanel.Get(), false);
  ShowPart(_ipfSearch.Get(), false);
}

void UIPanel_BattleSimulatorMain::InitPet() {
  ShowPart(_scrollPanel.Get(), false);
  ShowPart(_ipfSearch.Get(), false);
}

void UIPanel_BattleSimulatorMain::InitCharacter() {
  // Turning the box off goes through its listener, which also ends auto hunting in the user data.
  if (_tglAutoHunting) _tglAutoHunting->SetIsOn(false);
  ShowPart(_scrollPanel.Get(), false);
  ShowPart(_ipfSearch.Get(), false);
}

bool UIPanel_BattleSimulatorMain::IsSkipSkillCoolTime() const { return _tglSkillCoolTime && _tglSkillCoolTime->isOn(); }

// Shows a new party. The boss controls start hidden, since RefreshBossSkillControlUI and
// FixSkillTarget decide when they appear.
void UIPanel_BattleSimulatorMain::Setup(const std::vector<std::shared_ptr<cUserPawnData>>& pawnDatas) {
  ShowPart(_btnFixSkillTarget.Get(), false);
  ShowPart(_skillBtns.Get(), false);
  for (size_t i = 0; i < _controlSkills.size(); ++i) {
    auto* control = _controlSkills[i].Get();
    if (!control) continue;
    // A short list or a null entry hides the control in that position, so a party of one leaves
    // controls 1 and 2 hidden.
    if (i < pawnDatas.size() && pawnDatas[i]) {
      ShowPart(control, true);
      control->Setup(engine::AnyList{engine::Any(pawnDatas[i])});
    } else {
      ShowPart(control, false);
    }
  }
  ShowPart(_skilldesUI.Get(), false);
  ShowPart(_costumeUI.Get(), false);
  InitSkillToolTip(pawnDatas);
}

// Gathers the bound skills of the current stances per hero. A vector of pairs keeps the party's
// order, which a map sorted by index would lose.
void UIPanel_BattleSimulatorMain::InitSkillToolTip(const std::vector<std::shared_ptr<cUserPawnData>>& pawnDatas) {
  std::vector<std::pair<int64_t, std::vector<int64_t>>> skills;
  for (const auto& data : pawnDatas) {
    // A hero without bound skills gets no group.
    if (!data || data->CurStanceBindingSkillIndexs().empty()) continue;
    auto at = std::find_if(skills.begin(), skills.end(), [&](const auto& e) { return e.first == data->TableIndex(); });
    // The first entry for a hero opens its group and later ones add to it: two party members with
    // index 5 share one group holding both skill lists.
    if (at == skills.end()) at = skills.insert(skills.end(), {data->TableIndex(), {}});
    for (const int64_t skill : data->CurStanceBindingSkillIndexs()) at->second.push_back(skill);
  }
  InitSkillUI(skills);
  InitCostumeUI(pawnDatas);
}

namespace {

// Every sibling of `row` but the row itself goes.
void ClearClones(engine::RectTransform* row) {
  if (!row || !row->transform()->parent()) return;
  engine::Transform* parent = row->transform()->parent();
  // The clones are collected first because DestroyImmediate changes the parent's child list, and
  // destroying inside the first loop would make it skip some.
  std::vector<engine::GameObject*> clones;
  for (int i = 0; i < parent->childCount(); ++i)
    if (engine::Transform* child = parent->GetChild(i); child != row->transform())
      clones.push_back(child->gameObject());
  for (engine::GameObject* go : clones) engine::Object::DestroyImmediate(go);
}

// Description and costume rows: an image and a text, the window's own row
// (the template its copies look like) built the same way.
constexpr const char* kRowTemplate = "UIEntry_BattleSimulatorRow";

// The names "Image" and "Text" are the contract between this builder, RowImage, RowText and the
// check in MissingBattleSimulatorParts.
void BuildRowParts(engine::GameObject& row) {
  engine::TemplateContext sub(kRowTemplate, row);
  sub.Widget<Arvelin::UIImage>("Image");
  sub.Widget<Arvelin::UITextTMP>("Text");
}

// The copy is made from the registered template; the window's own row only supplies the parent.
// The row must not be null, and the template must have been registered beforehand.
engine::GameObject* CloneRow(engine::RectTransform* row) {
  const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kRowTemplate));
  engine::GameObject* copy = engine::GameObject::Instantiate(asset, row->transform()->parent());
  if (copy) copy->SetActive(true);
  return copy;
}

// Accepts a null row and gives null when the part is absent, which IconLanding then tolerates.
Arvelin::UIImage* RowImage(engine::GameObject* row) {
  engine::Transform* image = row ? row->transform()->Find("Image") : nullptr;
  return image ? image->gameObject()->GetComponent<Arvelin::UIImage>() : nullptr;
}

Arvelin::UITextTMP* RowText(engine::GameObject* row) {
  engine::Transform* text = row ? row->transform()->Find("Text") : nullptr;
  return text ? text->gameObject()->GetComponent<Arvelin::UITextTMP>() : nullptr;
}

}  // namespace

// Rebuilds the description list from nothing: old copies go first, then one row is added per skill
// in the order given.
void UIPanel_BattleSimulatorMain::InitSkillUI(const std::vector<std::pair<int64_t, std::vector<int64_t>>>& skills) {
  if (!_scrollItem) return;
  ClearClones(_scrollItem.Get());
  ShowPart(_scrollItem.Get(), true);
  for (const auto& [character, list] : skills) {
    for (const int64_t skill : list) {
      engine::GameObject* row = CloneRow(_scrollItem.Get());
      if (!row) continue;
      const auto basic = detail::Row(TableManager::skillBasicTable(), tbl::cSkillBasicTable_Key(skill));
      if (!basic) continue;
      // The predicate accepts everything because a row shows one skill for its whole life. The Ref
      // handles still drop an icon whose row has been destroyed.
      UIManager::LoadSkillIcon(basic, IconLanding(row, RowImage(row), [](const auto&) { return true; }));
      if (auto* text = RowText(row))
        text->SetText("<color=#72FF00>" + TableManager::GetLocalizeString(basic->SKILL_NAME_STRKEY.view()) +
                      "</color>\n" + TableManager::GetLocalizeString(basic->SKILL_DESC_STRKEY.view()) + "\n");
    }
  }
  // The window's own row is a pattern and not an entry, so it is hidden again; the copies were
  // switched on one by one.
  ShowPart(_scrollItem.Get(), false);
}

void UIPanel_BattleSimulatorMain::InitCostumeUI(const std::vector<std::shared_ptr<cUserPawnData>>& pawnDatas) {
  if (!_scrollItemCostume) return;
  ClearClones(_scrollItemCostume.Get());
  // Without a leader the list stays empty, as the old rows are already gone.
  if (pawnDatas.empty() || !pawnDatas[0]) return;
  ShowPart(_scrollItemCostume.Get(), true);
  const int64_t leader = pawnDatas[0]->TableIndex();
  detail::ForEachRow(TableManager::costumeBasicTable(), [&](const auto& r) {
    if (r->CHARACTER_INDEX != leader) return;
    engine::GameObject* row = CloneRow(_scrollItemCostume.Get());
    if (!row) return;
    if (auto* text = RowText(row)) text->SetText(TableManager::GetLocalizeString(r->COSTUME_NAME_STRKEY.view()));
    // A costume without an asset row keeps its text and its click, just without a picture.
    if (const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(r->IMAGE_ASSETKEY.str())))
      UIManager::LoadAsset<engine::Sprite>(
          asset->ASSET_NAME.str(),
          std::function<void(engine::Sprite*)>(IconLanding(row, RowImage(row), [](const auto&) { return true; })));
    // The row template has no button, so each copy gets one here with its image as the target
    // graphic.
    auto* button = row->AddComponent<Arvelin::UIButton>();
    button->SetTargetGraphic(RowImage(row));
    // Index and type are copied out so the click handler does not need the table row.
    const int64_t costume = r->COSTUME_INDEX;
    const eNetCostumeType type = r->COSTUME_TYPE;
    OnClick(button, [costume, type] {
      auto* sim = Sim();
      // The leader is looked up at the click and not captured, since the party may have changed
      // after the list was built.
      if (!sim || !sim->PawnDatas()[0]) return;
      const auto& leaderData = sim->PawnDatas()[0];
      if (type == eNetCostumeType::WEAPON) {
        // The rows are the leader's costumes: the leader's pawn takes the
        // weapon whichever slot was picked last. Its old effects go before
        // its model does; the new ones load after.
        PlayerPawn* pawn = sim->PlayerPawnAt(0);
        const int64_t stance = leaderData->StanceIndex();
        UnloadFx(pawn, stance);
        if (PawnModel* model = pawn ? pawn->Model() : nullptr)
          model->SetupStanceWeapon(stance, costume, 0, "Common", {});
        // The choice is written to the pawn data and, if present, to the owned hero, so both name
        // the same weapon.
        leaderData->SetWeaponCostumeIndex(costume);
        if (const auto hero = leaderData->CharacterData()) hero->SetWeaponCostumeIndex(costume);
        ReLoadFX(pawn, stance);
      } else if (type == eNetCostumeType::CLOTHES) {
        // The leader's clothes rebuild the leader, whichever slot was picked last.
        const int32_t slot = sim->CurCreateSlotIndex();
        sim->SetCurCreateSlotIndex(0);
        sim->SetCharacter(leaderData->TableIndex(), costume);
        sim->SetCurCreateSlotIndex(slot);
      }
    });
  });
  ShowPart(_scrollItemCostume.Get(), false);
}

void UIPanel_BattleSimulatorMain::UnloadFx(PlayerPawn* pawn, int64_t stanceIndex) {
  if (pawn && WorldManager::curZoneWorld()) pawn->UnloadStanceBasicAttackFx(stanceIndex);
}

void UIPanel_BattleSimulatorMain::ReLoadFX(PlayerPawn* pawn, int64_t stanceIndex) {
  if (pawn) pawn->LoadStanceBasicAttackFx(stanceIndex);
}

// Hides the skill buttons until the target is fixed again and offers the fix button only for a
// monster whose AI has a boss skill controller.
void UIPanel_BattleSimulatorMain::RefreshBossSkillControlUI() {
  ShowPart(_skillBtns.Get(), false);
  auto* sim = Sim();
  ShowPart(_btnFixSkillTarget.Get(), sim && sim->MonsterAI() && sim->MonsterAI()->BossSkillControl());
}

// An index already in the list keeps its place. New ones go to the end, so the oldest is at the
// front and is the one dropped when the list is too long.
void UIPanel_BattleSimulatorMain::AddCurUsePawnIndex(int64_t tableIndex) {
  if (std::find(curPawnDataIndexArray.begin(), curPawnDataIndexArray.end(), tableIndex) ==
      curPawnDataIndexArray.end()) {
    if (curPawnDataIndexArray.size() > kHistoryLimit) curPawnDataIndexArray.erase(curPawnDataIndexArray.begin());
    curPawnDataIndexArray.push_back(tableIndex);
  }
  SaveCurUsePawnIndex();
  ReFillCurPawnScroll();
}

// Writes the indexes in order with commas between them: 12 and 34 become "12,34".
// LoadCurUsePawnIndex reads the same form.
void UIPanel_BattleSimulatorMain::SaveCurUsePawnIndex() {
  std::string text;
  for (size_t i = 0; i < curPawnDataIndexArray.size(); ++i) {
    if (i) text += ",";
    text += std::to_string(curPawnDataIndexArray[i]);
  }
  engine::PlayerPrefs::SetString(CurPawnDataArray, text);
}

void UIPanel_BattleSimulatorMain::LoadCurUsePawnIndex() {
  curPawnDataIndexArray.clear();
  const std::string stored = engine::PlayerPrefs::GetString(CurPawnDataArray, "");
  size_t from = 0;
  for (;;) {
    const size_t comma = stored.find(',', from);
    const std::string piece = stored.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    int64_t value = 0;
    const auto r = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be a number; otherwise it counts as 0. "12,x9,34" gives 12, 0 and 34,
    // so one bad piece does not spoil the rest.
    curPawnDataIndexArray.push_back(r.ec == std::errc() && r.ptr == piece.data() + piece.size() ? value : 0);
    // The piece without a following comma is the last one.
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  ReFillCurPawnScroll();
}

// Splits the one history into a hero list and a monster list. An index found in neither table is
// left out of both but stays in the history.
void UIPanel_BattleSimulatorMain::ReFillCurPawnScroll() {
  if (curPawnDataIndexArray.empty()) {
    if (_curUseCharacterLoop) _curUseCharacterLoop->ClearCells();
    if (_curUseMonsterLoop) _curUseMonsterLoop->ClearCells();
    return;
  }
  std::vector<engine::AnyList> characters, monsters;
  for (const int64_t index : curPawnDataIndexArray) {
    // The character table is asked first, so an index present in both tables would be listed as a
    // character.
    if (auto c = detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(index)))
      characters.push_back(engine::AnyList{engine::Any(CharacterRecord(c))});
    else if (auto m = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(index)))
      monsters.push_back(engine::AnyList{engine::Any(MonsterRecord(m))});
  }
  // The history runs from oldest to newest; reversing puts the latest pick on top. With 5 picked
  // before 9, the list shows 9, then 5.
  std::reverse(characters.begin(), characters.end());
  std::reverse(monsters.begin(), monsters.end());
  if (!characters.empty() && _curUseCharacterLoop) {
    _curUseCharacterLoop->ClearCells();
    _curUseCharacterLoop->InitItemSetupArguments(characters);
  }
  if (!monsters.empty() && _curUseMonsterLoop) {
    _curUseMonsterLoop->ClearCells();
    _curUseMonsterLoop->InitItemSetupArguments(monsters);
  }
}

// The emptied list is saved at once, so the cleared history also holds the next time the window
// loads it.
void UIPanel_BattleSimulatorMain::ClearCurUsePawnList() {
  curPawnDataIndexArray.clear();
  SaveCurUsePawnIndex();
  ReFillCurPawnScroll();
}

// --- Templates -----------------------------------------------------------------

namespace {

// Binds the fields of a widget nested in the window, using the widget's own DeclareFields, so its
// paths are relative to that widget and not to the window.
template <class W>
void BindOwnParts(W& widget) {
  engine::TemplateContext sub(std::string(W::StaticType().name), *widget.gameObject());
  engine::WidgetFields<W> fields;
  W::DeclareFields(fields);
  fields.Bind(sub, widget);
}

void BuildRow(engine::RectTransform* row) {
  if (row) BuildRowParts(*row->gameObject());
}

}  // namespace

// Registers the list row, the tooltip row and the window itself. CloneRow loads the tooltip row by
// name, so this must run before the window is set up.
void RegisterBattleSimulatorTemplates() {
  engine::Templates::RegisterDefault<UISlot_BattleSimulatorPawn>();
  engine::AssetCatalogue::RegisterTemplate(kRowTemplate, [](engine::GameObject& root) { BuildRowParts(root); });
  RegisterWindowTemplate<UIPanel_BattleSimulatorMain>([](engine::TemplateContext&, UIPanel_BattleSimulatorMain& w) {
    // The names follow the order of the mode values, because SwitchSelectMode uses the mode as an
    // index. There must be at least as many names as sprite slots.
    const char* modes[] = {"Icon_Tool_SingleSelect", "Icon_Tool_AllSelect", "Icon_Tool_SingleSelectHolding",
                           "Icon_Tool_AllSelectHolding"};
    for (size_t i = 0; i < w._sprSelectModes.size(); ++i) {
      // _ownSprites keeps the sprites alive, while _sprSelectModes refers to them and is what the
      // window reads.
      w._ownSprites[i] = std::make_unique<engine::Sprite>(modes[i], "UIAtlas_Tool");
      w._sprSelectModes[i] = w._ownSprites[i].get();
    }
    // Each hero's control with its stance buttons and its four skill buttons.
    for (auto& control : w._controlSkills) {
      if (!control) continue;
      BindOwnParts(*control);
      engine::TemplateContext sub("UIEntry_BattleSimulatorControlSkill", *control->gameObject());
      auto& slots = control->_skillSets[0].SkillSlot;
      for (size_t i = 0; i < slots.size(); ++i) {
        // The same path is put together in MissingBattleSimulatorParts, so a change here has to be
        // made there as well.
        auto* slot = sub.Widget<UISlot_BattleSimulatorControlSkillSlot>("_skillSets/0/SkillSlot/" + std::to_string(i));
        BindOwnParts(*slot);
        // The cool-down bar runs in percent.
        slot->_sldCoolTime->SetMaxValue(100.0f);
        // SetupSkillUI and SlotOf walk this array; a slot not stored here would get no skill and
        // no events.
        slots[i] = slot;
      }
    }
    BuildRow(w._scrollItem.Get());
    BuildRow(w._scrollItemCostume.Get());
    // The lists and panels open on demand.
    for (engine::Component* c : std::initializer_list<engine::Component*>{
             w._optionPanel.Get(), w._scrollPanel.Get(), w._ipfSearch.Get(), w._skillBtns.Get(), w._skilldesUI.Get(),
             w._costumeUI.Get(), w._btnFixSkillTarget.Get()})
      ShowPart(c, false);
    // Comes last, when the nested slots and rows exist and the closed panels are already hidden.
    LayOutPartsOnGrid(w.transform());
  });
}

// Lists the paths of parts that are not bound; an empty result means the layout is complete.
// Nested parts get the path of their owner in front, for example
// "_controlSkills/1/_skillSets/0/SkillSlot/2/_lock".
std::vector<std::string> MissingBattleSimulatorParts(const UIPanel_BattleSimulatorMain& w) {
  std::vector<std::string> out;
  engine::WidgetFields<UIPanel_BattleSimulatorMain> fields;
  UIPanel_BattleSimulatorMain::DeclareFields(fields);
  out = fields.Missing(w);
  for (size_t c = 0; c < w._controlSkills.size(); ++c) {
    const auto* control = w._controlSkills[c].Get();
    if (!control) continue;
    const std::string at = "_controlSkills/" + std::to_string(c) + "/";
    engine::WidgetFields<UIEntry_BattleSimulatorControlSkill> own;
    UIEntry_BattleSimulatorControlSkill::DeclareFields(own);
    for (const std::string& m : own.Missing(*control)) out.push_back(at + m);
    for (size_t i = 0; i < control->_skillSets[0].SkillSlot.size(); ++i) {
      const auto* slot = control->_skillSets[0].SkillSlot[i].Get();
      const std::string slotAt = at + "_skillSets/0/SkillSlot/" + std::to_string(i);
      // A missing slot is reported once by its own path, since it has no parts to look into.
      if (!slot) {
        out.push_back(slotAt);
        continue;
      }
      engine::WidgetFields<UISlot_BattleSimulatorControlSkillSlot> parts;
      UISlot_BattleSimulatorControlSkillSlot::DeclareFields(parts);
      for (const std::string& m : parts.Missing(*slot)) out.push_back(slotAt + "/" + m);
    }
  }
  // The tooltip rows are bound by name and not through fields, so they are checked by looking for
  // their two children.
  for (const auto* row : {w._scrollItem.Get(), w._scrollItemCostume.Get()})
    if (row && (!row->transform()->Find("Image") || !RowText(row->gameObject())))
      out.push_back(std::string(row->gameObject()->name()) + "/Image+Text");
  return out;
}

}  // namespace VORN::Tool
