/*
 * Behaviour-tree steps for other players' heroes, PvP heroes and pets. The hero steps take
 * positions and casts from the pawn and its data record, then turn them into destinations,
 * movement and animations, while the pet steps choose between standing and running by distance
 * tests. The idle steps, and the pet's move step, change the pawn's state themselves and return
 * Failure when they do. Each step copes with a pawn that is gone, and the registration function at
 * the end makes the classes known to the task registry by name.
 */
#include "pawns/behaviour/ReplayTasks.h"

#include <algorithm>
#include <span>

#include "engine/Time.h"
#include "engine/behavior/TaskRegistration.h"
#include "framework/ExtensionsObjects.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PawnExpansion.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "pawns/kinds/PetPawn.h"
#include "state/cOtherPawnData.h"
#include "tables/TableQueries.h"

namespace VORN {

namespace {

constexpr float kOtherArrivalHold = 0.2f;
constexpr float kOtherIdleReach = 0.2f;

// A hero script stages this stance's skills over several states, each
// next one asked for after the last began: none of them is to be asked
// back to rest in between.
bool ScriptStagesSkill(PlayerPawn& pawn) {
  // The cheap name test comes first, so the component lookup runs only while a skill animation is
  // current.
  if (!pawn.GetCurrAnimationName().starts_with("Skill_")) return false;
  PawnModel* model = pawn.Model();
  const auto* script = model ? model->gameObject()->GetComponent<PlayerPawnExpansion>() : nullptr;
  if (!script || !script->IsOverrideAnimatorStateMachineTrigger()) return false;
  const std::span<const int64_t> stances = script->OverrideStanceIndexs();
  return std::find(stances.begin(), stances.end(), pawn.StanceIndex()) != stances.end();
}

// A dead target is let go here so that the idle step does not keep holding it; a living or absent
// one is left alone.
void DropDeadTarget(CharacterPawn* pawn) {
  CharacterPawn* target = pawn->InteractionTarget();
  if (target && target->IsDead()) pawn->SetInteractionTarget(nullptr);
}

}  // namespace

TaskStatus Other_Behavior_Idle::OnUpdate() {
  PlayerPawn* pawn = _playerPawn.Get();
  if (!pawn) return TaskStatus::Success;
  DropDeadTarget(pawn);
  if (_otherPawnData) {
    const engine::Vector3& reported = _otherPawnData->Position();
    const float away = static_cast<float>(Arvelin::Extensions::DistanceToXZ(pawn->CachedTransform()->position(), reported));
    if (away > kOtherIdleReach) {
      // The destination has to be in place before the state changes, since the move state works
      // towards it. Failure tells the tree that the hero did not stay idle.
      pawn->SetDestination(reported, false);
      pawn->SetState(ePawnState::STATE_MOVE);
      return TaskStatus::Failure;
    }
  }
  // The rest animation is requested only when it is not already playing, so the idle rotation time
  // is not set up anew on each update.
  if (!pawn->IsPlayingIdleAnimation() && !ScriptStagesSkill(*pawn)) {
    pawn->PlayAnimation(eCharacterAnimation::NONE, 0, 0, false);
    pawn->SetupRandomIdleRotationTime();
  }
  return TaskStatus::Success;
}

TaskStatus Other_Behavior_IsDestinationArrival::OnUpdate() {
  PlayerPawn* pawn = _playerPawn.Get();
  const bool arrived = pawn && pawn->IsDestinationArrival();
  if (arrived && _delay < kOtherArrivalHold) {
    _delay += engine::Time::deltaTime();
    return TaskStatus::Failure;
  }
  _delay = 0.0f;
  return arrived ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus Other_Behavior_Move::OnUpdate() {
  if (PlayerPawn* pawn = _playerPawn.Get()) {
    pawn->PlayAnimation(eCharacterAnimation::MOVE, 0, 0, false);
    pawn->SetMove(false);
  }
  return TaskStatus::Success;
}

TaskStatus Other_Behavior_PosSync::OnUpdate() {
  PlayerPawn* pawn = _playerPawn.Get();
  if (pawn && _otherPawnData) {
    // The direction is refreshed after the destination is set, so that it is worked out from the
    // new position before the hero moves.
    pawn->SetDestination(_otherPawnData->Position(), false);
    pawn->RefreshMoveDirection();
    pawn->SetMove(true);
  }
  return TaskStatus::Success;
}

// The cast the server reported for this hero, as its turn applied it.
TaskStatus Other_Behavior_Attack::OnUpdate() {
  PlayerPawn* pawn = _playerPawn.Get();
  if (!pawn) return TaskStatus::Success;
  const int64_t skill = pawn->OtherUseSkillIndex();
  // Zero means no cast was reported, which still counts as done so the tree can go on.
  if (skill == 0) return TaskStatus::Success;
  // Only a basic attack passes on its combo count; other skills pass zero.
  if (TableManager::Skill::IsBasicAttack(skill))
    pawn->PlayAnimation(eCharacterAnimation::ATTACK, skill, pawn->OtherSkillComboCount(), false);
  else
    pawn->PlayAnimation(eCharacterAnimation::SKILL, skill, 0, false);
  return TaskStatus::Success;
}

TaskStatus Other_Behavior_PlayDeadAnimation::OnUpdate() {
  if (PlayerPawn* pawn = _playerPawn.Get()) pawn->PlayAnimation(eCharacterAnimation::DEAD, 0, 0, false);
  return TaskStatus::Success;
}

TaskStatus Pvp_Behavior_Move::OnUpdate() {
  if (PlayerPawn* pawn = _playerPawn.Get()) {
    // The last argument is true only on the update that finds the move animation not yet playing.
    pawn->PlayAnimation(eCharacterAnimation::MOVE, 0, 0, !pawn->IsPlayingMoveAnimation());
    pawn->SetMove(false);
    pawn->OnValueChange_Position();
  }
  return TaskStatus::Success;
}

TaskStatus Pvp_Behavior_HasUseSkill::OnUpdate() {
  PlayerPawn* pawn = _playerPawn.Get();
  if (!pawn) return TaskStatus::Failure;
  const int64_t skill = pawn->CastSkillIndex();
  // A skill already being cast answers the question without consulting the record; a basic attack
  // does not count.
  if (skill != 0 && !TableManager::Skill::IsBasicAttack(skill)) return TaskStatus::Success;
  std::shared_ptr<cSkillData> offered;
  // The record offers none, so a PvP hero never starts a skill of its own.
  if (!_otherPawnData || !_otherPawnData->TryGetAvailableSkill(offered) || !offered) return TaskStatus::Failure;
  return TaskStatus::Success;
}

// This test also cleans up: when the target is missing or dead, the attack count, the zone's
// target entry and the pawn's own target are all dropped before it fails, so no stale target
// survives into the next search.
TaskStatus Pvp_Behavior_IsTargetAlive::OnUpdate() {
  PlayerPawn* pawn = _playerPawn.Get();
  if (!pawn) return TaskStatus::Failure;
  CharacterPawn* target = pawn->InteractionTarget();
  if (target && !target->IsDead()) return TaskStatus::Success;
  pawn->InitAttackCount();
  if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld()) zone->RemoveTargetData(pawn->PawnId());
  pawn->SetInteractionTarget(nullptr);
  pawn->PlayAnimation(eCharacterAnimation::NONE, 0, 0, false);
  return TaskStatus::Failure;
}

TaskStatus Pet_Behavior_Idle::OnUpdate() {
  PetPawn* pet = _petPawn.Get();
  if (!pet) return TaskStatus::Success;
  if (!pet->IsDestinationFollowingDistanceArrive()) {
    pet->SetState(ePawnState::STATE_MOVE);
    return TaskStatus::Failure;
  }
  // The reservation is cleared only once an idle animation is seen playing; until then this branch
  // leaves the current animation untouched.
  if (pet->IsReservationIdleMotion()) {
    if (pet->IsPlayingIdleAnimation()) pet->SetIsReservationIdleMotion(false);
    return TaskStatus::Success;
  }
  if (pet->IsPlayingIdleAnimation()) return TaskStatus::Success;
  pet->PlayAnimation(ePetAnimation::NONE);
  pet->SetupRandomIdleRotationTime();
  // The rest pose is asked for first, and the idle motion replaces it only if no rotation time is
  // running after the setup.
  if (!pet->IsRunningIdleRotationTime()) pet->PlayAnimation(ePetAnimation::IDLE);
  return TaskStatus::Success;
}

TaskStatus Pet_Behavior_Move::OnUpdate() {
  PetPawn* pet = _petPawn.Get();
  if (!pet) return TaskStatus::Failure;
  // The far limit is tested before arrival. Failure here leaves the state as it is, whereas
  // arrival switches to idle.
  if (pet->IsDestinationMaxDistanceOver()) {
    pet->ForceMove();
    return TaskStatus::Failure;
  }
  if (pet->IsDestinationMinDistanceArrive()) {
    pet->SetState(ePawnState::STATE_IDLE);
    return TaskStatus::Failure;
  }
  pet->SetMove();
  pet->PlayAnimation(ePetAnimation::RUN);
  return TaskStatus::Success;
}

void RegisterReplayBehaviourTasks() {
  using engine::behavior::TaskRegistry;
// The registry key is the class name exactly as spelled, so renaming a class also changes the name
// under which a tree can find it.
#define VORN_REPLAY_TASK(Name) TaskRegistry::Register<Name>(#Name);
  VORN_REPLAY_TASK(Other_Behavior_Idle)
  VORN_REPLAY_TASK(Other_Behavior_IsDestinationArrival)
  VORN_REPLAY_TASK(Other_Behavior_Move)
  VORN_REPLAY_TASK(Other_Behavior_PosSync)
  VORN_REPLAY_TASK(Other_Behavior_Attack)
  VORN_REPLAY_TASK(Other_Behavior_PlayDeadAnimation)
  VORN_REPLAY_TASK(Pvp_Behavior_Move)
  VORN_REPLAY_TASK(Pvp_Behavior_HasUseSkill)
  VORN_REPLAY_TASK(Pvp_Behavior_IsTargetAlive)
  VORN_REPLAY_TASK(Pet_Behavior_Idle)
  VORN_REPLAY_TASK(Pet_Behavior_Move)
#undef VORN_REPLAY_TASK
}

}  // namespace VORN
