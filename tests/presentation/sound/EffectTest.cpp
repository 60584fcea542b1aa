// Named effects and voices on pooled sources: the settings load, replay
// delay, mute rate, overlap rules, ducking, the loop list, variants, the
// level-up collector, 3D sounds, failed loads and the pool's cap.
#include <algorithm>
#include <deque>

#include "SoundTestSupport.h"

namespace {

using soundtest::SoundTest;
using VORN::eSoundGroupType;
using VORN::SoundManager;

// Group entries give one set of values to all their names, unit entries to a single sound.
// SE_Plain, SE_Long and the level-up voices appear in neither, so they play with defaults. The
// overlap rule is written once as a name and once as the number 1, and both forms must be read.
// The group with an empty name list is there for the case of nothing to draw from.
const char* const kEffectSettings = R"({
  "_soundControlGroupDatas": [
    {"_soundGroupType": "CHARACTER_SE_ATTACK_HIT",
     "_soundNames": ["SE_PC_Hero_Attack_Sword_Hit_01", "SE_PC_Hero_Attack_Sword_Hit_02", "SE_PC_Hero_Attack_Sword_Hit_03"],
     "_valueData": {"_isFixVolumeValue": true, "_fixVolumeValue": 0.8, "_isFixPitchValue": true, "_fixPitchValue": 1.0}},
    {"_soundGroupType": "CHARACTER_VOICE_SKILL",
     "_soundNames": ["VOICE_PC_Hero_Skill_1_01", "VOICE_PC_Hero_Skill_12_01"],
     "_valueData": {"_isFixVolumeValue": true, "_fixVolumeValue": 1.0, "_isFixPitchValue": true, "_fixPitchValue": 1.0}},
    {"_soundGroupType": "CHARACTER_SE_SKILL", "_soundNames": ["SE_Delay"],
     "_valueData": {"_isFixVolumeValue": true, "_fixVolumeValue": 1.0, "_isFixPitchValue": true, "_fixPitchValue": 1.0,
                    "_replayDelay": 0.5}},
    {"_soundGroupType": "CHARACTER_VOICE", "_soundNames": ["VOICE_Talk"],
     "_valueData": {"_isFixVolumeValue": true, "_fixVolumeValue": 0.9, "_isFixPitchValue": false,
                    "_pitchLowValue": 0.9, "_pitchHighValue": 1.1}},
    {"_soundGroupType": "ETC", "_soundNames": ["SE_Ducker"],
     "_valueData": {"_isFixVolumeValue": true, "_fixVolumeValue": 1.0, "_isFixPitchValue": true, "_fixPitchValue": 1.0,
                    "_duckingData": {"_duckingTypes": ["CHARACTER_VOICE"], "_duckingVolume": 0.2}}},
    {"_soundGroupType": "MONSTER_SE_ATTACK", "_soundNames": ["SE_Loop"],
     "_valueData": {"_isFixVolumeValue": true, "_fixVolumeValue": 1.0, "_isFixPitchValue": true, "_fixPitchValue": 1.0}},
    {"_soundGroupType": "CHARACTER_SE_SKILL_HIT", "_soundNames": [],
     "_valueData": {"_isFixVolumeValue": true, "_fixVolumeValue": 1.0}}
  ],
  "_soundControlUnitDatas": [
    {"_soundName": "SE_MuteZero", "_valueData": {"_isFixVolumeValue": true, "_fixVolumeValue": 1.0, "_muteRate": 0.0}},
    {"_soundName": "SE_MuteOne", "_valueData": {"_isFixVolumeValue": true, "_fixVolumeValue": 1.0, "_muteRate": 1.0}},
    {"_soundName": "SE_Block", "_valueData": {"_isFixVolumeValue": true, "_fixVolumeValue": 1.0,
                                              "_continueOutputType": "BLOCK_NEW_SOUND"}},
    {"_soundName": "SE_Override", "_valueData": {"_isFixVolumeValue": true, "_fixVolumeValue": 1.0,
                                                 "_continueOutputType": 1}},
    {"_soundName": "SE_Fail", "_valueData": {"_isFixVolumeValue": true, "_fixVolumeValue": 1.0}}
  ]
})";

class EffectTest : public SoundTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, as the clips and settings are added to what it prepares.
    SoundTest::SetUp();
    // The lengths are in seconds, and the waits in the tests are chosen around them. A wait of a
    // little over one second outlasts any of these clips.
    for (const char* name : {"SE_PC_Hero_Attack_Sword_Hit_01", "SE_PC_Hero_Attack_Sword_Hit_02",
                             "SE_PC_Hero_Attack_Sword_Hit_03", "VOICE_PC_Hero_Skill_1_01", "VOICE_PC_Hero_Skill_12_01",
                             "SE_Delay", "VOICE_Talk", "SE_MuteZero", "SE_MuteOne", "SE_Block", "SE_Override",
                             "SE_Loop", "SE_Fail", "SE_Plain"})
      Clip(name, 1.0f);
    Clip("SE_Ducker", 0.5f);
    Clip("SE_Long", 10.0f);
    Clip("VOICE_PC_B_LevelUp_01", 1.0f);
    Clip("VOICE_PC_A_LevelUp_01", 1.0f);
    // Lists the settings without loading them; loading is left to Start or to the first request.
    Settings(kEffectSettings);
  }
};

TEST_F(EffectTest, RequestsBeforeTheSettingsWaitForOneLoadAndAllPlay) {
  // False leaves the settings unloaded, so that the first request has to ask for them.
  Start(false);
  ASSERT_EQ(SoundManager::soundController(), nullptr);
  std::vector<engine::Transform*> targets;
  for (int i = 0; i < 5; ++i) {
    targets.push_back(Target("Pawn", {static_cast<float>(i), 0.0f, 0.0f}));
    SoundManager::TryPlaySound(targets.back(), "SE_Plain", 0.0f, false, 1.0f);
  }
  // The first request starts the load and the other four join the queue behind it. Sources are not
  // taken while waiting, as volume, group and overlap rules are not known before the settings
  // arrive.
  EXPECT_EQ(SoundManager::SoundControllerLoadCount(), 1);
  EXPECT_EQ(SoundManager::WaitingRequestCount(), 5u);
  EXPECT_EQ(SoundManager::PooledSourceCount(), 0u);
  Tick(4);
  ASSERT_NE(SoundManager::soundController(), nullptr);
  EXPECT_EQ(SoundManager::SoundControllerLoadCount(), 1);
  EXPECT_EQ(SoundManager::WaitingRequestCount(), 0u);
  EXPECT_EQ(PooledPlays(), 5u);
  // Each plays on its own target's position.
  std::vector<float> xs;
  for (engine::AudioSource* s : SoundManager::PooledSources()) xs.push_back(s->transform()->position().x);
  // Sorted because the order of the pool says nothing about which request got which source; the
  // test only needs each target's position once.
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f, 4.0f}));
}

// The delay runs from the last play and not from the last request. At 0.3 the sound is refused,
// and at 0.6 it plays, since 0.6 have passed since the first. If the refused request had restarted
// the wait, only 0.3 would have passed and the count would be 1. For muting, a draw equal to or
// below the rate is silent: 0 with rate 0 is mute, and so is 1 with rate 1.
TEST_F(EffectTest, ReplayDelayAndMuteRate) {
  Start();
  const struct {
    const char* name;
    const char* sound;
    std::vector<float> draws;      // the mute test's value per request
    std::vector<float> waitsAfter;  // seconds after each request
    size_t plays;
  } cases[] = {
      {"delay 0.5: at 0, 0.3 and 0.6", "SE_Delay", {0.5f, 0.5f, 0.5f}, {0.3f, 0.3f, 0.0f}, 2},
      {"rate 0 mutes a draw of exactly 0", "SE_MuteZero", {0.0f}, {0.0f}, 0},
      {"rate 0 plays a draw of 1", "SE_MuteZero", {1.0f}, {0.0f}, 1},
      {"rate 1 at 0", "SE_MuteOne", {0.0f}, {0.0f}, 0},
      {"rate 1 at 1", "SE_MuteOne", {1.0f}, {0.0f}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tick(120);  // whatever played before has ended
    // PooledPlays is a running total over the whole test, so each case compares against its own
    // starting point.
    const size_t before = PooledPlays();
    engine::Transform* pawn = Target();
    for (size_t i = 0; i < c.draws.size(); ++i) {
      // Replaced before each request, so a value that a refused request left unread cannot be used
      // by the next one.
      random->values = {c.draws[i]};
      SoundManager::TryPlaySound(pawn, c.sound, 0.0f, false, 1.0f);
      Tick(2);
      // The two frames just ticked are part of the wait, so they are taken off to keep the
      // requests at the stated times.
      if (c.waitsAfter[i] > 0.0f) Seconds(c.waitsAfter[i] - 2 * kDt);
    }
    EXPECT_EQ(PooledPlays() - before, c.plays);
  }
}

// Both rules depend on the sound being registered under its name while it plays. Block needs the
// entry to go when the sound ends, or the name would stay silent for good; the third request,
// after a second, checks that.
TEST_F(EffectTest, BlockDropsTheNewRequestAndOverrideCutsTheOldOne) {
  Start();
  engine::Transform* pawn = Target();
  SoundManager::TryPlaySound(pawn, "SE_Block", 0.0f, false, 1.0f);
  Tick(2);
  SoundManager::TryPlaySound(pawn, "SE_Block", 0.0f, false, 1.0f);
  Tick(2);
  EXPECT_EQ(PooledPlays(), 1u);
  EXPECT_EQ(SoundManager::RegisteredSourceCount("SE_Block"), 1u);
  Seconds(1.0f);  // the first has ended
  EXPECT_EQ(SoundManager::RegisteredSourceCount("SE_Block"), 0u);
  SoundManager::TryPlaySound(pawn, "SE_Block", 0.0f, false, 1.0f);
  Tick(2);
  EXPECT_EQ(PooledPlays(), 2u);

  // Long enough for the last SE_Block to end, so the count of playing sources below is about
  // SE_Override alone.
  Seconds(2.0f);
  SoundManager::TryPlaySound(pawn, "SE_Override", 0.0f, false, 1.0f);
  Tick(2);
  engine::AudioSource* first = SourcePlaying("SE_Override");
  ASSERT_NE(first, nullptr);
  const size_t plays = PooledPlays();
  SoundManager::TryPlaySound(pawn, "SE_Override", 0.0f, false, 1.0f);
  Tick(2);
  EXPECT_EQ(SoundManager::RegisteredSourceCount("SE_Override"), 1u);
  EXPECT_EQ(SoundManager::PlayingSourceCount(), 1u);
  EXPECT_EQ(PooledPlays(), plays + 1);
  // The first was cut off and its source, back in the pool at once, took
  // the new one: one sound, not two.
  engine::AudioSource* second = SourcePlaying("SE_Override");
  ASSERT_NE(second, nullptr);
  // One shots overlap on a source unless it is stopped, so a count of 1 shows that the earlier
  // shot was cut before the source was used again. The total still rises by one, because both
  // requests did start.
  EXPECT_EQ(second->oneShotCount(), 1);
  Seconds(1.1f);
  EXPECT_EQ(SoundManager::PlayingSourceCount(), 0u);
}

// The ducked volume replaces the sound's own and does not scale it: the voice goes from 0.9 to
// 0.2, not to 0.9 * 0.2 = 0.18, and returns to 0.9 afterwards.
TEST_F(EffectTest, DuckingLowersTheGroupWhileItPlaysAndEndsWithItOrItsTarget) {
  Start();
  engine::Transform* speaker = Target("Speaker");
  SoundManager::TryPlaySound(speaker, "VOICE_Talk", 0.0f, false, 1.0f);
  Tick(2);
  SoundManager::TryPlaySound(Target("Speaker2"), "VOICE_Talk", 0.0f, false, 1.0f);
  Tick(2);
  engine::AudioSource* talk = SourcePlaying("VOICE_Talk");
  ASSERT_NE(talk, nullptr);
  EXPECT_FLOAT_EQ(talk->volume(), 0.9f);
  EXPECT_EQ(talk->outputAudioMixerGroup()->name(), "Voice");

  SoundManager::TryPlaySound(Target("Drum"), "SE_Ducker", 0.0f, false, 1.0f);
  Tick(2);
  // Two speakers are talking, and ducking applies to the whole group, so each active source whose
  // latest sound is the voice is checked. Idle sources are skipped, since their volume no longer
  // matters.
  for (engine::AudioSource* s : SoundManager::PooledSources())
    if (s->gameObject()->activeSelf() && s->playLog().back() == "VOICE_Talk") { EXPECT_FLOAT_EQ(s->volume(), 0.2f); }
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(talk->volume(), 0.2f);
  // 0.25 and 0.3 make more than the ducker's 0.5, while the voices, one second long, are still
  // playing and can show the restored volume.
  Seconds(0.3f);  // the ducker's half second is over
  for (engine::AudioSource* s : SoundManager::PooledSources())
    if (s->gameObject()->activeSelf() && s->playLog().back() == "VOICE_Talk") { EXPECT_FLOAT_EQ(s->volume(), 0.9f); }

  // A destroyed target returns its source and releases the ducking.
  Seconds(1.0f);
  SoundManager::TryPlaySound(speaker, "VOICE_Talk", 0.0f, false, 1.0f);
  engine::Transform* drum = Target("Drum");
  SoundManager::TryPlaySound(drum, "SE_Ducker", 0.0f, false, 1.0f);
  Tick(2);
  talk = SourcePlaying("VOICE_Talk");
  ASSERT_NE(talk, nullptr);
  EXPECT_FLOAT_EQ(talk->volume(), 0.2f);
  // Fetched before the target is destroyed, because a source that is back in the pool can no
  // longer be found by the sound it plays.
  engine::AudioSource* ducker = SourcePlaying("SE_Ducker");
  ASSERT_NE(ducker, nullptr);
  engine::Object::DestroyImmediate(drum->gameObject());
  // A single frame passes, far less than the ducker's half second, so the volume can only have
  // come back because the target is gone.
  Tick();
  EXPECT_FLOAT_EQ(talk->volume(), 0.9f);
  EXPECT_FALSE(ducker->gameObject()->activeSelf());
  EXPECT_NE(ducker->gameObject(), nullptr);  // the pool keeps it
  EXPECT_EQ(SoundManager::RegisteredSourceCount("SE_Ducker"), 0u);
}

TEST_F(EffectTest, SourcesFollowTheirTargetWithoutBeingItsChildren) {
  Start();
  engine::Transform* pawn = Target("Pawn", {1.0f, 2.0f, 3.0f});
  SoundManager::TryPlaySound(pawn, "SE_Long", 0.0f, false, 1.0f);
  Tick(2);
  engine::AudioSource* s = SourcePlaying("SE_Long");
  ASSERT_NE(s, nullptr);
  // The source hangs under the sound manager's object and copies the target's position every
  // frame. As a child of the target it would be destroyed along with it, and the pool would lose
  // it.
  EXPECT_EQ(s->transform()->parent(), sound->transform());
  pawn->SetPosition({5.0f, 0.0f, -1.0f});
  Tick();
  EXPECT_FLOAT_EQ(s->transform()->position().x, 5.0f);
  EXPECT_FLOAT_EQ(s->transform()->position().z, -1.0f);
}

TEST_F(EffectTest, TheLoopListRepeatsUntilEachOccurrenceIsRemoved) {
  Start();
  engine::Transform* pawn = Target();
  SoundManager::PlaySE_CharacterSkill_Loop(pawn, "SE_Loop");
  Tick(2);
  SoundManager::loopPlayList();
  SoundManager::PlaySE_CharacterSkill_Loop(pawn, "SE_Loop");  // the name twice: two removals
  Tick(2);
  EXPECT_EQ(SoundManager::loopPlayList().size(), 2u);
  Seconds(3.0f);
  const size_t looping = PooledPlays();
  // Two voices with a clip of one second start about three times each within three seconds, 2 * 3
  // = 6.
  EXPECT_GE(looping, 6u);  // two voices, each again after every second
  SoundManager::RemoveLoopPlay("SE_Loop");
  Seconds(2.0f);
  // One of the two entries is left, and the name being in the list at all keeps both voices going:
  // two voices over two more seconds add at least four plays. The list is asked by name and is not
  // tied to a particular voice.
  EXPECT_GE(PooledPlays(), looping + 4);
  SoundManager::RemoveLoopPlay("SE_Loop");
  EXPECT_TRUE(SoundManager::loopPlayList().empty());
  Seconds(1.1f);  // the plays under way end
  const size_t stopped = PooledPlays();
  Seconds(3.0f);
  EXPECT_EQ(PooledPlays(), stopped);
  EXPECT_EQ(SoundManager::PlayingSourceCount(), 0u);

  SoundManager::PlaySE_CharacterSkill_Loop(pawn, "SE_Loop");
  SoundManager::ClearLoopPlayList();  // a map move
  Seconds(3.0f);
  // Clearing the list does not withdraw the request already made, so the sound is heard once and
  // then not repeated.
  EXPECT_EQ(PooledPlays(), stopped + 1);
}

// The number of variants is the number of names in the group that contain the given text. The draw
// runs from 1 to that number and is added as a two-digit ending, so 2 gives "_02".
TEST_F(EffectTest, VariantsIncludingTheSubstringOverCount) {
  Start();
  EXPECT_EQ(SoundManager::GetVoiceSoundCount(eSoundGroupType::CHARACTER_SE_ATTACK_HIT, "SE_PC_Hero_Attack_Sword_Hit"), 3);
  EXPECT_EQ(SoundManager::GetVoiceSoundCount(eSoundGroupType::CHARACTER_VOICE_SKILL, "VOICE_PC_Hero_Skill_1"), 2);
  EXPECT_EQ(SoundManager::GetVoiceSoundCount(eSoundGroupType::NPC_VOICE, "VOICE_PC_Hero"), 0);  // no such group
  const struct {
    int32_t draw;
    const char* expected;
  } hits[] = {{1, "SE_PC_Hero_Attack_Sword_Hit_01"}, {2, "SE_PC_Hero_Attack_Sword_Hit_02"},
              {3, "SE_PC_Hero_Attack_Sword_Hit_03"}};
  for (const auto& c : hits) {
    random->ints = {c.draw};
    EXPECT_EQ(SoundManager::GetVoiceFormat(eSoundGroupType::CHARACTER_SE_ATTACK_HIT, "SE_PC_Hero_Attack_Sword_Hit"),
              c.expected);
  }
  engine::Transform* pawn = Target();
  random->ints = {2};
  // The name is put together from the character and the weapon, and the drawn ending is then
  // added. The group also decides the mixer output, here BattleSE.
  SoundManager::PlaySE_CharacterAttackHit(pawn, "Hero", "Sword", 0, 0);
  Tick(2);
  EXPECT_EQ(PooledPlayNames(), (std::vector<std::string>{"SE_PC_Hero_Attack_Sword_Hit_02"}));
  EXPECT_EQ(SourcePlaying("SE_PC_Hero_Attack_Sword_Hit_02")->outputAudioMixerGroup()->name(), "BattleSE");

  // "…_Skill_1" also counts "…_Skill_12_01": an ending _02 that does not
  // exist can be drawn, and then nothing plays.
  const size_t before = PooledPlays();
  random->ints = {2};
  SoundManager::PlayVoice_CharacterSkill(pawn, "Hero", "1");
  Tick(2);
  EXPECT_EQ(PooledPlays(), before);
  // The ending _01 does exist, so the same call now plays; the silence before came from the drawn
  // ending and not from the call.
  random->ints = {1};
  SoundManager::PlayVoice_CharacterSkill(pawn, "Hero", "1");
  Tick(2);
  EXPECT_EQ(PooledPlays(), before + 1);
  // No names listed: nothing to draw, nothing plays.
  SoundManager::PlaySE_CharacterSkillHit(pawn, "Hero", "9");
  Tick(2);
  EXPECT_EQ(PooledPlays(), before + 1);
}

// Requests made close together are gathered, and one voice is chosen when the half second is over.
// The leader, pawn 12, asks second, so choosing simply the first request would give the wrong
// voice.
TEST_F(EffectTest, LevelUpsWithinHalfASecondGiveOneVoiceTheLeaders) {
  Start();
  state->leaderPawn = 12;
  SoundManager::PlayVoice_CharacterLevelUp(11, "A");
  Tick(6);
  SoundManager::PlayVoice_CharacterLevelUp(12, "B");
  SoundManager::PlayVoice_CharacterLevelUp(13, "A");
  EXPECT_EQ(SoundManager::PendingLevelUpCount(), 3u);
  // Still within the half second, so all three wait; the 0.2 that follow carry it past the end.
  Seconds(0.4f);
  EXPECT_EQ(PooledPlays(), 0u);
  Seconds(0.2f);
  EXPECT_EQ(PooledPlayNames(), (std::vector<std::string>{"VOICE_PC_B_LevelUp_01"}));
  EXPECT_EQ(SoundManager::PendingLevelUpCount(), 0u);
  engine::AudioSource* voice = SourcePlaying("VOICE_PC_B_LevelUp_01");
  ASSERT_NE(voice, nullptr);
  EXPECT_FLOAT_EQ(voice->volume(), 1.0f);  // the music slider times the voice slider

  // No leader among them: the first one's voice.
  Seconds(2.0f);
  SoundManager::PlayVoice_CharacterLevelUp(21, "A");
  SoundManager::PlayVoice_CharacterLevelUp(22, "B");
  Seconds(0.6f);
  EXPECT_EQ(PooledPlayNames().back(), "VOICE_PC_A_LevelUp_01");
  EXPECT_EQ(PooledPlays(), 2u);
}

// A blend of 0 is flat and 1 is fully positional. The last case uses the same ordinary call as the
// first and differs only in the guild battle state, so the state alone must turn the sound into a
// 3D one.
TEST_F(EffectTest, GuildBattlesPlayEveryPooledSound3D) {
  Start();
  const struct {
    bool gvg;
    bool play3D;
    float blend;
  } cases[] = {{false, false, 0.0f}, {false, true, 1.0f}, {true, false, 1.0f}};
  for (const auto& c : cases) {
    state->gvg = c.gvg;
    if (c.play3D) {
      SoundManager::Play3DSound(Target(), "SE_Plain");
    } else {
      SoundManager::PlaySE_Battle(Target(), "SE_Plain");
    }
    Tick(2);
    engine::AudioSource* s = SourcePlaying("SE_Plain");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->spatialBlend(), c.blend) << c.gvg << c.play3D;
    // The clip has to end before the next case, or SourcePlaying could return the source of the
    // previous one.
    Seconds(1.5f);
  }
}

TEST_F(EffectTest, AFailedClipLoadGivesItsSourceBack) {
  Start();
  engine::AssetCatalogue::InjectFailure("SE_Fail");
  SoundManager::TryPlaySound(Target(), "SE_Fail", 0.0f, false, 1.0f);
  // The source is taken when the request is made, before the clip has loaded, so a failed load has
  // something to give back.
  EXPECT_EQ(SoundManager::PlayingSourceCount(), 1u);
  Tick(4);
  EXPECT_EQ(SoundManager::PlayingSourceCount(), 0u);
  // Idle and pooled counts must match again. A source kept after a failure would count against the
  // cap of the pool from then on.
  EXPECT_EQ(SoundManager::IdleSourceCount(), SoundManager::PooledSourceCount());
  EXPECT_EQ(PooledPlays(), 0u);
  // Uncatalogued names take no source at all.
  SoundManager::TryPlaySound(Target(), "SE_Nowhere", 0.0f, false, 1.0f);
  EXPECT_EQ(SoundManager::PlayingSourceCount(), 0u);
}

TEST_F(EffectTest, ThePoolStopsAt64AndTheNextRequestIsDroppedWithOneLine) {
  Start();
  engine::LogCapture log;
  // One request more than the cap, all for a ten second clip, so none ends in time to free a
  // source for the last. The name has no overlap rule in the settings, so repeating it does not
  // block or cut the others.
  for (size_t i = 0; i < SoundManager::kMaxPooledSources + 1; ++i)
    SoundManager::TryPlaySound(Target(), "SE_Long", 0.0f, false, 1.0f);
  Tick(2);
  EXPECT_EQ(SoundManager::PooledSourceCount(), 64u);
  EXPECT_EQ(SoundManager::PlayingSourceCount(), 64u);
  EXPECT_EQ(SoundManager::DroppedRequestCount(), 1u);
  size_t lines = 0;
  for (const auto& e : log.entries())
    if (e.message.find("pooled sources") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1u);
  Seconds(10.5f);
  EXPECT_EQ(SoundManager::IdleSourceCount(), 64u);
  SoundManager::TryPlaySound(Target(), "SE_Long", 0.0f, false, 1.0f);
  EXPECT_EQ(SoundManager::PooledSourceCount(), 64u);  // reused, none made
}

TEST_F(EffectTest, VolumeAndPitchFromTheRequestOrTheSettings) {
  Start();
  const struct {
    const char* sound;
    float optionVolume;
    float speed;
    std::deque<float> draws;  // the mute test's, then the pitch's
    float volume;
    float pitch;
  } cases[] = {
      {"VOICE_Talk", 0.0f, 1.0f, {1.0f, 0.75f}, 0.9f, 1.05f},  // fixed volume, pitch drawn in 0.9..1.1
      {"VOICE_Talk", 0.3f, 1.5f, {1.0f}, 0.3f, 1.5f},          // the request's own
      {"SE_Plain", 0.0f, 1.2f, {}, 1.0f, 1.2f},                // a default sound: volume 1, the request's speed
      {"SE_Plain", 0.4f, 1.0f, {}, 0.4f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sound);
    Seconds(1.5f);
    // The values are used in order, so the one for the mute test must come first. It is 1, which
    // is above the rate and lets the sound through.
    random->values = c.draws;
    SoundManager::TryPlaySound(Target(), c.sound, c.optionVolume, false, c.speed);
    Tick(2);
    engine::AudioSource* s = SourcePlaying(c.sound);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->volume(), c.volume);
    EXPECT_FLOAT_EQ(s->pitch(), c.pitch);
  }
}

}  // namespace
