// A hero's audio listener, the skill-unregister, multi-target and costume
// events and the map portal's trigger.
#include "engine/audio/AudioSource.h"
#include "engine/physics/Colliders.h"
#include "engine/GameObject.h"
#include "framework/BaseSoundManager.h"
#include "framework/WorldControl.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cUserPawnData.h"

namespace VORN {

// Ties a hero to the world's events and to its audio listener and portal trigger. The subscribe
// methods register handlers that hold an engine reference to the hero, resolve it again on each
// event and compare the event's pawn id with the hero's before acting. Costume events pass on to
// OnOtherCostumeChange, which redresses the current model. The leader hero also hands the listener
// back when the world closes, and reports the map portal it walks into.
void PlayerPawn::AttachAudioListener() {
  if (engine::AudioListener* listener = Arvelin::BaseSoundManager::audioListener())
    listener->transform()->SetParent(CachedTransform(), false);
}

void PlayerPawn::SubscribeOwnEvents() {
  engine::Ref<PlayerPawn> self(this);
  // Each subscription is held twice: in _subscribers, for the hero to drop, and bound to the game
  // object, so it ends with that object too.
  auto keep = [this](rx::Disposable d) { _subscribers.push_back(rx::AddTo(std::move(d), gameObject())); };
  keep(EventManager::OnEventAsObservable(eEventType::CLOSE_CUR_WORLD).Subscribe([self](const EventManager::Record&) {
    if (PlayerPawn* p = self.Get(); p && p->IsLeader()) Arvelin::BaseSoundManager::RestoreAudioListener();
  }));
  keep(EventManager::OnEventAsObservable<cSkillEvent>(eEventType::SKILL_UNREGIST)
           .Subscribe([self](const std::shared_ptr<cSkillEvent>& e) {
             PlayerPawn* p = self.Get();
             // The event reaches every subscribed hero, so the pawn id picks out the one whose
             // skill was unregistered.
             if (!p || !e || e->_pawnId != p->PawnId()) return;
             // Only cUserPawnData holds reservations. With any other data type the cast gives null
             // and the removal is skipped, but the hero still goes idle.
             if (auto* data = dynamic_cast<cUserPawnData*>(p->_pawnData.get())) data->RemoveReservationSkill(e->_skillIndex);
             p->SetState(ePawnState::STATE_IDLE);
           }));
}

void PlayerPawn::SubscribeOtherEvents() {
  engine::Ref<PlayerPawn> self(this);
  _subscribers.push_back(rx::AddTo(
      EventManager::OnEventAsObservable<cBattleMultiTargetEvent>(eEventType::BATTLE_MULTI_TARGET)
          .Subscribe([self](const std::shared_ptr<cBattleMultiTargetEvent>& e) {
            PlayerPawn* p = self.Get();
            if (!p || !e || e->_castPawnId != p->PawnId()) return;
            FxEntry* fx = p->CurAttackFx();
            // A null id list leaves the effect's targets as they were. Without a current attack
            // effect the event is dropped, not kept for a later one.
            if (fx && e->_targetPawnIds) fx->SetTargetPawnIds(*e->_targetPawnIds);
          }),
      gameObject()));
  // The clothes are the factory's (a new model); weapon and back are redressed here.
  _subscribers.push_back(rx::AddTo(
      EventManager::OnEventAsObservable<cOtherCharacterCostumeChangeEvent>(eEventType::OTHER_CHARACTER_CHANGE_COSTUME)
          .Subscribe([self](const std::shared_ptr<cOtherCharacterCostumeChangeEvent>& e) {
            PlayerPawn* p = self.Get();
            if (p && e && e->_pawnId == p->PawnId()) p->OnOtherCostumeChange(e->_costumeType, e->_costumeIndex);
          }),
      gameObject()));
}

// Types other than WEAPON and BACK fall through and change nothing here.
void PlayerPawn::OnOtherCostumeChange(eNetCostumeType type, int64_t costumeIndex) {
  if (type == eNetCostumeType::WEAPON) {
    // In a city the stance index passed is 0, elsewhere it is _stanceIndex. With no DataManager
    // the zone counts as not a city, so the weapon is shown.
    DataManager* dm = DataManager::inst();
    // Towns show heroes without their stance weapons.
    SetupStanceWeapon(dm && dm->IsCurZoneCity() ? 0 : _stanceIndex, costumeIndex);
  } else if (type == eNetCostumeType::BACK) {
    PawnModel* model = Model();
    if (!model) return;
    // An other player's hero has no own record, so no uid of ours.
    DataManager* dm = DataManager::inst();
    // The record is looked up only for a nonzero pawn id; a missing manager, id or record all end
    // as uid 0 below.
    std::shared_ptr<cUserPawnData> own = dm && _pawnId != 0 ? dm->GetUserPawnData(_pawnId) : nullptr;
    model->SetupBackCostume(costumeIndex, own ? own->CharUid() : 0);
  }
}

void PlayerPawn::OnTriggerEnter(const engine::Ref<engine::Collider>& other) {
  engine::Collider* collider = other.Get();
  // The portal is recognised by its object's exact name, so renaming that object stops the trigger
  // from working. Heroes without a pawn id or that are not the leader are ignored.
  if (!collider || !_pawnId || collider->gameObject()->name() != "GO_MapPortalCollider" || !IsLeader()) return;
  if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld())
    zone->SetCurTriggerPortalPos(collider->transform()->position());
  // The flag is raised even when there is no current zone to take the position. Where there is
  // one, the position is stored first.
  Arvelin::WorldControl::isTriggerLeader = true;
}

}  // namespace VORN
