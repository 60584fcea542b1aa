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

// A pool map of a derived factory.
template <class K, class V>
using FactoryPool = std::unordered_map<K, std::vector<engine::Ref<V>>>;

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

  template <class K, class V>
  bool TryRent(FactoryPool<K, V>& container_, const K& key_, V*& element_) {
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

  template <class K, class V>
  void Return(FactoryPool<K, V>& container_, const K& key_, V* element_, bool isUnlimit_,
              eFactoryPoolingCountType poolingCountType_) {
    if (engine::IsNull(element_)) return;
    engine::GameObject* go = element_->gameObject();
    if (!go || go->IsDestroyed()) return;
    if (pooled_.count(go->GetInstanceID())) return;  // already waiting in a pool
    engine::GameObject* model = ModelObjectOf(element_);
    auto* stack = StackFor(container_, key_, isUnlimit_, poolingCountType_);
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
    auto* stack = StackFor(container_, key_, isUnlimit_, poolingCountType_);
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
  std::vector<engine::Ref<V>>* StackFor(FactoryPool<K, V>& container, const K& key, bool isUnlimit,
                                        eFactoryPoolingCountType type) {
    if (!_factoryObj.IsAlive()) {
      pooled_.clear();  // what waited went with the pool root
      return nullptr;
    }
    auto it = container.find(key);
    if (it == container.end()) {
      std::vector<engine::Ref<V>> stack;
      const int64_t limit = GetPoolingMaxCount(type);
      if (limit > 0) stack.reserve(static_cast<size_t>(limit));
      return &container.emplace(key, std::move(stack)).first->second;
    }
    if (!isUnlimit && static_cast<int64_t>(it->second.size()) >= GetPoolingMaxCount(type)) return nullptr;
    return &it->second;
  }
  static engine::GameObject* ModelObjectOf(engine::Component* element);
  static engine::GameObject* ModelObjectOf(engine::GameObject*) { return nullptr; }
  void Park(engine::GameObject* go);
  // Drops the objects destroyed while they waited.
  void ForgetGone();
  static void Release(engine::GameObject* go);

  engine::Ref<engine::GameObject> _factoryObj;
  // The objects waiting in pools, by instance id: a sorted list, so that
  // renting and returning allocate nothing once the pools have filled.
  class PooledSet {
   public:
    void emplace(int id, engine::Ref<engine::GameObject> go) {
      auto it = std::lower_bound(entries_.begin(), entries_.end(), id, Less);
      if (it == entries_.end() || it->first != id) entries_.insert(it, {id, std::move(go)});
    }
    void erase(int id) {
      auto it = std::lower_bound(entries_.begin(), entries_.end(), id, Less);
      if (it != entries_.end() && it->first == id) entries_.erase(it);
    }
    size_t count(int id) const {
      auto it = std::lower_bound(entries_.begin(), entries_.end(), id, Less);
      return it != entries_.end() && it->first == id ? 1 : 0;
    }
    size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }
    void ForgetGone() {
      std::erase_if(entries_, [](const auto& e) { return !e.second.IsAlive(); });
    }

   private:
    static bool Less(const std::pair<int, engine::Ref<engine::GameObject>>& e, int id) { return e.first < id; }
    std::vector<std::pair<int, engine::Ref<engine::GameObject>>> entries_;
  };
  PooledSet pooled_;
};

}  // namespace VORN
