/*
 * Builds the per-object triggers and the free functions that find or add them. A trigger turns
 * engine callbacks into subject signals, and its several destroy paths meet in HandleDestroy,
 * which acts once. Triggers added to inactive objects are also listed in the shared TriggerWatch
 * until Awake or HandleDestroy takes them off. The component overloads go through ObjectOf, so a
 * null or destroyed component is treated as having no object.
 */
#include "rx/ObservableTriggers.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "rx/ObservableStateMachineTrigger.h"

namespace rx {

// Here, in the file every user of the object streams links: controllers name
// the state machine trigger before anyone refers to its class.
VORN_REGISTER_TYPE(ObservableStateMachineTrigger)

namespace {
// A cold stream that signals and completes inside Subscribe. It stands in for a destroy stream
// whose moment has already passed, so late subscribers still run their cleanup.
Observable<Unit> Return() {
  return Observable<Unit>([](Observer<Unit> o) {
    o.Next(Unit{});
    o.Completed();
    return Disposable{};
  });
}
engine::GameObject* ObjectOf(const engine::Component* c) {
  return c && !c->IsDestroyed() ? c->gameObject() : nullptr;
}
}  // namespace

// Triggers on objects that have not become active: checked at the end of
// every frame, dropped once awake (the destroy hook then comes) or handled.
struct TriggerWatch {
  struct Entry {
    engine::Ref<ObservableTriggerBase> ref;
    ObservableTriggerBase* trigger;
  };
  std::vector<Entry> entries;
  std::vector<Entry> dead;  // kept between frames: a quiet frame allocates nothing

  static TriggerWatch& Instance() {
    // The frame pump is registered once, on first use. The watch is never deleted, so a trigger
    // destroyed while the program exits can still call Remove on it.
    static TriggerWatch* watch = [] {
      auto* w = new TriggerWatch();
      engine::Engine::AddFramePump(engine::FramePhase::EndOfFrame, [w] { w->Check(); }, true);
      return w;
    }();
    return *watch;
  }
  void Check() {
    dead.clear();
    // Dead entries are copied out first because HandleDestroy calls Remove, which erases from
    // entries and would upset a loop running over it.
    for (const Entry& e : entries)
      if (!e.ref.IsAlive()) dead.push_back(e);
    // Each copy is looked up again by address before use: handling one trigger runs subscribers,
    // and these may cause another trigger in the list to be handled or freed.
    for (const Entry& e : dead) {
      // A dead Ref still has its memory until the frame's graveyard is freed;
      // a freed trigger has left the list in its destructor.
      if (std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.trigger == e.trigger; }) !=
          entries.end()) {
        e.trigger->HandleDestroy();
      }
    }
  }
  void Remove(ObservableTriggerBase* t) {
    std::erase_if(entries, [t](const Entry& e) { return e.trigger == t; });
  }
};

ObservableTriggerBase::ObservableTriggerBase() = default;

ObservableTriggerBase::~ObservableTriggerBase() {
  if (watched_) TriggerWatch::Instance().Remove(this);
}

void ObservableTriggerBase::WatchUntilAwake() {
  // The watched_ test keeps a trigger from being listed twice, and one already awake or handled
  // needs no watch.
  if (awoken_ || watched_ || calledDestroy_) return;
  if (gameObject() && gameObject()->activeInHierarchy()) return;  // Awake ran or runs with the object
  watched_ = true;
  TriggerWatch::Instance().entries.push_back({engine::Ref<ObservableTriggerBase>(this), this});
}

void ObservableTriggerBase::Awake() {
  awoken_ = true;
  if (watched_) {
    watched_ = false;
    TriggerWatch::Instance().Remove(this);
  }
}

Observable<Unit> ObservableTriggerBase::OnDestroyAsObservable() {
  if (calledDestroy_ || IsDestroyed()) return Return();
  if (!onDestroy_) onDestroy_ = std::make_unique<Subject<Unit>>();
  return onDestroy_->AsObservable();
}

void ObservableTriggerBase::HandleDestroy() {
  if (calledDestroy_) return;
  // Set before any subscriber runs. OnDestroy, OnDestroyRequested, the watch and the final
  // destructors can all arrive here for one trigger, and a handler can cause a nested call; the
  // later ones return above.
  calledDestroy_ = true;
  if (watched_) {
    watched_ = false;
    TriggerWatch::Instance().Remove(this);
  }
  // The subclass goes first, so frame streams complete before the destroy signal. In
  // ObservableDestroyTrigger this disposes the tied handles, so a subscription to this trigger's
  // own destroy stream that was tied to it by AddTo is gone before the signal.
  RaiseOnCompletedOnDestroy();
  if (onDestroy_) {
    onDestroy_->OnNext(Unit{});
    onDestroy_->OnCompleted();
  }
}

void ObservableTriggerBase::OnDestroy() { HandleDestroy(); }

void ObservableTriggerBase::OnDestroyRequested() {
  engine::Behaviour::OnDestroyRequested();
  // Also for objects that never became active (no OnDestroy then).
  HandleDestroy();
}

void ObservableDestroyTrigger::AddDisposableOnDestroy(Disposable d) {
  // IsDestroyed also covers the time between the component's destruction and HandleDestroy, when
  // the flag is not set yet.
  if (IsDestroyCalled() || IsDestroyed()) {
    d.Dispose();
    return;
  }
  disposables_.Add(std::move(d));
}

void ObservableDestroyTrigger::RaiseOnCompletedOnDestroy() { disposables_.Dispose(); }

Observable<Unit> ObservableUpdateTrigger::UpdateAsObservable() {
  // No subject is made after the teardown, as nothing would complete it any more. Before that it
  // is made on first request, so Update on an unused trigger only tests a pointer.
  if (IsDestroyCalled()) return {};
  if (!update_) update_ = std::make_unique<Subject<Unit>>();
  return update_->AsObservable();
}
void ObservableUpdateTrigger::Update() {
  if (update_) update_->OnNext(Unit{});
}
void ObservableUpdateTrigger::RaiseOnCompletedOnDestroy() {
  if (update_) update_->OnCompleted();
}

Observable<Unit> ObservableLateUpdateTrigger::LateUpdateAsObservable() {
  if (IsDestroyCalled()) return {};
  if (!lateUpdate_) lateUpdate_ = std::make_unique<Subject<Unit>>();
  return lateUpdate_->AsObservable();
}
void ObservableLateUpdateTrigger::LateUpdate() {
  if (lateUpdate_) lateUpdate_->OnNext(Unit{});
}
void ObservableLateUpdateTrigger::RaiseOnCompletedOnDestroy() {
  if (lateUpdate_) lateUpdate_->OnCompleted();
}

Observable<Unit> ObservableFixedUpdateTrigger::FixedUpdateAsObservable() {
  if (IsDestroyCalled()) return {};
  if (!fixedUpdate_) fixedUpdate_ = std::make_unique<Subject<Unit>>();
  return fixedUpdate_->AsObservable();
}
void ObservableFixedUpdateTrigger::FixedUpdate() {
  if (fixedUpdate_) fixedUpdate_->OnNext(Unit{});
}
void ObservableFixedUpdateTrigger::RaiseOnCompletedOnDestroy() {
  if (fixedUpdate_) fixedUpdate_->OnCompleted();
}

Observable<Unit> UpdateAsObservable(engine::GameObject* go) {
  auto* t = GetOrAddTrigger<ObservableUpdateTrigger>(go);
  return t ? t->UpdateAsObservable() : Observable<Unit>();
}
Observable<Unit> UpdateAsObservable(const engine::Component* c) { return UpdateAsObservable(ObjectOf(c)); }

Observable<Unit> LateUpdateAsObservable(engine::GameObject* go) {
  auto* t = GetOrAddTrigger<ObservableLateUpdateTrigger>(go);
  return t ? t->LateUpdateAsObservable() : Observable<Unit>();
}
Observable<Unit> LateUpdateAsObservable(const engine::Component* c) { return LateUpdateAsObservable(ObjectOf(c)); }

Observable<Unit> FixedUpdateAsObservable(engine::GameObject* go) {
  auto* t = GetOrAddTrigger<ObservableFixedUpdateTrigger>(go);
  return t ? t->FixedUpdateAsObservable() : Observable<Unit>();
}
Observable<Unit> FixedUpdateAsObservable(const engine::Component* c) { return FixedUpdateAsObservable(ObjectOf(c)); }

Observable<Unit> OnDestroyAsObservable(engine::GameObject* go) {
  auto* t = GetOrAddTrigger<ObservableDestroyTrigger>(go);
  // With no object the destroy stream signals at once, unlike the frame streams above, which stay
  // silent.
  return t ? t->OnDestroyAsObservable() : Return();
}
Observable<Unit> OnDestroyAsObservable(const engine::Component* c) { return OnDestroyAsObservable(ObjectOf(c)); }

Disposable AddTo(Disposable disposable, engine::GameObject* go) {
  auto* trigger = GetOrAddTrigger<ObservableDestroyTrigger>(go);
  if (!trigger) {
    disposable.Dispose();
    return disposable;
  }
  // The trigger gets a copy of the handle, so the caller can still dispose the subscription
  // earlier through the returned one.
  trigger->AddDisposableOnDestroy(disposable);
  return disposable;
}

Disposable AddTo(Disposable disposable, const engine::Component* c) { return AddTo(std::move(disposable), ObjectOf(c)); }

Disposable AddTo(Disposable disposable, CompositeDisposable& composite) {
  composite.Add(disposable);
  return disposable;
}

}  // namespace rx
