/*
 * Keeps one shared record of loaded worlds, core maps and places, together with the current world
 * type and place name, and answers lookups from it. The static methods all reach the record
 * through W(), which creates it on first use. Adding under a key already present replaces the
 * reference, and looking up an unknown key gives null without adding an entry.
 */
#include "framework/BaseWorldManager.h"

#include <map>
#include <unordered_map>

#include "framework/internal/ResetHooks.h"
#include "runtime/Format.h"

namespace Arvelin {

namespace {

struct WorldState {
  std::unordered_map<BaseWorldManager::WorldType, engine::Ref<WorldControl>> loadedWorlds;
  // The transparent comparison lets find take a string_view without building a std::string.
  std::map<std::string, engine::Ref<CoreMap>, std::less<>> loadedCoreMaps;
  BaseWorldManager::WorldType curWorldType = nullptr;
  std::map<std::string, engine::Ref<PlaceEnvironment>, std::less<>> loadedPlaces_OLD;
  std::string curPlaceName_OLD;
};

WorldState& W() {
  static WorldState state;
  detail::HookReset<WorldState>([] {
    state = WorldState{};
    // These flags live outside WorldState, so assigning a fresh state does not clear them.
    WorldControl::ResetFlagsForTests();
  });
  return state;
}

}  // namespace

void BaseWorldManager::AddWorld(WorldType type_, WorldControl* control_) { W().loadedWorlds[type_] = control_; }

WorldControl* BaseWorldManager::GetWorld(WorldType type_) {
  // curWorld() passes the current type straight in, and that is null when no world is current.
  if (!type_) return nullptr;
  auto it = W().loadedWorlds.find(type_);
  return it == W().loadedWorlds.end() ? nullptr : it->second.Get();
}

// Leaves curWorldType as it is; curWorld() then gives null because the type is no longer found.
bool BaseWorldManager::RemoveWorld(WorldType type_) { return W().loadedWorlds.erase(type_) > 0; }

void BaseWorldManager::SetCurWorld(WorldType type_) { W().curWorldType = type_; }

BaseWorldManager::WorldType BaseWorldManager::curWorldType() { return W().curWorldType; }

void BaseWorldManager::SetCoreMap(const std::string& coreMapName_, CoreMap* coreMap_) {
  W().loadedCoreMaps[coreMapName_] = coreMap_;
}

CoreMap* BaseWorldManager::GetCoreMap(std::string_view coreMapName_) {
  auto it = W().loadedCoreMaps.find(coreMapName_);
  return it == W().loadedCoreMaps.end() ? nullptr : it->second.Get();
}

std::string BaseWorldManager::MakePartMapName(std::string_view coreMapName_, int partMapIndex_) {
  return runtime::Format("{0}_PART_{1:00}", {coreMapName_, partMapIndex_});
}

void BaseWorldManager::AddPlace(const std::string& placeName_, PlaceEnvironment* placeEnvironment_) {
  W().loadedPlaces_OLD[placeName_] = placeEnvironment_;
}

PlaceEnvironment* BaseWorldManager::GetPlace(std::string_view placeName_) {
  auto it = W().loadedPlaces_OLD.find(placeName_);
  return it == W().loadedPlaces_OLD.end() ? nullptr : it->second.Get();
}

const std::string& BaseWorldManager::curPlaceName_OLD() { return W().curPlaceName_OLD; }

void BaseWorldManager::SetCurPlaceName_OLD(std::string name) { W().curPlaceName_OLD = std::move(name); }

}  // namespace Arvelin
