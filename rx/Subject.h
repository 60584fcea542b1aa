#pragma once
// A hot stream: values published with OnNext reach the current observers at
// once, in the order they subscribed. A value published from inside a
// delivery is delivered completely before the outer delivery goes on. An
// observer disposed during a delivery gets nothing more, not even the rest of
// that delivery, so a subscriber may safely dispose others it owns; observers
// added during a delivery start with the next value.
#include <cstddef>
#include <memory>
#include <vector>

#include "rx/Observable.h"

namespace rx {

template <class T>
class Subject {
  struct Entry {
    Observer<T> observer;
    bool removed = false;
  };
  struct State {
    std::vector<std::shared_ptr<Entry>> entries;
    int depth = 0;
    bool dirty = false;
    bool completed = false;

    void Compact() {
      if (depth > 0 || !dirty) return;
      dirty = false;
      std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }
  };

  class Subscription final : public IDisposable {
   public:
    Subscription(std::weak_ptr<State> state, std::weak_ptr<Entry> entry)
        : state_(std::move(state)), entry_(std::move(entry)) {}
    void Dispose() override {
      if (disposed_) return;
      disposed_ = true;
      auto entry = entry_.lock();
      auto state = state_.lock();
      if (!entry || !state || entry->removed) return;
      entry->removed = true;
      state->dirty = true;
      state->Compact();  // deferred while a delivery is running
    }
    bool IsDisposed() const override { return disposed_ || entry_.expired(); }

   private:
    std::weak_ptr<State> state_;
    std::weak_ptr<Entry> entry_;
    bool disposed_ = false;
  };

  struct DepthGuard {
    State& s;
    explicit DepthGuard(State& st) : s(st) { ++s.depth; }
    ~DepthGuard() {
      --s.depth;
      s.Compact();
    }
  };

 public:
  Subject() : state_(std::make_shared<State>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  void OnNext(const T& value) {
    auto keep = state_;  // an observer may destroy this subject's owner
    State& s = *keep;
    if (s.completed) return;
    DepthGuard guard(s);
    const size_t n = s.entries.size();
    for (size_t i = 0; i < n; ++i) {
      Entry* e = s.entries[i].get();
      if (!e->removed) e->observer.Next(value);
      if (s.completed) break;
    }
  }

  void OnCompleted() {
    auto keep = state_;
    State& s = *keep;
    if (s.completed) return;
    s.completed = true;
    auto entries = std::move(s.entries);
    s.entries.clear();
    for (auto& e : entries) {
      if (e->removed) continue;
      e->removed = true;
      e->observer.Completed();
    }
  }

  Disposable Subscribe(Observer<T> observer) {
    if (state_->completed) {
      observer.Completed();
      return {};
    }
    auto entry = std::make_shared<Entry>(Entry{std::move(observer), false});
    state_->entries.push_back(entry);
    return Disposable(std::make_shared<Subscription>(state_, entry));
  }
  Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
  }

  // A stream view that stays valid after the subject is gone (it then never emits).
  Observable<T> AsObservable() const {
    std::weak_ptr<State> weak = state_;
    return Observable<T>([weak](Observer<T> o) -> Disposable {
      auto state = weak.lock();
      if (!state) return {};
      if (state->completed) {
        o.Completed();
        return {};
      }
      auto entry = std::make_shared<Entry>(Entry{std::move(o), false});
      state->entries.push_back(entry);
      return Disposable(std::make_shared<Subscription>(state, entry));
    });
  }

  bool HasObservers() const {
    for (const auto& e : state_->entries) {
      if (!e->removed) return true;
    }
    return false;
  }
  bool IsCompleted() const { return state_->completed; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace rx
