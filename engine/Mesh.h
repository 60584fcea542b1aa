#pragma once
// Mesh data, headless: vertex positions, one triangle index list and the
// sub-meshes that slice it. Nothing is drawn; geometry queries read it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

// A slice of the index list read as a triangle list (three indexes per
// triangle from indexStart on).
struct SubMeshDescriptor {
  int32_t indexStart = 0;
  int32_t indexCount = 0;
  bool operator==(const SubMeshDescriptor&) const = default;
};

class Mesh final : public Object {
  VORN_ENGINE_TYPE(Mesh, Object)

 public:
  explicit Mesh(std::string name = {});

  const std::vector<Vector3>& vertices() const { return vertices_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  // Refused (false, nothing changed) when the current indexes reach past
  // the new vertex list.
  bool SetVertices(std::vector<Vector3> vertices);

  // The whole index list, every sub-mesh's slice included.
  const std::vector<int32_t>& indices() const { return indices_; }
  // One sub-mesh over the whole list.
  bool SetTriangles(std::vector<int32_t> indices);
  // Refused (false, nothing changed) unless every index names a vertex and
  // every sub-mesh is a whole number of triangles inside the list.
  bool SetIndices(std::vector<int32_t> indices, std::vector<SubMeshDescriptor> subMeshes);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  const std::vector<SubMeshDescriptor>& subMeshes() const { return subMeshes_; }
  // The sub-mesh's slice, copied; empty for a sub-mesh that does not exist.
  std::vector<int32_t> GetTriangles(int subMesh) const;

  // Morph targets: only their number is kept.
  int blendShapeCount() const { return blendShapeCount_; }
  void SetBlendShapeCount(int count) { blendShapeCount_ = count < 0 ? 0 : count; }

  void Clear();
  // Bumped by every change, so that derived data (world-space copies) can
  // tell when it is stale.
  uint64_t version() const { return version_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int32_t> indices_;
  std::vector<SubMeshDescriptor> subMeshes_;
  uint64_t version_ = 0;
  int blendShapeCount_ = 0;
};

// The mesh of a scene object. Copies of one template built from the same
// mesh share it.
class MeshFilter final : public Component {
  VORN_ENGINE_TYPE(MeshFilter, Component)

 public:
  Mesh* sharedMesh() const { return sharedMesh_.get(); }
  const std::shared_ptr<Mesh>& sharedMeshPtr() const { return sharedMesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { sharedMesh_ = std::move(mesh); }

 private:
  std::shared_ptr<Mesh> sharedMesh_;
};

}  // namespace engine
