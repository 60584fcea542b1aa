#pragma once
// Takes over the drawing of a scene's static mesh renderers: their sub-meshes
// are grouped into prototypes (mesh, material, slot), each prototype's
// instances sorted into square cells on the ground plane, and every frame the
// cells near the camera and inside its frustum are drawn with instanced draws.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "presentation/rendering/InstancingCore.h"

namespace engine {
class Camera;
class Material;
class Mesh;
class Renderer;
}  // namespace engine

namespace VORN {

class GpuInstancingForSceneObjects : public engine::Behaviour {
  VORN_ENGINE_TYPE(GpuInstancingForSceneObjects, engine::Behaviour)

 public:
  struct Key {
    const engine::Mesh* mesh = nullptr;
    const engine::Material* material = nullptr;
    int32_t subMeshIndex = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept;
  };
  struct Data {
    std::vector<engine::Vector3> poses;
    std::vector<engine::Matrix4x4> matrices;
    engine::Bounds aabb;
  };
  struct Prototype {
    Key key;
    engine::Ref<engine::Mesh> mesh;
    engine::Ref<engine::Material> material;
    std::vector<Data> cells;  // in creation order
  };

  GpuInstancingForSceneObjects();
  ~GpuInstancingForSceneObjects() override;

  // Settings stored with the scene.
  engine::Ref<engine::Camera> _camera;
  std::vector<engine::Ref<engine::Renderer>> _meshRenderers;
  float _perBoundSize = 20.0f;
  float _cullingDis = 100.0f;
  // Scene documents: the renderers as paths under this object ('|' between
  // them), the cell edge and the distance (a live component gathers again).
  void SetMeshRenderers(std::string paths);
  void SetPerBoundSize(float edge) {
    _perBoundSize = edge;
    Regather();
  }
  void SetCullingDis(float distance) {
    _cullingDis = distance;
    Regather();
  }

  // Rebuilds the prototypes from the renderers and switches the taken ones
  // off. False (logged, nothing gathered) for a cell edge or cell index that
  // cannot be used.
  bool Initialize();

  float sqrCullingDis = 10000.0f;
  int32_t _layer = 0;
  const std::vector<Prototype>& datas() const { return _datas; }

  // One frame's drawing (the Draw phase runs it while enabled).
  void DrawFrame();

 protected:
  engine::Routine Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ResolvePaths();
  void Regather();
  bool _sceneDirty = false;
  void StopPump();

  std::vector<Prototype> _datas;
  std::vector<engine::Ref<engine::Renderer>> _switchedOff;
  std::string _pendingPaths;
  bool _hasPendingPaths = false;
  CameraView _frustum;
  std::vector<engine::Matrix4x4> matrixList1;
  std::vector<engine::Vector3> posList1;
  InstanceBatcher _batcher;
  int _pump = 0;
};

}  // namespace VORN
