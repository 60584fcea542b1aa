#include "framework/MapFeatures.h"

namespace Arvelin {

void MapFeatureBase::OnEnable() {
  if (listener_ != 0) return;
  engine::Ref<MapFeatureBase> self(this);
  listener_ = engine::SceneManager::AddSceneLoaded([self](engine::Scene scene, engine::LoadSceneMode mode) {
    if (self) self->OnSceneLoaded(scene, mode);
  });
}

void MapFeatureBase::OnDisable() {
  if (listener_ == 0) return;
  engine::SceneManager::RemoveListener(listener_);
  listener_ = 0;
}

void MapFeatureBase::OnDestroy() { OnDisable(); }

void MapRuntimeFeature::Init() {
  const bool dirsComplete = _lightmapDirs.size() == _lightmaps.size();
  const bool masksComplete = _shadowMasks.size() == _lightmaps.size();
  std::vector<LightmapData> maps;
  maps.reserve(_lightmaps.size());
  for (size_t i = 0; i < _lightmaps.size(); ++i) {
    maps.push_back(LightmapData{_lightmaps[i].Get(), dirsComplete ? _lightmapDirs[i].Get() : nullptr,
                                masksComplete ? _shadowMasks[i].Get() : nullptr});
  }
  ApplyLightmaps(LightmapSettings::Global(), maps, _rendererInfos, dirsComplete);
}

void NEW_MapBaseFeature::ApplyMapFeature() {
  // Records without a renderer are skipped by the merge.
  ApplyLightmaps(LightmapSettings::Global(), _lightmapInfos, _rendererInfos, true);
}

}  // namespace Arvelin
