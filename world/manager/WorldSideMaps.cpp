// The side maps beside the field world: the dress room and the scouting room.
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "framework/MapControl.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/BarrackHallScoutMap.h"
#include "world/zone/SideMaps.h"

namespace VORN {

// Opens and closes the dress room and the scouting room, which stand beside the main world. An
// open request starts one OpenSideMap routine, which loads the map when none is registered, puts
// it in the caller's slot and then runs the setup callback. _loadWorld holds that routine and is
// emptied when it ends with the manager still alive, whether the load worked or not. The finders
// cast a slot back to its concrete map type, and closing is left to the map itself.
template <class TMap>
engine::Routine WorldManager::OpenSideMap(engine::Ref<Arvelin::CoreMap>* slot, std::function<void(TMap*)> setup) {
  engine::Ref<WorldManager> self(this);
  // The frame's wait lets the caller store the routine in _loadWorld first; a clear made before
  // that would be overwritten by the assignment.
  co_await engine::NextFrame{};
  // The manager may go away during a wait, so self is tested after every co_await before a member
  // is touched.
  if (!self) co_return;
  engine::Ref<TMap> map(GetCoreMap<TMap>());
  if (!map) {
    const std::string name = TMap::StaticType().name;
    co_await LoadCoreMapSceneAsync(name, [](Arvelin::CoreMap* loaded) {
      // A map of another type is not registered, and the wait below then runs to its limit.
      if (auto* typed = dynamic_cast<TMap*>(loaded)) SetCoreMap<TMap>(typed);
    });
    if (!self) co_return;
    // A load that can still deliver is waited for, up to the limit.
    const float giveUpAt = engine::Time::time() + _sideMapLoadSeconds;
    while (!(map = GetCoreMap<TMap>()) && engine::Time::time() < giveUpAt) {
      co_await engine::NextFrame{};
      if (!self) co_return;
    }
    if (!map) {
      MyDebug::LogErrorFormat("OpenSideMap : {0} did not load", {name});
      _loadWorld = {};
      co_return;
    }
    // With its part scenery, as every map is opened.
    co_await LoadPartMapsAsync(engine::Ref<Arvelin::CoreMap>(map.Get()), name);
    if (!self) co_return;
  }
  *slot = map.Get();
  // The slot is filled before the setup runs, so DressRoom() and ScoutBarrack() already find the
  // map inside it.
  if (setup) setup(map.Get());
  _loadWorld = {};
}

void WorldManager::OpenDressRoomWorld(int64_t characterIndex, int64_t costumeIndex, std::function<void()> action) {
  if (IsLoadingSideMap()) return;
  _loadWorld = StartRoutine(OpenSideMap<MAP_DressRoom_01>(
      &_dressRoom, [characterIndex, costumeIndex, action = std::move(action)](MAP_DressRoom_01* map) {
        map->Setup(characterIndex, costumeIndex, action);
      }));
}

void WorldManager::OpenScoutWorld(int64_t characterIndex, std::function<void()> action) {
  if (IsLoadingSideMap() || !detail::Row(TableManager::characterBasicTable(), characterIndex)) return;
  std::shared_ptr<tbl::cShopBasicTable_Record> offer;
  if (const auto* shops = TableManager::shopBasicTable(); shops && shops->Records()) {
    for (const auto& e : *shops->Records()) {
      if (e.value && e.value->ITEM_INDEX == characterIndex && e.value->SHOP_TYPE == eShopType::SEMI_GACHA) {
        offer = e.value;
        break;
      }
    }
  }
  // With no SEMI_GACHA shop row for this character nothing opens, and the action is dropped
  // uncalled.
  if (!offer) return;
  _loadWorld = StartRoutine(OpenSideMap<MAP_BarrackHall_02>(
      &_scoutBarrack, [characterIndex, offer, action = std::move(action)](MAP_BarrackHall_02* map) {
        map->Setup(characterIndex, offer, action);
      }));
}

MAP_DressRoom_01* WorldManager::DressRoom() const { return dynamic_cast<MAP_DressRoom_01*>(_dressRoom.Get()); }
MAP_BarrackHall_02* WorldManager::ScoutBarrack() const {
  return dynamic_cast<MAP_BarrackHall_02*>(_scoutBarrack.Get());
}

void WorldManager::CloseDressRoom(bool activeMainWorld, bool closeUI) {
  if (MAP_DressRoom_01* map = DressRoom()) map->CloseMap(activeMainWorld, closeUI);
}

void WorldManager::CloseScoutRoom(bool activeMainWorld, bool closeUI) {
  if (MAP_BarrackHall_02* map = ScoutBarrack()) map->CloseMap(activeMainWorld, closeUI);
}

void WorldManager::SetTargetPawn(CharacterPawn* pawn) { _targetPawn = pawn; }

}  // namespace VORN
