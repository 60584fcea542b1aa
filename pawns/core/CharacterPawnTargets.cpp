// The interaction target of a character pawn: the line to a new target, the
// own leader's target announcement and the summon's target request.
#include <string>

#include "engine/GameObject.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/model/PawnMarks.h"
#include "pawns/model/PawnModel.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"

namespace VORN {

// The reference alone is not enough: the stored id must be nonzero and still match the id the pawn
// object carries now. With 7 stored and the object now answering 12, the result is null, so a
// reused object never passes for the old target.
CharacterPawn* CharacterPawn::InteractionTarget() const {
  CharacterPawn* target = _interactionTarget.Get();
  return target && _interactionTargetPawnId != 0 && target->PawnId() == _interactionTargetPawnId ? target : nullptr;
}

void CharacterPawn::ClearInteractionTargets() {
  _interactionTargetPawnId = 0;
  _interactionTarget.Reset();
  _interactionGadget.Reset();
}

// A gadget and a pawn target exclude each other, so the pawn target is dropped first. The leader's
// listeners then get an empty reference, because a gadget is no CharacterPawn they could show.
void CharacterPawn::SetInteractionGadget(GadgetPawn* value) {
  _interactionTargetPawnId = 0;
  _interactionTarget.Reset();
  _interactionGadget = value;
  if (!_isUserPawn) return;
  DataManager* dm = DataManager::inst();
  if (dm && dm->IsLeaderPawn(_pawnId)) {
    if (EventManager* bus = EventManager::inst()) bus->OnBattleRefreshLeaderTarget(engine::Ref<CharacterPawn>());
  }
}

void CharacterPawn::SetInteractionTarget(CharacterPawn* value) {
  // Read before the fields below are overwritten, since the line is drawn only when the target's
  // id changes. Setting pawn 7 again while 7 is current draws nothing, yet the assignments and the
  // leader's announcement still run.
  CharacterPawn* current = InteractionTarget();
  if (value && (!current || value->PawnId() != current->PawnId())) {
    PawnModel* mine = Model();
    PawnModel* theirs = value->Model();
    const ePawnType kind = PawnType();
    // Only monsters and monster objects draw the red line; any other pawn that is not the user's
    // draws none.
    const bool red = kind == ePawnType::MONSTER || kind == ePawnType::MONSTER_OBJECT;
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    if (zone && mine && theirs && (_isUserPawn || red)) {
      zone->ShowTargetIndicator(_isUserPawn ? eTeamTags::BlueTeam : eTeamTags::RedTeam, mine->TmHead(),
                                theirs->TmHead());
    }
  }
  _interactionGadget.Reset();
  _interactionTarget = value;
  // Null stores 0, which also reaches the summon's request below as "no target".
  _interactionTargetPawnId = value ? value->PawnId() : 0;
  if (!_isUserPawn) return;
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (dm->IsLeaderPawn(_pawnId)) {
    if (EventManager* bus = EventManager::inst()) bus->OnBattleRefreshLeaderTarget(engine::Ref<CharacterPawn>(value));
  }
  if (dm->HasUserSummon(_pawnId)) SendPkt_CastTargetForSummon(_interactionTargetPawnId);
}

void CharacterPawn::SendPkt_CastTargetForSummon(int32_t pawnId) {
  // Repeats are dropped against the last id sent: targets 7, 7, 0 in a row send 7 and then 0.
  if (pawnId == _preSendTargetForSummonPawnId) return;
  _preSendTargetForSummonPawnId = pawnId;
  NetworkManager::inst().SendCastTargetForSummon(_pawnId, pawnId, nullptr);
  MyDebug::LogNet([&] {
    return "SendPkt_CastTargetForSummon ==> castPawnId: " + std::to_string(_pawnId) +
           " | targetPawnId_: " + std::to_string(pawnId);
  });
}

void CharacterPawn::UpdatePartyLeaderTarget(int32_t pawnId) {
  // Zero is tested on its own, so that a pawn whose own id is 0 does not take "no target" for
  // itself.
  if (pawnId == 0 || pawnId != _pawnId) {
    HidePartyLeaderTargetMark();
    return;
  }
  if (PawnPartyLeaderTarget* mark = _partyLeaderTargetMark.Get())
    mark->Show();
  else
    CreatePartyLeaderTargetMark();
}

void CharacterPawn::HidePartyLeaderTargetMark() {
  if (PawnPartyLeaderTarget* mark = _partyLeaderTargetMark.Get()) mark->Hide();
}

void CharacterPawn::CreatePartyLeaderTargetMark() {
  // Once per pawn object, even when the asset never arrives.
  if (isPartyLeaderTargetMarkCreate) return;
  // Set before the load starts, so a second call during loading cannot create a second mark.
  isPartyLeaderTargetMarkCreate = true;
  // The load can finish after this pawn is gone, so the callback holds a reference it can test
  // instead of a bare this.
  engine::Ref<CharacterPawn> self(this);
  StartRoutine(Arvelin::BaseAssetManager::CreateAssetAsync<PawnPartyLeaderTarget>(
      "PAWN_PartyLeaderTarget",
      [self](PawnPartyLeaderTarget* mark) {
        if (!mark) return;
        CharacterPawn* p = self.Get();
        if (!p) {
          // Without a pawn nothing would keep the loaded mark, so its whole game object is
          // destroyed.
          engine::Object::Destroy(mark->gameObject());
          return;
        }
        p->_partyLeaderTargetMark = mark;
        PawnModel* model = p->Model();
        // The mark follows the head node, or the pawn's own transform when there is no model or
        // head.
        mark->SetPosition(model && model->TmHead() ? model->TmHead() : p->CachedTransform());
      },
      Find("ETC"), false, false));
}

}  // namespace VORN
