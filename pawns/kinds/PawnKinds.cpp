#include "pawns/kinds/PawnKinds.h"

#include "pawns/kinds/PawnExpansion.h"
#include "pawns/model/PawnModel.h"
#include "state/DataManager.h"

namespace VORN {

void MonsterPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  _monsterPawnExpansion = gameObject()->GetComponent<MonsterPawnExpansion>();
  if (MonsterPawnExpansion* script = _monsterPawnExpansion.Get()) script->Setup(this);
  _curAnimationType = eCharacterAnimation::NONE;
  _curAnimationNumber = _curAnimationValue = 0;
  SetupBehaviorTree("VORN_BehaviorTree_Monster");
}

void NonPlayerPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  SetupBehaviorTree("VORN_BehaviorTree_Npc");
}

}  // namespace VORN
