#include "world/manager/WorldClasses.h"

#include <map>

#include "engine/Log.h"
#include "framework/MapControl.h"
#include "presentation/camera/CMPawnCamera.h"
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
  WorldClasses::RegisterComponent<Arvelin::CoreMap>();
  WorldClasses::RegisterComponent<Arvelin::PartMap>();
  WorldClasses::RegisterComponent<Arvelin::PlaceEnvironment>();
  WorldClasses::AddComponentType(CMPawnCamera::StaticType().name, [](engine::GameObject& go) -> engine::Component* {
    return CMPawnCamera::Build(go);
  });
}

}  // namespace VORN
