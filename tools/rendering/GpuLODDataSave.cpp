/*
 * Holds the result of one gather over the level-of-detail objects and passes it on, either as a
 * written document or straight to a drawing component. Enabling runs the gather, and disabling
 * turns the renderers it switched off back on. Document, WriteOut and SetData only read the stored
 * records, so a gather has to come first.
 */
#include "tools/rendering/GpuLODDataSave.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/storage/ApplicationData.h"
#include "framework/MyDebug.h"
#include "presentation/rendering/GpuLODDataSceneObjects.h"

namespace VORN {

bool GpuLODDataSave::Initialize() {
  return lod::Gather(_LODs, _perBoundSize, lod::NullEntryLog::Baking, *this, keys, values, _switchedOff);
}

// The gather comes before the camera check, so keys and values are filled even when the component
// then disables itself.
void GpuLODDataSave::OnEnable() {
  Initialize();
  _camera = InstancingCamera(_camera.Get());
  if (!_camera) SetEnabled(false);
}

void GpuLODDataSave::OnDisable() {
  // Objects destroyed in the meantime give null and are skipped.
  for (const auto& ref : _switchedOff) {
    if (GpuLOD* l = ref.Get()) l->SetEnabledRenderer(true);
  }
  _switchedOff.clear();
}

std::string GpuLODDataSave::Document() const {
  BakedInstancing baked;
  baked.cullingDis = _cullingDis;
  baked.keys = keys;
  baked.values = values;
  return baked.Write();
}

bool GpuLODDataSave::WriteOut() const {
  // A plain name only: the output never leaves the data folder.
  const bool plain = !_outPath.empty() && _outPath != "." && _outPath != ".." &&
                     _outPath.find_first_of("/\\") == std::string::npos;
  if (!plain) {
    MyDebug::LogError("GpuLODDataSave : output name '" + _outPath + "' is no plain file name");
    return false;
  }
  // The extension is added here, so "GRASS" is written as GRASS.json.
  std::string error;
  if (!engine::ApplicationData::Folder().WriteAllText(_outPath + ".json", Document(), &error)) {
    MyDebug::LogError("GpuLODDataSave : " + error);
    return false;
  }
  return true;
}

void SetData(GpuLODDataSceneObjects& target, const GpuLODDataSave& save) {
  target.SetData(save.gameObject()->layer(), save.keys, save.values, save.cullingDis());
}

}  // namespace VORN
