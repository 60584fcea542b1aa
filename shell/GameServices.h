#pragma once
// What the main object and the game modes ask of the layers above the shell:
// the network layer, the client state, worlds and triggers, windows, the
// start-up screens and the patch system, sound and analytics. The client app
// registers one implementation of each at start-up (GameServices::Set); until
// then every question gets a neutral answer and every action is skipped, so
// the client boots as far as it can without them: the init window has no logo
// and opens the start scene, the start screen loads and never signs in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Any.h"
#include "engine/Routine.h"
#include "engine/math/Vector3.h"
#include "messages/common/InstanceRecords_generated.h"
#include "framework/Utils.h"
#include "tables/gen/Enums.h"

namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine

namespace VORN {

// NetworkManager::inst as the main object and the modes drive it.
class IGameNetwork {
 public:
  virtual ~IGameNetwork() = default;
  // Initialize(no data manager, driver): `driver` runs its web requests and timers.
  virtual void Initialize(engine::Behaviour* /*driver*/) {}
  virtual void Update() {}
  virtual void OnApplicationPause(bool /*pause*/) {}
  virtual void OnApplicationQuit() {}
  virtual void AllDisconnect() {}
  // HttpLogin's address with the media type "application/octet-stream";
  // false, changing nothing, for an empty address or port 0.
  virtual bool SetLoginAddress(const std::string& address, int32_t port) { return !address.empty() && port != 0; }
  // The craft-limit request; the client state takes the reply, then `onApplied` runs.
  virtual void SendCraftLimitInfo(uint64_t /*familyUid*/, std::function<void()> /*onApplied*/) {}
  // A guild's data over HTTPS, handed to the guild model when it arrives.
  virtual void SendHttp_GuildData(uint64_t /*guildUid*/) {}
};

// DataManager::inst and the models the modes read and write.
class IClientState {
 public:
  virtual ~IClientState() = default;
  virtual void Initialize(engine::GameObject* /*mainObject*/) {}
  virtual void OnDestroy() {}
  virtual Arvelin::eAppServiceType AppServiceType() { return Arvelin::eAppServiceType::UNKNOWN; }
  virtual void SetAppServiceType(Arvelin::eAppServiceType /*type*/) {}
  // cOptionData: the stored graphic options of the start scene, then every category.
  virtual void ApplyStartSceneOptions() {}
  virtual void InitializeData() {}
  virtual bool isRecvBarrackInfo() { return false; }
  // The sound option category: the mute bits and the BGM slider (0 to 100).
  virtual int32_t SoundMuteFlags() { return 0; }
  virtual int32_t BgmSliderValue() { return 100; }

  virtual uint64_t FamilyUid() { return 0; }
  virtual uint64_t GuildUid() { return 0; }
  virtual int64_t curMapIndex() { return 0; }
  virtual eNetAreaType curMapAreaType() { return eNetAreaType::NONE; }
  virtual void UpdateMapInfos(int64_t /*mapIndex*/) {}
  virtual void SendShopUserInfo() {}
  virtual void SendPkt_OnlyTheFirst() {}
  virtual void SendHttp_GuildBattleInfo() {}
  virtual void SendHttp_GuildBattleTarget() {}
  // The leader hero's stored position and direction.
  virtual engine::Vector3 LeaderPosition() { return {}; }
  virtual float LeaderDirection() { return 0.0f; }
  // Every element of the player's pawn data (InitPlayerPosition).
  virtual void SetHeroPositions(engine::Vector3 /*position*/, float /*direction*/) {}
  virtual bool IsAllHeroDead() { return false; }
  virtual void RefreshPartyMembers() {}
  virtual void RefreshNpcData() {}
  virtual void SetAutoHunting(bool /*on*/) {}

  // The instance dungeon and guild-battle models.
  virtual eNetInstanceResult InstanceResult() { return eNetInstanceResult::SUCCESS; }
  virtual bool IsInstanceResultTSAction() { return false; }
  virtual eNetInstanceState InstanceState() { return eNetInstanceState::NONE; }
  virtual eInstanceIntroType InstanceIntroType() { return eInstanceIntroType::NONE; }
  virtual void SetAllDead(bool /*allDead*/) {}
  virtual void SendPK_InstanceSkipCutscene() {}
  virtual void SetInstanceTrigger() {}
  virtual void ShowGuildBattleStartMessage() {}
  virtual void ChangeGvgGameState(eNetInstanceState /*state*/) {}
  virtual void StartGvgTimer(eNetInstanceState /*state*/) {}
};

// The world manager, the current zone world, the barrack hall and the trigger system.
class IGameWorlds {
 public:
  virtual ~IGameWorlds() = default;
  virtual engine::Routine OpenWorldAsync(std::string /*worldName*/, std::string /*mapName*/) { return {}; }
  virtual engine::Routine CloseWorldAsync() { return {}; }
  virtual void StopDistanceCalculation() {}
  // TriggerSystemManager::Clear with 0 excluded.
  virtual void ClearTriggers() {}

  // WORLD_BarrackHall_01, opened with the map "MAP_BarrackHall_01".
  virtual engine::Routine OpenBarrackHall() { return {}; }
  virtual int32_t StartCharacterCount() { return 0; }
  virtual engine::Routine MakeDressRoomCharacter(std::string /*assetName*/, std::string /*pawnName*/,
                                                 std::string /*characterCode*/, int64_t /*characterIndex*/,
                                                 int32_t /*position*/) {
    return {};
  }
  virtual void InitStartBarrackCharacterList() {}
  virtual engine::Routine MakeBarrackHallTeamChar() { return {}; }

  // WorldManager::curZoneWorld; the operations do nothing without one.
  virtual bool HasZoneWorld() { return false; }
  virtual void SetZoneInstanceState(eNetInstanceState /*state*/) {}
  virtual void InitFx() {}
  // The zone world's list of monsters attacking the player, emptied.
  virtual void ClearAttackingMonsters() {}
  virtual engine::Routine InitPawn() { return {}; }
  virtual engine::Routine CreateMyPawn() { return {}; }
  virtual engine::Routine CreateNpcPawnAsync() { return {}; }
  virtual void StartAppearNpcPawnAsync() {}
  virtual void ClearInteractionPawns() {}
  virtual engine::Routine SetupInstanceWorld(eInstanceIntroType /*introType*/) { return {}; }
  virtual void StopInstanceIntroCutScene() {}
  virtual void PlayInstanceOuttroCutScene() {}
  virtual void StopInstanceOuttroCutScene() {}
  virtual void Final() {}
};

// UIManager and the windows the modes open by class name.
class IGameWindows {
 public:
  virtual ~IGameWindows() = default;
  // Opens the window asynchronously and ends once it is open.
  virtual engine::Routine OpenWindowAsync(std::string /*className*/, engine::AnyArgs /*args*/ = {}) { return {}; }
  virtual void OpenWindow(std::string_view /*className*/) {}
  // Loaded, shown or not.
  virtual bool Exists(std::string_view /*className*/) { return false; }
  // Loaded and shown.
  virtual bool IsShow(std::string_view /*className*/) { return false; }
  virtual void ShowWindow(std::string_view /*className*/) {}
  virtual void CloseWindow(std::string_view /*className*/) {}
  virtual void CloseTopWindow() {}
  virtual void DestroyWindow(std::string_view /*className*/) {}
  // Destroys it with the arguments of its final step ({false}: the loading
  // window goes without telling the server).
  virtual void DestroyWindowWithArgs(std::string_view className, engine::AnyArgs /*args*/) { DestroyWindow(className); }
  // Every open window but the manager's own system windows.
  virtual void DestroyWindows() {}
  virtual void ClearSprites() {}
  virtual engine::Routine PreCreateUIs() { return {}; }
  virtual engine::Routine PostCreateUIs() { return {}; }
  // The pending UI effect queue.
  virtual void Clear() {}
  // UIPanel_RunMain.
  virtual engine::Routine SetupRunMain() { return {}; }
  // Creates the window ahead of its use without opening it.
  virtual engine::Routine PostCreateWindow(std::string /*className*/) { return {}; }
  virtual void NoticeAreaName(int64_t /*mapIndex*/) {}
  virtual void HideTimeLimitCount() {}
  // UIPanel_Emergency with an emergency record of result SUCCESS and the map-move flag set.
  virtual void OpenEmergencyAfterMapMove() {}
  // UIPopup_FamilyCreate::WaitUntil_DoneCreate.
  virtual bool IsFamilyCreateDone() { return true; }
};

// UIPanel_StartMain::SetUI faces.
enum class eStartMainUI : int32_t { NONE = 0, PATCH_CHECK = 1, LOGIN = 2, TITLE = 3 };
// The loading window's page for a zone move.
enum class eLoadingPageZoneMoveType : int32_t {
  NONE = 0,
  BARRACK_TO_FIRSTZONE = 0,
  BARRACK_TO_ZONE = 1,
  RETURN_TO_CITY = 2,
  PORTAL_TO_PORTAL = 3,
  WAYPOINT_TO_WAYPOINT = 4,
  ZONE_TO_DEMONIC = 5,
};

// The start-up screens: the init window, the start screen and the patch system.
class IGameStartup {
 public:
  virtual ~IGameStartup() = default;
  // UIPanel_InitMain::StartLogo; the neutral window has no logo to show.
  virtual void StartLogo();

  // UIPanel_StartMain: loaded at all, and loaded and shown.
  virtual bool IsStartMainOpen() { return true; }
  virtual bool IsStartMainShown() { return true; }
  virtual bool isFinishLoad() { return true; }
  virtual bool IsCompleteLogin() { return false; }
  // The start screen's own waits for the sign-in and the barrack information;
  // without that screen, waits on the answers here.
  virtual engine::WaitUntil WaitUntil_CompleteLogin();
  virtual engine::WaitUntil WaitUntil_RecvCharacterList();
  virtual bool IsCreatedFamily() { return false; }
  virtual bool IsSelectedCharacter() { return false; }
  virtual void SetUI(eStartMainUI /*face*/) {}
  virtual void UpdateText_Version() {}
  virtual void UpdateConfigLastSelectLanguage() {}
  // The store's review prompt (PlatformManager); none without a store.
  virtual void RequestReview() {}
  // Asks for consent and downloads.
  virtual engine::Routine OpenPatchDialog(int64_t /*totalSize*/, int32_t /*totalCount*/) { return {}; }

  // PatchSystem, made with the start mode.
  virtual engine::Routine DownloadVerifyInfo() { return {}; }
  virtual bool IsVerified();
  virtual engine::Routine InitAssetManifest() { return {}; }
  virtual engine::Routine CheckDownloadPatch(std::function<void(int64_t size, int32_t count)> done) {
    if (done) done(0, 0);
    return {};
  }
  virtual void SaveLocalAssetManifestFile() {}
};

// SoundManager.
class IGameSound {
 public:
  virtual ~IGameSound() = default;
  virtual void PlayBGM(int64_t /*index*/, float /*duration*/, float /*scale*/) {}
  virtual void StopBGM() {}
  virtual void PlaySE(std::string_view /*name*/) {}
  // Loops on the shared effect source until the next effect replaces it.
  virtual void PlaySELoop(std::string_view /*name*/) {}
  // Stops the shared effect source while it still plays `name`.
  virtual void StopSE(std::string_view /*name*/) {}
  // A voice on the voice source; one-shot layers it over the playing one.
  virtual void PlayVoice(std::string_view /*name*/, bool /*oneShot*/) {}
  virtual engine::Routine LoadSoundController() { return {}; }
  virtual bool IsJukeboxPlaying() { return false; }
  virtual void SetJukeboxMusicIndex(int64_t /*index*/) {}
  // Ends every looping skill sound: a map move leaves none behind.
  virtual void ClearLoopPlayList() {}
  // The download music of the patch step: a looping built-in clip at this volume.
  virtual void PlayDownloadMusic(float /*volume*/) {}
  virtual void StopDownloadMusic() {}
};

// AnalyticsManager.
class IGameAnalytics {
 public:
  virtual ~IGameAnalytics() = default;
  virtual void LoginBefore() {}
  virtual void LogOut() {}
};

// What a person starting the client wants to see of its progress.
class IGameProgress {
 public:
  virtual ~IGameProgress() = default;
  // A step of the manager creation has ended; `built` is false for a class
  // this build does not have.
  virtual void OnManagerStep(int /*step*/, std::string_view /*name*/, bool /*built*/) {}
  virtual void OnSceneReached(std::string_view /*sceneName*/) {}
  // The start mode waits on `what` (for the player, a server, a window).
  virtual void OnWaiting(std::string_view /*what*/) {}
};

struct GameServices {
  std::shared_ptr<IGameNetwork> network;
  std::shared_ptr<IClientState> clientState;
  std::shared_ptr<IGameWorlds> worlds;
  std::shared_ptr<IGameWindows> windows;
  std::shared_ptr<IGameStartup> startup;
  std::shared_ptr<IGameSound> sound;
  std::shared_ptr<IGameAnalytics> analytics;
  std::shared_ptr<IGameProgress> progress;

  // Replaces the registered set; a member left empty answers neutrally.
  static void Set(GameServices services);
  static void Reset() { Set({}); }
  static const GameServices& Registered();

  static IGameNetwork& Network();
  static IClientState& ClientState();
  static IGameWorlds& Worlds();
  static IGameWindows& Windows();
  static IGameStartup& Startup();
  static IGameSound& Sound();
  static IGameAnalytics& Analytics();
  static IGameProgress& Progress();
};

}  // namespace VORN
