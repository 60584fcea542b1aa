/*
 * Moves the view from one living team mate's hero to another. Opening picks the first living mate,
 * SetObserveUI fills the face slots with his heroes and switches the first slot on, and that
 * slot's toggle listener calls Follow, which moves the camera, the listener and the detail pivot.
 * Previous and next repeat this for another mate, while pawn events for the watched family hide or
 * show single slots and may pass the selection on. _CurUserUid decides which events count, and
 * closing the panel hands the view back to the own leader.
 */
#include "ui/screens/guildbattle/UIPanel_Observe.h"

#include <string>
#include <vector>

#include "engine/OpenShape.h"
#include "engine/audio/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseSoundManager.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CameraManager.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"
#include "ui/screens/guildbattle/GuildBattleUi.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace guild_battle_observe_types {
VORN_REGISTER_TYPE(UISlot_ObserveCharSlot)
VORN_REGISTER_TYPE(UIPanel_Observe)
}  // namespace guild_battle_observe_types

// Shared by the whole class rather than kept per panel. Follow sets it and FollowOwnLeader puts it
// back to 0, which stands for no watched hero.
int32_t UIPanel_Observe::_observedPawnId = 0;

namespace {

constexpr const char* kNoMate = "ERRMSG_GUILDBATTLE_DEAD_WATCH_NOT_USE";

// Returns an empty list both without a model and without a member list, so callers need only one
// test. The list is asked for on each call, so an index kept from an earlier call may meet a
// different mate.
std::vector<cGuildBattleData::MemberPtr> LiveMates() {
  cGuildBattleData* model = guild_battle::BattleModel();
  if (!model) return {};
  auto mates = model->MyLiveMemberList();
  return mates ? std::move(*mates) : std::vector<cGuildBattleData::MemberPtr>{};
}

// A mate can count as living while his hero is not found in this zone. With no current zone the
// answer is false for every id.
bool InWorld(int32_t pawnId) {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  return zone && zone->FindPawn(pawnId) != nullptr;
}

}  // namespace

// ---- Face slot --------------------------------------------------------------------------------

void UISlot_ObserveCharSlot::DeclareFields(engine::WidgetFields<UISlot_ObserveCharSlot>& f) {
  using S = UISlot_ObserveCharSlot;
  f.Field("_CharIcon", &S::_CharIcon);
  f.Field("_SelectObj", &S::_SelectObj);
  f.Field("_tglIcon", &S::_tglIcon);
}

void UISlot_ObserveCharSlot::Awake() {
  Arvelin::UISlot::Awake();
  // The listener holds a Ref and tests it before use, because a toggle event could otherwise reach
  // a slot that is gone.
  engine::Ref<UISlot_ObserveCharSlot> self(this);
  if (_tglIcon)
    _tglIcon->onValueChanged().AddListener([self](bool on) {
      if (self) self->SelectCharIcon(on);
    });
}

void UISlot_ObserveCharSlot::OnDestroy() {
  if (_faceLoad.IsRunning()) UIManager::StopCor(_faceLoad);
  Arvelin::UISlot::OnDestroy();
}

// Arguments that are missing, of another type or null leave the slot exactly as it was, with its
// former hero and face.
void UISlot_ObserveCharSlot::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cBasePawnData> pawn;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(pawn) || !pawn) return;
  // Switched off silently so that the listener does not run in the middle of the setup. The toggle
  // has to be off here: SetObserveUI later turns the first slot on, and only a change from off to
  // on reaches Follow.
  if (_tglIcon) _tglIcon->SetIsOnWithoutNotify(false);
  SelectCharIcon(false);
  guild_battle::ShowPart(_SelectObj.Get(), false);
  _PawnId = pawn->PawnId();
  gameObject()->SetActive(true);
  // A slot is reused from mate to mate; an earlier load finishing late would put the former hero's
  // face over the new one.
  if (_faceLoad.IsRunning()) UIManager::StopCor(_faceLoad);
  engine::Ref<engine::Image> icon = _CharIcon;
  _faceLoad = UIManagerSprites::LoadPCFaceIcon(pawn->GetTableIndex(), [icon](engine::Sprite* sprite) {
    if (icon && sprite) icon->SetSprite(sprite);
  });
}

// Empties the slot for a mate with fewer heroes. The id goes back to 0 so that later events for
// the former hero no longer find this slot, and the face is cleared so that it does not show up at
// the next use.
void UISlot_ObserveCharSlot::ReleaseSlot() {
  if (_tglIcon) _tglIcon->SetIsOnWithoutNotify(false);
  SelectCharIcon(false);
  if (_faceLoad.IsRunning()) UIManager::StopCor(_faceLoad);
  _faceLoad = {};
  if (_CharIcon) _CharIcon->SetSprite(nullptr);
  _PawnId = 0;
  gameObject()->SetActive(false);
}

// Unlike the silent resets above, this one notifies, which is what moves the camera. A hidden slot
// ignores it.
void UISlot_ObserveCharSlot::SetToggle(bool isOn) {
  if (isActiveAndEnabled() && _tglIcon) _tglIcon->SetIsOn(isOn);
}

void UISlot_ObserveCharSlot::SelectCharIcon(bool isOn) {
  // The selected slot takes no taps, so the player cannot switch off the hero being watched;
  // switching it off makes it tappable again.
  if (_tglIcon) _tglIcon->SetInteractable(!isOn);
  guild_battle::ShowPart(_SelectObj.Get(), isOn);
  if (!isOn) return;
  // The hero may have left the world since the slot was filled. The view then stays where it was.
  if (!InWorld(_PawnId)) {
    MyDebug::Log("UISlot_ObserveCharSlot_ClickIcon_observePawns IsNull");
    return;
  }
  UIPanel_Observe::Follow(_PawnId);
}

// ---- Panel ------------------------------------------------------------------------------------

void UIPanel_Observe::DeclareFields(engine::WidgetFields<UIPanel_Observe>& f) {
  using P = UIPanel_Observe;
  f.Field("_txtCurrentObserveTargetName", &P::_txtCurrentObserveTargetName);
  f.Field("_CharSlotTglGroup", &P::_CharSlotTglGroup);
  f.Field("_btnPrevious", &P::_btnPrevious);
  f.Field("_btnNext", &P::_btnNext);
  f.Field("_btnBack", &P::_btnBack);
}

void UIPanel_Observe::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_Observe> self(this);
  if (_btnPrevious)
    _btnPrevious->onClick().AddListener([self] {
      if (self) self->OnClickPrevButton();
    });
  if (_btnNext)
    _btnNext->onClick().AddListener([self] {
      if (self) self->OnClick_NextButton();
    });
  if (_btnBack)
    _btnBack->onClick().AddListener([self] {
      if (self) self->LeaveObserve();
    });
  // Builds both subscriptions. An event gets through only while the panel is active and its family
  // is the watched one, so a pawn change of any other mate does not touch the slots.
  const auto watch = [self](eEventType type, void (UIPanel_Observe::*act)(int32_t)) {
    return EventManager::OnEventAsObservable<cGvGUpdatePawnEvent>(type).Subscribe(
        [self, act](const std::shared_ptr<cGvGUpdatePawnEvent>& e) {
          if (self && e && self->isActiveAndEnabled() && e->familyUid == self->_CurUserUid)
            (self.Get()->*act)(e->_PawnId);
        });
  };
  // Tied to the panel, so the subscriptions end together with it.
  rx::AddTo(watch(eEventType::GUILD_BATTLE_UPDATE_ADD_PAWN, &UIPanel_Observe::ShowCharIcon), this);
  rx::AddTo(watch(eEventType::GUILD_BATTLE_UPDATE_REMOVE_PAWN, &UIPanel_Observe::HideCharIcon), this);
}

VORN_OPEN_SHAPE(UIPanel_Observe, Opt<Either<ObserveType, int32_t>>)
void UIPanel_Observe::Open(engine::AnyArgs args_) {
  // Passed as a copy and not moved, since the arguments are still read below.
  Arvelin::UIPanel::Open(args_);
  ObserveType type{};
  int32_t number = -1;
  if (args_ && !args_->empty()) {
    // The enum is tried first, then a plain number, of which only 0 and 1 are taken: 1 gives
    // Observe_GVG_FreeCam, while 5 leaves the type from the opening before.
    if ((*args_)[0].TryGet(type))
      _ObserveType = type;
    else if ((*args_)[0].TryGet(number) && (number == 0 || number == 1))
      _ObserveType = static_cast<ObserveType>(number);
  }
  if (_ObserveType == ObserveType::Observe_GVG) InitGvgBattleObserve();
}

void UIPanel_Observe::Close(engine::AnyArgs args_) {
  // The camera and the listener go back to the own leader rather than
  // staying on a mate's hero after the panel has gone.
  FollowOwnLeader();
  Arvelin::UIPanel::Close(std::move(args_));
}

void UIPanel_Observe::InitGvgBattleObserve() {
  _curObserveMemberIndex = 0;
  const auto mates = LiveMates();
  if (!mates.empty()) {
    SetObserveUI(mates.front());
    return;
  }
  Utils::OpenMsg(kNoMate);
  for (auto& slot : _ObserveCharSlots) guild_battle::ShowPart(slot.Get(), false);
}

// Checks every hero before changing anything, so a refusal leaves name, slots and watched family
// as they were. Step relies on the false to try the next mate.
bool UIPanel_Observe::SetObserveUI(const cGuildBattleData::MemberPtr& member) {
  if (!member) return false;
  std::vector<cGuildBattleData::PawnRef> pawns;
  for (const auto& [id, pawn] : member->Pawns()) {
    if (!InWorld(id)) return false;
    pawns.push_back(pawn);
  }
  _CurUserUid = member->FamilyUid();
  guild_battle::SetLabel(_txtCurrentObserveTargetName, EscapeRichText(member->FamilyName()));
  for (size_t i = 0; i < _ObserveCharSlots.size(); ++i) {
    UISlot_ObserveCharSlot* slot = _ObserveCharSlots[i].Get();
    if (!slot) continue;
    // Slots beyond the hero count are released: with two heroes, slots 0 and 1 are filled and slot
    // 2 is emptied. Heroes past the last slot are not shown.
    if (i < pawns.size())
      slot->Setup(engine::AnyList{engine::Any(pawns[i])});
    else
      slot->ReleaseSlot();
  }
  // Starts the chain from toggle to SelectCharIcon to Follow. It must come after the loop, since
  // Setup switches the toggle off. For a mate without heroes the slot is hidden by now and nothing
  // happens.
  if (_ObserveCharSlots[0]) _ObserveCharSlots[0]->SetToggle(true);
  return true;
}

void UIPanel_Observe::Step(bool forward) {
  const auto mates = LiveMates();
  if (mates.empty()) {
    Utils::OpenMsg(kNoMate);
    return;
  }
  const int32_t count = static_cast<int32_t>(mates.size());
  // A mate whose heroes are not all in the world yet is passed over for
  // the next one, instead of stopping the walk there.
  int32_t candidate = _curObserveMemberIndex;
  // At most one try per mate, so the walk ends even when none of them can be shown.
  for (int32_t tries = 0; tries < count; ++tries) {
    candidate = guild_battle::CycleIndex(candidate, count, forward);
    const auto& mate = mates[static_cast<size_t>(candidate)];
    // Meeting the watched mate again ends the walk. The message appears only if he is the sole one
    // left; with others in the list the walk just stops.
    if (mate->FamilyUid() == _CurUserUid) {
      if (count == 1) Utils::OpenMsg(kNoMate);
      return;
    }
    if (SetObserveUI(mate)) {
      // Stored only after a mate was really shown, so a failed walk does not move the starting
      // point of the next one.
      _curObserveMemberIndex = candidate;
      return;
    }
  }
}

void UIPanel_Observe::OnClick_NextButton() { Step(true); }
void UIPanel_Observe::OnClickPrevButton() { Step(false); }

// Works because HideCharIcon only deactivates a slot and leaves its pawn id in place. The slot
// comes back without being selected, so the view does not jump.
void UIPanel_Observe::ShowCharIcon(int32_t pawnId) {
  for (auto& slot : _ObserveCharSlots)
    if (slot && slot->PawnId() == pawnId) slot->gameObject()->SetActive(true);
}

// Looks for a replacement in three steps: another hero of the same mate, then the next living
// mate, then none at all. A pawn that no slot holds changes nothing.
void UIPanel_Observe::HideCharIcon(int32_t pawnId) {
  UISlot_ObserveCharSlot* gone = nullptr;
  for (auto& slot : _ObserveCharSlots)
    if (slot && slot->PawnId() == pawnId) gone = slot.Get();
  if (!gone) return;
  // Hidden before the search below, which would otherwise pick the very slot that is going away.
  gone->gameObject()->SetActive(false);
  for (auto& slot : _ObserveCharSlots)
    if (slot && slot->isActiveAndEnabled()) {
      // The first active slot in array order is switched on, and its listener moves the view if it
      // was off before.
      slot->SetToggle(true);
      return;
    }
  cGuildBattleData* model = guild_battle::BattleModel();
  cGuildBattleData::cTeamInfo* mine = model ? model->MyTeamInfo() : nullptr;
  if (mine && mine->IsExistLiveMember()) {
    OnClick_NextButton();
    return;
  }
  for (auto& slot : _ObserveCharSlots)
    if (slot) slot->ReleaseSlot();
  Utils::OpenMsg(kNoMate);
  // With no family watched, later pawn events of the former mate are no longer let through by the
  // filter in Awake.
  _CurUserUid = 0;
}

// Only opens a popup, the guild battle's own one in its zone and the return to the city elsewhere;
// the panel is not closed here.
void UIPanel_Observe::LeaveObserve() {
  DataManager* dm = DataManager::inst();
  if (dm && dm->IsCurZoneGvg()) {
    dm->GuildBattleData().OpenPopupLeaveGuildBattle();
    return;
  }
  if (WorldManager* world = WorldManager::inst()) world->OpenPopupReturnCity();
}

// Private, but reached by the face slots as a friend class. A pawn that cannot be found leaves the
// id, camera and listener on the former hero.
void UIPanel_Observe::Follow(int32_t pawnId) {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  CharacterPawn* pawn = zone ? zone->FindPawn(pawnId) : nullptr;
  if (!pawn) return;
  _observedPawnId = pawnId;
  if (auto* cam = CameraManager::camWorldMain()) {
    cam->ClearTarget();
    cam->RefreshTarget(pawn->transform());
  }
  if (engine::AudioListener* listener = Arvelin::BaseSoundManager::audioListener())
    listener->transform()->SetParent(pawn->transform(), false);
  // Detail levels are measured from the watched hero from here on, not from the own leader, who
  // may be far away.
  zone->SetLodPivotType(ZoneWorld::LOD_PIVOT_TYPE::CUSTOM, pawn->transform());
}

void UIPanel_Observe::FollowOwnLeader() {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
  // Reset before the leader is tested, so that no hero counts as watched even when there is no
  // leader to go back to.
  _observedPawnId = 0;
  if (!leader) return;
  if (auto* cam = CameraManager::camWorldMain()) {
    cam->ClearTarget();
    cam->RefreshTarget(leader->transform());
  }
  if (engine::AudioListener* listener = Arvelin::BaseSoundManager::audioListener())
    listener->transform()->SetParent(leader->transform(), false);
  // Undoes the CUSTOM pivot set by Follow; without it the detail would stay centred on the mate's
  // hero.
  zone->SetLodPivotType(ZoneWorld::LOD_PIVOT_TYPE::LEADER_PAWN, leader->transform());
}

void RegisterGuildBattleObserveTemplates() {
  // The three face slots, each with its own parts, in the one toggle group.
  // The group lets a slot go off, so that a new member's first slot comes
  // on again and moves the camera; the slot on takes no taps meanwhile.
  RegisterWindowTemplate<UIPanel_Observe>([](engine::TemplateContext& t, UIPanel_Observe& w) {
    std::vector<engine::Toggle*> icons;
    for (size_t i = 0; i < w._ObserveCharSlots.size(); ++i) {
      // The parts are named by array index, from _ObserveCharSlots/0 to _ObserveCharSlots/2. The
      // slot's toggle is read straight away, so its fields have to be bound by the time Widget
      // returns.
      auto* slot = t.Widget<UISlot_ObserveCharSlot>("_ObserveCharSlots/" + std::to_string(i));
      icons.push_back(slot->_tglIcon.Get());
      w._ObserveCharSlots[i] = slot;
    }
    if (w._CharSlotTglGroup) w._CharSlotTglGroup->Adopt(icons, std::nullopt, true);
    // Each part on a place of its own, so that no slot lies over the buttons.
    LayOutPartsOnGrid(w.transform());
  });
}

}  // namespace VORN
