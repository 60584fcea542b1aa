#pragma once
// The level-of-detail variant of the scene-object instancing: it takes over
// `GpuLOD` objects and draws each visible cell at the level its distance
// picks (entry i of `_cullingDis` is the far limit of level i).
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "presentation/rendering/GpuLOD.h"

namespace VORN {

class GpuInstancingForLODSceneObjects final : public engine::Behaviour {
  VORN_ENGINE_TYPE(GpuInstancingForLODSceneObjects, engine::Behaviour)

 public:
  GpuInstancingForLODSceneObjects();
  ~GpuInstancingForLODSceneObjects() override;

  engine::Ref<engine::Camera> _camera;
  std::vector<engine::Ref<GpuLOD>> _LODs;
  float _perBoundSize = 20.0f;
  std::vector<float> _cullingDis{100.0f};
  // Scene documents: the GpuLOD objects as paths under this object, the
  // thresholds as "30,60,100".
  void SetLODs(std::string paths);
  void SetCullingDis(std::string list);
  void SetPerBoundSize(float edge) {
    _perBoundSize = edge;
    Regather();
  }

  bool Initialize();
  void DrawFrame();

  const std::vector<lod::Keys>& keys() const { return _keys; }
  const std::vector<lod::Datas>& datas() const { return _datas; }
  const std::vector<float>& sqrCullingDis() const { return _drawer.sqrCullingDis(); }
  int32_t _layer = 0;

 protected:
  engine::Routine Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Regather();
  bool _sceneDirty = false;
  void StopPump();

  std::vector<lod::Keys> _keys;
  std::vector<lod::Datas> _datas;
  std::vector<engine::Ref<GpuLOD>> _switchedOff;
  std::string _pendingPaths;
  bool _hasPendingPaths = false;
  bool _badThresholds = false;
  lod::Drawer _drawer;
  int _pump = 0;
};

}  // namespace VORN
