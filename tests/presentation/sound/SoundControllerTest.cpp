// The settings document: its records, the look-up maps, authoring slips
// (duplicates keep the first entry and the queued sounds still play), a
// group the settings lack, and the older form.
#include "SoundTestSupport.h"
#include <fstream>
#include <iterator>

#include "presentation/sound/SoundController.h"
#include "runtime/Format.h"

namespace {

using VORN::eSoundContinueOutputType;
using VORN::eSoundGroupType;
using VORN::LegacySoundController;
using VORN::SoundController;

// EXPECT is used because the fatal ASSERT macros need a function that returns void. A failed parse
// therefore still returns null, and the caller has to check the pointer before using it.
std::shared_ptr<SoundController> ParseSettings(const std::string& json) {
  std::string error;
  auto c = SoundController::Parse(json, error);
  EXPECT_NE(c, nullptr) << error;
  return c;
}

TEST(SoundControllerLoad, LookUpsAndAuthoringSlips) {
  const struct {
    const char* name;
    const char* json;
    // Counts whole group or unit entries that Load drops, each of which also writes one log entry.
    // A name shared by two groups is not counted: in the first case both groups stay and B simply
    // keeps its first owner, so the number is 0.
    int32_t leftOut;
    // NONE is the expected answer for a name without a group. Z shows that a dropped group takes
    // its names with it: its ETC entry comes second, after 90101, which is the same type written
    // as a number, so Z belongs nowhere.
    std::vector<std::pair<std::string, eSoundGroupType>> groupOf;
    std::vector<std::pair<eSoundGroupType, float>> groupVolume;  // fixed volume of the group kept
    std::vector<std::pair<std::string, float>> unitVolume;
  } cases[] = {
      {"a name listed by two groups belongs to the first",
       R"({"_soundControlGroupDatas":[
           {"_soundGroupType":"ETC","_soundNames":["A","B"],"_valueData":{"_fixVolumeValue":0.1}},
           {"_soundGroupType":"NPC_VOICE","_soundNames":["B","C"],"_valueData":{"_fixVolumeValue":0.2}}]})",
       0,
       {{"A", eSoundGroupType::ETC}, {"B", eSoundGroupType::ETC}, {"C", eSoundGroupType::NPC_VOICE},
        {"D", eSoundGroupType::NONE}},
       {{eSoundGroupType::ETC, 0.1f}, {eSoundGroupType::NPC_VOICE, 0.2f}},
       {}},
      {"a second group of one type is left out, the first kept",
       R"({"_soundControlGroupDatas":[
           {"_soundGroupType":90101,"_soundNames":["A"],"_valueData":{"_fixVolumeValue":0.1}},
           {"_soundGroupType":"ETC","_soundNames":["Z"],"_valueData":{"_fixVolumeValue":0.9}},
           {"_soundGroupType":"NPC_VOICE","_soundNames":["N"],"_valueData":{"_fixVolumeValue":0.3}}]})",
       1,
       {{"A", eSoundGroupType::ETC}, {"Z", eSoundGroupType::NONE}, {"N", eSoundGroupType::NPC_VOICE}},
       {{eSoundGroupType::ETC, 0.1f}, {eSoundGroupType::NPC_VOICE, 0.3f}},
       {}},
      {"a second unit of one name is left out, the first kept",
       R"({"_soundControlUnitDatas":[
           {"_soundName":"U","_valueData":{"_fixVolumeValue":0.4}},
           {"_soundName":"U","_valueData":{"_fixVolumeValue":0.8}},
           {"_soundName":"V","_valueData":{"_fixVolumeValue":0.6}}]})",
       1,
       {{"U", eSoundGroupType::NONE}},
       {},
       {{"U", 0.4f}, {"V", 0.6f}}},
      {"an empty document", "{}", 0, {{"A", eSoundGroupType::NONE}}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = ParseSettings(c.json);
    ASSERT_NE(settings, nullptr);
    // Capturing starts after the parse, so the count below holds nothing but what the first Load
    // writes.
    engine::LogCapture log;
    EXPECT_EQ(settings->Load(), c.leftOut);
    EXPECT_EQ(log.entries().size(), static_cast<size_t>(c.leftOut));
    // The first pass checks the first load and ends by loading again, and the second pass checks
    // that result. Load must therefore rebuild its maps: adding to them, or taking the entries
    // already present for duplicates, would change the answers.
    for (int pass = 0; pass < 2; ++pass) {  // a second load gives the same maps
      for (const auto& [name, group] : c.groupOf) EXPECT_EQ(settings->SoundNameToGroupType(name), group) << name;
      // The look-ups below prove that the expected groups are there; the size proves that no
      // further one was kept.
      EXPECT_EQ(settings->SoundControlGroupDataDic().size(), c.groupVolume.size());
      for (const auto& [group, volume] : c.groupVolume) {
        ASSERT_NE(settings->FindGroup(group), nullptr);
        EXPECT_FLOAT_EQ(settings->FindGroup(group)->_valueData._fixVolumeValue, volume);
      }
      EXPECT_EQ(settings->SoundControlUnitDataDic().size(), c.unitVolume.size());
      for (const auto& [name, volume] : c.unitVolume) {
        ASSERT_NE(settings->FindUnit(name), nullptr);
        EXPECT_FLOAT_EQ(settings->FindUnit(name)->_valueData._fixVolumeValue, volume);
      }
      settings->Load();
    }
    // A group type the settings lack has no variants.
    EXPECT_EQ(settings->VariantCount(eSoundGroupType::CHARACTER_VOICE_DIE, "A"), 0);
  }
}

// The numbers in this record all differ, so a value read into a neighbouring field would show up.
// The enum fields mix both spellings, a member's name and its number.
TEST(SoundControllerLoad, EveryFieldOfAValueRecordIsRead) {
  auto settings = ParseSettings(R"({"_soundControlUnitDatas":[{"_soundName":"U","_valueData":{
      "_isFixVolumeValue":true,"_fixVolumeValue":0.5,"_volumeLowValue":0.1,"_volumeHighValue":0.2,
      "_isFixPitchValue":true,"_fixPitchValue":1.5,"_pitchLowValue":0.8,"_pitchHighValue":1.2,
      "_duckingData":{"_duckingTypes":["CHARACTER_VOICE",30203],"_duckingVolume":0.25},
      "_muteRate":0.125,"_replayDelay":0.75,"_continueOutputType":"OVERRIDE_SOUND"}}]})");
  ASSERT_NE(settings, nullptr);
  settings->Load();
  const auto* u = settings->FindUnit("U");
  ASSERT_NE(u, nullptr);
  const auto& v = u->_valueData;
  EXPECT_TRUE(v._isFixVolumeValue);
  EXPECT_FLOAT_EQ(v._fixVolumeValue, 0.5f);
  EXPECT_FLOAT_EQ(v._volumeLowValue, 0.1f);
  EXPECT_FLOAT_EQ(v._volumeHighValue, 0.2f);
  EXPECT_TRUE(v._isFixPitchValue);
  EXPECT_FLOAT_EQ(v._fixPitchValue, 1.5f);
  EXPECT_FLOAT_EQ(v._pitchLowValue, 0.8f);
  EXPECT_FLOAT_EQ(v._pitchHighValue, 1.2f);
  // The order of the document is kept, and 30203 is read as NPC_VOICE next to a type given by
  // name.
  EXPECT_EQ(v._duckingData._duckingTypes,
            (std::vector<eSoundGroupType>{eSoundGroupType::CHARACTER_VOICE, eSoundGroupType::NPC_VOICE}));
  EXPECT_FLOAT_EQ(v._duckingData._duckingVolume, 0.25f);
  EXPECT_FLOAT_EQ(v._muteRate, 0.125f);
  EXPECT_FLOAT_EQ(v._replayDelay, 0.75f);
  EXPECT_EQ(v._continueOutputType, eSoundContinueOutputType::OVERRIDE_SOUND);
}

TEST(SoundControllerLoad, DocumentsThatAreNotSettings) {
  const struct {
    const char* json;
    // A part of the expected message, so the wording around it may change. The cases also fix how
    // strict the types are: 1 is not taken for true, 7 is not taken for a text, and 1e300 is a
    // valid JSON number but too large for a float, whose limit is about 3.4e38.
    const char* reason;
  } cases[] = {
      {"", "not JSON"},
      {"[1,2]", "not one JSON object"},
      {R"({"_soundControlGroupDatas":{}})", "not an array"},
      {R"({"_soundControlGroupDatas":[{"_soundGroupType":"LOUD"}]})", "not a member"},
      {R"({"_soundControlGroupDatas":[{"_soundGroupType":12345}]})", "not a member"},
      {R"({"_soundControlUnitDatas":[{"_soundName":7}]})", "not a text"},
      {R"({"_soundControlUnitDatas":[{"_valueData":{"_muteRate":"high"}}]})", "not a number"},
      {R"({"_soundControlUnitDatas":[{"_valueData":{"_muteRate":1e300}}]})", "out of range"},
      {R"({"_soundControlUnitDatas":[{"_valueData":{"_isFixVolumeValue":1}}]})", "not true or false"},
      {R"({"_characterFootData":{"_randomPlayCount":4}})", "older form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    // A refused document gives both a null result and a reason. The older form is refused here
    // too, with a reason of its own, instead of being read as settings without entries.
    EXPECT_EQ(SoundController::Parse(c.json, error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(SoundControllerLoad, TheOlderFormReadsItsSevenBlocks) {
  std::string error;
  auto legacy = LegacySoundController::Parse(R"({
      "_characterFootData":{"_randomPlayCount":4,"_pitchLowValue":0.9,"_pitchHighValue":1.1},
      "_characterSEAttackData":{"_muteRate":0.5,"_continueOutputType":"BLOCK_NEW_SOUND"},
      "_characterSESkillData":{"_replayDelay":0.2},
      "_characterVoiceAttackData":{"_randomPlayCount":2},
      "_characterVoiceSkillData":{"_randomPlayCount":3},
      "_characterVoiceCommonData":{"_randomPlayCount":5},
      "_monsterAttackData":{"_continueOutputType":1}})",
                                             error);
  ASSERT_NE(legacy, nullptr) << error;
  // The four play counts, 4, 2, 3 and 5, all differ, so two blocks read in each other's place
  // would be noticed.
  EXPECT_EQ(legacy->CharacterFootData()._randomPlayCount, 4);
  EXPECT_FLOAT_EQ(legacy->CharacterFootData()._pitchHighValue, 1.1f);
  EXPECT_EQ(legacy->CharacterSEAttackData()._continueOutputType, eSoundContinueOutputType::BLOCK_NEW_SOUND);
  EXPECT_FLOAT_EQ(legacy->CharacterSESkillData()._replayDelay, 0.2f);
  EXPECT_EQ(legacy->CharacterVoiceAttackData()._randomPlayCount, 2);
  EXPECT_EQ(legacy->CharacterVoiceSkillData()._randomPlayCount, 3);
  EXPECT_EQ(legacy->CharacterVoiceCommonData()._randomPlayCount, 5);
  // The number 1 stands for OVERRIDE_SOUND here, while the attack block above gives its type by
  // name; both spellings work in this form as well.
  EXPECT_EQ(legacy->MonsterAttackData()._continueOutputType, eSoundContinueOutputType::OVERRIDE_SOUND);
}

// Adds nothing to the shared fixture; it gives the tests below a suite name of their own.
class SettingsSlipTest : public soundtest::SoundTest {};

TEST_F(SettingsSlipTest, ADuplicateStillLoadsAndTheWaitingSoundsPlay) {
  Clip("SE_A", 1.0f);
  Settings(R"({"_soundControlUnitDatas":[
      {"_soundName":"SE_A","_valueData":{"_isFixVolumeValue":true,"_fixVolumeValue":0.4}},
      {"_soundName":"SE_A","_valueData":{"_isFixVolumeValue":true,"_fixVolumeValue":0.8}}]})");
  // The settings are registered but not loaded at this point, and the test never asks for them
  // itself. The request below has to wait and set off the load, and it is played once the load is
  // done, all within the six frames.
  Start(false);
  random->valueFallback = 1.0f;
  VORN::SoundManager::TryPlaySound(Target(), "SE_A", 0.0f, false, 1.0f);
  Tick(6);
  engine::AudioSource* s = SourcePlaying("SE_A");
  ASSERT_NE(s, nullptr);
  // 0.4 is the first entry's fixed volume; 0.8 would mean that the duplicate had replaced it.
  EXPECT_FLOAT_EQ(s->volume(), 0.4f);
}

TEST_F(SettingsSlipTest, AMissingOrDamagedSettingsAssetKeepsTheRequestsWaiting) {
  Clip("SE_A", 1.0f);
  Settings("not json");
  Start(false);
  // Opened after Start, so the first captured entry comes from the request and the load it causes,
  // not from the start-up.
  engine::LogCapture log;
  VORN::SoundManager::TryPlaySound(Target(), "SE_A", 0.0f, false, 1.0f);
  Tick(6);
  // After a failed parse there is no controller, the request is still queued rather than dropped
  // or played, and the loading flag is down again. A flag left up would look like a load that
  // never ends.
  EXPECT_EQ(VORN::SoundManager::soundController(), nullptr);
  EXPECT_EQ(VORN::SoundManager::WaitingRequestCount(), 1u);
  EXPECT_FALSE(VORN::SoundManager::IsSoundControllerLoading());
  // Has to be fatal, because front() on an empty container is undefined behaviour.
  ASSERT_FALSE(log.entries().empty());
  EXPECT_NE(log.entries().front().message.find("not JSON"), std::string::npos);
}

}  // namespace

namespace {

TEST(SoundControllerContent, TheShippedSettingsLoadWholeAndCoverEveryGroup) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/tests/fixtures/client/content/SoundController.json",
                   std::ios::binary);
  ASSERT_TRUE(in);
  // The empty braces make an end-of-stream iterator, so the whole file is read into the text.
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::string error;
  auto settings = SoundController::Parse(text, error);
  ASSERT_NE(settings, nullptr) << error;
  // Zero entries left out means that the content has no second group of a type and no second unit
  // of a name.
  EXPECT_EQ(settings->Load(), 0);
  // The types are written out one by one, so a type added to the enum is not covered until it is
  // added here too.
  for (eSoundGroupType t :
       {eSoundGroupType::CHARACTER_SE_ATTACK, eSoundGroupType::CHARACTER_SE_ATTACK_HIT,
        eSoundGroupType::CHARACTER_SE_SKILL, eSoundGroupType::CHARACTER_SE_SKILL_HIT,
        eSoundGroupType::CHARACTER_SE_FOOTSTEP, eSoundGroupType::CHARACTER_VOICE_ATTACK,
        eSoundGroupType::CHARACTER_VOICE_SKILL, eSoundGroupType::CHARACTER_VOICE, eSoundGroupType::CHARACTER_VOICE_DIE,
        eSoundGroupType::MONSTER_SE_ATTACK, eSoundGroupType::MONSTER_VOICE_CUTSCENE, eSoundGroupType::NPC_VOICE,
        eSoundGroupType::ETC})
    EXPECT_NE(settings->FindGroup(t), nullptr) << static_cast<int>(t);
  // The names the entry points build.
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(settings->SoundNameToGroupType(runtime::Format("SE_PC_Footstep_Common_{0:00}", {i})),
              eSoundGroupType::CHARACTER_SE_FOOTSTEP);
  // VariantCount takes the name without its numbered ending, whereas SoundNameToGroupType below is
  // given the full name with _01.
  EXPECT_EQ(settings->VariantCount(eSoundGroupType::CHARACTER_VOICE_DIE, "VOICE_PC_KNIGHT_Death_Shout"), 2);
  EXPECT_EQ(settings->VariantCount(eSoundGroupType::CHARACTER_SE_ATTACK_HIT, "SE_PC_MAGE_Attack_Common_Hit"), 3);
  EXPECT_EQ(settings->SoundNameToGroupType("VOICE_PC_RANGER_LevelUp_01"), eSoundGroupType::CHARACTER_VOICE);
}

}  // namespace
