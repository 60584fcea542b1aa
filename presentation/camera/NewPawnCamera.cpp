/*
 * Keeps the camera on a sphere around a point one unit above the followed pawn. Azimuth, elevation
 * and radius become the offset _cartesian, which FollowStep adds to the focus to place the camera.
 * Awake fills the poses and limits, and Start subscribes to the input events and the update
 * stream. Step then runs either the flight to a new mode's pose or the follow, with the obstacle
 * check last, so a radius changed there shows in the next frame's move.
 */
#include "presentation/camera/NewPawnCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "framework/MyDebug.h"
#include "pawns/kinds/PawnKinds.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/camera/CameraServices.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"

namespace VORN {

namespace {

constexpr float kToRadians = 0.017453292f;

engine::Vector3 UnitOrZero(const engine::Vector3& v) { return v.normalized(); }

}  // namespace

void NewPawnCamera::Awake() {
  WorldCamera::Awake();
  // The radian limits start at 0 and UpdateRotate clamps to them, so without this call the first
  // turn would flatten the orbit to elevation 0.
  SetElevationLimits(_minElevationDeg, _maxElevationDeg);
  // The directions are normalised before use. FREE's is about 1.193 long, so at distance 6.29 the
  // camera sits about 3.43 above the focus, an elevation of about 33 degrees.
  _defaultCameraData[eCameraMode::QUARTER] = {{0.02f, 0.65f, -1.0f}, 7.87f, 60.0f};
  _defaultCameraData[eCameraMode::GROUP] = {{0.02f, 0.65f, -1.0f}, 7.87f, 60.0f};
  _defaultCameraData[eCameraMode::FREE] = {{-0.04f, 0.65f, -1.0f}, 6.29f, 60.0f};
  const int character = engine::LayerMask::NameToLayer("Character");
  if (character < 0) MyDebug::LogError("NewPawnCamera : no layer \"Character\"; every layer blocks the camera");
  // Every bit except the character layer's, so colliders on that layer do not block the view; -1
  // has all bits set.
  _characterLayerMask = character < 0 ? -1 : ~static_cast<int32_t>(1u << character);
}

void NewPawnCamera::SetElevationLimits(float minDeg_, float maxDeg_) {
  _minElevationDeg = minDeg_;
  _maxElevationDeg = maxDeg_;
  _minElevationRad = minDeg_ * kToRadians;
  _maxElevationRad = maxDeg_ * kToRadians;
}

const NewPawnCamera::sCameraData* NewPawnCamera::DefaultsOf(eCameraMode mode_) const {
  const auto it = _defaultCameraData.find(mode_);
  return it == _defaultCameraData.end() ? nullptr : &it->second;
}

engine::Routine NewPawnCamera::Start() {
  co_await WorldCamera::Start();
  const int fps = engine::Engine::targetFrameRate();
  if (fps > 0) {
    _fixedDeltaTime = 1.0f / static_cast<float>(fps);
  } else {
    MyDebug::LogError("NewPawnCamera : no target frame rate; stepping at 1/60 s");
    _fixedDeltaTime = 1.0f / 60.0f;
  }
  _cameraMode = CMPawnCamera::ReadCameraMode();
  const engine::Ref<NewPawnCamera> self(this);
  rx::AddTo(EventManager::OnEventAsObservable<cUserChangeCameraModeEvent>(eEventType::USER_CHANGE_CAMERA_MODE)
                .Subscribe([self](const std::shared_ptr<cUserChangeCameraModeEvent>& e) {
                  NewPawnCamera* cam = self.Get();
                  if (!cam || !e) return;
                  const sCameraData* data = cam->DefaultsOf(e->_camMode);
                  if (!data) {
                    MyDebug::LogError("NewPawnCamera : no pose for that camera mode; the mode stays");
                    return;
                  }
                  cam->_cameraMode = e->_camMode;
                  // The flight aims with _radius, so a radius shortened by an obstacle has to
                  // return to the mode's full distance first.
                  cam->_radius = data->_distance;
                  cam->_isChangeCameraMode = true;
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cInputDirectionEvent>(eEventType::INPUT_CAMERA_ROTATION)
                .Subscribe([self](const std::shared_ptr<cInputDirectionEvent>& e) {
                  NewPawnCamera* cam = self.Get();
                  // A turn made during a flight does not last: ModeFlight ignores the angles and
                  // works them out anew on arrival.
                  if (cam && e && cam->_cameraMode != eCameraMode::QUARTER) cam->UpdateRotate(e->_dir);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cInputCameraZoomEvent>(eEventType::INPUT_CAMERA_ZOOM)
                .Subscribe([self](const std::shared_ptr<cInputCameraZoomEvent>& e) {
                  NewPawnCamera* cam = self.Get();
                  if (!cam || !e || cam->_cameraMode != eCameraMode::FREE) return;
                  // Zooms by field of view and leaves the radius alone: 55 plus 10 stops at the
                  // default limit of 60. FollowStep never writes this value, so the zoom holds
                  // until the next flight or Init.
                  if (engine::Camera* camera = cam->Camera())
                    camera->SetFieldOfView(
                        engine::Mathf::Clamp(camera->fieldOfView() + e->_distance, cam->_minZoomFov, cam->_maxZoomFov));
                }),
            this);
  rx::AddTo(UpdateManager::UpdateAsObservable(this).Subscribe([self](const rx::Unit&) {
    if (NewPawnCamera* cam = self.Get()) cam->Step();
  }),
            this);
  InitEnvCullDistance();
}

engine::Vector3 NewPawnCamera::Focus() const {
  const PlayerPawn* pawn = _targetPawn.Get();
  return pawn ? pawn->transform()->position() + engine::Vector3::up() : engine::Vector3::zero();
}

// Jumps to the mode's pose and cancels a flight in progress. A target must be attached first;
// without one only the flight flag is cleared.
void NewPawnCamera::Init(engine::AnyArgs /*args_*/) {
  _isChangeCameraMode = false;
  if (!_targetPawn) return;
  const sCameraData* data = DefaultsOf(_cameraMode);
  if (!data) return;
  _radius = data->_distance;
  const engine::Vector3 direction = UnitOrZero(data->_direction);
  if (engine::Camera* camera = Camera()) camera->SetFieldOfView(data->_fov);
  const engine::Vector3 focus = Focus();
  _groupModeTargetPos = focus;
  engine::Transform* t = transform();
  t->SetPosition(focus + direction * _radius);
  const engine::Vector3 look = focus - t->position();
  if (look.sqrMagnitude() > engine::Vector3::kEqualitySqr) t->SetRotation(engine::Quaternion::LookRotation(look));
  // Reads the angles back from the new place, so the next FollowStep keeps it instead of returning
  // to the old offset.
  CalculationCartesian(focus);
}

void NewPawnCamera::AttachTarget(PlayerPawn* pawn_, std::vector<PlayerPawn*> pawns_) {
  _targetPawn = pawn_;
  _targetPawns.clear();
  for (PlayerPawn* pawn : pawns_) _targetPawns.emplace_back(pawn);
}

void NewPawnCamera::RefreshTarget(PlayerPawn* pawn_) { _targetPawn = pawn_; }

void NewPawnCamera::CalculationCartesian(const engine::Vector3& focus_) {
  // The negated test also turns away NaN; the division below needs a radius above 0.
  if (!(_radius > 0.0f)) {
    MyDebug::LogError("NewPawnCamera : the orbit radius is not above 0; the angles stay");
    CalculationCartesian();
    return;
  }
  const engine::Vector3 p = transform()->position();
  _azimuth = std::atan2(p.z - focus_.z, p.x - focus_.x);
  // Held to asin's domain: a camera above or below the sphere reads as the pole.
  _elevation = std::asin(engine::Mathf::Clamp((p.y - focus_.y) / _radius, -1.0f, 1.0f));
  CalculationCartesian();
}

void NewPawnCamera::CalculationCartesian() {
  const float r = _radius;
  const float e = _elevation;
  const float a = _azimuth;
  _cartesian = {r * std::cos(e) * std::cos(a), r * std::sin(e), r * std::cos(e) * std::sin(a)};
}

void NewPawnCamera::UpdateRotate(const engine::Vector2& direction_) {
  // The input acts as an angular speed in radians per second: 6 at a step of 1/60 s turns 0.1
  // radian, about 5.7 degrees. The azimuth may run past a full turn, as it is used only through
  // sine and cosine.
  _azimuth -= direction_.x * _fixedDeltaTime;
  _elevation = engine::Mathf::Clamp(_elevation - direction_.y * _fixedDeltaTime, _minElevationRad, _maxElevationRad);
  CalculationCartesian();
}

void NewPawnCamera::UpdateFingerZoom(const sTouch& touch0_, const sTouch& touch1_) {
  engine::Camera* camera = Camera();
  if (!camera) return;
  // Taking off this frame's movement gives where the fingers were. Spread from 100 to 110 apart, c
  // is -10 and the view narrows from 60 to 50; pinching widens it.
  const engine::Vector2 before0 = touch0_.position - touch0_.deltaPosition;
  const engine::Vector2 before1 = touch1_.position - touch1_.deltaPosition;
  const float previous = (before0 - before1).magnitude();
  const float current = (touch0_.position - touch1_.position).magnitude();
  const float c = previous - current;
  const float fov = camera->fieldOfView();
  if ((c < 0.0f && fov > _minZoomFov) || (c > 0.0f && fov < _maxZoomFov))
    camera->SetFieldOfView(engine::Mathf::Clamp(fov + c, _minZoomFov, _maxZoomFov));
}

void NewPawnCamera::InitEnvCullDistance() {
  engine::Camera* camera = Camera();
  if (!camera || _envLayerCullDistances.empty()) return;
  // Starts from the camera's present distances, so layers without an entry keep theirs. Entry i
  // goes to the layer named with level i.
  engine::Camera::LayerDistances distances = camera->layerCullDistances();
  for (size_t i = 0; i < _envLayerCullDistances.size(); ++i) {
    const std::string name = runtime::Format("Environment Cull Distance Level {0}", {static_cast<int32_t>(i)});
    const int layer = engine::LayerMask::NameToLayer(name);
    if (layer < 0) {
      MyDebug::LogError("NewPawnCamera::InitEnvCullDistance : no layer \"" + name + "\"; its distance is skipped");
      continue;
    }
    distances[static_cast<size_t>(layer)] = _envLayerCullDistances[i];
  }
  camera->SetLayerCullDistances(distances);
}

void NewPawnCamera::Step() {
  if (!_targetPawn) return;
  const sCameraData* data = DefaultsOf(_cameraMode);
  if (!data) return;
  if (_isChangeCameraMode) {
    ModeFlight(*data);
  } else {
    FollowStep();
  }
  const int frame = engine::Time::frameCount();
  if (frame - _lastObstacleFrame >= 2) {
    _lastObstacleFrame = frame;
    ObstacleStep(*data);
  }
}

void NewPawnCamera::ModeFlight(const sCameraData& data_) {
  const engine::Vector3 direction = UnitOrZero(data_._direction);
  if (engine::Camera* camera = Camera()) camera->SetFieldOfView(data_._fov);
  const engine::Vector3 focus = Focus();
  const engine::Vector3 goal = focus + direction * _radius;
  engine::Transform* t = transform();
  if (engine::Vector3::Distance(t->position(), goal) < 0.1f) {
    // Without this the follow would go back to the angles held before the flight.
    CalculationCartesian(focus);
    _isChangeCameraMode = false;
    return;
  }
  t->SetPosition(engine::Vector3::MoveTowards(t->position(), goal, _fixedDeltaTime * 30.0f));
  const engine::Vector3 look = focus - t->position();
  if (look.sqrMagnitude() > engine::Vector3::kEqualitySqr) t->SetRotation(engine::Quaternion::LookRotation(look));
}

void NewPawnCamera::FollowStep() {
  const engine::Vector3 focus = Focus();
  if (_cameraMode == eCameraMode::GROUP) {
    engine::Vector3 goal = focus;
    float factor = 0.25f;
    if (!_targetPawn->IsMoveState()) {
      for (const auto& ref : _targetPawns) {
        const PlayerPawn* member = ref.Get();
        if (!member || member->IsDead()) continue;
        // Each living member pulls the goal halfway to itself, so later ones weigh more: from x 0,
        // members at 8 and then 0 give 4 and then 2.
        goal = goal + (member->transform()->position() - goal) * 0.5f;
      }
      factor = engine::Mathf::Clamp01(_fixedDeltaTime * 2.0f);
    }
    _groupModeTargetPos = engine::Vector3::Lerp(_groupModeTargetPos, goal, factor);
  } else {
    _groupModeTargetPos = focus;
  }
  engine::Transform* t = transform();
  t->SetPosition(_groupModeTargetPos + _cartesian);
  const engine::Vector3 look = _groupModeTargetPos - t->position();
  if (look.sqrMagnitude() > engine::Vector3::kEqualitySqr) t->SetRotation(engine::Quaternion::LookRotation(look));
}

void NewPawnCamera::ObstacleStep(const sCameraData& data_) {
  const engine::Vector3 focus = Focus();
  const engine::Vector3 direction = UnitOrZero(transform()->position() - focus);
  engine::RaycastHit hit;
  // The ray runs the mode's full distance, not the current radius. With the shortened radius it
  // could stop short of the wall once the camera is in front, and the orbit would swing out and in
  // again.
  const bool blocked = direction.sqrMagnitude() > 0.0f &&
                       engine::Physics::Raycast(focus, direction, hit, data_._distance, _characterLayerMask);
  if (blocked) {
    // Moves a quarter of the way to 80% of the hit distance: a wall at 5 with radius 6.29 aims at
    // 4 and gives about 5.72 on the first check.
    _radius = _radius + (engine::Vector3::Distance(focus, hit.point) * 0.8f - _radius) * 0.25f;
    _radius = std::max(_radius, _minRadius);
  } else {
    if (_radius == data_._distance) return;
    _radius = _radius + (data_._distance - _radius) * 0.25f;
    // Easing by quarters only creeps towards the distance, so the last 0.1 is snapped; the
    // equality test above then ends the work.
    if (std::fabs(data_._distance - _radius) < 0.1f) _radius = data_._distance;
  }
  // Changes only the length of the offset. The overload with a focus would divide the old height
  // by the new radius and tilt the orbit.
  CalculationCartesian();
}

}  // namespace VORN
