#include "engine/Navigation.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/navigation/MeshSet.h"
#include "engine/navigation/TiledMesh.h"

namespace engine {

static_assert(NavMesh::kMaxCoordinate == navigation::kMaxCoordinate);

using navigation::MeshPoint;
using navigation::MeshSet;
using navigation::TiledMesh;

struct NavMeshPathAccess {
  static std::vector<Vector3>& Corners(NavMeshPath& p) { return p.corners_; }
  static void SetStatus(NavMeshPath& p, NavMeshPathStatus s) { p.status_ = s; }
};

namespace {

struct Hooks {
  NavMesh::SamplePositionHook sample;
  NavMesh::TriangulationHook triangulation;
};

Hooks& TheHooks() {
  static Hooks* hooks = [] {
    auto* h = new Hooks();
    Engine::AddResetHook([] { NavMesh::ResetHooks(); });
    return h;
  }();
  return *hooks;
}

}  // namespace

namespace navigation {

namespace {

// Points the meshes answered with themselves, by their exact bits: a
// walker's step lands where it asked, and its next look under its feet
// (NearestAgain) asks there again. Two slots share a cache line and the older gives way;
// a miss only samples.
class Landings {
 public:
  const TiledMesh* Find(const Vector3& p, float radius, int32_t areaMask, MeshPoint& out) {
    if (!sets_ || !Current()) return nullptr;
    for (const Slot& slot : sets_[Index(p)].slots) {
      if (slot.epoch != epoch_ || !Same(slot, p, radius, areaMask)) continue;
      out.position = p;
      out.distance = 0.0f;
      out.polyRef = slot.polyRef;
      out.area = slot.area;
      return MeshSet::Enabled()[slot.mesh];
    }
    return nullptr;
  }

  void Keep(const Vector3& p, float radius, int32_t areaMask, const MeshPoint& answer, const TiledMesh* owner) {
    if (!SameBits(answer.position, p) || answer.area < 0 || answer.area > 255) return;
    const auto& enabled = MeshSet::Enabled();
    size_t mesh = 0;
    while (mesh < enabled.size() && enabled[mesh] != owner) ++mesh;
    if (mesh >= enabled.size() || mesh > 255) return;
    if (!sets_) sets_ = std::make_unique<Set[]>(kSets);
    Current();
    Set& set = sets_[Index(p)];
    uint8_t& older = set.slots[0].older;
    size_t way = older;
    for (size_t i = 0; i < 2; ++i)
      if (set.slots[i].epoch == epoch_ && Same(set.slots[i], p, radius, areaMask)) way = i;
    if (way == older) older ^= 1;
    Slot& slot = set.slots[way];
    slot.x = p.x;
    slot.y = p.y;
    slot.z = p.z;
    slot.radius = radius;
    slot.mask = areaMask;
    slot.polyRef = answer.polyRef;
    slot.epoch = epoch_;
    slot.area = static_cast<uint8_t>(answer.area);
    slot.mesh = static_cast<uint8_t>(mesh);
  }

 private:
  static constexpr size_t kSetBits = 12;
  static constexpr size_t kSets = size_t{1} << kSetBits;
  struct Slot {
    float x, y, z, radius;
    int32_t mask;
    uint32_t polyRef;
    uint32_t epoch;
    uint8_t area, mesh;
    uint8_t older;  // the first slot's: the way the next new point takes
  };
  struct alignas(64) Set {
    Slot slots[2];
  };
  static_assert(sizeof(Set) == 64);

  static uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  }
  static size_t Index(const Vector3& p) {
    const uint64_t h = (uint64_t{Bits(p.x)} * 0x9E3779B97F4A7C15ull) ^ (uint64_t{Bits(p.y)} * 0xC2B2AE3D27D4EB4Full) ^
                       (uint64_t{Bits(p.z)} * 0x165667B19E3779F9ull);
    return static_cast<size_t>(h >> (64 - kSetBits));
  }
  static bool SameBits(const Vector3& a, const Vector3& b) {
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z);
  }
  static bool Same(const Slot& s, const Vector3& p, float radius, int32_t areaMask) {
    return Bits(s.x) == Bits(p.x) && Bits(s.y) == Bits(p.y) && Bits(s.z) == Bits(p.z) &&
           Bits(s.radius) == Bits(radius) && s.mask == areaMask;
  }
  // Slots of an older mesh set answer nothing.
  bool Current() {
    const uint64_t generation = MeshSet::Generation();
    if (generation == generation_) return true;
    generation_ = generation;
    if (++epoch_ == 0) {
      for (size_t i = 0; i < kSets && sets_; ++i) sets_[i] = Set{};
      epoch_ = 1;
    }
    return false;
  }

  std::unique_ptr<Set[]> sets_;
  uint64_t generation_ = ~uint64_t{0};
  uint32_t epoch_ = 0;
};

Landings& TheLandings() {
  thread_local Landings landings;
  return landings;
}

}  // namespace

const TiledMesh* Nearest(const Vector3& p, float radius, int32_t areaMask, MeshPoint& best) {
  const TiledMesh* owner = nullptr;
  for (const TiledMesh* mesh : MeshSet::Enabled()) {
    MeshPoint point;
    if (mesh->Sample(p, radius, areaMask, point) && (!owner || point.distance < best.distance)) {
      owner = mesh;
      best = point;
    }
  }
  if (owner) TheLandings().Keep(p, radius, areaMask, best, owner);
  return owner;
}

const TiledMesh* NearestAgain(const Vector3& p, float radius, int32_t areaMask, MeshPoint& best) {
  if (const TiledMesh* kept = TheLandings().Find(p, radius, areaMask, best)) return kept;
  return Nearest(p, radius, areaMask, best);
}

bool SampleHookSet() { return static_cast<bool>(TheHooks().sample); }

std::optional<bool> PathFrom(const TiledMesh& mesh, const MeshPoint& from, const Vector3& target, int32_t areaMask,
                             NavMeshPath& path) {
  MeshPoint to;
  if (!mesh.Sample(target, kSnapRadius, areaMask, to)) return std::nullopt;
  const NavMeshPathStatus status = mesh.Path(from, to, areaMask, NavMeshPathAccess::Corners(path));
  NavMeshPathAccess::SetStatus(path, status);
  return status != NavMeshPathStatus::Invalid;
}

}  // namespace navigation

using navigation::Nearest;

NavMeshPath::NavMeshPath() { corners_.reserve(kMaxCorners); }

void NavMeshPath::ClearCorners() {
  corners_.clear();
  status_ = NavMeshPathStatus::Invalid;
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance, int32_t areaMask) {
  hit = NavMeshHit{};
  if (!(maxDistance >= 0.0f)) return false;
  if (TheHooks().sample) {
    std::optional<NavMeshHit> found = TheHooks().sample(sourcePosition, maxDistance, areaMask);
    if (!found || !found->hit) return false;
    hit = *found;
    return true;
  }
  MeshPoint best;
  if (!Nearest(sourcePosition, maxDistance, areaMask, best)) return false;
  hit.position = best.position;
  hit.distance = best.distance;
  hit.mask = navigation::AreaBit(best.area);
  hit.hit = true;
  return true;
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
  if (TheHooks().triangulation) return TheHooks().triangulation();
  NavMeshTriangulation out;
  for (const TiledMesh* mesh : MeshSet::Enabled()) mesh->AppendTriangulation(out);
  return out;
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int32_t areaMask,
                            NavMeshPath& path) {
  path.ClearCorners();
  for (const TiledMesh* mesh : MeshSet::Enabled()) {
    MeshPoint from;
    if (!mesh->Sample(sourcePosition, navigation::kSnapRadius, areaMask, from)) continue;
    if (const std::optional<bool> found = navigation::PathFrom(*mesh, from, targetPosition, areaMask, path))
      return *found;
  }
  return false;
}

bool NavMesh::Raycast(const Vector3& sourcePosition, const Vector3& targetPosition, NavMeshHit& hit,
                      int32_t areaMask) {
  hit = NavMeshHit{};
  MeshPoint from;
  const TiledMesh* mesh = Nearest(sourcePosition, navigation::kSnapRadius, areaMask, from);
  if (!mesh) {
    hit.position = sourcePosition;
    hit.hit = true;
    return true;
  }
  return mesh->Raycast(from, targetPosition, areaMask, hit);
}

void NavMesh::SetSamplePositionHook(SamplePositionHook hook) { TheHooks().sample = std::move(hook); }
void NavMesh::SetTriangulationHook(TriangulationHook hook) { TheHooks().triangulation = std::move(hook); }
void NavMesh::ResetHooks() { TheHooks() = Hooks{}; }

}  // namespace engine
