#pragma once
// The virtual cameras the field camera looks through: a main and a sub
// camera for the FREE and the QUARTER modes, the GROUP camera framing the own
// team, the fixed and the fade camera, and the close-up cameras of the NPC
// views. It switches between them by priority, so the brain on the field
// camera blends from one view to the next, and turns drag and pinch input into
// orbit angle, zoom and field of view. One object, made from its asset
// beside the field camera.
//
// Priorities: 0 off, 1 the live camera of the mode, 2 the fixed camera when
// shown, 10 the fade camera while faded out.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "shell/Cameras.h"

namespace engine {
class Camera;
class CameraBrain;
class GameObject;
class ImpulseSource;
class OrbitCamera;
class TargetGroup;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace VORN {

class CharacterPawn;
enum class eFloatingType : int32_t;

// The node a pawn offers cameras: its model's camera target; none without a
// model.
engine::Transform* CameraTargetOf(const CharacterPawn* pawn_);

// Far clip planes of the rig's cameras; the zone world holds one.
struct cVirtualCamData {
  float freeCamFarDistance = 1000.0f;
  float freeSubCamFarDistance = 1000.0f;
  float groupCamFarDistance = 1000.0f;
  float npcViewCamFarDistance = 1000.0f;
  float npcViewSubCamFarDistance = 1000.0f;
  float questViewCamFarDistance = 1000.0f;
};

class CameraRigController : public engine::Behaviour {
  VORN_ENGINE_TYPE(CameraRigController, engine::Behaviour)

 public:
  enum class eCameraType : int32_t { MAIN_CAMERA = 0, SUB_CAMERA = 1 };

  static constexpr const char* kAssetKey = "CAMERA_RIG";
  static constexpr float TOP_MAX_HEIGHT = 15.0f;
  static constexpr float MIDDLE_MAX_HEIGHT = 5.0f;
  static constexpr float BOTTOM_MAX_HEIGHT = 2.0f;
  static constexpr float TOP_MIN_HEIGHT = 2.2f;
  static constexpr float MIDDLE_MIN_HEIGHT = 1.2f;
  static constexpr float BOTTOM_MIN_HEIGHT = 0.5f;
  const engine::Vector3 MAX_DISTANCE_POS{0.0f, 10.0f, -15.0f};
  const engine::Vector3 MIN_DISTANCE_POS{0.0f, 2.2f, -2.0f};

  // The rig's asset: its cameras, target group and impulse source (the
  // catalogue template under kAssetKey).
  static void BuildAsset(engine::GameObject& root);
  static void RegisterAsset();

  // The orbit camera rotation input drives: the live FREE camera or the GROUP
  // camera; none in QUARTER and DEFAULT modes.
  engine::OrbitCamera* CurFreeLockCamera() const;

  // The field camera and the first targets. Without a follow pawn the
  // camera follows "CAMERA_TEMP_TARGET", placed at the own pawns' stored
  // position; a pawn without a model is followed by its own node.
  void Setup(engine::Camera* camera_, CharacterPawn* followTarget_, std::span<CharacterPawn* const> groupTargets_,
             const cVirtualCamData* camData_);
  void ForceCameraPosition(const engine::Vector3& pos_, const engine::Quaternion& rot_);
  // Each member with weight 1; a missing transform leaves an empty member.
  void ResetGroupTarget(std::span<engine::Transform* const> transforms_);
  // The pawns' camera targets; a pawn without a model leaves an empty member.
  void ResetGroupTarget(std::span<CharacterPawn* const> pawns_);
  // The idle camera of the mode's pair takes the new target and becomes live,
  // so the brain blends over.
  void ResetTarget(engine::Transform* target_);
  void ChangeCamera(eCameraType type_, eCameraMode mode_);
  void ClearTarget();
  void SetCameraMode(eCameraMode mode_);
  void InitCameraPriority();
  void SetFixCamera(engine::VirtualCamera* virtualCamera_);
  engine::VirtualCamera* GetFixCamera() const;
  void ShowFixCamera();
  void HideFixCamera();
  void RefreshAngle(float height_, float rot_);
  void RefreshDisntace(float progress_);
  void RefreshDistance();
  void InitDistance();
  void SmoothRotateAngle(float rot_);
  void UpdateRoation(const engine::Vector2& dir_);
  void UpdateFovValue(float distanceAddValue_);
  void UpdateMaxFov();
  void UpdateGroupWeight(std::span<const float> weights_);
  void UpdateImpulseValue(eFloatingType shakeType_);
  // An invalid type completes at once (with a log line) and changes nothing.
  void FadeInOut(eUICanvasFadeType fadeType_, std::function<void()> completeCallback_, bool isIncludeUI_);
  void FreeModeCameraAvoidColiderOnOff(bool isOn_);

  eCameraMode curCameraMode() const { return _curCameraMode; }
  eCameraType curFreeModeCameraType() const { return _curFreeModeCameraType; }
  eCameraType curQuaterModeCameraType() const { return _curQuaterModeCameraType; }
  float curDistanceProgress() const { return _curDistanceProgress; }
  float minDistance() const { return _minDistance; }
  float maxDistance() const { return _maxDistance; }
  float smoothValue() const { return _smoothValue; }
  float brainFadeTime() const { return _brainFadeTime; }
  engine::OrbitCamera* freeModeCamera() const;
  engine::OrbitCamera* freeModeSubCamera() const;
  engine::OrbitCamera* groupModeCamera() const;
  engine::TargetGroup* groupModeTargets() const;
  engine::VirtualCamera* quaterModeCamera() const;
  engine::VirtualCamera* quaterModeSubCamera() const;
  engine::VirtualCamera* npcViewModeCamera() const;
  engine::VirtualCamera* npcViewModeSubCamera() const;
  engine::VirtualCamera* questViewModeCamera() const;
  engine::VirtualCamera* fadeCamera() const;
  engine::ImpulseSource* impulseSource() const;
  engine::Transform* tempTarget() const;
  std::array<engine::Transform*, 3> groupTempTargets() const;

 protected:
  engine::Routine Start() override;
  void LateUpdate() override;

 private:
  // The first-run work (system values, bodies, temp targets), once.
  void StartOnce();
  void FrameTempTargetsWhenGroupIsEmpty();
  engine::OrbitCamera* LiveFreeCamera() const;
  engine::OrbitCamera* IdleFreeCamera() const;
  engine::VirtualCamera* LiveQuaterCamera() const;
  engine::VirtualCamera* IdleQuaterCamera() const;
  engine::OrbitCamera* AngleTarget() const;
  void ApplyOrbitZoom(engine::OrbitCamera* camera_) const;
  void ApplyQuaterOffset(engine::VirtualCamera* camera_, const engine::Vector3& offset_) const;
  bool IsSavingSuppressed() const;

  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::ImpulseSource> _impulseSource;
  engine::Ref<engine::OrbitCamera> _freeModeCamera;
  engine::Ref<engine::OrbitCamera> _freeModeSubCamera;
  eCameraType _curFreeModeCameraType = eCameraType::MAIN_CAMERA;
  engine::Ref<engine::OrbitCamera> _groupModeCamera;
  engine::Ref<engine::TargetGroup> _groupModeTargets;
  engine::Ref<engine::VirtualCamera> _quaterModeCamera;
  engine::Ref<engine::VirtualCamera> _quaterModeSubCamera;
  eCameraType _curQuaterModeCameraType = eCameraType::MAIN_CAMERA;
  bool _quaterBodiesFound = false;
  engine::Ref<engine::VirtualCamera> _npcViewModeCamera;
  engine::Ref<engine::VirtualCamera> _npcViewModeSubCamera;
  engine::Ref<engine::VirtualCamera> _questViewModeCamera;
  engine::Ref<engine::VirtualCamera> _fixCamera;
  engine::Ref<engine::VirtualCamera> _fadeCamera;
  float _minDistance = 0.0f;
  float _maxDistance = 0.0f;
  float _curDistanceProgress = 0.7f;
  float _freeMaxFov = 60.0f;
  float _freeMinFov = 60.0f;
  float _quaterMaxFov = 60.0f;
  float _quaterMinFov = 60.0f;
  float _impulseValueBasicAttack = 0.0f;
  float _impulseValueBasicAttackCri = 0.0f;
  float _impulseValueSkillAttack = 0.0f;
  float _impulseValueSkillAttackCri = 0.0f;
  float _smoothValue = 0.0f;
  eCameraMode _curCameraMode = eCameraMode::FREE;
  engine::Ref<engine::OrbitCamera> _curFreeLockCamera;
  float _brainFadeTime = 0.25f;
  float _mobileCorrectionValue = 0.6f;
  engine::Ref<engine::Transform> _tempTarget;
  std::array<engine::Ref<engine::Transform>, 3> _GroupTempTargets;
  bool _started = false;
};

}  // namespace VORN
