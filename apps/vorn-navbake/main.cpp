// vorn-navbake <scene.json> <out.navtiles>: bakes a scene's triangle soup into
// a tile set.
#include <cstdio>
#include <exception>
#include <fstream>

#include "engine/navbake/NavBake.h"

// Returns 2 for a wrong argument count, 1 when reading, baking or writing fails, and 0 once the
// tile set is written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vorn-navbake <scene.json> <out.navtiles>\n");
    return 2;
  }
  try {
    const auto scene = engine::navbake::ReadScene(argv[1]);
    const auto result = engine::navbake::Bake(scene.soup, scene.settings);
    // Opened only after the bake has succeeded: opening truncates, so a scene that throws leaves
    // an earlier output file as it was.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(result.tileSet.data()), static_cast<std::streamsize>(result.tileSet.size()));
    if (!out) {
      std::fprintf(stderr, "vorn-navbake: %s: cannot be written\n", argv[2]);
      return 1;
    }
    std::printf("%s: %d tiles, %d polygons, %zu bytes\n", argv[2], result.tiles, result.polygons,
                result.tileSet.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorn-navbake: %s\n", e.what());
    return 1;
  }
  return 0;
}
