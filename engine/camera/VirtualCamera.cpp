/*
 * Steps virtual cameras and keeps the registry and activation stamps by which they are found and
 * ranked. UpdateState lets one step through per frame and hands over to UpdateStateNow, which
 * either copies the state of a pose source or runs ComputePose on the transform's current pose.
 * The result goes to both the transform and state_, so the next step starts from it. Awake must
 * run before a camera appears in the registry; OnDestroy and the destructor both remove it.
 */
#include "engine/camera/VirtualCamera.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

namespace {

uint64_t& VirtualCameraStamps() {
  static uint64_t stamps = 0;
  return stamps;
}

// Order is of no matter (the brains choose by priority and stamp): a gone
// camera's slot takes the last one. Nothing is destroyed while brains walk it.
std::vector<VirtualCamera*>& VirtualCameraRegistry() {
  static std::vector<VirtualCamera*>* live = new std::vector<VirtualCamera*>();
  return *live;
}

}  // namespace

VirtualCamera::~VirtualCamera() { Unregister(); }

void VirtualCamera::SetPriority(int priority) {
  // Only a raise takes a new stamp; lowering the priority or setting the same one keeps the old
  // place among equals.
  if (priority > priority_) stamp_ = ++VirtualCameraStamps();
  priority_ = priority;
}

const std::string& VirtualCamera::cameraName() const {
  static const std::string none;
  const GameObject* go = gameObject();
  return go ? go->name() : none;
}

void VirtualCamera::ForceCameraPosition(const Vector3& position, const Quaternion& rotation) {
  transform()->SetPositionAndRotation(position, rotation);
  state_.position = position;
  state_.rotation = rotation;
  state_.lens = lens_;
}

void VirtualCamera::UpdateState(float dt) {
  const int frame = Time::frameCount();
  if (frame == steppedFrame_) return;
  // Marked before stepping: in a longer ring of pose sources, the call that comes back to this
  // camera returns here instead of recursing for ever.
  steppedFrame_ = frame;
  UpdateStateNow(dt);
}

void VirtualCamera::SetPoseSource(VirtualCamera* source) { poseSource_ = source == this ? nullptr : source; }
VirtualCamera* VirtualCamera::poseSource() const { return poseSource_.Get(); }

void VirtualCamera::UpdateStateNow(float dt) {
  // Two cameras that name each other as source would each wait on the other, so both fall back to
  // their own pose.
  if (VirtualCamera* source = poseSource_.Get(); source && source->poseSource() != this) {
    source->UpdateState(dt);
    state_ = source->state();
    transform()->SetPositionAndRotation(state_.position, state_.rotation);
    return;
  }
  Transform* t = transform();
  Vector3 position = t->position();
  Quaternion rotation = t->rotation();
  ComputePose(dt, position, rotation);
  t->SetPositionAndRotation(position, rotation);
  state_.position = position;
  state_.rotation = rotation;
  state_.lens = lens_;
}

void VirtualCamera::ComputePose(float /*dt*/, Vector3& position, Quaternion& rotation) {
  if (body_) {
    if (const Transform* target = follow_.Get()) position = target->position() + body_->followOffset;
  }
  // Runs after the follow offset, so a track with points overrides the position it set; the aim
  // comes last because it needs the final position.
  if (dolly_ && !dolly_->path.empty()) position = DollyPoint(*dolly_);
  if (aim_ || hardLookAt_) {
    if (const auto point = AimPoint()) {
      const Vector3 direction = *point - position;
      if (direction.sqrMagnitude() > Vector3::kEqualitySqr) rotation = Quaternion::LookRotation(direction);
    }
  }
}

// Walks the path by length and needs at least one point. For points at x = 0, 2 and 8, position
// 0.5 lies 4 along: the first piece uses up 2, and 2 / 6 of the second gives x = 4.
Vector3 VirtualCamera::DollyPoint(const TrackedDolly& dolly) {
  const std::vector<Vector3>& path = dolly.path;
  float total = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) total += Vector3::Distance(path[i - 1], path[i]);
  const float at = dolly.pathPosition > 0.0f ? (dolly.pathPosition < 1.0f ? dolly.pathPosition : 1.0f) : 0.0f;
  float left = at * total;
  for (size_t i = 1; i < path.size(); ++i) {
    const float piece = Vector3::Distance(path[i - 1], path[i]);
    // Zero-length pieces are passed over, since repeated points would otherwise give 0 / 0.
    if (left <= piece && piece > 0.0f) return Vector3::Lerp(path[i - 1], path[i], left / piece);
    left -= piece;
  }
  // Reached with a single point, with all points in one place, or when rounding leaves a little
  // length over.
  return path.back();
}

std::optional<Vector3> VirtualCamera::AimPoint() const {
  const Transform* target = lookAt_.Get();
  if (!target) return std::nullopt;
  return target->position() + (aim_ ? aim_->trackedObjectOffset : Vector3::zero());
}

size_t VirtualCamera::liveCount() { return VirtualCameraRegistry().size(); }
VirtualCamera* VirtualCamera::liveAt(size_t index) { return VirtualCameraRegistry()[index]; }

// Fills the state from the transform, so a reader before the first step gets the object's pose.
void VirtualCamera::Awake() {
  Register();
  const Transform* t = transform();
  state_.position = t->position();
  state_.rotation = t->rotation();
  state_.lens = lens_;
}

void VirtualCamera::OnEnable() { stamp_ = ++VirtualCameraStamps(); }

void VirtualCamera::OnDestroy() { Unregister(); }

void VirtualCamera::Register() {
  if (registryIndex_ != static_cast<size_t>(-1)) return;
  auto& live = VirtualCameraRegistry();
  registryIndex_ = live.size();
  live.push_back(this);
}

void VirtualCamera::Unregister() {
  if (registryIndex_ == static_cast<size_t>(-1)) return;
  auto& live = VirtualCameraRegistry();
  VirtualCamera* last = live.back();
  live[registryIndex_] = last;
  last->registryIndex_ = registryIndex_;
  live.pop_back();
  registryIndex_ = static_cast<size_t>(-1);
}

}  // namespace engine
