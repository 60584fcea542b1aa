/*
 * Lets the player arrange owned heroes in a row of formation slots by tapping or dragging cards
 * from a hero list. Taps and drops both end in RegistryCharacterToEntry, which decides whether to
 * place, replace, move or swap. Moves and swaps are planned as lists of steps from a snapshot of
 * the slots, then carried out by Run through the same register and remove methods as single
 * placements. The slots change nothing themselves: they report their index through callbacks that
 * Open installs. The registered index set, uid set and sync table describe the slots' heroes and
 * must change together with them.
 */
#include "ui/screens/character/team/UIPanel_TeamSettingBase.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "shell/Extensions.h"
#include "shell/GameServices.h"
#include "shell/PopupServices.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/cCharacterData.h"
#include "state/cFamilyData.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_TeamEntryBase)
VORN_REGISTER_TYPE(UIPanel_TeamSettingBase)

namespace {

// Doubles as the ownership test for the panel: null means the uid is 0, the data manager is
// absent, or the lookup found no such hero.
std::shared_ptr<cCharacterData> FormationHero(uint64_t uid) {
  DataManager* data = DataManager::inst();
  return data && uid != 0 ? data->GetHaveCharacterData(uid) : nullptr;
}

// Checked before an index is cast to size_t, where a negative value would turn into a huge one.
bool IsFormationSlot(int32_t i) { return i >= 0 && i < TeamSetting::kSlotCount; }

}  // namespace

// --- The rules ------------------------------------------------------------------------------

namespace TeamSetting {

// The limit counts registered uids, not occupied slots. Once kSlotCount heroes are counted a new
// uid is refused, so a replacement has to remove the old hero first.
bool Registry(const runtime::HashSet<uint64_t>& registered, uint64_t uid, bool owned) {
  if (!owned) return false;
  // A hero already counted (one of the party's) is no new one.
  return registered.Contains(uid) || registered.Count() < kSlotCount;
}

// The uid is read from the snapshot while planning, because the first step empties the source
// slot. With hero 7 in slot 0, Move(0, 1) gives Remove 0, then Registry 1 with 7. A bad index
// gives no steps at all.
std::vector<Step> Move(const Board& board, int32_t s, int32_t d) {
  if (!IsFormationSlot(s) || !IsFormationSlot(d)) return {};
  return {{Step::Kind::Remove, s, 0}, {Step::Kind::Registry, d, board[static_cast<size_t>(s)].uid}};
}

// Both slots are emptied before either is filled. Filling d first would overwrite the uid it
// holds, and the later removal would then unregister the wrong hero. With 7 in slot 0 and 9 in
// slot 1, the steps are Remove 0, Remove 1, Registry 1 with 7, Registry 0 with 9.
std::vector<Step> Swap(const Board& board, int32_t s, int32_t d) {
  if (!IsFormationSlot(s) || !IsFormationSlot(d)) return {};
  const uint64_t from = board[static_cast<size_t>(s)].uid;
  const uint64_t to = board[static_cast<size_t>(d)].uid;
  return {{Step::Kind::Remove, s, 0},
          {Step::Kind::Remove, d, 0},
          {Step::Kind::Registry, d, from},
          {Step::Kind::Registry, s, to}};
}

}  // namespace TeamSetting

// --- UISlot_TeamEntryBase -------------------------------------------------------------------

void UISlot_TeamEntryBase::DeclareFields(engine::WidgetFields<UISlot_TeamEntryBase>& f) {
  using S = UISlot_TeamEntryBase;
  f.Field("btnEmpty", &S::btnEmpty);
  f.Field("btnClear", &S::btnClear);
  f.Field("_imgLeader", &S::_imgLeader);
}

void UISlot_TeamEntryBase::Awake() {
  Arvelin::UISlot::Awake();
  // The listeners hold a Ref and test it on each click, so a click after the slot is gone does
  // nothing. They also read the callbacks at click time, which lets Setup install them after
  // Awake.
  engine::Ref<UISlot_TeamEntryBase> self(this);
  if (btnEmpty)
    btnEmpty->onClick().AddListener([self] {
      if (self && self->actClickEmtpy) self->actClickEmtpy(self->_teamSlotIndex);
    });
  if (btnClear)
    btnClear->onClick().AddListener([self] {
      if (self && self->actOnTeamSlotCleared) self->actOnTeamSlotCleared(self->_teamSlotIndex);
    });
}

// Wires the slot to its panel without touching the hero it holds. If the first argument is not the
// expected parameter object, the earlier index and callbacks stay. The leader mark is updated
// last, since it depends on the new index.
void UISlot_TeamEntryBase::Setup(const engine::AnyArgs& args_) {
  const auto params = Extensions::ParameterAt<std::shared_ptr<cTeamEntryBaseSetupParams>>(args_, 0);
  if (!params) return;
  _teamSlotIndex = params->teamSlotIndex;
  actClickEmtpy = params->onClickEmpty;
  actOnTeamSlotCleared = params->onTeamSlotCleared;
  actOnTeamSlotChange = params->onTeamSlotChange;
  UpdateLeader();
}

// The base draws no leader mark.
void UISlot_TeamEntryBase::UpdateLeader() {}

// Clears the identity but not the registered flag; SetSlotEmpty does the reverse. Blanking a slot
// completely takes both calls.
void UISlot_TeamEntryBase::InitProperty() {
  _registedCharacterIndex = 0;
  _registedCharacterUid = 0;
}

// An unknown or unowned uid leaves the slot exactly as it was. The caller must have unregistered
// any earlier hero, because its uid and index are overwritten here.
void UISlot_TeamEntryBase::SetTeamSlot(uint64_t uid) {
  const auto hero = FormationHero(uid);
  if (!hero) return;
  _isRegistedSlot = true;
  _registedCharacterUid = uid;
  _registedCharacterIndex = hero->TableIndex();
  UpdateLeader();
}

// The old uid and index stay behind, so they mean something only while IsRegistedSlot is true.
// Code that searches slots by uid must test the flag as well.
void UISlot_TeamEntryBase::SetSlotEmpty() { _isRegistedSlot = false; }

// The leader is a position held by the data manager, not a property of the hero, so a hero moved
// into that slot becomes the one standing there.
bool UISlot_TeamEntryBase::IsLeaderSlot() const {
  DataManager* data = DataManager::inst();
  return _teamSlotIndex >= 0 && data && _teamSlotIndex == data->LeaderSlotIndex();
}

// --- UIPanel_TeamSettingBase ----------------------------------------------------------------

engine::Routine UIPanel_TeamSettingBase::Start() {
  // The base start must finish before the drag image is hidden.
  co_await UIPanel_CharacterListBase::Start();
  HideDragImage();
}

VORN_OPEN_SHAPE(UIPanel_TeamSettingBase, Args<>)
void UIPanel_TeamSettingBase::Open(engine::AnyArgs args_) {
  UIPanel_CharacterListBase::Open(std::move(args_));
  InitEntrySlots();
  // The sets are rebuilt from the current party, so that heroes from an earlier opening are not
  // counted against the limit.
  registedCharacterIndices.Clear();
  registedCharacterUids.Clear();
  DataManager* data = DataManager::inst();
  if (!data) return;
  for (const auto& pawn : data->UserPawnDatas()) {
    if (!pawn || pawn->IsCharacterEmpty()) continue;
    // The table index needs the hero's data, but the uid is counted even when that lookup fails.
    if (const auto hero = data->GetHaveCharacterData(pawn->CharUid())) registedCharacterIndices.Add(hero->TableIndex());
    registedCharacterUids.Add(pawn->CharUid());
  }
}

void UIPanel_TeamSettingBase::InitEntrySlots() {
  // The callbacks outlive this call inside the slots, so they capture a Ref and check it instead
  // of holding a bare pointer to the panel.
  engine::Ref<UIPanel_TeamSettingBase> self(this);
  for (int32_t i = 0; i < TeamSetting::kSlotCount; ++i) {
    UISlot_TeamEntryBase* slot = TeamSlot(i);
    if (!slot) continue;
    auto params = std::make_shared<UISlot_TeamEntryBase::cTeamEntryBaseSetupParams>();
    params->teamSlotIndex = i;
    params->onClickEmpty = [self](int32_t t) {
      if (self) self->OnClickBtn_Empty(t);
    };
    params->onTeamSlotCleared = [self](int32_t t) {
      if (self) self->OnCharacterRemovedFromSlot(t);
    };
    params->onTeamSlotChange = [self](int32_t t) {
      if (self) self->OnCharacterChangeSlot(t);
    };
    slot->Setup(engine::AnyList{engine::Any(params)});
  }
}

// Null stands for an index out of range as well as for a slot that is not bound, so callers need
// only one check.
UISlot_TeamEntryBase* UIPanel_TeamSettingBase::TeamSlot(int32_t i) const {
  return IsFormationSlot(i) ? slotTeamEntrys[static_cast<size_t>(i)].Get() : nullptr;
}

// The selection may hold another kind of slot; the cast yields null for that as well as for no
// selection.
UISlot_PlayerCharacter* UIPanel_TeamSettingBase::SelectedPlayerSlot() const {
  return dynamic_cast<UISlot_PlayerCharacter*>(curSelectCharacterSlot.Get());
}

std::shared_ptr<cCharacterSlotSyncData> UIPanel_TeamSettingBase::CurrentSelectedCharacterSlotData() const {
  UISlot_PlayerCharacter* slot = SelectedPlayerSlot();
  return slot ? slot->PlayerCharacterSlotSyncData() : nullptr;
}

int64_t UIPanel_TeamSettingBase::CurSelectCharacterIndex() const {
  const auto sync = CurrentSelectedCharacterSlotData();
  return sync ? sync->characterIndex : -1;
}

// The fallback of 0 is a uid that FormationHero rejects, so having no selection reads as having no
// owned hero.
uint64_t UIPanel_TeamSettingBase::CurSelectCharacterUid() const {
  const auto sync = CurrentSelectedCharacterSlotData();
  return sync ? sync->characterUid : 0;
}

// Tests the last position stored by OnCharacterSlotDrag, not the position of the event being
// handled.
bool UIPanel_TeamSettingBase::IsCharacterListContainPointer() const {
  UIEntry_CharacterList* list = entryCharacterList.Get();
  auto* rect = list ? list->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  return rect && engine::RectTransformUtility::RectangleContainsScreenPoint(rect, _currentPointerPosition);
}

bool UIPanel_TeamSettingBase::IsTeamSlotContainPointer(int32_t slotIndex, engine::Vector2 screenPoint) const {
  UISlot_TeamEntryBase* slot = TeamSlot(slotIndex);
  auto* rect = slot ? slot->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  return rect && engine::RectTransformUtility::RectangleContainsScreenPoint(rect, screenPoint);
}

void UIPanel_TeamSettingBase::HideDragImage() {
  if (UISlot_PlayerCharacter* image = _slotCharacterOnDrag.Get())
    if (image->gameObject()->activeSelf()) image->gameObject()->SetActive(false);
}

// --- Drags ----------------------------------------------------------------------------------

namespace {

// Looks at each hovered object and its parents, since the pointer usually rests on a child of the
// card. The first match in hover order wins.
UISlot_PlayerCharacter* FirstHoveredHeroSlot(const engine::PointerEventData& eventData) {
  for (const auto& go : eventData.hovered)
    if (go)
      if (auto* slot = go->GetComponentInParent<UISlot_PlayerCharacter>()) return slot;
  return nullptr;
}

}  // namespace

// Picks the card to be dragged and prepares its floating image, which stays hidden until
// OnCharacterSlotDrag shows it. Without an earlier selection, the event system's selected object
// supplies one.
void UIPanel_TeamSettingBase::OnCharacterSlotBeginDrag(engine::PointerEventData& eventData, DragAxis /*axis*/) {
  if (curSelectCharacterSlot) {
    if (!SelectedPlayerSlot()) return;
  } else {
    engine::GameObject* selected = engine::EventSystem::currentSelectedGameObject();
    auto* slot = selected ? selected->GetComponentInParent<UISlot_PlayerCharacter>() : nullptr;
    if (!slot) return;
    curSelectCharacterSlot = slot;
  }
  // A card whose hero is not owned cannot be dragged, and the selection is dropped so that a later
  // tap on a slot does not try to place it.
  if (!FormationHero(CurSelectCharacterUid())) {
    curSelectCharacterSlot = nullptr;
    return;
  }
  _isDragTooFast = false;
  UISlot_PlayerCharacter* hovered = FirstHoveredHeroSlot(eventData);
  if (!hovered) return;
  // The card under the pointer replaces the earlier selection, so the drag carries the card the
  // player actually grabbed.
  curSelectCharacterSlot = hovered;
  if (UISlot_PlayerCharacter* image = _slotCharacterOnDrag.Get()) {
    auto params = std::make_shared<UISlot_PlayerCharacter::cPlayerChracterSetupParams>();
    params->characterIndex = CurSelectCharacterIndex();
    params->characterUid = CurSelectCharacterUid();
    params->characterSlotSyncData = CurrentSelectedCharacterSlotData();
    image->Setup(engine::AnyList{engine::Any(params)});
  }
}

void UIPanel_TeamSettingBase::OnCharacterSlotDrag(engine::PointerEventData& eventData, DragAxis axis) {
  if (curSelectCharacterSlot && !FormationHero(CurSelectCharacterUid())) return;
  // A list cell recycled away under the pointer leaves the reference empty.
  const bool cellGone = !curSelectCharacterSlot && !curSelectCharacterSlot.IsNullReference();
  // Only a vertical drag lifts a card; on another axis control falls through and hides the image.
  // A vanished cell still counts, because the drag can go on with a new one.
  if (axis == DragAxis::Vertical && (SelectedPlayerSlot() || cellGone)) {
    if (_isDragTooFast) return;
    if (cellGone) {
      // The jump is measured from the last accepted position. Going from x 200 to x 1300 is 1100,
      // over the limit, and the drag is then ignored until OnCharacterSlotBeginDrag clears the
      // flag; a jump of exactly 1000 passes.
      const engine::Vector2 jump = eventData.position - _currentPointerPosition;
      if (std::fabs(jump.x) > 1000.0f || std::fabs(jump.y) > 1000.0f) {
        _isDragTooFast = true;
        return;
      }
      UISlot_PlayerCharacter* hovered = FirstHoveredHeroSlot(eventData);
      if (!hovered) return;
      // The old cell is gone, so the card now under the pointer becomes the selection and the drag
      // continues with it.
      SelectPlayerCharacterSlot(hovered, hovered->CharacterIndex());
    }
    UISlot_PlayerCharacter* image = _slotCharacterOnDrag.Get();
    // The image is not shown until its setup is complete, and the pointer position is not recorded
    // either.
    if (!image || !image->IsSetupReady()) return;
    if (!image->gameObject()->activeSelf()) image->gameObject()->SetActive(true);
    _currentPointerPosition = eventData.position;
    auto* windowRect = gameObject()->GetComponent<engine::RectTransform>();
    engine::Vector2 local;
    // The image is placed in the panel's local space, so the screen point must be converted. If
    // that fails, the image keeps its last place.
    if (windowRect &&
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(windowRect, eventData.position, local))
      image->transform()->SetLocalPosition({local.x, local.y, 0.0f});
    return;
  }
  HideDragImage();
}

void UIPanel_TeamSettingBase::OnCharacterSlotEndDrag(engine::PointerEventData& eventData, DragAxis axis) {
  if (curSelectCharacterSlot && !FormationHero(CurSelectCharacterUid())) return;
  // Hidden before the drop is judged, so a drop that hits nothing does not leave the image on
  // screen.
  HideDragImage();
  if (axis != DragAxis::Vertical) return;
  // Letting go over the list cancels the drop, even where a slot's rectangle also contains the
  // pointer.
  if (IsCharacterListContainPointer()) return;
  for (int32_t i = 0; i < TeamSetting::kSlotCount; ++i) {
    if (!IsTeamSlotContainPointer(i, eventData.position)) continue;
    // A drop takes the same path as a tap. Despite the name the slot may be occupied;
    // RegistryCharacterToEntry then swaps or replaces.
    OnClickBtn_Empty(i);
    return;
  }
}

// --- Placement ------------------------------------------------------------------------------

void UIPanel_TeamSettingBase::OnClickBtn_Empty(int32_t t) {
  if (!curSelectCharacterSlot) return;
  RegistryCharacterToEntry(t, CurSelectCharacterUid());
}

// Works in two taps when no card is selected: the first remembers an occupied slot, the second
// moves or swaps its hero. A selected card is placed at once, and a first tap on an empty slot
// does nothing.
void UIPanel_TeamSettingBase::OnCharacterChangeSlot(int32_t t) {
  UISlot_TeamEntryBase* target = TeamSlot(t);
  if (!target) return;
  if (!_storedSlotTeamEntry) {
    if (curSelectCharacterSlot)
      RegistryCharacterToEntry(t, CurSelectCharacterUid());
    else if (target->IsRegistedSlot())
      _storedSlotTeamEntry = target;
    return;
  }
  // The index is copied before the reference is cleared. Clearing it ahead of the move makes the
  // next tap start a new choice.
  const int32_t stored = _storedSlotTeamEntry->teamSlotIndex();
  _storedSlotTeamEntry = nullptr;
  if (!target->IsRegistedSlot()) {
    MoveTeamSlot(stored, t);
    // Only a move changes which slots are occupied; after a swap both still are, so the clear
    // buttons need no update there.
    CheckRegistedSlot();
  } else {
    // Tapping the same slot twice also ends here: the hero is removed and registered again in its
    // own slot.
    SwapTeamSlot(stored, t);
  }
}

// Not forced, so a request to clear the leader's slot is refused.
void UIPanel_TeamSettingBase::OnCharacterRemovedFromSlot(int32_t t) { RemoveCharacterFromTeamSlot(t, false); }

// Every refusal comes before the first change, so a rejected hero leaves slot and sets untouched.
// The slot must already be empty, or its former hero would stay counted in the sets.
void UIPanel_TeamSettingBase::RegistryToTeamSlot(int32_t t, uint64_t uid) {
  UISlot_TeamEntryBase* slot = TeamSlot(t);
  const auto hero = FormationHero(uid);
  if (!slot || !TeamSetting::Registry(registedCharacterUids, uid, hero != nullptr)) return;
  const int64_t index = hero->TableIndex();
  registedCharacterIndices.Add(index);
  registedCharacterUids.Add(uid);
  slot->SetTeamSlot(uid);
  // The list's state of this very hero: in a swap the selected card is the
  // other hero's, and marking it would show the wrong card in the team.
  std::shared_ptr<cCharacterSlotSyncData> sync;
  if (UIEntry_CharacterList* list = entryCharacterList.Get())
    if (const auto* found = list->SlotSyncDataTable().Find(index)) sync = *found;
  // The selected card is used only if it has the same table index, which keeps the mark off
  // another hero's card.
  if (!sync && SelectedPlayerSlot()) {
    const auto selected = CurrentSelectedCharacterSlotData();
    if (selected && selected->characterIndex == index) sync = selected;
  }
  if (sync) {
    // The table keeps the same sync object that is marked here, so Unregister can later clear the
    // mark without searching the list.
    registedCharacterTable.TryAdd(index, sync);
    sync->isRegistried = true;
  }
  // Refreshed after the mark is set, so that the redrawn list can show it.
  if (UIEntry_CharacterList* list = entryCharacterList.Get()) list->RefreshCharacterList();
  GameServices::Sound().PlaySE(FORMATION_SOUNDKEY);
}

// Forced removal skips the leader check. Moves, swaps and replacements need that, since they empty
// the leader's slot only as one step of a larger change.
void UIPanel_TeamSettingBase::RemoveCharacterFromTeamSlot(int32_t t, bool forced) {
  UISlot_TeamEntryBase* slot = TeamSlot(t);
  if (!slot || !slot->IsRegistedSlot()) return;
  DataManager* data = DataManager::inst();
  if (!forced && data && t == data->LeaderSlotIndex()) return;
  // Unregister takes the index and uid from the slot, so it runs while the slot still describes
  // its hero.
  Unregister(*slot);
  slot->SetSlotEmpty();
  if (UIEntry_CharacterList* list = entryCharacterList.Get()) list->RefreshCharacterList();
  GameServices::Sound().PlaySE(REMOVE_SOUNDKEY);
}

void UIPanel_TeamSettingBase::Unregister(const UISlot_TeamEntryBase& slot) {
  const int64_t index = slot.RegistedCharacterIndex();
  registedCharacterIndices.Remove(index);
  registedCharacterUids.Remove(slot.RegistedCharacterUid());
  if (auto* sync = registedCharacterTable.Find(index)) {
    // The mark is cleared before the entry is removed, because sync points into the table and
    // would no longer be valid afterwards.
    if (*sync) (*sync)->isRegistried = false;
    registedCharacterTable.Remove(index);
  }
}

// Copies flags and uids by value, so a plan made from the board is not disturbed as its steps
// change the slots. An unbound slot keeps the default entry.
TeamSetting::Board UIPanel_TeamSettingBase::CurrentBoard() const {
  TeamSetting::Board board;
  for (int32_t i = 0; i < TeamSetting::kSlotCount; ++i)
    if (UISlot_TeamEntryBase* slot = TeamSlot(i))
      board[static_cast<size_t>(i)] = {slot->IsRegistedSlot(), slot->RegistedCharacterUid()};
  return board;
}

// Order matters, since later registrations rely on the earlier removals. Removals are forced so
// that the leader's hero can be moved too.
void UIPanel_TeamSettingBase::Run(const std::vector<TeamSetting::Step>& steps) {
  for (const auto& step : steps) {
    if (step.kind == TeamSetting::Step::Kind::Remove)
      RemoveCharacterFromTeamSlot(step.slot, true);
    else
      RegistryToTeamSlot(step.slot, step.uid);
  }
}

void UIPanel_TeamSettingBase::MoveTeamSlot(int32_t s, int32_t d) { Run(TeamSetting::Move(CurrentBoard(), s, d)); }

void UIPanel_TeamSettingBase::SwapTeamSlot(int32_t s, int32_t d) { Run(TeamSetting::Swap(CurrentBoard(), s, d)); }

void UIPanel_TeamSettingBase::RegistNewCharacterToSlot(int32_t s, uint64_t uid) {
  UISlot_TeamEntryBase* slot = TeamSlot(s);
  if (!slot) return;
  if (slot->IsRegistedSlot()) {
    // Placing a hero where it already stands is no change; going on would remove and register it
    // again and play both sounds.
    if (slot->RegistedCharacterUid() == uid) return;
    // Frees a place in the count as well as the slot; with a full party the new hero would
    // otherwise be refused.
    RemoveCharacterFromTeamSlot(s, true);
  }
  RegistryToTeamSlot(s, uid);
}

// If hero 7 stands in slot 0 and slot 1 holds 9, placing 7 in slot 1 swaps them; if slot 1 is
// empty, 7 moves there. If 7 stands in no slot, it takes the place of 9, who leaves the team.
void UIPanel_TeamSettingBase::RegistryCharacterToEntry(int32_t t, uint64_t uid) {
  UISlot_TeamEntryBase* target = TeamSlot(t);
  if (!target) return;
  UISlot_TeamEntryBase* found = nullptr;
  for (int32_t i = 0; i < TeamSetting::kSlotCount && !found; ++i)
    if (UISlot_TeamEntryBase* slot = TeamSlot(i); slot && slot->IsRegistedSlot() && slot->RegistedCharacterUid() == uid)
      found = slot;
  if (found) {
    // Returns before the cleanup below, so the card stays selected when its hero is already in the
    // target slot.
    if (target->IsRegistedSlot() && target->RegistedCharacterUid() == uid) return;
    if (target->IsRegistedSlot())
      SwapTeamSlot(found->teamSlotIndex(), t);
    else
      MoveTeamSlot(found->teamSlotIndex(), t);
  } else {
    RegistNewCharacterToSlot(t, uid);
  }
  for (const auto& entry : registedCharacterTable)
    if (entry.value) entry.value->showDetailIcon = false;
  // Both pending choices end together, so the next tap on a slot is not read as the second half of
  // this one.
  curSelectCharacterSlot = nullptr;
  _storedSlotTeamEntry = nullptr;
  // OnCharacterSlotBeginDrag falls back on the event system's selection, so leaving it set could
  // bring this card back on the next drag.
  engine::EventSystem::SetSelectedGameObject(nullptr);
}

// Shows a clear button only on occupied slots. It must run again after occupancy changes, since
// the register and remove methods here do not touch the buttons.
void UIPanel_TeamSettingBase::CheckRegistedSlot() {
  for (int32_t i = 0; i < TeamSetting::kSlotCount; ++i)
    if (UISlot_TeamEntryBase* slot = TeamSlot(i); slot && slot->btnClear)
      slot->btnClear->gameObject()->SetActive(slot->IsRegistedSlot());
}

void UIPanel_TeamSettingBase::InitBarrackProperty() {
  DataManager* data = DataManager::inst();
  for (int32_t i = 0; i < TeamSetting::kSlotCount; ++i) {
    UISlot_TeamEntryBase* slot = TeamSlot(i);
    if (!slot) continue;
    // Not forced, so the leader's slot is still registered afterwards and is dealt with separately
    // below.
    RemoveCharacterFromTeamSlot(i, false);
    // The leader's slot is blanked too; its hero leaves the sets with it, or
    // a later registration would count a hero no slot shows.
    if (slot->IsRegistedSlot() && data && i == data->LeaderSlotIndex()) Unregister(*slot);
    // Must follow the unregistering, which needs the index and uid that this sets to zero.
    slot->InitProperty();
    slot->SetSlotEmpty();
  }
}

void UIPanel_TeamSettingBase::ShowErrorPopup() {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TableManager::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  params->contents = TableManager::GetLocalizeString("ERRMSG_DUNGEON_NOT_OPEN_MENU");
  params->buttonType = eDialogButtonType::RightButton;
  params->buttonTexts = {TableManager::GetLocalizeString("UI_OK_BUTTON")};
  // Captures nothing, so the popup does not depend on this panel still being there when the button
  // is pressed.
  params->onClickAction = [](eDialogButtonType) { UIManager::CloseWindow(false); };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

// --- Templates ------------------------------------------------------------------------------

namespace {

UISlot_TeamEntryBase* BuildTeamEntryBaseAt(engine::TemplateContext& t, const std::string& path) {
  engine::GameObject* go = t.Child(path);
  // The active state is remembered so that a slot the layout keeps hidden is not switched on by
  // the build.
  const bool wasActive = go->activeSelf();
  // Built inactive so that the slot wakes with its buttons bound.
  go->SetActive(false);
  auto* slot = t.Widget<UISlot_TeamEntryBase>(path);
  auto* rt = engine::EnsureRectTransform(go);
  rt->SetSizeDelta({200, 300});
  if (auto* area = slot->btnEmpty ? slot->btnEmpty->gameObject()->GetComponent<engine::RectTransform>() : nullptr)
    area->StretchToParent();
  if (auto* clear = slot->btnClear ? slot->btnClear->gameObject()->GetComponent<engine::RectTransform>() : nullptr) {
    clear->SetSizeDelta({40, 40});
    clear->SetAnchoredPosition({70, 120});
    clear->gameObject()->SetActive(false);
  }
  if (slot->_imgLeader) {
    // The leader mark is decoration; without this it could catch taps meant for the buttons
    // beneath it.
    slot->_imgLeader->SetRaycastTarget(false);
    slot->_imgLeader->gameObject()->SetActive(false);
  }
  go->SetActive(wasActive);
  return slot;
}

}  // namespace

void BuildTeamSettingBaseAt(engine::TemplateContext& t, UIPanel_TeamSettingBase& p) {
  // The slots stand in a row over the list, which runs along the bottom.
  for (int32_t i = 0; i < TeamSetting::kSlotCount; ++i) {
    auto* slot = BuildTeamEntryBaseAt(t, "slotTeamEntrys/" + std::to_string(i));
    // Slot 0 stands at x -300, slot 1 at 0, and each further one 300 to the right. As a slot is
    // 200 wide, 100 stays free between neighbours.
    engine::EnsureRectTransform(slot->gameObject())->SetAnchoredPosition({-300.0f + 300.0f * static_cast<float>(i), 100});
    p.slotTeamEntrys[static_cast<size_t>(i)] = slot;
  }
  auto* list = t.Widget<UIEntry_CharacterList>("entryCharacterList");
  auto* listRect = engine::EnsureRectTransform(list->gameObject());
  listRect->SetSizeDelta({1300, 160});
  listRect->SetAnchoredPosition({0, -280});
  UIEntry_CharacterList::LayOutHeader(*list);
  p.entryCharacterList = list;
  // Last, so that it draws over the rest; it takes no taps.
  auto* image = t.Widget<UISlot_PlayerCharacter>("_slotCharacterOnDrag");
  image->gameObject()->SetActive(false);
  p._slotCharacterOnDrag = image;
}

// Slots made from the default template also start without a clear button or leader mark, as those
// placed by BuildTeamEntryBaseAt do.
void RegisterTeamSettingBaseTemplates() {
  engine::Templates::RegisterDefault<UISlot_TeamEntryBase>({}, [](engine::TemplateContext&, UISlot_TeamEntryBase& slot) {
    if (slot.btnClear) slot.btnClear->gameObject()->SetActive(false);
    if (slot._imgLeader) slot._imgLeader->gameObject()->SetActive(false);
  });
}

}  // namespace VORN
