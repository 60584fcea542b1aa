#include "pawns/kinds/PawnKinds.h"

#include "pawns/model/PawnModel.h"
#include "state/DataManager.h"

namespace VORN {

void PlayerPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  SetupBehaviorTree(IsUserPawn() ? "VORN_BehaviorTree_User" : "VORN_BehaviorTree_Other");
}

bool PlayerPawn::IsLeader() const {
  DataManager* dm = DataManager::inst();
  return dm && IsUserPawn() && dm->IsLeaderPawn(PawnId());
}

void PlayerPawn::ClearBackCostume() {
  if (PawnModel* model = Model()) model->ClearBackCostume();
}

void MonsterPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  SetupBehaviorTree("VORN_BehaviorTree_Monster");
}

void NonPlayerPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  SetupBehaviorTree("VORN_BehaviorTree_Npc");
}

}  // namespace VORN
