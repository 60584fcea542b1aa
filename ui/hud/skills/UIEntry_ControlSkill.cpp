/*
 * Runs one party member's skill bar: face, leader mark, stance icons, and a strip holding one set
 * of four skill slots per stance. Setup binds the bar to a pawn and fills it; the handlers joined
 * once in Subscribe compare each event with the bar's current pawn id, character uid or slot, so
 * the bar can be set up again for another pawn. A stance change is a round trip: a tap, wheel turn
 * or drag moves the strip and then reserves the stance on the pawn data, and the bar switches over
 * when the change event comes back. The cool-down, click-move and drag-move flags are shared by
 * the routines, Update and the drag handler, so that two movements of the strip do not run
 * together.
 */
#include "ui/hud/skills/UIEntry_ControlSkill.h"

#include <cmath>
#include <limits>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/MyDebug.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "rx/FrameOperators.h"
#include "rx/ObservableTriggers.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "shell/UISettings.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cSkillData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UIAlignment.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/hud/HudClock.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_ControlSkill)
VORN_REGISTER_TYPE(UIEntry_ScrollSkillSlot)

namespace {

// A part that the layout lacks is skipped, so callers can pass an empty reference.
void BarShow(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

bool BarShown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

bool BarAnyShown(const std::vector<engine::Ref<engine::GameObject>>& list) {
  for (const auto& go : list)
    if (BarShown(go)) return true;
  return false;
}

// Reads an index past the end the same way as an empty reference, because the per-stance widget
// lists and _stanceDatas may differ in length.
template <class T>
T* BarAt(const std::vector<engine::Ref<T>>& list, size_t i) {
  return i < list.size() ? list[i].Get() : nullptr;
}

// A missing table or record is logged and gives null. Callers must test the result: SetupSkillUI
// then fills the set with empty slots, and ChangeStance starts no cool-down.
std::shared_ptr<const tbl::cStanceBasicTable_Record> BarStanceRecord(int64_t stanceIndex) {
  const cStanceBasicTable* table = TableManager::stanceBasicTable();
  cStanceBasicTable::RecordPtr record;
  if (!table || !table->TryGetRecord(stanceIndex, record) || !record) {
    MyDebug::LogError("skill bar: no stance record " + std::to_string(stanceIndex));
    return nullptr;
  }
  return record;
}

// The alpha argument replaces whatever alpha the text may carry, so the text decides red, green
// and blue only.
engine::Color BarHtml(const char* text, float alpha) {
  engine::Color c(1.0f, 1.0f, 1.0f, 1.0f);
  engine::ColorUtility::TryParseHtmlString(text, c);
  c.a = alpha;
  return c;
}

}  // namespace

// ---- Set-up.

void UIEntry_ControlSkill::Setup(const engine::AnyArgs& args_) {
  _slot = 0;
  _pawnData = nullptr;
  // Arguments are [bar slot, pawn data]. Both members are reset first, so a missing argument
  // leaves slot 0 and no pawn instead of the values of the last Setup.
  if (args_ && args_->size() > 0) (*args_)[0].TryGet(_slot);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_pawnData);
  if (!_pawnData || _pawnData->IsCharacterEmpty()) {
    // An empty place: no event filter may match it.
    _pawnId = 0;
    _statusListener.Follow(_pawnId);
    _tableIndex = 0;
    _charUid = 0;
    _stanceDatas.clear();
    Hide();
    return;
  }
  Show();
  _pawnId = _pawnData->PawnId();
  // The status listener is routed by pawn id instead of filtering a shared event, so it has to be
  // moved whenever _pawnId changes. Without this the bar would go on hearing the former pawn,
  // whose events its own id check then drops.
  _statusListener.Follow(_pawnId);
  std::shared_ptr<cCharacterData> character = _pawnData->CharacterData();
  // Without character data the table index comes from the pawn itself and the stance list is
  // empty, which leaves the stance and skill loops with nothing to do.
  _tableIndex = character ? character->TableIndex() : _pawnData->TableIndex();
  _stanceDatas = character ? character->StanceDatas() : std::vector<std::shared_ptr<cStanceData>>{};
  _charUid = _pawnData->CharUid();
  const float y = StripPosition().y;
  // Both rest positions keep the strip's present height and differ in x alone. This is why
  // MoveStrip and Update can judge arrival by x.
  _startPoint = engine::Vector3(RECT_STARTPOINT, y, 0.0f);
  _endPoint = engine::Vector3(RECT_ENDPOINT, y, 0.0f);
  // The old countdown and the movement flags are cleared before SetupStanceUI, which raises the
  // cool-down flag again when the new pawn has a stance still cooling down. Clearing them
  // afterwards would lose that.
  StopRoutine(_corStanceCoolTime);
  _corStanceCoolTime = {};
  _isStanceChangeCoolTime = false;
  _isClickSkillSlotMove = false;
  _isDragSkillSlotMove = false;
  DataManager* dm = DataManager::inst();
  _isDead = dm && dm->IsUserPawnDead(_pawnId);
  SetupStanceUI(_pawnData);
  SetupSkillUI(_pawnData);
  SetupLeaderIcon(_pawnId);
  SetupPositionSkillContents(_curStanceIndex);
  SetupDeadUIColor(_isDead);
}

// Redraws all that depends on which stance is current, taking the index from the pawn data. Icons
// are placed by role, while marks, covers and locks are placed by the stance's position in the
// list.
void UIEntry_ControlSkill::SetupStanceUI(const std::shared_ptr<cUserPawnData>& pawn) {
  if (!pawn) return;
  _curStanceIndex = pawn->CurStanceTableIndex();
  engine::Ref<engine::Image> face = _imgFace;
  // The callback holds its own reference to the image and resolves it when the sprite arrives, so
  // it does not depend on the bar's members at that time.
  UIManagerSprites::LoadPCFaceIcon(_tableIndex, [face](engine::Sprite* sprite) {
    if (engine::Image* image = face.Get()) image->SetSprite(sprite);
  });
  std::shared_ptr<cCharacterData> character = pawn->CharacterData();
  const int32_t level = character ? character->Level() : 0;
  const eAlignmentType alignment = _slot == 0 ? eAlignmentType::LowerLeft : eAlignmentType::LowerRight;
  for (size_t i = 0; i < _stanceDatas.size(); ++i) {
    const std::shared_ptr<cStanceData>& stance = _stanceDatas[i];
    const int64_t index = stance ? stance->TableIndex() : 0;
    // Icon 0 shows the current stance and icon 1 the other. With stances {301, 302} and 302
    // current, 301 at position 0 goes to icon 1 and 302 at position 1 goes to icon 0.
    UISlot_NewStanceIcon* icon = _stanceIcons[index == _curStanceIndex ? 0 : 1].Get();
    if (icon) {
      icon->Show();
      // The icon gets the stance's list position, not its icon number, because SetupChangeStance
      // uses the value it is handed back as an index into _stanceDatas.
      const int32_t position = static_cast<int32_t>(i);
      UISlot_NewStanceIcon::ChangeStance change = [this](int32_t n) { SetupChangeStance(n); };
      icon->Setup(engine::AnyList{engine::Any(stance), engine::Any(UISlot_NewStanceIcon::SelectCallback{}),
                                  engine::Any(alignment), engine::Any(position), engine::Any(change)});
    }
    BarShow(i < _reservationStances.size() ? _reservationStances[i] : engine::Ref<engine::GameObject>{}, false);
    // The cover is taken down first, and StartStanceCoolTime below brings it back if the stance is
    // still cooling down.
    BarShow(i < _stanceCooltime.size() ? _stanceCooltime[i] : engine::Ref<engine::GameObject>{}, false);
    // A stance counts as locked when there is no character, when the character has not unlocked
    // it, or when the level is too low for it. One lock shown is enough for
    // IsStanceChangeImpossible to refuse a change.
    const bool locked = !character || !character->IsUnlockStance(index) || TableManager::Stance::IsStanceLock(index, level);
    BarShow(i < _stanceLocks.size() ? _stanceLocks[i] : engine::Ref<engine::GameObject>{}, locked);
    if (CooltimeManager::HasCooltime(eCooltimeType::CHANGE_STANCE, StanceKey(index)))
      StartStanceCoolTime(static_cast<int32_t>(i));
  }
  // Icons beyond the number of stances are hidden: a character with one stance keeps icon 0 and
  // loses icon 1.
  for (size_t i = _stanceDatas.size(); i < _stanceIcons.size(); ++i)
    if (UISlot_NewStanceIcon* icon = _stanceIcons[i].Get()) icon->Hide();
  SetupPositionSkillContents(_curStanceIndex);
}

// Fills the sets by stance position, not by which stance is current, so both sets are ready on the
// strip and a stance change only has to move it.
void UIEntry_ControlSkill::SetupSkillUI(const std::shared_ptr<cUserPawnData>& pawn) {
  if (!pawn) return;
  const int32_t bestLevel = pawn->GetBestLevel();
  const int32_t sp = pawn->Sp();
  std::shared_ptr<cCharacterData> character = pawn->CharacterData();
  for (size_t i = 0; i < _stanceDatas.size() && i < _skillSets.size(); ++i) {
    const std::shared_ptr<cStanceData>& stance = _stanceDatas[i];
    auto record = stance ? BarStanceRecord(stance->TableIndex()) : nullptr;
    const int64_t skills[kSkillsPerSet] = {record ? record->SKILL_INDEX_01 : 0, record ? record->SKILL_INDEX_02 : 0,
                                           record ? record->SKILL_INDEX_03 : 0, record ? record->SKILL_INDEX_04 : 0};
    for (size_t k = 0; k < kSkillsPerSet; ++k) {
      UISlot_ControlSkillSlot* slot = _skillSets[i].SkillSlot[k].Get();
      if (!slot) continue;
      // A zero skill index, a missing record or missing character data gives a null skill. The
      // slot is still set up with it, so that it does not keep the skill of the previous pawn.
      std::shared_ptr<cSkillData> skill = character && skills[k] != 0 ? character->GetSkillData(skills[k]) : nullptr;
      slot->Setup(engine::AnyList{engine::Any(this), engine::Any(skill), engine::Any(bestLevel), engine::Any(sp)});
    }
    for (auto& slot : _skillSets[i].SkillSlot)
      if (slot) slot->RefreshCooltimeUI();
  }
}

void UIEntry_ControlSkill::SetupLeaderIcon(int32_t pawnId) {
  DataManager* dm = DataManager::inst();
  // Being the leader is not enough: the mark also needs _isRunMainFxActive, which the
  // COMMON_RUNMAIN_FX_ACTIVE handler keeps up to date.
  BarShow(_leaderIcon, dm && dm->IsLeaderPawn(pawnId) && _isRunMainFxActive);
}

// Jumps the strip to its rest position without animation. The first stance belongs to the start
// point, and any other index, even one not in the list, to the end point.
void UIEntry_ControlSkill::SetupPositionSkillContents(int64_t stanceIndex) {
  const bool first = !_stanceDatas.empty() && _stanceDatas[0] && _stanceDatas[0]->TableIndex() == stanceIndex;
  const engine::Vector3 at = StripPosition();
  SetStripPosition(engine::Vector3(first ? RECT_STARTPOINT : RECT_ENDPOINT, at.y, 0.0f));
}

void UIEntry_ControlSkill::SetupDeadUIColor(bool dead) {
  // With no stances this returns before _isDead is stored, so callers that need the flag must set
  // it themselves, as Setup and the death handler do.
  if (_stanceDatas.empty()) return;
  _isDead = dead;
  ForEachSlot([dead](UISlot_ControlSkillSlot& slot) { slot.UnlockSetAutoSelect(dead); });
  if (engine::Image* face = _imgFace.Get()) face->SetColor(dead ? UISettings::COLOR_UI_DISABLE() : BarHtml("#FFFFFF", 1.0f));
  const engine::Color on = dead ? BarHtml("#000000", 0.078f) : BarHtml("#1E73A5", 1.0f);
  for (const auto& image : _imgOnStances)
    if (image) image->SetColor(on);
}

// ---- Events, once per bar.

void UIEntry_ControlSkill::OnEnable() {
  UIEntry::OnEnable();
  // The bar may be enabled many times, but a second Subscribe would make each event run its
  // handler twice.
  if (_isFirstCall) return;
  _isFirstCall = true;
  Subscribe();
}

void UIEntry_ControlSkill::Subscribe() {
  // Ties each subscription to the bar, so the handlers capturing this end with it.
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  add(EventManager::OnEventAsObservable<cSkillLevelEvent>(eEventType::SKILL_USE)
          .Subscribe([this](const std::shared_ptr<cSkillLevelEvent>& e) {
            if (!e || e->_pawnId != _pawnId) return;
            const int64_t skill = e->_skillIndex;
            // A used skill is no longer waiting, so the next UseSkill must not try to cancel it.
            _curReservationSkillIndex = 0;
            for (sSkillSet& set : _skillSets)
              for (auto& slot : set.SkillSlot)
                if (slot && slot->SkillIndex() == skill) {
                  slot->RefreshCooltimeUI();
                  // This leaves the inner loop only. A skill that sits in both stances' sets is
                  // refreshed once in each.
                  break;
                }
          }));
  add(EventManager::OnEventAsObservable<cPawnChangeStance>(eEventType::COMMON_CHARACTER_CHANGE_STANCE)
          .Subscribe([this](const std::shared_ptr<cPawnChangeStance>& e) {
            if (!e || e->_pawnId != _pawnId || !e->_stanceBasicTableRecord) return;
            // ChangeStance must come first: it still needs the old _curStanceIndex to start the
            // cool-down of the stance being left. SetupStanceUI then overwrites that index from
            // the pawn data and swaps the icons.
            ChangeStance(e->_stanceBasicTableRecord->STANCE_INDEX);
            SetupStanceUI(_pawnData);
          }));
  add(EventManager::OnEventAsObservable<cSkillEvent>(eEventType::SKILL_CANCEL)
          .Subscribe([this](const std::shared_ptr<cSkillEvent>& e) {
            if (!e || e->_pawnId != _pawnId) return;
            const int64_t skill = e->_skillIndex;
            for (sSkillSet& set : _skillSets)
              for (auto& slot : set.SkillSlot)
                if (slot && slot->SkillIndex() == skill) {
                  slot->ReservationCancel();
                  break;
                }
          }));
  add(EventManager::OnEventAsObservable<cUserCharacterDeadEvent>(eEventType::USER_CHARACTER_DEAD)
          .Subscribe([this](const std::shared_ptr<cUserCharacterDeadEvent>& e) {
            if (!e || e->pawnId != _pawnId) return;
            const bool dead = e->isDead;
            SetupDeadUIColor(dead);
            _isDead = dead;
          }));
  add(EventManager::OnEventAsObservable<cUserCharacterLevelUpEvent>(eEventType::USER_CHARACTER_LEVEL_UP)
          .Subscribe([this](const std::shared_ptr<cUserCharacterLevelUpEvent>& e) {
            if (e && e->_pawnId != 0 && e->_pawnId == _pawnId) RefreshFromPawnData();
          }));
  add(EventManager::OnEventAsObservable<cUserCharacterUpdateStanceEvent>(eEventType::USER_CHARACTER_UPDATE_STANCE)
          .Subscribe([this](const std::shared_ptr<cUserCharacterUpdateStanceEvent>& e) {
            if (e && e->_charUid == _charUid) RefreshFromPawnData();
          }));
  add(EventManager::OnEventAsObservable<cUserChangeLeaderEvent>(eEventType::USER_CHANGE_LEADER)
          .Subscribe([this](const std::shared_ptr<cUserChangeLeaderEvent>& e) {
            if (e) BarShow(_leaderIcon, e->_leaderUid == _charUid);
          }));
  add(EventManager::OnEventAsObservable<cCommonRunmainFxActive>(eEventType::COMMON_RUNMAIN_FX_ACTIVE)
          .Subscribe([this](const std::shared_ptr<cCommonRunmainFxActive>& e) {
            if (!e) return;
            // Kept in a member because SetupLeaderIcon needs the last state when the bar is set up
            // between two of these events.
            _isRunMainFxActive = e->_active;
            DataManager* dm = DataManager::inst();
            BarShow(_leaderIcon, _isRunMainFxActive && dm && _charUid == dm->LeaderUid());
          }));
  // Joined with the current _pawnId, so it makes no difference whether Setup or the first OnEnable
  // comes first: Setup moves the listener later with Follow.
  _statusListener = PawnStatusRoute::Join(_pawnId, [this](const std::shared_ptr<cPawnUpdateStatusEvent>& e) {
    if (!e || e->_pawnId != _pawnId) return;
    const int32_t sp = e->_sp;
    ForEachSlot([sp](UISlot_ControlSkillSlot& slot) { slot.RefreshEnoughSpUI(sp); });
  });
  add(_statusListener.subscription());
  add(EventManager::OnEventAsObservable<cInputHotKeySkillEvent>(eEventType::INPUT_HOTKEY_SKILL)
          .Subscribe([this](const std::shared_ptr<cInputHotKeySkillEvent>& e) {
            // Hot keys name a bar slot, not a pawn, so the id test is what keeps an empty bar from
            // answering them.
            if (e && _pawnId != 0 && e->_mainSlot == _slot) UseHotKey(e->_mainSlot, e->_subSlot);
          }));
  add(EventManager::OnEventAsObservable<cInputHotKeySlotEvent>(eEventType::INPUT_HOTKEY_STANCE)
          .Subscribe([this](const std::shared_ptr<cInputHotKeySlotEvent>& e) {
            if (e && _pawnId != 0 && e->_slot == _slot && !IsStanceChangeImpossible()) StanceHotKey();
          }));
  // A stance's cool-down cover locks its icon while shown.
  for (size_t i = 0; i < _stanceCooltime.size() && i < _stanceIcons.size(); ++i) {
    engine::Ref<engine::GameObject> cover = _stanceCooltime[i];
    if (!cover) continue;
    engine::Ref<UISlot_NewStanceIcon> icon = _stanceIcons[i];
    add(rx::ObserveEveryValueChanged<bool>(cover.Get(), [cover] { return BarShown(cover); })
            .Subscribe([icon](bool shown) {
              if (UISlot_NewStanceIcon* i = icon.Get()) i->SetButtonInteractable(!shown);
            }));
  }
  if (Arvelin::UIButton* leader = _btnLeaderChange.Get()) {
    leader->onClick().AddListener([this] {
      DataManager* dm = DataManager::inst();
      // The mark moves only when the change comes back.
      if (dm && !dm->IsUserPawnDead(_pawnId)) dm->SendPkt_ChangeLeader(_charUid, false);
    });
  }
}

// Fetches the pawn again by id. If it cannot be found, the bar stays as it was.
void UIEntry_ControlSkill::RefreshFromPawnData() {
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cUserPawnData> pawn = dm ? dm->GetUserPawnData(_pawnId) : nullptr;
  if (!pawn) return;
  SetupStanceUI(pawn);
  SetupSkillUI(pawn);
}

// ---- Skills.

bool UIEntry_ControlSkill::UseSkill(int64_t skillIndex, int64_t skillLevel) {
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cUserPawnData> pawn = dm ? dm->GetUserPawnData(_pawnId) : nullptr;
  if (!pawn || pawn->Hp() <= 0 || dm->curMapAreaType() == eNetAreaType::ZONE_CITY) return false;
  // With skill 11 waiting and 12 chosen, 11 becomes the previous and 12 the current one. Then 11
  // is unregistered and its slot cancelled, and 12 is reserved at the end.
  _preReservationSkillIndex = _curReservationSkillIndex;
  _curReservationSkillIndex = skillIndex;
  if (_preReservationSkillIndex != 0) {
    if (EventManager* bus = EventManager::inst()) bus->OnSkillUnregistEvent(_pawnId, _preReservationSkillIndex);
    bool found = false;
    for (sSkillSet& set : _skillSets) {
      for (auto& slotRef : set.SkillSlot) {
        UISlot_ControlSkillSlot* slot = slotRef.Get();
        if (!slot || slot->SkillIndex() != _preReservationSkillIndex) continue;
        // Cleared as soon as the slot is found, so a later ResetUseSkill does not unregister the
        // same skill again. If no slot holds the skill, the index stays set and ResetUseSkill can
        // still act on it.
        _preReservationSkillIndex = 0;
        slot->ReservationCancel();
        found = true;
        break;
      }
      if (found) break;
    }
  }
  using R = cUserPawnData::eSkillReservationResult;
  if (pawn->SetReservationSkill(skillIndex, skillLevel) == R::Success) return true;
  // Refused (cool-down, no target, too little SP): the hero screens refresh.
  if (EventManager* bus = EventManager::inst()) bus->OnSkillUpdateEvent(_charUid);
  return false;
}

void UIEntry_ControlSkill::UnuseSkill(int64_t skillIndex) {
  if (EventManager* bus = EventManager::inst()) bus->OnSkillUnregistEvent(_pawnId, skillIndex);
}

void UIEntry_ControlSkill::ResetUseSkill() {
  if (_preReservationSkillIndex != 0) UnuseSkill(_preReservationSkillIndex);
}

// The subscriber has already matched the main slot to this bar, so only the sub slot is used. It
// counts within the set of the current stance, and numbers outside the set are ignored.
void UIEntry_ControlSkill::UseHotKey(int32_t /*mainSlot*/, int32_t subSlot) {
  sSkillSet* set = CurrentSkillSet();
  if (!set || subSlot < 0 || static_cast<size_t>(subSlot) >= set->SkillSlot.size()) return;
  if (UISlot_ControlSkillSlot* slot = set->SkillSlot[static_cast<size_t>(subSlot)].Get()) slot->Select();
}

// Falls back to the first set when the current stance is not in the list or has no set, so null
// means that there are no sets at all.
UIEntry_ControlSkill::sSkillSet* UIEntry_ControlSkill::CurrentSkillSet() {
  if (_skillSets.empty()) return nullptr;
  const int32_t at = StancePosition(_curStanceIndex);
  if (at >= 0 && static_cast<size_t>(at) < _skillSets.size()) return &_skillSets[static_cast<size_t>(at)];
  return &_skillSets[0];
}

void UIEntry_ControlSkill::ForEachSlot(const std::function<void(UISlot_ControlSkillSlot&)>& each) {
  for (sSkillSet& set : _skillSets)
    for (auto& slot : set.SkillSlot)
      if (UISlot_ControlSkillSlot* s = slot.Get()) each(*s);
}

// ---- Stances.

std::string UIEntry_ControlSkill::StanceKey(int64_t stanceIndex) const {
  return std::to_string(_pawnId) + "_" + std::to_string(stanceIndex);
}

int32_t UIEntry_ControlSkill::StancePosition(int64_t stanceIndex) const {
  for (size_t i = 0; i < _stanceDatas.size(); ++i)
    if (_stanceDatas[i] && _stanceDatas[i]->TableIndex() == stanceIndex) return static_cast<int32_t>(i);
  return -1;
}

// Judges by what the bar shows: one cover, lock or waiting mark on any stance blocks the change,
// as does having fewer than two stances.
bool UIEntry_ControlSkill::IsStanceChangeImpossible() const {
  return BarAnyShown(_stanceCooltime) || BarAnyShown(_stanceLocks) || BarAnyShown(_reservationStances) ||
         _stanceDatas.size() < 2;
}

// Only asks the pawn data for the change and leaves _curStanceIndex alone. Asking for the current
// stance does nothing, so a drag that snaps back to where it began sends no request.
void UIEntry_ControlSkill::SetChangeStanceIndexReservation(int32_t stanceSlot) {
  if (stanceSlot < 0 || static_cast<size_t>(stanceSlot) >= _stanceDatas.size()) return;
  const std::shared_ptr<cStanceData>& stance = _stanceDatas[static_cast<size_t>(stanceSlot)];
  if (!stance || stance->TableIndex() == _curStanceIndex || !_pawnData) return;
  _pawnData->SetChangeStanceIndexReservation(stance->TableIndex());
}

void UIEntry_ControlSkill::SetupChangeStance(int32_t stanceSlot) {
  if (_isDead || _stanceDatas.size() < 2 || BarAnyShown(_stanceLocks)) return;
  if (stanceSlot < 0 || static_cast<size_t>(stanceSlot) >= _stanceDatas.size()) return;
  const std::shared_ptr<cStanceData>& target = _stanceDatas[static_cast<size_t>(stanceSlot)];
  if (!target || target->TableIndex() == _curStanceIndex) return;
  // Refuses a new move while the strip is travelling, while a drag is being settled, or while a
  // stance cools down.
  if (_isStanceChangeCoolTime || _isDragSkillSlotMove || _isClickSkillSlotMove) return;
  StopRoutine(_corChangeStance);
  // Both flags go up before the routine starts, so a second tap is refused at once. MoveStrip
  // lowers the click flag on arrival; the cool-down flag stays up until StanceCoolTime finishes or
  // Setup resets it.
  _isStanceChangeCoolTime = true;
  _isClickSkillSlotMove = true;
  _corChangeStance = StartRoutine(MoveStrip(stanceSlot));
}

engine::Routine UIEntry_ControlSkill::MoveStrip(int32_t stanceSlot) {
  const engine::Vector3 target = stanceSlot != 0 ? _endPoint : _startPoint;
  while (true) {
    SetStripPosition(StepToward(StripPosition(), target));
    // An exact comparison works because StepToward returns the target itself on its last step. The
    // check comes before the wait, so a strip already in place needs no extra frame.
    if (StripPosition().x == target.x) break;
    co_await engine::NextFrame{};
  }
  _isClickSkillSlotMove = false;
  _corChangeStance = {};
  // The reservation comes after the movement, so the stance is asked for once its skills are in
  // view.
  SetChangeStanceIndexReservation(stanceSlot);
}

// Toggles between the first two stances and reserves directly, without moving the strip. The strip
// follows when the change event reaches SetupStanceUI.
void UIEntry_ControlSkill::StanceHotKey() {
  if (_stanceDatas.size() < 2) return;
  const bool onFirst = _stanceDatas[0] && _stanceDatas[0]->TableIndex() == _curStanceIndex;
  const int32_t target = onFirst ? 1 : 0;
  const std::shared_ptr<cStanceData>& stance = _stanceDatas[static_cast<size_t>(target)];
  if (stance && !stance->IsLock()) SetChangeStanceIndexReservation(target);
}

void UIEntry_ControlSkill::ChangeStance(int64_t newStanceIndex) {
  // The stance being left is the one that cools down, for its own COOL_TIME, so this has to run
  // before _curStanceIndex is overwritten.
  if (auto left = BarStanceRecord(_curStanceIndex))
    CooltimeManager::StartCooltime(eCooltimeType::CHANGE_STANCE, StanceKey(_curStanceIndex),
                                   static_cast<float>(left->COOL_TIME));
  _preStanceIndex = _curStanceIndex;
  _curStanceIndex = newStanceIndex;
  for (size_t i = 0; i < _stanceDatas.size(); ++i) {
    const int64_t index = _stanceDatas[i] ? _stanceDatas[i]->TableIndex() : 0;
    if (engine::Image* on = BarAt(_imgOnStances, i)) on->gameObject()->SetActive(index == _curStanceIndex);
    // The change has arrived, so no stance is waiting any more. A mark left up would make
    // IsStanceChangeImpossible block further changes.
    if (engine::GameObject* mark = BarAt(_reservationStances, i)) mark->SetActive(false);
    if (CooltimeManager::HasCooltime(eCooltimeType::CHANGE_STANCE, StanceKey(index)))
      StartStanceCoolTime(static_cast<int32_t>(i));
    else if (engine::GameObject* cover = BarAt(_stanceCooltime, i))
      cover->SetActive(false);
  }
}

void UIEntry_ControlSkill::StartStanceCoolTime(int32_t stanceSlot) {
  if (stanceSlot < 0 || static_cast<size_t>(stanceSlot) >= _stanceDatas.size()) return;
  // There is one handle for the bar, so a countdown that is already running is stopped before the
  // next begins.
  StopRoutine(_corStanceCoolTime);
  _isStanceChangeCoolTime = true;
  const std::shared_ptr<cStanceData>& stance = _stanceDatas[static_cast<size_t>(stanceSlot)];
  // The end time comes from CooltimeManager, so starting again after a redraw continues the same
  // countdown instead of beginning it anew.
  const CooltimeManager::sCooltimeData data =
      CooltimeManager::GetCooltime(eCooltimeType::CHANGE_STANCE, StanceKey(stance ? stance->TableIndex() : 0));
  _corStanceCoolTime = StartRoutine(StanceCoolTime(stanceSlot, data._endTime));
}

// Counts down to an end time on the HudClock::Realtime scale. If that time has already passed, the
// loop is skipped and the cover and flags are cleared straight away.
engine::Routine UIEntry_ControlSkill::StanceCoolTime(int32_t stanceSlot, float endTime) {
  const size_t i = static_cast<size_t>(stanceSlot);
  float remaining = endTime - static_cast<float>(HudClock::Realtime());
  if (engine::GameObject* cover = BarAt(_stanceCooltime, i)) cover->SetActive(true);
  // NaN equals nothing, so the first pass is sure to write the label.
  float shown = std::numeric_limits<float>::quiet_NaN();
  while (remaining >= 0.0f) {
    remaining = endTime - static_cast<float>(HudClock::Realtime());
    // Formatted only when the whole second shown changes.
    if (engine::Text* label = BarAt(_txtStanceCooltime, i); label && !(std::nearbyint(remaining) == shown)) {
      shown = std::nearbyint(remaining);
      std::string text = StanceCooltimeLabel(remaining);
      if (label->text() != text) label->SetText(std::move(text));
    }
    if (remaining < 0.0f) break;
    co_await engine::NextFrame{};
  }
  // The end of the cool-down frees all three movement flags together, which lets taps and drags
  // move the strip again.
  _isStanceChangeCoolTime = false;
  _isClickSkillSlotMove = false;
  _isDragSkillSlotMove = false;
  if (engine::GameObject* cover = BarAt(_stanceCooltime, i)) cover->SetActive(false);
  _corStanceCoolTime = {};
}

// ---- The strip under the finger.

void UIEntry_ControlSkill::Update() {
  // While the finger is down the strip belongs to the drag, so nothing is snapped here. The drag
  // permission is renewed each frame, because a lock or cover may appear in the middle of a drag.
  if (_isPointDown) {
    if (UIEntry_ScrollSkillSlot* scroll = _scrollSkillSlot.Get()) scroll->_isActiveDrag = !IsStanceChangeImpossible();
    return;
  }
  // After the finger lifts, the strip is pulled to the nearer stance's rest position unless a
  // tap's movement or a cool-down has priority.
  if (!_isDragSkillSlotMove || _isClickSkillSlotMove || _isStanceChangeCoolTime) return;
  engine::RectTransform* strip = _rectSkillSlot.Get();
  if (!strip) return;
  const int32_t slot = SnapStanceSlot(strip->anchoredPosition().x);
  const engine::Vector3 target = slot == 0 ? _startPoint : _endPoint;
  SetStripPosition(StepToward(StripPosition(), target));
  if (StripPosition().x != target.x) return;
  // Lowered on arrival so that the stance is reserved once, not in every later frame.
  _isDragSkillSlotMove = false;
  SetChangeStanceIndexReservation(slot);
}

engine::Vector3 UIEntry_ControlSkill::StripPosition() const {
  const engine::RectTransform* strip = _rectSkillSlot.Get();
  return strip ? strip->transform()->localPosition() : engine::Vector3::zero();
}

void UIEntry_ControlSkill::SetStripPosition(const engine::Vector3& at) {
  if (engine::RectTransform* strip = _rectSkillSlot.Get()) strip->transform()->SetLocalPosition(at);
}

engine::Vector3 UIEntry_ControlSkill::StepToward(const engine::Vector3& from, const engine::Vector3& to) {
  const engine::Vector3 d = to - from;
  const float length = d.magnitude();
  // Written as a negation so that a NaN length also ends at the target. It covers zero length too,
  // which would otherwise be divided by below.
  if (!(length > STRIP_STEP)) return to;
  return from + d * (STRIP_STEP / length);
}

// Rounds to whole seconds: 2.6 gives "3", 2.4 gives "2", and 2.5 gives "2" because ties go to the
// even number.
std::string UIEntry_ControlSkill::StanceCooltimeLabel(float remainingSec) {
  if (!std::isfinite(remainingSec)) return "0";
  // The current rounding mode is to nearest, ties to even.
  const float rounded = std::nearbyint(remainingSec);
  // The upper bound is strict because the largest int32_t, 2147483647, becomes 2147483648 as a
  // float, which no longer fits. Values outside the range give "0" instead of an undefined cast.
  if (!(rounded >= static_cast<float>(std::numeric_limits<int32_t>::min()) &&
        rounded < static_cast<float>(std::numeric_limits<int32_t>::max())))
    return "0";
  return std::to_string(static_cast<int32_t>(rounded));
}

// Answers from the visible mark, so it is also false while the mark is hidden by
// _isRunMainFxActive.
bool UIEntry_ControlSkill::IsLeader() const { return BarShown(_leaderIcon); }

engine::RectTransform* UIEntry_ControlSkill::StanceGroupRT() const {
  engine::GameObject* first = BarAt(_stances, 0);
  engine::Transform* parent = first ? first->transform()->parent() : nullptr;
  return parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

// ---- The strip's drag handler.

bool UIEntry_ScrollSkillSlot::CanDrag() const {
  const UIEntry_ControlSkill* bar = _entrySkill.Get();
  return _isActiveDrag && bar && !bar->IsDead() && !bar->IsClickSkillSlotMove();
}

void UIEntry_ScrollSkillSlot::OnBeginDrag(engine::PointerEventData& eventData) {
  // The bar's guard runs each frame only once a finger is down: a flick
  // begun and ended in one frame would pass on a stale answer.
  if (const UIEntry_ControlSkill* bar = _entrySkill.Get()) _isActiveDrag = !bar->IsStanceChangeImpossible();
  if (!CanDrag()) return;
  // From here on Update leaves the strip alone until OnEndDrag lowers the flag.
  _entrySkill->SetIsPointDown(true);
  engine::ScrollRect* scroll = _scrollRect.Get();
  if (!scroll) return;
  engine::EventSystem::SetSelectedGameObject(scroll->gameObject());
  // The scroll area does not hear the pointer itself, so the handler has to pass on the whole
  // sequence, starting with this preparation step.
  scroll->OnInitializePotentialDrag(eventData);
  scroll->OnBeginDrag(eventData);
}

void UIEntry_ScrollSkillSlot::OnDrag(engine::PointerEventData& eventData) {
  // Mostly vertical movement is ignored: a delta of (3, 5) is dropped, while (5, 5) still counts
  // as horizontal. Since the drag flag is set after this test, a purely vertical drag causes no
  // snap.
  if (!CanDrag() || std::fabs(eventData.delta.x) < std::fabs(eventData.delta.y)) return;
  _entrySkill->SetIsDragSkillSlotMove(true);
  if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->OnDrag(eventData);
}

void UIEntry_ScrollSkillSlot::OnEndDrag(engine::PointerEventData& eventData) {
  if (!CanDrag()) return;
  _entrySkill->SetIsPointDown(false);
  if (engine::ScrollRect* scroll = _scrollRect.Get()) scroll->OnEndDrag(eventData);
}

// Wheel up asks for the first stance and wheel down for the second, through the same guards as a
// tap. A delta of zero does neither.
void UIEntry_ScrollSkillSlot::OnScroll(engine::PointerEventData& eventData) {
  UIEntry_ControlSkill* bar = _entrySkill.Get();
  if (!bar) return;
  if (eventData.scrollDelta.y > 0.0f) bar->SetupChangeStance(0);
  if (eventData.scrollDelta.y < 0.0f) bar->SetupChangeStance(1);
}

// ---- Template.

void UIEntry_ControlSkill::RegisterTemplate() {
  engine::Templates::RegisterDefault<UIEntry_ControlSkill>({}, [](engine::TemplateContext& t, UIEntry_ControlSkill& bar) {
    bar._imgFace = t.Widget<engine::Image>("_imgFace");
    bar._btnLeaderChange = t.Widget<Arvelin::UIButton>("_imgFace/_btnLeaderChange");
    bar._leaderIcon = t.Child("_leaderIcon");
    bar._leaderIcon->SetActive(false);
    const int stances = t.Value("stanceCount", 2);
    for (int i = 0; i < stances; ++i) {
      const std::string at = "_stanceGroup/_stance" + std::to_string(i);
      bar._stances.emplace_back(t.Child(at));
      bar._imgOnStances.emplace_back(t.Widget<engine::Image>(at + "/_imgOnStance"));
      bar._reservationStances.emplace_back(t.Child(at + "/_reservation"));
      bar._stanceCooltime.emplace_back(t.Child(at + "/_cooltime"));
      bar._txtStanceCooltime.emplace_back(t.Widget<engine::Text>(at + "/_cooltime/_txt"));
      bar._sldStanceCooltime.emplace_back(t.Widget<engine::Slider>(at + "/_cooltime/_sld"));
      bar._stanceLocks.emplace_back(t.Child(at + "/_lock"));
      // These start hidden because IsStanceChangeImpossible reads their visibility, and one left
      // showing would block stance changes.
      for (engine::GameObject* go : {bar._reservationStances.back().Get(), bar._stanceCooltime.back().Get(),
                                     bar._stanceLocks.back().Get()})
        go->SetActive(false);
    }
    for (size_t i = 0; i < bar._stanceIcons.size(); ++i) {
      engine::GameObject* go = t.Child("_stanceGroup/_stanceIcon" + std::to_string(i));
      auto* icon = go->AddComponent<UISlot_NewStanceIcon>();
      // The button sits on the icon's own object: a press must reach the
      // icon, which tells a tap (switch) from a hold (tooltip); a child
      // button would take the press alone.
      icon->_btnSelect = go->AddComponent<Arvelin::UIButton>();
      const std::string at = "_stanceGroup/_stanceIcon" + std::to_string(i);
      icon->_imgStance = t.Widget<Arvelin::UIImage>(at + "/_imgStance");
      // Where the hold's tooltip points.
      icon->_pivot = t.Widget<engine::RectTransform>(at + "/_pivot");
      bar._stanceIcons[i] = icon;
    }
    engine::GameObject* scrollGo = t.Child("_scroll");
    // The scroll area sits off the pointer's way up from the strip, so it
    // hears a drag only through the handler and its guards.
    auto* scroll = t.Child("_scroll/_scrollArea")->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(engine::EnsureRectTransform(scrollGo));
    // The bar snaps the strip itself: the scroll area only follows the finger.
    scroll->SetVertical(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
    scroll->SetInertia(false);
    bar._rectSkillSlot = t.Widget<engine::RectTransform>("_scroll/_rectSkillSlot");
    scroll->SetContent(bar._rectSkillSlot.Get());
    auto* handler = scrollGo->AddComponent<UIEntry_ScrollSkillSlot>();
    // The handler reports to this bar and moves its strip, so both references must be set before
    // the first drag; without the bar CanDrag refuses everything.
    handler->_entrySkill = &bar;
    handler->_scrollRect = scroll;
    handler->_contentRT = bar._rectSkillSlot;
    bar._scrollSkillSlot = handler;
    // Each stance's four slots side by side on the strip.
    const auto* base = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ControlSkillSlot"));
    bar._skillSets.resize(static_cast<size_t>(stances));
    for (int i = 0; i < stances; ++i) {
      engine::GameObject* set = t.Child("_scroll/_rectSkillSlot/_set" + std::to_string(i));
      // If the slot asset cannot be loaded, the sets still exist but hold empty references, which
      // the loops over the slots skip.
      for (size_t k = 0; k < kSkillsPerSet && base; ++k) {
        engine::GameObject* copy = engine::GameObject::Instantiate(base, set->transform());
        bar._skillSets[static_cast<size_t>(i)].SkillSlot[k] = copy->GetComponent<UISlot_ControlSkillSlot>();
      }
    }
  });
}

}  // namespace VORN
