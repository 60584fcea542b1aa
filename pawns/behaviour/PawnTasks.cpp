#include "pawns/behaviour/PawnTasks.h"

#include "engine/Time.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/TaskRegistration.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PawnKinds.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"

namespace VORN {

namespace {

void StopOwnTree(CharacterPawn* pawn) {
  if (engine::behavior::BehaviorTree* tree = pawn ? pawn->BehaviorTree() : nullptr) tree->DisableBehavior();
}

}  // namespace

TaskStatus Common_Behavior_IsMatchState::OnUpdate() {
  BasePawn* pawn = PawnAs<BasePawn>(_pawn);
  return pawn && pawn->CurState() == _pawnState ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus Common_Behavior_SetState::OnUpdate() {
  if (CharacterPawn* pawn = _characterPawn.Get()) pawn->SetState(_state);
  return TaskStatus::Failure;
}

TaskStatus Common_Behavior_ConditionSetState::OnUpdate() {
  CharacterPawn* pawn = _characterPawn.Get();
  if (pawn && pawn->CurState() == _conditionState) pawn->SetState(_state);
  return TaskStatus::Failure;
}

TaskStatus Common_Behavior_WaitForSec::OnUpdate() {
  if (_length > _curSec) {
    _curSec += engine::Time::deltaTime();
    return TaskStatus::Running;
  }
  _curSec = 0.0f;
  return TaskStatus::Success;
}

TaskStatus Common_Behavior_RefreshFightTime::OnUpdate() {
  if (CharacterPawn* pawn = _characterPawn.Get()) {
    pawn->SetFightTime(0.0f);
    pawn->SetIsFightMode(true);
  }
  return TaskStatus::Success;
}

TaskStatus Other_Behavior_Dead::OnUpdate() {
  PlayerPawn* pawn = _playerPawn.Get();
  if (!pawn) return TaskStatus::Success;
  const int32_t pawnId = pawn->PawnId();
  StopOwnTree(pawn);
  if (DataManager* dm = DataManager::inst()) dm->SetupNtfyPkt_Disappear(pawnId, nullptr, false);
  return TaskStatus::Success;
}

TaskStatus Pvp_Behavior_IsDead::OnUpdate() {
  return _otherPawnData && _otherPawnData->IsDead() ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus Pvp_Behavior_Dead::OnUpdate() {
  PlayerPawn* pawn = _playerPawn.Get();
  if (!pawn) return TaskStatus::Success;
  const int32_t pawnId = pawn->PawnId();
  StopOwnTree(pawn);
  if (EventManager* bus = EventManager::inst()) bus->OnOtherCharacterDisappearEvent(pawnId, nullptr);
  return TaskStatus::Success;
}

TaskStatus Monster_Behaivor_Dead::OnUpdate() {
  MonsterPawn* pawn = _monsterPawn.Get();
  if (!pawn) return TaskStatus::Success;
  const int32_t pawnId = pawn->PawnId();
  const int64_t tableIndex = pawn->TableIndex();
  engine::Ref<CharacterPawn> held(pawn);
  StopOwnTree(pawn);
  if (EventManager* bus = EventManager::inst()) bus->OnPawnEndDeadAnimEvent(pawnId, tableIndex, held);
  if (DataManager* dm = DataManager::inst()) dm->SetupNtfyPkt_Disappear(pawnId, nullptr, false);
  return TaskStatus::Success;
}

TaskStatus User_Behavior_IsLeader::OnUpdate() {
  return _userPawnData && _userPawnData->IsLeader() ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus User_Behavior_IsFollower::OnUpdate() {
  return _userPawnData && !_userPawnData->IsLeader() ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus User_Behavior_IsLeaderMovable::OnUpdate() {
  return PawnServices::Windows().IsEnableWindowType("UIPanel_RunMain") ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus User_Behavior_IsTreeLock::OnUpdate() {
  PlayerPawn* pawn = _playerPawn.Get();
  return pawn && pawn->IsTreeLock() ? TaskStatus::Success : TaskStatus::Failure;
}

void RegisterPawnBehaviourTasks() {
  using engine::behavior::TaskRegistry;
  TaskRegistry::RegisterVariable<SharePawnControl>("SharePawnControl");
  TaskRegistry::RegisterVariable<ShareBaseData>("ShareBaseData");
#define VORN_PAWN_TASK(Name) TaskRegistry::Register<Name>(#Name);
  VORN_PAWN_TASK(VORN_Behavior_Success)
  VORN_PAWN_TASK(VORN_Behavior_Failure)
  VORN_PAWN_TASK(VORN_Behavior_Running)
  VORN_PAWN_TASK(Common_Behavior_IsMatchState)
  VORN_PAWN_TASK(Common_Behavior_IsAttackable)
  VORN_PAWN_TASK(Common_Behavior_SetState)
  VORN_PAWN_TASK(Common_Behavior_ConditionSetState)
  VORN_PAWN_TASK(Common_Behavior_WaitForSec)
  VORN_PAWN_TASK(Common_Behavior_RefreshFightTime)
  VORN_PAWN_TASK(Other_Behavior_Dead)
  VORN_PAWN_TASK(Pvp_Behavior_IsDead)
  VORN_PAWN_TASK(Pvp_Behavior_Dead)
  VORN_PAWN_TASK(Pvp_Behavior_AttackTargetSearch)
  VORN_PAWN_TASK(Pvp_Behavior_SkillTargetSearch)
  VORN_PAWN_TASK(Pvp_Behavior_IsSkillAvailiableTargetState)
  VORN_PAWN_TASK(Monster_Behaivor_Dead)
  VORN_PAWN_TASK(User_Behavior_IsLeader)
  VORN_PAWN_TASK(User_Behavior_IsFollower)
  VORN_PAWN_TASK(User_Behavior_IsLeaderMovable)
  VORN_PAWN_TASK(User_Behavior_IsTreeLock)
#undef VORN_PAWN_TASK
}

}  // namespace VORN
