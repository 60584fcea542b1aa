/*
 * Passes collider changes on to the physics world and implements the setters of the box, sphere,
 * capsule and mesh components. Enabling a collider adds it to the world and disabling removes it.
 * A setter stores its value first and then calls ShapeChanged(), which marks the shape to be made
 * again later; for a collider not in the world that call does nothing. Enabling or disabling a
 * Rigidbody makes the world look up the body of each listed collider again.
 */
#include "engine/physics/Colliders.h"

#include <cmath>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "runtime/Utf8.h"

namespace engine {

VORN_REGISTER_TYPE(Rigidbody)
VORN_REGISTER_TYPE(BoxCollider)
VORN_REGISTER_TYPE(SphereCollider)
VORN_REGISTER_TYPE(CapsuleCollider)
VORN_REGISTER_TYPE(MeshCollider)

void Rigidbody::OnEnable() { physics::World::Get().BodiesChanged(); }
void Rigidbody::OnDisable() { physics::World::Get().BodiesChanged(); }

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

// A disabled body is passed over and the walk goes on, so a collider can belong to an enabled body
// further up.
Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = transform(); t; t = t->parent()) {
    if (Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
  }
  return nullptr;
}

Bounds Collider::bounds() const {
  physics::Shape shape;
  std::vector<Vector3> tris;
  // A shape whose box is not finite gives a default Bounds.
  if (!physics::MakeShape(*this, shape, tris)) return {};
  Bounds b;
  b.SetMinMax(shape.box.min, shape.box.max);
  return b;
}

void Collider::OnEnable() { physics::World::Get().Add(this); }
void Collider::OnDisable() { physics::World::Get().Remove(this); }
void Collider::ShapeChanged() { physics::World::Get().ShapeChanged(this); }

void BoxCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  ShapeChanged();
}

void SphereCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}
void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int direction) {
  // The world uses the value as an index into three axes, so a refused one leaves the old
  // direction in place.
  if (direction < 0 || direction > 2) {
    Log::Error("CapsuleCollider: direction must be 0, 1 or 2");
    return;
  }
  direction_ = direction;
  ShapeChanged();
}

void MeshCollider::SetSharedMesh(const Mesh* mesh) {
  vertices_.clear();
  triangles_.clear();
  if (mesh) {
    vertices_ = mesh->vertices();
    const auto& idx = mesh->indices();
    const auto n = static_cast<int32_t>(vertices_.size());
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      // A triangle with an index outside the vertices is dropped whole, as the world later reads
      // vertices by these indices unchecked: with 4 vertices, 0 1 4 is left out.
      if (idx[i] < 0 || idx[i] >= n || idx[i + 1] < 0 || idx[i + 1] >= n || idx[i + 2] < 0 || idx[i + 2] >= n) continue;
      triangles_.insert(triangles_.end(), {idx[i], idx[i + 1], idx[i + 2]});
    }
  }
  ShapeChanged();
}

void MeshCollider::SetMesh(const std::string& key) {
  meshKey_ = key;
  Object* asset = AssetCatalogue::ContainsKey(key) ? AssetCatalogue::LoadAsset(key) : nullptr;
  const auto* mesh = dynamic_cast<const Mesh*>(asset);
  // The key and the name come from the scene document.
  if (!mesh) Log::Error("MeshCollider " + runtime::QuotedText(name()) + ": no mesh under the key " + runtime::QuotedText(key));
  SetSharedMesh(mesh);
}

}  // namespace engine
