// Arbitrary bytes as a scene document of the client, with every component
// type the client's boot registers: the worlds and maps with their scene
// parts (the guild battle's directors and cameras among them), the
// presentation scripts and pawn models, and the drawing components with
// their culling distances, LOD path lists and light-probe lists. A document
// is refused with an error naming a place, or loaded into a scratch scene
// whose components then run their first frames before it is unloaded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/SceneManager.h"
#include "engine/content/SceneContent.h"
#include "engine/content/SceneDocument.h"
#include "world/manager/WorldClasses.h"

namespace {

// What the seeds' drawing components name, so their set-up goes past the
// look-up; a mutated name finds nothing, as a broken scene would.
void RegisterSceneAssets() {
  for (const char* mesh : {"Grass_LOD0", "Grass_LOD1", "Meshes/Ground"}) {
    engine::AssetCatalogue::RegisterAsset(mesh, [mesh] {
      auto m = std::make_unique<engine::Mesh>(mesh);
      m->SetVertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}});
      m->SetTriangles({0, 1, 2});
      return std::unique_ptr<engine::Object>(std::move(m));
    });
  }
  // Baked instancing cells, as a map's drawing component names them.
  engine::AssetCatalogue::RegisterText("Bakes/Grass", R"({"cullingDis": [30, 60, 100],
    "keys": [{"keys": [{"mesh": "Grass_LOD0", "materials": ["GrassMat"]},
                       {"mesh": "Grass_LOD1", "materials": ["GrassMat", ""]}]}],
    "values": [{"list": [{"aabb": {"center": [0, 0, 45], "extents": [1, 1, 1]},
      "list": [{"lightProbePosList": [[0, 0, 45]], "worldMatrixList": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,45,1]]}]}]}]})");
  for (const char* material : {"GrassMat", "FlatMat"}) {
    engine::AssetCatalogue::RegisterAsset(material, [material] {
      auto m = std::make_unique<engine::Material>(nullptr, material);
      m->SetEnableInstancing(true);
      return std::unique_ptr<engine::Object>(std::move(m));
    });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::SetEnabled(false);
    VORN::RegisterSceneComponentTypes();
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto doc = engine::SceneDocument::Parse(text, error);
  if (!doc) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  RegisterSceneAssets();
  engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  engine::AssetCatalogue::RegisterText("Scenes/Scratch", std::string(text));
  engine::SceneContent::Register("Scratch", "Scenes/Scratch");
  engine::SceneManager::LoadScene("Scratch");
  engine::Engine::Tick(1.0f / 60.0f);
  const engine::Scene scene = engine::SceneManager::GetSceneByName("Scratch");
  if (!scene.IsValid()) __builtin_trap();
  // Awake, Start and a few updates of whatever the document made.
  engine::Engine::RunFrames(4, 1.0f / 30.0f);
  engine::Engine::Reset();
  return 0;
}
