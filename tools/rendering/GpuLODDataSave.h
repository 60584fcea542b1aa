#pragma once
// The authoring side of baked instancing: gathers `GpuLOD` objects into keys
// and cells as the live level-of-detail instancing would, hands them to a
// drawing component (SetData) and writes them, as the document the drawing
// component reads, to "<_outPath>.json" in the tool's data folder.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "presentation/rendering/GpuLOD.h"

namespace VORN {

class GpuLODDataSceneObjects;

class GpuLODDataSave final : public engine::Behaviour {
  VORN_ENGINE_TYPE(GpuLODDataSave, engine::Behaviour)

 public:
  engine::Ref<engine::Camera> _camera;
  std::vector<engine::Ref<GpuLOD>> _LODs;
  float _perBoundSize = 20.0f;
  std::vector<float> _cullingDis{100.0f};
  std::string _outPath = "GRASS";

  std::vector<lod::Keys> keys;
  std::vector<lod::Datas> values;

  bool Initialize();
  const std::vector<float>& cullingDis() const { return _cullingDis; }
  const std::string& outPath() const { return _outPath; }

  // The document of the bake.
  std::string Document() const;
  // Writes it under the data folder; false (logged) for an output name that
  // is no plain file name or a failed write.
  bool WriteOut() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::Ref<GpuLOD>> _switchedOff;
};

// The drawing component takes the bake's layer, records and thresholds.
void SetData(GpuLODDataSceneObjects& target, const GpuLODDataSave& save);

}  // namespace VORN
