#pragma once
// Class-level registries of the loaded worlds (one per world class), core
// maps and places by name, and the current world. The game's world manager
// fills them as it loads and closes world and map scenes; they hold
// references only.
#include <string>
#include <string_view>

#include "framework/Manager.h"
#include "framework/MapControl.h"
#include "framework/WorldControl.h"

namespace Arvelin {

class BaseWorldManager : public Manager<BaseWorldManager, ISingletonDontDestroyable> {
  using Base = Manager<BaseWorldManager, ISingletonDontDestroyable>;
  VORN_ENGINE_TYPE(BaseWorldManager, Base)

 public:
  using WorldType = const engine::TypeInfo*;

  static void AddWorld(WorldType type_, WorldControl* control_);
  static WorldControl* GetWorld(WorldType type_);
  template <class T>
  static T* GetWorld() {
    return dynamic_cast<T*>(GetWorld(&T::StaticType()));
  }
  static bool RemoveWorld(WorldType type_);
  static void SetCurWorld(WorldType type_);
  static void ClearCurWorld() { SetCurWorld(nullptr); }
  static WorldType curWorldType();
  // None when no world is current or its class is not registered.
  static WorldControl* curWorld() { return GetWorld(curWorldType()); }

  static void SetCoreMap(const std::string& coreMapName_, CoreMap* coreMap_);
  static CoreMap* GetCoreMap(std::string_view coreMapName_);
  template <class T>
  static void SetCoreMap(T* coreMap_) {
    SetCoreMap(T::StaticType().name, coreMap_);
  }
  template <class T>
  static T* GetCoreMap() {
    return dynamic_cast<T*>(GetCoreMap(T::StaticType().name));
  }
  // "<core map>_PART_<index, two digits at least>".
  static std::string MakePartMapName(std::string_view coreMapName_, int partMapIndex_);

  static void AddPlace(const std::string& placeName_, PlaceEnvironment* placeEnvironment_);
  static PlaceEnvironment* GetPlace(std::string_view placeName_);
  template <class T>
  static T* GetPlace() {
    return dynamic_cast<T*>(GetPlace(T::StaticType().name));
  }
  static const std::string& curPlaceName_OLD();
  static void SetCurPlaceName_OLD(std::string name);

 protected:
  BaseWorldManager() = default;
};

}  // namespace Arvelin
