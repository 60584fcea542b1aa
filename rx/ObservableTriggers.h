#pragma once
// Streams tied to scene objects.
//
// A trigger is a hidden component put on the object on first use. Its
// streams are hot subjects that complete when the trigger's component is
// destroyed (with its object, or on its own). The engine runs no destroy hook
// on an object that never became active; for such an object the trigger
// notices at the end of the frame of its destruction (as the original
// library's watch of inactive objects does). The frame streams signal in their phase of each frame in which
// the trigger is active and enabled, i.e. while its object is active in the
// scene; inactive objects get no signals.
//
// AddTo ties a subscription to a scene object: it is disposed when the object
// is destroyed, or at once when the object is none or already destroyed. For
// a component, the tie is to the component's scene object, as in the original
// library.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "rx/Disposable.h"
#include "rx/Observable.h"
#include "rx/Subject.h"
#include "rx/Unit.h"

namespace rx {

// The base of triggers. A subclass completes its own streams in
// RaiseOnCompletedOnDestroy; the class that implements it calls
// HandleDestroy() from its destructor as well, the last chance for a trigger
// freed before the end-of-frame watch saw it.
class ObservableTriggerBase : public engine::Behaviour {
  VORN_ENGINE_TYPE(ObservableTriggerBase, engine::Behaviour)

 public:
  // Signals once, then completes, when the trigger is destroyed; a trigger
  // already destroyed signals at once.
  Observable<Unit> OnDestroyAsObservable();
  bool IsDestroyCalled() const { return calledDestroy_; }

 protected:
  ObservableTriggerBase();
  ~ObservableTriggerBase() override;
  // Completes the trigger's own streams.
  virtual void RaiseOnCompletedOnDestroy() = 0;
  void Awake() override;
  void OnDestroy() override;
  void OnDestroyRequested() override;
  // Final classes call it from their destructors: the last chance.
  void HandleDestroy();

 private:
  friend struct TriggerWatch;
  // Watches the trigger of an object that is not active yet.
  template <class T>
  friend T* GetOrAddTrigger(engine::GameObject* go);
  void WatchUntilAwake();
  bool calledDestroy_ = false;
  bool awoken_ = false;
  bool watched_ = false;
  std::unique_ptr<Subject<Unit>> onDestroy_;
};

class ObservableDestroyTrigger final : public ObservableTriggerBase {
  VORN_ENGINE_TYPE(ObservableDestroyTrigger, ObservableTriggerBase)

 public:
  ~ObservableDestroyTrigger() override { HandleDestroy(); }
  // Disposed when the trigger is destroyed (at once when it already was).
  void AddDisposableOnDestroy(Disposable d);
  size_t HeldDisposableCount() const { return disposables_.Count(); }

 protected:
  void RaiseOnCompletedOnDestroy() override;

 private:
  CompositeDisposable disposables_;
};

class ObservableUpdateTrigger final : public ObservableTriggerBase {
  VORN_ENGINE_TYPE(ObservableUpdateTrigger, ObservableTriggerBase)

 public:
  ~ObservableUpdateTrigger() override { HandleDestroy(); }
  Observable<Unit> UpdateAsObservable();
  Subject<Unit>* UpdateSubject() { return IsDestroyCalled() ? nullptr : (UpdateAsObservable(), update_.get()); }

 protected:
  void Update() override;
  void RaiseOnCompletedOnDestroy() override;

 private:
  std::unique_ptr<Subject<Unit>> update_;
};

class ObservableLateUpdateTrigger final : public ObservableTriggerBase {
  VORN_ENGINE_TYPE(ObservableLateUpdateTrigger, ObservableTriggerBase)

 public:
  ~ObservableLateUpdateTrigger() override { HandleDestroy(); }
  Observable<Unit> LateUpdateAsObservable();
  Subject<Unit>* LateUpdateSubject() {
    return IsDestroyCalled() ? nullptr : (LateUpdateAsObservable(), lateUpdate_.get());
  }

 protected:
  void LateUpdate() override;
  void RaiseOnCompletedOnDestroy() override;

 private:
  std::unique_ptr<Subject<Unit>> lateUpdate_;
};

class ObservableFixedUpdateTrigger final : public ObservableTriggerBase {
  VORN_ENGINE_TYPE(ObservableFixedUpdateTrigger, ObservableTriggerBase)

 public:
  ~ObservableFixedUpdateTrigger() override { HandleDestroy(); }
  Observable<Unit> FixedUpdateAsObservable();

 protected:
  void FixedUpdate() override;
  void RaiseOnCompletedOnDestroy() override;

 private:
  std::unique_ptr<Subject<Unit>> fixedUpdate_;
};

// The object's trigger of kind T, added when missing; nullptr for none.
template <class T>
T* GetOrAddTrigger(engine::GameObject* go) {
  if (!go || go->IsDestroyed()) return nullptr;
  if (T* t = go->GetComponent<T>()) return t;
  T* t = go->AddComponent<T>();
  t->WatchUntilAwake();
  return t;
}

// Per-object frame streams (empty, never signalling, for none).
Observable<Unit> UpdateAsObservable(engine::GameObject* go);
Observable<Unit> UpdateAsObservable(const engine::Component* c);
Observable<Unit> LateUpdateAsObservable(engine::GameObject* go);
Observable<Unit> LateUpdateAsObservable(const engine::Component* c);
Observable<Unit> FixedUpdateAsObservable(engine::GameObject* go);
Observable<Unit> FixedUpdateAsObservable(const engine::Component* c);
// Signals and completes when the object is destroyed (at once when it is gone).
Observable<Unit> OnDestroyAsObservable(engine::GameObject* go);
Observable<Unit> OnDestroyAsObservable(const engine::Component* c);

Disposable AddTo(Disposable disposable, engine::GameObject* go);
Disposable AddTo(Disposable disposable, const engine::Component* c);
// Adds to a composite and returns the handle (as the original's AddTo(ICollection)).
Disposable AddTo(Disposable disposable, CompositeDisposable& composite);

}  // namespace rx
