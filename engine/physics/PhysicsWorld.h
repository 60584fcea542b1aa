#pragma once
// The colliders of every loaded scene (engine-internal): static ones in a
// bounding-volume tree, moving ones in a flat list, and the trigger pairs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

namespace physics {

struct Entry {
  Collider* collider = nullptr;
  int32_t id = 0;       // instance id: creation order, the tie-break
  int32_t bodyId = 0;   // instance id of the attached rigid body, 0 for none
  bool valid = true;    // placed at finite coordinates
  Shape shape;
};

// A transform's world placement: position, rotation and (lossy) scale.
struct Pose {
  Vector3 pos;
  Quaternion rot = Quaternion::identity();
  Vector3 scale = Vector3::one();
};

struct TriggerPair {
  int32_t a = 0;  // the trigger (the lower id when both are)
  int32_t b = 0;
  Ref<Collider> first;
  Ref<Collider> second;
  bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool SameAs(const TriggerPair& o) const { return a == o.a && b == o.b; }
};

// The collider's shape in world space; mesh corners are appended to `tris`
// from shape.triStart on (shape.tris is left for the caller to point there
// once `tris` stops growing). False when the placement is not finite.
bool MakeShape(const Collider& c, Shape& shape, std::vector<Vector3>& tris);

struct QueryHit {
  Collider* collider = nullptr;
  RayHit ray;
};

class World {
 public:
  static World& Get();

  void Add(Collider* c);
  void Remove(Collider* c);
  void ShapeChanged(Collider* c);
  void BodiesChanged();
  void SyncTransforms();

  bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int32_t layerMask, QueryHit& out);
  // For many casts in a row: the scene brought up to date once, then Cast
  // along unit directions.
  void Prepare();
  bool Cast(const Vector3& origin, const Vector3& dir, float maxDistance, int32_t layerMask, QueryHit& out) const;
  void OverlapSphere(const Vector3& center, float radius, int32_t layerMask, std::vector<Collider*>& out);

  // The frame's pass: agents, then triggers.
  void Step();

  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool autoSyncTransforms = false;
  void (*agentStep)() = nullptr;

  void Reset();
  size_t pairCount() const { return pairs_.size(); }
  static constexpr size_t kMaxPairs = 65536;
  static constexpr size_t kFirstPairRoom = 256;

 private:
  World();
  void Refresh();
  void RebuildStatic();
  struct Slot;
  bool Remake(Slot& s, const Pose& pose);
  void RefreshMoving();
  void BuildTree();
  void BuildMovingTree();
  struct Node;
  template <class Leaf>
  static void WalkTree(const std::vector<Node>& nodes, const Vector3& origin, const Vector3& inv, const float& best,
                       Leaf&& leaf);
  template <class F>
  void QueryStatic(const Aabb& box, F&& visit) const;
  template <class F>
  void QueryMoving(const Aabb& box, F&& visit) const;
  bool Pairable(const Entry& x, const Entry& y) const;
  bool CollectPairs();  // true when the bound cut the contacts
  void Dispatch();

  struct Node {
    Aabb box;
    int32_t left = -1;  // leaf when -1: entries [first, first + count)
    int32_t right = -1;
    int32_t first = 0;
    int32_t count = 0;
  };

  // One for each enabled collider, at its place in all_. Taking the static
  // set again reads the head of each (where it stands); the shape made
  // there follows.
  struct Slot {
    const Transform* transform = nullptr;
    Pose pose;            // where entry.shape was made
    bool moving = false;  // as the collider's own flag
    bool remake = true;   // new, or a shape setter ran since
    bool valid = false;   // static: placed at finite coordinates
    bool trigger = false;
    Entry entry;                   // static: the collider, its id and its shape
    std::vector<Vector3> corners;  // static mesh: entry.shape.tris
  };
  // What the static tree is built from, in collider order.
  struct Key {
    Aabb box;
    Vector3 centre;  // box.min + box.max
    int32_t id;
    int32_t slot;
  };

  std::vector<Collider*> all_;  // enabled colliders
  std::vector<Slot> slots_;     // parallel to all_
  bool staticDirty_ = true;
  bool movingDirty_ = true;       // the moving set changed: its list is made again
  bool movingPosesDirty_ = true;  // asked to take the moving colliders where they stand
  // The static pass's watches (see RebuildStatic): how many had ended after
  // it, and whether every static placement it read is watched.
  uint64_t staticPosesEnded_ = 0;
  bool staticAllWatched_ = false;
  bool staticRemakeDue_ = true;  // a static slot is new or a shape setter ran on one
  bool movingHasMesh_ = false;
  std::vector<const Transform*> posed_;  // scratch: placements read in a pass, watched after it
  bool staticSetChanged_ = true;  // a static collider came, went, or got or lost a body
  bool treeDirty_ = false;        // the static shapes changed since the tree was built
  size_t staticTriggerCount_ = 0;
  std::vector<Vector3> freshCorners_;  // scratch of a remade mesh
  std::vector<Key> keys_;              // scratch of the tree's build, then in tree order
  std::vector<Entry> statics_;         // in tree order
  std::vector<Node> nodes_;
  std::vector<Entry> moving_;
  std::vector<Vector3> movingTris_;
  std::vector<int32_t> movingOrder_;  // by box min x
  std::vector<float> movingMinX_;     // parallel to movingOrder_
  float movingMaxWidth_ = 0.0f;
  // A tree over the placed moving colliders for the ray casts, made by the
  // first cast after they moved: a search casts hundreds of rays a frame.
  std::vector<Node> movingNodes_;
  std::vector<int32_t> movingTreeOrder_;  // indexes into moving_, in tree order
  bool movingTreeDirty_ = true;
  uint32_t ignore_[32] = {};
  std::vector<TriggerPair> found_;
  std::vector<TriggerPair> pairs_;
  std::vector<TriggerPair> next_;
  struct Event {
    TriggerPair pair;
    bool enter;
  };
  std::vector<Event> events_;
  bool overflowLogged_ = false;
  std::vector<int32_t> staticTriggers_;  // indexes into statics_
  std::vector<int32_t> movingTriggers_;  // indexes into moving_
};

}  // namespace physics
}  // namespace engine
