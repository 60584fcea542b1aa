#include "engine/AnimatorController.h"

#include <memory>

#include "engine/AssetCatalogue.h"

namespace engine {

const std::string& AnimatorOverrideController::ClipFor(const std::string& originalClip) const {
  for (const ClipOverride& o : overrides_) {
    if (o.first == originalClip) return o.second;
  }
  return originalClip;
}

void AnimatorOverrideController::Register(std::string key, std::string baseControllerName,
                                          std::vector<ClipOverride> overrides) {
  std::string name = key;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  AssetCatalogue::RegisterAsset(std::move(key), [name, base = std::move(baseControllerName),
                                                 overrides = std::move(overrides)] {
    return std::unique_ptr<Object>(std::make_unique<AnimatorOverrideController>(name, base, overrides));
  });
}

}  // namespace engine
