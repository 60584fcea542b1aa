#pragma once
// The field world's two small pooling factories: gadget pawns by (gadget
// index, kind) and gadget models by gadget index; waypoint pawns by resource
// index. Their pool objects are children of the world, so a map change
// empties them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "pawns/core/BasePawn.h"
#include "pawns/kinds/GadgetPawn.h"

namespace VORN {

namespace tbl {
struct cWaypointTable_Record;
struct cWaypointResourceTable_Record;
}  // namespace tbl

class GadgetPawnFactory : public engine::Behaviour {
  VORN_ENGINE_TYPE(GadgetPawnFactory, engine::Behaviour)

 public:
  // A pooled gadget of index and kind T, or a new one; none without a
  // gadget record (logged once per run).
  template <class T>
  T* Rent(int64_t gadgetIndex) {
    return static_cast<T*>(RentKind(gadgetIndex, typeid(T), [](engine::GameObject* go) -> GadgetPawn* {
      return go->AddComponent<T>();
    }));
  }
  void Return(GadgetPawn* pawn);
  void RentModel(int64_t gadgetIndex, std::function<void(engine::GameObject*)> callback, engine::Transform* parent);
  void ReturnModel(int64_t index, engine::GameObject* model);

  engine::Transform* parentTrans();
  size_t PooledPawnCount(int64_t gadgetIndex) const;
  size_t PooledModelCount(int64_t gadgetIndex) const;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  using Make = GadgetPawn* (*)(engine::GameObject*);
  GadgetPawn* RentKind(int64_t gadgetIndex, const std::type_info& kind, Make make);
  engine::Routine ModelRoutine(int64_t gadgetIndex, std::function<void(engine::GameObject*)> callback,
                               engine::Ref<engine::Transform> parent);

  engine::Ref<engine::Transform> _factory;
  std::map<std::pair<int64_t, std::type_index>, std::vector<engine::Ref<GadgetPawn>>> _pawnStackDic;
  std::map<int64_t, std::vector<engine::Ref<engine::GameObject>>> _pawnModelStackDic;
};

// A visible teleport point of the waypoint table.
class WaypointPawn : public BasePawn {
  VORN_ENGINE_TYPE(WaypointPawn, BasePawn)

 public:
  using Record = std::shared_ptr<tbl::cWaypointTable_Record>;
  using ResourceRecord = std::shared_ptr<tbl::cWaypointResourceTable_Record>;
  ePawnType PawnType() const override { return ePawnType::WAYPOINT; }
  int64_t GetTableIndex() const override;
  void UpdateStateLOD(int32_t, bool) override {}
  void InitWaypoint(const Record& record, const ResourceRecord& resource);
  const Record& Table() const { return _table; }
  void ResetTable(const Record& record) { _table = record; }
  int64_t ResourceIndex() const;
  engine::GameObject* PawnModel() const { return _pawnModel.Get(); }

 private:
  engine::Ref<engine::GameObject> _pawnModel;
  Record _table;
  ResourceRecord _resourceTable;
};

class WaypointPawnFactory : public engine::Behaviour {
  VORN_ENGINE_TYPE(WaypointPawnFactory, engine::Behaviour)

 public:
  WaypointPawn* Rent(const WaypointPawn::Record& record, const WaypointPawn::ResourceRecord& resource);
  void Return(WaypointPawn* pawn);
  engine::Transform* parentTrans();

 protected:
  engine::Routine Start() override;

 private:
  engine::Ref<engine::Transform> _factory;
  std::map<int64_t, std::vector<engine::Ref<WaypointPawn>>> _pawnStackDic;
};

}  // namespace VORN
