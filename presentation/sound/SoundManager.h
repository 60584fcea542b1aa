#pragma once
// The game's sound service on top of the framework's sound manager: music by
// sound-table index with a cross-fade and the rules that keep a request from
// restarting the current music or interrupting the jukebox; the option mute
// and volume rules; voices on the shared voice source; and the effects and
// voices of pawns and visual effects, played by name on pooled sources that
// follow the object making the sound, under the sound control settings.
//
// Every operation is class-level and runs on the main thread. The pool holds
// at most kMaxPooledSources sources; sources follow their target's position
// each frame instead of being parented to it, so a destroyed target returns
// its source (and releases its ducking) rather than taking it along. Clips
// are kept in a bounded cache, so a burst of one name allocates nothing once
// the pool is warm.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "framework/BaseSoundManager.h"
#include "presentation/sound/SoundController.h"
#include "state/cOptionData.h"

namespace VORN {

class JukeBoxSoundManager;

struct sLevelUpSoundData {
  int32_t PawnId = 0;
  std::string SoundName;
};

class SoundManager final : public Arvelin::BaseSoundManager {
  VORN_ENGINE_TYPE(SoundManager, Arvelin::BaseSoundManager)

 public:
  static constexpr const char* kMixerAssetKey = "Sounds/Mixer/MIXER_VORNSound";
  static constexpr const char* kAudioSourceAssetKey = "Sounds/VORN_AudioSource/VORN_AudioSource";
  static constexpr const char* kDownloadMusicAssetKey = "Sounds/BGM/BGM_Start_Download";
  static constexpr size_t kMaxPooledSources = 64;
  // Requests waiting for the settings to load.
  static constexpr size_t kMaxWaitingRequests = 256;
  static constexpr size_t kClipCacheLimit = 256;
  static constexpr float kLevelUpCollectSeconds = 0.5f;

  SoundManager();
  ~SoundManager() override;

  // The live manager; none before one is made or after it has gone.
  static SoundManager* inst();
  static JukeBoxSoundManager& JukeBoxManager();
  // Registers the mixer, the pool template and the download music in the
  // asset catalogue (the engine assets the manager expects).
  static void RegisterEngineAssets();
  // Drops the class-level state (tests).
  static void ResetForTests();

  engine::Routine Initialize() override;
  void Terminate() override {}

  // Music.
  static void PlayBGM(int64_t soundIndex_, float duration, float soundScale_);
  static void ForcePlayBGM(int64_t soundIndex_, float duration, float soundScale_, float startTime = 0.0f);
  // The framework's fade-out, and the last index forgotten, so the next map
  // whose music was the last one played is heard again.
  static void StopBGM();
  static int64_t prevSoundIndex();
  // Forgets the last index without touching the music (the jukebox's stop).
  static void StopBGMIndexOnly();

  // Options.
  static bool IsMute(eOptionSoundMute mute_);
  static float IsOptionSoundVolume(eOptionSoundSlider slider_);
  // The replay-delay and mute-rate test of a named sound (stamps the name).
  static bool IsMute(std::string_view soundName_, float replayDelay_, float muteRate_);

  static void PlayVoice(std::string soundName_, bool isPlayOneShot);

  // Settings.
  static engine::Routine LoadSoundController(std::function<void()> act_ = {});
  static void OnLoadSoundController(std::function<void()> act_ = {});
  static SoundController* soundController();
  static bool IsSoundControllerLoading();
  static int32_t SoundControllerLoadCount();
  static size_t WaitingRequestCount();

  // Effects and voices.
  static void TryPlaySound(engine::Transform* playTarget_, std::string_view soundName_, float optionVolume_,
                           bool Is3DSound_, float playSpeed_);
  static void TryPlaySound(std::string_view soundName_, float volume_);
  static void RemoveLoopPlay(std::string_view soundName_);
  static void ClearLoopPlayList();
  static const std::vector<std::string>& loopPlayList();
  static std::string GetVoiceFormat(eSoundGroupType groupType_, std::string_view format_);
  static std::string GetLocaleVoiceFormat(eSoundGroupType groupType_, std::string_view format_);
  static int32_t GetVoiceSoundCount(eSoundGroupType groupType_, std::string_view name_);
  static void SetGroupVolume(eSoundGroupType groupType_, float volume_);
  static void InitGroupVolume(eSoundGroupType groupType_);
  // The mixer group a group sound goes to.
  static const char* MixerGroupNameOf(eSoundGroupType groupType_);

  static void PlaySE_CharacterFootstep(engine::Transform* target_);
  static void PlaySE_CharacterAttack(engine::Transform* target_, std::string_view characterCode_,
                                     std::string_view stanceCode_, int32_t attackState_, float playSpeed_);
  static void PlaySE_CharacterAttackHit(engine::Transform* target_, std::string_view characterCode_,
                                        std::string_view stanceCode_, int32_t attackAniNumber_, int32_t comboCount_);
  static void PlaySE_CharacterSkill(engine::Transform* target_, std::string_view characterCode_,
                                    std::string_view skillCode_, float playSpeed_);
  static void PlaySE_CharacterSkill(engine::Transform* target_, std::string_view soundName_, float playSpeed_);
  static void PlaySE_CharacterSkillHit(engine::Transform* target_, std::string_view characterCode_,
                                       std::string_view skillCode_);
  static void PlaySE_CharacterSkill_Loop(engine::Transform* target_, std::string_view soundName_);
  static void PlaySE_MateAttack(engine::Transform* target_, std::string_view characterCode_, int32_t attackState_);
  static void Play3DSound(engine::Transform* target_, std::string_view soundName_);
  static void PlaySE_Battle(engine::Transform* target_, std::string_view soundName_);
  static void PlaySE_MonsterAttack(engine::Transform* target_, std::string_view monsterCode_, int32_t attackState_);
  static void PlaySE_MonsterSkill(engine::Transform* target_, std::string_view monsterCode_, int32_t skillMain_,
                                  int32_t skillSub_);
  static void PlaySE_CommonDamageHit(engine::Transform* target_, std::string_view resourceCode_,
                                     std::string_view characterCode_, std::string_view attackCode_,
                                     std::string_view stanceCode_);
  static void PlayVoice_CharacterAttackShout(engine::Transform* target_, std::string_view characterCode_,
                                             int32_t attackState_);
  static void PlayVoice_CharacterSkill(engine::Transform* target_, std::string_view characterCode_,
                                       std::string_view skillCode_);
  static void PlayVoice_CharacterDeathShout(engine::Transform* target_, std::string_view characterCode_);
  static void PlayVoice_CharacterPromotion(std::string_view characterCode_);
  static void PlayVoice_CharacterChangeLeader(std::string_view characterCode_);
  static void PlayVoice_CharacterLevelUp(int32_t pawnId_, std::string_view characterCode_);

  // The pool: CreateAudioSource adds one idle source (false when none can be
  // made); ReturnAudioSource puts a playing one back at once, without its
  // completion; SetSoundData sets its spatial blend.
  static bool CreateAudioSource();
  static void ReturnAudioSource(engine::AudioSource* audioSource_);
  static void SetSoundData(engine::AudioSource* audioSource_, bool Is3D_Sond_);

  // The pool, for tests and diagnostics.
  static size_t PooledSourceCount();
  static size_t IdleSourceCount();
  static size_t PlayingSourceCount();
  // Sources of a name in the registry (group or unit lists).
  static size_t RegisteredSourceCount(std::string_view soundName_);
  // Every pooled source, in creation order.
  static std::vector<engine::AudioSource*> PooledSources();
  static size_t DroppedRequestCount();
  static size_t PendingLevelUpCount();

 protected:
  void Update() override;
  void OnDestroy() override;

 public:
  // The class-level state (SoundManager.cpp).
  struct State;
  static State& S();
};

}  // namespace VORN
