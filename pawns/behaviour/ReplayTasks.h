#pragma once
// The tasks of pawns that replay what the servers report (other players'
// heroes, PvP opponents, monster moves) and of pets following their hero.
#include <boost/describe/class.hpp>

#include "pawns/behaviour/PawnTaskBases.h"
#include "pawns/behaviour/PawnTasks.h"

namespace VORN {

// Walks to the reported position when more than 0.2 away horizontally;
// otherwise stands with an idle rotation.
class Other_Behavior_Idle final : public Other_Action {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(Other_Behavior_Idle, (Other_Action), (), (), ())
};

// Arrival, answered once per 0.2 s of holding it.
class Other_Behavior_IsDestinationArrival final : public Other_Action {
 public:
  TaskStatus OnUpdate() override;
  float _delay = 0.0f;
  BOOST_DESCRIBE_CLASS(Other_Behavior_IsDestinationArrival, (Other_Action), (), (), ())
};

#define VORN_OTHER_ACTION_TASK(Name)                              \
  class Name final : public Other_Action {                      \
   public:                                                      \
    TaskStatus OnUpdate() override;                             \
    BOOST_DESCRIBE_CLASS(Name, (Other_Action), (), (), ())      \
  };
VORN_OTHER_ACTION_TASK(Other_Behavior_Move)
VORN_OTHER_ACTION_TASK(Other_Behavior_PosSync)
VORN_OTHER_ACTION_TASK(Other_Behavior_Attack)
VORN_OTHER_ACTION_TASK(Other_Behavior_PlayDeadAnimation)
VORN_OTHER_ACTION_TASK(Pvp_Behavior_Move)
#undef VORN_OTHER_ACTION_TASK

class Pvp_Behavior_HasUseSkill final : public Other_Conditional {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(Pvp_Behavior_HasUseSkill, (Other_Conditional), (), (), ())
};

class Pvp_Behavior_IsTargetAlive final : public Other_Conditional {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(Pvp_Behavior_IsTargetAlive, (Other_Conditional), (), (), ())
};

// Stands near the hero with idle motions; fails when it must move.
class Pet_Behavior_Idle final : public Pet_Action {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(Pet_Behavior_Idle, (Pet_Action), (), (), ())
};

// Runs after the hero; fails once it jumped or arrived.
class Pet_Behavior_Move final : public Pet_Action {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(Pet_Behavior_Move, (Pet_Action), (), (), ())
};

// Called by RegisterPawnBehaviourTasks.
void RegisterReplayBehaviourTasks();

}  // namespace VORN
