/*
 * Passes an animator's state enter and exit calls on to two subjects, one for each direction,
 * which subscribers reach as stream views or directly through SubscribeState. Destruction
 * completes both streams, so it also ends the subscriptions.
 */
#include "rx/ObservableStateMachineTrigger.h"

namespace rx {

ObservableStateMachineTrigger::ObservableStateMachineTrigger() = default;

ObservableStateMachineTrigger::~ObservableStateMachineTrigger() {
  enter_.OnCompleted();
  exit_.OnCompleted();
}

Observable<ObservableStateMachineTrigger::OnStateInfo> ObservableStateMachineTrigger::OnStateEnterAsObservable() {
  return enter_.AsObservable();
}

Observable<ObservableStateMachineTrigger::OnStateInfo> ObservableStateMachineTrigger::OnStateExitAsObservable() {
  return exit_.AsObservable();
}

Disposable ObservableStateMachineTrigger::SubscribeState(bool exit, Observer<OnStateInfo> observer,
                                                         const void* fetchHint) {
  return (exit ? exit_ : enter_).Subscribe(std::move(observer), fetchHint);
}

void ObservableStateMachineTrigger::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                                                 int layerIndex) {
  // The notice holds the animator's address only, while the state info is a value member. A
  // handler that stores the notice may go on reading StateInfo, but not Animator, after it
  // returns.
  enter_.OnNext(OnStateInfo{&animator, stateInfo, layerIndex});
}

void ObservableStateMachineTrigger::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                                                int layerIndex) {
  exit_.OnNext(OnStateInfo{&animator, stateInfo, layerIndex});
}

}  // namespace rx
