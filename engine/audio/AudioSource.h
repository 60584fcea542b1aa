#pragma once
// Sound playback, silent. Each source keeps a playback clock that the frame
// loop advances at the start of every frame (EarlyUpdate) by the unscaled
// frame time times the pitch, so isPlaying turns false on the first frame at
// or after the clip's end; a looped clip wraps round instead. One-shots run
// their own clocks beside the main clip and count for isPlaying. Pausing
// holds every clock; disabling the source (or deactivating its object) stops
// it, and enabling it again plays its clip when playOnAwake is set.
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioListener final : public Behaviour {
  VORN_ENGINE_TYPE(AudioListener, Behaviour)

 public:
  static float volume();
  static void SetVolume(float volume);
  static bool pause();
  static void SetPause(bool paused);
};

class AudioSource final : public Behaviour {
  VORN_ENGINE_TYPE(AudioSource, Behaviour)

 public:
  AudioSource();
  ~AudioSource() override;

  AudioClip* clip() const { return clip_.Get(); }
  // Changing the clip stops the one playing.
  void SetClip(AudioClip* clip);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  void SetVolume(float v) { volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
  float pitch() const { return pitch_; }
  void SetPitch(float p) { pitch_ = p < -3.0f ? -3.0f : (p > 3.0f ? 3.0f : p); }
  // 0 flat (2D), 1 fully positional (3D).
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float b) { spatialBlend_ = b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b); }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
  bool mute() const { return mute_; }
  void SetMute(bool v) { mute_ = v; }
  AudioMixerGroup* outputAudioMixerGroup() const { return group_.Get(); }
  void SetOutputAudioMixerGroup(AudioMixerGroup* g) { group_ = g; }

  // Plays the clip from the start, or from the time set just before.
  void Play();
  // Plays `clip` once over whatever else plays, at volume x `volumeScale`.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Position in the clip, in seconds (setting it seeks, within the clip).
  float time() const { return time_; }
  void SetTime(float seconds);
  // One-shots still sounding.
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
  // The last kPlayLogLength clips started on this source (Play and
  // PlayOneShot), oldest first (tests). The ring reuses its strings, so a
  // warm source logs without allocating.
  static constexpr size_t kPlayLogLength = 256;
  std::vector<std::string> playLog() const;
  // Clips started since creation, the ones the ring has dropped included.
  size_t playCount() const { return playCount_; }

  // Advances every playing source (the frame loop calls it).
  static void AdvanceAll(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Advance(float seconds);
  struct OneShot {
    Ref<AudioClip> clip;
    float time;
    float volumeScale;
  };
  Ref<AudioClip> clip_;
  Ref<AudioMixerGroup> group_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  bool playOnAwake_ = true;
  bool mute_ = false;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  bool seeked_ = false;  // time set since the last play
  std::vector<OneShot> oneShots_;
  void LogPlay(const std::string& clipName);
  std::array<std::string, kPlayLogLength> playLog_;
  size_t playCount_ = 0;
};

}  // namespace engine
