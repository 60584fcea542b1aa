#pragma once
// Animation controllers as assets, headless: a controller is named, and an
// override controller names the controller it builds on and the clips it
// puts in place of that controller's clips. Nothing is animated.
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace engine {

class RuntimeAnimatorController : public Object {
  VORN_ENGINE_TYPE(RuntimeAnimatorController, Object)

 public:
  explicit RuntimeAnimatorController(std::string name = {}) : Object(std::move(name)) {}
};

class AnimatorOverrideController final : public RuntimeAnimatorController {
  VORN_ENGINE_TYPE(AnimatorOverrideController, RuntimeAnimatorController)

 public:
  // Original clip name and the clip played in its place.
  using ClipOverride = std::pair<std::string, std::string>;

  explicit AnimatorOverrideController(std::string name = {}, std::string baseControllerName = {},
                                      std::vector<ClipOverride> overrides = {})
      : RuntimeAnimatorController(std::move(name)),
        baseControllerName_(std::move(baseControllerName)),
        overrides_(std::move(overrides)) {}

  const std::string& baseControllerName() const { return baseControllerName_; }
  const std::vector<ClipOverride>& overrides() const { return overrides_; }
  // The clip played for `originalClip`: its override, or itself.
  const std::string& ClipFor(const std::string& originalClip) const;

  // Lists an override controller under `key` in the asset catalogue, named
  // after the key's last path segment.
  static void Register(std::string key, std::string baseControllerName = {}, std::vector<ClipOverride> overrides = {});

 private:
  std::string baseControllerName_;
  std::vector<ClipOverride> overrides_;
};

}  // namespace engine
