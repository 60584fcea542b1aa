#include "engine/NavMeshAgent.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/navigation/MeshSet.h"
#include "engine/navigation/TiledMesh.h"

namespace engine {

namespace {

constexpr float kAttachRadius = 1.0f;
// A ray's start is snapped as the agent attaches: one nearest point serves both.
static_assert(kAttachRadius == navigation::kSnapRadius);

// In creation order, the order they step in. Whether an agent has corners
// is kept here too: the step passes a crowd's idle agents without touching
// them.
struct AgentEntry {
  NavMeshAgent* agent;
  bool walking;
};

std::vector<AgentEntry>& Agents() {
  static auto* agents = new std::vector<AgentEntry>();
  return *agents;
}

bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

}  // namespace

NavMeshAgent::NavMeshAgent() {
  // Agents move in the physics pass, before its trigger contacts are tested.
  detail::SetAgentStep(&NavMeshAgent::StepAgents);
  entry_ = Agents().size();
  Agents().push_back({this, false});
}

NavMeshAgent::~NavMeshAgent() {
  auto& agents = Agents();
  agents.erase(agents.begin() + static_cast<std::ptrdiff_t>(entry_));
  for (size_t i = entry_; i < agents.size(); ++i) agents[i].agent->entry_ = i;
}

void NavMeshAgent::StepAgents() {
  const float dt = Time::deltaTime();
  for (const AgentEntry& e : Agents())
    if (e.walking) e.agent->Step(dt);
}

void NavMeshAgent::NoteCorners() const { Agents()[entry_].walking = !path_.corners().empty(); }

Vector3 NavMeshAgent::Position() const { return transform() ? transform()->position() : Vector3::zero(); }

void NavMeshAgent::Place(const Vector3& position) {
  if (transform()) transform()->SetPosition(position);
  knownPosition_ = position;
}

const navigation::TiledMesh* NavMeshAgent::NearestTo(const Vector3& at) const {
  const uint64_t generation = navigation::MeshSet::Generation();
  if (!nearestMesh_ || nearestGeneration_ != generation || nearestMask_ != areaMask_ || !SameBits(nearestAt_, at))
    KeepNearest(at, areaMask_, navigation::Nearest(at, kAttachRadius, areaMask_, nearest_), nearest_);
  return nearestMesh_;
}

void NavMeshAgent::KeepNearest(const Vector3& at, int32_t areaMask, const navigation::TiledMesh* mesh,
                               const navigation::MeshPoint& point) const {
  nearestMesh_ = mesh;
  nearest_ = point;
  nearestAt_ = at;
  nearestMask_ = areaMask;
  nearestGeneration_ = navigation::MeshSet::Generation();
}

bool NavMeshAgent::SamplePosition(const Vector3& at, NavMeshHit& hit, float maxDistance, int32_t areaMask) const {
  navigation::MeshPoint point;
  const std::optional<const navigation::TiledMesh*> found = navigation::Sample(at, maxDistance, areaMask, hit, point);
  if (!found) return false;
  // A step that lands where it asked is where the next look under the feet
  // asks: the answer is kept for it. A point moved onto the surface (sloped
  // ground) is asked about elsewhere, and the kept one stays.
  if (*found && maxDistance == kAttachRadius && SameBits(point.position, at)) KeepNearest(at, areaMask, *found, point);
  return true;
}

bool NavMeshAgent::SnapWithin(const Vector3& at, Vector3& snapped) const {
  NavMeshHit hit;
  if (!SamplePosition(at, hit, kAttachRadius, areaMask_)) return false;
  snapped = hit.position;
  return true;
}

bool NavMeshAgent::PlanFrom(const Vector3& at, const Vector3& target, NavMeshPath& path) const {
  // With one mesh, NavMesh::CalculatePath starts from that mesh's nearest point.
  if (navigation::MeshSet::Enabled().size() == 1 && NearestTo(at)) {
    path.ClearCorners();
    return navigation::PathFrom(*nearestMesh_, nearest_, target, areaMask_, path).value_or(false);
  }
  return NavMesh::CalculatePath(at, target, areaMask_, path);
}

bool NavMeshAgent::isOnNavMesh() const {
  if (!isActiveAndEnabled()) return false;
  SyncActive();
  return onMesh_;
}

void NavMeshAgent::Sync() const {
  if (isActiveAndEnabled()) SyncActive();
}

void NavMeshAgent::SyncActive() const {
  const Vector3 at = Position();
  const uint64_t generation = navigation::MeshSet::Generation();
  const bool meshChanged = generation != meshGeneration_;
  // Moved by someone else since, or the meshes changed: is a mesh under it?
  if (at == knownPosition_ && !meshChanged) return;
  // Without a hook SamplePosition answers from the meshes' nearest point.
  Vector3 snapped;
  onMesh_ = navigation::SampleHookSet() ? SnapWithin(at, snapped) : NearestTo(at) != nullptr;
  knownPosition_ = at;
  meshGeneration_ = generation;
  if (!meshChanged || path_.corners().empty()) return;
  // The corners were found on meshes that changed.
  if (!onMesh_ || !PlanFrom(at, destination_, path_)) {
    DropPath();
    return;
  }
  nextCorner_ = 1;
  destination_ = path_.corners().back();
  NoteCorners();
}

void NavMeshAgent::DropPath() const {
  path_.ClearCorners();
  NoteCorners();
  nextCorner_ = 0;
  destination_ = Position();
}

void NavMeshAgent::OnEnable() {
  Vector3 snapped;
  meshGeneration_ = navigation::MeshSet::Generation();
  onMesh_ = SnapWithin(Position(), snapped);
  if (onMesh_) Place(snapped);
  else knownPosition_ = Position();
}

void NavMeshAgent::OnDisable() {
  ResetPath();
  onMesh_ = false;
}

bool NavMeshAgent::CalculatePath(const Vector3& targetPosition, NavMeshPath& path) const {
  if (!isOnNavMesh()) {
    path.ClearCorners();
    return false;
  }
  return PlanFrom(Position(), targetPosition, path);
}

bool NavMeshAgent::Raycast(const Vector3& targetPosition, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  if (!isOnNavMesh()) return false;
  // The start snapped as NavMesh::Raycast snaps it.
  const Vector3 at = Position();
  const navigation::TiledMesh* mesh = NearestTo(at);
  return mesh ? mesh->Raycast(nearest_, targetPosition, areaMask_, hit)
              : NavMesh::Raycast(at, targetPosition, hit, areaMask_);
}

bool NavMeshAgent::Raycast(const Vector3& targetPosition) const {
  if (!isOnNavMesh()) return false;
  const Vector3 at = Position();
  if (const navigation::TiledMesh* mesh = NearestTo(at)) return mesh->Raycast(nearest_, targetPosition, areaMask_);
  NavMeshHit hit;
  return NavMesh::Raycast(at, targetPosition, hit, areaMask_);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!isOnNavMesh() || !PlanFrom(Position(), target, path_)) {
    ResetPath();
    return false;
  }
  nextCorner_ = 1;
  destination_ = path_.corners().back();
  NoteCorners();
  return true;
}

bool NavMeshAgent::Warp(const Vector3& position) {
  Vector3 snapped;
  if (!isActiveAndEnabled() || !SnapWithin(position, snapped)) return false;
  ResetPath();
  Place(snapped);
  onMesh_ = true;
  meshGeneration_ = navigation::MeshSet::Generation();
  return true;
}

void NavMeshAgent::ResetPath() { DropPath(); }

float NavMeshAgent::remainingDistance() const {
  Sync();
  const auto& corners = path_.corners();
  if (nextCorner_ >= corners.size()) return 0.0f;
  float total = Vector3::Distance(Position(), corners[nextCorner_]);
  for (size_t i = nextCorner_ + 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
  return total;
}

void NavMeshAgent::Step(float dt) {
  // Without corners there is nothing to walk (StepAgents passes such agents
  // by), and the look Sync takes would only refresh what the next query
  // looks up again: a crowd's idle agents skip their transforms.
  if (isStopped_ || path_.corners().empty() || !hasPath() || !isOnNavMesh()) return;
  const auto& corners = path_.corners();
  float travel = std::min(speed_ * dt, remainingDistance() - stoppingDistance_);
  if (!(travel > 0.0f)) return;
  Vector3 at = Position();
  while (travel > 0.0f && nextCorner_ < corners.size()) {
    const Vector3 to = corners[nextCorner_];
    const float length = Vector3::Distance(at, to);
    if (length <= travel) {
      at = to;
      travel -= length;
      ++nextCorner_;
    } else {
      at = at + (to - at) * (travel / length);
      travel = 0.0f;
    }
  }
  // Between corners the surface may rise or fall.
  Vector3 surface;
  if (SnapWithin(at, surface)) at.y = surface.y;
  Place(at);
}

}  // namespace engine
