#pragma once
// Map-feature components: they carry a map's baked light maps and renderer
// assignments and merge them into the global light-map settings on creation
// and after every scene load while enabled, together with the lights' bake
// states.
//
// A map scene document sets them as text: renderers and lights by their path
// under the feature's object, light maps by catalogue key, records split by
// ';' and a record's fields by '|':
//   "rendererInfos": "GROUND|0|1,1,0,0;ROCKS/ROCK_01|1|0.5,0.5,0,0"
//   "lightmaps": "LM_Road_01_0;LM_Road_01_1"
//   "lightInfos": "SUN|1|2"                       (path|bake type|mixed mode)
//   "lightmapInfos": "LM_0,LM_0_dir,;LM_1,,"      (colour,direction,shadow mask)
// Paths are looked up at each merge, so a renderer destroyed since is skipped.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Light.h"
#include "engine/Renderer.h"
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

  // What a document names, kept until each merge resolves it.
  struct NamedRenderer {
    std::string path;
    int lightmapIndex = 0;
    engine::Vector4 scaleOffset;
  };
  struct NamedLight {
    std::string path;
    int bakeType = 0;
    int mixedMode = 0;
  };
  // Malformed text throws std::invalid_argument naming the field.
  static std::vector<NamedRenderer> ParseRenderers(std::string_view text, const char* field);
  static std::vector<NamedLight> ParseLights(std::string_view text, const char* field);
  // Textures by catalogue key; an empty key is no texture. Throws for a key
  // that names no texture. The use taken is never given back: the global
  // light-map list keeps a map's textures after its scene is gone.
  std::vector<engine::Ref<engine::Texture>> LoadTextures(std::string_view keys, const char* field);
  engine::Texture* LoadTexture(std::string_view key, const char* field);
  // The renderer (light) at `path` under this object ("" is the object itself), or none.
  engine::Renderer* FindRenderer(const std::string& path) const;
  engine::Light* FindLight(const std::string& path) const;
  std::vector<RendererInfo> ResolveRenderers(const std::vector<NamedRenderer>& named,
                                             std::vector<engine::Renderer*>& found) const;
  std::vector<LightInfo> ResolveLights(const std::vector<NamedLight>& named) const;
  // Materials from bundles rebound to the build's shaders of the same name.
  static void RebindShaders(const std::vector<engine::Renderer*>& renderers);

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

  // The content form (see the top of this file).
  void SetRendererInfos(std::string records) {
    _namedRenderers = ParseRenderers(records, "rendererInfos");
    _hasNamedRenderers = true;
  }
  void SetLightmaps(std::string keys) { _lightmaps = LoadTextures(keys, "lightmaps"); }
  void SetLightmapDirs(std::string keys) { _lightmapDirs = LoadTextures(keys, "lightmapDirs"); }
  void SetShadowMasks(std::string keys) { _shadowMasks = LoadTextures(keys, "shadowMasks"); }
  void SetReflectionProbeCubemaps(std::string keys) {
    _reflectionProbeCubemaps = LoadTextures(keys, "reflectionProbeCubemaps");
  }

 protected:
  // The light-map merge with renderer assignment; false when there are no
  // renderer infos (then nothing changes).
  bool ApplyRuntimeLightmaps();

 private:
  std::vector<NamedRenderer> _namedRenderers;
  bool _hasNamedRenderers = false;
};

// The merge, then the light bake states (only when the merge ran).
class CustomMapData : public MapRuntimeFeature {
  VORN_ENGINE_TYPE(CustomMapData, MapRuntimeFeature)

 public:
  using LightInfo = Arvelin::LightInfo;

  std::vector<LightInfo> _lightInfos;

  void Init() override {
    if (!ApplyRuntimeLightmaps()) return;
    if (_hasNamedLights) _lightInfos = ResolveLights(_namedLights);
    ApplyLightInfos(_lightInfos);
  }
  void SetLightInfos(std::string records) {
    _namedLights = ParseLights(records, "lightInfos");
    _hasNamedLights = true;
  }

 private:
  std::vector<NamedLight> _namedLights;
  bool _hasNamedLights = false;
};

// Light bake states only.
class MapBakeFeature : public MapFeatureBase {
  VORN_ENGINE_TYPE(MapBakeFeature, MapFeatureBase)

 public:
  using RendererInfo = Arvelin::RendererInfo;
  using LightInfo = Arvelin::LightInfo;

  std::vector<LightInfo> _lightInfos;
  std::vector<engine::Ref<engine::Texture>> _reflectionProbeCubemaps;  // carried; nothing reads them

  void Init() override {
    if (_hasNamedLights) _lightInfos = ResolveLights(_namedLights);
    ApplyLightInfos(_lightInfos);
  }
  void SetLightInfos(std::string records) {
    _namedLights = ParseLights(records, "lightInfos");
    _hasNamedLights = true;
  }
  void SetReflectionProbeCubemaps(std::string keys) {
    _reflectionProbeCubemaps = LoadTextures(keys, "reflectionProbeCubemaps");
  }

 private:
  std::vector<NamedLight> _namedLights;
  bool _hasNamedLights = false;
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

  // The content form (see the top of this file).
  void SetRendererInfos(std::string records);
  void SetLightmapInfos(std::string records);
  void SetLightInfos(std::string records);

 protected:
  NEW_MapBaseFeature() = default;

 private:
  std::vector<NamedRenderer> _namedRenderers;
  std::vector<NamedLight> _namedLights;
  bool _hasNamedRenderers = false;
  bool _hasNamedLights = false;
};

class NEW_MapBakeFeature : public NEW_MapBaseFeature {
  VORN_ENGINE_TYPE(NEW_MapBakeFeature, NEW_MapBaseFeature)
};
class NEW_MapRuntimeFeature : public NEW_MapBaseFeature {
  VORN_ENGINE_TYPE(NEW_MapRuntimeFeature, NEW_MapBaseFeature)
};

// The map features as component types of the scene documents, with their
// content form.
void RegisterMapFeatureComponents();

}  // namespace Arvelin
