#pragma once
// The baked fixture scenes as catalogue assets and scene objects, and an
// engine reset around every test.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NavMeshData.h"
#include "engine/Navigation.h"

namespace navtest {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing " + path);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::vector<uint8_t> BakedBytes(const std::string& scene) {
  return ReadBytes(std::string(VORN_NAV_FIXTURES_DIR) + "/" + scene + ".navtiles");
}

inline std::string ScenePath(const std::string& file) {
  return std::string(VORN_FIXTURES_DIR) + "/scenes/" + file;
}

// A scene object carrying the tile set under `key`.
inline engine::NavMeshData* PlaceKey(const std::string& key) {
  auto* go = engine::GameObject::Create("NavMesh " + key);
  auto* data = go->AddComponent<engine::NavMeshData>();
  data->SetAssetKey(key);
  return data;
}

inline engine::NavMeshData* PlaceBytes(const std::string& key, std::vector<uint8_t> bytes) {
  engine::AssetCatalogue::RegisterBytes(key, std::move(bytes));
  return PlaceKey(key);
}

// The mesh of a baked scene, under the key "nav/<scene>".
inline engine::NavMeshData* PlaceMesh(const std::string& scene) {
  const std::string key = "nav/" + scene;
  if (!engine::AssetCatalogue::ContainsKey(key)) engine::AssetCatalogue::RegisterBytes(key, BakedBytes(scene));
  return PlaceKey(key);
}

// The mesh surface's height under (x, z), found by a wide sample from above.
inline float SurfaceY(float x, float z, float from = 0.5f) {
  engine::NavMeshHit hit;
  if (!engine::NavMesh::SamplePosition({x, from, z}, hit, 0.6f, engine::NavMesh::AllAreas))
    throw std::runtime_error("no surface there");
  return hit.position.y;
}

class NavTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

}  // namespace navtest
