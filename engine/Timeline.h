#pragma once
// Timeline documents: a duration, tracks in order (some inside group
// tracks), clips on the tracks and markers that raise signals. A director
// (engine/PlayableDirector.h) plays one; the document itself never changes
// while it plays, except for the references its clips hold (clips, sources,
// cameras), which cut scenes retarget at run time.
//
// Read from JSON (engine/animation/AnimatorContent.h, kind "TimelineAsset"):
//   {"name": "CUT_Boss_Intro", "duration": 8,
//    "tracks": [{"name": "Boss", "kind": "animation", "group": "Actors",
//                "clips": [{"start": 0, "duration": 2, "displayName": "Roar",
//                           "asset": {"clip": {"name": "Skill_01_01", "length": 2}}}]},
//               {"name": "Event Track", "kind": "signal",
//                "markers": [{"time": 1.5, "handler": "OnCutSceneEvent"}]}],
//    "markers": [{"time": 0, "handler": "OnCutSceneEvent"}]}
// Track kinds and their clip assets: "activation" (none), "animation"
// ({"clip": <clip>}), "audio" ({"clip": "<audio clip name>", "length": s}),
// "control" ({"source": "<reference name>"}), "camera" ({"camera":
// "<reference name>"}), "signal" (no clips), "group" (no clips; other tracks
// name it as their group). Markers may sit on any track; those of the
// document sit on its marker track. Without "duration" the document lasts
// until its last clip or marker.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"

namespace engine {

struct AnimationClip;
class GameObject;
class PlayableDirector;

// What a clip plays: one of the kinds below, by the track's kind.
class PlayableAsset : public Object {
  VORN_ENGINE_TYPE(PlayableAsset, Object)

 protected:
  using Object::Object;
};

class AnimationPlayableAsset final : public PlayableAsset {
  VORN_ENGINE_TYPE(AnimationPlayableAsset, PlayableAsset)

 public:
  AnimationPlayableAsset() = default;
  const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<const AnimationClip> clip) { clip_ = std::move(clip); }

 private:
  std::shared_ptr<const AnimationClip> clip_;
};

class AudioPlayableAsset final : public PlayableAsset {
  VORN_ENGINE_TYPE(AudioPlayableAsset, PlayableAsset)

 public:
  AudioPlayableAsset() = default;
  ~AudioPlayableAsset() override;
  // The clip the document names (a placeholder until one is put in).
  AudioClip* clip() const { return clip_.Get(); }
  void SetClip(AudioClip* clip) { clip_ = clip; }
  // Makes a placeholder clip of that name and length, owned by the asset.
  void SetPlaceholder(std::string name, float lengthSeconds);

 private:
  Ref<AudioClip> clip_;
  std::unique_ptr<AudioClip> placeholder_;
};

// Activates a scene object inside the clip: the one set here, else the one
// the director holds under the reference name.
class ControlPlayableAsset final : public PlayableAsset {
  VORN_ENGINE_TYPE(ControlPlayableAsset, PlayableAsset)

 public:
  ControlPlayableAsset() = default;
  const std::string& sourceName() const { return sourceName_; }
  void SetSourceName(std::string name) { sourceName_ = std::move(name); }
  GameObject* sourceGameObject() const { return source_.Get(); }
  void SetSourceGameObject(GameObject* source);
  // The template the clip makes its object from, when it has one: an
  // instance made once under the source, which the clip then drives.
  GameObject* prefabGameObject() const { return prefab_.Get(); }
  void SetPrefabGameObject(GameObject* prefab);
  // The object the clip drives under `director`, or none.
  GameObject* Resolve(const PlayableDirector& director) const;

 private:
  std::string sourceName_;
  Ref<GameObject> source_;
  Ref<GameObject> prefab_;
  mutable Ref<GameObject> instance_;
};

// One shot of a camera track: the virtual camera shown inside the clip.
class CameraShotAsset final : public PlayableAsset {
  VORN_ENGINE_TYPE(CameraShotAsset, PlayableAsset)

 public:
  CameraShotAsset() = default;
  const std::string& cameraName() const { return cameraName_; }
  void SetCameraName(std::string name) { cameraName_ = std::move(name); }
  Object* virtualCamera() const { return camera_.Get(); }
  void SetVirtualCamera(Object* camera) { camera_ = camera; }
  // The camera set here, else the one the director holds under the name.
  Object* Resolve(const PlayableDirector& director) const;

 private:
  std::string cameraName_;
  Ref<Object> camera_;
};

struct TimelineClip {
  double start = 0.0;
  double duration = 0.0;
  std::string displayName;
  std::unique_ptr<PlayableAsset> asset;  // none on activation tracks

  double end() const { return start + duration; }
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(asset.get());
  }
};

// A signal at a time; `handler` names what the receivers run.
struct TimelineMarker {
  double time = 0.0;
  std::string handler;
};

class TrackAsset : public Object {
  VORN_ENGINE_TYPE(TrackAsset, Object)

 public:
  ~TrackAsset() override;
  // Whether the track's binding is read (every kind but groups).
  virtual bool isOutput() const { return true; }
  // The name a new track of the kind gets ("Animation Track").
  virtual std::string_view defaultName() const = 0;

  TrackAsset* parent() const { return parent_; }
  const std::vector<TimelineClip>& clips() const { return clips_; }
  std::vector<TimelineClip>& clips() { return clips_; }
  const std::vector<TimelineMarker>& markers() const { return markers_; }
  std::vector<TimelineMarker>& markers() { return markers_; }
  // A clip after the track's last one, 5 s long, with an empty asset of the
  // track's kind.
  TimelineClip& CreateDefaultClip();
  // The end of the last clip or marker.
  double end() const;

 protected:
  TrackAsset() = default;
  virtual std::unique_ptr<PlayableAsset> MakeClipAsset() const { return nullptr; }

 private:
  friend class TimelineAsset;
  TrackAsset* parent_ = nullptr;
  std::vector<TimelineClip> clips_;
  std::vector<TimelineMarker> markers_;
};

#define VORN_TIMELINE_TRACK(Class, Default)                             \
  VORN_ENGINE_TYPE(Class, TrackAsset)                                   \
                                                                        \
 public:                                                                \
  Class() = default;                                                    \
  std::string_view defaultName() const override { return Default; }     \
                                                                        \
 private:

class GroupTrack final : public TrackAsset {
  VORN_TIMELINE_TRACK(GroupTrack, "Track Group")

 public:
  bool isOutput() const override { return false; }
};

class ActivationTrack final : public TrackAsset {
  VORN_TIMELINE_TRACK(ActivationTrack, "Activation Track")
};

class AnimationTrack final : public TrackAsset {
  VORN_TIMELINE_TRACK(AnimationTrack, "Animation Track")

 protected:
  std::unique_ptr<PlayableAsset> MakeClipAsset() const override { return std::make_unique<AnimationPlayableAsset>(); }
};

class AudioTrack final : public TrackAsset {
  VORN_TIMELINE_TRACK(AudioTrack, "Audio Track")

 protected:
  std::unique_ptr<PlayableAsset> MakeClipAsset() const override { return std::make_unique<AudioPlayableAsset>(); }
};

class ControlTrack final : public TrackAsset {
  VORN_TIMELINE_TRACK(ControlTrack, "Control Track")

 protected:
  std::unique_ptr<PlayableAsset> MakeClipAsset() const override { return std::make_unique<ControlPlayableAsset>(); }
};

class SignalTrack final : public TrackAsset {
  VORN_TIMELINE_TRACK(SignalTrack, "Signal Track")
};

class CameraTrack final : public TrackAsset {
  VORN_TIMELINE_TRACK(CameraTrack, "Camera Track")

 protected:
  std::unique_ptr<PlayableAsset> MakeClipAsset() const override { return std::make_unique<CameraShotAsset>(); }
};

#undef VORN_TIMELINE_TRACK

class TimelineAsset final : public PlayableAsset {
  VORN_ENGINE_TYPE(TimelineAsset, PlayableAsset)

 public:
  explicit TimelineAsset(std::string name = {});
  ~TimelineAsset() override;

  // The explicit duration, else the end of the last clip or marker.
  double duration() const;
  void SetDuration(double seconds) { duration_ = seconds; }

  // Every track, depth first in timeline order (groups before their tracks).
  const std::vector<TrackAsset*>& tracks() const { return order_; }
  // The tracks whose bindings are read, in timeline order.
  const std::vector<TrackAsset*>& outputTracks() const { return outputs_; }
  // The markers of the timeline itself.
  SignalTrack& markerTrack() { return *markerTrack_; }
  const SignalTrack& markerTrack() const { return *markerTrack_; }

  // A new track of kind T at the end of `parent` (a group; none: the root),
  // named `name` or, when empty, by the kind's default name made unique
  // ("Activation Track", "Activation Track (1)", ...).
  template <class T>
  T* CreateTrack(GroupTrack* parent, std::string name) {
    auto track = std::make_unique<T>();
    T* t = track.get();
    Adopt(std::move(track), parent, std::move(name));
    return t;
  }
  // The first track of exactly kind T (not a derived kind) so named, or none.
  template <class T>
  T* FindTrack(std::string_view name) const {
    for (TrackAsset* t : order_) {
      if (&t->GetType() == &T::StaticType() && t->name() == name) return static_cast<T*>(t);
    }
    return nullptr;
  }
  // The first track of any kind so named, or none.
  TrackAsset* FindTrack(std::string_view name) const;

 private:
  void Adopt(std::unique_ptr<TrackAsset> track, GroupTrack* parent, std::string name);

  double duration_ = -1.0;  // negative: by content
  std::vector<std::unique_ptr<TrackAsset>> owned_;
  std::vector<TrackAsset*> order_;
  std::vector<TrackAsset*> outputs_;
  std::unique_ptr<SignalTrack> markerTrack_;
};

// A component on the object a signal reaches: every such component of the
// object a signal's track is bound to (its director's object for the
// timeline's own markers and unbound tracks) hears it.
class ITimelineSignalReceiver {
 public:
  virtual ~ITimelineSignalReceiver() = default;
  virtual void OnTimelineSignal(PlayableDirector& director, const TimelineMarker& marker) = 0;
};

// A component on the object a camera track is bound to (the camera brain):
// told when the shot in force changes, with none between shots and when the
// director stops.
class ITimelineCameraSink {
 public:
  virtual ~ITimelineCameraSink() = default;
  virtual void OnTimelineCameraShot(PlayableDirector& director, const CameraTrack& track,
                                    const CameraShotAsset* shot) = 0;
};

}  // namespace engine
