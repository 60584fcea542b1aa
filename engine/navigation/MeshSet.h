#pragma once
// The meshes the navigation queries answer over, in load order. NavMeshData
// components add theirs when loaded and switch them with their enabled
// state. Main thread only.
#include <cstdint>
#include <vector>

namespace engine::navigation {

class TiledMesh;

class MeshSet {
 public:
  static void Add(const TiledMesh* mesh);
  static void SetEnabled(const TiledMesh* mesh, bool enabled);
  static void Remove(const TiledMesh* mesh);
  // Enabled meshes in load order.
  static const std::vector<const TiledMesh*>& Enabled();
  // Counts the changes of the enabled set: agents that knew an older value
  // look at the mesh under them again.
  static uint64_t Generation();
};

}  // namespace engine::navigation
