// The named entry points: the sound names they build from codes, the
// option rule each follows, and the voice-language suffix.
#include <functional>
#include <utility>

#include "SoundTestSupport.h"

namespace {

using soundtest::SoundTest;
using VORN::eOptionSoundMute;
using VORN::eOptionSoundSlider;
using VORN::SoundManager;

// The clips registered in SetUp decide which names can be heard in these tests. A new case
// therefore needs its expected name added there, with the exact numbering the entry point builds.
class EntryPointTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // Each clip lasts one second, less than the 1.5 seconds the loops below wait between cases.
    // The _JP variants exist for the M shout and the death shout alone, which the suffix test
    // relies on.
    for (const char* name :
         {"SE_PC_Footstep_Common_03", "SE_PC_Hero_Attack_Sword_02", "SE_PC_Hero_Skill_Fire_01", "SE_Named",
          "SE_MATE_Cat_Attack_CommonBattle_01", "SE_MON_Wolf_Attack_CommonBattle_12",
          "SE_MON_Wolf_Skill_CommonBattle_01_-01", "SE_MON_Wolf_Attack_CommonBattle_Hit_02",
          "VOICE_PC_Hero_Attack_Shout_M_01", "VOICE_PC_Hero_Attack_Shout_M_01_JP", "VOICE_PC_Hero_Attack_Shout_S_01",
          "VOICE_PC_Hero_Death_Shout_01", "VOICE_PC_Hero_Death_Shout_01_JP", "VOICE_PC_Hero_Promotion_01",
          "VOICE_PC_Hero_Leader_01"})
      Clip(name, 1.0f);
    // Volume and pitch are fixed at 1.0 for the two shout groups, so the tests can compare shouts
    // with exact values.
    Settings(R"({"_soundControlGroupDatas":[
      {"_soundGroupType":"CHARACTER_VOICE_ATTACK","_soundNames":["VOICE_PC_Hero_Attack_Shout_M_01","VOICE_PC_Hero_Attack_Shout_S_01"],
       "_valueData":{"_isFixVolumeValue":true,"_fixVolumeValue":1.0,"_isFixPitchValue":true,"_fixPitchValue":1.0}},
      {"_soundGroupType":"CHARACTER_VOICE_DIE","_soundNames":["VOICE_PC_Hero_Death_Shout_01"],
       "_valueData":{"_isFixVolumeValue":true,"_fixVolumeValue":1.0,"_isFixPitchValue":true,"_fixPitchValue":1.0}}]})");
    random->valueFallback = 1.0f;  // no mute-rate drops
    Start();
  }
};

TEST_F(EntryPointTest, NamesBuiltFromCodes) {
  // A number in a name is either drawn or passed in. The footstep draws 3 and ends in _03, while
  // the monster attack is given 12 and ends in _12. Numbers are padded to two digits, so 1 becomes
  // 01 and -1 becomes -01. For the attack shout, the argument 3 selects the M name and 1 selects
  // the S name.
  const struct {
    const char* expected;
    // Empty where the whole name comes from the arguments.
    std::vector<int32_t> draws;
    std::function<void(engine::Transform*)> call;
    float pitch;
  } cases[] = {
      {"SE_PC_Footstep_Common_03", {3}, [](auto* t) { SoundManager::PlaySE_CharacterFootstep(t); }, 1.0f},
      {"SE_PC_Hero_Attack_Sword_02", {}, [](auto* t) { SoundManager::PlaySE_CharacterAttack(t, "Hero", "Sword", 2, 1.25f); }, 1.25f},
      {"SE_PC_Hero_Skill_Fire_01", {}, [](auto* t) { SoundManager::PlaySE_CharacterSkill(t, "Hero", "Fire", 0.5f); }, 0.5f},
      {"SE_Named", {}, [](auto* t) { SoundManager::PlaySE_CharacterSkill(t, std::string_view("SE_Named"), 1.0f); }, 1.0f},
      {"SE_MATE_Cat_Attack_CommonBattle_01", {}, [](auto* t) { SoundManager::PlaySE_MateAttack(t, "Cat", 1); }, 1.0f},
      {"SE_MON_Wolf_Attack_CommonBattle_12", {}, [](auto* t) { SoundManager::PlaySE_MonsterAttack(t, "Wolf", 12); }, 1.0f},
      {"SE_MON_Wolf_Skill_CommonBattle_01_-01", {}, [](auto* t) { SoundManager::PlaySE_MonsterSkill(t, "Wolf", 1, -1); }, 1.0f},
      {"SE_MON_Wolf_Attack_CommonBattle_Hit_02", {2},
       [](auto* t) { SoundManager::PlaySE_CommonDamageHit(t, "MON", "Wolf", "Attack", "CommonBattle"); }, 1.0f},
      {"VOICE_PC_Hero_Attack_Shout_M_01", {1}, [](auto* t) { SoundManager::PlayVoice_CharacterAttackShout(t, "Hero", 3); }, 1.0f},
      {"VOICE_PC_Hero_Attack_Shout_S_01", {1}, [](auto* t) { SoundManager::PlayVoice_CharacterAttackShout(t, "Hero", 1); }, 1.0f},
      {"VOICE_PC_Hero_Death_Shout_01", {1}, [](auto* t) { SoundManager::PlayVoice_CharacterDeathShout(t, "Hero"); }, 1.0f},
      {"VOICE_PC_Hero_Promotion_01", {}, [](auto*) { SoundManager::PlayVoice_CharacterPromotion("Hero"); }, 1.0f},
      {"VOICE_PC_Hero_Leader_01", {}, [](auto*) { SoundManager::PlayVoice_CharacterChangeLeader("Hero"); }, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // Lets the previous case's clip run out before the next call.
    Seconds(1.5f);
    random->ints.assign(c.draws.begin(), c.draws.end());
    // The count is compared with its value just before the call, so sounds of earlier cases do not
    // matter.
    const size_t before = PooledPlays();
    c.call(Target());
    Tick(2);
    // An assertion rather than an expectation: a missing or doubled play ends the whole test here,
    // and the later rows are not run.
    ASSERT_EQ(PooledPlays(), before + 1);
    engine::AudioSource* s = SourcePlaying(c.expected);
    // The pointer is dereferenced on the next line, so the test must stop when no source plays the
    // name.
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->pitch(), c.pitch);
  }
}

TEST_F(EntryPointTest, EachEntryPointFollowsItsOwnOptions) {
  using Sl = eOptionSoundSlider;
  // The arguments are fixed here, so the rows differ in nothing but the options.
  const auto footstep = [](engine::Transform* t) { SoundManager::PlaySE_CharacterFootstep(t); };
  const auto attack = [](engine::Transform* t) { SoundManager::PlaySE_MonsterAttack(t, "Wolf", 12); };
  const auto shout = [](engine::Transform* t) { SoundManager::PlayVoice_CharacterAttackShout(t, "Hero", 3); };
  const auto promotion = [](engine::Transform*) { SoundManager::PlayVoice_CharacterPromotion("Hero"); };
  const struct {
    const char* name;
    std::function<void(engine::Transform*)> call;
    int32_t flags;
    // Percent values; a row lists just the sliders it is about.
    std::map<Sl, int32_t> sliders;
    bool plays;
    float volume;
  } cases[] = {
      {"footstep at the effect volume", footstep, 0, {{Sl::SOUND_SLIDER_BGM, 50}, {Sl::SOUND_SLIDER_SE, 60}}, true, 0.3f},
      {"footstep, effect slider 0", footstep, 0, {{Sl::SOUND_SLIDER_SE, 0}}, false, 0.0f},
      {"footstep, effect mute bit", footstep, static_cast<int32_t>(eOptionSoundMute::SOUND_MUTE_SE), {}, false, 0.0f},
      {"footstep, music slider 0: the configured volume", footstep, 0, {{Sl::SOUND_SLIDER_BGM, 0}}, true, 1.0f},
      {"monster attack, battle mute bit", attack, static_cast<int32_t>(eOptionSoundMute::SOUND_MUTE_BATTLE_SE), {}, false, 0.0f},
      {"monster attack, effect mute bit does not matter", attack, static_cast<int32_t>(eOptionSoundMute::SOUND_MUTE_SE), {{Sl::SOUND_SLIDER_BATTLE_SE, 20}}, true, 0.2f},
      {"shouts follow the battle options, not the voice ones", shout, static_cast<int32_t>(eOptionSoundMute::SOUND_MUTE_VOICE), {}, true, 1.0f},
      {"promotion, voice mute bit", promotion, static_cast<int32_t>(eOptionSoundMute::SOUND_MUTE_VOICE), {}, false, 0.0f},
      {"promotion at the voice volume", promotion, 0, {{Sl::SOUND_SLIDER_VOICE, 40}}, true, 0.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Seconds(1.5f);
    // Flags and sliders are both replaced as a whole, so no option carries over from the row
    // before.
    state->flags = c.flags;
    state->sliders = c.sliders;
    // Refilled for each row, because a row that plays nothing may leave its draws unused.
    random->ints = {3, 1};
    const size_t before = PooledPlays();
    c.call(Target());
    Tick(2);
    // A muted call must start no source at all; one playing at volume 0 would fail here.
    EXPECT_EQ(PooledPlays() - before, c.plays ? 1u : 0u);
    if (!c.plays) continue;
    // The volume is read from whichever pooled sources are active, since the rows do not give the
    // sound name.
    for (engine::AudioSource* s : SoundManager::PooledSources())
      if (s->gameObject()->activeSelf()) { EXPECT_FLOAT_EQ(s->volume(), c.volume); }
  }
}

TEST_F(EntryPointTest, JapaneseVoicesTakeTheSuffixOnlyWhereItsAssetExists) {
  // Stands for the Japanese assets that exist. The death shout and the M shout are listed and take
  // _JP; the promotion voice and the S shout are not, and keep their plain names.
  state->japaneseVoices = {"VOICE_PC_Hero_Death_Shout_01_JP", "VOICE_PC_Hero_Attack_Shout_M_01_JP"};
  random->ints = {1, 1, 1, 1};
  SoundManager::PlayVoice_CharacterDeathShout(Target(), "Hero");
  SoundManager::PlayVoice_CharacterPromotion("Hero");
  // The same entry point is called with 3 and then with 1, so one call finds a Japanese asset and
  // the other does not. The suffix is thus decided by the full name, not by the entry point.
  SoundManager::PlayVoice_CharacterAttackShout(Target(), "Hero", 3);
  SoundManager::PlayVoice_CharacterAttackShout(Target(), "Hero", 1);
  Tick(2);
  std::vector<std::string> names = PooledPlayNames();
  // Sorted because the order in which the pool lists its sources is not being tested.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"VOICE_PC_Hero_Attack_Shout_M_01_JP", "VOICE_PC_Hero_Attack_Shout_S_01",
                                             "VOICE_PC_Hero_Death_Shout_01_JP", "VOICE_PC_Hero_Promotion_01"}));
  EXPECT_EQ(SoundManager::GetLocaleVoiceFormat(VORN::eSoundGroupType::NPC_VOICE, "VOICE_PC_Hero"), "");
}

// A crowd's hits: more kinds of attacker than a hit's name is kept for, each hit in turn, and a kind
// heard again after others pushed it out; each plays its own name, with its own drawn number.
class HitNameTest : public SoundTest {
 protected:
  // Must stay above the number of kinds whose names are kept. With fewer, nothing would be pushed
  // out and the test would pass without reaching that case.
  static constexpr int kKinds = 40;
  static std::string Code(int i) { return "M" + std::to_string(i); }
  void SetUp() override {
    SoundTest::SetUp();
    // Both numbers exist for every kind, so a wrong number would play a real clip and is caught by
    // its name.
    for (int i = 0; i < kKinds; ++i)
      for (const char* n : {"01", "02"}) Clip("SE_MON_" + Code(i) + "_Attack_CommonBattle_Hit_" + n, 1.0f);
    for (const char* name : {"SE_PC_KNIGHT_Attack_Common_Hit_01", "SE_PC_KNIGHT_Attack_Common_Hit_02",
                             "SE_PC_MAGE_Attack_Common_Hit_01", "SE_PC_MAGE_Attack_Fire_Hit_01"})
      Clip(name, 1.0f);
    Settings(R"({"_soundControlGroupDatas":[
      {"_soundGroupType":"CHARACTER_SE_ATTACK_HIT","_soundNames":["SE_PC_KNIGHT_Attack_Common_Hit_01",
        "SE_PC_KNIGHT_Attack_Common_Hit_02","SE_PC_MAGE_Attack_Common_Hit_01"],
       "_valueData":{"_isFixVolumeValue":true,"_fixVolumeValue":1.0,"_isFixPitchValue":true,"_fixPitchValue":1.0}},
      {"_soundGroupType":"CHARACTER_SE_SKILL_HIT","_soundNames":["SE_PC_MAGE_Attack_Fire_Hit_01"],
       "_valueData":{"_isFixVolumeValue":true,"_fixVolumeValue":1.0,"_isFixPitchValue":true,"_fixPitchValue":1.0}}]})");
    random->valueFallback = 1.0f;
    Start();
  }
  // Plays one hit with one scripted draw. It uses expectations rather than assertions, so a failed
  // hit does not cut short the sequence, whose order matters because names are kept from one hit
  // to the next.
  void ExpectPlays(const std::string& expected, int32_t draw, const std::function<void(engine::Transform*)>& hit) {
    SCOPED_TRACE(expected);
    Seconds(1.5f);
    random->ints.assign({draw});
    const size_t before = PooledPlays();
    hit(Target());
    Tick(2);
    EXPECT_EQ(PooledPlays(), before + 1);
    // The count alone would accept a kept name of another kind or with an old number; this check
    // does not.
    EXPECT_NE(SourcePlaying(expected), nullptr);
  }
};

TEST_F(HitNameTest, EveryKindOfHitPlaysItsOwnNameAlsoOnceOthersPushedItOut) {
  // Kinds heard again with the other number, then every kind once, then the first (pushed out) and the
  // last (kept) with both numbers.
  std::vector<std::pair<int, int32_t>> hits = {{0, 1}, {1, 2}, {0, 2}, {1, 1}};
  // Kinds alternate between the numbers: M0 draws 1, M1 draws 2, and M39 draws 2. With the four
  // hits before and the four after, the sequence has 48 hits.
  for (int i = 0; i < kKinds; ++i) hits.emplace_back(i, i % 2 + 1);
  for (auto hit : {std::pair<int, int32_t>{0, 2}, {kKinds - 1, 1}, {kKinds - 1, 2}, {0, 1}}) hits.push_back(hit);
  for (const auto& [kind, draw] : hits) {
    const std::string code = Code(kind);
    ExpectPlays("SE_MON_" + code + "_Attack_CommonBattle_Hit_0" + std::to_string(draw), draw, [&](auto* t) {
      SoundManager::PlaySE_CommonDamageHit(t, "MON", code, "Attack", "CommonBattle");
    });
  }
  // KNIGHT and MAGE take turns with the same attack code, and KNIGHT returns with another number,
  // so neither the hero nor the number may stick. The skill hit also has Attack in its name and
  // differs by Fire.
  const struct {
    const char* expected;
    int32_t draw;
    std::function<void(engine::Transform*)> hit;
  } heroes[] = {
      {"SE_PC_KNIGHT_Attack_Common_Hit_02", 2, [](auto* t) { SoundManager::PlaySE_CharacterAttackHit(t, "KNIGHT", "Common", 1, 1); }},
      {"SE_PC_MAGE_Attack_Common_Hit_01", 1, [](auto* t) { SoundManager::PlaySE_CharacterAttackHit(t, "MAGE", "Common", 1, 1); }},
      {"SE_PC_KNIGHT_Attack_Common_Hit_01", 1, [](auto* t) { SoundManager::PlaySE_CharacterAttackHit(t, "KNIGHT", "Common", 1, 1); }},
      {"SE_PC_MAGE_Attack_Fire_Hit_01", 1, [](auto* t) { SoundManager::PlaySE_CharacterSkillHit(t, "MAGE", "Fire"); }},
  };
  for (const auto& h : heroes) ExpectPlays(h.expected, h.draw, h.hit);
}

}  // namespace
