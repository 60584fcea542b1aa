#pragma once
// Level-of-detail data on a model: its renderers, the mesh-set key of each
// level, its cloth parts (simulated at level 0 only), its size and bounds. A
// loaded mesh set (CustomLODRendererList) carries one mesh per renderer of
// the model; SetMesh puts them on the renderers for that level.
//
// Model and mesh-set templates carry them as text: the renderers and cloth
// parts by their paths under the component's object, ';' between entries
// ("renderers": "MESH/BODY;MESH/HAIR", "meshPath": "X_Mesh0;X_Mesh1;X_Mesh2");
// a mesh set names one mesh per renderer ("meshes": "BODY_LOD1;HAIR_LOD1").
#include <cstdint>
#include <memory>
#include <span>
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
  // One mesh per renderer position of the model; the set owns them.
  std::vector<std::shared_ptr<engine::Mesh>> _meshes;
  const std::vector<std::shared_ptr<engine::Mesh>>& Meshes() const { return _meshes; }
  void SetActive(bool active);
  // Content: a new mesh of each name, in renderer order.
  void SetMeshes(std::string names);
  // Content: the blend shapes of each mesh, in the same order (';' split;
  // a mesh past the list has none).
  void SetBlendShapes(std::string counts);

 private:
  std::vector<int> _blendShapes;
  void ApplyBlendShapes();
};

class CustomLOD final : public engine::Behaviour {
  VORN_ENGINE_TYPE(CustomLOD, engine::Behaviour)

 public:
  using MeshList = std::vector<std::shared_ptr<engine::Mesh>>;

  // The cloth-simulation parts; only their objects are switched.
  std::vector<engine::Ref<engine::Component>> Cloths;
  std::vector<engine::Ref<engine::Renderer>> Renderers;
  std::vector<std::string> MeshPath;
  float _objectSize = 1.0f;
  engine::Bounds _bounds;
  engine::Vector3 _boundsCenter;

  const engine::Bounds& Bounds() const { return _bounds; }
  void SetBounds(const engine::Bounds& bounds) { _bounds = bounds; }
  const engine::Vector3& BoundsCenter() const { return _boundsCenter; }
  float ObjectSize() const { return _objectSize; }
  int32_t Count() const { return static_cast<int32_t>(MeshPath.size()); }
  void Clear();

  // Content: the paths are looked up once the template's objects are all
  // made (at the component's first use).
  void SetRenderers(std::string paths);
  void SetCloths(std::string paths);
  void SetMeshPath(std::string keys);
  // Takes up the paths content named, when there are any left.
  void Resolve();

  // Applies a level: no list clears the meshes and leaves the cloth off; a
  // list shorter than the renderers leaves the renderers past its end as
  // they are (logged).
  void SetMesh(int32_t level, const MeshList* meshes);
  void SetMesh(int32_t level, const MeshList& meshes) { SetMesh(level, &meshes); }
  // The union of the present renderers' world boxes, else a unit box at
  // `position`; kept in `_bounds`.
  engine::Bounds GetBounds(const engine::Vector3& position);
  // Authoring: the renderers' world box and the centre of their local boxes.
  void SetBounds(std::span<const engine::Ref<engine::Renderer>> renderers);

  // The level last applied; -1 before any.
  int32_t MeshLevel() const { return _lodIndex; }
  // The list last applied (empty after a clear).
  const MeshList& Meshes() const { return _applied; }

 private:
  int32_t _lodIndex = -1;
  MeshList _applied;
  std::string _rendererPaths, _clothPaths;
  bool _pendingPaths = false;
};

// Both as component types of the template documents.
void RegisterCustomLODComponents();

}  // namespace VORN
