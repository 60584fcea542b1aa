/*
 * Keeps enabled colliders as world-space shapes, answers ray casts and sphere overlaps, and turns
 * trigger contacts into enter and exit callbacks. Colliders without a body go into a tree; those
 * with one go into a list sorted along x and a second tree for ray casts. Adds, removals, setters
 * and body changes raise dirty flags, and the work waits for the next query or Step(). Shapes must
 * be refreshed before a tree is built from them. Step() merges this pass's sorted pairs with the
 * last pass's and dispatches the differences.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/internal/ObjectAccess.h"
#include "engine/internal/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Colliders.h"

namespace engine {

// Collider names this struct as a friend, which lets the world write its bookkeeping fields while
// other code has no access to them.
struct ColliderAccess {
  static int32_t& Index(Collider* c) { return c->worldIndex_; }
  static bool& Moving(Collider* c) { return c->moving_; }
  static int32_t& BodyId(Collider* c) { return c->bodyId_; }
};

namespace physics {

namespace {

// Bounds the parent chain in WorldPoseOf() as well as the stacks of the tree builders and walks.
constexpr int kMaxChain = 64;
constexpr int kLeafSize = 4;

// One walk up the chain for position, rotation and (lossy) scale together.
Pose WorldPoseOf(const Transform* t) {
  const Transform* chain[kMaxChain];
  int n = 0;
  for (const Transform* p = t; p; p = p->parent()) {
    // A chain deeper than the array is left to the transform's own world accessors.
    if (n == kMaxChain) return {t->position(), t->rotation(), t->lossyScale()};
    chain[n++] = p;
  }
  // The chain was gathered from the leaf up and is applied from the root down. Position must be
  // updated before rotation and scale, because a local position is measured in the parent's frame:
  // under an unrotated parent at x 10 with scale 2, a child at local x 3 lands at 10 + 2 * 3 = 16.
  Pose pose{chain[n - 1]->localPosition(), chain[n - 1]->localRotation(), chain[n - 1]->localScale()};
  for (int i = n - 2; i >= 0; --i) {
    pose.pos = pose.pos + pose.rot * Vector3::Scale(pose.scale, chain[i]->localPosition());
    pose.rot = pose.rot * chain[i]->localRotation();
    pose.scale = Vector3::Scale(pose.scale, chain[i]->localScale());
  }
  return pose;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
float AxisOf(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Bit for bit: a zero that changed sign counts as a change.
bool SameBits(const Vector3* a, const Vector3* b, size_t n) {
  // Without padding the vectors can be compared as raw bytes. The zero count is tested first
  // because an empty vector's data() may be null, which memcmp does not accept.
  static_assert(sizeof(Vector3) == 3 * sizeof(float));
  return n == 0 || std::memcmp(a, b, n * sizeof(Vector3)) == 0;
}

// The tris pointer is left out, as it differs between buffers that hold the same corners; a caller
// with a mesh has to compare the corners as well.
bool SameShape(const Shape& a, const Shape& b) {
  const Vector3 va[] = {a.center, a.axis[0], a.axis[1], a.axis[2], a.half, a.p0, a.p1, a.box.min, a.box.max};
  const Vector3 vb[] = {b.center, b.axis[0], b.axis[1], b.axis[2], b.half, b.p0, b.p1, b.box.min, b.box.max};
  return a.kind == b.kind && a.triStart == b.triStart && a.triCount == b.triCount &&
         std::memcmp(&a.radius, &b.radius, sizeof(float)) == 0 && SameBits(va, vb, std::size(va));
}

bool SamePose(const Pose& a, const Pose& b) {
  // Three floats of position, four of rotation and three of scale, with no padding for memcmp to
  // trip over.
  static_assert(sizeof(Pose) == 10 * sizeof(float));
  return std::memcmp(&a, &b, sizeof(Pose)) == 0;
}

// Bit n of the mask stands for layer n: mask 5 lets layers 0 and 2 through. A layer must be from 0
// to 31, or the shift is undefined.
bool InMask(int32_t mask, int layer) { return ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0; }

// Calls each TriggerReceiver on the object of self, and does nothing when self is gone. The object
// and the component count are read again on each turn, since a callback may destroy the object or
// change its components.
void Deliver(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
  Collider* c = self.Get();
  if (!c) return;
  GameObject* go = c->gameObject();
  for (size_t k = 0; go && !go->IsDestroyed() && k < go->componentCount(); ++k) {
    Component* comp = go->componentAt(k);
    if (comp->IsDestroyed()) continue;
    auto* receiver = dynamic_cast<TriggerReceiver*>(comp);
    if (!receiver) continue;
    detail::SafeCall(enter ? "OnTriggerEnter" : "OnTriggerExit", comp, [&] {
      if (enter) {
        receiver->OnTriggerEnter(other);
      } else {
        receiver->OnTriggerExit(other);
      }
    });
  }
}

// Fills shape in world space from the collider's local values and the pose. Mesh corners are
// appended to tris, three to a triangle. The result is false when the box is not finite, and the
// shape must then not be used.
bool MakeShapeAt(const Collider& c, const Pose& pose, Shape& shape, std::vector<Vector3>& tris) {
  const Vector3 s = pose.scale;
  // The rotation as a matrix once: its columns are the rotated unit axes.
  const Quaternion& q = pose.rot;
  // The columns have unit length only for a unit quaternion. A quarter turn about z has z = w =
  // 0.7071, so zz and wz are both 1 and the first column is (0, 1, 0): x turns into y.
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  const Vector3 col[3] = {{1.0f - (yy + zz), xy + wz, xz - wy},
                          {xy - wz, 1.0f - (xx + zz), yz + wx},
                          {xz + wy, yz - wx, 1.0f - (xx + yy)}};
  auto rotate = [&](const Vector3& v) { return col[0] * v.x + col[1] * v.y + col[2] * v.z; };
  auto place = [&](const Vector3& local) { return pose.pos + rotate(Vector3::Scale(s, local)); };
  shape = Shape{};
  switch (c.kind()) {
    case ColliderKind::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      shape.kind = ShapeKind::Sphere;
      shape.center = place(sphere.center());
      // A sphere stays a sphere under uneven scale and takes the largest factor: radius 0.5 with
      // scale (1, -3, 2) becomes 1.5.
      shape.radius = std::fabs(sphere.radius()) * std::max(MaxAbs(s.x, s.y), std::fabs(s.z));
      break;
    }
    case ColliderKind::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      shape.kind = ShapeKind::Box;
      shape.center = place(box.center());
      shape.axis[0] = col[0];
      shape.axis[1] = col[1];
      shape.axis[2] = col[2];
      // A negative size or scale must not give a negative half extent: size (1, 2, 1) with scale
      // (2, -3, 1) gives halves of (1, 3, 0.5).
      const Vector3 size = Vector3::Scale(box.size(), s);
      shape.half = Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)) * 0.5f;
      break;
    }
    case ColliderKind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      const int axis = cap.direction();
      const float along = std::fabs(AxisOf(s, axis));
      // The radius follows the larger scale of the two axes across the capsule, the height the
      // scale along it.
      const float across = axis == 0 ? MaxAbs(s.y, s.z) : (axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y));
      shape.kind = ShapeKind::Capsule;
      shape.radius = std::fabs(cap.radius()) * across;
      // The height counts the caps, so it cannot fall below two radii. At scale 1, radius 0.5 and
      // height 2 put the segment ends 0.5 from the centre; a height of 0.6 is raised to 1, both
      // ends meet and the capsule is a sphere.
      const float halfHeight = std::max(std::fabs(cap.height()) * along * 0.5f, shape.radius);
      const Vector3 centre = place(cap.center());
      const Vector3 offset = col[axis] * (halfHeight - shape.radius);
      shape.p0 = centre - offset;
      shape.p1 = centre + offset;
      shape.center = centre;
      break;
    }
    case ColliderKind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      shape.kind = ShapeKind::Mesh;
      // The list may already hold the corners of other meshes, so the start is noted before
      // anything is appended.
      shape.triStart = static_cast<uint32_t>(tris.size());
      const auto& v = mesh.vertices();
      const auto& idx = mesh.triangles();
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        tris.push_back(place(v[static_cast<size_t>(idx[i])]));
        tris.push_back(place(v[static_cast<size_t>(idx[i + 1])]));
        tris.push_back(place(v[static_cast<size_t>(idx[i + 2])]));
      }
      shape.triCount = static_cast<uint32_t>((tris.size() - shape.triStart) / 3);
      // This pointer holds only until tris grows again. A caller that appends further shapes to
      // the same list has to set it anew afterwards, as RefreshMoving() does.
      shape.tris = tris.data() + shape.triStart;
      break;
    }
  }
  shape.box = BoundsOf(shape);
  if (!Finite(shape.box.min) || !Finite(shape.box.max)) {
    // A refused mesh takes its corners back off the list, so that a shared list holds corners of
    // valid shapes only.
    if (shape.kind == ShapeKind::Mesh) tris.resize(shape.triStart);
    return false;
  }
  return true;
}

}  // namespace

bool MakeShape(const Collider& c, Shape& shape, std::vector<Vector3>& tris) {
  return MakeShapeAt(c, WorldPoseOf(c.transform()), shape, tris);
}

World& World::Get() {
  // Made on the first call and not destroyed at exit, so a collider removed during shutdown still
  // finds it.
  static World* world = new World();
  return *world;
}

World::World() {
  Engine::AddFramePump(FramePhase::Physics, [] { World::Get().Step(); }, true);
  Engine::AddResetHook([] { World::Get().Reset(); });
}

void World::Add(Collider* c) {
  // A static mesh's shape points into its slot's corners: the list must move
  // its slots when it grows, never copy them.
  static_assert(std::is_nothrow_move_constructible_v<Slot>);
  // An index of -1 means not listed, so adding a collider twice has no effect.
  if (ColliderAccess::Index(c) >= 0) return;
  Rigidbody* body = c->attachedRigidbody();
  ColliderAccess::Moving(c) = body != nullptr;
  ColliderAccess::BodyId(c) = body ? body->GetInstanceID() : 0;
  // all_ and slots_ run in parallel and the collider keeps its position in both. Whatever reorders
  // one must reorder the other and rewrite the index.
  ColliderAccess::Index(c) = static_cast<int32_t>(all_.size());
  all_.push_back(c);
  Slot& s = slots_.emplace_back();
  s.transform = c->transform();
  s.moving = body != nullptr;
  s.entry.collider = c;
  s.entry.id = c->GetInstanceID();
  (body ? movingDirty_ : staticDirty_) = true;
  staticSetChanged_ = staticSetChanged_ || !body;
  staticRemakeDue_ = true;
}

void World::Remove(Collider* c) {
  const int32_t i = ColliderAccess::Index(c);
  // A collider that is not listed, or whose index belongs to another one, is left alone.
  if (i < 0 || static_cast<size_t>(i) >= all_.size() || all_[static_cast<size_t>(i)] != c) return;
  // The last collider takes the place: a static one moved reorders the
  // static set, whose order the tree's leaves and the ray's ties follow.
  const bool reordered = static_cast<size_t>(i) + 1 < all_.size() && !ColliderAccess::Moving(all_.back());
  // Removing B from A B C D gives A D C, and D's index becomes 1.
  all_[static_cast<size_t>(i)] = all_.back();
  ColliderAccess::Index(all_[static_cast<size_t>(i)]) = i;
  all_.pop_back();
  // When the removed slot is itself the last, it is just popped, which avoids moving a slot onto
  // itself.
  if (static_cast<size_t>(i) + 1 < slots_.size()) slots_[static_cast<size_t>(i)] = std::move(slots_.back());
  slots_.pop_back();
  // This must follow the index write above: when the removed collider was the last, that write
  // gave it its old index again.
  ColliderAccess::Index(c) = -1;
  (ColliderAccess::Moving(c) ? movingDirty_ : staticDirty_) = true;
  staticSetChanged_ = staticSetChanged_ || reordered || !ColliderAccess::Moving(c);
}

void World::ShapeChanged(Collider* c) {
  const int32_t i = ColliderAccess::Index(c);
  if (i < 0) return;
  // Remake() clears the mark for a static slot. A moving collider's shape is instead made again
  // through movingDirty_, which rebuilds the whole moving list.
  slots_[static_cast<size_t>(i)].remake = true;
  (ColliderAccess::Moving(c) ? movingDirty_ : staticDirty_) = true;
  staticRemakeDue_ = true;
}

// One body can serve many colliders below it, so each listed collider looks up its body again. The
// tree is affected only by colliders that change between static and moving, but the moving list is
// rebuilt in any case because its entries carry the body id.
void World::BodiesChanged() {
  for (size_t i = 0; i < all_.size(); ++i) {
    Collider* c = all_[i];
    Rigidbody* body = c->attachedRigidbody();
    ColliderAccess::Moving(c) = body != nullptr;
    ColliderAccess::BodyId(c) = body ? body->GetInstanceID() : 0;
    Slot& s = slots_[i];
    if (s.moving == (body != nullptr)) continue;
    s.moving = body != nullptr;
    staticSetChanged_ = true;
  }
  staticDirty_ = movingDirty_ = true;
  staticRemakeDue_ = true;
}

// Raises flags only; the transforms are read at the next query or pass, so several calls in a row
// cost one refresh.
void World::SyncTransforms() { staticDirty_ = movingPosesDirty_ = true; }

// RebuildStatic() may mark the tree dirty, so it has to run before the tree is looked at. The
// moving tree is left to Prepare(), since only ray casts use it.
void World::Refresh() {
  if (staticDirty_) RebuildStatic();
  if (treeDirty_) BuildTree();
  if (movingDirty_ || movingPosesDirty_ || autoSyncTransforms) RefreshMoving();
}

void World::RebuildStatic() {
  staticDirty_ = false;
  // Asked again each time a body appears or pawns move (SyncTransforms),
  // mostly with the rest where it was: a shape is made again only where its
  // placement or its setters changed, and the tree, a function of the
  // shapes in collider order, waits for the first query that needs it.
  bool changed = staticSetChanged_;
  staticSetChanged_ = false;
  // A placement is read again only when its watch ended (it, an ancestor or
  // a parent link changed since it was read); when none ended and no slot
  // is new or remade, nothing is walked at all. Watches start after the
  // walk, so two colliders of one transform both see it moved.
  if (!changed && !staticRemakeDue_ && staticAllWatched_ &&
      TransformAccess::StaticPoseWatchesEnded() == staticPosesEnded_) {
    return;
  }
  staticRemakeDue_ = false;
  posed_.clear();
  size_t triggers = 0;
  constexpr size_t kAhead = 8;  // transforms are scattered: each is a miss
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (i + kAhead < slots_.size()) {
      const Transform* ahead = slots_[i + kAhead].transform;
      __builtin_prefetch(&ahead->localPosition());
      __builtin_prefetch(&ahead->localScale());
    }
    Slot& s = slots_[i];
    if (s.moving) continue;
    if (s.remake || !TransformAccess::PoseWatched(s.transform, false)) {
      const Pose pose = WorldPoseOf(s.transform);
      // Remake() stands on the left of the or: the other way round, it would be skipped once
      // changed is true and the slot would keep its old shape.
      if (s.remake || !SamePose(pose, s.pose)) changed = Remake(s, pose) || changed;
      posed_.push_back(s.transform);
    }
    // Counted here so that Step() can tell there is nothing to do without building the tree.
    triggers += s.valid && s.trigger ? 1 : 0;
  }
  bool allWatched = true;
  // As above, the call comes first so that each transform gets its watch even after one has
  // failed.
  for (const Transform* t : posed_) allWatched = TransformAccess::WatchPose(t, false) && allWatched;
  // One that cannot be watched is read at every pass.
  staticAllWatched_ = allWatched;
  staticPosesEnded_ = TransformAccess::StaticPoseWatchesEnded();
  staticTriggerCount_ = triggers;
  // Only added to here: a change found by an earlier pass stays pending until BuildTree() has run.
  treeDirty_ = treeDirty_ || changed;
}

// Makes the slot's shape for the pose and tells whether the tree has to follow. On equal results
// the old entry and corners stay as they are. A slot that was invalid and still is counts as
// unchanged, whatever its shape holds.
bool World::Remake(Slot& s, const Pose& pose) {
  s.remake = false;
  s.pose = pose;
  const Collider& c = *s.entry.collider;
  Shape shape;
  freshCorners_.clear();
  const bool valid = MakeShapeAt(c, pose, shape, freshCorners_);
  const bool trigger = c.isTrigger();
  if (valid == s.valid && trigger == s.trigger &&
      (!valid || (SameShape(shape, s.entry.shape) && freshCorners_.size() == s.corners.size() &&
                  SameBits(freshCorners_.data(), s.corners.data(), s.corners.size())))) {
    return false;
  }
  s.valid = valid;
  s.trigger = trigger;
  // The swap hands the old buffer back as scratch for the next remake.
  s.corners.swap(freshCorners_);
  s.entry.shape = shape;
  // The corners now belong to the slot. Moving a slot hands its buffer over rather than copying
  // it, so the pointer survives growth and reordering of slots_.
  if (shape.kind == ShapeKind::Mesh) s.entry.shape.tris = s.corners.data();
  return true;
}

// Builds the tree top down by halving ranges of keys at the median of their widest axis, with
// leaves of up to kLeafSize entries. Ten colliders split into 5 and 5, and each five into leaves
// of 2 and 3.
void World::BuildTree() {
  treeDirty_ = false;
  nodes_.clear();
  statics_.clear();
  staticTriggers_.clear();
  // Split on keys rather than whole entries: the same comparisons, so the
  // same order, at a fraction of the bytes moved.
  keys_.clear();
  for (size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    const Aabb& b = s.entry.shape.box;
    // min + max is twice the centre, which orders the same as the centre itself: a box from 2 to 4
    // gives 6. Moving and invalid slots stay out of the tree.
    if (!s.moving && s.valid) keys_.push_back({b, b.min + b.max, s.entry.id, static_cast<int32_t>(i)});
  }
  if (keys_.empty()) return;
  struct Range {
    int32_t node, first, count;
  };
  Range todo[kMaxChain];
  int top = 0;
  nodes_.push_back({});
  todo[top++] = {0, 0, static_cast<int32_t>(keys_.size())};
  while (top > 0) {
    const Range r = todo[--top];
    Aabb box = keys_[static_cast<size_t>(r.first)].box;
    Aabb centres{keys_[static_cast<size_t>(r.first)].centre, keys_[static_cast<size_t>(r.first)].centre};
    for (int32_t i = r.first; i < r.first + r.count; ++i) {
      const Key& k = keys_[static_cast<size_t>(i)];
      box.min = Vector3::Min(box.min, k.box.min);
      box.max = Vector3::Max(box.max, k.box.max);
      centres.min = Vector3::Min(centres.min, k.centre);
      centres.max = Vector3::Max(centres.max, k.centre);
    }
    nodes_[static_cast<size_t>(r.node)].box = box;
    // Halving keeps the depth at log2 of the count, far inside the stack.
    if (r.count <= kLeafSize || top + 2 > kMaxChain) {
      nodes_[static_cast<size_t>(r.node)].first = r.first;
      nodes_[static_cast<size_t>(r.node)].count = r.count;
      continue;
    }
    const Vector3 spread = centres.max - centres.min;
    // The axis along which the centres spread most; ties go to x, then to y.
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const int32_t half = r.count / 2;
    auto begin = keys_.begin() + r.first;
    // One comparison per axis: the axis fixed where nth_element compares.
    auto split = [&](auto along) {
      std::nth_element(begin, begin + half, begin + r.count, [](const Key& a, const Key& b) {
        const float ca = AxisOf(a.centre, decltype(along)::value), cb = AxisOf(b.centre, decltype(along)::value);
        // Equal centres fall back to the id, so colliders stacked on one spot still have a
        // definite order.
        return ca != cb ? ca < cb : a.id < b.id;
      });
    };
    if (axis == 0) {
      split(std::integral_constant<int, 0>());
    } else if (axis == 1) {
      split(std::integral_constant<int, 1>());
    } else {
      split(std::integral_constant<int, 2>());
    }
    // Adding the children may move the node array, so nodes are addressed by index and no
    // reference is held across this.
    const auto left = static_cast<int32_t>(nodes_.size());
    nodes_.push_back({});
    nodes_.push_back({});
    nodes_[static_cast<size_t>(r.node)].left = left;
    nodes_[static_cast<size_t>(r.node)].right = left + 1;
    todo[top++] = {left, r.first, half};
    todo[top++] = {left + 1, r.first + half, r.count - half};
  }
  statics_.reserve(keys_.size());
  for (const Key& k : keys_) {
    const Slot& s = slots_[static_cast<size_t>(k.slot)];
    // The entries are copied in key order, so a leaf's first and count index statics_ directly.
    // The trigger's index is the size before the push, the place the entry is about to take.
    if (s.trigger) staticTriggers_.push_back(static_cast<int32_t>(statics_.size()));
    statics_.push_back(s.entry);  // mesh shapes point into the slot's corners
  }
}

// Brings the moving side up to date in three steps: the list itself if colliders or bodies
// changed, then the shapes, then the order along x that QueryMoving() searches.
void World::RefreshMoving() {
  bool remakeAll = false;
  if (movingDirty_) {
    movingDirty_ = false;
    moving_.clear();
    for (Collider* c : all_) {
      if (!ColliderAccess::Moving(c)) continue;
      Entry e;
      e.collider = c;
      e.id = c->GetInstanceID();
      e.bodyId = ColliderAccess::BodyId(c);
      moving_.push_back(e);
    }
    // Removal shuffles all_, so sorting by id makes the order of this list depend on the colliders
    // alone.
    std::sort(moving_.begin(), moving_.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    movingOrder_.clear();
    movingTriggers_.clear();
    movingHasMesh_ = false;
    for (size_t i = 0; i < moving_.size(); ++i) {
      if (moving_[i].collider->isTrigger()) movingTriggers_.push_back(static_cast<int32_t>(i));
      movingHasMesh_ = movingHasMesh_ || moving_[i].collider->kind() == ColliderKind::Mesh;
    }
    remakeAll = true;
  }
  movingPosesDirty_ = false;
  // As the static pass: a shape is made again only where its placement's
  // watch ended, and one made again to the same bits changes nothing, so
  // the order by x and the tree stand until one really moved. Moving meshes
  // share one corner list, made whole each time.
  remakeAll = remakeAll || movingHasMesh_;
  bool changed = remakeAll;
  posed_.clear();
  auto make = [&](Entry& e) {
    e.valid = MakeShape(*e.collider, e.shape, movingTris_);
    if (!e.valid) e.shape.box = {Vector3::positiveInfinity(), Vector3::positiveInfinity()};  // out of every query
    posed_.push_back(e.collider->transform());
  };
  if (remakeAll) {
    movingTris_.clear();
    for (Entry& e : moving_) make(e);
    // The pointers can be set only after the last append, as each growth may have moved the corner
    // list.
    for (Entry& e : moving_) {
      if (e.shape.kind == ShapeKind::Mesh) e.shape.tris = movingTris_.data() + e.shape.triStart;
    }
  } else {
    // No mesh is in the list on this branch, so making single shapes again does not touch the
    // shared corners. Setter changes do not pass here either: they raise movingDirty_ and remake
    // everything.
    for (Entry& e : moving_) {
      if (TransformAccess::PoseWatched(e.collider->transform(), true)) continue;
      const Shape was = e.shape;
      const bool wasValid = e.valid;
      make(e);
      changed = changed || e.valid != wasValid || !SameShape(was, e.shape);
    }
  }
  // Watches begin after the last shape is made, so that two colliders on one transform are both
  // remade when it moves.
  for (const Transform* t : posed_) TransformAccess::WatchPose(t, true);
  if (!changed) return;
  // The order by min x changes little between passes: insertion sort.
  if (movingOrder_.size() != moving_.size()) {
    movingOrder_.resize(moving_.size());
    for (size_t i = 0; i < moving_.size(); ++i) movingOrder_[i] = static_cast<int32_t>(i);
  }
  auto key = [&](int32_t i) { return moving_[static_cast<size_t>(i)].shape.box.min.x; };
  for (size_t i = 1; i < movingOrder_.size(); ++i) {
    const int32_t v = movingOrder_[i];
    const float k = key(v);
    size_t j = i;
    while (j > 0 && key(movingOrder_[j - 1]) > k) {
      movingOrder_[j] = movingOrder_[j - 1];
      --j;
    }
    movingOrder_[j] = v;
  }
  // Kept parallel to movingOrder_, so the search runs over plain floats.
  movingMinX_.resize(movingOrder_.size());
  movingMaxWidth_ = 0.0f;
  for (size_t i = 0; i < movingOrder_.size(); ++i) {
    const Aabb& b = moving_[static_cast<size_t>(movingOrder_[i])].shape.box;
    movingMinX_[i] = b.min.x;
    // Invalid entries have an infinite box and sort to the end. Their width would be infinity
    // minus infinity, which is not a number, so they are left out.
    if (std::isfinite(b.min.x)) movingMaxWidth_ = std::max(movingMaxWidth_, b.max.x - b.min.x);
  }
  movingTreeDirty_ = true;
}

// Same halving as BuildTree(), but over indices: a leaf's range points into movingTreeOrder_,
// whose values point into moving_. The entries themselves must stay in place because the order
// along x and the trigger list refer to them.
void World::BuildMovingTree() {
  movingTreeDirty_ = false;
  movingNodes_.clear();
  movingTreeOrder_.clear();
  for (size_t i = 0; i < moving_.size(); ++i) {
    if (moving_[i].valid) movingTreeOrder_.push_back(static_cast<int32_t>(i));
  }
  if (movingTreeOrder_.empty()) return;
  auto boxOf = [this](int32_t i) -> const Aabb& { return moving_[static_cast<size_t>(i)].shape.box; };
  struct Range {
    int32_t node, first, count;
  };
  Range todo[kMaxChain];
  int top = 0;
  movingNodes_.push_back({});
  todo[top++] = {0, 0, static_cast<int32_t>(movingTreeOrder_.size())};
  while (top > 0) {
    const Range r = todo[--top];
    Aabb box = boxOf(movingTreeOrder_[static_cast<size_t>(r.first)]);
    Aabb centres{box.min + box.max, box.min + box.max};
    for (int32_t i = r.first; i < r.first + r.count; ++i) {
      const Aabb& b = boxOf(movingTreeOrder_[static_cast<size_t>(i)]);
      box.min = Vector3::Min(box.min, b.min);
      box.max = Vector3::Max(box.max, b.max);
      centres.min = Vector3::Min(centres.min, b.min + b.max);
      centres.max = Vector3::Max(centres.max, b.min + b.max);
    }
    movingNodes_[static_cast<size_t>(r.node)].box = box;
    // Halving keeps the depth at log2 of the count, far inside the stack.
    if (r.count <= kLeafSize || top + 2 > kMaxChain) {
      movingNodes_[static_cast<size_t>(r.node)].first = r.first;
      movingNodes_[static_cast<size_t>(r.node)].count = r.count;
      continue;
    }
    const Vector3 spread = centres.max - centres.min;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const int32_t half = r.count / 2;
    auto begin = movingTreeOrder_.begin() + r.first;
    std::nth_element(begin, begin + half, begin + r.count, [&](int32_t a, int32_t b) {
      const float ca = AxisOf(boxOf(a).min + boxOf(a).max, axis);
      const float cb = AxisOf(boxOf(b).min + boxOf(b).max, axis);
      // moving_ is sorted by id, so the index breaks ties just as the id does in the static tree.
      return ca != cb ? ca < cb : a < b;
    });
    const auto left = static_cast<int32_t>(movingNodes_.size());
    movingNodes_.push_back({});
    movingNodes_.push_back({});
    movingNodes_[static_cast<size_t>(r.node)].left = left;
    movingNodes_[static_cast<size_t>(r.node)].right = left + 1;
    todo[top++] = {left, r.first, half};
    todo[top++] = {left + 1, r.first + half, r.count - half};
  }
}

// Visits the static entries whose boxes overlap the given box; the exact shape test is up to the
// visitor. The tree must be up to date.
template <class F>
void World::QueryStatic(const Aabb& box, F&& visit) const {
  if (nodes_.empty()) return;
  int32_t stack[kMaxChain];
  int sp = 0;
  stack[sp++] = 0;
  while (sp > 0) {
    const Node& n = nodes_[static_cast<size_t>(stack[--sp])];
    if (!n.box.Overlaps(box)) continue;
    // A negative left marks a leaf. Node 0 is the root and so no node's child.
    if (n.left < 0) {
      for (int32_t i = n.first; i < n.first + n.count; ++i) {
        const Entry& e = statics_[static_cast<size_t>(i)];
        if (e.shape.box.Overlaps(box)) visit(e);
      }
      continue;
    }
    stack[sp++] = n.right;
    stack[sp++] = n.left;
  }
}

// Sweeps the list sorted by min x. A box reaching the query can start at most the greatest width
// before it: with a width of 3 and a query from 10 to 12, the search starts at 7, since a box
// starting at 6.9 ends by 9.9. The sweep stops at the first box that starts beyond 12.
template <class F>
void World::QueryMoving(const Aabb& box, F&& visit) const {
  const float from = box.min.x - movingMaxWidth_;
  auto lo = std::lower_bound(movingMinX_.begin(), movingMinX_.end(), from);
  for (auto it = lo; it != movingMinX_.end() && *it <= box.max.x; ++it) {
    const Entry& e = moving_[static_cast<size_t>(movingOrder_[static_cast<size_t>(it - movingMinX_.begin())])];
    if (e.valid && e.shape.box.Overlaps(box)) visit(e);
  }
}

bool World::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int32_t layerMask, QueryHit& out) {
  Prepare();
  return Cast(origin, dir, maxDistance, layerMask, out);
}

// Cast() is const and reads the trees as they stand, so this has to run after changes and before
// casting. Refresh() comes first because it may mark the moving tree dirty.
void World::Prepare() {
  Refresh();
  if (movingTreeDirty_) BuildMovingTree();
}

// Walks a tree along the ray and hands each reached leaf index to the callback. best is a
// reference to the caller's value: when the callback shortens it, later nodes are tested against
// the shorter ray.
template <class Leaf>
void World::WalkTree(const std::vector<Node>& nodes, const Vector3& origin, const Vector3& inv, const float& best,
                     Leaf&& leaf) {
  if (nodes.empty()) return;
  // The nearer child first: its hits shorten the ray for the farther. A
  // pop pushes at most two, so the stack holds the tree's depth and one.
  int32_t stack[kMaxChain + 1];
  int sp = 0;
  stack[sp++] = 0;
  while (sp > 0) {
    const Node& n = nodes[static_cast<size_t>(stack[--sp])];
    float t = 0.0f;
    if (!RayAabb(origin, inv, n.box, best, t)) continue;
    if (n.left < 0) {
      for (int32_t i = n.first; i < n.first + n.count; ++i) leaf(i, t);
      continue;
    }
    float tl = 0.0f, tr = 0.0f;
    const bool hitL = RayAabb(origin, inv, nodes[static_cast<size_t>(n.left)].box, best, tl);
    const bool hitR = RayAabb(origin, inv, nodes[static_cast<size_t>(n.right)].box, best, tr);
    if (hitL && hitR) {
      // The stack gives back the last push first, so the farther child goes in before the nearer
      // one. By the time it is popped, best may have shrunk and the box test above drops it.
      stack[sp++] = tl <= tr ? n.right : n.left;
      stack[sp++] = tl <= tr ? n.left : n.right;
    } else if (hitL) {
      stack[sp++] = n.left;
    } else if (hitR) {
      stack[sp++] = n.right;
    }
  }
}

bool World::Cast(const Vector3& origin, const Vector3& dir, float maxDistance, int32_t layerMask,
                 QueryHit& out) const {
  // With no hit, here or below, out is left as it was.
  if (!Finite(origin)) return false;
  // A zero component gives an infinite inverse, so the box tests work with infinities on that
  // axis.
  const Vector3 inv(1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z);
  float best = maxDistance;
  int32_t bestId = 0;
  bool found = false;
  auto test = [&](const Entry& e) {
    if (!e.valid) return;
    GameObject* go = e.collider->gameObject();
    if (!InMask(layerMask, go->layer())) return;
    RayHit h;
    // A hit at exactly maxDistance still counts. Trigger colliders are hit like the others; only
    // the layer mask filters here.
    if (!RayShape(origin, dir, e.shape, h) || h.distance > best) return;
    // On equal distance the lower id wins: of 7 and 9, both at 2.5, 7 is kept whichever was tested
    // first.
    if (found && h.distance == best && e.id > bestId) return;
    best = h.distance;
    bestId = e.id;
    out.collider = e.collider;
    out.ray = h;
    found = true;
  };
  // The moving colliders first: a search casts towards pawns, whose own
  // hits shorten the ray for the scenery. The nearest hit, ties to the
  // earlier made, does not depend on the order.
  WalkTree(movingNodes_, origin, inv, best, [&](int32_t i, float& t) {
    const Entry& e = moving_[static_cast<size_t>(movingTreeOrder_[static_cast<size_t>(i)])];
    if (RayAabb(origin, inv, e.shape.box, best, t)) test(e);
  });
  WalkTree(nodes_, origin, inv, best, [&](int32_t i, float& t) {
    const Entry& e = statics_[static_cast<size_t>(i)];
    if (RayAabb(origin, inv, e.shape.box, best, t)) test(e);
  });
  return found;
}

// Fills out with the colliders touching the sphere, triggers included, in order of id. A negative
// or non-finite radius or a non-finite centre gives an empty list; a radius of zero is a valid
// point probe.
void World::OverlapSphere(const Vector3& center, float radius, int32_t layerMask, std::vector<Collider*>& out) {
  out.clear();
  if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) return;
  Refresh();
  Shape probe;
  probe.kind = ShapeKind::Sphere;
  probe.center = center;
  probe.radius = radius;
  probe.box = BoundsOf(probe);
  // These point into statics_ and moving_, which do not change between here and the end of the
  // call.
  std::vector<const Entry*> hits;
  auto visit = [&](const Entry& e) {
    if (InMask(layerMask, e.collider->gameObject()->layer()) && Overlap(probe, e.shape)) hits.push_back(&e);
  };
  QueryStatic(probe.box, visit);
  QueryMoving(probe.box, visit);
  std::sort(hits.begin(), hits.end(), [](const Entry* a, const Entry* b) { return a->id < b->id; });
  out.reserve(hits.size());
  for (const Entry* e : hits) out.push_back(e->collider);
}

// Rules out a collider with itself, two on one object, two parts of one body and layers set to
// ignore each other. Body id 0 means no body, so two zeros must not count as a shared one.
bool World::Pairable(const Entry& x, const Entry& y) const {
  if (x.id == y.id) return false;
  GameObject* gx = x.collider->gameObject();
  GameObject* gy = y.collider->gameObject();
  if (gx == gy) return false;
  if (x.bodyId != 0 && x.bodyId == y.bodyId) return false;
  return !GetIgnoreLayerCollision(gx->layer(), gy->layer());
}

// Gathers the overlapping pairs with at least one trigger, sorted and without duplicates, and
// tells whether any were dropped. Static triggers are tried against moving colliders only, so two
// static colliders do not make a contact.
bool World::CollectPairs() {
  found_.clear();
  bool overflow = false;
  auto add = [&](const Entry& t, const Entry& o) {
    if (!Pairable(t, o) || !Overlap(t.shape, o.shape)) return;
    // Two triggers find each other from both sides, so up to twice the bound is gathered before
    // duplicates are removed.
    if (found_.size() >= 2 * kMaxPairs) {
      overflow = true;
      return;
    }
    // Gives a pair the same form from either side: a trigger comes first, and of two triggers the
    // one with the lower id. Triggers 9 and 4 become (4, 9) both times, which lets unique() below
    // drop one.
    const bool swap = o.collider->isTrigger() && o.id < t.id;
    const Entry& first = swap ? o : t;
    const Entry& second = swap ? t : o;
    found_.push_back({first.id, second.id, first.collider, second.collider});
  };
  for (int32_t index : movingTriggers_) {
    const Entry& m = moving_[static_cast<size_t>(index)];
    if (!m.valid) continue;
    QueryStatic(m.shape.box, [&](const Entry& s) { add(m, s); });
    QueryMoving(m.shape.box, [&](const Entry& o) { add(m, o); });
  }
  for (int32_t index : staticTriggers_) {
    const Entry& s = statics_[static_cast<size_t>(index)];
    QueryMoving(s.shape.box, [&](const Entry& o) { add(s, o); });
  }
  // Besides unique(), the merge in Step() relies on this order.
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end(),
                           [](const TriggerPair& a, const TriggerPair& b) { return a.SameAs(b); }),
               found_.end());
  return overflow;
}

// One physics pass: the agents' step, refreshed shapes, contacts, then callbacks. What the agents'
// step moves is read by the refreshes after it, and an exception it reports is logged without
// stopping the pass.
void World::Step() {
  if (agentStep) {
    try {
      agentStep();
    } catch (const std::exception& e) {
      Log::Exception(std::string("agent step: ") + e.what());
    }
  }
  staticDirty_ = staticDirty_ || autoSyncTransforms;
  if (staticDirty_) RebuildStatic();
  RefreshMoving();
  // Old pairs must be gone too: when the last trigger is removed, its contacts still have to end
  // with an exit.
  if (staticTriggerCount_ == 0 && movingTriggers_.empty() && pairs_.empty()) return;
  if (treeDirty_) BuildTree();
  if (found_.capacity() == 0) {
    // Room for a field's crowd at once: contacts that come and go later do
    // not grow the lists one by one, each in a frame of its own.
    found_.reserve(kFirstPairRoom);
    pairs_.reserve(kFirstPairRoom);
    next_.reserve(kFirstPairRoom);
    events_.reserve(kFirstPairRoom);
  }
  bool overflow = CollectPairs();
  // Pairs that go on are kept whatever the bound; new ones fill what is left.
  size_t kept = 0;
  // Counts the pairs present in both sorted lists, before any new pair is let in.
  for (size_t i = 0, j = 0; i < pairs_.size() && j < found_.size();) {
    if (pairs_[i] < found_[j]) {
      ++i;
    } else if (found_[j] < pairs_[i]) {
      ++j;
    } else {
      ++kept, ++i, ++j;
    }
  }
  // With a bound of 100, 90 pairs going on would leave room for 10 new ones.
  size_t room = kept < kMaxPairs ? kMaxPairs - kept : 0;
  next_.clear();
  events_.clear();
  size_t i = 0, j = 0;
  // Merges the two sorted lists: a pair only in the old one ends, one only in the new one begins,
  // one in both goes on without an event. Old A B and new B C give an exit for A and an enter for
  // C.
  while (i < pairs_.size() || j < found_.size()) {
    if (j == found_.size() || (i < pairs_.size() && pairs_[i] < found_[j])) {
      events_.push_back({pairs_[i++], false});
    } else if (i == pairs_.size() || found_[j] < pairs_[i]) {
      // A new pair without room gets no event and is not remembered, so it is tried again as new
      // on the next pass.
      if (room > 0) {
        --room;
        next_.push_back(found_[j]);
        events_.push_back({found_[j], true});
      } else {
        overflow = true;
      }
      ++j;
    } else {
      // Pairs are appended in merge order, so next_ is already sorted for the merge of the next
      // pass.
      next_.push_back(found_[j]);
      ++i, ++j;
    }
  }
  pairs_.swap(next_);
  // Logged once until Reset(), not on each crowded pass.
  if (overflow && !overflowLogged_) {
    overflowLogged_ = true;
    Log::Error("Physics: more than " + std::to_string(kMaxPairs) + " trigger contacts; new ones are ignored");
  }
  Dispatch();
}

void World::Dispatch() {
  // Callbacks see the contacts of this pass; what they move, switch off or
  // destroy counts from the next one.
  for (size_t k = 0; k < events_.size(); ++k) {
    const Event& ev = events_[k];
    // Both sides are told, each with the other as argument. If one collider has been destroyed,
    // its own call is skipped and the other side still gets its event.
    Deliver(ev.pair.first, ev.pair.second, ev.enter);
    Deliver(ev.pair.second, ev.pair.first, ev.enter);
  }
  events_.clear();
}

// The setting is symmetric and written on both sides: ignoring 3 and 5 sets bit 5 in the word of
// layer 3 and bit 3 in that of layer 5.
void World::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    Log::Error("Physics: layer numbers must be between 0 and 31");
    return;
  }
  const uint32_t ba = 1u << a, bb = 1u << b;
  ignore_[a] = ignore ? (ignore_[a] | bb) : (ignore_[a] & ~bb);
  ignore_[b] = ignore ? (ignore_[b] | ba) : (ignore_[b] & ~ba);
}

bool World::GetIgnoreLayerCollision(int a, int b) const {
  // Layers outside the table count as not ignored.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return ((ignore_[a] >> b) & 1u) != 0;
}

// Empties the world without sending exits for open contacts and puts the layer settings back to
// none ignored. agentStep is kept.
void World::Reset() {
  // The listed colliders are written to, so they must still exist here. With the index at -1, a
  // later Remove() on one of them returns at once.
  for (Collider* c : all_) ColliderAccess::Index(c) = -1;
  all_.clear();
  slots_.clear();
  // The emptied nodes already match the emptied list, so the tree is not dirty; this flag makes
  // the next RebuildStatic() mark it.
  staticSetChanged_ = true;
  treeDirty_ = false;
  staticTriggerCount_ = 0;
  freshCorners_.clear();
  keys_.clear();
  statics_.clear();
  nodes_.clear();
  moving_.clear();
  movingTris_.clear();
  movingOrder_.clear();
  movingMinX_.clear();
  movingMaxWidth_ = 0.0f;
  movingNodes_.clear();
  movingTreeOrder_.clear();
  movingTreeDirty_ = true;
  found_.clear();
  pairs_.clear();
  next_.clear();
  events_.clear();
  std::fill(std::begin(ignore_), std::end(ignore_), 0u);
  autoSyncTransforms = false;
  overflowLogged_ = false;
  staticTriggers_.clear();
  movingTriggers_.clear();
  // The next pass or query starts from nothing, so everything is marked to be read again.
  staticDirty_ = movingDirty_ = movingPosesDirty_ = true;
  staticRemakeDue_ = true;
  staticAllWatched_ = false;
  movingHasMesh_ = false;
  posed_.clear();
}

}  // namespace physics
}  // namespace engine
