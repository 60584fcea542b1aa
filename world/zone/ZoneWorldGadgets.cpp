// The map's gadgets and waypoints: spawned gadgets placed and removed by the
// server's events, memorial gadgets and waypoints shown within 40 units of
// the leader, checked whenever it has moved 4 units.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/NavMeshAgent.h"
#include "engine/Navigation.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "framework/MyDebug.h"
#include "pawns/factory/GadgetPawnFactory.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/kinds/TriggerGadgetPawn.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cGadgetMemorialTable.h"
#include "tables/gen/cGadgetSpawnTable.h"
#include "tables/gen/cWaypointResourceTable.h"
#include "tables/gen/cWaypointTable.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

// The length along the corners: (0,0,0), (3,0,4), (3,0,10) gives 5 + 6 = 11. None or one corner
// gives 0, which GetTotalDistance treats as no usable path.
float CornerSum(const std::vector<engine::Vector3>& corners) {
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) total += engine::Vector3::Distance(corners[i - 1], corners[i]);
  return total;
}

// The rotation is set outright to the given yaw in degrees, so no turn from an earlier use of a
// rented pawn remains.
void PlaceGadget(BasePawn* pawn, const engine::Vector3& position, float yawDeg) {
  pawn->transform()->SetPosition(position);
  pawn->transform()->SetRotation(engine::Quaternion::Euler(0.0f, yawDeg, 0.0f));
}

}  // namespace

// Sets the world up for the current map: empties the registries, finds the factories, lists the
// map's memorials and waypoints, then subscribes to the timer and the server's events. The lists
// are filled before the timer starts, since its updates walk them.
void ZoneWorld::InitNewPawn() {
  _gadgetMemorialPawns.Clear();
  _gadgetSpawnPawns.Clear();
  _waypointPawns.Clear();
  if (engine::GameObject* go = gameObject()) {
    // A factory already on the object is used again, so repeated set-ups do not pile up
    // components.
    GadgetPawnFactory* gadgets = go->GetComponent<GadgetPawnFactory>();
    _gadgetPawnFactory = gadgets ? gadgets : go->AddComponent<GadgetPawnFactory>();
    WaypointPawnFactory* waypoints = go->GetComponent<WaypointPawnFactory>();
    _waypointPawnFactory = waypoints ? waypoints : go->AddComponent<WaypointPawnFactory>();
  }
  // A position far from the leader, so that the first update passes the movement test and shows
  // what is near without waiting for a step.
  _beforeLeaderPawnPos = engine::Vector3(100000.0f, 10000.0f, 100000.0f);
  const DataManager* dm = DataManager::inst();
  const int64_t mapIndex = dm ? dm->CurMapIndex() : 0;
  _memorialList.clear();
  detail::ForEachRow(TableManager::gadgetMemorialTable(), [&](const auto& record) {
    if (!record || record->MAP_INDEX != mapIndex) return;
    auto gadget = detail::Row(TableManager::gadgetBasicTable(), record->GADGET_INDEX);
    if (!gadget) {
      MyDebug::LogError(
          runtime::Format("IsShowMemorial : Not Find gadgetTable : GADGET_MEMORIAL_INDEX = {0}, GADGET_INDEX = {1}",
                          {record->GADGET_MEMORIAL_INDEX, record->GADGET_INDEX}));
      return;
    }
    // Entries start as not visible; the first update decides. The gadget type is kept here so that
    // showing a memorial needs no further table lookup.
    _memorialList.push_back({false, record, gadget->GADGET_TYPE, {record->POS_X, record->POS_Y, record->POS_Z}});
  });
  _waypointList.clear();
  detail::ForEachRow(TableManager::waypointTable(), [&](const auto& record) {
    if (!record || record->MAP_INDEX != mapIndex) return;
    auto resource = detail::Row(TableManager::waypointResourceTable(), record->RESOURCE_INDEX);
    if (!resource) return;
    _waypointList.push_back({false, record, resource, {record->POS_X, record->POS_Y, record->POS_Z}});
  });

  // The stream lasts as long as the world; a new set-up replaces it.
  _newPawnSubscriptions.Clear();
  // The callbacks hold this handle and test it before touching the world.
  engine::Ref<ZoneWorld> self(this);
  _newPawnSubscriptions.Add(rx::AddTo(rx::Interval(0.1f).Subscribe([self](const int64_t&) {
    if (self) self->UpdateNearbyGadgets();
  }),
                                      this));
  // Builds the handler for both events; the flag bound here is their one difference.
  auto onGadget = [self](bool appear) {
    return [self, appear](const std::shared_ptr<cGadgetEvent>& e) {
      if (self && e) self->UpdateSpawnGadgetPawn(e->_index, appear);
    };
  };
  _newPawnSubscriptions.Add(rx::AddTo(
      EventManager::OnEventAsObservable<cGadgetEvent>(eEventType::GADGET_APPEAR).Subscribe(onGadget(true)), this));
  _newPawnSubscriptions.Add(rx::AddTo(
      EventManager::OnEventAsObservable<cGadgetEvent>(eEventType::GADGET_DISAPPEAR).Subscribe(onGadget(false)), this));
  _newPawnSubscriptions.Add(rx::AddTo(EventManager::OnEventAsObservable<cGadgetListEvent>(eEventType::GADGET_LIST)
                                          .Subscribe([self](const std::shared_ptr<cGadgetListEvent>& e) {
                                            // The list event places gadgets but removes none;
                                            // removal comes with the disappear event.
                                            if (self && e && e->_list) self->UpdateSpawnGadgetPawns(*e->_list);
                                          }),
                                      this));
}

// Visibility is worked out before each table update, which acts on those flags. Without a leader
// nothing changes.
void ZoneWorld::UpdateNearbyGadgets() {
  BasePawn* leader = GetLeaderPawn();
  if (!leader) return;
  _leaderPawnPos = leader->transform()->position();
  if (!IsUpdateGadgetPawn()) return;
  // Moved on only when an update runs, so small steps add up: four steps of one unit trigger it.
  // Stored on each tick, a slow leader would never reach the threshold.
  _beforeLeaderPawnPos = _leaderPawnPos;
  SetShowMemorial(_leaderPawnPos, _sqrDistance);
  UpdateMemorialTable();
  SetShowWaypoint(_leaderPawnPos, _sqrDistance);
  UpdateWaypointTable();
}

bool ZoneWorld::IsUpdateGadgetPawn() const {
  // The threshold is compared with a squared length, so it must hold a square: 16 for 4 units.
  // Exactly that distance already counts.
  return (_beforeLeaderPawnPos - _leaderPawnPos).sqrMagnitude() >= _updateDistance;
}

// The gadget type decides which pawn class is rented, with plain GadgetPawn for types not listed.
// Placing and registering the pawn is left to the caller.
GadgetPawn* ZoneWorld::GetGadgetPawn(eGadgetType type, int64_t gadgetIndex) {
  GadgetPawnFactory* factory = _gadgetPawnFactory.Get();
  if (!factory) return nullptr;
  switch (type) {
    case eGadgetType::GATHER: return factory->Rent<GatherGadgetPawn>(gadgetIndex);
    case eGadgetType::BOX: return factory->Rent<BoxGadgetPawn>(gadgetIndex);
    case eGadgetType::TRIGGER: return factory->Rent<TriggerGadgetPawn>(gadgetIndex);
    case eGadgetType::RESURRECT: return factory->Rent<ResurrectGadgetPawn>(gadgetIndex);
    case eGadgetType::GATE: return factory->Rent<DungeonGateGadgetPawn>(gadgetIndex);
    default: return factory->Rent<GadgetPawn>(gadgetIndex);
  }
}

void ZoneWorld::RentGadgetPawnModel(int64_t gadgetIndex, std::function<void(engine::GameObject*)> callback,
                                    engine::Transform* parent) {
  if (GadgetPawnFactory* factory = _gadgetPawnFactory.Get()) {
    factory->RentModel(gadgetIndex, std::move(callback), parent);
    return;
  }
  // Without a factory the callback still runs, with null, so a caller waiting for the model gets
  // an answer.
  if (callback) callback(nullptr);
}

void ZoneWorld::ReturnGadgetPawnModel(int64_t gadgetIndex, engine::GameObject* model) {
  if (GadgetPawnFactory* factory = _gadgetPawnFactory.Get()) factory->ReturnModel(gadgetIndex, model);
}

// Null means either that the index is not held or that its reference is empty. Code that must tell
// the two apart asks ContainsKey as well.
GadgetPawn* ZoneWorld::GetSpawnGadgetPawn(int64_t spawnIndex) const {
  const auto* held = _gadgetSpawnPawns.Find(spawnIndex);
  return held ? held->Get() : nullptr;
}

GadgetPawn* ZoneWorld::GetMemorialGadgetPawn(int64_t memorialIndex) const {
  const auto* held = _gadgetMemorialPawns.Find(memorialIndex);
  return held ? held->Get() : nullptr;
}

WaypointPawn* ZoneWorld::GetWaypointPawn(int64_t waypointIndex) const {
  const auto* held = _waypointPawns.Find(waypointIndex);
  return held ? held->Get() : nullptr;
}

void ZoneWorld::UpdateSpawnGadgetPawn(int64_t spawnIndex, bool appear) {
  if (!appear) {
    // Read before the entry is removed, because afterwards the pawn could not be found to give
    // back.
    GadgetPawn* placed = GetSpawnGadgetPawn(spawnIndex);
    // An entry with an empty reference is removed too; there is then just no pawn to return to the
    // factory.
    if (!_gadgetSpawnPawns.ContainsKey(spawnIndex)) return;
    _gadgetSpawnPawns.Remove(spawnIndex);
    if (GadgetPawnFactory* factory = _gadgetPawnFactory.Get(); factory && placed) factory->Return(placed);
    return;
  }
  // A repeated appear event changes nothing while the pawn is there; an entry whose reference is
  // empty is filled anew.
  if (GetSpawnGadgetPawn(spawnIndex)) return;
  const DataManager* dm = DataManager::inst();
  auto spawn = detail::Row(TableManager::gadgetSpawnTable(), dm ? dm->CurMapIndex() : 0, spawnIndex);
  if (!spawn) return;
  auto gadget = detail::Row(TableManager::gadgetBasicTable(), spawn->GADGET_INDEX);
  if (!gadget) return;
  GadgetPawn* pawn = GetGadgetPawn(gadget->GADGET_TYPE, spawn->GADGET_INDEX);
  if (!pawn) return;
  PlaceGadget(pawn, {spawn->POS_X, spawn->POS_Y, spawn->POS_Z}, spawn->ROT_Y);
  pawn->SetSpawnIdx(spawnIndex);
  _gadgetSpawnPawns.Set(spawnIndex, engine::Ref<GadgetPawn>(pawn));
}

// Gadgets already placed are skipped, and those missing from the list stay where they are.
void ZoneWorld::UpdateSpawnGadgetPawns(const std::vector<int64_t>& spawnIndexes) {
  for (int64_t index : spawnIndexes) UpdateSpawnGadgetPawn(index, true);
}

// TRIGGER gadgets are visible at any distance. For the rest the radius is squared, 1600 for 40
// units, and the comparison is strict.
void ZoneWorld::SetShowMemorial(const engine::Vector3& position, float sqrRadius) {
  for (ShowMemorialInfo& info : _memorialList)
    info.isVisible = info.type == eGadgetType::TRIGGER || (info.pos - position).sqrMagnitude() < sqrRadius;
}

// Brings the placed pawns in line with the flags: rents for a visible memorial with no pawn,
// returns the pawn of one no longer visible, and leaves the others alone.
void ZoneWorld::UpdateMemorialTable() {
  for (const ShowMemorialInfo& info : _memorialList) {
    const int64_t index = info.table->GADGET_MEMORIAL_INDEX;
    GadgetPawn* placed = GetMemorialGadgetPawn(index);
    if (info.isVisible && !placed) {
      GadgetPawn* pawn = GetGadgetPawn(info.type, info.table->GADGET_INDEX);
      // The memorials after a failed rental wait for the next update.
      if (!pawn) return;
      PlaceGadget(pawn, info.pos, info.table->ROT_Y);
      // Memorials store their memorial index through the same setter that spawned gadgets use for
      // their spawn index, so the number has to be read together with the kind of gadget.
      pawn->SetSpawnIdx(index);
      _gadgetMemorialPawns.Set(index, engine::Ref<GadgetPawn>(pawn));
    } else if (!info.isVisible && _gadgetMemorialPawns.ContainsKey(index)) {
      _gadgetMemorialPawns.Remove(index);
      if (GadgetPawnFactory* factory = _gadgetPawnFactory.Get(); factory && placed) factory->Return(placed);
    }
  }
}

void ZoneWorld::SetShowWaypoint(const engine::Vector3& position, float sqrRadius) {
  for (ShowWaypointInfo& info : _waypointList) info.isVisible = (info.Pos - position).sqrMagnitude() < sqrRadius;
}

// Works like the memorial update, except that a failed rental skips that one waypoint and the loop
// goes on.
void ZoneWorld::UpdateWaypointTable() {
  WaypointPawnFactory* factory = _waypointPawnFactory.Get();
  for (const ShowWaypointInfo& info : _waypointList) {
    const int64_t index = info.table->WAYPOINT_INDEX;
    WaypointPawn* placed = GetWaypointPawn(index);
    if (info.isVisible && !placed) {
      WaypointPawn* pawn = factory ? factory->Rent(info.table, info.resourceTable) : nullptr;
      if (!pawn) continue;
      // The table's yaw is not applied to waypoints.
      pawn->transform()->SetPosition(info.Pos);
      pawn->transform()->SetRotation(engine::Quaternion::identity());
      _waypointPawns.Set(index, engine::Ref<WaypointPawn>(pawn));
    } else if (!info.isVisible && _waypointPawns.ContainsKey(index)) {
      _waypointPawns.Remove(index);
      if (factory && placed) factory->Return(placed);
    }
  }
}

// Gives the walking distance, or the straight line when there is no path, the path has fewer than
// two corners, or its length is zero. A missing agent or gadget gives kUnreachable, so it loses
// any comparison for the nearest.
float ZoneWorld::GetTotalDistance(engine::NavMeshAgent* agent, GadgetPawn* gadget) {
  if (!agent || !gadget) return kUnreachable;
  // One path object is created on first use and shared with FindNearbyGadgetPawn. Its corners have
  // to be read before the next calculation.
  if (!_path) _path = std::make_unique<engine::NavMeshPath>();
  const engine::Vector3 target = Extensions::ToSamplePosition(gadget->transform()->position());
  if (agent->CalculatePath(target, *_path) && _path->corners().size() > 1) {
    const float sum = CornerSum(_path->corners());
    if (sum != 0.0f) return sum;
  }
  return engine::Vector3::Distance(agent->transform()->position(), target);
}

GadgetPawn* ZoneWorld::FindNearbyGadgetPawn(engine::NavMeshAgent* agent, int64_t gadgetIndex,
                                            engine::Vector3& destination) {
  // Set before the first return, so a null result comes with a zero destination, which is not a
  // place to walk to.
  destination = engine::Vector3::zero();
  if (!agent) return nullptr;
  if (!_path) _path = std::make_unique<engine::NavMeshPath>();
  GadgetPawn* best = nullptr;
  // Also a ceiling: a path of this length or longer is never chosen.
  float bestLength = 1000000.0f;
  // Memorials are walked first and the comparison is strict, so at equal length a memorial wins
  // over a spawned gadget.
  for (auto* registry : {&_gadgetMemorialPawns, &_gadgetSpawnPawns}) {
    for (const auto& entry : *registry) {
      GadgetPawn* gadget = entry.value.Get();
      if (!gadget || gadget->IsDead() || gadget->GetTableIndex() != gadgetIndex) continue;
      const engine::Vector3 target = Extensions::ToSamplePosition(gadget->transform()->position());
      // A gadget without a path is left out; there is no straight-line fallback as in
      // GetTotalDistance.
      if (!agent->CalculatePath(target, *_path)) continue;
      // A path with fewer than two corners counts as length 0, so that gadget is taken as the
      // nearest.
      const float length = _path->corners().size() > 1 ? CornerSum(_path->corners()) : 0.0f;
      if (length < bestLength) {
        bestLength = length;
        best = gadget;
        // The sampled point is handed out, so the caller gets the same spot the length was
        // measured to.
        destination = target;
      }
    }
  }
  return best;
}

}  // namespace VORN
