#pragma once
// The own leader's gathering at a quest's gadget: a sequence that runs only
// while the hero's record is gathering, over six tasks in this order:
// search, reach, the 1 s gather animation and the start request, the
// gadget's control time, the end request, and the wait for the reply.
#include <boost/describe/class.hpp>

#include "pawns/behaviour/PawnTaskBases.h"
#include "pawns/behaviour/PawnTasks.h"

namespace VORN {

class User_Behavior_Gather final : public User_Composite {
 public:
  bool CanExecute() const override;
  BOOST_DESCRIBE_CLASS(User_Behavior_Gather, (User_Composite), (), (), ())
};

class User_Behavior_GatherTargetSearch final : public User_Action {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(User_Behavior_GatherTargetSearch, (User_Action), (), (), ())
};

class User_Behavior_IsGatherDistance final : public User_Conditional {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(User_Behavior_IsGatherDistance, (User_Conditional), (), (), ())
};

class User_Behavior_PlayGatherAnimation final : public User_Action {
 public:
  void OnStart() override;
  TaskStatus OnUpdate() override;
  float _curSec = 0.0f;
  float _length = 1.0f;
  BOOST_DESCRIBE_CLASS(User_Behavior_PlayGatherAnimation, (User_Action), (), (), ())
};

// The control time, with the shown time going on after the first second.
class User_Behavior_WaitForGatherAnimation final : public User_Action {
 public:
  void OnStart() override;
  TaskStatus OnUpdate() override;
  float _length = 0.0f;
  float _curSec = 0.0f;
  BOOST_DESCRIBE_CLASS(User_Behavior_WaitForGatherAnimation, (User_Action), (), (), ())
};

class User_Behavior_SendPkt_EndGather final : public User_Action {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(User_Behavior_SendPkt_EndGather, (User_Action), (), (), ())
};

// Running until the end's reply ends the gathering, however late: a success
// taken for a time-out would cancel a gathering the server completes. The
// request's own time-out ends it too, as a refusal (cancelled, shown).
class User_Behavior_EndGatherAnimation final : public User_Action {
 public:
  TaskStatus OnUpdate() override;
  BOOST_DESCRIBE_CLASS(User_Behavior_EndGatherAnimation, (User_Action), (), (), ())
};

// Called by RegisterPawnBehaviourTasks.
void RegisterGatherBehaviourTasks();

}  // namespace VORN
