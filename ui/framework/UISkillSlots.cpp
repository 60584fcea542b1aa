/*
 * Drives the icon slots for skills, stances, the level-up list and family abilities. Each slot
 * binds its parts in DeclareFields, hooks up its button in Awake or Start, and reads its arguments
 * by position in Setup, which also starts an icon load that fills the image later. Those callbacks
 * hold a Ref and test it, since the slot may be gone when they run, and OnDestroy stops the load.
 * The skill slot and the stance bar's button also open a tooltip while pressed, and close it
 * through a routine that waits for the window to exist.
 */
#include "ui/framework/UISkillSlots.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "messages/common/ContentRecords_records.h"
#include "runtime/Format.h"
#include "state/cCharacterData.h"
#include "state/cSkillData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cFamilyAbilityTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPointerRelay.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/framework/UIPopup_StanceTooltip.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UITextTMPEx.h"

namespace VORN {

namespace skill_slot_types {
VORN_REGISTER_TYPE(UISlot_SkillIcon)
VORN_REGISTER_TYPE(UISlot_StanceIcon)
VORN_REGISTER_TYPE(UISlot_NewStanceIcon)
VORN_REGISTER_TYPE(UISlot_SkillLevelUpAll)
VORN_REGISTER_TYPE(UISlot_AbilityIcon)

template <class T>
T ArgAt(const engine::AnyArgs& args_, size_t at, T fallback = {}) {
  // A null or too short list gives the fallback back: with three arguments, position 3 yields it.
  // Callers use this to leave trailing arguments out.
  if (args_ && args_->size() > at) (*args_)[at].TryGet(fallback);
  return fallback;
}

// Waits until the window of T exists (it may still be loading when the
// press ends), then closes it.
template <class T>
engine::Routine CloseTooltipOnceLoaded() {
  // The loop ends when the window exists or when the slot that started the routine stops it, so
  // slots keep the handle.
  const engine::NextFrame nextFrame;
  while (!UIManager::GetWindow<T>()) co_await nextFrame;
  UIManager::CloseWindow<T>(false);
}
}  // namespace skill_slot_types

using skill_slot_types::ArgAt;

// ---- Skill.

void UISlot_SkillIcon::DeclareFields(engine::WidgetFields<UISlot_SkillIcon>& f) {
  using S = UISlot_SkillIcon;
  f.Field("_imgSkillIcon", &S::_imgSkillIcon);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_btnSkill", &S::_btnSkill);
  f.Field("_select", &S::_select);
  f.Field("_skillLock", &S::_skillLock);
}

void UISlot_SkillIcon::Awake() {
  Arvelin::UISlot::Awake();
  // Without a button neither the click nor the hold is wired, and the slot only displays.
  if (!_btnSkill) return;
  engine::Ref<UISlot_SkillIcon> self(this);
  _btnSkill->onClick().AddListener([self] {
    if (self) self->OnClick_Select();
  });
  // The button lies over the icon and takes the press, so the hold is read
  // there.
  UIPressRelay* relay = UIPressRelay::On(_btnSkill->gameObject());
  relay->onDown = [self](const engine::Vector2&) {
    if (self) self->OnPressStart();
  };
  relay->onUp = [self](const engine::Vector2&) {
    if (self) self->OnPressEnd();
  };
}

void UISlot_SkillIcon::Setup(const engine::AnyArgs& args_) {
  ui::Show(_skillLock, false);
  _skillData = ArgAt<std::shared_ptr<cSkillData>>(args_, 0);
  _onClick = ArgAt<OnClick>(args_, 1);
  ui::Show(_select, false);
  // Stops the load for the skill shown before, whose icon could otherwise land in this slot after
  // the new one.
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  _iconLoad.reset();
  // A slot set up without a skill hides its icon and blanks the level, so a reused slot shows
  // nothing of its last skill.
  if (!_skillData) {
    if (_imgSkillIcon) _imgSkillIcon->gameObject()->SetActive(false);
    if (_txtLevel) _txtLevel->SetText("");
    return;
  }
  if (_txtLevel) _txtLevel->SetText(Arvelin::Extensions::ToStringLevel(_skillData->Level()));
  engine::Ref<UISlot_SkillIcon> self(this);
  _iconLoad = UIManagerSprites::LoadSkillIcon(_skillData->TableIndex(), [self](engine::Sprite* s) {
    if (!self || !self->_imgSkillIcon) return;
    // The load is done, so the handle is dropped and a later Setup or OnDestroy has nothing to
    // stop.
    self->_iconLoad.reset();
    self->_imgSkillIcon->SetSprite(s);
    self->_imgSkillIcon->gameObject()->SetActive(true);
  });
}

void UISlot_SkillIcon::ClearSelectItem(const std::shared_ptr<cSkillData>& skill) {
  // Compares the objects and not the table indices: the mark shows only in the slot that holds
  // this very cSkillData. Passing null clears the mark.
  ui::Show(_select, skill && skill == _skillData);
}

void UISlot_SkillIcon::RefreshSkillLock(bool isStanceLock) {
  // A locked stance locks its skills whatever their own state, and an empty slot shows no lock.
  // Setup hides the lock, so this has to be called after it.
  ui::Show(_skillLock, _skillData && (isStanceLock || _skillData->IsSkillLock()));
}

void UISlot_SkillIcon::OnClick_Select() {
  // The handler also gets the lock as it is shown now, and is called for locked skills too; what
  // to do with them is left to it.
  if (_onClick) _onClick(_skillData, ui::IsShown(_skillLock.Get()));
}

void UISlot_SkillIcon::OnPressStart() {
  // A slot with a click handler is for choosing, so a hold opens the tooltip only where no handler
  // was given.
  if (_onClick || !_skillData) return;
  _isOpenSkillTooltip = true;
  // Four arguments in the order the tooltip's Open expects: index, level, alignment and position.
  UIManager::OpenWindow<UIPopup_SkillTooltip>(engine::AnyList{
      engine::Any(_skillData->TableIndex()), engine::Any(_skillData->Level()),
      engine::Any(eAlignmentType::LowerRight), engine::Any(transform()->position())});
}

void UISlot_SkillIcon::OnPressEnd() {
  if (_onClick || !_skillData) return;
  CloseSkillTooltip();
}

void UISlot_SkillIcon::CloseSkillTooltip() {
  // The tooltip window is found by its type and shared between slots, so a slot closes it only if
  // it asked for the opening itself.
  if (!_isOpenSkillTooltip) return;
  _isOpenSkillTooltip = false;
  StopRoutine(_disposable);
  // The window may still be loading at release, so the close waits for it in a routine; a wait
  // left from an earlier press was stopped just above.
  _disposable = StartRoutine(CloseWhenOpened());
}

engine::Routine UISlot_SkillIcon::CloseWhenOpened() { return skill_slot_types::CloseTooltipOnceLoaded<UIPopup_SkillTooltip>(); }

void UISlot_SkillIcon::OnDestroy() {
  StopRoutine(_disposable);
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  _iconLoad.reset();
  Arvelin::UISlot::OnDestroy();
}

// ---- Stance of a hero.

void UISlot_StanceIcon::DeclareFields(engine::WidgetFields<UISlot_StanceIcon>& f) {
  using S = UISlot_StanceIcon;
  f.Field("_imgIcon", &S::_imgIcon);
  f.Field("_btn", &S::_btn);
  f.Field("_select", &S::_select);
  f.Field("_lock", &S::_lock);
}

void UISlot_StanceIcon::Awake() {
  Arvelin::UISlot::Awake();
  if (!_btn) return;
  engine::Ref<UISlot_StanceIcon> self(this);
  _btn->onClick().AddListener([self] {
    if (self) self->OnClick_Select();
  });
}

void UISlot_StanceIcon::Setup(const engine::AnyArgs& args_) {
  // The handler is the third argument, after the stance index and the hero. Set doesn't touch it,
  // so calling Set directly changes the stance and keeps the handler.
  _onClick = ArgAt<OnClick>(args_, 2);
  Set(ArgAt<int64_t>(args_, 0), ArgAt<std::shared_ptr<cCharacterData>>(args_, 1));
}

void UISlot_StanceIcon::init() {
  // A null _table marks the slot as empty, and ClearSelectItem goes by it.
  _table = nullptr;
  StopRoutine(_iconLoad);
  if (_imgIcon) _imgIcon->gameObject()->SetActive(false);
  ui::Show(_select, false);
  ui::Show(_lock, false);
}

void UISlot_StanceIcon::Set(int64_t stanceIndex, const std::shared_ptr<cCharacterData>& hero) {
  // Index 0 means no stance and isn't looked up; an index without a row ends the same way, as an
  // empty slot.
  const auto record = stanceIndex == 0 ? nullptr : detail::Row(TableManager::stanceBasicTable(), stanceIndex);
  if (!record) {
    init();
    return;
  }
  _table = record;
  ui::Show(_select, false);
  // An icon still loading for the previous stance is stopped before the new load takes over the
  // handle.
  StopRoutine(_iconLoad);
  engine::Ref<UISlot_StanceIcon> self(this);
  _iconLoad = UIManagerSprites::LoadStanceIcon(_table, [self](engine::Sprite* s) {
    if (!self || !self->_imgIcon) return;
    self->_imgIcon->SetSprite(s);
    self->_imgIcon->gameObject()->SetActive(true);
  });
  // Without a hero the stance counts as locked. Otherwise it must be unlocked and the level
  // reached: if GET_TIER_LEVEL is 30, a hero at 29 still sees the lock and one at 30 doesn't.
  const bool locked = !hero || !hero->IsUnlockStance(stanceIndex) || hero->Level() < record->GET_TIER_LEVEL;
  ui::Show(_lock, locked);
}

void UISlot_StanceIcon::ClearSelectItem(int64_t stanceIndex) {
  if (!_table) {
    init();
    return;
  }
  ui::Show(_select, stanceIndex == _table->STANCE_INDEX);
}

void UISlot_StanceIcon::OnClick_Select() {
  // An empty slot passes a null record, so the handler has to allow for it.
  if (_onClick) _onClick(_table);
}

bool UISlot_StanceIcon::IsStanceLock() const { return ui::IsShown(_lock.Get()); }

void UISlot_StanceIcon::OnDestroy() {
  StopRoutine(_iconLoad);
  Arvelin::UISlot::OnDestroy();
}

// ---- The stance bar's button.

void UISlot_NewStanceIcon::DeclareFields(engine::WidgetFields<UISlot_NewStanceIcon>& f) {
  using S = UISlot_NewStanceIcon;
  f.Field("_btnSelect", &S::_btnSelect);
  f.Field("_imgStance", &S::_imgStance);
  f.Field("_pivot", &S::_pivot);
}

// Resets the press state and both callbacks. The alignment isn't touched, which lets Setup use the
// last one as its default.
void UISlot_NewStanceIcon::Init() {
  _isPointerDown = false;
  _isShowStanceTooltip = false;
  _pointerDownSec = 0.0f;
  _selectCallback = nullptr;
  _changeStanceAct = nullptr;
  _slotStanceNum = 0;
}

void UISlot_NewStanceIcon::Setup(const engine::AnyArgs& args_) {
  // Runs before the early return below, so a slot given no usable stance is also left without
  // callbacks from its last use.
  Init();
  _stanceData = ArgAt<std::shared_ptr<cStanceData>>(args_, 0);
  if (!_stanceData || _stanceData->TableIndex() == 0 || !_imgStance) return;
  _selectCallback = ArgAt<SelectCallback>(args_, 1);
  _alignmentType = ArgAt<eAlignmentType>(args_, 2, _alignmentType);
  // The slot number and its handler are read as a pair, at positions 3 and 4; a list of four
  // arguments supplies neither.
  if (args_ && args_->size() > 4) {
    _slotStanceNum = ArgAt<int32_t>(args_, 3);
    _changeStanceAct = ArgAt<ChangeStance>(args_, 4);
  }
  // Ends an earlier icon load together with any tooltip wait, and the wait's handle is then
  // cleared so it doesn't point at a stopped routine.
  StopAllRoutines();
  _corWaitUntilTolltipOpen = {};
  engine::Ref<UISlot_NewStanceIcon> self(this);
  _iconLoad = UIManagerSprites::LoadStanceIcon(_stanceData->TableIndex(), [self](engine::Sprite* s) {
    if (!self || !self->_imgStance) return;
    self->_imgStance->SetSprite(s);
    self->_imgStance->gameObject()->SetActive(true);
  });
}

engine::Routine UISlot_NewStanceIcon::Start() {
  if (_btnSelect) {
    engine::Ref<UISlot_NewStanceIcon> self(this);
    _btnSelect->onClick().AddListener([self] {
      if (!self) return;
      // A press long enough for the tooltip must not select as well. If the threshold were 0.5 s,
      // a press of 0.3 s would select and one of 0.7 s would not. OnPressEnd leaves
      // _pointerDownSec as it is, so the time can be read whether the click comes before or after
      // the release.
      const float held = engine::Time::realtimeSinceStartup() - self->_pointerDownSec;
      if (held < self->_pointerDownSecForShowTooltip && self->_selectCallback) self->_selectCallback();
    });
    // The button lies over the icon and takes the press, so the press is
    // timed there.
    UIPressRelay* relay = UIPressRelay::On(_btnSelect->gameObject());
    relay->onDown = [self](const engine::Vector2&) {
      if (self) self->OnPressStart();
    };
    relay->onUp = [self](const engine::Vector2&) {
      if (self) self->OnPressEnd();
    };
  }
  co_return;
}

void UISlot_NewStanceIcon::Update() {
  // _isShowStanceTooltip keeps a long hold from opening the tooltip again in each frame;
  // OnPressEnd clears it for the next press.
  if (!_isPointerDown || _isShowStanceTooltip || !_stanceData) return;
  if (engine::Time::realtimeSinceStartup() - _pointerDownSec < _pointerDownSecForShowTooltip) return;
  _isShowStanceTooltip = true;
  // The tooltip stands at _pivot where the template has one, and otherwise at the slot itself.
  const engine::Vector3 at = _pivot ? _pivot->transform()->position() : transform()->position();
  UIManager::OpenWindow<UIPopup_StanceTooltip>(
      engine::AnyList{engine::Any(_stanceData->TableIndex()), engine::Any(_alignmentType), engine::Any(at)});
}

void UISlot_NewStanceIcon::OnPressStart() {
  _isPointerDown = true;
  _pointerDownSec = engine::Time::realtimeSinceStartup();
}

void UISlot_NewStanceIcon::OnPressEnd() {
  // The flag is read before it is cleared below. It says that an opening was requested, not that
  // the window exists yet, and so the close is left to a waiting routine.
  if (_isShowStanceTooltip) {
    StopRoutine(_corWaitUntilTolltipOpen);
    _corWaitUntilTolltipOpen = StartRoutine(CloseWhenOpened());
  }
  _isPointerDown = false;
  _isShowStanceTooltip = false;
  // A window that is already there is closed in the same call, whether or not this slot's flag was
  // set.
  if (UIManager::GetWindow<UIPopup_StanceTooltip>()) UIManager::CloseWindow<UIPopup_StanceTooltip>(false);
  // Timed by its own limit, apart from the click listener's threshold, so a quick tap can run both
  // this action and _selectCallback when both are given.
  if (engine::Time::realtimeSinceStartup() - _pointerDownSec < kChangeStanceSeconds && _changeStanceAct)
    _changeStanceAct(_slotStanceNum);
}

engine::Routine UISlot_NewStanceIcon::CloseWhenOpened() {
  return skill_slot_types::CloseTooltipOnceLoaded<UIPopup_StanceTooltip>();
}

void UISlot_NewStanceIcon::SetButtonInteractable(bool on) {
  if (_btnSelect) _btnSelect->SetInteractable(on);
}

void UISlot_NewStanceIcon::OnDestroy() {
  _stanceData = nullptr;
  _selectCallback = nullptr;
  // Covers the icon load and the tooltip wait together, so neither needs a stop of its own.
  StopAllRoutines();
  _corWaitUntilTolltipOpen = {};
  Arvelin::UISlot::OnDestroy();
}

// ---- A row of the level-up-all list.

void UISlot_SkillLevelUpAll::DeclareFields(engine::WidgetFields<UISlot_SkillLevelUpAll>& f) {
  using S = UISlot_SkillLevelUpAll;
  f.Field("_imgIcon", &S::_imgIcon);
  f.Field("_imgLock", &S::_imgLock);
  f.Field("_select", &S::_select);
  f.Field("_btnClick", &S::_btnClick);
  f.Field("_txtcurLevel", &S::_txtcurLevel);
  f.Field("_txtnextLevel", &S::_txtnextLevel);
}

void UISlot_SkillLevelUpAll::Setup(const engine::AnyArgs& args_) {
  _skillData = ArgAt<std::shared_ptr<cSkillData>>(args_, 0);
  // The arguments are the skill, the level it can reach, the click handler and a forced lock; the
  // last three fall back to 0, none and false.
  const int64_t reachable = ArgAt<int64_t>(args_, 1);
  _clickAct = ArgAt<ClickAct>(args_, 2);
  const bool forcedLock = ArgAt<bool>(args_, 3);
  if (!_skillData) return;
  if (_imgLock) _imgLock->gameObject()->SetActive(_skillData->IsSkillLock() || forcedLock);
  const int16_t level = _skillData->Level();
  if (_txtcurLevel) _txtcurLevel->SetText(runtime::Format("Lv.{0}", {level}));
  if (_txtnextLevel) {
    // The dash needs both conditions. At level 10 with 10 reachable, it shows if the table has no
    // row for level 11; if row 11 exists the text is "Lv.10", and with 13 reachable it is "Lv.13".
    const bool atTop = reachable == level &&
                       !detail::Row(TableManager::skillLevelTable(), _skillData->TableIndex(), int64_t{level} + 1);
    _txtnextLevel->SetText(atTop ? std::string(" -") : runtime::Format("Lv.{0}", {reachable}));
  }
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  engine::Ref<UISlot_SkillLevelUpAll> self(this);
  _iconLoad = UIManagerSprites::LoadSkillIcon(_skillData->TableIndex(), [self](engine::Sprite* s) {
    if (!self || !self->_imgIcon) return;
    self->_iconLoad.reset();
    self->_imgIcon->SetSprite(s);
  });
}

engine::Routine UISlot_SkillLevelUpAll::Start() {
  if (_btnClick) {
    engine::Ref<UISlot_SkillLevelUpAll> self(this);
    _btnClick->onClick().AddListener([self] {
      // The lock image itself is the state: while it is active and enabled the row ignores clicks.
      // A template without that image leaves the row clickable.
      if (!self || (self->_imgLock && self->_imgLock->isActiveAndEnabled())) return;
      if (self->_clickAct) self->_clickAct(self.Get(), self->_skillData);
    });
  }
  co_return;
}

// Gives 0 for a row without a skill.
int64_t UISlot_SkillLevelUpAll::GetSkillIndex() const { return _skillData ? _skillData->TableIndex() : 0; }

void UISlot_SkillLevelUpAll::ActiveSelect(bool on) { ui::Show(_select, on); }

void UISlot_SkillLevelUpAll::OnDestroy() {
  _clickAct = nullptr;
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  _iconLoad.reset();
  Arvelin::UISlot::OnDestroy();
}

// ---- One family ability of a preset's chain.

void UISlot_AbilityIcon::DeclareFields(engine::WidgetFields<UISlot_AbilityIcon>& f) {
  using S = UISlot_AbilityIcon;
  f.Field("_off", &S::_off);
  f.Field("_on", &S::_on);
  f.Field("_imgIcon", &S::_imgIcon);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_btn", &S::_btn);
  f.Field("_select", &S::_select);
  f.Field("_lock", &S::_lock);
}

void UISlot_AbilityIcon::Awake() {
  Arvelin::UISlot::Awake();
  if (!_btn) return;
  engine::Ref<UISlot_AbilityIcon> self(this);
  _btn->onClick().AddListener([self] {
    if (self) self->OnClick_Select();
  });
}

void UISlot_AbilityIcon::OnClick_Select() {
  if (_onClick) _onClick(_table);
}

const UISlot_AbilityIcon::Entries* UISlot_AbilityIcon::GetList() const {
  // Null means there is no preset or no ability record, which Setup takes as a display without any
  // chain.
  if (!_info || !_table) return nullptr;
  switch (_table->FAMILY_ABILITY_CATEGORY) {
    case eFamilyAbilityCategory::ATTACK: return &_info->AttackList;
    case eFamilyAbilityCategory::DEFENSE: return &_info->DefenseList;
    // Every category other than attack and defence is looked up in the utility list.
    default: return &_info->UtilityList;
  }
}

void UISlot_AbilityIcon::SetLevelText(int64_t level) {
  if (_txtLevel) _txtLevel->SetText(std::to_string(level));
}

void UISlot_AbilityIcon::Setup(const engine::AnyArgs& args_) {
  _table = ArgAt<std::shared_ptr<const tbl::cFamilyAbilityTable_Record>>(args_, 0);
  if (!_table) {
    // A shared_ptr to a const record and one to a plain record are different types, so an argument
    // holding one isn't read as the other. Both forms are tried, here and for the preset below.
    if (auto mutableRecord = ArgAt<std::shared_ptr<tbl::cFamilyAbilityTable_Record>>(args_, 0)) _table = mutableRecord;
  }
  _info = ArgAt<std::shared_ptr<const NetPacket::sNetFamilyAbilityPresetInfoT>>(args_, 1);
  if (!_info) {
    if (auto preset = ArgAt<std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT>>(args_, 1)) _info = preset;
  }
  _onClick = ArgAt<OnClick>(args_, 2);
  if (!_table) return;
  StopRoutine(_iconLoad);
  engine::Ref<UISlot_AbilityIcon> self(this);
  _iconLoad = UIManagerSprites::LoadAbilityIcon(_table, [self](engine::Sprite* s) {
    if (self && self->_imgIcon) self->_imgIcon->SetSprite(s);
  });
  const auto* levels = TableManager::customFamilyAbilityLevelTables().Find(_table->FAMILY_ABILITY_INDEX);
  // The top level is the number of level rows the ability has, or 0 when it has none.
  _maxLevel = levels ? static_cast<int32_t>(levels->Count()) : 0;

  const Entries* list = GetList();
  // With no preset to compare against, the icon is shown as on, with no level, lock or selection.
  if (!list) {
    if (_txtLevel) _txtLevel->SetText("");
    ui::Show(_lock, false);
    ui::Show(_off, false);
    ui::Show(_on, true);
    ui::Show(_select, false);
    return;
  }
  // STEP counts from 1 and the list holds the chain in step order, so the entry for step 3 is at
  // index 2. A STEP below 1 would index outside the list.
  const int64_t step = _table->STEP;
  const int64_t chosen = static_cast<int64_t>(list->size());
  // Nothing is chosen yet at this step. With two entries in the list, step 3 is next in line and
  // may open, while step 4 and beyond stay locked.
  if (chosen < step) {
    ui::Show(_off, false);
    ui::Show(_on, false);
    SetLevelText(0);
    bool locked = true;
    if (chosen == step - 1) {
      // The step before must be at its top for this one to open.
      const auto* previous = step >= 2 ? (*list)[static_cast<size_t>(step - 2)].get() : nullptr;
      // Step 1 has nothing before it and is open on an empty chain. For later steps a null
      // previous entry counts as not finished and keeps the lock.
      locked = step != 1 && !(previous && previous->Level >= _maxLevel);
    }
    ui::Show(_lock, locked);
  } else {
    ui::Show(_lock, false);
    const auto* entry = (*list)[static_cast<size_t>(step - 1)].get();
    // The step is taken, but by another ability, so this one shows level 0 and its off state
    // without a lock.
    if (!entry || entry->FamilyAbilityIdx != _table->FAMILY_ABILITY_INDEX) {
      SetLevelText(0);
      ui::Show(_off, true);
      ui::Show(_on, false);
    } else {
      SetLevelText(entry->Level);
      ui::Show(_off, false);
      // The on state is kept for the top level. With a top of 5, level 3 shows just the number,
      // with both off and on hidden, and level 5 turns on.
      ui::Show(_on, entry->Level >= _maxLevel);
    }
  }
  ui::Show(_select, false);
}

void UISlot_AbilityIcon::ClearSelectItem(int64_t abilityIndex) {
  // Compares by table index, so a slot without a record is never marked.
  ui::Show(_select, _table && _table->FAMILY_ABILITY_INDEX == abilityIndex);
}

void UISlot_AbilityIcon::OnDestroy() {
  StopRoutine(_iconLoad);
  Arvelin::UISlot::OnDestroy();
}

// Covers the same five slot classes as the VORN_REGISTER_TYPE lines above; the two lists match one
// for one.
void RegisterSkillSlotTemplates() {
  engine::Templates::RegisterDefault<UISlot_SkillIcon>();
  engine::Templates::RegisterDefault<UISlot_StanceIcon>();
  engine::Templates::RegisterDefault<UISlot_NewStanceIcon>();
  engine::Templates::RegisterDefault<UISlot_SkillLevelUpAll>();
  engine::Templates::RegisterDefault<UISlot_AbilityIcon>();
}

}  // namespace VORN
