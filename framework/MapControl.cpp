/*
 * Switches a map's post-processing and keeps the numbered part maps of a core map. Loading goes
 * from a sector index to a scene name, to an additive scene load, to the PartMap on a root object,
 * which receives its scene instance and is registered under the index. Unloading reads those
 * instances back and then drops the registry, after which SetPartMap ignores new parts.
 */
#include "framework/MapControl.h"

#include "framework/BaseSceneManager.h"
#include "framework/Extensions.h"
#include "runtime/Format.h"

namespace Arvelin {

void MapControl::Awake() {
  Control::Awake();
  // A map without a volume leaves this empty, and both post-processing switches then do nothing.
  _volume = GetComponentInChildren<engine::PostProcessVolume>(true);
}

void MapControl::EnablePostProcessing() {
  if (_volume) _volume->SetEnabled(true);
}

void MapControl::DisablePostProcessing() {
  if (_volume) _volume->SetEnabled(false);
}

void MapControl::SetActiveScene() { BaseSceneManager::SetActiveScene(gameObject()->scene()); }

std::string CoreMap::MapName() const { return gameObject() ? gameObject()->name() : std::string(); }

void CoreMap::SetPartMap(int partMapIndex_, PartMap* partMap_) {
  if (!_partMaps) return;  // dropped: the core map is on its way out
  (*_partMaps)[partMapIndex_] = partMap_;
}

PartMap* CoreMap::GetPartMap(int partMapIndex_) const {
  if (partMapIndex_ < 1 || !_partMaps) return nullptr;
  auto it = _partMaps->find(partMapIndex_);
  return it == _partMaps->end() ? nullptr : it->second.Get();
}

// Parts are reached by counting from 1 to the registry size, so the indices must run without gaps;
// an entry whose part was destroyed is skipped.
void CoreMap::ShowAllMaps() {
  Show();
  for (int i = 1; i <= PartMapCount(); ++i) {
    if (PartMap* part = GetPartMap(i)) part->Show();
  }
}

void CoreMap::HideAllMaps() {
  Hide();
  for (int i = 1; i <= PartMapCount(); ++i) {
    if (PartMap* part = GetPartMap(i)) part->Hide();
  }
}

std::string CoreMap::MakeSectorNameByIndex(int sectorIndex_) const {
  std::string name = Extensions::RemoveCloneSuffix(MapName());
  // The search restarts after each erase until no match is left: TOWN_MAP with index 3 gives
  // TOWN_SECTOR_03, with index 12 TOWN_SECTOR_12.
  for (size_t at; (at = name.find("_MAP")) != std::string::npos;) name.erase(at, 4);
  return runtime::Format("{0}_SECTOR_{1:00}", {name, sectorIndex_});
}

engine::Routine CoreMap::LoadSectorAsync(std::string sectorName_, std::function<void(PartMap*)> actAssign_) {
  if (sectorName_.empty()) co_return;
  SceneInstance loaded;
  co_await BaseAssetManager::LoadSceneAsync(std::move(sectorName_), engine::LoadSceneMode::Additive, false, true,
                                            [&loaded](SceneInstance s) { loaded = std::move(s); });
  PartMap* part = nullptr;
  if (loaded.IsValid()) {
    part = BaseSceneManager::GetComponentInRootObject<PartMap>(loaded.Scene);
    // The part keeps the instance so that UnloadSectorAllAsync can unload its scene later.
    if (part) part->SetSceneInstance(loaded);
  }
  if (actAssign_) actAssign_(part);
}

engine::Routine CoreMap::LoadSectorAsync(int sectorIndex_, std::function<void(PartMap*)> actAssign_) {
  std::string name = MakeSectorNameByIndex(sectorIndex_);
  if (name.empty()) {
    if (actAssign_) actAssign_(nullptr);
    co_return;
  }
  engine::Ref<PartMap> found;
  co_await LoadSectorAsync(std::move(name), [&found](PartMap* p) { found = p; });
  if (found) SetPartMap(sectorIndex_, found.Get());
  if (actAssign_) actAssign_(found.Get());
}

engine::Routine CoreMap::LoadSectorAllAsync(std::function<void(std::vector<PartMap*>)> actAssign_) {
  engine::Ref<CoreMap> self(this);
  // With sectors 1 and 2 present, the attempt at 3 reports null and ends the loop.
  for (int index = 1;; ++index) {
    bool got = false;
    co_await LoadSectorAsync(index, [&got](PartMap* p) { got = p != nullptr; });
    // The core map may have been destroyed during the await, so no member is touched before this
    // check.
    if (!self) co_return;
    if (!got) break;
  }
  if (actAssign_) {
    std::vector<PartMap*> parts;
    if (_partMaps) {
      for (auto& [index, part] : *_partMaps) parts.push_back(part.Get());
    }
    actAssign_(std::move(parts));
  }
}

engine::Routine CoreMap::UnloadSectorAllAsync() {
  engine::Ref<CoreMap> self(this);
  // Copied out first, since the registry could change or be dropped while an unload is awaited.
  std::vector<SceneInstance> scenes;
  if (_partMaps) {
    for (auto& [index, part] : *_partMaps) {
      if (part) scenes.push_back(part->sceneInstance());
    }
  }
  for (SceneInstance& s : scenes) co_await BaseAssetManager::UnloadSceneAsync(s);
  if (self) ClearPartMaps();
}

}  // namespace Arvelin
