/*
 * Derives world placement by walking the parent chain and keeps the results on each transform
 * until DropKept clears them. A transform that keeps something marks itself and its ancestors and
 * joins its parent's list, so a drop visits only branches with something to clear. Watches set by
 * other code are bits in the same field, and some of them raise a counter when they end. The wake
 * tables are a second channel, in which a move raises marks by object slot. SetParent ties these
 * together, since it must read the old placement, drop what was kept and then link anew.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlacementWatch.h"
#include "engine/Ref.h"
#include "engine/internal/ObjectAccess.h"
#include "engine/internal/World.h"

namespace engine {

namespace {

// A scale of zero has no inverse. Giving 0 makes a flattened axis come out as 0 instead of
// infinity or NaN.
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }

Vector3 InverseScale(const Vector3& v, const Vector3& scale) {
  return {v.x * SafeInverse(scale.x), v.y * SafeInverse(scale.y), v.z * SafeInverse(scale.z)};
}

// These bits share kept_ with kWakesOnMove, so a new one must not reuse its value. DropKept clears
// every bit except kWakesOnMove.
constexpr uint8_t kKeptPosition = 1;
constexpr uint8_t kKeptRotation = 2;
constexpr uint8_t kKeptWatch = 4;
constexpr uint8_t kKeptOrigin = 8;  // whether PlacesAtOrigin is known
// Means something only while kKeptOrigin is set.
constexpr uint8_t kAtOrigin = 16;   // its answer
// The physics world's shapes of it still stand: a static one's, a moving one's.
constexpr uint8_t kKeptStaticPose = 32;
constexpr uint8_t kKeptMovingPose = 64;

// +0 exactly, not -0: a parent's -0 could keep a child's -0.
bool PositiveZero(float v) { return std::bit_cast<uint32_t>(v) == 0u; }

// The identity's very bits: turning a point by it or by its inverse keeps
// the point's nonzero coordinates and adds only zeros of known signs.
bool Unturned(const Quaternion& q) {
  // The zeros are compared by bits because -0 == 0 holds for floats; 1.0f has a single bit
  // pattern, so == is enough for w.
  return PositiveZero(q.x) && PositiveZero(q.y) && PositiveZero(q.z) && q.w == 1.0f;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A finite point taken into a chain at the origin (InverseTransformPoint's
// arithmetic, level by level, comes to this): nonzero coordinates stay, a
// zero one is -0 only when all three carry the sign.
Vector3 IntoChainAtOrigin(const Vector3& v) {
  // For example (-0, 5, -2) becomes (+0, 5, -2), while (-0, -3, -0) stays as it is.
  const bool allNegative = std::signbit(v.x) && std::signbit(v.y) && std::signbit(v.z);
  auto zero = [allNegative](float c) { return c != 0.0f ? c : (allNegative ? -0.0f : 0.0f); };
  return {zero(v.x), zero(v.y), zero(v.z)};
}

// Transforms live on the main thread, as their kept values do.
uint64_t watchesEnded = 0;
// Grows only for static poses; the end of a moving pose watch shows in PoseWatched alone.
uint64_t posesEnded = 0;

// Both indexed by object slot: the marks, and the slot a transform that
// wakes on a move raises (kept while its bit is set).
// Never freed: an object destroyed as the process exits still raises.
std::vector<uint8_t>& wakeMarks = *new std::vector<uint8_t>();
std::vector<uint32_t>& wakeRaises = *new std::vector<uint32_t>();  // counted only for the slots Raises has named
std::vector<uint32_t> wakeTargets;

}  // namespace

namespace wake {

// The upper 32 bits of the key are the slot, so objects that use the same slot one after another
// share its marks and counts.
uint32_t SlotOf(const Object* object) { return static_cast<uint32_t>(Ref<const Object>(object).Key() >> 32); }

// Sets all eight marks, one for each possible bit, and each user clears its own through Settle. A
// slot beyond the marks table needs no entry, because Raised already reports it as raised.
void Raise(uint32_t slot) {
  if (slot < wakeMarks.size()) wakeMarks[slot] = 0xFF;
  if (slot < wakeRaises.size()) ++wakeRaises[slot];
}

bool Raised(uint32_t slot, uint8_t bit) { return slot >= wakeMarks.size() || (wakeMarks[slot] & bit); }

const std::vector<uint8_t>& Marks() { return wakeMarks; }

// Asking is what starts the count: the table grows to cover the slot, and raises before that were
// not counted.
uint32_t Raises(uint32_t slot) {
  if (slot >= wakeRaises.size()) wakeRaises.resize(static_cast<size_t>(slot) + 1, 0);
  return wakeRaises[slot];
}

const std::vector<uint32_t>& RaiseCounts() { return wakeRaises; }

// Clears the given bit only. Settle(9, 1) on an empty table makes ten entries of 0xFF and turns
// the last into 0xFE, so slots 0 to 8 still read as raised.
void Settle(uint32_t slot, uint8_t bit) {
  // Object slots are dense and reused: the table grows to the highest one.
  if (slot >= wakeMarks.size()) wakeMarks.resize(static_cast<size_t>(slot) + 1, 0xFF);
  wakeMarks[slot] &= static_cast<uint8_t>(~bit);
}

}  // namespace wake

// Each transform has one target slot, and a later call replaces it. The target is raised at once,
// because moves before this call were never reported to it.
void Transform::WakeOnMove(uint32_t slot) {
  const uint32_t own = wake::SlotOf(this);
  if (own >= wakeTargets.size()) wakeTargets.resize(static_cast<size_t>(own) + 1, 0);
  wakeTargets[own] = slot;
  kept_ |= kWakesOnMove;
  wake::Raise(slot);
}

// Call this only with kWakesOnMove set. Growing the table fills it with 0, so a transform that
// never named a target could otherwise raise slot 0.
void Transform::RaiseWatcher() const {
  const uint32_t own = wake::SlotOf(this);
  if (own < wakeTargets.size()) wake::Raise(wakeTargets[own]);
}

// False means that no watch was set, so the caller can't count on being told of a move.
bool TransformAccess::Watch(const Transform* t) {
  if (!t || t->neverKeep_) return false;
  if (!(t->kept_ & kKeptWatch)) {
    t->kept_ |= kKeptWatch;
    // Without the marks on the ancestors, a drop that starts higher up would pass this transform
    // by and the watch would never end.
    t->MarkKept();
  }
  return true;
}

bool TransformAccess::Watched(const Transform* t) { return t && (t->kept_ & kKeptWatch); }

bool TransformAccess::WatchPose(const Transform* t, bool moving) {
  if (!t || t->neverKeep_) return false;
  const uint8_t bit = moving ? kKeptMovingPose : kKeptStaticPose;
  if (!(t->kept_ & bit)) {
    t->kept_ |= bit;
    t->MarkKept();
  }
  return true;
}

// Unlike Watched, this needs a transform that isn't null.
bool TransformAccess::PoseWatched(const Transform* t, bool moving) {
  return t->kept_ & (moving ? kKeptMovingPose : kKeptStaticPose);
}

uint64_t TransformAccess::StaticPoseWatchesEnded() { return posesEnded; }

bool WatchPlacement(const Transform* t) { return TransformAccess::Watch(t); }
bool PlacementWatched(const Transform* t) { return TransformAccess::Watched(t); }
// While this number is unchanged no placement watch has ended, so a caller can compare it before
// checking its transforms one by one.
uint64_t PlacementWatchesEnded() { return watchesEnded; }

// Ends the watches and kept values here and in the listed children below. The child list is
// emptied on the way, and children join it again when they next keep something.
void Transform::DropKept() {
  if (kept_ & kKeptWatch) ++watchesEnded;
  if (kept_ & kKeptStaticPose) ++posesEnded;
  kept_ &= kWakesOnMove;
  keptBelow_ = false;
  for (Transform* child = firstListed_; child;) {
    // Read before the child's link is cleared, or the rest of the list would be lost.
    Transform* next = child->nextListed_;
    child->nextListed_ = nullptr;
    child->listed_ = false;
    if (child->keptBelow_) child->DropKept();
    child = next;
  }
  firstListed_ = nullptr;
}

// A marked transform has marked ancestors, so the walk can stop at the first one already marked.
// Repeated calls then cost a single check.
void Transform::MarkKept() const {
  for (const Transform* t = this; t && !t->keptBelow_; t = t->parent_) {
    t->keptBelow_ = true;
    // A transform whose own DropKept ran is unmarked but may still be in its parent's list.
    // Checking listed_ keeps it from being inserted twice, which would break the chain.
    if (t->parent_ && !t->listed_) {
      t->listed_ = true;
      t->nextListed_ = t->parent_->firstListed_;
      t->parent_->firstListed_ = const_cast<Transform*>(t);
    }
  }
}

// Must run while parent_ still names the parent whose list holds this transform. Walking the links
// themselves treats the head like any other entry. The old parent stays marked, which costs at
// most an empty visit later.
void Transform::Unlist() {
  if (!listed_) return;
  for (Transform** link = &parent_->firstListed_; *link; link = &(*link)->nextListed_) {
    if (*link == this) {
      *link = nextListed_;
      break;
    }
  }
  nextListed_ = nullptr;
  listed_ = false;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
  // Scales, then turns, then shifts, level by level up to the root. With position (1, 0, 0), scale
  // 2 and no rotation, the point (3, 0, 0) becomes (7, 0, 0).
  Vector3 p = localRotation_ * Vector3::Scale(localScale_, point) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  // The outermost parent is undone first, then each level in the reverse order of TransformPoint:
  // 7 goes back to (7 - 1) / 2 = 3.
  Vector3 p = parent_ ? parent_->InverseTransformPoint(point) : point;
  return InverseScale(Quaternion::Inverse(localRotation_) * (p - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  // Only rotation is undone; scale and position play no part.
  return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
  // Works as TransformPoint without the shift, so scale counts but position does not.
  Vector3 v = localRotation_ * Vector3::Scale(localScale_, vector);
  return parent_ ? parent_->TransformVector(v) : v;
}

// True when this transform and all its ancestors change nothing, so that a child's local position
// can serve as its world position without the walk.
bool Transform::PlacesAtOrigin() const {
  if (kept_ & kKeptOrigin) return kept_ & kAtOrigin;
  const Vector3& p = localPosition_;
  const bool at = PositiveZero(p.x) && PositiveZero(p.y) && PositiveZero(p.z) && Unturned(localRotation_) &&
                  localScale_.x == 1.0f && localScale_.y == 1.0f && localScale_.z == 1.0f &&
                  (!parent_ || parent_->PlacesAtOrigin());
  if (!neverKeep_) {
    // A negative answer is kept too; kKeptOrigin tells a known "no" from a question not yet asked.
    kept_ |= kKeptOrigin | (at ? kAtOrigin : 0);
    MarkKept();
  }
  return at;
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  if (kept_ & kKeptPosition) return worldPosition_;
  // Adding 0.0f in the shortcut turns -0 into +0, as the parent's own shift by +0 would.
  const Vector3& p = localPosition_;
  // A non-finite coordinate turns the chain's zero terms into NaN: derived.
  if (Finite(p) && parent_->PlacesAtOrigin())
    worldPosition_ = {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
  else
    worldPosition_ = parent_->TransformPoint(p);
  // With neverKeep_ set the value is stored without its bit, so the next call derives it again.
  if (!neverKeep_) {
    kept_ |= kKeptPosition;
    MarkKept();
  }
  return worldPosition_;
}

Vector3 Transform::LocalPositionOf(const Vector3& position) const {
  if (!parent_) return position;
  if (Finite(position) && parent_->PlacesAtOrigin()) return IntoChainAtOrigin(position);
  return parent_->InverseTransformPoint(position);
}

void Transform::SetPosition(const Vector3& position) { SetLocalPosition(LocalPositionOf(position)); }

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (kept_ & kKeptRotation) return worldRotation_;
  worldRotation_ = parent_->rotation() * localRotation_;
  if (!neverKeep_) {
    kept_ |= kKeptRotation;
    MarkKept();
  }
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
  // World rotation is the parent's times the local one, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation);
}

Vector3 Transform::lossyScale() const {
  // Multiplies axis by axis and ignores rotations, so under a turned parent with uneven scale it
  // can't describe the full shape.
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  // The two setters' values in one pass and one drop of what is kept: the
  // parent's placement does not depend on this transform's.
  localPosition_ = LocalPositionOf(position);
  localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * rotation : rotation;
  Moved();
  // Raised last, when both new values are in place.
  if (kept_ & kWakesOnMove) RaiseWatcher();
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  if (relativeTo == Space::World) {
    SetPosition(position() + translation);
  } else {
    SetPosition(position() + TransformDirection(translation));
  }
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  const Quaternion delta = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) {
    // A factor on the right turns about the transform's own axes, one on the left about the
    // world's.
    SetLocalRotation(localRotation_ * delta);
  } else {
    SetRotation(delta * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  if (relativeTo == Space::Self) {
    // Goes through the world rotation, and SetRotation takes the parent's part out again, which
    // leaves the local rotation times the turn.
    SetRotation(rotation() * Quaternion::AngleAxis(angle, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
  }
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    // A transform counts as its own child here, and SetParent relies on that to refuse itself as
    // parent.
    if (t == ancestor) return true;
  }
  return false;
}

Transform* Transform::GetChild(int index) const {
  // Checked before the cast, which would turn a negative index into a huge one.
  if (index < 0 || index >= childCount()) {
    throw runtime::ArgumentOutOfRangeException("Transform child out of bounds");
  }
  return children_[static_cast<size_t>(index)];
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (IsDestroyed() || parent == parent_) return;
  if (parent && (parent->IsDestroyed() || parent->IsChildOf(this))) {
    Log::Error("Cannot set the parent of '" + name() + "' to itself or one of its children");
    return;
  }
  GameObject* go = gameObject();
  // Read before unlinking, because all three depend on the old parent chain.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  // Unlink.
  Unlist();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else if (detail::SceneData* s = detail::FindScene(GameObjectAccess::SceneHandle(go))) {
    s->roots.erase(std::remove(s->roots.begin(), s->roots.end(), go), s->roots.end());
  }
  // The kept values belong to the old chain and would give wrong placements under the new parent.
  DropKept();
  parent_ = parent;
  // Link.
  if (parent) {
    parent->children_.push_back(this);
    GameObject* pgo = parent->gameObject();
    // The whole subtree moves to the new parent's scene. An object left without a parent stays in
    // its scene and becomes the last root.
    GameObjectAccess::SetSceneRecursive(go, GameObjectAccess::SceneHandle(pgo));
  } else if (detail::SceneData* s = detail::FindScene(GameObjectAccess::SceneHandle(go))) {
    s->roots.push_back(go);
  }
  // Without this the local values stay, and the object moves to wherever they put it under the new
  // parent.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // A world scale of 2 under a parent scale of 4 gives a local 0.5; an axis the parent flattens
    // to 0 gets 0.
    SetLocalScale(parent ? InverseScale(worldScale, parent->lossyScale()) : worldScale);
  }
  // Asked for while an ancestor's destruction took it, and now out of its reach.
  if (ObjectAccess::IsDestroyAsked(go) && !go->UnderDestruction()) {
    Object::DestroyImmediate(go);
    return;
  }
  detail::RefreshActive(go);
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  GameObject* go = gameObject();
  if (detail::SceneData* s = detail::FindScene(GameObjectAccess::SceneHandle(go))) {
    auto it = std::find(s->roots.begin(), s->roots.end(), go);
    // A root that isn't in the scene's list falls through to 0, the same answer as for the first
    // root.
    if (it != s->roots.end()) return static_cast<int>(it - s->roots.begin());
  }
  return 0;
}

namespace {
// The index counts after the removal: moving A to 1 in A, B, C gives B, A, C. Indices out of range
// go to the nearest end, and an item not in the list changes nothing.
template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  list.erase(it);
  if (index < 0) index = 0;
  if (static_cast<size_t>(index) > list.size()) index = static_cast<int>(list.size());
  list.insert(list.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    MoveTo(parent_->children_, this, index);
    return;
  }
  GameObject* go = gameObject();
  if (detail::SceneData* s = detail::FindScene(GameObjectAccess::SceneHandle(go))) MoveTo(s->roots, go, index);
}

// Relies on MoveTo to cut the large index down to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Goes down one level of direct children for each part. Empty parts are skipped, so "/a//b/" finds
// the same as "a/b", and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (!child->IsDestroyed() && child->name() == part) {
        // The first match is final. If two siblings share a name and the first lacks the rest of
        // the path, the result is null.
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

}  // namespace engine
