#pragma once
// Merging a map's baked light maps into the global light-map list, so that
// maps loaded additively from bundles keep their baked lighting: a light
// map already in the list (same colour texture) is reused, others are
// appended, and the feature's renderers are pointed at the merged indices.
#include <vector>

#include "engine/Light.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/math/Vector4.h"

namespace Arvelin {

// The three textures of one light map (direction and shadow mask may be absent).
struct LightmapData {
  const engine::Object* lightmapColor = nullptr;
  const engine::Object* lightmapDir = nullptr;
  const engine::Object* shadowMask = nullptr;
};

enum class LightmapsMode { NonDirectional = 0, CombinedDirectional = 1 };

// The global light-map settings (the headless engine keeps none of its own).
struct LightmapSettings {
  std::vector<LightmapData> lightmaps;
  LightmapsMode lightmapsMode = LightmapsMode::NonDirectional;
  static LightmapSettings& Global();
};

// A renderer's light-map state.
using LightmapRendererState = engine::LightmapRendererState;

struct RendererInfo {
  LightmapRendererState* Renderer = nullptr;
  int LightmapIndex = 0;  // into the feature's own light maps
  engine::Vector4 LightmapOffsetScale;
};

// The engine's light bake kinds and mixed-lighting modes.
enum class LightmapBakeType { Mixed = 1, Baked = 2, Realtime = 4 };
enum class MixedLightingMode { IndirectOnly = 0, Subtractive = 1, Shadowmask = 2 };

// A light's bake output.
using LightBakingOutput = engine::LightBakingOutput;

// A light and the bake state recorded for it when the map was baked.
struct LightInfo {
  LightBakingOutput* Light = nullptr;
  int LightmapBaketype = 0;
  int MixedLightingMode = 0;
};

// Sets each light's bake output to baked with the recorded kind and mode,
// occlusion mask channel 0 and probe-occlusion light index 0. Records
// without a light are skipped.
void ApplyLightInfos(const std::vector<LightInfo>& lights);

struct LightmapMergeResult {
  std::vector<LightmapData> lightmaps;  // the new global list
  std::vector<int> indices;             // global index of each of the feature's light maps
  LightmapsMode mode = LightmapsMode::NonDirectional;
};

// Pure merge. `dirsComplete`: the feature carries a direction texture list as
// long as its colour list (the older components require it for the
// directional mode).
LightmapMergeResult MergeLightmaps(const std::vector<LightmapData>& existing, const std::vector<LightmapData>& feature,
                                   bool dirsComplete = true);

// The whole step: nothing without renderer infos; otherwise merge, point the
// renderers at the merged indices and store the new global list and mode.
// Returns whether anything was applied.
bool ApplyLightmaps(LightmapSettings& settings, const std::vector<LightmapData>& feature,
                    const std::vector<RendererInfo>& renderers, bool dirsComplete = true);

}  // namespace Arvelin
