/*
 * Drives the static preference API through its life cycle: opening a file, changing values,
 * saving, flushing from a loop, quitting and resetting. One store is shared by the whole process,
 * so the fixture resets it around each test and points the data path at a temporary folder before
 * anything is opened. Persistence is shown by closing without saving and reopening, so that a
 * value found afterwards must have come from the file.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "engine/storage/ApplicationData.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace engine {
namespace {

using test::TempFolder;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::ResetForTests();
    ApplicationData::SetPersistentDataPath(dir_.path());
  }
  // Runs before dir_ is destroyed, so the store is closed while its folder still exists.
  void TearDown() override {
    PlayerPrefs::ResetForTests();
    ApplicationData::ResetForTests();
  }
  TempFolder dir_;
};

TEST_F(PlayerPrefsTest, StaticApiPersistsInTheDataFolder) {
  PlayerPrefs::OpenDefault();
  EXPECT_EQ(PlayerPrefs::DefaultFile(), dir_.path() / PlayerPrefs::kFileName);
  PlayerPrefs::SetInt("VORN.common.play.PLAY_LAST_PLAYED_WORLD_SERVER_ID", 3);
  PlayerPrefs::SetFloat("VORN.dev.play.ARENA_PLAY_SPEED", 1.5f);
  PlayerPrefs::SetString("VORN.common.platform.LOGIN_ID", "player@example");
  // The key holds a float, so reading it as a string gives the default, not converted text.
  EXPECT_EQ(PlayerPrefs::GetString("VORN.dev.play.ARENA_PLAY_SPEED", "none"), "none");
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / PlayerPrefs::kFileName));

  PlayerPrefs::ResetForTests();  // closes without saving
  PlayerPrefs::OpenDefault();
  EXPECT_EQ(PlayerPrefs::GetInt("VORN.common.play.PLAY_LAST_PLAYED_WORLD_SERVER_ID"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("VORN.dev.play.ARENA_PLAY_SPEED", 1), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("VORN.common.platform.LOGIN_ID"), "player@example");
  EXPECT_TRUE(PlayerPrefs::HasKey("VORN.common.platform.LOGIN_ID"));
  PlayerPrefs::DeleteKey("VORN.common.platform.LOGIN_ID");
  EXPECT_FALSE(PlayerPrefs::HasKey("VORN.common.platform.LOGIN_ID"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("VORN.common.play.PLAY_LAST_PLAYED_WORLD_SERVER_ID"));
  // The wipe is still pending here. The reset below closes without saving, so the key can be
  // missing after the reopen only because OnQuit committed.
  PlayerPrefs::OnQuit();
  PlayerPrefs::ResetForTests();
  PlayerPrefs::OpenDefault();
  EXPECT_FALSE(PlayerPrefs::HasKey("VORN.dev.play.ARENA_PLAY_SPEED"));
}

TEST_F(PlayerPrefsTest, LoopCallsOpenNothing) {
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_FALSE(PlayerPrefs::FlushIfDue(0));
  EXPECT_FALSE(PlayerPrefs::FlushIfDue(100));
  // With no store open there is nothing to write, which counts as success.
  EXPECT_TRUE(PlayerPrefs::Flush());
  PlayerPrefs::OnQuit();
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / PlayerPrefs::kFileName));
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));  // first real use opens a store
  EXPECT_TRUE(PlayerPrefs::IsOpen());
}

TEST_F(PlayerPrefsTest, AfterResetTheStoreIsInMemoryOnly) {
  PlayerPrefs::SetInt("k", 5);
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
  // Save reports success although no file exists; the empty folder checked at the end confirms it.
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(PlayerPrefs::Store().InMemory());
  PlayerPrefs::ResetForTests();
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));  // a fresh one
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(PlayerPrefsTest, ResetForTestsDropsUnsavedChanges) {
  PlayerPrefs::OpenDefault();
  PlayerPrefs::SetInt("k", 1);
  PlayerPrefs::Save();
  PlayerPrefs::SetInt("k", 2);
  // Value 2 was never saved and goes with the reset, so the reopened file gives 1.
  PlayerPrefs::ResetForTests();
  PlayerPrefs::OpenDefault();
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
}

TEST_F(PlayerPrefsTest, OpenSwitchesFilesAndSavesTheOldOne) {
  PlayerPrefs::OpenDefault();
  PlayerPrefs::SetInt("first", 1);
  std::vector<std::string> messages;
  // Opening another file first commits what is pending for the current one; "first" was never
  // saved explicitly.
  PlayerPrefs::Open(dir_ / "other.sqlite3", [&](const std::string& m) { messages.push_back(m); });
  EXPECT_FALSE(PlayerPrefs::HasKey("first"));
  PlayerPrefs::SetInt("second", 2);
  // The first call only starts the interval, even with a change pending; by 100 the flush is due.
  EXPECT_FALSE(PlayerPrefs::FlushIfDue(0));
  EXPECT_TRUE(PlayerPrefs::FlushIfDue(100));
  // A separate store reads the default file directly, since the static API now points at the other
  // one.
  PreferenceStore defaultFile(dir_ / PlayerPrefs::kFileName);
  EXPECT_EQ(defaultFile.GetInt("first"), 1);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace engine
