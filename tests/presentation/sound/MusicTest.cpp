// Music by sound-table index: the same-index, jukebox, missing-record and
// mute rules, the last index forgotten on a stop, and the decibel fade.
#include <cmath>

#include "SoundTestSupport.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cSoundTable.h"

namespace {

using soundtest::SoundTest;
using VORN::SoundManager;
using VORN::TableManager;

class MusicTest : public SoundTest {
 protected:
  // The base set-up has to run first, because it resets the tables that the rows below fill. The
  // rows and clips are in place before Start, which brings the managers up. Start(false) leaves
  // the settings document unloaded, and the music tests do not register one.
  void SetUp() override {
    SoundTest::SetUp();
    Clip("BGM_Field", 20.0f);
    Clip("BGM_Town", 20.0f);
    shelltest::Rows(TableManager::soundTable(), R"([
      {"SOUND_INDEX":1001,"SOUND_ASSETKEY":"S_FIELD","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":1002,"SOUND_ASSETKEY":"S_TOWN","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":1003,"SOUND_ASSETKEY":"S_NONE","CHECK_JUKEBOX":true}])");
    // S_NONE has no row here, so index 1003 has a sound record that leads to no asset. Index 4242,
    // used further down, has no sound record either. The two failures end differently, and
    // RequestRules checks both.
    shelltest::Rows(TableManager::assetTable(), R"([
      {"ASSETKEY":"S_FIELD","ASSET_NAME":"BGM_Field"},{"ASSETKEY":"S_TOWN","ASSET_NAME":"BGM_Town"}])");
    Start(false);
  }
  static engine::AudioSource* Bgm() { return Arvelin::BaseSoundManager::audioSourceBGM(); }
  // The music level is read in decibels from the mixer rather than from the source: -80 is silence
  // and 0 is full level. The fades move this number, so it shows them frame by frame.
  float Level() const {
    float v = 0.0f;
    sound->audioMixer()->GetFloat("bgmVolume", v);
    return v;
  }
};

TEST_F(MusicTest, InitialisationRoutesTheSharedSourcesAndSilencesTheMusic) {
  EXPECT_FLOAT_EQ(Level(), -80.0f);
  const std::pair<engine::AudioSource*, const char*> routes[] = {
      {Arvelin::BaseSoundManager::audioSourceBGM(), "BGM"},
      {Arvelin::BaseSoundManager::audioSourceSE(), "SE"},
      {Arvelin::BaseSoundManager::audioSourceSEBattle(), "BattleSE"},
      {Arvelin::BaseSoundManager::audioSourceVoice(), "Voice"}};
  for (const auto& [source, group] : routes) {
    SCOPED_TRACE(group);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->outputAudioMixerGroup(), nullptr);
    EXPECT_EQ(source->outputAudioMixerGroup()->name(), group);
  }
  // The shared sources checked above are not part of the pool, so the pool is still empty after
  // initialisation.
  EXPECT_EQ(SoundManager::PooledSourceCount(), 0u);
}

TEST_F(MusicTest, RequestRules) {
  enum class Before { Nothing, SameIndexPlaying, JukeboxPlaying };
  const struct {
    const char* name;
    Before before;
    int64_t index;
    bool force;
    int64_t expectedPrev;
    std::vector<std::string> expectedLog;
  } cases[] = {
      {"a new index plays", Before::Nothing, 1001, false, 1001, {"BGM_Field"}},
      {"the same index is not restarted", Before::SameIndexPlaying, 1001, false, 1001, {"BGM_Field"}},
      {"forced, the same index restarts", Before::SameIndexPlaying, 1001, true, 1001, {"BGM_Field", "BGM_Field"}},
      {"the jukebox keeps the music", Before::JukeboxPlaying, 1002, false, 0, {}},
      {"forced, it plays over the jukebox", Before::JukeboxPlaying, 1002, true, 1002, {"BGM_Town"}},
      {"no sound record", Before::Nothing, 4242, false, 0, {}},
      {"no asset record: nothing to hear", Before::Nothing, 1003, false, 1003, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one manager, so each begins by undoing the one before. StopBGM sets the last
    // index back to 0, the 60 frames give its fade a second to run, and the source is then stopped
    // and emptied by hand.
    SoundManager::StopBGM();
    Tick(60);
    Bgm()->Stop();
    Bgm()->SetClip(nullptr);
    // Taken before the SameIndexPlaying preparation, so the play made there counts too. That is
    // why the forced restart expects BGM_Field twice and the refused one expects it once.
    const size_t before = Bgm()->playCount();
    SoundManager::JukeBoxManager().isPlaying = c.before == Before::JukeboxPlaying;
    if (c.before == Before::SameIndexPlaying) {
      SoundManager::PlayBGM(1001, 0.75f, 1.0f);
      Tick(60);
    }
    if (c.force) {
      SoundManager::ForcePlayBGM(c.index, 0.75f, 1.0f);
    } else {
      SoundManager::PlayBGM(c.index, 0.75f, 1.0f);
    }
    Tick(120);
    std::vector<std::string> log = Bgm()->playLog();
    // Keeps just the plays of this case, which are the newest entries. In the third case the log
    // holds 4 names and the count stood at 2 before it, so 4 - (4 - 2) = 2 old names are erased.
    log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(log.size() - (Bgm()->playCount() - before)));
    EXPECT_EQ(log, c.expectedLog);
    // The remembered index follows the sound record, not what is heard: 1003 is stored although no
    // clip starts, while a request without a record, or one refused for the jukebox, leaves 0.
    EXPECT_EQ(SoundManager::prevSoundIndex(), c.expectedPrev);
    // The flag has to be down again before the next case begins, since that case calls StopBGM and
    // steps 60 frames before setting the flag itself.
    SoundManager::JukeBoxManager().isPlaying = false;
  }
}

TEST_F(MusicTest, MuteBitStartsTheClipSilentAndStopsItWhenTheFadeInEnds) {
  state->flags = static_cast<int32_t>(VORN::eOptionSoundMute::SOUND_MUTE_BGM);
  SoundManager::PlayBGM(1001, 0.75f, 1.0f);
  EXPECT_EQ(SoundManager::prevSoundIndex(), 1001);
  bool heard = false;
  // The level is sampled after each single frame, so even a brief rise would be caught. The 60
  // frames last one second, longer than the 0.75 s fade.
  for (int i = 0; i < 60; ++i) {
    Tick();
    heard = heard || Level() > -80.0f;
  }
  EXPECT_FALSE(heard);
  // One play together with a stopped source shows that the clip was started and then stopped, not
  // that the request was refused.
  ASSERT_EQ(Bgm()->playCount(), 1u);
  EXPECT_EQ(Bgm()->playLog().back(), "BGM_Field");
  EXPECT_FALSE(Bgm()->isPlaying());
}

TEST_F(MusicTest, TargetVolumeIsTheSliderTimesTheScaleTruncated) {
  // No master slider is set, so the fake answers 100 for it. The result is 20 * log10(0.27), about
  // -11.37 dB; without the truncation 0.275 would give about -11.21 dB, far outside the tolerance.
  state->sliders[VORN::eOptionSoundSlider::SOUND_SLIDER_BGM] = 55;
  SoundManager::PlayBGM(1001, 0.75f, 0.5f);  // 27.5 -> 27 %
  Tick(90);
  EXPECT_NEAR(Level(), 20.0f * std::log10(0.27f), 1e-4f);
}

TEST_F(MusicTest, AStopForgetsTheLastIndexSoTheNextMapMusicIsHeard) {
  SoundManager::PlayBGM(1001, 0.75f, 1.0f);
  Tick(90);
  SoundManager::JukeBoxManager().ForceStop();  // the jukebox stops
  // If 1001 were still remembered here, the unforced request below would count as the same index
  // and be ignored.
  EXPECT_EQ(SoundManager::prevSoundIndex(), 0);
  SoundManager::PlayBGM(1001, 0.75f, 1.0f);
  Tick(90);
  EXPECT_EQ(Bgm()->playCount(), 2u);
  EXPECT_TRUE(Bgm()->isPlaying());

  SoundManager::StopBGM();
  // Checked before any frame is stepped: the index is forgotten at the call, not when the fade-out
  // ends.
  EXPECT_EQ(SoundManager::prevSoundIndex(), 0);
  Tick(90);
  EXPECT_FALSE(Bgm()->isPlaying());
  SoundManager::PlayBGM(1001, 0.75f, 1.0f);
  Tick(90);
  EXPECT_EQ(Bgm()->playCount(), 3u);
  EXPECT_TRUE(Bgm()->isPlaying());
}

// The level as the fade moves it: linear in decibels, one step per frame,
// from its value to the target over the duration.
std::vector<float> FadeSteps(float from, float to, float duration, float dt) {
  std::vector<float> steps;
  float elapsed = 0.0f;
  // The last step may overshoot the duration, and the clamp then makes it land exactly on the
  // target. At 30 frames per second 0.75 s is 22.5 frames, so there are 23 steps and the last t,
  // about 1.02, is cut to 1.
  while (elapsed < duration) {
    elapsed += dt;
    const float t = elapsed / duration;
    steps.push_back(from + (to - from) * (t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t)));
  }
  return steps;
}

TEST_F(MusicTest, CrossFadeTrajectoryFrameByFrame) {
  for (const float fps : {60.0f, 30.0f}) {
    SCOPED_TRACE(fps);
    const float dt = 1.0f / fps;
    SoundManager::ForcePlayBGM(1001, 0.75f, 1.0f);
    // Two seconds leave room for a fade-out and a fade-in of 0.75 s each and the frames spent
    // waiting. The second pass needs both, as it starts with BGM_Town still playing.
    Tick(static_cast<int>(fps * 2), dt);
    ASSERT_FLOAT_EQ(Level(), 0.0f);
    ASSERT_EQ(Bgm()->clip()->name(), "BGM_Field");

    SoundManager::ForcePlayBGM(1002, 0.75f, 1.0f);
    struct Frame {
      float level;
      std::string clip;
      bool playing;
    };
    std::vector<Frame> frames;
    for (int i = 0; i < static_cast<int>(fps * 3); ++i) {
      Tick(1, dt);
      frames.push_back({Level(), Bgm()->clip() ? Bgm()->clip()->name() : "", Bgm()->isPlaying()});
    }
    // The fade-out starts with the clip's arrival and ends at -80, in the
    // frame that stops the old music.
    size_t at = 0;
    while (at < frames.size() && frames[at].level == 0.0f) ++at;
    const std::vector<float> out = FadeSteps(0.0f, -80.0f, 0.75f, dt);
    // Guards the indexing below: if the fade never started, `at` would have run to the end of the
    // frames.
    ASSERT_LE(at + out.size(), frames.size());
    for (size_t k = 0; k < out.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_FLOAT_EQ(frames[at + k].level, out[k]);
      EXPECT_EQ(frames[at + k].clip, "BGM_Field");
      // Playing turns false on the last step alone, the one the clamp puts at exactly -80.
      EXPECT_EQ(frames[at + k].playing, out[k] > -80.0f);
    }
    at += out.size();
    // The new clip starts silent, waits a frame, then fades in to 0 dB.
    while (at < frames.size() && frames[at].level == -80.0f) {
      EXPECT_EQ(frames[at].clip, "BGM_Town");
      ++at;
    }
    // The first step already lies above -80, at about -78.2 dB for 60 frames per second, so the
    // loop over the silent frames ends exactly where this list begins.
    const std::vector<float> in = FadeSteps(-80.0f, 0.0f, 0.75f, dt);
    ASSERT_LE(at + in.size(), frames.size());
    for (size_t k = 0; k < in.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_FLOAT_EQ(frames[at + k].level, in[k]);
      EXPECT_EQ(frames[at + k].clip, "BGM_Town");
      EXPECT_TRUE(frames[at + k].playing);
    }
  }
}

TEST_F(MusicTest, OptionMuteAndVolumeRules) {
  using M = VORN::eOptionSoundMute;
  using Sl = VORN::eOptionSoundSlider;
  state->sliders = {{Sl::SOUND_SLIDER_MASTER, 10}, {Sl::SOUND_SLIDER_BGM, 50}, {Sl::SOUND_SLIDER_SE, 40},
                    {Sl::SOUND_SLIDER_BATTLE_SE, 0}, {Sl::SOUND_SLIDER_VOICE, 100}, {Sl::SOUND_SLIDER_NOTIFY, 70}};
  // The flags and the answers differ on purpose: MASTER has its flag set and still reads as not
  // muted, while BATTLE_SE has no flag and reads as muted, with its slider the only one at 0.
  state->flags = static_cast<int32_t>(M::SOUND_MUTE_VOICE) | static_cast<int32_t>(M::SOUND_MUTE_MASTER);
  const struct {
    M mute;
    bool muted;
  } mutes[] = {{M::SOUND_MUTE_BGM, false},      {M::SOUND_MUTE_SE, false},     {M::SOUND_MUTE_BATTLE_SE, true},
               {M::SOUND_MUTE_VOICE, true},     {M::SOUND_MUTE_MASTER, false}, {M::SOUND_MUTE_NOTIFY, false}};
  for (const auto& c : mutes) EXPECT_EQ(SoundManager::IsMute(c.mute), c.muted) << static_cast<int>(c.mute);
  // MASTER, SE, BATTLE_SE and VOICE come out as the slider in percent times 0.5: 40 gives 0.2, 100
  // gives 0.5 and 10 gives 0.05. BGM and NOTIFY answer 0 although their sliders stand at 50 and
  // 70, as does NONE.
  const struct {
    Sl slider;
    float volume;
  } volumes[] = {{Sl::SOUND_SLIDER_MASTER, 0.05f}, {Sl::SOUND_SLIDER_SE, 0.2f},  {Sl::SOUND_SLIDER_BATTLE_SE, 0.0f},
                 {Sl::SOUND_SLIDER_VOICE, 0.5f},   {Sl::SOUND_SLIDER_BGM, 0.0f}, {Sl::SOUND_SLIDER_NOTIFY, 0.0f},
                 {Sl::NONE, 0.0f}};
  for (const auto& c : volumes)
    EXPECT_FLOAT_EQ(SoundManager::IsOptionSoundVolume(c.slider), c.volume) << static_cast<int>(c.slider);
}

}  // namespace
