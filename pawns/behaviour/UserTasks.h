#pragma once
// The own party's tasks: the idle decision, auto hunting and its holding
// modes, the target searches and range tests, the followers' limits and
// moves, the turn to the target, the casts, and death.
#include <boost/describe/class.hpp>

#include "pawns/behaviour/PawnTasks.h"

namespace VORN {

#define VORN_USER_TASK(Name, Base)                         \
  class Name final : public Base {                       \
   public:                                               \
    TaskStatus OnUpdate() override;                      \
    BOOST_DESCRIBE_CLASS(Name, (Base), (), (), ())       \
  };
VORN_USER_TASK(User_Behavior_Idle, User_Action)
VORN_USER_TASK(User_Behavior_CheckAutoHunting, User_Action)
VORN_USER_TASK(User_Behavior_SearchHuntRange, User_Conditional)
VORN_USER_TASK(User_Behavior_HoldingAutoHunt, User_Action)
VORN_USER_TASK(User_Behavior_AttackTargetSearch, User_Action)
VORN_USER_TASK(User_Behavior_SkillTargetSearch, User_Action)
VORN_USER_TASK(User_Behavior_IsTargetAlive, User_Conditional)
VORN_USER_TASK(User_Behavior_IsAttackableDistance, User_Conditional)
VORN_USER_TASK(User_Behaivor_IsSkillAvailiableDistance, User_Conditional)
VORN_USER_TASK(User_Behavior_IsFollowerDistanceLimitInner, User_Conditional)
VORN_USER_TASK(User_Behavior_IsFollowerDistanceLimitOver, User_Conditional)
VORN_USER_TASK(User_Behavior_IsPartyLeaderDistanceLimitOver, User_Conditional)
VORN_USER_TASK(User_Behavior_IsFollowerGather, User_Conditional)
VORN_USER_TASK(User_Behavior_IsInputMoving, User_Conditional)
VORN_USER_TASK(User_Behavior_Move, User_Action)
VORN_USER_TASK(User_Behavior_RefreshFormation, User_Action)
VORN_USER_TASK(User_Behavior_SetDestinationToFormation, User_Action)
VORN_USER_TASK(User_Behavior_SetDestinationToPartyLeader, User_Action)
VORN_USER_TASK(User_Behavior_ApplyBasicAttackSkillIndex, User_Action)
VORN_USER_TASK(User_Behavior_HasReservationSkill, User_Conditional)
VORN_USER_TASK(User_Behavior_CheckAttackable, User_Action)
VORN_USER_TASK(User_Behavior_IsNextAttackPossible, User_Conditional)
VORN_USER_TASK(User_Behavior_Attack, User_Action)
VORN_USER_TASK(User_Behaivor_Skill, User_Action)
VORN_USER_TASK(User_Behavior_RemoveUseSkillData, User_Action)
VORN_USER_TASK(User_Behavior_IsStanceChanging, User_Conditional)
VORN_USER_TASK(User_Behavior_WaitForStanceChange, User_Action)
VORN_USER_TASK(User_Behavior_PlayDeadAnimation, User_Action)
VORN_USER_TASK(User_Behavior_Dead, User_Action)
VORN_USER_TASK(User_Behavior_SetChangeReservationStance, User_Action)
VORN_USER_TASK(User_Behavior_CheckPlayReviveAnimation, User_Action)
#undef VORN_USER_TASK

class User_Behavior_IsSkillAvailiableTargetState final : public User_Conditional {
 public:
  TaskStatus OnUpdate() override;
  // Drops the targets; without auto hunting the hero also stands.
  static void ClearInteractionTarget(PlayerPawn* pawn);
  BOOST_DESCRIBE_CLASS(User_Behavior_IsSkillAvailiableTargetState, (User_Conditional), (), (), ())
};

class User_Behavior_PlayAnimation final : public User_Action {
 public:
  TaskStatus OnUpdate() override;
  eCharacterAnimation _animationType = eCharacterAnimation::NONE;
  BOOST_DESCRIBE_CLASS(User_Behavior_PlayAnimation, (User_Action), (_animationType), (), ())
};

// Turns to the target in 0.05 s of frame time (no wrap-around in the test).
class User_Behavior_LookAtTarget final : public User_Action {
 public:
  void OnStart() override;
  TaskStatus OnUpdate() override;
  bool _isRotationWaiting = false;
  float _initRotation = 0.0f;
  float _destRotation = 0.0f;
  float _lerpValue = 0.0f;
  BOOST_DESCRIBE_CLASS(User_Behavior_LookAtTarget, (User_Action), (), (), ())
};

// Registers the own party's tasks (part of RegisterPawnBehaviourTasks).
void RegisterUserBehaviourTasks();

}  // namespace VORN
