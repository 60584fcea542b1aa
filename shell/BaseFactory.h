#pragma once
// Base of the pooling factories: one pool root object (made on the factory's
// first frame, under the current world) under which pooled elements wait
// inactive, and the generic rent and return operations over a derived
// factory's pool maps (key -> last-in first-out stack). Stacks are limited by
// the system settings. An element already waiting in a pool is never pushed
// a second time, so two renters can never share one object.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "framework/Control.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace VORN {

enum class eFactoryPoolingCountType : int32_t {
  DEFAULT = 0,
  HIGH = 1,
  VERY_HIGH = 2,
};

// One key's stack of a pool map. The map never moves it while the key
// stays, so a renter may keep a pointer to it and skip the key's lookup
// (and its compare of a name) when it gives the element back.
template <class V>
using PoolStack = std::vector<engine::Ref<V>>;
// A pool map of a derived factory.
template <class K, class V>
using FactoryPool = std::unordered_map<K, PoolStack<V>>;

class BaseFactory : public Arvelin::Control {
  VORN_ENGINE_TYPE(BaseFactory, Arvelin::Control)

 public:
  // The model object released together with an element that is not pooled
  // (a character's or pet's model, a gadget's pawn model); the pawn layer
  // installs it. Empty: none.
  using ModelObjectLookup = std::function<engine::GameObject*(engine::Component* element)>;
  static void SetModelObjectLookup(ModelObjectLookup lookup);

  // The pool root's transform, or nullptr when there is none.
  engine::Transform* Factory() const;
  void CreateFactoryObject(const std::string& factoryName_);
  static int64_t GetPoolingMaxCount(eFactoryPoolingCountType category_);

  // `from_`, when given, is told the key's stack on a hit.
  template <class K, class V>
  bool TryRent(FactoryPool<K, V>& container_, const K& key_, V*& element_, PoolStack<V>** from_ = nullptr) {
    element_ = nullptr;
    auto it = container_.find(key_);
    if (it == container_.end()) return false;
    auto& stack = it->second;
    while (!stack.empty()) {
      engine::Ref<V> top = stack.back();
      stack.pop_back();
      V* v = top.Get();
      if (!v) {  // died with its scene while it waited
        ForgetGone();
        continue;
      }
      pooled_.erase(v->gameObject()->GetInstanceID());
      if (!v->gameObject()->activeSelf()) v->gameObject()->SetActive(true);
      element_ = v;
      if (from_) *from_ = &stack;
      return true;
    }
    return false;
  }

  template <class K>
  bool TryObjectRent(FactoryPool<K, engine::GameObject>& container_, const K& key_, engine::GameObject*& element_) {
    element_ = nullptr;
    auto it = container_.find(key_);
    if (it == container_.end()) return false;
    auto& stack = it->second;
    while (!stack.empty()) {
      engine::GameObject* go = stack.back().Get();
      stack.pop_back();
      if (!go) {
        ForgetGone();
        continue;
      }
      pooled_.erase(go->GetInstanceID());
      if (!go->activeSelf()) go->SetActive(true);
      element_ = go;
      return true;
    }
    return false;
  }

  // `known_`, when given, is the key's stack in the container (as TryRent told it).
  template <class K, class V>
  void Return(FactoryPool<K, V>& container_, const K& key_, V* element_, bool isUnlimit_,
              eFactoryPoolingCountType poolingCountType_, PoolStack<V>* known_ = nullptr) {
    if (engine::IsNull(element_)) return;
    engine::GameObject* go = element_->gameObject();
    if (!go || go->IsDestroyed()) return;
    if (pooled_.count(go->GetInstanceID())) return;  // already waiting in a pool
    engine::GameObject* model = ModelObjectOf(element_);
    auto* stack = StackFor(container_, key_, isUnlimit_, poolingCountType_, known_);
    if (!stack) {
      Release(model);
      Release(go);
      return;
    }
    Park(go);
    stack->push_back(engine::Ref<V>(element_));
  }

  template <class K>
  void ReturnObject(FactoryPool<K, engine::GameObject>& container_, const K& key_, engine::GameObject* element_,
                    bool isUnlimit_, eFactoryPoolingCountType poolingCountType_) {
    if (engine::IsNull(element_)) return;
    if (pooled_.count(element_->GetInstanceID())) return;
    auto* stack =
        StackFor(container_, key_, isUnlimit_, poolingCountType_, static_cast<PoolStack<engine::GameObject>*>(nullptr));
    if (!stack) {
      Release(element_);
      return;
    }
    Park(element_);
    stack->push_back(engine::Ref<engine::GameObject>(element_));
  }

  // Whether the object is waiting in one of this factory's pools.
  bool IsPooled(const engine::GameObject* go) const { return go && pooled_.count(go->GetInstanceID()) > 0; }
  // How many objects are counted as waiting (diagnostics and tests).
  size_t PooledCount() const { return pooled_.size(); }

 protected:
  // The name of the pool root object.
  virtual std::string FactoryName() const = 0;
  // Called once the pool root exists.
  virtual void Initialized() = 0;
  engine::Routine Start() override;

 private:
  // The stack that takes a returned element, or nullptr when the element is
  // to be released (no pool root yet or any more, or a full stack).
  template <class K, class V>
  PoolStack<V>* StackFor(FactoryPool<K, V>& container, const K& key, bool isUnlimit, eFactoryPoolingCountType type,
                         PoolStack<V>* known) {
    if (!_factoryObj.IsAlive()) {
      pooled_.clear();  // what waited went with the pool root
      return nullptr;
    }
    PoolStack<V>* stack = known;
    if (!stack) {
      auto it = container.find(key);
      if (it == container.end()) {
        PoolStack<V> made;
        const int64_t limit = GetPoolingMaxCount(type);
        if (limit > 0) made.reserve(static_cast<size_t>(limit));
        return &container.emplace(key, std::move(made)).first->second;
      }
      stack = &it->second;
    }
    if (!isUnlimit && static_cast<int64_t>(stack->size()) >= GetPoolingMaxCount(type)) return nullptr;
    return stack;
  }
  static engine::GameObject* ModelObjectOf(engine::Component* element);
  static engine::GameObject* ModelObjectOf(engine::GameObject*) { return nullptr; }
  void Park(engine::GameObject* go);
  // Drops the objects destroyed while they waited.
  void ForgetGone();
  static void Release(engine::GameObject* go);

  engine::Ref<engine::GameObject> _factoryObj;
  // The objects waiting in pools, by instance id: an open-addressed table
  // (a look-up reads one cell, not a search's path; a change moves no other
  // entry), so renting and returning allocate nothing once it has grown.
  class PooledSet {
   public:
    void emplace(int id, engine::Ref<engine::GameObject> go) {
      if ((used_ + 1) * 2 > cells_.size()) {
        // Grows while the entries fill a quarter; else sweeps at the same size.
        const bool grow = cells_.empty() || (size_ + 1) * 4 > cells_.size();
        Rebuild(cells_.empty() ? 64 : grow ? cells_.size() * 2 : cells_.size());
      }
      size_t i = Home(id);
      size_t free = kNone;
      for (;; i = Next(i)) {
        Cell& c = cells_[i];
        if (c.state == kUsed && c.id == id) return;
        if (c.state == kGone && free == kNone) free = i;
        if (c.state == kEmpty) break;
      }
      if (free == kNone) {
        free = i;
        ++used_;
      }
      cells_[free] = {id, kUsed, std::move(go)};
      ++size_;
    }
    void erase(int id) {
      const size_t at = Find(id);
      if (at == kNone) return;
      cells_[at].state = kGone;
      cells_[at].go = {};
      --size_;
    }
    size_t count(int id) const { return Find(id) == kNone ? 0 : 1; }
    size_t size() const { return size_; }
    void clear() {
      cells_.assign(cells_.size(), Cell{});
      used_ = size_ = 0;
    }
    void ForgetGone() {
      for (Cell& c : cells_) {
        if (c.state != kUsed || c.go.IsAlive()) continue;
        c.state = kGone;
        c.go = {};
        --size_;
      }
    }

   private:
    enum State : uint8_t { kEmpty, kUsed, kGone };
    struct Cell {
      int id = 0;
      State state = kEmpty;
      engine::Ref<engine::GameObject> go;
    };
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t Home(int id) const {
      return static_cast<size_t>((static_cast<uint64_t>(static_cast<uint32_t>(id)) * 0x9E3779B97F4A7C15ull) >> 32) &
             (cells_.size() - 1);
    }
    size_t Next(size_t i) const { return (i + 1) & (cells_.size() - 1); }
    size_t Find(int id) const {
      if (cells_.empty()) return kNone;
      for (size_t i = Home(id);; i = Next(i)) {
        const Cell& c = cells_[i];
        if (c.state == kEmpty) return kNone;
        if (c.state == kUsed && c.id == id) return i;
      }
    }
    // Places the entries anew in `cells` cells (a power of two), dropping the
    // tombstones; the two tables take turns, so a sweep allocates nothing.
    void Rebuild(size_t cells) {
      spare_.swap(cells_);
      cells_.assign(cells, Cell{});
      used_ = size_ = 0;
      for (Cell& c : spare_)
        if (c.state == kUsed) emplace(c.id, std::move(c.go));
      spare_.clear();
    }
    std::vector<Cell> cells_;
    std::vector<Cell> spare_;
    size_t used_ = 0;  // entries and tombstones
    size_t size_ = 0;
  };
  PooledSet pooled_;
};

}  // namespace VORN
