#pragma once
// Map-feature components: they carry a map's baked light maps and renderer
// assignments and merge them into the global light-map settings on creation
// and after every scene load while enabled, together with the lights' bake
// states.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Sprite.h"
#include "framework/MapFeature.h"

namespace Arvelin {

class MapFeatureBase : public engine::Behaviour {
  VORN_ENGINE_TYPE(MapFeatureBase, engine::Behaviour)

 public:
  virtual void Init() = 0;
  void OnSceneLoaded(engine::Scene, engine::LoadSceneMode) { Init(); }

 protected:
  MapFeatureBase() = default;
  void Awake() override { Init(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};

// The older components: colour, direction and shadow-mask lists side by side.
class MapRuntimeFeature : public MapFeatureBase {
  VORN_ENGINE_TYPE(MapRuntimeFeature, MapFeatureBase)

 public:
  using RendererInfo = Arvelin::RendererInfo;

  std::vector<RendererInfo> _rendererInfos;
  std::vector<engine::Ref<engine::Texture>> _lightmaps;
  std::vector<engine::Ref<engine::Texture>> _lightmapDirs;
  std::vector<engine::Ref<engine::Texture>> _shadowMasks;
  std::vector<engine::Ref<engine::Texture>> _reflectionProbeCubemaps;  // carried; nothing reads them

  void Init() override { ApplyRuntimeLightmaps(); }

 protected:
  // The light-map merge with renderer assignment; false when there are no
  // renderer infos (then nothing changes).
  bool ApplyRuntimeLightmaps();
};

// The merge, then the light bake states (only when the merge ran).
class CustomMapData : public MapRuntimeFeature {
  VORN_ENGINE_TYPE(CustomMapData, MapRuntimeFeature)

 public:
  using LightInfo = Arvelin::LightInfo;

  std::vector<LightInfo> _lightInfos;

  void Init() override {
    if (ApplyRuntimeLightmaps()) ApplyLightInfos(_lightInfos);
  }
};

// Light bake states only.
class MapBakeFeature : public MapFeatureBase {
  VORN_ENGINE_TYPE(MapBakeFeature, MapFeatureBase)

 public:
  using RendererInfo = Arvelin::RendererInfo;
  using LightInfo = Arvelin::LightInfo;

  std::vector<LightInfo> _lightInfos;
  std::vector<engine::Ref<engine::Texture>> _reflectionProbeCubemaps;  // carried; nothing reads them

  void Init() override { ApplyLightInfos(_lightInfos); }
};

// The newer components: one record per light map.
class NEW_MapBaseFeature : public MapFeatureBase {
  VORN_ENGINE_TYPE(NEW_MapBaseFeature, MapFeatureBase)

 public:
  struct RendererInfo {
    LightmapRendererState* Renderer = nullptr;
    int LightmapIndex = 0;
    engine::Vector4 LightmapScaleOffset;
  };
  struct LightInfo {
    LightBakingOutput* Light = nullptr;
    ::Arvelin::LightmapBakeType LightmapBakeType = ::Arvelin::LightmapBakeType::Baked;
    ::Arvelin::MixedLightingMode MixedLightingMode = ::Arvelin::MixedLightingMode::IndirectOnly;
  };
  // The three textures of one light map; direction and shadow mask may be absent.
  struct LightmapInfo {
    const engine::Object* LightmapColor = nullptr;
    const engine::Object* LightmapDir = nullptr;
    const engine::Object* ShadowMask = nullptr;
  };

  std::vector<RendererInfo> _rendererInfos;
  std::vector<LightmapInfo> _lightmapInfos;
  std::vector<LightInfo> _lightInfos;

  void Init() override { ApplyMapFeature(); }
  // Merge and renderer assignment, then the light bake states of every
  // light that is not real-time; nothing without renderer infos.
  void ApplyMapFeature();

 protected:
  NEW_MapBaseFeature() = default;
};

class NEW_MapBakeFeature : public NEW_MapBaseFeature {
  VORN_ENGINE_TYPE(NEW_MapBakeFeature, NEW_MapBaseFeature)
};
class NEW_MapRuntimeFeature : public NEW_MapBaseFeature {
  VORN_ENGINE_TYPE(NEW_MapRuntimeFeature, NEW_MapBaseFeature)
};

}  // namespace Arvelin
