// A character pawn's model, level of detail, marks and anchors.
#include <algorithm>

#include "engine/GameObject.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/LookAtIK.h"
#include "pawns/model/PawnModel.h"
#include "runtime/Format.h"
#include "shell/CustomLOD.h"

namespace VORN {

// Binds a pawn to its model and keeps the visible mesh in step with a level of detail. SetLOD
// loads the model and its CustomLOD, then UpdateStateLOD turns a requested level into _curLODIndex
// and UpdateLOD rents the mesh for it. The rented set comes back through SetMeshData, which
// installs it and shows the renderer. _sLoadedMeshAsset holds back further level changes while a
// rent is pending, and an _lODType of -1 pins the pawn to level 0. The rest places marks, anchors,
// layers and head tracking, mostly tolerating an absent model.
PawnModel* CharacterPawn::Model() const { return _model.Get(); }

engine::Animator* CharacterPawn::Animator() const {
  PawnModel* m = _model.Get();
  return m ? m->animator() : nullptr;
}

engine::Transform* CharacterPawn::HitTarget() const {
  PawnModel* m = _model.Get();
  return m ? m->TmHitTarget() : nullptr;
}

CustomLOD* CharacterPawn::CustomLod() const { return _customLOD.Get(); }

void CharacterPawn::InitModel() {
  if (_modelParent.IsNullReference()) _modelParent = Find("MODEL");
  engine::Transform* parent = _modelParent.Get();
  PawnModel* model = parent ? parent->gameObject()->GetComponentInChildren<PawnModel>(true) : nullptr;
  // Stored even when null, so a failed lookup also drops a previously bound model.
  _model = model;
  if (!model) return;
  model->SetupAnimator();
  model->ShowRenderer();
  model->SetupPawnControl(this);
  model->SetWeaponDefaultKey(_tableIndex);
  SetModelScale();
  SetupBarTarget();
}

// Loads the model under the key assetName + "_L1_Skin"; "Hero" gives "Hero_L1_Skin". The finish
// callback also runs when no model came, so it must not assume that Model() is set.
void CharacterPawn::SetLOD(const std::string& assetName, std::function<void(CharacterPawn*)> setLodFinishCallback,
                           int32_t lODType, bool isUndergroundCreate) {
  _lODType = lODType;
  _setLodFinishCallback = std::move(setLodFinishCallback);
  _pawnModelAssetName = assetName;
  gameObject()->SetName(assetName);
  _modelParent = Find("MODEL");
  // Lifts the hold a pending mesh rent may have left, since UpdateStateLOD would otherwise return
  // early for the new model.
  _sLoadedMeshAsset = true;
  const std::string key = assetName + "_L1_Skin";
  // The load can outlive the pawn, so the callback keeps a Ref and resolves it on arrival instead
  // of using a raw this.
  engine::Ref<CharacterPawn> self(this);
  auto arrived = [self, key, lODType](PawnModel* model) {
    CharacterPawn* pawn = self.Get();
    if (!pawn) {
      MyDebug::LogError("!!! CharacterPawn is Destroyed : this == null");
      return;
    }
    if (model) {
      pawn->_model = model;
      if (lODType == -1) pawn->ShowRenderer();
      model->gameObject()->SetName(key);
      pawn->_customLOD = model->gameObject()->GetComponentInChildren<CustomLOD>(true);
    }
    pawn->ShowShadowMark();
    // No level is applied to the new model yet; -1 makes the next UpdateStateLOD with a level of 0
    // or more count as a change and request a mesh.
    pawn->_curLODIndex = -1;
    // Runs from a copy, so a callback that calls SetLOD again can replace the member without
    // destroying the function being executed.
    auto done = pawn->_setLodFinishCallback;
    if (done) done(pawn);
  };
  // An inactive pawn starts no load: it finishes at once with a null model, keeping the current
  // _model and _customLOD.
  if (!isActiveAndEnabled()) {
    arrived(nullptr);
    return;
  }
  StartRoutine(Arvelin::BaseAssetManager::CreateAssetAsync<PawnModel>(key, std::move(arrived), _modelParent.Get(),
                                                                       false, isUndergroundCreate));
}

void CharacterPawn::SetupModel(PawnModel* model) { _model = model; }

void CharacterPawn::InitModelParent() {
  PawnModel* model = _model.Get();
  if (!model) return;
  model->gameObject()->SetActive(true);
  engine::Transform* tm = model->transform();
  tm->SetParent(_modelParent.Get(), true);
  // Position and rotation are relative to the parent, so they are reset only after SetParent; this
  // puts the model at the parent's origin.
  tm->SetLocalPosition(engine::Vector3::zero());
  tm->SetLocalRotation(engine::Quaternion::identity());
}

void CharacterPawn::SetLODType(int32_t lODType) {
  _lODType = lODType;
  if (lODType == -1) ShowRenderer();
}

// The model itself gets the raw level (0 when pinned), while the mesh level is never finer than
// _lODType: level 0 with type 1 gives 1, level 2 with type 1 gives 2. An unchanged level is
// skipped unless ignoreDirty is set.
void CharacterPawn::UpdateStateLOD(int32_t lodLevel, bool ignoreDirty) {
  if (PawnModel* model = _model.Get()) model->UpdateStateLOD(_lODType == -1 ? 0 : lodLevel, ignoreDirty);
  if (!_customLOD || !_sLoadedMeshAsset) return;
  const int32_t index = _lODType == -1 ? 0 : std::max(lodLevel, _lODType);
  if (index != _curLODIndex) {
    _curLODIndex = index;
  } else if (!ignoreDirty) {
    return;
  }
  UpdateLOD();
}

void CharacterPawn::OnEnableLOD() {
  // Set first, because UpdateStateLOD would return before asking for the mesh again if an earlier
  // rent were still pending.
  _sLoadedMeshAsset = true;
  UpdateStateLOD(_curLODIndex, true);
}

void CharacterPawn::UpdateLOD() {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  CustomLOD* lod = _customLOD.Get();
  if (!zone || !lod) return;
  const int32_t index = _curLODIndex;
  // Levels above 2 have no mesh to rent; the null set makes SetMeshData hide the pawn.
  if (index > 2) {
    SetMeshData(index, nullptr);
    return;
  }
  const int32_t count = lod->Count();
  if (index >= 0 && index < count) {
    // Cleared before the rent, so the flag still ends up true if the callback runs inside the
    // RentMesh call.
    _sLoadedMeshAsset = false;
    // The ticket carries the request's token and level: the arrival goes in
    // under the level it asked for, and one overtaken by a newer request is
    // dropped. The callback holds the pawn only, so asking allocates nothing.
    const uint32_t request = ++_meshRequest;
    // Request 3 at level 1 packs to 0x0000000300000001; the callback reads 3 from the high half
    // and 1 from the low half.
    const uint64_t ticket = (static_cast<uint64_t>(request) << 32) | static_cast<uint32_t>(index);
    engine::Ref<CharacterPawn> self(this);
    zone->RentMesh(lod->MeshPath[static_cast<size_t>(index)], ticket,
                   [self](uint64_t arrived, CustomLODRendererList* meshSet) {
                     CharacterPawn* pawn = self.Get();
                     if (!pawn || static_cast<uint32_t>(arrived >> 32) != pawn->_meshRequest) return;
                     pawn->_sLoadedMeshAsset = true;
                     pawn->SetMeshData(static_cast<int32_t>(static_cast<uint32_t>(arrived)), meshSet);
                   });
    return;
  }
  MyDebug::LogError(runtime::Format("_curLODIndex >= _customLOD.MeshPath.Count : {0} >= {1}",
                                    {static_cast<int64_t>(index), static_cast<int64_t>(count)}));
}

// A null set means hide, except for a pinned pawn, whose visibility is left alone here. During a
// cutscene hide the mesh is still installed, but the renderer is not shown.
void CharacterPawn::SetMeshData(int32_t index, CustomLODRendererList* meshSet) {
  if (IsDestroyed()) {
    MyDebug::LogError("CharacterPawn : null or destroy the object.");
    return;
  }
  if (meshSet) {
    if (CustomLOD* lod = _customLOD.Get()) lod->SetMesh(index, meshSet->Meshes());
    if (_lODType != -1 && !_isCutsceneHidden) ShowRenderer();
  } else if (_lODType != -1) {
    HideRenderer();
  }
}

// The shadow mark follows the renderer, and is switched on even if there is no model.
void CharacterPawn::ShowRenderer() {
  if (PawnModel* m = _model.Get()) m->ShowRenderer();
  ShowShadowMark();
}

void CharacterPawn::HideRenderer() {
  if (PawnModel* m = _model.Get()) m->HideRenderer();
  HideShadowMark();
}

void CharacterPawn::ShowShadowMark() {
  if (engine::GameObject* go = _goShadowMark.Get()) go->SetActive(true);
}
void CharacterPawn::HideShadowMark() {
  if (engine::GameObject* go = _goShadowMark.Get()) go->SetActive(false);
}
void CharacterPawn::ShowControlMark() {
  if (engine::GameObject* go = _goControlMark.Get()) go->SetActive(true);
}
void CharacterPawn::HideControlMark() {
  if (engine::GameObject* go = _goControlMark.Get()) go->SetActive(false);
}

void CharacterPawn::SetupBarTarget() {
  if (_barTarget) return;
  RefreshBarTargetPosition();
}

// Creates the anchor under "ETC" on first use, then only moves it. Without a model it keeps its
// present position.
void CharacterPawn::RefreshBarTargetPosition() {
  if (!_barTarget) {
    engine::GameObject* go = engine::GameObject::Create("PAWN_BarTarget");
    go->transform()->SetParent(Find("ETC"), false);
    _barTarget = go->transform();
  }
  if (PawnModel* m = _model.Get()) _barTarget->SetPosition(m->GetBarPosition());
}

void CharacterPawn::SetupModelLayer(int layer) {
  gameObject()->SetLayer(layer);
  if (PawnModel* m = _model.Get()) m->SetLayer(layer);
  for (const auto& ref : _weaponUnits) {
    if (WeaponEquipUnit* w = ref.Get()) w->SetLayer(layer);
  }
  if (BackEquipUnit* back = _backUnit.Get()) back->SetLayer(layer);
}

void CharacterPawn::SetBackUnit(BackEquipUnit* unit) { _backUnit = unit; }

// Needs a model for the head transform, and reuses a LookAtIK already on the object before adding
// one.
void CharacterPawn::SetLookAtIK(engine::Transform* lookAt) {
  PawnModel* model = _model.Get();
  if (!model) return;
  if (!_lookAtIK) {
    LookAtIK* ik = gameObject()->GetComponent<LookAtIK>();
    _lookAtIK = ik ? ik : gameObject()->AddComponent<LookAtIK>();
  }
  _lookAtIK->Set(lookAt, model->TmHead(), nullptr);
}

void CharacterPawn::SetActiveLookAtIK(bool active) {
  if (LookAtIK* ik = _lookAtIK.Get()) ik->SetEnable(active);
}

void CharacterPawn::CreateAudioSource() {
  if (_tmAudioSource) return;
  engine::GameObject* go = engine::GameObject::Create("PAWN_AudioSource");
  go->transform()->SetParent(Find("ETC"), false);
  _tmAudioSource = go->transform();
}

// Without a CustomLOD the result is an empty box at the world origin, not at the pawn.
engine::Bounds CharacterPawn::Bounds() {
  CustomLOD* lod = _customLOD.Get();
  if (!lod) return engine::Bounds(engine::Vector3::zero(), engine::Vector3::zero());
  PawnModel* m = _model.Get();
  return lod->GetBounds(m ? m->transform()->position() : CachedTransform()->position());
}

float CharacterPawn::ObectSize() {
  CustomLOD* lod = _customLOD.Get();
  return lod ? lod->ObjectSize() : 1.0f;
}

}  // namespace VORN
