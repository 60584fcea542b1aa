/*
 * Scene-tree and vector helpers written as free functions. The Show, Hide and SetActive overloads
 * here reduce their argument to a scene object through ObjectOf, and SetObjectActive alone writes
 * the flag; a null passes along that path and is dropped at its end. The tree functions take a
 * local copy of the child list before they act on the children. The vector functions work on
 * values only, and the functions share no state between calls.
 */
#include "framework/ExtensionsObjects.h"

#include <cmath>

#include "engine/Layers.h"
#include "engine/math/Quaternion.h"

namespace Arvelin::Extensions {

namespace {

// The null test must come first because activeSelf is read through the pointer. An object that
// already has the wanted flag gets no SetActive call, so repeated Show or Hide calls cost only the
// comparison.
void SetObjectActive(engine::GameObject* go, bool active) {
  if (engine::IsNull(go) || go->activeSelf() == active) return;
  go->SetActive(active);
}

// Turns a null transform into a null object instead of reading through it, so callers can hand the
// result straight to SetObjectActive.
engine::GameObject* ObjectOf(engine::Transform* transform) {
  return engine::IsNull(transform) ? nullptr : transform->gameObject();
}

engine::GameObject* ObjectOf(engine::Component* component) {
  return engine::IsNull(component) ? nullptr : component->gameObject();
}

// The two flags choose which kinds of value become 0; infinity counts with either sign. With nan
// true and inf false, NaN gives 0 while infinity comes back unchanged.
float Clean(float f, bool nan, bool inf) {
  if ((nan && std::isnan(f)) || (inf && std::isinf(f))) return 0.0f;
  return f;
}

}  // namespace

void Show(engine::GameObject* go) { SetObjectActive(go, true); }
void Hide(engine::GameObject* go) { SetObjectActive(go, false); }
void Show(engine::Transform* transform) { SetObjectActive(ObjectOf(transform), true); }
void Hide(engine::Transform* transform) { SetObjectActive(ObjectOf(transform), false); }
void SetActive(engine::Transform* transform, bool active) { SetObjectActive(ObjectOf(transform), active); }

// Not the exact opposite of IsHide: for a null transform both answer false, so !IsShow(t) does not
// prove that the object is hidden.
bool IsShow(const engine::Transform* transform) {
  return !engine::IsNull(transform) && transform->gameObject() && transform->gameObject()->activeSelf();
}
bool IsHide(const engine::Transform* transform) {
  return !engine::IsNull(transform) && transform->gameObject() && !transform->gameObject()->activeSelf();
}

void Show(engine::Component* component) { SetObjectActive(ObjectOf(component), true); }
void Hide(engine::Component* component) { SetObjectActive(ObjectOf(component), false); }
void SetActive(engine::Component* component, bool active) { SetObjectActive(ObjectOf(component), active); }

// Starts with the object's own name and puts each ancestor in front while climbing: for C under B
// under A the path grows from C to B\C to A\B\C. The separator is a backslash, so the result does
// not fit the "/" paths that Find takes.
std::string GetHierarchy(const engine::GameObject* go) {
  if (engine::IsNull(go)) return {};
  std::string path = go->name();
  for (const engine::Transform* t = go->transform()->parent(); t; t = t->parent()) {
    path = t->name() + "\\" + path;
  }
  return path;
}

// Compares names exactly, case included, and destroys every match rather than the first one only.
// As destruction waits for the end of the frame, the children can still be met in the tree right
// after this returns.
void DestroyChildren(engine::Transform* transform, std::string_view name) {
  if (engine::IsNull(transform)) return;
  const std::vector<engine::Transform*> children = transform->children();
  for (engine::Transform* child : children) {
    if (child->name() == name) engine::Object::Destroy(child->gameObject());
  }
}

void DestroyChildren(engine::Transform* transform) {
  if (engine::IsNull(transform)) return;
  const std::vector<engine::Transform*> children = transform->children();
  for (engine::Transform* child : children) engine::Object::Destroy(child->gameObject());
}

// Clears the flag of direct children only. Deeper objects keep their own flags, so they need no
// separate call when their parent is shown again.
void HideChildren(engine::Transform* transform) {
  if (engine::IsNull(transform)) return;
  const std::vector<engine::Transform*> children = transform->children();
  for (engine::Transform* child : children) SetObjectActive(child->gameObject(), false);
}

bool ExistsChild(const engine::Transform* transform) {
  return !engine::IsNull(transform) && transform->childCount() > 0;
}

// Unlike the overload for one transform, this hides the listed objects themselves, not their
// children. Null entries are skipped.
void HideChildren(const std::vector<engine::Transform*>& transforms) {
  for (engine::Transform* t : transforms) SetObjectActive(ObjectOf(t), false);
}

void ShowChildren(const std::vector<engine::Transform*>& transforms) {
  for (engine::Transform* t : transforms) SetObjectActive(ObjectOf(t), true);
}

// Sets the object's layer before descending, and resolves the layer name again at each node. The
// null test ends the call for a null root.
void ChangeLayersRecursively(engine::Transform* transform, std::string_view layerName) {
  if (engine::IsNull(transform)) return;
  transform->gameObject()->SetLayer(engine::LayerMask::NameToLayer(layerName));
  const std::vector<engine::Transform*> children = transform->children();
  for (engine::Transform* child : children) ChangeLayersRecursively(child, layerName);
}

void ResetLocalPosition(engine::Transform* t) {
  if (!engine::IsNull(t)) t->SetLocalPosition(engine::Vector3::zero());
}
void ResetLocalRotation(engine::Transform* t) {
  if (!engine::IsNull(t)) t->SetLocalRotation(engine::Quaternion::identity());
}
void ResetLocalScale(engine::Transform* t) {
  if (!engine::IsNull(t)) t->SetLocalScale(engine::Vector3::one());
}
void ResetWorldPosition(engine::Transform* t) {
  if (!engine::IsNull(t)) t->SetPosition(engine::Vector3::zero());
}
void ResetWorldRotation(engine::Transform* t) {
  if (!engine::IsNull(t)) t->SetRotation(engine::Quaternion::identity());
}
void ResetWorldPositionAndRotation(engine::Transform* t) {
  if (!engine::IsNull(t)) t->SetPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
}
void ResetLocalTM(engine::Transform* t) {
  ResetLocalPosition(t);
  ResetLocalRotation(t);
  ResetLocalScale(t);
}
// Position and rotation are set in world space but scale stays local: under a parent scaled by 2,
// the object has local scale 1 and still appears at twice its size.
void ResetWorldTM(engine::Transform* t) {
  ResetWorldPosition(t);
  ResetWorldRotation(t);
  ResetLocalScale(t);
}
// The order decides the result: the world pass runs last, so its position and rotation win. Under
// a parent at (5, 0, 0) the object ends at the world origin, with local position (-5, 0, 0) if the
// parent is neither rotated nor scaled.
void ResetTM(engine::Transform* t) {
  ResetLocalTM(t);
  ResetWorldTM(t);
}

// Reads the whole world position, changes one coordinate and writes it back, because p is a copy.
// Under a rotated parent, this can change more than one coordinate of the local position. SetY and
// SetZ work the same way.
void SetX(engine::Transform* t, float x) {
  if (engine::IsNull(t)) return;
  engine::Vector3 p = t->position();
  p.x = x;
  t->SetPosition(p);
}
void SetY(engine::Transform* t, float y) {
  if (engine::IsNull(t)) return;
  engine::Vector3 p = t->position();
  p.y = y;
  t->SetPosition(p);
}
void SetZ(engine::Transform* t, float z) {
  if (engine::IsNull(t)) return;
  engine::Vector3 p = t->position();
  p.z = z;
  t->SetPosition(p);
}

// Flattens onto the z-y plane: z becomes the first coordinate and y stays second, so (1, 2, 3)
// gives (3, 2, 0). The overload with t gives the offset from t to v in that plane.
engine::Vector3 Vector2ToZY(const engine::Vector3& v) { return {v.z, v.y, 0.0f}; }
engine::Vector3 Vector2ToZY(const engine::Vector3& v, const engine::Vector3& t) { return {v.z - t.z, v.y - t.y, 0.0f}; }
// Drops the height and moves z into the second coordinate: (1, 2, 3) gives (1, 3, 0). With t, the
// offset from t comes out: (5, 9, 7) against (2, 1, 3) gives (3, 4, 0).
engine::Vector3 Vector2ToXZ(const engine::Vector3& v) { return {v.x, v.z, 0.0f}; }
engine::Vector3 Vector2ToXZ(const engine::Vector3& v, const engine::Vector3& t) { return {v.x - t.x, v.z - t.z, 0.0f}; }

// Measured from the origin with y ignored: (3, 100, 4) gives 25. Compare the result with a squared
// radius, such as 25 for a range of 5.
float SqrDistanceToXZ(const engine::Vector3& v) { return v.x * v.x + v.z * v.z; }
float SqrDistanceToXZ(const engine::Vector3& v, const engine::Vector3& t) { return SqrDistanceToXZ(v, t.x, t.z); }
float SqrDistanceToXZ(const engine::Vector3& v, float x, float z) {
  const float dx = v.x - x, dz = v.z - z;
  return dx * dx + dz * dz;
}
// Widening to double happens after the float sum, so it refines the root only and does not bring
// back precision lost in the squares.
double DistanceToXZ(const engine::Vector3& v) { return std::sqrt(static_cast<double>(SqrDistanceToXZ(v))); }
double DistanceToXZ(const engine::Vector3& v, const engine::Vector3& t) {
  return std::sqrt(static_cast<double>(SqrDistanceToXZ(v, t)));
}
// Counts the height too, unlike the XZ versions: (1, 2, 2) against the origin gives 1 + 4 + 4 = 9,
// where SqrDistanceToXZ gives 5.
float SqrDistance(const engine::Vector3& v, const engine::Vector3& t) {
  const float dx = v.x - t.x, dy = v.y - t.y, dz = v.z - t.z;
  return dx * dx + dy * dy + dz * dz;
}

// Each component is tested alone, so good ones survive: (NaN, 2, infinity) becomes (0, 2,
// infinity) here, (NaN, 2, 0) in InfinityToZero and (0, 2, 0) in NaNorInfinityToZero.
engine::Vector3 NaNToZero(const engine::Vector3& v) {
  return {Clean(v.x, true, false), Clean(v.y, true, false), Clean(v.z, true, false)};
}
engine::Vector3 InfinityToZero(const engine::Vector3& v) {
  return {Clean(v.x, false, true), Clean(v.y, false, true), Clean(v.z, false, true)};
}
engine::Vector3 NaNorInfinityToZero(const engine::Vector3& v) {
  return {Clean(v.x, true, true), Clean(v.y, true, true), Clean(v.z, true, true)};
}

}  // namespace Arvelin::Extensions
