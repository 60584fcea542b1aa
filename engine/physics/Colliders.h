#pragma once
// Colliders and the rigid body, headless: shapes for ray casts, overlap
// queries and trigger volumes; there is no dynamics.
//
// A collider with no Rigidbody on its object or a parent is static: it is
// taken where it stands when the static set changes (a static collider added,
// enabled, disabled, destroyed or reshaped through a setter, or
// Physics::SyncTransforms) and kept in a bounding-volume tree. A collider
// that moves carries a Rigidbody (kinematic for code-driven movement); such
// colliders are read again every physics pass.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Mesh;

// Implemented by components that want the trigger contacts of the collider
// on their own object. `other` may test null when the contact ended because
// the other collider was destroyed.
class TriggerReceiver {
 public:
  virtual ~TriggerReceiver() = default;
  virtual void OnTriggerEnter(const Ref<Collider>& other) { (void)other; }
  virtual void OnTriggerExit(const Ref<Collider>& other) { (void)other; }
};

// Stored flags only: nothing falls or collides.
class Rigidbody final : public Behaviour {
  VORN_ENGINE_TYPE(Rigidbody, Behaviour)

 public:
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic) { isKinematic_ = kinematic; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool gravity) { useGravity_ = gravity; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool isKinematic_ = false;
  bool useGravity_ = true;
};

enum class ColliderKind : uint8_t { Box, Sphere, Capsule, Mesh };

class Collider : public Behaviour {
  VORN_ENGINE_TYPE(Collider, Behaviour)

 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  ColliderKind kind() const { return kind_; }
  // The Rigidbody on this object or the nearest parent that has one.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape (as of now, not of the last pass).
  Bounds bounds() const;

 protected:
  explicit Collider(ColliderKind kind) : kind_(kind) {}
  void OnEnable() override;
  void OnDisable() override;
  // A shape setter changed the shape.
  void ShapeChanged();

 private:
  friend struct ColliderAccess;
  ColliderKind kind_;
  bool isTrigger_ = false;
  int32_t worldIndex_ = -1;  // in the physics world's list while enabled
  bool moving_ = false;      // has a rigid body
  int32_t bodyId_ = 0;       // its instance id
};

class BoxCollider final : public Collider {
  VORN_ENGINE_TYPE(BoxCollider, Collider)

 public:
  BoxCollider() : Collider(ColliderKind::Box) {}
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size);

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

class SphereCollider final : public Collider {
  VORN_ENGINE_TYPE(SphereCollider, Collider)

 public:
  SphereCollider() : Collider(ColliderKind::Sphere) {}
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  VORN_ENGINE_TYPE(CapsuleCollider, Collider)

 public:
  CapsuleCollider() : Collider(ColliderKind::Capsule) {}
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  // End to end, caps included.
  float height() const { return height_; }
  void SetHeight(float height);
  // The axis of the height: 0 x, 1 y, 2 z (others are refused).
  int direction() const { return direction_; }
  void SetDirection(int direction);

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// Triangles in the object's space, copied from a mesh. Faces count from the
// front only (the winding of the navigation-mesh triangles).
class MeshCollider final : public Collider {
  VORN_ENGINE_TYPE(MeshCollider, Collider)

 public:
  MeshCollider() : Collider(ColliderKind::Mesh) {}
  void SetSharedMesh(const Mesh* mesh);
  // The mesh asset of that catalogue key; an unknown key (or a key that is no
  // mesh) leaves the collider without triangles, logged.
  void SetMesh(const std::string& key);
  const std::string& meshKey() const { return meshKey_; }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int32_t>& triangles() const { return triangles_; }

 private:
  std::string meshKey_;
  std::vector<Vector3> vertices_;
  std::vector<int32_t> triangles_;
};

}  // namespace engine
