// The jukebox window and the play-list editor opened through the window
// manager: the list on show, the toggles and their messages, play, next,
// previous and stop, and the editor's add, save and previews.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/shell/TableRows.h"
#include "tests/shell/fakes/FakePopups.h"
#include "tests/ui/ScrollingLabelPass.h"
#include "tests/ui/UITestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/storage/ApplicationData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestDriver.h"
#include "presentation/sound/JukeBoxSoundManager.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/sound/SoundServices.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cPlayListTable.h"
#include "tables/gen/cSoundTable.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/jukebox/UIPopup_JukeBox.h"
#include "ui/screens/jukebox/UIPopup_JukeBoxList.h"

namespace uitest {
namespace {

using VORN::SoundManager;
using VORN::UIPopup_JukeBox;
using VORN::UIPopup_JukeBoxList;

// Answers the sound code's questions about the game with constants: no option flags, sliders at
// 100, no special zone and no leader. The sound state then changes only through what a test does.
class JukeBoxMapState final : public VORN::ISoundGameState {
 public:
  int32_t SoundOptionFlags() override { return 0; }
  int32_t SliderValue(VORN::eOptionSoundSlider) override { return 100; }
  bool IsCurZoneGvg() override { return false; }
  bool IsLeaderPawn(int32_t) override { return false; }
  void AttachVoiceLocaleSuffix(std::string&) override {}
  // Map 10 is the key that SetUp's tables continue: its map row names play list 500, whose rows in
  // ORDER_KEY order give sounds 1, 2 and 3. Change this number and the map list loses its source.
  int64_t curMapIndex() override { return 10; }
};

// Gives the jukebox tests a newly reset sound manager, a data folder of their own and a popup
// recorder. The helpers look at two layers: the row data behind a list and the cells that draw it,
// which can differ when a cell is reused for another row.
class ui_screens_JukeBox : public UITest {
 protected:
  // Tables, clips and services are put in place before the sound manager is created, since its
  // initialization runs against them.
  void SetUp() override {
    UITest::SetUp();
    SoundManager::ResetForTests();
    VORN::SoundServices::SetGameState(std::make_shared<JukeBoxMapState>());
    VORN::Utils::SetPopupServices(popups);
    // The process id keeps test processes running side by side out of each other's folder.
    // Removing the folder first drops what an earlier run with the same id left, or the check that
    // no play-list file exists could fail.
    dataDir = std::filesystem::temp_directory_path() / ("vorn-jukebox-ui-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::ApplicationData::SetPersistentDataPath(dataDir);
    for (const char* name : {"BGM_1", "BGM_2", "BGM_3", "BGM_4"}) engine::AudioClip::Register(name, 60.0f);
    // A sound leads to its clip in two steps: sound 3 has asset key A3, and A3 names BGM_3, the
    // clip name the play test reads back. Sound 9 shares A4 with sound 4, so when 9 is left out of
    // a list the reason is its CHECK_JUKEBOX flag and not its asset.
    shelltest::Rows(VORN::TableManager::soundTable(), R"([
      {"SOUND_INDEX":1,"SOUND_ASSETKEY":"A1","SOUND_NAME_STRKEY":"T1","SOUND_ARTIST_STRKEY":"R1","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":2,"SOUND_ASSETKEY":"A2","SOUND_NAME_STRKEY":"T2","SOUND_ARTIST_STRKEY":"R2","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":3,"SOUND_ASSETKEY":"A3","SOUND_NAME_STRKEY":"T3","SOUND_ARTIST_STRKEY":"R3","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":4,"SOUND_ASSETKEY":"A4","SOUND_NAME_STRKEY":"T4","SOUND_ARTIST_STRKEY":"R4","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":9,"SOUND_ASSETKEY":"A4","CHECK_JUKEBOX":false}])");
    shelltest::Rows(VORN::TableManager::assetTable(), R"([
      {"ASSETKEY":"A1","ASSET_NAME":"BGM_1"},{"ASSETKEY":"A2","ASSET_NAME":"BGM_2"},
      {"ASSETKEY":"A3","ASSET_NAME":"BGM_3"},{"ASSETKEY":"A4","ASSET_NAME":"BGM_4"}])");
    shelltest::Rows(VORN::TableManager::mapBasicTable(), R"([{"MAP_INDEX":10,"MAP_SOUND_INDEX":500}])");
    // Sound 4 is a jukebox track but not in this list, so a list that shows it cannot be the
    // map's.
    shelltest::Rows(VORN::TableManager::playListTable(), R"([
      {"PLAYLIST_INDEX":500,"ORDER_KEY":1,"BGM_INDEX_01":1},
      {"PLAYLIST_INDEX":500,"ORDER_KEY":2,"BGM_INDEX_01":2},
      {"PLAYLIST_INDEX":500,"ORDER_KEY":3,"BGM_INDEX_01":3}])");
    SoundManager::RegisterEngineAssets();
    VORN::RegisterJukeBoxTemplates();
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    // Initialize is a routine that advances with the frames, so the ticks below give it time to
    // run before a test body touches the jukebox.
    sound->StartRoutine(sound->Initialize());
    Tick(4);
  }
  // The base goes first, while the sound manager, the game state and the data folder still exist.
  // The folder is removed last, after the data path has been reset.
  void TearDown() override {
    UITest::TearDown();
    SoundManager::ResetForTests();
    VORN::SoundServices::SetGameState(nullptr);
    engine::ApplicationData::ResetForTests();
    std::filesystem::remove_all(dataDir);
  }
  // Returns a reference, so a test can set the jukebox's fields and list directly as well as read
  // them.
  static VORN::JukeBoxSoundManager& Box() { return SoundManager::JukeBoxManager(); }
  // Keeps the order of the rows, so comparing the result checks the order as well as the content.
  static std::vector<int64_t> RowIndexes(const std::vector<std::shared_ptr<VORN::UISlot_JukeBoxItemData>>& rows) {
    std::vector<int64_t> out;
    for (const auto& r : rows) out.push_back(r->SoundIndex());
    return out;
  }
  // Reads the selection from the row data, so it also counts a selected row that has no cell on
  // show at the moment.
  static std::vector<int64_t> SelectedIndexes(const std::vector<std::shared_ptr<VORN::UISlot_JukeBoxItemData>>& rows) {
    std::vector<int64_t> out;
    for (const auto& r : rows)
      if (r->_isSelect->Value()) out.push_back(r->SoundIndex());
    return out;
  }
  // The cell of `list` showing `soundIndex`.
  static VORN::UISlot_JukeBoxItem* Cell(VORN::UILoopVerticalScrollRect* list, int64_t soundIndex) {
    for (const auto& cell : list->ViewItemList())
      if (auto* item = dynamic_cast<VORN::UISlot_JukeBoxItem*>(cell.Get());
          item && item->gameObject()->activeInHierarchy() && item->ItemData() && item->ItemData()->SoundIndex() == soundIndex)
        return item;
    ADD_FAILURE() << "no cell shows " << soundIndex;
    return nullptr;
  }
  // The rows of `list` whose cell shows its toggle on, as the player sees them.
  static std::vector<int64_t> LitRows(VORN::UILoopVerticalScrollRect* list) {
    std::vector<int64_t> out;
    for (const auto& cell : list->ViewItemList())
      if (auto* item = dynamic_cast<VORN::UISlot_JukeBoxItem*>(cell.Get());
          item && item->gameObject()->activeInHierarchy() && item->ItemData() && item->BGMToggle() &&
          item->BGMToggle()->isOn())
        out.push_back(item->ItemData()->SoundIndex());
    std::sort(out.begin(), out.end());
    return out;
  }
  // A tap on the selection toggle of the cell showing `soundIndex`.
  static void TapRow(VORN::UILoopVerticalScrollRect* list, int64_t soundIndex) {
    auto* cell = Cell(list, soundIndex);
    // A failed assertion leaves only this helper: the null cell is not used, but the calling test
    // goes on.
    ASSERT_NE(cell, nullptr);
    engine::UITestDriver::Press(cell->BGMToggle()->gameObject());
    Tick();
  }
  // Returns the whole history since the test began, oldest first. Tests compare all of it or take
  // the last entry.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& p : popups->panels) out.push_back(p.text);
    return out;
  }
  // Created with the fixture, so it exists when SetUp hands it to Utils. Both then hold the same
  // object, and the panels recorded there are the ones read here.
  std::shared_ptr<shelltest::FakePopups> popups = std::make_shared<shelltest::FakePopups>();
  std::filesystem::path dataDir;
};

TEST_F(ui_screens_JukeBox, OpeningShowsTheMapListWithTheCurrentTrackAndTabZeroOn) {
  // Set before the window opens, because opening is what marks the row of the playing track.
  Box().CurPlayingBGMIndex = 2;
  auto* box = Open<UIPopup_JukeBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(RowIndexes(box->Rows()), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(SelectedIndexes(box->Rows()), (std::vector<int64_t>{2}));
  EXPECT_EQ(box->_playBGMScorll->ItemSetupArgList().size(), 3u);
  EXPECT_TRUE(box->_uiToggleTab[0]->isOn());
  // A first open with no list of the player's own writes no file: its absence reads as the empty list.
  EXPECT_FALSE(std::filesystem::exists(dataDir / VORN::JukeBoxSoundManager::_fileName));

  // The player's own tab; entries the table lacks or that are no jukebox
  // tracks are left out.
  Box().JukeBoxSoundList() = {4, 404, 9, 1};
  // The list was changed while the window was open. The press on the tab makes the window read it:
  // {4, 404, 9, 1} becomes {4, 1}, in the player's order and not by index.
  engine::UITestDriver::Press(box->_uiToggleTab[1]->gameObject());
  EXPECT_EQ(box->curListType(), UIPopup_JukeBox::BGMListType::PLAY_LIST);
  EXPECT_EQ(RowIndexes(box->Rows()), (std::vector<int64_t>{4, 1}));
  EXPECT_FALSE(box->_uiToggleTab[0]->isOn()) << "one list's tab lit at a time";
  // Back to the map's list by its tab.
  engine::UITestDriver::Press(box->_uiToggleTab[0]->gameObject());
  EXPECT_TRUE(box->_uiToggleTab[0]->isOn());
  EXPECT_FALSE(box->_uiToggleTab[1]->isOn());
  EXPECT_EQ(box->curListType(), UIPopup_JukeBox::BGMListType::MAP_LIST);
  EXPECT_EQ(RowIndexes(box->Rows()), (std::vector<int64_t>{1, 2, 3}));
  // Leaves the window on the player's own tab, so that the return to the map list at the next
  // opening is a real change.
  engine::UITestDriver::Press(box->_uiToggleTab[1]->gameObject());

  // Closed by the back key it stays loaded; opened again it shows the map
  // list, and the tabs agree.
  PressBack();
  // The pointer from the first opening is used again below, which holds only because going back
  // hides this window without destroying it.
  Open<UIPopup_JukeBox>();
  EXPECT_EQ(box->curListType(), UIPopup_JukeBox::BGMListType::MAP_LIST);
  EXPECT_TRUE(box->_uiToggleTab[0]->isOn());
  EXPECT_FALSE(box->_uiToggleTab[1]->isOn());
  EXPECT_EQ(RowIndexes(box->Rows()), (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(ui_screens_JukeBox, AListClearedAndSavedIsWrittenAndStaysEmptyAtTheNextStart) {
  {
    // The inner block closes the stream, so the text is on disk before the window opens and the
    // list is read from it.
    std::ofstream out(dataDir / VORN::JukeBoxSoundManager::_fileName);
    out << "[3,1]";
  }
  auto* box = Open<UIPopup_JukeBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Box().JukeBoxSoundList(), (std::vector<int64_t>{3, 1}));
  box->_editBtn->onClick().Invoke();
  Tick(3);
  auto* editor = UIManager::GetWindow<UIPopup_JukeBoxList>();
  ASSERT_NE(editor, nullptr);
  // Only the row of sound 3 is selected, yet the list ends empty: the clear button takes the
  // unselected 1 as well.
  editor->CustomRows()[0]->_isSelect->SetValue(true);
  Tick();
  editor->_allClearBtn->onClick().Invoke();
  EXPECT_TRUE(editor->customList().empty());
  editor->_saveBtn->onClick().Invoke();
  EXPECT_EQ(Messages().back(), "MSG_JUKEBOX_MUSIC_LIST_SAVE");
  // Opens the file anew at each call, so both checks see what is on disk at that moment.
  auto read = [this] {
    std::ifstream in(dataDir / VORN::JukeBoxSoundManager::_fileName);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // An empty list is written out as an empty array. Were the write skipped, the old [3,1] would
  // stay in the file and come back at the next load.
  EXPECT_EQ(read(), "[]");
  // The next start finds the empty list, not the one the player cleared.
  Box().JukeBoxSoundList() = {3, 1};
  Box().PlayListFileLoad();
  EXPECT_TRUE(Box().JukeBoxSoundList().empty());
  EXPECT_EQ(read(), "[]");
}

TEST_F(ui_screens_JukeBox, ShuffleAndRepeatTogglesSayWhatTheyDid) {
  auto* box = Open<UIPopup_JukeBox>();
  ASSERT_NE(box, nullptr);
  // Setting a toggle from code runs its change handler too: the three changes give three messages,
  // in the same order. Turning shuffle off leaves repeat on, so the two flags are independent.
  box->_mixTgl->SetIsOn(true);
  box->_repeatTgl->SetIsOn(true);
  box->_mixTgl->SetIsOn(false);
  EXPECT_FALSE(Box().isMix);
  EXPECT_TRUE(Box().isRepeat);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"MSG_JUKEBOX_RANDOM_ACTIVE", "MSG_JUKEBOX_REPEAT_ACTIVE",
                                                  "MSG_JUKEBOX_RANDOM_DEACTIVE"}));
}

TEST_F(ui_screens_JukeBox, PlayNextPreviousAndStop) {
  auto* box = Open<UIPopup_JukeBox>();
  ASSERT_NE(box, nullptr);
  // No track is playing, so opening marked no row. Play then has nothing to start, and answers
  // with a message.
  box->_playBtn->onClick().Invoke();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"ERRMSG_JUKEBOX_MUSIC_LIST_NO_CHOICE"}));
  EXPECT_FALSE(Box().isPlaying);

  // A tap on a second track moves the mark: one track marked, and Play plays it.
  for (int64_t track : {1, 3}) TapRow(box->_playBGMScorll.Get(), track);
  EXPECT_EQ(SelectedIndexes(box->Rows()), (std::vector<int64_t>{3}));
  EXPECT_TRUE(Cell(box->_playBGMScorll.Get(), 3)->_selectedUI->gameObject()->activeSelf());
  box->_playBtn->onClick().Invoke();
  // Changing the clip takes some frames, so the audio source is read after a wait.
  Tick(90);
  EXPECT_TRUE(Box().isPlaying);
  EXPECT_EQ(Box().CurPlayType, 0);
  EXPECT_EQ(Box().CurPlayingBGMIndex, 3);
  EXPECT_TRUE(Box().IsLoopWatcherRunning());
  EXPECT_EQ(Arvelin::BaseSoundManager::audioSourceBGM()->clip()->name(), "BGM_3");
  EXPECT_TRUE(box->_pauseBtn->gameObject()->activeSelf());
  EXPECT_FALSE(box->_playBtn->gameObject()->activeSelf());
  // Title and artist are joined by a dash, and the keys T3 and R3 appear as they are.
  EXPECT_EQ(box->_curPlayBGMTMPMove->text(), "T3 - R3");

  box->_nextBtn->onClick().Invoke();  // after the last, the first
  // The index and the mark have moved by the time the click returns, without a tick. The clip
  // follows over later frames, so it is not checked until the longer wait below.
  EXPECT_EQ(Box().CurPlayingBGMIndex, 1);
  EXPECT_EQ(SelectedIndexes(box->Rows()), (std::vector<int64_t>{1}));
  box->_preBtn->onClick().Invoke();  // before the first, the last
  EXPECT_EQ(Box().CurPlayingBGMIndex, 3);
  // Set on the field and not through the toggle. From 3, next stays on 3 because of repeat, while
  // previous goes to 2.
  Box().isRepeat = true;
  box->_nextBtn->onClick().Invoke();  // repeat replays
  EXPECT_EQ(Box().CurPlayingBGMIndex, 3);
  box->_preBtn->onClick().Invoke();  // and previous still moves back
  EXPECT_EQ(Box().CurPlayingBGMIndex, 2);
  Tick(240);  // the changes of track have played out
  EXPECT_EQ(Arvelin::BaseSoundManager::audioSourceBGM()->clip()->name(), "BGM_2");

  box->_stopBtn->onClick().Invoke();
  EXPECT_FALSE(Box().isPlaying);
  EXPECT_EQ(Box().CurPlayingBGMIndex, 0);
  EXPECT_FALSE(Box().IsLoopWatcherRunning());
  EXPECT_TRUE(SelectedIndexes(box->Rows()).empty());
  EXPECT_EQ(box->_curPlayBGMTMPMove->text(), "");
  // Stop clears the index, the mark and the text at once, but the audio source gets some frames to
  // fall silent.
  Tick(90);
  EXPECT_FALSE(Arvelin::BaseSoundManager::audioSourceBGM()->isPlaying());
}

// A now-playing line longer than its frame runs across it; a short one stands.
TEST_F(ui_screens_JukeBox, ALongNowPlayingLineScrollsInItsFrame) {
  // Only sound 3 gets long texts. Sounds 1 and 2 stay short, so the step from 3 round to 1 later
  // replaces a scrolling line with one that fits. These three rows are all the map list needs.
  shelltest::Rows(VORN::TableManager::soundTable(), R"([
      {"SOUND_INDEX":1,"SOUND_ASSETKEY":"A1","SOUND_NAME_STRKEY":"T1","SOUND_ARTIST_STRKEY":"R1","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":2,"SOUND_ASSETKEY":"A2","SOUND_NAME_STRKEY":"T2","SOUND_ARTIST_STRKEY":"R2","CHECK_JUKEBOX":true},
      {"SOUND_INDEX":3,"SOUND_ASSETKEY":"A3","CHECK_JUKEBOX":true,
       "SOUND_NAME_STRKEY":"THE_SONG_OF_THE_LONG_ROAD_PAST_THE_LAKE_OF_SEVEN_BRIDGES_AND_BACK_AGAIN",
       "SOUND_ARTIST_STRKEY":"THE_ORCHESTRA_OF_THE_NORTHERN_HILLS"}])");
  auto* box = Open<UIPopup_JukeBox>();
  ASSERT_NE(box, nullptr);
  VORN::UITextTMPMove* line = box->_curPlayBGMTMPMove.Get();
  ASSERT_NE(line, nullptr);
  engine::RectTransform* frame = line->rectTransform()->parentRect();
  ASSERT_NE(frame, nullptr);
  // The third row is sound 3. It is selected through its data, with no tap on a cell.
  box->Rows()[2]->_isSelect->SetValue(true);
  engine::UITestDriver::Press(box->_playBtn->gameObject());
  Tick(10);
  const float excess = line->rectTransform()->rect().width - frame->rect().width;
  EXPECT_GT(excess, 0.0f) << line->text();
  // One pass: from the frame's left edge until the line's end meets the frame's right edge.
  const uitest::ScrollingLabelPass pass = uitest::PlayScrollingLabelPass(*line, kDt, 60.0f);
  EXPECT_NEAR(pass.startLeft, pass.frameLeft, 0.5f) << "the pass starts at the frame's left edge";
  ASSERT_TRUE(pass.rested);
  // The line moves by its speed times the frame time, so it can stop up to one step away from the
  // exact end. The half unit on top allows for rounding.
  const float step = line->_scrollSpeed * kDt + 0.5f;
  EXPECT_NEAR(pass.travel, excess, step);
  EXPECT_NEAR(pass.endRight, pass.frameRight, step) << "the pass ends with the line's end at the frame's end";
  const float start = line->rectTransform()->anchoredPosition().x;
  Tick(120);
  EXPECT_TRUE(line->IsMoving());
  // A smaller x means the line has moved left again, so the scrolling goes on after the rest.
  EXPECT_LT(line->rectTransform()->anchoredPosition().x, start);

  engine::UITestDriver::Press(box->_nextBtn->gameObject());  // after the last, the first
  Tick(120);
  ASSERT_EQ(line->text(), "T1 - R1");
  // Read after a first wait, so that anything left of the long line's movement is over. Over the
  // next 120 frames the position must not change.
  const float at = line->rectTransform()->anchoredPosition().x;
  Tick(120);
  EXPECT_FLOAT_EQ(line->rectTransform()->anchoredPosition().x, at);
}

TEST_F(ui_screens_JukeBox, TheEditorAddsSavesAndPreviews) {
  // Set before the window opens and with no file on disk. The list in memory survives the opening,
  // as the editor's {3, 404} below shows.
  Box().JukeBoxSoundList() = {3, 404};
  auto* box = Open<UIPopup_JukeBox>();
  ASSERT_NE(box, nullptr);
  box->_editBtn->onClick().Invoke();
  Tick(3);
  auto* editor = UIManager::GetWindow<UIPopup_JukeBoxList>();
  ASSERT_NE(editor, nullptr);
  // The editor offers the jukebox tracks that the player's list lacks: 3 is taken and 9 is not
  // flagged. Sound 4 shows that the choice is not limited to the map's list.
  EXPECT_EQ(RowIndexes(editor->DefaultRows()), (std::vector<int64_t>{1, 2, 4}));
  EXPECT_EQ(RowIndexes(editor->CustomRows()), (std::vector<int64_t>{3}));  // no row for 404
  Tick();
  EXPECT_TRUE(editor->_addBtn->IsDisabledState());
  editor->_addBtn->onClick().Invoke();  // nothing selected: the disabled look holds it back
  EXPECT_EQ(editor->customList(), (std::vector<int64_t>{3, 404}));

  // The editor's lists take many rows.
  TapRow(editor->_defaultScroll.Get(), 4);
  TapRow(editor->_defaultScroll.Get(), 1);
  EXPECT_EQ(SelectedIndexes(editor->DefaultRows()), (std::vector<int64_t>{1, 4}));
  EXPECT_EQ(LitRows(editor->_defaultScroll.Get()), (std::vector<int64_t>{1, 4}));
  EXPECT_FALSE(editor->_addBtn->IsDisabledState());
  editor->_addBtn->onClick().Invoke();
  Tick();
  // The taps came as 4 then 1, but the tracks are added in row order, 1 then 4. The unknown 404
  // has no row, yet it keeps its place in the list.
  EXPECT_EQ(editor->customList(), (std::vector<int64_t>{3, 404, 1, 4}));
  EXPECT_EQ(RowIndexes(editor->DefaultRows()), (std::vector<int64_t>{2}));
  // The cells that showed the moved rows show others now, none of them lit.
  EXPECT_TRUE(LitRows(editor->_defaultScroll.Get()).empty());
  EXPECT_TRUE(LitRows(editor->_customScroll.Get()).empty());

  editor->DefaultTGL()->SetIsOn(true);  // select all
  Tick();
  EXPECT_EQ(SelectedIndexes(editor->DefaultRows()), (std::vector<int64_t>{2}));
  EXPECT_EQ(LitRows(editor->_defaultScroll.Get()), (std::vector<int64_t>{2}));
  TapRow(editor->_customScroll.Get(), 4);
  editor->_topBtn->onClick().Invoke();
  Tick();
  // The selected 4 moves to the front and the others keep their order: {3, 404, 1, 4} becomes {4,
  // 3, 404, 1}.
  EXPECT_EQ(editor->customList(), (std::vector<int64_t>{4, 3, 404, 1}));
  EXPECT_TRUE(SelectedIndexes(editor->CustomRows()).empty());  // the selection is made again
  EXPECT_TRUE(LitRows(editor->_customScroll.Get()).empty());

  // The editor works on a list of its own, so adding and moving tracks has not touched the
  // jukebox's list.
  EXPECT_EQ(Box().JukeBoxSoundList(), (std::vector<int64_t>{3, 404}));  // nothing saved yet
  editor->_saveBtn->onClick().Invoke();
  EXPECT_EQ(Box().JukeBoxSoundList(), (std::vector<int64_t>{4, 3, 404, 1}));
  std::ifstream in(dataDir / VORN::JukeBoxSoundManager::_fileName);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[4,3,404,1]");
  EXPECT_EQ(Messages().back(), "MSG_JUKEBOX_MUSIC_LIST_SAVE");

  // A row's preview button, then the editor closed: the preview ends.
  engine::GameObject* rowObject = engine::GameObject::Instantiate(
      static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_JukeBoxItem")));
  auto* item = rowObject->GetComponent<VORN::UISlot_JukeBoxItem>();
  ASSERT_NE(item, nullptr);
  // This cell stands outside the editor but shares the data of its first row, sound 4. It
  // therefore outlives the editor, and its effect can still be checked after the close.
  item->Setup(engine::AnyList{engine::Any(editor->CustomRows()[0])});
  ASSERT_NE(item->_playBTN, nullptr);
  item->_playBTN->onClick().Invoke();
  EXPECT_EQ(Box().preBGMIdx, 4);
  EXPECT_TRUE(editor->CustomRows()[0]->_isSelectBtn->Value());
  EXPECT_TRUE(item->_fxPlay->gameObject()->activeSelf());
  Tick(60);
  editor->_closeBtn->onClick().Invoke();
  Tick(3);
  EXPECT_EQ(Box().preBGMIdx, 0);
  // Unlike the jukebox window, the editor does not stay loaded, so its pointer must not be used
  // from here on.
  EXPECT_EQ(UIManager::GetWindow<UIPopup_JukeBoxList>(), nullptr);  // closed and destroyed
  // The cell gets one more frame to take the end of the preview over into its effect.
  Tick();
  EXPECT_FALSE(item->_fxPlay->gameObject()->activeSelf());
}

}  // namespace
}  // namespace uitest
