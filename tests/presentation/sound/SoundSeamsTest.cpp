// The sound manager as the boot installs it: made in its turn of the
// manager creation, answering the main object's and the client state's
// questions.
#include "SoundTestSupport.h"
#include "presentation/sound/SoundSeams.h"
#include "shell/GameMain.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cSoundTable.h"

namespace {

class SoundSeamsTest : public soundtest::SoundTest {
 protected:
  // The makers are registered by the test itself and the shared reset does not clear them, so they
  // are removed here before the base tear-down runs.
  void TearDown() override {
    VORN::GameMain::ClearManagerMakers();
    SoundTest::TearDown();
  }
};

TEST_F(SoundSeamsTest, TheMakerCreatesTheManagerAndTheSeamsDriveIt) {
  Clip("BGM_Field", 20.0f);
  Clip("SE_UI_CHARACTER_LVUP", 1.0f);
  Clip("SE_UI_REIN_READY", 1.0f);
  Clip("VOICE_PC_KNIGHT_LevelUp_01", 1.0f);
  // An empty object is a valid settings document, so the load succeeds and requests do not stay in
  // the queue for want of a controller.
  Settings("{}");
  shelltest::Rows(VORN::TableManager::soundTable(), R"([{"SOUND_INDEX":1001,"SOUND_ASSETKEY":"F"}])");
  shelltest::Rows(VORN::TableManager::assetTable(), R"([{"ASSETKEY":"F","ASSET_NAME":"BGM_Field"}])");
  VORN::RegisterSoundManager();
  // Start is not used, because the manager has to come out of the registered maker. The asset
  // manager is therefore set up by hand, and the fixture's `sound` stays null; the test works with
  // `made` instead.
  engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
  auto* assets = main->AddComponent<soundtest::SoundTestAssets>();
  assets->StartRoutine(assets->Initialize());
  const VORN::GameMain::ManagerMaker* maker = VORN::GameMain::FindManagerMaker("SoundManager");
  ASSERT_NE(maker, nullptr);
  maker->placeInInitScene();
  // The maker receives the main object and the parent for what it creates. It returns a routine,
  // so the manager can be looked up only after some frames.
  assets->StartRoutine(maker->make(main, main->transform()));
  Tick(4);
  VORN::SoundManager* made = VORN::SoundManager::inst();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform()->parent(), main->transform());
  ASSERT_NE(made->audioMixer(), nullptr);

  std::shared_ptr<VORN::IGameSound> game = VORN::MakeGameSound();
  // Loading is a routine as well, and the controller is checked after the frames that follow.
  assets->StartRoutine(game->LoadSoundController());
  Tick(4);
  EXPECT_NE(VORN::SoundManager::soundController(), nullptr);
  game->PlayBGM(1001, 0.75f, 1.0f);
  Tick(60);
  EXPECT_EQ(Arvelin::BaseSoundManager::audioSourceBGM()->clip()->name(), "BGM_Field");
  game->SetJukeboxMusicIndex(1001);
  EXPECT_EQ(VORN::SoundManager::JukeBoxManager().CurPlayingBGMIndex, 1001);
  // Choosing a jukebox index only stores it; it does not start the jukebox.
  EXPECT_FALSE(game->IsJukeboxPlaying());
  game->StopBGM();
  EXPECT_EQ(VORN::SoundManager::prevSoundIndex(), 0);

  VORN::IStateSound& stateSound = VORN::StateSound();
  stateSound.SetMute(VORN::eStateAudioSource::Voice, true);
  EXPECT_TRUE(Arvelin::BaseSoundManager::audioSourceVoice()->mute());
  EXPECT_FALSE(Arvelin::BaseSoundManager::audioSourceSE()->mute());
  stateSound.SetMixerFloat("seVolume", -12.0f);
  float se = 0.0f;
  made->audioMixer()->GetFloat("seVolume", se);
  EXPECT_FLOAT_EQ(se, -12.0f);
  stateSound.PlaySE("SE_UI_CHARACTER_LVUP", false);
  random->valueFallback = 1.0f;
  stateSound.PlayVoiceCharacterLevelUp(5, "KNIGHT");
  Seconds(0.6f);
  // The two paths use different sources: the interface effect plays on the shared one, the
  // level-up voice on a pooled one.
  EXPECT_EQ(Arvelin::BaseSoundManager::audioSourceSE()->playLog(), (std::vector<std::string>{"SE_UI_CHARACTER_LVUP"}));
  EXPECT_EQ(PooledPlayNames(), (std::vector<std::string>{"VOICE_PC_KNIGHT_LevelUp_01"}));

  // A loop plays on the shared effect source until it is stopped by name
  // or replaced by the next effect; another name stops nothing.
  engine::AudioSource* shared = Arvelin::BaseSoundManager::audioSourceSE();
  game->PlaySELoop("SE_UI_REIN_READY");
  Seconds(0.3f);
  ASSERT_NE(shared->clip(), nullptr);
  EXPECT_EQ(shared->clip()->name(), "SE_UI_REIN_READY");
  EXPECT_TRUE(shared->loop());
  // The clip lasts 1.0 s, so a source still playing after another 2.0 s must be looping.
  Seconds(2.0f);
  EXPECT_TRUE(shared->isPlaying()) << "past the clip's length";
  game->StopSE("SE_UI_CHARACTER_LVUP");
  EXPECT_TRUE(shared->isPlaying());
  game->StopSE("SE_UI_REIN_READY");
  EXPECT_FALSE(shared->isPlaying());
  game->PlaySELoop("SE_UI_REIN_READY");
  Seconds(0.3f);
  game->PlaySE("SE_UI_CHARACTER_LVUP");
  Seconds(0.3f);
  EXPECT_FALSE(shared->loop()) << "the next effect replaces the loop";
  // The one-shot plays without being set as the source's clip. The source therefore no longer
  // carries the loop's name, and the late StopSE below leaves the new effect alone.
  EXPECT_EQ(shared->clip(), nullptr);
  game->StopSE("SE_UI_REIN_READY");
  EXPECT_TRUE(shared->isPlaying()) << "the one-shot that replaced it plays on";
}

}  // namespace

namespace {

class PawnSoundSeamTest : public soundtest::SoundTest {};

TEST_F(PawnSoundSeamTest, ThePawnsSoundsPlayOnPooledSourcesAtTheirNodes) {
  for (const char* name : {"SE_PC_Footstep_Common_02", "SE_MON_WOLF_Attack_CommonBattle_03", "SE_Hit_Fx",
                           "SE_MON_WOLF_Skill_CommonBattle_02_03"})
    Clip(name, 1.0f);
  Settings("{}");
  Start();
  VORN::IPawnSound& pawns = VORN::PawnSound();
  // Scripts the draw behind the footstep, which ends in _02. The other names take their numbers
  // from the arguments: 3 gives _03, and 2 with 3 gives _02_03.
  random->ints = {2};
  pawns.PlaySE_CharacterFootstep(Target("Hero", {1.0f, 0.0f, 0.0f}));
  pawns.PlaySE_MonsterAttack(Target("Wolf", {2.0f, 0.0f, 0.0f}), "WOLF", 3);
  pawns.Play3DSound(Target("Fx", {3.0f, 0.0f, 0.0f}), "SE_Hit_Fx");
  pawns.PlaySE_Battle(Target("Fx2", {4.0f, 0.0f, 0.0f}), "SE_Hit_Fx");
  pawns.PlaySE_MonsterSkill(Target("Wolf2", {5.0f, 0.0f, 0.0f}), "WOLF", 2, 3);
  Tick(2);
  // Listed in the order of the requests above. Play3DSound is the one call that gives a spatial
  // blend of 1; the same clip asked for through PlaySE_Battle stays at 0.
  const struct {
    const char* name;
    float x;
    float blend;
  } expected[] = {{"SE_PC_Footstep_Common_02", 1.0f, 0.0f},
                  {"SE_MON_WOLF_Attack_CommonBattle_03", 2.0f, 0.0f},
                  {"SE_Hit_Fx", 3.0f, 1.0f},
                  {"SE_Hit_Fx", 4.0f, 0.0f},
                  {"SE_MON_WOLF_Skill_CommonBattle_02_03", 5.0f, 0.0f}};
  const auto sources = VORN::SoundManager::PooledSources();
  // Each request has a source of its own, even the two for SE_Hit_Fx. The check is fatal because
  // the loop uses the same index for both lists.
  ASSERT_EQ(sources.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(sources[i]->playLog().back(), expected[i].name);
    EXPECT_FLOAT_EQ(sources[i]->transform()->position().x, expected[i].x);
    EXPECT_FLOAT_EQ(sources[i]->spatialBlend(), expected[i].blend);
  }
}

}  // namespace
