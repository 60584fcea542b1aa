#pragma once
// Placement of a scene object and its place in the hierarchy. Local
// position, rotation and scale are stored; world values are derived along
// the parent chain. Children are ordered (sibling index). A child's world
// position and rotation are kept once read, until its own or an ancestor's
// placement or parent changes: pawns read them many times a frame.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Wake marks, one byte an object slot: a step that runs for many objects
// each frame and mostly finds nothing to do keeps a bit here, so that it
// settles from a line it shares with its neighbours instead of from the
// object's own lines. Raise sets every bit of the slot; a step clears its
// own bit once it has looked and found nothing to do, and runs again once
// anything it reads is raised. A slot never settled counts as raised.
namespace wake {
// The object slot of a live object (as its references name it).
uint32_t SlotOf(const Object* object);
void Raise(uint32_t slot);
bool Raised(uint32_t slot, uint8_t bit);
void Settle(uint32_t slot, uint8_t bit);
// The marks by slot, for a walk that tests them in place (rx::Gate); the
// table's address stays, its contents and size do not.
const std::vector<uint8_t>& Marks();
// How many times the slot has been raised. A reader that shares a slot with
// others compares counts instead of settling a bit: another reader's settle
// would clear the raise it has not seen yet.
uint32_t Raises(uint32_t slot);
// The counts by slot, for a check in place; as Marks, the contents move.
const std::vector<uint32_t>& RaiseCounts();
}  // namespace wake

class Transform final : public Component {
  VORN_ENGINE_TYPE(Transform, Component)

 public:
  Vector3 position() const;
  void SetPosition(const Vector3& position);
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    Moved();
    if (kept_ & kWakesOnMove) RaiseWatcher();
  }
  Quaternion rotation() const;
  void SetRotation(const Quaternion& rotation);
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& rotation) {
    localRotation_ = rotation;
    Moved();
  }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    Moved();
  }
  // Product of the scales along the chain (exact without skew).
  Vector3 lossyScale() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Vector3 TransformPoint(const Vector3& point) const;
  Vector3 InverseTransformPoint(const Vector3& point) const;
  Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
  Vector3 InverseTransformDirection(const Vector3& direction) const;
  Vector3 TransformVector(const Vector3& vector) const;

  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);

  Transform* parent() const { return parent_; }
  // Re-parents (nullptr: a root of the object's scene). With
  // `worldPositionStays` the world placement is kept. The object moves into
  // the parent's scene; a parent inside this subtree is refused.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // The descendant at a slash path ("ETC/PAWN_ControlMark"), level by level
  // through the first child of each name, inactive ones included; the
  // transform itself for an empty path; nullptr when missing.
  Transform* Find(std::string_view path) const;

  // Every later write of the local position raises `slot` (see wake), until
  // another WakeOnMove: what a watcher's settled step reads of this
  // placement then never goes stale unseen.
  void WakeOnMove(uint32_t slot);

 private:
  friend class GameObject;
  friend struct TransformAccess;
  Transform() = default;

  // Not something kept but beside it, in the byte a move already reads: a
  // drop of what is kept leaves it.
  static constexpr uint8_t kWakesOnMove = 128;
  void RaiseWatcher() const;

  // What this subtree has kept is stale; nothing kept below, nothing to walk.
  void Moved() {
    if (keptBelow_) DropKept();
  }
  void DropKept();
  void MarkKept() const;
  // This transform and every one above it at the origin, unturned and
  // unscaled (the pawn roots): a child's world and local positions then
  // differ at most in the signs of zeros, and are had without the chain's
  // arithmetic, to the bit. Kept like the world values, so every change
  // above drops it.
  bool PlacesAtOrigin() const;
  // The local position that places this transform at `position`.
  Vector3 LocalPositionOf(const Vector3& position) const;
  // Off the parent's list of children that may keep something: called
  // before the parent link changes.
  void Unlist();

  // What a move and a read of the world placement touch comes first, in as
  // few cache lines as the fields allow; the hierarchy's links after it.
  Vector3 localPosition_;
  Quaternion localRotation_ = Quaternion::identity();
  Transform* parent_ = nullptr;
  // The world values derived from the chain, bit-identical to deriving them
  // again. keptBelow_: this transform or one below keeps a value (so every
  // ancestor's is set too). A transform cut from a destroyed parent keeps
  // nothing: that parent no longer reaches it.
  mutable uint8_t kept_ = 0;
  mutable bool keptBelow_ = false;
  mutable bool listed_ = false;
  bool neverKeep_ = false;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  Vector3 localScale_ = Vector3::one();
  std::vector<Transform*> children_;
  // The children that set keptBelow_ since this transform last dropped
  // (listed once each; some may have dropped on their own since): a drop
  // visits only them, not every child.
  mutable Transform* firstListed_ = nullptr;
  mutable Transform* nextListed_ = nullptr;
};

}  // namespace engine
