#pragma once
// A widget event (a button's click, a toggle's value change). Listeners come
// from two places that are kept apart: persistent ones set on the template
// (AddPersistentListener) and ones added in code (AddListener).
// RemoveAllListeners drops only the code-added ones. Observers (AddObserver)
// are a third kind that no RemoveAll touches: they hear of every invoke
// after all the listeners. Invoke runs the
// persistent listeners, then the code-added ones, then the observers, each in the order added;
// a listener added during an Invoke first runs on the next one, and one
// removed during an Invoke is not called again, not even later in it.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    const int id = nextId_++;
    runtime_.push_back(std::make_shared<Entry>(Entry{id, {}, std::move(listener), true}));
    return id;
  }
  void RemoveListener(int id) {
    for (auto& e : runtime_) {
      if (e->id == id) e->live = false;
    }
    std::erase_if(runtime_, [](const std::shared_ptr<Entry>& e) { return !e->live; });
  }
  void RemoveAllListeners() {
    for (auto& e : runtime_) e->live = false;
    runtime_.clear();
  }
  size_t GetListenerCount() const { return runtime_.size(); }

  // A listener set on the template, named for tests and tools.
  void AddPersistentListener(std::string name, Listener listener) {
    persistent_.push_back(std::make_shared<Entry>(Entry{nextId_++, std::move(name), std::move(listener), true}));
  }
  size_t GetPersistentEventCount() const { return persistent_.size(); }
  const std::string& GetPersistentMethodName(size_t index) const { return persistent_.at(index)->name; }
  void RemoveAllPersistentListeners() {
    for (auto& e : persistent_) e->live = false;
    persistent_.clear();
  }

  // An observer of every invoke, run after the listeners; removed only by
  // its id.
  int AddObserver(Listener listener) {
    const int id = nextId_++;
    observers_.push_back(std::make_shared<Entry>(Entry{id, {}, std::move(listener), true}));
    return id;
  }
  void RemoveObserver(int id) {
    for (auto& e : observers_) {
      if (e->id == id) e->live = false;
    }
    std::erase_if(observers_, [](const std::shared_ptr<Entry>& e) { return !e->live; });
  }
  size_t GetObserverCount() const { return observers_.size(); }

  void Invoke(Args... args) {
    std::vector<std::shared_ptr<Entry>> calls;
    calls.reserve(persistent_.size() + runtime_.size() + observers_.size());
    calls.insert(calls.end(), persistent_.begin(), persistent_.end());
    calls.insert(calls.end(), runtime_.begin(), runtime_.end());
    calls.insert(calls.end(), observers_.begin(), observers_.end());
    for (auto& e : calls) {
      if (e->live && e->fn) e->fn(args...);
    }
  }

 private:
  struct Entry {
    int id;
    std::string name;
    Listener fn;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> persistent_;
  std::vector<std::shared_ptr<Entry>> runtime_;
  std::vector<std::shared_ptr<Entry>> observers_;
  int nextId_ = 1;
};

}  // namespace engine
