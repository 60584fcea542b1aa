#include "world/manager/WorldClasses.h"

#include <map>

#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/SceneContent.h"
#include "framework/MapControl.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/Cameras.h"
#include "world/worlds/MapWorlds.h"
#include "world/zone/PLACE_GachaShop_01.h"
#include "world/zone/PhotoZone.h"
#include "world/worlds/BarrackHallScoutMap.h"
#include "world/zone/SideMaps.h"
#include "world/zone/TransparentObject.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

std::map<std::string, const engine::TypeInfo*, std::less<>>& WorldTable() {
  static auto* table = new std::map<std::string, const engine::TypeInfo*, std::less<>>();
  return *table;
}

}  // namespace

void WorldClasses::AddComponentType(const std::string& name, Factory factory) {
  if (engine::ComponentRegistry::Find(name)) return;
  engine::ComponentType type;
  type.name = name;
  type.add = factory;
  engine::ComponentRegistry::Register(std::move(type));
}

void WorldClasses::Add(const engine::TypeInfo& type, Factory factory) {
  WorldTable().emplace(std::string(kNamespace) + type.name, &type);
  AddComponentType(type.name, factory);
}

const engine::TypeInfo* WorldClasses::Find(std::string_view qualifiedName) {
  const auto it = WorldTable().find(qualifiedName);
  return it == WorldTable().end() ? nullptr : it->second;
}

std::vector<std::string> WorldClasses::Names() {
  std::vector<std::string> names;
  for (const auto& [name, type] : WorldTable()) names.push_back(name);
  return names;
}

void RegisterWorldClasses() {
  WorldClasses::Register<ZoneWorld>();
  RegisterMapWorldClasses();
  WorldClasses::RegisterComponent<Arvelin::CoreMap>();
  WorldClasses::RegisterComponent<Arvelin::PartMap>();
  WorldClasses::RegisterComponent<Arvelin::PlaceEnvironment>();
  WorldClasses::RegisterComponent<TransparentObject>();
  WorldClasses::RegisterComponent<MAP_DressRoom_01>();
  WorldClasses::RegisterComponent<MAP_BarrackHall_02>();
  WorldClasses::RegisterComponent<MAP_PhotoZone_01>();
  WorldClasses::RegisterComponent<PhotoZone>();
  WorldClasses::RegisterComponent<PLACE_GachaShop_01>();
  WorldClasses::AddComponentType(CMPawnCamera::StaticType().name, [](engine::GameObject& go) -> engine::Component* {
    return CMPawnCamera::Build(go);
  });
  // The barrack hall's fixed camera and its views, switched by priority.
  WorldClasses::AddComponentType(WorldCamera::StaticType().name, [](engine::GameObject& go) -> engine::Component* {
    if (!go.GetComponent<engine::Camera>()) go.AddComponent<engine::Camera>();
    return go.AddComponent<WorldCamera>();
  });
  WorldClasses::AddComponentType(engine::VirtualCamera::StaticType().name,
                                 [](engine::GameObject& go) -> engine::Component* {
                                   return go.AddComponent<engine::VirtualCamera>();
                                 });
}

}  // namespace VORN

namespace VORN {

void RegisterContentScenes() {
  constexpr std::string_view kPrefix = "Scenes/";
  for (const std::string& key : engine::AssetCatalogue::Keys()) {
    if (key.size() <= kPrefix.size() || key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    const std::string name = key.substr(kPrefix.size());
    if (name.find('/') != std::string::npos || engine::SceneManager::IsSceneRegistered(name)) continue;
    engine::SceneContent::Register(name, key);
  }
}

}  // namespace VORN
