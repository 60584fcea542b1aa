// The interaction target of a character pawn: the line to a new target, the
// own leader's target announcement and the summon's target request.
#include <string>

#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/model/PawnModel.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"

namespace VORN {

CharacterPawn* CharacterPawn::InteractionTarget() const {
  CharacterPawn* target = _interactionTarget.Get();
  return target && _interactionTargetId != 0 && target->PawnId() == _interactionTargetId ? target : nullptr;
}

void CharacterPawn::ClearInteractionTargets() {
  _interactionTargetId = 0;
  _interactionTarget.Reset();
  _interactionGadget.Reset();
}

void CharacterPawn::SetInteractionGadget(GadgetPawn* value) {
  _interactionTargetId = 0;
  _interactionTarget.Reset();
  _interactionGadget = value;
  if (!_isUserPawn) return;
  DataManager* dm = DataManager::inst();
  if (dm && dm->IsLeaderPawn(_pawnId)) {
    if (EventManager* bus = EventManager::inst()) bus->OnBattleRefreshLeaderTarget(engine::Ref<CharacterPawn>());
  }
}

void CharacterPawn::SetInteractionTarget(CharacterPawn* value) {
  CharacterPawn* current = InteractionTarget();
  if (value && (!current || value->PawnId() != current->PawnId())) {
    PawnModel* mine = Model();
    PawnModel* theirs = value->Model();
    const ePawnType kind = PawnType();
    const bool red = kind == ePawnType::MONSTER || kind == ePawnType::MONSTER_OBJECT;
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    if (zone && mine && theirs && (_isUserPawn || red)) {
      zone->ShowTargetIndicator(_isUserPawn ? eTeamTags::BlueTeam : eTeamTags::RedTeam, mine->TmHead(),
                                theirs->TmHead());
    }
  }
  _interactionTarget = value;
  _interactionTargetId = value ? value->PawnId() : 0;
  if (value) _interactionGadget.Reset();
  if (!_isUserPawn) return;
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (dm->IsLeaderPawn(_pawnId)) {
    if (EventManager* bus = EventManager::inst()) bus->OnBattleRefreshLeaderTarget(engine::Ref<CharacterPawn>(value));
  }
  if (dm->HasUserSummon(_pawnId)) SendPkt_CastTargetForSummon(_interactionTargetId);
}

void CharacterPawn::SendPkt_CastTargetForSummon(int32_t pawnId) {
  if (pawnId == _preSendTargetForSummonPawnId) return;
  _preSendTargetForSummonPawnId = pawnId;
  NetworkManager::inst().SendCastTargetForSummon(_pawnId, pawnId, nullptr);
  MyDebug::LogNet([&] {
    return "SendPkt_CastTargetForSummon ==> castPawnId: " + std::to_string(_pawnId) +
           " | targetPawnId_: " + std::to_string(pawnId);
  });
}

}  // namespace VORN
