/*
 * Implements the tick logic of the pawn tasks and registers them for trees to use. A task reads
 * its cached pawn or record, acts or tests, and steers the tree by its status: Running holds the
 * branch, Success goes on, and some actions return Failure on purpose. Pawns may vanish between
 * ticks, so they are fetched anew in each update and null is handled. Death tasks stop the pawn's
 * tree before they ask for its removal.
 */
#include "pawns/behaviour/PawnTasks.h"
#include "pawns/behaviour/UserTasks.h"

#include "pawns/behaviour/GatherTasks.h"
#include "pawns/behaviour/ReplayTasks.h"

#include "engine/Time.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/behavior/TaskRegistration.h"
#include "pawns/core/IMezState.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/kinds/PawnKinds.h"
#include "shell/EventManager.h"
#include "tables/TableQueries.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"

namespace VORN {

namespace {

// Does nothing for a null pawn or one without a tree.
void StopOwnTree(CharacterPawn* pawn) {
  if (engine::behavior::BehaviorTree* tree = pawn ? pawn->BehaviorTree() : nullptr) tree->DisableBehavior();
}

}  // namespace

// Reads the shared variable directly instead of a cached pawn, so it follows whatever pawn the
// variable holds now. Without a pawn it fails, even when _pawnState is NONE.
TaskStatus Common_Behavior_IsMatchState::OnUpdate() {
  BasePawn* pawn = PawnAs<BasePawn>(_pawn);
  return pawn && pawn->CurState() == _pawnState ? TaskStatus::Success : TaskStatus::Failure;
}

// This must name everything OnUpdate depends on. A test added there that reads another object has
// to be added here too.
bool Common_Behavior_IsMatchState::NameReads(engine::behavior::ReadSet& reads) const {
  return reads.Add(PawnAs<BasePawn>(_pawn));
}

TaskStatus Common_Behavior_SetState::OnUpdate() {
  if (CharacterPawn* pawn = _characterPawn.Get()) pawn->SetState(_state);
  // Failure is returned without a pawn too, so the outcome never tells whether the state was set.
  return TaskStatus::Failure;
}

// Changes the state only from _conditionState, and fails whether or not it did.
TaskStatus Common_Behavior_ConditionSetState::OnUpdate() {
  CharacterPawn* pawn = _characterPawn.Get();
  if (pawn && pawn->CurState() == _conditionState) pawn->SetState(_state);
  return TaskStatus::Failure;
}

// The time is tested before the frame is added, so the wait ends on the tick after the length is
// reached. With a length of 1.0 and frames of 0.4 s, three ticks run and the fourth succeeds at
// 1.2. A length of zero or less succeeds at once.
TaskStatus Common_Behavior_WaitForSec::OnUpdate() {
  if (_length > _curSec) {
    _curSec += engine::Time::deltaTime();
    return TaskStatus::Running;
  }
  _curSec = 0.0f;
  return TaskStatus::Success;
}

// Restarts the fight timer from zero and keeps fight mode on. A missing pawn still gives success,
// so the branch goes on.
TaskStatus Common_Behavior_RefreshFightTime::OnUpdate() {
  if (CharacterPawn* pawn = _characterPawn.Get()) {
    pawn->SetFightTime(0.0f);
    pawn->SetIsFightMode(true);
  }
  return TaskStatus::Success;
}

TaskStatus Common_Behavior_IsDestinationArrival::OnUpdate() {
  CharacterPawn* pawn = _characterPawn.Get();
  const bool arrived = pawn && pawn->IsDestinationArrival();
  // Without a delay the answer is immediate and the counter is not used.
  if (_resultReturnDelaySec == 0.0f) return arrived ? TaskStatus::Success : TaskStatus::Failure;
  // Leaving the destination discards the time gathered, so the delay has to be one unbroken stay.
  if (!arrived) {
    _curSec = 0.0f;
    return TaskStatus::Failure;
  }
  // With a delay of 0.5 and frames of 0.2 s, three arrived ticks fail while the counter climbs to
  // 0.6, and the fourth succeeds. The reset makes the next success wait the full delay again.
  if (_curSec >= _resultReturnDelaySec) {
    _curSec = 0.0f;
    return TaskStatus::Success;
  }
  _curSec += engine::Time::deltaTime();
  return TaskStatus::Failure;
}

// Succeeds when playing differs from _isNot. A missing pawn counts as not playing, so it fails the
// plain test and passes the inverted one.
#define VORN_ANIMATION_TEST(Name, Query)                                        \
  TaskStatus Name::OnUpdate() {                                                 \
    CharacterPawn* pawn = _characterPawn.Get();                                 \
    const bool playing = pawn && pawn->Query();                                 \
    return playing == _isNot ? TaskStatus::Failure : TaskStatus::Success;       \
  }
VORN_ANIMATION_TEST(Common_Behavior_IsPlayingAttackAnimation, IsPlayingAttackAnimation)
VORN_ANIMATION_TEST(Common_Behavior_IsPlayingBattleAnimation, IsPlayingBattleAnimation)
VORN_ANIMATION_TEST(Common_Behavior_IsKnockdownAttackAnimation, IsPlayingKnockdownAnimation)
VORN_ANIMATION_TEST(Common_Behavior_IsPlayingStunAnimation, IsPlayingStunAnimation)
#undef VORN_ANIMATION_TEST

#define VORN_ANIMATION_WAIT(Name, Query)                                        \
  TaskStatus Name::OnUpdate() {                                                 \
    CharacterPawn* pawn = _characterPawn.Get();                                 \
    return pawn && pawn->Query() ? TaskStatus::Running : TaskStatus::Success;   \
  }
VORN_ANIMATION_WAIT(Common_Behavior_WaitForAttckAnimation, IsPlayingAttackAnimation)
VORN_ANIMATION_WAIT(Common_Behavior_WaitForBattleAnimation, IsPlayingBattleAnimation)
VORN_ANIMATION_WAIT(Common_Behavior_WaitForKnockdownAnimation, IsPlayingKnockdownAnimation)
VORN_ANIMATION_WAIT(Common_Behavior_WaitForStunAnimation, IsPlayingStunAnimation)
#undef VORN_ANIMATION_WAIT

TaskStatus Common_Behavior_IdleRunning::OnUpdate() {
  CharacterPawn* pawn = _characterPawn.Get();
  // The idle animation is not requested while the pawn's idle rotation time is running.
  if (pawn && !pawn->IsRunningIdleRotationTime()) pawn->PlayAnimation(eCharacterAnimation::IDLE);
  return TaskStatus::Success;
}

TaskStatus Common_Behavior_RefreshMoveDirection::OnUpdate() {
  if (CharacterPawn* pawn = _characterPawn.Get()) pawn->RefreshMoveDirection();
  return TaskStatus::Success;
}

TaskStatus Common_Behavior_StopAnimation::OnUpdate() {
  if (CharacterPawn* pawn = _characterPawn.Get()) pawn->StopAnimation();
  return TaskStatus::Success;
}

// Tries to start the first mez state only. One that refuses is removed, and the result then
// depends on what is left: Failure while others wait, so that a later tick can try the next, and
// Success when none remain.
TaskStatus Common_Behavior_OnStartMez::OnUpdate() {
  CharacterPawn* pawn = _characterPawn.Get();
  std::shared_ptr<IMezState> mez;
  if (!pawn || !pawn->TryGetFirstMezState(mez) || !mez) return TaskStatus::Failure;
  if (mez->TryOnStart()) return TaskStatus::Success;
  pawn->RemoveFirstMezState();
  return pawn->HasMezState() ? TaskStatus::Failure : TaskStatus::Success;
}

// Drives the first mez state until TryOnUpdate reports its end, then removes it. With two queued,
// the end of the first gives Failure because the second has yet to be started, and the end of the
// second resets the animation and gives Success.
TaskStatus Common_Behavior_OnUpdateMez::OnUpdate() {
  CharacterPawn* pawn = _characterPawn.Get();
  if (!pawn) return TaskStatus::Success;
  std::shared_ptr<IMezState> mez;
  // An empty queue counts as finished, and the animation is reset here as well.
  if (!pawn->TryGetFirstMezState(mez) || !mez) {
    pawn->PlayAnimation(eCharacterAnimation::NONE);
    return TaskStatus::Success;
  }
  if (!mez->TryOnUpdate()) return TaskStatus::Running;
  pawn->RemoveFirstMezState();
  if (pawn->HasMezState()) return TaskStatus::Failure;
  pawn->PlayAnimation(eCharacterAnimation::NONE);
  return TaskStatus::Success;
}

void Common_Behavior_WaitForDeadAnimation::OnStart() {
  _curSec = 0.0f;
  CharacterPawn* pawn = _characterPawn.Get();
  // The length is fixed once per start. An animation of 2.5 s gives a wait of 3.5 s, and a missing
  // pawn still waits 1 s.
  _deadAnimLength = (pawn ? pawn->GetDeadAnimationLength() : 0.0f) + 1.0f;
}

TaskStatus Common_Behavior_WaitForDeadAnimation::OnUpdate() {
  CharacterPawn* pawn = _characterPawn.Get();
  if (_deadAnimLength > _curSec) {
    // Set again on each waiting tick, and cleared on the tick that finds the time used up.
    if (pawn) pawn->SetIsDying(true);
    _curSec += engine::Time::deltaTime();
    return TaskStatus::Running;
  }
  if (pawn) pawn->SetIsDying(false);
  _curSec = 0.0f;
  return TaskStatus::Success;
}

TaskStatus Other_Behavior_Dead::OnUpdate() {
  PlayerPawn* pawn = _playerPawn.Get();
  if (!pawn) return TaskStatus::Success;
  // The id is copied first, so nothing after the tree is stopped has to read the pawn.
  const int32_t pawnId = pawn->PawnId();
  StopOwnTree(pawn);
  if (DataManager* dm = DataManager::inst()) dm->SetupNtfyPkt_Disappear(pawnId, nullptr, false);
  return TaskStatus::Success;
}

// Asks the record, not the pawn, so it still answers when the pawn is gone. No record means not
// dead.
TaskStatus Pvp_Behavior_IsDead::OnUpdate() {
  return _otherPawnData && _otherPawnData->IsDead() ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus Pvp_Behavior_Dead::OnUpdate() {
  PlayerPawn* pawn = _playerPawn.Get();
  if (!pawn) return TaskStatus::Success;
  const int32_t pawnId = pawn->PawnId();
  StopOwnTree(pawn);
  // The departure is announced as an event here, where Other_Behavior_Dead goes through
  // DataManager.
  if (EventManager* bus = EventManager::inst()) bus->OnOtherCharacterDisappearEvent(pawnId, nullptr);
  return TaskStatus::Success;
}

TaskStatus Monster_Behaivor_Dead::OnUpdate() {
  MonsterPawn* pawn = CachedMonster();
  if (!pawn) return TaskStatus::Success;
  const int32_t pawnId = pawn->PawnId();
  const int64_t tableIndex = pawn->TableIndex();
  // The reference, unlike a raw pointer, reads as null if the pawn is destroyed while the event is
  // being handled.
  engine::Ref<CharacterPawn> held(pawn);
  StopOwnTree(pawn);
  // Listeners hear of the animation's end before the disappearance is processed, while the monster
  // has not yet been taken away by it.
  if (EventManager* bus = EventManager::inst()) bus->OnPawnEndDeadAnimEvent(pawnId, tableIndex, held);
  if (DataManager* dm = DataManager::inst()) dm->SetupNtfyPkt_Disappear(pawnId, nullptr, false);
  return TaskStatus::Success;
}

TaskStatus User_Behavior_IsLeader::OnUpdate() {
  return _userPawnData && _userPawnData->IsLeader() ? TaskStatus::Success : TaskStatus::Failure;
}

// Not the plain opposite of User_Behavior_IsLeader: without a user record both fail.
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

TaskStatus Monster_Behavior_Idle::OnUpdate() {
  if (MonsterPawn* pawn = CachedMonster()) pawn->PlayAnimation(eCharacterAnimation::IDLE, 0, 0);
  return TaskStatus::Success;
}

TaskStatus Monster_Behavior_Attack::OnUpdate() {
  if (MonsterPawn* pawn = CachedMonster()) {
    // The skill being cast decides the animation: a basic attack plays ATTACK, any other skill
    // plays SKILL.
    const bool basic = TableManager::Skill::IsBasicAttack(pawn->CastSkillIndex());
    pawn->PlayAnimation(basic ? eCharacterAnimation::ATTACK : eCharacterAnimation::SKILL, 0, 0);
  }
  return TaskStatus::Success;
}

TaskStatus Monster_Behavior_PlayAnimation::OnUpdate() {
  if (MonsterPawn* pawn = CachedMonster()) pawn->PlayAnimation(_animationType, 0, 0);
  return TaskStatus::Success;
}

TaskStatus Monster_Behavior_IsNotOverrideAttack::OnUpdate() {
  // From here on only the script's life matters. While it lives the normal attack stays blocked,
  // and once it is gone the test succeeds again.
  if (_overrideSeen) return _monsterPawnExpansion.IsAlive() ? TaskStatus::Failure : TaskStatus::Success;
  MonsterPawnExpansion* script = _monsterPawnExpansion.Get();
  _overrideSeen = script && script->IsOverrideOnAttack();
  return _overrideSeen ? TaskStatus::Failure : TaskStatus::Success;
}

// Returns false until the override has been seen, since before that the result also rests on the
// script's flag, which is not named here.
bool Monster_Behavior_IsNotOverrideAttack::NameReads(engine::behavior::ReadSet& reads) const {
  return _overrideSeen && reads.Add(_monsterPawnExpansion.Get());
}

// A monster without a script passes, and so takes the normal death.
TaskStatus Monster_Behavior_IsNotOverrideDead::OnUpdate() {
  MonsterPawnExpansion* script = _monsterPawnExpansion.Get();
  return script && script->IsOverrideDie() ? TaskStatus::Failure : TaskStatus::Success;
}

TaskStatus Monster_Behavior_OverrideDead::OnUpdate() {
  MonsterPawnExpansion* script = _monsterPawnExpansion.Get();
  MonsterPawn* pawn = CachedMonster();
  if (script && pawn) {
    // The tree stops before the script takes over, so its tasks do not go on steering the monster
    // during the scripted death.
    StopOwnTree(pawn);
    script->Die();
  }
  // Fails even after a scripted death, so a sequence holding this task does not go on to its next
  // step.
  return TaskStatus::Failure;
}

TaskStatus Monster_Behavior_PlayDeadAnimation::OnUpdate() {
  MonsterPawn* pawn = CachedMonster();
  // When the death clip is already playing, the task returns before the event, so neither the
  // announcement nor the animation is repeated.
  if (!pawn || pawn->GetCurrAnimationName() == "Die_01_01") return TaskStatus::Success;
  if (EventManager* bus = EventManager::inst()) bus->OnPawnStartDeadAnimEvent(engine::Ref<CharacterPawn>(pawn));
  pawn->PlayAnimation(eCharacterAnimation::DEAD, 0, 0);
  pawn->ShowObtainFx(false);
  return TaskStatus::Success;
}

TaskStatus Monster_Behavior_Move::OnUpdate() {
  MonsterPawn* pawn = CachedMonster();
  if (!pawn) return TaskStatus::Success;
  pawn->ClearInteractionTargets();
  pawn->PlayAnimation(eCharacterAnimation::MOVE, 0, 0);
  // Tested after the request above, so the monster is moved only if the move animation is really
  // playing and does not slide along in another one.
  if (pawn->IsPlayingMoveAnimation()) pawn->SetMove(false);
  return TaskStatus::Success;
}

TaskStatus Monster_Behavior_PosSync::OnUpdate() {
  if (CharacterPawn* pawn = _characterPawn.Get()) {
    // The direction is refreshed before the step, so that the move uses the current one. Unlike
    // Monster_Behavior_Move, no animation is requested or tested.
    pawn->RefreshMoveDirection();
    pawn->SetMove(true);
  }
  return TaskStatus::Success;
}

// Registers the two variable kinds, the tasks listed below, and then the user, replay and gather
// tasks through their own functions. A new task class has to be listed in one of these places
// before a tree can create it by name.
void RegisterPawnBehaviourTasks() {
  using engine::behavior::TaskRegistry;
  TaskRegistry::RegisterVariable<SharePawnControl>("SharePawnControl");
  TaskRegistry::RegisterVariable<ShareBaseData>("ShareBaseData");
// The class name itself becomes the registered key, so renaming a class also changes the name that
// trees must use.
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
  VORN_PAWN_TASK(Common_Behavior_IsDestinationArrival)
  VORN_PAWN_TASK(Common_Behavior_IsPlayingAttackAnimation)
  VORN_PAWN_TASK(Common_Behavior_IsPlayingBattleAnimation)
  VORN_PAWN_TASK(Common_Behavior_IsKnockdownAttackAnimation)
  VORN_PAWN_TASK(Common_Behavior_IsPlayingStunAnimation)
  VORN_PAWN_TASK(Common_Behavior_WaitForAttckAnimation)
  VORN_PAWN_TASK(Common_Behavior_WaitForBattleAnimation)
  VORN_PAWN_TASK(Common_Behavior_WaitForKnockdownAnimation)
  VORN_PAWN_TASK(Common_Behavior_WaitForStunAnimation)
  VORN_PAWN_TASK(Common_Behavior_IdleRunning)
  VORN_PAWN_TASK(Common_Behavior_RefreshMoveDirection)
  VORN_PAWN_TASK(Common_Behavior_StopAnimation)
  VORN_PAWN_TASK(Common_Behavior_OnStartMez)
  VORN_PAWN_TASK(Common_Behavior_OnUpdateMez)
  VORN_PAWN_TASK(Common_Behavior_WaitForDeadAnimation)
  VORN_PAWN_TASK(Other_Behavior_Dead)
  VORN_PAWN_TASK(Pvp_Behavior_IsDead)
  VORN_PAWN_TASK(Pvp_Behavior_Dead)
  VORN_PAWN_TASK(Pvp_Behavior_AttackTargetSearch)
  VORN_PAWN_TASK(Pvp_Behavior_SkillTargetSearch)
  VORN_PAWN_TASK(Pvp_Behavior_IsSkillAvailiableTargetState)
  VORN_PAWN_TASK(Monster_Behaivor_Dead)
  VORN_PAWN_TASK(Monster_Behavior_Idle)
  VORN_PAWN_TASK(Monster_Behavior_Attack)
  VORN_PAWN_TASK(Monster_Behavior_PlayAnimation)
  VORN_PAWN_TASK(Monster_Behavior_IsNotOverrideAttack)
  VORN_PAWN_TASK(Monster_Behavior_IsNotOverrideDead)
  VORN_PAWN_TASK(Monster_Behavior_OverrideDead)
  VORN_PAWN_TASK(Monster_Behavior_PlayDeadAnimation)
  VORN_PAWN_TASK(Monster_Behavior_Move)
  VORN_PAWN_TASK(Monster_Behavior_PosSync)
  VORN_PAWN_TASK(User_Behavior_IsLeader)
  VORN_PAWN_TASK(User_Behavior_IsFollower)
  VORN_PAWN_TASK(User_Behavior_IsLeaderMovable)
  VORN_PAWN_TASK(User_Behavior_IsTreeLock)
#undef VORN_PAWN_TASK
  RegisterUserBehaviourTasks();
  RegisterReplayBehaviourTasks();
  RegisterGatherBehaviourTasks();
}

}  // namespace VORN
