#pragma once
// Operators over the main-thread clock and the frame loop: the first value
// of each time window, a signal every N frames, and per-frame observation of
// a value that has no stream of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "rx/MainThreadScheduler.h"
#include "rx/Observable.h"

namespace rx {

// Passes a value, then drops every value until `seconds` have passed on the
// clock since the one that passed.
template <class T>
Observable<T> ThrottleFirst(const Observable<T>& source, float seconds, TimeKind kind = TimeKind::Scaled) {
  return Observable<T>([source, seconds, kind](Observer<T> o) {
    auto gate = std::make_shared<std::optional<float>>();
    return source.Subscribe(Observer<T>{[o, gate, seconds, kind](const T& v) {
                                          const float now = MainThreadScheduler::Instance().Now(kind);
                                          if (*gate && now < **gate + seconds) return;
                                          *gate = now;
                                          o.Next(v);
                                        },
                                        o.onCompleted});
  });
}

// Emits 0, 1, 2, ... on every `frames`-th frame after the subscription (the
// first on the `frames`-th frame); fewer than one frame counts as one.
Observable<int64_t> IntervalFrame(int frames);

// Emits the value read now, then, once a frame, each value that differs from
// the last one emitted; completes when `owner` is destroyed (no owner: runs
// until disposed).
template <class T>
Observable<T> ObserveEveryValueChanged(const engine::Object* owner, std::function<T()> read) {
  engine::Ref<engine::Object> ref(const_cast<engine::Object*>(owner));
  const bool owned = owner != nullptr;
  return Observable<T>([ref, owned, read](Observer<T> o) {
    if (owned && !ref.IsAlive()) {
      o.Completed();
      return Disposable();
    }
    auto last = std::make_shared<T>(read());
    o.Next(*last);
    auto done = std::make_shared<bool>(false);
    auto handle = std::make_shared<Disposable>();
    *handle = MainThreadScheduler::Instance().SchedulePeriodic(0.0f, TimeKind::Unscaled, [ref, owned, read, o, last, done, handle] {
      if (*done) return;
      if (owned && !ref.IsAlive()) {
        *done = true;
        handle->Dispose();
        o.Completed();
        return;
      }
      T now = read();
      if (now == *last) return;
      *last = now;
      o.Next(*last);
    });
    return Disposable::Create([done, handle] {
      *done = true;
      handle->Dispose();
    });
  });
}

}  // namespace rx
