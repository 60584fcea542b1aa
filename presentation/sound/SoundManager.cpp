/*
 * Plays the game's music, effects and voices, and decides whether, how loud and on which pooled
 * source a request is heard. Entry points check the options, build an asset name and call
 * TryPlaySound, which queues the request until the settings are loaded, then treats it as a group,
 * unit or default sound. The chosen slot waits for its clip, plays, and is given back by Update
 * once its time is up or its target is gone. Everything shared lives in one static State, which
 * also holds the music index, clip cache and level-up queue.
 */
#include "presentation/sound/SoundManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "framework/BaseAssetManager.h"
#include "presentation/sound/JukeBoxSoundManager.h"
#include "presentation/sound/SoundServices.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cSoundTable.h"

namespace VORN {

namespace {

// A slot goes from Idle to Loading when a request takes it, to Playing once its clip is ready, and
// back to Idle through ReturnVoice. A cached clip passes through Loading within the same call.
enum class VoicePhase { Idle, Loading, Playing };
// The kind selects the registry a voice is listed in: Group by group and name, Unit by name alone.
// Default voices are not listed, so group volume changes and the rules for repeated sounds don't
// touch them.
enum class VoiceKind { Group, Unit, Default };

// One pooled source and what it plays.
struct SoundVoice {
  // A weak point of the slot: the source can be destroyed with its object while the slot lives on,
  // so it is tested before use and made again by TakeVoice.
  engine::Ref<engine::AudioSource> source;
  engine::Ref<engine::Transform> target;
  VoicePhase phase = VoicePhase::Idle;
  VoiceKind kind = VoiceKind::Default;
  uint32_t generation = 0;
  std::string name;
  eSoundGroupType group = eSoundGroupType::NONE;
  // Groups to lower while this voice plays. CompleteVoice restores them, and only if the voice got
  // as far as Playing, since a loading voice has lowered nothing yet.
  std::vector<eSoundGroupType> ducking;
  float duckingVolume = 0.0f;
  // Measured on engine::Time::timeAsDouble, the same clock Update compares it with.
  double endTime = 0.0;
  float volume = 1.0f;
  float pitch = 1.0f;
  // The request, for a loop replay.
  float optionVolume = 0.0f;
  bool is3D = false;
  float playSpeed = 1.0f;
};

// One cached clip. While done is false, voices of that name wait for the load; done with an empty
// clip reference means the clip has since been unloaded and must be loaded again.
struct SoundClipEntry {
  engine::AssetHandle handle;
  engine::Ref<engine::AudioClip> clip;
  bool done = false;
};

using sound_detail::GroupMap;
using sound_detail::NameMap;

// Removes one occurrence and keeps the order of the rest; a value that isn't in the list changes
// nothing.
void EraseFirst(std::vector<int>& list, int value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

std::string SoundFormat(std::string_view format, std::initializer_list<runtime::FormatArg> args) {
  return runtime::Format(format, args);
}

// The picked variant's number appended to a voice name; false (and the name
// left as it was) when the group has none of that name.
bool AppendVoiceVariant(eSoundGroupType groupType_, std::string& name_) {
  // The count must be looked up with the bare name, before the number or a locale suffix is added.
  // A count of 3 calls Range(1, 4), and a pick of 2 adds "_02".
  const int32_t count = SoundManager::GetVoiceSoundCount(groupType_, name_);
  if (count <= 0) return false;
  const int32_t pick = SoundServices::Random().Range(1, count + 1);
  const runtime::FormatArg number[] = {pick};
  // Formats straight into the caller's string, so a PlayName passed here keeps using its kept
  // buffer.
  runtime::AppendFormat(name_, "_{0:00}", number);
  return true;
}

// A name for one play, built in a buffer kept from one hit to the next, so
// a hit's sounds take nothing from the heap once the buffers have grown. A
// name built while another is still being played takes the next buffer.
class PlayName {
 public:
  // The buffer is picked from the depth before it is raised: the outermost name takes buffers_[0],
  // a name made while that one lives takes buffers_[1], and from the fifth level on own_ is used.
  PlayName(std::string_view format, std::initializer_list<runtime::FormatArg> args)
      : name_(depth_ < kBuffers ? &buffers_[depth_] : &own_) {
    ++depth_;
    name_->clear();
    runtime::AppendFormat(*name_, format, std::span<const runtime::FormatArg>(args.begin(), args.size()));
  }
  // A name made before, to be added to.
  explicit PlayName(std::string_view made) : name_(depth_ < kBuffers ? &buffers_[depth_] : &own_) {
    ++depth_;
    name_->assign(made);
  }
  // Frees the level for the next name, so names must be destroyed in the reverse order of their
  // making, as locals are. depth_ is a plain static, so this also has to stay on one thread.
  ~PlayName() { --depth_; }
  // A copy would lower depth_ once more than it was raised and would share the buffer of its
  // source.
  PlayName(const PlayName&) = delete;
  PlayName& operator=(const PlayName&) = delete;
  std::string& str() { return *name_; }

 private:
  static constexpr int kBuffers = 4;
  static inline std::array<std::string, kBuffers> buffers_;
  static inline int depth_ = 0;
  std::string own_;
  std::string* name_;
};

// The names one kind of hit plays, formatted at its first hit: a crowd's
// hits come from a few attackers, and each would format the same name again.
// Once full, the oldest kind makes room.
class HitNames {
 public:
  // Marks a name without a number; INT32_MIN itself can't be used as a real number here.
  static constexpr int32_t kNoNumber = INT32_MIN;
  explicit HitNames(std::string_view format) : format_(format) {}

  // The name of `parts`, then `number` when there is one.
  const std::string& Of(std::initializer_list<std::string_view> parts, int32_t number = kNoNumber) {
    for (const Kind& k : kinds_)
      if (k.number == number && std::equal(parts.begin(), parts.end(), k.parts.begin(), k.parts.end())) return k.name;
    // Drops the front entry, which is the one added first, not the one least recently used: a hit
    // on an entry doesn't move it. This keeps the linear search within kLimit entries.
    if (kinds_.size() >= kLimit) kinds_.erase(kinds_.begin());
    Kind& k = kinds_.emplace_back();
    // The parts are copied into strings because the caller's views may not outlive the call.
    k.parts.assign(parts.begin(), parts.end());
    k.number = number;
    std::vector<runtime::FormatArg> args(parts.begin(), parts.end());
    // The number becomes the argument after the last part: with four parts it fills {4:00}, so 2
    // is written as "02".
    if (number != kNoNumber) args.emplace_back(number);
    runtime::AppendFormat(k.name, format_, args);
    return k.name;
  }

 private:
  static constexpr size_t kLimit = 32;
  struct Kind {
    std::vector<std::string> parts;
    int32_t number = kNoNumber;
    std::string name;
  };
  std::string_view format_;
  std::vector<Kind> kinds_;
};

}  // namespace

struct SoundManager::State {
  // The manager that finished the first step of Initialize and hasn't been destroyed. Requests
  // made while it is empty are mostly ignored, which is why callers test inst() or live first.
  engine::Ref<SoundManager> live;
  std::shared_ptr<SoundController> _soundController;
  std::vector<std::string> _loopPlayList;
  // Index of the music last asked for; 0 stands for none, so the next PlayBGM of any other index
  // goes through.
  int64_t _prevSoundIndex = 0;
  // Slots now playing, by group and then name. A slot joins in BeginPlaying and leaves in
  // ReturnVoice, so loading voices aren't in it, and an empty list may stay behind for a name.
  GroupMap<NameMap<std::vector<int>>> _soundGroupDataDic;
  NameMap<std::vector<int>> _soundUnitDataDic;
  // When each name last passed its replay delay, on the realtimeSinceStartupAsDouble clock.
  NameMap<double> _soundStartSecDic;
  std::vector<SoundVoice> voices;
  // Ring of idle slot numbers: idleHead is the oldest entry and idleCount the number of entries. A
  // slot must be in the ring at most once, or two sounds would share one source.
  std::array<int, kMaxPooledSources> _audioSourceFactory{};
  size_t idleHead = 0;
  size_t idleCount = 0;
  engine::Ref<engine::AudioSource> _AudioSourcePrototype;
  engine::Ref<engine::AudioMixerGroup> templateGroup;
  bool _levelUpSoundDataCollection = false;
  std::vector<sLevelUpSoundData> _levelUpSoundData;
  JukeBoxSoundManager _jukeBoxManager;
  bool loading = false;
  int32_t loadCount = 0;
  // Requests waiting for the settings, oldest first. A failed load leaves them here, so the next
  // load that succeeds runs them.
  std::deque<std::function<void()>> followUps;
  NameMap<SoundClipEntry> clips;
  // Counts requests refused because the pool was full; those dropped from the waiting queue aren't
  // included.
  size_t dropped = 0;
  bool poolFullLogged = false;
  engine::AssetHandle mixerHandle;
  std::vector<eSoundGroupType> releasedScratch;
  int releaseDepth = 0;

  // Reserving the full pool keeps SoundVoice references valid while CreateAudioSource appends,
  // since the pool can't grow past this size.
  State() { voices.reserve(kMaxPooledSources); }

  // The write position wraps round the end: in a ring of 64, head 63 with 2 entries gives (63 + 2)
  // % 64 = 1. There is no check for a full ring; it holds because each slot is pushed once when
  // freed.
  void PushIdle(int slot) {
    _audioSourceFactory[(idleHead + idleCount) % kMaxPooledSources] = slot;
    ++idleCount;
  }
  // Takes the slot that has been idle longest. The caller must have seen idleCount above 0, or the
  // unsigned count would wrap.
  int PopIdle() {
    const int slot = _audioSourceFactory[idleHead];
    idleHead = (idleHead + 1) % kMaxPooledSources;
    --idleCount;
    return slot;
  }
};

// Builds the state on first use and never deletes it. The reset hook destroys and rebuilds it in
// the same memory, so the pointer held here stays good while its contents start afresh.
SoundManager::State& SoundManager::S() {
  static State* state = [] {
    auto* s = new State();
    engine::Engine::AddResetHook([s] {
      s->_jukeBoxManager.DisposeAll();
      s->~State();
      new (s) State();
    });
    return s;
  }();
  return *state;
}

void SoundManager::ResetForTests() {
  State& s = S();
  // The jukebox is disposed of first, while the rest of the state still exists, as in the reset
  // hook.
  s._jukeBoxManager.DisposeAll();
  s.~State();
  new (&s) State();
}

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

SoundManager* SoundManager::inst() { return S().live.Get(); }
JukeBoxSoundManager& SoundManager::JukeBoxManager() { return S()._jukeBoxManager; }

// Registers factories, so the mixer and the source template are made by the code given here when
// the catalogue is asked for their keys. This has to happen before Initialize loads them.
void SoundManager::RegisterEngineAssets() {
  engine::AssetCatalogue::RegisterAsset(kMixerAssetKey, []() -> std::unique_ptr<engine::Object> {
    auto mixer = std::make_unique<engine::AudioMixer>("MIXER_VORNSound");
    for (const char* group : {AUDIO_MIXER_GROUP_SE, AUDIO_MIXER_GROUP_SE_BATTLE, AUDIO_MIXER_GROUP_BGM,
                              AUDIO_MIXER_GROUP_VOICE})
      mixer->AddGroup(group);
    for (const char* param : {"masterVolume", BGM_VOLUME_PARAM, "seVolume", "seBattleVolume", "voiceVolume"})
      mixer->ExposeParameter(param, 0.0f);
    return mixer;
  });
  engine::AssetCatalogue::RegisterTemplate(kAudioSourceAssetKey, [](engine::GameObject& root) {
    auto* source = root.AddComponent<engine::AudioSource>();
    // The pooled copies start as silent, non-looping 2D sources; SetSoundData changes the spatial
    // blend for each request.
    source->SetPlayOnAwake(false);
    source->SetLoop(false);
    source->SetSpatialBlend(0.0f);
  });
  engine::AudioClip::Register(kDownloadMusicAssetKey, 120.0f);
}

engine::Routine SoundManager::Initialize() {
  co_await BaseSoundManager::Initialize();
  State& s = S();
  s.live = this;
  // The manager may be destroyed while the routine waits, so the reference is tested after each
  // load before any member is touched.
  engine::Ref<SoundManager> self(this);

  engine::AssetHandle mixerHandle = engine::AssetCatalogue::LoadAssetAsync(kMixerAssetKey);
  co_await mixerHandle;
  if (!self) co_return;
  if (auto* mixer = mixerHandle.ResultAs<engine::AudioMixer>()) {
    SetAudioMixer(mixer);
    // The handle is stored in the state, so it lasts as long as the state and not just this
    // routine.
    s.mixerHandle = mixerHandle;
  } else {
    engine::Log::Error(std::string("SoundManager: no mixer \"") + kMixerAssetKey + "\"");
  }

  engine::AssetHandle templateHandle = engine::AssetCatalogue::LoadAssetAsync(kAudioSourceAssetKey);
  co_await templateHandle;
  if (!self) co_return;
  if (auto* go = templateHandle.ResultAs<engine::GameObject>()) {
    s._AudioSourcePrototype = go->GetComponent<engine::AudioSource>();
    // The template only serves to be copied, so it is switched off. MakeSourceIn copies it for
    // each new pool slot.
    go->SetActive(false);
  }

  // From here on the steps depend on each other: the groups must be in audioMixerGroups() before
  // the shared sources are routed and before the pool's default group is chosen.
  engine::AudioMixer* mixer = audioMixer();
  for (const char* name : {AUDIO_MIXER_GROUP_MASTER, AUDIO_MIXER_GROUP_BGM, AUDIO_MIXER_GROUP_SE,
                           AUDIO_MIXER_GROUP_SE_BATTLE, AUDIO_MIXER_GROUP_VOICE}) {
    // A group the mixer lacks, or a missing mixer, adds no entry.
    if (engine::AudioMixerGroup* g = mixer ? mixer->FindGroupByName(name) : nullptr) audioMixerGroups()[name] = g;
  }
  const std::pair<engine::AudioSource*, engine::AudioMixerGroup*> routes[] = {
      {audioSourceBGM(), audioMixerGroupBGM()},
      {audioSourceSE(), audioMixerGroupSE()},
      {audioSourceSEBattle(), audioMixerGroupSEBattle()},
      {audioSourceVoice(), audioMixerGroupVoice()}};
  for (const auto& [source, group] : routes)
    if (source) source->SetOutputAudioMixerGroup(group);
  // The pool template's own group, or "SE" where it names none: a returned
  // source goes back to it, so a reused source never keeps its last group.
  s.templateGroup = s._AudioSourcePrototype && s._AudioSourcePrototype->outputAudioMixerGroup() ? s._AudioSourcePrototype->outputAudioMixerGroup()
                                                                        : audioMixerGroupSE();
  // Music starts at the silent level on the mixer, whatever volume the music source itself has.
  if (mixer) mixer->SetFloat(BGM_VOLUME_PARAM, kSilenceDecibel);
}

void SoundManager::OnDestroy() {
  State& s = S();
  // Only the registered manager may clear the shared state; if another one has taken its place,
  // destroying the old one must leave the new one's state alone.
  if (s.live.Get() == this) {
    s._jukeBoxManager.DisposeAll();
    s.live = nullptr;
    // Its routines end with it, the level-up collector among them.
    s._levelUpSoundDataCollection = false;
    s._levelUpSoundData.clear();
    // A load cut short here can't clear the flag itself, and a flag left set would make later
    // calls wait instead of loading.
    s.loading = false;
  }
  BaseSoundManager::OnDestroy();
}

// ---- Music ----

namespace {

// False means the sound index has no record. A record whose asset can't be found still returns
// true, with assetName left empty.
bool SoundAssetName(int64_t soundIndex_, std::string& assetName) {
  const auto* sounds = TableManager::soundTable();
  cSoundTable::RecordPtr record;
  if (!sounds || !sounds->Records() || !sounds->TryGetRecord(soundIndex_, record) || !record) return false;
  assetName.clear();
  const auto* assets = TableManager::assetTable();
  cAssetTable::RecordPtr asset;
  if (assets && assets->Records() && assets->TryGetRecord(std::string(record->SOUND_ASSETKEY), asset) && asset)
    assetName = asset->ASSET_NAME;
  return true;
}

// Music needs both a live manager and a shared music source that exists and is enabled.
bool MusicSourceUsable() {
  if (!SoundManager::inst()) return false;
  engine::AudioSource* bgm = Arvelin::BaseSoundManager::audioSourceBGM();
  return bgm && bgm->enabled();
}

// Gives 0 when music is muted, otherwise the slider value times the scale without its fraction:
// slider 55 with scale 0.5 gives 27.5 and returns 27.
float MusicTargetVolume(float soundScale_) {
  ISoundGameState& state = SoundServices::GameState();
  if ((state.SoundOptionFlags() & static_cast<int32_t>(eOptionSoundMute::SOUND_MUTE_BGM)) != 0) return 0.0f;
  // Truncated toward zero, as an integer percent.
  const float product = static_cast<float>(state.SliderValue(eOptionSoundSlider::SOUND_SLIDER_BGM)) * soundScale_;
  // Converting a float outside the int32 range is undefined, so such a product gives 0. Written as
  // a negated range test, it also catches NaN, which fails both comparisons.
  if (!(product > -2147483648.0f && product < 2147483648.0f)) return 0.0f;
  return static_cast<float>(static_cast<int32_t>(product));
}

}  // namespace

// Does nothing while the jukebox plays or when the same index was the last one asked for, so a
// screen may call it again without restarting its music. An unknown index returns before the
// stored one is changed.
void SoundManager::PlayBGM(int64_t soundIndex_, float duration, float soundScale_) {
  if (!MusicSourceUsable()) return;
  if (S()._jukeBoxManager.isPlaying) return;
  std::string assetName;
  if (!SoundAssetName(soundIndex_, assetName)) return;
  if (soundIndex_ == S()._prevSoundIndex) return;
  S()._prevSoundIndex = soundIndex_;
  BaseSoundManager::PlayBGM(assetName, duration, MusicTargetVolume(soundScale_));
}

// Unlike PlayBGM it neither yields to the jukebox nor skips the index already stored, so it can
// restart the current music. A startTime of 0 or less uses the base call without a start position.
void SoundManager::ForcePlayBGM(int64_t soundIndex_, float duration, float soundScale_, float startTime) {
  if (!MusicSourceUsable()) return;
  std::string assetName;
  if (!SoundAssetName(soundIndex_, assetName)) return;
  S()._prevSoundIndex = soundIndex_;
  const float target = MusicTargetVolume(soundScale_);
  if (startTime > 0.0f) {
    BaseSoundManager::PlayBGM(assetName, duration, target, startTime);
  } else {
    BaseSoundManager::PlayBGM(assetName, duration, target);
  }
}

// The index is cleared even without a manager, so that PlayBGM accepts the same music again
// afterwards.
void SoundManager::StopBGM() {
  S()._prevSoundIndex = 0;
  if (inst()) BaseSoundManager::StopBGM();
}

int64_t SoundManager::prevSoundIndex() { return S()._prevSoundIndex; }
// Forgets the index while the music keeps playing; the next PlayBGM of the same index then starts
// it anew.
void SoundManager::StopBGMIndexOnly() { S()._prevSoundIndex = 0; }

// ---- Options ----

bool SoundManager::IsMute(eOptionSoundMute mute_) {
  // Each mute flag is paired with its own slider, since a slider at 0 counts as mute too. Any
  // other flag is reported as not muted.
  eOptionSoundSlider slider;
  switch (mute_) {
    case eOptionSoundMute::SOUND_MUTE_BGM: slider = eOptionSoundSlider::SOUND_SLIDER_BGM; break;
    case eOptionSoundMute::SOUND_MUTE_SE: slider = eOptionSoundSlider::SOUND_SLIDER_SE; break;
    case eOptionSoundMute::SOUND_MUTE_BATTLE_SE: slider = eOptionSoundSlider::SOUND_SLIDER_BATTLE_SE; break;
    case eOptionSoundMute::SOUND_MUTE_VOICE: slider = eOptionSoundSlider::SOUND_SLIDER_VOICE; break;
    default: return false;
  }
  ISoundGameState& state = SoundServices::GameState();
  return (state.SoundOptionFlags() & static_cast<int32_t>(mute_)) != 0 || state.SliderValue(slider) == 0;
}

// Turns two percent sliders into one factor: 80 and 50 give 0.8 * 0.5 = 0.4. A slider not listed
// in the switch, the music one included, gives 0.
float SoundManager::IsOptionSoundVolume(eOptionSoundSlider slider_) {
  switch (slider_) {
    case eOptionSoundSlider::SOUND_SLIDER_MASTER:
    case eOptionSoundSlider::SOUND_SLIDER_SE:
    case eOptionSoundSlider::SOUND_SLIDER_BATTLE_SE:
    case eOptionSoundSlider::SOUND_SLIDER_VOICE: break;
    default: return 0.0f;
  }
  ISoundGameState& state = SoundServices::GameState();
  // The first factor is the music slider, not the master one.
  return static_cast<float>(state.SliderValue(eOptionSoundSlider::SOUND_SLIDER_BGM)) / 100.0f *
         (static_cast<float>(state.SliderValue(slider_)) / 100.0f);
}

// Decides whether one play of a name is skipped, first by the time since its last accepted play,
// then by chance. With a delay of 0.5, a request 0.3 seconds after the last accepted one is muted
// and doesn't move the stored time.
bool SoundManager::IsMute(std::string_view soundName_, float replayDelay_, float muteRate_) {
  State& s = S();
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  if (replayDelay_ > 0.0f) {
    auto it = s._soundStartSecDic.find(soundName_);
    if (it != s._soundStartSecDic.end() && now - it->second < static_cast<double>(replayDelay_)) return true;
    if (it != s._soundStartSecDic.end()) {
      // The time is stored before the random draw, so a play muted by chance still starts a new
      // delay.
      it->second = now;
    } else {
      s._soundStartSecDic.emplace(std::string(soundName_), now);
    }
  }
  // "Not above" the rate: a rate of 0 still mutes a draw of exactly 0.
  return !(SoundServices::Random().Value() > muteRate_);
}

// ---- Voice on the shared source ----

void SoundManager::PlayVoice(std::string soundName_, bool isPlayOneShot) {
  SoundManager* m = inst();
  engine::AudioSource* voice = m ? audioSourceVoice() : nullptr;
  if (!voice || !voice->enabled()) return;
  // The suffix has to be on the name before the load, because it is part of the asset key.
  SoundServices::GameState().AttachVoiceLocaleSuffix(soundName_);
  // The clip arrives later, and the source may be gone by then; the callback tests this reference
  // before using it.
  engine::Ref<engine::AudioSource> source(voice);
  m->StartRoutine(Arvelin::BaseAssetManager::LoadAudioClipAsync(
      std::move(soundName_), [source, isPlayOneShot](engine::AudioClip* clip) {
        if (!clip || !source) return;
        source->SetPitch(1.0f);
        source->SetVolume(1.0f);
        // A one-shot plays over whatever the source is playing. The other way stops it and makes
        // the new clip the source's own.
        if (isPlayOneShot) {
          source->PlayOneShot(clip);
        } else {
          source->Stop();
          source->SetClip(clip);
          source->Play();
        }
      }));
}

// ---- Settings ----

namespace {

// Returns the parsed settings, or null with the reason in error: a wrong asset type and a failed
// load are told apart by the handle's status.
std::shared_ptr<SoundController> ReadSoundControllerAsset(const engine::AssetHandle& handle, std::string& error) {
  if (const auto* text = handle.ResultAs<engine::TextAsset>()) return SoundController::Parse(text->text(), error);
  error = handle.Status() == engine::AsyncOperationStatus::Succeeded
              ? "SoundController: the asset is not a text document"
              : "SoundController: the load failed: " +
                    (handle.operation() ? handle.operation()->error() : std::string("no handle"));
  return nullptr;
}

}  // namespace

// Loads the settings and then runs the queued requests. However many callers ask, one load runs at
// a time: the others have their action queued and just wait for it to end.
engine::Routine SoundManager::LoadSoundController(std::function<void()> act_) {
  State& s = S();
  if (act_) {
    // Keeps the queue bounded if the settings never arrive; the oldest request goes first, as it
    // would be heard latest after its moment.
    if (s.followUps.size() >= kMaxWaitingRequests) {
      s.followUps.pop_front();
      engine::Log::Warning("SoundManager: too many sounds wait for the settings; the oldest is dropped");
    }
    s.followUps.push_back(std::move(act_));
  }
  if (s.loading) {
    // Another load is under way: this call ends with it.
    const int32_t waitFor = s.loadCount;
    // The load count is compared as well, because one load may end and another begin between two
    // checks; without it this call could wait on through the next load.
    const engine::WaitUntil waited{[waitFor] { return !S().loading || S().loadCount != waitFor; }};
    co_await waited;
    co_return;
  }
  s.loading = true;
  ++s.loadCount;
  engine::AssetHandle handle = engine::AssetCatalogue::LoadAssetAsync(SoundController::kAssetKey);
  co_await handle;
  // The state is fetched again after the wait, and the flag is cleared before anything can fail,
  // so that a later request may start a new load.
  State& after = S();
  after.loading = false;
  std::string error;
  std::shared_ptr<SoundController> loaded = ReadSoundControllerAsset(handle, error);
  engine::AssetCatalogue::Release(handle);
  // On failure the earlier settings and the waiting requests stay as they were.
  if (!loaded) {
    engine::Log::Error(error);
    co_return;
  }
  loaded->Load();
  after._soundController = std::move(loaded);
  std::deque<std::function<void()>> run;
  // The queue is moved out before it is run: an action may queue another one, which would
  // otherwise change the deque during the loop. The settings are in place by now, so the sounds
  // play at once.
  run.swap(after.followUps);
  for (auto& act : run)
    if (act) act();
}

void SoundManager::OnLoadSoundController(std::function<void()> act_) {
  if (SoundManager* m = inst()) {
    m->StartRoutine(LoadSoundController(std::move(act_)));
  } else {
    engine::Log::Warning("SoundManager: no manager to load the settings on");
  }
}

SoundController* SoundManager::soundController() { return S()._soundController.get(); }
bool SoundManager::IsSoundControllerLoading() { return S().loading; }
int32_t SoundManager::SoundControllerLoadCount() { return S().loadCount; }
size_t SoundManager::WaitingRequestCount() { return S().followUps.size(); }

// ---- Effects and voices ----

const char* SoundManager::MixerGroupNameOf(eSoundGroupType groupType_) {
  switch (groupType_) {
    case eSoundGroupType::CHARACTER_SE_ATTACK_HIT:
    case eSoundGroupType::CHARACTER_SE_SKILL:
    case eSoundGroupType::CHARACTER_SE_SKILL_HIT:
    case eSoundGroupType::CHARACTER_VOICE_ATTACK:
    case eSoundGroupType::CHARACTER_VOICE_SKILL:
    case eSoundGroupType::CHARACTER_VOICE_DIE: return AUDIO_MIXER_GROUP_SE_BATTLE;
    case eSoundGroupType::CHARACTER_VOICE:
    case eSoundGroupType::NPC_VOICE: return AUDIO_MIXER_GROUP_VOICE;
    default: return AUDIO_MIXER_GROUP_SE;
  }
}

namespace {

using SoundState = SoundManager::State;

// Finds the list a voice belongs to, or null if none was made yet. The result depends on the
// voice's kind, group and name, so these mustn't change while its slot is listed.
std::vector<int>* RegistryListOf(SoundState& s, const SoundVoice& v) {
  if (v.kind == VoiceKind::Group) {
    auto g = s._soundGroupDataDic.find(v.group);
    if (g == s._soundGroupDataDic.end()) return nullptr;
    auto n = g->second.find(v.name);
    return n == g->second.end() ? nullptr : &n->second;
  }
  auto n = s._soundUnitDataDic.find(v.name);
  return n == s._soundUnitDataDic.end() ? nullptr : &n->second;
}

// Creates the list if needed. Callers do this before the voice starts, because BeginPlaying looks
// the list up and doesn't create it.
std::vector<int>& EnsureRegistryList(SoundState& s, VoiceKind kind, eSoundGroupType group, std::string_view name) {
  NameMap<std::vector<int>>& names = kind == VoiceKind::Group ? s._soundGroupDataDic[group] : s._soundUnitDataDic;
  auto it = names.find(name);
  if (it == names.end()) it = names.emplace(std::string(name), std::vector<int>{}).first;
  return it->second;
}

// Copies the template under the live manager and puts the copy in an existing slot, inactive and
// routed to the default group. On false the slot's source is left unchanged.
bool MakeSourceIn(SoundState& s, int slot) {
  SoundManager* m = s.live.Get();
  if (!s._AudioSourcePrototype || !m) {
    engine::Log::Error("_AudioSourcePrototype Is Null");
    return false;
  }
  engine::GameObject* copy = engine::GameObject::Instantiate(s._AudioSourcePrototype->gameObject(), m->transform());
  if (!copy) return false;
  copy->SetActive(false);
  copy->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  engine::AudioSource* source = copy->GetComponent<engine::AudioSource>();
  if (!source) return false;
  source->SetOutputAudioMixerGroup(s.templateGroup.Get());
  s.voices[static_cast<size_t>(slot)].source = source;
  return true;
}

// The single way back to Idle. Calling it twice does no harm, because an idle slot returns early;
// without that test the slot would enter the idle ring twice.
void ReturnVoice(SoundState& s, int slot) {
  SoundVoice& v = s.voices[static_cast<size_t>(slot)];
  if (v.phase == VoicePhase::Idle) return;
  // This must come before the slot is reused, since the list is found by the voice's present kind,
  // group and name.
  if (std::vector<int>* list = RegistryListOf(s, v)) EraseFirst(*list, slot);
  v.phase = VoicePhase::Idle;
  ++v.generation;
  v.target = nullptr;
  v.ducking.clear();
  if (engine::AudioSource* source = v.source.Get()) {
    source->Stop();
    source->SetOutputAudioMixerGroup(s.templateGroup.Get());
    source->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    source->gameObject()->SetActive(false);
  }
  s.PushIdle(slot);
  // Room has been made, so the next time the pool fills up it is logged again, once per full
  // spell.
  s.poolFullLogged = false;
}

// Gives a slot with a live source, or -1. The slot is no longer idle, so the caller must start a
// voice in it or it is lost to the pool. Idle slots are used before the pool grows.
int TakeVoice(SoundState& s) {
  if (s.idleCount > 0) {
    const int slot = s.PopIdle();
    // A source destroyed with its object is made again in its slot.
    if (s.voices[static_cast<size_t>(slot)].source || MakeSourceIn(s, slot)) return slot;
    // The slot goes back into the ring, so a failed remake doesn't shrink the pool.
    s.PushIdle(slot);
    return -1;
  }
  if (s.voices.size() < SoundManager::kMaxPooledSources) {
    if (!SoundManager::CreateAudioSource()) return -1;
    // CreateAudioSource has just pushed its slot into an empty ring, so this takes that very one.
    return s.PopIdle();
  }
  ++s.dropped;
  if (!s.poolFullLogged) {
    s.poolFullLogged = true;
    engine::Log::Warning("SoundManager: all 64 pooled sources are playing; sound requests are dropped until one ends");
  }
  return -1;
}

void BeginPlaying(SoundState& s, int slot, engine::AudioClip* clip) {
  SoundVoice& v = s.voices[static_cast<size_t>(slot)];
  engine::AudioSource* source = v.source.Get();
  // The source may have been destroyed while its clip was loading; the slot is then freed without
  // a sound.
  if (!source) {
    ReturnVoice(s, slot);
    return;
  }
  source->SetPitch(v.pitch);
  source->SetVolume(v.volume);
  // The clip's length is known: the source joins its name's list, the
  // groups it ducks go down, and its completion is due after the length
  // (the pitch does not shorten it).
  if (v.kind != VoiceKind::Default) {
    // The voice is listed before its ducking is applied, so a voice that ducks its own group is
    // lowered along with the others.
    if (std::vector<int>* list = RegistryListOf(s, v)) list->push_back(slot);
    for (eSoundGroupType t : v.ducking) SoundManager::SetGroupVolume(t, v.duckingVolume);
  }
  v.endTime = engine::Time::timeAsDouble() + static_cast<double>(clip->length());
  v.phase = VoicePhase::Playing;
  source->PlayOneShot(clip);
}

// Ends a clip load for all the voices waiting on that name, so several requests for one clip share
// one load. Voices returned in the meantime are Idle and are passed over.
void OnClipLoaded(const std::string& name) {
  SoundState& s = SoundManager::S();
  auto it = s.clips.find(name);
  if (it == s.clips.end()) return;
  SoundClipEntry& entry = it->second;
  entry.done = true;
  entry.clip = entry.handle.ResultAs<engine::AudioClip>();
  engine::AudioClip* clip = entry.clip.Get();
  if (!clip) {
    // A failed entry is removed before the voices are returned, so that the next request for the
    // name tries the load again.
    engine::AssetCatalogue::Release(entry.handle);
    s.clips.erase(it);
  }
  for (size_t i = 0; i < s.voices.size(); ++i) {
    SoundVoice& v = s.voices[i];
    if (v.phase != VoicePhase::Loading || v.name != name) continue;
    // A clip that fails to load gives its source back.
    if (clip) {
      BeginPlaying(s, static_cast<int>(i), clip);
    } else {
      ReturnVoice(s, static_cast<int>(i));
    }
  }
}

// Plays at once from the cache, waits on a load under way, or starts a new load. The slot must
// already be in Loading with its name set, because OnClipLoaded finds it by those two.
void PlayVoiceClip(SoundState& s, int slot) {
  SoundVoice& v = s.voices[static_cast<size_t>(slot)];
  auto it = s.clips.find(v.name);
  if (it != s.clips.end()) {
    if (!it->second.done) return;  // still loading: the load's completion plays it
    if (engine::AudioClip* clip = it->second.clip.Get()) {
      BeginPlaying(s, slot, clip);
      return;
    }
    // The clip was unloaded since: load it again.
    engine::AssetCatalogue::Release(it->second.handle);
    s.clips.erase(it);
  }
  // Makes room by releasing one finished entry, the first in the map's order. Entries still
  // loading are passed over because voices wait on them, so the cache can exceed its limit while
  // all are loading.
  if (s.clips.size() >= SoundManager::kClipCacheLimit) {
    for (auto e = s.clips.begin(); e != s.clips.end(); ++e) {
      if (!e->second.done) continue;
      engine::AssetCatalogue::Release(e->second.handle);
      s.clips.erase(e);
      break;
    }
  }
  SoundClipEntry& entry = s.clips[v.name];
  entry.handle = engine::AssetCatalogue::LoadAssetAsync(v.name);
  // The name is captured by value, as the voice may hold another sound by the time the load ends.
  entry.handle.OnCompleted([name = v.name](const engine::AssetHandle&) { OnClipLoaded(name); });
}

// The name is a view and the target a plain pointer, so a request is good only within the call
// that made it; requests that must wait are captured as a string and a Ref.
struct SoundRequest {
  engine::Transform* target;
  std::string_view name;
  float optionVolume;
  bool is3D;
  float playSpeed;
};

// Fills the slot from the request and the settings, routes and places the source, then asks for
// the clip. The slot must come from TakeVoice, which guarantees a source; values is null for
// default sounds.
void StartVoice(SoundState& s, int slot, const SoundRequest& r, VoiceKind kind, eSoundGroupType group,
                const sSoundControlValueData* values) {
  SoundVoice& v = s.voices[static_cast<size_t>(slot)];
  engine::AudioSource* source = v.source.Get();
  v.phase = VoicePhase::Loading;
  v.kind = kind;
  v.group = group;
  v.name.assign(r.name);
  v.target = r.target;
  v.optionVolume = r.optionVolume;
  v.is3D = r.is3D;
  v.playSpeed = r.playSpeed;
  ISoundRandom& random = SoundServices::Random();
  if (values) {
    v.ducking.assign(values->_duckingData._duckingTypes.begin(), values->_duckingData._duckingTypes.end());
    v.duckingVolume = values->_duckingData._duckingVolume;
    // A request volume above 0 wins over the settings, then the fixed value, then a random one in
    // the range. So 0.4 with a fixed value of 0.8 plays at 0.4, and 0 plays at 0.8.
    v.volume = r.optionVolume > 0.0f   ? r.optionVolume
               : values->_isFixVolumeValue ? values->_fixVolumeValue
                                           : random.Range(values->_volumeLowValue, values->_volumeHighValue);
    // Here 1.0 means "no speed asked for" and leaves the pitch to the settings; any other speed is
    // used as the pitch.
    v.pitch = r.playSpeed != 1.0f     ? r.playSpeed
              : values->_isFixPitchValue ? values->_fixPitchValue
                                         : random.Range(values->_pitchLowValue, values->_pitchHighValue);
  } else {
    v.ducking.clear();
    v.duckingVolume = 0.0f;
    v.volume = r.optionVolume > 0.0f ? r.optionVolume : 1.0f;
    v.pitch = r.playSpeed;
  }
  // Default voices match neither branch and keep the template group that ReturnVoice or
  // MakeSourceIn gave the source.
  if (kind == VoiceKind::Group) {
    const char* mixerGroup = SoundManager::MixerGroupNameOf(group);
    source->SetOutputAudioMixerGroup(mixerGroup == Arvelin::BaseSoundManager::AUDIO_MIXER_GROUP_SE_BATTLE
                                         ? Arvelin::BaseSoundManager::audioMixerGroupSEBattle()
                                     : mixerGroup == Arvelin::BaseSoundManager::AUDIO_MIXER_GROUP_VOICE
                                         ? Arvelin::BaseSoundManager::audioMixerGroupVoice()
                                         : Arvelin::BaseSoundManager::audioMixerGroupSE());
  } else if (kind == VoiceKind::Unit) {
    source->SetOutputAudioMixerGroup(Arvelin::BaseSoundManager::audioMixerGroupSE());
  }
  // The object is activated and placed before the clip is asked for, since a cached clip starts
  // playing inside PlayVoiceClip.
  source->gameObject()->SetActive(true);
  if (r.target) source->transform()->SetPosition(r.target->position());
  SoundManager::SetSoundData(source, r.is3D);
  source->SetClip(nullptr);
  source->SetLoop(false);
  PlayVoiceClip(s, slot);
}

// Queues a request and starts a load unless one is running. After a failed load, the next request
// that comes here starts another.
void WaitForSettings(SoundState& s, std::function<void()> followUp) {
  if (s.followUps.size() >= SoundManager::kMaxWaitingRequests) {
    s.followUps.pop_front();
    engine::Log::Warning("SoundManager: too many sounds wait for the settings; the oldest is dropped");
  }
  s.followUps.push_back(std::move(followUp));
  if (!s.loading) SoundManager::OnLoadSoundController();
}

// Applies the settings' rules in order: known asset, replay delay and mute chance, what is already
// playing under the name, then a free slot. The delay is checked first, so a request blocked
// further down has already restarted it.
void PlayEntrySound(SoundState& s, const SoundRequest& r, VoiceKind kind, eSoundGroupType group,
                    const sSoundControlValueData& values) {
  if (!Arvelin::BaseAssetManager::ContainsAssetKey(r.name)) return;
  std::vector<int>& list = EnsureRegistryList(s, kind, group, r.name);
  if (SoundManager::IsMute(r.name, values._replayDelay, values._muteRate)) return;
  switch (values._continueOutputType) {
    case eSoundContinueOutputType::BLOCK_NEW_SOUND:
      // The list holds voices that have started, so this blocks on a playing sound and not on one
      // whose clip is still loading.
      if (!list.empty()) return;
      break;
    case eSoundContinueOutputType::OVERRIDE_SOUND:
      // Cut off at once: neither their ducking release nor a loop replay runs.
      while (!list.empty()) ReturnVoice(s, list.back());
      break;
    default: break;
  }
  const int slot = TakeVoice(s);
  if (slot < 0) return;
  StartVoice(s, slot, r, kind, group, &values);
}

void PlayGroupSound(SoundState& s, const SoundRequest& r, eSoundGroupType group, const sSoundControlValueData& values) {
  PlayEntrySound(s, r, VoiceKind::Group, group, values);
}

void PlayUnitSound(SoundState& s, const SoundRequest& r, const sSoundControlValueData& values) {
  PlayEntrySound(s, r, VoiceKind::Unit, eSoundGroupType::NONE, values);
}

// For names the settings don't know: no delay, mute chance or limit on repeats, just the request's
// own volume and speed.
void PlayDefaultSound(SoundState& s, const SoundRequest& r) {
  if (!Arvelin::BaseAssetManager::ContainsAssetKey(r.name)) return;
  const int slot = TakeVoice(s);
  if (slot < 0) return;
  StartVoice(s, slot, r, VoiceKind::Default, eSoundGroupType::NONE, nullptr);
}

// Ends a voice, restores the groups it ducked and, if its name is on the loop list, plays it again
// with the request's values. mayRepeat is false when the target or source has gone.
void CompleteVoice(SoundState& s, int slot, bool mayRepeat) {
  SoundVoice& v = s.voices[static_cast<size_t>(slot)];
  const bool wasPlaying = v.phase == VoicePhase::Playing;
  // Kept apart from the voice, which the return empties; a release may
  // start sounds that complete others, so each level has its own list.
  std::vector<eSoundGroupType> local;
  std::vector<eSoundGroupType>& released = s.releaseDepth == 0 ? s.releasedScratch : local;
  released.assign(v.ducking.begin(), v.ducking.end());
  // The list is checked at each end of the sound, so taking a name off it lets the current pass
  // finish and stops the next.
  const bool loops = mayRepeat && std::find(s._loopPlayList.begin(), s._loopPlayList.end(), v.name) !=
                                      s._loopPlayList.end();
  std::string name;
  engine::Ref<engine::Transform> target;
  const float optionVolume = v.optionVolume;
  const bool is3D = v.is3D;
  const float playSpeed = v.playSpeed;
  // Name and target are copied out because the return clears the target, and the replay may take
  // this same slot and overwrite its name.
  if (loops) {
    name = v.name;
    target = v.target;
  }
  ReturnVoice(s, slot);
  ++s.releaseDepth;
  if (wasPlaying)
    for (eSoundGroupType t : released) SoundManager::InitGroupVolume(t);
  --s.releaseDepth;
  if (loops && target) SoundManager::TryPlaySound(target.Get(), name, optionVolume, is3D, playSpeed);
}

// Returns false when battle sounds are muted, and otherwise fills in the volume from the options.
// EffectRule and VoiceRule do the same for their own flag and slider.
bool BattleRule(float& volume) {
  if (SoundManager::IsMute(eOptionSoundMute::SOUND_MUTE_BATTLE_SE)) return false;
  volume = SoundManager::IsOptionSoundVolume(eOptionSoundSlider::SOUND_SLIDER_BATTLE_SE);
  return true;
}
bool EffectRule(float& volume) {
  if (SoundManager::IsMute(eOptionSoundMute::SOUND_MUTE_SE)) return false;
  volume = SoundManager::IsOptionSoundVolume(eOptionSoundSlider::SOUND_SLIDER_SE);
  return true;
}
bool VoiceRule(float& volume) {
  if (SoundManager::IsMute(eOptionSoundMute::SOUND_MUTE_VOICE)) return false;
  volume = SoundManager::IsOptionSoundVolume(eOptionSoundSlider::SOUND_SLIDER_VOICE);
  return true;
}

// Gathers the level-ups of a short span so that one voice is heard and not a crowd. The leader's
// is chosen if there is one, else the first reported: with pawns 7, 4, 9 and leader 4, pawn 4
// speaks.
engine::Routine LevelUpCollector() {
  const float volume = SoundManager::IsOptionSoundVolume(eOptionSoundSlider::SOUND_SLIDER_VOICE);
  co_await engine::WaitForSeconds{SoundManager::kLevelUpCollectSeconds};
  SoundState& s = SoundManager::S();
  std::string chosen;
  ISoundGameState& state = SoundServices::GameState();
  for (const sLevelUpSoundData& d : s._levelUpSoundData) {
    if (state.IsLeaderPawn(d.PawnId)) {
      chosen = d.SoundName;
      break;
    }
  }
  if (chosen.empty() && !s._levelUpSoundData.empty()) chosen = s._levelUpSoundData.front().SoundName;
  s._levelUpSoundData.clear();
  // Cleared after the list is emptied and before the sound is played, so the next level-up starts
  // a new collection.
  s._levelUpSoundDataCollection = false;
  if (!chosen.empty()) SoundManager::TryPlaySound(chosen, volume);
}

}  // namespace

// Adds one slot to the pool and makes it idle. If no source can be made, the slot is removed
// again, so the pool's size counts slots that were set up in full.
bool SoundManager::CreateAudioSource() {
  State& s = S();
  if (s.voices.size() >= kMaxPooledSources) return false;
  s.voices.emplace_back();
  const int slot = static_cast<int>(s.voices.size() - 1);
  if (!MakeSourceIn(s, slot)) {
    s.voices.pop_back();
    return false;
  }
  s.PushIdle(slot);
  return true;
}

// Stops the sound and frees its slot directly, without restoring ducked groups or replaying a
// loop. A source that isn't in the pool is ignored.
void SoundManager::ReturnAudioSource(engine::AudioSource* audioSource_) {
  if (!audioSource_) {
    engine::Log::Error("ReturnAudioSource _ audioSource_ Is Null");
    return;
  }
  State& s = S();
  for (size_t i = 0; i < s.voices.size(); ++i)
    if (s.voices[i].source.Get() == audioSource_) ReturnVoice(s, static_cast<int>(i));
}

void SoundManager::SetSoundData(engine::AudioSource* audioSource_, bool Is3D_Sond_) {
  if (!audioSource_) return;
  // Blend 1 is fully 3D and 0 fully 2D. IsCurZoneGvg makes each sound 3D, even if the request
  // asked for 2D.
  audioSource_->SetSpatialBlend(Is3D_Sond_ || SoundServices::GameState().IsCurZoneGvg() ? 1.0f : 0.0f);
}

// The common way in for pooled sounds. A null target means the manager's own transform, so voices
// always start with a target to follow.
void SoundManager::TryPlaySound(engine::Transform* playTarget_, std::string_view soundName_, float optionVolume_,
                                bool Is3DSound_, float playSpeed_) {
  State& s = S();
  SoundManager* m = s.live.Get();
  if (!m) return;
  if (!playTarget_) playTarget_ = m->transform();
  if (!s._soundController) {
    // The wait outlasts the caller's arguments, so the name is copied and the target held by a
    // Ref. If the target is destroyed meanwhile, the sound is dropped.
    WaitForSettings(s, [target = engine::Ref<engine::Transform>(playTarget_), name = std::string(soundName_),
                        optionVolume_, Is3DSound_, playSpeed_] {
      if (target) TryPlaySound(target.Get(), name, optionVolume_, Is3DSound_, playSpeed_);
    });
    return;
  }
  const SoundRequest request{playTarget_, soundName_, optionVolume_, Is3DSound_, playSpeed_};
  const eSoundGroupType group = s._soundController->SoundNameToGroupType(soundName_);
  // A group found for the name wins over unit settings. Names without a group use their unit
  // entry, or play as default sounds if there is none.
  if (group == eSoundGroupType::NONE) {
    if (const sSoundControlUnitData* unit = s._soundController->FindUnit(soundName_)) {
      PlayUnitSound(s, request, unit->_valueData);
    } else {
      PlayDefaultSound(s, request);
    }
    return;
  }
  // A name whose group has no entry in the settings isn't played.
  if (const sSoundControlGroupData* entry = s._soundController->FindGroup(group))
    PlayGroupSound(s, request, group, entry->_valueData);
}

void SoundManager::TryPlaySound(std::string_view soundName_, float volume_) {
  SoundManager* m = inst();
  if (m) TryPlaySound(m->transform(), soundName_, volume_, false, 1.0f);
}

// Ends voices and moves the sources along with their targets, loading ones included. A replay
// started here may add a slot, so the size is read on each pass, and v isn't used after
// CompleteVoice.
void SoundManager::Update() {
  State& s = S();
  const double now = engine::Time::timeAsDouble();
  for (size_t i = 0; i < s.voices.size(); ++i) {
    SoundVoice& v = s.voices[i];
    if (v.phase == VoicePhase::Idle) continue;
    if (!v.target || !v.source) {
      // The target has gone: the source comes back and its ducking ends.
      CompleteVoice(s, static_cast<int>(i), false);
      continue;
    }
    if (v.phase == VoicePhase::Playing && now >= v.endTime) {
      CompleteVoice(s, static_cast<int>(i), true);
      continue;
    }
    v.source->transform()->SetPosition(v.target->position());
  }
}

// Removes one entry for the name. PlaySE_CharacterSkill_Loop adds one per call, so a name started
// twice needs two removals.
void SoundManager::RemoveLoopPlay(std::string_view soundName_) {
  auto& list = S()._loopPlayList;
  auto it = std::find(list.begin(), list.end(), soundName_);
  if (it != list.end()) list.erase(it);
}

void SoundManager::ClearLoopPlayList() { S()._loopPlayList.clear(); }
const std::vector<std::string>& SoundManager::loopPlayList() { return S()._loopPlayList; }

int32_t SoundManager::GetVoiceSoundCount(eSoundGroupType groupType_, std::string_view name_) {
  State& s = S();
  if (!s._soundController) {
    // Without settings the answer is 0, and the caller's sound is skipped, not queued as in
    // TryPlaySound; the load begun here serves later calls.
    if (!s.loading) OnLoadSoundController();
    return 0;
  }
  return s._soundController->VariantCount(groupType_, name_);
}

// Returns the name with a variant number, or an empty string when there are no variants, which
// callers take as "don't play".
std::string SoundManager::GetVoiceFormat(eSoundGroupType groupType_, std::string_view format_) {
  std::string name(format_);
  if (!AppendVoiceVariant(groupType_, name)) return {};
  return name;
}

std::string SoundManager::GetLocaleVoiceFormat(eSoundGroupType groupType_, std::string_view format_) {
  std::string name = GetVoiceFormat(groupType_, format_);
  // The suffix goes on last, after the variant number, because the variant lookup uses the name
  // without it.
  if (!name.empty()) SoundServices::GameState().AttachVoiceLocaleSuffix(name);
  return name;
}

// Acts on the sources now playing in the group. A voice that starts afterwards uses its own
// volume.
void SoundManager::SetGroupVolume(eSoundGroupType groupType_, float volume_) {
  State& s = S();
  auto g = s._soundGroupDataDic.find(groupType_);
  if (g == s._soundGroupDataDic.end()) return;
  for (auto& [name, list] : g->second)
    for (int slot : list)
      if (engine::AudioSource* source = s.voices[static_cast<size_t>(slot)].source.Get()) source->SetVolume(volume_);
}

// Restores a group after ducking. A random range is drawn once, and that one value is set on all
// the group's playing voices.
void SoundManager::InitGroupVolume(eSoundGroupType groupType_) {
  State& s = S();
  if (s._soundGroupDataDic.find(groupType_) == s._soundGroupDataDic.end()) return;
  if (!s._soundController) {
    // Only the group is captured, so the volume is worked out from the settings once they have
    // loaded.
    WaitForSettings(s, [groupType_] { InitGroupVolume(groupType_); });
    return;
  }
  // A group the settings lack has nothing to restore.
  const sSoundControlGroupData* entry = s._soundController->FindGroup(groupType_);
  if (!entry) return;
  const sSoundControlValueData& v = entry->_valueData;
  const float volume =
      v._isFixVolumeValue ? v._fixVolumeValue : SoundServices::Random().Range(v._volumeLowValue, v._volumeHighValue);
  SetGroupVolume(groupType_, volume);
}

// ---- Entry points ----

void SoundManager::PlaySE_CharacterFootstep(engine::Transform* target_) {
  float volume = 0.0f;
  if (!EffectRule(volume)) return;
  // The number comes from the code here and not from the settings: a draw of 3 gives
  // "SE_PC_Footstep_Common_03".
  const int32_t n = SoundServices::Random().Range(1, 5);
  PlayName name("SE_PC_Footstep_Common_{0:00}", {n});
  TryPlaySound(target_, name.str(), volume, false, 1.0f);
}

void SoundManager::PlaySE_CharacterAttack(engine::Transform* target_, std::string_view characterCode_,
                                          std::string_view stanceCode_, int32_t attackState_, float playSpeed_) {
  float volume = 0.0f;
  if (!BattleRule(volume)) return;
  PlayName name("SE_PC_{0}_Attack_{1}_{2:00}", {characterCode_, stanceCode_, attackState_});
  TryPlaySound(target_, name.str(), volume, false, playSpeed_);
}

void SoundManager::PlaySE_CharacterAttackHit(engine::Transform* target_, std::string_view characterCode_,
                                             std::string_view stanceCode_, int32_t /*attackAniNumber_*/,
                                             int32_t /*comboCount_*/) {
  float volume = 0.0f;
  if (!BattleRule(volume)) return;
  // The base name is cached per character and stance. PlayName then copies it, so the variant
  // number is added to the copy and the cached name stays bare for the next hit.
  static HitNames names("SE_PC_{0}_Attack_{1}_Hit");
  PlayName name(names.Of({characterCode_, stanceCode_}));
  if (AppendVoiceVariant(eSoundGroupType::CHARACTER_SE_ATTACK_HIT, name.str()))
    TryPlaySound(target_, name.str(), volume, false, 1.0f);
}

void SoundManager::PlaySE_CharacterSkill(engine::Transform* target_, std::string_view characterCode_,
                                         std::string_view skillCode_, float playSpeed_) {
  float volume = 0.0f;
  if (!BattleRule(volume)) return;
  TryPlaySound(target_, SoundFormat("SE_PC_{0}_Skill_{1}_01", {characterCode_, skillCode_}), volume, false,
               playSpeed_);
}

// Takes a finished sound name, whereas the overload above builds one from the character and skill
// codes.
void SoundManager::PlaySE_CharacterSkill(engine::Transform* target_, std::string_view soundName_, float playSpeed_) {
  float volume = 0.0f;
  if (BattleRule(volume)) TryPlaySound(target_, soundName_, volume, false, playSpeed_);
}

void SoundManager::PlaySE_CharacterSkillHit(engine::Transform* target_, std::string_view characterCode_,
                                            std::string_view skillCode_) {
  float volume = 0.0f;
  if (!BattleRule(volume)) return;
  static HitNames names("SE_PC_{0}_Attack_{1}_Hit");
  PlayName name(names.Of({characterCode_, skillCode_}));
  if (AppendVoiceVariant(eSoundGroupType::CHARACTER_SE_SKILL_HIT, name.str()))
    TryPlaySound(target_, name.str(), volume, false, 1.0f);
}

void SoundManager::PlaySE_CharacterSkill_Loop(engine::Transform* target_, std::string_view soundName_) {
  float volume = 0.0f;
  if (!BattleRule(volume)) return;
  // Listed before playing, so the name is already there when the sound ends. The replay goes
  // straight to TryPlaySound and adds no second entry.
  S()._loopPlayList.emplace_back(soundName_);
  TryPlaySound(target_, soundName_, volume, false, 1.0f);
}

void SoundManager::PlaySE_MateAttack(engine::Transform* target_, std::string_view characterCode_,
                                     int32_t attackState_) {
  float volume = 0.0f;
  if (!BattleRule(volume)) return;
  TryPlaySound(target_, SoundFormat("SE_MATE_{0}_Attack_CommonBattle_{1:00}", {characterCode_, attackState_}), volume,
               false, 1.0f);
}

void SoundManager::Play3DSound(engine::Transform* target_, std::string_view soundName_) {
  float volume = 0.0f;
  if (BattleRule(volume)) TryPlaySound(target_, soundName_, volume, true, 1.0f);
}

void SoundManager::PlaySE_Battle(engine::Transform* target_, std::string_view soundName_) {
  float volume = 0.0f;
  if (BattleRule(volume)) TryPlaySound(target_, soundName_, volume, false, 1.0f);
}

void SoundManager::PlaySE_MonsterAttack(engine::Transform* target_, std::string_view monsterCode_,
                                        int32_t attackState_) {
  float volume = 0.0f;
  if (!BattleRule(volume)) return;
  PlayName name("SE_MON_{0}_Attack_CommonBattle_{1:00}", {monsterCode_, attackState_});
  TryPlaySound(target_, name.str(), volume, false, 1.0f);
}

void SoundManager::PlaySE_MonsterSkill(engine::Transform* target_, std::string_view monsterCode_, int32_t skillMain_,
                                       int32_t skillSub_) {
  float volume = 0.0f;
  if (!BattleRule(volume)) return;
  // Every stage of a staged skill plays one: the name is made in a kept buffer.
  PlayName name("SE_MON_{0}_Skill_CommonBattle_{1:00}_{2:00}", {monsterCode_, skillMain_, skillSub_});
  TryPlaySound(target_, name.str(), volume, false, 1.0f);
}

void SoundManager::PlaySE_CommonDamageHit(engine::Transform* target_, std::string_view resourceCode_,
                                          std::string_view characterCode_, std::string_view attackCode_,
                                          std::string_view stanceCode_) {
  float volume = 0.0f;
  if (!BattleRule(volume)) return;
  const int32_t n = SoundServices::Random().Range(1, 3);
  static HitNames names("SE_{0}_{1}_{2}_{3}_Hit_{4:00}");
  // The drawn number is part of the cache key, so the same hit with 1 and with 2 takes two
  // entries.
  PlayName name(names.Of({resourceCode_, characterCode_, attackCode_, stanceCode_}, n));
  TryPlaySound(target_, name.str(), volume, false, 1.0f);
}

void SoundManager::PlayVoice_CharacterAttackShout(engine::Transform* target_, std::string_view characterCode_,
                                                  int32_t attackState_) {
  float volume = 0.0f;
  if (!BattleRule(volume)) return;
  // Attack state 3 takes "M" and all others "S": code "AB" in state 3 gives
  // "VOICE_PC_AB_Attack_Shout_M", to which the variant and then the locale suffix are added.
  PlayName name("VOICE_PC_{0}_Attack_Shout_{1}", {characterCode_, attackState_ == 3 ? "M" : "S"});
  if (!AppendVoiceVariant(eSoundGroupType::CHARACTER_VOICE_ATTACK, name.str())) return;
  SoundServices::GameState().AttachVoiceLocaleSuffix(name.str());
  TryPlaySound(target_, name.str(), volume, false, 1.0f);
}

void SoundManager::PlayVoice_CharacterSkill(engine::Transform* target_, std::string_view characterCode_,
                                            std::string_view skillCode_) {
  float volume = 0.0f;
  if (!BattleRule(volume)) return;
  const std::string name = GetLocaleVoiceFormat(eSoundGroupType::CHARACTER_VOICE_SKILL,
                                                SoundFormat("VOICE_PC_{0}_Skill_{1}", {characterCode_, skillCode_}));
  if (!name.empty()) TryPlaySound(target_, name, volume, false, 1.0f);
}

void SoundManager::PlayVoice_CharacterDeathShout(engine::Transform* target_, std::string_view characterCode_) {
  float volume = 0.0f;
  if (!BattleRule(volume)) return;
  const std::string name = GetLocaleVoiceFormat(eSoundGroupType::CHARACTER_VOICE_DIE,
                                                SoundFormat("VOICE_PC_{0}_Death_Shout", {characterCode_}));
  if (!name.empty()) TryPlaySound(target_, name, volume, false, 1.0f);
}

void SoundManager::PlayVoice_CharacterPromotion(std::string_view characterCode_) {
  float volume = 0.0f;
  if (!VoiceRule(volume)) return;
  std::string name = SoundFormat("VOICE_PC_{0}_Promotion_01", {characterCode_});
  SoundServices::GameState().AttachVoiceLocaleSuffix(name);
  // Without a target the voice plays at the manager's own transform, in 2D unless the zone makes
  // it 3D.
  TryPlaySound(name, volume);
}

void SoundManager::PlayVoice_CharacterChangeLeader(std::string_view characterCode_) {
  float volume = 0.0f;
  if (!VoiceRule(volume)) return;
  std::string name = SoundFormat("VOICE_PC_{0}_Leader_01", {characterCode_});
  SoundServices::GameState().AttachVoiceLocaleSuffix(name);
  TryPlaySound(name, volume);
}

// Queues the voice and doesn't play it; LevelUpCollector picks one from the queue. The mute option
// is checked now, and the volume is read when the collector starts.
void SoundManager::PlayVoice_CharacterLevelUp(int32_t pawnId_, std::string_view characterCode_) {
  if (IsMute(eOptionSoundMute::SOUND_MUTE_VOICE)) return;
  State& s = S();
  SoundManager* m = s.live.Get();
  if (!m) return;
  std::string name = SoundFormat("VOICE_PC_{0}_LevelUp_01", {characterCode_});
  SoundServices::GameState().AttachVoiceLocaleSuffix(name);
  s._levelUpSoundData.push_back({pawnId_, std::move(name)});
  // A collector is already waiting and will see the entry just added.
  if (s._levelUpSoundDataCollection) return;
  s._levelUpSoundDataCollection = true;
  m->StartRoutine(LevelUpCollector());
}

// ---- Diagnostics ----

size_t SoundManager::PooledSourceCount() { return S().voices.size(); }
size_t SoundManager::IdleSourceCount() { return S().idleCount; }
// Counts slots that aren't idle, so voices still waiting for their clip are included.
size_t SoundManager::PlayingSourceCount() {
  size_t n = 0;
  for (const SoundVoice& v : S().voices)
    if (v.phase != VoicePhase::Idle) ++n;
  return n;
}
// Adds up the name's playing slots over all groups and the unit registry; default sounds aren't
// registered and don't count.
size_t SoundManager::RegisteredSourceCount(std::string_view soundName_) {
  State& s = S();
  size_t n = 0;
  for (auto& [group, names] : s._soundGroupDataDic)
    if (auto it = names.find(soundName_); it != names.end()) n += it->second.size();
  if (auto it = s._soundUnitDataDic.find(soundName_); it != s._soundUnitDataDic.end()) n += it->second.size();
  return n;
}
// One entry per slot, in slot order; an entry is null where the source has been destroyed and not
// yet made again.
std::vector<engine::AudioSource*> SoundManager::PooledSources() {
  std::vector<engine::AudioSource*> out;
  for (const SoundVoice& v : S().voices) out.push_back(v.source.Get());
  return out;
}
size_t SoundManager::DroppedRequestCount() { return S().dropped; }
size_t SoundManager::PendingLevelUpCount() { return S()._levelUpSoundData.size(); }

}  // namespace VORN
