#pragma once
// A walker on the navigation mesh: a deterministic corridor follower (no
// crowd, no avoidance). Enabling attaches it to the mesh within radius 1 at
// the object's position; disabling drops its path. With a destination it
// walks the path's corners at `speed` metres per scaled second, its height
// taken from the surface, until the path's remaining length is down to the
// stopping distance. Agents move when StepAgents runs: once per frame, in
// the physics phase, before the triggers are tested. When the mesh set
// changes (a mesh destroyed, disabled or loaded) an agent looks again: off
// every mesh it drops its path and stops; on a mesh still, or on a new one,
// its path is planned again to the same end.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Navigation.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/MeshPoint.h"

namespace engine {

class NavMeshAgent : public Behaviour {
  VORN_ENGINE_TYPE(NavMeshAgent, Behaviour)

 public:
  enum class ObstacleAvoidanceType { None, LowQuality, MedQuality, GoodQuality, HighQuality };

  NavMeshAgent();
  ~NavMeshAgent() override;

  // Moves every enabled agent with a path once, by the frame's scaled delta.
  static void StepAgents();

  // Attached to the mesh where the object stands now.
  bool isOnNavMesh() const;
  // A path from the agent's position; false (and an invalid path) when the
  // agent is disabled or off the mesh.
  bool CalculatePath(const Vector3& targetPosition, NavMeshPath& path) const;
  // True when an edge of the mesh lies between the agent and the target;
  // false when the agent is disabled or off the mesh.
  bool Raycast(const Vector3& targetPosition, NavMeshHit& hit) const;
  // The same answer without the hit: the stop's point is not sought.
  bool Raycast(const Vector3& targetPosition) const;
  // NavMesh::SamplePosition's answer. Where the mesh answers with `at` itself
  // (within radius 1), the agent keeps that point as its nearest there: its
  // step sampled through it lands there, and looks there next.
  bool SamplePosition(const Vector3& at, NavMeshHit& hit, float maxDistance, int32_t areaMask) const;
  // Plans a path to the target and follows it (partial paths too).
  bool SetDestination(const Vector3& target);
  // Moves the agent to the mesh point within radius 1 of `position`, dropping
  // its path; false (nothing changes) when there is none.
  bool Warp(const Vector3& position);
  void ResetPath();

  bool hasPath() const {
    Sync();
    return !path_.corners().empty();
  }
  const NavMeshPath& path() const { return path_; }
  // The end of the followed path.
  const Vector3& destination() const { return destination_; }
  // Length of the path still ahead; 0 without one.
  float remainingDistance() const;

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float distance) { stoppingDistance_ = distance; }
  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped) { isStopped_ = stopped; }
  int32_t areaMask() const { return areaMask_; }
  void SetAreaMask(int32_t mask) { areaMask_ = mask; }

  // Stored only: the follower neither avoids nor turns.
  float radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }
  float height() const { return height_; }
  void SetHeight(float height) { height_ = height; }
  int avoidancePriority() const { return avoidancePriority_; }
  void SetAvoidancePriority(int priority) { avoidancePriority_ = priority; }
  ObstacleAvoidanceType obstacleAvoidanceType() const { return obstacleAvoidanceType_; }
  void SetObstacleAvoidanceType(ObstacleAvoidanceType type) { obstacleAvoidanceType_ = type; }
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool update) { updateRotation_ = update; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct NavMeshAgentAccess;

  Vector3 Position() const;
  void Place(const Vector3& position);
  void Step(float dt);
  // Whether the mesh is under the agent, looked at again when it moved or
  // the mesh set changed; a changed set re-plans or drops the path.
  void Sync() const;
  // Sync once the agent is known to be active and enabled.
  void SyncActive() const;
  void DropPath() const;
  // Tells StepAgents whether the agent has corners to walk, after path_
  // was written.
  void NoteCorners() const;
  // The meshes' nearest point to `at`, sampled only when the one kept is of
  // another spot, mask or mesh set.
  const navigation::TiledMesh* NearestTo(const Vector3& at) const;
  void KeepNearest(const Vector3& at, int32_t areaMask, const navigation::TiledMesh* mesh,
                   const navigation::MeshPoint& point) const;
  // The mesh point within radius 1 of `at` (the agent's mask).
  bool SnapWithin(const Vector3& at, Vector3& snapped) const;
  // NavMesh::CalculatePath from `at`; with one mesh, from the nearest point
  // kept there.
  bool PlanFrom(const Vector3& at, const Vector3& target, NavMeshPath& path) const;

  // What a walker's every frame reads (the sync, its rays and samples) comes
  // first, right after the base's enabled flags: two cache lines, not four.
  // Where the agent last knew itself, and whether the mesh was there.
  mutable Vector3 knownPosition_;
  mutable bool onMesh_ = false;
  mutable uint64_t meshGeneration_ = 0;
  // The last nearest mesh point looked up, with what it was looked up for: a
  // walker's every ray starts where it stands, and sampling there again was
  // a third of its queries.
  mutable const navigation::TiledMesh* nearestMesh_ = nullptr;
  mutable navigation::MeshPoint nearest_;
  mutable Vector3 nearestAt_;
  mutable int32_t nearestMask_ = 0;
  mutable uint64_t nearestGeneration_ = 0;
  int32_t areaMask_ = NavMesh::AllAreas;
  // This agent's entry in the list StepAgents walks.
  size_t entry_ = 0;
  // Changed by Sync from the const queries.
  mutable NavMeshPath path_;
  mutable size_t nextCorner_ = 0;
  mutable Vector3 destination_;
  float speed_ = 3.5f;
  float stoppingDistance_ = 0.0f;
  bool isStopped_ = false;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int avoidancePriority_ = 50;
  ObstacleAvoidanceType obstacleAvoidanceType_ = ObstacleAvoidanceType::HighQuality;
  bool updateRotation_ = true;
};

}  // namespace engine
