// The jukebox in the booted client on the field: the drop menu's row opens
// it on the map's play list; its edit button opens the list editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/storage/ApplicationData.h"
#include "framework/BaseSoundManager.h"
#include "presentation/sound/JukeBoxSoundManager.h"
#include "presentation/sound/SoundManager.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/screens/jukebox/UIPopup_JukeBox.h"
#include "ui/screens/jukebox/UIPopup_JukeBoxList.h"
#include "ui/screens/jukebox/UISlot_JukeBoxItem.h"

namespace {

namespace fs = std::filesystem;
using namespace VORN;
using vorn::e2e::OpenWindow;

// The live row of `list` that shows `track`.
UISlot_JukeBoxItem* Row(UILoopVerticalScrollRect* list, int64_t track) {
  // A missing list gives null just as a track without a live row does, so callers have one case to
  // handle: wait and look again on the next step.
  if (!list) return nullptr;
  // A cell that is of another type, not live or without data is passed over before its index is
  // read. Callers look the row up afresh on each step instead of keeping the pointer.
  for (const auto& cell : list->ViewItemList())
    if (auto* row = dynamic_cast<UISlot_JukeBoxItem*>(cell.Get());
        row && vorn::client::Live(row) && row->ItemData() && row->ItemData()->SoundIndex() == track)
      return row;
  return nullptr;
}

TEST(e2e_field, TheJukeboxFromTheDropMenuOpensOnTheMapsListAndItsEditButtonOpensThePlayLists) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool mapTab = false;
  bool editorShown = false;
  vorn::e2e::ScreenRoad field{.scenario = "field-team", .content = VORN_CLIENT_CONTENT};
  // Called with the current time until it returns true, which only the default case does. Every
  // phase names what it waits for before anything else, and the window is looked up again on each
  // call because it may have opened or closed in between.
  const auto step = [&](double now) {
    auto* box = OpenWindow<UIPopup_JukeBox>();
    switch (road.phase) {
      case 0:
        road.waited = "the jukebox from the drop menu";
        if (!vorn::client::FieldSettled()) return false;
        // The phase moves on when the window is seen open, not when the menu is pressed, so the
        // press is asked for again on each step until it has worked.
        if (box) road.Next(now);
        else vorn::e2e::PressMenu(road, runmain::eMenuButton::JukeBox, now);
        return false;
      case 1:
        road.waited = "the jukebox on its map list";
        if (!box || !box->_uiToggleTab[0]) return false;
        // Read once, on the first step that finds the first tab. The map's tab must be on and the
        // own one must not be; a missing second tab counts as not on.
        mapTab = box->_uiToggleTab[0]->isOn() && !(box->_uiToggleTab[1] && box->_uiToggleTab[1]->isOn());
        road.Next(now);
        return false;
      case 2:
        road.waited = "the play lists from the edit button";
        if (auto* lists = OpenWindow<UIPopup_JukeBoxList>()) {
          // Taken on the first step that sees the editor open and not tried again: the close
          // button has to be active together with all its parents, and the default list has to
          // exist.
          editorShown = lists->_closeBtn && lists->_closeBtn->gameObject()->activeInHierarchy() && lists->_defaultScroll;
          road.Next(now);
        } else if (box) {
          road.Tapped(box->_editBtn.Get(), now);
        }
        return false;
      // Phase 3, reached after the three calls of Next above; it matches the 3 given to Done
      // below.
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  // Stops the test here if the road did not finish, since the flags below would then still hold
  // their starting values.
  ASSERT_TRUE(field.Done(run, road, 3)) << field.Story(run, road);
  EXPECT_TRUE(mapTab) << "the jukebox opens on the map's list, not the own one";
  EXPECT_TRUE(editorShown) << "the editor shows its lists and its close button";
}

// The map's own music in the jukebox, as a player takes it over: the road's
// map names a play list of three tracks and the content carries their clips.
// A track chosen and played, next and previous round the list, repeat said
// and kept, pause and stop; then the editor builds the player's own list
// (the last chosen moved to its top),
// previews a row, saves it to the device and the own tab shows it.
TEST(e2e_field, TheJukeboxPlaysTheMapsListAndSavesThePlayersOwn) {
  using vorn::client::Live;
  using Menu = runmain::eMenuButton;
  // The steps are only registered here and run later, inside Play. They hold the locals of this
  // test by reference, so anything a step writes must be declared in the test's body and outlive
  // that call.
  vorn::e2e::PopupSteps road;
  // Looked up at each use and null while the window is not open, so each step checks it before
  // reading a member.
  const auto box = [] { return OpenWindow<UIPopup_JukeBox>(); };
  const auto editor = [] { return OpenWindow<UIPopup_JukeBoxList>(); };
  const auto bgm = [] { return SoundManager::inst() ? Arvelin::BaseSoundManager::audioSourceBGM() : nullptr; };
  // Gives a name only while the source is playing. No sound manager, no source, a paused source
  // and a source without a clip all give the empty string, which the steps below take as "not
  // yet".
  const auto clip = [&] {
    engine::AudioSource* source = bgm();
    return source && source->isPlaying() && source->clip() ? source->clip()->name() : std::string();
  };
  const auto said = [] {
    auto* strip = UIManager::GetWindow<UISystem_MessagePanel>();
    return strip ? strip->LastText() : std::string();
  };
  const auto line = [&] { return box() && box()->_curPlayBGMTMPMove ? box()->_curPlayBGMTMPMove->text() : std::string(); };
  // Presses `button` until `done` holds, once a second.
  const auto pressUntil = [&](std::string what, std::function<engine::Component*()> button, std::function<bool()> done) {
    road.Then(std::move(what), [&road, button, done](double now) {
      if (done()) return true;
      if (engine::Component* b = button()) road.Tapped(b, now);
      return false;
    });
  };
  // Selects the row of `track` in `list` (its toggle tapped until it is on).
  const auto select = [&road](UILoopVerticalScrollRect* list, int64_t track, double now) {
    UISlot_JukeBoxItem* row = Row(list, track);
    // One return for two cases: a missing row gives false, a selected one true. After a tap the
    // answer is still false, so the caller goes on only when a later step sees the selection
    // itself.
    if (!row || row->ItemData()->_isSelect->Value()) return row != nullptr;
    road.Tapped(row->BGMToggle(), now);
    return false;
  };

  std::vector<int64_t> mapRows, marked;
  std::string fieldLine;
  road.FromMenu<UIPopup_JukeBox>(Menu::JukeBox, "the jukebox from the drop menu");
  road.Then("the map's list", [&](double) {
    // The window can be open before its rows are there. The step ends in the same call that fills
    // the vectors, so no row is entered twice.
    if (!box() || box()->Rows().empty()) return false;
    for (const auto& r : box()->Rows()) {
      mapRows.push_back(r->SoundIndex());
      if (r->_isSelect->Value()) marked.push_back(r->SoundIndex());
    }
    // Read before anything is pressed in the jukebox, so this is the line for the music the field
    // itself started.
    fieldLine = line();
    return true;
  });
  std::string playing;
  road.Then("the second track chosen and played", [&](double now) {
    if (!box()) return false;
    // The index alone does not end the step: with a source that is not yet playing, `playing`
    // would be stored empty.
    if (SoundManager::JukeBoxManager().CurPlayingBGMIndex == 102 && !clip().empty()) {
      playing = clip();
      return true;
    }
    // The field's music plays: only pause shows until it is paused.
    if (!select(box()->_playBGMScorll.Get(), 102, now)) return false;
    road.Tapped(Live(box()->_playBtn.Get()) ? box()->_playBtn.Get() : box()->_pauseBtn.Get(), now);
    return false;
  });
  std::string secondLine = "";
  bool pauseShown = false;
  road.Then("the now-playing line", [&](double) {
    if (!box()) return false;
    // Read without waiting, which works because the step before ended with track 102 playing.
    secondLine = line();
    pauseShown = Live(box()->_pauseBtn.Get()) && !Live(box()->_playBtn.Get());
    return true;
  });
  std::vector<int64_t> walked;
  // The member pointer lets one helper drive both next and previous. The button is fetched from
  // the open window at each press, not when the step is registered.
  const auto step = [&](const char* what, engine::Ref<Arvelin::UIButton> UIPopup_JukeBox::*button, int64_t to) {
    pressUntil(what, [box, button]() -> engine::Component* { return box() ? (box()->*button).Get() : nullptr; }, [&walked, to] {
      // Only the expected track is entered in `walked`. Any other track leaves the step waiting,
      // so a wrong order shows up as a road that does not finish.
      if (SoundManager::JukeBoxManager().CurPlayingBGMIndex != to) return false;
      walked.push_back(to);
      return true;
    });
  };
  // From 102, next gives 103; next again passes the end of 101, 102, 103 and gives 101; previous
  // from 101 passes the start and gives 103.
  step("next", &UIPopup_JukeBox::_nextBtn, 103);
  step("next past the last", &UIPopup_JukeBox::_nextBtn, 101);
  step("previous before the first", &UIPopup_JukeBox::_preBtn, 103);
  std::string repeatSaid;
  pressUntil("repeat on", [&]() -> engine::Component* { return box() ? box()->_repeatTgl.Get() : nullptr; }, [&] {
    // Overwritten on each check, so the text kept is the strip's on the step that first finds
    // repeat on.
    repeatSaid = said();
    return SoundManager::JukeBoxManager().isRepeat;
  });
  // Negative means next has not been pressed yet. pressUntil cannot serve here: the expected
  // result is that 103 stays 103, which already holds before any press. So the step presses once,
  // waits more than a second and keeps the last index it read.
  double nextAt = -1;
  int64_t afterRepeat = 0;
  road.Then("next with repeat on", [&](double now) {
    if (!box()) return false;
    if (nextAt < 0) {
      // The wait starts only when Tapped reports that the press was made; otherwise the next step
      // tries again.
      if (road.Tapped(box()->_nextBtn.Get(), now)) nextAt = now;
      return false;
    }
    afterRepeat = SoundManager::JukeBoxManager().CurPlayingBGMIndex;
    return now > nextAt + 1;
  });
  bool pausedSource = false, playShownPaused = false;
  pressUntil("pause", [&]() -> engine::Component* { return box() ? box()->_pauseBtn.Get() : nullptr; }, [&] {
    engine::AudioSource* source = bgm();
    // The clip must still be on the source, which tells a pause from a source that has nothing to
    // play.
    pausedSource = source && !source->isPlaying() && source->clip();
    playShownPaused = box() && Live(box()->_playBtn.Get()) && !Live(box()->_pauseBtn.Get());
    // Both flags are worked out on every check and the step ends when they hold together, since
    // the sound and the buttons need not change on the same step.
    return pausedSource && playShownPaused;
  });
  // Starts as something other than the expected empty line, so the check at the end passes only on
  // what the stop step read.
  std::string stoppedLine = "x";
  pressUntil("stop", [&]() -> engine::Component* { return box() ? box()->_stopBtn.Get() : nullptr; }, [&] {
    if (SoundManager::JukeBoxManager().isPlaying) return false;
    stoppedLine = line();
    return true;
  });
  road.Press<UIPopup_JukeBoxList>("the editor from the edit button",
                                  [&]() -> engine::Component* { return box() ? box()->_editBtn.Get() : nullptr; });
  std::vector<int64_t> allTracks;
  road.Then("two tracks added to the own list", [&](double now) {
    UIPopup_JukeBoxList* e = editor();
    if (!e) return false;
    // This step runs many times while the rows are selected; the test for empty keeps the tracks
    // from being entered again on each run.
    if (allTracks.empty())
      for (const auto& r : e->DefaultRows()) allTracks.push_back(r->SoundIndex());
    if (e->customList().size() == 2) return true;
    // The selections go in order: the first returns false on the step that taps it, so 102 is left
    // alone until 103 is on. Add is pressed only when both are selected at once.
    if (select(e->_defaultScroll.Get(), 103, now) && select(e->_defaultScroll.Get(), 102, now))
      road.Tapped(e->_addBtn.Get(), now);
    return false;
  });
  road.Then("the last added moved to the top", [&](double now) {
    UIPopup_JukeBoxList* e = editor();
    if (!e) return false;
    // The whole list is compared, so the move has to put 103 first and also keep 102 behind it.
    if (e->customList() == std::vector<int64_t>{103, 102}) return true;
    if (select(e->_customScroll.Get(), 103, now)) road.Tapped(e->_topBtn.Get(), now);
    return false;
  });
  std::string previewed;
  bool marker = false;
  road.Then("a row's preview", [&](double now) {
    // The row is taken from the own list; track 103 also has a row in the default list, whose
    // marker would be a different one.
    UISlot_JukeBoxItem* row = editor() ? Row(editor()->_customScroll.Get(), 103) : nullptr;
    if (!row) return false;
    if (SoundManager::JukeBoxManager().preBGMIdx == 103) {
      // Its clip loads a frame after the press.
      previewed = clip();
      if (previewed.empty()) return false;
      marker = row->FxPlay() && row->FxPlay()->gameObject()->activeSelf();
      return true;
    }
    road.Tapped(row->_playBTN.Get(), now);
    return false;
  });
  std::string saveSaid, file;
  pressUntil("save", [&]() -> engine::Component* { return editor() ? editor()->_saveBtn.Get() : nullptr; }, [&] {
    // The device's data folder is the run's own, known once it runs.
    std::ifstream in(engine::ApplicationData::persistentDataPath() / "UserJukeBoxPlayList.json");
    // A file that does not exist yet reads as an empty string, so the step keeps waiting.
    // Assigning replaces what an earlier check read.
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    saveSaid = said();
    // Compared character by character: the order of the tracks and the lack of spaces are both
    // part of what is expected.
    return file == "[103,102]";
  });
  road.Close<UIPopup_JukeBoxList>("the editor closed", [](UIPopup_JukeBoxList& e) { return e._closeBtn.Get(); });
  std::vector<int64_t> ownRows;
  int64_t previewAfterClose = -1;
  pressUntil("the own list's tab", [&]() -> engine::Component* { return box() ? box()->_uiToggleTab[1].Get() : nullptr; }, [&] {
    // Waits for the jukebox's own list type, not for the toggle's state. The steps run in order,
    // so the editor is already closed when the preview index is read here.
    if (!box() || box()->curListType() != UIPopup_JukeBox::BGMListType::PLAY_LIST) return false;
    previewAfterClose = SoundManager::JukeBoxManager().preBGMIdx;
    for (const auto& r : box()->Rows()) ownRows.push_back(r->SoundIndex());
    return true;
  });

  vorn::e2e::ScreenRoad field{.scenario = "jukebox",
                              .json = R"({"base": "field-team", "patch": "jukebox", "servers": {}})",
                              .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  // The end phase is asked of the road instead of written as a number, so it follows the steps
  // registered above.
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_EQ(mapRows, (std::vector<int64_t>{101, 102, 103})) << "the map's play list, in its order";
  EXPECT_EQ(marked, std::vector<int64_t>{101}) << "the field's own music is marked as playing";
  EXPECT_EQ(fieldLine, "Harrow Fields - The Ferrymen");
  EXPECT_EQ(playing, "BGM_Road_02");
  EXPECT_EQ(secondLine, "Ridge Wind - The Ferrymen");
  EXPECT_TRUE(pauseShown) << "a playing track shows pause, not play";
  EXPECT_EQ(walked, (std::vector<int64_t>{103, 101, 103})) << "next and previous wrap round the list";
  EXPECT_EQ(repeatSaid, "Repeat is on.");
  EXPECT_EQ(afterRepeat, 103) << "next with repeat on plays the same track";
  EXPECT_TRUE(pausedSource && playShownPaused);
  EXPECT_EQ(stoppedLine, "") << "a stop empties the now-playing line";
  // The editor offers more than the map plays: 104 is here but not in `mapRows`.
  EXPECT_EQ(allTracks, (std::vector<int64_t>{101, 102, 103, 104})) << "every jukebox track, the unlisted one left out";
  EXPECT_EQ(previewed, "BGM_Road_01") << "the preview plays the row's track";
  EXPECT_TRUE(marker) << "the previewed row shows its marker";
  EXPECT_EQ(saveSaid, "Your play list is saved.");
  EXPECT_EQ(previewAfterClose, 0) << "closing the editor ends its preview";
  EXPECT_EQ(ownRows, (std::vector<int64_t>{103, 102}));
}

}  // namespace

namespace {

// A preview in the editor stops the track the jukebox plays; when the
// preview's time is up, that track comes back where it was stopped.
TEST(e2e_field, AJukeboxPreviewThatRunsOutResumesTheTrackWhereItWasStopped) {
  using vorn::client::Live;
  using Menu = runmain::eMenuButton;
  vorn::e2e::PopupSteps road;
  const auto box = [] { return OpenWindow<UIPopup_JukeBox>(); };
  const auto editor = [] { return OpenWindow<UIPopup_JukeBoxList>(); };
  const auto bgm = [] { return SoundManager::inst() ? Arvelin::BaseSoundManager::audioSourceBGM() : nullptr; };
  const auto clip = [&] {
    engine::AudioSource* source = bgm();
    return source && source->isPlaying() && source->clip() ? source->clip()->name() : std::string();
  };
  road.FromMenu<UIPopup_JukeBox>(Menu::JukeBox, "the jukebox from the drop menu");
  // Negative until the track is first heard, so the time is taken once and not moved on by later
  // steps.
  double playedAt = -1;
  road.Then("the second track played for a while", [&](double now) {
    if (!box()) return false;
    if (SoundManager::JukeBoxManager().CurPlayingBGMIndex == 102 && clip() == "BGM_Road_02") {
      if (playedAt < 0) playedAt = now;
      // Two clocks: `now` is the road's time, time() the position in the clip. The position must
      // be well past zero, or a resumed track could not be told from a restarted one. bgm() is not
      // null here, because clip() has just returned a name.
      return now > playedAt + 3 && bgm()->time() > 1.0f;
    }
    UISlot_JukeBoxItem* row = Row(box()->_playBGMScorll.Get(), 102);
    if (!row) return false;
    if (!row->ItemData()->_isSelect->Value()) road.Tapped(row->BGMToggle(), now);
    else road.Tapped(Live(box()->_playBtn.Get()) ? box()->_playBtn.Get() : box()->_pauseBtn.Get(), now);
    return false;
  });
  road.Press<UIPopup_JukeBoxList>("the editor from the edit button",
                                  [&]() -> engine::Component* { return box() ? box()->_editBtn.Get() : nullptr; });
  float stoppedAt = -1;
  std::string previewed;
  road.Then("a row's preview", [&](double now) {
    UISlot_JukeBoxItem* row = editor() ? Row(editor()->_defaultScroll.Get(), 101) : nullptr;
    if (!row) return false;
    if (SoundManager::JukeBoxManager().preBGMIdx == 101) {
      previewed = clip();
      return !previewed.empty();
    }
    // Read before the tap, since the preview takes over the same source. It is read again ahead of
    // each further tap, so the value kept belongs to the last one.
    if (engine::AudioSource* source = bgm()) stoppedAt = source->time();
    road.Tapped(row->_playBTN.Get(), now);
    return false;
  });
  std::string resumed;
  float resumedAt = -1;
  road.Then("the preview's time up", [&](double) {
    // The preview index must be back at zero and the second track audible again; either one alone
    // could be seen while the change is still under way.
    if (SoundManager::JukeBoxManager().preBGMIdx != 0 || clip() != "BGM_Road_02") return false;
    resumed = clip();
    // Taken on the first step that hears the track again, so it lies close to the position where
    // playing went on.
    resumedAt = bgm()->time();
    return true;
  });

  // The whole preview passes inside one phase, so `phaseLimit` has to be above its 30 seconds; 40
  // leaves ten to spare.
  vorn::e2e::ScreenRoad field{.scenario = "jukebox",
                              .json = R"({"base": "field-team", "patch": "jukebox", "servers": {}})",
                              .content = VORN_CLIENT_CONTENT,
                              // The preview runs its full 30 seconds.
                              .phaseLimit = 40};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_EQ(previewed, "BGM_Road_01") << "the preview plays the row's track";
  EXPECT_EQ(resumed, "BGM_Road_02") << "the stopped track comes back";
  EXPECT_GT(stoppedAt, 1.0f);
  // With a stop at 4.0, a position from 4.0 to just under 6.0 passes. A restart would be near 0
  // and fail here; a track that had run on under the 30-second preview would be near 34 and fail
  // the next check.
  EXPECT_GE(resumedAt, stoppedAt) << "the track starts over instead of going on where it stopped";
  EXPECT_LT(resumedAt, stoppedAt + 2.0f) << "the track went on further than it played";
}

// A track the jukebox plays runs to its end: the next track of the list
// plays after it, from its start.
TEST(e2e_field, AJukeboxTrackThatRunsOutGivesWayToTheNextOnTheList) {
  using vorn::client::Live;
  using Menu = runmain::eMenuButton;
  vorn::e2e::PopupSteps road;
  const auto box = [] { return OpenWindow<UIPopup_JukeBox>(); };
  const auto bgm = [] { return SoundManager::inst() ? Arvelin::BaseSoundManager::audioSourceBGM() : nullptr; };
  road.FromMenu<UIPopup_JukeBox>(Menu::JukeBox, "the jukebox from the drop menu");
  road.Then("the second track playing", [&](double now) {
    if (!box()) return false;
    if (SoundManager::JukeBoxManager().CurPlayingBGMIndex == 102) return true;
    UISlot_JukeBoxItem* row = Row(box()->_playBGMScorll.Get(), 102);
    if (!row) return false;
    if (!row->ItemData()->_isSelect->Value()) road.Tapped(row->BGMToggle(), now);
    else road.Tapped(Live(box()->_playBtn.Get()) ? box()->_playBtn.Get() : box()->_pauseBtn.Get(), now);
    return false;
  });
  // Stays negative if there is no source when the third track is seen, and the first check on it
  // below then fails.
  float nextAt = -1;
  road.Then("the third track after the second's end", [&](double) {
    // Nothing is pressed in this step, so the change from 102 to 103 has to come from the track
    // running out.
    if (SoundManager::JukeBoxManager().CurPlayingBGMIndex != 103) return false;
    if (engine::AudioSource* source = bgm()) nextAt = source->time();
    return true;
  });
  // The second track plays out within a single phase, so `phaseLimit` must exceed its 120 seconds.
  // `virtualLimit` is larger still, as the phases before it take time too.
  vorn::e2e::ScreenRoad field{.scenario = "jukebox",
                              .json = R"({"base": "field-team", "patch": "jukebox", "servers": {}})",
                              .content = VORN_CLIENT_CONTENT,
                              .virtualLimit = 300,
                              // The second track lasts two minutes.
                              .phaseLimit = 140};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_GE(nextAt, 0.0f);
  // The position is read on the first step that sees 103, a little after the change, hence the
  // margin. A position carried over from the end of the second track would be near 120.
  EXPECT_LT(nextAt, 5.0f) << "the next track starts from its beginning";
}

}  // namespace
