#pragma once
// The pawn behaviour tasks that trees are built of: fixed results, state
// tests and changes, timers, and the death and leave tasks of other players'
// heroes, PvP and monsters. Fields described here are the ones a tree asset
// sets; the others are the tasks' own counters.
#include <boost/describe/class.hpp>

#include "engine/behavior/Task.h"
#include "pawns/behaviour/PawnTaskBases.h"
#include "pawns/core/CharacterPawn.h"

namespace VORN {

using engine::behavior::TaskStatus;

class VORN_Behavior_Success final : public engine::behavior::Action {
 public:
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
};
class VORN_Behavior_Failure final : public engine::behavior::Action {
 public:
  TaskStatus OnUpdate() override { return TaskStatus::Failure; }
};
class VORN_Behavior_Running final : public engine::behavior::Action {
 public:
  TaskStatus OnUpdate() override { return TaskStatus::Running; }
};

// Whether the "_pawn" pawn is in _pawnState.
class Common_Behavior_IsMatchState final : public Common_Conditional {
 public:
  TaskStatus OnUpdate() override;
  // The pawn alone: its state, its id and its end each raise its mark.
  bool NameReads(engine::behavior::ReadSet& reads) const override;
  ePawnState _pawnState = ePawnState::NONE;
  BOOST_DESCRIBE_CLASS(Common_Behavior_IsMatchState, (Common_Conditional), (_pawnState), (), ())
};

class Common_Behavior_IsAttackable final : public Common_Conditional {
 public:
  TaskStatus OnUpdate() override { return TaskStatus::Success; }
  BOOST_DESCRIBE_CLASS(Common_Behavior_IsAttackable, (Common_Conditional), (), (), ())
};

// Switches the state and fails, so that the tree leaves the branch.
class Common_Behavior_SetState final : public Character_Action {
 public:
  TaskStatus OnUpdate() override;
  ePawnState _state = ePawnState::NONE;
  BOOST_DESCRIBE_CLASS(Common_Behavior_SetState, (Character_Action), (_state), (), ())
};

class Common_Behavior_ConditionSetState final : public Character_Action {
 public:
  TaskStatus OnUpdate() override;
  ePawnState _conditionState = ePawnState::NONE;
  ePawnState _state = ePawnState::NONE;
  BOOST_DESCRIBE_CLASS(Common_Behavior_ConditionSetState, (Character_Action), (_conditionState, _state), (), ())
};

// Running for _length seconds of frame time, then success.
class Common_Behavior_WaitForSec final : public Common_Action {
 public:
  void OnStart() override { _curSec = 0.0f; }
  TaskStatus OnUpdate() override;
  float _length = 0.0f;
  float _curSec = 0.0f;
  BOOST_DESCRIBE_CLASS(Common_Behavior_WaitForSec, (Common_Action), (_length), (), ())
};

class Common_Behavior_RefreshFightTime final : public Character_Action {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(Common_Behavior_RefreshFightTime, (Character_Action), (), (), ())
};

// Arrived at the destination, held _resultReturnDelaySec seconds first.
class Common_Behavior_IsDestinationArrival final : public Character_Conditional {
 public:
  TaskStatus OnUpdate() override;
  float _resultReturnDelaySec = 0.0f;
  float _curSec = 0.0f;
  BOOST_DESCRIBE_CLASS(Common_Behavior_IsDestinationArrival, (Character_Conditional), (_resultReturnDelaySec), (),
                       ())
};

// The animation tests (inverted by _isNot) and the waits on them.
#define VORN_ANIMATION_TEST_TASK(Name)                                            \
  class Name final : public Character_Conditional {                             \
   public:                                                                      \
    TaskStatus OnUpdate() override;                                             \
    bool _isNot = false;                                                        \
    BOOST_DESCRIBE_CLASS(Name, (Character_Conditional), (_isNot), (), ())       \
  };
VORN_ANIMATION_TEST_TASK(Common_Behavior_IsPlayingAttackAnimation)
VORN_ANIMATION_TEST_TASK(Common_Behavior_IsPlayingBattleAnimation)
VORN_ANIMATION_TEST_TASK(Common_Behavior_IsKnockdownAttackAnimation)
VORN_ANIMATION_TEST_TASK(Common_Behavior_IsPlayingStunAnimation)
#undef VORN_ANIMATION_TEST_TASK

#define VORN_ANIMATION_WAIT_TASK(Name)                                  \
  class Name final : public Character_Action {                        \
   public:                                                            \
    TaskStatus OnUpdate() override;                                   \
    BOOST_DESCRIBE_CLASS(Name, (Character_Action), (), (), ())        \
  };
VORN_ANIMATION_WAIT_TASK(Common_Behavior_WaitForAttckAnimation)
VORN_ANIMATION_WAIT_TASK(Common_Behavior_WaitForBattleAnimation)
VORN_ANIMATION_WAIT_TASK(Common_Behavior_WaitForKnockdownAnimation)
VORN_ANIMATION_WAIT_TASK(Common_Behavior_WaitForStunAnimation)
VORN_ANIMATION_WAIT_TASK(Common_Behavior_IdleRunning)
VORN_ANIMATION_WAIT_TASK(Common_Behavior_RefreshMoveDirection)
VORN_ANIMATION_WAIT_TASK(Common_Behavior_StopAnimation)
VORN_ANIMATION_WAIT_TASK(Common_Behavior_OnStartMez)
VORN_ANIMATION_WAIT_TASK(Common_Behavior_OnUpdateMez)
#undef VORN_ANIMATION_WAIT_TASK

// The dead animation's length plus a second, the pawn dying meanwhile.
class Common_Behavior_WaitForDeadAnimation final : public Character_Action {
 public:
  void OnStart() override;
  TaskStatus OnUpdate() override;
  float _deadAnimLength = 0.0f;
  float _curSec = 0.0f;
  BOOST_DESCRIBE_CLASS(Common_Behavior_WaitForDeadAnimation, (Character_Action), (), (), ())
};

// Another player's hero has died: its tree stops and its record and pawn go.
class Other_Behavior_Dead final : public Other_Action {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(Other_Behavior_Dead, (Other_Action), (), (), ())
};

class Pvp_Behavior_IsDead final : public Other_Conditional {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(Pvp_Behavior_IsDead, (Other_Conditional), (), (), ())
};

class Pvp_Behavior_Dead final : public Other_Action {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(Pvp_Behavior_Dead, (Other_Action), (), (), ())
};

// The PvP searches find nothing.
#define VORN_FAILING_PVP_TASK(Name)                                   \
  class Name final : public Other_Action {                          \
   public:                                                          \
    TaskStatus OnUpdate() override { return TaskStatus::Failure; }  \
    BOOST_DESCRIBE_CLASS(Name, (Other_Action), (), (), ())          \
  };
VORN_FAILING_PVP_TASK(Pvp_Behavior_AttackTargetSearch)
VORN_FAILING_PVP_TASK(Pvp_Behavior_SkillTargetSearch)
VORN_FAILING_PVP_TASK(Pvp_Behavior_IsSkillAvailiableTargetState)
#undef VORN_FAILING_PVP_TASK

// A monster's death animation is over: its tree stops, the end of the dead
// animation is announced and the monster leaves.
class Monster_Behaivor_Dead final : public Monster_Action {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(Monster_Behaivor_Dead, (Monster_Action), (), (), ())
};

// The own leader's and followers' tests.
class User_Behavior_IsLeader final : public User_Conditional {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(User_Behavior_IsLeader, (User_Conditional), (), (), ())
};

class User_Behavior_IsFollower final : public User_Conditional {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(User_Behavior_IsFollower, (User_Conditional), (), (), ())
};

// The field screen is up, so the pad may move the leader.
class User_Behavior_IsLeaderMovable final : public engine::behavior::Conditional {
 public:
  TaskStatus OnUpdate() override;
};

// A cast request is in flight: the tree holds its decisions.
class User_Behavior_IsTreeLock final : public User_Conditional {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(User_Behavior_IsTreeLock, (User_Conditional), (), (), ())
};

BOOST_DESCRIBE_ENUM(eCharacterAnimation, NONE, IDLE, MOVE, ATTACK, SKILL, DEAD, REVIVE, GATHER, BARRACK, SELECT,
                    CANCEL, JOIN, KNOCKBACK, STUN, YES, NO)

// The monster's animations (number and value 0: derived from the cast).
#define VORN_MONSTER_ACTION_TASK(Name)                              \
  class Name final : public Monster_Action {                      \
   public:                                                        \
    TaskStatus OnUpdate() override;                               \
    BOOST_DESCRIBE_CLASS(Name, (Monster_Action), (), (), ())      \
  };
VORN_MONSTER_ACTION_TASK(Monster_Behavior_Idle)
VORN_MONSTER_ACTION_TASK(Monster_Behavior_Attack)
VORN_MONSTER_ACTION_TASK(Monster_Behavior_OverrideDead)
VORN_MONSTER_ACTION_TASK(Monster_Behavior_PlayDeadAnimation)
VORN_MONSTER_ACTION_TASK(Monster_Behavior_Move)
#undef VORN_MONSTER_ACTION_TASK

// A position-only step of any character pawn (no turn).
class Monster_Behavior_PosSync final : public Character_Action {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(Monster_Behavior_PosSync, (Character_Action), (), (), ())
};

class Monster_Behavior_PlayAnimation final : public Monster_Action {
 public:
  TaskStatus OnUpdate() override;
  eCharacterAnimation _animationType = eCharacterAnimation::NONE;
  BOOST_DESCRIBE_CLASS(Monster_Behavior_PlayAnimation, (Monster_Action), (_animationType), (), ())
};

// Fail when the monster's script takes the attack or the death over.
class Monster_Behavior_IsNotOverrideAttack final : public Monster_Conditional {
 public:
  TaskStatus OnUpdate() override;
  // Once the flag is seen, the script's life alone (its end raises its mark).
  bool NameReads(engine::behavior::ReadSet& reads) const override;
  BOOST_DESCRIBE_CLASS(Monster_Behavior_IsNotOverrideAttack, (Monster_Conditional), (), (), ())

 private:
  // The script's flag once seen set: it is never cleared, so later ticks
  // only ask whether the script still lives, not the script's own line.
  bool _overrideSeen = false;
};
class Monster_Behavior_IsNotOverrideDead final : public Monster_Conditional {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(Monster_Behavior_IsNotOverrideDead, (Monster_Conditional), (), (), ())
};

// Lists the task types and the two variable kinds in the engine's task
// registry (start-up; repeating it is harmless).
void RegisterPawnBehaviourTasks();

// Lists the six tree assets, kept with the code, in the asset catalogue
// under their names (start-up, after the tasks).
void RegisterPawnBehaviourTrees();

}  // namespace VORN
