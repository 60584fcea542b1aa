/*
 * Steers the camera that follows a player's pawn by turning input, option and battle events and a
 * per-frame update into calls on a camera rig. Awake switches the brain off, Start subscribes to
 * the events, and Init loads the rig, hands it the pawns stored by AttachTarget and switches the
 * brain on. Until the rig exists, the event handlers return early and targets are merely stored.
 * While the rig's object is active it handles rotation and zoom; while it is inactive, the
 * Observer methods move the camera's own transform instead.
 */
#include "presentation/camera/CMPawnCamera.h"

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Mathf.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PawnKinds.h"
#include "shell/CameraManager.h"
#include "pawns/core/PawnTypes.h"
#include "presentation/camera/CameraRigValues.h"
#include "presentation/camera/CameraServices.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"

namespace VORN {

namespace {

// In these three areas RefreshAngle ignores the saved view and starts behind the pawn. Without a
// DataManager the answer is false, so the saved view is used.
bool IsInstanceNoSave() {
  const DataManager* dm = DataManager::inst();
  if (!dm) return false;
  const eNetAreaType area = dm->curMapAreaType();
  return area == eNetAreaType::INSTANCE_PVP || area == eNetAreaType::INSTANCE_PVE || area == eNetAreaType::INSTANCE_GVG;
}

// Has to run before wrapping or clamping, because NaN fails every comparison and would pass
// through a range test unchanged.
float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Brings an angle into -180..180 and leaves values already there alone. For 270, fmod(450, 360) is
// 90, giving -90. For -190, fmod(-10, 360) stays -10, is lifted to 350 and gives 170.
float WrapAngle(float degrees) {
  if (degrees > 180.0f || degrees < -180.0f) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    degrees -= 180.0f;
  }
  return degrees;
}

// The pawn has its pawn data and the data is not dead.
bool HasLivingData(const PlayerPawn& pawn) { return pawn.PawnData() && !pawn.PawnData()->IsDead(); }

// Lets pawn code reach the camera through the IPawnCamera interface. It holds no state of its own
// and finds the camera from the pawn or the argument on each call.
class FieldCameraForPawns final : public IPawnCamera {
 public:
  void RefreshTarget(CharacterPawn* pawn) override {
    auto* player = dynamic_cast<PlayerPawn*>(pawn);
    // A pawn that is no PlayerPawn, or whose camera is no CMPawnCamera, is passed over silently.
    if (auto* cam = player ? dynamic_cast<CMPawnCamera*>(player->PawnCam()) : nullptr) cam->RefreshTarget(player);
  }
  // The pad turns by the hero's follow camera.
  bool TryGetFrame(const WorldCamera* cam, engine::Vector3& forward, engine::Vector3& up,
                   engine::Vector3& right) override {
    // On false the three output vectors are left untouched.
    if (!cam) return false;
    const engine::Transform* tm = cam->transform();
    forward = tm->forward();
    up = tm->up();
    right = tm->right();
    return true;
  }
};

// Without a DataManager the option counts as not set: battle shakes are then dropped, while the
// free mode's collider avoidance, which negates the answer, is turned on.
bool HasOption(eOptionCategory category, int32_t flag) {
  DataManager* dm = DataManager::inst();
  return dm && dm->OptionData().CheckHaveOptionSetting(category, flag);
}

}  // namespace

// Exact float comparison works here because these are the very fallbacks ReadSavedView uses, and
// wrapping and clamping leave them unchanged. A view really saved with these three values also
// counts as nothing saved.
bool CMPawnCamera::sSavedView::IsNothingSaved() const { return x == 0.0f && y == 0.0f && progress == 0.7f; }

// Cleans the stored numbers so that the rig gets a yaw in -180..180 and a height and distance
// progress in 0..1, whatever the config holds.
CMPawnCamera::sSavedView CMPawnCamera::ReadSavedView() {
  sSavedView view;
  view.x = WrapAngle(FiniteOr(ConfigManager::GetFloat(eConfigCategoryType::USER, eConfigKeyType::CAMERA_SAVE_DIR_X, 0.0f), 0.0f));
  view.y = engine::Mathf::Clamp01(
      FiniteOr(ConfigManager::GetFloat(eConfigCategoryType::USER, eConfigKeyType::CAMERA_SAVE_DIR_Y, 0.0f), 0.0f));
  view.progress = engine::Mathf::Clamp01(FiniteOr(
      ConfigManager::GetFloat(eConfigCategoryType::USER, eConfigKeyType::CAMERA_SAVE_DIR_DISTANCE_PROGRESS, 0.7f),
      0.7f));
  return view;
}

eCameraMode CMPawnCamera::ReadCameraMode() {
  const int32_t mode = ConfigManager::GetInt(eConfigCategoryType::TEMP, eConfigKeyType::TEMP_LOCAL_CAMERA_MODE, 2);
  // The range is tested before the cast, so a stray stored number becomes FREE rather than an enum
  // value that no code expects.
  return mode >= 0 && mode <= 3 ? static_cast<eCameraMode>(mode) : eCameraMode::FREE;
}

IPawnCamera& CMPawnCamera::PawnSeam() {
  static FieldCameraForPawns seam;
  return seam;
}

// The brain is added before CMPawnCamera because Awake looks it up on the same object. The brain
// and CMPawnCamera are added without a check for existing ones, so call this once per object.
CMPawnCamera* CMPawnCamera::Build(engine::GameObject& cameraObject) {
  namespace V = CameraRigValues;
  if (!cameraObject.GetComponent<engine::Camera>()) cameraObject.AddComponent<engine::Camera>();
  if (!cameraObject.GetComponent<engine::CameraPipelineData>()) cameraObject.AddComponent<engine::CameraPipelineData>();
  auto* brain = cameraObject.AddComponent<engine::CameraBrain>();
  brain->defaultBlend() = V::kDefaultBlend;
  // Fade steps first: a fade from or to the fixed camera is still one step.
  brain->customBlends() = {{"", "FADE_CAMERA", V::kFadeBlend},
                           {"FADE_CAMERA", "", V::kFadeBlend},
                           {"", FIX_CAMERA, V::kFixCameraBlend},
                           {FIX_CAMERA, "", V::kFixCameraBlend}};
  return cameraObject.AddComponent<CMPawnCamera>();
}

void CMPawnCamera::Awake() {
  WorldCamera::Awake();
  _cameraBrain = GetComponent<engine::CameraBrain>();
  // The brain stays off until Init has a rig, so it does not drive the camera without one.
  if (engine::CameraBrain* brain = _cameraBrain.Get()) brain->SetEnabled(false);
  _isCameraInitComplete = false;
}

engine::Routine CMPawnCamera::Start() {
  co_await WorldCamera::Start();
  // The handlers hold a Ref instead of a bare this and test it on every event, so a camera that is
  // gone is noticed before it is used.
  const engine::Ref<CMPawnCamera> self(this);
  rx::AddTo(EventManager::OnEventAsObservable<cInputDirectionEvent>(eEventType::INPUT_CAMERA_ROTATION)
                .Subscribe([self](const std::shared_ptr<cInputDirectionEvent>& e) {
                  CMPawnCamera* cam = self.Get();
                  if (!cam || !e || !cam->_rigController || cam->_cameraMode == eCameraMode::QUARTER) return;
                  // Turning by hand restarts the auto-turn delay, so the camera does not swing
                  // back behind the pawn straight away.
                  cam->_autoMovingProgress = 0.0f;
                  if (cam->RigOn())
                    cam->_rigController->UpdateRoation(e->_dir);
                  else
                    cam->ObserverRotate(e->_dir);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cInputCameraZoomEvent>(eEventType::INPUT_CAMERA_ZOOM)
                .Subscribe([self](const std::shared_ptr<cInputCameraZoomEvent>& e) {
                  CMPawnCamera* cam = self.Get();
                  if (!cam || !e || !cam->_rigController) return;
                  if (cam->RigOn())
                    cam->_rigController->UpdateFovValue(e->_distance);
                  else
                    cam->ObserverZoom(e->_distance);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cInputDirectionEvent>(eEventType::INPUT_CAMERA_MOVE)
                .Subscribe([self](const std::shared_ptr<cInputDirectionEvent>& e) {
                  CMPawnCamera* cam = self.Get();
                  // Panning belongs to the observer view alone; with the rig on, the camera's
                  // place follows from its target.
                  if (!cam || !e || !cam->_rigController || cam->RigOn()) return;
                  cam->ObserverMove(e->_dir);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cUserChangeCameraModeEvent>(eEventType::USER_CHANGE_CAMERA_MODE)
                .Subscribe([self](const std::shared_ptr<cUserChangeCameraModeEvent>& e) {
                  CMPawnCamera* cam = self.Get();
                  if (!cam || !e || !cam->_rigController) return;
                  // Kept here as well as in the rig, since the rotation handler, the collider
                  // option and UpdateGroupWeights read it.
                  cam->_cameraMode = e->_camMode;
                  cam->_rigController->UpdateMaxFov();
                  cam->_rigController->SetCameraMode(e->_camMode);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cBattleCameraShakeEvent>(eEventType::BATTLE_CAMERA_SHAKE)
                .Subscribe([self](const std::shared_ptr<cBattleCameraShakeEvent>& e) {
                  CMPawnCamera* cam = self.Get();
                  if (!cam || !e || !cam->_rigController) return;
                  // Read at each shake, so changing the option takes effect without subscribing
                  // again.
                  if (!HasOption(eOptionCategory::GAMESETTING, static_cast<int32_t>(eOptionGameSetting::CAMERA_SHAKE_ON)))
                    return;
                  cam->_rigController->UpdateImpulseValue(e->_shakeType);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::OPTION_CONTROL_ACQUIRE).Subscribe([self](const auto&) {
    CMPawnCamera* cam = self.Get();
    if (!cam || !cam->_rigController || cam->_cameraMode != eCameraMode::FREE) return;
    // The option says that the fix is off, hence the negation: with the option set, avoidance is
    // switched off.
    cam->_rigController->FreeModeCameraAvoidColiderOnOff(
        !HasOption(eOptionCategory::CONTROL_ACQUIRE, static_cast<int32_t>(eOptionControlAcquire::CAMERA_ROTATION_FIX_OFF)));
  }),
            this);
  rx::AddTo(UpdateManager::UpdateAsObservable(this).Subscribe([self](const rx::Unit&) {
    CMPawnCamera* cam = self.Get();
    if (!cam) return;
    const float dt = engine::Time::deltaTime();
    cam->UpdateGroupWeights(dt);
    cam->UpdateAutoTurn(dt);
  }),
            this);
  // Needs the camera and the configured distances but no rig, so it need not wait for Init.
  InitEnvCullDistance();
}

// May run again: an existing rig is kept and only set up anew. Call AttachTarget first, since
// Setup gets the stored pawns and the default angle needs a pawn to stand behind.
engine::Routine CMPawnCamera::Init(std::optional<cVirtualCamData> camData_) {
  _cameraMode = ReadCameraMode();
  if (!_rigController) {
    // The callback writes into this local, which lives in the coroutine's frame and so survives
    // the co_await.
    engine::Ref<CameraRigController> made;
    engine::Transform* parent = transform()->parent();
    co_await Arvelin::BaseAssetManager::CreateAssetAsync<CameraRigController>(
        CameraRigController::kAssetKey, [&made](CameraRigController* rig) { made = rig; }, parent, false, false);
    // Leaving here skips EnableBrain and the completion flag, so a failed first load leaves the
    // camera marked as not initialised. A later call tries the load again.
    if (!made) {
      MyDebug::LogError("CMPawnCamera::Init : the camera rig could not be made");
      co_return;
    }
    _rigController = made;
  }
  EnableBrain();
  std::vector<CharacterPawn*> team;
  team.reserve(_targetPawns.size());
  // A pawn that is gone goes in as null instead of being dropped, so positions still match
  // _targetPawns and the slot index.
  for (const auto& pawn : _targetPawns) team.push_back(pawn.Get());
  _rigController->Setup(Camera(), _targetPawn.Get(), team, camData_ ? &*camData_ : nullptr);
  _rigController->SetCameraMode(_cameraMode);
  // Sampled once per Init; UpdateAutoTurn does nothing while it is false.
  _worldMgr = CameraServices::ZoneWorld().HasWorldManager();
  // Comes after Setup because it places the view on the rig, and the default angle reads the
  // followed pawn's yaw.
  RefreshAngle();
  _isCameraInitComplete = true;
}

// Gives the node the rig should follow, or logs under the caller's name and returns null, upon
// which the callers leave the rig's target as it was.
engine::Transform* CMPawnCamera::FollowNodeOf(const PlayerPawn* pawn_, const char* what_) {
  engine::Transform* target = CameraTargetOf(pawn_);
  if (!target) MyDebug::LogError(std::string("!!! ") + what_ + " : _targetPawn.Model == null");
  return target;
}

// Replaces both the followed pawn and the team, in which only pawns with living data are kept.
// Before Init there is no rig to tell, but Init passes the stored pawns to Setup.
void CMPawnCamera::AttachTarget(PlayerPawn* pawn_, std::span<PlayerPawn* const> pawns_) {
  _targetPawn = pawn_;
  _targetPawns.clear();
  for (PlayerPawn* pawn : pawns_)
    if (pawn && HasLivingData(*pawn)) _targetPawns.emplace_back(pawn);
  if (!pawn_) return;
  // With no living member the rig keeps its present targets.
  if (CameraRigController* rig = _rigController.Get(); rig && !_targetPawns.empty()) {
    if (engine::Transform* target = FollowNodeOf(pawn_, "AttachTarget")) rig->ResetTarget(target);
    std::vector<CharacterPawn*> team;
    for (const auto& pawn : _targetPawns) team.push_back(pawn.Get());
    rig->ResetGroupTarget(std::span<CharacterPawn* const>(team));
  }
  RefreshTargetPawnId();
  // Team members start at 0 and are blended in by UpdateGroupWeights, which puts the followed pawn
  // at 1 on its next pass.
  _targetGroupWeights.assign(_targetPawns.size(), 0.0f);
}

// Switches the followed pawn within the present team; the team list and its weights stay as they
// are.
void CMPawnCamera::RefreshTarget(PlayerPawn* pawn_) {
  if (!pawn_) {
    MyDebug::LogError("!!! RefreshTarget : no pawn to follow");
    return;
  }
  _targetPawn = pawn_;
  if (CameraRigController* rig = _rigController.Get()) {
    if (engine::Transform* target = FollowNodeOf(pawn_, "RefreshTarget")) rig->ResetTarget(target);
  }
  RefreshTargetPawnId();
}

// Changes what the rig follows but not _targetPawn, so auto-turn and group weights still go by the
// pawn and ResetTarget can lead the camera back to it.
void CMPawnCamera::RefreshTarget(engine::Transform* transform_) {
  if (CameraRigController* rig = _rigController.Get()) rig->ResetTarget(transform_);
}

void CMPawnCamera::ResetTarget() {
  PlayerPawn* pawn = _targetPawn.Get();
  if (!pawn) {
    MyDebug::LogError("!!! ResetTarget : no pawn to follow");
    return;
  }
  if (CameraRigController* rig = _rigController.Get()) {
    if (engine::Transform* target = FollowNodeOf(pawn, "RefreshTarget")) rig->ResetTarget(target);
  }
  RefreshTargetPawnId();
}

void CMPawnCamera::RefreshTargetPawnId() {
  const PlayerPawn* target = _targetPawn.Get();
  if (!target) return;
  for (size_t i = 0; i < _targetPawns.size(); ++i) {
    const PlayerPawn* pawn = _targetPawns[i].Get();
    // Compared by pawn ID, so a different object carrying the same ID still finds its slot.
    if (pawn && pawn->GetPawnID() == target->GetPawnID()) {
      _targetPawnSlotIndex = static_cast<int32_t>(i);
      return;
    }
  }
}

void CMPawnCamera::ClearTarget() {
  // _targetPawn is kept, so a later ResetTarget can resume following it.
  if (CameraRigController* rig = _rigController.Get()) rig->ClearTarget();
}

bool CMPawnCamera::GetActiveRig() const {
  const CameraRigController* rig = _rigController.Get();
  return rig && !rig->gameObject()->activeSelf();
}

void CMPawnCamera::SetActiveRig(bool isActive_) {
  if (CameraRigController* rig = _rigController.Get()) rig->gameObject()->SetActive(isActive_);
}

// Also false when there is no rig at all. That is why the input handlers test _rigController
// first; otherwise the observer controls would act before Init.
bool CMPawnCamera::RigOn() const {
  const CameraRigController* rig = _rigController.Get();
  return rig && rig->gameObject()->activeSelf();
}

void CMPawnCamera::ForceCameraPosition(const engine::Vector3& pos_, const engine::Quaternion& rot_) {
  if (CameraRigController* rig = _rigController.Get()) rig->ForceCameraPosition(pos_, rot_);
}

// Restores the saved view where that is allowed and one exists; otherwise it falls through to the
// middle height behind the pawn.
void CMPawnCamera::RefreshAngle() {
  if (!IsInstanceNoSave()) {
    const sSavedView saved = ReadSavedView();
    if (!saved.IsNothingSaved()) {
      CameraRigController* rig = _rigController.Get();
      if (!rig) {
        MyDebug::LogError("CMPawnCamera::RefreshAngle : no rig to restore the saved view on");
        return;
      }
      // The rig takes the height first and the yaw second, so y goes before x.
      rig->RefreshAngle(saved.y, saved.x);
      rig->RefreshDisntace(saved.progress);
      return;
    }
  }
  RefreshAngle(eCameraAngle::BackMiddle);
}

// The angles run in threes, low, middle and high for each side: index / 3 picks the side and index
// % 3 the height. Index 11 gives side 3 and level 2, so for a pawn facing 30 degrees the yaw is 30
// + 90 = 120 and the height 1.0.
void CMPawnCamera::RefreshAngle(eCameraAngle angle_) {
  const PlayerPawn* pawn = _targetPawn.Get();
  CameraRigController* rig = _rigController.Get();
  if (!pawn || !rig) return;
  const int32_t index = static_cast<int32_t>(angle_);
  // Both tables are indexed from this number, so anything outside the twelve angles must stop
  // here.
  if (index < 0 || index > 11) return;
  static constexpr float kSideYaw[4] = {-180.0f, 0.0f, -90.0f, 90.0f};  // front, back, left, right
  static constexpr float kLevelHeight[3] = {0.0f, 0.5f, 1.0f};           // low, middle, high
  const float yaw = pawn->transform()->eulerAngles().y + kSideYaw[index / 3];
  rig->RefreshAngle(kLevelHeight[index % 3], yaw);
}

void CMPawnCamera::UpdateMaxFov() {
  if (CameraRigController* rig = _rigController.Get()) {
    rig->UpdateMaxFov();
  } else {
    MyDebug::LogError("CMPawnCamera::UpdateMaxFov : no rig");
  }
}

// Edits the first blend that leads to the fixed camera. In the list made by Build that is the one
// from any camera, and the new values stay until they are set again.
void CMPawnCamera::SetToFixCameraBlendData(engine::BlendStyle style_, float time_) {
  engine::CameraBrain* brain = _cameraBrain.Get();
  if (!brain) return;
  for (auto& entry : brain->customBlends()) {
    if (entry.to == FIX_CAMERA) {
      entry.blend = {style_, time_};
      return;
    }
  }
}

// The counterpart for leaving the fixed camera; the blend into it is not touched.
void CMPawnCamera::SetFromFixCameraBlendData(engine::BlendStyle style_, float time_) {
  engine::CameraBrain* brain = _cameraBrain.Get();
  if (!brain) return;
  for (auto& entry : brain->customBlends()) {
    if (entry.from == FIX_CAMERA) {
      entry.blend = {style_, time_};
      return;
    }
  }
}

void CMPawnCamera::SetFixCamera(engine::VirtualCamera* virtualCamera_) {
  if (CameraRigController* rig = _rigController.Get()) rig->SetFixCamera(virtualCamera_);
}

engine::VirtualCamera* CMPawnCamera::GetFixCamera() const {
  const CameraRigController* rig = _rigController.Get();
  return rig ? rig->GetFixCamera() : nullptr;
}

void CMPawnCamera::ShowFixCamera() {
  if (CameraRigController* rig = _rigController.Get()) rig->ShowFixCamera();
}

void CMPawnCamera::CancelFixCamera() {
  if (CameraRigController* rig = _rigController.Get()) rig->HideFixCamera();
}

void CMPawnCamera::FadeInOut(eUICanvasFadeType fadeType_, std::function<void()> completeCallback_,
                             bool isIncludeUI_) {
  if (CameraRigController* rig = _rigController.Get()) {
    rig->FadeInOut(fadeType_, std::move(completeCallback_), isIncludeUI_);
    // The callback has been moved into the rig's fade, so falling through to the base fade would
    // pass on an emptied one.
    return;
  }
  WorldCamera::FadeInOut(fadeType_, std::move(completeCallback_), isIncludeUI_);
}

void CMPawnCamera::EnableBrain() {
  if (engine::CameraBrain* brain = _cameraBrain.Get()) brain->SetEnabled(true);
}

void CMPawnCamera::InitEnvCullDistance() {
  engine::Camera* camera = Camera();
  if (!camera || _envLayerCullDistances.empty()) return;
  // Starts from the camera's current distances, so layers not named below keep theirs.
  engine::Camera::LayerDistances distances = camera->layerCullDistances();
  for (size_t i = 0; i < _envLayerCullDistances.size(); ++i) {
    // The position in the list is part of the layer name: entry 0 belongs to "Environment Cull
    // Distance Level 0". Reordering the list therefore moves distances to other layers.
    const std::string name = runtime::Format("Environment Cull Distance Level {0}", {static_cast<int32_t>(i)});
    const int layer = engine::LayerMask::NameToLayer(name);
    if (layer < 0) {
      MyDebug::LogError("CMPawnCamera::InitEnvCullDistance : no layer \"" + name + "\"; its distance is skipped");
      continue;
    }
    distances[static_cast<size_t>(layer)] = _envLayerCullDistances[i];
  }
  camera->SetLayerCullDistances(distances);
}

// Turns the camera by 0.2 degrees per unit of input. With a yaw of 5 and an x of -50 the sum is
// -5, which is stored as 355.
void CMPawnCamera::ObserverRotate(const engine::Vector2& dir_) {
  engine::Transform* t = transform();
  engine::Vector3 euler = t->localEulerAngles();
  // Read back in 0..360: a pitch of -10 reads 350 and is held to 80.
  euler.x = engine::Mathf::Clamp(euler.x - dir_.y * 0.2f, 0.0f, 80.0f);
  euler.y = euler.y + dir_.x * 0.2f;
  if (euler.y < 0.0f) euler.y += 360.0f;
  if (euler.y > 360.0f) euler.y -= 360.0f;
  t->SetLocalEulerAngles(euler);
}

void CMPawnCamera::ObserverZoom(float distance_) {
  engine::Transform* t = transform();
  const engine::Vector3 position = t->position();
  // A negative distance moves forward and is refused at height 30 or below; other values move back
  // and are refused at 70 or above. Written with negations, the test also refuses a height that is
  // NaN.
  if (distance_ < 0.0f ? !(position.y > 30.0f) : !(position.y < 70.0f)) return;
  engine::Vector3 next = position - t->forward() * distance_ * 2.0f;
  // Looking straight down from height 32, a distance of -3 moves 6 units to 26, which is raised to
  // 30. Just the height is held; the sideways part of a slanted move stays whole.
  next.y = engine::Mathf::Clamp(next.y, 30.0f, 70.0f);
  t->SetPosition(next);
}

void CMPawnCamera::ObserverMove(const engine::Vector2& dir_) {
  engine::Transform* t = transform();
  engine::Vector3 step = t->forward() * dir_.y + t->right() * dir_.x;
  // Dropping the height after the sum keeps the camera level, but it also shortens the forward
  // part as the view tilts: at a pitch of 60 degrees, a y of 2 moves 1 unit.
  step.y = 0.0f;
  t->SetPosition(t->position() + step);
}

// Fades team members in and out of the group framing. They gain weight while the followed pawn
// stands still and they are near it; they lose weight when it moves or they are missing or too far
// off.
void CMPawnCamera::UpdateGroupWeights(float dt_) {
  CameraRigController* rig = _rigController.Get();
  if (!rig || _cameraMode != eCameraMode::GROUP || _targetPawns.empty() || _targetGroupWeights.empty()) return;
  // The slot index is checked on every pass because the team list can be replaced by a shorter
  // one.
  if (_targetPawnSlotIndex < 0 || static_cast<size_t>(_targetPawnSlotIndex) >= _targetPawns.size()) return;
  const PlayerPawn* followed = _targetPawns[static_cast<size_t>(_targetPawnSlotIndex)].Get();
  if (!followed) return;
  const float step = dt_ * _weightValueControlSpeed;
  const bool moving = followed->IsMoveState();
  const engine::Vector3 at = followed->transform()->position();
  // Bounded by both sizes, since AttachTarget replaces the pawns but leaves the old weights when
  // its pawn is null.
  for (size_t i = 0; i < _targetGroupWeights.size() && i < _targetPawns.size(); ++i) {
    float& weight = _targetGroupWeights[i];
    if (static_cast<int32_t>(i) == _targetPawnSlotIndex) {
      // The followed pawn always counts fully and at once, without fading.
      weight = 1.0f;
      continue;
    }
    const PlayerPawn* member = _targetPawns[i].Get();
    const bool away = moving || !member || engine::Vector3::Distance(member->transform()->position(), at) > kGroupDistance;
    // Moves by one step and stops at the ends: with a step of 0.1, a weight of 0.95 rises to 1.0
    // and one of 0.05 falls to 0.
    weight = away ? std::max(weight - step, 0.0f) : std::min(weight + step, 1.0f);
  }
  rig->UpdateGroupWeight(_targetGroupWeights);
}

// Turns the view behind the pawn during automatic movement, once it has lasted for kAutoTurnDelay
// without a turn by hand.
void CMPawnCamera::UpdateAutoTurn(float dt_) {
  CameraRigController* rig = _rigController.Get();
  const PlayerPawn* pawn = _targetPawn.Get();
  if (!rig || !_worldMgr || !pawn) return;
  const auto type = CameraServices::ZoneWorld().IsAutoMoveTrigger();
  if (type == ICameraZoneWorld::AUTO_MOVE_TYPE::None || type == ICameraZoneWorld::AUTO_MOVE_TYPE::MonsterTargeting) {
    // The wait starts over, so the next automatic move gets the full delay again.
    _autoMovingProgress = 0.0f;
    return;
  }
  if (_autoMovingProgress < kAutoTurnDelay) {
    // Capping at the delay makes the test above fail on the next frame, which is when turning
    // begins.
    _autoMovingProgress = std::min(_autoMovingProgress + dt_, kAutoTurnDelay);
    return;
  }
  // The pawn's yaw is read anew each frame, so the camera keeps following as the path bends.
  rig->SmoothRotateAngle(pawn->transform()->eulerAngles().y);
}

}  // namespace VORN
