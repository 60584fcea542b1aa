/*
 * Fills the registries through which scene documents and world names reach C++ classes. A world
 * class goes into two places, the qualified-name table and the engine's component registry, while
 * maps, cameras and other scene parts go into the registry only. Nearly every path checks for an
 * existing name first, so the order of the calls decides which factory a shared name gets. The
 * last function does the same for scenes, deriving their names from asset catalogue keys.
 */
#include "world/manager/WorldClasses.h"

#include <map>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/PlayableDirector.h"
#include "engine/Timeline.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/SceneContent.h"
#include "framework/MapControl.h"
#include "framework/MapFeatures.h"
#include "pawns/expansion/ExpansionClasses.h"
#include "pawns/fx/FxClasses.h"
#include "pawns/model/HeroPawnModels.h"
#include "pawns/model/PawnModel.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/camera/NewPawnCamera.h"
#include "presentation/rendering/CustomLightProbe.h"
#include "runtime/Utf8.h"
#include "shell/Cameras.h"
#include "shell/ShellComponents.h"
#include "world/worlds/MapWorlds.h"
#include "world/zone/PLACE_GachaShop_01.h"
#include "world/zone/PhotoZone.h"
#include "world/zone/TestAuctionMap.h"
#include "world/worlds/BarrackHallScoutMap.h"
#include "world/zone/SideMaps.h"
#include "world/zone/TransparentObject.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

// Created on first use and never freed, so registration does not depend on the order of static
// initialisation and lookups still work during shutdown. The transparent comparator lets Find
// search by string_view without building a string.
std::map<std::string, const engine::TypeInfo*, std::less<>>& WorldTable() {
  static auto* table = new std::map<std::string, const engine::TypeInfo*, std::less<>>();
  return *table;
}

}  // namespace

// Makes a type with no fields. Types that a document configures through fields, such as Animator,
// are built by hand further down.
void WorldClasses::AddComponentType(const std::string& name, Factory factory) {
  if (engine::ComponentRegistry::Find(name)) return;
  engine::ComponentType type;
  type.name = name;
  type.add = factory;
  engine::ComponentRegistry::Register(std::move(type));
}

// The table stores the address of `type`, so it must outlive the table. A type named ZoneWorld is
// found as "VORN.ZoneWorld" here but as plain "ZoneWorld" in scene documents.
void WorldClasses::Add(const engine::TypeInfo& type, Factory factory) {
  WorldTable().emplace(std::string(kNamespace) + type.name, &type);
  AddComponentType(type.name, factory);
}

// Expects the full name with its prefix; a bare class name gives null.
const engine::TypeInfo* WorldClasses::Find(std::string_view qualifiedName) {
  const auto it = WorldTable().find(qualifiedName);
  return it == WorldTable().end() ? nullptr : it->second;
}

// The names come out sorted, not in the order of registration, because the table is an ordered
// map.
std::vector<std::string> WorldClasses::Names() {
  std::vector<std::string> names;
  for (const auto& [name, type] : WorldTable()) names.push_back(name);
  return names;
}

void RegisterWorldClasses() {
  WorldClasses::Register<ZoneWorld>();
  RegisterMapWorldClasses();
  // From here on the types can be named in scene documents, but WorldClasses::Find does not know
  // them.
  WorldClasses::RegisterComponent<Arvelin::CoreMap>();
  WorldClasses::RegisterComponent<Arvelin::PartMap>();
  WorldClasses::RegisterComponent<Arvelin::PlaceEnvironment>();
  WorldClasses::RegisterComponent<TransparentObject>();
  WorldClasses::RegisterComponent<MAP_DressRoom_01>();
  WorldClasses::RegisterComponent<MAP_BarrackHall_02>();
  WorldClasses::RegisterComponent<MAP_PhotoZone_01>();
  WorldClasses::RegisterComponent<PhotoZone>();
  WorldClasses::RegisterComponent<PLACE_GachaShop_01>();
#if VORN_DEVELOPER_BUILD
  WorldClasses::RegisterComponent<Tool::MAP_TestAuction>();
#endif
  // The lambdas here must not capture anything, since Factory is a plain function pointer.
  WorldClasses::AddComponentType(CMPawnCamera::StaticType().name, [](engine::GameObject& go) -> engine::Component* {
    return CMPawnCamera::Build(go);
  });
  // The barrack hall's fixed camera and its views, switched by priority.
  WorldClasses::AddComponentType(WorldCamera::StaticType().name, [](engine::GameObject& go) -> engine::Component* {
    // The camera is added first, and only when the object has none, so one that the scene already
    // placed there is kept.
    if (!go.GetComponent<engine::Camera>()) go.AddComponent<engine::Camera>();
    return go.AddComponent<WorldCamera>();
  });
  // The orbiting pawn camera a world scene may carry instead of the rig.
  WorldClasses::AddComponentType(NewPawnCamera::StaticType().name, [](engine::GameObject& go) -> engine::Component* {
    if (!go.GetComponent<engine::Camera>()) go.AddComponent<engine::Camera>();
    return go.AddComponent<NewPawnCamera>();
  });
  WorldClasses::AddComponentType(engine::VirtualCamera::StaticType().name,
                                 [](engine::GameObject& go) -> engine::Component* {
                                   return go.AddComponent<engine::VirtualCamera>();
                                 });
  // A scene's own timeline (the arena's intro): its document by key.
  if (!engine::ComponentRegistry::Find("PlayableDirector")) {
    engine::ComponentType director;
    director.name = "PlayableDirector";
    director.add = [](engine::GameObject& go) -> engine::Component* {
      return go.AddComponent<engine::PlayableDirector>();
    };
    engine::ComponentField asset;
    asset.name = "playableAsset";
    asset.type = engine::FieldType::String;
    // The document gives an asset key as a string. The cast yields null both for an unknown key
    // and for an asset of another kind; either way the error is logged and the null is still
    // passed to SetPlayableAsset.
    asset.set = [](engine::Component& c, const engine::FieldValue& v) {
      auto* timeline = dynamic_cast<engine::TimelineAsset*>(engine::AssetCatalogue::LoadAsset(std::get<std::string>(v)));
      if (!timeline) engine::Log::Error("PlayableDirector: no timeline " + runtime::QuotedText(std::get<std::string>(v)));
      static_cast<engine::PlayableDirector&>(c).SetPlayableAsset(timeline);
    };
    director.fields.push_back(std::move(asset));
    engine::ComponentRegistry::Register(std::move(director));
  }
}

namespace {

// The animator the content's model templates name, with its controller by
// key; the pawn models register with their fields beside their classes.
void RegisterModelComponents() {
  // This registration bypasses AddComponentType because of the field below, so it needs its own
  // check for a name already taken.
  if (!engine::ComponentRegistry::Find("Animator")) {
    engine::ComponentType animator;
    animator.name = "Animator";
    animator.add = [](engine::GameObject& go) -> engine::Component* { return go.AddComponent<engine::Animator>(); };
    engine::ComponentField controller;
    controller.name = "controller";
    controller.type = engine::FieldType::String;
    // Resolves the key when the field is set, so the controller must be in the catalogue by the
    // time a document is read, not when this function runs.
    controller.set = [](engine::Component& c, const engine::FieldValue& v) {
      auto* asset = dynamic_cast<engine::RuntimeAnimatorController*>(
          engine::AssetCatalogue::LoadAsset(std::get<std::string>(v)));
      if (!asset) engine::Log::Error("Animator: no controller " + runtime::QuotedText(std::get<std::string>(v)));
      static_cast<engine::Animator&>(c).SetRuntimeAnimatorController(asset);
    };
    animator.fields.push_back(std::move(controller));
    engine::ComponentRegistry::Register(std::move(animator));
  }
}


}  // namespace

// Moving a call can change which factory wins for a name that two of them register, since
// AddComponentType ignores the later one.
void RegisterSceneComponentTypes() {
  RegisterModelComponents();
  RegisterWorldClasses();
  RegisterExpansionClasses();
  RegisterPawnModelClasses();
  RegisterFxClasses();
  RegisterRenderingComponents();
  Arvelin::RegisterMapFeatureComponents();
  RegisterShellComponents();
}

}  // namespace VORN

namespace VORN {

void RegisterContentScenes() {
  constexpr std::string_view kPrefix = "Scenes/";
  for (const std::string& key : engine::AssetCatalogue::Keys()) {
    // Keeps keys that start with the prefix and have something after it: "Scenes/Hall" passes,
    // while "Scenes/" alone is dropped by the length test.
    if (key.size() <= kPrefix.size() || key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    const std::string name = key.substr(kPrefix.size());
    // Only keys directly under the prefix count, so "Scenes/a/b" is passed over. A scene
    // registered earlier under the same name keeps its place.
    if (name.find('/') != std::string::npos || engine::SceneManager::IsSceneRegistered(name)) continue;
    engine::SceneContent::Register(name, key);
  }
}

}  // namespace VORN
