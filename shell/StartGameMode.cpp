/*
 * Takes the player from the start screen to the barrack and on into the run scene. The pre-loading
 * step shows the start panel, waits for a connection and lets ProcessPatchStep fetch the patch;
 * the post-loading step loads the patch tables and starts the step chain. Login and Title each end
 * by asking StartStepSequence for the next step, up to Barrack, which fills the hall and picks its
 * window. _stepRoutine holds the step under way and _lastStep the one asked for before.
 * GotoRunScene leaves the scene once the player enters the game.
 */
#include "shell/StartGameMode.h"

#include "engine/platform/Reachability.h"
#include "framework/MyDebug.h"
#include "shell/BuildSettingDocument.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/SceneManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterInitialTable.h"
#include "tables/gen/cCostumeBasicTable.h"

namespace VORN {

namespace {

constexpr int32_t kSoundMuteBgm = 2;  // eOptionSoundMute::SOUND_MUTE_BGM

engine::AnyArgs ZoneMoveArgs() {
  engine::AnyList args;
  args.emplace_back(eLoadingPageZoneMoveType::BARRACK_TO_ZONE);
  return args;
}

bool InternetReachable() { return engine::InternetReachability() != engine::NetworkReachability::NotReachable; }

// Shown when the patch tables would not load: the player retries or quits.
engine::Routine AskRetryPatchTables(bool& retry) {
  DialogSetup s;
  s.title = TableManager::GetClientLocalizeString("POPUP_TITLE_NOTICE");
  s.contents = TableManager::GetClientLocalizeString("ERRMSG_PATCH_TABLE_LOAD_FAIL");
  s.contentsKey = "ERRMSG_PATCH_TABLE_LOAD_FAIL";
  s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  // The texts follow the buttons from left to right: quit on the left, retry on the right,
  // matching the values set on a click.
  s.buttonTexts = {TableManager::GetClientLocalizeString("UI_BTN_STRING_QUIT"),
                   TableManager::GetClientLocalizeString("UI_BTN_STRING_RETRY")};
  // Shared, since the dialog's callbacks and the wait below each keep their own hold on it.
  auto answer = std::make_shared<int>(0);  // 0 none, 1 quit, 2 retry
  // The answer is written before the dialog is closed, so onClosed finds 1 or 2 and leaves it.
  // Closing the dialog without a button leaves 0, which onClosed turns into 1, quit; without that
  // the wait would go on for good.
  s.onClickAction = [answer](eDialogButtonType b) {
    *answer = b == eDialogButtonType::RightButton ? 2 : 1;
    Utils::Popups().CloseDialog(eDialogWindow::Common);
  };
  s.onClosed = [answer] {
    if (*answer == 0) *answer = 1;
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
  GameServices::Progress().OnWaiting("the patch tables did not load: retry or quit");
  const engine::WaitUntil wait1{[answer] { return *answer != 0; }};
  co_await wait1;
  retry = *answer == 2;
}

}  // namespace

void StartGameMode::Awake() {
  SetMode<StartGameMode>(this);
  IClientState& state = GameServices::ClientState();
  // A service type that is already set is kept when the start scene is entered again.
  if (state.AppServiceType() == Arvelin::eAppServiceType::UNKNOWN) {
    state.SetAppServiceType(Arvelin::Utils::App::GetAppService());
  }
  GameMode::Awake();
}

void StartGameMode::OnApplicationQuit() {
  if (Arvelin::Utils::App::IsQuit) GameServices::Startup().SaveLocalAssetManifestFile();
}

engine::Routine StartGameMode::OnPreSceneLoadingProc(engine::AnyArgs args_) {
  GameServices::ClientState().ApplyStartSceneOptions();
  if (EventManager* events = EventManager::inst()) {
    events->SetIsAppearEventObservable(false);
    events->SetIsBuffItemEventObservable(false);
  }
  co_await GameMode::OnPreSceneLoadingProc(std::move(args_));

  IGameWindows& windows = GameServices::Windows();
  IGameStartup& startup = GameServices::Startup();
  windows.DestroyWindows();
  co_await windows.OpenWindowAsync("UIPanel_StartMain");
  // Both are needed: the panel must be open and the startup service must have finished its load.
  const engine::WaitUntil wait2{[&startup] { return startup.IsStartMainOpen() && startup.isFinishLoad(); }};
  co_await wait2;
  co_await Consts::WAIT_FOR_1000_MSEC;
  if (windows.Exists("UIPanel_LoadingMain")) windows.DestroyWindow("UIPanel_LoadingMain");

  // Polls every 100 ms with no time limit, so the patch step does not begin while the network is
  // unreachable.
  if (!InternetReachable()) {
    Utils::OpenClientMsg(false, "UI_ACCOUNT_NETWORK");
    GameServices::Progress().OnWaiting("the internet to be reachable");
    while (!InternetReachable()) co_await Consts::WAIT_FOR_100_MSEC;
    Utils::CloseMsg();
  }
  co_await ProcessPatchStep();

  co_await GameServices::Worlds().OpenBarrackHall();
  co_await GameServices::Sound().LoadSoundController();
}

// Ends early when the client must be updated, when the verify document was not applied or when
// there is nothing to download. The caller gets no result and goes on to the barrack hall; an
// outdated client is held later, in OnPostSceneLoadingProc, by the same isUpdateClient flag.
engine::Routine StartGameMode::ProcessPatchStep() {
  IGameStartup& startup = GameServices::Startup();
  co_await startup.DownloadVerifyInfo();
  startup.UpdateText_Version();
  if (BuildSettingDocument::isUpdateClient()) {
    MyDebug::LogError("StartGameMode.ProcessPatchStep() >> the client must be updated.");
    co_return;
  }
  if (!startup.IsVerified()) {
    MyDebug::LogError("StartGameMode.ProcessPatchStep() >> the patch-verify document was not applied.");
    co_return;
  }
  co_await startup.InitAssetManifest();

  startup.SetUI(eStartMainUI::PATCH_CHECK);
  // Reset before the check, so that if takeSize is not called no patch is taken as needed.
  _isNeedPatch = false;
  _totalSize = 0;
  _totalCount = 0;
  // The callback is handed to the startup service, so it checks through this reference that the
  // mode still exists before writing to it.
  engine::Ref<StartGameMode> self(this);
  auto takeSize = [self](int64_t size, int32_t count) {
    if (!self) return;
    self->_totalSize = size;
    self->_totalCount = count;
    // Both must be above zero: 3 files with a total of 0 bytes do not count as a patch.
    self->_isNeedPatch = count > 0 && size > 0;
  };
  co_await startup.CheckDownloadPatch(std::move(takeSize));
  if (!_isNeedPatch) co_return;

  IClientState& state = GameServices::ClientState();
  // The slider counts in hundredths, so 80 plays at 0.8. The mute flags are bits: 3 contains the
  // bit 2 and gives 0, while 1 does not and keeps the slider's volume.
  const float volume =
      (state.SoundMuteFlags() & kSoundMuteBgm) != 0 ? 0.0f : static_cast<float>(state.BgmSliderValue()) * 0.01f;
  IGameSound& sound = GameServices::Sound();
  sound.PlayDownloadMusic(volume);
  GameServices::Progress().OnWaiting("the patch download");
  co_await startup.OpenPatchDialog(_totalSize, _totalCount);
  sound.StopDownloadMusic();
}

engine::Routine StartGameMode::OnPostSceneLoadingProc(engine::AnyArgs args_) {
  co_await GameMode::OnPostSceneLoadingProc(std::move(args_));
  // Nothing past this point runs while the client needs an update, so the tables are not loaded
  // and the sign-in does not start.
  if (BuildSettingDocument::isUpdateClient()) GameServices::Progress().OnWaiting("an update of the client");
  while (BuildSettingDocument::isUpdateClient()) co_await Consts::WAIT_FOR_200_MSEC;

  IGameWindows& windows = GameServices::Windows();
  co_await windows.PreCreateUIs();
  co_await SystemSettingDocument::LoadAsync();
  // Leaves only with loaded tables or by quitting. A retry runs the whole load again, and the
  // player is asked after every failure.
  for (;;) {
    co_await TableManager::LoadPatchTables();
    const PatchLoadResult& result = TableManager::LastPatchLoadResult();
    if (result.ok()) break;
    MyDebug::LogError("StartGameMode.OnPostSceneLoadingProc() >> the patch tables did not load: " + result.message);
    bool retry = false;
    co_await AskRetryPatchTables(retry);
    if (!retry) {
      Arvelin::Utils::App::QuitPlayer();
      // Needed after QuitPlayer too, so that the steps below do not run without tables.
      co_return;
    }
  }
  co_await windows.PostCreateUIs();

  GameServices::ClientState().InitializeData();
  windows.Clear();
  GameServices::Sound().PlayBGM(1001, 0.75f, 1.0f);
  StartStepSequence(eStep::Login);
  GameServices::Analytics().LoginBefore();
}

void StartGameMode::StartStepSequence(eStep step) {
  // Login and Title call this from inside their own routine, so the routine stopped here can be
  // the caller. The call is the last thing they do, and they have to keep it last.
  if (_stepRoutine.IsRunning()) StopRoutine(_stepRoutine);
  _stepRoutine = {};
  switch (step) {
    case eStep::Login:
      _stepRoutine = StartRoutine(ProcessLoginStep(false));
      break;
    case eStep::Title:
      // Going back to the title from the barrack means signing in again. With _lastStep at
      // Barrack, Title runs the forced login; when that completes it asks for Title once more, and
      // as _lastStep is now Title, the title step itself runs.
      _stepRoutine = StartRoutine(_lastStep == eStep::Barrack ? ProcessLoginStep(true) : ProcessTitleStep());
      break;
    case eStep::Barrack:
      _stepRoutine = StartRoutine(ProcessBarrackStep());
      break;
    default:
      break;
  }
  // Written after the switch, because the Title case needs the step before this one.
  _lastStep = step;
}

engine::Routine StartGameMode::ProcessLoginStep(bool force) {
  IGameStartup& startup = GameServices::Startup();
  if (!startup.IsStartMainShown()) GameServices::Windows().OpenWindow("UIPanel_StartMain");
  // A forced call sets the address and shows the login screen even if the startup service still
  // reports a completed login.
  if (force || !startup.IsCompleteLogin()) {
    if (!GameServices::Network().SetLoginAddress(BuildSettingDocument::loginServerIP(),
                                                 BuildSettingDocument::loginServerPort())) {
      MyDebug::LogError("StartGameMode.ProcessLoginStep() >> fail to set server address.");
      GameServices::Progress().OnWaiting("Login: no login server address (the verify document was not applied)");
      // The chain stops here: with no address, the Title step is not asked for.
      co_return;
    }
    startup.UpdateConfigLastSelectLanguage();
    startup.SetUI(eStartMainUI::LOGIN);
  }
  GameServices::Progress().OnWaiting("Login: the player signs in");
  const engine::WaitUntil wait3 = startup.WaitUntil_CompleteLogin();
  co_await wait3;
  StartStepSequence(eStep::Title);
}

engine::Routine StartGameMode::ProcessTitleStep() {
  IGameStartup& startup = GameServices::Startup();
  if (!startup.IsStartMainShown()) GameServices::Windows().OpenWindow("UIPanel_StartMain");
  startup.SetUI(eStartMainUI::TITLE);
  GameServices::Progress().OnWaiting("Title: the player picks a world; then the character list");
  const engine::WaitUntil wait4 = startup.WaitUntil_RecvCharacterList();
  co_await wait4;
  StartStepSequence(eStep::Barrack);
}

engine::Routine StartGameMode::ProcessBarrackStep() {
  IGameStartup& startup = GameServices::Startup();
  IGameWorlds& worlds = GameServices::Worlds();
  IGameWindows& windows = GameServices::Windows();
  EventManager* events = EventManager::inst();
  GameServices::Sound().PlayBGM(1002, 0.75f, 1.0f);
  if (events) {
    events->OnBarrackCameraTouchActive(false);
    events->OnBarrackCharacterTouchActive(false, false);
  }
  // The starting heroes are needed only until a character is selected. The two counts keep a
  // return to the barrack from reading the tables again or making the heroes twice.
  if (!startup.IsSelectedCharacter()) {
    if (_basicCharacters.Count() == 0) LoadFirstCharacterBasicTableRecords();
    if (worlds.StartCharacterCount() == 0) co_await LoadCharacters();
  }
  windows.CloseWindow("UIPanel_StartMain");
  // A player with both a family and a character gets the main barrack window; anyone else goes to
  // the starting team window, by way of the family popup if there is no family yet.
  if (startup.IsCreatedFamily() && startup.IsSelectedCharacter()) {
    if (events) {
      events->OnBarrackCameraTouchActive(false);
      events->OnBarrackCharacterTouchActive(true, true);
    }
    worlds.InitStartBarrackCharacterList();
    co_await windows.OpenWindowAsync("UIPanel_BarrackMain");
    SetIsCompleteLoad(true);
    co_await worlds.MakeBarrackHallTeamChar();
  } else {
    if (events) events->OnBarrackChangeCamera("BARRACK_START");
    if (!startup.IsCreatedFamily()) co_await ProcessCreateFamily();
    // Load completion is withdrawn while the team window opens and given back once it is there and
    // the camera takes touches.
    SetIsCompleteLoad(false);
    co_await windows.OpenWindowAsync("UIPanel_BarrackStartTeam_New");
    if (events) events->OnBarrackCameraTouchActive(true);
    SetIsCompleteLoad(true);
    co_await worlds.MakeBarrackHallTeamChar();
  }
  GameServices::Progress().OnWaiting("Barrack: the player enters the game");
}

engine::Routine StartGameMode::ProcessCreateFamily() {
  IGameWindows& windows = GameServices::Windows();
  co_await windows.OpenWindowAsync("UIPopup_FamilyCreate");
  const engine::WaitUntil wait5{[&windows] { return windows.IsFamilyCreateDone(); }};
  co_await wait5;
  // Closes whatever window is on top, so the family popup must still be the topmost one when the
  // wait ends.
  windows.CloseTopWindow();
}

// Fills _basicCharacters with the mesh asset name of each starting hero, following hero index to
// costume index to asset key to asset name. The map stays empty if one of the four tables is not
// loaded.
void StartGameMode::LoadFirstCharacterBasicTableRecords() {
  const auto* initial = TableManager::characterInitialTable();
  const auto* basic = TableManager::characterBasicTable();
  const auto* costumes = TableManager::costumeBasicTable();
  const auto* assets = TableManager::assetTable();
  // A table whose load failed has no store at all.
  if (!initial || !initial->Records() || !basic || !basic->Records() || !costumes || !costumes->Records() ||
      !assets || !assets->Records()) {
    return;
  }
  // A row that names a missing record is a data error: that hero is left out.
  for (const auto& e : *initial->Records()) {
    const int64_t index = e.value->CHARACTER_INDEX;
    cCharacterBasicTable::RecordPtr character;
    cCostumeBasicTable::RecordPtr costume;
    cAssetTable::RecordPtr asset;
    if (!basic->TryGetRecord(index, character) || !character) {
      MyDebug::LogErrorFormat("LoadFirstCharacterBasicTableRecords : no characterBasic record {0}", {index});
      continue;
    }
    if (!costumes->TryGetRecord(character->CLO_COSTUME_INDEX, costume) || !costume) {
      MyDebug::LogErrorFormat("LoadFirstCharacterBasicTableRecords : no costumeBasic record {0} (character {1})",
                              {character->CLO_COSTUME_INDEX, index});
      continue;
    }
    if (!assets->TryGetRecord(costume->MESH_ASSETKEY_01.str(), asset) || !asset) {
      MyDebug::LogErrorFormat("LoadFirstCharacterBasicTableRecords : no asset record {0} (character {1})",
                              {costume->MESH_ASSETKEY_01.view(), index});
      continue;
    }
    _basicCharacters.Add(index, asset->ASSET_NAME);
  }
}

engine::Routine StartGameMode::LoadCharacters() {
  const auto* basic = TableManager::characterBasicTable();
  if (!basic || !basic->Records()) co_return;
  IGameWorlds& worlds = GameServices::Worlds();
  int32_t position = 0;
  // A copy: the walk waits, and the map may change meanwhile.
  std::vector<std::pair<int64_t, std::string>> entries;
  for (const auto& e : _basicCharacters) entries.emplace_back(e.key, e.value);
  for (size_t i = 0; i < entries.size(); ++i) {
    const int64_t index = entries[i].first;
    cCharacterBasicTable::RecordPtr character;
    if (!basic->TryGetRecord(index, character) || !character) continue;
    auto costume = TableManager::Character::GetRootCharacterCostumeTable(character->CLO_COSTUME_INDEX);
    // A hero without a root costume is still made, with an empty pawn name.
    std::string pawnName = costume ? costume->PAWN_NAME_01 : std::string();
    engine::Routine make =
        worlds.MakeDressRoomCharacter(entries[i].second, std::move(pawnName), character->CHARACTER_CODE, index, position);
    co_await make;
    // Counts only heroes that were made, so a skipped one leaves no gap: of three entries with the
    // second missing, the others stand at 0 and 1.
    ++position;
  }
}

void StartGameMode::GotoRunScene(std::function<void()> action) {
  // The action is a parameter and not a capture: parameters live in the routine's own frame,
  // whereas captures would live in this lambda, which is gone when GotoRunScene returns and the
  // routine is still waiting.
  auto go = [](std::function<void()> act) -> engine::Routine {
    IGameWindows& windows = GameServices::Windows();
    co_await windows.OpenWindowAsync("UIPanel_LoadingMain", ZoneMoveArgs());
    if (act) act();
    windows.DestroyWindow("UIPanel_BarrackMain");
    // The loading panel is already open, hence false. No arguments are passed, so RunGameMode
    // takes its MoveBarrackToWorld route.
    if (SceneManager* scenes = SceneManager::inst()) scenes->OpenScene(eSceneType::GAME_03_RUN, false);
  };
  StartRoutine(go(std::move(action)));
}

}  // namespace VORN
