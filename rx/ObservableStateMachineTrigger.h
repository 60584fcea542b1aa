#pragma once
// A state machine behaviour that publishes the states its animator enters
// and leaves as streams. Put on a controller's layer (or states) by its class
// name, "ObservableStateMachineTrigger"; each animator playing the
// controller gets its own, found with Animator::GetBehaviours. The streams
// complete when the animator drops the controller. A handler may dispose its
// own or other subscriptions during a delivery (the rest of it then skips
// them); what it asks of the animator takes effect at the next step.
#include <memory>

#include "engine/Animator.h"
#include "rx/Observable.h"
#include "rx/Subject.h"

namespace rx {

class ObservableStateMachineTrigger : public engine::StateMachineBehaviour {
  VORN_ENGINE_TYPE(ObservableStateMachineTrigger, engine::StateMachineBehaviour)

 public:
  struct OnStateInfo {
    engine::Animator* Animator = nullptr;  // valid during the delivery
    engine::AnimatorStateInfo StateInfo;
    int LayerIndex = 0;
  };

  ObservableStateMachineTrigger();
  ~ObservableStateMachineTrigger() override;

  Observable<OnStateInfo> OnStateEnterAsObservable();
  Observable<OnStateInfo> OnStateExitAsObservable();
  // The same subscription as on the stream, with an address its observer
  // reads first, fetched ahead of a notice while it is the stream's only one.
  Disposable SubscribeState(bool exit, Observer<OnStateInfo> observer, const void* fetchHint);

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  void FetchAhead(bool exit, int stage) const override { (exit ? exit_ : enter_).FetchAhead(stage); }

 private:
  // In the behaviour itself: a notice reaches the subject's state in one hop.
  Subject<OnStateInfo> enter_;
  Subject<OnStateInfo> exit_;
};

}  // namespace rx
