/*
 * Fills the slots of the team panel: a hero card, a pet card, and the entry that holds one of each
 * and shows the one its pawn type calls for. The entry gives its cards callbacks leading to its
 * own Apply and Remove methods, which pass the request on to the callbacks received in Setup; the
 * team itself is changed by those, not here. Taps open the shared picker, whose choice returns
 * along the same path. Pictures arrive through callbacks and are checked against the pawn shown by
 * then. The builders at the end bind the parts that DeclareFields leaves out.
 */
#include "ui/screens/character/team/UISlot_TeamManageEntry.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseAssetManager.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Exceptions.h"
#include "rx/ObservableTriggers.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cCharacterData.h"
#include "state/cPetData.h"
#include "state/cUserPawnData.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/team/TeamRules.h"
#include "ui/screens/character/team/UIPanel_TeamManage.h"
#include "ui/screens/character/team/UIPopup_TeamSelect.h"

namespace VORN {

namespace team_slot_types {
VORN_REGISTER_TYPE(UISlot_TeamCharacter)
VORN_REGISTER_TYPE(UISlot_TeamPet)
VORN_REGISTER_TYPE(UISlot_TeamManageEntry)
}  // namespace team_slot_types

namespace {

// Labels are optional, so an unbound one is passed over.
void SetText(const engine::Ref<Arvelin::UITextTMP>& label, const std::string& text) {
  if (label) label->SetText(text);
}

// The team panel the slots belong to; its absence is logged once a use.
UIPanel_TeamManage* TeamPanel(const char* use) {
  auto* panel = UIManager::GetWindow<UIPanel_TeamManage>();
  if (!panel) MyDebug::LogError(std::string("team slot without its team panel: ") + use);
  return panel;
}

// The saved-team pawn of a hero whose HP is below 1.
bool IsDeadTeamHero(uint64_t uid) {
  DataManager* dm = DataManager::inst();
  // Uid 0 counts as no hero. A hero without a saved pawn counts as alive.
  if (!dm || uid == 0) return false;
  const auto pawn = dm->GetUserPawnData(uid);
  return pawn && pawn->IsDead();
}

// The order of the arguments is the one UIPopup_TeamSelect::Open reads by position. A null fourth
// value is left out altogether, because the picker looks at the length of the list to see whether
// a limit was given.
void OpenPicker(ePawnType type, engine::Any current, engine::Any apply, std::optional<engine::Any> fourth) {
  engine::AnyList args{engine::Any(type), std::move(current), std::move(apply)};
  if (fourth && !fourth->IsNull()) args.push_back(std::move(*fourth));
  UIManager::OpenWindow<UIPopup_TeamSelect>(std::move(args));
}

}  // namespace

// The silent query, fit for SetLock, which runs on every quest update. A missing table counts as
// closed.
bool IsContentOpen(eContentsType type) {
  const auto* open = TableManager::contentsOpenTable();
  return open && open->IsOpenContents(type) == 1;
}

// The variant for taps: the table's check also brings up the content's own lock message, which is
// why isLockSlot calls it and ignores the answer.
bool CheckContentOpen(eContentsType type) {
  const auto* open = TableManager::contentsOpenTable();
  return open && open->CheckOpenContents(type);
}

// Chooses the picker's fourth argument, with the map's limit group ahead of the guild battle mode.
// Group 5 with mode GVG gives the int64 5, and the picker lists by that limit; group 0 with GVG
// gives GVG. With neither, the null result is dropped by OpenPicker. Without a panel the group is
// 0 and only the mode counts.
engine::Any TeamPickerLimitArgument(eOpenDeckType mode) {
  const UIPanel_TeamManage* panel = UIManager::GetWindow<UIPanel_TeamManage>();
  const int64_t group = panel ? team::LimitGroupOf(panel->MapLimitIdx()) : 0;
  // The picker tells a group from a mode by the type held in the Any, so the group has to stay an
  // int64_t.
  if (group > 0) return engine::Any(group);
  if (mode == eOpenDeckType::GVG || (panel && panel->IsGvgTeamManage())) return engine::Any(eOpenDeckType::GVG);
  return engine::Any();
}

// --- UISlot_TeamCharacter -------------------------------------------------------------

void UISlot_TeamCharacter::DeclareFields(engine::WidgetFields<UISlot_TeamCharacter>& f) {
  using S = UISlot_TeamCharacter;
  f.Field("_imgCharacter", &S::_imgCharacter);
  f.Field("_imgBackground", &S::_imgBackground);
  f.Field("_imgBackgroundCover", &S::_imgBackgroundCover);
  f.Field("_imgJobIcon", &S::_imgJobIcon);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_btnClick", &S::_btnClick);
  f.Field("_txtCharacterName", &S::_txtCharacterName);
  f.Field("_txtJobName", &S::_txtJobName);
  f.Field("_btnClear", &S::_btnClear);
}

void UISlot_TeamCharacter::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_TeamCharacter> self(this);
  if (_btnClick)
    _btnClick->onClick().AddListener([self] {
      if (self) self->OnClick();
    });
  if (_btnClear)
    _btnClear->onClick().AddListener([self] {
      if (self) self->OnClear();
    });
}

// Drops the callbacks, and with them whatever they captured, before the base class is taken down.
void UISlot_TeamCharacter::OnDestroy() {
  _applySlot = {};
  _removeSlot = {};
  _onClick = {};
  _dragEvent = {};
  Arvelin::UISlot::OnDestroy();
}

// A list with the hero alone refreshes the card and keeps its callbacks; a longer one replaces all
// three. The search for the drag icon is repeated at each call until the panel is found.
void UISlot_TeamCharacter::Setup(const engine::AnyArgs& args_) {
  if (!_dragSlot) {
    // The floating icon lives on the team panel; without it there is no drag.
    if (UIPanel_TeamManage* panel = TeamPanel("drag icon")) _dragSlot = panel->DragSlotCharacter();
  }
  _data = Extensions::ParameterAt<Hero>(args_, 0);
  if (args_ && args_->size() > 1) {
    _applySlot = Extensions::ParameterAt<OnHero>(args_, 1);
    _removeSlot = Extensions::ParameterAt<OnHero>(args_, 2);
    _dragEvent = Extensions::ParameterAt<DragEnd>(args_, 3);
  }
  SetData(_data);
}

void UISlot_TeamCharacter::SetData(Hero hero) {
  _data = std::move(hero);
  // A null hero only empties _data. The old pictures and labels remain, so the owner has to hide
  // the card, as SetUI does for an empty slot.
  if (!_data) return;
  const int64_t index = _data->TableIndex();
  if (_imgJobIcon) UISettings::inst().ChangeColorFromJob(_imgJobIcon.Get(), index);
  // Each hero set gets its own number, and a picture is used only while that number is current. If
  // hero A takes 1 and hero B takes 2 before A's portrait arrives, the portrait finds 2 instead of
  // 1 and is dropped.
  const uint64_t generation = ++generation_;
  engine::Ref<UISlot_TeamCharacter> self(this);
  const auto current = [self, generation] { return self && self->generation_ == generation; };
  if (_imgCharacter) {
    // Hidden until the new picture arrives, so that the last hero's face never stands beside the
    // new name. A null sprite leaves it hidden.
    ui::Show(_imgCharacter.Get(), false);
    UIManagerSprites::LoadPCPortrait(index, [self, current](engine::Sprite* s) {
      if (!current() || !self->_imgCharacter || !s) return;
      self->_imgCharacter->SetSprite(s);
      ui::Show(self->_imgCharacter.Get(), true);
    });
  }
  if (_imgJobIcon) {
    ui::Show(_imgJobIcon.Get(), false);
    UIManagerSprites::LoadJobIcon(index, false, [self, current](engine::Sprite* s) {
      if (!current() || !self->_imgJobIcon || !s) return;
      self->_imgJobIcon->SetSprite(s);
      ui::Show(self->_imgJobIcon.Get(), true);
    });
  }
  const auto record = models::Row(TableManager::characterBasicTable(), index);
  DataManager* dm = DataManager::inst();
  // Level and tier come from the player's own hero found by uid, not from _data. A hero that isn't
  // found there shows level 1 and tier 0.
  std::shared_ptr<cCharacterData> owned;
  if (dm && _data->Uid() != 0)
    if (const auto* found = dm->HaveCharacterDatas().Find(_data->Uid())) owned = *found;
  if (_imgBackground && _imgBackgroundCover && record) {
    ui::Show(_imgBackground.Get(), false);
    ui::Show(_imgBackgroundCover.Get(), false);
    const char* kinds[][2] = {{"UI_ICON_CHARACTER_BASE_01", "UI_ICON_CHARACTER_COVER_01"},
                              {"UI_ICON_CHARACTER_BASE_02", "UI_ICON_CHARACTER_COVER_02"},
                              {"UI_ICON_CHARACTER_BASE_03", "UI_ICON_CHARACTER_COVER_03"}};
    // The character type is the row in kinds: 0 takes BASE_01 and COVER_01, 2 takes BASE_03 and
    // COVER_03. The range test guards the array, and a type outside it leaves both images hidden.
    const int kind = static_cast<int>(record->CHARACTER_TYPE);
    if (kind >= 0 && kind < 3) {
      int32_t tier = 0;
      // A level without an experience row has no tier: the cover keeps tier 0's tint.
      try {
        if (owned) tier = static_cast<int32_t>(TableManager::Character::LevelToTier(owned->BestLevel()));
      } catch (const runtime::KeyNotFoundException& e) {
        MyDebug::LogError(e.what());
      }
      const std::string cover = kinds[kind][1];
      // The cover is requested only from the background's callback, so it can't appear first. The
      // hero may change between the two loads, hence the second test of current.
      UIManagerSprites::LoadSprite(
          Consts::Temp::UIATLAS_COMMON_POPUP, kinds[kind][0],
          [self, current, cover, tier](engine::Sprite* s) {
            if (!current() || !self->_imgBackground) return;
            self->_imgBackground->SetSprite(s);
            ui::Show(self->_imgBackground.Get(), s != nullptr);
            UIManagerSprites::LoadSprite(
                Consts::Temp::UIATLAS_COMMON_POPUP, cover,
                [self, current, tier](engine::Sprite* c) {
                  if (!current() || !self->_imgBackgroundCover) return;
                  self->_imgBackgroundCover->SetSprite(c);
                  self->_imgBackgroundCover->SetColor(UISettings::GetColorFromTier(tier));
                  ui::Show(self->_imgBackgroundCover.Get(), c != nullptr);
                },
                true);
          },
          true);
    }
  }
  SetText(_txtLevel, Arvelin::Extensions::ToStringLevel(owned ? static_cast<int32_t>(owned->Level()) : 1));
  SetText(_txtCharacterName, record ? TableManager::GetLocalizeString(record->CHARACTER_NAME_STRKEY) : std::string());
  SetText(_txtJobName, "");
  // IsDead reads this icon back, so the refusals in OnClick, OnClear and ApplyCharacter follow the
  // HP as it stood at the last SetData.
  if (_groupDeadIcon) _groupDeadIcon->SetActive(IsDeadTeamHero(_data->Uid()));
}

void UISlot_TeamCharacter::SetClearBtn(bool shown) { ui::Show(_btnClear.Get(), shown); }
// An empty card reads as 0 in both getters, so callers need no null test.
int64_t UISlot_TeamCharacter::CharacterIndex() const { return _data ? _data->TableIndex() : 0; }
uint64_t UISlot_TeamCharacter::CharacterUid() const { return _data ? _data->Uid() : 0; }
bool UISlot_TeamCharacter::IsDead() const { return _groupDeadIcon && _groupDeadIcon->activeSelf(); }

void UISlot_TeamCharacter::OnClick() {
  if (IsDead()) {
    Utils::OpenMsg("ERRMSG_NOT_HERO_CHANGE");
    return;
  }
  // The card doesn't know its deck mode and passes NONE. TeamPickerLimitArgument still finds a
  // guild battle or a limit group by asking the panel.
  OpenPicker(ePawnType::PLAYER, engine::Any(_data), engine::Any(_applySlot), TeamPickerLimitArgument(eOpenDeckType::NONE));
}

void UISlot_TeamCharacter::OnClear() {
  if (IsDead()) {
    Utils::OpenMsg("ERRMSG_NOT_HERO_CHANGE");
    return;
  }
  // A copy is called, because the removal may lead back to Setup or OnDestroy of this card, and
  // both replace the member.
  if (auto remove = _removeSlot) remove(_data);
}

// The card itself stays in place during a drag. What moves is the panel's floating card, filled
// here with the same hero.
void UISlot_TeamCharacter::OnBeginDrag(engine::PointerEventData&) {
  if (auto* drag = _dragSlot.Get()) {
    drag->gameObject()->SetActive(true);
    drag->SetData(_data);
  }
}

void UISlot_TeamCharacter::OnDrag(engine::PointerEventData& eventData) {
  // Follows the world point under the pointer when the raycast hit something, otherwise the raw
  // pointer position with z 0: a pointer at (640, 360) without a hit gives (640, 360, 0).
  if (auto* drag = _dragSlot.Get())
    drag->transform()->SetPosition(eventData.pointerCurrentRaycast.isValid()
                          ? eventData.pointerCurrentRaycast.worldPosition
                          : engine::Vector3(eventData.position.x, eventData.position.y, 0.0f));
}

void UISlot_TeamCharacter::OnEndDrag(engine::PointerEventData& eventData) {
  // Hidden before the callback and apart from it, so the floating card goes away even when nobody
  // handles the drop.
  if (auto* drag = _dragSlot.Get()) drag->gameObject()->SetActive(false);
  if (auto end = _dragEvent) end(eventData, _data);
}

// --- UISlot_TeamPet ------------------------------------------------------------------

void UISlot_TeamPet::DeclareFields(engine::WidgetFields<UISlot_TeamPet>& f) {
  using S = UISlot_TeamPet;
  f.Field("_btnClear", &S::_btnClear);
  f.Field("_btnClick", &S::_btnClick);
  f.Field("_imgCharacter", &S::_imgCharacter);
  f.Field("_txtLevel", &S::_txtLevel);
  f.Field("_txtName", &S::_txtName);
  f.Field("_txtPassiveSkill", &S::_txtPassiveSkill);
  f.Field("_txtActiveSkill", &S::_txtActiveSkill);
  f.Field("_txtActiveSkill2", &S::_txtActiveSkill2);
}

void UISlot_TeamPet::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_TeamPet> self(this);
  if (_btnClear)
    _btnClear->onClick().AddListener([self] {
      // A display card ignores taps on both buttons. The flag is read at the click, so a later
      // Setup can still turn the card into a working slot.
      if (!self || self->_isDisplay) return;
      if (auto remove = self->_removePetSlot) remove();
    });
  if (_btnClick)
    _btnClick->onClick().AddListener([self] {
      if (!self || self->_isDisplay) return;
      // No fourth argument: the picker reads a limit only in hero mode.
      OpenPicker(ePawnType::PET, engine::Any(self->_petData), engine::Any(self->_applyPetSlot), std::nullopt);
    });
}

void UISlot_TeamPet::OnDestroy() {
  _applyPetSlot = {};
  _removePetSlot = {};
  _petData.reset();
  Arvelin::UISlot::OnDestroy();
}

void UISlot_TeamPet::Setup(const engine::AnyArgs& args_) {
  Pet pet = Extensions::ParameterAt<Pet>(args_, 0);
  // A longer list makes the card a working slot: taps count from then on and the skill lines are
  // no longer filled. The pet alone, as the picker's preview passes it, leaves the flag and the
  // callbacks untouched.
  if (args_ && args_->size() > 1) {
    _isDisplay = false;
    _applyPetSlot = Extensions::ParameterAt<std::function<void(Pet)>>(args_, 1);
    _removePetSlot = Extensions::ParameterAt<std::function<void()>>(args_, 2);
  }
  SetPetData(std::move(pet));
}

void UISlot_TeamPet::SetPetData(Pet pet) {
  _petData = std::move(pet);
  // As with the hero card, null empties the data but not the picture or the labels, so the owner
  // hides the card.
  if (!_petData) return;
  const auto res = models::Row(TableManager::petResourceTable(), _petData->Index());
  // The picture's name takes two lookups: the pet's resource row gives an asset key, and the asset
  // row under that key gives the name. Either row may be missing.
  const auto asset = res ? models::Row(TableManager::assetTable(), res->IMAGE_ASSETKEY.str()) : nullptr;
  if (_imgCharacter) {
    engine::Ref<UISlot_TeamPet> self(this);
    // The index is kept for the callback to compare. Setting the same pet twice lets both loads
    // through, which is harmless because they bring the same picture.
    const int64_t index = _petData->Index();
    StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(
        asset ? asset->ASSET_NAME.str() : std::string(), [self, index](engine::Sprite* sprite) {
          // A later pet's picture wins.
          if (!self || !self->_petData || self->_petData->Index() != index || !self->_imgCharacter) return;
          self->_imgCharacter->SetSprite(sprite);
        }));
  }
  SetText(_txtName, res ? TableManager::GetLocalizeString(res->PET_NAME_STRKEY) : std::string());
  // Skill lines belong to the display card, so a team slot stops here and leaves those labels
  // alone.
  if (!_isDisplay) return;
  const team::PetSkillLines lines = team::PetSkillTexts(_petData->Index());
  SetText(_txtPassiveSkill, lines.passive);
  SetText(_txtActiveSkill, lines.active);
  SetText(_txtActiveSkill2, lines.active2);
}

// --- UISlot_TeamManageEntry ---------------------------------------------------------------

void UISlot_TeamManageEntry::DeclareFields(engine::WidgetFields<UISlot_TeamManageEntry>& f) {
  using S = UISlot_TeamManageEntry;
  f.Field("_imgBlind", &S::_imgBlind);
  f.Field("btnEmpty", &S::btnEmpty);
  f.Field("_imgLeader", &S::_imgLeader);
  f.Field("_btnSelectable", &S::_btnSelectable);
}

void UISlot_TeamManageEntry::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_TeamManageEntry> self(this);
  if (btnEmpty)
    btnEmpty->onClick().AddListener([self] {
      if (self) self->OnEmpty();
    });
  // Contents open as quests complete: the locks and covers follow.
  questWatch_ = EventManager::OnEventAsObservable(eEventType::QUEST_UPDATE_LIST).Subscribe([self](const EventManager::Record&) {
    if (!self) return;
    self->SetLock();
    self->SetBlind();
  });
}

void UISlot_TeamManageEntry::OnDestroy() {
  // Ends the subscription made in Awake first, so that no quest event reaches SetLock or SetBlind
  // while the members are being cleared.
  questWatch_.Dispose();
  _charData.reset();
  _petData.reset();
  _applyCharacter = {};
  _removeCharacter = {};
  _applyPet = {};
  _removePet = {};
  _dragEvent = {};
  Arvelin::UISlot::OnDestroy();
}

// Reads one of two layouts by position. A pet entry gets the type, the pet index, apply and
// remove. A hero entry gets the type, the slot index, the leader's slot index and the hero, then
// optionally apply, remove, drag end and deck mode. An omitted hero callback keeps its former
// value, while an omitted deck mode goes back to NONE.
void UISlot_TeamManageEntry::Setup(const engine::AnyArgs& args_) {
  const size_t count = args_ ? args_->size() : 0;
  _pawnType = Extensions::ParameterAt<ePawnType>(args_, 0);
  if (_pawnType == ePawnType::PET) {
    const int64_t petIndex = Extensions::ParameterAt<int64_t>(args_, 1);
    _applyPet = Extensions::ParameterAt<std::function<void(Pet)>>(args_, 2);
    _removePet = Extensions::ParameterAt<std::function<void()>>(args_, 3);
    // Emptied first, so an index of 0 or below, or one the player doesn't own, leaves the slot
    // without a pet instead of with the former one.
    _petData.reset();
    if (petIndex > 0) {
      DataManager* dm = DataManager::inst();
      const auto* found = dm ? dm->PetData().HavePetDatas().Find(petIndex) : nullptr;
      if (found && *found) {
        _petData = *found;
      } else {
        MyDebug::LogErrorFormat("UISlot_TeamManageEntry.Setup : Have not PetData : {0}", {petIndex});
      }
    }
  } else if (_pawnType == ePawnType::PLAYER) {
    _teamSlotIndex = Extensions::ParameterAt<int32_t>(args_, 1);
    _leaderSlotIndex = Extensions::ParameterAt<int32_t>(args_, 2);
    _charData = Extensions::ParameterAt<Hero>(args_, 3);
    if (count > 4) _applyCharacter = Extensions::ParameterAt<OnSlotHero>(args_, 4);
    if (count > 5) _removeCharacter = Extensions::ParameterAt<OnSlotHero>(args_, 5);
    if (count > 6) _dragEvent = Extensions::ParameterAt<DragEnd>(args_, 6);
    _OpenDeckType = count > 7 ? Extensions::ParameterAt<eOpenDeckType>(args_, 7) : eOpenDeckType::NONE;
  }
  // SetLock works from the pawn type and the slot index, so it has to follow the reading of the
  // arguments.
  SetLock();
  SetUI(_pawnType);
}

// Changes the hero and the leader mark while keeping the callbacks, slot index and lock from
// Setup. The entry must already be a PLAYER one, since SetBlind goes by _pawnType and not by the
// type handed to SetUI.
void UISlot_TeamManageEntry::SetTeamSlot(Hero hero, int32_t leaderSlot) {
  _charData = std::move(hero);
  _leaderSlotIndex = leaderSlot;
  SetUI(ePawnType::PLAYER);
}

void UISlot_TeamManageEntry::SetPetTeamSlot(Pet pet) {
  _petData = std::move(pet);
  SetUI(ePawnType::PET);
}

// Names the content that must be open before the slot can be used. Slot 0 and slot 2 each have
// one; slot 1 gives NONE and is never locked. The pet test comes first because Setup doesn't set a
// slot index for a pet entry.
eContentsType UISlot_TeamManageEntry::SlotContent() const {
  if (_pawnType == ePawnType::PET) return eContentsType::PET;
  if (_teamSlotIndex == 0) return eContentsType::TEAM_SETTING;
  if (_teamSlotIndex == 2) return eContentsType::OPEN_CHAR_SLOT_3;
  return eContentsType::NONE;
}

void UISlot_TeamManageEntry::SetLock() {
  if (!_lock) return;
  const eContentsType content = SlotContent();
  if (content == eContentsType::NONE) {
    _lock->SetActive(false);
    return;
  }
  const bool open = IsContentOpen(content);
  _lock->SetActive(!open);
  if (_unlock) _unlock->SetActive(open);
}

// Judges by the lock as shown, so the answer is as fresh as the last SetLock. A pet entry reports
// false even with its lock up; OnEmpty makes the check for pets itself.
bool UISlot_TeamManageEntry::isLockSlot() const {
  if (!_lock || !_lock->activeSelf() || _pawnType == ePawnType::PET) return false;
  // Only for the content's own lock message.
  if (_teamSlotIndex == 2) CheckContentOpen(eContentsType::OPEN_CHAR_SLOT_3);
  if (_teamSlotIndex == 0) CheckContentOpen(eContentsType::TEAM_SETTING);
  return true;
}

void UISlot_TeamManageEntry::SetBlind() {
  if (_pawnType != ePawnType::PLAYER || !_imgBlind) return;
  const UIPanel_TeamManage* panel = TeamPanel("blind");
  bool blind = false;
  // The cover marks a hero who isn't in the map's limit group. If the group holds 101 and 103,
  // hero 102 is covered and 103 is not. Without a hero, a panel or a group above 0 the slot stays
  // uncovered.
  if (_charData && panel) {
    const int64_t group = team::LimitGroupOf(panel->MapLimitIdx());
    if (group > 0) {
      const auto members = team::GroupScan(group);
      blind = std::find(members.begin(), members.end(), _charData->TableIndex()) == members.end();
    }
  }
  _imgBlind->gameObject()->SetActive(blind);
}

bool UISlot_TeamManageEntry::IsBlind() const { return _imgBlind && _imgBlind->gameObject()->activeSelf(); }

// Redraws the entry from _petData or _charData, so these must be set before the call.
void UISlot_TeamManageEntry::SetUI(ePawnType type) {
  SetBlind();
  // One mode's part at a time: the other's would cover the slot's taps.
  if (type == ePawnType::PET) {
    ui::Show(_icon.Get(), false);
    ui::Show(_petIcon.Get(), _petData != nullptr);
    if (_petData && _petIcon) {
      engine::Ref<UISlot_TeamManageEntry> self(this);
      std::function<void(Pet)> apply = [self](Pet pet) {
        if (self) self->ApplyPet(std::move(pet));
      };
      std::function<void()> remove = [self] {
        if (self) self->RemovePet();
      };
      // Three items, so the pet card becomes a working slot whose taps come back to this entry.
      _petIcon->Setup(engine::AnyList{engine::Any(_petData), engine::Any(apply), engine::Any(remove)});
    }
    return;
  }
  // A hero with uid 0 is treated as an empty slot: no card and no leader mark.
  const bool shown = _charData && _charData->Uid() != 0;
  ui::Show(_petIcon.Get(), false);
  ui::Show(_icon.Get(), shown);
  if (!shown) {
    ui::Show(_imgLeader.Get(), false);
    return;
  }
  engine::Ref<UISlot_TeamManageEntry> self(this);
  UISlot_TeamCharacter::OnHero apply = [self](Hero hero) {
    if (self) self->ApplyCharacter(std::move(hero));
  };
  UISlot_TeamCharacter::OnHero remove = [self](Hero hero) {
    if (self) self->RemoveCharacter(std::move(hero));
  };
  // The card knows only its hero. Its apply and remove go through the entry, which adds the slot
  // index, while the drag callback is passed on as it is.
  if (_icon) _icon->Setup(engine::AnyList{engine::Any(_charData), engine::Any(apply), engine::Any(remove), engine::Any(_dragEvent)});
  ui::Show(_imgLeader.Get(), IsLeaderSlot());
  // The leader's card has no clear button, so the leader can be replaced through the picker but
  // not taken out here.
  if (_icon) _icon->SetClearBtn(!IsLeaderSlot());
}

// Asks the saved pawn at the moment of the call, unlike the card's IsDead, which reads the icon
// set at the last refresh. The two can differ in between.
bool UISlot_TeamManageEntry::CheckDeadCharacter() const { return _charData && IsDeadTeamHero(_charData->Uid()); }

// Compares by uid, so two objects for the same hero are equal. An empty slot or uid 0 matches
// nothing, not even another empty slot.
bool UISlot_TeamManageEntry::Equal(const Hero& hero) const {
  return _charData && _charData->Uid() != 0 && hero && hero->Uid() == _charData->Uid();
}

// All three getters give 0 for an empty slot.
int64_t UISlot_TeamManageEntry::RegistedCharacterIndex() const { return _charData ? _charData->TableIndex() : 0; }
uint64_t UISlot_TeamManageEntry::RegistedCharacterUid() const { return _charData ? _charData->Uid() : 0; }
int64_t UISlot_TeamManageEntry::RegistedPetIndex() const { return _petData ? _petData->Index() : 0; }

void UISlot_TeamManageEntry::ApplyCharacter(Hero hero) {
  // The test is needed here besides the one in the card's OnClick, because OnEmpty opens the
  // picker without looking at whether the slot's hero is dead.
  if (_icon && _icon->IsDead()) {
    Utils::OpenMsg("ERRMSG_NOT_HERO_CHANGE");
    return;
  }
  if (auto apply = _applyCharacter) apply(_teamSlotIndex, std::move(hero));
  // The callback may have put another hero into this slot, so the cover is worked out again.
  SetBlind();
}

void UISlot_TeamManageEntry::RemoveCharacter(Hero hero) {
  if (auto remove = _removeCharacter) remove(_teamSlotIndex, std::move(hero));
}

void UISlot_TeamManageEntry::ApplyPet(Pet pet) {
  if (auto apply = _applyPet) apply(std::move(pet));
}

void UISlot_TeamManageEntry::RemovePet() {
  if (auto remove = _removePet) remove();
}

// Checks that the slot's content is open and then opens the picker, with a callback that leads to
// ApplyPet or ApplyCharacter. Slot 1 has no content to check.
void UISlot_TeamManageEntry::OnEmpty() {
  engine::Ref<UISlot_TeamManageEntry> self(this);
  if (_pawnType == ePawnType::PET) {
    if (!CheckContentOpen(eContentsType::PET)) return;
    std::function<void(Pet)> apply = [self](Pet pet) {
      if (self) self->ApplyPet(std::move(pet));
    };
    // A null Pet rather than an empty Any keeps the argument's type, and the picker then starts
    // without a preview.
    OpenPicker(ePawnType::PET, engine::Any(Pet{}), engine::Any(apply), std::nullopt);
    return;
  }
  if (_teamSlotIndex == 2 && !CheckContentOpen(eContentsType::OPEN_CHAR_SLOT_3)) return;
  if (_teamSlotIndex == 0 && !CheckContentOpen(eContentsType::TEAM_SETTING)) return;
  UISlot_TeamCharacter::OnHero apply = [self](Hero hero) {
    if (self) self->ApplyCharacter(std::move(hero));
  };
  // Unlike the card's own click, the entry knows its deck mode from Setup and passes it on.
  OpenPicker(ePawnType::PLAYER, engine::Any(_charData), engine::Any(apply), TeamPickerLimitArgument(_OpenDeckType));
}

// --- Templates ------------------------------------------------------------------------------

namespace {

// A missing widget is skipped and gives null, so the builders can place optional parts without
// testing them.
engine::RectTransform* Place(engine::Component* c, engine::Vector2 size, engine::Vector2 at) {
  auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr;
  if (!rt) return nullptr;
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
  return rt;
}

}  // namespace

UISlot_TeamCharacter* BuildTeamCharacterAt(engine::TemplateContext& t, const std::string& path) {
  engine::GameObject* go = t.Child(path);
  const bool wasActive = go->activeSelf();
  // Kept inactive while the parts are bound: Awake adds its listeners only to buttons that are
  // already there. The former state comes back at the end.
  go->SetActive(false);
  // The icon takes the pointer over its area, for the drag.
  go->AddComponent<engine::Image>();
  auto* icon = t.Widget<UISlot_TeamCharacter>(path);
  icon->_groupDeadIcon = t.Child(path + "/_groupDeadIcon");
  // Starts hidden, so IsDead is false until SetData has looked at a hero.
  icon->_groupDeadIcon->SetActive(false);
  Place(icon, {180, 220}, {0, 30});
  // Pictures and labels show; the click button and the clear button take the taps.
  for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{
           icon->_imgCharacter.Get(), icon->_imgBackground.Get(), icon->_imgBackgroundCover.Get(), icon->_imgJobIcon.Get(),
           icon->_txtLevel.Get(), icon->_txtCharacterName.Get(), icon->_txtJobName.Get()})
    if (g) g->SetRaycastTarget(false);
  if (auto* rt = icon->_btnClick ? icon->_btnClick->gameObject()->GetComponent<engine::RectTransform>() : nullptr)
    rt->StretchToParent();
  Place(icon->_btnClear.Get(), {40, 40}, {70, 110});
  go->SetActive(wasActive);
  return icon;
}

UISlot_TeamPet* BuildTeamPetAt(engine::TemplateContext& t, const std::string& path) {
  auto* pet = t.Widget<UISlot_TeamPet>(path);
  Place(pet, {180, 220}, {0, 30});
  for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{
           pet->_imgCharacter.Get(), pet->_txtLevel.Get(), pet->_txtName.Get(), pet->_txtPassiveSkill.Get(),
           pet->_txtActiveSkill.Get(), pet->_txtActiveSkill2.Get()})
    if (g) g->SetRaycastTarget(false);
  if (auto* rt = pet->_btnClick ? pet->_btnClick->gameObject()->GetComponent<engine::RectTransform>() : nullptr)
    rt->StretchToParent();
  Place(pet->_btnClear.Get(), {40, 40}, {70, 110});
  // Over the card's click button, which would take its taps.
  if (pet->_btnClear) pet->_btnClear->transform()->SetAsLastSibling();
  return pet;
}

UISlot_TeamManageEntry* BuildTeamEntryAt(engine::TemplateContext& t, const std::string& path) {
  engine::GameObject* go = t.Child(path);
  const bool wasActive = go->activeSelf();
  // Built inactive so that the entry wakes with its parts bound.
  go->SetActive(false);
  auto* entry = t.Widget<UISlot_TeamManageEntry>(path);
  Place(entry, {200, 300}, {0, 0});
  entry->_lock = t.Child(path + "/_lock");
  entry->_unlock = t.Child(path + "/_unlock");
  // Starts hidden, so isLockSlot gives false until SetLock has run.
  entry->_lock->SetActive(false);
  // The empty area at the slot's foot, under the hero or the pet standing
  // above it: its click opens the picker with the slot's hero too.
  Place(entry->btnEmpty.Get(), {200, 60}, {0, -120});
  entry->_icon = BuildTeamCharacterAt(t, path + "/_icon");
  entry->_petIcon = BuildTeamPetAt(t, path + "/_petIcon");
  if (entry->_imgBlind) {
    Place(entry->_imgBlind.Get(), {200, 300}, {0, 0});
    // The cover lets the pointer through, so a hero under it can still be tapped and replaced.
    entry->_imgBlind->SetRaycastTarget(false);
    entry->_imgBlind->gameObject()->SetActive(false);
  }
  Place(entry->_imgLeader.Get(), {40, 40}, {-70, 130});
  if (entry->_imgLeader) entry->_imgLeader->SetRaycastTarget(false);
  // The selection mark shows only where a screen asks for it.
  ui::Show(entry->_btnSelectable.Get(), false);
  // An entry that was active wakes here, so every part that Awake or Setup uses has to be bound
  // above this line.
  go->SetActive(wasActive);
  return entry;
}

}  // namespace VORN
