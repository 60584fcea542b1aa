// Percent-to-decibel conversion, music fades and plays on the sound manager base.
#include <cmath>

#include "FrameworkTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/BaseAssetManager.h"
#include "framework/BaseSoundManager.h"

namespace frameworktest {
namespace {

using Arvelin::BaseSoundManager;
using engine::AudioClip;
using engine::GameObject;

// Adds nothing to the base; it gives the engine a concrete asset manager type to attach.
class TestAssets : public Arvelin::BaseAssetManager {
  VORN_ENGINE_TYPE(TestAssets, Arvelin::BaseAssetManager)
};

// The game's side of the set-up: a mixer with its groups and "bgmVolume".
class TestSoundManager : public BaseSoundManager {
  VORN_ENGINE_TYPE(TestSoundManager, BaseSoundManager)

 public:
  // The base set-up is awaited before the mixer is attached. The volume parameter is exposed
  // before SetAudioMixer, so the manager never receives a mixer without it.
  engine::Routine Initialize() override {
    co_await BaseSoundManager::Initialize();
    mixer = std::make_unique<engine::AudioMixer>("MIXER");
    mixer->ExposeParameter(BGM_VOLUME_PARAM, 0.0f);
    // Only a raw pointer is handed over. The mixer member keeps ownership and must stay alive
    // while the base uses it.
    SetAudioMixer(mixer.get());
  }
  std::unique_ptr<engine::AudioMixer> mixer;
};

// The rows follow 20 * log10(percent / 100): 50 gives 20 * log10(0.5) = -6.0206. Zero would be
// minus infinity, so it is held at -80, the value the fades treat as silence.
TEST(SoundDecibels, PercentToDecibelTable) {
  struct Case {
    float percent;
    float db;
  };
  const Case cases[] = {{100, 0.0f}, {50, -6.0206f}, {10, -20.0f}, {1, -40.0f}, {0, -80.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    EXPECT_NEAR(BaseSoundManager::PercentToDecibel(c.percent), c.db, 1e-4f);
  }
}

// Puts both managers on one object, with the asset manager started first because the sound
// manager's plays load clips by name. Clip lengths are in seconds; at 0.25 s per frame "SE_Hit"
// lasts four frames.
class SoundTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    AudioClip::Register("BGM_Field", 10.0f);
    AudioClip::Register("BGM_Town", 10.0f);
    AudioClip::Register("SE_Hit", 1.0f);
    GameObject* main = GameObject::Create("GAME_MAIN");
    assets = main->AddComponent<TestAssets>();
    assets->StartRoutine(assets->Initialize());
    sound = main->AddComponent<TestSoundManager>();
    sound->StartRoutine(sound->Initialize());
  }
  float Volume() {
    float v = 0.0f;
    sound->mixer->GetFloat(BaseSoundManager::BGM_VOLUME_PARAM, v);
    return v;
  }
  TestAssets* assets = nullptr;
  TestSoundManager* sound = nullptr;
};

TEST_F(SoundTest, InitializeMakesListenerAndFourFlatSources) {
  ASSERT_NE(BaseSoundManager::audioListener(), nullptr);
  EXPECT_EQ(BaseSoundManager::audioListener()->gameObject()->name(), "SoundManager_AudioListener");
  EXPECT_EQ(BaseSoundManager::audioListener()->transform()->parent(), sound->transform());
  engine::AudioSource* sources[] = {BaseSoundManager::audioSourceBGM(), BaseSoundManager::audioSourceSE(),
                                    BaseSoundManager::audioSourceSEBattle(), BaseSoundManager::audioSourceVoice()};
  for (engine::AudioSource* s : sources) {
    ASSERT_NE(s, nullptr);
    // A spatial blend of zero makes a source fully 2D, so its loudness does not depend on the
    // distance to the listener.
    EXPECT_EQ(s->spatialBlend(), 0.0f);
    EXPECT_FALSE(s->playOnAwake());
  }
  EXPECT_TRUE(BaseSoundManager::audioSourceBGM()->loop());
  EXPECT_FALSE(BaseSoundManager::audioSourceSE()->loop());
  EXPECT_EQ(BaseSoundManager::AttachAudioSource(nullptr, false), nullptr);
}

TEST_F(SoundTest, StopBGMFadesLinearlyInDecibelsAndStopsTheMusicAtMinus80) {
  BaseSoundManager::PlayBGM("BGM_Field", 0.5f, 100);
  // Six frames leave time for the clip to arrive and the fade-in to finish, so the fade-out below
  // starts from exactly 0 dB.
  Tick(6);
  ASSERT_TRUE(BaseSoundManager::audioSourceBGM()->isPlaying());
  ASSERT_FLOAT_EQ(Volume(), 0.0f);
  BaseSoundManager::StopBGM();  // 0.75 s, 0.25 s per frame; the first step runs at once
  EXPECT_FALSE(BaseSoundManager::isAutoPlayingParam);
  // The way from 0 to -80 dB takes three steps of 80 / 3: about -26.67, then -53.33, then -80.
  EXPECT_NEAR(Volume(), -80.0f / 3.0f, 1e-4f);
  EXPECT_TRUE(BaseSoundManager::audioSourceBGM()->isPlaying());
  Tick();
  EXPECT_NEAR(Volume(), -160.0f / 3.0f, 1e-4f);
  EXPECT_TRUE(BaseSoundManager::audioSourceBGM()->isPlaying());
  Tick();
  EXPECT_FLOAT_EQ(Volume(), -80.0f);
  EXPECT_FALSE(BaseSoundManager::audioSourceBGM()->isPlaying());  // stopped in the frame that reached -80
}

TEST_F(SoundTest, MusicChangeFadesOutStopsStartsSilentWaitsAFrameAndFadesIn) {
  BaseSoundManager::PlayBGM("BGM_Field", 0.5f, 100);
  Tick(6);
  ASSERT_EQ(BaseSoundManager::audioSourceBGM()->clip()->name(), "BGM_Field");
  EXPECT_TRUE(BaseSoundManager::isAutoPlayingParam);

  // Fading for 0.5 s takes two frames in each direction, and 50 percent sets the target at -6.0206
  // dB.
  BaseSoundManager::PlayBGM("BGM_Town", 0.5f, 50);
  std::vector<std::string> clip;
  std::vector<float> volume;
  for (int i = 0; i < 7; ++i) {
    Tick();
    engine::AudioSource* bgm = BaseSoundManager::audioSourceBGM();
    // A dash marks a frame in which no music plays, which makes the gap between the two clips
    // visible in the list.
    clip.push_back(bgm->isPlaying() && bgm->clip() ? bgm->clip()->name() : "-");
    volume.push_back(Volume());
  }
  // Frame 1: the clip arrives and the fade-out takes its first step; frame
  // 2 reaches -80 and stops the old music; frame 3 ends the fade and starts
  // the new clip silent; after a frame's wait it fades in.
  EXPECT_EQ(clip, (Strings{"BGM_Field", "-", "BGM_Town", "BGM_Town", "BGM_Town", "BGM_Town", "BGM_Town"}));
  EXPECT_NEAR(volume[0], -40.0f, 1e-4f);
  EXPECT_FLOAT_EQ(volume[1], -80.0f);
  EXPECT_FLOAT_EQ(volume[2], -80.0f);
  // Halfway through the fade-in the level is the mean in decibels of -80 and -6.0206, about
  // -43.01.
  EXPECT_NEAR(volume[3], (-80.0f + -6.0206f) / 2.0f, 1e-3f);
  EXPECT_NEAR(volume[4], -6.0206f, 1e-4f);
  EXPECT_NEAR(volume[6], -6.0206f, 1e-4f);
}

TEST_F(SoundTest, OverlappedAndNonOverlappedPlays) {
  BaseSoundManager::PlaySE("SE_Hit");
  Tick();
  BaseSoundManager::PlaySE("SE_Hit");
  Tick();
  engine::AudioSource* se = BaseSoundManager::audioSourceSE();
  EXPECT_EQ(se->oneShotCount(), 2);  // both sound at once

  int lengthCalls = 0;
  // The fifth argument forbids overlapping. With the source busy the request is dropped, not
  // queued, so the callback never runs.
  BaseSoundManager::PlaySound(se, "SE_Hit", 1.0f, 1.0f, false, [&](float) { ++lengthCalls; });
  Tick();
  EXPECT_EQ(lengthCalls, 0);  // dropped: the source was still playing
  EXPECT_EQ(se->oneShotCount(), 2);

  // Six frames are 1.5 s, longer than the one-second clip.
  Tick(6);  // both effects have ended
  ASSERT_FALSE(se->isPlaying());
  float length = 0.0f;
  // The callback runs during a later tick and receives the clip's length in seconds. It captures a
  // local by reference, so that local must outlive the tick.
  BaseSoundManager::PlaySound(se, "SE_Hit", 0.5f, 1.0f, false, [&](float s) { length = s; });
  Tick();
  EXPECT_FLOAT_EQ(length, 1.0f);
  EXPECT_EQ(se->oneShotCount(), 1);
  EXPECT_FLOAT_EQ(se->volume(), 0.5f);
}

TEST_F(SoundTest, UnlistedClipPlaysNothingAndCallsNoLengthCallback) {
  int calls = 0;
  engine::AudioSource* se = BaseSoundManager::audioSourceSE();
  // Overlapping is allowed here, so a busy source cannot be the reason for the silence; only the
  // unregistered clip can.
  BaseSoundManager::PlaySound(se, "SE_Missing", 1.0f, 1.0f, true, [&](float) { ++calls; });
  Tick(2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(se->isPlaying());
}

// A looped play replaces the source's clip instead of layering a one-shot, so without overlap
// permission the playing clip has to win.
TEST_F(SoundTest, LoopedPlayKeepsThePlayingClipUnlessOverlapped) {
  engine::AudioSource* se = BaseSoundManager::audioSourceSE();
  BaseSoundManager::PlaySE("SE_Hit", true);
  Tick();
  ASSERT_TRUE(se->isPlaying());
  EXPECT_TRUE(se->loop());
  BaseSoundManager::PlaySoundLoop(se, "BGM_Town", 1.0f, 1.0f, false);
  Tick();
  EXPECT_EQ(se->clip()->name(), "SE_Hit");
  BaseSoundManager::PlaySoundLoop(se, "BGM_Town", 1.0f, 1.0f, true);
  Tick();
  EXPECT_EQ(se->clip()->name(), "BGM_Town");
}

// The camera stands at (5, 0, 0), which puts the listener at (5, 1, 0) in the world. Keeping the
// world position on restore would change the local one, so the unchanged (0, 1, 0) shows that the
// local placement is kept.
TEST_F(SoundTest, ListenerIsRestoredUnderTheAssetManagerKeepingItsLocalPlacement) {
  engine::AudioListener* listener = BaseSoundManager::audioListener();
  GameObject* camera = GameObject::Create("camera");
  camera->transform()->SetPosition({5, 0, 0});
  listener->transform()->SetParent(camera->transform(), false);
  listener->transform()->SetLocalPosition({0, 1, 0});
  BaseSoundManager::RestoreAudioListener();
  // Both managers sit on GAME_MAIN, so this is also the transform the listener was first created
  // under.
  EXPECT_EQ(listener->transform()->parent(), assets->transform());
  EXPECT_EQ(listener->transform()->localPosition(), engine::Vector3(0, 1, 0));
}

}  // namespace
}  // namespace frameworktest
