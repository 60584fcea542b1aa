#include "pawns/kinds/PawnKinds.h"

#include "pawns/kinds/PawnExpansion.h"
#include "pawns/model/PawnModel.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"

namespace VORN {

void MonsterPawn::Init(engine::AnyArgs args_) {
  CharacterPawn::Init(std::move(args_));
  _monsterPawnExpansion = gameObject()->GetComponent<MonsterPawnExpansion>();
  // The script usually comes with the model's template.
  if (!_monsterPawnExpansion.Get() && Model())
    _monsterPawnExpansion = Model()->gameObject()->GetComponent<MonsterPawnExpansion>();
  if (MonsterPawnExpansion* script = _monsterPawnExpansion.Get()) script->Setup(this);
  // Placed anew on the mesh: the heroes' searches and paths need the monster on it.
  InitAgent();
  _curAnimationType = eCharacterAnimation::NONE;
  _curAnimationNumber = _curAnimationValue = 0;
  if (auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex())) {
    _pawnCode = record->MONSTER_CODE.str();
    _collisionCircle = record->COLLISION_CIRCLE;
  }
  ResetObservableStateMachine();
  SetupBehaviorTree("VORN_BehaviorTree_Monster");
}

}  // namespace VORN
