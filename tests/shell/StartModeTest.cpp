// The start mode on fakes: one run from the init scene to the field, the step
// machine, the patch step's branches and the start characters.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/AssetCatalogue.h"
#include "engine/SceneManager.h"
#include "engine/TextAsset.h"
#include "fakes/FakeGame.h"
#include "fakes/FakePopups.h"
#include "shell/BuildSettingDocument.h"
#include "shell/GameMain.h"
#include "shell/GameMode.h"
#include "shell/GameScenes.h"
#include "shell/SceneManager.h"
#include "shell/StartGameMode.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterInitialTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cMapBasicTable.h"

namespace {

using namespace shelltest;
using VORN::GameMain;
using VORN::StartGameMode;
using Step = StartGameMode::eStep;

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector and no error,
// which the size check in SetUp catches.
std::vector<uint8_t> EmptyPatchStream() {
  std::ifstream in(std::string(VORN_TABLE_STREAMS_DIR) + "/empty.bytes", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Drives the start mode through fakes. A test sets flags on the fakes to stand for the player's or
// the server's answers, runs a few frames, and reads game.log, where the fakes record their calls
// as text in the order they came.
class StartRun : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const std::vector<uint8_t> stream = EmptyPatchStream();
    // A fatal failure in SetUp keeps the test body from running, so a wrong stream is reported
    // here and not as a start mode that hangs.
    ASSERT_EQ(stream.size(), 840u);
    // Must be registered before the init scene is loaded: without this table the start mode stops
    // at a retry or quit dialog and never reaches the login.
    engine::AssetCatalogue::RegisterBytes("PatchTable", stream);
  }
  // From the init scene to the start mode waiting for the player's sign-in.
  StartGameMode* BootToLogin() {
    engine::SceneManager::LoadScene(VORN::SceneManager::SCENE_NAMES[0]);
    // Ends as soon as the login step has logged its call. The limit of 200 frames turns a stuck
    // start into a failed check below instead of an endless loop.
    for (int i = 0; i < 200 && !game.log.Has("analytics.LoginBefore"); ++i) Tick();
    StartGameMode* mode = VORN::GameMode::startMode();
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // Callers therefore check the pointer again before using it.
    EXPECT_NE(mode, nullptr);
    EXPECT_TRUE(game.log.Has("analytics.LoginBefore"));
    return mode;
  }
  // Those of `wanted` that were called in this order; the others are dropped.
  std::vector<std::string> Subsequence(const std::vector<std::string>& wanted) const {
    // One forward pass over the log. With wanted A, B, C and the log A, C, B: A is found at 0, B
    // at 2, and C is then sought from 3 and dropped, so the result is A, B. Comparing the result
    // with the wanted list shows which call was missing or came too early.
    std::vector<std::string> found;
    int from = 0;
    for (const auto& w : wanted) {
      const int at = game.log.Find(w, from);
      // A call that is not found leaves `from` where it was, so the names after it are still
      // looked for.
      if (at < 0) continue;
      found.push_back(w);
      // Going past the match means a name listed twice needs two calls in the log.
      from = at + 1;
    }
    return found;
  }
};

TEST_F(StartRun, OneRunOnFakesGoesFromTheInitSceneToTheFieldScreen) {
  StartGameMode* start = BootToLogin();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->lastStep(), Step::Login);
  // The login step waits on this flag; two frames are enough to pass it and reach the title.
  game.startup->completeLogin = true;
  Tick(2);
  EXPECT_EQ(start->lastStep(), Step::Title);
  // Both flags keep the barrack step from asking for a family and a start team. The barrackInfo
  // flag below releases the title step, which waits for the character list.
  game.startup->createdFamily = true;
  game.startup->selectedCharacter = true;
  game.state->barrackInfo = true;
  Tick(4);
  EXPECT_EQ(start->lastStep(), Step::Barrack);
  EXPECT_TRUE(VORN::GameMode::IsCompleteLoad());

  // The field: the current map with its world and map scenes.
  Rows(VORN::TableManager::mapBasicTable(),
       R"([{"MAP_INDEX":10,"AREA_TYPE":"ZONE_FIELD","MAP_SOUND_INDEX":2001,"WORLD_ASSETKEY":"W","MAP_ASSETKEY":"M"}])");
  // The map row names its scenes by key: W leads to WORLD_Field and M to MAP_Field, the names
  // expected in the OpenWorldAsync call. The row's sound index 2001 and map index 10 come back in
  // the log the same way.
  Rows(VORN::TableManager::assetTable(),
       R"([{"ASSETKEY":"W","ASSET_NAME":"WORLD_Field"},{"ASSETKEY":"M","ASSET_NAME":"MAP_Field"}])");
  bool entered = false;
  // The callback holds `entered` by reference, so the frames that may call it have to run inside
  // this scope.
  start->GotoRunScene([&] { entered = true; });
  Tick(12);
  EXPECT_TRUE(entered);

  // The order is what counts here. Other calls may come between these, but each one listed must
  // follow the one above it.
  const std::vector<std::string> road = {
      "windows.OpenAsync UIPanel_InitMain",
      "startup.StartLogo",
      "scene GAME_01_Start",
      "state.ApplyStartSceneOptions",
      "windows.DestroyWindows",
      "windows.OpenAsync UIPanel_StartMain",
      "startup.DownloadVerifyInfo",
      "startup.InitAssetManifest",
      "startup.SetUI 1",
      "startup.CheckDownloadPatch",
      "worlds.OpenBarrackHall",
      "sound.LoadSoundController",
      "windows.PreCreateUIs",
      "windows.PostCreateUIs",
      "state.InitializeData",
      "windows.Clear",
      "sound.PlayBGM 1001",
      "network.SetLoginAddress :0",
      "startup.SetUI 2",
      "analytics.LoginBefore",
      "startup.SetUI 3",
      "sound.PlayBGM 1002",
      "windows.Close UIPanel_StartMain",
      "worlds.InitStartBarrackCharacterList",
      "windows.OpenAsync UIPanel_BarrackMain",
      "worlds.MakeBarrackHallTeamChar",
      "windows.OpenAsync UIPanel_LoadingMain",
      "windows.Destroy UIPanel_BarrackMain",
      "scene GAME_03_Run",
      "state.SendShopUserInfo",
      "network.SendCraftLimitInfo",
      "sound.PlayBGM 2001",
      "state.UpdateMapInfos 10",
      "worlds.OpenWorldAsync WORLD_Field MAP_Field",
      "state.SetHeroPositions 1,2,3 90",
      "worlds.CreateMyPawn",
      "worlds.CreateNpcPawnAsync",
      "windows.OpenAsync UIPanel_RunMain",
      "windows.SetupRunMain",
      "state.SendPkt_OnlyTheFirst",
      "windows.Destroy UIPanel_LoadingMain",
      "windows.NoticeAreaName 10",
  };
  EXPECT_EQ(Subsequence(road), road);
  EXPECT_FALSE(game.windows->Exists("UIPanel_LoadingMain"));
  EXPECT_TRUE(game.windows->Exists("UIPanel_RunMain"));
  EXPECT_EQ(VORN::GameMode::runMode() != nullptr, true);
  // A new user's first field map is not 1001: no tutorial here.
  EXPECT_FALSE(game.log.Has("windows.OpenAsync UITutorial_001_FirstStart"));
}

TEST_F(StartRun, TitleRightAfterTheBarrackSignsInAgainWithForceThenShowsTheTitle) {
  StartGameMode* start = BootToLogin();
  ASSERT_NE(start, nullptr);
  game.startup->completeLogin = true;
  game.state->barrackInfo = true;
  Tick(6);
  ASSERT_EQ(start->lastStep(), Step::Barrack);
  // Emptied so that the exact comparison below sees only what the new request causes.
  game.log.calls.clear();
  // The sequence runs up to its first wait inside this call, so the log is compared without a
  // Tick. The step already reads Title while the login face is showing. The completeLogin flag is
  // still true from before, which is why two frames then suffice to reach the title's own screen.
  start->StartStepSequence(Step::Title);
  // The login face again, though the start screen still says signed in.
  EXPECT_EQ(game.log.calls,
            (std::vector<std::string>{"network.SetLoginAddress :0", "startup.UpdateConfigLastSelectLanguage",
                                      "startup.SetUI 2", "waiting Login: the player signs in"}));
  EXPECT_EQ(start->lastStep(), Step::Title);
  Tick(2);
  EXPECT_TRUE(game.log.Has("startup.SetUI 3")) << "and on to the title without waiting for the player";
}

TEST_F(StartRun, ARequestStopsTheWaitingRoutineSoItsWaitNeverCompletes) {
  StartGameMode* start = BootToLogin();
  ASSERT_NE(start, nullptr);
  game.startup->completeLogin = true;
  Tick(2);
  ASSERT_EQ(start->lastStep(), Step::Title);  // waiting for the character list
  // Cleared before the login step is requested. Left true, the new login would pass at once and
  // move on to the title, which would play its music for a valid reason and spoil the check below.
  game.startup->completeLogin = false;
  start->StartStepSequence(Step::Login);
  // This is what the stopped title step had been waiting for. If its routine were still alive, it
  // would now go on and play 1002.
  game.state->barrackInfo = true;
  Tick(5);
  EXPECT_FALSE(game.log.Has("sound.PlayBGM 1002")) << "the title step's wait was stopped";
  EXPECT_EQ(start->lastStep(), Step::Login);
  EXPECT_TRUE(start->IsStepRunning());

  // NONE stops the waiting routine and starts no other.
  start->StartStepSequence(Step::NONE);
  EXPECT_FALSE(start->IsStepRunning());
  EXPECT_EQ(start->lastStep(), Step::NONE);
}

TEST_F(StartRun, ALoginAddressThatCannotBeSetEndsTheLoginStepWithNothingRunning) {
  StartGameMode* start = BootToLogin();
  ASSERT_NE(start, nullptr);
  // The fake now refuses the address. The step gives up inside the StartStepSequence call, so no
  // frame is needed before the checks; lastStep still names the step that was tried, and the login
  // screen (SetUI 2) is not shown.
  game.network->loginAddressOk = false;
  game.log.calls.clear();
  start->StartStepSequence(Step::Login);
  EXPECT_FALSE(start->IsStepRunning());
  EXPECT_EQ(start->lastStep(), Step::Login);
  EXPECT_FALSE(game.log.Has("startup.SetUI 2"));
}

TEST_F(StartRun, ThePatchDialogAndItsMusicOnlyWhenThereAreBytesAndFilesToGet) {
  StartGameMode* start = BootToLogin();
  ASSERT_NE(start, nullptr);
  // A patch needs both a size and a file count above zero; either one alone opens no dialog. In
  // the last row the mute flags do not suppress the music call, they bring its volume from 0.8
  // down to 0.
  const struct {
    int64_t size;
    int32_t count;
    int32_t mute;
    bool patch;
    const char* music;
  } cases[] = {{0, 0, 0, false, nullptr},
               {5000, 0, 0, false, nullptr},
               {0, 3, 0, false, nullptr},
               {5000, 3, 0, true, "sound.PlayDownloadMusic 0.8"},
               {5000, 3, 2, true, "sound.PlayDownloadMusic 0"}};
  for (const auto& c : cases) {
    game.log.calls.clear();
    game.startup->patchSize = c.size;
    game.startup->patchCount = c.count;
    game.state->muteFlags = c.mute;
    // Runs the patch step's routine on its own, not through the step sequence, so each case
    // repeats just this step and the login step is not requested again.
    start->StartRoutine(start->ProcessPatchStep());
    Tick(2);
    const std::string label = std::to_string(c.size) + "/" + std::to_string(c.count);
    EXPECT_EQ(start->isNeedPatch(), c.patch) << label;
    // The label is "size/count", so the part before the slash is the size: "5000/3" gives
    // "startup.OpenPatchDialog 5000 3".
    EXPECT_EQ(game.log.Has("startup.OpenPatchDialog " + label.substr(0, label.find('/')) + " " +
                           std::to_string(c.count)),
              c.patch)
        << label;
    if (c.music) {
      // The music has to start before the dialog opens and stop after it.
      EXPECT_EQ(Subsequence({c.music, "startup.OpenPatchDialog 5000 3", "sound.StopDownloadMusic"}),
                (std::vector<std::string>{c.music, "startup.OpenPatchDialog 5000 3", "sound.StopDownloadMusic"}));
    } else {
      EXPECT_FALSE(game.log.Has("sound.StopDownloadMusic")) << label;
    }
  }
}

TEST_F(StartRun, AnUpdateRequiredOrAnUnverifiedClientChecksNoAssets) {
  StartGameMode* start = BootToLogin();
  ASSERT_NE(start, nullptr);
  // Variant 0 is a verified client that needs an update, variant 1 a client that needs none but
  // fails verification. Each condition alone must end the step before the asset work.
  for (int variant = 0; variant < 2; ++variant) {
    game.log.calls.clear();
    VORN::BuildSettingDocument::SetIsUpdateClient(variant == 0);
    game.startup->verified = variant != 0 ? false : true;
    start->StartRoutine(start->ProcessPatchStep());
    Tick(2);
    // Shows that the routine really ran, without which the two absences below would prove nothing.
    EXPECT_TRUE(game.log.Has("startup.UpdateText_Version")) << variant;
    EXPECT_FALSE(game.log.Has("startup.InitAssetManifest")) << variant;
    EXPECT_FALSE(game.log.Has("startup.CheckDownloadPatch")) << variant;
  }
  VORN::BuildSettingDocument::SetIsUpdateClient(false);
}

TEST_F(StartRun, StartCharactersSkipRowsThatNameMissingRecordsAndKeepTheirPositionsContiguous) {
  StartGameMode* start = BootToLogin();
  ASSERT_NE(start, nullptr);
  using TM = VORN::TableManager;
  Rows(TM::characterInitialTable(), R"([{"CHARACTER_INDEX":1},{"CHARACTER_INDEX":2},{"CHARACTER_INDEX":3},
                                         {"CHARACTER_INDEX":4}])");
  // 2 has no costume, 4 has no hero record.
  Rows(TM::characterBasicTable(), R"([{"CHARACTER_INDEX":1,"CLO_COSTUME_INDEX":11,"CHARACTER_CODE":"KNIGHT"},
                                       {"CHARACTER_INDEX":2,"CLO_COSTUME_INDEX":99,"CHARACTER_CODE":"ARCHER"},
                                       {"CHARACTER_INDEX":3,"CLO_COSTUME_INDEX":13,"CHARACTER_CODE":"MAGE"}])");
  // The costume row joins the tables: character 1 has costume 11, whose mesh key K is the asset
  // Knight_01 and whose pawn name is PK. Character 2 asks for costume 99, which has no row.
  Rows(TM::costumeBasicTable(), R"([{"COSTUME_INDEX":11,"CHARACTER_INDEX":1,"MESH_ASSETKEY_01":"K","PAWN_NAME_01":"PK"},
                                     {"COSTUME_INDEX":13,"CHARACTER_INDEX":3,"MESH_ASSETKEY_01":"G","PAWN_NAME_01":"PG"}])");
  Rows(TM::assetTable(), R"([{"ASSETKEY":"K","ASSET_NAME":"Knight_01"},{"ASSETKEY":"G","ASSET_NAME":"Mage_01"}])");
  // The createdFamily and selectedCharacter flags stay false here, so the barrack step goes
  // through family creation and the start-team window.
  game.startup->completeLogin = true;
  game.state->barrackInfo = true;
  Tick(6);
  ASSERT_EQ(start->lastStep(), Step::Barrack);
  ASSERT_EQ(start->basicCharacters().Count(), 2);
  // Keyed by character index, not by position: the second entry is found under 3.
  EXPECT_EQ(start->basicCharacters()[1], "Knight_01");
  EXPECT_EQ(start->basicCharacters()[3], "Mage_01");
  // The number after @ is the position. Character 3 stands at 1 and not at 2, because the skipped
  // character 2 uses up no place.
  EXPECT_EQ(Subsequence({"worlds.MakeDressRoomCharacter Knight_01 PK KNIGHT 1 @0",
                         "worlds.MakeDressRoomCharacter Mage_01 PG MAGE 3 @1"}),
            (std::vector<std::string>{"worlds.MakeDressRoomCharacter Knight_01 PK KNIGHT 1 @0",
                                      "worlds.MakeDressRoomCharacter Mage_01 PG MAGE 3 @1"}));
  // No family yet: the family creation, then the start-team window.
  EXPECT_EQ(Subsequence({"windows.OpenAsync UIPopup_FamilyCreate", "windows.CloseTop",
                         "windows.OpenAsync UIPanel_BarrackStartTeam_New", "worlds.MakeBarrackHallTeamChar"}),
            (std::vector<std::string>{"windows.OpenAsync UIPopup_FamilyCreate", "windows.CloseTop",
                                      "windows.OpenAsync UIPanel_BarrackStartTeam_New",
                                      "worlds.MakeBarrackHallTeamChar"}));
}

TEST_F(StartRun, AChosenHeroTeamBuildsNeitherFirstNorStartCharacters) {
  StartGameMode* start = BootToLogin();
  ASSERT_NE(start, nullptr);
  Rows(VORN::TableManager::characterInitialTable(), R"([{"CHARACTER_INDEX":1}])");
  game.startup->completeLogin = true;
  game.startup->createdFamily = true;
  game.startup->selectedCharacter = true;
  game.state->barrackInfo = true;
  Tick(6);
  ASSERT_EQ(start->lastStep(), Step::Barrack);
  EXPECT_EQ(start->basicCharacters().Count(), 0);
  // Searches each call for the bare name, since the arguments would differ from character to
  // character.
  for (const auto& c : game.log.calls) EXPECT_EQ(c.find("MakeDressRoomCharacter"), std::string::npos) << c;
}

}  // namespace

namespace {

// Without the patch stream the start mode asks whether to retry or quit.
class PatchTablesMissing : public StartRun {
 protected:
  // The base registers a good stream first and the injected failure then hides it. Clearing the
  // failure is therefore all a retry needs to succeed.
  void SetUp() override {
    StartRun::SetUp();
    engine::AssetCatalogue::InjectFailure("PatchTable");
    // Loads the scene directly instead of calling BootToLogin, which waits for a login that cannot
    // come while the dialog is open.
    engine::SceneManager::LoadScene(VORN::SceneManager::SCENE_NAMES[0]);
    // The first dialog is the refused verify download's (this build has no verify address).
    for (int i = 0; i < 200 && popups->dialogs.size() < 2; ++i) Tick();
  }
  void Answer(VORN::eDialogButtonType button) {
    // Guards the index below. A failed ASSERT leaves only this helper, not the test that called
    // it.
    ASSERT_EQ(popups->dialogs.size(), 2u);
    const VORN::DialogSetup& dialog = popups->dialogs[1].second;
    EXPECT_EQ(dialog.buttonType, VORN::eDialogButtonType::LeftButton | VORN::eDialogButtonType::RightButton);
    // Calling the dialog's own action stands for the player's click.
    dialog.onClickAction(button);
  }
};

TEST_F(PatchTablesMissing, RetryLoadsThemAgainAndGoesOnToLogin) {
  EXPECT_TRUE(game.log.Has("waiting the patch tables did not load: retry or quit"));
  EXPECT_FALSE(game.log.Has("windows.PostCreateUIs"));
  // The failure must be lifted before the answer is given, because the answer is what starts the
  // second load.
  engine::AssetCatalogue::ClearFailures();
  Answer(VORN::eDialogButtonType::RightButton);
  for (int i = 0; i < 20 && !game.log.Has("analytics.LoginBefore"); ++i) Tick();
  EXPECT_TRUE(game.log.Has("windows.PostCreateUIs"));
  EXPECT_EQ(VORN::GameMode::startMode()->lastStep(), Step::Login);
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit);
}

TEST_F(PatchTablesMissing, QuitEndsTheClientThroughItsOwnQuit) {
  // The left button is quit and the right one retry. After quitting, the start-up must not go on,
  // so the windows are never created.
  Answer(VORN::eDialogButtonType::LeftButton);
  Tick(2);
  EXPECT_TRUE(Arvelin::Utils::App::IsQuit);
  EXPECT_FALSE(game.log.Has("windows.PostCreateUIs"));
}

}  // namespace
