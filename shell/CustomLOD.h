#pragma once
// Level-of-detail data on a model asset, read by the pawns: the mesh-set keys
// of levels 0 to 2, the size factor of the level-of-detail pass and the
// model's bounds. A loaded mesh set (CustomLODRendererList) carries the
// meshes of one level; SetMesh puts them on the model for that level.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Mesh.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/math/Bounds.h"

namespace VORN {

class CustomLODRendererList final : public engine::Behaviour {
  VORN_ENGINE_TYPE(CustomLODRendererList, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::Mesh>> _meshes;
};

class CustomLOD final : public engine::Behaviour {
  VORN_ENGINE_TYPE(CustomLOD, engine::Behaviour)

 public:
  std::vector<std::string> MeshPath;
  float _objectSize = 1.0f;
  // The model's renderers (the pet reads them for its light probes).
  std::vector<engine::Ref<engine::Renderer>> Renderers;
  // The model's box about its own position.
  engine::Vector3 _boundsCenter;
  engine::Vector3 _boundsSize = engine::Vector3::one();

  engine::Bounds GetBounds(const engine::Vector3& position) const {
    return engine::Bounds(position + _boundsCenter, _boundsSize);
  }
  // Level and meshes last put on the model; -1 before any.
  void SetMesh(int level, const std::vector<engine::Ref<engine::Mesh>>& meshes) {
    _meshLevel = level;
    _meshes = meshes;
  }
  int MeshLevel() const { return _meshLevel; }
  const std::vector<engine::Ref<engine::Mesh>>& Meshes() const { return _meshes; }

 private:
  int _meshLevel = -1;
  std::vector<engine::Ref<engine::Mesh>> _meshes;
};

}  // namespace VORN
