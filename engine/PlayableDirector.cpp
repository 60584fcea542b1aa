/*
 * Plays timelines: StepAll moves each playing director on once a frame, and Step collects the
 * markers passed, lets Evaluate bring the bound objects in line with the new time, then has
 * Deliver send the signals. A Drive for each output track remembers its binding and the clip in
 * force, so that frames without a change do little, and Release lets go of what the drives hold.
 * Only directors whose bit is set in the shared list are stepped, so Restep must follow a change
 * of play state or enabling. Handlers and receivers may destroy the director, which is why their
 * callers hold a Ref to it.
 */
#include "engine/PlayableDirector.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Timeline.h"
#include "engine/animation/AnimationPump.h"
#include "engine/audio/AudioSource.h"
#include "engine/internal/ObjectAccess.h"
#include "engine/internal/StepList.h"

namespace engine {

// What the director last did on one output track.
struct PlayableDirector::Drive {
  const TrackAsset* track = nullptr;
  int clip = -1;  // the clip in force, -1: none
  // What the drive acts on now, kept apart from the bound fields below so that the old object can
  // still be let go after a rebind.
  Ref<AudioSource> source;
  Ref<Animator> animator;
  Ref<Object> sink;
  // The bound object as last resolved, and for which binding change.
  uint64_t bindingsSeen = 0;
  Ref<Object> bound;
  Ref<GameObject> boundObject;
  Ref<AudioSource> boundSource;
  Ref<Animator> boundAnimator;
  // [validFrom, validTo): times over which the clips in force stay as found.
  double validFrom = 1.0;
  // Starting below validFrom makes an empty window, so the first Evaluate has to search.
  double validTo = 0.0;
  // The clip ClipAt last found. It can differ from `clip`: in a gap of an animation track this is
  // -1 while `clip` keeps the one still held.
  int at = -1;
};

namespace {

// A bit for each playing director that is enabled on an active object.
struct DirectorRegistry {
  detail::StepList<PlayableDirector> directors;
  // Set while StepAll walks the list, so a nested call returns at once.
  bool stepping = false;
};

DirectorRegistry& Directors() {
  // Not freed, so a director destroyed late at exit can still take itself off the list.
  static DirectorRegistry* r = new DirectorRegistry();
  return *r;
}

GameObject* ObjectOf(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  return nullptr;
}

// A binding may name the component itself or anything on its object: a T is taken as it is,
// otherwise the object is asked for one. Null gives null.
template <class T>
T* ComponentOf(Object* o) {
  if (auto* t = dynamic_cast<T*>(o)) return t;
  GameObject* go = ObjectOf(o);
  return go ? go->GetComponent<T>() : nullptr;
}

// Half-open, so of two clips that meet only the later holds the shared instant. With end 10, a
// clip from 6 to 10 is still inside at 10, but one from 2 to 6 is not inside at 6.
bool Inside(const TimelineClip& c, double t, double end) {
  return c.start <= t && (t < c.end() || (t >= end && c.end() >= end));
}

// The clip in force at t (start <= t < end, and a clip reaching the
// timeline's end holds its last instant), and until when that answer holds.
int ClipAt(const TrackAsset& track, double t, double end, double& validTo) {
  const auto& clips = track.clips();
  int found = -1;
  validTo = end > t ? end : t + 1.0;
  // All clips are scanned even after one is found, since any start or end after t closes the
  // window. For clips 0 to 4 and 3 to 6 at t = 2 the answer is clip 0 until 3; at 3.5 it is still
  // clip 0, the first in the list, until 4.
  for (size_t i = 0; i < clips.size(); ++i) {
    const TimelineClip& c = clips[i];
    if (c.start > t && c.start < validTo) validTo = c.start;
    if (c.end() > t && c.end() < validTo) validTo = c.end();
    if (found < 0 && Inside(c, t, end)) found = static_cast<int>(i);
  }
  return found;
}

// Markers sorted by time from `from` on (after it unless `closed`).
template <class F>
void MarkersIn(const TrackAsset& track, double from, double to, bool closed, F&& f) {
  const auto& ms = track.markers();
  // An open start keeps a marker on the border of two steps from firing twice. With markers at 1,
  // 2 and 3, the range 1 to 2 yields only 2 when open, and 1 and 2 when closed. The binary search
  // relies on the markers being sorted.
  auto it = closed ? std::lower_bound(ms.begin(), ms.end(), from,
                                      [](const TimelineMarker& m, double t) { return m.time < t; })
                   : std::upper_bound(ms.begin(), ms.end(), from,
                                      [](double t, const TimelineMarker& m) { return t < m.time; });
  for (; it != ms.end() && it->time <= to; ++it) f(*it);
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

PlayableDirector::PlayableDirector() {
  registryIndex_ = Directors().directors.Add(this);
  detail::EnsureAnimationPump();
}

PlayableDirector::~PlayableDirector() {
  auto& list = Directors().directors;
  if (list.Holds(this, registryIndex_)) list.Remove(registryIndex_);
}

// Works the bit out afresh from all its conditions instead of toggling it, so repeated calls do no
// harm.
void PlayableDirector::Restep() {
  auto& list = Directors().directors;
  if (list.Holds(this, registryIndex_))
    list.Set(registryIndex_, state_ == PlayState::Playing && BehaviourAccess::EnabledState(this) && !IsDestroyed());
}

void PlayableDirector::OnEnable() { Restep(); }
void PlayableDirector::OnDisable() { Restep(); }

void PlayableDirector::OnDestroy() {
  // Destruction ends play without raising stopped_. The state changes first because Restep reads
  // it.
  state_ = PlayState::Paused;
  Restep();
  Release();
  played_.clear();
  stopped_.clear();
}

void PlayableDirector::SetPlayableAsset(TimelineAsset* asset) {
  // Comparing pointers is not enough: if the old asset has died, the same address may hold a new
  // one, so a dead reference is set up again.
  if (asset == asset_ && assetRef_.IsAlive() == (asset != nullptr)) return;
  // Stop and Release need the old drives and asset, so they come before either is replaced.
  if (state_ == PlayState::Playing) Stop();
  Release();
  asset_ = asset;
  assetRef_ = asset;
  drives_.clear();
  outputs_.clear();
  if (!asset) return;
  for (TrackAsset* t : asset->outputTracks()) {
    outputs_.push_back(Output{t->name(), t});
    Drive& d = drives_.emplace_back();
    d.track = t;
  }
  size_t markers = asset->markerTrack().markers().size();
  for (const TrackAsset* t : asset->outputTracks()) markers += t->markers().size();
  // Room for every marker of the timeline, as one long step may pass them all.
  due_.reserve(markers);
}

void PlayableDirector::SetTime(double seconds) {
  // A negative time becomes 0, and NaN or infinity leaves the time as it was. There is no upper
  // limit here; Step cuts the time to the timeline's end.
  if (Finite(seconds)) time_ = seconds < 0.0 ? 0.0 : seconds;
}

void PlayableDirector::SetInitialTime(double seconds) {
  if (Finite(seconds)) initialTime_ = seconds < 0.0 ? 0.0 : seconds;
}

double PlayableDirector::duration() const { return assetRef_.IsAlive() ? asset_->duration() : 0.0; }

void PlayableDirector::Play() {
  if (!assetRef_.IsAlive() || state_ == PlayState::Playing || IsDestroyed()) return;
  state_ = PlayState::Playing;
  Restep();
  // Makes the first step stay at the current time, so that the starting pose is evaluated and
  // markers exactly there are sent.
  fresh_ = true;
  // Clips and their sources may have been retargeted since: all found anew.
  for (Drive& d : drives_) d.bindingsSeen = 0;
  Raise(played_);
}

void PlayableDirector::Stop() {
  if (state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  Restep();
  fresh_ = false;
  Release();
  // Put back before the handlers run, so they see a director at its initial time and may start it
  // again.
  time_ = initialTime_;
  Raise(stopped_);
}

int PlayableDirector::Add(std::vector<Subscriber>& list, Handler handler) {
  const int id = nextSubscriber_++;
  // An empty handler uses up an id but is not stored; removing that id later does nothing.
  if (handler) list.push_back(Subscriber{id, std::move(handler)});
  return id;
}

void PlayableDirector::Remove(std::vector<Subscriber>& list, int id) {
  // Emptied in place: an emission under way skips it, and its slots stay.
  for (Subscriber& s : list) {
    if (s.id == id) s = Subscriber{};
  }
}

void PlayableDirector::Raise(std::vector<Subscriber>& list) {
  const Ref<PlayableDirector> self(this);
  const size_t n = list.size();
  // The count is taken up front, so handlers added meanwhile wait for the next emission. The size
  // is tested again because a handler can shrink the list, for instance by destroying the
  // director.
  for (size_t i = 0; i < n && i < list.size() && self.IsAlive(); ++i) {
    if (list[i].id == 0) continue;
    const Handler h = list[i].handler;  // the handler may remove itself
    try {
      h(*this);
    } catch (const std::exception& e) {
      Log::Exception(std::string("director: ") + e.what());
    } catch (...) {
      Log::Exception("director: unknown exception");
    }
  }
  if (self.IsAlive()) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Subscriber& s) { return s.id == 0; }), list.end());
  }
}

void PlayableDirector::SetGenericBinding(Object* source, Object* value) {
  // The new version makes Resolve look up every drive again at the next Evaluate.
  ++bindingsVersion_;
  for (auto& [key, bound] : bindings_) {
    if (key.Get() == source) {
      bound = value;
      return;
    }
  }
  bindings_.emplace_back(source, value);
}

Object* PlayableDirector::GetGenericBinding(const Object* source) const {
  for (const auto& [key, bound] : bindings_) {
    if (key.Get() == source) return bound.Get();
  }
  return nullptr;
}

void PlayableDirector::ClearGenericBinding(const Object* source) {
  ++bindingsVersion_;
  std::erase_if(bindings_, [source](const auto& b) { return b.first.Get() == source; });
}

void PlayableDirector::SetReferenceValue(const std::string& name, Object* value) {
  // References share the version with bindings: the change empties every drive's window, so
  // control tracks resolve their clips' objects again even if no clip border was crossed.
  ++bindingsVersion_;
  for (auto& [key, ref] : references_) {
    if (key == name) {
      ref = value;
      return;
    }
  }
  references_.emplace_back(name, value);
}

Object* PlayableDirector::GetReferenceValue(const std::string& name) const {
  for (const auto& [key, ref] : references_) {
    if (key == name) return ref.Get();
  }
  return nullptr;
}

void PlayableDirector::Release() {
  // The tracks are the timeline's: gone with it.
  const bool tracksAlive = assetRef_.IsAlive();
  for (Drive& d : drives_) {
    // Activation and control tracks never set `clip`, so their objects stay as active or inactive
    // as the last Evaluate left them.
    if (d.clip < 0) continue;
    if (AudioSource* s = d.source.Get()) s->Stop();
    if (Animator* a = d.animator.Get()) a->SetTimelineClip(nullptr, 0.0);
    // The cast reads the track itself, so it is made only while the timeline that owns it lives.
    const auto* track = tracksAlive ? dynamic_cast<const CameraTrack*>(d.track) : nullptr;
    if (track) {
      if (GameObject* go = ObjectOf(d.sink.Get())) {
        for (size_t i = 0; i < go->componentCount(); ++i) {
          if (auto* sink = dynamic_cast<ITimelineCameraSink*>(go->componentAt(i))) {
            sink->OnTimelineCameraShot(*this, *track, nullptr);
          }
        }
      }
    }
    // With the drive emptied, a second Release does nothing, and the next play starts its clip
    // anew.
    d.clip = -1;
    d.source.Reset();
    d.animator.Reset();
    d.sink.Reset();
  }
}

void PlayableDirector::Resolve(Drive& d) {
  // Looked up again only when a binding changed or its object went.
  if (d.bindingsSeen == bindingsVersion_ && d.bound.IsAlive() == !d.bound.IsNullReference()) return;
  d.bindingsSeen = bindingsVersion_;
  Object* bound = GetGenericBinding(d.track);
  d.bound = bound;
  // Casts and component lookups are done here once, not on every frame.
  d.boundObject = ObjectOf(bound);
  d.boundSource = ComponentOf<AudioSource>(bound);
  d.boundAnimator = ComponentOf<Animator>(bound);
  d.validFrom = 1.0;
  d.validTo = 0.0;  // found again
}

void PlayableDirector::Evaluate(double t, bool atEnd) {
  // At the end t stands for the end itself, which lets clips that reach it count as inside.
  const double end = atEnd ? t : duration();
  for (Drive& d : drives_) {
    const TrackAsset& track = *d.track;
    const TypeInfo& kind = track.GetType();
    Resolve(d);
    // The clips in force, found again only when t leaves the window in which
    // they hold (or at the end, where the last instant belongs to clips).
    const bool same = !atEnd && t >= d.validFrom && t < d.validTo;
    if (!same) {
      d.at = ClipAt(track, t, end, d.validTo);
      d.validFrom = t;
    }
    const int at = d.at;
    if (&kind == &ControlTrack::StaticType()) {
      // Safe to skip, as the window closes at the start or end of every clip on the track,
      // overlapping ones included.
      if (same) continue;
      // Every clip's own source, active exactly inside its clip.
      const auto& clips = track.clips();
      for (size_t i = 0; i < clips.size(); ++i) {
        const auto* control = clips[i].As<ControlPlayableAsset>();
        GameObject* go = control ? control->Resolve(*this) : nullptr;
        // A clip never switches its own director's object (that would stop the director).
        if (!go || go == gameObject()) continue;
        const bool inside = Inside(clips[i], t, end);
        if (go->activeSelf() != inside) go->SetActive(inside);
      }
      continue;
    }
    // Tested only after control tracks, whose clips find their own objects and need no binding.
    if (!d.bound.IsAlive()) continue;
    if (&kind == &ActivationTrack::StaticType()) {
      GameObject* go = d.boundObject.Get();
      if (go && go->activeSelf() != (at >= 0)) go->SetActive(at >= 0);
    } else if (&kind == &AudioTrack::StaticType()) {
      AudioSource* source = d.boundSource.Get();
      // A started source runs on by itself, so only a change of clip acts on it.
      if (!source || at == d.clip) continue;
      if (d.clip >= 0 && d.source.Get()) d.source->Stop();
      d.clip = at;
      d.source = source;
      const auto* audio = at >= 0 ? track.clips()[static_cast<size_t>(at)].As<AudioPlayableAsset>() : nullptr;
      if (audio && audio->clip()) {
        source->SetClip(audio->clip());
        // Steps rarely land on a clip's start: for a clip starting at 4 and a step at 4.25, the
        // sound begins 0.25 seconds in.
        source->SetTime(static_cast<float>(t - track.clips()[static_cast<size_t>(at)].start));
        source->Play();
      }
    } else if (&kind == &AnimationTrack::StaticType()) {
      Animator* animator = d.boundAnimator.Get();
      if (!animator || at < 0) continue;  // between clips the last one holds
      const TimelineClip& c = track.clips()[static_cast<size_t>(at)];
      const auto* anim = c.As<AnimationPlayableAsset>();
      if (!anim || !anim->clip()) continue;
      if (d.animator.Get() != animator) {
        // After a rebind the earlier animator is let go first, or it would keep the timeline's
        // clip.
        if (Animator* old = d.animator.Get()) old->SetTimelineClip(nullptr, 0.0);
        d.animator = animator;
      }
      d.clip = at;
      // Sent at every step, unlike sound, because the animator is given its time: t = 5 in a clip
      // starting at 3 gives 2.
      animator->SetTimelineClip(anim->clip(), t - c.start);
    } else if (&kind == &CameraTrack::StaticType()) {
      if (at == d.clip) continue;
      d.clip = at;
      d.sink = d.bound;
      // Null in a gap, and the sinks are still called with it, so they learn that the shot is
      // over.
      const auto* shot = at >= 0 ? track.clips()[static_cast<size_t>(at)].As<CameraShotAsset>() : nullptr;
      GameObject* go = d.boundObject.Get();
      for (size_t i = 0; go && i < go->componentCount(); ++i) {
        if (auto* sink = dynamic_cast<ITimelineCameraSink*>(go->componentAt(i))) {
          sink->OnTimelineCameraShot(*this, static_cast<const CameraTrack&>(track), shot);
        }
      }
    }
  }
}

void PlayableDirector::Step(double dt) {
  if (state_ != PlayState::Playing || !assetRef_.IsAlive()) return;
  const double from = time_;
  const bool closed = fresh_;
  fresh_ = false;
  const double end = asset_->duration();
  // From time 2 with dt 0.5, a fresh director stays at 2 and the next step goes to 2.5. With an
  // end of 2.2 that step is cut to 2.2 and finishes the play.
  double to = closed ? from : from + dt;
  const bool atEnd = to >= end;
  if (atEnd) to = end;
  auto collect = [&](const TrackAsset& track) {
    MarkersIn(track, from, to, closed, [&](const TimelineMarker& m) {
      // Kept in time order, tracks in order at one time (insertion: few a step).
      auto at = due_.end();
      while (at != due_.begin() && (at - 1)->second->time > m.time) --at;
      // These point into the timeline, so Deliver checks before each entry that the asset is still
      // alive.
      due_.insert(at, {&track, &m});
    });
  };
  collect(asset_->markerTrack());
  for (const TrackAsset* t : asset_->outputTracks()) collect(*t);
  time_ = to;
  Evaluate(to, atEnd);
  if (atEnd) {
    state_ = PlayState::Paused;
    Restep();
    Release();
    time_ = initialTime_;
    // Only noted here: the signals of the last step go out before stopped_ is raised. Receivers
    // already find the director paused and back at its initial time.
    stopDue_ = true;
  }
  Deliver();
}

void PlayableDirector::Deliver() {
  const Ref<PlayableDirector> self(this);
  for (size_t i = 0; i < due_.size() && self.IsAlive() && assetRef_.IsAlive(); ++i) {
    const auto [track, marker] = due_[i];
    // Markers on the timeline's own marker track, and those on tracks without a binding, go to the
    // director's own object.
    Object* bound = track == &asset_->markerTrack() ? nullptr : GetGenericBinding(track);
    GameObject* go = bound ? ObjectOf(bound) : gameObject();
    // The count is read anew each time, since a receiver may add or remove components.
    for (size_t c = 0; go && c < go->componentCount() && self.IsAlive(); ++c) {
      Component* comp = go->componentAt(c);
      auto* receiver = comp && !comp->IsDestroyed() ? dynamic_cast<ITimelineSignalReceiver*>(comp) : nullptr;
      if (!receiver) continue;
      try {
        receiver->OnTimelineSignal(*this, *marker);
      } catch (const std::exception& e) {
        Log::Exception(std::string("director signal: ") + e.what());
      } catch (...) {
        Log::Exception("director signal: unknown exception");
      }
    }
  }
  if (!self.IsAlive()) return;
  due_.clear();
  if (stopDue_) {
    // Cleared before raising, because a handler may destroy the director.
    stopDue_ = false;
    Raise(stopped_);
  }
}

void PlayableDirector::StepAll() {
  DirectorRegistry& r = Directors();
  if (r.stepping) return;
  r.stepping = true;
  // The destructor does the clean-up, so the list is compacted and unlocked even when a step
  // throws. Compacting moves entries, so each director is told its new place.
  struct Done {
    DirectorRegistry& r;
    ~Done() {
      r.directors.Compact([](PlayableDirector* d, size_t place) { d->registryIndex_ = place; });
      r.stepping = false;
    }
  } done{r};
  // A bad or negative frame time counts as 0. Directors are still stepped then, so a fresh one is
  // evaluated even while time stands still.
  const double dt = std::isfinite(Time::deltaTime()) && Time::deltaTime() > 0.0f ? Time::deltaTime() : 0.0;
  r.directors.Walk([dt](PlayableDirector* d) {
    // Tested again for each director, since one stepped earlier in this walk may have disabled or
    // destroyed it.
    if (!d->IsDestroyed() && d->isActiveAndEnabled()) d->Step(dt);
  });
}

namespace detail {
size_t DirectorsStepped() { return Directors().directors.Stepped(); }
void ForEachDirectorStepped(const std::function<void(const Component*)>& visit) {
  Directors().directors.ForEachSet(visit);
}
}  // namespace detail

}  // namespace engine
