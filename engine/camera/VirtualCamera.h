#pragma once
// A virtual camera: a pose, a lens and a priority that camera brains choose
// between. Its pose is its object's transform: a follow-offset body keeps it
// at an offset from its follow target, an aim turns it to its look-at target
// (shifted by the aim offset), a forced pose puts it somewhere at once.
// Cameras are stepped by the brains that show them, once a frame at most.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/camera/CameraState.h"

namespace engine {

class Transform;

class VirtualCamera : public Behaviour {
  VORN_ENGINE_TYPE(VirtualCamera, Behaviour)

 public:
  ~VirtualCamera() override;

  int priority() const { return priority_; }
  // Raising the priority makes this the most recent camera among equals.
  void SetPriority(int priority);
  // Enabling or raising stamps it; the brain prefers the latest among equals.
  uint64_t activationStamp() const { return stamp_; }

  Transform* follow() const { return follow_.Get(); }
  void SetFollow(Transform* target) { follow_ = target; }
  Transform* lookAt() const { return lookAt_.Get(); }
  void SetLookAt(Transform* target) { lookAt_ = target; }

  const LensSettings& lens() const { return lens_; }
  LensSettings& lens() { return lens_; }
  void SetLens(const LensSettings& lens) { lens_ = lens; }

  // The object's name: what custom blends are chosen by.
  const std::string& cameraName() const;

  // Optional parts. Absent parts read as none.
  struct FollowOffsetBody {
    Vector3 followOffset;
  };
  FollowOffsetBody* followOffsetBody() { return body_ ? &*body_ : nullptr; }
  void AddFollowOffsetBody(const Vector3& offset) { body_ = FollowOffsetBody{offset}; }
  struct Aim {
    Vector3 trackedObjectOffset;
  };
  Aim* aim() { return aim_ ? &*aim_ : nullptr; }
  void AddAim(const Vector3& offset = {}) { aim_ = Aim{offset}; }
  // A look-at that turns the camera straight at the look-at target.
  bool hasHardLookAt() const { return hardLookAt_; }
  void AddHardLookAt() { hardLookAt_ = true; }
  void RemoveHardLookAt() { hardLookAt_ = false; }
  // A body that moves the camera along a track: it stands at the path
  // position (0 the first point, 1 the last, by length along the points).
  // A track without points leaves the pose alone.
  struct TrackedDolly {
    float pathPosition = 0.0f;
    float zDamping = 0.0f;
    std::vector<Vector3> path;
  };
  TrackedDolly* trackedDolly() { return dolly_ ? &*dolly_ : nullptr; }
  const TrackedDolly* trackedDolly() const { return dolly_ ? &*dolly_ : nullptr; }
  void AddTrackedDolly(std::vector<Vector3> path = {}) { dolly_ = TrackedDolly{0.0f, 0.0f, std::move(path)}; }
  struct DepthOfField {
    float focusOffset = 0.0f;
  };
  DepthOfField* depthOfField() { return dof_ ? &*dof_ : nullptr; }
  void AddDepthOfField(float focusOffset = 0.0f) { dof_ = DepthOfField{focusOffset}; }

  // A camera laid over another (a fade's overlay): it steps that camera and
  // shows its pose and lens instead of its own. None: its own.
  void SetPoseSource(VirtualCamera* source);
  VirtualCamera* poseSource() const;

  // Puts the camera at the pose at once; the next step starts from there.
  virtual void ForceCameraPosition(const Vector3& position, const Quaternion& rotation);

  // The pose and lens of the last step.
  const CameraState& state() const { return state_; }
  // Steps the camera once a frame (a second call in one frame does nothing).
  void UpdateState(float dt);
  // Steps it now, whatever the frame.
  void UpdateStateNow(float dt);

  // Cameras alive in creation order (the brains walk it).
  static size_t liveCount();
  static VirtualCamera* liveAt(size_t index);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Where the body puts the camera, and where the aim turns it.
  virtual void ComputePose(float dt, Vector3& position, Quaternion& rotation);
  static Vector3 DollyPoint(const TrackedDolly& dolly);
  // The look-at point, or none without a target.
  std::optional<Vector3> AimPoint() const;

 private:
  void Register();
  void Unregister();

  int priority_ = 0;
  uint64_t stamp_ = 0;
  Ref<Transform> follow_;
  Ref<Transform> lookAt_;
  LensSettings lens_;
  std::optional<FollowOffsetBody> body_;
  std::optional<Aim> aim_;
  bool hardLookAt_ = false;
  std::optional<DepthOfField> dof_;
  std::optional<TrackedDolly> dolly_;
  CameraState state_;
  Ref<VirtualCamera> poseSource_;
  int steppedFrame_ = -1;
  size_t registryIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine
