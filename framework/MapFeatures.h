#pragma once
// Map-feature components: they carry a map's baked light maps and renderer
// assignments and merge them into the global light-map settings on creation
// and after every scene load while enabled. The headless engine has no
// lights, so light bake states are carried but not applied.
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
  std::vector<RendererInfo> _rendererInfos;
  std::vector<engine::Ref<engine::Texture>> _lightmaps;
  std::vector<engine::Ref<engine::Texture>> _lightmapDirs;
  std::vector<engine::Ref<engine::Texture>> _shadowMasks;

  void Init() override;
};

class CustomMapData : public MapRuntimeFeature {
  VORN_ENGINE_TYPE(CustomMapData, MapRuntimeFeature)
};

// Light bake states only.
class MapBakeFeature : public MapFeatureBase {
  VORN_ENGINE_TYPE(MapBakeFeature, MapFeatureBase)

 public:
  void Init() override {}
};

// The newer components: one record per light map.
class NEW_MapBaseFeature : public MapFeatureBase {
  VORN_ENGINE_TYPE(NEW_MapBaseFeature, MapFeatureBase)

 public:
  std::vector<RendererInfo> _rendererInfos;
  std::vector<LightmapData> _lightmapInfos;

  void Init() override { ApplyMapFeature(); }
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
