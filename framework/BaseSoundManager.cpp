/*
 * Plays sound through one audio source per channel, held by the live manager and found by key from
 * the static calls. Effects load their clip in a routine started on the manager, and a callback
 * then sets up the source and plays. Music goes through LoadAndFade into FadeThenPlay, which fades
 * the old clip out, swaps it and fades the new one in, while ProcessFadeInOut moves the mixer
 * parameter frame by frame. The channel look-ups find nothing until Initialize has added the
 * sources, and the fades need a mixer from SetAudioMixer.
 */
#include "framework/BaseSoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/BaseAssetManager.h"

namespace Arvelin {

namespace {
using Instance = BaseSingleton<BaseSoundManager, ISingletonDontDestroyable>;

bool Usable(const engine::AudioSource* source) { return source && !source->IsDestroyed() && source->enabled(); }
}  // namespace

float BaseSoundManager::PercentToDecibel(float percent) {
  // Written as a negated test so that NaN also gives silence. For other values, 100 gives 0 dB, 50
  // about -6 dB and 0.01 gives -80 dB; smaller positive values fall below -80.
  if (!(percent > 0.0f)) return kSilenceDecibel;
  return 20.0f * std::log10(percent * 0.01f);
}

engine::AudioListener* BaseSoundManager::audioListener() {
  // inst() can return null: the protected constructor means this class cannot be made on demand,
  // so the static methods test the result before using it.
  BaseSoundManager* m = Instance::inst();
  return m ? m->_audioListener.Get() : nullptr;
}

engine::AudioSource* BaseSoundManager::Source(const char* key) {
  BaseSoundManager* m = Instance::inst();
  if (!m) return nullptr;
  // find, unlike operator[], leaves the map unchanged when the key is missing.
  auto it = m->_audioSources.find(key);
  return it == m->_audioSources.end() ? nullptr : it->second.Get();
}

engine::AudioMixerGroup* BaseSoundManager::Group(const char* name) {
  BaseSoundManager* m = Instance::inst();
  if (!m) return nullptr;
  auto it = m->_audioMixerGroups.find(name);
  return it == m->_audioMixerGroups.end() ? nullptr : it->second.Get();
}

// Finishes in one call without waiting. Only the music source is created looping; the mixer and
// its groups are not set here.
engine::Routine BaseSoundManager::Initialize() {
  InitAudioListener();
  AddAudioSource(AUDIO_MIXER_GROUP_BGM, true);
  AddAudioSource(AUDIO_MIXER_GROUP_SE, false);
  AddAudioSource(AUDIO_MIXER_GROUP_SE_BATTLE, false);
  AddAudioSource(AUDIO_MIXER_GROUP_VOICE, false);
  return {};
}

void BaseSoundManager::InitAudioListener() {
  engine::GameObject* go = engine::GameObject::Create("SoundManager_AudioListener");
  go->transform()->SetParent(transform());
  _audioListener = go->AddComponent<engine::AudioListener>();
}

void BaseSoundManager::AddAudioSource(const std::string& audioSourceKey_, bool isLoop_) {
  engine::AudioSource* source = AttachAudioSource(gameObject(), isLoop_);
  _audioSources[audioSourceKey_] = source;
  // AttachAudioSource makes a positional source, so the blend is set back to 0 afterwards to make
  // the channel flat.
  if (source) source->SetSpatialBlend(0.0f);
}

engine::AudioSource* BaseSoundManager::AttachAudioSource(engine::GameObject* goAttach_, bool isLoop_) {
  if (!goAttach_) return nullptr;
  engine::AudioSource* source = goAttach_->AddComponent<engine::AudioSource>();
  source->SetClip(nullptr);
  source->SetPlayOnAwake(false);
  source->SetLoop(isLoop_);
  source->SetSpatialBlend(1.0f);
  return source;
}

void BaseSoundManager::PlaySound(engine::AudioSource* audioSource_, std::string clipName_, float volume_, float pitch_,
                                 bool isOverlapped_, std::function<void(float)> clipLengthCallback_) {
  if (!Usable(audioSource_)) return;
  BaseSoundManager* m = Instance::inst();
  if (!m) return;
  // Drops the clip and loop flag that an earlier PlaySoundLoop may have left on this source. This
  // happens before the load, so it holds even if no clip arrives.
  audioSource_->SetClip(nullptr);
  audioSource_->SetLoop(false);
  // The load may end frames later, so the callback holds a Ref and tests it again instead of
  // relying on the raw pointer.
  engine::Ref<engine::AudioSource> source(audioSource_);
  m->StartRoutine(BaseAssetManager::LoadAudioClipAsync(
      std::move(clipName_), [source, volume_, pitch_, isOverlapped_, cb = std::move(clipLengthCallback_)](
                                engine::AudioClip* clip) {
        if (!clip || !source) return;
        source->SetPitch(pitch_);
        source->SetVolume(volume_);
        // Tested when the clip arrives, not when the sound was requested. Pitch and volume are
        // already applied by then, so they also reach the sound that is still playing.
        if (!isOverlapped_ && source->isPlaying()) return;
        // Runs only for a sound that is about to play, and gets the clip's own length, not
        // adjusted for pitch.
        if (cb) cb(clip->length());
        source->PlayOneShot(clip);
      }));
}

void BaseSoundManager::PlaySoundLoop(engine::AudioSource* audioSource_, std::string clipName_, float volume_,
                                     float pitch_, bool isOverlapped_) {
  if (!Usable(audioSource_)) return;
  BaseSoundManager* m = Instance::inst();
  if (!m) return;
  engine::Ref<engine::AudioSource> source(audioSource_);
  m->StartRoutine(BaseAssetManager::LoadAudioClipAsync(
      std::move(clipName_), [source, volume_, pitch_, isOverlapped_](engine::AudioClip* clip) {
        if (!clip || !source) return;
        source->SetPitch(pitch_);
        source->SetVolume(volume_);
        source->SetLoop(true);
        // Unlike the one-shot path, an overlapped loop replaces the source's clip and restarts it,
        // so a source carries one loop at a time. Without overlap, a playing source keeps its clip
        // but still takes the new pitch, volume and loop flag.
        if (isOverlapped_ || !source->isPlaying()) {
          source->SetClip(clip);
          source->Play();
        }
      }));
}

void BaseSoundManager::PlaySE(std::string soundName_, bool isLoop_) {
  if (isLoop_) {
    PlaySoundLoop(audioSourceSE(), std::move(soundName_), 1.0f, 1.0f, true);
  } else {
    PlaySound(audioSourceSE(), std::move(soundName_), 1.0f, 1.0f, true);
  }
}

engine::Routine BaseSoundManager::LoadAndFade(std::string soundName_, float duration, float targetVolume,
                                              bool withStart, float startTime) {
  engine::AudioClip* loaded = nullptr;
  // The callback writes to a local by reference, which works because this coroutine's frame stays
  // alive while it awaits the load.
  co_await BaseAssetManager::LoadAudioClipAsync(std::move(soundName_),
                                                [&loaded](engine::AudioClip* clip) { loaded = clip; });
  // Looked up after the load, since the manager or its source may have gone during the wait.
  engine::AudioSource* source = audioSourceBGM();
  BaseSoundManager* m = Instance::inst();
  if (!source || !m) co_return;
  if (withStart) {
    co_await PlayStartTimeBGM(source, loaded, m->audioMixer(), BGM_VOLUME_PARAM, duration, targetVolume, startTime);
  } else {
    co_await PlayFadeInOut(source, loaded, m->audioMixer(), BGM_VOLUME_PARAM, duration, targetVolume);
  }
}

void BaseSoundManager::PlayBGM(std::string soundName_, float duration, float targetVolume) {
  BaseSoundManager* m = Instance::inst();
  if (!m || !Usable(audioSourceBGM())) return;
  m->StartRoutine(LoadAndFade(std::move(soundName_), duration, targetVolume, false, 0.0f));
}

void BaseSoundManager::PlayBGM(std::string soundName_, float duration, float targetVolume, float startTime) {
  BaseSoundManager* m = Instance::inst();
  if (!m || !Usable(audioSourceBGM())) return;
  m->StartRoutine(LoadAndFade(std::move(soundName_), duration, targetVolume, true, startTime));
}

void BaseSoundManager::StopBGM() {
  BaseSoundManager* m = Instance::inst();
  if (!m || !Usable(audioSourceBGM())) return;
  // Cleared at once, while the music is still fading; the source itself is stopped by
  // ProcessFadeInOut when the level reaches silence.
  isAutoPlayingParam = false;
  m->StartRoutine(ProcessFadeInOut(m->audioMixer(), BGM_VOLUME_PARAM, 0.75f, 0.0f));
}

void BaseSoundManager::PauseBGM() {
  engine::AudioSource* source = audioSourceBGM();
  if (Usable(source)) source->Pause();
}

void BaseSoundManager::StopVoice() {
  engine::AudioSource* source = audioSourceVoice();
  if (Usable(source) && source->isPlaying()) source->Stop();
}

void BaseSoundManager::RestoreAudioListener() {
  engine::AudioListener* listener = audioListener();
  BaseAssetManager* assets = BaseSingleton<BaseAssetManager, ISingletonDontDestroyable>::inst();
  if (!listener || !assets) return;
  // InitAudioListener first puts the listener under this manager, so after this call it follows
  // the asset manager's object instead.
  listener->transform()->SetParent(assets->transform(), false);
}

static engine::Routine FadeThenPlay(engine::AudioSource* audioSource_, engine::AudioClip* audioClip_,
                                    engine::AudioMixer* audioMixer_, std::string exposedParam_, float duration_,
                                    float targetVolume_, bool withStart, float startTime_) {
  // Refs are taken because the objects may be destroyed during the waits below, which is why the
  // source is tested again after the fade-out.
  engine::Ref<engine::AudioSource> source(audioSource_);
  engine::Ref<engine::AudioClip> clip(audioClip_);
  engine::Ref<engine::AudioMixer> mixer(audioMixer_);
  // Asks for a clip, not for playback, so a paused source also goes through the fade-out. Fading
  // out and in each take the full duration: with 2 seconds, a change of music takes about 4, while
  // a source without a clip goes straight to the fade-in.
  if (source && source->clip()) {
    co_await BaseSoundManager::ProcessFadeInOut(mixer.Get(), exposedParam_, duration_, 0.0f);
    if (source) source->Stop();
  }
  if (!source) co_return;
  source->SetClip(clip.Get());
  // The start position applies to the new clip, so it is set after SetClip and before Play.
  if (withStart) source->SetTime(startTime_);
  source->Play();
  BaseSoundManager::isAutoPlayingParam = true;
  co_await engine::NextFrame{};
  co_await BaseSoundManager::ProcessFadeInOut(mixer.Get(), exposedParam_, duration_, targetVolume_);
}

engine::Routine BaseSoundManager::PlayFadeInOut(engine::AudioSource* audioSource_, engine::AudioClip* audioClip_,
                                                engine::AudioMixer* audioMixer_, std::string exposedParam_,
                                                float duration_, float targetVolume_) {
  return FadeThenPlay(audioSource_, audioClip_, audioMixer_, std::move(exposedParam_), duration_, targetVolume_, false,
                      0.0f);
}

engine::Routine BaseSoundManager::PlayStartTimeBGM(engine::AudioSource* audioSource_, engine::AudioClip* audioClip_,
                                                   engine::AudioMixer* audioMixer_, std::string exposedParam_,
                                                   float duration_, float targetVolume_, float startTime_) {
  return FadeThenPlay(audioSource_, audioClip_, audioMixer_, std::move(exposedParam_), duration_, targetVolume_, true,
                      startTime_);
}

engine::Routine BaseSoundManager::ProcessFadeInOut(engine::AudioMixer* audioMixer_, std::string exposedParam_,
                                                   float duration_, float targetVolume_) {
  // With no mixer, or a duration that is zero, negative or NaN, the parameter stays as it is and
  // the music source is not stopped.
  if (!(duration_ > 0.0f) || !audioMixer_) co_return;
  engine::Ref<engine::AudioMixer> mixer(audioMixer_);
  // Fading starts from the parameter's current level, so a fade that follows an unfinished one
  // does not jump; 0 dB is the starting value if GetFloat writes nothing.
  float initial = 0.0f;
  mixer->GetFloat(exposedParam_, initial);
  const float end = PercentToDecibel(targetVolume_);
  float elapsed = 0.0f;
  while (elapsed < duration_) {
    if (!mixer) co_return;
    // Time is added before the level is computed, so the first step already moves. From -80 to 0
    // dB over 0.5 seconds, a first frame of 0.1 seconds gives -64, which keeps a fade-in clear of
    // the silence test below.
    elapsed += engine::Time::deltaTime();
    // The clamp makes a last frame that overshoots the duration land on the target instead of
    // passing it.
    const float value = initial + (end - initial) * std::clamp(elapsed / duration_, 0.0f, 1.0f);
    mixer->SetFloat(exposedParam_, value);
    if (value <= kSilenceDecibel) {
      // Stops the music source whichever mixer parameter is being faded.
      if (engine::AudioSource* bgm = audioSourceBGM()) bgm->Stop();
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace Arvelin
