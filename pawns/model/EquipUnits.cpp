#include "pawns/model/EquipUnits.h"

#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/core/PawnServices.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/CustomLOD.h"

namespace VORN {

void UnitModel::Awake() {
  Control::Awake();
  _customLOD = gameObject()->GetComponentInChildren<CustomLOD>(true);
  SetupRenderers();
}

void UnitModel::SetupRenderers() {
  _renderers.clear();
  _materials.clear();
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
    _renderers.emplace_back(r);
    for (engine::Material* m : r->materials()) _materials.emplace_back(m);
  }
}

void UnitModel::ShowRenderer() {
  _isShowRenderer = true;
  for (const auto& ref : _renderers)
    if (engine::Renderer* r = ref.Get()) r->SetEnabled(true);
  SetDissovle(0.0f);
}

void UnitModel::HideRenderer() {
  _isShowRenderer = false;
  for (const auto& ref : _renderers)
    if (engine::Renderer* r = ref.Get()) r->SetEnabled(false);
  SetDissovle(0.0f);
}

void UnitModel::SetDissovle(float value) {
  _dissovleValue = value;
  for (const auto& ref : _materials)
    if (engine::Material* m = ref.Get()) m->SetFloat("_DissovleValue", value);
}

void UnitModel::SetLayer(int layer) {
  gameObject()->SetLayer(layer);
  for (const auto& ref : _renderers) {
    engine::Renderer* r = ref.Get();
    if (r && r->gameObject()->layer() != Consts::LAYER_INDEX_FX) r->gameObject()->SetLayer(layer);
  }
}

void UnitModel::UpdataState(int32_t lodLevel, bool ignoreDirty) {
  CustomLOD* lod = _customLOD.Get();
  if (!lod || !_sLoadedMeshAsset || lod->MeshPath.empty()) return;
  if (lodLevel != _curLODIndex) {
    _curLODIndex = lodLevel;
  } else if (!ignoreDirty) {
    return;
  }
  UpdateLOD();
}

void UnitModel::UpdateLOD() {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  CustomLOD* lod = _customLOD.Get();
  if (!zone || !lod) return;
  const int32_t n = static_cast<int32_t>(lod->MeshPath.size());
  if (n == 0 || _curLODIndex < 0) {
    MyDebug::LogError(runtime::Format("!!! UnitModel({0}) :  _customLOD.MeshPath.Count == 0 : _curLODIndex = {1}",
                                      {gameObject()->name(), static_cast<int64_t>(_curLODIndex)}));
    return;
  }
  if (_curLODIndex > 2) {
    lod->SetMesh(_curLODIndex, {});
    return;
  }
  _sLoadedMeshAsset = false;
  const uint32_t request = ++_meshRequest;
  const uint64_t ticket = (static_cast<uint64_t>(request) << 32) | static_cast<uint32_t>(_curLODIndex);
  engine::Ref<UnitModel> self(this);
  zone->RentMesh(lod->MeshPath[static_cast<size_t>(std::min(_curLODIndex, n - 1))], ticket,
                 [self](uint64_t arrived, CustomLODRendererList* list) {
                   UnitModel* m = self.Get();
                   if (!m || static_cast<uint32_t>(arrived >> 32) != m->_meshRequest) return;
                   m->_sLoadedMeshAsset = true;
                   CustomLOD* l = m->_customLOD.Get();
                   if (!l) return;
                   l->SetMesh(static_cast<int32_t>(static_cast<uint32_t>(arrived)),
                              list ? list->_meshes : std::vector<engine::Ref<engine::Mesh>>{});
                   if (list) m->SetupRenderers();
                 });
}

void BaseUnit::Init(engine::AnyArgs args_) {
  Control::Init(std::move(args_));
  InitModel();
}

void BaseUnit::InitModel() {
  _modelTm = Find("MODEL");
  engine::Transform* tm = _modelTm.Get();
  _model = tm ? tm->gameObject()->GetComponentInChildren<UnitModel>(true) : nullptr;
}

void BaseUnit::SetLayer(int layer) {
  _layer = layer;
  if (UnitModel* m = _model.Get()) m->SetLayer(layer);
}

void BaseUnit::UpdataState(int32_t lodLevel, bool ignoreDirty) {
  if (UnitModel* m = _model.Get()) m->UpdataState(lodLevel, ignoreDirty);
}

void WeaponEquipUnit::Awake() {
  BaseUnit::Awake();
  Initialize();
}

void WeaponEquipUnit::Initialize() {
  Init({});
  ShowRenderer();
}

void WeaponEquipUnit::ShowRenderer() {
  if (UnitModel* m = _model.Get()) m->ShowRenderer();
}

void WeaponEquipUnit::HideRenderer() {
  if (UnitModel* m = _model.Get()) m->HideRenderer();
}

void WeaponEquipUnit::SetDissovle(float value) {
  if (UnitModel* m = _model.Get()) m->SetDissovle(value);
}

engine::Transform* WeaponEquipUnit::TmEffectPoint() const {
  UnitModel* m = _model.Get();
  return m ? m->TmEffectPoint() : nullptr;
}

void WeaponEquipUnit::SetCostumeEffect(const std::string& assetName, bool isRefineWeapon) {
  if (assetName.empty()) return;
  _costumeEffectName = assetName;
  _isCostumeEffectShown = !isRefineWeapon;
}

void WeaponEquipUnit::CreateWeaponRefineEffect(int32_t refineCount, eCostumeSubType subType) {
  _isCostumeEffectShown = false;
  _refineCount = refineCount;
  _refineSubType = subType;
}

void WeaponEquipUnit::ReturnRefineEffect() {
  _refineCount = 0;
  if (!_costumeEffectName.empty()) _isCostumeEffectShown = true;
}

void BackEquipUnit::ShowRenderer() {
  if (UnitModel* m = _model.Get()) m->ShowRenderer();
}

void BackEquipUnit::SetDissovle(float value) {
  if (UnitModel* m = _model.Get()) m->SetDissovle(value);
}

engine::Transform* BackEquipUnit::TmEffectPoint() const {
  UnitModel* m = _model.Get();
  return m ? m->TmEffectPoint() : nullptr;
}

void BackEquipUnit::SetBackUnitEffect(const std::string& assetName) {
  if (assetName.empty() || _effect || _effectName == assetName) return;
  _effectName = assetName;
  engine::Transform* parent = TmEffectPoint() ? TmEffectPoint() : _modelTm.Get();
  engine::Ref<BackEquipUnit> self(this);
  StartRoutine(Arvelin::BaseAssetManager::CreateAssetAsync<engine::GameObject>(
      assetName,
      [self](engine::GameObject* go) {
        if (BackEquipUnit* u = self.Get(); u && go) u->_effect = go;
      },
      parent, false, false));
}

}  // namespace VORN
