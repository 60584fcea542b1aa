#pragma once
// Base of every script component the client attaches to scene objects
// (windows and widgets, worlds and maps, pawns, effects, cut scenes). It
// caches its transform and scene object and fixes the order of hooks that
// the window managers and the game's classes override and call.
#include <string_view>

#include "engine/Any.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

namespace Arvelin {

class Control : public engine::Behaviour {
  VORN_ENGINE_TYPE(Control, engine::Behaviour)

 public:
  // False when the scene object was never cached, else its own active flag.
  virtual bool IsShow() const;
  virtual bool IsHide() const;

  virtual engine::Routine Load(engine::AnyArgs args_);
  virtual void Init(engine::AnyArgs args_);
  virtual void Show();
  virtual void Hide();
  virtual void Final(engine::AnyArgs args_);

  // The cached transform and scene object, looked up on first use.
  engine::Transform* CachedTransform();
  engine::GameObject* CachedGameObject();

  engine::Transform* ParentTM() { return CachedTransform()->parent(); }
  void SetParentTM(engine::Transform* parent) { CachedTransform()->SetParent(parent); }
  engine::Vector3 WorldPos() { return CachedTransform()->position(); }
  void SetWorldPos(const engine::Vector3& p) { CachedTransform()->SetPosition(p); }
  engine::Vector3 LocalPos() { return CachedTransform()->localPosition(); }
  void SetLocalPos(const engine::Vector3& p) { CachedTransform()->SetLocalPosition(p); }
  engine::Vector3 LocalScale() { return CachedTransform()->localScale(); }
  void SetLocalScale(const engine::Vector3& s) { CachedTransform()->SetLocalScale(s); }
  engine::Quaternion Rotation() { return CachedTransform()->rotation(); }
  void SetRotation(const engine::Quaternion& q) { CachedTransform()->SetRotation(q); }
  int ChildCount() { return CachedTransform()->childCount(); }

  // The child at a name or slash path below this one, or none.
  engine::Transform* Find(std::string_view name_);
  engine::GameObject* FindGameObject(std::string_view name_);
  // The T of that child (of this control's own object for an empty name).
  template <class T>
  T* Find(std::string_view name_) {
    if (name_.empty()) return CachedGameObject()->GetComponent<T>();
    engine::Transform* child = Find(name_);
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
  }

  void ResetLocalTM(engine::Transform* parentTM_ = nullptr, bool worldPositionStays_ = false);
  void ResetWorldTM(engine::Transform* parentTM_ = nullptr, bool worldPositionStays_ = false);
  void SetPositionAndRotation(const engine::Vector3& position_, const engine::Quaternion& rotation_);
  void SetParent(engine::Transform* tm_, bool worldPositionStays_ = true);
  int GetSiblingIndex() { return CachedTransform()->GetSiblingIndex(); }
  void SetSiblingIndex(int idx_);
  void SetAsFirstSibling() { CachedTransform()->SetAsFirstSibling(); }
  void SetAsLastSibling() { CachedTransform()->SetAsLastSibling(); }

 protected:
  Control() = default;

  void Awake() override;
  void OnEnable() override;
  engine::Routine Start() override { return {}; }
  void OnDisable() override {}

  bool HasCachedGameObject() const { return !_gameObject.IsNullReference(); }

  engine::Ref<engine::Transform> _transform;
  engine::Ref<engine::GameObject> _gameObject;
};

// A Control kind that adds nothing.
class ActorControl : public Control {
  VORN_ENGINE_TYPE(ActorControl, Control)
};

}  // namespace Arvelin
