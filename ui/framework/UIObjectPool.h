#pragma once
// The cell pool of a loop scroll list: copies of one template, kept inactive
// under a root object that survives scene changes. Last returned, first
// dispensed.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace VORN {

class UIObjectPool {
 public:
  UIObjectPool() = default;
  UIObjectPool(const UIObjectPool&) = delete;
  UIObjectPool& operator=(const UIObjectPool&) = delete;

  engine::GameObject* poolObjectItem() const { return _template.Get(); }
  void SetObjectPoolItem(engine::GameObject* item) { _template = item; }
  engine::Transform* poolObjectRoot() const { return _poolObjectRoot.Get(); }
  // The root's name, else the template's, else empty.
  std::string Name() const;
  size_t Count() const { return _pool.size(); }

  // An active object reset to zero position, identity rotation and unit
  // scale; made from the template when none is pooled.
  engine::GameObject* DispenseObject();
  // A new inactive copy under the root, not pooled.
  engine::GameObject* CreateObject();
  void ReturnObject(engine::GameObject* go);
  void ReturnObject(engine::Transform* t);
  // Destroys the pooled objects, then the root.
  void DestroyObjects();
  // Destroys the pooled objects and keeps the root (before a template change).
  void DestoryObjectsChild();

 private:
  void EnsureRoot();

  engine::Ref<engine::Transform> _poolObjectRoot;
  engine::Ref<engine::GameObject> _template;
  std::vector<engine::Ref<engine::GameObject>> _pool;
};

}  // namespace VORN
