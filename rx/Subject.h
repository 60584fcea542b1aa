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

#include "runtime/NodePool.h"
#include "rx/Observable.h"

namespace rx {

template <class T>
class Subject {
  struct State;

  // The observer and the handle that removes it, in one allocation.
  struct Node final : IDisposable {
    Node(Observer<T> o, std::weak_ptr<State> s) : observer(std::move(o)), state(std::move(s)) {}

    void Dispose() override {
      if (disposed) return;
      disposed = true;
      auto s = state.lock();
      if (!s || removed) return;
      removed = true;
      s->dirty = true;
      s->Compact();  // deferred while a delivery is running
    }
    bool IsDisposed() const override { return disposed || released; }

    // The subject lets go: a handle still held keeps the node, but not what
    // the observer captured.
    void Release() {
      released = true;
      observer = {};
    }

    Observer<T> observer;
    std::weak_ptr<State> state;
    bool removed = false;   // gets nothing more
    bool released = false;  // no longer held by the subject
    bool disposed = false;  // disposed through its handle
  };
  using NodePtr = std::shared_ptr<Node>;

  struct State {
    std::vector<NodePtr> entries;
    int depth = 0;
    bool dirty = false;
    bool completed = false;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
      for (auto& e : entries) e->Release();
    }

    void Compact() {
      // Letting go of an observer may dispose another one through what it
      // captured: that one is only marked here and goes in the next pass.
      while (depth == 0 && dirty) {
        dirty = false;
        ++depth;
        std::erase_if(entries, [](const NodePtr& e) {
          if (!e->removed) return false;
          e->Release();
          return true;
        });
        --depth;
      }
    }

    Disposable Add(Observer<T> observer, const std::shared_ptr<State>& self) {
      // Subscribed and disposed at a screen's pace: the thread's node lists.
      auto node = std::allocate_shared<Node>(runtime::NodeAllocator<Node>(), std::move(observer), self);
      entries.push_back(node);
      return Disposable(std::move(node));
    }
  };

  struct DepthGuard {
    State& s;
    explicit DepthGuard(State& st) : s(st) { ++s.depth; }
    ~DepthGuard() {
      --s.depth;
      s.Compact();
    }
  };

  // Completed observers are let go of at the end, also when one throws.
  struct ReleaseAll {
    std::vector<NodePtr>& nodes;
    ~ReleaseAll() {
      for (auto& e : nodes) e->Release();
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
      Node* e = s.entries[i].get();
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
    ReleaseAll release{entries};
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
    return state_->Add(std::move(observer), state_);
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
      return state->Add(std::move(o), state);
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
