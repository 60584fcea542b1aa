#pragma once
// A timeline director, headless: it plays a timeline document on game time
// and drives the objects bound to its tracks.
//
// Outputs are the timeline's output tracks in order (stream name = track
// name, source = the track); scene builders may also set them directly.
//
// Play starts a stopped director from its time and raises `played` at once;
// nothing happens without a timeline or while playing. Directors are stepped
// in the Animation phase, before the animators, each live, active and
// enabled one once: the first step after Play evaluates at the start time,
// later ones advance by the scaled frame time. Per step:
//  - markers fire when previous < t <= now, and at t = start on the first
//    step; setting `time` moves the start of the next interval, so markers
//    skipped by the jump do not fire;
//  - activation tracks: the bound object is active inside a clip (start <= t
//    < end; a clip reaching the timeline's end holds its last instant) and
//    inactive outside; it is left as it is when the director stops;
//  - audio tracks: inside a clip the bound source plays the clip's sound from
//    the clip's time, outside it is stopped; control tracks likewise activate
//    the clip's source object inside the clip;
//  - animation tracks: the bound animator (or the animator on the bound
//    object) plays the clip in force, as its current clip, held between clips;
//  - camera tracks: the bound object's ITimelineCameraSink components hear
//    each change of the shot in force.
// At t >= duration the director stops by itself: `stopped` once. Stop stops
// at once (time back to initialTime, sounds and animator clips released,
// `stopped` raised synchronously); Stop on a stopped director raises nothing.
// Signals and `stopped` are raised after the director's step, in time order.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {

class TimelineAsset;
class TrackAsset;
struct TimelineMarker;

enum class PlayState { Paused = 0, Playing = 1 };

class PlayableDirector final : public Behaviour {
  VORN_ENGINE_TYPE(PlayableDirector, Behaviour)

 public:
  struct Output {
    std::string streamName;
    Ref<Object> sourceObject;
  };
  using Handler = std::function<void(PlayableDirector&)>;

  PlayableDirector();
  ~PlayableDirector() override;

  // Steps every director once (the Animation phase's pump runs it before the
  // animators).
  static void StepAll();

  TimelineAsset* playableAsset() const { return asset_; }
  // Stops a playing director first; the outputs become the timeline's.
  void SetPlayableAsset(TimelineAsset* asset);

  double time() const { return time_; }
  // Jumps; markers between the old and the new time do not fire.
  void SetTime(double seconds);
  double initialTime() const { return initialTime_; }
  void SetInitialTime(double seconds);
  // The timeline's duration (0 without one).
  double duration() const;
  PlayState state() const { return state_; }

  void Play();
  void Stop();

  // Handlers in subscription order; removing one (also from inside a
  // handler) silences it for the rest of the emission.
  int AddPlayed(Handler handler) { return Add(played_, std::move(handler)); }
  void RemovePlayed(int id) { Remove(played_, id); }
  int AddStopped(Handler handler) { return Add(stopped_, std::move(handler)); }
  void RemoveStopped(int id) { Remove(stopped_, id); }

  // The timeline's outputs (tests and scene builders may set them).
  std::vector<Output>& outputs() { return outputs_; }
  void SetGenericBinding(Object* source, Object* value);
  // The object bound to the source, or nullptr.
  Object* GetGenericBinding(const Object* source) const;
  void ClearGenericBinding(const Object* source);

  // Objects the timeline's clips name (control sources, cameras).
  void SetReferenceValue(const std::string& name, Object* value);
  Object* GetReferenceValue(const std::string& name) const;

  struct Drive;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Whether the frame steps it: playing, enabled and on an active object.
  void Restep();
  struct Subscriber {
    int id = 0;
    Handler handler;
  };
  int Add(std::vector<Subscriber>& list, Handler handler);
  static void Remove(std::vector<Subscriber>& list, int id);
  void Raise(std::vector<Subscriber>& list);
  void Step(double dt);
  void Evaluate(double t, bool atEnd);
  void Resolve(Drive& d);
  void Release();
  void Deliver();

  TimelineAsset* asset_ = nullptr;
  Ref<Object> assetRef_;
  double time_ = 0.0;
  double initialTime_ = 0.0;
  PlayState state_ = PlayState::Paused;
  bool fresh_ = false;  // Play or a jump since the last step: the interval starts closed
  std::vector<Output> outputs_;
  std::vector<std::pair<Ref<Object>, Ref<Object>>> bindings_;
  uint64_t bindingsVersion_ = 1;
  std::vector<std::pair<std::string, Ref<Object>>> references_;
  std::vector<Subscriber> played_;
  std::vector<Subscriber> stopped_;
  int nextSubscriber_ = 1;
  std::vector<Drive> drives_;  // per output track, what the director last did
  std::vector<std::pair<const TrackAsset*, const TimelineMarker*>> due_;
  bool stopDue_ = false;
  size_t registryIndex_ = 0;
};

}  // namespace engine
