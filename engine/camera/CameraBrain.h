#pragma once
// The camera brain on an engine camera: it shows the live virtual camera and
// blends from one to the next. The live camera is the one a timeline clip
// names while a clip holds it, else the highest-priority active virtual
// camera on a layer the engine camera draws; among equals the one most
// recently raised or enabled. A change of live camera blends with the first
// custom blend whose from and to names match, else the default blend: the
// position, lens and clip planes lerp and the rotation slerps by the blend's
// weight; an interrupted blend goes on from where it was. A brain shows its
// first camera, and the first after it is enabled again, at once.
//
// Brains step in the camera phase on the scaled frame time (after every
// late update), after the target groups have moved, and write the engine
// camera's pose, field of view and far clip plane.
#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Timeline.h"
#include "engine/camera/CameraState.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraBrain : public Behaviour, public ITimelineCameraSink {
  VORN_ENGINE_TYPE(CameraBrain, Behaviour)

 public:
  ~CameraBrain() override;

  BlendDefinition& defaultBlend() { return defaultBlend_; }
  std::vector<CustomBlend>& customBlends() { return customBlends_; }
  // The blend from one camera to another by their names.
  BlendDefinition BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const;

  // The camera shown (blended to), or none.
  VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  // A camera's share in what is shown: 1 for the live camera outside a
  // blend, 0 for a camera not shown.
  float CameraWeight(const VirtualCamera* camera) const;
  // The state written last.
  const CameraState& output() const { return output_; }

  // A timeline clip's camera overrides priorities until cleared (none).
  void SetTimelineCamera(VirtualCamera* camera);
  // A camera track bound to the brain's object: the shot's virtual camera
  // (or the one on the object it names) while a shot holds, none between.
  void OnTimelineCameraShot(PlayableDirector& director, const CameraTrack& track,
                            const CameraShotAsset* shot) override;
  VirtualCamera* timelineCamera() const;

  // Steps this brain now.
  void ManualUpdate(float dt);

  // Steps every target group, then every enabled brain on an active object.
  static void UpdateAll();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static constexpr size_t kMaxParts = 8;
  struct Part {
    Ref<VirtualCamera> camera;
    float weight = 0.0f;
  };

  VirtualCamera* ChooseLive() const;
  void Unregister();
  void StartBlend(VirtualCamera* previous, const BlendDefinition& blend);
  void Apply();

  BlendDefinition defaultBlend_;
  std::vector<CustomBlend> customBlends_;
  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> timelineCamera_;
  bool hasShown_ = false;

  // The blend in flight: from a camera still stepped, or from the state
  // shown when a blend was interrupted (with the shares it had then).
  bool blending_ = false;
  BlendDefinition blend_;
  double blendElapsed_ = 0.0;
  float blendWeight_ = 1.0f;
  Ref<VirtualCamera> fromCamera_;
  bool fromFrozen_ = false;
  CameraState fromState_;
  std::array<Part, kMaxParts> fromParts_{};
  size_t fromPartCount_ = 0;

  CameraState output_;
  size_t registryIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine
