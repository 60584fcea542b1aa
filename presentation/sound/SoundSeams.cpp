/*
 * Adapts three sound interfaces, for the game, the client state and the pawns, to the class-level
 * functions of SoundManager and its framework base, and registers how the manager gets created.
 * Music, voices and pawn effects mostly go through SoundManager, so its rules apply; plain
 * effects, mutes and the download music act on the base's shared sources. The adapters hold no
 * data, so whatever state a call changes lives in the manager, its base or the jukebox manager.
 * RegisterSoundManager only stores the creation steps, and the accessors at the end hand out the
 * adapters.
 */
#include "presentation/sound/SoundSeams.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "framework/BaseSoundManager.h"
#include "presentation/sound/JukeBoxSoundManager.h"
#include "presentation/sound/SoundManager.h"
#include "shell/GameMain.h"

namespace VORN {

namespace {

// Calls that reach into the framework base test for a live manager first and are dropped without
// one; calls into SoundManager itself are forwarded untested.
class SoundGameService final : public IGameSound {
 public:
  void PlayBGM(int64_t index, float duration, float scale) override { SoundManager::PlayBGM(index, duration, scale); }
  void StopBGM() override { SoundManager::StopBGM(); }
  void PlaySE(std::string_view name) override {
    if (SoundManager::inst()) Arvelin::BaseSoundManager::PlaySE(std::string(name));
  }
  void PlaySELoop(std::string_view name) override {
    // The second argument is the loop flag, the same one the state adapter passes through from its
    // caller.
    if (SoundManager::inst()) Arvelin::BaseSoundManager::PlaySE(std::string(name), true);
  }
  void StopSE(std::string_view name) override {
    if (!SoundManager::inst()) return;
    // The effect source is shared, so a later effect may already have replaced the named one. It
    // is stopped only if its current clip has exactly this name: StopSE("A") while "B" is playing
    // leaves "B" alone.
    engine::AudioSource* se = Arvelin::BaseSoundManager::audioSourceSE();
    if (se && se->clip() && se->clip()->name() == name && se->isPlaying()) se->Stop();
  }
  void PlayVoice(std::string_view name, bool oneShot) override { SoundManager::PlayVoice(std::string(name), oneShot); }
  engine::Routine LoadSoundController() override { return SoundManager::LoadSoundController(); }
  bool IsJukeboxPlaying() override { return SoundManager::JukeBoxManager().isPlaying; }
  // Only the index is assigned; no music is started or stopped here.
  void SetJukeboxMusicIndex(int64_t index) override { SoundManager::JukeBoxManager().CurPlayingBGMIndex = index; }
  void ClearLoopPlayList() override { SoundManager::ClearLoopPlayList(); }
  void PlayDownloadMusic(float volume) override {
    if (!SoundManager::inst()) return;
    // Plays by asset key straight on the music source, because this clip is requested without a
    // sound-table index. The key is one of those RegisterEngineAssets puts in the catalogue.
    Arvelin::BaseSoundManager::PlaySoundLoop(Arvelin::BaseSoundManager::audioSourceBGM(),
                                             SoundManager::kDownloadMusicAssetKey, volume, 1.0f, true);
  }
  void StopDownloadMusic() override {
    if (!SoundManager::inst()) return;
    // Stops the source at once, whatever clip it holds. Unlike StopBGM there is no fade-out, and
    // the last music index is not forgotten.
    if (engine::AudioSource* bgm = Arvelin::BaseSoundManager::audioSourceBGM()) bgm->Stop();
  }
};

class SoundStateService final : public IStateSound {
 public:
  void PlaySE(std::string_view key, bool loop) override {
    if (SoundManager::inst()) Arvelin::BaseSoundManager::PlaySE(std::string(key), loop);
  }
  void PlayVoiceCharacterLevelUp(int32_t pawnId, const std::string& characterCode) override {
    SoundManager::PlayVoice_CharacterLevelUp(pawnId, characterCode);
  }
  void SetMute(eStateAudioSource source, bool mute) override {
    if (!SoundManager::inst()) return;
    // Stays null for a value outside the four cases, and the mute is then skipped.
    engine::AudioSource* s = nullptr;
    switch (source) {
      case eStateAudioSource::Bgm: s = Arvelin::BaseSoundManager::audioSourceBGM(); break;
      case eStateAudioSource::Se: s = Arvelin::BaseSoundManager::audioSourceSE(); break;
      case eStateAudioSource::BattleSe: s = Arvelin::BaseSoundManager::audioSourceSEBattle(); break;
      case eStateAudioSource::Voice: s = Arvelin::BaseSoundManager::audioSourceVoice(); break;
    }
    if (s) s->SetMute(mute);
  }
  void SetMixerFloat(std::string_view parameter, float decibels) override {
    SoundManager* m = SoundManager::inst();
    // The value is dropped, not kept for later, when there is no manager or no mixer. It must
    // already be in decibels, as no conversion from a linear volume happens here.
    if (engine::AudioMixer* mixer = m ? m->audioMixer() : nullptr) mixer->SetFloat(parameter, decibels);
  }
  void PlayVoice_CharacterChangeLeader(std::string_view characterCode) override {
    SoundManager::PlayVoice_CharacterChangeLeader(characterCode);
  }
};

// Pure forwarding: transforms and string views are passed on uncopied and nothing is kept here, so
// the caller's strings need to stay valid for the length of the call.
class SoundPawnService final : public IPawnSound {
 public:
  void Play3DSound(engine::Transform* node, std::string_view soundName) override {
    SoundManager::Play3DSound(node, soundName);
  }
  void PlaySE_Battle(engine::Transform* node, std::string_view soundName) override {
    SoundManager::PlaySE_Battle(node, soundName);
  }
  void PlaySE_CharacterFootstep(engine::Transform* source) override { SoundManager::PlaySE_CharacterFootstep(source); }
  void PlaySE_MonsterAttack(engine::Transform* audioParent, std::string_view monsterCode,
                            int32_t attackNumber) override {
    SoundManager::PlaySE_MonsterAttack(audioParent, monsterCode, attackNumber);
  }
  void PlaySE_MonsterSkill(engine::Transform* audioParent, std::string_view monsterCode, int32_t skillMain,
                           int32_t skillSub) override {
    SoundManager::PlaySE_MonsterSkill(audioParent, monsterCode, skillMain, skillSub);
  }
  void PlaySE_CommonDamageHit(engine::Transform* anchor, std::string_view resourceCode, std::string_view characterCode,
                              std::string_view attackCode, std::string_view stanceCode) override {
    SoundManager::PlaySE_CommonDamageHit(anchor, resourceCode, characterCode, attackCode, stanceCode);
  }
  void PlaySE_CharacterAttackHit(engine::Transform* anchor, std::string_view characterCode, std::string_view stanceCode,
                                 int32_t attackAniNumber, int32_t comboCount) override {
    SoundManager::PlaySE_CharacterAttackHit(anchor, characterCode, stanceCode, attackAniNumber, comboCount);
  }
  void PlaySE_CharacterSkillHit(engine::Transform* anchor, std::string_view characterCode,
                                std::string_view skillCode) override {
    SoundManager::PlaySE_CharacterSkillHit(anchor, characterCode, skillCode);
  }
  void PlaySE_CharacterAttack(engine::Transform* source, std::string_view characterCode, std::string_view stanceCode,
                              int32_t attackState, float speed) override {
    SoundManager::PlaySE_CharacterAttack(source, characterCode, stanceCode, attackState, speed);
  }
  void PlayVoice_CharacterAttackShout(engine::Transform* source, std::string_view characterCode,
                                      int32_t attackState) override {
    SoundManager::PlayVoice_CharacterAttackShout(source, characterCode, attackState);
  }
  void PlaySE_CharacterSkill(engine::Transform* source, std::string_view characterCode, std::string_view skillCode,
                             float speed) override {
    SoundManager::PlaySE_CharacterSkill(source, characterCode, skillCode, speed);
  }
  void PlayVoice_CharacterSkill(engine::Transform* source, std::string_view characterCode,
                                std::string_view skillCode) override {
    SoundManager::PlayVoice_CharacterSkill(source, characterCode, skillCode);
  }
  void PlayVoice_CharacterDeathShout(engine::Transform* source, std::string_view characterCode) override {
    SoundManager::PlayVoice_CharacterDeathShout(source, characterCode);
  }
  void PlaySE_SkillSound(engine::Transform* node, std::string_view soundName, float speed) override {
    // Three arguments select the overload that takes a finished sound name; the four-argument one
    // above takes a character code and a skill code instead.
    SoundManager::PlaySE_CharacterSkill(node, soundName, speed);
  }
  void PlaySE_CharacterSkill_Loop(engine::Transform* node, std::string_view soundName) override {
    SoundManager::PlaySE_CharacterSkill_Loop(node, soundName);
  }
  void RemoveLoopPlay(std::string_view soundName) override { SoundManager::RemoveLoopPlay(soundName); }
  void PlaySE(std::string_view soundName) override { Arvelin::BaseSoundManager::PlaySE(std::string(soundName), false); }
};

}  // namespace

void RegisterSoundManager() {
  SoundManager::RegisterEngineAssets();
  // Creates the object only if none is found, so running it again does not add a second manager.
  // It captures nothing, so it can be stored and run after this function has returned.
  const auto place = [] {
    if (!engine::Object::FindObjectOfType<SoundManager>(true))
      engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  };
  // Pairs the placing step with the framework's maker under one name; no manager is created at
  // this point.
  GameMain::SetManagerMaker("SoundManager",
                            {place, &GameMain::MakeManager<SoundManager, Arvelin::BaseSoundManager>});
}

// Each call makes a new adapter owned by its holders. Several can coexist, since they all act on
// the same class-level state.
std::shared_ptr<IGameSound> MakeGameSound() { return std::make_shared<SoundGameService>(); }

// The adapter is built on the first call and lives until program exit, so callers may keep the
// reference and must not delete it.
IPawnSound& PawnSound() {
  static SoundPawnService service;
  return service;
}

// Same lifetime as the pawn adapter: one shared instance, returned by every call.
IStateSound& StateSound() {
  static SoundStateService service;
  return service;
}

}  // namespace VORN
