/*
 * Checks how settings are named, stored and read back through ConfigManager's static calls. A full
 * key joins the fixed prefix, a service part, a category and a key name, and the service part
 * follows FakeDataManager::AppServiceType at the moment of the call. Because of that shared
 * static, a test sets the service kind before it reads or writes per-service values. Many checks
 * go to engine::PlayerPrefs with the full key, so they pin the stored format and not just the
 * round trip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"
#include "shell/ConfigManager.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/fakes/FakeDataManager.h"

namespace {

using VORN::ConfigManager;
using VORN::eAppServiceType;
using Cat = VORN::eConfigCategoryType;
using Key = VORN::eConfigKeyType;
using shelltest::FakeDataManager;

// Installs the fake data manager after the base set-up. The service kind then starts out unknown,
// which the test of common keys before a known service relies on.
class ConfigManagerTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    FakeDataManager::Install();
  }
};

// The service number decides between two forms: -1 gives "common", and other values give the name
// of the current kind. DEV with 0 therefore gives "VORN.dev.option.OPTION_SOUND", while DEV with
// -1 gives "VORN.common.play." plus the key. An empty key is accepted and leaves the trailing dot.
TEST_F(ConfigManagerTest, KeysNameGameServiceCategoryAndKey) {
  struct Case {
    eAppServiceType current;
    int32_t service;
    Cat category;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {eAppServiceType::DEV, 0, Cat::OPTION, "OPTION_SOUND", "VORN.dev.option.OPTION_SOUND"},
      {eAppServiceType::DEV, -1, Cat::PLAY, "PLAY_LAST_PLAYED_WORLD_SERVER_ID",
       "VORN.common.play.PLAY_LAST_PLAYED_WORLD_SERVER_ID"},
      {eAppServiceType::QA2, 300, Cat::USER, "12_USER_SELECT_MODE", "VORN.qa2.user.12_USER_SELECT_MODE"},
      {eAppServiceType::LIVE, 800, Cat::PVP, "PVP_SKILL_ORDER_TYPE_1_2", "VORN.live.pvp.PVP_SKILL_ORDER_TYPE_1_2"},
      {eAppServiceType::STAGING, 700, Cat::REVISION, "PioneerNoticeSkipDay", "VORN.staging.revision.PioneerNoticeSkipDay"},
      {eAppServiceType::UNKNOWN, -1, Cat::TEMP, "", "VORN.common.temp."},
      // The name always comes from the current kind; only -1 is special.
      {eAppServiceType::CBT, 0, Cat::DEBUG, "patch_server_type", "VORN.cbt.debug.patch_server_type"},
      {eAppServiceType::REVIEW, 600, Cat::MAX, "x", "VORN.review.max.x"},
  };
  for (const auto& c : cases) {
    FakeDataManager::AppServiceType = c.current;
    EXPECT_EQ(ConfigManager::GetKey_Internal(c.key, c.service, c.category), c.expected) << c.expected;
  }
}

// Enum keys are stored under their declared spelling. Renaming an enumerator would change the
// stored key, and values saved under the old name would no longer be found.
TEST_F(ConfigManagerTest, NamedKeysUseTheirDeclaredNames) {
  FakeDataManager::AppServiceType = eAppServiceType::DEV;
  ConfigManager::SetInt(Cat::OPTION, Key::OPTION_SOUND, 7);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("VORN.dev.option.OPTION_SOUND", -1), 7);
  ConfigManager::SetInt_Common(Cat::PLAY, Key::PLAY_LAST_PLAYED_WORLD_SERVER_ID, 3);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("VORN.common.play.PLAY_LAST_PLAYED_WORLD_SERVER_ID", -1), 3);
  ConfigManager::SetFloat(Cat::PLAY, Key::ARENA_PLAY_SPEED, 2.5f);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("VORN.dev.play.ARENA_PLAY_SPEED", 0), 2.5f);
}

// With the kind unknown, the per-service setter writes to the common key, so 11 lands there. Once
// the kind is DEV the same call looks under "dev", finds nothing and returns the default 17473.
// Nothing is copied over or looked up in the common key as a fallback.
TEST_F(ConfigManagerTest, PerServiceKeysAreCommonUntilTheServiceIsKnown) {
  ConfigManager::SetInt(Cat::OPTION, Key::OPTION_GRAPHIC_1, 11);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("VORN.common.option.OPTION_GRAPHIC_1"));
  EXPECT_EQ(ConfigManager::GetInt_Common(Cat::OPTION, Key::OPTION_GRAPHIC_1, 0), 11);

  FakeDataManager::AppServiceType = eAppServiceType::DEV;
  EXPECT_EQ(ConfigManager::GetInt(Cat::OPTION, Key::OPTION_GRAPHIC_1, 17473), 17473);
  ConfigManager::SetInt(Cat::OPTION, Key::OPTION_GRAPHIC_1, 22);
  EXPECT_EQ(ConfigManager::GetInt(Cat::OPTION, Key::OPTION_GRAPHIC_1, 0), 22);
  // The write of 22 went to the dev key, so the earlier common value is unchanged.
  EXPECT_EQ(ConfigManager::GetInt_Common(Cat::OPTION, Key::OPTION_GRAPHIC_1, 0), 11);
}

TEST_F(ConfigManagerTest, TwoServicesKeepSeparateValuesAndShareCommonOnes) {
  FakeDataManager::AppServiceType = eAppServiceType::DEV;
  ConfigManager::SetInt(Cat::OPTION, Key::CHAT_PRINTTYPE, 1);
  ConfigManager::SetInt_Common(Cat::OPTION, Key::RADAR_SETTING, 5);
  FakeDataManager::AppServiceType = eAppServiceType::LIVE;
  // The DEV value still exists, but the key now contains "live", so it is out of reach until the
  // kind is switched back below.
  EXPECT_FALSE(ConfigManager::HasKey(Cat::OPTION, Key::CHAT_PRINTTYPE));
  EXPECT_EQ(ConfigManager::GetInt(Cat::OPTION, Key::CHAT_PRINTTYPE, 127), 127);
  ConfigManager::SetInt(Cat::OPTION, Key::CHAT_PRINTTYPE, 2);
  EXPECT_EQ(ConfigManager::GetInt_Common(Cat::OPTION, Key::RADAR_SETTING, 2), 5);
  FakeDataManager::AppServiceType = eAppServiceType::DEV;
  EXPECT_EQ(ConfigManager::GetInt(Cat::OPTION, Key::CHAT_PRINTTYPE, 127), 1);
}

TEST_F(ConfigManagerTest, TypedReadsAndWritesWithDefaults) {
  FakeDataManager::AppServiceType = eAppServiceType::DEV;
  EXPECT_EQ(ConfigManager::GetInt(Cat::USER, "none", 42), 42);
  EXPECT_EQ(ConfigManager::GetFloat(Cat::USER, Key::CAMERA_SAVE_DIR_DISTANCE_PROGRESS, 0.7f), 0.7f);
  EXPECT_EQ(ConfigManager::GetString(Cat::USER, "none", "dflt"), "dflt");
  EXPECT_EQ(ConfigManager::GetLong(Cat::USER, "none", 4020110001LL), 4020110001LL);

  ConfigManager::SetInt(Cat::USER, "i", std::numeric_limits<int32_t>::min());
  // -0.125 is a power of two and has an exact float form, so an exact comparison is valid.
  ConfigManager::SetFloat(Cat::USER, "f", -0.125f);
  ConfigManager::SetString(Cat::USER, "s", "1,2,3");
  ConfigManager::SetLong(Cat::USER, "l", -5);
  EXPECT_EQ(ConfigManager::GetInt(Cat::USER, "i", 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ConfigManager::GetFloat(Cat::USER, "f", 0), -0.125f);
  EXPECT_EQ(ConfigManager::GetString(Cat::USER, "s", ""), "1,2,3");
  EXPECT_EQ(ConfigManager::GetLong(Cat::USER, "l", 0), -5);
  // Longs are kept as decimal text, not as a number type. This is why the full 64-bit range
  // survives, and why reading one back involves parsing.
  EXPECT_EQ(engine::PlayerPrefs::GetString("VORN.dev.user.l", ""), "-5");

  ConfigManager::SetLong_Common(Cat::TEMP, "big", std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ConfigManager::GetLong_Common(Cat::TEMP, "big", 0), std::numeric_limits<int64_t>::max());
  ConfigManager::SetLong_Common(Cat::TEMP, Key::USER_PROFILE_INDEX, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(ConfigManager::GetLong_Common(Cat::TEMP, Key::USER_PROFILE_INDEX, 3), std::numeric_limits<int64_t>::min());
  // The named common form widens a 32-bit default.
  EXPECT_EQ(ConfigManager::GetLong_Common(Cat::TEMP, Key::USER_LV, -7), -7);

  EXPECT_TRUE(ConfigManager::HasKey(Cat::USER, "s"));
  // After deletion a read behaves as if the key had never been written and returns the caller's
  // default.
  ConfigManager::DeleteKey(Cat::USER, "s");
  EXPECT_FALSE(ConfigManager::HasKey(Cat::USER, "s"));
  EXPECT_EQ(ConfigManager::GetString(Cat::USER, "s", "gone"), "gone");
}

// The whole stored text must be one signed decimal that fits in 64 bits; otherwise the default is
// returned. There is no partial parse, so "12x" does not give 12, and no trimming, so " 5" does
// not give 5.
TEST_F(ConfigManagerTest, CorruptStoredValuesReadAsTheDefault) {
  // Two entries test the range: twenty nines exceed the maximum, and -9223372036854775809 is one
  // below the minimum. Both give the default instead of being clamped.
  const char* texts[] = {"", "abc", "12x", " 5", "5 ", "-", "+", "1e3", "0x10", "99999999999999999999",
                         "-9223372036854775809", "--1", "\xff"};
  for (const char* text : texts) {
    engine::PlayerPrefs::SetString("VORN.common.user.corrupt", text);
    EXPECT_EQ(ConfigManager::GetLong_Common(Cat::USER, "corrupt", 77), 77) << '"' << text << '"';
  }
  // A single leading plus is accepted, although "+" alone is not.
  engine::PlayerPrefs::SetString("VORN.common.user.corrupt", "+12");
  EXPECT_EQ(ConfigManager::GetLong_Common(Cat::USER, "corrupt", 77), 12);
  // A value of another type reads as the default.
  engine::PlayerPrefs::SetString("VORN.common.option.OPTION_SOUND", "loud");
  EXPECT_EQ(ConfigManager::GetInt_Common(Cat::OPTION, Key::OPTION_SOUND, 80), 80);
  EXPECT_EQ(ConfigManager::GetFloat_Common(Cat::OPTION, Key::OPTION_SOUND, 1.5f), 1.5f);
  // A value stored as an int is not converted: the long and string getters both look for text, so
  // they return 9 and "d" and not 5.
  engine::PlayerPrefs::SetInt("VORN.common.user.n", 5);
  EXPECT_EQ(ConfigManager::GetLong_Common(Cat::USER, "n", 9), 9);
  EXPECT_EQ(ConfigManager::GetString_Common(Cat::USER, "n", "d"), "d");
}

// Starting the manager overwrites both common values whatever they held: language 5 becomes 2 and
// font 3 becomes 0. A choice saved under these keys does not outlast a start.
TEST_F(ConfigManagerTest, InitializeForcesLanguageAndFontOnEveryStart) {
  ConfigManager::SetInt_Common(Cat::TEMP, Key::TEMP_LOCAL_LAST_SELECT_LANGUAGE, 5);
  ConfigManager::SetInt_Common(Cat::TEMP, Key::TEMP_LOCAL_LAST_SELECT_FONT, 3);
  shelltest::StartManager<ConfigManager>("ConfigManager");
  EXPECT_EQ(ConfigManager::GetInt_Common(Cat::TEMP, Key::TEMP_LOCAL_LAST_SELECT_LANGUAGE, -1), 2);
  EXPECT_EQ(ConfigManager::GetInt_Common(Cat::TEMP, Key::TEMP_LOCAL_LAST_SELECT_FONT, -1), 0);
}

// Saves values of four types, drops the in-memory store and reads them back from the file. The
// folder object must outlive both openings of the file.
TEST_F(ConfigManagerTest, ValuesSurviveARestartOfTheClient) {
  shelltest::TempFolder folder;
  const auto file = folder.path() / "PlayerPrefs.sqlite3";
  {
    engine::PlayerPrefs::Open(file);
    FakeDataManager::AppServiceType = eAppServiceType::DEV;
    ConfigManager::SetInt(Cat::OPTION, Key::OPTION_SLD_SOUND_BGM, 35);
    ConfigManager::SetFloat(Cat::OPTION, Key::CHAT_TRANSPARENCY, 62.5f);
    ConfigManager::SetString_Common(Cat::PLATFORM, "LOGIN_ID", "user@example");
    ConfigManager::SetLong(Cat::USER, "QUICK_SLOT_ITEM_1_99_0_1_ITEM_INDEX", 4020110001LL);
    // The client's quit path flushes the store; the manager itself never saves.
    engine::PlayerPrefs::OnQuit();
    engine::PlayerPrefs::ResetForTests();
  }
  // A new process: the in-memory store is gone, the file is opened again.
  FakeDataManager::Install();
  // Missing before the file is opened, which proves that the values read below come from the file
  // and not from memory.
  EXPECT_FALSE(ConfigManager::HasKey_Common(Cat::PLATFORM, "LOGIN_ID"));
  engine::PlayerPrefs::Open(file);
  // The kind must be DEV again before the per-service reads, because their keys contain it.
  // LOGIN_ID is common and does not depend on it.
  FakeDataManager::AppServiceType = eAppServiceType::DEV;
  EXPECT_EQ(ConfigManager::GetInt(Cat::OPTION, Key::OPTION_SLD_SOUND_BGM, 80), 35);
  EXPECT_EQ(ConfigManager::GetFloat(Cat::OPTION, Key::CHAT_TRANSPARENCY, 100.0f), 62.5f);
  EXPECT_EQ(ConfigManager::GetString_Common(Cat::PLATFORM, "LOGIN_ID", ""), "user@example");
  EXPECT_EQ(ConfigManager::GetLong(Cat::USER, "QUICK_SLOT_ITEM_1_99_0_1_ITEM_INDEX", 0), 4020110001LL);

  // The same file read directly by a store of its own.
  engine::PlayerPrefs::ResetForTests();
  engine::PreferenceStore store(file);
  // A bare store knows nothing of services or categories, so it takes the full key, and the long
  // shows up as its decimal text.
  EXPECT_EQ(store.GetInt("VORN.dev.option.OPTION_SLD_SOUND_BGM", 0), 35);
  EXPECT_EQ(store.GetString("VORN.dev.user.QUICK_SLOT_ITEM_1_99_0_1_ITEM_INDEX", ""), "4020110001");
}

}  // namespace
