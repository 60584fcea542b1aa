// Arbitrary bytes as a scene document: refused with an error naming a place,
// or built through the component registry into a scratch scene, whose
// colliders then take a physics pass, a ray cast and a sphere overlap.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"
#include "engine/SceneManager.h"
#include "engine/content/SceneContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto doc = engine::SceneDocument::Parse(text, error);
  if (!doc) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  engine::AssetCatalogue::RegisterText("Scenes/Scratch", std::string(text));
  engine::AssetCatalogue::RegisterAsset("Meshes/Ground", [] {
    auto mesh = std::make_unique<engine::Mesh>("Ground");
    mesh->SetVertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}});
    mesh->SetTriangles({0, 1, 2});
    return std::unique_ptr<engine::Object>(std::move(mesh));
  });
  engine::SceneContent::Register("Scratch", "Scenes/Scratch");
  engine::SceneManager::LoadScene("Scratch");
  engine::Engine::Tick(1.0f / 60.0f);
  const engine::Scene scene = engine::SceneManager::GetSceneByName("Scratch");
  if (!scene.IsValid() || scene.rootCount() != static_cast<int>(doc->roots().size())) __builtin_trap();
  engine::Engine::Tick(1.0f / 60.0f);
  engine::RaycastHit hit;
  engine::Physics::Raycast({0, 1, -50}, {0, 0, 1}, hit);
  (void)engine::Physics::OverlapSphere({0, 0, 0}, 5.0f);
  engine::Engine::Reset();
  return 0;
}
