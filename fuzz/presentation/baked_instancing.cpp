// Baked instancing records: any bytes, as the document a map scene's drawing
// component names, are read or refused with a reason; read records draw one
// frame without a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/content/SceneDocument.h"
#include "presentation/rendering/CustomLightProbe.h"
#include "presentation/rendering/GpuLODDataSceneObjects.h"

namespace {

// Both pointers are set once by SetUpBakedWorld and shared by every input; only the objects
// instantiated from g_scene are made and destroyed per run.
engine::Camera* g_camera = nullptr;
std::optional<engine::SceneDocument> g_scene;

bool SetUpBakedWorld() {
  engine::Log::SetEnabled(false);
  VORN::RegisterRenderingComponents();
  for (const char* mesh : {"Grass_LOD0", "Grass_LOD1"}) {
    engine::AssetCatalogue::RegisterAsset(mesh, [mesh] { return std::make_unique<engine::Mesh>(mesh); });
  }
  for (const char* material : {"GrassMat", "FlatMat"}) {
    // GrassMat alone gets instancing switched on, so records can name a material of either kind.
    const bool instancing = std::string(material) == "GrassMat";
    engine::AssetCatalogue::RegisterAsset(material, [material, instancing] {
      auto m = std::make_unique<engine::Material>(nullptr, material);
      m->SetEnableInstancing(instancing);
      return m;
    });
  }
  g_camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  std::string error;
  // MAP is authored inactive, which leaves the caller time to assign a camera before switching it
  // on.
  g_scene = engine::SceneDocument::Parse(
      R"({"version": 1, "objects": [{"name": "MAP", "active": false, "children": [{"name": "Grass",
          "components": [{"type": "GpuLODDataSceneObjects", "fields": {"bakedData": "BAKE"}}]}]}]})",
      error);
  return g_scene.has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = SetUpBakedWorld();
  if (!ready) __builtin_trap();
  // BAKE is the key the scene's bakedData field names, so the previous input's text must go before
  // this one takes its place.
  engine::AssetCatalogue::Unregister("BAKE");
  engine::AssetCatalogue::RegisterText("BAKE", std::string(reinterpret_cast<const char*>(data), size));
  engine::GameObject* root = g_scene->Instantiate().at(0);
  // The root is still inactive here, hence the true argument: the search has to cover inactive
  // objects, and its result is used without a null check.
  auto* drawing = root->GetComponentInChildren<VORN::GpuLODDataSceneObjects>(true);
  drawing->_camera = g_camera;
  root->SetActive(true);
  engine::Engine::Tick(1.0f / 60.0f);
  // A refused document leaves nothing to draw.
  if (!drawing->enabled() && engine::DrawLog::drawCount() != 0) __builtin_trap();
  // Destroys this run's instance but keeps the parsed scene; the extra tick runs a frame with the
  // instance gone.
  engine::Object::DestroyImmediate(root);
  engine::Engine::Tick(1.0f / 60.0f);
  return 0;
}
