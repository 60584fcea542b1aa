#pragma once
// The baker: triangle soups in, tile sets (engine/navigation/TileSet.h) out,
// through Recast. It runs at build time on the scenes under
// tests/fixtures/scenes/; the client never links it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::navbake {

// Triangles with an area each (0..15); the area's bit is the polygons' flag.
struct Soup {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indexes per triangle
  std::vector<uint8_t> areas;   // per triangle
};

struct Walker {
  float radius = 0.3f;
  float height = 2.0f;
  float climb = 0.4f;
  float maxSlope = 45.0f;  // degrees
};

struct BakeSettings {
  float cellSize = 0.1f;
  float cellHeight = 0.1f;
  int tileCells = 128;  // tile width in cells
  Walker walker;
};

// A seeded rolling terrain of `size` x `size` metres with steep rocks
// (holes in the mesh) and flat-topped blocks scattered over it.
struct TerrainSpec {
  uint64_t seed = 1;
  float size = 1000.0f;
  float spacing = 4.0f;
  float amplitude = 12.0f;
  int rocks = 0;
  int blocks = 0;
};

struct BakeResult {
  std::vector<uint8_t> tileSet;
  int tiles = 0;
  int polygons = 0;
};

struct SceneDescription {
  Soup soup;
  BakeSettings settings;
};

// Wavefront OBJ lines: "v x y z", "f a b c ..." (1-based, fanned),
// "usemtl areaN" for the faces after it; others are skipped. Throws
// std::runtime_error naming the line.
Soup ReadObj(std::string_view text);
Soup MakeTerrain(const TerrainSpec& spec);
// Throws std::runtime_error when Recast or Detour fails.
BakeResult Bake(const Soup& soup, const BakeSettings& settings);
// A scene description (JSON: "soup" an OBJ file beside it, or "terrain";
// "cellSize", "cellHeight", "tileCells"). Throws std::runtime_error.
SceneDescription ReadScene(const std::string& path);

}  // namespace engine::navbake
