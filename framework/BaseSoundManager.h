#pragma once
// The client's audio listener and four flat sources, one per channel
// ("BGM", "SE", "BattleSE", "Voice"); clips played by name through the asset
// manager; background music changed with a fade of the mixer's "bgmVolume"
// parameter in decibels (-80 dB is silence).
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "framework/Manager.h"

namespace Arvelin {

class BaseSoundManager : public Manager<BaseSoundManager, ISingletonDontDestroyable> {
  using Base = Manager<BaseSoundManager, ISingletonDontDestroyable>;
  VORN_ENGINE_TYPE(BaseSoundManager, Base)

 public:
  static constexpr const char* AUDIO_MIXER_GROUP_MASTER = "Master";
  static constexpr const char* AUDIO_MIXER_GROUP_BGM = "BGM";
  static constexpr const char* AUDIO_MIXER_GROUP_SE = "SE";
  static constexpr const char* AUDIO_MIXER_GROUP_SE_BATTLE = "BattleSE";
  static constexpr const char* AUDIO_MIXER_GROUP_VOICE = "Voice";
  static constexpr const char* BGM_VOLUME_PARAM = "bgmVolume";
  static constexpr float kSilenceDecibel = -80.0f;

  // 20 log10(percent / 100); 0 % (or less) is -80 dB.
  static float PercentToDecibel(float percent);

  static inline bool isAutoPlayingParam = false;

  static engine::AudioListener* audioListener();
  static engine::AudioSource* audioSourceBGM() { return Source(AUDIO_MIXER_GROUP_BGM); }
  static engine::AudioSource* audioSourceSE() { return Source(AUDIO_MIXER_GROUP_SE); }
  static engine::AudioSource* audioSourceSEBattle() { return Source(AUDIO_MIXER_GROUP_SE_BATTLE); }
  static engine::AudioSource* audioSourceVoice() { return Source(AUDIO_MIXER_GROUP_VOICE); }
  static engine::AudioMixerGroup* audioMixerGroupMaster() { return Group(AUDIO_MIXER_GROUP_MASTER); }
  static engine::AudioMixerGroup* audioMixerGroupBGM() { return Group(AUDIO_MIXER_GROUP_BGM); }
  static engine::AudioMixerGroup* audioMixerGroupSE() { return Group(AUDIO_MIXER_GROUP_SE); }
  static engine::AudioMixerGroup* audioMixerGroupSEBattle() { return Group(AUDIO_MIXER_GROUP_SE_BATTLE); }
  static engine::AudioMixerGroup* audioMixerGroupVoice() { return Group(AUDIO_MIXER_GROUP_VOICE); }

  // Plays a clip once over whatever plays on the source; without
  // `isOverlapped_` a source still playing drops the new sound.
  static void PlaySound(engine::AudioSource* audioSource_, std::string clipName_, float volume_, float pitch_,
                        bool isOverlapped_, std::function<void(float)> clipLengthCallback_ = {});
  static void PlaySoundLoop(engine::AudioSource* audioSource_, std::string clipName_, float volume_, float pitch_,
                            bool isOverlapped_);
  static void PlaySE(std::string soundName_, bool isLoop_ = false);
  static void PlayBGM(std::string soundName_, float duration, float targetVolume);
  static void PlayBGM(std::string soundName_, float duration, float targetVolume, float startTime);
  static void StopBGM();
  static void PauseBGM();
  static void StopVoice();
  // A positional source on the object (none for no object), not playing on creation.
  static engine::AudioSource* AttachAudioSource(engine::GameObject* goAttach_, bool isLoop_);
  // Brings the listener back under the asset manager's object, keeping its local placement.
  static void RestoreAudioListener();

  static engine::Routine PlayFadeInOut(engine::AudioSource* audioSource_, engine::AudioClip* audioClip_,
                                       engine::AudioMixer* audioMixer_, std::string exposedParam_, float duration_,
                                       float targetVolume_);
  static engine::Routine PlayStartTimeBGM(engine::AudioSource* audioSource_, engine::AudioClip* audioClip_,
                                          engine::AudioMixer* audioMixer_, std::string exposedParam_, float duration_,
                                          float targetVolume_, float startTime_);
  // Moves the parameter linearly in decibels to the target over the
  // duration, one step per frame; stops the music source once it reaches -80.
  static engine::Routine ProcessFadeInOut(engine::AudioMixer* audioMixer_, std::string exposedParam_, float duration_,
                                          float targetVolume_);

  engine::Routine Initialize() override;
  void Terminate() override {}
  virtual void InitAudioListener();
  virtual void AddAudioSource(const std::string& audioSourceKey_, bool isLoop_);

  engine::AudioMixer* audioMixer() const { return _audioMixer.Get(); }
  void SetAudioMixer(engine::AudioMixer* mixer) { _audioMixer = mixer; }
  std::map<std::string, engine::Ref<engine::AudioMixerGroup>>& audioMixerGroups() { return _audioMixerGroups; }

 protected:
  BaseSoundManager() = default;

  engine::Ref<engine::AudioListener> _audioListener;
  std::map<std::string, engine::Ref<engine::AudioSource>> _audioSources;
  engine::Ref<engine::AudioMixer> _audioMixer;
  std::map<std::string, engine::Ref<engine::AudioMixerGroup>> _audioMixerGroups;

 private:
  static engine::AudioSource* Source(const char* key);
  static engine::AudioMixerGroup* Group(const char* name);
  static engine::Routine LoadAndFade(std::string soundName_, float duration, float targetVolume, bool withStart,
                                     float startTime);
};

}  // namespace Arvelin
