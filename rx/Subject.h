#pragma once
// A hot stream: values published with OnNext reach the current observers at
// once, in the order they subscribed. A value published from inside a
// delivery is delivered completely before the outer delivery goes on. An
// observer disposed during a delivery gets nothing more, not even the rest of
// that delivery, so a subscriber may safely dispose others it owns; observers
// added during a delivery start with the next value.
//
// An observer may come with a gate: a bit of a byte in a table of marks
// shared with others (engine::wake). While that bit is clear the delivery
// passes the observer by from its entry alone, without reading its node;
// such an observer must be one that does nothing while the bit is clear.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/NodePool.h"
#include "rx/Observable.h"

namespace rx {

// A gate as an observer's entry keeps it: no bit, no gate. A slot past the
// table's end counts as open.
struct Gate {
  const std::vector<uint8_t>* marks = nullptr;
  uint32_t slot = 0;
  uint8_t bit = 0;

  bool Closed() const { return bit != 0 && slot < marks->size() && !((*marks)[slot] & bit); }
};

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
      if (!s->completed) s->entries[index].removed = true;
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
    size_t index = 0;                 // its entry, while the subject holds it
    const void* fetchHint = nullptr;  // what its observer reads first, fetched ahead of a delivery
    bool removed = false;             // gets nothing more
    bool released = false;  // no longer held by the subject
    bool disposed = false;  // disposed through its handle
  };
  using NodePtr = std::shared_ptr<Node>;

  // The removed flag and the gate beside the pointer: a delivery reads a
  // node only to call it. The table is the subject's, one for all its gates.
  struct Entry {
    NodePtr node;
    uint32_t gateSlot = 0;
    uint8_t gateBit = 0;
    bool removed = false;
  };
  static_assert(sizeof(Entry) == sizeof(NodePtr) + 8);

  struct State {
    std::vector<Entry> entries;
    // The node while it is the only entry and has no gate: a delivery to a
    // lone observer reads no entry list.
    Node* only = nullptr;
    const std::vector<uint8_t>* gateMarks = nullptr;
    int depth = 0;
    bool dirty = false;
    bool completed = false;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
      for (auto& e : entries) e.node->Release();
    }

    void Compact() {
      // Letting go of an observer may dispose another one through what it
      // captured: that one is only marked here and goes in the next pass. The
      // letting go comes before any entry moves, so a mark lands on its own entry.
      while (depth == 0 && dirty) {
        dirty = false;
        ++depth;
        for (size_t i = 0; i < entries.size(); ++i) {
          Node& node = *entries[i].node;
          if (entries[i].removed && !node.released) node.Release();
        }
        size_t kept = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
          if (entries[i].node->released) continue;
          if (kept != i) entries[kept] = std::move(entries[i]);
          entries[kept].node->index = kept;
          ++kept;
        }
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
        KeepOnly();
        --depth;
      }
    }

    Disposable Add(Observer<T> observer, const std::shared_ptr<State>& self, const void* fetchHint = nullptr,
                   Gate gate = {}) {
      // Subscribed and disposed at a screen's pace: the thread's node lists.
      auto node = std::allocate_shared<Node>(runtime::NodeAllocator<Node>(), std::move(observer), self);
      node->fetchHint = fetchHint;
      node->index = entries.size();
      // A gate on another table than the subject's stays open: its observer still tests its own bit.
      if (gate.bit && gate.marks && !gateMarks) gateMarks = gate.marks;
      if (!gate.marks || gate.marks != gateMarks) gate.bit = 0;
      entries.push_back(Entry{node, gate.slot, gate.bit});
      KeepOnly();
      return Disposable(std::move(node));
    }

    bool Closed(const Entry& e) const { return Gate{gateMarks, e.gateSlot, e.gateBit}.Closed(); }

    void KeepOnly() { only = entries.size() == 1 && !entries.front().gateBit ? entries.front().node.get() : nullptr; }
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
    std::vector<Entry>& entries;
    ~ReleaseAll() {
      for (auto& e : entries) e.node->Release();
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
    if (Node* node = s.only) {
      // Its removed flag mirrors its entry's.
      if (!node->removed) node->observer.Next(value);
      return;
    }
    const size_t n = s.entries.size();
    for (size_t i = 0; i < n; ++i) {
      // The nodes sit apart on the heap, the marks in their table: ask for a
      // gate's mark well ahead, and a few places ahead for the node of an
      // entry whose gate is open (its mark is in by then).
      if (i + kGateAhead < n) {
        const Entry& g = s.entries[i + kGateAhead];
        if (g.gateBit && g.gateSlot < s.gateMarks->size()) __builtin_prefetch(s.gateMarks->data() + g.gateSlot);
      }
      if (i + kAhead < n && !s.Closed(s.entries[i + kAhead])) __builtin_prefetch(s.entries[i + kAhead].node.get());
      const Entry& e = s.entries[i];  // may move if the call subscribes: read it first
      if (e.removed || s.Closed(e)) continue;
      Node* node = e.node.get();
      node->observer.Next(value);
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
    s.only = nullptr;
    ReleaseAll release{entries};
    for (auto& e : entries) {
      Node& node = *e.node;
      if (node.removed) continue;
      node.removed = true;
      node.observer.Completed();
    }
  }

  // `fetchHint`: an address the observer reads first, which FetchAhead
  // fetches while the observer is the only one.
  Disposable Subscribe(Observer<T> observer, const void* fetchHint = nullptr) {
    if (state_->completed) {
      observer.Completed();
      return {};
    }
    return state_->Add(std::move(observer), state_, fetchHint);
  }
  // With a gate (see above).
  Disposable Subscribe(Observer<T> observer, Gate gate) {
    if (state_->completed) {
      observer.Completed();
      return {};
    }
    return state_->Add(std::move(observer), state_, nullptr, gate);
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
      if (!e.removed) return true;
    }
    return false;
  }
  bool IsCompleted() const { return state_->completed; }

  // A hint some time before a delivery, by stage, each reading what the one
  // before fetched: 2 fetches the state; 1 the lone observer's node or the
  // entries; 0 what the lone observer reads first (its two lines).
  void FetchAhead(int stage) const {
    if (stage >= 2) {
      __builtin_prefetch(state_.get());
      return;
    }
    const State& s = *state_;
    if (stage == 1) {
      if (s.only) {
        __builtin_prefetch(s.only);
        __builtin_prefetch(&s.only->removed);  // a line further on
      } else {
        __builtin_prefetch(s.entries.data());
      }
      return;
    }
    if (s.only && s.only->fetchHint) {
      const auto at = reinterpret_cast<std::uintptr_t>(s.only->fetchHint);
      __builtin_prefetch(s.only->fetchHint);
      __builtin_prefetch(reinterpret_cast<const void*>(at + 64));  // as an integer: it may end before
    }
  }

 private:
  static constexpr size_t kAhead = 4;
  static constexpr size_t kGateAhead = 64;
  std::shared_ptr<State> state_;
};

}  // namespace rx
