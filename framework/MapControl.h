#pragma once
// Map roots. A world is drawn by map scenes loaded additively beside it: one
// core map per world with numbered part maps under it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/PostProcessVolume.h"
#include "framework/BaseAssetManager.h"
#include "framework/Control.h"
#include "framework/PawnControl.h"

namespace Arvelin {

class MapControl : public Control {
  VORN_ENGINE_TYPE(MapControl, Control)

 public:
  const SceneInstance& sceneInstance() const { return _sceneInstance; }
  void SetSceneInstance(SceneInstance sceneInstance_) { _sceneInstance = std::move(sceneInstance_); }
  void EnablePostProcessing();
  void DisablePostProcessing();
  // Makes the map's own scene the active scene.
  void SetActiveScene();

 protected:
  MapControl() = default;
  void Awake() override;

  SceneInstance _sceneInstance;
  engine::Ref<engine::PostProcessVolume> _volume;
};

class PartMap : public MapControl {
  VORN_ENGINE_TYPE(PartMap, MapControl)
};

class PlaceEnvironment : public MapControl {
  VORN_ENGINE_TYPE(PlaceEnvironment, MapControl)
};

class CoreMap : public MapControl {
  VORN_ENGINE_TYPE(CoreMap, MapControl)

 public:
  CoreMap() : _partMaps(std::make_unique<std::map<int, engine::Ref<PartMap>>>()) {}

  // The name of the map's scene object.
  std::string MapName() const;
  // 0 once the registry has been dropped.
  int PartMapCount() const { return _partMaps ? static_cast<int>(_partMaps->size()) : 0; }

  void SetPartMap(int partMapIndex_, PartMap* partMap_);
  // None for an index below 1 or one that is not registered.
  PartMap* GetPartMap(int partMapIndex_ = 1) const;
  // Empties the registry and drops it: the core map is unloaded next.
  void ClearPartMaps() { _partMaps.reset(); }
  void ShowAllMaps();
  void HideAllMaps();

  // "<map object name without (Clone) and _MAP>_SECTOR_<index, two digits at least>".
  std::string MakeSectorNameByIndex(int sectorIndex_) const;
  engine::Routine LoadSectorAsync(int sectorIndex_, std::function<void(PartMap*)> actAssign_ = {});
  engine::Routine LoadSectorAsync(std::string sectorName_, std::function<void(PartMap*)> actAssign_);
  // Sectors 1, 2, 3... until the first that yields no part map.
  engine::Routine LoadSectorAllAsync(std::function<void(std::vector<PartMap*>)> actAssign_ = {});
  engine::Routine UnloadSectorAllAsync();

 private:
  std::unique_ptr<std::map<int, engine::Ref<PartMap>>> _partMaps;
};

}  // namespace Arvelin
