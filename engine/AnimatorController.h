#pragma once
// Animation controllers and clips as assets. A controller holds its
// parameters, clips and per-layer state machines (read from JSON, see
// engine/animation/AnimatorContent.h); an override controller names the
// controller it builds on and puts its own clips in place of the base's,
// position by position. Animators share the read-only data.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/animation/AnimatorData.h"

namespace engine {

// A clip as an asset of its own (timelines hold these).
class AnimationClipAsset final : public Object {
  VORN_ENGINE_TYPE(AnimationClipAsset, Object)

 public:
  explicit AnimationClipAsset(std::shared_ptr<const AnimationClip> clip);
  const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }

  // Lists a clip document under `key`; a load of a refused document fails
  // naming the fault.
  static void RegisterJson(std::string key, std::string json);

 private:
  std::shared_ptr<const AnimationClip> clip_;
};

class RuntimeAnimatorController : public Object {
  VORN_ENGINE_TYPE(RuntimeAnimatorController, Object)

 public:
  // A controller without parameters or states.
  explicit RuntimeAnimatorController(std::string name = {});
  RuntimeAnimatorController(std::string name, std::shared_ptr<const AnimatorControllerData> data);

  // What animators play (an override controller's has its clips in place).
  const std::shared_ptr<const AnimatorControllerData>& data() const { return data_; }
  // Every clip of the controller in controller order; a name may repeat.
  const std::vector<std::shared_ptr<const AnimationClip>>& animationClips() const { return data_->clips; }

 protected:
  std::shared_ptr<const AnimatorControllerData> data_;
};

class AnimatorController final : public RuntimeAnimatorController {
  VORN_ENGINE_TYPE(AnimatorController, RuntimeAnimatorController)

 public:
  using RuntimeAnimatorController::RuntimeAnimatorController;

  // Lists a controller document under `key`, named after the key's last path
  // segment; a load of a refused document fails naming the fault.
  static void RegisterJson(std::string key, std::string json);
};

class AnimatorOverrideController final : public RuntimeAnimatorController {
  VORN_ENGINE_TYPE(AnimatorOverrideController, RuntimeAnimatorController)

 public:
  // Original clip name and the clip played in its place.
  using ClipOverride = std::pair<std::string, std::string>;

  // No base: no states, no clips.
  explicit AnimatorOverrideController(std::string name = {});
  // Over `base` (its catalogue key `baseKey`), with `clips` by the base's
  // clip positions (null keeps the base's). Throws AnimatorContentError when
  // the list is longer than the base's.
  AnimatorOverrideController(std::string name, std::string baseKey, const RuntimeAnimatorController& base,
                             std::vector<std::shared_ptr<const AnimationClip>> clips);

  const std::string& baseControllerName() const { return baseKey_; }
  // The clips of the controller overridden, in its order.
  const std::vector<std::shared_ptr<const AnimationClip>>& baseAnimationClips() const { return base_->clips; }
  // The clip played in place of the base's clip of that name: the override
  // at the position of the first base clip so named; none when the base has
  // no such clip.
  const AnimationClip* GetClip(std::string_view baseClipName) const;
  // The name of the clip played for `originalClip`: its override, or itself.
  const std::string& ClipFor(const std::string& originalClip) const;

  // Lists an override document under `key`; its base is loaded from the
  // catalogue when the override loads, and a missing base fails the load.
  static void RegisterJson(std::string key, std::string json);
  // Lists an override of the controller under `baseKey` that plays, for each
  // (original, replacement) pair, the original's clip under the replacement's
  // name; named after the key's last path segment. No base key: an override
  // without states.
  static void Register(std::string key, std::string baseKey = {}, std::vector<ClipOverride> overrides = {});

 private:
  std::string baseKey_;
  std::shared_ptr<const AnimatorControllerData> base_;
};

// The animation asset a catalogued document describes: nullptr when the
// text is no animation document (no leading "kind" of one); throws
// AnimatorContentError when it is one and is refused.
std::unique_ptr<Object> ReadAnimationDocument(const std::string& name, std::string_view text);

}  // namespace engine
