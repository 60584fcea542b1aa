#pragma once
// Arvelin::Extensions, object-tree half: active state of scene objects,
// transforms and components, hierarchy look-ups and clean-ups, transform
// resets and ground-plane vector helpers. Null arguments do nothing (or
// answer nothing).
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}

namespace Arvelin::Extensions {

// --- Active state (each changes the flag only when it differs) -----------
void Show(engine::GameObject* go);
void Hide(engine::GameObject* go);
void Show(engine::Transform* transform);
void Hide(engine::Transform* transform);
void SetActive(engine::Transform* transform, bool active);
// The object's own flag.
bool IsShow(const engine::Transform* transform);
bool IsHide(const engine::Transform* transform);
// On the component's scene object (a behaviour's enabled flag is not touched).
void Show(engine::Component* component);
void Hide(engine::Component* component);
void SetActive(engine::Component* component, bool active);
// With a canvas on the rectangle's own object, enables or disables that
// canvas and leaves the object's flag alone; otherwise (de)activates the
// object. Declared here so that no include order lets the template below
// take a rectangle.
void Show(engine::RectTransform* rect);
void Hide(engine::RectTransform* rect);
template <class T>
void Show(T* component) {
  Show(static_cast<engine::Component*>(component));
}
template <class T>
void Hide(T* component) {
  Hide(static_cast<engine::Component*>(component));
}

// --- Hierarchy -----------------------------------------------------------
// Root\Parent\Object; "" for a null object.
std::string GetHierarchy(const engine::GameObject* go);
// Destroy (at the end of the frame) the direct children with exactly that
// name, or all of them.
void DestroyChildren(engine::Transform* transform, std::string_view name);
void DestroyChildren(engine::Transform* transform);
void HideChildren(engine::Transform* transform);
bool ExistsChild(const engine::Transform* transform);
void HideChildren(const std::vector<engine::Transform*>& transforms);
void ShowChildren(const std::vector<engine::Transform*>& transforms);
// The named layer on the object and every descendant, parents first.
void ChangeLayersRecursively(engine::Transform* transform, std::string_view layerName);

template <class T>
T* GetSafeComponent(const engine::GameObject* go) {
  return engine::IsNull(go) ? nullptr : go->GetComponent<T>();
}

// On the object and then each descendant, parents first: destroys at once
// the first T there is.
template <class T>
void RemoveComponentRecursively(engine::GameObject* go) {
  if (engine::IsNull(go)) return;
  if (T* component = go->GetComponent<T>()) engine::Object::DestroyImmediate(component);
  const std::vector<engine::Transform*> children = go->transform()->children();
  for (engine::Transform* child : children) RemoveComponentRecursively<T>(child->gameObject());
}

// The first T on the child found by name (a "/" path, inactive children
// too), or on the transform itself for an empty name.
template <class T>
T* Find(const engine::Transform* transform, std::string_view name) {
  if (engine::IsNull(transform)) return nullptr;
  const engine::Transform* target = name.empty() ? transform : transform->Find(name);
  return target ? target->GetComponent<T>() : nullptr;
}

// The first T on the named child or its descendants, depth first, skipping
// inactive objects.
template <class T>
T* FindInChildren(const engine::Transform* transform, std::string_view name) {
  if (engine::IsNull(transform)) return nullptr;
  const engine::Transform* child = transform->Find(name);
  return child ? child->GetComponentInChildren<T>(false) : nullptr;
}

// --- Transforms ----------------------------------------------------------
void ResetLocalPosition(engine::Transform* transform);
void ResetLocalRotation(engine::Transform* transform);
void ResetLocalScale(engine::Transform* transform);
void ResetWorldPosition(engine::Transform* transform);
void ResetWorldRotation(engine::Transform* transform);
void ResetWorldPositionAndRotation(engine::Transform* transform);
void ResetLocalTM(engine::Transform* transform);
void ResetWorldTM(engine::Transform* transform);
void ResetTM(engine::Transform* transform);
// One coordinate of the world position.
void SetX(engine::Transform* transform, float x);
void SetY(engine::Transform* transform, float y);
void SetZ(engine::Transform* transform, float z);

// --- Vectors (the ground plane is x and z) --------------------------------
engine::Vector3 Vector2ToZY(const engine::Vector3& v);
engine::Vector3 Vector2ToZY(const engine::Vector3& v, const engine::Vector3& t);
engine::Vector3 Vector2ToXZ(const engine::Vector3& v);
engine::Vector3 Vector2ToXZ(const engine::Vector3& v, const engine::Vector3& t);
float SqrDistanceToXZ(const engine::Vector3& v);
float SqrDistanceToXZ(const engine::Vector3& v, const engine::Vector3& t);
float SqrDistanceToXZ(const engine::Vector3& v, float x, float z);
// Squares and sum in float, the root in double.
double DistanceToXZ(const engine::Vector3& v);
double DistanceToXZ(const engine::Vector3& v, const engine::Vector3& t);
float SqrDistance(const engine::Vector3& v, const engine::Vector3& t);
engine::Vector3 NaNToZero(const engine::Vector3& v);
engine::Vector3 InfinityToZero(const engine::Vector3& v);
engine::Vector3 NaNorInfinityToZero(const engine::Vector3& v);

}  // namespace Arvelin::Extensions
