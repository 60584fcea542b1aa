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

bool MapRuntimeFeature::ApplyRuntimeLightmaps() {
  const bool dirsComplete = _lightmapDirs.size() == _lightmaps.size();
  const bool masksComplete = _shadowMasks.size() == _lightmaps.size();
  std::vector<LightmapData> maps;
  maps.reserve(_lightmaps.size());
  for (size_t i = 0; i < _lightmaps.size(); ++i) {
    maps.push_back(LightmapData{_lightmaps[i].Get(), dirsComplete ? _lightmapDirs[i].Get() : nullptr,
                                masksComplete ? _shadowMasks[i].Get() : nullptr});
  }
  return ApplyLightmaps(LightmapSettings::Global(), maps, _rendererInfos, dirsComplete);
}

void NEW_MapBaseFeature::ApplyMapFeature() {
  std::vector<LightmapData> maps;
  maps.reserve(_lightmapInfos.size());
  for (const LightmapInfo& info : _lightmapInfos) maps.push_back({info.LightmapColor, info.LightmapDir, info.ShadowMask});
  // Records without a renderer are skipped by the merge.
  std::vector<Arvelin::RendererInfo> renderers;
  renderers.reserve(_rendererInfos.size());
  for (const RendererInfo& info : _rendererInfos) {
    renderers.push_back({info.Renderer, info.LightmapIndex, info.LightmapScaleOffset});
  }
  if (!ApplyLightmaps(LightmapSettings::Global(), maps, renderers, true)) return;
  std::vector<Arvelin::LightInfo> lights;
  for (const LightInfo& info : _lightInfos) {
    if (info.LightmapBakeType == ::Arvelin::LightmapBakeType::Realtime) continue;
    lights.push_back({info.Light, static_cast<int>(info.LightmapBakeType), static_cast<int>(info.MixedLightingMode)});
  }
  ApplyLightInfos(lights);
}

}  // namespace Arvelin
