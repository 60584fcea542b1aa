// The run and instance modes on fakes, and the scene a reconnecting map move
// leads to.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/GameObject.h"
#include "engine/TextAsset.h"
#include "fakes/FakeGame.h"
#include "shell/EventManager.h"
#include "shell/GameMain.h"
#include "shell/GameMode.h"
#include "shell/InstanceGameMode.h"
#include "shell/MapScenes.h"
#include "shell/RunGameMode.h"
#include "shell/StartGameMode.h"
#include "tables/TableManager.h"
#include "tables/TableServices.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"

namespace {

using namespace shelltest;
using VORN::eNetAreaType;
using VORN::eNetInstanceState;
using S = VORN::eNetInstanceState;

// The tests put single mode components on game objects, start their routines by hand and tick the
// clock, then compare what the modes did with a call log. Inputs go in through the shared
// game.state and the map and asset rows that the fixture loads; results come back as strings in
// game.log. Since one log serves a whole test, the looping tests clear it before each round and
// destroy the mode where the next round makes its own. Steps that span frames need a Tick before
// the log is read, while event and state handlers are checked straight after the call.
class TutorialProgress : public VORN::TableServices {
 public:
  std::set<VORN::Types::eTutorialSaveType> saved;
  // The set is read at every call, so a test that keeps its pointer can change the saved steps
  // after the services are installed.
  bool IsTutorialState(VORN::Types::eTutorialSaveType type) override { return saved.count(type) > 0; }
};

// Gives each test the same small set of maps. Index 777 is left out of the rows, and the tests use
// it as the map that cannot be found.
class FieldModes : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    using TM = VORN::TableManager;
    // Maps 10, 11 and 1001 are zones, the others instances. Map 31 has music index 0 and map 50
    // has no asset keys. The keys go through the asset rows below: map 40 has "AW" and "AM", which
    // become WORLD_Arena and MAP_Arena in the log of an opened world.
    Rows(TM::mapBasicTable(), R"([
      {"MAP_INDEX":10,"AREA_TYPE":"ZONE_FIELD","MAP_SOUND_INDEX":2001,"WORLD_ASSETKEY":"W","MAP_ASSETKEY":"M"},
      {"MAP_INDEX":11,"AREA_TYPE":"ZONE_CITY","MAP_SOUND_INDEX":2002,"WORLD_ASSETKEY":"W","MAP_ASSETKEY":"M"},
      {"MAP_INDEX":1001,"AREA_TYPE":"ZONE_FIELD","MAP_SOUND_INDEX":2003,"WORLD_ASSETKEY":"W","MAP_ASSETKEY":"M"},
      {"MAP_INDEX":30,"AREA_TYPE":"INSTANCE_PVE","MAP_SOUND_INDEX":3001,"WORLD_ASSETKEY":"DW","MAP_ASSETKEY":"DM"},
      {"MAP_INDEX":31,"AREA_TYPE":"INSTANCE_PVE","MAP_SOUND_INDEX":0},
      {"MAP_INDEX":40,"AREA_TYPE":"INSTANCE_PVP","MAP_SOUND_INDEX":4001,"WORLD_ASSETKEY":"AW","MAP_ASSETKEY":"AM"},
      {"MAP_INDEX":50,"AREA_TYPE":"INSTANCE_GVG","MAP_SOUND_INDEX":5001}])");
    Rows(TM::assetTable(), R"([{"ASSETKEY":"W","ASSET_NAME":"WORLD_Field"},{"ASSETKEY":"M","ASSET_NAME":"MAP_Field"},
      {"ASSETKEY":"DW","ASSET_NAME":"WORLD_Dungeon"},{"ASSETKEY":"DM","ASSET_NAME":"MAP_Dungeon"},
      {"ASSETKEY":"AW","ASSET_NAME":"WORLD_Arena"},{"ASSETKEY":"AM","ASSET_NAME":"MAP_Arena"}])");
  }
  template <class TMode>
  static TMode* Make() {
    // The call depends on TMode through its argument, so the word template is needed for
    // AddComponent<TMode> to parse. The caller gets a bare pointer and destroys the mode through
    // its game object when another must take its place.
    return engine::GameObject::Create(TMode::StaticType().name)->template AddComponent<TMode>();
  }
};

// An instance map leads from the run mode to the instance scene, but from the instance mode to
// None. A zone map is handled in place in the run mode and opens the run scene from the other two.
// An unknown map gives None in both modes tried.
TEST_F(FieldModes, AReconnectingMoveChoosesItsSceneByAreaTypeAndCurrentMode) {
  using C = VORN::eMapMoveScene;
  // Failure messages print this as a number: "1 40" means the instance mode with map 40.
  enum class Current { Run, Instance, Start };
  const struct {
    Current current;
    int64_t map;
    C scene;
  } cases[] = {
      {Current::Run, 40, C::InstanceScene},  {Current::Run, 30, C::InstanceScene},
      {Current::Run, 50, C::InstanceScene},  {Current::Instance, 40, C::None},
      {Current::Instance, 30, C::None},      {Current::Instance, 50, C::None},
      {Current::Run, 10, C::InPlace},        {Current::Run, 11, C::InPlace},
      {Current::Instance, 10, C::RunScene},  {Current::Start, 11, C::RunScene},
      {Current::Run, 777, C::None},          {Current::Instance, 777, C::None},
  };
  for (const auto& c : cases) {
    engine::GameObject* go = nullptr;
    // ChooseReconnectMoveScene takes only the map, so the current mode has to be set up by
    // creating one.
    switch (c.current) {
      case Current::Run: go = Make<VORN::RunGameMode>()->gameObject(); break;
      case Current::Instance: go = Make<VORN::InstanceGameMode>()->gameObject(); break;
      case Current::Start: go = Make<VORN::StartGameMode>()->gameObject(); break;
    }
    EXPECT_EQ(VORN::ChooseReconnectMoveScene(c.map), c.scene) << static_cast<int>(c.current) << " " << c.map;
    // Destroyed at once, so the next case does not start with this mode still in the scene.
    engine::Object::DestroyImmediate(go);
  }
}

// The leader's place (1,2,3) wins over the passed (5,0,5), and the heading logged with it is 90,
// not the passed 45. With a leader at zero, both the passed place and the passed 45 are used.
TEST_F(FieldModes, AnInPlaceReconnectMoveGoesToTheLeaderOrToTheServersPlaceWhenTheLeadersIsZero) {
  Make<VORN::RunGameMode>();
  for (bool zeroLeader : {false, true}) {
    game.log.calls.clear();
    game.state->leader = zeroLeader ? engine::Vector3{0, 0, 0} : engine::Vector3{1, 2, 3};
    EXPECT_EQ(VORN::ReconnectMoveMapScene(11, {5, 0, 5}, 45.0f), VORN::eMapMoveScene::InPlace);
    Tick(3);
    EXPECT_TRUE(game.log.Has(zeroLeader ? "state.SetHeroPositions 5,0,5 45" : "state.SetHeroPositions 1,2,3 90"))
        << zeroLeader;
    // Index 0 means the warp sound is the very first call of the round, before the old world is
    // closed.
    EXPECT_EQ(game.log.Find("sound.PlaySE SE_Common_Warp_Start"), 0);
    EXPECT_TRUE(game.log.Has("worlds.CloseWorldAsync"));
    // The loading flag must be down again once the move has ended, within the three frames ticked
    // above.
    EXPECT_FALSE(Arvelin::WorldControl::isLoadingWorld);
  }
}

// A usable index as first argument moves the hero to that map and refreshes the party. Without
// one, the mode stays on the map in the state and leaves the party alone.
TEST_F(FieldModes, RunModeArgumentsTellAnEntryFromAnInstanceFromOneFromTheBarrack) {
  bool acted = false;
  // Kept as a std::function, because the type stored in the Any is part of what the mode has to
  // recognise.
  std::function<void()> action = [&] { acted = true; };
  const struct {
    engine::AnyArgs args;
    const char* map;
    bool party;
  } cases[] = {
      {std::nullopt, "state.UpdateMapInfos 10", false},
      {engine::AnyList{}, "state.UpdateMapInfos 10", false},
      {engine::AnyList{engine::Any(int64_t{11})}, "state.UpdateMapInfos 11", true},
      {engine::AnyList{engine::Any(int32_t{11})}, "state.UpdateMapInfos 10", false},  // not a 64-bit index
      {engine::AnyList{engine::Any(int64_t{11}), engine::Any(action)}, "state.UpdateMapInfos 11", true},
  };
  int i = 0;
  for (const auto& c : cases) {
    game.log.calls.clear();
    // Set back to 10 each time, so a case without a usable index shows up as "UpdateMapInfos 10"
    // and not as the 11 of another case.
    game.state->mapIndex = 10;
    VORN::RunGameMode* run = Make<VORN::RunGameMode>();
    run->StartRoutine(run->OnPreSceneLoadingProc(c.args));
    Tick(3);
    EXPECT_TRUE(game.log.Has(c.map)) << i;
    EXPECT_EQ(game.log.Has("state.RefreshPartyMembers"), c.party) << i;
    // The hero is placed at the leader's spot in every case, whichever way the mode was entered.
    EXPECT_TRUE(game.log.Has("state.SetHeroPositions 1,2,3 90")) << i;
    engine::Object::DestroyImmediate(run->gameObject());
    ++i;
  }
  // Only the last case carries the action, so one check after the loop is enough to show that it
  // was run.
  EXPECT_TRUE(acted);
}

// Two conditions open the tutorial window: the map is 1001 and Start_1st is not saved. Each is
// switched off in turn while the other still holds.
TEST_F(FieldModes, TheFirstTutorialOpensOnMap1001UntilItsStepIsSaved) {
  auto progress = std::make_shared<TutorialProgress>();
  VORN::TableManager::SetServices(progress);
  game.state->mapIndex = 1001;
  VORN::RunGameMode* run = Make<VORN::RunGameMode>();
  for (bool saved : {false, true}) {
    // The first round runs with nothing saved, the second with the step saved, on the same mode
    // and map.
    if (saved) progress->saved.insert(VORN::Types::eTutorialSaveType::Start_1st);
    game.log.calls.clear();
    run->StartRoutine(run->MoveBarrackToWorld());
    Tick(4);
    EXPECT_EQ(game.log.Has("windows.OpenAsync UITutorial_001_FirstStart"), !saved);
    // The area name is shown in both rounds, which proves that the entry ran to that point even
    // when no tutorial opens.
    EXPECT_TRUE(game.log.Has("windows.NoticeAreaName 1001"));
  }
  game.state->mapIndex = 10;
  game.log.calls.clear();
  // With the saved step removed again, the map index is all that can keep the window closed here.
  progress->saved.clear();
  run->StartRoutine(run->MoveBarrackToWorld());
  Tick(4);
  EXPECT_FALSE(game.log.Has("windows.OpenAsync UITutorial_001_FirstStart")) << "only map 1001";
}

TEST_F(FieldModes, AMissingMapStopsTheMoveWithTheLoadingWindowLeftOpen) {
  // Opened by hand, because MoveWorldScene is started directly and no scene change has shown the
  // window.
  game.windows->OpenWindow("UIPanel_LoadingMain");
  VORN::RunGameMode* run = Make<VORN::RunGameMode>();
  run->StartRoutine(run->MoveWorldScene(777, {}, 0));
  Tick(3);
  // The move ends before the map state is touched, so the state never takes on an index that the
  // table lacks.
  EXPECT_FALSE(game.log.Has("state.UpdateMapInfos 777"));
  EXPECT_TRUE(game.windows->Exists("UIPanel_LoadingMain"));
}

// The log positions give the order: guild data is requested before the field screen starts to
// open, and the emergency window follows the screen's setup.
TEST_F(FieldModes, AFieldEntryWithEveryHeroDeadOpensTheDeathScreenAfterTheFieldScreen) {
  game.state->allDead = true;
  game.state->guildUid = 77;
  VORN::RunGameMode* run = Make<VORN::RunGameMode>();
  run->StartRoutine(run->MoveBarrackToWorld());
  Tick(4);
  const int setup = game.log.Find("windows.SetupRunMain");
  // A missing setup entry must stop the test here, since the next comparison needs a real
  // position.
  ASSERT_GE(setup, 0);
  EXPECT_GT(game.log.Find("windows.OpenEmergency"), setup);
  EXPECT_LT(game.log.Find("network.GuildData 77"), game.log.Find("windows.OpenAsync UIPanel_RunMain"));
}

// Each case compares the whole log, so an extra call or a changed order fails as well as a missing
// one. The number after SetZoneInstanceState is the state's own value, for example 3 for
// START_BOSS and 5 for CLEAR.
TEST_F(FieldModes, InstanceStatesDriveMusicCutScenesAndTheRewardWindow) {
  const struct {
    eNetAreaType area;
    int64_t map;
    S state;
    // When triggers decide the result, a boss death on map 30 plays no outro. In the guild battle
    // on map 50 the outro plays even with this set.
    bool byTriggers;
    std::vector<std::string> calls;
  } cases[] = {
      {eNetAreaType::INSTANCE_PVE, 30, S::NONE, false, {"worlds.SetZoneInstanceState 0"}},
      {eNetAreaType::INSTANCE_PVE, 30, S::START_BOSS, false,
       {"worlds.SetZoneInstanceState 3", "sound.PlayBGM 3001", "worlds.StopInstanceIntroCutScene"}},
      {eNetAreaType::INSTANCE_PVE, 31, S::START_BOSS, false,
       {"worlds.SetZoneInstanceState 3", "worlds.StopInstanceIntroCutScene"}},  // a map without music
      {eNetAreaType::INSTANCE_PVE, 777, S::START_BOSS, false,
       {"worlds.SetZoneInstanceState 3", "worlds.StopInstanceIntroCutScene"}},  // a map the table lacks
      {eNetAreaType::INSTANCE_PVE, 30, S::DIED_BOSS, false,
       {"worlds.SetZoneInstanceState 4", "worlds.PlayInstanceOuttroCutScene"}},
      {eNetAreaType::INSTANCE_PVE, 30, S::DIED_BOSS, true, {"worlds.SetZoneInstanceState 4"}},
      {eNetAreaType::INSTANCE_PVE, 30, S::CLEAR, false,
       {"worlds.SetZoneInstanceState 5", "worlds.StopInstanceOuttroCutScene", "windows.Close UIPanel_QuestComplete",
        "windows.Close UIPopup_QuestMessage", "windows.Open UIPanel_DungeonReward"}},
      {eNetAreaType::INSTANCE_PVE, 30, S::REWARD, false, {"worlds.SetZoneInstanceState 6", "worlds.Final"}},
      {eNetAreaType::INSTANCE_PVE, 30, S::REWARD_VIEW, false, {"worlds.SetZoneInstanceState 7"}},
      {eNetAreaType::INSTANCE_PVE, 30, S::END, false, {"worlds.SetZoneInstanceState 8"}},
      {eNetAreaType::INSTANCE_PVE, 30, S::DESTROY, false,
       {"worlds.SetZoneInstanceState 9", "windows.Close UIPanel_DungeonReward"}},
      // A guild battle hands every state to the guild-battle model.
      {eNetAreaType::INSTANCE_GVG, 50, S::START, false,
       {"worlds.SetZoneInstanceState 2", "state.ShowGuildBattleStartMessage", "state.ChangeGvgGameState 2",
        "state.StartGvgTimer 2"}},
      {eNetAreaType::INSTANCE_GVG, 50, S::DIED_BOSS, true,
       {"worlds.SetZoneInstanceState 4", "worlds.PlayInstanceOuttroCutScene", "state.ChangeGvgGameState 4",
        "state.StartGvgTimer 4"}},
      {eNetAreaType::INSTANCE_GVG, 50, S::CLEAR, false,
       {"worlds.SetZoneInstanceState 5", "state.ChangeGvgGameState 5", "state.StartGvgTimer 5"}},
  };
  // One mode serves all cases: the new state comes in as the argument, while area, map and the
  // trigger flag are read from game.state at the call.
  VORN::InstanceGameMode* mode = Make<VORN::InstanceGameMode>();
  int i = 0;
  for (const auto& c : cases) {
    game.state->areaType = c.area;
    game.state->mapIndex = c.map;
    game.state->resultByTriggers = c.byTriggers;
    game.log.calls.clear();
    mode->OnInstanceChangeState(c.state);
    EXPECT_EQ(game.log.calls, c.calls) << i;
    ++i;
  }
}

// Events are raised on the bus rather than by calling the mode, so this covers the mode's
// subscriptions from its creation to its destruction.
TEST_F(FieldModes, TheInstanceModeHearsItsEventsForItsLifeOnly) {
  // The bus is started before the mode, so that it is there for the mode to subscribe to.
  VORN::EventManager* bus = StartManager<VORN::EventManager>("EventManager");
  VORN::InstanceGameMode* mode = Make<VORN::InstanceGameMode>();
  game.state->areaType = eNetAreaType::INSTANCE_PVE;

  // Success does nothing here, and neither does a failure that the triggers handle. The two plain
  // failures differ in one call: DEAD_ALL sets all dead to true, TIME_OVER to false.
  const struct {
    VORN::eNetInstanceResult result;
    bool byTriggers;
    std::vector<std::string> calls;
  } results[] = {
      {VORN::eNetInstanceResult::SUCCESS, false, {}},
      {VORN::eNetInstanceResult::DEAD_ALL, true, {}},
      {VORN::eNetInstanceResult::DEAD_ALL, false,
       {"worlds.ClearTriggers", "state.SetAllDead true", "windows.Open UIPanel_DungeonReward"}},
      {VORN::eNetInstanceResult::TIME_OVER, false,
       {"worlds.ClearTriggers", "state.SetAllDead false", "windows.Open UIPanel_DungeonReward"}},
  };
  for (const auto& r : results) {
    game.state->instanceResult = r.result;
    game.state->resultByTriggers = r.byTriggers;
    game.log.calls.clear();
    // The event carries no result; the mode looks it up in game.state, which is why that is filled
    // first.
    bus->OnCallEvent(VORN::eEventType::INSTANCE_RESULT);
    EXPECT_EQ(game.log.calls, r.calls) << static_cast<int>(r.result);
  }

  game.state->introType = VORN::eInstanceIntroType::TRIGGER;
  // The skip packet needs both the START state and step 1. The second case changes the step and
  // the third the state, and each alone is enough to hold it back.
  for (auto [state, step, skips] : {std::tuple{S::START, 1, true}, std::tuple{S::START, 2, false},
                                    std::tuple{S::WAIT, 1, false}}) {
    game.state->instanceState = state;
    game.log.calls.clear();
    bus->OnTSEventSpawnStartEvent(5, step);
    EXPECT_EQ(game.log.Has("state.SendPK_InstanceSkipCutscene"), skips) << step;
  }

  game.log.calls.clear();
  bus->OnInstanceChangeStateEvent(S::REWARD, false);
  EXPECT_TRUE(game.log.Has("worlds.Final"));

  // Leaving the scene: the time-limit count goes, the triggers are cleared, the events are no longer heard.
  game.windows->OpenWindow("UIPanel_RunMain");
  game.log.calls.clear();
  engine::Object::DestroyImmediate(mode->gameObject());
  // The whole log is compared, so leaving makes just these two calls, in this order.
  EXPECT_EQ(game.log.calls, (std::vector<std::string>{"windows.HideTimeLimitCount", "worlds.ClearTriggers"}));
  game.log.calls.clear();
  // The same event logged worlds.Final while the mode was alive; an empty log now shows that the
  // subscription went with it.
  bus->OnInstanceChangeStateEvent(S::REWARD, false);
  EXPECT_TRUE(game.log.calls.empty());
}

TEST_F(FieldModes, ArenaMapsSkipTheParty_NPCs_TriggersAndFieldScreenOfOtherInstances) {
  // The intro is by trigger in every case, so the missing SetInstanceTrigger on map 40 is due to
  // the map and not to this setting.
  game.state->introType = VORN::eInstanceIntroType::TRIGGER;
  // Map 40 is the arena and map 30 a dungeon, and SetupInstanceWorld gets 0 for the first and 1
  // for the second. For 777, automatic hunting is already off when the missing row ends the entry,
  // so that call alone is expected.
  const struct {
    int64_t map;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {40,
       {"state.SetAutoHunting off", "state.UpdateMapInfos 40", "worlds.OpenWorldAsync WORLD_Arena MAP_Arena",
        "worlds.InitPawn", "worlds.SetupInstanceWorld 0"},
       {"state.RefreshPartyMembers", "state.RefreshNpcData", "state.SetInstanceTrigger", "windows.SetupRunMain",
        "state.SendPkt_OnlyTheFirst"}},
      {30,
       {"state.RefreshPartyMembers", "worlds.OpenWorldAsync WORLD_Dungeon MAP_Dungeon", "state.SetInstanceTrigger",
        "state.RefreshNpcData", "worlds.CreateNpcPawnAsync", "worlds.SetupInstanceWorld 1",
        "state.SendPkt_OnlyTheFirst", "windows.SetupRunMain"},
       {}},
      {777, {"state.SetAutoHunting off"}, {"state.UpdateMapInfos 777", "worlds.InitPawn"}},
  };
  for (const auto& c : cases) {
    // Clearing before the mode is made also drops what the destruction of the previous one logged.
    game.log.calls.clear();
    VORN::InstanceGameMode* mode = Make<VORN::InstanceGameMode>();
    mode->StartRoutine(mode->OnPreSceneLoadingProc(engine::AnyList{engine::Any(c.map)}));
    Tick(3);
    for (const auto& p : c.present) EXPECT_TRUE(game.log.Has(p)) << c.map << " " << p;
    for (const auto& a : c.absent) EXPECT_FALSE(game.log.Has(a)) << c.map << " " << a;
    engine::Object::DestroyImmediate(mode->gameObject());
  }
}

}  // namespace
