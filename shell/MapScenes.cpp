/*
 * Looks up a map's area type, music and scene asset names in the tables, and decides how a
 * reconnecting client gets to its destination map. ReconnectMoveMapScene takes the choice from
 * ChooseReconnectMoveScene, carries it out through the scene manager or the running mode, and
 * returns it.
 */
#include "shell/MapScenes.h"

#include "shell/GameServices.h"
#include "shell/RunGameMode.h"
#include "shell/SceneManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"

namespace VORN {

namespace {
std::string SceneAssetName(const std::string& key) {
  const auto* assets = TableManager::assetTable();
  cAssetTable::RecordPtr asset;
  // A table whose load failed has no store at all.
  if (!assets || !assets->Records() || !assets->TryGetRecord(key, asset) || !asset) return {};
  return asset->ASSET_NAME;
}
}  // namespace

// Yields nullopt only when the map table or its record is missing. A missing asset record leaves
// that name empty in an otherwise filled result, so callers that need the names must check them.
std::optional<MapScenes> MapScenes::Find(int64_t mapIndex) {
  const auto* maps = TableManager::mapBasicTable();
  cMapBasicTable::RecordPtr record;
  if (!maps || !maps->Records() || !maps->TryGetRecord(mapIndex, record) || !record) return std::nullopt;
  MapScenes m;
  m.mapIndex = mapIndex;
  m.areaType = record->AREA_TYPE;
  m.soundIndex = record->MAP_SOUND_INDEX;
  m.worldName = SceneAssetName(record->WORLD_ASSETKEY);
  m.mapName = SceneAssetName(record->MAP_ASSETKEY);
  return m;
}

eMapMoveScene ChooseReconnectMoveScene(int64_t destMapIndex) {
  std::optional<MapScenes> map = MapScenes::Find(destMapIndex);
  if (!map) return eMapMoveScene::None;
  // The current mode decides along with the area type. From the run mode an instance map opens the
  // instance scene and other maps are moved to in place; from elsewhere an instance map gives None
  // and other maps open the run scene.
  const bool inRun = Arvelin::BaseMode<GameMain>::IsCurrentMode<RunGameMode>();
  switch (map->areaType) {
    case eNetAreaType::INSTANCE_PVP:
    case eNetAreaType::INSTANCE_PVE:
    case eNetAreaType::INSTANCE_GVG:
      return inRun ? eMapMoveScene::InstanceScene : eMapMoveScene::None;
    default:
      return inRun ? eMapMoveScene::InPlace : eMapMoveScene::RunScene;
  }
}

// The returned value is the choice, not proof of a move: without a scene manager or run mode the
// step is skipped.
eMapMoveScene ReconnectMoveMapScene(int64_t destMapIndex, engine::Vector3 serverPosition, float serverDirection) {
  const eMapMoveScene choice = ChooseReconnectMoveScene(destMapIndex);
  SceneManager* scenes = SceneManager::inst();
  switch (choice) {
    case eMapMoveScene::InstanceScene:
      GameServices::Sound().StopBGM();
      if (scenes) scenes->OpenScene(eSceneType::GAME_04_INSTANCE, true, engine::AnyList{engine::Any(destMapIndex)});
      break;
    case eMapMoveScene::RunScene:
      if (scenes) scenes->OpenScene(eSceneType::GAME_03_RUN, true, engine::AnyList{engine::Any(destMapIndex)});
      break;
    case eMapMoveScene::InPlace:
      if (RunGameMode* run = GameMode::runMode()) {
        IClientState& state = GameServices::ClientState();
        const engine::Vector3 leader = state.LeaderPosition();
        // A leader at exactly (0, 0, 0) counts as having no stored position. Position and
        // direction switch together: (0, 0, 0) takes both from the server, (0, 0, 5) takes both
        // from the leader.
        const bool zero = leader.x == 0.0f && leader.y == 0.0f && leader.z == 0.0f;
        run->MoveWorldToWorld(destMapIndex, zero ? serverPosition : leader,
                              zero ? serverDirection : state.LeaderDirection());
      }
      break;
    case eMapMoveScene::None:
      break;
  }
  return choice;
}

}  // namespace VORN
