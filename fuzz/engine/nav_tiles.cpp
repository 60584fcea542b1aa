// Arbitrary bytes as a tile set: refused by the container's checks, or
// added to Detour and asked ten queries (samples, paths, edge rays and the
// triangulation) at points taken from its tiles and from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/Navigation.h"
#include "engine/navigation/TiledMesh.h"

namespace {

engine::Vector3 PointFrom(const uint8_t* data, size_t size, size_t at, const engine::NavMeshTriangulation& t) {
  // Half the points on the mesh's own vertices, half anywhere the bytes say.
  uint32_t word = 0;
  if (size >= 4) std::memcpy(&word, data + (at * 4) % (size - 3), 4);
  if (!t.vertices.empty() && (word & 1)) return t.vertices[(word >> 1) % t.vertices.size()];
  float xyz[3];
  for (int i = 0; i < 3; ++i) {
    uint32_t bits = 0;
    if (size >= 4) std::memcpy(&bits, data + ((at * 3 + static_cast<size_t>(i)) * 4) % (size - 3), 4);
    std::memcpy(&xyz[i], &bits, 4);
  }
  return {xyz[0], xyz[1], xyz[2]};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto mesh = engine::navigation::TiledMesh::Load(std::span<const uint8_t>(data, size), error);
  if (!mesh) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  engine::NavMeshTriangulation triangulation;
  mesh->AppendTriangulation(triangulation);
  for (int32_t i : triangulation.indices)
    if (i < 0 || static_cast<size_t>(i) >= triangulation.vertices.size()) __builtin_trap();
  std::vector<engine::Vector3> corners;
  for (size_t q = 0; q < 3; ++q) {
    const engine::Vector3 a = PointFrom(data, size, q * 2, triangulation);
    const engine::Vector3 b = PointFrom(data, size, q * 2 + 1, triangulation);
    engine::navigation::MeshPoint from, to;
    const bool onA = mesh->Sample(a, 1.0f, engine::NavMesh::AllAreas, from);
    const bool onB = mesh->Sample(b, static_cast<float>(q) * 20.0f, engine::NavMesh::AllAreas, to);
    if (onA && onB) {
      const auto status = mesh->Path(from, to, engine::NavMesh::AllAreas, corners);
      if (status != engine::NavMeshPathStatus::Invalid && corners.empty()) __builtin_trap();
    }
    if (onA) {
      engine::NavMeshHit hit;
      mesh->Raycast(from, b, engine::NavMesh::AllAreas, hit);
    }
  }
  return 0;
}
