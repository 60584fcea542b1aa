/*
 * Passes a pawn's visual state down to its equipment and attaches the effects that go with it. A
 * unit finds its UnitModel below "MODEL" in InitModel and forwards calls to it, doing nothing when
 * there is none. UnitModel applies them to the renderers and materials it has collected, and rents
 * meshes by level of detail. Meshes and effects arrive in callbacks, which hold a Ref and check
 * that their owner still exists. Mesh and refine requests are also numbered, so that a late answer
 * can be told from the current one.
 */
#include "pawns/model/EquipUnits.h"

#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/core/PawnServices.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/CustomLOD.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cWeaponReinEffectTable.h"

namespace VORN {

void UnitModel::Awake() {
  Control::Awake();
  _customLOD = gameObject()->GetComponentInChildren<CustomLOD>(true);
  _animWing = gameObject()->GetComponentInChildren<engine::Animation>(true);
  SetupRenderers();
}

// Caches the found point in the mutable field passed in, which is why a const method can fill it.
// A failed search leaves the field null and is tried again on the next call; a point set directly
// wins over the path.
engine::Transform* UnitModel::Point(engine::Ref<engine::Transform>& held, const std::string& path) const {
  if (!held && !path.empty()) held = transform()->Find(path);
  return held.Get();
}

void UnitModel::StartWingAnimation() {
  engine::Animation* anim = _animWing.Get();
  if (!anim) return;
  anim->Rewind();
  anim->Play();
}

// The lists are a snapshot: after the renderers below the model change, this must run again or the
// setters keep working on the old ones.
void UnitModel::SetupRenderers() {
  _renderers.clear();
  _materials.clear();
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
    _renderers.emplace_back(r);
    for (engine::Material* m : r->materials()) _materials.emplace_back(m);
  }
}

// Also resets the dissolve to 0, as HideRenderer does, so a dissolve value has to be set after
// either call.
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
    // Renderers on the effects layer stay there when the pawn changes layer.
    if (r && r->gameObject()->layer() != Consts::LAYER_INDEX_FX) r->gameObject()->SetLayer(layer);
  }
}

// Reloads on a new level, or on the same one if ignoreDirty is set: after level 1 is loaded, (1,
// false) does nothing and (1, true) rents again. A call during a load is dropped without recording
// its level, so it must be repeated later to take effect.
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
  const int32_t n = lod->Count();
  if (n == 0 || _curLODIndex < 0) {
    MyDebug::LogError(runtime::Format("!!! UnitModel({0}) :  _customLOD.MeshPath.Count == 0 : _curLODIndex = {1}",
                                      {gameObject()->name(), static_cast<int64_t>(_curLODIndex)}));
    return;
  }
  // Levels above 2 show no mesh, so nothing is rented for them.
  if (_curLODIndex > 2) {
    lod->SetMesh(_curLODIndex, nullptr);
    return;
  }
  // Cleared before the call, so that a callback run at once still leaves it true.
  _sLoadedMeshAsset = false;
  const uint32_t request = ++_meshRequest;
  // The request number sits in the high half and the level in the low half: request 3 at level 1
  // gives 12884901889. The level is known not to be negative here.
  const uint64_t ticket = (static_cast<uint64_t>(request) << 32) | static_cast<uint32_t>(_curLODIndex);
  engine::Ref<UnitModel> self(this);
  // A level beyond the list takes the last path: with two paths, level 2 rents the second, while
  // the ticket still says 2.
  zone->RentMesh(lod->MeshPath[static_cast<size_t>(std::min(_curLODIndex, n - 1))], ticket,
                 [self](uint64_t arrived, CustomLODRendererList* list) {
                   UnitModel* m = self.Get();
                   if (!m || static_cast<uint32_t>(arrived >> 32) != m->_meshRequest) return;
                   // Set before the remaining checks and even for a null list, since UpdataState
                   // refuses every call while it is false.
                   m->_sLoadedMeshAsset = true;
                   CustomLOD* l = m->_customLOD.Get();
                   if (!l) return;
                   // The level comes from the ticket, the one the mesh was rented for. A null list
                   // clears that level's mesh.
                   l->SetMesh(static_cast<int32_t>(static_cast<uint32_t>(arrived)),
                              list ? &list->Meshes() : nullptr);
                   if (list) m->SetupRenderers();
                 });
}

void BaseUnit::Init(engine::AnyArgs args_) {
  Control::Init(std::move(args_));
  // Virtual: a weapon also looks up its costume effect here.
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

void WeaponEquipUnit::InitModel() {
  BaseUnit::InitModel();
  // Init can run more than once; an effect already held, such as one loaded for a refined weapon,
  // is not replaced by the template's child.
  if (_effectCostume) return;
  engine::Transform* point = TmEffectPoint();
  if (point && point->childCount() > 0) _effectCostume = point->GetChild(0)->gameObject();
}

void WeaponEquipUnit::ShowCostumeEffect(bool shown) {
  // Recorded even when there is no effect object to switch.
  _isCostumeEffectShown = shown;
  if (engine::GameObject* fx = _effectCostume.Get()) fx->SetActive(shown);
}

void WeaponEquipUnit::SetCostumeEffect(const std::string& assetName, bool isRefineWeapon) {
  // Without a costume effect already in place, the call does nothing and the name is not stored.
  if (!_effectCostume || assetName.empty()) return;
  _costumeEffectName = assetName;
  if (!isRefineWeapon) {
    ShowCostumeEffect(true);
    if (engine::GameObject* refine = _effectRefine.Get()) refine->SetActive(false);
    return;
  }
  ShowCostumeEffect(false);
  UnitModel* m = _model.Get();
  // Falls back to the "MODEL" transform when the model has no effect point.
  engine::Transform* parent = m && m->TmEffectPoint() ? m->TmEffectPoint() : _modelTm.Get();
  engine::Ref<WeaponEquipUnit> self(this);
  StartRoutine(Arvelin::BaseAssetManager::CreateAssetAsync<engine::GameObject>(
      assetName,
      [self](engine::GameObject* go) {
        WeaponEquipUnit* u = self.Get();
        if (!u || !go) return;
        u->_effectCostume = go;
        go->SetActive(false);  // the refine effect shows instead
      },
      parent, false, false));
}

// Hides the costume effect and gives back the old refine effect before looking at the count, so
// every early return below leaves the weapon with neither shown. ReturnRefineEffect brings the
// costume effect back.
void WeaponEquipUnit::CreateWeaponRefineEffect(int32_t refineCount, eCostumeSubType subType) {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  ShowCostumeEffect(false);
  if (_effectRefine) {
    if (zone) zone->ReturnObjectFx(_effectRefine.Get());
    _effectRefine = nullptr;
  }
  ++_refineRequest;  // an effect still on its way is stale
  _refineCount = refineCount;
  _refineSubType = subType;
  if (refineCount == 0 || subType == eCostumeSubType{}) return;
  if (refineCount < 7) return;
  using Rec = cWeaponReinEffectTable::Record;
  // Tested from the highest tier down, so a count takes the best tier it reaches: 13 uses the
  // column for 12, and 8 the one for 7.
  const Arvelin::RecordText Rec::*column = refineCount >= 15   ? &Rec::REIN_EFFECT_ASSETKEY_15
                                           : refineCount >= 12 ? &Rec::REIN_EFFECT_ASSETKEY_12
                                           : refineCount >= 9  ? &Rec::REIN_EFFECT_ASSETKEY_09
                                                               : &Rec::REIN_EFFECT_ASSETKEY_07;
  const cWeaponReinEffectTable* table = TableManager::weaponReinEffectTable();
  bool ownRow = false;
  detail::ForEachRow(table, [&](const cWeaponReinEffectTable::RecordPtr& r) {
    if (r && r->WPN_TYPE == subType && r->PAWN_NAME && *r->PAWN_NAME == _weaponKey) ownRow = true;
  });
  // A row naming this very weapon wins over the shared row of its subtype.
  const std::string pawnName = ownRow ? _weaponKey : DataManager::ConvertCostumeSubType(subType);
  auto row = detail::Row(table, cWeaponReinEffectTable::Key(subType, pawnName));
  UnitModel* m = _model.Get();
  if (!row || !m || !m->TmRefineEffectPoint()) return;
  const std::string assetKey = ((*row).*column).str();
  if (assetKey.empty() || !zone) return;
  auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(assetKey));
  if (!asset || asset->ASSET_NAME.str().empty()) return;
  engine::Ref<WeaponEquipUnit> self(this);
  const uint32_t request = _refineRequest;
  zone->RentObjectFx(asset->ASSET_NAME.str(), m->TmRefineEffectPoint(), [self, request](engine::GameObject* go) {
    WeaponEquipUnit* u = self.Get();
    if (!go) return;
    // If the count goes from 7 to 9 before the first effect arrives, that effect carries an older
    // request number. It goes back to the pool here, since no unit holds it.
    if (!u || request != u->_refineRequest) {
      if (IPawnZoneWorld* z = PawnServices::CurZoneWorld()) z->ReturnObjectFx(go);
      return;
    }
    u->_effectRefine = go;
    go->SetActive(true);
  });
}

void WeaponEquipUnit::ReturnCostumeEffect() {
  if (engine::GameObject* fx = _effectCostume.Get())
    if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld()) zone->ReturnObjectFx(fx);
}

void WeaponEquipUnit::ReturnRefineEffect() {
  // Makes an effect still on its way stale, so its callback returns it instead of attaching it.
  ++_refineRequest;
  _refineCount = 0;
  if (engine::GameObject* fx = _effectRefine.Get())
    if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld()) zone->ReturnObjectFx(fx);
  _effectRefine = nullptr;
  if (_effectCostume) ShowCostumeEffect(true);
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

// Needs both the effect's animation and the model: until an effect with an animation has loaded,
// the wing is not replayed either.
void BackEquipUnit::PlayWingAnim() {
  engine::Animation* anim = _fxAnim.Get();
  UnitModel* m = _model.Get();
  if (!anim || !m) return;
  m->StartWingAnimation();
  anim->Rewind();
  anim->Play();
}

void BackEquipUnit::SetBackUnitEffect(const std::string& assetName) {
  // Comes before the checks, so a repeated call with the same name still replays a loaded effect.
  PlayWingAnim();
  if (assetName.empty() || _effect || _effectName == assetName) return;
  // Stored before the load starts, so asking again for the same name while it is under way does
  // not load it twice.
  _effectName = assetName;
  engine::Transform* parent = TmEffectPoint() ? TmEffectPoint() : _modelTm.Get();
  engine::Ref<BackEquipUnit> self(this);
  StartRoutine(Arvelin::BaseAssetManager::CreateAssetAsync<engine::GameObject>(
      assetName,
      [self](engine::GameObject* go) {
        BackEquipUnit* u = self.Get();
        if (!u || !go) return;
        u->_effect = go;
        u->_fxAnim = go->GetComponent<engine::Animation>();
        // The call at the top had no effect animation to play yet; this one starts wing and effect
        // together.
        u->PlayWingAnim();
      },
      parent, false, false));
}

}  // namespace VORN
