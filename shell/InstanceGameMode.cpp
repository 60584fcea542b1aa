/*
 * Builds an instance map while its scene loads, then turns the instance's state changes into
 * music, cut scenes and windows. Awake subscribes to three events; state changes go through
 * OnInstanceChangeState, which hands guild battles to GVGChangeState and treats the rest in its
 * own switch. A state that arrived before the subscription is replayed by ApplyHeldInstanceState
 * from the loading routine, after the world has opened. The mode itself keeps only its
 * subscriptions and the last state heard.
 */
#include "shell/InstanceGameMode.h"

#include "framework/MyDebug.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/MapScenes.h"
#include "tables/TableManager.h"

namespace VORN {

namespace {
void LogInstanceMissingMap(int64_t mapIndex) {
  MyDebug::LogErrorFormat("InstanceGameMode : Not Find mapBasicTable : {0}", {mapIndex});
}
}  // namespace

void InstanceGameMode::Awake() {
  SetMode<InstanceGameMode>(this);
  // The subscriptions end with the mode object.
  engine::Ref<InstanceGameMode> self(this);
  // Serves failed results only: SUCCESS returns at once, and the reward window then comes with the
  // CLEAR state. For other results the triggers are cleared and the all-dead flag is written
  // before the window opens; the flag is true for DEAD_ALL alone, so a different failure resets it
  // to false.
  _subscriptions.push_back(
      EventManager::OnEventAsObservable(eEventType::INSTANCE_RESULT)
          .Where([](const EventManager::Record&) { return !GameServices::ClientState().IsInstanceResultTSAction(); })
          .Subscribe([](const EventManager::Record&) {
            IClientState& state = GameServices::ClientState();
            const eNetInstanceResult result = state.InstanceResult();
            if (result == eNetInstanceResult::SUCCESS) return;
            GameServices::Worlds().ClearTriggers();
            state.SetAllDead(result == eNetInstanceResult::DEAD_ALL);
            GameServices::Windows().OpenWindow("UIPanel_DungeonReward");
          }));
  // Only step 1 of a spawn counts, and only while the instance is in START. The skip request is
  // sent just for an intro of type TRIGGER.
  _subscriptions.push_back(
      EventManager::OnEventAsObservable<cTSEventSpawnEvent>(eEventType::TS_EVENT_SPAWN_START)
          .Where([](const std::shared_ptr<cTSEventSpawnEvent>& e) {
            return e && e->step == 1 && GameServices::ClientState().InstanceState() == eNetInstanceState::START;
          })
          .Subscribe([](const std::shared_ptr<cTSEventSpawnEvent>&) {
            MyDebug::Log("InstanceGameMode : Call TS_EVENT_SPAWN_START");
            IClientState& state = GameServices::ClientState();
            if (state.InstanceIntroType() == eInstanceIntroType::TRIGGER) state.SendPK_InstanceSkipCutscene();
          }));
  _subscriptions.push_back(
      EventManager::OnEventAsObservable<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE)
          .Subscribe([self](const std::shared_ptr<cInstanceChangeStateEvent>& e) {
            // The handler reaches the mode through a Ref and tests it first, as it does the
            // event's payload, which may be null.
            if (self && e) self->OnInstanceChangeState(e->state);
          }));
  GameMode::Awake();
}

void InstanceGameMode::OnDestroy() {
  // Subscriptions end before the clean-up below, so an event raised by that clean-up no longer
  // reaches these handlers.
  for (rx::Disposable& d : _subscriptions) d.Dispose();
  _subscriptions.clear();
  if (GameServices::Windows().Exists("UIPanel_RunMain")) GameServices::Windows().HideTimeLimitCount();
  GameServices::Worlds().ClearTriggers();
  GameMode::OnDestroy();
}

void InstanceGameMode::OnInstanceChangeState(eNetInstanceState state) {
  // Recorded before any branch, guild battles included: ApplyHeldInstanceState reads it to tell
  // whether a state has already been handled here.
  _heardState = state;
  IGameWorlds& worlds = GameServices::Worlds();
  IClientState& client = GameServices::ClientState();
  if (worlds.HasZoneWorld()) worlds.SetZoneInstanceState(state);
  // Guild battles leave here, so none of the cases below apply to them; CLEAR, for example, opens
  // no reward window in that area type.
  if (client.curMapAreaType() == eNetAreaType::INSTANCE_GVG) {
    GVGChangeState(state);
    return;
  }
  switch (state) {
    // A missing map record or a sound index below 1 is only logged and the current music goes on.
    // The intro cut scene is stopped in all three cases.
    case eNetInstanceState::START_BOSS: {
      const int64_t mapIndex = client.curMapIndex();
      std::optional<MapScenes> map = MapScenes::Find(mapIndex);
      if (!map) {
        MyDebug::LogErrorFormat("InstanceGameMode : Not Find mapBasicTable : curMapIndex = {0}", {mapIndex});
      } else if (map->soundIndex < 1) {
        MyDebug::Log([&] {
          return runtime::Format("InstanceGameMode : mapBasicTable MAP_SOUND_INDEX = 0 : curMapIndex = {0}",
                                 {mapIndex});
        });
      } else {
        GameServices::Sound().PlayBGM(map->soundIndex, 0.75f, 1.0f);
      }
      worlds.StopInstanceIntroCutScene();
      break;
    }
    case eNetInstanceState::DIED_BOSS:
      if (!client.IsInstanceResultTSAction()) worlds.PlayInstanceOuttroCutScene();
      break;
    // The outro is stopped and the two quest windows are closed before the reward window opens.
    case eNetInstanceState::CLEAR: {
      IGameWindows& windows = GameServices::Windows();
      worlds.StopInstanceOuttroCutScene();
      windows.CloseWindow("UIPanel_QuestComplete");
      windows.CloseWindow("UIPopup_QuestMessage");
      windows.OpenWindow("UIPanel_DungeonReward");
      break;
    }
    case eNetInstanceState::REWARD:
      worlds.Final();
      break;
    case eNetInstanceState::DESTROY:
      GameServices::Windows().CloseWindow("UIPanel_DungeonReward");
      break;
    default:
      break;
  }
}

void InstanceGameMode::GVGChangeState(eNetInstanceState State_) {
  IClientState& client = GameServices::ClientState();
  if (State_ == eNetInstanceState::DIED_BOSS) GameServices::Worlds().PlayInstanceOuttroCutScene();
  if (State_ == eNetInstanceState::START) client.ShowGuildBattleStartMessage();
  client.ChangeGvgGameState(State_);
  client.StartGvgTimer(State_);
}

// The server may announce the instance's state before this mode listens: with
// the character initialisation on the instance's server, while the field's scene
// is still up. The instance keeps what it was told; once the world is open the
// mode applies it, so that what waits on it still follows.
void InstanceGameMode::ApplyHeldInstanceState() {
  IClientState& client = GameServices::ClientState();
  const eNetInstanceState held = client.InstanceState();
  // Does nothing once a state was heard, so a live announcement is not applied twice, and nothing
  // when no state is held.
  if (_heardState != eNetInstanceState::NONE || held == eNetInstanceState::NONE) return;
  // A battle past its WAIT went through it: the team's readiness comes from it.
  if (held > eNetInstanceState::WAIT && client.curMapAreaType() == eNetAreaType::INSTANCE_GVG)
    GVGChangeState(eNetInstanceState::WAIT);
  OnInstanceChangeState(held);
}

engine::Routine InstanceGameMode::OnPreSceneLoadingProc(engine::AnyArgs args_) {
  co_await GameMode::OnPreSceneLoadingProc(args_);
  MyDebug::Log("VORN.InstanceMode.base.OnPreSceneLoadingProc");
  IClientState& state = GameServices::ClientState();
  IGameWorlds& worlds = GameServices::Worlds();
  state.SetAutoHunting(false);
  int64_t mapIndex = 0;
  // The first scene argument must be the map index as int64_t, the way ReconnectMoveMapScene
  // passes it. Without it, or with an index the map table lacks, the routine ends early and no
  // world is opened.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(mapIndex)) {
    MyDebug::LogError("InstanceGameMode : no map index in the scene arguments");
    co_return;
  }
  std::optional<MapScenes> map = MapScenes::Find(mapIndex);
  if (!map) {
    LogInstanceMissingMap(mapIndex);
    co_return;
  }
  state.UpdateMapInfos(mapIndex);
  // Arena maps take a shorter path: no held state, NPCs, instance trigger, first packet, minimap
  // update or run window, and the world is set up with intro type NONE whatever the client state
  // says.
  if (map->areaType == eNetAreaType::INSTANCE_PVP) {
    co_await worlds.OpenWorldAsync(map->worldName, map->mapName);
    worlds.ClearInteractionPawns();
    worlds.InitFx();
    MyDebug::Log("Finish curZoneWorld.InitFx");
    co_await worlds.InitPawn();
    MyDebug::Log("Finish curZoneWorld.InitPawn");
    co_await worlds.SetupInstanceWorld(eInstanceIntroType::NONE);
    MyDebug::Log("Finish curZoneWorld.SetupInstanceWorld");
    co_return;
  }
  state.RefreshPartyMembers();
  co_await worlds.OpenWorldAsync(map->worldName, map->mapName);
  MyDebug::Log("Finish OpenWorldAsync");
  // Must follow OpenWorldAsync: OnInstanceChangeState passes the state to the zone world only if
  // there is one, and a state applied too early would not be replayed, since _heardState is then
  // set.
  ApplyHeldInstanceState();
  worlds.InitFx();
  MyDebug::Log("Finish curZoneWorld.InitFx");
  state.SetInstanceTrigger();
  co_await worlds.InitPawn();
  MyDebug::Log("Finish curZoneWorld.InitPawn");
  // NPC data is refreshed before the pawns are created from here, and the appearance step starts
  // only once creation has finished. That step is not awaited, so loading goes on beside it.
  state.RefreshNpcData();
  co_await worlds.CreateNpcPawnAsync();
  worlds.StartAppearNpcPawnAsync();
  worlds.ClearInteractionPawns();
  MyDebug::Log("Finish curZoneWorld.SetupNpcAppearData");
  co_await worlds.SetupInstanceWorld(state.InstanceIntroType());
  MyDebug::Log("Finish curZoneWorld.SetupInstanceWorld");
  state.SendPkt_OnlyTheFirst();
  MyDebug::Log("Finish SendPkt_OnlyTheFirst");
  if (EventManager* events = EventManager::inst()) events->OnMinimapImageUpdate(mapIndex);
  MyDebug::Log("Finish OnMinimapImageUpdate");
  co_await GameServices::Windows().SetupRunMain();
}

engine::Routine InstanceGameMode::OnPostSceneLoadingProc(engine::AnyArgs args_) {
  co_await GameMode::OnPostSceneLoadingProc(std::move(args_));
}

}  // namespace VORN
