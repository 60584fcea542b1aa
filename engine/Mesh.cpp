/*
 * Keeps a mesh's vertices, triangle indexes and sub-mesh slices consistent with each other. The
 * setters check the incoming data against what is already held before moving it in, so a refused
 * call leaves the mesh and its version as they were. Indexes are checked against the current
 * vertices, so a new mesh needs its vertices before its triangles.
 */
#include "engine/Mesh.h"

#include <algorithm>

namespace engine {

namespace {

bool IndicesFit(const std::vector<int32_t>& indices, size_t vertexCount) {
  return std::all_of(indices.begin(), indices.end(), [vertexCount](int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < vertexCount;
  });
}

bool SubMeshesFit(const std::vector<SubMeshDescriptor>& subMeshes, size_t indexCount) {
  return std::all_of(subMeshes.begin(), subMeshes.end(), [indexCount](const SubMeshDescriptor& s) {
    if (s.indexStart < 0 || s.indexCount < 0 || s.indexCount % 3 != 0) return false;
    // Widened before adding, so two large int32_t values cannot overflow; start 3 with count 6
    // needs at least 9 indexes.
    return static_cast<size_t>(s.indexStart) + static_cast<size_t>(s.indexCount) <= indexCount;
  });
}

}  // namespace

Mesh::Mesh(std::string name) : Object(std::move(name)) {}

// With index 3 in use, a list of 3 vertices is refused; call Clear first to shrink that far.
bool Mesh::SetVertices(std::vector<Vector3> vertices) {
  if (!IndicesFit(indices_, vertices.size())) return false;
  vertices_ = std::move(vertices);
  ++version_;
  return true;
}

bool Mesh::SetTriangles(std::vector<int32_t> indices) {
  if (indices.size() > static_cast<size_t>(INT32_MAX)) return false;
  const SubMeshDescriptor whole{0, static_cast<int32_t>(indices.size())};
  return SetIndices(std::move(indices), {whole});
}

bool Mesh::SetIndices(std::vector<int32_t> indices, std::vector<SubMeshDescriptor> subMeshes) {
  if (!IndicesFit(indices, vertices_.size()) || !SubMeshesFit(subMeshes, indices.size())) return false;
  indices_ = std::move(indices);
  subMeshes_ = std::move(subMeshes);
  ++version_;
  return true;
}

std::vector<int32_t> Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return {};
  const SubMeshDescriptor& s = subMeshes_[static_cast<size_t>(subMesh)];
  auto first = indices_.begin() + s.indexStart;
  return {first, first + s.indexCount};
}

void Mesh::Clear() {
  vertices_.clear();
  indices_.clear();
  subMeshes_.clear();
  ++version_;
}

}  // namespace engine
