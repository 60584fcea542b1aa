#include "pawns/kinds/PawnKinds.h"

#include "pawns/model/PawnModel.h"
#include "state/DataManager.h"

namespace VORN {

void MonsterPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  SetupBehaviorTree("VORN_BehaviorTree_Monster");
}

void NonPlayerPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  SetupBehaviorTree("VORN_BehaviorTree_Npc");
}

}  // namespace VORN
