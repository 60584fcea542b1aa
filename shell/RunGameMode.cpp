/*
 * Brings the player onto a field map, on entering the scene or by a warp inside it. Every route
 * ends in MoveWorldScene: the pre-loading step reaches it through MoveBarrackToWorld or
 * MoveInstanceToWorld, chosen by its arguments, and MoveWorldToWorld reaches it after closing the
 * world that is open. MoveWorldScene works in a fixed order: music, map data, world scenes, hero
 * positions, pawns, the field screen, and last the requests and notices. The mode declares no
 * fields; what the steps share lives in the services behind GameServices and in the isLoadingWorld
 * flag.
 */
#include "shell/RunGameMode.h"

#include <string>

#include "framework/MyDebug.h"
#include "framework/WorldControl.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/MapScenes.h"
#include "tables/TableManager.h"

namespace VORN {

namespace {
constexpr int64_t kFirstTutorialMap = 1001;
constexpr int32_t kSavingModeMoveArea = 0;  // UIPanel_SavingMode::eSavingModeEventType::MOVE_AREA

// Lists are built outside the routines: brace lists inside a routine's frame
// trip the compiler.
void LogMissingMap(int64_t mapIndex) {
  MyDebug::LogErrorFormat("MoveWorldScene : Not Find mapBasicTable : {0}", {mapIndex});
}
engine::AnyArgs FirstTutorialArgs() {
  engine::AnyList args;
  args.emplace_back(Types::eTutorialSaveType::Start_1st);
  args.emplace_back(std::string("UITutorial_001_FirstStart"));
  return args;
}
}  // namespace

void RunGameMode::Awake() {
  SetMode<RunGameMode>(this);
  GameMode::Awake();
}

engine::Routine RunGameMode::OnPreSceneLoadingProc(engine::AnyArgs args_) {
  co_await GameMode::OnPreSceneLoadingProc(args_);
  IClientState& state = GameServices::ClientState();
  state.SendShopUserInfo();
  // The network logs the request and its reply.
  GameServices::Network().SendCraftLimitInfo(state.FamilyUid(), {});
  int64_t mapIndex = 0;
  // The first argument decides the route. A list such as {2001, action} goes to
  // MoveInstanceToWorld with map 2001; an empty list, which OpenScene passes by default, falls to
  // MoveBarrackToWorld, which takes the map from the client state.
  if (args_ && !args_->empty() && (*args_)[0].TryGet(mapIndex)) {
    std::function<void()> action;
    // The callback is optional: with no second argument it stays empty and MoveInstanceToWorld
    // skips it.
    if (args_->size() > 1) (*args_)[1].TryGet(action);
    co_await MoveInstanceToWorld(mapIndex, std::move(action));
  } else {
    co_await MoveBarrackToWorld();
  }
}

engine::Routine RunGameMode::OnPostSceneLoadingProc(engine::AnyArgs args_) {
  co_await GameMode::OnPostSceneLoadingProc(std::move(args_));
}

engine::Routine RunGameMode::MoveBarrackToWorld() {
  IClientState& state = GameServices::ClientState();
  co_await MoveWorldScene(state.curMapIndex(), state.LeaderPosition(), state.LeaderDirection());
}

engine::Routine RunGameMode::MoveInstanceToWorld(int64_t mapIndex_, std::function<void()> actAssign_) {
  IClientState& state = GameServices::ClientState();
  co_await MoveWorldScene(mapIndex_, state.LeaderPosition(), state.LeaderDirection());
  if (actAssign_) actAssign_();
  state.RefreshPartyMembers();
}

void RunGameMode::MoveWorldToWorld(int64_t destMapIndex_, engine::Vector3 destPosition_, float direction_) {
  // Returns at once; closing the old world and opening the new one go on in a routine owned by
  // this mode.
  StartRoutine(MoveWorldToWorldAsync(destMapIndex_, destPosition_, direction_));
}

engine::Routine RunGameMode::MoveWorldToWorldAsync(int64_t destMapIndex_, engine::Vector3 destPosition_,
                                                   float direction_) {
  GameServices::Sound().PlaySE("SE_Common_Warp_Start");
  // Stays set across both the closing and the opening. MoveWorldScene also returns for an unknown
  // map, so the flag is cleared in that case too.
  Arvelin::WorldControl::isLoadingWorld = true;
  co_await GameServices::Worlds().CloseWorldAsync();
  co_await MoveWorldScene(destMapIndex_, destPosition_, direction_);
  Arvelin::WorldControl::isLoadingWorld = false;
  GameServices::ClientState().RefreshPartyMembers();
}

void RunGameMode::InitPlayerPosition(engine::Vector3 pos_, float dir_) {
  GameServices::ClientState().SetHeroPositions(pos_, dir_);
}

engine::Routine RunGameMode::MoveWorldScene(int64_t destMapIndex_, engine::Vector3 destPosition_,
                                            float destDirection_) {
  IClientState& state = GameServices::ClientState();
  IGameWorlds& worlds = GameServices::Worlds();
  IGameWindows& windows = GameServices::Windows();
  IGameSound& sound = GameServices::Sound();
  worlds.StopDistanceCalculation();
  std::optional<MapScenes> map = MapScenes::Find(destMapIndex_);
  // This comes before the music, the map data and the hero positions are touched, so an unknown
  // index leaves them as they were.
  if (!map) {
    LogMissingMap(destMapIndex_);
    co_return;
  }
  // Only these two area types go silent; others, INSTANCE_GVG included, play the map's own track.
  if (map->areaType != eNetAreaType::INSTANCE_PVP && map->areaType != eNetAreaType::INSTANCE_PVE) {
    sound.PlayBGM(map->soundIndex, 0.75f, 1.0f);
    // A jukebox that is playing keeps its index; otherwise it follows the map's track.
    if (!sound.IsJukeboxPlaying()) sound.SetJukeboxMusicIndex(map->soundIndex);
  } else {
    sound.StopBGM();
  }
  state.UpdateMapInfos(destMapIndex_);
  windows.ClearSprites();
  co_await worlds.OpenWorldAsync(map->worldName, map->mapName);
  // Set after the world is open and before the pawns are made below.
  InitPlayerPosition(destPosition_, destDirection_);

  // Without a zone world the player's pawns are left out, but the NPC steps below still run.
  if (worlds.HasZoneWorld()) {
    worlds.ClearAttackingMonsters();
    worlds.InitFx();
    co_await worlds.InitPawn();
    co_await worlds.CreateMyPawn();
  }
  state.RefreshNpcData();
  co_await worlds.CreateNpcPawnAsync();
  worlds.StartAppearNpcPawnAsync();
  worlds.ClearInteractionPawns();

  // A field screen left from an earlier map is shown again rather than made anew. Guild data is
  // asked for only when the screen is first opened, and a guild uid of 0 sends nothing.
  if (windows.Exists("UIPanel_RunMain")) {
    windows.OpenWindow("UIPanel_RunMain");
    windows.ShowWindow("UIPanel_RunMain");
    co_await windows.SetupRunMain();
  } else {
    if (const uint64_t guild = state.GuildUid(); guild != 0) GameServices::Network().SendHttp_GuildData(guild);
    co_await windows.OpenWindowAsync("UIPanel_RunMain");
    co_await windows.SetupRunMain();
  }
  if (state.IsAllHeroDead()) windows.OpenEmergencyAfterMapMove();
  state.SendPkt_OnlyTheFirst();
  state.SendHttp_GuildBattleInfo();
  // Arriving on a battle map here, as after a sign-in, skips the battle
  // world's intro that learns the rival guild: without it the rival side
  // keeps no guild and no mate coming into sight is ever added.
  if (map->areaType == eNetAreaType::INSTANCE_GVG) state.SendHttp_GuildBattleTarget();
  if (state.curMapIndex() == kFirstTutorialMap &&
      !TableManager::Services().IsTutorialState(Types::eTutorialSaveType::Start_1st)) {
    co_await windows.OpenWindowAsync("UITutorial_001_FirstStart", FirstTutorialArgs());
  }
  // The loading panel goes only after the pawns and the field screen are set up, so it covers
  // their making. A warp may have opened none, hence the check.
  if (windows.Exists("UIPanel_LoadingMain")) windows.DestroyWindow("UIPanel_LoadingMain");
  windows.NoticeAreaName(destMapIndex_);
  if (EventManager* events = EventManager::inst()) {
    events->OnSavingModeEvent(static_cast<UIPanel_SavingMode_eSavingModeEventType>(kSavingModeMoveArea), 0,
                              destMapIndex_);
  }
}

}  // namespace VORN
