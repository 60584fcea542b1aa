#pragma once
// A second pawn-following camera that circles the followed pawn on its own
// spherical orbit (azimuth, elevation, radius) instead of the rig. A scene
// component: the scene that uses it hands it its targets. Every motion steps
// by 1 ÷ the target frame rate. In GROUP mode it frames the living team,
// unless the leader moves; a mode change flies to that mode's default pose;
// the obstacle step pulls the orbit in front of what blocks it, at most every
// second frame.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "shell/Cameras.h"

namespace VORN {

class PlayerPawn;

class NewPawnCamera final : public WorldCamera {
  VORN_ENGINE_TYPE(NewPawnCamera, WorldCamera)

 public:
  struct sCameraData {
    engine::Vector3 _direction;  // from the focus point to the camera
    float _distance = 0.0f;
    float _fov = 60.0f;
  };
  // Two touches as the engine reports them: position and movement this frame.
  struct sTouch {
    engine::Vector2 position;
    engine::Vector2 deltaPosition;
  };

  PlayerPawn* TargetPawn() const { return _targetPawn.Get(); }
  eCameraMode cameraMode() const { return _cameraMode; }
  float azimuth() const { return _azimuth; }
  float elevation() const { return _elevation; }
  float radius() const { return _radius; }
  float fixedDeltaTime() const { return _fixedDeltaTime; }
  const engine::Vector3& cartesian() const { return _cartesian; }
  const engine::Vector3& groupModeTargetPos() const { return _groupModeTargetPos; }
  bool isChangeCameraMode() const { return _isChangeCameraMode; }
  const sCameraData* DefaultsOf(eCameraMode mode_) const;
  // The scene's values.
  void SetElevationLimits(float minDeg_, float maxDeg_);
  std::vector<float>& envLayerCullDistances() { return _envLayerCullDistances; }

  // Places the camera behind the current target (the arguments are not read).
  void Init(engine::AnyArgs args_) override;
  void AttachTarget(PlayerPawn* pawn_, std::vector<PlayerPawn*> pawns_);
  void RefreshTarget(PlayerPawn* pawn_);
  // Angles from the camera's position about the focus point, then the
  // position from the angles.
  void CalculationCartesian(const engine::Vector3& focus_);
  void CalculationCartesian();
  void UpdateRotate(const engine::Vector2& direction_);
  void UpdateFingerZoom(const sTouch& touch0_, const sTouch& touch1_);
  void InitEnvCullDistance();

  // One frame of the per-frame steps (the update stream's road).
  void Step();

 protected:
  void Awake() override;
  engine::Routine Start() override;

 private:
  engine::Vector3 Focus() const;
  void ModeFlight(const sCameraData& data_);
  void FollowStep();
  void ObstacleStep(const sCameraData& data_);

  eCameraMode _cameraMode = eCameraMode::FREE;
  float _fixedDeltaTime = 1.0f / 60.0f;
  engine::Ref<PlayerPawn> _targetPawn;
  std::vector<engine::Ref<PlayerPawn>> _targetPawns;
  float _maxElevationDeg = 45.0f;
  float _minElevationDeg = 5.0f;
  float _maxZoomFov = 60.0f;
  float _minZoomFov = 20.0f;
  float _minRadius = 1.0f;
  float _azimuth = 0.0f;
  float _elevation = 0.0f;
  float _radius = 1.0f;
  engine::Vector3 _cartesian;
  engine::Vector3 _groupModeTargetPos;
  float _maxElevationRad = 0.0f;
  float _minElevationRad = 0.0f;
  std::map<eCameraMode, sCameraData> _defaultCameraData;
  int32_t _characterLayerMask = -1;
  bool _isChangeCameraMode = false;
  std::vector<float> _envLayerCullDistances;
  int _lastObstacleFrame = -2;
};

}  // namespace VORN
