/*
 * Registration stores a factory in the catalogue that keeps the JSON or the override pairs, so
 * parsing and the lookup of a base happen when the factory runs. An override goes through
 * ReadBase, which loads the base controller, takes shared ownership of its data and releases the
 * asset, and then through ApplyOverride, which yields the data animators play. The base's clip
 * list and the merged one are matched by index. ReadBase calls nest through the catalogue and
 * share one set of keys, which is how a loop of bases is found.
 */
#include "engine/AnimatorController.h"

#include <memory>
#include <set>

#include "engine/AssetCatalogue.h"
#include "engine/Timeline.h"
#include "engine/animation/AnimatorContent.h"
#include "runtime/Utf8.h"

namespace engine {

namespace {

// One empty instance, built on first use, stands in for missing data, so data_ and base_ can be
// dereferenced without a null test.
const std::shared_ptr<const AnimatorControllerData>& NoControllerData() {
  static const auto empty = std::make_shared<const AnimatorControllerData>();
  return empty;
}

// "actors/hero/Walk" gives "Walk", a key without a slash comes back whole, and one ending in a
// slash gives an empty name.
std::string KeyName(const std::string& key) {
  const size_t slash = key.find_last_of('/');
  return slash == std::string::npos ? key : key.substr(slash + 1);
}

// The base keys being read: an override that is (through others) its own
// base is refused instead of recursing.
struct BaseReading {
  // Keys of the ReadBase calls now on the stack, outermost included.
  std::set<std::string> keys;
  // Set where the loop is found and kept while the calls unwind, so an outer call handed a null
  // asset can report the loop instead of a missing controller.
  bool cycle = false;
};
BaseReading& BasesBeingRead() {
  static BaseReading r;
  return r;
}

// The controller listed under `baseKey`, read now; throws when it is missing
// or no plain controller.
std::shared_ptr<const AnimatorControllerData> ReadBase(const std::string& baseKey) {
  BaseReading& reading = BasesBeingRead();
  // For A based on B and B based on A, loading A reads B, then A, then B again, and that second
  // insert of B fails here.
  if (!reading.keys.insert(baseKey).second) {
    reading.cycle = true;
    throw AnimatorContentError("base: " + runtime::QuotedText(baseKey) + " is its own base");
  }
  // Made only after the insert succeeded, so a refused repeat doesn't erase the key its outer call
  // still holds. It also runs on a throw, and the outermost call clears the flag for the next
  // load.
  struct Leave {
    BaseReading& r;
    const std::string& k;
    ~Leave() {
      r.keys.erase(k);
      if (r.keys.empty()) r.cycle = false;
    }
  } leave{reading, baseKey};
  Object* asset = AssetCatalogue::LoadAsset(baseKey);
  if (!asset) {
    if (reading.cycle) throw AnimatorContentError("base: " + runtime::QuotedText(baseKey) + " is its own base");
    throw AnimatorContentError("base: no controller " + runtime::QuotedText(baseKey) + " in the catalogue");
  }
  std::shared_ptr<const AnimatorControllerData> data;
  std::string fault;
  // Tested first because an override controller is a RuntimeAnimatorController too and would pass
  // the next cast.
  if (dynamic_cast<AnimatorOverrideController*>(asset)) {
    fault = "base: " + runtime::QuotedText(baseKey) + " is an override controller";
  } else if (auto* c = dynamic_cast<RuntimeAnimatorController*>(asset)) {
    data = c->data();
  } else {
    fault = "base: " + runtime::QuotedText(baseKey) + " is no controller";
  }
  // The data is shared: the base asset may unload.
  AssetCatalogue::ReleaseAsset(baseKey);
  // Faults are thrown only here so that the asset loaded above is released on the failing paths as
  // well.
  if (!data) throw AnimatorContentError(fault);
  return data;
}

}  // namespace

// The Object base is initialised before clip_, so the name is read before the pointer is moved
// from. A null clip gives an empty name.
AnimationClipAsset::AnimationClipAsset(std::shared_ptr<const AnimationClip> clip)
    : Object(clip ? clip->name : std::string()), clip_(std::move(clip)) {}

void AnimationClipAsset::RegisterJson(std::string key, std::string json) {
  AssetCatalogue::RegisterAsset(std::move(key), [json = std::move(json)] {
    return std::unique_ptr<Object>(std::make_unique<AnimationClipAsset>(AnimatorContent::ParseClip(json)));
  });
}

RuntimeAnimatorController::RuntimeAnimatorController(std::string name)
    : Object(std::move(name)), data_(NoControllerData()) {}

RuntimeAnimatorController::RuntimeAnimatorController(std::string name,
                                                     std::shared_ptr<const AnimatorControllerData> data)
    : Object(std::move(name)), data_(data ? std::move(data) : NoControllerData()) {}

void AnimatorController::RegisterJson(std::string key, std::string json) {
  // Taken before the key is moved into the catalogue call.
  const std::string name = KeyName(key);
  AssetCatalogue::RegisterAsset(std::move(key), [name, json = std::move(json)] {
    return std::unique_ptr<Object>(std::make_unique<AnimatorController>(name, AnimatorContent::ParseController(json)));
  });
}

AnimatorOverrideController::AnimatorOverrideController(std::string name)
    : RuntimeAnimatorController(std::move(name)), base_(NoControllerData()) {}

// The name is copied to the base class because the body still moves it into content. Only base's
// shared data is kept, so the base object may be a temporary.
AnimatorOverrideController::AnimatorOverrideController(std::string name, std::string baseKey,
                                                       const RuntimeAnimatorController& base,
                                                       std::vector<std::shared_ptr<const AnimationClip>> clips)
    : RuntimeAnimatorController(name), baseKey_(std::move(baseKey)), base_(base.data()) {
  AnimatorOverrideContent content;
  content.name = std::move(name);
  content.clips = std::move(clips);
  data_ = AnimatorContent::ApplyOverride(*base_, content);
}

const AnimationClip* AnimatorOverrideController::GetClip(std::string_view baseClipName) const {
  const int i = base_->FindClip(baseClipName);
  // The index found in the base's list is used on the merged list, so ApplyOverride must keep clip
  // positions unchanged.
  return i < 0 ? nullptr : data_->clips[static_cast<size_t>(i)].get();
}

// The result may refer to the argument itself, so the argument must outlive it.
const std::string& AnimatorOverrideController::ClipFor(const std::string& originalClip) const {
  const AnimationClip* clip = GetClip(originalClip);
  return clip ? clip->name : originalClip;
}

void AnimatorOverrideController::RegisterJson(std::string key, std::string json) {
  AssetCatalogue::RegisterAsset(key, [key, json = std::move(json)] {
    AnimatorOverrideContent content = AnimatorContent::ParseOverride(json);
    // This baseless controller also settles the name: the document's own, or else the key's last
    // segment. With a base it is replaced below, after its name has been read.
    auto o = std::make_unique<AnimatorOverrideController>(content.name.empty() ? KeyName(key) : content.name);
    if (!content.baseKey.empty()) {
      const RuntimeAnimatorController base(content.baseKey, ReadBase(content.baseKey));
      o = std::make_unique<AnimatorOverrideController>(o->name(), content.baseKey, base, std::move(content.clips));
    } else if (!content.clips.empty()) {
      // Clips are matched by position in the base's list, so without a base they have nothing to
      // replace.
      throw AnimatorContentError("clips: clips without a base controller");
    }
    return std::unique_ptr<Object>(std::move(o));
  });
}

void AnimatorOverrideController::Register(std::string key, std::string baseKey, std::vector<ClipOverride> overrides) {
  AssetCatalogue::RegisterAsset(key, [key, baseKey = std::move(baseKey), overrides = std::move(overrides)] {
    if (baseKey.empty()) return std::unique_ptr<Object>(std::make_unique<AnimatorOverrideController>(KeyName(key)));
    const RuntimeAnimatorController base(baseKey, ReadBase(baseKey));
    // The pairs become the list by base position.
    std::vector<std::shared_ptr<const AnimationClip>> clips(base.animationClips().size());
    // With base clips Idle, Run, Run and the pair (Run, Sprint), the list becomes null, Sprint,
    // Sprint: a repeated name is replaced at each position, and the null leaves Idle as it was. If
    // two pairs name the same original, the first wins.
    for (size_t i = 0; i < clips.size(); ++i) {
      const AnimationClip& original = *base.animationClips()[i];
      for (const ClipOverride& o : overrides) {
        if (o.first != original.name) continue;
        // A copy keeps the original's content and changes only the name, leaving the clip shared
        // with the base untouched.
        auto renamed = std::make_shared<AnimationClip>(original);
        renamed->name = o.second;
        clips[i] = std::move(renamed);
        break;
      }
    }
    return std::unique_ptr<Object>(std::make_unique<AnimatorOverrideController>(KeyName(key), baseKey, base, std::move(clips)));
  });
}

// Picks the parser by the document's kind. Controllers and overrides take the caller's name here,
// even when an override document carries its own.
std::unique_ptr<Object> ReadAnimationDocument(const std::string& name, std::string_view text) {
  const std::string_view kind = AnimatorContent::DocumentKind(text);
  if (kind == AnimatorContent::kClipKind) {
    return std::make_unique<AnimationClipAsset>(AnimatorContent::ParseClip(text));
  }
  if (kind == AnimatorContent::kControllerKind) {
    return std::make_unique<AnimatorController>(name, AnimatorContent::ParseController(text));
  }
  if (kind == AnimatorContent::kTimelineKind) return AnimatorContent::ParseTimeline(text, name);
  if (kind == AnimatorContent::kOverrideKind) {
    AnimatorOverrideContent content = AnimatorContent::ParseOverride(text);
    if (content.baseKey.empty()) {
      if (!content.clips.empty()) throw AnimatorContentError("clips: clips without a base controller");
      return std::make_unique<AnimatorOverrideController>(name);
    }
    // The local controller only carries the base's data into the constructor, which takes its own
    // share before this one goes out of scope.
    const RuntimeAnimatorController base(content.baseKey, ReadBase(content.baseKey));
    return std::make_unique<AnimatorOverrideController>(name, content.baseKey, base, std::move(content.clips));
  }
  return nullptr;
}

}  // namespace engine
