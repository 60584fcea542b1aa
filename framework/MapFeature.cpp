/*
 * Folds a feature's light maps into one global list and turns the feature's own indices into
 * positions in that list. ApplyLightmaps runs the merge, rewrites the renderers' states, then
 * stores the list and mode. Repeating a merge finds the colour textures already listed, so the
 * list does not grow.
 */
#include "framework/MapFeature.h"

#include "framework/internal/ResetHooks.h"

namespace Arvelin {

LightmapSettings& LightmapSettings::Global() {
  static LightmapSettings settings;
  detail::HookReset<LightmapSettings>([] { settings = LightmapSettings{}; });
  return settings;
}

LightmapMergeResult MergeLightmaps(const std::vector<LightmapData>& existing, const std::vector<LightmapData>& feature,
                                   bool dirsComplete) {
  LightmapMergeResult result;
  result.lightmaps = existing;
  int next = static_cast<int>(existing.size());
  for (const LightmapData& map : feature) {
    int index = -1;
    // Every existing entry is compared; the last equal one wins.
    for (size_t j = 0; j < existing.size(); ++j) {
      // Only the colour texture is compared; a matched entry keeps its own direction and shadow
      // mask. Existing [A, B] with feature [B, C] gives indices [1, 2] and the list [A, B, C].
      if (existing[j].lightmapColor == map.lightmapColor) index = static_cast<int>(j);
    }
    if (index < 0) {
      index = next++;
      result.lightmaps.push_back(map);
    }
    result.indices.push_back(index);
  }
  bool allDirs = dirsComplete;
  for (const LightmapData& map : result.lightmaps) {
    // One entry without a direction texture, even an earlier map's, makes the whole list
    // non-directional.
    if (!map.lightmapDir) allDirs = false;
  }
  result.mode = allDirs ? LightmapsMode::CombinedDirectional : LightmapsMode::NonDirectional;
  return result;
}

bool ApplyLightmaps(LightmapSettings& settings, const std::vector<LightmapData>& feature,
                    const std::vector<RendererInfo>& renderers, bool dirsComplete) {
  if (renderers.empty()) return false;
  LightmapMergeResult merged = MergeLightmaps(settings.lightmaps, feature, dirsComplete);
  for (const RendererInfo& info : renderers) {
    if (!info.Renderer) continue;
    // An index outside the feature's own list sets the renderer to -1 instead of reading past the
    // indices.
    const bool known = info.LightmapIndex >= 0 && info.LightmapIndex < static_cast<int>(merged.indices.size());
    info.Renderer->lightmapIndex = known ? merged.indices[static_cast<size_t>(info.LightmapIndex)] : -1;
    info.Renderer->lightmapScaleOffset = info.LightmapOffsetScale;
  }
  settings.lightmapsMode = merged.mode;
  settings.lightmaps = std::move(merged.lightmaps);
  return true;
}

}  // namespace Arvelin
