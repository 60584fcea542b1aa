#pragma once
// A group of weighted targets whose weighted centre a camera can follow:
// the group's own transform moves there each frame, before the brains pose
// their cameras. Members without a transform or with no weight count for
// nothing; with no weighted member the group stays where it was.
#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

class TargetGroup : public Behaviour {
  VORN_ENGINE_TYPE(TargetGroup, Behaviour)

 public:
  struct Target {
    Ref<Transform> target;
    float weight = 0.0f;
    float radius = 0.0f;
  };

  ~TargetGroup() override;

  std::vector<Target>& targets() { return targets_; }
  const std::vector<Target>& targets() const { return targets_; }

  bool HasWeightedMember() const;
  // The weighted centre, or none without a weighted member.
  std::optional<Vector3> WeightedCentre() const;
  // Moves the group's transform to the weighted centre.
  void DoUpdate();

  // Every live, enabled group on an active object steps (the camera phase).
  static void UpdateAll();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Unregister();

  std::vector<Target> targets_;
  size_t registryIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine
