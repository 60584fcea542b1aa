#pragma once
// Timeline look-ups of the draw cut scene: its tracks by kind and name, the
// clips on them, and the tracks it binds anew. A missing track is made at
// the timeline's root, unbound, so the caller always gets one.
#include <string>
#include <string_view>

#include "engine/PlayableDirector.h"
#include "engine/Timeline.h"

namespace VORN {

struct DrawTimelineTracks {
  // The first output track of exactly kind T so named; without a name the
  // first one the director binds to nothing; else a new root track.
  template <class T>
  static T* FindTrack(engine::PlayableDirector& director, const std::string* trackName) {
    engine::TimelineAsset* timeline = director.playableAsset();
    if (!timeline) return nullptr;
    for (engine::TrackAsset* t : timeline->outputTracks()) {
      if (&t->GetType() != &T::StaticType()) continue;
      if (trackName ? t->name() == *trackName : director.GetGenericBinding(t) == nullptr) return static_cast<T*>(t);
    }
    return CreateTrackBinding<T>(director, nullptr, nullptr, nullptr);
  }

  // The first clip of the track whose display name is exactly this.
  static const engine::TimelineClip* FindClip(const engine::TrackAsset* track, std::string_view trackClipName) {
    if (!track) return nullptr;
    for (const engine::TimelineClip& c : track->clips())
      if (c.displayName == trackClipName) return &c;
    return nullptr;
  }

  // A new track of kind T under a group parent (named), or at the root with
  // the default name; bound to the target (which may be none).
  template <class T>
  static T* CreateTrackBinding(engine::PlayableDirector& director, engine::Object* target,
                               const std::string* newTrackName, engine::TrackAsset* parentTrack) {
    engine::TimelineAsset* timeline = director.playableAsset();
    if (!timeline) return nullptr;
    auto* group = dynamic_cast<engine::GroupTrack*>(parentTrack);
    T* track = timeline->CreateTrack<T>(group, group && newTrackName ? *newTrackName : std::string());
    director.SetGenericBinding(track, target);
    return track;
  }

  template <class T>
  static void ClearTrackBinding(engine::PlayableDirector& director, const std::string* trackName) {
    if (T* track = FindTrack<T>(director, trackName)) director.ClearGenericBinding(track);
  }

  static engine::TimelineClip& CreateAnimationClip(engine::TrackAsset& track) { return track.CreateDefaultClip(); }

  // Nothing is removed from an authored timeline.
  static void RemoveTrackClip() {}
  static void RemoveAllTrackClip() {}
};

}  // namespace VORN
