/*
 * Builds timeline documents and answers questions about them. Tracks are owned in creation order
 * and listed separately in depth-first order, from which the output list is derived. Lengths come
 * from clips and markers unless a duration is set. Control and camera clips look up their target
 * through a direct reference first, then by name in the director.
 */
#include "engine/Timeline.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/PlayableDirector.h"
#include "engine/audio/AudioClip.h"

namespace engine {

AudioPlayableAsset::~AudioPlayableAsset() = default;

void AudioPlayableAsset::SetPlaceholder(std::string name, float lengthSeconds) {
  // A second call frees the earlier placeholder, so clip_ is pointed at the new one right after.
  placeholder_ = std::make_unique<AudioClip>(std::move(name), lengthSeconds);
  clip_ = placeholder_.get();
}

void ControlPlayableAsset::SetSourceGameObject(GameObject* source) { source_ = source; }

void ControlPlayableAsset::SetPrefabGameObject(GameObject* prefab) {
  // Setting the same prefab again keeps the instance. A different one destroys it, and the next
  // Resolve makes another.
  if (prefab == prefab_.Get()) return;
  prefab_ = prefab;
  if (GameObject* old = instance_.Get()) Object::Destroy(old);
  instance_ = nullptr;
}

GameObject* ControlPlayableAsset::Resolve(const PlayableDirector& director) const {
  GameObject* source = source_.Get();
  // The name may stand for a game object or for a component, whose object is then used.
  if (!source && !sourceName_.empty()) {
    Object* o = director.GetReferenceValue(sourceName_);
    if (auto* go = dynamic_cast<GameObject*>(o)) source = go;
    else if (auto* c = dynamic_cast<Component*>(o)) source = c->gameObject();
  }
  const GameObject* prefab = prefab_.Get();
  if (!prefab || !source) return source;
  // The instance hangs under the source found when it was made and is reused afterwards, even if a
  // later call finds another source. It starts inactive, so the clip decides when it appears.
  if (!instance_) {
    instance_ = GameObject::Instantiate(prefab, source->transform());
    instance_->SetActive(false);
  }
  return instance_.Get();
}

Object* CameraShotAsset::Resolve(const PlayableDirector& director) const {
  if (Object* o = camera_.Get()) return o;
  return cameraName_.empty() ? nullptr : director.GetReferenceValue(cameraName_);
}

TrackAsset::~TrackAsset() = default;

// Clips need not be in time order, so the greatest end counts: clips over 0 to 2 and 1 to 4 put
// the new one at 4. The returned reference holds only until the clip vector grows again.
TimelineClip& TrackAsset::CreateDefaultClip() {
  double start = 0.0;
  for (const TimelineClip& c : clips_) start = std::max(start, c.end());
  TimelineClip& clip = clips_.emplace_back();
  clip.start = start;
  clip.duration = 5.0;
  clip.asset = MakeClipAsset();
  return clip;
}

double TrackAsset::end() const {
  double e = 0.0;
  for (const TimelineClip& c : clips_) e = std::max(e, c.end());
  for (const TimelineMarker& m : markers_) e = std::max(e, m.time);
  return e;
}

TimelineAsset::TimelineAsset(std::string name)
    : PlayableAsset(std::move(name)), markerTrack_(std::make_unique<SignalTrack>()) {
  markerTrack_->SetName("Markers");
}

TimelineAsset::~TimelineAsset() = default;

double TimelineAsset::duration() const {
  // Zero is an explicit duration; only a negative value means the content decides.
  if (duration_ >= 0.0) return duration_;
  double e = markerTrack_->end();
  for (const TrackAsset* t : order_) e = std::max(e, t->end());
  return e;
}

TrackAsset* TimelineAsset::FindTrack(std::string_view name) const {
  for (TrackAsset* t : order_) {
    if (t->name() == name) return t;
  }
  return nullptr;
}

void TimelineAsset::Adopt(std::unique_ptr<TrackAsset> track, GroupTrack* parent, std::string name) {
  // Only default names are made unique: with "Audio Track" and "Audio Track (1)" taken, the result
  // is "Audio Track (2)". A name passed in is used as it is, even if another track has it.
  if (name.empty()) {
    const std::string base(track->defaultName());
    name = base;
    for (int n = 1; FindTrack(name); ++n) name = base + " (" + std::to_string(n) + ")";
  }
  track->SetName(std::move(name));
  track->parent_ = parent;
  TrackAsset* t = track.get();
  owned_.push_back(std::move(track));
  // Depth first: after the parent's last descendant, or at the end.
  auto at = order_.end();
  if (parent) {
    auto p = std::find(order_.begin(), order_.end(), parent);
    if (p != order_.end()) {
      // Descendants stand directly behind their group. In the order G, a, b, c with a and b inside
      // G, a new track of G goes between b and c.
      at = p + 1;
      auto within = [&](const TrackAsset* x) {
        for (const TrackAsset* up = x->parent(); up; up = up->parent()) {
          if (up == parent) return true;
        }
        return false;
      };
      while (at != order_.end() && within(*at)) ++at;
    }
  }
  order_.insert(at, t);
  // Rebuilt in full because the insertion may fall in the middle, and outputs must follow the same
  // order.
  outputs_.clear();
  for (TrackAsset* x : order_) {
    if (x->isOutput()) outputs_.push_back(x);
  }
}

}  // namespace engine
