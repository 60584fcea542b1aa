/*
 * Rents out gadget pawns, gadget models and waypoint pawns, and takes them back for reuse. A rent
 * pops the matching stack until it finds an object that still exists, and builds a new one when
 * the stack runs dry; a return hides the object and pushes it. Gadget pawns and their models are
 * pooled apart: the pawn comes back at once from the rent, while a new model arrives later through
 * a callback. Pooled and new objects must end up alike, so each setup step that a pooled object
 * skips has to hold from its first build.
 */
#include "pawns/factory/GadgetPawnFactory.h"

#include <string>

#include "engine/Routine.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/NetworkManager.h"
#include "shell/SystemSettingDocument.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetResourceTable.h"
#include "tables/gen/cWaypointResourceTable.h"
#include "tables/gen/cWaypointTable.h"

namespace VORN {

namespace {

// The held reference reads null once the object was destroyed with its world, so the next call
// makes a fresh one.
engine::Transform* PoolObject(engine::Ref<engine::Transform>& held, const char* name, engine::Transform* world) {
  if (engine::Transform* t = held.Get()) return t;
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(world, false);
  held = go->transform();
  return held.Get();
}

// An unknown key gives an empty string, which RentModel and InitWaypoint take as having no model
// to load.
std::string AssetNameOf(const Arvelin::RecordText& key) {
  auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(key.str()));
  return asset ? asset->ASSET_NAME.str() : std::string();
}

}  // namespace

// ---- Gadgets.

engine::Routine GadgetPawnFactory::Start() {
  _pawnStackDic.clear();
  return {};
}

void GadgetPawnFactory::OnDestroy() { StopAllRoutines(); }

engine::Transform* GadgetPawnFactory::parentTrans() { return PoolObject(_factory, "WORLD_GADGET_FACTORY", transform()); }

// The key pairs index and kind, so one index used by two pawn classes has two stacks; the
// static_cast in Rent relies on that.
GadgetPawn* GadgetPawnFactory::RentKind(int64_t gadgetIndex, const std::type_info& kind, Make make) {
  auto record = detail::Row(TableManager::gadgetBasicTable(), tbl::cGadgetBasicTable_Key(gadgetIndex));
  if (!record) {
    // Reported once per run; the world skips the entry.
    NetworkManager::inst().HttpLogin().SendLogClientOnce(
        "GadgetPawnFactory", std::string("Rent (") + kind.name() + ")",
        std::string("no gadget record ") + std::to_string(gadgetIndex));
    return nullptr;
  }
  auto& stack = _pawnStackDic[{gadgetIndex, std::type_index(kind)}];
  while (!stack.empty()) {
    GadgetPawn* pawn = stack.back().Get();
    stack.pop_back();
    if (!pawn) continue;  // destroyed while pooled
    // A pooled pawn skips Init: its key holds the same gadget index, so the record from its first
    // build still fits. State and quest are renewed before it is shown.
    pawn->SetState(ePawnState::STATE_IDLE);
    pawn->SetQuest();
    pawn->gameObject()->SetActive(true);
    return pawn;
  }
  engine::GameObject* go = engine::GameObject::Create(record->GADGET_NAME_STRKEY.str() + "(" +
                                                      std::to_string(record->GADGET_INDEX) + ")");
  go->transform()->SetParent(parentTrans(), false);
  GadgetPawn* pawn = make(go);
  pawn->Init(engine::AnyList{engine::Any(record)});
  return pawn;
}

void GadgetPawnFactory::Return(GadgetPawn* pawn) {
  if (!pawn || pawn->IsDestroyed()) return;
  pawn->gameObject()->SetActive(false);
  pawn->SetState(ePawnState::NONE);
  pawn->transform()->SetParent(parentTrans(), true);
  // typeid on the object gives its real class, not GadgetPawn, so the key equals the one Rent<T>
  // looked under for a pawn made as T.
  _pawnStackDic[{pawn->GetTableIndex(), std::type_index(typeid(*pawn))}].push_back(pawn);
}

size_t GadgetPawnFactory::PooledPawnCount(int64_t gadgetIndex) const {
  size_t n = 0;
  for (const auto& [key, stack] : _pawnStackDic)
    if (key.first == gadgetIndex) n += stack.size();
  return n;
}

// Counts stack entries, so a model destroyed while pooled is included until a rent pops it.
size_t GadgetPawnFactory::PooledModelCount(int64_t gadgetIndex) const {
  auto it = _pawnModelStackDic.find(gadgetIndex);
  return it == _pawnModelStackDic.end() ? 0 : it->second.size();
}

// Without a resource row or an asset name the callback gets null within this call; otherwise the
// work goes to ModelRoutine.
void GadgetPawnFactory::RentModel(int64_t gadgetIndex, std::function<void(engine::GameObject*)> callback,
                                  engine::Transform* parent) {
  auto resource = detail::Row(TableManager::gadgetResourceTable(), tbl::cGadgetResourceTable_Key(gadgetIndex));
  if (!resource || AssetNameOf(resource->MESH_ASSETKEY).empty()) {
    if (callback) callback(nullptr);
    return;
  }
  StartRoutine(ModelRoutine(gadgetIndex, std::move(callback), engine::Ref<engine::Transform>(parent)));
}

engine::Routine GadgetPawnFactory::ModelRoutine(int64_t gadgetIndex, std::function<void(engine::GameObject*)> callback,
                                                engine::Ref<engine::Transform> parent) {
  auto& stack = _pawnModelStackDic[gadgetIndex];
  while (!stack.empty()) {
    engine::GameObject* model = stack.back().Get();
    stack.pop_back();
    if (!model) continue;
    engine::Transform* tm = model->transform();
    // The local pose is read before the move and written back after it, so the model keeps its
    // offset under the new parent.
    const engine::Vector3 localPos = tm->localPosition();
    const engine::Quaternion localRot = tm->localRotation();
    tm->SetParent(parent.Get(), false);
    tm->SetLocalPosition(localPos);
    tm->SetLocalRotation(localRot);
    if (callback) callback(model);
    co_return;
  }
  auto resource = detail::Row(TableManager::gadgetResourceTable(), tbl::cGadgetResourceTable_Key(gadgetIndex));
  if (!resource) co_return;
  const float scale = resource->MESH_SCALE;
  // The table scale multiplies the model's own and is applied to new models only. A pooled one
  // already carries it: with a scale of 2, applying it on each rent would give 2, then 4, then 8.
  auto scaled = [callback, scale](engine::GameObject* made) {
    if (made) made->transform()->SetLocalScale(made->transform()->localScale() * scale);
    if (callback) callback(made);
  };
  co_await Arvelin::BaseAssetManager::CreateAssetAsync<engine::GameObject>(
      AssetNameOf(resource->MESH_ASSETKEY), std::move(scaled), parent.Get(), false, false);
}

void GadgetPawnFactory::ReturnModel(int64_t index, engine::GameObject* model) {
  if (!model) return;
  model->SetActive(false);
  auto& stack = _pawnModelStackDic[index];
  // The limit counts per gadget index; with the stack at the limit, a further model is destroyed
  // instead of kept. Gadget pawns have no such limit.
  if (static_cast<int64_t>(stack.size()) < SystemSettingDocument::FACTORY_COUNT_LIMIT_VALUE())
    stack.push_back(model);
  else
    engine::Object::Destroy(model);
}

// ---- Waypoints.

int64_t WaypointPawn::GetTableIndex() const { return _table ? _table->WAYPOINT_INDEX : 0; }

int64_t WaypointPawn::ResourceIndex() const { return _resourceTable ? _resourceTable->RESOURCE_INDEX : 0; }

// A waypoint without an asset stays a valid pawn with no model. Otherwise the model arrives later,
// so PawnModel() is null until then.
void WaypointPawn::InitWaypoint(const Record& record, const ResourceRecord& resource) {
  Init({});
  SetCurStateValue(ePawnState::STATE_IDLE);
  _table = record;
  _resourceTable = resource;
  const std::string asset = resource ? AssetNameOf(resource->MESH_ASSETKEY) : std::string();
  if (asset.empty()) return;
  // The load may finish after the pawn is gone, so the callback goes through a reference it can
  // test.
  engine::Ref<WaypointPawn> self(this);
  StartRoutine(Arvelin::BaseAssetManager::CreateAssetAsync<engine::GameObject>(
      asset,
      [self](engine::GameObject* made) {
        if (WaypointPawn* p = self.Get(); p && made) p->_pawnModel = made;
      },
      CachedTransform(), false, false));
}

engine::Routine WaypointPawnFactory::Start() {
  _pawnStackDic.clear();
  parentTrans();
  return {};
}

engine::Transform* WaypointPawnFactory::parentTrans() {
  return PoolObject(_factory, "WORLD_WAYPOINT_FACTORY", transform());
}

WaypointPawn* WaypointPawnFactory::Rent(const WaypointPawn::Record& record, const WaypointPawn::ResourceRecord& resource) {
  if (!resource) return nullptr;
  auto& stack = _pawnStackDic[resource->RESOURCE_INDEX];
  while (!stack.empty()) {
    WaypointPawn* pawn = stack.back().Get();
    stack.pop_back();
    if (!pawn) continue;
    // The stack is chosen by resource index, so the model already fits and just the table record
    // has to change.
    pawn->ResetTable(record);
    pawn->gameObject()->SetActive(true);
    return pawn;
  }
  engine::GameObject* go = engine::GameObject::Create(resource->MESH_ASSETKEY.str());
  go->transform()->SetParent(parentTrans(), false);
  auto* pawn = go->AddComponent<WaypointPawn>();
  pawn->InitWaypoint(record, resource);
  return pawn;
}

void WaypointPawnFactory::Return(WaypointPawn* pawn) {
  if (!pawn || pawn->IsDestroyed()) return;
  pawn->gameObject()->SetActive(false);
  pawn->transform()->SetParent(parentTrans(), true);
  _pawnStackDic[pawn->ResourceIndex()].push_back(pawn);
}

}  // namespace VORN
