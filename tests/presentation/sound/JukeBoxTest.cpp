// The jukebox: the play-list file in a temporary data folder, the next-track
// choice, previews and their resume position, the end of a track, and the
// map-change rule.
#include <fstream>
#include <iterator>

#include "SoundTestSupport.h"
#include "shell/EventManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cPlayListTable.h"
#include "tables/gen/cSoundTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace {

using soundtest::SoundTest;
using VORN::JukeBoxSoundManager;
using VORN::SoundManager;
using VORN::TableManager;

// The tables form two chains. A track index leads through its asset key to a clip name, and a map
// leads through its sound index to a play list. Map 10 uses list 500 with 2001, 2002, 2003; map 11
// uses list 600 with 2003, 2001.
class JukeBoxTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // A minute is long enough that no track reaches its end by itself in the preview test.
    for (const char* name : {"BGM_2001", "BGM_2002", "BGM_2003", "BGM_7", "BGM_12", "BGM_5"}) Clip(name, 60.0f);
    shelltest::Rows(TableManager::soundTable(), R"([
      {"SOUND_INDEX":2001,"SOUND_ASSETKEY":"A2001","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":2002,"SOUND_ASSETKEY":"A2002","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":2003,"SOUND_ASSETKEY":"A2003","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":7,"SOUND_ASSETKEY":"A7","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":12,"SOUND_ASSETKEY":"A12","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":5,"SOUND_ASSETKEY":"A5","CHECK_JUKEBOX":true}])");
    shelltest::Rows(TableManager::assetTable(), R"([
      {"ASSETKEY":"A2001","ASSET_NAME":"BGM_2001"},{"ASSETKEY":"A2002","ASSET_NAME":"BGM_2002"},
      {"ASSETKEY":"A2003","ASSET_NAME":"BGM_2003"},{"ASSETKEY":"A7","ASSET_NAME":"BGM_7"},
      {"ASSETKEY":"A12","ASSET_NAME":"BGM_12"},{"ASSETKEY":"A5","ASSET_NAME":"BGM_5"}])");
    // Map 99 points to 900, which has no rows in the play-list table; it is the map without a play
    // list.
    shelltest::Rows(TableManager::mapBasicTable(), R"([
      {"MAP_INDEX":10,"AREA_TYPE":"ZONE_FIELD","MAP_SOUND_INDEX":500},
      {"MAP_INDEX":11,"AREA_TYPE":"ZONE_FIELD","MAP_SOUND_INDEX":600},
      {"MAP_INDEX":99,"AREA_TYPE":"ZONE_FIELD","MAP_SOUND_INDEX":900}])");
    shelltest::Rows(TableManager::playListTable(), R"([
      {"PLAYLIST_INDEX":500,"ORDER_KEY":1,"BGM_INDEX_01":2001},
      {"PLAYLIST_INDEX":500,"ORDER_KEY":2,"BGM_INDEX_01":2002},
      {"PLAYLIST_INDEX":500,"ORDER_KEY":3,"BGM_INDEX_01":2003},
      {"PLAYLIST_INDEX":600,"ORDER_KEY":1,"BGM_INDEX_01":2003},
      {"PLAYLIST_INDEX":600,"ORDER_KEY":2,"BGM_INDEX_01":2001}])");
    state->mapIndex = 10;
    events = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    events->StartRoutine(events->Initialize());
    Start(false);
  }
  static JukeBoxSoundManager& Box() { return SoundManager::JukeBoxManager(); }
  static engine::AudioSource* Bgm() { return Arvelin::BaseSoundManager::audioSourceBGM(); }
  std::filesystem::path File(const char* name = JukeBoxSoundManager::_fileName) const { return dataDir / name; }
  // A file that cannot be opened reads as empty text. Binary mode keeps the bytes as written, so
  // the exact form of the file can be compared.
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The stream closes when the function returns, so the text is on disk before the code under test
  // reads it.
  static void Write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
  }
  VORN::EventManager* events = nullptr;
};

TEST_F(JukeBoxTest, PlayListFile) {
  // Valid JSON throughout, so the size alone is the reason it is refused. The loop stops at
  // 2097153 characters and the closing part makes 2097155.
  std::string big = "[";
  while (big.size() < 2 * 1024 * 1024) big += "1,";
  big += "1]";
  // A refused file leaves the list in memory as it was. The large index 9007199254740993 is 2^53 +
  // 1, which a double would round to 9007199254740992, so it shows that indices are read as
  // integers. 18446744073709551615 does not fit a signed 64-bit integer and counts as damage, not
  // as a wrapped value.
  const struct {
    const char* name;
    std::optional<std::string> file;  // none: no file
    std::vector<int64_t> before;
    std::vector<int64_t> after;
    bool damaged;
  } cases[] = {
      {"[7,12]", "[7,12]", {}, {7, 12}, false},
      {"[]", "[]", {3}, {}, false},
      {"one index twice", "[5,5]", {}, {5, 5}, false},
      {"whitespace and a large index", " [ 1 , 9007199254740993 ] ", {}, {1, 9007199254740993LL}, false},
      {"no file: the list is written silently", std::nullopt, {3}, {3}, false},
      {"no file and an empty list: nothing to write", std::nullopt, {}, {}, false},
      {"null", "null", {3}, {3}, true},
      {"a float", "[7.0]", {3}, {3}, true},
      {"a text", R"(["7"])", {3}, {3}, true},
      {"garbage", "}{ not json", {}, {}, true},
      {"an object", R"({"list":[7]})", {3}, {3}, true},
      {"beyond 64 bits", "[18446744073709551615]", {3}, {3}, true},
      {"2 MiB", big, {3}, {3}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files go, so a row cannot pass on what an earlier one left behind.
    std::filesystem::remove(File());
    std::filesystem::remove(File(JukeBoxSoundManager::kDamagedFileName));
    if (c.file) Write(File(), *c.file);
    popups->panels.clear();
    // Set before Init, which either replaces this list from the file or keeps it.
    Box().JukeBoxSoundList() = c.before;
    Box().Init();
    EXPECT_EQ(Box().filePath(), File().string());
    EXPECT_EQ(Box().JukeBoxSoundList(), c.after);
    if (c.damaged) {
      // Kept aside, never just deleted; the list in memory is written.
      EXPECT_EQ(Read(File(JukeBoxSoundManager::kDamagedFileName)), *c.file);
      EXPECT_EQ(Read(File()), JukeBoxSoundManager::SerializePlayList(c.before));
      EXPECT_EQ(PanelTexts().size(), 2u);
    } else {
      EXPECT_FALSE(std::filesystem::exists(File(JukeBoxSoundManager::kDamagedFileName)));
      EXPECT_TRUE(popups->panels.empty());
      // With no file, Init writes one just when there is something to keep.
      if (!c.file && c.before.empty()) { EXPECT_FALSE(std::filesystem::exists(File())); }
      if (!c.file && !c.before.empty()) { EXPECT_EQ(Read(File()), JukeBoxSoundManager::SerializePlayList(c.before)); }
    }
  }
  Box().JukeBoxSoundList() = {7, 12};
  Box().PlayListFileSave(false);
  EXPECT_EQ(Read(File()), "[7,12]");  // compact, no byte-order mark
  // The last row is a damaged one and left two texts, so this save added the third. A row added at
  // the end of the table has to be a damaged one too, or this count changes.
  EXPECT_EQ(PanelTexts().size(), 3u);
  Box().ClearPlayList();
  Box().PlayListFileSave(true);
  // Once saved, an emptied list is written as an empty array. The silent save adds no text.
  EXPECT_EQ(Read(File()), "[]");
  EXPECT_EQ(PanelTexts().size(), 3u);
}

TEST_F(JukeBoxTest, ACrashBetweenWriteAndRenameKeepsTheOldList) {
  Box().Init();
  Box().JukeBoxSoundList() = {7, 12};
  Box().PlayListFileSave(true);
  // The flag is static and outlasts the manager's own state, so it is switched off again right
  // after the one save it should stop.
  JukeBoxSoundManager::SetSaveInterruptForTests(true);
  Box().JukeBoxSoundList() = {1};
  Box().PlayListFileSave(true);
  JukeBoxSoundManager::SetSaveInterruptForTests(false);
  EXPECT_EQ(Read(File()), "[7,12]");
  // The interrupted save has left its unfinished file beside the old list.
  EXPECT_TRUE(std::filesystem::exists(File(JukeBoxSoundManager::kSavingFileName)));
  // Emptied in memory, so the 7 and 12 found after loading can come only from the file.
  Box().ClearPlayList();
  Box().PlayListFileLoad();  // the next start
  EXPECT_EQ(Box().JukeBoxSoundList(), (std::vector<int64_t>{7, 12}));
  EXPECT_FALSE(std::filesystem::exists(File(JukeBoxSoundManager::kSavingFileName)));
  EXPECT_TRUE(popups->panels.empty());
}

TEST_F(JukeBoxTest, ASaveThatDoesNotReachTheFileShowsAFailureNotTheSavedMessage) {
  Box().Init();
  Box().JukeBoxSoundList() = {7, 12};
  Box().PlayListFileSave(false);
  ASSERT_EQ(PanelTexts().size(), 1u);
  // The wording is taken from a save that worked, so the test does not depend on the text itself.
  const std::string saved = PanelTexts()[0];
  JukeBoxSoundManager::SetSaveInterruptForTests(true);
  Box().JukeBoxSoundList() = {1};
  Box().PlayListFileSave(false);
  JukeBoxSoundManager::SetSaveInterruptForTests(false);
  EXPECT_EQ(Read(File()), "[7,12]");
  ASSERT_EQ(PanelTexts().size(), 2u);
  EXPECT_NE(PanelTexts()[1], saved);
  EXPECT_FALSE(PanelTexts()[1].empty());
}

TEST_F(JukeBoxTest, NextTrack) {
  // Type 0 walks the current map's list and type 1 the player's own. The draw is a zero-based
  // position: 2 in 2001, 2002, 2003 picks 2003. The row with repeat and shuffle draws 2 but
  // expects 2002, which shows that repeat is decided first. Index 404 has no row in the sound
  // table, so the search goes on from it to 12.
  const struct {
    const char* name;
    int32_t type;
    int64_t map;
    std::vector<int64_t> list;
    int64_t current;
    bool repeat;
    bool mix;
    int32_t draw;
    int64_t expected;
  } cases[] = {
      {"map list: the next one", 0, 10, {}, 2001, false, false, 0, 2002},
      {"map list: after the last, the first", 0, 10, {}, 2003, false, false, 0, 2001},
      {"another map's list", 0, 11, {}, 2003, false, false, 0, 2001},
      {"repeat", 0, 10, {}, 2002, true, false, 0, 2002},
      {"repeat and shuffle: repeat wins", 0, 10, {}, 2002, true, true, 2, 2002},
      {"shuffle may draw any entry", 0, 10, {}, 2002, false, true, 2, 2003},
      {"shuffle may draw the current one", 0, 10, {}, 2002, false, true, 1, 2002},
      {"a current track not on the list: the first", 0, 10, {}, 4242, false, false, 0, 2001},
      {"a map without a play list keeps the track", 0, 99, {}, 2002, false, false, 0, 2002},
      {"own list", 1, 10, {7, 12}, 7, false, false, 0, 12},
      {"own list wraps", 1, 10, {7, 12}, 12, false, false, 0, 7},
      {"own list skips an index without a record", 1, 10, {7, 404, 12}, 7, false, false, 0, 12},
      {"one track: itself", 1, 10, {5}, 5, false, false, 0, 5},
      {"an empty list keeps the track", 1, 10, {}, 7, false, false, 0, 7},
      {"an empty list with shuffle keeps the track", 1, 10, {}, 7, false, true, 0, 7},
  };
  // Each row sets every input of the choice, and the result is the returned index; nothing has to
  // be played.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state->mapIndex = c.map;
    Box().CurPlayType = c.type;
    Box().JukeBoxSoundList() = c.list;
    Box().isRepeat = c.repeat;
    Box().isMix = c.mix;
    random->ints = {c.draw};
    EXPECT_EQ(Box().FindNextSound(c.current), c.expected);
  }
}

TEST_F(JukeBoxTest, APreviewResumesTheInterruptedTrackWhereItWas) {
  // The pass without a table row must come first, because the row added for the second pass stays.
  // Without it a preview lasts 30 seconds.
  for (const std::optional<int> previewSeconds : {std::optional<int>(), std::optional<int>(10)}) {
    SCOPED_TRACE(previewSeconds.value_or(30));
    if (previewSeconds)
      shelltest::Rows(TableManager::systemValueTable(),
                      R"([{"SYSTEMVALUEKEY":"JUKEBOX_BGM_PREVIEW_TIME","VALUE":)" + std::to_string(*previewSeconds) +
                          "}]");
    const float seconds = static_cast<float>(previewSeconds.value_or(30));
    Box().isPlaying = true;
    Box().PlayBGM(2001);
    Seconds(5.0f);
    ASSERT_EQ(Bgm()->clip()->name(), "BGM_2001");
    const float at = Bgm()->time();
    // The position must be well above zero, or a resumed track could not be told from one started
    // again.
    ASSERT_GT(at, 3.0f);

    Box().PlayPrevBGM(2002);
    Seconds(3.0f);
    EXPECT_EQ(Bgm()->clip()->name(), "BGM_2002");
    Box().PlayPrevBGM(2003);  // a second preview keeps the first one's position
    EXPECT_EQ(Box().preBGMIdx, 2003);
    // Since the first preview began, 3 + 29 = 32 seconds have passed, or 3 + 9 = 12 in the second
    // pass. Both exceed the preview time, so the second preview must have been given its full time
    // anew.
    Seconds(seconds - 1.0f);
    EXPECT_EQ(Bgm()->clip()->name(), "BGM_2003");
    Seconds(2.0f);
    EXPECT_EQ(Box().preBGMIdx, 0);
    EXPECT_FLOAT_EQ(Box().saveCurPlayTime(), 0.0f);
    EXPECT_EQ(Bgm()->clip()->name(), "BGM_2001");
    EXPECT_GE(Bgm()->time(), at);
    // The preview ended about a second ago, so the track may have moved on by that much. A larger
    // gap would mean that it ran on during the preview.
    EXPECT_LT(Bgm()->time(), at + 1.5f);

    Box().PlayPrevBGM(2002);
    Seconds(1.0f);
    Box().StopPrevBGM();  // ended by hand
    Seconds(1.0f);
    EXPECT_EQ(Box().preBGMIdx, 0);
    EXPECT_EQ(Bgm()->clip()->name(), "BGM_2001");
    // Ends the music, so the next pass starts its track afresh.
    SoundManager::JukeBoxManager().ForceStop();
    Box().isPlaying = false;
  }
}

TEST_F(JukeBoxTest, TheEndOfATrackShowsAsItsTimeJumpingBack) {
  // Registered again under the same names with two seconds each, so several ends fall within the
  // loop below.
  Clip("BGM_2001", 2.0f);
  Clip("BGM_2002", 2.0f);
  Clip("BGM_2003", 2.0f);
  Box().isPlaying = true;
  Box().CurPlayType = 0;
  Box().SetupLoopWatcher();
  Box().PlayBGM(2001);
  std::vector<int64_t> order{Box().CurPlayingBGMIndex};
  // Records the index only when it changes, so the list holds the order of tracks and not one
  // entry per tick.
  for (int i = 0; i < 6 * 60 * 4; ++i) {
    Tick();
    if (Box().CurPlayingBGMIndex != order.back()) order.push_back(Box().CurPlayingBGMIndex);
  }
  // Guards the range of four taken on the next line, which would run past the end of a shorter
  // list.
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(std::vector<int64_t>(order.begin(), order.begin() + 4), (std::vector<int64_t>{2001, 2002, 2003, 2001}));

  // A paused track keeps its position: no end is seen.
  Arvelin::BaseSoundManager::PauseBGM();
  const int64_t paused = Box().CurPlayingBGMIndex;
  // Three times the length of a track, so an end would have been noticed had the position moved.
  Seconds(6.0f);
  EXPECT_EQ(Box().CurPlayingBGMIndex, paused);
  Box().DisposeableClear();
  EXPECT_FALSE(Box().IsLoopWatcherRunning());
}

TEST_F(JukeBoxTest, AWindowMadeAgainKeepsTheRunningLoopWatcher) {
  Box().Init();
  Box().SetupLoopWatcher();
  Box().Init();  // the jukebox window made again while the jukebox plays
  EXPECT_TRUE(Box().IsLoopWatcherRunning());
  Box().DisposeableClear();
  EXPECT_FALSE(Box().IsLoopWatcherRunning());
}

TEST_F(JukeBoxTest, MapChangesFollowOnlyTheMapListWhilePlaying) {
  Box().Init();
  // Checked first, because the rows that expect no change would also pass with no subscription.
  ASSERT_TRUE(Box().IsMapChangeRuleSubscribed());
  const struct {
    const char* name;
    bool playing;
    int32_t type;
    int64_t map;
    int64_t expected;
  } cases[] = {
      {"map list: the new map's first track", true, 0, 11, 2003},
      {"own list: left alone", true, 1, 11, 7},
      {"not playing: left alone", false, 0, 11, 7},
      {"a map without a play list", true, 0, 99, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Track 7 is on neither map's list, so an untouched index cannot be mistaken for a chosen one.
    // Setting it starts no sound.
    Box().CurPlayingBGMIndex = 7;
    Box().isPlaying = c.playing;
    Box().CurPlayType = c.type;
    // The event carries no map, so the new one has to be in the state before the event is raised.
    state->mapIndex = c.map;
    events->OnCallEvent(VORN::eEventType::OPEN_ZONE_WORLD);
    EXPECT_EQ(Box().CurPlayingBGMIndex, c.expected);
    Seconds(2.0f);
  }
  // The rows after the first must start nothing, so the first row's music is still on.
  EXPECT_EQ(Bgm()->clip()->name(), "BGM_2003");
}

TEST_F(JukeBoxTest, FieldMusicWaitsWhileTheJukeboxPlaysAndReturnsWithTheNextMap) {
  SoundManager::PlayBGM(2001, 0.75f, 1.0f);
  Seconds(1.0f);
  Box().isPlaying = true;
  Box().PlayBGM(2002);
  Seconds(2.0f);
  SoundManager::PlayBGM(2003, 0.75f, 1.0f);  // a map move while the jukebox plays
  Seconds(2.0f);
  EXPECT_EQ(Bgm()->clip()->name(), "BGM_2002");
  // The window's stop.
  Box().isPlaying = false;
  // The stop has three parts: the playing flag, the index and the sound itself. Field music is
  // held back while the jukebox plays, so the flag is cleared before the next map asks for its
  // music.
  Box().CurPlayingBGMIndex = 0;
  SoundManager::StopBGM();
  Seconds(2.0f);
  SoundManager::PlayBGM(2002, 0.75f, 1.0f);  // the next map's music was the jukebox's last track
  Seconds(2.0f);
  EXPECT_EQ(Bgm()->clip()->name(), "BGM_2002");
  // The clip name alone would also match a stopped source still holding the jukebox's last track.
  EXPECT_TRUE(Bgm()->isPlaying());
}

}  // namespace
