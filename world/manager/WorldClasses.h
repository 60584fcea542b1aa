#pragma once
// The closed table of world classes: "VORN." + class name -> the class. The
// world layer fills it at start-up with every class it builds (and each one
// becomes a component type that scene documents may name); a name the table
// lacks opens nothing. No name is ever looked up anywhere else.
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/TypeInfo.h"
#include "engine/content/ComponentRegistry.h"

namespace VORN {

class WorldClasses {
 public:
  static constexpr std::string_view kNamespace = "VORN.";

  // Adds T under "VORN." + its name and as a component type of the scene
  // documents; a second registration of a name changes nothing.
  template <class T>
  static void Register() {
    Add(T::StaticType(), [](engine::GameObject& go) -> engine::Component* { return go.AddComponent<T>(); });
  }
  // A scene-document component type that is no world class (maps, places).
  template <class T>
  static void RegisterComponent() {
    AddComponentType(T::StaticType().name,
                     [](engine::GameObject& go) -> engine::Component* { return go.AddComponent<T>(); });
  }
  // A scene-document component type made by its own builder.
  using Factory = engine::Component* (*)(engine::GameObject&);
  static void AddComponentType(const std::string& name, Factory factory);
  // The class of a qualified name ("VORN.WORLD_Field_01"), or none.
  static const engine::TypeInfo* Find(std::string_view qualifiedName);
  static std::vector<std::string> Names();

 private:
  static void Add(const engine::TypeInfo& type, Factory factory);
};

// The world layer's classes: ZoneWorld, CoreMap, PartMap, PlaceEnvironment
// and the field camera (made with its brain and pipeline data).
void RegisterWorldClasses();

// Every component type a scene or template document of the client may name,
// in the order the boot registers them (the first registration of a name
// stands): an animator with its controller by key and the plain pawn model,
// the world classes above, the presentation scripts, the pet and hero model
// classes, the instancing, LOD and light-probe components map scenes
// carry, and the map features with their baked light maps. The boot calls it; so does the fuzz target of scene documents.
void RegisterSceneComponentTypes();

// The content's scene documents: each catalogue key under "Scenes/" is the
// scene of its file name (world, core and part-map scenes).
void RegisterContentScenes();

}  // namespace VORN
