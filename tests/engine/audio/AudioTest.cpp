// Silent audio: playback clocks, loops, one-shots, pause, and the mixer.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::GameObject;

// The frame counts in these tests rest on the clip lengths: a tick is 0.25 s, so clip lasts four
// ticks at pitch 1 and shortClip two.
class AudioTest : public enginetest::EngineTest {
 protected:
  // Play on awake is switched off, so a source made here stays silent until the test starts it or
  // sets the flag again.
  AudioSource* MakeSource() {
    GameObject* go = GameObject::Create("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    return s;
  }
  AudioClip clip{"SE_UI_Button_Confirm", 1.0f};
  AudioClip shortClip{"SE_Short", 0.5f};
};

TEST_F(AudioTest, IsPlayingEndsOnTheFirstFrameAtTheClipsEnd) {
  AudioSource* s = MakeSource();
  s->SetClip(&clip);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Tick(3);  // 0.75 s
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
  Tick();  // 1.0 s
  // Reaching the length exactly counts as the end (4 x 0.25 = 1.0), and the clock then reads 0
  // rather than 1.0.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, PitchScalesTheClockAndLoopWrapsRound) {
  AudioSource* s = MakeSource();
  s->SetClip(&clip);
  s->SetPitch(2.0f);
  s->SetLoop(true);
  s->Play();
  // 3 ticks x 0.25 s x pitch 2 = 1.5 s, which wraps by the 1 s length to 0.5.
  Tick(3);  // 1.5 s of clip
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  // Taking the loop off in mid-play lets the current pass finish: the next tick adds 0.5 to 0.5
  // and reaches the end.
  s->SetLoop(false);
  Tick();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndCountForIsPlaying) {
  AudioSource* s = MakeSource();
  s->PlayOneShot(&shortClip);
  s->PlayOneShot(&clip, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 2);
  EXPECT_EQ(s->clip(), nullptr);  // a one-shot does not become the clip
  // After 0.5 s the short one-shot is over while the 1 s one sounds on; each runs on its own
  // clock, and one left is enough for isPlaying.
  Tick(2);
  EXPECT_EQ(s->oneShotCount(), 1);
  EXPECT_TRUE(s->isPlaying());
  Tick(2);
  EXPECT_FALSE(s->isPlaying());
  // The log lists starts in order and keeps them after the sounds have ended.
  EXPECT_EQ(s->playLog(), (std::vector<std::string>{"SE_Short", "SE_UI_Button_Confirm"}));
}

TEST_F(AudioTest, PauseHoldsTheClockAndStopResetsIt) {
  AudioSource* s = MakeSource();
  s->SetClip(&clip);
  s->Play();
  Tick();
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Eight ticks are 2 s, twice the clip, so a clock that still ran during the pause would show up
  // here.
  Tick(8);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, PlayStartsFromATimeSetWhileStopped) {
  AudioSource* s = MakeSource();
  s->SetClip(&clip);
  s->SetTime(0.5f);
  s->Play();
  // Half of the 1 s clip is left from 0.5, so two ticks end it.
  Tick(2);
  EXPECT_FALSE(s->isPlaying());
  // A time past the end is clamped to the clip's length, 5.0 becoming 1.0.
  s->SetTime(5.0f);  // within the clip
  EXPECT_FLOAT_EQ(s->time(), 1.0f);
  // Paused music started again at a set position (a music change with a start time).
  s->SetTime(0.0f);
  s->Play();
  Tick();
  s->Pause();
  s->SetTime(0.5f);
  // Play on a paused source goes on from the position just set, whereas Play on one that is
  // playing goes back to 0.
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  s->Play();  // playing: starts over
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, DeactivationStopsAndPlayOnAwakePlaysOnEnable) {
  AudioSource* s = MakeSource();
  s->SetClip(&clip);
  s->Play();
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->Play();  // refused while inactive
  EXPECT_FALSE(s->isPlaying());
  // Setting the flag starts nothing by itself; the activation that follows does.
  s->SetPlayOnAwake(true);
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, ClipsLoadByKeyWithTheirLength) {
  AudioClip::Register("Sound/BGM_Field_01.ogg", 95.5f);
  auto handle = engine::AssetCatalogue::LoadAssetAsync("Sound/BGM_Field_01.ogg");
  Tick();
  auto* loaded = handle.ResultAs<AudioClip>();
  ASSERT_NE(loaded, nullptr);
  // The asset's name is the last part of the key without its extension.
  EXPECT_EQ(loaded->name(), "BGM_Field_01");
  EXPECT_FLOAT_EQ(loaded->length(), 95.5f);
}

TEST_F(AudioTest, MixerGroupsAndExposedParameters) {
  AudioMixer mixer("MainMixer");
  for (const char* name : {"BGM", "SE", "BattleSE", "Voice"}) mixer.AddGroup(name);
  // Matching is by substring of the path, and each path begins with "Master": the root group and
  // the four added make five.
  ASSERT_EQ(mixer.FindMatchingGroups("Master").size(), 5u);
  auto se = mixer.FindMatchingGroups("SE");
  ASSERT_EQ(se.size(), 2u);  // "Master/SE" and "Master/BattleSE"
  EXPECT_EQ(se[0]->name(), "SE");
  EXPECT_EQ(se[0]->path(), "Master/SE");
  EXPECT_EQ(se[0]->audioMixer(), &mixer);

  float value = 1.0f;
  // A parameter has to be exposed before it can be read or set; until then both calls return
  // false.
  EXPECT_FALSE(mixer.GetFloat("bgmVolume", value));
  EXPECT_FALSE(mixer.SetFloat("bgmVolume", -10.0f));
  mixer.ExposeParameter("bgmVolume", 0.0f);
  // Half amplitude is 20 x log10(0.5), about -6.02 dB.
  EXPECT_TRUE(mixer.SetFloat("bgmVolume", engine::LinearToDecibel(0.5f)));
  ASSERT_TRUE(mixer.GetFloat("bgmVolume", value));
  EXPECT_NEAR(value, -6.0206f, 1e-3f);
  // Clearing brings back the value given when the parameter was exposed, here 0.
  EXPECT_TRUE(mixer.ClearFloat("bgmVolume"));
  mixer.GetFloat("bgmVolume", value);
  EXPECT_FLOAT_EQ(value, 0.0f);
  // Silence has no finite decibel value, so -80 stands for it, and the way back gives exactly 0
  // rather than 0.0001.
  EXPECT_FLOAT_EQ(engine::LinearToDecibel(0.0f), -80.0f);
  EXPECT_FLOAT_EQ(engine::DecibelToLinear(-80.0f), 0.0f);
}

TEST_F(AudioTest, GroupByNameMatchesTheLastPathSegmentExactly) {
  AudioMixer mixer("MainMixer");
  // "BattleSE" first: a substring match would hand it out for "SE".
  mixer.AddGroup("BattleSE");
  mixer.AddGroup("SE");
  mixer.AddGroup("Hit", "Master/SE");
  const struct {
    const char* name;
    const char* path;
  } cases[] = {{"SE", "Master/SE"}, {"BattleSE", "Master/BattleSE"}, {"Hit", "Master/SE/Hit"},
               {"Master", "Master"}, {"E", nullptr}, {"Master/SE", nullptr}, {"", nullptr}};
  // A null path in the table means no group may be found: part of a name, a full path and an empty
  // name all miss.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::AudioMixerGroup* g = mixer.FindGroupByName(c.name);
    if (!c.path) {
      EXPECT_EQ(g, nullptr);
    } else {
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->path(), c.path);
    }
  }
}

TEST_F(AudioTest, PlayLogKeepsTheLast256StartsOldestFirst) {
  AudioSource* s = MakeSource();
  std::vector<std::unique_ptr<AudioClip>> clips;
  for (int i = 0; i < 300; ++i) clips.push_back(std::make_unique<AudioClip>("SE_Log_Entry_Number_" + std::to_string(i), 0.01f));
  for (auto& c : clips) s->PlayOneShot(c.get());
  EXPECT_EQ(s->playCount(), 300u);
  const std::vector<std::string> log = s->playLog();
  ASSERT_EQ(log.size(), AudioSource::kPlayLogLength);
  // Of the starts 0 to 299 the last 256 stay, so the oldest kept is 300 - 256 = 44, while
  // playCount still counts all 300.
  EXPECT_EQ(log.front(), "SE_Log_Entry_Number_44");
  EXPECT_EQ(log.back(), "SE_Log_Entry_Number_299");
}

TEST_F(AudioTest, SourceRoutesToAMixerGroup) {
  AudioMixer mixer("MainMixer");
  auto* bgm = mixer.AddGroup("BGM");
  AudioSource* s = MakeSource();
  s->SetOutputAudioMixerGroup(bgm);
  // The blend is clamped at 1, so 2.0 reads back as 1.0.
  s->SetSpatialBlend(2.0f);
  EXPECT_EQ(s->outputAudioMixerGroup(), bgm);
  EXPECT_FLOAT_EQ(s->spatialBlend(), 1.0f);
}

}  // namespace
