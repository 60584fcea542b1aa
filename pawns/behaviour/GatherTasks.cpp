/*
 * These behaviour tree tasks take the hero through gathering: pick a gadget, check that the hero
 * has reached it, play the animation, wait out the gadget's control time, and end the gather. They
 * share no data directly; the chosen gadget and the destination live on the hero, and each task
 * fetches them again on every update because either may have gone. The gather state on the hero
 * and on the user's record decides whether the work goes on. Start and end are requested through
 * DataManager, while EventManager is told of progress.
 */
#include "pawns/behaviour/GatherTasks.h"

#include "engine/Animator.h"
#include "engine/NavMeshAgent.h"
#include "engine/Time.h"
#include "engine/behavior/TaskRegistration.h"
#include "framework/ExtensionsObjects.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cUserPawnData.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/gen/cGadgetBasicTable.h"

namespace VORN {

namespace {


// Gives null for a missing hero, no chosen gadget or a dead one, so callers need a single test.
GadgetPawn* AliveGadget(CharacterPawn* hero) {
  GadgetPawn* gadget = hero ? hero->InteractionGadget() : nullptr;
  return gadget && !gadget->IsDead() ? gadget : nullptr;
}

bool IsGathering(const std::shared_ptr<cUserPawnData>& record) {
  return record && record->CurPawnState() == ePawnState::STATE_GATHER;
}

void TimerEvent(CharacterPawn* hero, float sec) {
  if (EventManager* bus = EventManager::inst()) bus->OnGadgetInteractionTimerEvent(hero->PawnId(), sec);
}

}  // namespace

// The group runs only while the record is in the gather state, a child is left to run and no
// failure has been recorded. Once the index equals ChildCount() all children are done.
bool User_Behavior_Gather::CanExecute() const {
  return IsGathering(_userPawnData) && currentChildIndex_ < ChildCount() &&
         executionStatus_ != TaskStatus::Failure;
}

TaskStatus User_Behavior_GatherTargetSearch::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return TaskStatus::Failure;
  // A living gadget that was already chosen is kept, and only the destination is set again.
  if (GadgetPawn* gadget = AliveGadget(hero)) {
    hero->SetDestination(Extensions::ToSamplePosition(gadget->CachedTransform()->position()), false);
    return TaskStatus::Success;
  }
  // The old target is dropped before the search, so a dead gadget does not stay chosen when one of
  // the checks below fails.
  hero->ClearInteractionTargets();
  DataManager* dm = DataManager::inst();
  if (!dm || !_userPawnData || !_userPawnData->IsLeader()) return TaskStatus::Failure;
  const auto& quest = dm->QuestDatas().TargetQuestData;
  eQuestDoningTargetType type = eQuestDoningTargetType::NONE;
  int64_t gadgetIndex = 0;
  // GetDoingTarget fills type and gadgetIndex by reference. An index of 0 means there is nothing
  // to look for, even when the call succeeds.
  if (!quest || !quest->GetDoingTarget(type, gadgetIndex, true) || gadgetIndex == 0) return TaskStatus::Failure;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  GadgetPawn* found =
      zone ? zone->RandomFindNearByGadgetPawn(hero->gameObject()->GetComponent<engine::NavMeshAgent>(), gadgetIndex, 3)
           : nullptr;
  if (!found) return TaskStatus::Failure;
  hero->SetInteractionGadget(found);
  hero->SetDestination(Extensions::ToSamplePosition(found->CachedTransform()->position()), false);
  return TaskStatus::Success;
}

TaskStatus User_Behavior_IsGatherDistance::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero || !hero->InteractionGadget()) return TaskStatus::Failure;
  if (engine::Animator* animator = hero->Animator(); animator && animator->GetBool(engine::Animator::StringToHash("Attack")))
    return TaskStatus::Failure;
  const engine::Vector3 at = hero->CachedTransform()->position();
  const engine::Vector3 to = hero->DestinationPosition();
  // The comparison uses squared distance, so 0.25 means less than 0.5 units. Offsets of 0.3 and
  // 0.3 give 0.18 and pass; 0.4 and 0.4 give 0.32 and fail. Being too far is Failure, not Running,
  // so this task does not wait for the hero to arrive.
  return Arvelin::Extensions::SqrDistanceToXZ(at, to) < 0.25f ? TaskStatus::Success : TaskStatus::Failure;
}

void User_Behavior_PlayGatherAnimation::OnStart() {
  _curSec = 0.0f;
  PlayerPawn* hero = _playerPawn.Get();
  GadgetPawn* gadget = hero ? hero->InteractionGadget() : nullptr;
  if (!hero || !gadget || !gadget->Table()) return;
  engine::Transform* tm = hero->CachedTransform();
  const engine::Vector3 look = gadget->CachedTransform()->position() - tm->position();
  // A zero vector has no direction to look in, so a hero standing exactly on the gadget keeps its
  // rotation.
  if (look.sqrMagnitude() > 0.0f) tm->SetRotation(engine::Quaternion::LookRotation(look.normalized()));
  hero->PlayAnimation(eCharacterAnimation::GATHER, 0, 0, false);
  if (EventManager* bus = EventManager::inst())
    bus->OnGadgetInteractionStartEvent(hero->PawnId(), gadget->Table()->GADGET_GATHER_TYPE,
                                       gadget->Table()->GADGET_CONTROL_TIME);
}

TaskStatus User_Behavior_PlayGatherAnimation::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero || !hero->InteractionGadget() || !hero->InteractionGadget()->Table()) return TaskStatus::Failure;
  // This checks the hero's own state, whereas the waiting task checks the one in the user's
  // record.
  if (hero->CurState() != ePawnState::STATE_GATHER) return TaskStatus::Failure;
  // Time is added before the event is raised, so listeners get the value that includes this frame.
  // With a _length of 0 the request below goes out on the first update.
  if (_curSec < _length) {
    _curSec += engine::Time::deltaTime();
    TimerEvent(hero, _curSec);
    return TaskStatus::Running;
  }
  _curSec = 0.0f;
  DataManager* dm = DataManager::inst();
  if (dm && dm->SendPkt_StartGather(hero->GatherView())) return TaskStatus::Success;
  // When the start request is not sent, the hero returns to idle here so that it does not stay in
  // the gather state.
  hero->SetState(ePawnState::STATE_IDLE);
  return TaskStatus::Failure;
}

void User_Behavior_WaitForGatherAnimation::OnStart() {
  _curSec = 0.0f;
  PlayerPawn* hero = _playerPawn.Get();
  GadgetPawn* gadget = hero ? hero->InteractionGadget() : nullptr;
  // The control time is in milliseconds: 2500 becomes 2.5 seconds. Without a gadget or its table
  // the length is 0, and OnUpdate then fails on the same missing data.
  _length = gadget && gadget->Table() ? static_cast<float>(gadget->Table()->GADGET_CONTROL_TIME) * 0.001f : 0.0f;
}

TaskStatus User_Behavior_WaitForGatherAnimation::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero || !hero->InteractionGadget() || !hero->InteractionGadget()->Table()) return TaskStatus::Failure;
  if (!IsGathering(_userPawnData)) return TaskStatus::Failure;
  // The event carries the elapsed time plus one second and is raised before the time advances,
  // also on the update that succeeds. With a length of 2.5 and frames of 0.5, five updates report
  // 1.0 to 3.0 and return Running; the sixth reports 3.5 and returns Success.
  TimerEvent(hero, _curSec + 1.0f);
  if (_length > _curSec) {
    _curSec += engine::Time::deltaTime();
    return TaskStatus::Running;
  }
  _curSec = 0.0f;
  return TaskStatus::Success;
}

TaskStatus User_Behavior_SendPkt_EndGather::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  DataManager* dm = DataManager::inst();
  // Success leaves the hero's state untouched, and User_Behavior_EndGatherAnimation waits for it
  // to change. Only a request that could not be sent resets the hero here.
  if (hero && dm && dm->SendPkt_EndGather(hero->GatherView())) return TaskStatus::Success;
  if (hero) {
    hero->PlayStand();
    hero->SetState(ePawnState::STATE_IDLE);
  }
  return TaskStatus::Failure;
}

TaskStatus User_Behavior_EndGatherAnimation::OnUpdate() {
  PlayerPawn* hero = _playerPawn.Get();
  if (!hero) return TaskStatus::Failure;
  // This waits with no time limit until something else moves the hero out of the gather state.
  // After that the hero is put into idle, and the task ends with Failure; it has no path that
  // returns Success.
  if (hero->CurState() == ePawnState::STATE_GATHER) return TaskStatus::Running;
  hero->PlayStand();
  hero->SetState(ePawnState::STATE_IDLE);
  return TaskStatus::Failure;
}

void RegisterGatherBehaviourTasks() {
  using engine::behavior::TaskRegistry;
// The class name itself becomes the registered string, so renaming a class also changes the name
// under which its task is found.
#define VORN_GATHER_TASK(Name) TaskRegistry::Register<Name>(#Name);
  VORN_GATHER_TASK(User_Behavior_Gather)
  VORN_GATHER_TASK(User_Behavior_GatherTargetSearch)
  VORN_GATHER_TASK(User_Behavior_IsGatherDistance)
  VORN_GATHER_TASK(User_Behavior_PlayGatherAnimation)
  VORN_GATHER_TASK(User_Behavior_WaitForGatherAnimation)
  VORN_GATHER_TASK(User_Behavior_SendPkt_EndGather)
  VORN_GATHER_TASK(User_Behavior_EndGatherAnimation)
#undef VORN_GATHER_TASK
}

}  // namespace VORN
