/*
 * Recycles copies of a template object, handing out the last one returned first. DispenseObject
 * takes a live copy or makes one, and ReturnObject deactivates it and parks it under a root kept
 * across scene loads. Copies in use are not tracked.
 */
#include "ui/framework/UIObjectPool.h"

#include "engine/Object.h"
#include "framework/ExtensionsObjects.h"

namespace VORN {

std::string UIObjectPool::Name() const {
  if (engine::Transform* root = _poolObjectRoot.Get()) return root->gameObject()->name();
  if (engine::GameObject* item = _template.Get()) return item->name();
  return {};
}

void UIObjectPool::EnsureRoot() {
  // The root is made on first need and again after DestroyObjects; a template named "Slot" gives
  // "Slot_Pool".
  if (_poolObjectRoot.IsAlive()) return;
  engine::GameObject* item = _template.Get();
  engine::GameObject* root = engine::GameObject::Create((item ? item->name() : std::string()) + "_Pool");
  engine::Object::DontDestroyOnLoad(root);
  _poolObjectRoot = root->transform();
}

engine::GameObject* UIObjectPool::CreateObject() {
  EnsureRoot();
  engine::GameObject* copy = engine::GameObject::Instantiate(_template.Get(), _poolObjectRoot.Get());
  if (!copy) return nullptr;
  copy->SetActive(false);
  return copy;
}

engine::GameObject* UIObjectPool::DispenseObject() {
  // Objects destroyed behind the pool's back are skipped.
  while (!_pool.empty() && !_pool.back().IsAlive()) _pool.pop_back();
  if (_pool.empty()) {
    engine::GameObject* made = CreateObject();
    if (!made) return nullptr;
    // A new copy passes through the list so that the steps below serve both cases.
    _pool.emplace_back(made);
  }
  engine::GameObject* go = _pool.back().Get();
  _pool.pop_back();
  engine::Transform* t = go->transform();
  Arvelin::Extensions::ResetLocalTM(t);
  if (!go->activeSelf()) go->SetActive(true);
  // The parent is left alone: the copy stays under the pool's root until the caller moves it.
  return go;
}

void UIObjectPool::ReturnObject(engine::GameObject* go) {
  if (!go || go->IsDestroyed()) return;
  EnsureRoot();
  engine::Transform* t = go->transform();
  t->SetParent(_poolObjectRoot.Get(), true);
  t->SetLocalScale(engine::Vector3::one());
  if (go->activeSelf()) go->SetActive(false);
  _pool.emplace_back(go);
}

void UIObjectPool::ReturnObject(engine::Transform* t) {
  if (!t || t->IsDestroyed()) return;
  ReturnObject(t->gameObject());
}

void UIObjectPool::DestoryObjectsChild() {
  // Reaches only the copies waiting in the list, skipping those already destroyed.
  for (auto& ref : _pool) {
    if (engine::GameObject* go = ref.Get()) engine::Object::Destroy(go);
  }
  _pool.clear();
}

void UIObjectPool::DestroyObjects() {
  DestoryObjectsChild();
  if (engine::Transform* root = _poolObjectRoot.Get()) engine::Object::Destroy(root->gameObject());
  _poolObjectRoot = nullptr;
}

}  // namespace VORN
