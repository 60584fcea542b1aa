/*
 * Simulates playback with clocks alone: each source adds itself to a shared list when constructed
 * and removes itself when destroyed, and a frame pump advances the active ones. Play and
 * PlayOneShot start clocks and log the clip's name, Advance moves them and retires what has ended,
 * and isPlaying reads the result. The listener's volume and pause flag are shared by all sources.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

namespace {

struct AudioState {
  std::vector<AudioSource*> sources;
  // The frame's walk, kept for its capacity: a frame allocates nothing.
  std::vector<AudioSource*> walk;
  float listenerVolume = 1.0f;
  bool listenerPaused = false;
};

// The first use installs the pump and the reset hook, once. The state is never freed, so sources
// destroyed during shutdown can still unlist themselves.
AudioState& A() {
  static AudioState* state = [] {
    auto* s = new AudioState();
    Engine::AddFramePump(
        FramePhase::EarlyUpdate, [] { AudioSource::AdvanceAll(Time::unscaledDeltaTime()); }, true);
    Engine::AddResetHook([s] {
      s->listenerVolume = 1.0f;
      s->listenerPaused = false;
    });
    return s;
  }();
  return *state;
}

}  // namespace

float AudioListener::volume() { return A().listenerVolume; }
void AudioListener::SetVolume(float volume) { A().listenerVolume = volume < 0.0f ? 0.0f : volume; }
bool AudioListener::pause() { return A().listenerPaused; }
void AudioListener::SetPause(bool paused) { A().listenerPaused = paused; }

AudioSource::AudioSource() { A().sources.push_back(this); }

AudioSource::~AudioSource() {
  auto& v = A().sources;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Setting the same clip again leaves playback alone; one-shots carry on through a change.
void AudioSource::SetClip(AudioClip* clip) {
  if (clip_.Get() == clip) return;
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  clip_ = clip;
}

void AudioSource::Play() {
  AudioClip* c = clip_.Get();
  if (!c || !isActiveAndEnabled()) return;
  // A fresh play starts over, unless a position was just set.
  if ((playing_ || paused_) && !seeked_) time_ = 0.0f;
  seeked_ = false;
  playing_ = true;
  paused_ = false;
  LogPlay(c->name());
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled()) return;
  oneShots_.push_back({clip, 0.0f, volumeScale});
  paused_ = false;
  LogPlay(clip->name());
}

void AudioSource::LogPlay(const std::string& clipName) {
  // Once full, the ring overwrites its oldest entry: the 257th play goes to slot 0.
  playLog_[playCount_ % kPlayLogLength].assign(clipName);
  ++playCount_;
}

std::vector<std::string> AudioSource::playLog() const {
  const size_t kept = std::min(playCount_, kPlayLogLength);
  std::vector<std::string> out;
  out.reserve(kept);
  // After 300 plays this walks 44 to 299, oldest first.
  for (size_t i = playCount_ - kept; i < playCount_; ++i) out.push_back(playLog_[i % kPlayLogLength]);
  return out;
}

void AudioSource::Pause() {
  // An idle source ignores the call, so isPaused stays false.
  if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  seeked_ = false;
  time_ = 0.0f;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  return (playing_ && clip_.IsAlive()) || !oneShots_.empty();
}

void AudioSource::SetTime(float seconds) {
  AudioClip* c = clip_.Get();
  const float len = c ? c->length() : 0.0f;
  time_ = std::clamp(seconds, 0.0f, len);
  seeked_ = true;
}

void AudioSource::Advance(float seconds) {
  if (paused_ || A().listenerPaused) return;
  // A negative pitch also runs the clock forwards, and 0 holds it.
  const float step = seconds * std::fabs(pitch_);
  if (playing_) {
    AudioClip* c = clip_.Get();
    if (!c) {
      playing_ = false;
      time_ = 0.0f;
    } else {
      time_ += step;
      const float len = c->length();
      if (time_ >= len) {
        if (loop_ && len > 0.0f) {
          // Keeps the overshoot: 2.2 s into a 2 s clip resumes at 0.2. The length test above
          // avoids a remainder by zero, so an empty clip ends even when looped.
          time_ = std::fmod(time_, len);
        } else {
          playing_ = false;
          time_ = 0.0f;
        }
      }
    }
  }
  for (auto& shot : oneShots_) shot.time += step;
  // The alive test must come first, as the length is read through the reference.
  std::erase_if(oneShots_, [](const OneShot& s) { return !s.clip.IsAlive() || s.time >= s.clip->length(); });
}

void AudioSource::AdvanceAll(float seconds) {
  AudioState& a = A();
  a.walk.assign(a.sources.begin(), a.sources.end());
  for (AudioSource* s : a.walk) {
    if (!s->IsDestroyed() && s->isActiveAndEnabled()) s->Advance(seconds);
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_.IsAlive()) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
