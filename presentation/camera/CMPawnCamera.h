#pragma once
// The field camera: the engine camera of every zone world, registered as
// "WorldMain". It carries the camera brain, makes the camera rig beside
// itself and binds it to the own team, restores the saved angle and zoom,
// and turns the rotation, zoom, pan, mode, shake and option events into calls
// on the rig. With the rig switched off (the observer view) it moves itself
// under the same input. Each frame it keeps the group weights of the team in
// GROUP mode and, while the team auto-moves, turns the orbit toward the
// leader's heading.
//
// Saved values are outside input: a value that is not a finite number reads
// as its default, the zoom progress and the vertical angle are held to 0..1,
// the horizontal angle is wrapped, and a saved mode outside the four reads as
// FREE.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/Ref.h"
#include "engine/camera/CameraState.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "presentation/camera/CameraRigController.h"
#include "shell/Cameras.h"

namespace engine {
class CameraBrain;
class VirtualCamera;
}  // namespace engine

namespace VORN {

class CharacterPawn;
class IPawnCamera;
class PlayerPawn;

enum class eCameraAngle : int32_t {
  FrontLow = 0,
  FrontMiddle = 1,
  FrontHigh = 2,
  BackLow = 3,
  BackMiddle = 4,
  BackHigh = 5,
  LeftLow = 6,
  LeftMiddle = 7,
  LeftHigh = 8,
  RightLow = 9,
  RightMiddle = 10,
  RightHigh = 11,
};

class CMPawnCamera final : public WorldCamera {
  VORN_ENGINE_TYPE(CMPawnCamera, WorldCamera)

 public:
  static constexpr const char* FIX_CAMERA = "FIX_CAMERA";
  static constexpr float kGroupDistance = 12.0f;
  static constexpr float kAutoTurnDelay = 2.0f;

  // The saved view, as read: the store's values made safe.
  struct sSavedView {
    float x = 0.0f;
    float y = 0.0f;
    float progress = 0.7f;
    // x == 0, y == 0 and progress == 0.7 exactly.
    bool IsNothingSaved() const;
  };
  static sSavedView ReadSavedView();
  static eCameraMode ReadCameraMode();

  engine::CameraBrain* CameraBrain() const { return _cameraBrain.Get(); }
  CameraRigController* GetRigController() const { return _rigController.Get(); }
  PlayerPawn* TargetPawn() const { return _targetPawn.Get(); }
  bool IsCameraInitComplete() const { return _isCameraInitComplete; }
  eCameraMode cameraMode() const { return _cameraMode; }
  const std::vector<float>& targetGroupWeights() const { return _targetGroupWeights; }
  int32_t targetPawnSlotIndex() const { return _targetPawnSlotIndex; }
  size_t targetPawnCount() const { return _targetPawns.size(); }
  float autoMovingProgress() const { return _autoMovingProgress; }
  // Per environment level (asset values; the scene sets them).
  std::vector<float>& envLayerCullDistances() { return _envLayerCullDistances; }

  // Sets the rig up (making it first when there is none); callers wait.
  using WorldCamera::Init;
  engine::Routine Init(std::optional<cVirtualCamData> camData_);
  void AttachTarget(PlayerPawn* pawn_, std::span<PlayerPawn* const> pawns_);
  void RefreshTarget(PlayerPawn* pawn_);
  void RefreshTarget(engine::Transform* transform_);
  void ResetTarget() override;
  void RefreshTargetPawnId();
  void ClearTarget();
  bool GetActiveRig() const override;
  void SetActiveRig(bool isActive_) override;
  void ForceCameraPosition(const engine::Vector3& pos_, const engine::Quaternion& rot_);
  void RefreshAngle();
  void RefreshAngle(eCameraAngle angle_);
  void UpdateMaxFov();
  void SetToFixCameraBlendData(engine::BlendStyle style_, float time_);
  void SetFromFixCameraBlendData(engine::BlendStyle style_, float time_);
  void SetFixCamera(engine::VirtualCamera* virtualCamera_);
  engine::VirtualCamera* GetFixCamera() const;
  void ShowFixCamera();
  void CancelFixCamera();
  void FadeInOut(eUICanvasFadeType fadeType_, std::function<void()> completeCallback_, bool isIncludeUI_) override;
  void EnableBrain();
  void InitEnvCullDistance();

  // The world scene's camera object: engine camera, pipeline data, brain with
  // the rig's blends, and this camera.
  static CMPawnCamera* Build(engine::GameObject& cameraObject);
  // What the pawns ask of the follow camera: the registered field camera
  // follows another pawn of the own team.
  static IPawnCamera& PawnSeam();

  // The observer view's own moves (also the event handlers' road).
  void ObserverRotate(const engine::Vector2& dir_);
  void ObserverZoom(float distance_);
  void ObserverMove(const engine::Vector2& dir_);
  // One frame of the per-frame steps (the update stream's road).
  void UpdateGroupWeights(float dt_);
  void UpdateAutoTurn(float dt_);

 protected:
  void Awake() override;
  engine::Routine Start() override;

 private:
  bool RigOn() const;
  static engine::Transform* FollowNodeOf(const PlayerPawn* pawn_, const char* what_);

  engine::Ref<engine::CameraBrain> _cameraBrain;
  engine::Ref<CameraRigController> _rigController;
  int32_t _targetPawnSlotIndex = 0;
  engine::Ref<PlayerPawn> _targetPawn;
  std::vector<engine::Ref<PlayerPawn>> _targetPawns;
  float _weightValueControlSpeed = 0.5f;
  std::vector<float> _targetGroupWeights;
  eCameraMode _cameraMode = eCameraMode::FREE;
  bool _worldMgr = false;
  float _autoMovingProgress = 0.0f;
  bool _isCameraInitComplete = false;
  std::vector<float> _envLayerCullDistances;
};

}  // namespace VORN
