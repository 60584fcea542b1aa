/*
 * Builds the tree of virtual cameras in code, binds them to pawns and picks the shown one by
 * priority: 0 at rest, 1 for the current mode, 2 for the fix camera, 10 for a fade. The free and
 * quarter views each own a main and a sub camera, so a new target goes to the idle one and the
 * pair then swaps. Mode, main/sub choice and zoom progress are the shared state that nearly every
 * method reads. Setup binds targets without touching priorities, and SetCameraMode then decides
 * what is shown. Rotation and zoom input also writes the saved view, except in certain instance
 * areas.
 */
#include "presentation/camera/CameraRigController.h"

#include <cmath>
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Mathf.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/model/PawnModel.h"
#include "pawns/core/PawnTypes.h"
#include "presentation/camera/CameraRigValues.h"
#include "presentation/camera/CameraServices.h"
#include "shell/ConfigManager.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

using engine::OrbitCamera;
using engine::VirtualCamera;

// Makes a named child object under the rig root and hands back the component added to it, so each
// camera has a transform of its own.
template <class T>
T* RigChild(engine::GameObject& root, const char* name) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->SetParent(root.transform(), false);
  return go->AddComponent<T>();
}

// A null target is a valid argument and unbinds the camera; ClearTarget and InitCameraPriority
// rely on that.
void FollowAndLook(VirtualCamera* camera, engine::Transform* target) {
  if (!camera) return;
  camera->SetFollow(target);
  camera->SetLookAt(target);
}

void Prioritise(VirtualCamera* camera, int priority) {
  if (camera) camera->SetPriority(priority);
}

// The system value as a float, the asset value when the record is missing
// or does not read as a float (that one is logged by the table).
float RigSystemValue(const char* key, float assetValue) {
  // A missing table or record gives back the asset value. The finite check matters because the
  // result becomes an orbit radius in ApplyOrbitZoom, where a NaN would spread to every ring.
  const cSystemValueTable* table = TableManager::systemValueTable();
  if (!table) return assetValue;
  const float value = table->TryGetSingle(key, assetValue);
  if (!std::isfinite(value)) {
    engine::Log::Warning(std::string("CameraRigController: ") + key + " is not a finite number; the asset value stays");
    return assetValue;
  }
  return value;
}

}  // namespace

// Null when the pawn or its model is missing, so callers need their own answer: Setup falls back
// to the pawn's transform, ResetGroupTarget to a member of weight 0.
engine::Transform* CameraTargetOf(const CharacterPawn* pawn_) {
  const PawnModel* model = pawn_ ? pawn_->Model() : nullptr;
  return model ? model->TmCameraTarget() : nullptr;
}

// Fills a fresh rig with its cameras and default numbers. The distance limits set here are only
// defaults, as StartOnce may replace them with system values.
void CameraRigController::BuildAsset(engine::GameObject& root) {
  namespace V = CameraRigValues;
  auto* rig = root.AddComponent<CameraRigController>();
  rig->_impulseSource = root.AddComponent<engine::ImpulseSource>();
  // Both free cameras and the group camera come from this one recipe, so a swap within the free
  // pair does not change speed, avoidance or clip distance. The vertical axis starts at 0.5, the
  // value InitCameraPriority also resets to.
  auto orbit = [&root](const char* name) {
    auto* cam = RigChild<OrbitCamera>(root, name);
    cam->xAxis().maxSpeed = V::kXAxisSpeed;
    cam->yAxis().maxSpeed = V::kYAxisSpeed;
    cam->yAxis().value = 0.5f;
    auto& avoid = cam->obstacleAvoidance();
    avoid.enabled = true;
    // Only objects on the Default layer count as obstacles; anything on another layer does not
    // push the camera.
    avoid.collideAgainst = engine::LayerMask::GetMask({"Default"});
    avoid.damping = V::kDamping;
    avoid.dampingWhenOccluded = V::kDampingWhenOccluded;
    cam->lens().farClipPlane = V::kFarClip;
    return cam;
  };
  rig->_freeModeCamera = orbit("FREE_CAMERA");
  rig->_freeModeSubCamera = orbit("FREE_SUB_CAMERA");
  rig->_groupModeCamera = orbit("GROUP_CAMERA");
  auto* group = RigChild<engine::TargetGroup>(root, "GROUP_TARGETS");
  rig->_groupModeTargets = group;
  // The group camera is bound to the group's transform once, here. Later changes of team edit the
  // group's members and leave this binding alone, which is why ClearTarget skips this camera.
  FollowAndLook(rig->_groupModeCamera.Get(), group->transform());
  auto quater = [&root](const char* name) {
    auto* cam = RigChild<VirtualCamera>(root, name);
    // The body has to be added here, since StartOnce checks for it on both quarter cameras and
    // zooming moves neither without it. The offset itself is a starting value that InitDistance
    // and RefreshDistance overwrite.
    cam->AddFollowOffsetBody(engine::Vector3(0.0f, 10.0f, -15.0f));
    cam->AddAim();
    cam->lens().farClipPlane = V::kFarClip;
    return cam;
  };
  rig->_quaterModeCamera = quater("QUATER_CAMERA");
  rig->_quaterModeSubCamera = quater("QUATER_SUB_CAMERA");
  rig->_npcViewModeCamera = RigChild<VirtualCamera>(root, "NPC_VIEW_CAMERA");
  rig->_npcViewModeSubCamera = RigChild<VirtualCamera>(root, "NPC_VIEW_SUB_CAMERA");
  rig->_questViewModeCamera = RigChild<VirtualCamera>(root, "QUEST_VIEW_CAMERA");
  rig->_fixCamera = RigChild<VirtualCamera>(root, "FIX_CAMERA");
  rig->_fadeCamera = RigChild<VirtualCamera>(root, "FADE_CAMERA");
  rig->_minDistance = V::kMinDistance;
  rig->_maxDistance = V::kMaxDistance;
  rig->_freeMaxFov = V::kFreeMaxFov;
  rig->_freeMinFov = V::kFreeMinFov;
  rig->_quaterMaxFov = V::kQuaterMaxFov;
  rig->_quaterMinFov = V::kQuaterMinFov;
  rig->_impulseValueBasicAttack = V::kImpulseBasicAttack;
  rig->_impulseValueBasicAttackCri = V::kImpulseBasicAttackCri;
  rig->_impulseValueSkillAttack = V::kImpulseSkillAttack;
  rig->_impulseValueSkillAttackCri = V::kImpulseSkillAttackCri;
  rig->_smoothValue = V::kSmoothValue;
  rig->_brainFadeTime = V::kBrainFadeTime;
}

// Ties the asset key to BuildAsset, so it has to run before anything asks the catalogue for the
// rig by that key.
void CameraRigController::RegisterAsset() {
  engine::AssetCatalogue::RegisterTemplate(kAssetKey, &CameraRigController::BuildAsset);
}

engine::Routine CameraRigController::Start() {
  StartOnce();
  return {};
}

void CameraRigController::StartOnce() {
  if (_started) return;
  _started = true;
  // The handlers hold a Ref and test it on each event instead of capturing a bare this, so an
  // event arriving after the rig is gone does nothing.
  const engine::Ref<CameraRigController> self(this);
  rx::AddTo(EventManager::OnEventAsObservable<cNpcViewModeCameraEvent>(eEventType::NPC_VIEW_MODE_CAMERA)
                .Subscribe([self](const std::shared_ptr<cNpcViewModeCameraEvent>& e) {
                  if (CameraRigController* rig = self.Get(); rig && e) rig->SetNpcViewMode(e->_viewTarget.Get(), e->_table);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::COMMON_CAMERA_INIT).Subscribe([self](const auto&) {
    if (CameraRigController* rig = self.Get()) rig->CancelNpcViewMode();
  }),
            this);
  // The current value is passed as the fallback, so a missing record leaves what BuildAsset set.
  _minDistance = RigSystemValue("PAWN_CAM_MIN_DISTANCE", _minDistance);
  _maxDistance = RigSystemValue("PAWN_CAM_MAX_DISTANCE", _maxDistance);
  // Decided once for both cameras: if either lacks its offset body, ApplyQuaterOffset moves
  // neither, and the pair cannot end up at different offsets.
  _quaterBodiesFound = _quaterModeCamera && _quaterModeCamera->followOffsetBody() && _quaterModeSubCamera &&
                       _quaterModeSubCamera->followOffsetBody();
  auto* temp = engine::GameObject::Create("CAMERA_TEMP_TARGET");
  temp->transform()->SetParent(transform(), false);
  _tempTarget = temp->transform();
  for (auto& slot : _GroupTempTargets) {
    auto* go = engine::GameObject::Create();
    go->transform()->SetParent(transform(), false);
    slot = go->transform();
  }
}

void CameraRigController::LateUpdate() {
  FrameTempTargetsWhenGroupIsEmpty();
  // The fade camera lays its overlay over whatever is shown.
  VirtualCamera* fade = _fadeCamera.Get();
  const engine::Camera* camera = _camera.Get();
  const auto* brain = camera ? camera->gameObject()->GetComponent<engine::CameraBrain>() : nullptr;
  if (!fade || !brain) return;
  // While a fade is up the fade camera can itself be the active one. Skipping that case keeps its
  // last source; otherwise it would take its pose from itself.
  if (VirtualCamera* live = brain->ActiveVirtualCamera(); live && live != fade) fade->SetPoseSource(live);
}

// Puts the group's transform at the average of the occupied slots' stored positions, so the group
// camera still has a place to look at. Two pawns at x = 0 and x = 6 put it at x = 3.
void CameraRigController::FrameTempTargetsWhenGroupIsEmpty() {
  engine::TargetGroup* group = _groupModeTargets.Get();
  if (!group || group->HasWeightedMember()) return;
  // Nobody to frame: the spare transforms at the occupied slots' stored
  // positions stand in.
  const DataManager* dm = DataManager::inst();
  if (!dm) return;
  const auto& slots = dm->UserPawnDatas();
  engine::Vector3 sum;
  int count = 0;
  for (size_t i = 0; i < _GroupTempTargets.size(); ++i) {
    engine::Transform* spare = _GroupTempTargets[i].Get();
    // A slot with CharUid 0 counts as empty and must not pull the average. The same index reads
    // both containers, so the user data needs at least as many slots as there are spare
    // transforms.
    if (!spare || !slots[i] || slots[i]->CharUid() == 0) continue;
    spare->SetPosition(slots[i]->Position());
    sum += spare->position();
    ++count;
  }
  // With no occupied slot the group stays where it was, which also avoids dividing by zero.
  if (count > 0) group->transform()->SetPosition(sum / static_cast<float>(count));
}

// The orbit camera that takes rotation input. InitCameraPriority clears it and SetCameraMode sets
// it again just for GROUP and FREE, so it is null after a switch to QUARTER or DEFAULT.
OrbitCamera* CameraRigController::CurFreeLockCamera() const { return _curFreeLockCamera.Get(); }

// Binds the cameras to a pawn and a team. It raises no priority, so what is shown does not change
// until SetCameraMode or ResetTarget runs.
void CameraRigController::Setup(engine::Camera* camera_, CharacterPawn* followTarget_,
                                std::span<CharacterPawn* const> groupTargets_, const cVirtualCamData* camData_) {
  StartOnce();
  _camera = camera_;
  DataManager* dm = DataManager::inst();
  engine::Transform* follow = nullptr;
  if (!followTarget_) {
    follow = _tempTarget.Get();
    if (dm && follow) {
      for (const auto& data : dm->UserPawnDatas())
        if (data) follow->SetPosition(data->Position());
    }
  } else {
    follow = CameraTargetOf(followTarget_);
    if (!follow) follow = followTarget_->transform();
    // Reaches just the cameras of the current mode; in DEFAULT it moves nothing.
    ForceCameraPosition(followTarget_->transform()->position(), followTarget_->transform()->rotation());
  }
  _curFreeModeCameraType = eCameraType::MAIN_CAMERA;
  FollowAndLook(_freeModeCamera.Get(), follow);
  FollowAndLook(_freeModeSubCamera.Get(), follow);
  // Without camera data the clip distances stay as they are. The quarter, fix and fade cameras are
  // not covered by the data and keep theirs in either case.
  if (camData_) {
    auto far = [](VirtualCamera* cam, float distance) {
      if (cam) cam->lens().farClipPlane = distance;
    };
    far(_freeModeCamera.Get(), camData_->freeCamFarDistance);
    far(_freeModeSubCamera.Get(), camData_->freeSubCamFarDistance);
    far(_groupModeCamera.Get(), camData_->groupCamFarDistance);
    far(_npcViewModeCamera.Get(), camData_->npcViewCamFarDistance);
    far(_npcViewModeSubCamera.Get(), camData_->npcViewSubCamFarDistance);
    far(_questViewModeCamera.Get(), camData_->questViewCamFarDistance);
  }
  // An empty team leaves the existing group members in place; it does not clear them.
  if (!groupTargets_.empty()) {
    // With the whole team dead, the group is made of the spare transforms at the stored positions
    // instead of the pawns' own camera targets.
    if (dm && dm->IsUserPawnAllDead()) {
      const auto& slots = dm->UserPawnDatas();
      std::array<engine::Transform*, 3> spare{};
      for (size_t i = 0; i < spare.size(); ++i) {
        spare[i] = _GroupTempTargets[i].Get();
        if (spare[i] && slots[i] && slots[i]->CharUid() != 0) spare[i]->SetPosition(slots[i]->Position());
      }
      ResetGroupTarget(std::span<engine::Transform* const>(spare));
    } else {
      ResetGroupTarget(groupTargets_);
    }
  }
  _curQuaterModeCameraType = eCameraType::MAIN_CAMERA;
  FollowAndLook(_quaterModeCamera.Get(), follow);
}

// Moves both cameras of the current pair, so that a later swap starts from the same place
// whichever one was live.
void CameraRigController::ForceCameraPosition(const engine::Vector3& pos_, const engine::Quaternion& rot_) {
  auto force = [&](VirtualCamera* cam) {
    if (cam) cam->ForceCameraPosition(pos_, rot_);
  };
  switch (_curCameraMode) {
    case eCameraMode::QUARTER:
      force(_quaterModeCamera.Get());
      force(_quaterModeSubCamera.Get());
      break;
    case eCameraMode::GROUP: force(_groupModeCamera.Get()); break;
    case eCameraMode::FREE:
      force(_freeModeCamera.Get());
      force(_freeModeSubCamera.Get());
      break;
    case eCameraMode::DEFAULT: break;
  }
}

// A null transform still takes an entry, with weight 0, because UpdateGroupWeight addresses
// members by index. For {A, null, C} the weights are 1, 0, 1, and the third weight sent later
// still reaches C.
void CameraRigController::ResetGroupTarget(std::span<engine::Transform* const> transforms_) {
  engine::TargetGroup* group = _groupModeTargets.Get();
  if (!group) return;
  auto& targets = group->targets();
  targets.clear();
  for (engine::Transform* t : transforms_) targets.push_back({t, t ? 1.0f : 0.0f, 1.0f});
}

// Same rule for pawns: one without a camera target keeps its place in the order at weight 0.
void CameraRigController::ResetGroupTarget(std::span<CharacterPawn* const> pawns_) {
  engine::TargetGroup* group = _groupModeTargets.Get();
  if (!group) return;
  auto& targets = group->targets();
  targets.clear();
  for (CharacterPawn* pawn : pawns_) {
    engine::Transform* target = CameraTargetOf(pawn);
    targets.push_back({target, target ? 1.0f : 0.0f, 1.0f});
  }
}

// Moves the view to a new target. In QUARTER and FREE the pair swaps, so the brain can blend from
// the old target to the new one; in GROUP nothing swaps, as the framing comes from the group's
// members.
void CameraRigController::ResetTarget(engine::Transform* target_) {
  // The idle camera of the pair takes the target, fills the live one's
  // empty targets and becomes live.
  auto swapIn = [target_](VirtualCamera* idle, VirtualCamera* live) {
    FollowAndLook(idle, target_);
    // The live camera keeps a target it already has, since it is the starting end of the blend;
    // only an empty slot is filled.
    if (live && !live->follow()) live->SetFollow(target_);
    if (live && !live->lookAt()) live->SetLookAt(target_);
  };
  switch (_curCameraMode) {
    case eCameraMode::QUARTER: {
      const bool subLive = _curQuaterModeCameraType == eCameraType::SUB_CAMERA;
      // Has to run before ChangeCamera, which flips the type that the idle and live lookups depend
      // on. Afterwards the two names would mean the opposite cameras.
      swapIn(IdleQuaterCamera(), LiveQuaterCamera());
      ChangeCamera(subLive ? eCameraType::MAIN_CAMERA : eCameraType::SUB_CAMERA, eCameraMode::QUARTER);
      // The other mode's cameras take the target directly, without a swap, so a later mode change
      // finds them already bound.
      FollowAndLook(_freeModeCamera.Get(), target_);
      FollowAndLook(_freeModeSubCamera.Get(), target_);
      break;
    }
    case eCameraMode::GROUP:
      FollowAndLook(_freeModeCamera.Get(), target_);
      FollowAndLook(_freeModeSubCamera.Get(), target_);
      FollowAndLook(_quaterModeCamera.Get(), target_);
      break;
    case eCameraMode::FREE: {
      const bool subLive = _curFreeModeCameraType == eCameraType::SUB_CAMERA;
      swapIn(IdleFreeCamera(), LiveFreeCamera());
      ChangeCamera(subLive ? eCameraType::MAIN_CAMERA : eCameraType::SUB_CAMERA, eCameraMode::FREE);
      FollowAndLook(_quaterModeCamera.Get(), target_);
      FollowAndLook(_quaterModeSubCamera.Get(), target_);
      break;
    }
    case eCameraMode::DEFAULT: break;
  }
}

// Makes one camera of a pair live. For GROUP and DEFAULT it records the mode and changes no
// priority.
void CameraRigController::ChangeCamera(eCameraType type_, eCameraMode mode_) {
  _curCameraMode = mode_;
  if (mode_ == eCameraMode::QUARTER) {
    _curQuaterModeCameraType = type_;
    Prioritise(LiveQuaterCamera(), 1);
    Prioritise(IdleQuaterCamera(), 0);
  } else if (mode_ == eCameraMode::FREE) {
    _curFreeModeCameraType = type_;
    // The type was just set, so the live lookup already gives the new camera and the idle one
    // gives the camera shown until now.
    OrbitCamera* chosen = LiveFreeCamera();
    OrbitCamera* other = IdleFreeCamera();
    if (chosen && other) {
      // Angle and orbits are carried over before the priorities change; otherwise the view would
      // jump to whatever angle the idle camera last had.
      chosen->xAxis().value = other->xAxis().value;
      chosen->yAxis().value = other->yAxis().value;
      chosen->SetOrbits(other->orbits());
    }
    Prioritise(other, 0);
    Prioritise(chosen, 1);
    _curFreeLockCamera = chosen;
  }
}

// Group members are emptied but not removed, so their number, order and radius hold for weights
// sent by index. With no weight left, LateUpdate places the group from the stored slot positions.
void CameraRigController::ClearTarget() {
  // The casts give the list a single element type, as the free cameras are OrbitCamera pointers
  // and the quarter ones are not.
  for (VirtualCamera* cam : {static_cast<VirtualCamera*>(_freeModeCamera.Get()),
                             static_cast<VirtualCamera*>(_freeModeSubCamera.Get()), _quaterModeCamera.Get(),
                             _quaterModeSubCamera.Get()})
    FollowAndLook(cam, nullptr);
  if (engine::TargetGroup* group = _groupModeTargets.Get()) {
    for (auto& member : group->targets()) member = {nullptr, 0.0f, member.radius};
  }
}

// The mode is stored before InitCameraPriority because that call branches on the new mode. It
// drops every mode camera to 0, and the switch then raises one to 1.
void CameraRigController::SetCameraMode(eCameraMode mode_) {
  _curCameraMode = mode_;
  InitCameraPriority();
  switch (mode_) {
    case eCameraMode::QUARTER:
      _curQuaterModeCameraType = eCameraType::MAIN_CAMERA;
      if (_curFreeModeCameraType == eCameraType::SUB_CAMERA && _quaterModeCamera && _quaterModeSubCamera) {
        _quaterModeCamera->SetFollow(_quaterModeSubCamera->follow());
        _quaterModeCamera->SetLookAt(_quaterModeSubCamera->lookAt());
      }
      Prioritise(_quaterModeCamera.Get(), 1);
      break;
    case eCameraMode::GROUP:
      Prioritise(_groupModeCamera.Get(), 1);
      _curFreeLockCamera = _groupModeCamera;
      break;
    case eCameraMode::FREE:
      // FREE restarts on the main camera, so if the sub camera was live its target and orbits are
      // copied over first. The test must come before the type is reset below.
      if (_curFreeModeCameraType == eCameraType::SUB_CAMERA && _freeModeCamera && _freeModeSubCamera) {
        _freeModeCamera->SetFollow(_freeModeSubCamera->follow());
        _freeModeCamera->SetLookAt(_freeModeSubCamera->lookAt());
        _freeModeCamera->SetOrbits(_freeModeSubCamera->orbits());
      }
      _curFreeModeCameraType = eCameraType::MAIN_CAMERA;
      Prioritise(_freeModeCamera.Get(), 1);
      _curFreeLockCamera = _freeModeCamera;
      break;
    case eCameraMode::DEFAULT: Prioritise(_fixCamera.Get(), 1); break;
  }
}

// Brings the rig back to a neutral state: no mode camera raised, NPC and quest views ended, zoom
// at its default and the team visible. It raises nothing itself, so a caller has to pick a camera
// afterwards.
void CameraRigController::InitCameraPriority() {
  // Cancels calls tied to the rig's own object. A fade's completion is tied to the fade camera's
  // object and so survives a mode change.
  UpdateManager::CancelDelayCall(gameObject());
  // Any NPC view in flight ends here: its extra NPCs go back.
  ++_npcViewGeneration;
  ClearNpcPawns();
  // The NPC the view took is given back to the field as it was before.
  if (CharacterPawn* target = _npcTarget.Get()) {
    target->SetLODType(0);
    target->ShowRenderer();
  }
  _npcTarget = nullptr;
  _viewCamTable = nullptr;
  _curFreeLockCamera = nullptr;
  // The current mode is already the new one here: entering QUARTER resets the group camera,
  // entering GROUP resets the free pair. Entering FREE leaves the angles untouched.
  if (_curCameraMode == eCameraMode::QUARTER) {
    if (OrbitCamera* group = _groupModeCamera.Get()) {
      group->xAxis().value = 0.0f;
      group->yAxis().value = 0.5f;
      group->lens().fieldOfView = 60.0f;
    }
  } else if (_curCameraMode == eCameraMode::GROUP) {
    for (OrbitCamera* cam : {_freeModeCamera.Get(), _freeModeSubCamera.Get()}) {
      if (!cam) continue;
      cam->yAxis().value = 0.5f;
      cam->xAxis().value = 0.0f;
    }
  }
  Prioritise(_freeModeCamera.Get(), 0);
  Prioritise(_freeModeSubCamera.Get(), 0);
  // Any mode change therefore drops the current zoom. A saved zoom has to be put back afterwards
  // through RefreshDisntace.
  _curDistanceProgress = 0.7f;
  InitDistance();
  Prioritise(_groupModeCamera.Get(), 0);
  Prioritise(_quaterModeCamera.Get(), 0);
  Prioritise(_quaterModeSubCamera.Get(), 0);
  FollowAndLook(_npcViewModeCamera.Get(), nullptr);
  Prioritise(_npcViewModeCamera.Get(), 0);
  if (VirtualCamera* quest = _questViewModeCamera.Get()) {
    // A bound follow target is the sign that the quest view was on. It must be tested before the
    // target is cleared below, or the pawns would keep the quest view's idle and layer state.
    if (quest->follow()) {
      ICameraZoneWorld& zone = CameraServices::ZoneWorld();
      zone.SetUserPawnsIdle();
      zone.SetLayerTeamPlayerPawns(Consts::LAYER_INDEX_CHARACTER);
    }
    FollowAndLook(quest, nullptr);
    quest->SetPriority(0);
  }
  ICameraZoneWorld& zone = CameraServices::ZoneWorld();
  zone.SetUserPawnsLODType(0);
  zone.SetUserPawnsShow();
  if (VirtualCamera* fix = _fixCamera.Get()) {
    fix->SetPriority(0);
    // The look-at target shows whether there is a hard look-at to remove, so this comes before the
    // targets are cleared.
    if (fix->lookAt()) fix->RemoveHardLookAt();
    FollowAndLook(fix, nullptr);
  }
}

// Copies pose, lens and targets from another camera but does not show the result; ShowFixCamera
// does that. Since InitCameraPriority clears the targets, a mode change in between would undo the
// binding.
void CameraRigController::SetFixCamera(engine::VirtualCamera* virtualCamera_) {
  VirtualCamera* fix = _fixCamera.Get();
  if (!fix || !virtualCamera_) return;
  const engine::Transform* source = virtualCamera_->transform();
  fix->ForceCameraPosition(source->position(), source->rotation());
  fix->SetLens(virtualCamera_->lens());
  fix->SetFollow(virtualCamera_->follow());
  fix->SetLookAt(virtualCamera_->lookAt());
}

engine::VirtualCamera* CameraRigController::GetFixCamera() const { return _fixCamera.Get(); }

// Priority 2 outranks the mode camera's 1 without lowering it, so the mode's own camera stays
// ready underneath.
void CameraRigController::ShowFixCamera() { Prioritise(_fixCamera.Get(), 2); }

// Returns to the camera of the current mode, with the zoom back at 0.7. In DEFAULT that camera is
// the fix camera itself, now without targets.
void CameraRigController::HideFixCamera() {
  InitCameraPriority();
  SetCameraMode(_curCameraMode);
}

// Height goes to the vertical axis, where 0.5 is the middle, and rotation in degrees to the
// horizontal one. In QUARTER and DEFAULT there is no angle to set and the call does nothing.
void CameraRigController::RefreshAngle(float height_, float rot_) {
  OrbitCamera* cam = AngleTarget();
  if (!cam) return;
  cam->yAxis().value = height_;
  cam->xAxis().value = rot_;
}

// The progress is not clamped here, so callers must pass 0..1; a value outside would carry the
// radius and field of view past their limits.
void CameraRigController::RefreshDisntace(float progress_) {
  _curDistanceProgress = progress_;
  RefreshDistance();
}

// Applies the progress to both cameras of the current pair, so a swap causes no zoom jump. With a
// field of view from 40 to 60, progress 0.7 gives 54. GROUP and DEFAULT ignore it.
void CameraRigController::RefreshDistance() {
  const float p = _curDistanceProgress;
  if (_curCameraMode == eCameraMode::QUARTER) {
    const engine::Vector3 offset = engine::Vector3::Lerp(MIN_DISTANCE_POS, MAX_DISTANCE_POS, p);
    const float fov = _quaterMinFov + (_quaterMaxFov - _quaterMinFov) * p;
    for (VirtualCamera* cam : {_quaterModeCamera.Get(), _quaterModeSubCamera.Get()}) {
      ApplyQuaterOffset(cam, offset);
      if (cam) cam->lens().fieldOfView = fov;
    }
  } else if (_curCameraMode == eCameraMode::FREE) {
    ApplyOrbitZoom(_freeModeCamera.Get());
    ApplyOrbitZoom(_freeModeSubCamera.Get());
  }
}

// Unlike RefreshDistance this covers the free and the quarter pair whatever the mode. The quarter
// offset goes to its far end, while the field of view follows the progress.
void CameraRigController::InitDistance() {
  ApplyOrbitZoom(_freeModeCamera.Get());
  ApplyOrbitZoom(_freeModeSubCamera.Get());
  const float p = _curDistanceProgress;
  const float fov = _quaterMinFov + (_quaterMaxFov - _quaterMinFov) * p;
  for (VirtualCamera* cam : {_quaterModeCamera.Get(), _quaterModeSubCamera.Get()}) {
    ApplyQuaterOffset(cam, MAX_DISTANCE_POS);
    if (cam) cam->lens().fieldOfView = fov;
  }
}

// Closes a fixed fraction of the gap per call. With fraction 0.01, a value of 0 and a heading of
// 350, the heading becomes -10 and the value moves to -0.1.
void CameraRigController::SmoothRotateAngle(float rot_) {
  OrbitCamera* cam = AngleTarget();
  if (!cam) return;
  // Deliberately the long way across ±180: the heading is only brought into
  // -180..180 from above.
  const float heading = rot_ >= 180.0f ? rot_ - 360.0f : rot_;
  // Held to 0..1 so that a step can neither overshoot the heading nor move away from it.
  const float fraction = engine::Mathf::Clamp01(_smoothValue);
  float& value = cam->xAxis().value;
  value = value + (heading - value) * fraction;
}

// Feeds the axes' input rather than their angle. The values stored below are the angles as they
// stand now, which the input just set has not changed.
void CameraRigController::UpdateRoation(const engine::Vector2& dir_) {
  OrbitCamera* cam = _curFreeLockCamera.Get();
  if (!cam) return;
  cam->xAxis().inputValue = dir_.x * _mobileCorrectionValue;
  cam->yAxis().inputValue = dir_.y * _mobileCorrectionValue;
  if (IsSavingSuppressed()) return;
  ConfigManager::SetFloat(eConfigCategoryType::USER, eConfigKeyType::CAMERA_SAVE_DIR_X, cam->xAxis().value);
  ConfigManager::SetFloat(eConfigCategoryType::USER, eConfigKeyType::CAMERA_SAVE_DIR_Y, cam->yAxis().value);
}

// Input is scaled to hundredths: with a correction value of 1, an input of 10 takes the progress
// from 0.7 to 0.8. The clamp stops it at either end.
void CameraRigController::UpdateFovValue(float distanceAddValue_) {
  _curDistanceProgress =
      engine::Mathf::Clamp01(_curDistanceProgress + _mobileCorrectionValue * 0.01f * distanceAddValue_);
  RefreshDistance();
  if (IsSavingSuppressed()) return;
  ConfigManager::SetFloat(eConfigCategoryType::USER, eConfigKeyType::CAMERA_SAVE_DIR_DISTANCE_PROGRESS,
                          _curDistanceProgress);
}

// Goes to progress 0.7, not 1, and leaves the saved progress as it was.
void CameraRigController::UpdateMaxFov() {
  _curDistanceProgress = 0.7f;
  RefreshDistance();
}

// Weights match members by position and stop at the shorter of the two lists; members beyond that
// keep their weight.
void CameraRigController::UpdateGroupWeight(std::span<const float> weights_) {
  engine::TargetGroup* group = _groupModeTargets.Get();
  if (!group) return;
  auto& targets = group->targets();
  for (size_t i = 0; i < weights_.size() && i < targets.size(); ++i) targets[i].weight = weights_[i];
}

void CameraRigController::UpdateImpulseValue(eFloatingType shakeType_) {
  float strength = 0.0f;
  switch (shakeType_) {
    case eFloatingType::COMMON: strength = _impulseValueBasicAttack; break;
    case eFloatingType::COMMON_CRITICAL: strength = _impulseValueBasicAttackCri; break;
    case eFloatingType::SKILL: strength = _impulseValueSkillAttack; break;
    case eFloatingType::SKILL_CRITICAL: strength = _impulseValueSkillAttackCri; break;
    // Other floating types cause no shake at all, rather than one of strength 0.
    default: return;
  }
  if (engine::ImpulseSource* source = _impulseSource.Get()) source->GenerateImpulse(strength);
}

void CameraRigController::FadeInOut(eUICanvasFadeType fadeType_, std::function<void()> completeCallback_,
                                    bool isIncludeUI_) {
  VirtualCamera* fade = _fadeCamera.Get();
  if (!fade || (fadeType_ != eUICanvasFadeType::IN && fadeType_ != eUICanvasFadeType::OUT)) {
    engine::Log::Warning("CameraRigController::FadeInOut: no fade camera or an invalid fade type " +
                         std::to_string(static_cast<int32_t>(fadeType_)) + "; done at once");
    // The callback still runs when no fade is possible, so a caller waiting for it to continue is
    // not left hanging.
    if (completeCallback_) completeCallback_();
    return;
  }
  // Drops the pending completion of an earlier fade, so starting a second one within the fade time
  // means the first callback does not run.
  UpdateManager::CancelDelayCall(fade->gameObject());
  const bool out = fadeType_ == eUICanvasFadeType::OUT;
  // OUT lifts the fade camera above the mode cameras and the fix camera; IN drops it so the camera
  // below shows again.
  fade->SetPriority(out ? 10 : 0);
  if (isIncludeUI_) CameraServices::Windows().FadeCanvas(fadeType_, _brainFadeTime);
  UpdateManager::OnDelayCall(fade->gameObject(), _brainFadeTime, [cb = std::move(completeCallback_)] {
    if (cb) cb();
  });
}

// Sets just the fraction SmoothRotateAngle uses: 0.01 closes one percent of the gap per call, 0
// leaves the angle where it is. It replaces the value BuildAsset set.
void CameraRigController::FreeModeCameraAvoidColiderOnOff(bool isOn_) { _smoothValue = isOn_ ? 0.01f : 0.0f; }

OrbitCamera* CameraRigController::freeModeCamera() const { return _freeModeCamera.Get(); }
OrbitCamera* CameraRigController::freeModeSubCamera() const { return _freeModeSubCamera.Get(); }
OrbitCamera* CameraRigController::groupModeCamera() const { return _groupModeCamera.Get(); }
engine::TargetGroup* CameraRigController::groupModeTargets() const { return _groupModeTargets.Get(); }
VirtualCamera* CameraRigController::quaterModeCamera() const { return _quaterModeCamera.Get(); }
VirtualCamera* CameraRigController::quaterModeSubCamera() const { return _quaterModeSubCamera.Get(); }
VirtualCamera* CameraRigController::npcViewModeCamera() const { return _npcViewModeCamera.Get(); }
VirtualCamera* CameraRigController::npcViewModeSubCamera() const { return _npcViewModeSubCamera.Get(); }
VirtualCamera* CameraRigController::questViewModeCamera() const { return _questViewModeCamera.Get(); }
VirtualCamera* CameraRigController::fadeCamera() const { return _fadeCamera.Get(); }
engine::ImpulseSource* CameraRigController::impulseSource() const { return _impulseSource.Get(); }
engine::Transform* CameraRigController::tempTarget() const { return _tempTarget.Get(); }
// The entries are null until StartOnce has made the spare transforms.
std::array<engine::Transform*, 3> CameraRigController::groupTempTargets() const {
  return {_GroupTempTargets[0].Get(), _GroupTempTargets[1].Get(), _GroupTempTargets[2].Get()};
}

// Live and idle are worked out from the type on each call, so their answers trade places as soon
// as the type is changed.
OrbitCamera* CameraRigController::LiveFreeCamera() const {
  return _curFreeModeCameraType == eCameraType::SUB_CAMERA ? _freeModeSubCamera.Get() : _freeModeCamera.Get();
}
OrbitCamera* CameraRigController::IdleFreeCamera() const {
  return _curFreeModeCameraType == eCameraType::SUB_CAMERA ? _freeModeCamera.Get() : _freeModeSubCamera.Get();
}
VirtualCamera* CameraRigController::LiveQuaterCamera() const {
  return _curQuaterModeCameraType == eCameraType::SUB_CAMERA ? _quaterModeSubCamera.Get() : _quaterModeCamera.Get();
}
VirtualCamera* CameraRigController::IdleQuaterCamera() const {
  return _curQuaterModeCameraType == eCameraType::SUB_CAMERA ? _quaterModeCamera.Get() : _quaterModeSubCamera.Get();
}

// In FREE this is the live camera of the pair; ChangeCamera copies its angle to the other one at a
// swap. Null means the mode has no angle to turn, and callers return early.
OrbitCamera* CameraRigController::AngleTarget() const {
  if (_curCameraMode == eCameraMode::GROUP) return _groupModeCamera.Get();
  if (_curCameraMode == eCameraMode::FREE) return LiveFreeCamera();
  return nullptr;
}

void CameraRigController::ApplyOrbitZoom(OrbitCamera* camera_) const {
  if (!camera_) return;
  const float p = _curDistanceProgress;
  const float radius = _minDistance + (_maxDistance - _minDistance) * p;
  auto& rings = *camera_->orbits();
  rings[0] = {TOP_MIN_HEIGHT + (TOP_MAX_HEIGHT - TOP_MIN_HEIGHT) * p, radius};
  rings[1] = {MIDDLE_MIN_HEIGHT + (MIDDLE_MAX_HEIGHT - MIDDLE_MIN_HEIGHT) * p, radius};
  rings[2] = {BOTTOM_MIN_HEIGHT + (BOTTOM_MAX_HEIGHT - BOTTOM_MIN_HEIGHT) * p, radius};
  camera_->lens().fieldOfView = _freeMinFov + (_freeMaxFov - _freeMinFov) * p;
}

void CameraRigController::ApplyQuaterOffset(VirtualCamera* camera_, const engine::Vector3& offset_) const {
  if (!camera_ || !_quaterBodiesFound) return;
  if (auto* body = camera_->followOffsetBody()) body->followOffset = offset_;
}

// In these instance areas rotation and zoom still take effect but are not stored, so the view
// saved elsewhere is kept. Without a DataManager the area is unknown and saving goes on.
bool CameraRigController::IsSavingSuppressed() const {
  const DataManager* dm = DataManager::inst();
  if (!dm) return false;
  const eNetAreaType area = dm->curMapAreaType();
  return area == eNetAreaType::INSTANCE_PVP || area == eNetAreaType::INSTANCE_PVE || area == eNetAreaType::INSTANCE_GVG;
}

}  // namespace VORN
