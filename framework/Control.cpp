/*
 * Implements showing, hiding and moving for script components through a cached transform and scene
 * object. Awake fills both caches, and the Cached accessors look a missing one up again, so the
 * transform helpers do not depend on Awake having run. IsShow and IsHide only read the cache and
 * never fill it.
 */
#include "framework/Control.h"

#include "framework/ExtensionsObjects.h"

namespace Arvelin {

bool Control::IsShow() const {
  const engine::GameObject* go = _gameObject.Get();
  return go != nullptr && go->activeSelf();
}

bool Control::IsHide() const {
  const engine::GameObject* go = _gameObject.Get();
  // A missing scene object counts as hidden, which keeps this the opposite of IsShow.
  return go == nullptr || !go->activeSelf();
}

void Control::Awake() {
  _transform = transform();
  _gameObject = gameObject();
}

void Control::OnEnable() {
  if (_transform.IsNullReference()) _transform = transform();
}

engine::Routine Control::Load(engine::AnyArgs) { return {}; }

void Control::Init(engine::AnyArgs) {
  if (_transform.IsNullReference()) _transform = transform();
}

void Control::Show() {
  // A reference never set is told apart from one whose object is gone: the first is looked up
  // here, the second makes Show do nothing.
  if (!HasCachedGameObject()) {
    gameObject()->SetActive(true);
    _gameObject = gameObject();
  } else if (IsHide() && _gameObject) {
    _gameObject->SetActive(true);
  }
}

void Control::Hide() {
  if (!HasCachedGameObject()) {
    gameObject()->SetActive(false);
    _gameObject = gameObject();
  } else if (IsShow()) {
    // The base IsShow is true only with an existing object, so no further test is made here.
    _gameObject->SetActive(false);
  }
}

void Control::Final(engine::AnyArgs) {}

engine::Transform* Control::CachedTransform() {
  if (!_transform) _transform = transform();
  return _transform.Get();
}

engine::GameObject* Control::CachedGameObject() {
  if (!_gameObject) _gameObject = gameObject();
  return _gameObject.Get();
}

engine::Transform* Control::Find(std::string_view name_) { return CachedTransform()->Find(name_); }

engine::GameObject* Control::FindGameObject(std::string_view name_) {
  engine::Transform* child = Find(name_);
  return child ? child->gameObject() : nullptr;
}

void Control::ResetLocalTM(engine::Transform* parentTM_, bool worldPositionStays_) {
  engine::Transform* tm = CachedTransform();
  if (parentTM_) tm->SetParent(parentTM_, worldPositionStays_);
  // The reset follows the reparenting so that the local values are relative to the new parent.
  Extensions::ResetLocalTM(tm);
}

void Control::ResetWorldTM(engine::Transform* parentTM_, bool worldPositionStays_) {
  engine::Transform* tm = CachedTransform();
  if (parentTM_) tm->SetParent(parentTM_, worldPositionStays_);
  Extensions::ResetWorldPositionAndRotation(tm);
  // Scale is reset only locally, so a scaled parent still affects the final size.
  Extensions::ResetLocalScale(tm);
}

void Control::SetPositionAndRotation(const engine::Vector3& position_, const engine::Quaternion& rotation_) {
  CachedTransform()->SetPositionAndRotation(position_, rotation_);
}

void Control::SetParent(engine::Transform* tm_, bool worldPositionStays_) {
  CachedTransform()->SetParent(tm_, worldPositionStays_);
}

void Control::SetSiblingIndex(int idx_) { CachedTransform()->SetSiblingIndex(idx_); }

}  // namespace Arvelin
