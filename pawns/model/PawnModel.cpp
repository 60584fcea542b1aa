/*
 * Drives the shared body of a pawn's visual model: named bones, blinking, animation parameters,
 * clip events, visibility, layers and level of detail. Awake resolves the template's paths and
 * creates the camera target, and Start allows the per-frame blink watch to begin. Clip events go
 * to CustomFunction or on to the owning pawn, while calls for visibility, layer and detail are
 * passed from the model to its equipment units. Bones, units and the pawn are held as references
 * that may be empty, so they are checked before each use.
 */
#include "pawns/model/PawnModel.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Time.h"
#include "framework/ExtensionsObjects.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "pawns/model/EquipUnits.h"
#include "rx/ObservableTriggers.h"
#include "runtime/Utf8.h"
#include "shell/UpdateManager.h"

namespace VORN {

PawnModel::PawnModel() = default;
PawnModel::~PawnModel() = default;

void PawnModel::Awake() {
  BaseModel::Awake();
  SetRenderers();
  // The points the template names by their paths below the model.
  const auto named = [this](const std::string& path, const char* what) -> engine::Transform* {
    // An empty path means the template names nothing and stays silent; a path that finds no bone
    // is logged.
    if (path.empty()) return nullptr;
    engine::Transform* found = Find(path);
    if (!found) MyDebug::LogError(std::string(what) + " of " + gameObject()->name() + ": no bone " + runtime::QuotedText(path));
    return found;
  };
  // Here and in the next three blocks, a reference that is already set wins over the template's
  // path.
  if (!_tmHead)
    if (engine::Transform* head = named(_headPath, "Head")) SetTmHead(head);
  if (!_tmHitTarget)
    if (engine::Transform* hit = named(_hitTargetPath, "Hit target")) _tmHitTarget = hit;
  if (!_LODRoot)
    if (engine::Transform* lod = named(_lodRootPath, "Recoloured meshes")) _LODRoot = lod;
  if (!_blinkSkinnedMeshRenderer)
    if (engine::Transform* face = named(_blinkMeshPath, "Blink mesh"))
      SetBlinkSkinnedMeshRenderer(face->gameObject()->GetComponent<engine::SkinnedMeshRenderer>());
  if (!_tmHitTarget) {
    // Without a named hit target, the two usual skeleton roots are tried in turn. If neither
    // exists, no camera target is made.
    engine::Transform* bone = Find("Root/Bip01");
    _tmHitTarget = bone ? bone : Find("Root/Bip001");
  }
  if (engine::Transform* hit = _tmHitTarget.Get()) {
    engine::GameObject* target = engine::GameObject::Create("TM_CameraTarget");
    engine::Transform* tm = target->transform();
    // The camera target hangs under the model's root and not under the bone. It takes the bone's
    // position once, here, and so does not sway with the animation.
    tm->SetParent(transform(), false);
    Arvelin::Extensions::ResetTM(tm);
    tm->SetPosition(hit->position());
    tm->SetLocalRotation(engine::Quaternion::identity());
    _tmCameraTarget = tm;
  }
  // The delay ends a tenth of a second before the clip does: a death clip of 2.0 seconds gives
  // 1.9.
  if (const engine::AnimationClip* die = GetClip("Die_01_01")) _deadFxDelayTime = die->length - 0.1f;
}

void PawnModel::OnEnable() {
  BaseModel::OnEnable();
  OnEnableBlink();
}

engine::Routine PawnModel::Start() {
  co_await BaseModel::Start();
  // Setters may run before Start, and this flag holds their WatchBlink calls back until now.
  _blinkWatchable = true;
  WatchBlink();
}

void PawnModel::SetBlinkSkinnedMeshRenderer(engine::SkinnedMeshRenderer* skinnedMesh) {
  _blinkSkinnedMeshRenderer = skinnedMesh;
  WatchBlink();
}

void PawnModel::SetBlinkCurves(Blink::Curves curves) {
  _blinkCurves = std::move(curves);
  WatchBlink();
}

// A crowd's faceless models would each pay a late-frame call for nothing.
void PawnModel::WatchBlink() {
  // Subscribes at most once, when the model has started and has both a face mesh and curves. These
  // can arrive in any order, so Start and both setters call this method.
  if (_blinkStream || !_blinkWatchable || !_blinkSkinnedMeshRenderer || _blinkCurves.empty()) return;
  // The handler holds a reference instead of the bare this pointer and checks it on each call, as
  // well as whether the model is enabled.
  engine::Ref<PawnModel> self(this);
  _blinkStream = rx::AddTo(UpdateManager::LateUpdateAsObservable(gameObject()).Subscribe([self](const rx::Unit&) {
                             PawnModel* m = self.Get();
                             if (m && m->isActiveAndEnabled()) m->UpdateBlink();
                           }),
                           gameObject());
}

void PawnModel::OnDisable() {
  // Pending weapon and back item loads end with the disable, and the cleared handles no longer
  // refer to the stopped routines.
  StopRoutine(_weaponLoad);
  StopRoutine(_backItemLoad);
  _weaponLoad = {};
  _backItemLoad = {};
  BaseModel::OnDisable();
  OnDisableBlink();
}

void PawnModel::OnEnableBlink() {
  if (!_blinkSkinnedMeshRenderer) return;
  // The clock returns to zero even without curves, so curves set later begin from their start.
  _playTime = 0.0f;
  if (_blinkCurves.empty()) return;
  StartRandomBlink();
}

void PawnModel::OnDisableBlink() {
  engine::SkinnedMeshRenderer* mesh = _blinkSkinnedMeshRenderer.Get();
  if (!mesh || !mesh->sharedMesh()) return;
  if (_blinkRoutine.IsRunning()) StopRoutine(_blinkRoutine);
  _blinkRoutine = {};
  // Puts the face back to weight 0, so a model disabled in the middle of a blink does not keep
  // half-closed eyes.
  SetBlinkWeight(0.0f);
}

void PawnModel::SetBlinkWeight(float weight) {
  Blink::SetBlendShapeWeightClamp(_blinkSkinnedMeshRenderer.Get(), _blinkBlendShapeIndex, weight);
}

void PawnModel::UpdateBlink() {
  engine::SkinnedMeshRenderer* mesh = _blinkSkinnedMeshRenderer.Get();
  if (!mesh || !mesh->sharedMesh()) return;
  float weight = 0.0f;
  // A false result leaves the mesh weight alone and the clock where it is.
  if (!BlinkFrameWeight(_blinkCurves, _playBlinkIndex, _playTime, _playMaxTime, weight)) return;
  SetBlinkWeight(weight);
  // The clock moves on after the weight is applied, so a pattern's time 0 is shown too. Unscaled
  // time keeps the blink at its normal speed while the game is slowed or paused.
  _playTime += engine::Time::unscaledDeltaTime();
}

void PawnModel::StartRandomBlink() {
  if (_blinkRoutine.IsRunning()) StopRoutine(_blinkRoutine);
  // The cycle receives pointers to this model's members, not copies. It picks up changed curves
  // and wait times, but it must not outlive the model; OnDestroy stops all routines.
  _blinkRoutine = StartRoutine(
      BlinkCycle({&_blinkCurves, &_patternChangeWaitTime, &_playBlinkIndex, &_playTime, &_playMaxTime}));
}

void PawnModel::OnDestroy() {
  _tmCameraTarget.Reset();
  _weaponUnits.clear();
  _backUnit.Reset();
  _oraFx.Reset();
  _tmWpnEffectPoints.clear();
  _renderers.clear();
  _materials.clear();
  StopAllRoutines();
  _hitFxRoutine = {};
  _backItemLoad = {};
  _weaponLoad = {};
  _deadFxRoutine = {};
  // Dropping the callback also releases whatever it has captured.
  _onDeadFinished = nullptr;
  _CustomLodObject.clear();
  BaseModel::OnDestroy();
}

void PawnModel::SetupPawnControl(CharacterPawn* pawn) { _pawn = pawn; }

CharacterPawn* PawnModel::Pawn() const { return _pawn.Get(); }

// Looks the parameter up by name and sets it by its declared type. An unknown name does nothing,
// and neither does a value of another type: an int32_t 1 sent to a Float parameter is ignored, not
// converted.
void PawnModel::PlayAnimation(std::string_view parameterName, AnimationValue value) {
  int32_t hash = 0;
  if (!TryGetAnimatorParameterNameHash(parameterName, hash)) return;
  const Parameter* p = GetAnimatorParameter(hash);
  if (!p) return;
  switch (p->type) {
    case ParameterType::Float:
      if (const float* v = std::get_if<float>(&value)) SetAnimatorParameterFloat(hash, *v);
      break;
    case ParameterType::Int:
      if (const int32_t* v = std::get_if<int32_t>(&value)) SetAnimatorParameterInt(hash, *v);
      break;
    case ParameterType::Bool:
      if (const bool* v = std::get_if<bool>(&value)) SetAnimatorParameterBool(hash, *v);
      break;
    case ParameterType::Trigger:
      // A trigger needs only its name, so the value is not looked at.
      SetAnimatorParameterTrigger(hash);
      break;
  }
}

engine::Vector3 PawnModel::GetBarPosition() {
  engine::Transform* head = TmHead();
  const engine::Vector3 at = head ? head->position() : transform()->position();
  // Measured upward from the head, or from the model's own position when there is no head.
  return at + engine::Vector3::up() * _barTargetYOffset;
}

// Moves the parent and not the model, so the model's own local position stays untouched. The
// parent's local x and z are set to 0 throughout the hop, and without a parent nothing happens.
void PawnModel::JumpModel(float height, float sec) {
  engine::Transform* parent = transform()->parent();
  if (!parent) return;
  engine::Ref<engine::Transform> hop(parent);
  rx::AddTo(UpdateManager::OnValueUpdate(parent->gameObject(), 0.0f, 2.0f, sec).Subscribe([hop, height](const float& x) {
    engine::Transform* tm = hop.Get();
    if (!tm) return;
    // x runs from 0 to 2 over sec seconds, rising below 1 and falling from there. At x = 1 the
    // second curve starts from height, where the first one ends, so the two halves meet.
    const float d = x < 1.0f ? EaseOutQuad(0.0f, height, x) : EaseInQuad(height, 0.0f, x - 1.0f);
    tm->SetLocalPosition(engine::Vector3(0.0f, d, 0.0f));
  }),
            parent->gameObject());
}

// Wraps a bare name in an event and sends it down the same path as clip events; its parameters
// keep their default values.
void PawnModel::OnAnimationEvent(std::string_view functionName) {
  engine::AnimationEvent e;
  e.functionName = std::string(functionName);
  OnAnimatorEvent(e);
}

void PawnModel::OnAnimatorEvent(const engine::AnimationEvent& e) {
  const std::string& f = e.functionName;
  // The model's own receiver: a display model without a pawn takes it too.
  if (f == "CustomFunction") {
    CustomFunction(e.stringParameter);
    return;
  }
  CharacterPawn* pawn = _pawn.Get();
  // The events below act on the pawn, so a model without one drops them. Names that match no
  // branch are ignored too.
  if (!pawn) return;
  if (f == "TargetHit") {
    pawn->TargetHit(e.intParameter);
  } else if (f == "ThrowProjectile") {
    pawn->ThrowProjectile(e.intParameter, 0);
  } else if (f == "Flash") {
    pawn->Flash();
  } else if (f == "Footstep") {
    pawn->PlayFootStep();
  } else if (f == "ForceRootMotion") {
    pawn->ForceRootMotion();
  } else if (f == "BackAttackMotion") {
    pawn->BackAttackMotion();
  } else if (f == "PlayTimingEventFx") {
    pawn->PlayTimingEventFx();
  } else if (f == "FixSkillUsePos") {
    pawn->FixSkillUsePos();
  } else if (f == "PlayFx") {
    pawn->PlayFx(e.stringParameter, nullptr, CharacterPawn::kFxTypeNone, engine::Vector3::zero());
  } else if (f == "ProjectileSelfCast") {
    pawn->ProjectileSelfCast();
  }
}

void PawnModel::ShowRenderer() {
  _isShowRenderer = true;
  // The dead and hit effect routines are stopped before their values are cleared, so neither can
  // write an old fade over the reset.
  StopRoutine(_deadFxRoutine);
  StopRoutine(_hitFxRoutine);
  _deadFxRoutine = {};
  _hitFxRoutine = {};
  _dissovleValue = 0.0f;
  _hitBlending = 0.0f;
  for (const auto& ref : _renderers) {
    if (engine::Renderer* r = ref.Get()) r->SetEnabled(true);
  }
  WriteFade(kDissovleValue, 0.0f);
  WriteFade(kHitBlending, 0.0f);
  for (const auto& ref : _weaponUnits) {
    if (WeaponEquipUnit* w = ref.Get()) {
      // Weapons get the same treatment as the body: shown again, with their dissolve back at 0.
      w->ShowRenderer();
      w->SetDissovle(0.0f);
    }
  }
  ActiveCustomLodObject();
  ShowBackCostume();
}

void PawnModel::HideRenderer() {
  _isShowRenderer = false;
  for (const auto& ref : _renderers) {
    if (engine::Renderer* r = ref.Get()) r->SetEnabled(false);
  }
  for (const auto& ref : _weaponUnits) {
    if (WeaponEquipUnit* w = ref.Get()) w->HideRenderer();
  }
  // _isShowRenderer is already false here, so this call switches the custom objects off;
  // ShowRenderer uses the same call to switch them on.
  ActiveCustomLodObject();
  // In a zone of this kind, a hidden pawn is also taken out of the zone's target data.
  if (DataManager* dm = DataManager::inst(); dm && dm->IsCurZoneGvg()) {
    CharacterPawn* pawn = _pawn.Get();
    if (!pawn) {
      MyDebug::Log("Model Pawn Is Null !!");
    } else if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld()) {
      zone->RemoveTargetData(pawn->PawnId());
    }
  }
  HideBackCostume();
}

void PawnModel::SetLayer(int layer) {
  _layer = layer;
  for (const auto& ref : _renderers) {
    engine::Renderer* r = ref.Get();
    // Renderers on the effects layer stay there; the rest move to the new layer.
    if (r && r->gameObject()->layer() != Consts::LAYER_INDEX_FX) r->gameObject()->SetLayer(layer);
  }
  for (const auto& ref : _weaponUnits) {
    if (WeaponEquipUnit* w = ref.Get()) w->SetLayer(layer);
  }
  if (BackEquipUnit* back = _backUnit.Get()) back->SetLayer(layer);
}

void PawnModel::UpdateStateLOD(int32_t lodLevel, bool ignoreDirty) {
  for (const auto& ref : _weaponUnits) {
    if (WeaponEquipUnit* w = ref.Get()) w->UpdataState(lodLevel, ignoreDirty);
  }
  if (BackEquipUnit* back = _backUnit.Get()) back->UpdataState(lodLevel, ignoreDirty);
}

void PawnModel::AddCustomLodObject(engine::GameObject* go) {
  if (go) _CustomLodObject.emplace_back(go);
}

bool PawnModel::HasCutomLodObject(const engine::GameObject* go) const {
  return go && std::any_of(_CustomLodObject.begin(), _CustomLodObject.end(),
                           [go](const engine::Ref<engine::GameObject>& r) { return r.Get() == go; });
}

void PawnModel::ActiveCustomLodObject() {
  // Without the flag, the custom objects do not follow the model's visibility.
  // ForceSetActiveCustomLodObject bypasses this test.
  if (_UseCustomLodObject) ForceSetActiveCustomLodObject(_isShowRenderer);
}

void PawnModel::ForceSetActiveCustomLodObject(bool isActive) {
  for (const auto& ref : _CustomLodObject) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(isActive);
  }
}

// Returns the living units in their stored order. Missing ones are left out, so an index in the
// result can differ from the one in _weaponUnits.
std::vector<WeaponEquipUnit*> PawnModel::Weapons() const {
  std::vector<WeaponEquipUnit*> out;
  for (const auto& ref : _weaponUnits) {
    if (WeaponEquipUnit* w = ref.Get()) out.push_back(w);
  }
  return out;
}

BackEquipUnit* PawnModel::CurBackCostume() const { return _backUnit.Get(); }

}  // namespace VORN
